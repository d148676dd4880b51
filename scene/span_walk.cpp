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

// Spans whose neighbours may share their Paint (the sky's blocks) are joined
// before they reach the writer.
class JoiningRow {
public:
    SCENE_ALWAYS_INLINE explicit JoiningRow(std::uint8_t* row_bytes) : out_(row_bytes) {}
    SCENE_ALWAYS_INLINE void Span(std::int32_t end, const Paint& paint) {
        if (&paint != open_) {
            if (open_ != nullptr) out_.Span(open_end_, *open_);
            open_ = &paint;
        }
        open_end_ = end;
    }
    SCENE_ALWAYS_INLINE void Finish() { out_.Span(open_end_, *open_); }

private:
    RowWriter out_;
    const Paint* open_ = nullptr;
    std::int32_t open_end_ = 0;
};

// Each row is drawn by a function of its own, so that the writer's state
// stays in registers.
[[gnu::noinline]] void PaintSkyRow(std::uint8_t* row_bytes, std::int32_t row, const Paint& gradient, const SunRow& sun,
                                   const FramePaints& paints) {
    JoiningRow spans(row_bytes);
    if (row < FirstSkylineRow) {
        if (sun.shows) {
            spans.Span(sun.First(), gradient);
            spans.Span(sun.End(), paints.sun);
        }
        spans.Span(FrameWidth, gradient);
        spans.Finish();
        return;
    }
    // Skyline blocks stand in front of the sun; elsewhere the sun is over the gradient.
    for (std::int32_t block_index = 0; block_index * SkylineBlockWidth < FrameWidth; ++block_index) {
        const std::int32_t block = block_index * SkylineBlockWidth;
        const std::int32_t block_end = block + SkylineBlockWidth < FrameWidth ? block + SkylineBlockWidth : FrameWidth;
        if (InSkyline(row, block)) {
            spans.Span(block_end, paints.skyline);
        } else if (sun.shows && sun.First() < block_end && sun.End() > block) {
            if (sun.First() > block) spans.Span(sun.First(), gradient);
            spans.Span(sun.End() < block_end ? sun.End() : block_end, paints.sun);
            if (sun.End() < block_end) spans.Span(block_end, gradient);
        } else {
            spans.Span(block_end, gradient);
        }
    }
    spans.Finish();
}

// One ground row's spans, left to right.
template <typename Out>
SCENE_ALWAYS_INLINE void GroundSpans(Out& out, std::int32_t row, std::uint32_t frame, const FramePaints& paints) {
    const bool light = InLightBand(row, frame);
    const Paint& kerb = light ? paints.light_kerb : paints.dark_kerb;
    out.Span(RoadCentreColumn - KerbHalfWidth(row), paints.grass);
    out.Span(RoadCentreColumn - RoadHalfWidth(row), kerb);
    if (CentreColor(light) == CentreLineColor) {
        out.Span(RoadCentreColumn - CentreLineHalfWidth(row), paints.road);
        out.Span(RoadCentreColumn + CentreLineHalfWidth(row) + 1, paints.centre_line);
    }
    out.Span(RoadCentreColumn + RoadHalfWidth(row) + 1, paints.road);
    out.Span(RoadCentreColumn + KerbHalfWidth(row) + 1, kerb);
    out.Span(FrameWidth, paints.grass);
}

[[gnu::noinline]] void PaintGroundRow(std::uint8_t* row_bytes, std::int32_t row, std::uint32_t frame,
                                      const FramePaints& paints) {
    RowWriter out(row_bytes);
    GroundSpans(out, row, frame, paints);
}

// Lays the car over a ground row: background spans pass through up to the
// car, the car's sides and middle follow, and the background resumes after it.
class CarOverRow {
public:
    SCENE_ALWAYS_INLINE CarOverRow(RowWriter& out, std::int32_t row, std::int32_t carX, const Paint& middle,
                                   const Paint& sides)
        : out_(out),
          start_(carX - (CarHalfWidthLimit(row) - 1)),
          middle_start_(carX - (CarInnerHalfWidth - 1)),
          middle_end_(carX + CarInnerHalfWidth),
          end_(carX + CarHalfWidthLimit(row)),
          middle_(middle),
          sides_(sides) {}

    SCENE_ALWAYS_INLINE void Span(std::int32_t end, const Paint& paint) {
        if (!car_drawn_) {
            if (end <= start_) return out_.Span(end, paint);
            // The car never reaches the row's start, so some background lies before it.
            if (out_.At() < start_) out_.Span(start_, paint);
            if (start_ < middle_start_) out_.Span(middle_start_, sides_);
            out_.Span(middle_end_, middle_);
            if (middle_end_ < end_) out_.Span(end_, sides_);
            car_drawn_ = true;
        }
        if (end > end_) out_.Span(end, paint);
    }

private:
    RowWriter& out_;
    std::int32_t start_, middle_start_, middle_end_, end_;
    const Paint& middle_;
    const Paint& sides_;
    bool car_drawn_ = false;
};

[[gnu::noinline]] void PaintCarRow(std::uint8_t* row_bytes, std::int32_t row, std::uint32_t frame, std::int32_t carX,
                                   const FramePaints& paints, const Paint& middle, const Paint& sides) {
    RowWriter out(row_bytes);
    CarOverRow with_car(out, row, carX, middle, sides);
    GroundSpans(with_car, row, frame, paints);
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
        PaintSkyRow(row_bytes, row, gradient, sun, paints);
    }

    Rgb middle_color = ~0u;
    Rgb sides_color = ~0u;
    Paint middle{};
    Paint sides{};
    for (std::int32_t row = HorizonRow; row < FrameHeight; ++row, row_bytes += RowBytes) {
        if (row < CarTopRow || row > CarBottomRow) {
            PaintGroundRow(row_bytes, row, frame, paints);
            continue;
        }
        // The car's colours change every few rows; its Paints only then.
        if (CarPaint(row, 0) != middle_color) middle = PaintOf(middle_color = CarPaint(row, 0));
        if (CarPaint(row, CarInnerHalfWidth) != sides_color) sides = PaintOf(sides_color = CarPaint(row, CarInnerHalfWidth));
        PaintCarRow(row_bytes, row, frame, carX, paints, middle, sides_color == middle_color ? middle : sides);
    }
}

}  // namespace scene
