// The show stage (house 3): the finished girl in her painted face and the whole outfit, bouquet
// included, with rose petals drifting down, thirty twinkling stars and a partner who waits off
// stage until the menu's partner button calls him.
//
// Touches: a touch on the girl or on the boy (once he is on stage) picks that figure up; it
// follows the finger, and a release within 50 units of where it began (in both axes) turns the
// figure the other way. Every other touch goes to the menu. The stage changes nothing in the
// game state.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "framework/GameDropMediator.h"

class ShowMediator : public GameDropMediator {
  public:
    static ShowMediator* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Set by the room host; the stage builds its own figures and does not use it.
    virtual engine::Node* getReaderUINode() { return readerUINode_.get(); }
    virtual void setReaderUINode(engine::Node* node) { readerUINode_ = node; }

    // Builds the stage: both figures, the face, the outfit, blinking, advertisements, petals
    // and stars.
    void onRun();
    // The girl's eyes close / open.
    void biyan();
    void zhengyan();
    // The boy's eyes close / open (the menu's partner blinking calls these).
    void manbiyan();
    void manzhengyan();
    void addFace();
    void addJewel();
    // Puts picture `pattern` with `number` on the girl's node `nodeName`; "liftbutton.mp3" with
    // sound. `icon` is not used here (nothing lights up on the stage).
    void dressUp(engine::Node* icon, const std::string& nodeName, const char* pattern, int number,
                 bool withSound);
    // Three petals from "huaban1" to "huaban3" of `parent`, drifting down together for 6 s.
    void createFlower(engine::Node* parent);
    // The thirty stars, added to the stage (`parent` is the figure they twinkle around).
    void createStart(engine::Node* parent);

    engine::Vec2 touchStart;
    engine::Vec2 touchLast;
    // The root of "dressup.csb" (z-order 3).
    engine::WeakPtr<engine::Node> girlLayout;
    // The root of "banlang_show_banniang.csb" (z-order 2), hidden until the partner walks on.
    engine::WeakPtr<engine::Node> boyLayout;
    // Each star holds one reference while the stage runs.
    std::vector<engine::RefPtr<engine::Sprite>> stars;

    // The running stage, or empty.
    static engine::WeakPtr<ShowMediator> ShowMediatorInstance;

  protected:
    ShowMediator() = default;

  private:
    engine::WeakPtr<engine::Node> readerUINode_;
};

// Registers house 3 with the room host, and the stage's and the photo screen's links for the
// menu (the partner and the photo button).
void registerShowStage();
