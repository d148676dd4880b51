// Ground rows. Every pixel is grass, road, kerb or centre line; which one is
// settled at compile time from GroundColor. The frame counter only picks, row
// by row, between the light and the dark colours of the kerb and centre line.
#pragma once

#include <cstdint>

#include "scene/ground_band.h"
#include "scene/rows/paint.h"
#include "scene/rows/planned_row.h"

namespace scene {

enum GroundKind : std::int32_t { Grass, Road, Kerb, Centre };

constexpr Rgb GroundKindColor(std::int32_t kind, bool light) {
    return kind == Kerb ? KerbColor(light) : kind == Centre ? CentreColor(light) : kind == Road ? RoadColor : GrassColor;
}

inline constexpr std::uint32_t NoFrame = 16;

// A frame counter that draws `row` in a light band, or in a dark one.
constexpr std::uint32_t FrameWith(std::int32_t row, bool light) {
    for (std::uint32_t frame = 0; frame < NoFrame; ++frame) {
        if (InLightBand(row, frame) == light) return frame;
    }
    return NoFrame;
}

// The kinds of a row's pixels, from the row drawn in a light and in a dark band.
constexpr std::int32_t GroundKindOf(std::int32_t row, std::int32_t column, std::uint32_t light_frame,
                                    std::uint32_t dark_frame) {
    const Rgb in_light = GroundColor(row, column, light_frame);
    const Rgb in_dark = GroundColor(row, column, dark_frame);
    for (const std::int32_t kind : {Grass, Road, Kerb, Centre}) {
        if (GroundKindColor(kind, true) == in_light && GroundKindColor(kind, false) == in_dark) return kind;
    }
    return NoKind;
}

constexpr PlanCheck CheckGroundRow(std::int32_t row) {
    const std::uint32_t light = FrameWith(row, true);
    const std::uint32_t dark = FrameWith(row, false);
    if (light == NoFrame || dark == NoFrame) return {Assumption::GroundRowsHaveLightAndDarkFrames, row, -1};
    return CheckRow(row, Assumption::GroundPixelsAreGrassRoadKerbOrCentreLine,
                    [=](std::int32_t column) { return GroundKindOf(row, column, light, dark); });
}

struct GroundBand {
    static constexpr RowPlan Plan(std::int32_t row) {
        const std::uint32_t light = FrameWith(row, true);
        const std::uint32_t dark = FrameWith(row, false);
        return PlanRow([=](std::int32_t column) { return GroundKindOf(row, column, light, dark); });
    }
};

class GroundPaints {
public:
    GroundPaints()
        : grass_(MadeAtRunTime(PaintOf(GroundKindColor(Grass, true)))),
          road_(MadeAtRunTime(PaintOf(GroundKindColor(Road, true)))),
          light_(true),
          dark_(false) {}
    GroundPaints(const GroundPaints&) = delete;
    GroundPaints& operator=(const GroundPaints&) = delete;

    SCENE_ALWAYS_INLINE void UseBand(bool light) { band_ = light ? &light_ : &dark_; }

    template <std::int32_t Kind>
    SCENE_ALWAYS_INLINE const Paint& Of() const {
        if constexpr (Kind == Kerb) return band_->kerb;
        if constexpr (Kind == Centre) return band_->centre;
        if constexpr (Kind == Road) return road_;
        return grass_;
    }

private:
    // The paints that differ between light and dark bands.
    struct BandPaints {
        Paint kerb;
        Paint centre;

        explicit BandPaints(bool light)
            : kerb(MadeAtRunTime(PaintOf(GroundKindColor(Kerb, light)))),
              centre(MadeAtRunTime(PaintOf(GroundKindColor(Centre, light)))) {}
    };

    Paint grass_;
    Paint road_;
    BandPaints light_;
    BandPaints dark_;
    const BandPaints* band_ = &light_;  // of the row being written
};

// Rows First .. End - 1 of the picture at `pixels`. `overlay_for(row)` gives
// the overlay of a row, the row as a std::integral_constant.
template <std::int32_t First, std::int32_t End, typename OverlayFor>
SCENE_ALWAYS_INLINE void PaintGroundRows(std::uint8_t* pixels, std::uint32_t frame, OverlayFor overlay_for) {
    static_assert(HorizonRow <= First && First <= End && End <= FrameHeight);
    if constexpr (Plannable<CheckRows<CheckGroundRow, HorizonRow, FrameHeight>()>) {
        GroundPaints paints;
        ForEachIndex<End - First>([&](auto offset) SCENE_INLINE_LAMBDA {
            constexpr std::int32_t row = First + offset;
            paints.UseBand(InLightBand(row, frame));
            PaintPlannedRow<GroundBand, row>(pixels + RowBytes * row, paints,
                                             overlay_for(std::integral_constant<std::int32_t, row>{}));
        });
    }
}

}  // namespace scene
