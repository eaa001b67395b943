// One entry of an icon list: a small layer that the list places in a table cell. It hears no
// touches of its own (no listeners are registered when it enters the stage); the list forwards
// the touches of its table to it and calls onClick on a tap.
//
// Layout (addFileName), with P = (Pw, Ph) the item picture's content size:
//   the item picture, a copy of the sprite, at the entry's origin (z 3, tag 111);
//   a badge ("getfree.png", tag 121) near the picture's lower left corner, listed in the game
//   state's rewardBadges; an optional top picture at the top edge; an optional plate under the
//   picture.
//   Size: (Pw + 40, Ph + 50) with no extra pictures, (Pw, Ph) with only a badge, else
//   (Pw x 0.5 + 70, Ph + 50).
// The list puts the entry's origin at its cell's centre, so the picture is centred in the cell.
// Main thread only.
#pragma once

#include <string>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/GameMediator.h"

class ListIconMediator : public GameMediator {
  public:
    // Forwarded by the list for a drag-out over this entry; nothing here.
    virtual void onBeginTouch(engine::Touch* touch);
    virtual void onMoveTouch(engine::Touch* touch);
    virtual void onEndTouch(engine::Touch* touch);
    // A tap on the entry; nothing here.
    virtual void onClick();
    virtual const std::string& getFileName() { return fileName_; }
    virtual void setFileName(const std::string& name) { fileName_ = name; }

    // Lays the entry out around a copy of `sprite` (see the file comment). badgeFile is
    // "getfree.png" for a locked entry or empty; topFile and plateFile are optional pictures.
    void addFileName(engine::Sprite* sprite, const std::string& badgeFile,
                     const std::string& topFile, const std::string& plateFile);

    // The engine's own entry and exit only: an entry registers no listeners.
    void onEnter() override;
    void onExit() override;

    // The extra reference that GameListIconMediator::initSprite takes for the list. The list
    // gives it back when it leaves the stage; giving it back twice does nothing.
    void takeListReference();
    void giveBackListReference();
    bool holdsListReference() const { return listReferenceHeld_; }

  protected:
    ListIconMediator() = default;

  private:
    std::string fileName_;
    bool listReferenceHeld_ = false;
};
