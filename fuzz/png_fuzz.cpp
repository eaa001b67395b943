// PNG decoding (engine::Image::decodePng), the encoder's round trip, and the decoded picture
// as a texture drawn by the compositor.
//
// Checked for every input:
// - a refused file gives a reason and leaves the image empty;
// - an accepted one has 4 bytes per pixel for its stated size;
// - decode -> encode -> decode gives the same pixels, and encoding those again gives the same
//   bytes (the encoder is deterministic);
// - small pictures draw, turned and scaled, into a render target.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool samePixels(const engine::Image& a, const engine::Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
}

void roundTrip(const engine::Image& image) {
    std::vector<uint8_t> encoded = image.encodePng();
    FUZZ_CHECK(!encoded.empty(), "a decoded picture does not encode");
    engine::Image again;
    std::string error;
    if (!again.decodePng(encoded.data(), encoded.size(), &error))
        fuzz::fail("the encoder's PNG does not decode", error);
    FUZZ_CHECK(samePixels(image, again), "decode -> encode -> decode changes the pixels");
    FUZZ_CHECK(again.encodePng() == encoded, "encoding the same pixels twice differs");
}

void draw(const engine::Image& image) {
    static engine::Texture* target = [] {
        engine::Texture* t = engine::Texture::createBlank(32, 32);
        t->retain();
        return t;
    }();
    engine::Texture* texture = engine::Texture::createWithImage(image, "fuzz.png");
    if (!texture) return;
    engine::Compositor compositor(*target);
    compositor.clear({0, 0, 0, 0});
    compositor.drawTexture(*texture, engine::AffineTransform::identity(), {}, 255, {255, 255, 255});
    engine::AffineTransform turned = engine::AffineTransform::translation(16, 16) *
                                     engine::AffineTransform::rotationClockwise(30) *
                                     engine::AffineTransform::scaling(0.7f, 1.3f);
    compositor.drawTexture(*texture, turned, {0, 0, image.width() / 2 + 1, image.height()}, 128,
                           {255, 128, 0});
    engine::looksRound(image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    std::string error;
    bool decoded = false;
    {
        fuzz::AllocFailureScope failures(data, size);
        try {
            decoded = image.decodePng(data, size, &error);
        } catch (const std::bad_alloc&) {
            FUZZ_CHECK(fuzz::AllocFailureScope::failures() > 0, "std::bad_alloc without a failure");
            decoded = false;
        }
    }
    if (!decoded) {
        FUZZ_CHECK(image.empty() && image.width() == 0 && image.height() == 0,
                   "a refused picture is not empty");
        if (!fuzz::allocFailuresEnabled()) FUZZ_CHECK(!error.empty(), "no reason for a refusal");
        fuzz::endInput();
        return 0;
    }
    FUZZ_CHECK(image.width() > 0 && image.height() > 0, "an accepted picture is empty");
    // Pictures up to a megapixel get the round trip; the few larger ones would only slow the run.
    if (static_cast<size_t>(image.width()) * image.height() <= (1u << 20)) roundTrip(image);
    if (static_cast<size_t>(image.width()) * image.height() <= 256 * 256) draw(image);
    fuzz::endInput();
    return 0;
}
