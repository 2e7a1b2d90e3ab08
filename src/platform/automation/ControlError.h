#pragma once
// Thrown by a control command's handler to answer {"ok":false,"error":what()}; the session
// goes on with the next command.
#include <stdexcept>
#include <string>

namespace rs {

class ControlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rs
