// Rows as spans. Each sky and ground row lists where its colour changes, left
// to right, using the bands' own geometry, and the car is laid over the
// ground rows it covers. The exhaustive tests hold this to the per-pixel
// definition in every reachable state.
#include "scene/span_walk.h"

#include "scene/car.h"
#include "scene/ground_band.h"
#include "scene/paint.h"
#include "scene/sky_band.h"
#include "scene/span_writer.h"

namespace scene {
namespace {

// The first sky row that any skyline block reaches; rows above have none.
constexpr std::int32_t FirstSkylineRow = [] {
    std::int32_t tallest = 0;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        tallest = SkylineHeight(column) > tallest ? SkylineHeight(column) : tallest;
    }
    return HorizonRow - 1 - tallest;
}();
static_assert(CarTopRow >= HorizonRow, "the car is only ever over the ground");

// Each gradient row differs from the one above by the same amount in every
// channel, without carries between channels, so its Paint is the previous
// one's plus a constant step, byte by byte.
constexpr Rgb ChannelStep(int shift) {
    return ((GradientColor(1) >> shift) - (GradientColor(0) >> shift)) & 0xFFu;
}
constexpr Rgb GradientStep = ChannelStep(16) << 16 | ChannelStep(8) << 8 | ChannelStep(0);
constexpr bool GradientStepsByteWise() {
    for (std::int32_t row = 0; row < HorizonRow; ++row) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const Rgb stepped = ((GradientColor(0) >> shift) + static_cast<Rgb>(row) * (GradientStep >> shift)) & 0xFFu;
            if (stepped != ((GradientColor(row) >> shift) & 0xFFu)) return false;
        }
    }
    return true;
}
static_assert(GradientStepsByteWise());

Paint Stepped(const Paint& paint, const Paint& step) {
    return {{_mm_add_epi8(paint.at[0], step.at[0]), _mm_add_epi8(paint.at[1], step.at[1]),
             _mm_add_epi8(paint.at[2], step.at[2])}};
}

struct FramePaints {
    Paint sun = PaintOf(SunColor);
    Paint skyline = PaintOf(SkylineColor);
    Paint grass = PaintOf(GrassColor);
    Paint road = PaintOf(RoadColor);
    Paint centre_line = PaintOf(CentreLineColor);
    Paint light_kerb = PaintOf(LightKerbColor);
    Paint dark_kerb = PaintOf(DarkKerbColor);
};

// The sun's extent in one row, found by widening or narrowing the previous
// row's: the disc's width changes little from row to row.
struct SunRow {
    std::int32_t half_width = -1;  // -1: the disc misses this row
    bool shows = false;            // in the disc, and not a gap row

    void Advance(std::int32_t row) {
        while (InSunDisc(row, SunCentreColumn + half_width + 1)) ++half_width;
        while (half_width >= 0 && !InSunDisc(row, SunCentreColumn + half_width)) --half_width;
        shows = half_width >= 0 && !IsSunGapRow(row);
    }
    std::int32_t First() const { return SunCentreColumn - half_width; }
    std::int32_t End() const { return SunCentreColumn + half_width + 1; }
};

void SkyRow(RowSpans& spans, std::int32_t row, const Paint& gradient, const SunRow& sun, const FramePaints& paints) {
    if (row < FirstSkylineRow) {
        if (sun.shows) {
            spans.Add(sun.First(), gradient);
            spans.Add(sun.End(), paints.sun);
        }
        spans.Add(FrameWidth, gradient);
        return;
    }
    // Skyline blocks stand in front of the sun; elsewhere the sun is over the gradient.
    for (std::int32_t block_index = 0; block_index * SkylineBlockWidth < FrameWidth; ++block_index) {
        const std::int32_t block = block_index * SkylineBlockWidth;
        const std::int32_t block_end = block + SkylineBlockWidth < FrameWidth ? block + SkylineBlockWidth : FrameWidth;
        if (InSkyline(row, block)) {
            spans.Add(block_end, paints.skyline);
        } else if (sun.shows && sun.First() < block_end && sun.End() > block) {
            if (sun.First() > block) spans.Add(sun.First(), gradient);
            spans.Add(sun.End() < block_end ? sun.End() : block_end, paints.sun);
            if (sun.End() < block_end) spans.Add(block_end, gradient);
        } else {
            spans.Add(block_end, gradient);
        }
    }
}

