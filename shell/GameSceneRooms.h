// How the rooms plug into the room host and the menu, without the host knowing their classes.
//
// The room host builds the controller of a house (tag 1113) through a factory that the room
// registers under its house index. Each room's owner writes, in the room's own .cpp, one
// registration function, and adds one call to it in shell/Rooms.cpp:
//
//     void registerMakeUpRoom() {
//         RoomRegistry::add(HOUSE_MAKEUP, [](const RoomBuild& build) -> engine::Node* {
//             MakeUpMediator* room = MakeUpMediator::create();
//             if (!room) return nullptr;
//             room->setReaderUINode(build.readerUINode);
//             room->refreshOnEnter = build.isrefresh;
//             return room;
//         });
//         RoomRegistry::links().decodePrintScreenFace = [] { ... };
//     }
//
// The calls are listed by hand in Rooms.cpp (not made from static initialisers) so that every
// room's object file is pulled out of the static game library by a real reference.
//
// The registrations run once, before the first look-up. Main thread only.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

// What the room host hands a room's factory at every build.
struct RoomBuild {
    int houseIndex = 0;
    // The root of the girl's layout that the main holder loaded (empty for houses 3 and 4, or
    // when the file is missing). The room keeps it as its reader UI node.
    engine::Node* readerUINode = nullptr;
    // GameScene::isrefresh at the time of the build; the make-up room and the facial spa use it.
    bool isrefresh = false;
};

// What the menu layer asks of the rooms. Each stays empty until the room that can answer it
// registers, and an empty one is skipped.
struct RoomLinks {
    // The make-up room captures the painted face (MakeUpMediator::decodePrintScreenFace) when
    // the map button leaves it. Called only while house 0 is open.
    std::function<void()> decodePrintScreenFace;
    // The dress-up room's category panel (buttonPanel) while that room exists, else nullptr.
    std::function<engine::Node*()> dressUpButtonPanel;
    // The dress-up room's "dressbutton" whose list the tray shows (in, or on its way in), else
    // nullptr. Its selected look is the one the folding menu brings back.
    std::function<engine::Node*()> dressUpOpenCategory;
    // The show stage's boy figure (boyLayout) while the stage exists, else nullptr.
    std::function<engine::Node*()> showBoyLayout;
    // The show stage's ShowMediator::manbiyan / manzhengyan (the boy's eyes close / open).
    std::function<void()> showManBiyan;
    std::function<void()> showManZhengyan;
    // A new photo screen (PrintScreen::create()), autoreleased, or nullptr.
    std::function<engine::Node*()> createPrintScreen;
};

class RoomRegistry {
  public:
    RoomRegistry() = delete;

    // Builds a house's controller: create(), reader UI node, refresh flag. Returns the
    // autoreleased controller, or nullptr when it could not be made.
    using Factory = std::function<engine::Node*(const RoomBuild&)>;

    // Registers (or replaces) the factory of a house.
    static void add(int houseIndex, Factory factory);
    // Forgets the factory of a house.
    static void remove(int houseIndex);
    // The factory of a house, or an empty function when no room has registered for it.
    static Factory find(int houseIndex);
    // The menu's questions to the rooms.
    static RoomLinks& links();

    // Every room's registration function, in shell/Rooms.cpp.
    static void registerAll();

  private:
    static void ensureRegistered();
};
