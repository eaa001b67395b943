/*
 * Builds the title screen from three layout files plus stars and petals made in code, and leads on
 * to the room host. init loads the layouts first, because the animation steps look their parts up
 * under startNode and startBgNode; it then starts a repeating petal action and a single star
 * action on the layer. A tap that ends on the start button sets isStarted, spins the button and
 * calls setLoading, which swaps the scene. A part whose layout node is missing is skipped.
 */
#include "shell/StartScene.h"

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "framework/GameOther.h"
#include "services/ADManager.h"
#include "services/GameReaderManager.h"
#include "services/GameSoundManager.h"
#include "shell/GameScene.h"

using namespace engine;

bool StartScene::_isNoStart = false;
bool StartScene::isSound = true;

namespace {

constexpr int kStarCount = 30;
const char* const kPreloadedEffects[] = {
    "mianmo.mp3",        "fenpu.wav",    "tiedongxi.mp3",  "liftbutton.mp3", "penshui.mp3",
    "buttonclothes.mp3", "buttonup.mp3", "takephotos.mp3", "buttonup.mp3",   "jianzi.mp3"};

}  // namespace

Scene* StartScene::createScene(bool isNoStart) {
    // Stored before create(), because init reads it to decide about the banner.
    _isNoStart = isNoStart;
    Scene* scene = Scene::create();
    if (StartScene* layer = StartScene::create()) scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() {
    engine::NewRef<StartScene> layer(new StartScene());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

bool StartScene::init() {
    if (!Layer::init()) return false;
    TextureCache::instance().addImage("getfree.png");
    isStarted = false;
    GameSoundManager::getInstance()->playBgSound("bg_start.mp3");

    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    TouchListener* touches = TouchListener::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touches->onTouchMoved = [](Touch*, Event*) {};
    touches->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    input->addEventListenerWithSceneGraphPriority(touches, this);
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::Back) ADManager::showAlert();
    };
    input->addEventListenerWithSceneGraphPriority(keys, this);

    Node* bg = GameReaderManager::getNodeReaderFile("bg_start.csb", "center", 1);
    if (bg) addChild(bg);
    startBgNode = bg;
    Node* content = GameReaderManager::getNodeReaderFile("start.csb", "center", 0);
    // Order 2 keeps the content above the background and the stars; the front layout at 3 lies
    // above them all.
    if (content) addChild(content, 2);
    startNode = content;
    if (Node* front = GameReaderManager::getNodeReaderFile("bg2_star.csb", "bottom", 0))
        addChild(front, 3);

    initAnimation();
    // The closed-eye pictures start hidden; startBlinking later shows them for 0.1 s at a time.
    for (const char* closed : {"biyan_girl1_start", "biyan_girl2_start"})
        if (Node* n = GameOther::seekNodeByName(startNode, closed)) n->setVisible(false);
    for (const char* effect : kPreloadedEffects) Audio::get().preloadEffect(effect);
    if (_isNoStart) ADManager::hideBanner();

    // Three petals every 0.5 s, each falling for 6 s, make about 36 at a time once the flow is
    // steady.
    runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([this] { createFlower(); }), DelayTime::create(0.5f))));
    runAction(
        Sequence::create(CallFunc::create([this] { createStart(); }), DelayTime::create(0.5f)));
    return true;
}

void StartScene::initAnimation() {
    Node* content = startNode;
    if (!content) return;
    // Puts a girl at fromX and after 0.3 s springs her to toX; her layout height is kept.
    auto slideIn = [](Node* girl, float fromX, float toX) {
        if (!girl) return;
        girl->setPositionX(fromX);
        girl->runAction(Sequence::create(
            DelayTime::create(0.3f),
            EaseElasticOut::create(MoveTo::create(3.f, Vec2(toX, girl->getPositionY())), 0.6f)));
    };
    slideIn(content->getChildByName("girl1_start"), 1000.f, 562.f);
    slideIn(content->getChildByName("girl2_start"), -500.f, 233.f);

    if (Node* title = content->getChildByName("biaoti_start")) {
        // The drop starts 100 above the layout's height but ends at a fixed 915, the upper end of
        // the bobbing that follows.
        Vec2 p = title->getPosition();
        title->setPosition(p.x, p.y + 100.f);
        title->runAction(
            Sequence::create(EaseBackOut::create(MoveTo::create(1.f, Vec2(p.x, 915.f))),
                             CallFunc::create([this] { onTitleRepAction(); })));
    }

    if (Node* button = content->getChildByName("button_start")) {
        // Grows from nothing to scale 1.1 after a 2 s wait. Both later steps hold the button
        // weakly and stop if it is gone.
        button->setScale(0.f);
        button->setVisible(true);
        WeakPtr<Node> weakButton(button);
        button->runAction(Sequence::create(
            DelayTime::create(2.f), ScaleTo::create(0.1f, 1.1f), CallFunc::create([weakButton] {
                Node* b = weakButton;
                if (!b) return;
                // The pulse starts on the next frame, from the scale the pop-up reached.
                b->scheduleOnce(
                    [weakButton](float) {
                        Node* btn = weakButton;
                        if (!btn) return;
                        // s is 1.1 here, so the button swings between 1.1 and 1.2.
                        float s = btn->getScale();
                        btn->runAction(RepeatForever::create(Sequence::create(
                            ScaleTo::create(1.f, s + 0.1f), ScaleTo::create(1.f, s))));
                    },
                    0.f, "pulse");
            })));
    }
    // Periods of 3 and 5 s keep the girls out of step: they blink together only about every 15 s.
    startBlinking("biyan_girl1_start", 3.f);
    startBlinking("biyan_girl2_start", 5.f);
}

