/*
 * Runs the dragging of a tool from desk to face: picking up swaps the tool for an icon under the
 * finger, moving carries the icon along, and letting go either leaves the tool where it was
 * dropped or flies the icon back. The steps share two pieces of state, the drop target node and
 * dragSprite. Both must stay set until an end callback removes the icon and clears the target,
 * because most steps return early when either is missing. Picking up also chooses by tool name
 * what is painted, then hands canvas, source picture and brush radius to DrawImageManager before
 * passing it the first touch.
 */
#include "framework/GameDropMediator.h"

#include <charconv>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameMain.h"
#include "shell/GameScene.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

int GameDropMediator::_curListType = 0;

namespace {

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The girl's layout of the current room, where the painting targets live.
Node* characterNode() {
    GameMain* main = GameMain::gameMainInstance.get();
    return main ? main->getUINode() : nullptr;
}

// A workshop room whose girl's layout did not load (its reader has said why).
bool layoutFailed() {
    // Callers use this to avoid logging a second message for the same failed layout. Without a
    // GameMain it returns false, so they do log then.
    GameMain* main = GameMain::gameMainInstance.get();
    const int house = GameScene::_houseIndex;
    return main && !main->getUINode() &&
           (house == HOUSE_SPA || house == HOUSE_MAKEUP || house == HOUSE_DRESSUP);
}

// Tools whose drag icon is a picture of its own rather than a copy of the tool.
struct DragPicture {
    // Compared with the whole tool name, so the order of the rows does not matter. When hasAnchor
    // is false the anchor field is ignored.
    const char* tool;
    const char* picture;
    bool hasAnchor;
    Vec2 anchor;
};
const DragPicture kDragPictures[] = {
    {"shower1_mask", "_shower1_mask.png", true, {0.85f, 0.4f}},
    {"shower2_mask", "huasa2_mask.png", true, {0.85f, 0.4f}},
    {"lemon1_mask", "_lemon3_mask.png", false, {}},
    {"lemon2_mask", "_lemon3_mask.png", false, {}},
    {"bitiehe_JQ", "_bitie_sqj.png", false, {}},
    {"shuangyanpi_1_JQ", "_shuangyanpitie_sqj.png", false, {}},
    {"shuangyanpi_2_JQ", "_shuangyanpitie_sqj.png", false, {}},
    {"yanmo1_mask", "pouch4_mask1.png", false, {}},
    {"yanmo2_mask", "pouch_4_mask1.png", false, {}},
};

// A turn the drag icon makes when it is picked up.
struct Turn {
    // Seconds, followed by the angle to end at; addDropIcon passes both to RotateTo, so the angle
    // is absolute and not added to the current one.
    float duration;
    float degrees;
};

// Step 2: the working angle of the tool (rotate-to over 0.3 s), first match.
void workingAngle(const std::string& n, std::vector<Turn>& turns, Sprite* icon) {
    // Turns are only collected here, while anchors are set at once. addDropIcon runs the turns
    // after the icon has joined the layer.
    auto turn = [&](float degrees) { turns.push_back({0.3f, degrees}); };
    if (n == "browclipper1_mask") {
        turn(60);
        icon->setAnchorPoint(Vec2(0.84f, 0.5f));
    } else if (contains(n, "lipstick")) {
        turn(-30);
    } else if (n == "haimian_JQ") {
        turn(10);
    } else if (n == "shower1_mask") {
        turn(-20);
    } else if (n == "yanbujinghuashuazi_JQ" || n == "ear_mianqian_JQ") {
        turn(-60);
    } else if (n == "mianbang_JQ" || contains(n, "eyebrow_pencil")) {
        // A brush that is also an eye-shadow brush keeps its angle.
        if (!contains(n, "eye_shadow_brush")) turn(-45);
    } else if (contains(n, "eye_shadow_brush")) {
        // held as it lies
    } else if (n == "acne_needle3_mask" || n == "eyeliner_pencil1") {
        turn(45);
    } else if (contains(n, "browbrush") || contains(n, "blush_brush")) {
        turn(-45);
        // Lasts only for browbrush names: holdingPoint runs next and moves the anchor of a
        // blush_brush to (0.5, 0.2).
        icon->setAnchorPoint(Vec2(0.5f, 0.15f));
    }
}

// Compares whole names because a search by part would find "eye_shadow_brush1" inside
// "eye_shadow_brush10" and give brush 10 the anchor of the first group.
bool isEyeShadowBrush(const std::string& n, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (n == "eye_shadow_brush" + std::to_string(i)) return true;
    return false;
}

// Step 3: where the finger holds the tool (its working tip), first match.
void holdingPoint(const std::string& n, std::vector<Turn>& turns, Sprite* icon) {
    // An anchor set here replaces one set by workingAngle or by the kDragPictures row.
    auto anchor = [&](float x, float y) { icon->setAnchorPoint(Vec2(x, y)); };
    if (n == "acne_needle3_mask") {
        anchor(0.73f, 0.48f);
    } else if (n == "steamer3_mask") {
        anchor(0.5f, 0.15f);
    } else if (n == "brush_mask") {
        anchor(0.45f, 0.13f);
        // The three tools that get a turn in this function match no branch of workingAngle, so an
        // icon never has two rotations competing. Keep that true when adding a tool.
        turns.push_back({0.3f, -45});
    } else if (contains(n, "blush_brush") || contains(n, "lipstick")) {
        anchor(0.5f, 0.2f);
    } else if (isEyeShadowBrush(n, 1, 5)) {
        anchor(1.f, 0.2f);
    } else if (isEyeShadowBrush(n, 6, 10)) {
        anchor(0.5f, 0.f);
    } else if (n == "qudougao_mask") {
        anchor(0.13f, 0.5f);
        turns.push_back({0.2f, -135});
    } else if (n == "brush2_mask") {
        anchor(0.5f, 0.3f);
        turns.push_back({0.3f, -45});
    } else if (n == "spone1_mask" || n == "puff4_mask") {
        anchor(1.f, 0.f);
    }
}

// The make-up tools that paint a layer of the face, by a part of their name.
struct TumoTool {
    // Looked for anywhere in the tool name, and the first matching row wins, so a new prefix must
    // not also occur in the names meant for a later row.
    const char* prefix;
    const char* layer;  // below "face_kongbai_makeup"
    const char* canvas;
    const char* sourcePrefix;  // + number + ".png"
    int radius;
    // Passed to toolNameNumber: true reads the number from everything after the prefix, false from
    // the last one or two characters.
    bool allAfterPrefix;
};
const TumoTool kTumoTools[] = {
    {"eyebrow_pencil", "eyebrows_makeup", "eyebrows_makeup.png", "eyebrows", 10, true},
    {"browbrush", "brow_kongbai", "brow_kongbai.png", "brow", 10, true},
    {"eye_shadow_brush", "eye_shadow_kongbai", "eye_shadow_kongbai.png", "eye_shadow", 20, false},
    {"blush_brush", "blush_kongbai", "blush_kongbai.png", "blush", 30, false},
    {"lipstick", "lipstick_mouth_kongbai", "mouth_makeup.png", "mouth", 15, false},
};

// The layer is looked up below the face node, not in the whole layout. A null result is handled by
// initTumo.
Sprite* faceLayer(const char* layer) {
    Node* face = GameReaderManager::getNodeFromParent(characterNode(), "face_kongbai_makeup");
    return GameReaderManager::getSpriteFromParent(face, layer);
}

}  // namespace

