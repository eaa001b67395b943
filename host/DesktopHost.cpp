/*
 * Answers the game's host calls on a desktop by drawing overlays on the running scene and starting
 * outside programs for the picture folder and e-mail. One scheduled tick drives it: it moves the
 * overlays to whatever scene is running, times the advertisement cards and counts down to the next
 * reward report. A picture goes through getSDPictures, which picks and remembers a path, then
 * savePrintScreen or sendEmailPrintScreen, which use that path once the file exists. E-mail runs
 * from the question screen through mailAnswered and the spawn function to mailEnded. The overlay
 * pointers double as state: a null one means that overlay is not up.
 */
#include "host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/GameOther.h"
#include "host/desktop/ExitAlert.h"
#include "host/desktop/ParentalGate.h"
#include "host/desktop/PhotoSigns.h"

// POSIX leaves this declaration to the program; it is passed on so that started programs inherit
// the game's environment.
extern char** environ;

namespace {
constexpr const char* kTickKey = "desktop-host";
// Base of the overlay order: the banner sits at this value, the card at +1, the flying photo at +2
// and the host's own screen at +3, so a question or alert stays above an advertisement.
constexpr int kOverlayZ = 1000000;
// Both the life of a video card and the divisor for its progress bar, so the bar is full just as
// the card closes.
constexpr float kVideoSeconds = 5.f;
constexpr float kFirstRewardAfter = 2.f;
constexpr float kNextRewardAfter = 3.f;
constexpr float kCardClosesAfter = 5.f;
// A tap ending sooner than this is still swallowed by the card but does not close it.
constexpr float kCardTapAfter = 0.5f;

// The pointers borrow the strings in args, so args must outlive the result and stay unchanged
// while it is used.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The exec family finds the end of the arguments by this null entry.
    argv.push_back(nullptr);
    return argv;
}

// Starts a program; its exit status comes back through `exited` on the main thread, either at
// once (wait) or from a small thread that collects it, so no zombie is left behind.
bool spawnProgram(const std::vector<std::string>& args, bool wait, DesktopHost::Exited exited,
                  std::shared_ptr<bool> alive) {
    // With no arguments argv[0] would be the terminating null, leaving no program name to start.
    if (args.empty()) return false;
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, so any nonzero value means
    // nothing was started and `exited` will not be called.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    auto statusOf = [](pid_t child) {
        int status = 0;
        // The status is looked at only once waitpid has returned this child. A program killed by a
        // signal gives -1, which cannot be confused with a real exit code from 0 to 255.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    };
    if (wait) {
        // Here the callback runs before spawnProgram returns, so a caller must have its own state
        // in order before it starts the program.
        exited(statusOf(pid));
        return true;
    }
    // The thread owns copies of all it needs and no pointer of its own to the host. It blocks in
    // waitpid, then hands the result to the main thread, where `alive` tells whether the host
    // still exists.
    std::thread([pid, statusOf, exited = std::move(exited), alive = std::move(alive)] {
        int status = statusOf(pid);
        // The program may end after the game has shut its director down; then there is no main
        // thread queue left and the status is dropped.
        engine::Director* director = engine::Director::getInstanceIfAlive();
        if (!director) return;
        director->runOnMainThread([status, exited, alive] {
            if (*alive) exited(status);
        });
    }).detach();
    return true;
}

// The first line a program prints, or "" when it cannot be run.
std::string firstLineOf(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; both original descriptors are then
    // closed in the child, since the duplicate is all it needs.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading. While it stayed open, read would never
    // report the end of the output and the loop below would hang.
    close(fds[1]);
    std::string out;
    // All output is read, though only the first line is wanted, so the child can neither block on
    // a full pipe nor be killed by writing to a closed one.
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        // Output of a program that failed is discarded, so callers see "" just as when it could
        // not be started.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    // Without a newline find gives npos and the whole text is kept; "/home/u/Pictures\n" loses
    // only its newline.
    return out.substr(0, out.find('\n'));
}

engine::ColorLayer* panel(engine::Color4B color, float w, float h, float x, float y) {
    engine::ColorLayer* layer = engine::ColorLayer::create(color, w, h);
    layer->setPosition(x, y);
    return layer;
}
}  // namespace

DesktopHost::DesktopHost(Config config) : config_(std::move(config)) {
    if (!config_.spawn) {
        // An injected spawn function is kept as it is. The default one captures the flag and the
        // wait setting by value instead of `this`.
        config_.spawn = [wait = config_.waitForMail, alive = alive_](
                            const std::vector<std::string>& argv, Exited exited) {
            return spawnProgram(argv, wait, std::move(exited), alive);
        };
    }
    // std::mt19937 gives the same sequence for the same seed, so a nonzero questionSeed makes the
    // questions repeatable.
    questions_.seed(config_.questionSeed ? config_.questionSeed : std::random_device()());
    if (config_.simulateAds) {
        nextRewardIn_ = kFirstRewardAfter;
        ensureTicking();
    }
}

