/*
 * Finds which rectangle of a frame differs from the picture last shown and brings that picture up
 * to date in the same pass. copyChanges does the work on two caller-owned buffers;
 * FrameDamage::update runs it against a private copy, which it first refills whenever the frame
 * size differs from the remembered one.
 */
#include "engine/app/window/FrameDamage.h"

#include <cstring>

namespace engine {

PixelRect copyChanges(const uint32_t* frame, size_t frameStride, uint32_t* shown,
                      size_t shownStride, int width, int height) {
    if (!frame || !shown || width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* a = frame + static_cast<size_t>(y) * frameStride;
        uint32_t* b = shown + static_cast<size_t>(y) * shownStride;
        // Equal rows end here, so the column scans below run on rows known to differ.
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        // Only the columns outside those already known to have changed are read again.
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        // With columns 3 to 5 already marked, a row differing just at 4 leaves both bounds alone,
        // yet is still copied whole.
        for (int x = width - 1; x > right; --x)
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        std::memcpy(b, a, rowBytes);
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

PixelRect FrameDamage::update(const uint32_t* texels, size_t stride, int width, int height) {
    if (!texels || width <= 0 || height <= 0) return {};
    const size_t w = static_cast<size_t>(width);
    // After reset() the remembered size is 0 x 0, which no accepted frame has, so this branch
    // runs.
    if (width != width_ || height != height_) {
        shown_.resize(w * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(shown_.data() + static_cast<size_t>(y) * w,
                        texels + static_cast<size_t>(y) * stride, w * 4);
        width_ = width;
        height_ = height;
        return {0, 0, width, height};
    }
    return copyChanges(texels, stride, shown_.data(), w, width, height);
}

}  // namespace engine
