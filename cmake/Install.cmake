# Installed layout: the executables and the two data files they read lie together in
# <prefix>/<libdir>/kelvara (the program finds its data beside its resolved executable), with
# symbolic links to the executables in <prefix>/bin.
set(KELVARA_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/kelvara)

install(FILES ${KELVARA_OUTPUT_DIR}/VeyoBirth.dll ${KELVARA_OUTPUT_DIR}/dream.dll
        DESTINATION ${KELVARA_INSTALL_PROGRAM_DIR})
# Documentation: the README and the licences of the tables the program is built from.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/almanac/data/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.almanac-tables)
install(FILES ${CMAKE_SOURCE_DIR}/divination/UNICODE-LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.unicode)

if(TARGET kelvara)
    target_compile_definitions(kelvara PRIVATE KELVARA_VERSION="${PROJECT_VERSION}")
endif()

# Manual pages, written at build time from each program's --help by help2man (when installed).
find_program(KELVARA_HELP2MAN help2man)
set(kelvara_man_summary_kelvara "desktop almanac and perpetual lunar calendar")
set(kelvara_man_summary_kelvara-cli "the Kelvara almanac for terminals and scripts")
foreach(program kelvara kelvara-cli)
    if(NOT TARGET ${program})
        continue()
    endif()
    if(NOT KELVARA_HELP2MAN)
        message(STATUS "help2man not found: no manual page for ${program}")
        continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${KELVARA_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
                --name=${kelvara_man_summary_${program}} --output=${page} $<TARGET_FILE:${program}>
        DEPENDS ${program}
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    add_custom_target(${program}_man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

file(RELATIVE_PATH kelvara_bin_to_program_dir /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${KELVARA_INSTALL_PROGRAM_DIR})
foreach(program kelvara-cli kelvara)
    if(TARGET ${program})
        install(CODE "
            set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
            file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
            file(REMOVE \"\${link}\")
            file(CREATE_LINK \"${kelvara_bin_to_program_dir}/${program}\" \"\${link}\" SYMBOLIC)
            message(STATUS \"Installing: \${link} -> ${kelvara_bin_to_program_dir}/${program}\")
        ")
    endif()
endforeach()