// Gets the colour number out of a tool name. With allAfterPrefix, "browbrush12" gives "12".
// Otherwise a name one character longer than the prefix gives that character, so "lipstick7" gives
// 7, and any other length gives the last two characters, so "lipstick12" gives 12. A name without
// the prefix returns 0 and logs nothing.
int toolNameNumber(const std::string& name, const std::string& prefix, bool allAfterPrefix) {
    size_t at = name.find(prefix);
    if (at == std::string::npos) return 0;
    std::string digits;
    if (allAfterPrefix) {
        digits = name.substr(at + prefix.size());
    } else if (name.size() == prefix.size() + 1) {
        digits = name.substr(at + prefix.size(), 1);
    } else {
        digits = name.size() >= 2 ? name.substr(name.size() - 2) : name;
    }
    int number = 0;
    // Reading stops at the first character that is not a digit, so "3_JQ" still gives 3. An error
    // means there was no number at the start, or one too large for an int.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    if (error != std::errc()) {
        engine::logOnce("GameDropMediator: tool \"" + name + "\" ends in no number after \"" +
                        prefix + "\"; colour 0 is used");
        return 0;
    }
    return number;
}

// Empty steps in the drag: onDropEnd calls onVirtualDropEnd before the icon flies home, and onMove
// calls onMakeMove after the icon has moved.
void GameDropMediator::onVirtualDropEnd(engine::Touch*) {}
void GameDropMediator::onMakeMove(engine::Touch*) {}

