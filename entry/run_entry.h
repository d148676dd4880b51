// The process entry: report the device type as the exit status.
#pragma once

#include <cstdint>

#include "entry/open_runtime.h"

// Asks the runtime which kind of device this is and returns the answer
// unchanged; nothing else.
std::uint32_t RunEntry(DeviceTypeQuery device_type);
