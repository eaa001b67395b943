// The rectangle of a frame that changed since the frame last shown, so the window writes and
// sends only that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Brings `shown` (what the window shows, width x height texels, rows `shownStride` apart) up to
// `frame`: every row that differs is copied whole, and the bounding rectangle of the texels that
// differed is returned (empty when none did). One pass over both pictures.
PixelRect copyChanges(const uint32_t* frame, size_t frameStride, uint32_t* shown,
                      size_t shownStride, int width, int height);

// The same against a copy of its own, for a window that cannot be read back as it was written
// (the frame is scaled into it, or converted).
class FrameDamage {
  public:
    // The first frame, and any frame of another size, is changed everywhere.
    PixelRect update(const uint32_t* texels, size_t stride, int width, int height);
    // Forgets the frame shown: the next one counts as changed everywhere.
    void reset() { width_ = height_ = 0; }

  private:
    std::vector<uint32_t> shown_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
