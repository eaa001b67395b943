// The desktop host: its own screens (the exit alert, the grown-ups' question, the no-mail card),
// the picture folder, e-mail behind the question, and the simulated advertisements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "framework/GameMediator.h"
#include "framework/GameOther.h"
#include "host/DesktopHost.h"
#include "services/ADManager.h"

namespace {

using gametest::GameTest;
namespace fs = std::filesystem;

int countLog(const std::string& text) {
    const auto& lines = engine::logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// rfind from position 0 can match only at the start of the line, so this is a prefix test.
bool logHas(const std::string& prefix) {
    const auto& lines = engine::logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied before the change below, since setenv may invalidate the pointer
        // getenv gave. had_ keeps a variable that was set but empty apart from one that was not
        // set, which the destructor has to remove again.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

// Runs a DesktopHost against a 768 x 1024 window with its ways out of the program replaced:
// quitting is counted, and starting a program is recorded and answered from spawnWorks and
// mailStatus.
class DesktopHostTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        setWindow(768, 1024);
        scene = runScene();
        // The screens' buttons take touches on their pictures' boxes.
        for (const char* name : {"host_card.png", "host_stay.png", "host_leave.png",
                                 "host_answer.png", "host_close.png", "host_ok.png"})
            writePicture(name, 150, 150);
    }
    // The callbacks capture the fixture and read its fields when called, so a test may change
    // spawnWorks or mailStatus after making the host. The fixed seed keeps the grown-ups' question
    // from varying between runs.
    DesktopHost::Config config() {
        DesktopHost::Config c;
        c.picturesDir = assets;
        c.questionSeed = 3;
        c.quit = [this] { ++quits; };
        c.spawn = [this](const std::vector<std::string>& argv, DesktopHost::Exited exited) {
            spawned.push_back(argv);
            // The exit status is delivered inside the spawn call itself, before it returns; a
            // program that does not start reports none.
            if (spawnWorks) exited(mailStatus);
            return spawnWorks;
        };
        return c;
    }
    // getSDPictures() picks the name and makes the folder but writes no picture, so the file is
    // made here. writePicture takes a name under assets, hence the relative path.
    std::string takePicture(DesktopHost& host) {
        std::string path = host.getSDPictures();
        writePicture(fs::relative(path, assets).string(), 96, 128);
        return path;
    }
    // The nodes of that name on the host's screen, in the order they were added.
    std::vector<engine::Node*> screenNodes(const std::string& name) {
        // Looks exactly two levels down, at the children of the scene's children. When nothing
        // matches, the list is empty, so a caller's at(0) throws and fails the test instead of
        // reading a missing node.
        std::vector<engine::Node*> out;
        for (engine::Node* screen : scene->getChildren())
            for (engine::Node* child : screen->getChildren())
                if (child->getName() == name) out.push_back(child);
        return out;
    }
    // A touch that begins and ends on the node's centre, then one tick for its act.
    void tapOn(engine::Node* node, int times = 1) {
        ASSERT_NE(node, nullptr);
        engine::Size size = node->getContentSize();
        engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // All the taps go in before the tick, so the later ones arrive while the act of the first
        // is still pending. The point is worked out once, beforehand.
        for (int i = 0; i < times; ++i) {
            director()->getEventDispatcher()->touchBegan(0, at);
            director()->getEventDispatcher()->touchEnded(0, at);
        }
        steps(1);
    }
    // The answer buttons of the grown-ups' question, right one first.
    std::vector<engine::Node*> answersRightFirst() {
        // The factors are read from the digit nodes' names: host_digit_3 and host_digit_4 give 3
        // and 4, so the answer whose number child has tag 12 is moved to the front. The last
        // character alone is used, so a factor has one digit. The partition is stable: the wrong
        // answers keep their order behind it.
        int factors[2] = {0, 0}, n = 0;
        for (engine::Node* screen : scene->getChildren())
            for (engine::Node* child : screen->getChildren())
                if (child->getName().rfind("host_digit_", 0) == 0 && n < 2)
                    factors[n++] = child->getName().back() - '0';
        std::vector<engine::Node*> answers = screenNodes("answer");
        std::stable_partition(answers.begin(), answers.end(), [&](engine::Node* a) {
            return a->getChildByName("number")->getTag() == factors[0] * factors[1];
        });
        return answers;
    }

    engine::Scene* scene = nullptr;
    // One argument list for each attempt, including those spawnWorks refuses.
    std::vector<std::vector<std::string>> spawned;
    bool spawnWorks = true;
    int mailStatus = 0;
    int quits = 0;
};

// ---------------------------------------------------------------- exit alert

TEST_F(DesktopHostTest, ExitAlertQuitsOnlyWhenTheDoorIsTapped) {
    DesktopHost host(config());
    struct Case {
        const char* button;
        int quits;
    };
    // Both cases use one host, so the second also shows that the alert can be opened again after
    // it has closed.
    for (Case c : {Case{"leave", 1}, Case{"stay", 0}}) {
        quits = 0;
        host.showMessage();
        host.showMessage();  // the back key again: still one alert
        ASSERT_EQ(host.screenShown(), "exit-alert");
        ASSERT_EQ(screenNodes("stay").size(), 1u);
        // A tap beside the buttons does nothing, and the game below does not hear it.
        director()->getEventDispatcher()->touchBegan(0, {384, 1000});
        director()->getEventDispatcher()->touchEnded(0, {384, 1000});
        steps(1);
        EXPECT_EQ(host.screenShown(), "exit-alert");
        tapOn(screenNodes(c.button).at(0), 3);  // a child taps two or three times
        EXPECT_EQ(quits, c.quits) << c.button;
        EXPECT_EQ(host.screenShown(), "") << c.button;
    }
}

// ---------------------------------------------------------------- pictures

TEST_F(DesktopHostTest, PictureNamesCarryTheTimeAndNeverOverwrite) {
    ScopedEnv tz("TZ", "UTC");
    // The name is built from local time, and tzset makes the C library take up the zone just set.
    tzset();
    std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    std::string first = DesktopHost::picturePathFor(assets, when);
    EXPECT_EQ(first, assets + "/salon-20231114-221320.png");
    // The temporary stream is closed at the end of the statement, so the file exists for the next
    // call. Asking for a name does not reserve it: an existing file makes it taken, and the
    // numbering then goes on with -2 and -3.
    std::ofstream(first) << "taken";
    EXPECT_EQ(DesktopHost::picturePathFor(assets, when), assets + "/salon-20231114-221320-2.png");
    std::ofstream(assets + "/salon-20231114-221320-2.png") << "taken";
    EXPECT_EQ(DesktopHost::picturePathFor(assets, when), assets + "/salon-20231114-221320-3.png");
}

TEST_F(DesktopHostTest, PicturesGoIntoTheGamesFolderInsideThePictureFolder) {
    DesktopHost host(config());
    std::string path = host.getSDPictures();
    fs::path p(path);
    EXPECT_EQ(p.parent_path(), fs::path(assets) / "Beauty Salon");
    EXPECT_TRUE(fs::is_directory(p.parent_path()));
    std::string name = p.filename().string();
    unsigned day = 0, time = 0;
    char tail[8] = {};
    // %8u and %6u read at most that many digits, and %7s leaves room for the ending zero in tail.
    // Fewer digits would pass too, so the length is compared next; a numbered name ending in
    // -2.png fails both checks that follow.
    EXPECT_EQ(std::sscanf(name.c_str(), "salon-%8u-%6u%7s", &day, &time, tail), 3) << name;
    EXPECT_EQ(name.size(), std::string("salon-20231114-221320.png").size()) << name;
    EXPECT_STREQ(tail, ".png");
    EXPECT_EQ(host.lastPicturePath(), path);
}

TEST_F(DesktopHostTest, TheXdgPictureFolderVariableWins) {
    ScopedEnv pictures("XDG_PICTURES_DIR", (assets + "/Bilder").c_str());
    EXPECT_EQ(DesktopHost::userPicturesDir(), assets + "/Bilder");
}

TEST_F(DesktopHostTest, WithoutAnyPictureFolderSetUpItIsPicturesInHome) {
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    ScopedEnv home("HOME", assets.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (assets + "/config").c_str());  // no user-dirs.dirs
    EXPECT_EQ(DesktopHost::userPicturesDir(), assets + "/Pictures");
}

TEST_F(DesktopHostTest, TheUsersConfiguredPictureFolderIsAskedFor) {
    bool found = false;
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
        found = found || fs::exists(fs::path(dir) / "xdg-user-dir");
    if (!found) GTEST_SKIP() << "xdg-user-dir is not installed";
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    // HOME is what $HOME in the file written below expands to, which makes the expected answer a
    // folder under assets.
    ScopedEnv home("HOME", assets.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (assets + "/config").c_str());
    fs::create_directories(assets + "/config");
    std::ofstream(assets + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(DesktopHost::userPicturesDir(), assets + "/Fotos");
}

TEST_F(DesktopHostTest, SaveSaysWhereThePictureIs) {
    DesktopHost host(config());
    host.savePrintScreen();
    EXPECT_TRUE(logHas("savePrintScreen: no picture has been taken"));
    // From here a path is known but no file is there, which gives a different message from having
    // no path. Creating the file is then enough, whatever its content: the bytes written below are
    // no real picture.
    std::string path = host.getSDPictures();
    host.savePrintScreen();
    EXPECT_TRUE(logHas("savePrintScreen: " + path + " was not written"));
    std::ofstream(path) << "png";
    host.savePrintScreen();
    EXPECT_EQ(countLog("picture saved: " + path), 1);
}

// ---------------------------------------------------------------- e-mail

TEST_F(DesktopHostTest, EmailNeedsTheGrownUpAnswer) {
    DesktopHost host(config());
    std::string path = takePicture(host);

    host.sendEmailPrintScreen();
    ASSERT_EQ(host.screenShown(), "parental-gate");
    std::vector<engine::Node*> answers = answersRightFirst();
    ASSERT_EQ(answers.size(), 3u);
    tapOn(answers[1]);  // a wrong one
    EXPECT_EQ(host.screenShown(), "") << "a wrong guess closes the question";
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(logHas("sendEmailPrintScreen: the grown-up question was not answered"));

    host.sendEmailPrintScreen();
    tapOn(screenNodes("close").at(0));
    EXPECT_EQ(host.screenShown(), "");
    EXPECT_TRUE(spawned.empty());

    host.sendEmailPrintScreen();
    host.sendEmailPrintScreen();  // the mail button again while the question is up
    // The second request must not stack a second question, and three quick taps must not start
    // three mail programs; the single entry in spawned covers both.
    tapOn(answersRightFirst().at(0), 3);
    ASSERT_EQ(spawned.size(), 1u) << "one e-mail for quick taps on the right answer";
    const std::vector<std::string>& argv = spawned[0];
    EXPECT_EQ(argv.front(), "xdg-email");
    auto attach = std::find(argv.begin(), argv.end(), "--attach");
    ASSERT_NE(attach, argv.end());
    ASSERT_NE(attach + 1, argv.end());
    EXPECT_EQ(*(attach + 1), path) << "the path is one argument, spaces and all";
    EXPECT_EQ(host.screenShown(), "") << "the mail program took it: nothing more to show";
}

TEST_F(DesktopHostTest, EmailWithoutAPictureAsksNothing) {
    DesktopHost host(config());
    host.sendEmailPrintScreen();
    EXPECT_EQ(host.screenShown(), "");
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(logHas("sendEmailPrintScreen: there is no picture to send"));
}

TEST_F(DesktopHostTest, WithoutAMailProgramACardShowsWhereThePictureIs) {
    struct Case {
        bool starts;
        int status;
        const char* log;
    };
    for (Case c : {Case{false, 0, "sendEmailPrintScreen: cannot start xdg-email"},
                   Case{true, 3, "sendEmailPrintScreen: xdg-email ended with status 3"}}) {
        // The two ways to fail, a program that does not start and one that ends with a status
        // other than 0, must lead to the same card.
        spawnWorks = c.starts;
        mailStatus = c.status;
        DesktopHost host(config());
        std::string path = takePicture(host);
        host.sendEmailPrintScreen();
        tapOn(answersRightFirst().at(0));
        EXPECT_TRUE(logHas(c.log)) << c.log;
        EXPECT_TRUE(
            logHas("sendEmailPrintScreen: no mail program took the picture; it is at " + path));
        ASSERT_EQ(host.screenShown(), "no-mail") << c.log;
        auto* photo = dynamic_cast<engine::Sprite*>(screenNodes("photo").at(0));
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->getPictureName(), path) << "the card shows the photo itself";
        tapOn(screenNodes("ok").at(0));
        EXPECT_EQ(host.screenShown(), "");
    }
}

// ---------------------------------------------------------------- advertisements

class Floor : public GameMediator {
  public:
    static Floor* create() {
        auto* f = new Floor();
        f->init();
        f->autorelease();
        return f;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return ++touches, true; }
    int touches = 0;
};

// Puts a touch-counting node under the host, so that a test can tell whether a touch got past an
// advertisement. The tests count in steps of a sixtieth of a second: 120 for two seconds, 300 for
// five.
class SimulatedAdsTest : public DesktopHostTest {
  protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        floor = Floor::create();
        scene->addChild(floor);
        ADManager::bannerShown = [this](float y) { offsets.push_back(y); };
    }
    DesktopHost::Config adsOn() {
        DesktopHost::Config c = config();
        c.simulateAds = true;
        return c;
    }
    // Hits the centre of the window but runs no tick, so a test that expects an act has to step
    // afterwards.
    void tap() {
        director()->getEventDispatcher()->touchBegan(0, {384, 512});
        director()->getEventDispatcher()->touchEnded(0, {384, 512});
    }
    Floor* floor = nullptr;
    std::vector<float> offsets;
};

