// A decoded picture: straight (not premultiplied) RGBA8, rows stored top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Image {
  public:
    Image() = default;
    // A w x h picture of transparent black.
    Image(int width, int height);

    // Decodes a PNG file. On failure returns false, leaves the image empty and sets error to
    // "<path>: <reason>".
    bool loadPng(const std::string& path, std::string* error = nullptr);
    // The same from memory; error is then the reason alone.
    bool decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Encodes with alpha. Writes "<path>.part" and renames it, so a failed write never leaves
    // half a picture at path.
    bool savePng(const std::string& path, std::string* error = nullptr) const;
    std::vector<uint8_t> encodePng() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // 4 bytes per pixel, width * 4 bytes per row, no padding.
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* pixel(int x, int y) {
        return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    }
    const uint8_t* pixel(int x, int y) const {
        return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    }
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
