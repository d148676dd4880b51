/*
 * Builds a GIF as byte strings to be written one after another: GifStart once, GifFrame for each
 * picture, GifEnd last. GifFrame collects the picture's colours into a palette, replaces each
 * pixel by its palette index and has Lzw compress the indices, then cuts the result into
 * sub-blocks. No state is kept between calls, so the caller passes in the delay, which GifDelay
 * works out from the frame's number.
 */
#include "viewer/gif_encoder.h"

#include <unordered_map>

namespace viewer {
namespace {

// GIF stores 16-bit numbers low byte first: 320 is written as 0x40, 0x01. Higher bits are dropped,
// so value must lie in 0 to 65535.
void Word(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// GIF's variable-length LZW: codes from minimum_bits + 1 bits up to 12,
// starting with a clear code, starting afresh when the table is full.
Bytes Lzw(const std::vector<std::uint8_t>& indices, int minimum_bits) {
    const std::uint32_t clear = 1u << minimum_bits;
    const std::uint32_t end = clear + 1;
    Bytes out;
    std::uint32_t buffer = 0;
    int buffered = 0;
    int bits = minimum_bits + 1;
    const auto emit = [&](std::uint32_t code) {
        // Codes are packed from the low bit up. At most 7 bits are left over between calls, so
        // with a 12-bit code the buffer holds no more than 19 of its 32.
        buffer |= code << buffered;
        buffered += bits;
        while (buffered >= 8) {
            out.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            buffered -= 8;
        }
    };
    std::unordered_map<std::uint32_t, std::uint32_t> table;
    std::uint32_t next = end + 1;
    emit(clear);
    std::uint32_t prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t index = indices[i];
        // A code is below 4096 and an index below 256, so each pair has a key of its own.
        const std::uint32_t key = prefix << 8 | index;
        const auto known = table.find(key);
        if (known != table.end()) {
            prefix = known->second;
            continue;
        }
        emit(prefix);
        // Code 4095 is the last that fits in 12 bits. The clear code still goes out at the old
        // width; bits is reset after it.
        if (next == 4096) {
            emit(clear);
            table.clear();
            next = end + 1;
            bits = minimum_bits + 1;
        } else {
            // A code's width grows once the decoder's table would need it to.
            if (next == (1u << bits)) ++bits;
            // With minimum_bits 2 the new codes start at 6 and are 3 bits wide; giving out 8 is
            // what makes the following code 4 bits wide.
            table.emplace(key, next++);
        }
        prefix = index;
    }
    emit(prefix);
    emit(end);
    if (buffered > 0) out.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
    return out;
}

}  // namespace

int GifDelay(std::uint32_t n, int fps) {
    const auto rate = static_cast<std::uint64_t>(fps);
    // Each delay is the difference of two rounded end times: at 30 fps frames end at 3, 7 and 10,
    // so the second lasts 4.
    const auto end_cs = [rate](std::uint64_t frames) { return (200 * frames + rate) / (2 * rate); };  // rounded
    return static_cast<int>(end_cs(std::uint64_t{n} + 1) - end_cs(n));
}

Bytes GifStart(int width, int height) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Word(out, width);
    Word(out, height);
    out.insert(out.end(), {0, 0, 0});  // no global colour table
    // Loop for ever: the NETSCAPE2.0 application extension with a count of 0.
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    return out;
}

Bytes GifFrame(const std::uint8_t* rgb, int width, int height, int delay_cs) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unordered_map<std::uint32_t, std::uint8_t> colors;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices(pixels);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        const std::uint32_t color = std::uint32_t{rgb[3 * pixel]} << 16 | std::uint32_t{rgb[3 * pixel + 1]} << 8 |
                                    rgb[3 * pixel + 2];
        auto found = colors.find(color);
        if (found == colors.end()) {
            // Checked before adding, so an index is at most 255 and fits its byte.
            if (palette.size() == 256) return {};
            found = colors.emplace(color, static_cast<std::uint8_t>(palette.size())).first;
            palette.push_back(color);
        }
        indices[pixel] = found->second;
    }
    // The table size must be a power of two: 5 colours give 3 bits and 8 entries, the last 3
    // filled with black.
    int table_bits = 1;
    while ((std::size_t{1} << table_bits) < palette.size()) ++table_bits;
    Bytes out = {0x21, 0xF9, 4, 0x04};  // graphic control: leave the frame in place, its delay
    Word(out, delay_cs);
    out.insert(out.end(), {0, 0});
    out.push_back(0x2C);  // image descriptor with a local colour table of 2^table_bits entries
    Word(out, 0);
    Word(out, 0);
    Word(out, width);
    Word(out, height);
    out.push_back(static_cast<std::uint8_t>(0x80 | (table_bits - 1)));
    for (std::size_t entry = 0; entry < (std::size_t{1} << table_bits); ++entry) {
        const std::uint32_t color = entry < palette.size() ? palette[entry] : 0;
        out.insert(out.end(), {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                               static_cast<std::uint8_t>(color)});
    }
    // GIF allows no LZW code size below 2, even for a table of two colours.
    const int minimum_bits = table_bits < 2 ? 2 : table_bits;
    out.push_back(static_cast<std::uint8_t>(minimum_bits));
    const Bytes data = Lzw(indices, minimum_bits);
    for (std::size_t at = 0; at < data.size(); at += 255) {  // sub-blocks of at most 255 bytes
        const std::size_t length = data.size() - at < 255 ? data.size() - at : 255;
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
    return out;
}

Bytes GifEnd() { return {0x3B}; }

}  // namespace viewer
