# SPDX-License-Identifier: MIT
# Display backends as modules of their own, which the toolkit's display layer opens when a program
# chooses that display system (toolkit/display/backend_module.h), so that a session loads only the
# libraries of its own system.
#
#   backend_module(NAME PARTS libraries... LINKS libraries...)
#     The module display-NAME.so, made of the objects of the PARTS (static libraries that only
#     backends use, built position-independent for it) and linked to the system's LINKS. It
#     leaves the toolkit libraries below the backends out: it takes them from the program.
#   backend_program(TARGET HOST libraries...)
#     Makes TARGET a program that opens backend modules: it links the choice of backend
#     (os_default_display), keeps every symbol of the HOST libraries (the toolkit libraries it
#     links) that a module uses, and exports just those to the modules.
#
# Modules are installed into lib/<multiarch>/<project> (honouring the prefix and DESTDIR), where
# the program finds them from its own folder; in the build tree they lie in the same place
# relative to the programs, which sit one folder below the top (app/tarvo).
include(GNUInstallDirs)
set(BACKEND_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME})
file(RELATIVE_PATH BACKEND_MODULE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${BACKEND_MODULE_INSTALL_DIR})
get_filename_component(BACKEND_MODULE_BUILD_DIR
                       ${PROJECT_BINARY_DIR}/program/${BACKEND_MODULE_DIR_FROM_PROGRAM} ABSOLUTE)

function(backend_module name)
  cmake_parse_arguments(M "" "" "PARTS;LINKS" ${ARGN})
  set(target os_${name}_module)
  add_library(${target} MODULE)
  foreach(part IN LISTS M_PARTS)
    set_property(TARGET ${part} PROPERTY POSITION_INDEPENDENT_CODE ON)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${part}>)
  endforeach()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME display-${name} LINKER_LANGUAGE CXX
    LIBRARY_OUTPUT_DIRECTORY ${BACKEND_MODULE_BUILD_DIR})
  target_link_libraries(${target} PRIVATE ${M_LINKS})
  # Calls within the module bind to its own functions when it is linked, so that loading it
  # looks up only what it takes from the program and the system.
  target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions")
  install(TARGETS ${target} LIBRARY DESTINATION ${BACKEND_MODULE_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY BACKEND_MODULES ${target})
endfunction()

function(backend_program target)
  cmake_parse_arguments(P "" "" "HOST" ${ARGN})
  get_property(modules GLOBAL PROPERTY BACKEND_MODULES)
  set(symbols ${CMAKE_CURRENT_BINARY_DIR}/${target}-backend-symbols.txt)
  set(script ${PROJECT_SOURCE_DIR}/cmake/backend-symbols.sh)
  set(module_files)
  foreach(module IN LISTS modules)
    list(APPEND module_files $<TARGET_FILE:${module}>)
  endforeach()
  set(host_files)
  foreach(library IN LISTS P_HOST)
    list(APPEND host_files $<TARGET_FILE:${library}>)
  endforeach()
  add_custom_command(OUTPUT ${symbols}
    COMMAND sh ${script} ${CMAKE_NM} ${symbols} ${module_files} -- ${host_files}
    DEPENDS ${script} ${modules} ${P_HOST}
    COMMENT "Listing the symbols that ${target} keeps for its backend modules"
    VERBATIM)
  add_custom_target(${target}-backend-symbols DEPENDS ${symbols})
  add_dependencies(${target} ${target}-backend-symbols)
  target_link_options(${target} PRIVATE "LINKER:@${symbols}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${symbols})
  target_link_libraries(${target} PRIVATE os_default_display ${P_HOST})
endfunction()
