// A small scene of our own that tries the engine end to end: sprites, a touch-driven action
// and a render target shown by a sprite. It stands in until the game's first screen exists.
#pragma once

namespace engine {
class Scene;
}

engine::Scene* createDemoScene();
