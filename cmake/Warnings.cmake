# Warning flags the build keeps clean. Applied per target so third-party code is unaffected.
function(kelvara_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
        -Wimplicit-fallthrough -Wformat=2)
    if(KELVARA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
