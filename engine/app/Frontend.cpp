/*
 * Captures a headless run's picture from the frame itself.
 */
#include "engine/app/Frontend.h"

#include "engine/render/Texture.h"

namespace engine {

Image HeadlessFrontend::capture(const Texture& frame) {
    return frame.toImage();
}

}  // namespace engine
