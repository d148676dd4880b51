/*
 * Builds a complete PNG in memory and writes it in one go. WritePng lays out the header fields and
 * the rows, StoredZlib wraps the rows without compressing them, and PutChunk frames each part with
 * its length and checksum. Two checksums are involved: Adler-32 over the raw rows inside the zlib
 * stream, and CRC-32 over each chunk.
 */
#include "tests/shared/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace test_pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
    // The table is built once, on the first call; an entry is the effect of shifting that byte
    // value through eight steps.
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data. `from` is an index because
// the inserts may move the buffer. The array of five takes a four-letter literal, whose terminator
// is not written.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + from, out.size() - from));
}

// A zlib stream of stored blocks (at most 65,535 bytes each).
Bytes StoredZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still yields a final block. 70,000 bytes make a block of
    // 65,535 and a last one of 4,465.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + length == raw.size() ? 1 : 0);  // last block?
        // Block lengths go low byte first, unlike the big-endian numbers elsewhere in the file,
        // and are followed by their complement.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // For the single byte 97, a and b both become 98, and the sum is 0x00620062.
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBigEndian(out, b << 16 | a);
    return out;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb) {
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    Bytes rows;
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(width);
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        rows.push_back(0);  // no filter
        rows.insert(rows.end(), rgb + row * row_bytes, rgb + (row + 1) * row_bytes);
    }
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(rows));
    PutChunk(file, "IEND", {});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closes the file even after a short write, and counts a failed close as failure, since
    // buffered bytes may be written only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace test_pictures
