# Writes a C++ source that holds text files as byte arrays, each reachable as a
# std::string_view. Run by the build (cmake -P) whenever one of the files changes:
#   cmake -DOUT=file.cpp -DNAMESPACE=ns -DENTRIES="kName=path;kOther=path" -P EmbedText.cmake
# Byte arrays rather than string literals: a literal this long is beyond what ISO C++ promises.
set(body "// Written by cmake/EmbedText.cmake from the files named below; do not edit.\n")
string(APPEND body "#include <string_view>\n\nnamespace ${NAMESPACE} {\nnamespace {\n")
set(views "")
foreach(entry IN LISTS ENTRIES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    get_filename_component(shown "${file}" NAME)
    string(APPEND body "// ${shown}\nconst unsigned char ${name}Bytes[] = {\n${bytes}0};\n")
    string(APPEND views "extern const std::string_view ${name}{reinterpret_cast<const char*>(${name}Bytes), ${size}};\n")
endforeach()
string(APPEND body "}  // namespace\n\n${views}\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
