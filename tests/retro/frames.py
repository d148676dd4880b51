"""What the Python checks of the core compare against: DrawFrame's frames,
drawn by the built library through ctypes, and pictures scaled by whole
numbers compared block by block."""
import ctypes
import struct

WIDTH, HEIGHT = 160, 96
FRAME_BYTES = 3 * WIDTH * HEIGHT


class Scene:
    """A copy of the renderer library with its own car."""

    def __init__(self, library):
        self.library = ctypes.CDLL(library)
        self.library.DrawFrame.argtypes = [ctypes.c_char_p, ctypes.c_uint32, ctypes.c_int32]
        self.library.DrawFrame.restype = None
        self.pixels = ctypes.create_string_buffer(FRAME_BYTES)

    def draw(self, frame, steer=0):
        """The frame's RGB bytes, after steering the car by `steer`."""
        self.library.DrawFrame(self.pixels, frame, steer)
        return self.pixels.raw

    def steer_to(self, column):
        """Puts the car at `column` the way a player can: against the left
        edge (19), then right by two columns a frame, so odd columns too."""
        for _ in range(WIDTH // 2):
            self.draw(0, -1)
        for _ in range((column - 19) // 2):
            self.draw(0, 1)


def state(frame, column):
    """The core's save state: version 1, the counter and the column, each as
    four bytes, least significant first."""
    return struct.pack("<III", 1, frame, column)


def differences(rgb, width, height, expected):
    """Pixels of a picture (RGB bytes, width x height) that differ from the
    frame `expected` scaled k times, k = width / 160; every pixel of each k x k
    block is compared. A picture of another shape differs everywhere."""
    if width % WIDTH or width * HEIGHT != height * WIDTH:
        return WIDTH * HEIGHT
    k = width // WIDTH
    wrong = 0
    for row in range(height):
        line = rgb[3 * row * width:3 * (row + 1) * width]
        source = expected[3 * (row // k) * WIDTH:3 * (row // k + 1) * WIDTH]
        scaled = b"".join(source[3 * c:3 * c + 3] * k for c in range(WIDTH))
        if line != scaled:
            wrong += sum(line[3 * i:3 * i + 3] != scaled[3 * i:3 * i + 3] for i in range(width))
    return wrong
