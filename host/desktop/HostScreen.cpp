/*
 * Builds the host's overlay screens and turns touches into button acts. create() sizes the screen
 * to the window and fixes its unit, then the callers add pictures, signs and buttons, which at()
 * places from the centre. The touch listener exists only on a modal screen, and it shares buttons_
 * and pressed_ with addButton: a touch's start stores an index, and its end checks that button
 * again and queues the act.
 */
#include "host/desktop/HostScreen.h"

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "framework/GameOther.h"

namespace desktop {

namespace {
constexpr uint8_t kDimOpacity = 140;
constexpr float kDimSeconds = 0.2f;
}  // namespace

HostScreen* HostScreen::create(const std::string& name, bool modal) {
    engine::NewRef<HostScreen> screen(new HostScreen());
    screen->initScreen(name, modal);
    return screen.autorelease();
}

void HostScreen::initScreen(const std::string& name, bool modal) {
    setName(name);
    setContentSize(engine::Director::getInstance()->getWinSize());
    // Read once here, so the unit must be set before anything is added; at(), addPicture and
    // addSigns all multiply by it.
    unit_ = GameOther::getWindowSmallScale();
    if (!modal) return;

    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B(40, 20, 40, 0));
    dim->setName("dim");
    dim->runAction(engine::FadeTo::create(kDimSeconds, kDimOpacity));
    // Depth -1 keeps the dimming behind the screen's own pictures, which start at 0.
    addChild(dim, -1);

    // Every touch is the screen's while it is up; a button acts when its touch ends on it.
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        pressed_ = -1;
        // The loop does not stop at the first hit, so where buttons overlap the one added last
        // wins.
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (GameOther::getIsClickNode(buttons_[i].sprite.get(), touch->getLocation()))
                pressed_ = static_cast<int>(i);
        // The touch is claimed even when it hits no button; together with swallowing, this keeps
        // it from the game below.
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        int pressed = pressed_;
        pressed_ = -1;
        if (pressed < 0 ||
            !GameOther::getIsClickNode(buttons_[pressed].sprite.get(), touch->getLocation()))
            return;
        // The act may remove this screen and its listener: leave the dispatch first. A second
        // quick tap queues a second act; once the first has closed the screen, it does nothing.
        engine::WeakPtr<HostScreen> self(this);
        // The act is copied into the queued lambda because the screen, and buttons_ with it, may
        // be gone by the time it runs. The parent check covers a screen that is still alive but
        // already taken off the scene.
        engine::Director::getInstance()->runOnMainThread([self, act = buttons_[pressed].act] {
            if (HostScreen* screen = self.get(); screen && screen->getParent()) act();
        });
    };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { pressed_ = -1; };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

engine::Vec2 HostScreen::at(engine::Vec2 fromCentre) const {
    // In a 960 x 640 window with unit 0.5, (-140, 0) becomes (480 - 70, 320) = (410, 320).
    engine::Size size = getContentSize();
    return engine::Vec2(size.width / 2.f + fromCentre.x * unit_,
                        size.height / 2.f + fromCentre.y * unit_);
}

engine::Sprite* HostScreen::addPicture(const std::string& name, const std::string& file,
                                       engine::Vec2 fromCentre, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setName(name);
    sprite->setPosition(at(fromCentre));
    sprite->setScale(unit_);
    addChild(sprite, z);
    return sprite;
}

engine::Sprite* HostScreen::addButton(const std::string& name, const std::string& file,
                                      engine::Vec2 fromCentre, std::function<void()> act) {
    engine::Sprite* button = addPicture(name, file, fromCentre, 2);
    buttons_.push_back({button, std::move(act)});
    return button;
}

engine::Node* HostScreen::addNumber(engine::Node* parent, int value, engine::Vec2 centre,
                                    float scale) {
    engine::Node* number = engine::Node::create();
    number->setName("number");
    number->setTag(value);
    number->setPosition(centre);
    number->setScale(scale);
    std::string digits = std::to_string(value);
    float x = 0.f;
    std::vector<engine::Sprite*> sprites;
    for (char d : digits) {
        // Each character becomes part of a file name, so the value must not be negative: a minus
        // sign would ask for "host_digit_-.png".
        engine::Sprite* digit = engine::Sprite::create(std::string("host_digit_") + d + ".png");
        digit->setPositionX(x + digit->getContentSize().width / 2.f);
        x += digit->getContentSize().width * 0.8f;  // bubble digits lean into each other a little
        number->addChild(digit);
        sprites.push_back(digit);
    }
    // x has moved on by only 0.8 of the last digit, so the remaining 0.2 is added back. Two digits
    // 100 wide have centres 50 and 130 and a width of 160 + 20 = 180; shifting by 90 puts them at
    // -40 and 40.
    float width = sprites.empty() ? 0.f : x + sprites.back()->getContentSize().width * 0.2f;
    for (engine::Sprite* s : sprites) s->setPositionX(s->getPositionX() - width / 2.f);
    parent->addChild(number, 1);
    return number;
}

void HostScreen::addSigns(const std::vector<std::string>& files, engine::Vec2 fromCentre) {
    std::vector<engine::Sprite*> signs;
    float width = 0.f;
    for (const std::string& file : files) {
        engine::Sprite* sign = engine::Sprite::create(file);
        sign->setName(file.substr(0, file.rfind('.')));
        sign->setScale(unit_);
        width += sign->getContentSize().width * unit_;
        signs.push_back(sign);
    }
    engine::Vec2 centre = at(fromCentre);
    // The row's total width must be known first, hence the two passes. Two signs 100 pixels wide
    // start 100 left of the centre and end up at -50 and +50 from it.
    float x = centre.x - width / 2.f;
    for (engine::Sprite* sign : signs) {
        float w = sign->getContentSize().width * unit_;
        sign->setPosition(x + w / 2.f, centre.y);
        x += w;
        addChild(sign, 1);
    }
}

}  // namespace desktop
