#pragma once
// Where the two data files lie and the connection strings that name them. Computed afresh at
// every call.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvara::data {

inline constexpr const char* kDreamFile = "dream.dll";
inline constexpr const char* kBirthFile = "VeyoBirth.dll";

// The folder of the data files, ending with "/": the running executable's own folder (from
// /proc/self/exe) when a data file lies there, as in the build tree; otherwise the installed
// data folder, kDataFolderFromProgram from the executable's folder (<prefix>/share/kelvara
// beside <prefix>/bin), when a data file lies there; otherwise the executable's own folder, so
// that a missing file is reported where the program looked first.
std::string ProgramDirectory();

// The installed data folder relative to the installed programs' folder, as the build's install
// layout sets it ("../share/kelvara" for bin and share/kelvara).
extern const char* const kDataFolderFromProgram;

// "Provider=SQLite;Data Source=" + ProgramDirectory() + "/" + file + ";Persist Security Info=True",
// the path quoted when it has to be (see QuoteConnectionValue).
std::string DreamConnectionString();
std::string BirthConnectionString();

// A value as a connection string holds it: unchanged, or in double quotes (a quote inside
// doubled) when it contains ";", "=", a quote, or begins or ends with a blank or line break.
std::string QuoteConnectionValue(std::string_view value);

// The fields of a connection string "key=value;key=value", read as OLE DB reads them: blanks
// around keys and unquoted values are dropped, a value in double or single quotes is taken
// exactly (a doubled quote inside is one), "==" in a key is one "=". Throws DataError for a
// field without "=", an unterminated quote or text after a closing quote.
std::vector<std::pair<std::string, std::string>> ParseConnectionString(std::string_view connection);

// The data file a connection string names: the value of its "Data Source" field ("" when it
// has none). Throws DataError for a malformed string or a second "Data Source".
std::string DataSourcePath(std::string_view connection);

// Tests point the program directory elsewhere; an empty text restores the real one.
void SetProgramDirectoryForTesting(std::string directory);

}  // namespace kelvara::data
