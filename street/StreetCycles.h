// The shop titles and lamps light up in turn: three nodes share one cycle of a + b seconds,
// each lit for a seconds, one after the other.
//
//   first:  show, wait a, hide, wait b
//   second: wait a, show, wait a, hide, wait a
//   third:  wait b, show, wait a, hide
//
// Each sequence repeats for ever; the nodes keep their scene-file look until their first show
// or hide. The titles show and hide with VistaMediator::setVisibleIsTrue / setVisibleIsFase,
// the lamps fade with decodeNodeVisibleTrue / decodeNodeVisibleFalse.
#pragma once

#include "engine/scene/Node.h"

class StreetCycles {
  public:
    StreetCycles() = delete;

    using Step = void (*)(engine::Node*);
    enum class Role { First, Second, Third };

    // Runs the role's sequence on node, for ever.
    static void runCycle(engine::Node* node, Role role, float a, float b, Step show, Step hide);

    // Every child of group named first, second or third gets the sequence of that role.
    // groupPath names the group in the log line when a name has no child.
    static void runGroupCycle(engine::Node* group, const char* groupPath, const char* first,
                              const char* second, const char* third, float a, float b, Step show,
                              Step hide, const char* what);
};
