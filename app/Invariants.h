// What must hold after every event of the fast-fingers monkey, however fast the fingers. Each
// check looks at the running game (the room host, the menu's buttons, the rooms' statics, the
// game state, the host's last report) and either does not apply to the screen as it stands,
// holds, or is broken, with a line that says what it saw.
//
//   screen-doors     the screen changes only through its doors (app/ScreenDoors.h); the logo
//                    hands over to the title on its own. The title is never reached without a
//                    tap on the home button.
//   one-build        every accepted request builds one room: no second rebuild of the room
//                    host without a touch between the two; after a build, each of the tags
//                    1111 to 1115 is on the host exactly once.
//   outfit           the outfit in the game state changes only through a list tap that
//                    dresses (the room plays "liftbutton.mp3" and the girl wears what the state
//                    says), or through home or restart outside the show stage (back to the
//                    defaults). A list tap during the loading picture that leaves the room
//                    dresses a girl who is gone by the check: then the sound and the fields the
//                    room's lists set are all there is to check.
//   dress-highlight  dress-up: at most one "dressbutton_click" on screen; once the tray stands
//                    still, a highlighted category has a list (tag 100) in the tray, which is
//                    in and shown. Which list is not checked: a press on another category that
//                    slides away opens that list and keeps the earlier highlight, because the
//                    selected look follows only a tap.
//   desk-page        make-up and spa: with no touch down and no action on the page strip, the
//                    strip stands on a whole page (x a multiple of -768 within 0.5).
//   desk-tools       make-up and spa: with no touch down, no tool in the hand or flying home,
//                    no item selected and the strip at rest, no tool on the desk is hidden and
//                    each item's shadow is shown exactly when its item is. Excepted: items
//                    whose hop or delayed shadow still runs, and the spa's items that lie on
//                    the face (the lemon slices and eye masks on the eyes, the nose strip and
//                    the eyelid stickers), whose shadow stays hidden while they are there.
//   folded-menu      a folded menu whose buttons have stopped shows none of the home, sound,
//                    restart or photo buttons.
//   reward-locks     "getfree.png" badges and "RewardLock" locks show only while the host's
//                    last report was "ready".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ScreenDoors.h"
#include "engine/core/Geometry.h"

namespace runner {

namespace invariant {
inline constexpr const char* kDoors = "screen-doors";
inline constexpr const char* kOneBuild = "one-build";
inline constexpr const char* kOutfit = "outfit";
inline constexpr const char* kDressHighlight = "dress-highlight";
inline constexpr const char* kDeskPage = "desk-page";
inline constexpr const char* kDeskTools = "desk-tools";
inline constexpr const char* kFoldedMenu = "folded-menu";
inline constexpr const char* kRewardLocks = "reward-locks";
}  // namespace invariant

// One check's answer. Out of scope: the screen as it stands is not one the check is about.
struct CheckResult {
    enum Kind { OutOfScope, Held, Broken } kind = OutOfScope;
    std::string detail;  // what broke it

    static CheckResult outOfScope() { return {}; }
    static CheckResult held() { return {Held, {}}; }
    static CheckResult broken(std::string detail) { return {Broken, std::move(detail)}; }
};

struct Breach {
    std::string invariant;
    std::string detail;
};

// The checks that need only the game as it stands (app/InvariantStates.cpp).
CheckResult checkHostLayers();
CheckResult checkDressHighlight();
CheckResult checkDeskPage(bool touchDown);
CheckResult checkDeskTools(bool touchDown);
CheckResult checkFoldedMenu();
CheckResult checkRewardLocks();

// The outfit as the game state holds it: earrings, necklace, hair, bouquet, dress, shoes.
struct Outfit {
    int earrings = 0, necklace = 0, hair = 0, bouquet = 0, dress = 0, shoes = 0;
    bool operator==(const Outfit& o) const {
        return earrings == o.earrings && necklace == o.necklace && hair == o.hair &&
               bouquet == o.bouquet && dress == o.dress && shoes == o.shoes;
    }
    bool operator!=(const Outfit& o) const { return !(*this == o); }
    std::string text() const;
};
Outfit currentOutfit();
// What home, and restart outside the show stage, put on.
Outfit defaultOutfit();
// Whether the girl of the open dress-up or make-up room wears what the state says for every
// field that differs between before and after; names the first she does not wear.
bool girlWears(const Outfit& before, const Outfit& after, std::string& notWorn);

// Remembers, from one check to the next, the doors the touches opened, the builds the log
// shows and the outfit, and runs every check. Start it on the running game.
class InvariantWatch {
  public:
    InvariantWatch();

    enum class Phase { Began, Moved, Ended, Cancelled };
    // Before the monkey delivers a touch phase (world point).
    void beforeTouch(int id, Phase phase, engine::Vec2 worldPoint);

    // After every clock step: when the scene, the room host or its house changed, judges the
    // change of screen by the doors open at that step (the check reports it).
    void afterStep();

    // After an event: every invariant in the order of the list above; the first broken one.
    std::optional<Breach> check();

    // Checks that applied and held or broke, in all and per invariant.
    long checks() const;
    const std::map<std::string, long>& checksByInvariant() const { return byInvariant_; }

  private:
    struct Stage {
        const void* scene = nullptr;
        const void* host = nullptr;
        int house = -1;
        bool operator==(const Stage& o) const {
            return scene == o.scene && host == o.host && house == o.house;
        }
    };
    static Stage currentStage();
    void judgeMove();
    void dropOldDoors();
    CheckResult checkDoors();
    CheckResult checkBuilds();
    CheckResult checkOutfit();
    void count(const char* name, const CheckResult& result, std::optional<Breach>& breach);

    std::vector<OpenedDoor> doors_;  // opened and not yet used, newest last
    Place place_;
    Place placeAtLastCheck_;
    bool rebuiltSinceLastCheck_ = false;     // the room host was built since the last check
    std::vector<Door> doorsUsed_;            // since the last check
    std::optional<std::string> doorBreach_;  // the first change without a door since then
    Stage stage_;
    std::vector<size_t> touchMarks_;  // log length at each touch-begin since the last check
    size_t logSeen_ = 0;
    long lastBuildLine_ = -1;  // log index of the last build
    Outfit outfit_;
    size_t soundsSeen_ = 0;
    std::set<int> down_;  // touches down
    std::map<std::string, long> byInvariant_;
};

}  // namespace runner
