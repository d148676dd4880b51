// Stand-in device-type query: answers a fixed value chosen when it is built.
#include "runtime/xgameruntime.h"

#ifndef SCENE_DEVICE_TYPE
#define SCENE_DEVICE_TYPE 1u  // a general-purpose computer
#endif

extern "C" uint32_t XSystemGetDeviceType(void) { return SCENE_DEVICE_TYPE; }
