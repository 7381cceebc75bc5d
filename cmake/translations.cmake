# SPDX-License-Identifier: MIT
# Gettext catalogues: a text domain's template made from its sources by xgettext, its .po files
# compiled into .mo files in the build tree (where the programs built there find them) and
# installed into share/locale/<language>/LC_MESSAGES/, and a test that every catalogue compiles
# and translates every message of the template.
#
#   add_text_domain(DOMAIN PO_DIR dir SOURCES files... [KEYWORDS words...])
#
# PO_DIR holds LINGUAS (one language a line) and <language>.po for each. SOURCES (absolute paths) are the files
# xgettext reads: C++ sources, and desktop entry templates (.desktop.in) whose Name, GenericName,
# Comment and Keywords become messages too. KEYWORDS are the C++ functions that mark texts besides
# gettext's own. Targets: <DOMAIN>-pot (the template, build/po/<DOMAIN>.pot) and
# <DOMAIN>-catalogues (all .mo files, built by default).
include(GNUInstallDirs)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

# The catalogue folder relative to the installed programs; the toolkit looks there first. Programs
# in the build tree sit one folder below it (app/tarvo), so their catalogues go to the same place
# relative to them.
file(RELATIVE_PATH TEXT_LOCALE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LOCALEDIR})
get_filename_component(TEXT_BUILD_LOCALE_DIR
                       ${PROJECT_BINARY_DIR}/program/${TEXT_LOCALE_DIR_FROM_PROGRAM} ABSOLUTE)
set(TEXT_POT_DIR ${PROJECT_BINARY_DIR}/po)

# The languages a PO_DIR translates into, from its LINGUAS.
function(text_languages po_dir out)
  file(STRINGS ${po_dir}/LINGUAS lines REGEX "^[^#]")
  string(REPLACE " " ";" lines "${lines}")
  list(FILTER lines EXCLUDE REGEX "^$")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

function(add_text_domain domain)
  cmake_parse_arguments(D "" "PO_DIR" "SOURCES;KEYWORDS" ${ARGN})
  set(pot ${TEXT_POT_DIR}/${domain}.pot)
  # The template names each source by its path in the project.
  set(relative)
  foreach(source ${D_SOURCES})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND relative ${path})
  endforeach()
  set(keywords)
  foreach(word ${D_KEYWORDS})
    list(APPEND keywords --keyword=${word})
  endforeach()
  add_custom_command(OUTPUT ${pot}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEXT_POT_DIR}
    COMMAND ${XGETTEXT} --from-code=UTF-8 ${keywords} --add-comments=TRANSLATORS: --add-location=file
            --package-name=${domain} --package-version=${PROJECT_VERSION} --sort-by-file
            --directory=${PROJECT_SOURCE_DIR} --output=${pot} ${relative}
    DEPENDS ${D_SOURCES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Making the template of text domain ${domain}"
    VERBATIM)
  add_custom_target(${domain}-pot DEPENDS ${pot})

  text_languages(${D_PO_DIR} languages)
  set(catalogues)
  foreach(language ${languages})
    set(po ${D_PO_DIR}/${language}.po)
    set(mo ${TEXT_BUILD_LOCALE_DIR}/${language}/LC_MESSAGES/${domain}.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TEXT_BUILD_LOCALE_DIR}/${language}/LC_MESSAGES
      COMMAND ${MSGFMT} --check --output-file=${mo} ${po}
      DEPENDS ${po}
      VERBATIM)
    list(APPEND catalogues ${mo})
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  add_custom_target(${domain}-catalogues ALL DEPENDS ${catalogues} ${pot})

  if(BUILD_TESTING)
    add_test(NAME Catalogues.${domain}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/i18n/catalogue_test.sh ${pot} ${D_PO_DIR})
    set_tests_properties(Catalogues.${domain} PROPERTIES LABELS unit)
  endif()
endfunction()
