/*
 * Keeps the shared state behind one instance, made on the first request and never deleted, and
 * renders that state as JSON. The first request and a later reset run the same function, so both
 * end in the same state. The dump reads nodes through their handles, so a node that has gone is
 * written as null.
 */
#include "services/GameData.h"

#include "engine/render/RenderTarget.h"

namespace {
// Length given to each of the four flag lists on reset.
constexpr size_t kFlagCount = 20;

nlohmann::json nodeJson(const engine::Node* node) {
    if (!node) return nullptr;
    std::string picture = node->getPictureName();
    // Both branches are wrapped as JSON values because the conditional operator needs one common
    // type.
    return {{"name", node->getName()},
            {"tag", node->getTag()},
            {"picture", picture.empty() ? nlohmann::json(nullptr) : nlohmann::json(picture)}};
}

template <class List>
nlohmann::json nodeListJson(const List& list) {
    // Starting from an explicit array makes an empty list print as [] and not as null.
    nlohmann::json out = nlohmann::json::array();
    // Dead handles are kept as null entries, so positions in the output match those in the list.
    for (const auto& handle : list) out.push_back(nodeJson(handle.get()));
    return out;
}
}  // namespace

GameData* GameData::getInstance() {
    static GameData* instance = nullptr;
    if (!instance) {
        instance = new GameData();
        // The field initialisers leave the flag lists empty; this call gives them their length
        // before anyone indexes them.
        instance->resetToDefaults();
    }
    return instance;
}

GameData::GameData() = default;
GameData::~GameData() = default;

engine::RenderTarget* GameData::getMakeUpRender() {
    return makeUpRender.get();
}
void GameData::setMakeUpRender(engine::RenderTarget* render) {
    makeUpRender = render;
}

void GameData::resetToDefaults() {
    makeUpRender.reset();
    hairIndex = 5;
    necklaceIndex = 0;
    earringIndex = 0;
    dressIndex = 2;
    shoseIndex = 12;
    shouPenHuaIndex = 0;
    streetVec2 = engine::Vec2();
    jiejingType.reset();
    rewardLockSprites.clear();
    rewardToolNodes.clear();
    rewardBadges.clear();
    listIcons.clear();
    std::vector<bool> flags(kFlagCount, false);
    sethuazhuangADVector(flags);
    hairADVector = flags;
    shoseADVector = flags;
    dressADVector = flags;
}

nlohmann::json GameData::toJson() const {
    nlohmann::json j;
    nlohmann::json render = nullptr;
    // The inner pair starts with a number and becomes an array, the outer pair starts with a
    // string and becomes an object key: 768 by 1024 gives {"size": [768, 1024]}.
    if (makeUpRender) render = {{"size", {makeUpRender->width(), makeUpRender->height()}}};
    j["makeUpRender"] = render;
    j["hairIndex"] = hairIndex;
    j["necklaceIndex"] = necklaceIndex;
    j["earringIndex"] = earringIndex;
    j["dressIndex"] = dressIndex;
    j["shoseIndex"] = shoseIndex;
    j["shouPenHuaIndex"] = shouPenHuaIndex;
    j["streetVec2"] = {streetVec2.x, streetVec2.y};
    j["jiejingType"] = nodeJson(jiejingType.get());
    j["rewardLockSprites"] = nodeListJson(rewardLockSprites);
    j["rewardToolNodes"] = nodeListJson(rewardToolNodes);
    j["rewardBadges"] = nodeListJson(rewardBadges);
    j["listIcons"] = nodeListJson(listIcons);
    j["huazhuangADVector"] = huazhuangADVector;
    j["hairADVector"] = hairADVector;
    j["shoseADVector"] = shoseADVector;
    j["dressADVector"] = dressADVector;
    return j;
}
