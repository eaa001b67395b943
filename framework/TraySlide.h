// The tray of choice lists that the make-up and dress-up rooms slide in from the right edge.
//
// It waits beyond the edge at x = outX and comes in by half its width; both moves run as the
// action tagged kTrayMoveTag, so a room can tell that the tray is on its way.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

constexpr int kTrayMoveTag = 99;
constexpr float kTrayMoveSeconds = 0.2f;

// Shows the tray and slides it in from wherever it stands, taking the share of the 0.2 s that
// its distance needs. A tray still on its way out is called back: a list opened during that
// move stays in it, where the move's end would have taken it away.
void slideTrayIn(engine::Node* tray, float outX);

// Slides the tray out by half its width; once there, `arrived` runs (the room takes its list
// away) and the tray is hidden.
void slideTrayOut(engine::Node* tray, std::function<void()> arrived);
