#pragma once
// The folder of the user's own files: $XDG_DATA_HOME/kelvara when XDG_DATA_HOME is an
// absolute path, otherwise ~/.local/share/kelvara. Read from the environment at every call.
#include <string>

namespace kelvara::data {

// The folder, without a trailing "/". Throws DataError when neither an absolute XDG_DATA_HOME
// nor HOME is set.
std::string UserDataDirectory();

}  // namespace kelvara::data
