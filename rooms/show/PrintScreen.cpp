#include "rooms/show/PrintScreen.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/GameOther.h"
#include "rooms/show/PrintScreenManager.h"
#include "services/ADManager.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// A picture that must be there for the screen to make sense; a missing one is logged once.
Sprite* picture(const char* file) {
    Sprite* sprite = Sprite::create(file);
    if (sprite->getContentSize().width <= 0.f)
        engine::logOnce(std::string("PrintScreen: \"") + file + "\" is missing");
    return sprite;
}

}  // namespace

PrintScreen* PrintScreen::create() {
    engine::NewRef<PrintScreen> screen(new PrintScreen());
    if (!screen->init()) return nullptr;
    return screen.autorelease();
}

void PrintScreen::onEnter() {
    ADManager::hideBanner();
    onRun();
    GameMediator::onEnter();
}

void PrintScreen::onExit() {
    // The running scene stays on the stage; the banner comes back 0.5 s after the screen went.
    if (engine::Director* director = engine::Director::getInstanceIfAlive()) {
        if (engine::Scene* scene = director->getRunningScene(); scene && scene->isRunning())
            scene->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.5f),
                engine::CallFunc::create([] { ADManager::showBanner(); })));
    }
    GameMediator::onExit();
}

void PrintScreen::onRun() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 0), W, H);
    dim->setName("noclick");
    dim->setOpacity(0);
    addChild(dim);
    dim->runAction(engine::FadeTo::create(0.5f, 122));

    // The backdrop fills the window; its two factors scale every margin of the screen.
    float sx = W / 768.f, sy = H / 1024.f;
    Sprite* backdrop = picture("print_bg.png");
    engine::Size bgSize = backdrop->getContentSize();
    if (bgSize.width > 0.f && bgSize.height > 0.f) {
        sx = W / bgSize.width;
        sy = H / bgSize.height;
        backdrop->setAnchorPoint(Vec2(0.5f, 0.5f));
        backdrop->setScale(sx, sy);
        backdrop->setPosition(W / 2.f, H / 2.f);
        addChild(backdrop);
    }

    // A one-pixel picture stretched to a sheet inset by 30 x sx and 30 x sy on each side.
    Sprite* sheet = picture("print_white.png");
    sheet->setAnchorPoint(Vec2(0.5f, 0.5f));
    sheet->setScale(W - 60.f * sx, H - 60.f * sy);
    sheet->setPosition(W / 2.f, H / 2.f);
    addChild(sheet);

    if (engine::RenderTarget* capture = PrintScreenManager::getInstance()->printScreen()) {
        Sprite* photo = Sprite::createWithTexture(capture->texture());
        photo->setPosition(W / 2.f, H / 2.f + 25.f * sy);
        photo->setScale(0.85f);
        addChild(photo);
    }

    struct Button {
        engine::WeakPtr<Sprite>* slot;
        const char* file;
        Vec2 anchor;
        Vec2 at;
    };
    const Button buttons[] = {
        {&closeButton, "print_close.png", Vec2(0.5f, 0.5f), Vec2(W - 30.f * sx, H - 30.f * sy)},
        {&emailButton, "print_email.png", Vec2(0.f, 0.f), Vec2(60.f * sx, 45.f * sy)},
        {&shareButton, "print_facebook.png", Vec2(0.5f, 0.f), Vec2(W / 2.f, 45.f * sy)},
        {&saveButton, "print_photos.png", Vec2(1.f, 0.f), Vec2(W - 60.f * sx, 45.f * sy)},
    };
    for (const Button& b : buttons) {
        Sprite* button = picture(b.file);
        button->setAnchorPoint(b.anchor);
        button->setPosition(b.at);
        addChild(button);
        *b.slot = button;
    }
    // On the sheet's corner the close button would hang out of a window narrower than about
    // 1130 pixels; moved in just enough, it is wholly on screen at every size.
    engine::Size close = closeButton->getContentSize();
    closeButton->setPosition(std::min(W - 30.f * sx, W - close.width / 2.f - 6.f * sx),
                             std::min(H - 30.f * sy, H - close.height / 2.f - 6.f * sy));
    // Sharing is never offered; hidden, the button never takes a touch.
    shareButton->setVisible(false);
}

bool PrintScreen::onTouchBegan(engine::Touch* touch, engine::Event*) {
    Vec2 at = touch->getLocation();
    PrintScreenManager* manager = PrintScreenManager::getInstance();
    if (GameOther::getIsClickNode(closeButton.get(), at)) {
        close();
    } else if (GameOther::getIsClickNode(shareButton.get(), at)) {
        manager->sharePrintScreen();
    } else if (GameOther::getIsClickNode(saveButton.get(), at)) {
        manager->savePrintScreen();
    } else if (GameOther::getIsClickNode(emailButton.get(), at)) {
        manager->sendEmailPrintScreen();
    }
    return true;
}

void PrintScreen::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) return;
    if (event) event->stopPropagation();
    close();
}

void PrintScreen::close() {
    // Kept until the end of the tick: the handler that closes it is still running.
    retain();
    autorelease();
    removeFromParent();
}
