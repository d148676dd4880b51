// The sky rows, in this call's colours of the sky's sources.
#include "scene/rows/frame_rows.h"
#include "scene/rows/row_writer.h"

namespace scene {

void PaintSkyRows(std::uint8_t* __restrict pixels) {
    const BandColours<SkyBand> colours(/*frame=*/0);
    WriteRows<SkyBand, SkyBand::FirstRow, SkyBand::EndRow>(pixels, colours);
}

}  // namespace scene
