// The animated figure on the make-up shop's sign: it plays its animation, and each time it
// finishes plays it again, at once or (one time in three) after a pause of 2 s.
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "street/StreetNodes.h"
#include "street/VistaMediator.h"

using namespace engine;

namespace {
constexpr const char* kFigureAnimation = "animation";
constexpr float kFigurePause = 2.f;
}  // namespace

void VistaMediator::decodeMakeUpPaiZi() {
    Node* makeup = streetGroup("makeup", "the make-up shop stands still");
    Node* sign = StreetNodes::requireChild(makeup, "makeup", "makeup_pai1_jiejing",
                                           "the make-up shop's figure is not shown");
    if (!sign) return;
    SkeletonAnimation* figure =
        SkeletonAnimation::createWithFiles("skeleton.json", "skeleton.atlas", 1.f);
    paiZiSkeleton = figure;
    figure->setVisible(true);
    figure->addAnimation(0, kFigureAnimation, false, 0.f);
    sign->addChild(figure, 2);
    // The figure may finish after the street has gone (its content can outlive the street for
    // a moment while the room host rebuilds): then nobody asks for more.
    figure->setCompleteListener([](int, int) {
        if (VistaMediator* street = VistaMediator::instance.get()) street->isPlayerAction();
    });
}

void VistaMediator::isPlayerAction() {
    SkeletonAnimation* figure = paiZiSkeleton.get();
    if (!figure) return;
    if (randomInt(0, 2) == 2) {
        Node* content = readerUINode.get();
        if (!content) return;
        WeakPtr<SkeletonAnimation> weak(figure);
        content->runAction(
            Sequence::create(DelayTime::create(kFigurePause), CallFunc::create([weak] {
                                 if (SkeletonAnimation* f = weak.get())
                                     f->addAnimation(0, kFigureAnimation, false, 0.f);
                             })));
    } else {
        figure->addAnimation(0, kFigureAnimation, false, 0.f);
    }
}