DesktopHost::~DesktopHost() {
    *alive_ = false;
    // The tick callback captures `this`, so it has to leave the scheduler before the host is gone.
    // The director is looked up without creating it, as it may already have been destroyed.
    if (engine::Director* director = engine::Director::getInstanceIfAlive())
        if (ticker_) director->getScheduler()->unscheduleAllForTarget(ticker_.get());
    if (banner_) banner_->removeFromParentAndCleanup(true);
    if (card_) card_->removeFromParentAndCleanup(true);
    for (engine::RefPtr<engine::Node>* own : {&screen_, &photoSaved_})
        if (*own) (*own)->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- advertisements

void DesktopHost::showAdmobJNI() {
    if (!config_.simulateAds) {
        if (!offLogged_)
            engine::logProgress("advertisements are off (start with --simulate-ads to see them)");
        offLogged_ = true;
        return;
    }
    // A repeated call leaves the strip alone and does not report the banner again.
    if (banner_) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float h = 110.f * GameOther::getWindowSmallScale();
    engine::Node* strip =
        panel(engine::Color4B(30, 30, 40, 235), win.width, h, 0.f, win.height - h);
    strip->setName("simulated-banner");
    strip->addChild(
        panel(engine::Color4B(250, 200, 60, 255), win.width - 16.f, h - 16.f, 8.f, 8.f));
    banner_ = strip;
    ensureTicking();
    keepOnTop(banner_.get(), kOverlayZ);
    // Reported last, so bannerShown() is already true if the game asks from inside the callback.
    HostCallbacks::bannerCallback();
}

void DesktopHost::hideAdmobJNI() {
    if (!banner_) return;
    banner_->removeFromParentAndCleanup(true);
    banner_.reset();
}

void DesktopHost::showChartBoostJNI() {
    if (config_.simulateAds) showCard(Card::Interstitial);
}

void DesktopHost::showAdmobInterstitialAdJNI() {
    if (config_.simulateAds) showCard(Card::Interstitial);
}

void DesktopHost::showCBRewardJNI() {
    if (!config_.simulateAds) {
        engine::log("showCBRewardJNI: no rewarded videos without --simulate-ads");
        return;
    }
    showCard(Card::Video);
}

// Builds the card, puts a touch listener on it, resets the timer and leaves the rest to tick(),
// which fills the bar and closes the card. A request made while a card is up is dropped, not
// queued.
void DesktopHost::showCard(Card kind) {
    if (card_) return;  // one at a time, as on the phone
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* card = panel(engine::Color4B(15, 15, 25, 240), win.width, win.height, 0.f, 0.f);
    card->setName(kind == Card::Video ? "simulated-video" : "simulated-interstitial");
    card->addChild(panel(kind == Card::Video ? engine::Color4B(70, 120, 220, 255)
                                             : engine::Color4B(230, 110, 160, 255),
                         win.width * 0.8f, win.height * 0.6f, win.width * 0.1f, win.height * 0.2f));
    if (kind == Card::Video) {
        float barH = 24.f * GameOther::getWindowSmallScale();
        card->addChild(panel(engine::Color4B(60, 60, 70, 255), win.width * 0.8f, barH,
                             win.width * 0.1f, win.height * 0.12f));
        engine::ColorLayer* bar = panel(engine::Color4B(120, 230, 120, 255), 0.f, barH,
                                        win.width * 0.1f, win.height * 0.12f);
        card->addChild(bar);
        // Kept so that tick() can widen the bar; it starts with width 0. An interstitial has no
        // bar and leaves progress_ null.
        progress_ = bar;
    }

    // The card takes every touch while it is up; an advertisement closes on a tap.
    engine::TouchListener* listener = engine::TouchListener::create();
    // Returning true claims the touch, which is what makes onTouchEnded arrive; a video claims
    // touches too but ignores the tap.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (cardKind_ == Card::Interstitial && cardTime_ >= kCardTapAfter) {
            // Closing removes the card and its listener; leave the dispatch first.
            engine::Director::getInstance()->runOnMainThread([this] { closeCard(); });
        }
    };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, card);

    card_ = card;
    cardKind_ = kind;
    cardTime_ = 0.f;
    ensureTicking();
    keepOnTop(card_.get(), kOverlayZ + 1);
}

