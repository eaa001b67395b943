// The rooms that the room host can build. Each room's owner adds two lines here: the
// declaration of the room's registration function (defined in the room's own .cpp, see
// shell/GameSceneRooms.h) and its call below. A house without an entry builds its other layers
// and logs that its room is missing.
#include "shell/GameSceneRooms.h"

void registerMakeUpRoom();   // house 0, rooms/makeup
void registerSpaRoom();      // house 1, rooms/spa
void registerDressUpRoom();  // house 2, rooms/dressup
void registerShowStage();    // house 3, rooms/show (and the photo screen)
void registerStreet();       // house 4, street

void RoomRegistry::registerAll() {
    registerMakeUpRoom();
    registerSpaRoom();
    registerDressUpRoom();
    registerShowStage();
    registerStreet();
}
