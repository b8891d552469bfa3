#pragma once
#include <stdexcept>

namespace kelvara::data {

// Every failure of the data layer: its text names the file and the cause.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kelvara::data
