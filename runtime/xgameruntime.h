// The device-type query of the game runtime, as the process entry uses it.
//
// This folder holds a stand-in of our own for machines where the real runtime
// is not installed. What the stand-in answers is fixed at build time
// (SCENE_DEVICE_TYPE, default 1: "general-purpose computer"); tests build
// copies with other answers to see that the entry passes any value through.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#if defined(XGAMERUNTIME_BUILDING)
#define XGAMERUNTIME_API __declspec(dllexport)
#else
#define XGAMERUNTIME_API __declspec(dllimport)
#endif
#else
#define XGAMERUNTIME_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The kind of device the process runs on, as a 32-bit value.
XGAMERUNTIME_API uint32_t XSystemGetDeviceType(void);

#ifdef __cplusplus
}
#endif
