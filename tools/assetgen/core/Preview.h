// A picture of how scene files lay out, drawn from the generated folder with the same node rules
// the engine uses (position, anchor, size, scale, clockwise rotation, flips, visibility, opacity,
// z-order; y up). It lets the art be looked at as a screen before any game code shows it.
// Particle nodes are marked with a small ring.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct PreviewScene {
    std::string file;     // a ".csb" in the asset folder
    double x = 0, y = 0;  // where the root's lower-left corner goes, in window points
    double scale = 1;     // the root's extra scale
};

void writePreview(const std::filesystem::path& assetDir, const std::vector<PreviewScene>& scenes,
                  int windowWidth, int windowHeight, const std::filesystem::path& outFile);

}  // namespace assetgen
