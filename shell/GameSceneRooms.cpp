/*
 * Keeps one factory per house index in a table and one set of menu links, and runs the
 * hand-written registration list before the first access to either.
 */
#include "shell/GameSceneRooms.h"

#include <map>

namespace {
std::map<int, RoomRegistry::Factory>& factories() {
    // A function-local static, so the table exists by the time the first registration writes to
    // it.
    static std::map<int, RoomRegistry::Factory> table;
    return table;
}
}  // namespace

void RoomRegistry::ensureRegistered() {
    static bool done = false;
    if (done) return;
    // Set first: a registration function that looks a house up must not run the list again.
    done = true;
    registerAll();
}

void RoomRegistry::add(int houseIndex, Factory factory) {
    ensureRegistered();
    factories()[houseIndex] = std::move(factory);
}

void RoomRegistry::remove(int houseIndex) {
    ensureRegistered();
    factories().erase(houseIndex);
}

RoomRegistry::Factory RoomRegistry::find(int houseIndex) {
    ensureRegistered();
    auto it = factories().find(houseIndex);
    return it == factories().end() ? Factory() : it->second;
}

RoomLinks& RoomRegistry::links() {
    ensureRegistered();
    static RoomLinks links;
    return links;
}
