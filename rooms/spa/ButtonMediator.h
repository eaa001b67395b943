// The facial spa (house 1): the girl's face above a desk of tools, five pages wide.
//
// A tool is taken by holding it still for 0.1 s or by pulling it upwards; dragged over the
// face it acts on named layers of the face layout ("mask.csb", the reader UI node); released,
// it flies back to its place on the desk. A tap makes some tools hop as a hint; a tap on a
// bottle lights it up and makes its partner hop.
//
// The room is split by role over several files:
//   ButtonMediator.cpp    creation, start-up, leaving, the back key, face look-ups, particles
//   SpaPages.cpp          the intro slide, the page dots and the page snap
//   SpaTouch.cpp          touch begin/move/end/cancel, the hold timer, taps, hops, shadows
//   SpaDispatch.cpp       the move, release and end tables (tool name -> handler)
//   SpaMaskTools.cpp      masks, shower heads, lemon slices, eye masks, steamer
//   SpaCareTools.cpp      acne, stray brows, freckle powder, powder brush
//   SpaStickerTools.cpp   nose strip and double-eyelid sticker with their blinking guides
//   SpaSwabTools.cpp      ear and lip swabs, and the three tools that paint transparent layers
//
// Touch states live in the base's click and drop targets and in deskReady: touches are refused
// during the 3 s intro, while a tool is in the hand or flying home, and while an item hops.
// Every path out of a touch clears the click target, so the room always takes the next touch.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "framework/GameDropMediator.h"

// The dashed outline that shows where a sticker goes.
enum xuxianKinds : int {
    xuxianBitie = 0,        // "_bitie_xuxian_sqj", the nose strip
    xuxianShuangyanpi = 1,  // "_shuangyanpitie_xuxian_sqj", the double-eyelid sticker
};

class ButtonMediator : public GameDropMediator {
  public:
    ~ButtonMediator() override;
    // The room with an empty reader UI node; nullptr when the layer cannot be initialised.
    static ButtonMediator* create();

    // Start-up (onRun), the refresh request, then the base's entry (touch and key listeners).
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The back key asks the host for its exit alert, at any time.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // The release table: a dragged tool was let go, before its flight home.
    void onVirtualDropEnd(engine::Touch* touch) override;

    // The girl's face layout ("mask.csb"), which the room host hands over.
    virtual engine::Node* getReaderUINode() { return readerUINode_.get(); }
    virtual void setReaderUINode(engine::Node* node) { readerUINode_ = node; }

    // --- flow: start-up, pages, touches ---
    void onRun();
    void onInitPage();
    void decodePageFlag();
    void decodePage(bool movedRight);
    void decodeTouch();
    void decodeTouchTimer(float dt);
    // Shows or hides the item's shadow ("_" + its name, beside it); returns the shadow.
    engine::Node* decodeYingZi(engine::Node* node, bool visible);
    void onEndYingzi(engine::Node* node);
    void decodeClickToJump();
    void onClickToJump(engine::Node* node);
    void onClickToJumpCallBack(engine::Node* node);
    void touchEnd(engine::Touch* touch);
    // The end table, after a touch that was not a tap (index is not used by this room).
    void touchEndFunc(const std::string& name, int index);
    // The move table: the tool in the hand acts at its tip.
    void decodeGameEffect(engine::Touch* touch);
    void setZhiArrowPosition();

    // --- masks, shower, eye covers, steamer ---
    void toolsFuncMianmo(engine::Touch* touch);
    void toolsFuncMianmopentou(engine::Touch* touch);
    void toolsFuncYanmo(engine::Touch* touch, bool eyeMasks);
    void toolsFuncZhenglianqi(engine::Touch* touch);
    void clearMianMo();
    void refreshClear();
    void addBaoShiClearEffect();
    void checkLemonVisible();
    void initParticleEffect();