void GroundRow(RowSpans& spans, std::int32_t row, std::uint32_t frame, const FramePaints& paints) {
    const bool light = InLightBand(row, frame);
    const Paint& kerb = light ? paints.light_kerb : paints.dark_kerb;
    spans.Add(RoadCentreColumn - KerbHalfWidth(row), paints.grass);
    spans.Add(RoadCentreColumn - RoadHalfWidth(row), kerb);
    if (CentreColor(light) == CentreLineColor) {
        spans.Add(RoadCentreColumn - CentreLineHalfWidth(row), paints.road);
        spans.Add(RoadCentreColumn + CentreLineHalfWidth(row) + 1, paints.centre_line);
    }
    spans.Add(RoadCentreColumn + RoadHalfWidth(row) + 1, paints.road);
    spans.Add(RoadCentreColumn + KerbHalfWidth(row) + 1, kerb);
    spans.Add(FrameWidth, paints.grass);
}

// The ground row with the car over it: background spans up to the car, the
// car's sides and middle, then the background again after it.
void LayCarOver(const RowSpans& ground, RowSpans& spans, std::int32_t row, std::int32_t carX, const Paint& middle,
                const Paint& sides) {
    const std::int32_t start = carX - (CarHalfWidthLimit(row) - 1);
    const std::int32_t end = carX + CarHalfWidthLimit(row);
    const std::int32_t middle_start = carX - (CarInnerHalfWidth - 1);
    const std::int32_t middle_end = carX + CarInnerHalfWidth;
    int i = 0;
    for (; ground.spans[i].end <= start; ++i) spans.spans[spans.count++] = ground.spans[i];
    // The car never reaches the row's start, so some background lies before it.
    spans.Add(start, *ground.spans[i].paint);
    if (start < middle_start) spans.Add(middle_start, sides);
    spans.Add(middle_end, middle);
    if (middle_end < end) spans.Add(end, sides);
    for (; i < ground.count; ++i) {
        if (ground.spans[i].end > end) spans.spans[spans.count++] = ground.spans[i];
    }
}

}  // namespace

void PaintBySpans(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX) {
    const FramePaints paints;
    std::uint8_t* row_bytes = pixels;
    constexpr std::int32_t RowBytes = 3 * FrameWidth;

    SunRow sun;
    const Paint gradient_step = PaintOf(GradientStep);
    Paint gradient = PaintOf(GradientColor(0));
    for (std::int32_t row = 0; row < HorizonRow; ++row, row_bytes += RowBytes, gradient = Stepped(gradient, gradient_step)) {
        sun.Advance(row);
        RowSpans spans;
        SkyRow(spans, row, gradient, sun, paints);
        WriteRow(row_bytes, spans);
    }

    Rgb middle_color = ~0u;
    Rgb sides_color = ~0u;
    Paint middle{};
    Paint sides{};
    for (std::int32_t row = HorizonRow; row < FrameHeight; ++row, row_bytes += RowBytes) {
        RowSpans ground;
        GroundRow(ground, row, frame, paints);
        if (row < CarTopRow || row > CarBottomRow) {
            WriteRow(row_bytes, ground);
            continue;
        }
        // The car's colours change every few rows; its Paints only then.
        if (CarPaint(row, 0) != middle_color) middle = PaintOf(middle_color = CarPaint(row, 0));
        if (CarPaint(row, CarInnerHalfWidth) != sides_color) sides = PaintOf(sides_color = CarPaint(row, CarInnerHalfWidth));
        RowSpans with_car;
        LayCarOver(ground, with_car, row, carX, middle, sides_color == middle_color ? middle : sides);
        WriteRow(row_bytes, with_car);
    }
}

}  // namespace scene
