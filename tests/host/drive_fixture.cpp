/*
 * Gives the drive tests a temporary folder, a way to run the program in it, and readers that turn
 * its PNG and GIF output back into pictures. Both readers pass their RGB pixels through one
 * shrinking step, which undoes the enlargement, so the results can be compared directly with
 * frames drawn by a freshly loaded module.
 */
#include "tests/host/drive_fixture.h"

#include <gif_lib.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace scene_test {

namespace fs = std::filesystem;

void DriveTest::SetUp() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/drive-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    // Child processes inherit the mask, so the modes of files they create don't depend on the
    // caller's environment.
    umask(022);
}

void DriveTest::TearDown() { fs::remove_all(folder_); }

ProgramResult DriveTest::Drive(std::vector<std::string> arguments, const RunOptions& options) {
    std::vector<std::string> command{DRIVE_PATH};
    command.insert(command.end(), std::make_move_iterator(arguments.begin()), std::make_move_iterator(arguments.end()));
    return RunProgram(command, options);
}

std::vector<std::string> DriveTest::FolderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frames a fresh module draws for frame counters 0..count-1 and the given steering.
std::vector<Picture> Expected(std::uint32_t count, const std::vector<std::int32_t>& steering) {
    // One module serves the whole sequence because the car position carries over between calls.
    // The steering list repeats when it is shorter than count, and must not be empty: its size is
    // a divisor.
    LoadedScene scene;
    std::vector<Picture> pictures;
    for (std::uint32_t call = 0; call < count; ++call) pictures.push_back(scene.Draw(call, steering[call % steering.size()]));
    return pictures;
}

namespace {

// Shrinks a picture enlarged by `scale`, checking every block is one colour.
Picture Shrink(const std::uint8_t* rgb, int scale) {
    Picture picture{};
    const int width = FrameWidth * scale;
    for (int y = 0; y < FrameHeight * scale; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* source = rgb + 3 * (static_cast<std::ptrdiff_t>(y) * width + x);
            std::uint8_t* target = picture.data() + 3 * ((y / scale) * FrameWidth + x / scale);
            // The scan goes down and right, so a block's top-left pixel is copied before any other
            // is compared with it. At scale 2, the pixel at x = 5, y = 3 is held against row 1,
            // column 2, which was filled from x = 4, y = 2.
            if (y % scale == 0 && x % scale == 0) {
                std::copy_n(source, 3, target);
            } else if (!std::equal(source, source + 3, target)) {
                ADD_FAILURE() << "block at row " << y / scale << " column " << x / scale << " is not one colour";
                return picture;
            }
        }
    }
    return picture;
}

}  // namespace

Picture ReadPng(const std::string& path, int scale) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const bool readable = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    EXPECT_TRUE(readable) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(FrameWidth * scale));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(FrameHeight * scale));
    // The expectations above record a failure but don't stop the function, and Shrink trusts its
    // buffer to hold the full enlarged picture, so a wrong size has to return here.
    if (!readable || image.width != static_cast<png_uint_32>(FrameWidth * scale) ||
        image.height != static_cast<png_uint_32>(FrameHeight * scale)) {
        png_image_free(&image);
        return Picture{};
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: three
    // bytes per pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    return Shrink(rgb.data(), scale);
}

Gif ReadGif(const std::string& path, int scale) {
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    if (file == nullptr) return {};
    EXPECT_EQ(DGifSlurp(file), GIF_OK);
    Gif gif;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        // A frame's own colour map takes precedence over the file's shared one.
        const ColorMapObject* map = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : file->SColorMap;
        std::vector<std::uint8_t> rgb;
        const int pixels = saved.ImageDesc.Width * saved.ImageDesc.Height;
        EXPECT_EQ(saved.ImageDesc.Width, FrameWidth * scale);
        for (int p = 0; p < pixels; ++p) {
            const GifColorType color = map->Colors[saved.RasterBits[p]];
            rgb.insert(rgb.end(), {color.Red, color.Green, color.Blue});
        }
        gif.frames.push_back(Shrink(rgb.data(), scale));
        // Starts zeroed, so a frame without a graphics control block gets a delay of 0.
        GraphicsControlBlock timing{};
        DGifSavedExtensionToGCB(file, i, &timing);
        gif.delays_cs.push_back(timing.DelayTime);
        for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = saved.ExtensionBlocks[e];
            // The identifier has no terminator, hence the explicit length. Finding it on any frame
            // sets loops; the repeat count isn't read.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                gif.loops = true;
            }
        }
    }
    DGifCloseFile(file, &error);
    return gif;
}

}  // namespace scene_test