// The icon is a child of this node, so touch positions must be converted to this node's space
// before they are given to it.
Vec2 GameDropMediator::toLayer(engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void GameDropMediator::onBegin(engine::Touch* touch) {
    Node* tool = getDropTargetNode();
    if (!tool || !touch) return;
    // The nose-strip box stays on the desk; a strip is taken out of it.
    if (tool->getName() != "bitiehe_JQ") tool->setVisible(false);
    // The icon comes before onMakeBegin, so it already exists when painting starts. The texture
    // argument is not used by addDropIcon.
    addDropIcon(nullptr, toLayer(touch));
    onMakeBegin(touch);
}

void GameDropMediator::onMove(engine::Touch* touch) {
    if (!getDropTargetNode() || !touch) return;
    if (Sprite* icon = dragSprite.get()) icon->setPosition(toLayer(touch));
    onMakeMove(touch);
}

// Ends a drag in one of three ways: paper towels finish at once, ornaments and the dress-up girl
// stay where they were dropped, and everything else flies home first and finishes in
// onEndCallBack.
void GameDropMediator::onEnd(engine::Touch*) {
    Node* tool = getDropTargetNode();
    Sprite* icon = dragSprite.get();
    if (!tool || !icon) return;
    const std::string& n = tool->getName();
    if (n == "PaperTowels") {
        onEndCallBack();
        return;
    }
    bool staysWhereDropped = contains(n, "yan_shuizuan") || contains(n, "erding") ||
                             contains(n, "erhuan") || contains(n, "zui_shuizuan") ||
                             contains(n, "ershi") || n == "girl_kongbai_dressup";
    if (staysWhereDropped) {
        // The icon and the tool can have different parents, so the drop point goes from this layer
        // to world space and then into the space of the tool's parent.
        Vec2 world = convertToWorldSpace(icon->getPosition());
        Node* parent = tool->getParent();
        tool->setPosition(parent ? parent->convertToNodeSpace(world) : world);
        onEndCallBack();
        return;
    }
    flyDragSpriteHome(&GameDropMediator::onEndCallBack);
    GameOther::arrowRemoveFunc();
}

// Moves the icon to the tool's own place in 0.3 s and then calls done. Target and icon stay set
// during the flight, since done still needs them. If either is missing at the start, nothing moves
// and done is not called.
void GameDropMediator::flyDragSpriteHome(void (GameDropMediator::*done)()) {
    Node* tool = getDropTargetNode();
    Sprite* icon = dragSprite.get();
    if (!tool || !icon) return;
    Node* parent = tool->getParent();
    Vec2 world = parent ? parent->convertToWorldSpace(tool->getPosition()) : tool->getPosition();
    Vec2 home = convertToNodeSpace(world);
    // The flight can outlast this object, so the callback holds a weak pointer and does nothing
    // once the object is gone.
    engine::WeakPtr<GameDropMediator> self(this);
    icon->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, home),
                                             engine::CallFunc::create([self, done] {
                                                 if (GameDropMediator* room = self.get())
                                                     (room->*done)();
                                             })));
}

// Can be called when there is no icon; the reference is then just reset.
void GameDropMediator::removeDragSprite() {
    if (Sprite* icon = dragSprite.get()) icon->removeFromParent();
    dragSprite.reset();
}

