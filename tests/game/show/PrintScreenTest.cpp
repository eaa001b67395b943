// The photo screen: opened by the menu's photo button, its layout, the capture without the
// menu, the one-time write to the host's path and the hand-over 0.2 s after each press.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/EventDispatcher.h"
#include "game/dressup/DressFixture.h"
#include "rooms/dressup/DressUpMediator.h"
#include "rooms/show/PrintScreen.h"
#include "rooms/show/PrintScreenManager.h"
#include "rooms/show/ShowMediator.h"
#include "shell/GameMain.h"

namespace {

using dresstest::DressTest;
using engine::Node;
using engine::Vec2;

// A host that has no picture folder, or one that names a path that cannot be written.
class FixedPathHost : public RecordingHost {
  public:
    // The folder goes on to RecordingHost; the path is handed out exactly as given, so an empty
    // string stands for a host without a picture path.
    FixedPathHost(std::string folder, std::string path)
        : RecordingHost(std::move(folder)), path_(std::move(path)) {}
    // Does not call the base method, so a test using this host reads the number of requests from
    // asked.
    std::string getSDPictures() override {
        ++asked;
        return path_;
    }
    int asked = 0;

  private:
    std::string path_;
};

// The tests reach the screen through takePhoto and then drive it with real taps and a fixed clock.
// That clock makes 60 steps a second, so the 0.2 s wait before a hand-over is 12 steps.
class PhotoTest : public DressTest {
  protected:
    // Opens the house, unfolds the menu and presses its photo button.
    PrintScreen* takePhoto(int house) {
        // A room that is already open in the same house is kept as it stands. A second photo in
        // one test therefore shows changes made since the first, such as a new dress.
        if (!GameScene::gameScene.get() || GameScene::_houseIndex != house) open(house);
        tap(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2()));
        seconds(1.f);
        // A fatal ASSERT needs a function returning void, so a missing button is recorded with
        // EXPECT and reported as null. Callers must check the result before using it.
        EXPECT_NE(MenuLayer::photoMenuSprite.get(), nullptr);
        if (!MenuLayer::photoMenuSprite.get()) return nullptr;
        tap(MenuLayer::photoMenuSprite->convertToWorldSpaceAR(Vec2()));
        return screen();
    }
    // The photo screen, a child of the running scene.
    PrintScreen* screen() {
        // Looks only at direct children of the running scene and gives null once the screen has
        // been closed, which is how the tests see that it is gone.
        for (Node* child : director()->getRunningScene()->getChildren())
            if (auto* s = dynamic_cast<PrintScreen*>(child)) return s;
        return nullptr;
    }
    void press(const engine::WeakPtr<engine::Sprite>& button) {
        // This ASSERT leaves press only; the calling test runs on with the failure recorded.
        ASSERT_NE(button.get(), nullptr);
        tap(centreOf(button.get()));
    }
    // The host calls of `method`, in order, as their times.
    std::vector<double> callTimes(const std::string& method) const {
        // Empty when the method was not called, so check the count before reading the first
        // element.
        std::vector<double> out;
        for (const auto& e : host->entries())
            if (e.method == method) out.push_back(e.t);
        return out;
    }
};

