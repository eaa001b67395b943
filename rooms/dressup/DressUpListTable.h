// The dress-up room's six lists: what each shows, what it dresses and where the choice goes.
#pragma once

#include <vector>

class DressUpMediator;
class GameData;

struct DressUpList {
    // The list type: the child position of its category button in the panel.
    int type;
    int cells;
    // Cell picture, with cell index + 1.
    const char* iconPattern;
    // The girl's node it dresses, and its picture with cell index + 1.
    const char* girlNode;
    const char* picturePattern;
    int (GameData::*getIndex)();
    void (GameData::*setIndex)(int);
};

enum DressUpListType : int {
    LIST_HAIR = 1,
    LIST_EARRING = 3,
    LIST_NECKLACE = 5,
    LIST_DRESS = 7,
    LIST_SHOES = 9,
    LIST_BOUQUET = 11,
};

// The list of that type, or nullptr for any other number.
const DressUpList* dressUpList(int type);
// Every list, in the order of their buttons.
const std::vector<DressUpList>& dressUpLists();

// The lockable cells of a list and the game state's unlock flags for them; both nullptr for
// the lists that have no locks.
struct DressUpLocks {
    const std::vector<int>* cells = nullptr;
    std::vector<bool>* flags = nullptr;
};
DressUpLocks dressUpLocks(DressUpMediator& room, int type);
