// The doors between the screens: the buttons and markers whose touch may change the screen, and
// where each leads. The start button leads from the title to the street, a shop marker from the
// street to its room, the map button from a room to the street, the menu's home button to the
// title and its restart button to a new build of the same house. The logo hands over to the
// title on its own.
//
// The invariant watch asks, before every touch the monkey delivers, which door the touch opens
// in the game as it stands, and admits a change of screen only through a door opened shortly
// before. A button that is folding away is no door: the menu counts as folding while its
// buttons are out but its folded corner button is back.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace runner {

enum class Door { Start, Marker, Map, Home, Restart };

struct OpenedDoor {
    Door door = Door::Start;
    int house = 0;  // where it leads: the street, the marker's room, the house being restarted
    double at = 0;  // game time of the touch
};

// The door a touch at this world point opens, if any. began: a touch-begin (the menu and the
// markers act then), otherwise a touch-end (the start button and the markers act then).
std::optional<OpenedDoor> doorUnder(engine::Vec2 worldPoint, bool began);

const char* doorName(Door door);

// Where the game stands, as far as doors go: the screen under any photo screen, and the room
// host that shows it (a restart or the title's start makes a new one).
struct Place {
    std::string screen;  // "logo", "title", "street", "spa", ... (baseScreenName)
    const void* host = nullptr;
    int house = -1;  // the host's house, or -1 without a host
    bool operator==(const Place& other) const {
        return screen == other.screen && host == other.host && house == other.house;
    }
};
Place currentPlace();

}  // namespace runner