TEST_F(PhotoTest, ThePhotoButtonOpensTheScreenBesideTheRoomHost) {
    int banners = 0;
    PrintScreen* s = takePhoto(HOUSE_SHOW);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), GameScene::gameScene->getParent());
    EXPECT_EQ(effectsPlayed("takephotos.mp3"), 1);
    EXPECT_EQ(host->count("hideAdmobJNI"), 1u);
    // Taken once the screen is open, so that banner calls made on the way there do not disturb the
    // comparison after closing.
    banners = static_cast<int>(host->count("showAdmobJNI"));

    // The window is twice the background picture in both directions: 768 / 384 = 2 and 1024 / 512
    // = 2. Margins are given in picture pixels and scaled, which puts the close button at (768 -
    // 60, 1024 - 60) = (708, 964).
    const float W = 768, H = 1024, sx = 2, sy = 2;  // "print_bg.png" is 384 x 512
    EXPECT_EQ(s->closeButton->getPosition(), Vec2(W - 30 * sx, H - 30 * sy));
    EXPECT_EQ(s->closeButton->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->emailButton->getPosition(), Vec2(60 * sx, 45 * sy));
    EXPECT_EQ(s->emailButton->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(s->shareButton->getPosition(), Vec2(W / 2, 45 * sy));
    EXPECT_EQ(s->shareButton->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FALSE(s->shareButton->isVisible());
    EXPECT_EQ(s->saveButton->getPosition(), Vec2(W - 60 * sx, 45 * sy));
    EXPECT_EQ(s->saveButton->getAnchorPoint(), Vec2(1, 0));

    engine::RenderTarget* capture = PrintScreenManager::getInstance()->captureTarget.get();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->width(), 768);
    EXPECT_EQ(capture->height(), 1024);
    Node* photo = nullptr;
    // The photo is recognised by sharing the capture's texture, not by its name or its place among
    // the children.
    for (Node* child : s->getChildren())
        if (auto* sp = dynamic_cast<engine::Sprite*>(child);
            sp && sp->getTexture() == capture->texture())
            photo = sp;
    ASSERT_NE(photo, nullptr);
    // 25 picture pixels scaled by 2 lift the photo 50 above the centre, to (384, 562).
    EXPECT_EQ(photo->getPosition(), Vec2(W / 2, H / 2 + 25 * sy));
    EXPECT_FLOAT_EQ(photo->getScale(), 0.85f);
    // The child order matters here: the dimming layer is expected at index 0 and the white sheet
    // at index 2.
    auto* sheet = dynamic_cast<engine::Sprite*>(s->getChildren()[2]);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getPictureName(), "print_white.png");
    // The margins of 60 picture pixels leave expected scales of 768 - 120 = 648 across and 1024 -
    // 120 = 904 up.
    EXPECT_FLOAT_EQ(sheet->getScaleX(), W - 60 * sx);
    EXPECT_FLOAT_EQ(sheet->getScaleY(), H - 60 * sy);
    Node* dim = s->getChildren()[0];
    EXPECT_EQ(dim->getName(), "noclick");
    // The layer starts fully transparent and must reach 122 within the half second, so this check
    // has to come before the wait.
    EXPECT_EQ(dim->getOpacity(), 0);
    seconds(0.5f);
    EXPECT_EQ(dim->getOpacity(), 122);

    // Closing: the banner comes back 0.5 s later.
    press(s->closeButton);
    EXPECT_EQ(screen(), nullptr);
    // The wait is bracketed: the count must be unchanged after 0.49 s and one higher after a
    // single further step.
    seconds(0.49f);
    EXPECT_EQ(static_cast<int>(host->count("showAdmobJNI")), banners);
    steps(1);
    EXPECT_EQ(static_cast<int>(host->count("showAdmobJNI")), banners + 1);
}

TEST_F(PhotoTest, ThePhotoIsTheRoomWithoutTheMenu) {
    PrintScreen* s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    engine::Image photo = PrintScreenManager::getInstance()->captureTarget->toImage();
    ASSERT_EQ(photo.width(), 768);
    ASSERT_EQ(photo.height(), 1024);
    auto at = [&](Vec2 p) {
        // World points have y up while picture rows count from the top, so y is flipped: a point
        // at y 90 is read from row 934. The point must lie above y 0, since y 0 would give row
        // 1024, one past the last.
        return photo.getPixel(static_cast<int>(p.x), 1024 - static_cast<int>(p.y));
    };
    // Where the menu and map buttons sit, the photo shows the room's background.
    EXPECT_EQ(at(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2())), dresstest::kBackground);
    EXPECT_EQ(at(MenuLayer::backMenuSprite->convertToWorldSpaceAR(Vec2())), dresstest::kBackground);
    EXPECT_TRUE(GameScene::gameScene->getMenuLayer()->isVisible()) << "shown again";
    // The girl is in it; the photo screen's own buttons are not.
    Node* girl = GameMain::gameMainInstance->getUINode()->getChildByName("girl_kongbai_dressup");
    Node* face = girl->getChildByName("girlface_kongbai_dressup");
    EXPECT_EQ(at(centreOf(face)), dresstest::kFacePicture);
    EXPECT_EQ(at(centreOf(s->saveButton.get())), dresstest::kBackground);
    EXPECT_EQ(at(centreOf(s->closeButton.get())), dresstest::kBackground);
}

