// An entry of a room's icon list: its 0-based number in the list and the room that owns it.
// A tap on it goes to the room that is open: the make-up room first, then the dress-up room.
#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "framework/ListIconMediator.h"

class GameListIconMediator : public ListIconMediator {
  public:
    // A new entry laid out around a copy of `sprite` (ListIconMediator::addFileName), numbered
    // `index`, with the extra reference its list gives back when it leaves the stage.
    static GameListIconMediator* initSprite(int index, engine::Sprite* sprite,
                                            const std::string& badgeFile,
                                            const std::string& topFile,
                                            const std::string& plateFile);
    static GameListIconMediator* create();

    virtual int getnum() { return num_; }
    virtual void setnum(int number) { num_ = number; }
    // The room that owns the list; stored only.
    virtual engine::Node* getparentNode() { return parentNode_.get(); }
    virtual void setparentNode(engine::Node* node) { parentNode_ = node; }

    void onBeginTouch(engine::Touch* touch) override;
    void onMoveTouch(engine::Touch* touch) override;
    void onEndTouch(engine::Touch* touch) override;
    // Hands the item picture (tag 111) and the number to the open room.
    void onClick() override;

    // How a tap reaches a room: each room's registration installs its handler, which answers
    // false (and does nothing) while its room is not open. Asked in this order.
    using ListClickHandler = std::function<bool(engine::Node* icon, int number)>;
    static ListClickHandler makeUpListClick;
    static ListClickHandler dressUpListClick;

  protected:
    GameListIconMediator() = default;

  private:
    int num_ = 0;
    engine::WeakPtr<engine::Node> parentNode_;
};