    // --- skin, brow, nose, eyelid, ear and lip care ---
    void toolsFuncAcne(engine::Touch* touch, bool needle);
    void toolsFuncNiezi(engine::Touch* touch);
    // Plucks at most one stray hair under p; the node argument is not used.
    void decodeZaMei(engine::Vec2 p, engine::Node* node);
    void toolsFuncQuebanFenpu(engine::Touch* touch);
    void toolsFuncFendi(engine::Touch* touch);
    void toolsFuncBitie(engine::Touch* touch);
    void toolsFuncShuangyanpi(engine::Touch* touch);
    void setBiziXuyingVisiable(xuxianKinds kind, bool visible);
    // Shows the node and sets its opacity.
    void setNodeOpcacity(engine::Node* node, int opacity);
    void toolsFuncEarMianbang(engine::Touch* touch);
    void toolsFuncZhi(engine::Touch* touch);
    void toolsFuncRunchungao(engine::Touch* touch);
    void toolsFuncRunfulu(engine::Touch* touch);
    void toolsFuncYanbujinghua(engine::Touch* touch);

    // The running room; empty once it is destroyed.
    static engine::WeakPtr<ButtonMediator> buttonMediatorInstance;
    // The page strip, "page" of "mask_ui.csb"; its children are the five pages.
    static engine::WeakPtr<engine::Node> _node;

    // --- state (the engine's node tree owns every node; these only point at them) ---
    bool pageChanged = false;  // the last page snap moved to another page
    bool deskReady = false;    // the intro slide has ended; the desk takes touches
    engine::WeakPtr<engine::ParticleSystem> sprayParticle;  // shower or spray-puff spray
    engine::WeakPtr<engine::ParticleSystem> powderParticle;
    engine::WeakPtr<engine::ParticleSystem> steamParticle;  // vapour, or a clearing mask's sparkle
    bool showerSprayOn = false;
    bool powderOn = false;
    bool steamOn = false;
    int pageCount = 5;
    engine::Vec2 touchStart;
    engine::Vec2 touchLast;
    engine::Vec2 touchCurrent;
    int pageIndex = 0;  // 0 the first page, -1 the second, ..., -4 the fifth
    engine::WeakPtr<engine::Node> deskNode;
    engine::RefPtr<engine::Touch> currentTouch;  // the hold timer takes the tool with it
    bool touchMoved = false;
    engine::WeakPtr<engine::Node> pageDots;
    bool refreshOnEnter = false;
    bool puffSprayOn = false;
    engine::WeakPtr<engine::Node> eyeCover1;
    engine::WeakPtr<engine::Node> eyeCover2;
    bool eyesCovered = false;

    // The key of the hold timer on this layer.
    static constexpr const char* kHoldTimerKey = "decodeTouchTimer";
    // The tag of the page strip's snap move, stopped when the finger takes the strip again.
    static constexpr int kSnapActionTag = 4101;

  protected:
    ButtonMediator() = default;

  private:
    // The hold timer and the pull-up take the click target into the hand.
    void takeTool(engine::Touch* touch);
    // The topmost item under a world point, last page first ("noclick" skipped), or nullptr.
    engine::Node* itemAt(engine::Vec2 point) const;
    // A direct child of the face layout, or anywhere below it; a missing one is logged once.
    engine::Node* faceChild(const char* name) const;
    engine::Node* faceNode(const char* name) const;
    engine::Node* faceGrandChild(const char* group, const char* name) const;
    // A page of the strip ("page2"), logged once when missing.
    engine::Node* page(const char* name) const;
    // A particle effect by its platform name; nullptr (logged once) when the file fails.
    engine::ParticleSystem* makeParticle(const char* name) const;
    // Adds an effect to this layer at a world point.
    void placeInRoom(engine::ParticleSystem* effect, engine::Vec2 world);
    // The room's menu (tag 1114 of the room host) and its two flags.
    bool menuTakes(engine::Touch* touch);
    void handToMenu(engine::Touch* touch);
    // The girl's eyes.
    void eyesClose();
    void eyesOpen();
    // Paints the mask canvas at a world point.
    void paintMask(engine::Vec2 world);
    // Starts, paints and ends the strokes of the lip balm, sponge and eye-essence brush.
    void beginLayerPainting(engine::Touch* touch);
    void paintLayer(const char* group, const char* layer, engine::Vec2 world);
    void endLayerPainting();
    // The dragged tool's page item width (not the drag icon's), or 0.
    float toolWidth() const;
    // A touch on a sticker box ends without laying a sticker: its guide stops.
    void endGuideTouch(const std::string& name);
    // Plays the star burst and the sound of a removed ear or lip spot.
    void spotRemoved(engine::Node* spot);

    engine::WeakPtr<engine::Node> readerUINode_;
};

// Registers the spa's factory with the room host (house 1).
void registerSpaRoom();
