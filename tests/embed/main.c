/* Draws one frame through the header and library, installed or built with
 * the host, and prints its first pixel as six hex digits; the check compares
 * them with the golden picture of that frame. */
#include <scene/scene.h>
#include <stdio.h>

int main(void) {
    static uint8_t pixels[FrameBytes];
    DrawFrame(pixels, 0, 0);
    printf("%02x%02x%02x\n", pixels[0], pixels[1], pixels[2]);
    return 0;
}
