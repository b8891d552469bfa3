# kelvara_layer(name sources...): the library of one layer, built from the folder whose
# CMakeLists.txt calls it.
#
# Every layer includes headers by their path from the repository's root ("calendar/DateCn.h"),
# but no layer has the root itself on its include path. Each layer instead gets an include root
# of its own in the build tree, build/layers/<name>/<folder>/, holding a link to each header of
# its folder (the folder's own headers only, not its subfolders'), and publishes it to the
# layers that link it. A source file therefore finds the headers of its own layer and of the
# layers its library links, and nothing else: an include of a higher layer, or of a lower one
# the library does not link, stops the compiler with "No such file or directory".
#
# The links are made when CMake configures; a header added to the folder is picked up by the
# next build (the glob is checked on every build).
function(kelvara_layer name)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS headers)
        cmake_path(GET header FILENAME file_name)
        file(CREATE_LINK ${header} ${root}/${folder}/${file_name} SYMBOLIC)
    endforeach()
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${root})
    kelvara_warnings(${name})
endfunction()
