/*
 * Writes generated bytes to disk and draws a labelled grid of the PNG files in a folder. The grid
 * is painted on a single cairo surface, encoded in memory by encodePng and then saved through
 * writeIfChanged like other output. File names are sorted before painting, so the sheet does not
 * depend on the order in which the file system lists them.
 */
#include "core/Output.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Png.h"

namespace assetgen {

namespace fs = std::filesystem;

WriteResult writeIfChanged(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    // The size comparison is cheap and spares reading a file that cannot match. The error-code
    // overloads matter here: a path that does not exist yet falls through to the write instead of
    // throwing.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return WriteResult::Unchanged;
    }
    fs::path temp = path;
    // The process id keeps two generators running at once from sharing a temporary file. The file
    // sits beside its target because a rename replaces in one step only within one file system.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw Error(path.string() + ": cannot create " + temp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the buffer, so a full disk shows up in the test below instead of
        // being lost in the destructor.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            throw Error(path.string() + ": write failed");
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw Error(path.string() + ": cannot replace the file: " + ec.message());
    }
    return WriteResult::Written;
}

void writeContactSheet(const fs::path& assetDir, const fs::path& sheetFile) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(assetDir)) {
        if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    const int cell = 200, label = 22, columns = 8;
    // Rounds up to whole rows: 17 files give (17 + 7) / 8 = 3. With no files the division gives 0,
    // and the minimum of 1 keeps the surface from having no height.
    const int rows = std::max(1, static_cast<int>((files.size() + columns - 1) / columns));
    const int width = columns * cell, height = rows * (cell + label);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        // File 9 lands in column 1 of row 1, at cx = 200 and cy = 222.
        const int cx = static_cast<int>(i % columns) * cell;
        const int cy = static_cast<int>(i / columns) * (cell + label);
        // A checkerboard under each thumbnail shows what is transparent.
        for (int y = 0; y < cell; y += 10) {
            for (int x = 0; x < cell; x += 10) {
                bool dark = ((x + y) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.80 : 0.88, dark ? 0.80 : 0.88,
                                     dark ? 0.82 : 0.90);
                cairo_rectangle(cr, cx + x, cy + y, 10, 10);
                cairo_fill(cr);
            }
        }
        cairo_surface_t* pic = cairo_image_surface_create_from_png(files[i].c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            double pw = cairo_image_surface_get_width(pic);
            double ph = cairo_image_surface_get_height(pic);
            // Fits the picture into 192 pixels, leaving at least 4 on each side: 384x192 gets
            // scale 0.5 and is centred as 192x96. Smaller pictures are enlarged, so the true size
            // is printed below.
            double s = std::min((cell - 8) / pw, (cell - 8) / ph);
            cairo_save(cr);
            cairo_translate(cr, cx + (cell - pw * s) / 2, cy + (cell - ph * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", static_cast<int>(pw), static_cast<int>(ph));
            cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
            cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_move_to(cr, cx + 4, cy + cell + label - 3);
            cairo_show_text(cr, size);
        }
        cairo_surface_destroy(pic);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, cx + 4, cy + cell + 11);
        cairo_show_text(cr, files[i].filename().c_str());
    }
    cairo_destroy(cr);
    // A bare file name has an empty parent path, for which the current folder stands in.
    fs::create_directories(sheetFile.parent_path().empty() ? fs::path(".")
                                                           : sheetFile.parent_path());
    writeIfChanged(sheetFile, encodePng(sheet.get()));
}

}  // namespace assetgen
