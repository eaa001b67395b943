// A decoded picture: straight (not premultiplied) RGBA8, rows stored top row first.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Image {
  public:
    // Pictures read from files are refused from their header above these, before any pixel
    // memory is taken (the largest, 8192 x 4096, is 128 MB of pixels).
    static constexpr int kMaxPictureSide = 8192;
    static constexpr uint64_t kMaxPicturePixels = uint64_t(32) << 20;

    // Pixel bytes that are not cleared when the buffer grows: every decoded row is written, and
    // untouched pages of a large buffer cost no memory.
    template <class T>
    struct UnclearedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnclearedAllocator<U>;
        };
        UnclearedAllocator() = default;
        template <class U>
        UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using PixelBuffer = std::vector<uint8_t, UnclearedAllocator<uint8_t>>;

    Image() = default;
    // A w x h picture of transparent black.
    Image(int width, int height);

    // Decodes a PNG file (a regular file of at most 32 MB, engine/io/RegularFile.h). On failure
    // returns false, leaves the image empty and sets error to "<path>: <reason>".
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
    // Hands the pixel bytes over and leaves the image empty.
    PixelBuffer releasePixels();
    void setPixel(int x, int y, Color4B c);

  private:
    int width_ = 0;
    int height_ = 0;
    PixelBuffer pixels_;
};

}  // namespace engine
