# Installed layout: the executables in <prefix>/bin, the two data files they read in
# <prefix>/share/kelvara (KELVARA_INSTALL_DATA_DIR; the programs look there when no data file
# lies beside them, as in the build tree).
install(FILES ${KELVARA_OUTPUT_DIR}/VeyoBirth.dll ${KELVARA_OUTPUT_DIR}/dream.dll
        DESTINATION ${KELVARA_INSTALL_DATA_DIR})
# Documentation: the README and the licences of the tables the program is built from.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/almanac/data/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.almanac-tables)
install(FILES ${CMAKE_SOURCE_DIR}/divination/UNICODE-LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.unicode)

if(TARGET kelvara)
    target_compile_definitions(kelvara PRIVATE KELVARA_VERSION="${PROJECT_VERSION}")
endif()

# The bash completion of kelvara-cli, where bash-completion loads it on demand.
if(TARGET kelvara-cli)
    install(FILES ${CMAKE_SOURCE_DIR}/cli/kelvara-cli.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kelvara-cli)
endif()

# Manual pages, written at build time from each program's --help by help2man (when installed),
# in a UTF-8 locale: in its default C locale help2man writes every Chinese character as "?".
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
        COMMAND ${KELVARA_HELP2MAN} --no-info --locale=C.UTF-8 --version-string=${PROJECT_VERSION}
                --name=${kelvara_man_summary_${program}} --output=${page} $<TARGET_FILE:${program}>
        DEPENDS ${program}
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    add_custom_target(${program}_man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The desktop: the entry and the AppStream file under the application's id, the icon in the
# hicolor theme as SVG and as PNGs rendered from it at build time (rsvg-convert, Debian package
# librsvg2-bin).
if(TARGET kelvara)
    set(KELVARA_APP_ID org.kelvara.Kelvara)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/${KELVARA_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${CMAKE_SOURCE_DIR}/resources/${KELVARA_APP_ID}.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/generated/${KELVARA_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/generated/${KELVARA_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    set(icon_svg ${CMAKE_SOURCE_DIR}/resources/art/src/kelvara.svg)
    install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    find_program(KELVARA_RSVG_CONVERT rsvg-convert)
    if(KELVARA_RSVG_CONVERT)
        set(icon_pngs)
        foreach(size 48 128 256)
            set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kelvara.png)
            add_custom_command(OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                COMMAND ${KELVARA_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
                        ${icon_svg}
                DEPENDS ${icon_svg}
                COMMENT "Rendering the ${size} px icon"
                VERBATIM)
            list(APPEND icon_pngs ${png})
            install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        endforeach()
        add_custom_target(kelvara_icons ALL DEPENDS ${icon_pngs})
    else()
        message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
    endif()
endif()
