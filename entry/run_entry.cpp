#include "entry/run_entry.h"

#include "runtime/xgameruntime.h"

std::uint32_t RunEntry() { return XSystemGetDeviceType(); }
