/*
 * Turns frames of RGB bytes into GIF data through giflib, with one exact palette per frame. Add
 * gathers a frame's colours, opens the target if that is still to be done, then writes the frame's
 * timing, colour table and pixel rows as palette indexes. giflib passes its encoded bytes to
 * WriteToStream, which puts them on the stream that Check consults when a call fails. gif_ holds
 * the state: null before Open and after Finish. Frames are added in order, with one Finish after
 * the last.
 */
#include "host/output/gif_output.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/failure.h"
#include "host/scene_module.h"

namespace drive {
namespace {

// giflib compares the returned count with the one it asked for, so a short write comes back to the
// caller as an error status.
int WriteToStream(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* stream = static_cast<std::FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), stream));
}

// Packs a pixel as 0xRRGGBB: bytes 255, 128, 0 give 0xFF8000. Add unpacks palette entries with the
// same shifts.
std::uint32_t ColorAt(const std::uint8_t* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
}

struct Palette {
    std::vector<std::uint32_t> colors;  // sorted, unique

    // A binary search, so the colour must be in the palette: for an absent one it returns the
    // position where it would be inserted, not an error.
    int IndexOf(std::uint32_t color) const {
        return static_cast<int>(std::lower_bound(colors.begin(), colors.end(), color) - colors.begin());
    }
};

Palette PaletteOf(const Frame& frame) {
    Palette palette;
    for (std::size_t at = 0; at < frame.size(); at += 3) palette.colors.push_back(ColorAt(&frame[at]));
    std::sort(palette.colors.begin(), palette.colors.end());
    palette.colors.erase(std::unique(palette.colors.begin(), palette.colors.end()), palette.colors.end());
    return palette;
}

// GIF timing is in hundredths of a second, too coarse for most rates: frame n
// ends at round(100 (n + 1) / fps) cs, so the delays mix (3, 4, 3 at 30 fps)
// and any number of frames lasts its true time to within half a hundredth.
int DelayCs(std::uint64_t frame_number, int fps) {
    const auto rate = static_cast<std::uint64_t>(fps);
    // At 30 fps the first three frames end at 230/60 = 3, 430/60 = 7 and 630/60 = 10, so rounding
    // errors do not add up from frame to frame.
    const auto end_cs = [rate](std::uint64_t frames) { return (200 * frames + rate) / (2 * rate); };  // rounded
    return static_cast<int>(end_cs(frame_number + 1) - end_cs(frame_number));
}

// GIF colour tables hold a power of two of entries, 2 to 256.
int TableSizeFor(std::size_t colors) {
    int size = 2;
    while (static_cast<std::size_t>(size) < colors) size *= 2;
    return size;
}

}  // namespace

GifRecording::GifRecording(const std::string& path, int scale, int fps) : path_(path), scale_(scale), fps_(fps) {}

GifRecording::GifRecording(std::FILE* stream, int fps) : stream_(stream), scale_(1), fps_(fps) {}

void GifRecording::Open() {
    if (stream_ == nullptr) {
        file_.emplace(path_);
        stream_ = file_->Stream();
    }
    int error = 0;
    gif_ = EGifOpen(stream_, WriteToStream, &error);
    if (gif_ == nullptr) throw Failure(std::string("cannot write a GIF: ") + GifErrorString(error));
    EGifSetGifVersion(gif_, true);
    Check(EGifPutScreenDesc(gif_, FrameWidth * scale_, FrameHeight * scale_, 8, 0, nullptr), "screen");
    // Loop forever: the NETSCAPE2.0 application extension with a count of 0.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop_forever[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
    Check(EGifPutExtensionBlock(gif_, sizeof application, application), "loop");
    Check(EGifPutExtensionBlock(gif_, sizeof loop_forever, loop_forever), "loop");
    Check(EGifPutExtensionTrailer(gif_), "loop");
}

GifRecording::~GifRecording() {
    // This runs before file_ is destroyed, so a stream it owns is still open for what giflib
    // writes on closing. After Finish gif_ is null and nothing is closed twice.
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

std::string GifRecording::WriteError() const {
    return file_ ? file_->WriteError() : std::string("cannot write the recording: ") + std::strerror(errno);
}

void GifRecording::Check(int gif_status, const char* doing) {
    if (gif_status == GIF_OK) return;
    // giflib says only "failed to write"; the stream knows why.
    if (std::ferror(stream_) != 0) throw Failure(WriteError());
    throw Failure(std::string("cannot write a GIF (") + doing + "): " + GifErrorString(gif_->Error));
}

void GifRecording::Add(const Frame& frame, unsigned frame_number) {
    const Palette palette = PaletteOf(frame);
    if (palette.colors.size() > 256) {
        throw Failure("frame " + std::to_string(frame_number) + " has " + std::to_string(palette.colors.size()) +
                      " colours; a GIF frame holds at most 256 exactly");
    }
    if (gif_ == nullptr) Open();
    const int table_size = TableSizeFor(palette.colors.size());
    // Five colours make a table of 8; the three spare entries stay black and no pixel refers to
    // them.
    std::vector<GifColorType> entries(static_cast<std::size_t>(table_size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        const std::uint32_t color = palette.colors[i];
        entries[i] = {static_cast<GifByteType>(color >> 16), static_cast<GifByteType>(color >> 8),
                      static_cast<GifByteType>(color)};
    }
    ColorMapObject* map = GifMakeMapObject(table_size, entries.data());
    if (map == nullptr) throw Failure("out of memory");

    GraphicsControlBlock timing{};
    timing.DisposalMode = DISPOSE_DO_NOT;
    timing.DelayTime = DelayCs(frame_number, fps_);
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&timing, extension);
    // A graphics control extension applies to the image that follows it, so it is written before
    // the image descriptor.
    int status = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension);
    const int width = FrameWidth * scale_;
    if (status == GIF_OK) status = EGifPutImageDesc(gif_, 0, 0, width, FrameHeight * scale_, false, map);
    GifFreeMapObject(map);
    // Checked only after the map is freed, because Check throws and nothing else would release the
    // map.
    Check(status, "frame");

    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int row = 0; row < FrameHeight; ++row) {
        const std::uint8_t* rgb = frame.data() + static_cast<std::ptrdiff_t>(row) * FrameWidth * 3;
        for (int x = 0; x < width; ++x) {
            // At scale 3, x from 0 to 2 reads source pixel 0 and x from 3 to 5 reads pixel 1.
            line[static_cast<std::size_t>(x)] =
                static_cast<GifPixelType>(palette.IndexOf(ColorAt(rgb + 3 * (x / scale_))));
        }
        for (int repeat = 0; repeat < scale_; ++repeat) Check(EGifPutLine(gif_, line.data(), width), "frame");
    }
}

void GifRecording::Finish() {
    if (gif_ == nullptr) Open();  // no frames: still a GIF
    int error = 0;
    const int status = EGifCloseFile(gif_, &error);
    // Cleared before the throws below, so the destructor does not close the same handle again.
    gif_ = nullptr;
    if (status != GIF_OK) {
        if (std::ferror(stream_) != 0) throw Failure(WriteError());
        throw Failure(std::string("cannot write a GIF: ") + GifErrorString(error));
    }
    if (file_) {
        file_->Commit();
    } else if (std::fflush(stream_) != 0) {
        throw Failure(WriteError());
    }
}

}  // namespace drive
