# SPDX-License-Identifier: MIT
# tarvo_add_test(NAME LABEL GROUP SOURCES... [LIBS libs...] [HEAVY filter]): a GoogleTest
# executable registered with CTest, each of its tests labelled with the group it belongs to by
# what it needs (`ctest -L GROUP` runs one group):
#   unit         nothing beyond the test process (the headless display, fakes); seconds for all
#   e2e-x11      a private X server (Xvfb, with openbox where a window manager takes part)
#   e2e-wayland  a private headless compositor (sway)
# The tests that HEAVY matches (a --gtest_filter pattern) keep several processes busy at once for
# seconds: each counts as TARVO_HEAVY_PROCESSORS of ctest's -j, holds the heavy-load lock so that
# no two of them run together, has a longer time limit, and is labelled `heavy` besides.
include(GoogleTest)
set(TARVO_TEST_GROUPS unit e2e-x11 e2e-wayland)
set(TARVO_TEST_TIMEOUT_S 120)
set(TARVO_HEAVY_TIMEOUT_S 300)
set(TARVO_HEAVY_PROCESSORS 4)
function(tarvo_add_test name)
  cmake_parse_arguments(T "" "LABEL;HEAVY" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL IN_LIST TARVO_TEST_GROUPS)
    message(FATAL_ERROR "tarvo_add_test(${name}): LABEL must be one of ${TARVO_TEST_GROUPS}")
  endif()
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_HEAVY)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${TARVO_TEST_TIMEOUT_S} LABELS ${T_LABEL})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_HEAVY}"
    PROPERTIES TIMEOUT ${TARVO_TEST_TIMEOUT_S} LABELS ${T_LABEL})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_HEAVY}"
    TEST_LIST ${name}_heavy
    PROPERTIES TIMEOUT ${TARVO_HEAVY_TIMEOUT_S} PROCESSORS ${TARVO_HEAVY_PROCESSORS}
               RESOURCE_LOCK heavy-load)
  # Discovery passes properties on as a flat list, which would split a list of labels; the
  # second label goes on once ctest has read the discovered tests.
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/${name}_heavy_labels.cmake)
  file(WRITE ${labels} "if(${name}_heavy)\n"
    "  set_tests_properties(\${${name}_heavy} PROPERTIES LABELS \"${T_LABEL};heavy\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
endfunction()
