// The make-up room (house 0): the girl's face above, a desk below that pages sideways through
// ten screens of pencils, brushes, lipsticks and boxes, and a tray that slides in from the right
// with a list of eyes, eyeliner colours, hair, earrings or necklaces.
//
// A tool is taken by holding it still for 0.1 s or by swiping it upwards; dragged over the
// face it paints its colour into a layer of the face at its tip. A tap makes an item jump (a
// box makes its brush jump, or opens its list). Four eye-shadow brushes and three hair cells
// carry a rewarded-video lock while the host has a video ready; tapping one unlocks it and asks
// for the video. When the map button leaves the room the painted face is captured into the game
// state for the dress-up room and the show stage.
//
// The room's parts live in several files: flow, pages and tray (MakeUpFlow.cpp), touches
// (MakeUpTouch.cpp), tools and the girl's outfit (MakeUpTools.cpp), lists (MakeUpLists.cpp),
// locks and badges (MakeUpRewards.cpp), the face capture (MakeUpCapture.cpp) and the room's
// life and registration (MakeUpMediator.cpp). Names and rules that need no room are in
// MakeUpRules.h.
//
// Node references are weak: the engine's node tree owns the nodes. Main thread only, the host's
// reward report included.
#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "framework/GameDropMediator.h"
#include "rooms/makeup/MakeUpRules.h"

class MakeUpMediator : public GameDropMediator {
  public:
    static MakeUpMediator* create();

    // Entering: clears the per-visit flags, builds the room (onRun), runs refresh() once more
    // when the host asked for it, then installs the listeners.
    void onEnter() override;
    // Leaving: makeupMediatorInstance is emptied.
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The back key asks the host for its exit alert.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // The eyeliner pencil was taken up: noted, and the chosen colour (0-based) is returned.
    int onEyelinerTaken() override;

    // The girl's layout that the room host's main holder loaded ("makeup.csb").
    virtual engine::Node* getReaderUINode() { return readerUINode_.get(); }
    virtual void setReaderUINode(engine::Node* node) { readerUINode_ = node; }

    // --- flow, pages and tray ---
    // Builds the room each time it enters the stage.
    void onRun();
    // The intro: the strip slides from the tenth page to the first in 3 s; then the desk is ready.
    void onInitPage();
    // Makes the page dots on first use and greys the current page's dot.
    void decodePageFlag();
    // Snaps the strip to a page after a drag (movedRight: the finger ended right of its start).
    void decodePage(bool movedRight);
    // The tray slides in (ignored while it moves or is in).
    void jiaziMoveIn();
    // With the tray in: a touch on a box keeps it in (the box becomes the click target); any
    // other touch, or none, sends it out. False when the tray was not in.
    bool jiaziMoveOut(engine::Touch* touch);

    // --- touches ---
    // Starts the 0.1 s hold timer on the click target.
    void decodeTouch();
    void decodeTouchTimer(float dt);
    // Shows or hides the shadow "_" + name of the node (a sibling) and returns it.
    engine::Node* decodeYingZi(engine::Node* node, bool visible);
    void onEndYingzi(engine::Node* node);
    // The hint jump: the node jumps once in place (0.6 s) as the click target.
    void onClickToJump(engine::Node* node);
    void onClickToJumpCallBack();
    void touchEnd(engine::Touch* touch);
    // The tap handler of an item; true when it started a hint jump.
    bool touchEndFunc(const std::string& name);

    // --- tools (painting while a tool is in the hand) ---
    void decodeGameEffect(engine::Touch* touch);
    void toolsFuncYanxian(engine::Touch* touch);
    void toolsFuncYanmei(engine::Touch* touch);
    void toolsFuncJiemao(engine::Touch* touch);
    void toolsFuncYanying(engine::Touch* touch);
    void toolsFuncYanying2(engine::Touch* touch);
    void toolsFuncSaihong(engine::Touch* touch);
    void toolsFuncChuncai(engine::Touch* touch);
    void clearSaihong();
    void clearEye();
    void clearMeimao();
    void cleaMouth();
    // Every make-up layer back to blank.
    void refresh();
    // Puts picture `pattern` formatted with `number` on the layout root's child `name`.
    void dressUp(const std::string& name, const char* pattern, int number, bool withSound);
    // Hair, earrings and necklace from the game state (those not 0).
    void addJewel();

