// A failure the user can act on: its message is printed as one line and the
// program exits with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>

namespace drive {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "what: reason" with reason taken from errno.
std::string WithErrno(const std::string& what);

}  // namespace drive
