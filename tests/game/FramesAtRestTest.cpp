// The window loop draws only what changed: played through the runner with a window that keeps
// what it was shown, the spa, the make-up and the dress-up rooms draw no frame once their intro
// is over, and at every step of the way (a touch, a swipe, and in the spa a mask painted with the
// sponge) the window shows exactly the picture a full draw gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <pixman.h>

#include "app/Runner.h"
#include "engine/app/Frontend.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/RealRoomsFixture.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/show/PrintScreenManager.h"
#include "shell/GameSceneRooms.h"

namespace {

// A window that remembers the last frame it was shown.
class WatchingWindow : public engine::Frontend {
  public:
    bool pollEvents(bool) override { return false; }
    void present(const engine::Texture& frame) override {
        const auto* px = pixman_image_get_data(frame.pixmanImage());
        shown.assign(px, px + static_cast<size_t>(frame.width()) * frame.height());
        ++presents;
    }
    bool showsFrames() const override { return true; }
    engine::Image capture(const engine::Texture& frame) override { return frame.toImage(); }

    std::vector<uint32_t> shown;
    int presents = 0;
};

class FramesAtRest : public hosttest::RealRoomsTest {
  protected:
    // One step of the runner, then what the window shows against a full draw.
    void step(runner::Runner& r, const char* when) {
        r.step();
        ++steps;
        director()->drawFrame(*check_);
        const auto* px = pixman_image_get_data(check_->pixmanImage());
        ASSERT_EQ(window.shown.size(), static_cast<size_t>(768 * 1024));
        if (std::memcmp(window.shown.data(), px, window.shown.size() * 4) != 0) {
            ++stale;
            ADD_FAILURE() << when << ", step " << director()->getTickCount()
                          << ": the window shows an old picture";
        }
    }

    WatchingWindow window;
    int stale = 0;
    int steps = 0;

  private:
    engine::RefPtr<engine::Texture> check_{engine::Texture::createBlank(768, 1024)};
};

}  // namespace

TEST_F(FramesAtRest, TheRoomsDrawNothingAtRestAndNeverShowAnOldPicture) {
    struct Room {
        const char* name;
        int house;
        bool paint;  // the spa's sponge: held on the desk, then drawn over the face
    };
    for (Room room : {Room{"spa", HOUSE_SPA, true}, Room{"make-up", HOUSE_MAKEUP, false},
                      Room{"dress-up", HOUSE_DRESSUP, false}}) {
        SCOPED_TRACE(room.name);
        ASSERT_TRUE(static_cast<bool>(RoomRegistry::find(room.house)));
        runHost(room.house, false);
        ASSERT_NE(GameScene::gameScene.get(), nullptr);
        runner::Runner r(window, runner::RunnerOptions{});
        window.presents = 0;
        stale = 0;
        steps = 0;

        for (int i = 0; i < 240 && stale < 3; ++i) step(r, "the intro");  // 4 s
        EXPECT_GT(r.framesDrawn(), 30u) << "the intro moves";
        const unsigned drawn = r.framesDrawn();
        const int presents = window.presents;
        for (int i = 0; i < 60 && stale < 3; ++i) step(r, "at rest");
        EXPECT_EQ(r.framesDrawn(), drawn) << "frames drawn in the second at rest";
        EXPECT_EQ(window.presents, presents) << "frames shown in the second at rest";

        engine::EventDispatcher* input = director()->getEventDispatcher();
        if (room.paint) {
            const unsigned before = r.framesDrawn();
            input->touchBegan(3, engine::Vec2(150, 94));
            for (int i = 0; i < 18 && stale < 3; ++i) step(r, "the sponge held");
            for (engine::Vec2 p :
                 {engine::Vec2(250, 724), engine::Vec2(300, 774), engine::Vec2(380, 794),
                  engine::Vec2(460, 774), engine::Vec2(520, 724)}) {
                input->touchMoved(3, p);
                step(r, "the mask painted");
            }
            input->touchEnded(3, engine::Vec2(520, 724));
            for (int i = 0; i < 120 && stale < 3; ++i) step(r, "after painting");
            EXPECT_GT(r.framesDrawn(), before);
        }

        // A touch and a swipe over the room: whatever they start shows at once.
        input->touchBegan(1, engine::Vec2(384, 300));
        step(r, "a touch");
        step(r, "a touch");
        input->touchEnded(1, engine::Vec2(384, 300));
        for (int i = 0; i < 60 && stale < 3; ++i) step(r, "after the touch");
        input->touchBegan(2, engine::Vec2(600, 150));
        for (int i = 1; i <= 20 && stale < 3; ++i) {
            input->touchMoved(2, engine::Vec2(600.f - 20.f * i, 150));
            step(r, "a swipe");
        }
        input->touchEnded(2, engine::Vec2(200, 150));
        for (int i = 0; i < 120 && stale < 3; ++i) step(r, "after the swipe");
        EXPECT_LT(r.framesDrawn(), static_cast<unsigned>(steps))
            << "every frame was drawn, resting or not";
    }
}
