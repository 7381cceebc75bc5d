# The layout classes (layout views, nodes and spacers), part of os_gui.
target_sources(os_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layout_linear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_spacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_view.cpp
)
