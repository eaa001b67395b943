// The photo screen: the menu's photo button opens it beside the room host (so it is not in its
// own picture). A dimmed backdrop, a white sheet with the photo of the room on it, and buttons
// to close, to save to the photo album and to send by e-mail; the share button exists but
// stays hidden.
//
// While it is open it takes every touch, so nothing below reacts. The banner is hidden while
// it is open and asked for again 0.5 s after it closes.
//
// Main thread only.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "framework/GameMediator.h"

class PrintScreen : public GameMediator {
  public:
    static PrintScreen* create();

    void onEnter() override;
    void onExit() override;
    // Close, share, save or e-mail, the first button hit; every touch is taken.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key closes the screen, as its close button does; the room below never hears it
    // (it would ask the host for its exit alert).
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Builds the screen and takes the photo.
    void onRun();

    engine::WeakPtr<engine::Sprite> closeButton;  // "print_close.png"
    engine::WeakPtr<engine::Sprite> shareButton;  // "print_facebook.png", hidden
    engine::WeakPtr<engine::Sprite> saveButton;   // "print_photos.png"
    engine::WeakPtr<engine::Sprite> emailButton;  // "print_email.png"

  protected:
    PrintScreen() = default;

  private:
    void close();
};
