// The recording commands: draw frames through the module and hand them to an output.
#include "host/commands.h"
#include "host/output/gif_output.h"
#include "host/image.h"
#include "host/output/output_file.h"
#include "host/output/png_output.h"
#include "host/progress.h"
#include "host/output/raw_output.h"
#include "host/scene_module.h"

namespace drive {
namespace {

// Calls DrawFrame with frame counters 0, 1, ... and the pattern's steering.
// The outputs open their target on the first frame they are given, so a
// module that cannot be loaded or cannot draw leaves the target as it was.
template <typename Output>
void Record(const std::string& module_path, const Recording& recording, Output&& output) {
    const SteerPattern pattern = SteerPattern::Parse(recording.pattern);
    const SceneModule module(module_path);
    Frame frame{};
    Progress progress(recording.frames);
    for (std::uint32_t call = 0; call < recording.frames; ++call) {
        module.Draw(frame, call, pattern.SteerFor(call));
        output(frame, call);
        progress.Done(call + 1);
    }
}

}  // namespace

void RunPng(const std::string& module_path, const PngCommand& command) {
    Frame frame{};
    SceneModule(module_path).Draw(frame, command.frame, command.steer);
    const Image picture = Enlarge(frame, command.scale);
    // Opened only now that the picture is drawn: a bad module leaves the
    // target as it was, and a bad target is still found within one frame.
    OutputFile output(command.path);
    WritePng(picture, output);
}

void RunGif(const std::string& module_path, const GifCommand& command) {
    GifRecording gif(command.path, command.scale, command.fps);
    Record(module_path, command.recording, [&](const Frame& frame, std::uint32_t call) { gif.Add(frame, call); });
    gif.Finish();
}

void RunRaw(const std::string& module_path, const Recording& recording) {
    RawStream stream;
    Record(module_path, recording, [&](const Frame& frame, std::uint32_t) { stream.Write(frame); });
    stream.Finish();
}

}  // namespace drive
