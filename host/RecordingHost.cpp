/*
 * Turns each host call into an Entry through record(), which stamps the time and appends to
 * entries_; count() and toJson() read that list back. getSDPictures() does real work besides: it
 * makes the folder and numbers the picture paths.
 */
#include "host/RecordingHost.h"

#include <filesystem>

#include "engine/app/Director.h"
#include "engine/core/Log.h"

RecordingHost::RecordingHost(std::string pictureFolder) : folder_(std::move(pictureFolder)) {
    // The director is looked up at each call, not captured, so a recorder may outlive it; entries
    // made without a director get time 0.
    clock_ = [] {
        engine::Director* director = engine::Director::getInstanceIfAlive();
        return director ? director->getTotalTime() : 0.0;
    };
}

// The reference points into entries_, so the next record() or clearEntries() may invalidate it;
// use it at once, as getSDPictures() does.
RecordingHost::Entry& RecordingHost::record(const char* hostClass, const char* method) {
    Entry e;
    e.t = clock_ ? clock_() : 0.0;
    e.hostClass = hostClass;
    e.method = method;
    entries_.push_back(std::move(e));
    return entries_.back();
}

void RecordingHost::showAdmobJNI() {
    record(kHostUtilityClass, "showAdmobJNI");
}
void RecordingHost::hideAdmobJNI() {
    record(kHostUtilityClass, "hideAdmobJNI");
}
void RecordingHost::showChartBoostJNI() {
    record(kHostUtilityClass, "showChartBoostJNI");
}
void RecordingHost::showAdmobInterstitialAdJNI() {
    record(kHostUtilityClass, "showAdmobInterstitialAdJNI");
}
void RecordingHost::showMessage() {
    record(kHostUtilityClass, "showMessage");
}
void RecordingHost::savePrintScreen() {
    record(kHostUtilityClass, "savePrintScreen");
}
void RecordingHost::sharePrintScreen() {
    record(kHostUtilityClass, "sharePrintScreen");
}
void RecordingHost::sendEmailPrintScreen() {
    record(kHostUtilityClass, "sendEmailPrintScreen");
}
void RecordingHost::showCBRewardJNI() {
    record(kHostActivityClass, "showCBRewardJNI");
}

std::string RecordingHost::getSDPictures() {
    std::filesystem::path folder = folder_.empty() ? std::string(".") : folder_;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing: it is logged, and the path is still
    // handed out and recorded.
    std::filesystem::create_directories(folder, ec);
    if (ec) engine::log("getSDPictures: cannot make %s: %s", folder.c_str(), ec.message().c_str());
    // clearEntries() leaves pictures_ alone, so after two calls and a clear the next path still
    // ends in photo-3.png.
    std::string path = (folder / ("photo-" + std::to_string(++pictures_) + ".png")).string();
    record(kHostUtilityClass, "getSDPictures").result = path;
    return path;
}

size_t RecordingHost::count(const std::string& method) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Entry& e : entries_) n += e.method == method;
    return n;
}

nlohmann::json RecordingHost::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries_) {
        nlohmann::json j = {
            {"t", e.t}, {"class", e.hostClass}, {"method", e.method}, {"args", e.args}};
        if (e.method == "getSDPictures") j["result"] = e.result;
        list.push_back(std::move(j));
    }
    return list;
}