// Normal end of a drag. The tool is shown again, except for the three names below, which are
// hidden. The target is cleared last because its name and visibility are needed before that.
void GameDropMediator::onEndCallBack() {
    removeDragSprite();
    Node* tool = getDropTargetNode();
    if (tool) {
        const std::string& n = tool->getName();
        bool staysAway =
            n == "guojiangban_quzi_cooking" || n == "guojiangban_cooking" || n == "chabei";
        tool->setVisible(!staysAway);
    }
    setDropTargetNode(nullptr);
}

// Unlike onEndCallBack, leaves the tool's visibility alone, so a tool hidden by onBegin stays
// hidden until something else shows it.
void GameDropMediator::onEndCallBackManural() {
    removeDragSprite();
    setDropTargetNode(nullptr);
}

void GameDropMediator::onDropEnd(engine::Touch* touch) {
    if (!getDropTargetNode() || !dragSprite.get()) return;
    // Runs while target and icon are still set. If it clears either of them, flyDragSpriteHome
    // returns without a flight and onDropEndCallBack is not called.
    onVirtualDropEnd(touch);
    onDropEndBegin();
}

void GameDropMediator::onDropEndBegin() {
    flyDragSpriteHome(&GameDropMediator::onDropEndCallBack);
}

// Shows the tool whatever its name, where onEndCallBack keeps a few hidden.
void GameDropMediator::onDropEndCallBack() {
    removeDragSprite();
    if (Node* tool = getDropTargetNode()) tool->setVisible(true);
    setDropTargetNode(nullptr);
}

bool GameDropMediator::setMenuLayerTouch(MenuLayer* menu, engine::Touch* touch) {
    if (!menu) return false;
    return menu->menuButton(touch, true, true, true);
}

// The point is in the node's own space, as the emitter becomes its child. A null node gives
// neither stars nor sound, while a failed emitter still leaves the sound.
void GameDropMediator::yanhuaParticleEffect(Node* node, Vec2 point) {
    if (!node) return;
    if (engine::ParticleSystem* stars = engine::ParticleSystem::create("cloth_stars.plist")) {
        // Each piece of clothing put on leaves one emitter; it goes once it has burnt out.
        stars->setAutoRemoveOnFinish(true);
        node->addChild(stars);
        stars->setScale(GameOther::getWindowSmallScale());
        stars->setLocalZOrder(100);
        stars->setPosition(point);
    }
    GameSoundManager::getInstance()->playEffect("buttonclothes.mp3");
}

Sprite* GameDropMediator::cloneSprite(Sprite* sprite) {
    return GameOther::cloneSpriteForDrag(sprite);
}

void GameDropMediator::addDropIcon(engine::Texture*, Vec2 point) {
    // Removes an icon left from an earlier drag, so that dragSprite, which holds a single icon,
    // does not lose track of one still on the layer.
    removeDragSprite();
    Node* tool = getDropTargetNode();
    std::string n = tool ? tool->getName() : std::string();

    Sprite* icon = nullptr;
    for (const DragPicture& p : kDragPictures) {
        if (n != p.tool) continue;
        icon = Sprite::create(p.picture);
        if (p.hasAnchor) icon->setAnchorPoint(p.anchor);
        break;
    }
    // Tools without a picture of their own are copied. The cast gives null for a node that is not
    // a sprite, and an empty sprite then stands in so the drag can go on.
    if (!icon) icon = cloneSprite(dynamic_cast<Sprite*>(tool));
    if (!icon) {
        engine::logOnce("GameDropMediator: tool \"" + n +
                        "\" is not a sprite; its drag icon is empty");
        icon = Sprite::create();
    }

    std::vector<Turn> turns;
    // This order matters: both functions may set the anchor, and the later, holdingPoint, has the
    // last word.
    workingAngle(n, turns, icon);
    holdingPoint(n, turns, icon);

    addChild(icon, 1);
    icon->setPosition(point);
    icon->setScale(GameOther::getWindowBigScale());
    icon->setName(n);
    for (const Turn& t : turns) icon->runAction(engine::RotateTo::create(t.duration, t.degrees));
    dragSprite = icon;
}

