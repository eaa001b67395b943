// The street: the hub between the rooms, a wide picture of shop fronts that scrolls sideways.
//
// The room host builds it for house 4 (tag 1113) above a background layer that holds the sky
// and the clouds. The street content ("jiejing.csb") is the one cell of a horizontal table view
// that lies on that background layer, so the finger scrolls it and the sky follows at a third
// of the speed. Until the first touch the street drifts left by itself at 50 points per second.
// A tap on one of the four spinning shop markers opens its room after the loading picture; a
// swipe of more than 100 points that began on a marker opens nothing.
//
// The scroll position is kept in the game state at the end of every touch the street claims,
// and a new street starts there.
//
// Everything on the street is brought to life by looping animations on named nodes of its
// scene files (markers, spotlights, balloons, titles, lamps, the poster, ribbons, the figure
// at the make-up shop, clouds, fountains, petals). They are started once, when the table
// places the content, and run until the street goes.
//
// VistaMediator::instance is the street while it is on stage; call-backs that may come late
// (the figure finishing its animation) look at it first.
#pragma once

#include <sys/types.h>

#include "engine/core/RefPtr.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/TableView.h"
#include "framework/GameMediator.h"

class VistaMediator : public GameMediator,
                      public engine::TableViewDelegate,
                      public engine::TableViewDataSource {
  public:
    static VistaMediator* create();
    bool init() override;

    virtual bool getIsAutoStreet() { return isAutoStreet; }
    virtual void setIsAutoStreet(bool on) { isAutoStreet = on; }
    virtual engine::Node* getReaderUINode() { return readerUINode.get(); }
    virtual void setReaderUINode(engine::Node* node) { readerUINode = node; }
    virtual engine::Node* getClickTargetNode() { return clickTargetNode.get(); }
    virtual void setClickTargetNode(engine::Node* node) { clickTargetNode = node; }
    virtual engine::Node* getDropTargetNode() { return dropTargetNode.get(); }
    virtual void setDropTargetNode(engine::Node* node) { dropTargetNode = node; }
    virtual bool getSwallowTouches() { return swallowTouches; }
    virtual void setSwallowTouches(bool on) { swallowTouches = on; }

    // --- the table view's call-backs ---
    // The street claims its marker touches itself; the table's own touch reports, scroll and
    // zoom reports and cell taps are of no use to it.
    void tableCellTouchBegan(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    void tableCellTouchMoved(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    void tableCellTouchEnded(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    // (streetWidth, window height) for every index.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    // The one cell: made once with the content in it, and the shop fronts start then.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    // One cell. The table asks on every scroll, so the sky follows from here.
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // --- stage, touches and keys ---
    // Starts the drift timer, builds the street (run) and registers the listeners.
    void onEnter() override;
    // Stops the drift and empties VistaMediator::instance.
    void onExit() override;
    // Stops the drift for this visit; the menu comes first; a touch on a marker is claimed,
    // any other is left to the table view so that it scrolls.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The back key asks the host for the exit alert.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- the street build, scrolling and shop entry ---
    // The whole street: sky shift, content, width, table view, saved position, fountains,
    // petals and the advertisements.
    void run();
    // The sky's x follows the table container's x at a third, rounded to the pixel.
    void decodeBgMove();
    // The drift step (every 0.1 s until the first touch): 5 points left in 0.1 s unless the
    // street's right end is in view. Every position the container takes on the way is on a
    // whole window pixel (StreetDrift.h), so the street's pictures are not resampled as it
    // drifts; the drift's own course between pixels keeps the 50 points a second exact.
    void autoScrollStreet(float dt);
    // The end of a claimed touch: keeps the scroll position, and a tap (less than 100 points
    // of sideways travel) on a marker opens its room.
    void decodeEnd(engine::Touch* touch);

    // --- shop-front animations, in the order they start ---
    void startShopFronts();
    void decodeMoGu();
    void decodeTwoLight();
    void decodeRotationLight();
    void decodeQiQiu();
    void decodeMaskTitle();
    void decodeMaskLight();
    void decodeMaskFicker();
    void decodeMakeUpTitle();
    void decodeMakeUpLight();
    void decodeMakeUpDengGuangTiao();
    void decodeMakeUpPaiZi();
    void decodeDessUpTile();
    void decodeDessUpLight();
    void decodeDessUpFicker();
    void decodeDessUpDengXiang();
    void decodeShowStart();
    void decodeShowTile();
    void decodePoster();
    void decodePiaoDai();

    // Show and hide of the titles and the poster: shown at full opacity under its siblings;
    // hidden by fading out over 1 s above them.
    static void setVisibleIsTrue(engine::Node* node);
    static void setVisibleIsFase(engine::Node* node);
    // Show and hide of the lamps: fade in or out over 1 s.
    static void decodeNodeVisibleTrue(engine::Node* node);
    static void decodeNodeVisibleFalse(engine::Node* node);

    // The figure finished its animation: it plays again at once, or one time in three after
    // a pause of 2 s.
    void isPlayerAction();

    // --- ambient animations ---
    // The clouds drift right by the sky's width over 50 s and back.
    void startClouds(float skyWidth);
    // Two fountains in the content, whose drops scroll with the street.
    void startFountains();
    // Four petals from the spawn points, falling sideways over 8 s.
    void createFlower();

    // --- for the room host and tests ---
    engine::TableView* getStreetTable() const { return streetTable.get(); }
    float getStreetWidth() const { return streetWidth; }
    engine::Vec2 getTouchBeginPos() const { return touchBeginPos; }
    engine::SkeletonAnimation* getPaiZiSkeleton() const { return paiZiSkeleton.get(); }
    // The sky (the background file's root) the street moves, or nullptr.
    engine::Node* getSkyNode() const { return skyNode.get(); }

    // The street while it is on stage.
    static engine::WeakPtr<VistaMediator> instance;

    // The drift timer's key and the tag of the drift's move on the table container.
    static constexpr const char* kAutoScrollKey = "autoScrollStreet";
    static constexpr int kDriftActionTag = 4401;

  protected:
    VistaMediator() = default;

  private:
    // A group of the content by name, or nullptr with one log line saying what stays still.
    engine::Node* streetGroup(const char* name, const char* what) const;

    bool isAutoStreet = false;
    engine::WeakPtr<engine::TableView> streetTable;
    engine::Vec2 touchBeginPos;
    float streetWidth = 0.f;
    // The content outlives its moves between parents: the street holds it.
    engine::RefPtr<engine::Node> readerUINode;
    engine::WeakPtr<engine::Node> clickTargetNode;
    engine::WeakPtr<engine::Node> dropTargetNode;
    bool swallowTouches = false;
    engine::WeakPtr<engine::SkeletonAnimation> paiZiSkeleton;
    engine::WeakPtr<engine::Node> skyNode;
    // Where the drift would have the container between pixels; it shows this rounded.
    float driftX = 0.f;
};

// Registers the street as the room host's controller for house 4.
void registerStreet();
