// The recording host: does nothing a player would see and writes every call down, stamped
// with the game time, for the headless dump and for tests.
//
// Dump form, one object per call in call order:
//   {"t": 1.5, "class": "org/salon/beauty/HostUtility", "method": "hideAdmobJNI", "args": []}
//   {"t": ..., "class": ..., "method": "getSDPictures", "args": [], "result":
//   "OUT/pictures/photo-1.png"}
//
// "getSDPictures" hands out FOLDER/photo-N.png, N counting from 1 with every call, and makes
// the folder so that the picture can be written there. Banner and reward call-backs never come
// from here: scripts and tests deliver them through HostCallbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/HostBridge.h"

class RecordingHost : public HostBridge {
  public:
    struct Entry {
        double t = 0.0;
        std::string hostClass;
        std::string method;
        std::vector<std::string> args;
        std::string result;  // getSDPictures only
    };
    using Clock = std::function<double()>;

    // pictureFolder is where getSDPictures points (created on first use).
    explicit RecordingHost(std::string pictureFolder);

    // The time stamped on each entry; the director's game time unless replaced.
    void setClock(Clock clock) { clock_ = std::move(clock); }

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

    const std::vector<Entry>& entries() const { return entries_; }
    // How many calls of `method` were made.
    size_t count(const std::string& method) const;
    void clearEntries() { entries_.clear(); }
    const std::string& pictureFolder() const { return folder_; }
    nlohmann::json toJson() const;

  private:
    Entry& record(const char* hostClass, const char* method);

    std::string folder_;
    Clock clock_;
    int pictures_ = 0;
    std::vector<Entry> entries_;
};
