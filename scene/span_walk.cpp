// Rows as spans. The sky and ground rows list where their colour changes,
// left to right, using the bands' own geometry; the car is laid over the
// ground rows it covers. The exhaustive tests hold this to the per-pixel
// definition for every reachable state.
#include "scene/span_walk.h"

#include "scene/car.h"
#include "scene/ground_band.h"
#include "scene/paint.h"
#include "scene/sky_band.h"
#include "scene/span_writer.h"

namespace scene {
namespace {

constexpr std::uint32_t RowStart(std::int32_t row) { return static_cast<std::uint32_t>(3 * FrameWidth * row); }
constexpr std::uint32_t PixelStart(std::int32_t row, std::int32_t column) {
    return static_cast<std::uint32_t>(3 * (FrameWidth * row + column));
}

// The first sky row that any skyline block reaches; rows above have none.
constexpr std::int32_t FirstSkylineRow = [] {
    std::int32_t tallest = 0;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        tallest = SkylineHeight(column) > tallest ? SkylineHeight(column) : tallest;
    }
    return HorizonRow - 1 - tallest;
}();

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
static_assert(CarTopRow >= HorizonRow, "the car is only ever over the ground");

Paint Stepped(const Paint& paint, const Paint& step) {
    Paint stepped;
    for (int phase = 0; phase < 3; ++phase) stepped.at[phase] = _mm_add_epi8(paint.at[phase], step.at[phase]);
    return stepped;
}

// The writer holds on to a Paint until its span ends, which may be in the
// next row, so every Paint lives as long as the whole frame.
struct SkyPaints {
    Paint gradient[2];  // this row's and the row above's, alternately
    Paint gradient_step = PaintOf(GradientStep);
    Paint sun = PaintOf(SunColor);
    Paint skyline = PaintOf(SkylineColor);
};

void PaintSky(SpanWriter& out, SkyPaints& paints) {
    const Paint& sun = paints.sun;
    const Paint& skyline = paints.skyline;
    paints.gradient[0] = PaintOf(GradientColor(0));
    std::int32_t sun_half_width = -1;  // none in this row
    for (std::int32_t row = 0; row < HorizonRow; ++row) {
        Paint& gradient = paints.gradient[row % 2];
        if (row > 0) gradient = Stepped(paints.gradient[(row - 1) % 2], paints.gradient_step);
        // The disc's width changes little from row to row: widen or narrow it.
        while (InSunDisc(row, SunCentreColumn + sun_half_width + 1)) ++sun_half_width;
        while (sun_half_width >= 0 && !InSunDisc(row, SunCentreColumn + sun_half_width)) --sun_half_width;
        const bool sun_shows = sun_half_width >= 0 && !IsSunGapRow(row);
        const std::int32_t sun_first = SunCentreColumn - sun_half_width;
        const std::int32_t sun_end = SunCentreColumn + sun_half_width + 1;

        if (row < FirstSkylineRow) {
            if (sun_shows) {
                out.Fill(PixelStart(row, sun_first), gradient);
                out.Fill(PixelStart(row, sun_end), sun);
            }
            out.Fill(RowStart(row + 1), gradient);
            continue;
        }
        // Skyline blocks stand in front of the sun; elsewhere the sun is over the gradient.
        for (std::int32_t block = 0; block < FrameWidth; block += SkylineBlockWidth) {
            const std::int32_t block_end = block + SkylineBlockWidth < FrameWidth ? block + SkylineBlockWidth : FrameWidth;
            if (InSkyline(row, block)) {
                out.Fill(PixelStart(row, block_end), skyline);
            } else if (sun_shows && sun_first < block_end && sun_end > block) {
                if (sun_first > block) out.Fill(PixelStart(row, sun_first), gradient);
                out.Fill(PixelStart(row, sun_end < block_end ? sun_end : block_end), sun);
                if (sun_end < block_end) out.Fill(PixelStart(row, block_end), gradient);
            } else {
                out.Fill(PixelStart(row, block_end), gradient);
            }
        }
    }
}

struct GroundPaints {
    Paint grass = PaintOf(GrassColor);
    Paint road = PaintOf(RoadColor);
    Paint centre_line = PaintOf(CentreLineColor);
    Paint light_kerb = PaintOf(LightKerbColor);
    Paint dark_kerb = PaintOf(DarkKerbColor);
};

// One ground row, left to right; the grass beyond the right kerb is left open
// and carries on into the next row.
template <typename Out>
void PaintGroundRow(Out& out, const GroundPaints& paints, std::int32_t row, std::uint32_t frame) {
    const bool light = InLightBand(row, frame);
    const Paint& kerb = light ? paints.light_kerb : paints.dark_kerb;
    const Paint& centre = CentreColor(light) == CentreLineColor ? paints.centre_line : paints.road;
    out.Fill(PixelStart(row, RoadCentreColumn - KerbHalfWidth(row)), paints.grass);
    out.Fill(PixelStart(row, RoadCentreColumn - RoadHalfWidth(row)), kerb);
    out.Fill(PixelStart(row, RoadCentreColumn - CentreLineHalfWidth(row)), paints.road);
    out.Fill(PixelStart(row, RoadCentreColumn + CentreLineHalfWidth(row) + 1), centre);
    out.Fill(PixelStart(row, RoadCentreColumn + RoadHalfWidth(row) + 1), paints.road);
    out.Fill(PixelStart(row, RoadCentreColumn + KerbHalfWidth(row) + 1), kerb);
    out.Fill(RowStart(row + 1), paints.grass);
}

// Lays the car's spans over one row: background spans pass through up to the
// car, the car's own spans follow, and the background resumes after it.
class CarOverRow {
public:
    CarOverRow(SpanWriter& out, std::int32_t row, std::int32_t carX, const Paint& middle, const Paint& sides)
        : out_(out), row_(row), carX_(carX), middle_(middle), sides_(sides),
          half_width_(CarHalfWidthLimit(row) - 1),
          start_(PixelStart(row, carX - half_width_)), end_(PixelStart(row, carX + half_width_ + 1)) {}

