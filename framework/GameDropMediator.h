// The base of the workshop rooms: the part of dragging a tool that is the same everywhere.
//
// The room decides which tool a touch picks (the click target) and when it is dragged (the
// drop target), then calls, from its touch handlers:
//   onBegin(touch)      hides the tool (the nose-strip box "bitiehe_JQ" stays), puts the drag
//                       icon under the finger and starts painting for painting tools;
//   onMove(touch)       moves the drag icon;
//   onEnd(touch)        a release without a drop: jewellery stays where it was let go,
//                       "PaperTowels" ends at once, every other tool flies home in 0.3 s;
//   onDropEnd(touch)    the tool reached its place: onVirtualDropEnd, then the 0.3 s flight;
//   onEndCallBack()     ends a use now (the tool shows again; a few names stay hidden);
//   onEndCallBackManural()  ends it without touching the tool's visibility.
// The drop target is cleared when a use ends. Rooms refuse new tool touches while a click or
// drop target is set, so a touch during the flight home is ignored.
//
// Painting targets are looked up below the girl's layout that the main holder loaded
// (GameMain::gameMainInstance). Main thread only.
#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "framework/DrawImageManager.h"
#include "framework/GameMediator.h"

class MenuLayer;

class GameDropMediator : public GameMediator {
  public:
    // Not owning; both start empty.
    virtual engine::Node* getClickTargetNode() { return clickTargetNode_.get(); }
    virtual void setClickTargetNode(engine::Node* node) { clickTargetNode_ = node; }
    virtual engine::Node* getDropTargetNode() { return dropTargetNode_.get(); }
    virtual void setDropTargetNode(engine::Node* node) { dropTargetNode_ = node; }
    // The room's page count; only stored here.
    virtual int getPageMaxNum() { return pageMaxNum_; }
    virtual void setPageMaxNum(int count) { pageMaxNum_ = count; }
    // Called by onDropEnd before the flight home; the facial spa stops its effects here.
    virtual void onVirtualDropEnd(engine::Touch* touch);

    void onBegin(engine::Touch* touch);
    void onMove(engine::Touch* touch);
    void onEnd(engine::Touch* touch);
    void onDropEnd(engine::Touch* touch);
    void onEndCallBack();
    void onEndCallBackManural();

    // Hands a touch that no tool took to the menu: menuButton(touch, true, true, true). An open
    // menu folds and takes it. Returns the menu's answer (false without a menu).
    bool setMenuLayerTouch(MenuLayer* menu, engine::Touch* touch);
    // Sparkles ("cloth_stars.plist") on node at point, with "buttonclothes.mp3"; the emitter
    // removes itself when it has finished.
    void yanhuaParticleEffect(engine::Node* node, engine::Vec2 point);
    // The copy a drag icon is made of (see GameOther::cloneSpriteForDrag).
    static engine::Sprite* cloneSprite(engine::Sprite* sprite);

    // Replaces the drag icon by one for the drop target's name, at point (in this layer's
    // space). The picture, turn and anchor come from the tool's name; `texture` is not used.
    void addDropIcon(engine::Texture* texture, engine::Vec2 point);
    // Starts the painting engine for a painting tool (by the drop target's name).
    void onMakeBegin(engine::Touch* touch);
    // Called on every onMove after the icon moved; nothing in the base.
    virtual void onMakeMove(engine::Touch* touch);
    // The eyeliner pencil was taken: the make-up room notes it and returns its 0-based
    // eyeliner colour. The base returns 0.
    virtual int onEyelinerTaken() { return 0; }

    // A painting stroke on the sprite named nodeName below the girl's layout, with a looping
    // sound, and the girl closes her eyes.
    void initMianmo(const std::string& nodeName, const std::string& canvas,
                    const std::string& source, DRAWTYPE mode, int radius, bool lineFill,
                    const char* sound, engine::Touch* touch);
    // A painting stroke on a sprite the caller found; no sound, eyes as they are.
    void initTumo(engine::Sprite* sprite, const std::string& canvas, const std::string& source,
                  DRAWTYPE mode, int radius, bool lineFill, engine::Touch* touch);

    // The drag icon while a tool is in the hand or flying home.
    engine::Sprite* getDragSprite() const { return dragSprite.get(); }

    // The kind of list a room has open; -1 once its tray is closed. Shared by the rooms.
    static int _curListType;

  protected:
    GameDropMediator() = default;

    // A child of this layer at z-order 1, owned by the node tree.
    engine::WeakPtr<engine::Sprite> dragSprite;

  private:
    // The flight home of onEnd and onDropEnd: 0.3 s to the tool's place, then `done`.
    void flyDragSpriteHome(void (GameDropMediator::*done)());
    void onDropEndBegin();
    void onDropEndCallBack();
    void removeDragSprite();
    engine::Vec2 toLayer(engine::Touch* touch) const;

    engine::WeakPtr<engine::Node> clickTargetNode_;
    engine::WeakPtr<engine::Node> dropTargetNode_;
    int pageMaxNum_ = 0;
};

// The number that ends a tool's name, for its colour picture: everything after the prefix
// ("eyebrow_pencil12" -> 12) when allAfterPrefix, else the one character after the prefix
// when the name is exactly one longer than it, otherwise the last two characters
// ("eye_shadow_brush10" -> 10). Characters that do not start with a digit read as 0.
int toolNameNumber(const std::string& name, const std::string& prefix, bool allAfterPrefix);
