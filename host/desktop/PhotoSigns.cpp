/*
 * Builds the two screens that show a saved photo, both with the same folder and bordered photo
 * from addFolderWithPhoto. The passing one is a timeline of separate actions on flash, photo,
 * folder and screen that start together, so their delays must agree; the screen's own sequence
 * calls `done` at the end. The modal one stands still and waits for its button.
 */
#include "host/desktop/PhotoSigns.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"

namespace desktop {

namespace {
constexpr float kFlashSeconds = 0.35f;
// The flight starts after the 0.35 s flash has faded and lands at 0.45 + 0.6 = 1.05 s.
constexpr float kFlightStarts = 0.45f, kFlightSeconds = 0.6f;
constexpr float kPhotoInFolderWidth = 150.f;  // points

// The folder centred at `fromCentre`, with the photo between its back and its front flap.
engine::Sprite* addFolderWithPhoto(HostScreen* screen, const std::string& picturePath,
                                   engine::Vec2 fromCentre, engine::Vec2 photoFromCentre) {
    screen->addPicture("folder-back", "host_folder_back.png", fromCentre, 1);
    engine::Sprite* photo = screen->addPicture("photo", picturePath, photoFromCentre, 2);
    // A white border, so that the photo reads as a print over the room it shows.
    engine::Size size = photo->getContentSize();
    const float border = 0.04f * size.width;
    engine::ColorLayer* paper = engine::ColorLayer::create(
        engine::Color4B(255, 255, 255, 255), size.width + 2.f * border, size.height + 2.f * border);
    // As a child of the photo, the paper moves, turns and scales with it. A photo of 1000 x 600
    // gets a border of 40, so a paper of 1080 x 680 placed at (-40, -40).
    paper->setPosition(-border, -border);
    paper->setName("photo-border");
    photo->addChild(paper, -1);
    screen->addPicture("folder-front", "host_folder_front.png", fromCentre, 3);
    return photo;
}

// The scale that makes the photo `points` design points wide, whatever its pixel size: 150 points
// at unit 0.8 are 120 pixels, so a photo 1200 wide gets 0.1. A photo without width keeps scale 1
// instead of dividing by zero.
float widthScale(const engine::Sprite* photo, float points, float unit) {
    float w = photo->getContentSize().width;
    return w > 0.f ? points * unit / w : 1.f;
}
}  // namespace

HostScreen* makePhotoSaved(const std::string& picturePath, std::function<void()> done) {
    HostScreen* screen = HostScreen::create("photo-saved", false);
    const float u = screen->unit();
    const engine::Vec2 folderAt(0.f, -330.f), slot(0.f, -275.f);

    engine::ColorLayer* flash = engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255));
    flash->setName("flash");
    flash->runAction(engine::FadeOut::create(kFlashSeconds));
    // Depth 4 puts the flash over the folder's front flap at 3.
    screen->addChild(flash, 4);

    // The photo starts as large as the photo screen shows it, then flies into the folder.
    engine::Sprite* photo = addFolderWithPhoto(screen, picturePath, folderAt, engine::Vec2(0, 25));
    const float startScale = 0.85f;
    const float endScale = widthScale(photo, kPhotoInFolderWidth, u);
    // Replaces the unit scale that addPicture gave the photo.
    photo->setScale(startScale);
    photo->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlightStarts),
        engine::Spawn::create(
            engine::EaseIn::create(engine::MoveTo::create(kFlightSeconds, screen->at(slot)), 2.f),
            engine::ScaleTo::create(kFlightSeconds, endScale),
            engine::RotateTo::create(kFlightSeconds, -8.f))));

    for (const char* part : {"folder-back", "folder-front"}) {
        // The names must match those given in addFolderWithPhoto.
        engine::Node* node = screen->getChildByName(part);
        node->setScale(0.f);
        // The folder pops up in 0.3 s, waits 0.75 s and hops just as the photo lands at 1.05 s.
        // The hop ends at 1.35 s, well before the screen's 2.2 s are over.
        node->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, u)),
            engine::DelayTime::create(kFlightStarts + kFlightSeconds - 0.3f),
            engine::JumpBy::create(0.3f, engine::Vec2(0.f, 0.f), 14.f * u, 1)));
    }
    screen->runAction(engine::Sequence::create(engine::DelayTime::create(kPhotoSavedSeconds),
                                               engine::CallFunc::create(std::move(done))));
    return screen;
}

HostScreen* makeNoMailCard(const std::string& picturePath, std::function<void()> ok) {
    HostScreen* screen = HostScreen::create("no-mail", true);
    screen->addPicture("card", "host_card.png", engine::Vec2(0.f, 0.f));
    screen->addPicture("no-mail-picture", "host_no_mail.png", engine::Vec2(-165.f, 60.f), 1);
    screen->addPicture("arrow", "host_arrow.png", engine::Vec2(-10.f, 60.f), 1);
    engine::Sprite* photo = addFolderWithPhoto(screen, picturePath, engine::Vec2(160.f, 50.f),
                                               engine::Vec2(160.f, 85.f));
    photo->setScale(widthScale(photo, 130.f, screen->unit()));
    screen->addButton("ok", "host_ok.png", engine::Vec2(0.f, -140.f), std::move(ok));
    return screen;
}

}  // namespace desktop