// Runs once the drop has ended at 915; each 2 s round goes down to 900 and back, so it repeats
// without a jump.
void StartScene::onTitleRepAction() {
    Node* title = startNode ? startNode->getChildByName("biaoti_start") : nullptr;
    if (!title) return;
    float x = title->getPositionX();
    title->runAction(RepeatForever::create(Sequence::create(MoveTo::create(1.f, Vec2(x, 900.f)),
                                                            MoveTo::create(1.f, Vec2(x, 915.f)))));
}

// The repeating action only launches the blinks, each a separate 0.3 s sequence, so a period
// shorter than that would make them overlap. With 3 s the eyes first close at 3.2 s and open again
// at 3.3 s.
void StartScene::startBlinking(const char* closedEyes, float every) {
    Node* eyes = GameOther::seekNodeByName(startNode, closedEyes);
    if (!eyes) return;
    WeakPtr<Node> weak(eyes);
    auto blink = [weak] {
        if (Node* e = weak)
            e->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(),
                                          DelayTime::create(0.1f), Hide::create()));
    };
    eyes->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(every), CallFunc::create(blink))));
}

void StartScene::createStart() {
    float s = GameOther::getWindowSmallScale();
    // Each star turns back 30 degrees while it grows and forward while it shrinks; half the
    // stars start by shrinking.
    auto twinkle = [s](bool shrinkFirst) {
        auto* grow = Spawn::create(RotateBy::create(0.5f, -30.f), ScaleTo::create(0.5f, 0.3f * s));
        auto* shrink =
            Spawn::create(RotateBy::create(0.5f, 30.f), ScaleTo::create(0.5f, 0.05f * s));
        return RepeatForever::create(shrinkFirst ? Sequence::create(shrink, grow)
                                                 : Sequence::create(grow, shrink));
    };
    for (int i = 0; i < kStarCount; ++i) {
        Sprite* star = Sprite::create("star.png");
        addChild(star);
        // Only the starting size: the first half-second takes the star to 0.3 * s or 0.05 * s, and
        // it then swings between those two.
        star->setScale(s);
        float u = randomUnit(), v = randomUnit();
        star->setPosition(u * s * 768.f, v * s * 1024.f);
        star->setRotation(static_cast<float>(randomInt(0, 359)));
        star->runAction(twinkle(i > 15));
        starSprites.emplace_back(star);
    }
}

// Drops three petals, one for each marker node. They share r and d, so the group keeps its shape:
// it starts 0 to 119 to the right of the markers and drifts 0 to 383 to one side while falling to
// y 0. Marker positions come from the content layout and are used unchanged in the background,
// where the petals live.
void StartScene::createFlower() {
    Node* content = startNode;
    Node* bg = startBgNode;
    if (!content || !bg) return;
    Node* spawns[3] = {content->getChildByName("huaban1"), content->getChildByName("huaban2"),
                       content->getChildByName("huaban3")};
    Sprite* petals[3];
    for (Sprite*& petal : petals) {
        petal = Sprite::create("meiguihua.png");
        bg->addChild(petal);
    }
    long r = lrand48() % 120;
    for (int i = 0; i < 3; ++i)
        if (spawns[i])
            petals[i]->setPosition(spawns[i]->getPositionX() + r, spawns[i]->getPositionY());
    long d = (lrand48() % 768) / 2;
    bool left = lrand48() % 2 == 1;
    for (Sprite* petal : petals) {
        float x = petal->getPositionX() + (left ? -d : d);
        petal->runAction(Sequence::create(MoveTo::create(6.f, Vec2(x, 0.f)), RemoveSelf::create()));
    }
}

// Claims every touch, so that onTouchEnded hears where it is lifted.
bool StartScene::onTouchBegan(Touch*) {
    return true;
}

void StartScene::onTouchEnded(Touch* touch) {
    Node* button = startNode ? startNode->getChildByName("button_start") : nullptr;
    if (!button) return;
    if (GameOther::getIsClickNode(button, touch->getLocation()) && !isStarted) {
        GameSoundManager::getInstance()->playEffect("buttonup.mp3");
        // Set before the spin, so a second tap during the 0.5 s turn or the loading picture cannot
        // start another scene change.
        isStarted = true;
        button->runAction(Sequence::create(RotateBy::create(0.5f, 360.f),
                                           CallFunc::create([this] { setLoading(this, 4); })));
    } else {
        button->setOpacity(255);
    }
}

void StartScene::setLoading(Node* node, int houseType) {
    if (!node) return;
    Size win = Director::getInstance()->getWinSize();
    Sprite* loading = Sprite::create("loading.png");
    loading->setPosition(win.width * 0.5f, win.height * 0.5f);
    node->addChild(loading, 3);
    loading->setScale(GameOther::getWindowBigScale());
    // The wait lets the picture be drawn before createScene builds the house. The action belongs
    // to the loading picture and captures only the house number, so it does not depend on the
    // title layer's members.
    loading->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([houseType] {
            Director::getInstance()->replaceScene(GameScene::createScene(houseType, false));
            GameSoundManager::getInstance()->playBgSound("jiejing.mp3");
        })));
}
