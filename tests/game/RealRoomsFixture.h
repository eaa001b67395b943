// The room host with the game's own rooms on the generated art (build/assets), in place of the
// host fixture's stand-ins (which it restores), and the rooms' statics back at launch.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "game/host/HostFixture.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/show/PrintScreenManager.h"
#include "shell/GameSceneRooms.h"

namespace hosttest {

class RealRoomsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        const std::string art = std::string(SALON_BUILD_DIR) + "/assets";
        ASSERT_TRUE(std::filesystem::exists(art + "/pictures.json"))
            << "the generated art is missing from " << art << ": build the `assets` target";
        engine::TextureCache::instance().removeAll();
        engine::TextureCache::instance().setAssetRoot(art);
        audio->setAssetRoot(art);
        engine::seedRandom(7);
        RoomRegistry::registerAll();
        resetRooms();
    }
    void TearDown() override {
        PrintScreenManager::getInstance()->resetToDefaults();
        HostTest::TearDown();
        MakeUpMediator::makeupMediatorInstance.reset();
        MakeUpMediator::_node.reset();
    }

  private:
    static void resetRooms() {
        MakeUpMediator::makeupMediatorInstance.reset();
        MakeUpMediator::_node.reset();
        PrintScreenManager::getInstance()->resetToDefaults();
    }
};

}  // namespace hosttest