// Picks what to paint from the tool name; each branch returns, so one tool starts one kind of
// painting. A name that matches nothing is dragged without painting.
void GameDropMediator::onMakeBegin(engine::Touch* touch) {
    Node* tool = getDropTargetNode();
    if (!tool || !touch) return;
    const std::string& n = tool->getName();

    if (n == "spone1_mask" || n == "brush2_mask" || n == "puff3_mask") {
        const char* source = n == "spone1_mask"   ? "mask1.png"
                             : n == "brush2_mask" ? "mask2.png"
                                                  : "mask3.png";
        initMianmo("mianmo_kongbai", "mianmo_kongbai.png", source, DRAWTYPE_COPY, 20, true,
                   "mianmo.mp3", touch);
        return;
    }
    if (n == "shower1_mask" || n == "shower2_mask") {
        // The shower washes the mask off: the canvas blends back towards its own clean file.
        initMianmo("mianmo_kongbai", "mianmo_kongbai.png", "mianmo_kongbai.png", DRAWTYPE_BLEND, 30,
                   false, "penshui.mp3", touch);
        return;
    }
    if (n == "eyeliner_pencil1") {
        int colour = onEyelinerTaken();
        // The colour counts from 0 and the files from 1, so colour 0 uses "eyeliner1.png".
        initTumo(faceLayer("yanxian_makeup"), "yanxian_makeup.png",
                 "eyeliner" + std::to_string(colour + 1) + ".png", DRAWTYPE_COPY, 10, true, touch);
        return;
    }
    for (const TumoTool& t : kTumoTools) {
        if (!contains(n, t.prefix)) continue;
        // For "blush_brush3" the number is 3, so "blush3.png" is painted with radius 30. A name
        // without a readable number gives 0 and asks for "blush0.png".
        int number = toolNameNumber(n, t.prefix, t.allAfterPrefix);
        initTumo(faceLayer(t.layer), t.canvas,
                 std::string(t.sourcePrefix) + std::to_string(number) + ".png", DRAWTYPE_COPY,
                 t.radius, true, touch);
        return;
    }
}

void GameDropMediator::initMianmo(const std::string& nodeName, const std::string& canvas,
                                  const std::string& source, DRAWTYPE mode, int radius,
                                  bool lineFill, const char* sound, engine::Touch* touch) {
    Sprite* sprite = GameReaderManager::getSpriteFromParent(characterNode(), nodeName.c_str());
    if (sprite) {
        DrawImageManager* paint = DrawImageManager::getInstance();
        // The canvas and brush must be set before the first touch is passed on, or that touch
        // would reach the previous tool's setup. The touch is given in the sprite's own space, the
        // space brush areas use.
        paint->setDrawImage(sprite, canvas, source, mode, radius, lineFill);
        paint->onBeganTouch(sprite->convertToNodeSpace(touch->getLocation()));
    } else if (!layoutFailed()) {
        engine::logOnce("GameDropMediator: no sprite \"" + nodeName +
                        "\" in the girl's layout; nothing is painted");
    }
    // The loop sound and the call to RenwuBiyan happen even when the sprite was not found and
    // nothing is painted.
    if (sound) GameSoundManager::getInstance()->playLoopEffect(sound, true);
    if (GameMain* main = GameMain::gameMainInstance.get()) main->RenwuBiyan();
}

// The make-up counterpart of initMianmo: it takes a sprite already looked up, starts no sound,
// does not call RenwuBiyan, and returns early when the sprite is null.
void GameDropMediator::initTumo(Sprite* sprite, const std::string& canvas,
                                const std::string& source, DRAWTYPE mode, int radius, bool lineFill,
                                engine::Touch* touch) {
    if (!sprite) {
        if (!layoutFailed())
            engine::logOnce("GameDropMediator: no face layer for canvas \"" + canvas +
                            "\" in the girl's layout; nothing is painted");
        return;
    }
    DrawImageManager* paint = DrawImageManager::getInstance();
    paint->setDrawImage(sprite, canvas, source, mode, radius, lineFill);
    paint->onBeganTouch(sprite->convertToNodeSpace(touch->getLocation()));
}