// Reached from a tap or from the time limit in tick(). Both can happen for one card, so the second
// call finds card_ null and does nothing.
void DesktopHost::closeCard() {
    if (!card_) return;
    bool video = cardKind_ == Card::Video;
    card_->removeFromParentAndCleanup(true);
    card_.reset();
    progress_.reset();
    // Only a video starts the wait for the next reward; closing an interstitial leaves a countdown
    // that is already running untouched.
    if (video) nextRewardIn_ = kNextRewardAfter;
}

// May be called any number of times: the key and the ticker node together identify one scheduler
// entry, so a second tick per frame, which would double the speed of all timers, is never added.
void DesktopHost::ensureTicking() {
    engine::Director* director = engine::Director::getInstance();
    if (!ticker_) ticker_ = engine::Node::create();
    if (director->getScheduler()->isScheduled(kTickKey, ticker_.get())) return;
    director->getScheduler()->schedule([this](float dt) { tick(dt); }, ticker_.get(), 0.f,
                                       engine::Scheduler::kRepeatForever, 0.f, false, kTickKey);
}

void DesktopHost::keepOnTop(engine::Node* overlay, int z) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Does nothing when the overlay is already in the running scene, so calling it every tick
    // costs little. With no running scene the overlay waits for a later tick.
    if (!overlay || !scene || overlay->getParent() == scene) return;
    // Scenes come and go under the overlays; move them to the new one without stopping them.
    overlay->removeFromParentAndCleanup(false);
    scene->addChild(overlay, z);
}

// Runs the overlays, the card and the reward countdown in that order. A video closed in this tick
// has the same dt taken off its new three seconds.
void DesktopHost::tick(float dt) {
    keepOnTop(banner_.get(), kOverlayZ);
    keepOnTop(card_.get(), kOverlayZ + 1);
    keepOnTop(photoSaved_.get(), kOverlayZ + 2);
    keepOnTop(screen_.get(), kOverlayZ + 3);
    if (card_) {
        cardTime_ += dt;
        if (cardKind_ == Card::Video && progress_) {
            engine::Size win = engine::Director::getInstance()->getWinSize();
            // The fraction is capped at 1, so a long last frame cannot push the bar past its
            // track. After 2.5 of 5 seconds it is 0.5, which on a window 1000 wide gives a bar of
            // 400 out of 800.
            float done = std::min(cardTime_ / kVideoSeconds, 1.f);
            progress_->setContentSize(
                engine::Size(win.width * 0.8f * done, progress_->getContentSize().height));
        }
        float limit = cardKind_ == Card::Video ? kVideoSeconds : kCardClosesAfter;
        if (cardTime_ >= limit) closeCard();
    }
    // Crossing below zero fires the report once, and the negative value then means nothing is
    // pending. From 2.0 with steps of 0.5 the fourth tick reaches 0.0 and the fifth reports.
    if (nextRewardIn_ >= 0.f) {
        nextRewardIn_ -= dt;
        if (nextRewardIn_ < 0.f) HostCallbacks::cacheRewardDone(true, 1);
    }
}

// ---------------------------------------------------------------- alert

std::string DesktopHost::screenShown() const {
    return screen_ ? screen_->getName() : std::string();
}

// Overwrites screen_ without taking an earlier screen out of the scene, so callers first make sure
// that none is up.
void DesktopHost::showScreen(desktop::HostScreen* screen) {
    screen_ = screen;
    ensureTicking();
    keepOnTop(screen_.get(), kOverlayZ + 3);
}

void DesktopHost::closeScreen() {
    if (!screen_) return;
    screen_->removeFromParentAndCleanup(true);
    screen_.reset();
}

void DesktopHost::showMessage() {
    if (screen_) return;  // the back key again while a screen is up
    showScreen(desktop::makeExitAlert(
        [this] {
            engine::logProgress("exit alert: staying in the salon");
            closeScreen();
        },
        [this] {
            engine::logProgress("exit alert: leaving the salon");
            // The alert is taken down before quit runs, so the host holds no screen while the game
            // is leaving; quit may be unset.
            closeScreen();
            if (config_.quit) config_.quit();
        }));
}

// ---------------------------------------------------------------- pictures

std::string DesktopHost::userPicturesDir() {
    // A relative or empty XDG_PICTURES_DIR is ignored and the search goes on.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : ".";
    // xdg-user-dir answers with the home folder itself when no picture folder is set up.
    std::string answer = firstLineOf({"xdg-user-dir", "PICTURES"});
    // Only an absolute answer that differs from the home folder counts. With HOME=/home/u, an
    // answer of /home/u falls through to /home/u/Pictures.
    if (!answer.empty() && answer[0] == '/' &&
        std::filesystem::path(answer).lexically_normal() !=
            std::filesystem::path(homeDir).lexically_normal())
        return answer;
    return (std::filesystem::path(homeDir) / "Pictures").string();
}

