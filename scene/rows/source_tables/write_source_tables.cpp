// Writes the rows' table of colour sources, the header
// scene/rows/colour_source_tables.h, from the bands' definitions; or stops
// the build, naming the assumption, row and column the first time a band
// breaks what the rows assume of it.
//   write_source_tables OUTPUT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "scene/rows/bands.h"
#include "scene/rows/source_tables/find_sources.h"

namespace scene {
namespace {

const char* NameOf(Assumption assumption) {
    switch (assumption) {
        case Assumption::BandsHaveAtMost64Colours:
            return "BandsHaveAtMost64Colours";
        case Assumption::BandsRepeatAfterTheirFramePhases:
            return "BandsRepeatAfterTheirFramePhases";
        default:
            return "an assumption of the bands";
    }
}

template <typename Value>
void AppendList(std::string& text, const Value* values, std::int32_t count) {
    text += "{";
    for (std::int32_t i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + std::to_string(static_cast<int>(values[i]));
    text += "}";
}

template <typename Band>
bool AppendBand(std::string& text, const char* band_name) {
    const FoundSources<Band> found = FindSources<Band>();
    if (found.broken.broken != Assumption::Holds) {
        std::fprintf(stderr,
                     "error: the fast rows cannot draw this picture: %s fails at row %d, column %d of %s "
                     "(SCENE_RENDERER=pixels draws any picture)\n",
                     NameOf(found.broken.broken), static_cast<int>(found.broken.row),
                     static_cast<int>(found.broken.column), band_name);
        return false;
    }
    const ColourSources& sources = found.sources;
    text += "\ntemplate <>\nstruct SourceTable<" + std::string(band_name) + "> {\n";
    text += "    static constexpr ColourSources sources{" + std::to_string(sources.count) + ",\n        ";
    AppendList(text, sources.row, sources.count);
    text += ",\n        ";
    AppendList(text, sources.column, sources.count);
    text += ",\n        ";
    AppendList(text, sources.last_row, sources.count);
    text += "};\n    static constexpr RowSources rows[" + std::to_string(found.rows.size()) + "]{\n";
    for (const RowSources& row : found.rows) {
        text += "        {";
        AppendList(text, row.of_column, FrameWidth);
        text += "},\n";
    }
    text += "    };\n};\n";
    return true;
}

// Written beside the output, then renamed over it: a build stopped part way
// leaves the last whole table or none. Only a regular file is replaced (the
// table of an earlier build): never a device, a link or a folder.
bool WriteFile(const std::string& path, const std::string& text) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace
}  // namespace scene

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_source_tables OUTPUT\n");
        return 2;
    }
    std::string text =
        "// The bands' colour sources, found by write_source_tables from the\n"
        "// definitions when the library is built. Made by the build: do not edit.\n"
        "#pragma once\n\n#include \"scene/rows/bands.h\"\n#include \"scene/rows/colour_sources.h\"\n\n"
        "namespace scene {\n";
    if (!scene::AppendBand<scene::SkyBand>(text, "SkyBand") ||
        !scene::AppendBand<scene::GroundBand>(text, "GroundBand")) {
        return 1;
    }
    text += "\n}  // namespace scene\n";
    if (!scene::WriteFile(argv[1], text)) {
        std::fprintf(stderr, "write_source_tables: cannot write %s as a regular file\n", argv[1]);
        return 1;
    }
    return 0;
}