TEST_F(PhotoTest, SaveThenEmailWritesThePictureOnceAndHandsEachOverAfterPointTwoSeconds) {
    PrintScreen* s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    steps(3);
    const std::string path = assets + "/pictures/photo-1.png";

    // 0.2 s is 12 steps of the fixed clock: nothing after 11, the hand-over on the 12th.
    press(s->saveButton);
    // The path is requested during the press itself, although the file is written a frame later.
    EXPECT_EQ(host->count("getSDPictures"), 1u);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the write waits for the next frame";
    steps(1);
    ASSERT_TRUE(std::filesystem::exists(path));
    // No partial file may remain beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // With the step above this makes 11, one short of the hand-over.
    steps(10);
    EXPECT_EQ(host->count("savePrintScreen"), 0u);
    steps(1);
    EXPECT_EQ(host->count("savePrintScreen"), 1u);

    // With the first picture gone, a second write would show itself by bringing the file back.
    std::filesystem::remove(path);
    seconds(0.5f);
    press(s->emailButton);
    steps(11);
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 0u);
    steps(1);
    EXPECT_EQ(host->count("sendEmailPrintScreen"), 1u);
    EXPECT_EQ(host->count("getSDPictures"), 1u);
    EXPECT_FALSE(std::filesystem::exists(path)) << "written once per photo screen";
    EXPECT_EQ(host->count("savePrintScreen"), 1u);
    EXPECT_EQ(host->count("sharePrintScreen"), 0u);
}

TEST_F(PhotoTest, TheWrittenPictureIsTheWindowSizedRgbaCapture) {
    PrintScreen* s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    press(s->saveButton);
    steps(1);
    engine::Image written;
    std::string error;
    ASSERT_TRUE(written.loadPng(assets + "/pictures/photo-1.png", &error)) << error;
    engine::Image capture = PrintScreenManager::getInstance()->captureTarget->toImage();
    ASSERT_EQ(written.width(), 768);
    ASSERT_EQ(written.height(), 1024);
    // Compares all 768 x 1024 x 4 = 3145728 bytes, alpha included. This form of std::equal does
    // not check the length of the second range, so the capture must be at least as large as the
    // written picture.
    EXPECT_TRUE(std::equal(written.data(), written.data() + 768 * 1024 * 4, capture.data()));
    // The dress-up room's map button is not in it.
    Vec2 map = MenuLayer::backMenuSprite->convertToWorldSpaceAR(Vec2());
    EXPECT_EQ(written.getPixel(static_cast<int>(map.x), 1024 - static_cast<int>(map.y)),
              dresstest::kBackground);
}

TEST_F(PhotoTest, TwoQuickPressesEachHandOverTheirOwnOperation) {
    PrintScreen* s = takePhoto(HOUSE_SHOW);
    ASSERT_NE(s, nullptr);
    press(s->saveButton);
    // Three steps are fewer than the 12 of the wait, so the second press falls while the first
    // hand-over is still pending.
    steps(3);
    press(s->emailButton);
    // 0.3 s is 18 steps, enough for the second wait to end as well.
    seconds(0.3f);
    // The counts are fatal checks because the times are indexed below.
    ASSERT_EQ(host->count("savePrintScreen"), 1u);
    ASSERT_EQ(host->count("sendEmailPrintScreen"), 1u);
    EXPECT_LT(callTimes("savePrintScreen")[0], callTimes("sendEmailPrintScreen")[0]);
}

TEST_F(PhotoTest, ANewPhotoScreenCapturesIntoTheSameTargetAndWritesAgain) {
    PrintScreen* s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    engine::RenderTarget* first = PrintScreenManager::getInstance()->captureTarget.get();
    // A copy is needed, as the second photo is drawn into this same target.
    engine::Image before = first->toImage();
    press(s->saveButton);
    seconds(0.3f);
    press(s->closeButton);
    steps(1);

    // She changes her dress; the next photo shows the new one.
    room<DressUpMediator>()->dressUp(nullptr, "dress_dressup", "dress%d_dressup.png", 5, false);
    Node* girl = GameMain::gameMainInstance->getUINode()->getChildByName("girl_kongbai_dressup");
    Vec2 dress = centreOf(girl->getChildByName("dress_dressup"));
    s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PrintScreenManager::getInstance()->captureTarget.get(), first);
    // The flag must be clear for the new screen, or its first press would not write a picture.
    EXPECT_FALSE(PrintScreenManager::getInstance()->fileWritten);
    engine::Image after = first->toImage();
    const int x = static_cast<int>(dress.x), y = 1024 - static_cast<int>(dress.y);
    // The red value tells the dresses apart: 20 for dress 2 and 50 for dress 5.
    EXPECT_EQ(before.getPixel(x, y), engine::Color4B(20, 120, 200, 255)) << "dress 2";
    EXPECT_EQ(after.getPixel(x, y), engine::Color4B(50, 120, 200, 255)) << "dress 5";

    press(s->emailButton);
    steps(1);
    // One request came from the save on the first screen and one from this email press.
    EXPECT_EQ(host->count("getSDPictures"), 2u);
    EXPECT_TRUE(std::filesystem::exists(assets + "/pictures/photo-2.png"));
}

