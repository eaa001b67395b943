/*
 * Gives each test its own scratch folder under the system's temporary directory, and makes it the
 * asset root. SetUp starts the engine fixture first, then puts in a recording host and takes hold
 * of the recording audio, and last resets the game's singletons and statics. TearDown repeats that
 * reset before the engine goes down, then drops the textures and the host and deletes the folder.
 * writePicture and writeFile put files in that folder, so they work only after SetUp has named it.
 */
#include "GameFixture.h"
#include "framework/DrawImageManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "framework/GameOther.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "services/GameSoundManager.h"

namespace gametest {

namespace {
void resetGameStatics() {
    GameData::getInstance()->resetToDefaults();
    GameSoundManager::getInstance()->clearRegistry();
    ADManager::_isRewardCacheDone = false;
    ADManager::rewardCount = 0;
    ADManager::bannerShown = nullptr;
    ADManager::rewardCached = nullptr;
    GameOther::arrowSprite.reset();
    DrawImageManager::getInstance()->clearRegistry();
}
}  // namespace

void GameTest::SetUp() {
    EngineTest::SetUp();
    engine::setLogToStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the string holds the real folder name only from
    // here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    assets = pattern;
    engine::TextureCache::instance().removeAll();
    engine::TextureCache::instance().setAssetRoot(assets);
    auto recording = std::make_unique<RecordingHost>(assets + "/pictures");
    // The bridge takes ownership just below, so the raw pointer is taken before the move.
    host = recording.get();
    HostBridge::install(std::move(recording));
    engine::Audio::install(nullptr);
    audio = engine::Audio::get().recording();
    resetGameStatics();
}

void GameTest::TearDown() {
    // The store's counted lists hold nodes; let them go while the director still runs.
    resetGameStatics();
    EngineTest::TearDown();
    engine::TextureCache::instance().removeAll();
    HostBridge::install(nullptr);
    // With an error code, a failed clean-up does not throw out of the tear-down.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}

void GameTest::writePicture(const std::string& name, int w, int h) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, engine::Color4B(200, 120, 180, 255));
    std::string error;
    ASSERT_TRUE(image.savePng(assets + "/" + name, &error)) << error;
}

void GameTest::writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(assets + "/" + name);
    out << text;
    ASSERT_TRUE(out.good()) << name;
}

void GameTest::setWindow(float w, float h) {
    director()->setWinSize(engine::Size(w, h));
}

}  // namespace gametest
