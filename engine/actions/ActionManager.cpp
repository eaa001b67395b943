/*
 * Keeps one entry per target with a list of action slots, and two maps that find the entry from
 * the node or from the action. A removal empties the slot, stops the action and queues its
 * reference in deferred_. tidy() then drops empty slots and entries, and releaseDeferred() gives
 * up the queued references. Both do nothing while update() runs, so its indices and objects stay
 * valid; update() cleans up itself once its loops are over.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    // Releasing may run destructors that call back into the manager: empty it first.
    std::vector<std::unique_ptr<TargetEntry>> entries;
    entries.swap(entries_);
    byTarget_.clear();
    owners_.clear();
    std::vector<Ref*> deferred;
    deferred.swap(deferred_);
    for (auto& entry : entries)
        for (Slot& slot : entry->slots)
            if (slot.action) deferred.push_back(slot.action);
    // Targets go after the actions of their entries, so a node held here still exists while its
    // actions are released.
    for (auto& entry : entries) deferred.push_back(entry->target);
    for (Ref* object : deferred) object->release();
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action) {
        log("ActionManager::addAction: null action for node \"%s\"",
            target ? target->getName().c_str() : "");
        return;
    }
    if (!target) {
        log("ActionManager::addAction: null target for action with tag %d", action->getTag());
        return;
    }
    // owners_ has one entry per action, so an action can sit in one live slot at most. detach()
    // erases it there, which is why a removed action may be added again within the same update.
    if (owners_.count(action)) {
        log("ActionManager::addAction: action with tag %d is already running (node \"%s\"); "
            "ignored",
            action->getTag(), target->getName().c_str());
        return;
    }
    TargetEntry* entry = find(target);
    if (!entry) {
        auto fresh = std::make_unique<TargetEntry>();
        fresh->target = target;
        fresh->paused = paused;
        // Paired with the release that tidy() or tidyAll() queues when the entry goes.
        target->retain();
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        byTarget_[target] = entry;
    }
    action->retain();
    entry->slots.push_back(Slot{action, updating_});
    ++entry->live;
    owners_[action] = entry;
    // Starting comes last: if the start calls back into the manager, the action is already
    // registered and can be found or removed.
    action->startWithTarget(target);
}

// The slot must still hold an action; callers check that. The books are put right before stop(),
// so a call-back from it finds the action gone. Queueing the reference instead of dropping it
// keeps the action alive through stop(), and through its own step() when that is what led here.
void ActionManager::detach(TargetEntry& entry, size_t index) {
    Action* action = entry.slots[index].action;
    entry.slots[index].action = nullptr;
    --entry.live;
    owners_.erase(action);
    deferred_.push_back(action);
    action->stop();
}

void ActionManager::tidy(TargetEntry* entry) {
    // Erasing slots during an update would shift the ones that update() reaches by index.
    if (updating_ || !entry) return;
    auto& slots = entry->slots;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                slots.end());
    if (!slots.empty()) return;
    // The map and the queue are served first, because erasing from entries_ destroys the entry
    // they read from.
    byTarget_.erase(entry->target);
    deferred_.push_back(entry->target);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    entries_.erase(it);
}

void ActionManager::tidyAll() {
    for (auto& entry : entries_) {
        auto& slots = entry->slots;
        slots.erase(
            std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
            slots.end());
        // Actions added during the update just ended become ordinary ones here and take their
        // first step in the next.
        for (Slot& slot : slots) slot.fresh = false;
        if (slots.empty()) {
            byTarget_.erase(entry->target);
            deferred_.push_back(entry->target);
        }
    }
    // Entries are erased in a second pass, since erasing inside the loop above would invalidate
    // its iterators.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->slots.empty(); }),
                   entries_.end());
}

// Loops because a destructor run by one batch may remove more actions and so queue another batch.
void ActionManager::releaseDeferred() {
    if (updating_) return;
    // A release may destroy an object whose destructor calls back in: take the batch first.
    while (!deferred_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(deferred_);
        for (Ref* object : batch) object->release();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        if (entry->slots[i].action) detach(*entry, i);
    tidy(entry);
    releaseDeferred();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Only the address is looked up, so an action the manager does not run is ignored without
    // being touched.
    auto it = owners_.find(action);
    if (it == owners_.end()) return;
    TargetEntry* entry = it->second;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        if (entry->slots[i].action == action) {
            detach(*entry, i);
            break;
        }
    tidy(entry);
    releaseDeferred();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        log("ActionManager::removeActionByTag: the invalid tag %d matches nothing", tag);
        return;
    }
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action && action->getTag() == tag) {
            detach(*entry, i);
            break;
        }
    }
    tidy(entry);
    releaseDeferred();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        log("ActionManager::removeAllActionsByTag: the invalid tag %d matches nothing", tag);
        return;
    }
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        // detach() empties the slot but does not erase it, so i still points to the right place
        // for the next turn.
        if (action && action->getTag() == tag) detach(*entry, i);
    }
    tidy(entry);
    releaseDeferred();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) {
        log("ActionManager::getActionByTag: the invalid tag %d matches nothing", tag);
        return nullptr;
    }
    const TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    // Slots emptied during an update are still in the list, hence the null test. The caller gets
    // no reference of its own and must retain the action to keep it past its end.
    for (const Slot& slot : entry->slots)
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    // The slot count would be too high during an update: with three slots, one of them emptied,
    // live is 2.
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // A node without actions has no entry, so the pause is not remembered; a later addAction()
    // goes by its own flag.
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    if (updating_) {
        log("ActionManager::update: called from inside an update; ignored");
        return;
    }
    updating_ = true;
    // Indices, not iterators: call-backs may append entries and slots (they are fresh and
    // skipped), and removals only empty slots until the update is over.
    for (size_t e = 0; e < entries_.size(); ++e) {
        // The pointer stays good when a call-back makes entries_ grow, because the entries
        // themselves live on the heap.
        TargetEntry* entry = entries_[e].get();
        // paused is tested before each slot, so a call-back that pauses its own target holds back
        // the slots after it in this same update.
        for (size_t i = 0; i < entry->slots.size() && !entry->paused; ++i) {
            Action* action = entry->slots[i].action;
            if (!action || entry->slots[i].fresh) continue;
            action->step(dt);
            // The step may have removed it (and even added it again in a new slot).
            if (entry->slots[i].action == action && action->isDone()) detach(*entry, i);
        }
    }
    // The flag must fall before releaseDeferred(), which would otherwise return at once. tidyAll()
    // goes in between because it queues the targets of emptied entries.
    updating_ = false;
    tidyAll();
    releaseDeferred();
}

}  // namespace engine
