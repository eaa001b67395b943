// The dress-up room (house 2): the girl stands in the middle in her painted face; a column of
// category buttons slides in on the left; pressing one opens a tray on the right with a list
// of hair styles, earrings, necklaces, dresses, shoes or bouquets. Tapping a cell dresses the
// girl and records the choice in the game state, where the show stage reads it. Some hair,
// dress and shoes cells carry a "getfree.png" badge while the host has a rewarded video ready;
// tapping such a cell unlocks it (and asks for the video) instead of dressing her.
//
// The category of a button is its child position in the panel: the "dressbutton" at position
// k opens list k (1 hair, 3 earrings, 5 necklaces, 7 dresses, 9 shoes, 11 bouquets).
//
// Touches: a touch on a category button opens its list at once and makes the button the click
// target until the touch ends; a tap gives it its selected look, an upward swipe picks it up
// as a drag icon that flies back at the end. While the tray is in, touches on the list area
// belong to the list, and the tray's arrow sends the tray out. Touches are refused while a
// click or drop target is set. Everything else goes to the menu.
//
// Main thread only, the host's reward report included.
#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "framework/GameDropMediator.h"

class DressUpMediator : public GameDropMediator {
  public:
    static DressUpMediator* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The girl's layout that the room host's main holder loaded ("dressup.csb").
    virtual engine::Node* getReaderUINode() { return readerUINode_.get(); }
    virtual void setReaderUINode(engine::Node* node) { readerUINode_ = node; }

    // Builds the room: panel, tray, face, outfit, advertisements, blinking, button intro.
    void onRun();
    // Clears the click target and gives the buttons their looks.
    void onInit();
    // The buttons' looks: the pressed one (the click target) shows its selected look.
    void onClick();
    // The make-up capture on her face, when the game state holds one.
    void addFace();
    // The stored hair, earrings, necklace, dress and shoes (not the bouquet).
    void addJewel();
    // Puts picture `pattern` with `number` on the girl's node `nodeName`. With sound:
    // "liftbutton.mp3", and the dress gets the fireworks. `icon`, when given, lights up.
    void dressUp(engine::Node* icon, const std::string& nodeName, const char* pattern, int number,
                 bool withSound);
    // Opens list k in the tray (and moves the tray in).
    void initListContent(int k);
    // A list cell was tapped: unlock a badged cell, otherwise dress the girl.
    void onListClick(engine::Node* icon, int cellIndex);
    // The host has a rewarded video ready: badges on the open hair, dress or shoes list.
    void listRewardIconRefresh();
    void jiaziMoveIn();
    // Sends the tray out; false unless it is in and visible.
    bool jiaziMoveOut(engine::Touch* touch);
    // The "dressbutton" whose list the tray shows (in, or on its way in), else nullptr.
    engine::Node* openCategoryButton() const;
    // Shows or hides the node's shadow (its sibling "_" + name) and returns it.
    engine::Node* decodeYingZi(engine::Node* node, bool visible);
    // The girl's eyes close / open.
    void biyan();
    void zhengyan();

    // Makes the host's reward report reach the open dress-up room too, after what it already
    // does. Idempotent.
    static void installRewardRefresh();

    std::vector<int> lockedHairCells;
    std::vector<int> lockedOutfitCells;
    // The panel's "quyu_dressup": a touch there while the tray is in belongs to the list.
    engine::WeakPtr<engine::Node> listTouchArea;
    engine::Vec2 touchStart;
    bool listSlideHint = false;
    bool trayIn = false;
    // The tray's "5jiantou_dressup".
    engine::WeakPtr<engine::Node> trayArrow;
    // The root of "dressup_ui.csb".
    engine::WeakPtr<engine::Node> buttonPanel;
    // The root of "dressup_jiazi.csb", and its x while it waits beyond the right edge.
    engine::WeakPtr<engine::Node> trayNode;
    float trayOutX = 0.f;
    // A list cell dressed the girl during this visit: later dressing lights the item up.
    bool dressedFromList = false;

    // The running room, or empty.
    static engine::WeakPtr<DressUpMediator> dressupMediatorInstance;

  protected:
    DressUpMediator() = default;

  private:
    void touchEnd(engine::Touch* touch);
    // The tray's "quyu_dressup", where the list (tag 100) lives.
    engine::Node* trayListArea() const;
    void removeList();
    void handToMenu(engine::Touch* touch);

    engine::WeakPtr<engine::Node> readerUINode_;
};

// Registers house 2 with the room host, the panel for the menu and the reward refresh.
void registerDressUpRoom();
