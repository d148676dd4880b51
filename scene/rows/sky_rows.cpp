// Sky rows. Every pixel is gradient, sun or skyline; which one is settled at
// compile time from SkyColor, and the three colours are laid out on each call.
#include "scene/rows/band_rows.h"
#include "scene/rows/paint.h"
#include "scene/rows/planned_row.h"
#include "scene/sky_band.h"

namespace scene {
namespace {

enum SkyKind : std::int32_t { Gradient, Sun, Skyline };

constexpr Rgb SkyKindColor(std::int32_t kind, std::int32_t row) {
    return kind == Sun ? SunColor : kind == Skyline ? SkylineColor : GradientColor(row);
}

constexpr std::int32_t SkyKindOf(std::int32_t row, std::int32_t column) {
    const Rgb color = SkyColor(row, column);
    for (const std::int32_t kind : {Gradient, Sun, Skyline}) {
        if (SkyKindColor(kind, row) == color) return kind;
    }
    return NoKind;
}

struct SkyBand {
    static constexpr RowPlan Plan(std::int32_t row) {
        return PlanRow([row](std::int32_t column) { return SkyKindOf(row, column); });
    }
};

// Each gradient row differs from the one above by the same amount in every
// channel, without carries between channels, so its Paint is the previous
// one's plus a constant step, byte by byte.
constexpr Rgb ChannelStep(int shift) {
    return ((GradientColor(1) >> shift) - (GradientColor(0) >> shift)) & 0xFFu;
}
constexpr Rgb GradientStep = ChannelStep(16) << 16 | ChannelStep(8) << 8 | ChannelStep(0);
constexpr bool GradientStepsByteWise(std::int32_t row) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const Rgb stepped = ((GradientColor(0) >> shift) + static_cast<Rgb>(row) * (GradientStep >> shift)) & 0xFFu;
        if (stepped != ((GradientColor(row) >> shift) & 0xFFu)) return false;
    }
    return true;
}

constexpr PlanCheck CheckSkyRow(std::int32_t row) {
    const PlanCheck check = CheckRow(row, Assumption::SkyPixelsAreGradientSunOrSkyline,
                                     [row](std::int32_t column) { return SkyKindOf(row, column); });
    if (check.broken != Assumption::Holds) return check;
    if (!GradientStepsByteWise(row)) return {Assumption::SkyGradientStepsByteWise, row, -1};
    return {};
}

struct SkyPaints {
    Paint gradient;  // of the row being written
    Paint sun;
    Paint skyline;

    template <std::int32_t Kind>
    SCENE_ALWAYS_INLINE const Paint& Of() const {
        if constexpr (Kind == Sun) return sun;
        if constexpr (Kind == Skyline) return skyline;
        return gradient;
    }

    SCENE_ALWAYS_INLINE void StepGradient(const Paint& step) {
        for (int phase = 0; phase < StoresPerUnit; ++phase) {
            gradient.at[phase] += step.at[phase];
        }
    }
};

}  // namespace

void PaintSkyRows(std::uint8_t* pixels) {
    IfPlannable<CheckRows<CheckSkyRow, 0, HorizonRow>()>([pixels](auto) SCENE_INLINE_LAMBDA {
        const Paint step = PaintOf(GradientStep);
        SkyPaints paints{MadeAtRunTime(PaintOf(SkyKindColor(Gradient, 0))),
                         MadeAtRunTime(PaintOf(SkyKindColor(Sun, 0))), MadeAtRunTime(PaintOf(SkyKindColor(Skyline, 0)))};
        ForEachIndex<HorizonRow>([&](auto row) SCENE_INLINE_LAMBDA {
            PaintPlannedRow<SkyBand, row>(pixels + RowBytes * row, paints);
            paints.StepGradient(step);
        });
    });
}

}  // namespace scene
