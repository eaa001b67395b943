/*
 * Turns a role into an endless show-and-hide sequence and hands the three roles out to a group's
 * named children, all started in the same pass so that they keep step.
 */
#include "street/StreetCycles.h"

#include "engine/actions/Actions.h"
#include "street/StreetNodes.h"

using namespace engine;

void StreetCycles::runCycle(Node* node, Role role, float a, float b, Step show, Step hide) {
    if (!node) return;
    // The call-backs run on the node's own action, which goes with the node.
    auto* on = CallFunc::create([node, show] { show(node); });
    auto* off = CallFunc::create([node, hide] { hide(node); });
    Sequence* cycle = nullptr;
    // With a = 2 and b = 4 the first node is lit from 0 to 2 s, the second from 2 to 4 and the
    // third from 4 to 6. The second's round lasts 3a, so b must be 2a, or it drifts away from the
    // other two.
    switch (role) {
        case Role::First:
            cycle = Sequence::create(on, DelayTime::create(a), off, DelayTime::create(b));
            break;
        case Role::Second:
            cycle = Sequence::create(DelayTime::create(a), on, DelayTime::create(a), off,
                                     DelayTime::create(a));
            break;
        case Role::Third:
            cycle = Sequence::create(DelayTime::create(b), on, DelayTime::create(a), off);
            break;
    }
    node->runAction(RepeatForever::create(cycle));
}

void StreetCycles::runGroupCycle(Node* group, const char* groupPath, const char* first,
                                 const char* second, const char* third, float a, float b, Step show,
                                 Step hide, const char* what) {
    const struct {
        const char* name;
        Role role;
    } roles[] = {{first, Role::First}, {second, Role::Second}, {third, Role::Third}};
    for (const auto& r : roles) {
        StreetNodes::forEachRequiredChild(group, groupPath, r.name, what, [&](Node* node) {
            runCycle(node, r.role, a, b, show, hide);
        });
    }
}
