// Stand-in device-type query: answers a fixed value chosen when it is built.
#include "runtime/xgameruntime.h"

#ifndef SCENE_DEVICE_TYPE
#define SCENE_DEVICE_TYPE 1u  // a general-purpose computer
#endif

#if defined(SCENE_STAND_IN_COUNTS_CALLS)
// Test builds only: lets a test see whether anything asked the runtime.
static uint32_t calls = 0;
extern "C" XGAMERUNTIME_API uint32_t StandInCalls(void) { return calls; }
#define SCENE_COUNT_CALL() (++calls)
#else
#define SCENE_COUNT_CALL() ((void)0)
#endif

extern "C" uint32_t XSystemGetDeviceType(void) {
    SCENE_COUNT_CALL();
    return SCENE_DEVICE_TYPE;
}