TEST_F(PhotoTest, TheScreenTakesEveryTouchAndTheShareButtonNeverReacts) {
    PrintScreen* s = takePhoto(HOUSE_DRESSUP);
    ASSERT_NE(s, nullptr);
    DressUpMediator* r = room<DressUpMediator>();
    seconds(4.f);
    // A category button lies below the screen; the room does not hear it.
    Node* hairButton = r->buttonPanel->getChildren().at(1);
    // Pins down which child index 1 is, so a reordered panel fails here and does not silently send
    // the tap to another button.
    ASSERT_FLOAT_EQ(hairButton->getPositionX(), 52.f);
    tap(centreOf(hairButton));
    EXPECT_FALSE(r->trayIn);
    EXPECT_NE(GameDropMediator::_curListType, 1);
    // Nor does the menu.
    tap(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2()));
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isUnfolded());
    // The hidden button's lower edge is at y 90 and it is centred on x 384, so y 110 is 20 inside
    // it.
    tap(Vec2(384, 45 * 2 + 20));  // where the hidden share button is
    // Longer than the 0.2 s wait, so a delayed hand-over would have arrived before the counts are
    // read.
    seconds(0.3f);
    EXPECT_EQ(host->count("sharePrintScreen"), 0u);
    EXPECT_EQ(host->count("getSDPictures"), 0u);
    EXPECT_EQ(screen(), s);
}

TEST_F(PhotoTest, WithoutAPathNothingIsWrittenButTheHostIsStillAsked) {
    auto fixed = std::make_unique<FixedPathHost>(assets + "/pictures", "");
    // The raw pointer is taken before install receives ownership, and host is pointed at the new
    // object so that the counts below are read from it.
    FixedPathHost* noPath = fixed.get();
    HostBridge::install(std::move(fixed));
    host = noPath;
    PrintScreen* s = takePhoto(HOUSE_SHOW);
    ASSERT_NE(s, nullptr);
    press(s->saveButton);
    seconds(0.2f);
    EXPECT_EQ(noPath->asked, 1);
    EXPECT_EQ(host->count("savePrintScreen"), 1u);
    // Not even the folder may be created when there is no path.
    EXPECT_FALSE(std::filesystem::exists(assets + "/pictures"));
    EXPECT_TRUE(logged("gave no picture path"));
}

// A photo that cannot be written is logged with the path and the reason, leaves nothing behind,
// is not announced to the host as saved, and is written by the next press once the cause is
// gone.
TEST_F(PhotoTest, AFailedWriteIsNotHandedOverAndTheNextPressWritesAgain) {
    enum class Blocker { None, File, Folder };
    struct Case {
        const char* name;
        const char* folder;   // under the asset folder; the photo is FOLDER/photo.png
        Blocker blocker;      // what is in the way before the press
        const char* blocked;  // where it is, under the asset folder
        const char* reason;   // in the log line, after "<path>: "
    };
    const Case cases[] = {
        {"a missing folder", "no-such-folder", Blocker::None, "", "cannot create"},
        {"a file in the path", "plain", Blocker::File, "plain", "cannot create"},
        {"a folder as the target", "target", Blocker::Folder, "target/photo.png",
         "cannot replace the file (Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = assets + "/" + c.folder;
        const std::string path = folder + "/photo.png";
        if (c.blocker == Blocker::File) std::ofstream(assets + "/" + c.blocked) << "x";
        if (c.blocker == Blocker::Folder)
            std::filesystem::create_directories(assets + "/" + c.blocked);
        auto fixed = std::make_unique<FixedPathHost>(assets + "/pictures", path);
        host = fixed.get();
        HostBridge::install(std::move(fixed));
        PrintScreenManager::getInstance()->resetToDefaults();
        PrintScreen* s = takePhoto(HOUSE_SHOW);
        ASSERT_NE(s, nullptr);
        press(s->saveButton);
        seconds(0.3f);
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        EXPECT_TRUE(logged("the photo was not written: " + path + ": " + c.reason));
        EXPECT_EQ(host->count("savePrintScreen"), 0u) << "the host is not told of a photo";
        EXPECT_FALSE(PrintScreenManager::getInstance()->fileWritten);

        // The cause is mended; the next press writes the photo and hands it over.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        press(s->saveButton);
        seconds(0.3f);
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        EXPECT_EQ(host->count("savePrintScreen"), 1u);
        press(s->closeButton);
        steps(1);
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
