#include "host/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace drive {
namespace {

bool closed_at_start[3];

}  // namespace

void FillClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        closed_at_start[descriptor] = true;
        // The lowest free number: this one, as those below are open by now.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != descriptor) close(null);  // not ours to take: leave it closed
    }
}

bool WasClosedAtStart(int descriptor) {
    return descriptor >= STDIN_FILENO && descriptor <= STDERR_FILENO && closed_at_start[descriptor];
}

}  // namespace drive
