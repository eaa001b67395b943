// The invariants that need to remember what happened since the last check: the doors the
// touches opened, the builds in the log, the outfit and the sounds (app/Invariants.h).
#include <algorithm>
#include <cstdio>

#include "app/Invariants.h"
#include "app/ScreenQuery.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/GameOther.h"
#include "services/GameData.h"
#include "shell/GameScene.h"

namespace runner {

namespace {

// A door stays open this long after its touch: the start button turns for 0.5 s before its
// 0.2 s of loading picture; the markers and the map button show theirs for 0.2 s.
constexpr double kDoorSeconds = 2.5;

double now() {
    return engine::Director::getInstance()->getTotalTime();
}

std::string pictureOf(const char* nodeName) {
    engine::Node* node =
        GameOther::seekNodeByName(engine::Director::getInstance()->getRunningScene(), nodeName);
    return node ? node->getPictureName() : std::string("(no node)");
}

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// One outfit field as a room's girl wears it.
struct Worn {
    const char* field;
    int Outfit::*index;
    const char* node;
    const char* pattern;
    const char* none;  // the picture for index 0, or nullptr when 0 is never chosen here
};
const Worn kDressUpGirl[] = {
    {"hair", &Outfit::hair, "hair_dressup", "hair%d_dressup.png", nullptr},
    {"earrings", &Outfit::earrings, "earring_dressup", "earring%d_dressup.png", nullptr},
    {"necklace", &Outfit::necklace, "necklace_dressup", "necklace%d_dressup.png", nullptr},
    {"dress", &Outfit::dress, "dress_dressup", "dress%d_dressup.png", nullptr},
    {"shoes", &Outfit::shoes, "shoes_dressup", "shoes%d_dressup.png", nullptr},
    {"bouquet", &Outfit::bouquet, "penghua_dressup", "penghua%d_dressup.png", nullptr},
};
const Worn kMakeUpGirl[] = {
    {"hair", &Outfit::hair, "hair_makeup", "hair%d_makeup.png", nullptr},
    {"earrings", &Outfit::earrings, "earring_makeup", "earring%d_makeup.png", "touming.png"},
    {"necklace", &Outfit::necklace, "necklace_makeup", "necklace%d_makeup.png", "touming.png"},
};

template <size_t N>
bool wears(const Worn (&girl)[N], const Outfit& before, const Outfit& after, std::string& notWorn) {
    Outfit rest = after;  // what is left once the fields this room dresses are put back
    for (const Worn& w : girl) {
        rest.*w.index = before.*w.index;
        if (before.*w.index == after.*w.index) continue;
        const int n = after.*w.index;
        const std::string expected = n == 0 && w.none ? w.none : numbered(w.pattern, n);
        const std::string shown = pictureOf(w.node);
        if (shown != expected) {
            notWorn = std::string(w.field) + " " + std::to_string(n) + " (\"" + w.node +
                      "\" shows \"" + shown + "\")";
            return false;
        }
    }
    if (rest != before) {
        notWorn = "a field this room has no list for";
        return false;
    }
    return true;
}

}  // namespace

std::string Outfit::text() const {
    char line[128];
    std::snprintf(line, sizeof line,
                  "earrings %d, necklace %d, hair %d, bouquet %d, dress %d, shoes %d", earrings,
                  necklace, hair, bouquet, dress, shoes);
    return line;
}

Outfit currentOutfit() {
    GameData* data = GameData::getInstance();
    Outfit o;
    o.earrings = data->getearringIndex();
    o.necklace = data->getNecklaceIndex();
    o.hair = data->getHairIndex();
    o.bouquet = data->getShouPenHuaIndex();
    o.dress = data->getDressIndex();
    o.shoes = data->getShoseIndex();
    return o;
}

Outfit defaultOutfit() {
    Outfit o;
    o.hair = 5;
    o.dress = 2;
    o.shoes = 12;
    return o;
}

bool girlWears(const Outfit& before, const Outfit& after, std::string& notWorn) {
    const std::string screen = baseScreenName();
    if (screen == "dressup") return wears(kDressUpGirl, before, after, notWorn);
    if (screen == "makeup") return wears(kMakeUpGirl, before, after, notWorn);
    notWorn = "(no room with lists is open)";
    return false;
}

bool onlyFieldsOf(const std::string& room, const Outfit& before, const Outfit& after) {
    Outfit rest = after;
    auto putBack = [&](const auto& girl) {
        for (const Worn& w : girl) rest.*w.index = before.*w.index;
    };
    if (room == "dressup")
        putBack(kDressUpGirl);
    else if (room == "makeup")
        putBack(kMakeUpGirl);
    else
        return false;
    return rest == before;
}

InvariantWatch::InvariantWatch() {
    place_ = currentPlace();
    placeAtLastCheck_ = place_;
    stage_ = currentStage();
    logSeen_ = engine::logLines().size();
    outfit_ = currentOutfit();
    if (engine::RecordingAudio* audio = engine::Audio::get().recording())
        soundsSeen_ = audio->entries().size();
}

void InvariantWatch::beforeTouch(int id, Phase phase, engine::Vec2 at) {
    if (phase == Phase::Began) {
        down_.insert(id);
        touchMarks_.push_back(engine::logLines().size());
    } else if (phase != Phase::Moved) {
        down_.erase(id);
    }
    if (phase == Phase::Moved) return;
    if (auto door = doorUnder(at, phase == Phase::Began)) doors_.push_back(*door);
}

void InvariantWatch::afterStep() {
    const Stage stage = currentStage();
    if (stage == stage_) return;
    stage_ = stage;
    judgeMove();
}

InvariantWatch::Stage InvariantWatch::currentStage() {
    return {engine::Director::getInstance()->getRunningScene(), GameScene::gameScene.get(),
            GameScene::_houseIndex};
}

void InvariantWatch::dropOldDoors() {
    const double t = now();
    doors_.erase(std::remove_if(doors_.begin(), doors_.end(),
                                [t](const OpenedDoor& d) { return t - d.at > kDoorSeconds; }),
                 doors_.end());
}

// Judged at the step the screen changes, so that two changes within one event (the start
// button, then a marker) are each judged with the doors open at their own time.
void InvariantWatch::judgeMove() {
    const Place here = currentPlace();
    if (here.screen == "none" || here.screen == "unknown" || here == place_) return;
    const Place before = place_;
    place_ = here;
    dropOldDoors();

    // Uses the newest open door of this kind that leads here.
    auto through = [&](Door door, int house) {
        for (auto it = doors_.rbegin(); it != doors_.rend(); ++it)
            if (it->door == door && (house < 0 || it->house == house)) {
                doors_.erase(std::next(it).base());
                doorsUsed_.push_back(door);
                return true;
            }
        return false;
    };
    bool ok = false;
    if (before.screen == "logo" && here.screen == "title")
        ok = true;  // the logo's hand-over
    else if (here.screen == "title")
        ok = through(Door::Home, -1);
    else if (here.host && here.host != before.host)
        ok = before.screen == "title"
                 ? here.house == HOUSE_STREET && through(Door::Start, -1)
                 : before.host && here.house == before.house && through(Door::Restart, here.house);
    else if (here.host && here.host == before.host)
        ok = through(Door::Marker, here.house) ||
             (here.house == HOUSE_STREET && through(Door::Map, -1));
    if (ok || doorBreach_) return;

    std::string open;
    for (const OpenedDoor& d : doors_)
        open += std::string(open.empty() ? "" : ", ") + doorName(d.door);
    doorBreach_ =
        "from " + before.screen + " to " + here.screen +
        (before.host && here.host && before.host != here.host ? " (a new room host)" : "") +
        " with no door to it opened (open: " + (open.empty() ? "none" : open) + ")";
}

CheckResult InvariantWatch::checkDoors() {
    judgeMove();  // a change the last step did not show yet
    dropOldDoors();
    if (!doorBreach_) return CheckResult::held();
    CheckResult result = CheckResult::broken(*doorBreach_);
    doorBreach_.reset();
    return result;
}

CheckResult InvariantWatch::checkBuilds() {
    const std::vector<std::string>& lines = engine::logLines();
    if (lines.size() < logSeen_) {  // the log was emptied
        logSeen_ = 0;
        lastBuildLine_ = -1;
        touchMarks_.clear();
    }
    CheckResult result = CheckResult::held();
    rebuiltSinceLastCheck_ = false;
    for (size_t i = logSeen_; i < lines.size() && result.kind != CheckResult::Broken; ++i) {
        if (lines[i].find("replaceLayer 252") == std::string::npos) continue;
        rebuiltSinceLastCheck_ = true;
        const long build = static_cast<long>(i);
        const bool touched =
            lastBuildLine_ < 0 ||
            std::any_of(touchMarks_.begin(), touchMarks_.end(), [&](size_t m) {
                return static_cast<long>(m) > lastBuildLine_ && static_cast<long>(m) <= build;
            });
        if (!touched)
            result = CheckResult::broken("the room host was built again for " +
                                         std::string(houseName(GameScene::_houseIndex)) +
                                         " with no touch since its last build (log lines " +
                                         std::to_string(lastBuildLine_) + " and " +
                                         std::to_string(build) + ")");
        lastBuildLine_ = build;
    }
    logSeen_ = lines.size();
    // Only the newest touch can matter for builds still to come.
    if (touchMarks_.size() > 1) touchMarks_.erase(touchMarks_.begin(), touchMarks_.end() - 1);
    if (result.kind == CheckResult::Broken) return result;
    CheckResult layers = checkHostLayers();
    return layers.kind == CheckResult::Broken ? layers : result;
}

CheckResult InvariantWatch::checkOutfit() {
    bool liftSound = false;
    if (engine::RecordingAudio* audio = engine::Audio::get().recording()) {
        const auto& entries = audio->entries();
        if (entries.size() < soundsSeen_) soundsSeen_ = 0;
        for (size_t i = soundsSeen_; i < entries.size(); ++i)
            liftSound = liftSound || entries[i].file.value_or("") == "liftbutton.mp3";
        soundsSeen_ = entries.size();
    }
    const Outfit now = currentOutfit();
    const Outfit before = outfit_;
    outfit_ = now;
    if (now == before) return CheckResult::held();

    // Home and restart reset it as they are pressed; the screen may follow a step later.
    auto pending = [&](Door door) {
        if (std::find(doorsUsed_.begin(), doorsUsed_.end(), door) != doorsUsed_.end()) return true;
        return std::any_of(doors_.begin(), doors_.end(),
                           [door](const OpenedDoor& d) { return d.door == door; });
    };
    if (now == defaultOutfit() &&
        (pending(Door::Home) || (pending(Door::Restart) && place_.house != HOUSE_SHOW)))
        return CheckResult::held();
    std::string notWorn;
    if (liftSound && girlWears(before, now, notWorn)) return CheckResult::held();
    // A list tap in the 0.2 s of loading picture before the room was rebuilt: the girl went with
    // the room (even when the same room was built again, which leaves the bouquet off), so only
    // the sound and the fields that room's lists set are left to check.
    if (liftSound && (placeAtLastCheck_.screen != place_.screen || rebuiltSinceLastCheck_) &&
        onlyFieldsOf(placeAtLastCheck_.screen, before, now))
        return CheckResult::held();
    return CheckResult::broken("from " + before.text() + " to " + now.text() + " in " +
                               place_.screen + (liftSound ? "" : ", no list tap dressed her") +
                               (notWorn.empty() ? "" : ", the girl does not wear " + notWorn));
}

long InvariantWatch::checks() const {
    long all = 0;
    for (const auto& [name, n] : byInvariant_) all += n;
    return all;
}

void InvariantWatch::count(const char* name, const CheckResult& result,
                           std::optional<Breach>& breach) {
    if (result.kind == CheckResult::OutOfScope) return;
    ++byInvariant_[name];
    if (result.kind == CheckResult::Broken && !breach) breach = Breach{name, result.detail};
}

std::optional<Breach> InvariantWatch::check() {
    const bool touchDown = !down_.empty();
    std::optional<Breach> breach;
    // Every check runs, so that each remembers this event even after a breach.
    count(invariant::kDoors, checkDoors(), breach);
    count(invariant::kOneBuild, checkBuilds(), breach);
    count(invariant::kOutfit, checkOutfit(), breach);
    count(invariant::kDressHighlight, checkDressHighlight(), breach);
    count(invariant::kDeskPage, checkDeskPage(touchDown), breach);
    count(invariant::kDeskTools, checkDeskTools(touchDown), breach);
    count(invariant::kFoldedMenu, checkFoldedMenu(), breach);
    count(invariant::kRewardLocks, checkRewardLocks(), breach);
    placeAtLastCheck_ = place_;
    doorsUsed_.clear();
    return breach;
}

}  // namespace runner
