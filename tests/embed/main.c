/* Draws one frame through the header and library, installed or built with
 * the host; exits 0 when the first pixel is the top of the sky. */
#include <scene/scene.h>
#include <stdio.h>

int main(void) {
    static uint8_t pixels[FrameBytes];
    DrawFrame(pixels, 0, 0);
    printf("%02x%02x%02x\n", pixels[0], pixels[1], pixels[2]);
    return pixels[0] == 0x30 && pixels[1] == 0x26 && pixels[2] == 0x53 ? 0 : 1;
}
