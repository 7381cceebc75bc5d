# SPDX-License-Identifier: MIT
# wayland_protocol_library(<target> [SERVER] <protocol>...): a static library of the client code
# that wayland-scanner generates for the named protocols (by the XML file's base name, such as
# "xdg-shell" or "wlr-layer-shell-unstable-v1"). It links wayland-client and puts the generated
# "<protocol>-client-protocol.h" headers on its users' include path. With SERVER it holds the
# compositor's side instead: "<protocol>-server-protocol.h" headers, linking wayland-server.
#
# The XML files are found at configure time, never kept in this tree: the standard protocols in
# Debian's wayland-protocols (its stable, staging and unstable folders), the wlroots ones in the
# wlr-protocols/unstable folder that librust-wayland-protocols-dev ships, KDE's in
# plasma-wayland-protocols. WAYLAND_PROTOCOLS_DIR, WLR_PROTOCOLS_DIR and
# PLASMA_WAYLAND_PROTOCOLS_DIR override where they are looked for.
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_SERVER REQUIRED IMPORTED_TARGET wayland-server)
pkg_get_variable(_wayland_scanner_default wayland-scanner wayland_scanner)
find_program(WAYLAND_SCANNER NAMES wayland-scanner HINTS "${_wayland_scanner_default}" REQUIRED)
pkg_get_variable(_wayland_protocols_default wayland-protocols pkgdatadir)
set(WAYLAND_PROTOCOLS_DIR "${_wayland_protocols_default}" CACHE PATH
    "Folder of the standard Wayland protocol XML files")
if(NOT WLR_PROTOCOLS_DIR)
  file(GLOB _wlr_candidates LIST_DIRECTORIES true
       /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
  list(SORT _wlr_candidates COMPARE NATURAL ORDER DESCENDING)
  list(GET _wlr_candidates 0 _wlr_default)
endif()
set(WLR_PROTOCOLS_DIR "${_wlr_default}" CACHE PATH
    "Folder of the wlroots protocol XML files (librust-wayland-protocols-dev)")

find_package(PlasmaWaylandProtocols REQUIRED)

# Sets `out` to the XML file of `protocol`, or fails the configuration naming what is missing.
function(_wayland_protocol_xml protocol out)
  file(GLOB _found
       "${WAYLAND_PROTOCOLS_DIR}/stable/*/${protocol}.xml"
       "${WAYLAND_PROTOCOLS_DIR}/staging/*/${protocol}.xml"
       "${WAYLAND_PROTOCOLS_DIR}/unstable/*/${protocol}.xml"
       "${WLR_PROTOCOLS_DIR}/${protocol}.xml"
       "${PLASMA_WAYLAND_PROTOCOLS_DIR}/${protocol}.xml")
  if(NOT _found)
    message(FATAL_ERROR "Wayland protocol ${protocol}.xml not found in ${WAYLAND_PROTOCOLS_DIR} "
                        "(wayland-protocols), ${WLR_PROTOCOLS_DIR} (librust-wayland-protocols-dev) or "
                        "${PLASMA_WAYLAND_PROTOCOLS_DIR} (plasma-wayland-protocols)")
  endif()
  list(GET _found 0 _first)
  set(${out} "${_first}" PARENT_SCOPE)
endfunction()

function(wayland_protocol_library target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "SERVER" "" "")
  set(_side client)
  if(_arg_SERVER)
    set(_side server)
  endif()
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(_sources)
  foreach(protocol IN LISTS _arg_UNPARSED_ARGUMENTS)
    _wayland_protocol_xml(${protocol} _xml)
    set(_header "${_dir}/${protocol}-${_side}-protocol.h")
    set(_code "${_dir}/${protocol}-protocol.c")
    add_custom_command(
      OUTPUT "${_header}" "${_code}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_dir}"
      COMMAND ${WAYLAND_SCANNER} ${_side}-header "${_xml}" "${_header}"
      COMMAND ${WAYLAND_SCANNER} private-code "${_xml}" "${_code}"
      DEPENDS "${_xml}"
      COMMENT "Generating the ${_side} code of ${protocol}"
      VERBATIM)
    list(APPEND _sources "${_header}" "${_code}")
  endforeach()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC "${_dir}")
  if(_arg_SERVER)
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_SERVER)
  else()
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
  endif()
endfunction()
