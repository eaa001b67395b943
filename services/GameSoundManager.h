// Music and sound effects, played on the engine's audio player, plus a registry of named
// looping effects: a tool starts its loop once by name and stops it by name when put down.
#pragma once

#include <string>
#include <vector>

// One running looping effect. The name is kept as a copy, so callers may pass any string.
struct LOOP_EFFECT {
    std::string name;
    unsigned soundId = 0;
};

class GameSoundManager {
  public:
    static GameSoundManager* getInstance();

    // Background music, looping.
    void playBgSound(const char* file);
    // Once: no loop, pitch 1, pan 0, gain 1.
    void playEffect(const char* file);
    // Starts `file` unless a loop of that name is registered already (one loop per name).
    void playLoopEffect(const char* file, bool loop);
    // Stops and forgets the first loop of that name; an unknown name does nothing.
    void stopLoopEffect(const char* file);
    // Stops every registered loop, in start order, and empties the registry. Effects from
    // playEffect go on.
    void stopAllEffect();
    // Stops every effect the player has, but keeps the registry: a stopped loop's name stays
    // registered (and blocks playLoopEffect) until stopLoopEffect or stopAllEffect.
    void stopAllAllEffect();

    const std::vector<LOOP_EFFECT>& loopEffects() const { return loops_; }
    // Forgets the registry without touching the player (tests start from here).
    void clearRegistry() { loops_.clear(); }

  private:
    GameSoundManager() = default;
    std::vector<LOOP_EFFECT> loops_;
};
