// The host on a computer: the exit alert and the parental gate as real dialogs, screenshots in
// the user's picture folder, e-mail through the desktop's mail program, and advertisements
// that are off unless simulated.
//
// Dialogs come from whoever starts the game (the window front end), through `ask`, so the game
// never talks to the windowing library itself. Without `ask` the exit alert does nothing and
// e-mail is refused (the grown-up question cannot be put).
//
// With simulateAds the host shows where the advertisements would go: a banner strip across
// the top (and reports it as shown), interstitials as a full-screen card that a tap closes,
// and rewarded videos as a five-second card with a progress bar. It reports a rewarded video
// ready two seconds after starting and again three seconds after each video.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "host/HostBridge.h"

class DesktopHost : public HostBridge {
  public:
    // Shows a modal dialog and returns the index of the button pressed, or -1 when it was
    // closed without an answer.
    using AskFunction = std::function<int(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons)>;
    // Runs a program with its arguments (no shell); returns false when it could not start.
    using SpawnFunction = std::function<bool(const std::vector<std::string>& argv)>;

    struct Config {
        bool simulateAds = false;
        // The folder inside the user's picture folder that screenshots go to.
        std::string gameFolder = "Beauty Salon";
        // The picture folder; empty: $XDG_PICTURES_DIR, else `xdg-user-dir PICTURES`, else
        // ~/Pictures.
        std::string picturesDir;
        AskFunction ask;
        // Called when the player confirms leaving the game.
        std::function<void()> quit;
        // Starts xdg-email; empty: posix_spawnp, not waited for.
        SpawnFunction spawn;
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
    const std::string& lastPicturePath() const { return lastPicture_; }

  private:
    enum class Card { Interstitial, Video };
    void showCard(Card kind);
    void closeCard();
    void ensureTicking();
    void tick(float dt);
    void keepOnTop(engine::Node* overlay, int z);
    // Asks the grown-up question; true when it was answered right.
    bool parentalGate();

    Config config_;
    std::string lastPicture_;
    engine::RefPtr<engine::Node> ticker_;
    engine::RefPtr<engine::Node> banner_;
    engine::RefPtr<engine::Node> card_;
    engine::RefPtr<engine::Node> progress_;
    Card cardKind_ = Card::Interstitial;
    float cardTime_ = 0.f;
    float nextRewardIn_ = -1.f;  // seconds until "video ready" is reported; < 0: none pending
    bool offLogged_ = false;
};
