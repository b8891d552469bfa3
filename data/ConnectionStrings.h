#pragma once
// Where the two data files lie (beside the running executable) and the connection strings
// that name them. Computed afresh at every call.
#include <string>
#include <string_view>

namespace kelvara::data {

inline constexpr const char* kDreamFile = "dream.dll";
inline constexpr const char* kBirthFile = "VeyoBirth.dll";

// Directory of the running executable (from /proc/self/exe), ending with "/".
std::string ProgramDirectory();

// "Provider=SQLite;Data Source=" + ProgramDirectory() + "/" + file + ";Persist Security Info=True"
std::string DreamConnectionString();
std::string BirthConnectionString();

// The data file a connection string names: the value of its "Data Source" field ("" when it
// has none). A field without "=" after it continues the path, so a ";" in a directory name
// survives.
std::string DataSourcePath(std::string_view connection);

// Tests point the program directory elsewhere; an empty text restores the real one.
void SetProgramDirectoryForTesting(std::string directory);

}  // namespace kelvara::data
