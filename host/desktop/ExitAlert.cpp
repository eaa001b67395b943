/*
 * Lays out a modal HostScreen with a card in the centre and the two buttons 140 design points to
 * either side, drawn above it.
 */
#include "host/desktop/ExitAlert.h"

namespace desktop {

HostScreen* makeExitAlert(std::function<void()> stay, std::function<void()> leave) {
    HostScreen* screen = HostScreen::create("exit-alert", true);
    screen->addPicture("card", "host_card.png", engine::Vec2(0.f, 0.f));
    screen->addButton("stay", "host_stay.png", engine::Vec2(-140.f, 0.f), std::move(stay));
    screen->addButton("leave", "host_leave.png", engine::Vec2(140.f, 0.f), std::move(leave));
    return screen;
}

}  // namespace desktop
