/*
 * Calls the query without a null check; main has already made one.
 */
#include "entry/run_entry.h"

std::uint32_t RunEntry(DeviceTypeQuery device_type) { return device_type(); }
