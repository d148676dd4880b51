// The sky rows, in this call's colours of the sky's sources.
#include "scene/rows/band_rows.h"
#include "scene/rows/planned_row.h"

namespace scene {

void PaintSkyRows(std::uint8_t* pixels) {
    const BandPaints<SkyBand> paints(/*frame=*/0);
    PaintPlannedRows<SkyBand, SkyBand::FirstRow, SkyBand::EndRow>(pixels, paints);
}

}  // namespace scene