TEST_F(SimulatedAdsTest, AdvertisementsAreOffByDefault) {
    DesktopHost host(config());
    host.showAdmobJNI();
    host.showChartBoostJNI();
    host.showCBRewardJNI();
    steps(300);
    EXPECT_FALSE(host.bannerShown());
    EXPECT_FALSE(host.cardShown());
    EXPECT_TRUE(offsets.empty()) << "no banner is ever reported";
    EXPECT_FALSE(ADManager::getCacheRewardState()) << "no video is ever ready, so nothing locks";
    // The one child is the floor, so no advertisement was added to the scene.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SimulatedAdsTest, BannerStripSitsOnTopOfEveryScene) {
    DesktopHost host(adsOn());
    host.showAdmobJNI();
    engine::Node* strip = scene->getChildByName("simulated-banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->getPositionY() + strip->getContentSize().height, 1024.f);
    steps(1);
    EXPECT_EQ(offsets, std::vector<float>{-120.f});

    engine::Scene* next = engine::Scene::create();
    director()->replaceScene(next);
    steps(1);
    // The same node is expected, so the strip has to move to the new scene within one tick, not be
    // built again.
    EXPECT_EQ(next->getChildByName("simulated-banner"), strip);

    host.hideAdmobJNI();
    EXPECT_EQ(next->getChildByName("simulated-banner"), nullptr);
    EXPECT_FALSE(host.bannerShown());
}

TEST_F(SimulatedAdsTest, ARewardedVideoIsReportedReadyAfterTwoSeconds) {
    DesktopHost host(adsOn());
    steps(110);
    EXPECT_FALSE(ADManager::getCacheRewardState());
    // 110 steps fall short of 120 and 122 lie just past it, which pins the wait to two seconds
    // with a little slack.
    steps(12);
    EXPECT_TRUE(ADManager::getCacheRewardState());
    EXPECT_EQ(ADManager::rewardCount, 1);
}

TEST_F(SimulatedAdsTest, TheVideoTakesEveryTouchForFiveSecondsThenAnotherIsReady) {
    DesktopHost host(adsOn());
    steps(125);
    ASSERT_EQ(countLog("_isRewardCacheDone = true :1"), 1);
    host.showCBRewardJNI();
    ASSERT_TRUE(host.cardShown());
    EXPECT_NE(scene->getChildByName("simulated-video"), nullptr);
    tap();
    EXPECT_EQ(floor->touches, 0) << "the game under the video hears nothing";
    // 299 steps keep it up and 301 have it gone, so it closes around step 300, five seconds in.
    steps(299);
    EXPECT_TRUE(host.cardShown());
    steps(2);
    EXPECT_FALSE(host.cardShown());
    tap();
    EXPECT_EQ(floor->touches, 1);
    // The wait for the next video takes 120 steps, so 185 are enough; the log line appears a
    // second time with the same number 1.
    steps(185);
    EXPECT_EQ(countLog("_isRewardCacheDone = true :1"), 2);
}

TEST_F(SimulatedAdsTest, AnInterstitialClosesOnATapAfterHalfASecond) {
    DesktopHost host(adsOn());
    host.showChartBoostJNI();
    ASSERT_NE(scene->getChildByName("simulated-interstitial"), nullptr);
    // 10 steps are a sixth of a second, too short. The second tap comes after 41, past the 30 that
    // make half a second.
    steps(10);
    tap();
    steps(1);
    EXPECT_TRUE(host.cardShown()) << "too early: a child's stray tap does not close it";
    steps(30);
    tap();
    steps(1);
    EXPECT_FALSE(host.cardShown());
    EXPECT_EQ(floor->touches, 0);
}

TEST_F(SimulatedAdsTest, AnInterstitialClosesByItselfAfterFiveSeconds) {
    DesktopHost host(adsOn());
    host.showAdmobInterstitialAdJNI();
    steps(301);
    EXPECT_FALSE(host.cardShown());
}

}  // namespace
