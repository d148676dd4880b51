/*
 * Appends the system's text for the current errno to a message.
 */
#include "host/failure.h"

#include <cerrno>
#include <cstring>

namespace drive {

std::string WithErrno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace drive
