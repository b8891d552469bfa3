# Installed layout: the executables and the two data files they read lie together in
# <prefix>/<libdir>/kelvara (the program finds its data beside its resolved executable), with
# symbolic links to the executables in <prefix>/bin.
set(KELVARA_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/kelvara)

install(FILES ${KELVARA_OUTPUT_DIR}/VeyoBirth.dll ${KELVARA_OUTPUT_DIR}/dream.dll
        DESTINATION ${KELVARA_INSTALL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/almanac/data/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.almanac-tables)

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
