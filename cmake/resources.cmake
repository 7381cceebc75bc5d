# SPDX-License-Identifier: MIT
# tarvo_attach_resources(TARGET NAME=FILE[:TYPE] ...): gives the executable TARGET a resource
# archive holding each FILE under NAME (relative FILEs are taken from the current source folder).
#
# The archive is packed by the tarvo-resources tool whenever a FILE or the tool changes, and every
# link of TARGET is followed by a POST_BUILD step that puts it into the executable's ELF section
# ".aresources" with objcopy. The section is neither allocated nor loaded, so the program's memory
# image is unchanged; os::Resources reads it from the executable's file. A change of the archive
# relinks TARGET (LINK_DEPENDS), so the executable always carries the current one.
function(tarvo_attach_resources target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "tarvo_attach_resources: objcopy (binutils) was not found")
  endif()
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/${target}.aresources)
  set(pack_arguments)
  set(files)
  foreach(item IN LISTS ARGN)
    if(NOT item MATCHES "^([^=]+)=(.+)$")
      message(FATAL_ERROR "tarvo_attach_resources(${target}): '${item}' is not NAME=FILE[:TYPE]")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(file ${CMAKE_MATCH_2})
    set(type "")
    # The same rule as the tool's: a trailing ":TYPE" counts unless the whole names a file.
    get_filename_component(whole ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${whole} AND file MATCHES "^(.+):([^:]*)$")
      set(file ${CMAKE_MATCH_1})
      set(type ":${CMAKE_MATCH_2}")
    endif()
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "tarvo_attach_resources(${target}): no file ${file}")
    endif()
    list(APPEND files ${file})
    list(APPEND pack_arguments "${name}=${file}${type}")
  endforeach()

  add_custom_command(OUTPUT ${archive}
    COMMAND tarvo-resources pack ${archive} ${pack_arguments}
    DEPENDS tarvo-resources ${files}
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS ${archive})
  add_dependencies(${target} ${target}_resources)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${archive})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section .aresources
            --add-section .aresources=${archive}
            --set-section-flags .aresources=noload,readonly
            $<TARGET_FILE:${target}>
    COMMENT "Attaching the resources of ${target}"
    VERBATIM)
endfunction()
