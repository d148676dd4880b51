/*
 * scene.h: draws one frame of a retro driving scene into memory the caller owns.
 *
 * The picture is FrameWidth x FrameHeight (160 x 96) pixels, three bytes per
 * pixel in the order red, green, blue, rows from top to bottom with no gap
 * between them: the pixel in row r and column c starts at byte
 * 3 * (160 * r + c), and the whole picture is FrameBytes (46,080) bytes.
 *
 *     uint8_t pixels[FrameBytes];
 *     DrawFrame(pixels, frame, steer);   // frame 0, 1, 2, ... ; steer -1, 0 or +1
 *
 * Contract of DrawFrame:
 *   - pixels: at least FrameBytes writable bytes, any alignment. Every one of
 *     the first FrameBytes bytes is written, in increasing address order, and
 *     none is ever read, so the old contents never matter. Nothing past
 *     FrameBytes is touched. Nothing is checked: a shorter buffer is overrun.
 *   - frame: the frame counter. It scrolls the road's light and dark bands one
 *     step toward the viewer per unit; only its low four bits matter, so frame
 *     and frame + 16 draw the same road.
 *   - steer: moves the car by 2 * steer columns (32-bit wrap-around) before the
 *     frame is drawn, clamped to columns 19..141. The car position is the only
 *     thing remembered between calls; it is 80 when the module is loaded.
 *   - No set-up, no tear-down, no allocation, no I/O, no calls out of the
 *     module. Calls must not overlap: each one reads and rewrites the car
 *     position without a lock, so keeping them apart is the caller's job.
 */
#ifndef SCENE_SCENE_H
#define SCENE_SCENE_H

#include <stdint.h>

/* The one export. On Windows the image's export table (name and ordinal) comes
 * from the module definition file; elsewhere only this symbol is visible. */
#if defined(_WIN32)
#define SCENE_API
#else
#define SCENE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    FrameWidth = 160, /* columns, 0 at the left */
    FrameHeight = 96, /* rows, 0 at the top */
    FrameBytes = 3 * FrameWidth * FrameHeight
};

SCENE_API void DrawFrame(uint8_t* pixels, uint32_t frame, int32_t steer);

#ifdef __cplusplus
}
#endif

#endif