    void Fill(std::uint32_t end, const Paint& paint) {
        if (!car_drawn_) {
            if (end <= start_) return out_.Fill(end, paint);
            if (out_.At() < start_) out_.Fill(start_, paint);
            DrawCar();
        }
        if (end > end_) out_.Fill(end, paint);
    }

private:
    void DrawCar() {
        car_drawn_ = true;
        const std::int32_t middle_half_width = CarInnerHalfWidth - 1;
        if (half_width_ > middle_half_width) out_.Fill(PixelStart(row_, carX_ - middle_half_width), sides_);
        out_.Fill(PixelStart(row_, carX_ + middle_half_width + 1), middle_);
        if (half_width_ > middle_half_width) out_.Fill(end_, sides_);
    }

    SpanWriter& out_;
    std::int32_t row_;
    std::int32_t carX_;
    const Paint& middle_;
    const Paint& sides_;
    std::int32_t half_width_;
    std::uint32_t start_;
    std::uint32_t end_;
    bool car_drawn_ = false;
};

// Paints for the car's middle columns and its sides, by row; rebuilt only
// when a row's colours differ from the row above. ForRow is called before a
// row's first span, while the open span is the grass of the row above (the
// car never reaches a row's end), so no open span uses them then.
class CarPaints {
public:
    void ForRow(std::int32_t row) {
        const Rgb middle = CarPaint(row, 0);
        const Rgb sides = CarPaint(row, CarInnerHalfWidth);
        if (middle != middle_color_) middle_ = PaintOf(middle_color_ = middle);
        if (sides != sides_color_) sides_ = PaintOf(sides_color_ = sides);
        same_ = middle == sides;
    }
    const Paint& Middle() const { return middle_; }
    const Paint& Sides() const { return same_ ? middle_ : sides_; }  // one span where they match

private:
    Rgb middle_color_ = ~0u;
    Rgb sides_color_ = ~0u;
    Paint middle_{};
    Paint sides_{};
    bool same_ = false;
};

void PaintGround(SpanWriter& out, const GroundPaints& paints, CarPaints& car, std::uint32_t frame, std::int32_t carX) {
    for (std::int32_t row = HorizonRow; row < FrameHeight; ++row) {
        if (row < CarTopRow || row > CarBottomRow) {
            PaintGroundRow(out, paints, row, frame);
            continue;
        }
        car.ForRow(row);
        CarOverRow with_car(out, row, carX, car.Middle(), car.Sides());
        PaintGroundRow(with_car, paints, row, frame);
    }
}

}  // namespace

void PaintBySpans(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX) {
    SkyPaints sky;
    const GroundPaints ground;
    CarPaints car;
    SpanWriter out(pixels, sky.skyline);
    PaintSky(out, sky);
    PaintGround(out, ground, car, frame, carX);
    out.Finish();
}

}  // namespace scene
