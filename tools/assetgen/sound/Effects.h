// The sound effects, as recipes that render mono 44.1 kHz buffers (before loudness matching).
#pragma once

#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

struct EffectRecipe {
    const char* name;  // the file name the game plays
    bool loop;         // played as a looping effect: the buffer must join its own start
    Mono (*render)();
    const char* sketch;  // one line on how it is made, for the documentation
};

const std::vector<EffectRecipe>& effectRecipes();

}  // namespace assetgen::sound
