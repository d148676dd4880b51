// Ground rows. Every pixel is grass, road, kerb or centre line; which one is
// settled at compile time from GroundColor. The frame counter only picks, row
// by row, between the light and the dark colours of the kerb and centre line.
#include <utility>

#include "scene/band_rows.h"
#include "scene/car_layer.h"
#include "scene/ground_band.h"
#include "scene/paint.h"
#include "scene/planned_row.h"

namespace scene {
namespace {

enum GroundKind : std::int32_t { Grass, Road, Kerb, Centre };

constexpr Rgb GroundKindColor(std::int32_t kind, bool light) {
    return kind == Kerb ? KerbColor(light) : kind == Centre ? CentreColor(light) : kind == Road ? RoadColor : GrassColor;
}

// A frame counter that draws `row` in a light band, or in a dark one.
constexpr std::uint32_t FrameWith(std::int32_t row, bool light) {
    for (std::uint32_t frame = 0; frame < 16; ++frame) {
        if (InLightBand(row, frame) == light) return frame;
    }
    CannotPlan("no such frame");
    return 0;
}

struct GroundBand {
    static constexpr RowPlan Plan(std::int32_t row) {
        return PlanRow([row](std::int32_t column) {
            const Rgb in_light = GroundColor(row, column, FrameWith(row, true));
            const Rgb in_dark = GroundColor(row, column, FrameWith(row, false));
            for (const std::int32_t kind : {Grass, Road, Kerb, Centre}) {
                if (GroundKindColor(kind, true) == in_light && GroundKindColor(kind, false) == in_dark) return kind;
            }
            CannotPlan("a ground colour of no known kind");
            return -1;
        });
    }
};

// The paints that differ between light and dark bands.
struct BandPaints {
    Paint kerb;
    Paint centre;

    explicit BandPaints(bool light)
        : kerb(MadeAtRunTime(PaintOf(GroundKindColor(Kerb, light)))),
          centre(MadeAtRunTime(PaintOf(GroundKindColor(Centre, light)))) {}
};

struct GroundPaints {
    Paint grass;
    Paint road;
    const BandPaints* band;  // of the row being written

    template <std::int32_t Kind>
    SCENE_ALWAYS_INLINE const Paint& Of() const {
        if constexpr (Kind == Kerb) return band->kerb;
        if constexpr (Kind == Centre) return band->centre;
        if constexpr (Kind == Road) return road;
        return grass;
    }
};

}  // namespace

void PaintGroundRows(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX) {
    const BandPaints light(true);
    const BandPaints dark(false);
    GroundPaints paints{MadeAtRunTime(PaintOf(GroundKindColor(Grass, true))),
                        MadeAtRunTime(PaintOf(GroundKindColor(Road, true))), &light};
    const CarLayer car(carX);
    [&]<std::int32_t... Below>(std::integer_sequence<std::int32_t, Below...>) SCENE_INLINE_LAMBDA {
        (
            [&]() SCENE_INLINE_LAMBDA {
                constexpr std::int32_t row = HorizonRow + Below;
                paints.band = InLightBand(row, frame) ? &light : &dark;
                if constexpr (IsCarRow(row)) {
                    PaintPlannedRow<GroundBand, row>(pixels + RowBytes * row, paints, CarOverRow<row>{car});
                } else {
                    PaintPlannedRow<GroundBand, row>(pixels + RowBytes * row, paints);
                }
            }(),
            ...);
    }(std::make_integer_sequence<std::int32_t, FrameHeight - HorizonRow>{});
}

}  // namespace scene
