// What moves around the shop fronts: the clouds in the sky, the two fountains and the falling
// petals.
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "street/StreetDrift.h"
#include "street/StreetNodes.h"
#include "street/VistaMediator.h"

using namespace engine;

namespace {

constexpr float kCloudSeconds = 50.f;

// Where the fountains stand in the content, and how big their spray is.
const Vec2 kFountains[] = {Vec2(2450.f, 320.f), Vec2(-170.f, 320.f)};
constexpr float kFountainScale = 0.4f;

constexpr float kPetalSeconds = 8.f;
constexpr float kPetalLandY = 100.f;
const char* const kPetalSpawns[] = {"huaban1", "huaban2", "huaban3", "huaban4"};

}  // namespace

void VistaMediator::startClouds(float skyWidth) {
    Node* sky = skyNode.get();
    if (!sky) return;
    for (const char* name : {"yuncai1_jiejing", "yuncai2_jiejing", "yuncai3_jiejing"}) {
        Node* cloud = sky->getChildByName(name);
        if (!cloud) {
            logOnce(std::string("bg_jiejing.csb: no node \"") + name + "\"; that cloud is missing");
            continue;
        }
        Vec2 at = cloud->getPosition();
        // On whole pixels, as the sky they cross.
        cloud->runAction(RepeatForever::create(
            Sequence::create(StreetPixelMove::create(kCloudSeconds, Vec2(at.x + skyWidth, at.y)),
                             StreetPixelMove::create(kCloudSeconds, at))));
    }
}

void VistaMediator::startFountains() {
    Node* content = readerUINode.get();
    if (!content) return;
    for (Vec2 at : kFountains) {
        ParticleSystem* spray = ParticleSystem::create("penquan.plist");
        if (!spray) continue;  // the particle file logged why
        // The drops stay in the content's space, so they scroll with the street.
        spray->setPositionType(ParticleSystem::PositionType::Relative);
        spray->setPosition(at);
        spray->setScale(kFountainScale);
        content->addChild(spray);
    }
}

void VistaMediator::createFlower() {
    Node* content = readerUINode.get();
    if (!content) return;
    Node* spawns[4];
    for (int i = 0; i < 4; ++i)
        spawns[i] =
            StreetNodes::requireChild(content, "", kPetalSpawns[i], "no petals fall from there");

    long r = lrand48() % 120;
    long d = (lrand48() % 768) / 2;
    bool left = lrand48() % 2 == 1;
    for (Node* spawn : spawns) {
        if (!spawn) continue;
        Sprite* petal = Sprite::create("yinghua.png");
        content->addChild(petal);
        float x = spawn->getPositionX() + static_cast<float>(r);
        petal->setPosition(x, spawn->getPositionY());
        float to = x + static_cast<float>(left ? -d : d);
        // On whole pixels: the petals then share one resampled picture.
        petal->runAction(Sequence::create(
            StreetPixelMove::create(kPetalSeconds, Vec2(to, kPetalLandY)), RemoveSelf::create()));
    }
}
