// The host on a computer: its own screens drawn over the game (the exit alert, the grown-ups'
// question before an e-mail, the saved photo's flight into a folder, the card that shows where
// the photo is when no mail program takes it), screenshots in the user's picture folder, e-mail
// through the desktop's mail program, and advertisements that are off unless simulated.
//
// The screens are the host's overlays on the running scene, in the game's art; the bridge's
// calls stay as they are: showMessage puts the alert up and returns, and leaving is reported
// through Config::quit once the door is tapped.
//
// With simulateAds the host shows where the advertisements would go: a banner strip across
// the top (and reports it as shown), interstitials as a full-screen card that a tap closes,
// and rewarded videos as a five-second card with a progress bar. It reports a rewarded video
// ready two seconds after starting and again three seconds after each video.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "host/HostBridge.h"

namespace desktop {
class HostScreen;
}

class DesktopHost : public HostBridge {
  public:
    // Runs a program with its arguments (no shell); returns false when it could not start.
    // Otherwise `exited` gets its exit status (-1 when it did not exit normally) on the main
    // thread, once it ends.
    using Exited = std::function<void(int status)>;
    using SpawnFunction = std::function<bool(const std::vector<std::string>& argv, Exited exited)>;

    struct Config {
        bool simulateAds = false;
        // The folder inside the user's picture folder that screenshots go to.
        std::string gameFolder = "Beauty Salon";
        // The picture folder; empty: $XDG_PICTURES_DIR, else `xdg-user-dir PICTURES`, else
        // ~/Pictures.
        std::string picturesDir;
        // Called when the player taps the door of the exit alert.
        std::function<void()> quit;
        // Starts xdg-email; empty: posix_spawnp, its end collected by a small thread.
        SpawnFunction spawn;
        // Wait for xdg-email to end before going on, so a headless run sees its answer on the
        // fixed clock; the window never waits (a mail program may stay open).
        bool waitForMail = false;
        // Seeds the grown-ups' questions; 0: a different seed every run.
        unsigned questionSeed = 0;
    };

    explicit DesktopHost(Config config);
    ~DesktopHost() override;

    void showAdmobJNI() override;
    void hideAdmobJNI() override;
    void showChartBoostJNI() override;
    void showAdmobInterstitialAdJNI() override;
    void showMessage() override;
    std::string getSDPictures() override;
    void savePrintScreen() override;
    void sharePrintScreen() override;
    void sendEmailPrintScreen() override;
    void showCBRewardJNI() override;

    // The user's picture folder, as described for Config::picturesDir.
    static std::string userPicturesDir();
    // folder/salon-YYYYMMDD-HHMMSS.png for that local time; "-2", "-3", ... before ".png" when
    // the name is taken.
    static std::string picturePathFor(const std::string& folder, std::time_t when);

    // Simulation state, for tests and the dump.
    bool bannerShown() const { return banner_.get() != nullptr; }
    bool cardShown() const { return card_.get() != nullptr; }
    // The host's own screen up now ("exit-alert", "parental-gate", "no-mail"), or "".
    std::string screenShown() const;
    const std::string& lastPicturePath() const { return lastPicture_; }

  private:
    enum class Card { Interstitial, Video };
    void showCard(Card kind);
    void closeCard();
    void ensureTicking();
    void tick(float dt);
    void keepOnTop(engine::Node* overlay, int z);
    // Puts up one of the host's own screens that take every touch, closing none that is up.
    void showScreen(desktop::HostScreen* screen);
    void closeScreen();
    void mailAnswered(bool right);
    void mailEnded(int status);

    Config config_;
    std::string lastPicture_;
    engine::RefPtr<engine::Node> ticker_;
    engine::RefPtr<engine::Node> banner_;
    engine::RefPtr<engine::Node> card_;
    engine::RefPtr<engine::Node> progress_;
    engine::RefPtr<engine::Node> screen_;  // the alert, the question or the no-mail card
    engine::RefPtr<engine::Node> photoSaved_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for late mail answers
    Card cardKind_ = Card::Interstitial;
    float cardTime_ = 0.f;
    float nextRewardIn_ = -1.f;  // seconds until "video ready" is reported; < 0: none pending
    bool offLogged_ = false;
    std::mt19937 questions_;
};
