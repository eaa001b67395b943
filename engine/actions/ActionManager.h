// The action manager: steps every running action once per update, grouped by target node.
//
// Ownership: the manager holds one reference to each action it runs and to each target that has
// actions, so a node that runs an action lives until its actions end or are removed (removing a
// node from its parent with cleanup removes them).
//
// Changes during an update are safe. A call-back run by an action may add or remove any action
// on any target, its own action included:
//   - an action removed during an update is stopped at once and not stepped again, even later in
//     the same update; nothing it or its target owns is released before the update ends;
//   - an action added during an update takes its first step on the next update;
//   - every other action is stepped exactly once.
// Queries (counts, getActionByTag) see additions and removals at once.
//
// Pausing: a paused target keeps its actions without stepping them (a node pauses when it leaves
// the running scene and resumes when it enters). The paused flag of addAction applies when the
// target has no actions yet; a target already known keeps its state.
//
// Main thread only. Errors (null actions or targets, an action added twice, the invalid tag) are
// logged and ignored.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it with the target (reading the node's current values).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag, in order of addition.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The first action of the target with the tag, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    // Actions the target has, paused or not, including those added during this update.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every action of every unpaused target by dt seconds; finished actions are stopped and
    // removed.
    void update(float dt);
    size_t totalActionCount() const { return owners_.size(); }

  private:
    struct Slot {
        Action* action = nullptr;  // nullptr once removed during an update
        bool fresh = false;        // added during the current update: not stepped in it
    };
    struct TargetEntry {
        Node* target = nullptr;  // retained while the entry exists
        std::vector<Slot> slots;
        size_t live = 0;
        bool paused = false;
    };

    TargetEntry* find(const Node* target) const;
    // Stops the action in entry.slots[index] and takes it out; its release is deferred.
    void detach(TargetEntry& entry, size_t index);
    // Outside an update: drops removed slots and, when none are left, the entry itself.
    void tidy(TargetEntry* entry);
    // After an update: tidies every entry.
    void tidyAll();
    void releaseDeferred();

    std::vector<std::unique_ptr<TargetEntry>> entries_;  // in order of each target's arrival
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    std::unordered_map<const Action*, TargetEntry*> owners_;
    std::vector<Ref*> deferred_;  // references to drop once the structures are consistent
    bool updating_ = false;
};

}  // namespace engine