std::string DesktopHost::picturePathFor(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "salon-%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = std::filesystem::path(folder) / stamp;
    std::string path = base.string() + ".png";
    // Takes the first free name: if salon-20240305-141502.png and its "-2" exist, the result ends
    // in "-3.png". The name is not reserved; the file appears only when the caller writes it.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = base.string() + "-" + std::to_string(n) + ".png";
    return path;
}

std::string DesktopHost::getSDPictures() {
    std::string root = config_.picturesDir.empty() ? userPicturesDir() : config_.picturesDir;
    std::filesystem::path folder = std::filesystem::path(root) / config_.gameFolder;
    // With an error code create_directories reports failure without throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::log("getSDPictures: cannot make the picture folder %s: %s", folder.c_str(),
                    ec.message().c_str());
        return {};
    }
    // Remembered before the file is written, which is why the later steps check that it exists and
    // do not trust the path alone.
    lastPicture_ = picturePathFor(folder.string(), std::time(nullptr));
    return lastPicture_;
}

void DesktopHost::savePrintScreen() {
    if (lastPicture_.empty()) {
        engine::log("savePrintScreen: no picture has been taken");
    } else if (std::filesystem::exists(lastPicture_)) {
        engine::logProgress("picture saved: %s", lastPicture_.c_str());
        // A second save while the photo still flies starts the flight again.
        if (photoSaved_) photoSaved_->removeFromParentAndCleanup(true);
        // The callback clears photoSaved_ when the flight ends, so tick() stops moving the node
        // from scene to scene.
        photoSaved_ = desktop::makePhotoSaved(lastPicture_, [this] {
            if (photoSaved_) photoSaved_->removeFromParentAndCleanup(true);
            photoSaved_.reset();
        });
        ensureTicking();
        keepOnTop(photoSaved_.get(), kOverlayZ + 2);
    } else {
        engine::log("savePrintScreen: %s was not written", lastPicture_.c_str());
    }
}

void DesktopHost::sharePrintScreen() {
    engine::log("sharing is not offered on this computer; the picture is at %s",
                lastPicture_.empty() ? "(none)" : lastPicture_.c_str());
}

// Needs a written picture and no other screen. It only asks the question; the mail program is
// started from mailAnswered, and closing the question sends nothing.
void DesktopHost::sendEmailPrintScreen() {
    if (lastPicture_.empty() || !std::filesystem::exists(lastPicture_)) {
        engine::log("sendEmailPrintScreen: there is no picture to send");
        return;
    }
    if (screen_) return;  // a second press while the question is up
    showScreen(desktop::makeParentalGate(
        desktop::GateQuestion::draw(questions_), [this](bool right) { mailAnswered(right); },
        [this] {
            engine::log("sendEmailPrintScreen: the grown-up question was closed, no e-mail");
            closeScreen();
        }));
}

void DesktopHost::mailAnswered(bool right) {
    // Must come first: with waitForMail the spawn call below can reach mailEnded before it
    // returns, and that shows its card only when no screen is up.
    closeScreen();
    if (!right) {
        engine::log("sendEmailPrintScreen: the grown-up question was not answered, no e-mail");
        return;
    }
    // Each argument is its own entry and no shell splits them, so the space in a folder such as
    // "Beauty Salon" needs no quoting.
    std::vector<std::string> argv = {"xdg-email", "--subject", "A picture from the beauty salon",
                                     "--attach", lastPicture_};
    if (!config_.spawn(argv, [this](int status) { mailEnded(status); })) {
        engine::log("sendEmailPrintScreen: cannot start xdg-email (is xdg-utils installed?)");
        // A program that never started does not call back, so its failure is reported here, with
        // the same -1 as an abnormal end.
        mailEnded(-1);
    }
}

// Zero ends quietly. A positive status is logged with its number, -1 has no exit code to show, and
// both lead to the card with the picture's path.
void DesktopHost::mailEnded(int status) {
    if (status == 0) return;
    if (status > 0) engine::log("sendEmailPrintScreen: xdg-email ended with status %d", status);
    engine::log("sendEmailPrintScreen: no mail program took the picture; it is at %s",
                lastPicture_.c_str());
    if (screen_) return;  // the card would cover what the player opened meanwhile
    showScreen(desktop::makeNoMailCard(lastPicture_, [this] { closeScreen(); }));
}
