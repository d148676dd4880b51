// A band's colour sources, found by reading its Color at every pixel in
// every frame phase, and the checks of what the rows assume of a band. Run
// on the build machine, once a build (write_source_tables.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "scene/rows/assumptions.h"
#include "scene/rows/colour_sources.h"

namespace scene {

template <typename Band>
struct FoundSources {
    ColourSources sources;
    std::vector<RowSources> rows;  // from Band::FirstRow
    PlanCheck broken;              // the first pixel that breaks an assumption
};

template <typename Band>
std::vector<Rgb> SignatureOf(std::int32_t row, std::int32_t column) {
    std::vector<Rgb> signature(Band::FramePhases);
    for (std::uint32_t phase = 0; phase < Band::FramePhases; ++phase)
        signature[phase] = Band::Color(row, column, phase);
    return signature;
}

// Every frame is one of the band's phases: frames a whole number of phases
// on or back, and frames on the far side of the 32-bit wrap, give the colour
// of their phase.
template <typename Band>
bool RepeatsAfterItsPhases(std::int32_t row, std::int32_t column, const std::vector<Rgb>& signature) {
    constexpr std::uint32_t phases = Band::FramePhases;
    for (std::uint32_t phase = 0; phase < phases; ++phase) {
        for (const std::uint32_t frame : {phase + phases, phase + 0x80000000u, phase - phases}) {
            if (Band::Color(row, column, frame) != signature[frame % phases]) return false;
        }
    }
    return true;
}

template <typename Band>
FoundSources<Band> FindSources() {
    FoundSources<Band> found;
    ColourSources& sources = found.sources;
    std::vector<std::vector<Rgb>> signatures;
    for (std::int32_t row = Band::FirstRow; row < Band::EndRow; ++row) {
        RowSources& row_sources = found.rows.emplace_back();
        for (std::int32_t column = 0; column < FrameWidth; ++column) {
            const std::vector<Rgb> signature = SignatureOf<Band>(row, column);
            if (!RepeatsAfterItsPhases<Band>(row, column, signature)) {
                found.broken = {Assumption::BandsRepeatAfterTheirFramePhases, row, column};
                return found;
            }
            std::int32_t source = 0;
            while (source < sources.count && signatures[static_cast<std::size_t>(source)] != signature) ++source;
            if (source == sources.count) {
                if (sources.count == MostSources) {
                    found.broken = {Assumption::BandsHaveAtMost64Colours, row, column};
                    return found;
                }
                signatures.push_back(signature);
                sources.row[source] = row;
                sources.column[source] = column;
                ++sources.count;
            }
            sources.last_row[source] = row;
            row_sources.of_column[column] = static_cast<std::int8_t>(source);
        }
    }
    return found;
}

}  // namespace scene
