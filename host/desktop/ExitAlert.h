// The exit alert the back key asks for: a card with stay (a heart) and leave (a door).
#pragma once

#include <functional>

#include "host/desktop/HostScreen.h"

namespace desktop {

// Named "exit-alert", with the buttons "stay" and "leave".
HostScreen* makeExitAlert(std::function<void()> stay, std::function<void()> leave);

}  // namespace desktop
