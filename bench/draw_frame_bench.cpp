// DrawFrame from the built library against the per-pixel definition, against
// memset of the same 46,080 bytes and against a bare loop of the 16-byte
// stores the rows write, side by side in one run. After the table it prints
// the ratios of the medians. Other builds of the library
// (another compiler, the other renderer) may be named on the command line to
// be measured in the same run:
//   draw_frame_bench [benchmark flags] [LIBRARY...]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "loader/module_loader.h"
#include "scene/pixel_walk.h"
#include "scene/rows/bytes16.h"
#include "scene/scene.h"

namespace {

using scene_loader::DrawFrameFn;

alignas(64) std::uint8_t frame_buffer[FrameBytes];

// Loaded for the rest of the run.
DrawFrameFn LoadDrawFrame(const char* path) {
    try {
        return (new scene_loader::LoadedModule(path))->DrawFrame();
    } catch (const scene_loader::ModuleError& error) {
        std::fprintf(stderr, "draw_frame_bench: %s\n", error.what());
        std::exit(1);
    }
}

// A steady weave so the car moves across the road while frames advance.
std::int32_t SteerFor(std::uint32_t frame) { return (frame / 32) % 2 == 0 ? 1 : -1; }

void DrawFrameFrom(benchmark::State& state, DrawFrameFn draw) {
    std::uint32_t frame = 0;
    for (auto _ : state) {
        draw(frame_buffer, frame, SteerFor(frame));
        ++frame;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FrameBytes);
}

void PixelByPixelDefinition(benchmark::State& state) {
    std::uint32_t frame = 0;
    std::int32_t carX = scene::CarStartColumn;
    for (auto _ : state) {
        carX = scene::SteeredColumn(carX, SteerFor(frame));
        scene::PaintPixelByPixel(frame_buffer, frame, carX);
        ++frame;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FrameBytes);
}

void MemsetOfAFrame(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        std::memset(frame_buffer, value++, FrameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FrameBytes);
}

// The floor for a renderer that writes every byte once with 16-byte stores:
// the same stores with nothing to compute, one value hidden from the
// optimiser each frame.
void BareLoopOf16ByteStores(benchmark::State& state) {
    std::uint8_t value = 0;
    for (auto _ : state) {
        scene::Bytes16 bytes = scene::EveryByte(value++);
        scene::HideFromOptimiser(bytes);
        for (std::size_t at = 0; at < FrameBytes; at += sizeof bytes) scene::StoreInOrder(frame_buffer + at, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FrameBytes);
}

constexpr int Repetitions = 15;
BENCHMARK(MemsetOfAFrame)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BareLoopOf16ByteStores)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(PixelByPixelDefinition)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

// Prints the table as usual and keeps each benchmark's median time.
class MedianReporter : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("DrawFrameFromLibrary", DrawFrameFrom, LoadDrawFrame(SCENE_LIBRARY_PATH))
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
    for (int i = 1; i < argc; ++i) {
        benchmark::RegisterBenchmark(("DrawFrame:" + std::string(argv[i])).c_str(), DrawFrameFrom,
                                     LoadDrawFrame(argv[i]))
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double memset_ns = reporter.medians["MemsetOfAFrame"];
    const double bare_loop_ns = reporter.medians["BareLoopOf16ByteStores"];
    if (memset_ns > 0 && bare_loop_ns > 0) {
        std::printf("\nmedians over %d bytes:%37s  / memset  / bare loop\n", FrameBytes, "");
        for (const auto& [name, ns] : reporter.medians) {
            std::printf("  %-40s %8.0f ns  %6.2fx  %6.2fx\n", name.c_str(), ns, ns / memset_ns, ns / bare_loop_ns);
        }
    }
    benchmark::Shutdown();
    return 0;
}
