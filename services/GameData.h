// The game state: what the player has chosen and unlocked, shared by every room. It lives in
// memory only; every launch starts from the defaults.
//
// Node lists: rewardLockSprites, rewardToolNodes and jiejingType do not keep their nodes alive
// (weak handles, empty once the node is gone); rewardBadges and listIcons hold one reference
// per element. makeUpRender holds exactly one reference to the render target while stored:
// setMakeUpRender drops the old one and takes the new one, so callers do no counting of their
// own.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
class RenderTarget;
}

class GameData {
  public:
    static GameData* getInstance();

    virtual engine::RenderTarget* getMakeUpRender();
    virtual void setMakeUpRender(engine::RenderTarget* render);
    virtual int getHairIndex() { return hairIndex; }
    virtual void setHairIndex(int index) { hairIndex = index; }
    virtual int getNecklaceIndex() { return necklaceIndex; }
    virtual void setNecklaceIndex(int index) { necklaceIndex = index; }
    virtual int getearringIndex() { return earringIndex; }
    virtual void setearringIndex(int index) { earringIndex = index; }
    virtual int getDressIndex() { return dressIndex; }
    virtual void setDressIndex(int index) { dressIndex = index; }
    virtual int getShoseIndex() { return shoseIndex; }
    virtual void setShoseIndex(int index) { shoseIndex = index; }
    virtual int getShouPenHuaIndex() { return shouPenHuaIndex; }
    virtual void setShouPenHuaIndex(int index) { shouPenHuaIndex = index; }
    virtual engine::Vec2 getStreetVec2() { return streetVec2; }
    virtual void setStreetVec2(engine::Vec2 position) { streetVec2 = position; }
    virtual engine::Node* getJiejingType() { return jiejingType.get(); }
    virtual void setJiejingType(engine::Node* node) { jiejingType = node; }
    virtual std::vector<bool> gethuazhuangADVector() { return huazhuangADVector; }
    virtual void sethuazhuangADVector(std::vector<bool> flags) { huazhuangADVector = flags; }

    // Every field under its own name, for the headless dump. Nodes appear as
    // {"name", "tag", "picture"} (null once gone), the render target as {"size": [w, h]} or null.
    nlohmann::json toJson() const;

    // Puts every field back to its launch value, as a new launch would find it (tests start
    // each case from here).
    void resetToDefaults();

    engine::RefPtr<engine::RenderTarget> makeUpRender;
    int hairIndex = 5;
    int necklaceIndex = 0;
    int earringIndex = 0;
    int dressIndex = 2;
    int shoseIndex = 12;
    int shouPenHuaIndex = 0;
    engine::Vec2 streetVec2;
    engine::WeakPtr<engine::Node> jiejingType;
    std::vector<engine::WeakPtr<engine::Sprite>> rewardLockSprites;
    std::vector<engine::WeakPtr<engine::Node>> rewardToolNodes;
    std::vector<engine::RefPtr<engine::Sprite>> rewardBadges;
    std::vector<engine::RefPtr<engine::Node>> listIcons;
    std::vector<bool> huazhuangADVector;
    std::vector<bool> hairADVector;
    std::vector<bool> shoseADVector;
    std::vector<bool> dressADVector;

  protected:
    GameData();
    virtual ~GameData();
};
