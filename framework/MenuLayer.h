// The small menu in the screen corners of the street and every room.
//
// Top left, the menu button ("anniu3.png" folded, "anniu4.png" unfolded) unfolds home, sound,
// restart and photo. Top right, in the make-up, facial spa and dress-up rooms, the map button
// leads back to the street. On the show stage a button calls the partner on and off
// ("man.png" while he is away, "_man.png" while he is on stage).
//
// The layer hears no touches of its own: the rooms pass their touch-begins to menuButton. The
// buttons are class statics (one menu at a time); each new menu layer empties them, and they
// read empty once their sprite is destroyed. The menu counts as unfolded exactly while
// homeMenuSprite exists (also during the 0.2 s it folds, when its buttons take no touch).
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class MenuLayer : public engine::Layer {
  public:
    static MenuLayer* create();

    // Lays the menu out on its first call (and claims that call); afterwards handles one touch
    // and returns true when a button took it. closeIfOpen: an unfolded menu folds and takes the
    // touch whatever it hit (a folding menu is not open). The layer first moves to
    // GameScene::menuOffY.
    bool menuButton(engine::Touch* touch, bool closeIfOpen, bool withPartner, bool withMap);
    // Folds the menu (the four buttons fly back in 0.2 s and go), and brings the dress-up
    // room's category buttons back in one after the other.
    void closeMenu();
    // The map button: a press, "buttonup.mp3", the make-up room captures the face, then the
    // room host loads the street.
    void backMenuFunc(engine::Node* button);
    // The partner button: a press, "buttonup.mp3", and on the show stage the partner walks on
    // or off (ignored while he walks).
    void _backMenuFunc(engine::Node* button);

    bool isUnfolded() const { return homeMenuSprite.get() != nullptr; }
    // Folding: the four buttons still exist, flying home, and the corner shows "anniu3.png"
    // again. They take no touch then; the menu button unfolds the menu anew.
    bool isFolding() const;
    // Unfolded and not folding: the four buttons answer.
    bool isOpen() const { return isUnfolded() && !isFolding(); }

    // True while the partner walks on or off.
    bool partnerMoving = false;

    static engine::WeakPtr<engine::Sprite> XMenuSprite;        // "anniu3.png"
    static engine::WeakPtr<engine::Sprite> _XMenuSprite;       // "anniu4.png"
    static engine::WeakPtr<engine::Sprite> backMenuSprite;     // "map.png"
    static engine::WeakPtr<engine::Sprite> _backMenuSprite;    // "man.png"
    static engine::WeakPtr<engine::Sprite> manMenuSprite;      // "_man.png"
    static engine::WeakPtr<engine::Sprite> homeMenuSprite;     // "anniu10.png"
    static engine::WeakPtr<engine::Sprite> soundMenuSprite;    // "anniu5.png" on, "anniu6.png" off
    static engine::WeakPtr<engine::Sprite> refreshMenuSprite;  // "anniu7.png"
    static engine::WeakPtr<engine::Sprite> photoMenuSprite;    // "anniu8.png"

  protected:
    // Reads the window size and empties every button static.
    MenuLayer();

  private:
    void layoutMenu(bool withPartner, bool withMap);
    void unfoldMenu();
    // Steps 3 of menuButton: a button of the unfolded menu; true when one took the touch.
    bool unfoldedButtonTouched(engine::Vec2 point);
    void homeButton();
    void soundButton();
    void restartButton();
    void photoButton();
    void partnerWalksOff(engine::Node* boy, engine::Node* figure);
    void partnerWalksOn(engine::Node* boy, engine::Node* figure);

    engine::Size winSize_;
};
