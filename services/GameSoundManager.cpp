/*
 * Sends music and effects to the engine's audio player and remembers named effects with the sound
 * ids needed to stop them. Starting a named effect adds an entry, and stopping it looks the entry
 * up by name and removes it. One-shot effects are not recorded, so they cannot be stopped by name
 * here.
 */
#include "services/GameSoundManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace {
// Guards the callers below, since comparing or building a std::string from a null pointer is
// undefined.
bool named(const char* file, const char* who) {
    if (file) return true;
    engine::log("GameSoundManager::%s: no file name given", who);
    return false;
}
}  // namespace

GameSoundManager* GameSoundManager::getInstance() {
    static GameSoundManager* instance = new GameSoundManager();
    return instance;
}

void GameSoundManager::playBgSound(const char* file) {
    if (named(file, "playBgSound")) engine::Audio::get().playMusic(file, true);
}

void GameSoundManager::playEffect(const char* file) {
    if (named(file, "playEffect")) engine::Audio::get().playEffect(file, false, 1.f, 0.f, 1.f);
}

void GameSoundManager::playLoopEffect(const char* file, bool loop) {
    if (!named(file, "playLoopEffect")) return;
    for (const LOOP_EFFECT& e : loops_)
        if (e.name == file) return;
    unsigned id = engine::Audio::get().playEffect(file, loop, 1.f, 0.f, 1.f);
    loops_.push_back(LOOP_EFFECT{file, id});
}

void GameSoundManager::stopLoopEffect(const char* file) {
    if (!named(file, "stopLoopEffect")) return;
    auto it = std::find_if(loops_.begin(), loops_.end(),
                           [file](const LOOP_EFFECT& e) { return e.name == file; });
    if (it == loops_.end()) return;
    // The id must be read before the erase, which invalidates the iterator.
    engine::Audio::get().stopEffect(it->soundId);
    loops_.erase(it);
}

void GameSoundManager::stopAllEffect() {
    for (const LOOP_EFFECT& e : loops_) engine::Audio::get().stopEffect(e.soundId);
    loops_.clear();
}

void GameSoundManager::stopAllAllEffect() {
    engine::Audio::get().stopAllEffects();
}