    // --- lists ---
    // Builds list k in the tray and moves the tray in.
    void initListContent(int k);
    // A list cell was tapped: a badged cell unlocks, any other dresses the girl or chooses.
    void onListClick(engine::Node* icon, int cellIndex);

    // --- locks and badges ---
    // Lists the four lockable brushes in the game state.
    static void initRewardNode();
    // Puts locks on the lockable brushes not yet unlocked (while the room is open).
    static void addRewardIcon();
    // Adds badges to the open hair list's locked cells that lack one.
    static void listRewardIconRefresh();
    // The host reported a video ready: addRewardIcon, then listRewardIconRefresh.
    static void onRewardCached();

    // --- capture ---
    // Draws the face with its painted layers into a new render target of the face's size and
    // stores it in the game state (the previous capture is let go).
    void decodePrintScreenFace();

    // The running room, or empty.
    static engine::WeakPtr<MakeUpMediator> makeupMediatorInstance;
    // The page strip ("page" in "makeup_ui.csb").
    static engine::WeakPtr<engine::Node> _node;

    std::vector<int> lockedHairCells;
    // "quyu_zhuomian2_makeup" in the tray; the list is its child with tag 100.
    engine::WeakPtr<engine::Node> trayListArea;
    // The root of "makeup_ui.csb".
    engine::WeakPtr<engine::Node> deskNode;
    engine::Vec2 touchStart;
    engine::Vec2 touchLast;
    engine::Vec2 touchCurrent;
    // The desk page as a non-positive number: 0 the first, -9 the tenth.
    int pageIndex = 0;
    engine::WeakPtr<engine::Node> pageDots;
    int pageCount = 0;
    // The touch of the last touch begin (the hold timer takes the tool with it).
    engine::RefPtr<engine::Touch> currentTouch;
    bool touchMoved = false;
    // The current touch went beyond the tap slop at some point: it is no tap, even where it
    // ends near its start.
    bool touchTravelled = false;
    bool listSlideHint = false;
    bool trayIn = false;
    bool deskReady = false;
    bool pageChanged = false;
    bool eyelinerDragged = false;
    bool refreshOnEnter = false;
    int eyelinerColor = 0;
    // The root of "makeup_ui2.csb", and its x while it waits beyond the right edge.
    engine::WeakPtr<engine::Node> trayNode;
    float trayOutX = 0.f;
    bool swipePicked = false;

  protected:
    MakeUpMediator() = default;

  private:
    // Less than the tap slop from touchStart in both axes.
    bool withinTapSlop(engine::Vec2 point) const;
    // The menu of the room host, with the two flags the host laid it out with.
    bool menuTakes(engine::Touch* touch);
    void handToMenu(engine::Touch* touch);
    // Takes the click target up as the tool in the hand (the hold timer and the upward swipe).
    void takeTool();
    // The item of the desk under the point: the strip, then the pages and their children from
    // the last to the first ("noclick" is skipped), or nullptr.
    engine::Node* itemAt(engine::Vec2 point) const;
    // Hides the node's shadow now and shows it again after `seconds`.
    void hideShadowFor(engine::Node* node, float seconds);
    // Tap on a locked brush: unlock it and ask for the video.
    void unlockTappedBrush(engine::Node* target);
    // A child of page `page` ("page1" ...) of the strip, or nullptr.
    static engine::Node* pageChild(const char* page, const std::string& name);
    // The sibling of `node` with that name on its page, or nullptr.
    static engine::Node* sameParentChild(engine::Node* node, const std::string& name);
    // The make-up layer sprite below the face, or nullptr (logged once).
    engine::Sprite* faceLayer(const char* layer) const;
    // Paints at the tool's tip: the drag icon's point (x - A sx, y + B sy) in the layer's space.
    void paintAtTip(engine::Touch* touch, float a, float b, const char* layer);
    // paintAtTip with the offsets and layer of painting function f.
    void paintWith(makeup::PaintFunction f, engine::Touch* touch);
    // The tray's list (child 100 of the list area) goes.
    void removeList();

    engine::WeakPtr<engine::Node> readerUINode_;
};

// Registers house 0 with the room host, the face capture for the map button, the list taps
// and the host's reward report.
void registerMakeUpRoom();
