// The shop fronts come alive: spinning markers, swinging spotlights, bobbing balloons, titles
// and lamps that light up in turn, flickers, a pulsing glow, twinkling stars, the poster and
// the ribbons. Each runs for ever on its own node.
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "framework/GameOther.h"
#include "street/StreetCycles.h"
#include "street/StreetNodes.h"
#include "street/VistaMediator.h"

using namespace engine;

namespace {

// A node that fades out and back in for ever: a flicker.
void flicker(Node* node, float out, float in) {
    if (!node) return;
    // One blink lasts out + in seconds: with 0.6 and 0.3 the node dims for 0.6 s, returns in 0.3 s
    // and starts over after 0.9 s.
    node->runAction(
        RepeatForever::create(Sequence::create(FadeOut::create(out), FadeIn::create(in))));
}

// Back and forth between two values of the same action kind, for ever.
template <class To>
void swing(Node* node, float seconds, float there, float back) {
    // Both values are absolute, so only the first leg depends on where the node stands; after it
    // the node moves between `there` and `back`. Unlike in flicker, the node must not be null.
    node->runAction(RepeatForever::create(
        Sequence::create(To::create(seconds, there), To::create(seconds, back))));
}

}  // namespace

// Runs from tableCellAtIndex, after run has shifted the content's children; the balloons take
// their rest position from the shifted place. Call it once for a given content: the actions
// started here do not stop earlier ones, so a second pass would set two cycles against each other
// on one node.
void VistaMediator::startShopFronts() {
    decodeMoGu();
    decodeTwoLight();
    decodeRotationLight();
    decodeQiQiu();
    decodeMaskTitle();
    decodeMaskLight();
    decodeMaskFicker();
    decodeMakeUpTitle();
    decodeMakeUpLight();
    decodeMakeUpDengGuangTiao();
    decodeMakeUpPaiZi();
    decodeDessUpTile();
    decodeDessUpLight();
    decodeDessUpFicker();
    decodeDessUpDengXiang();
    decodeShowStart();
    decodeShowTile();
    decodePoster();
    decodePiaoDai();
}

// ---------------------------------------------------------------- show and hide

void VistaMediator::setVisibleIsTrue(Node* node) {
    // Undoes what setVisibleIsFase leaves behind, opacity 0 and z-order 1. A fade still running
    // would go on lowering the opacity, so the fade's 1 s must have passed between hiding a node
    // and showing it again.
    node->setVisible(true);
    node->setOpacity(255);
    node->setLocalZOrder(0);
}

// The node stays visible at opacity 0 after the fade. Z-order 1 lifts it over the sibling shown at
// 0, so the old picture dissolves and uncovers the new one.
void VistaMediator::setVisibleIsFase(Node* node) {
    node->setLocalZOrder(1);
    node->runAction(FadeTo::create(1.f, 0));
    // The fade takes its first step on the next frame; starting it a notch down now keeps the
    // leaving picture from standing at full strength beside the one that replaces it.
    if (node->getOpacity() == 255) node->setOpacity(254);
}

// Changes the opacity only: a node hidden with setVisible(false) stays unseen, and the z-order is
// left alone.
void VistaMediator::decodeNodeVisibleTrue(Node* node) {
    node->runAction(FadeIn::create(1.f));
}

void VistaMediator::decodeNodeVisibleFalse(Node* node) {
    node->runAction(FadeOut::create(1.f));
}

// ---------------------------------------------------------------- the shop fronts

void VistaMediator::decodeMoGu() {
    Node* markers = streetGroup("mogu", "no shop can be entered");
    // A turn takes 2 s, 1 s for each half. The call-back can hold the plain marker pointer because
    // the action runs on that same marker.
    StreetNodes::forEachRequiredChild(
        markers, "mogu", "mogu_jiejing", "no marker spins", [](Node* marker) {
            // A full turn ends at 360, where the next one would count back to 180: each turn
            // starts again from 0 (the same look), so the markers keep spinning one way.
            marker->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(1.f, 180.f), RotateTo::create(1.f, 360.f),
                                 CallFunc::create([marker] { marker->setRotation(0.f); }))));
        });
}

void VistaMediator::decodeTwoLight() {
    // The two street lamps stay dark: their glow cycle runs on hidden nodes.
    const struct {
        const char* name;
        // true starts the fade-in at the beginning of the 4 s cycle, false halfway through it.
        bool first;
    } lamps[] = {{"street_two_light_1", true}, {"street_two_light_2", false}};
    for (const auto& lamp : lamps) {
        StreetNodes::forEachRequiredChild(
            readerUINode.get(), "", lamp.name, "that street lamp has no glow", [&](Node* node) {
                node->setVisible(false);
                auto* in = CallFunc::create([node] { decodeNodeVisibleTrue(node); });
                auto* out = CallFunc::create([node] { decodeNodeVisibleFalse(node); });
                // The call-backs take no time and the 1 s fades run beside the cycle, so a round
                // is 4 s. The first lamp fades in at 0 s and out at 2 s; the second fades in at 2
                // s and out at 4 s, as the next round begins.
                Sequence* cycle =
                    lamp.first
                        ? Sequence::create(in, DelayTime::create(2.f), out, DelayTime::create(2.f))
                        : Sequence::create(DelayTime::create(2.f), in, DelayTime::create(2.f), out);
                node->runAction(RepeatForever::create(cycle));
            });
    }
}

void VistaMediator::decodeRotationLight() {
    // The make-up functions describe the missing group in the same words, since a text is logged
    // once: they share one line instead of adding one each.
    Node* makeup = streetGroup("makeup", "the make-up shop stands still");
    for (const char* name : {"makeup_shedeng1_jiejing", "makeup_shedeng2_jiejing"}) {
        StreetNodes::forEachRequiredChild(makeup, "makeup", name, "that spotlight does not swing",
                                          [](Node* light) {
                                              float r = light->getRotation();
                                              // Swings 20 degrees to either side of the angle the
                                              // scene gives: 10 becomes 30, then -10. The first
                                              // leg covers 20 degrees in 2 s, the later ones 40.
                                              swing<RotateTo>(light, 2.f, r + 20.f, r - 20.f);
                                          });
    }
}

void VistaMediator::decodeQiQiu() {
    StreetNodes::forEachRequiredChild(
        readerUINode.get(), "", "qiqiu", "no balloon bobs", [](Node* balloon) {
            // The way down ends at this very spot, not at a distance from the top, so the balloon
            // does not creep away over many rounds.
            Vec2 at = balloon->getPosition();
            // Each balloon keeps its own pace, from 1.0 to 3.9 s a way.
            float t = static_cast<float>(lrand48() % 30 + 10) / 10.f;
            balloon->runAction(RepeatForever::create(Sequence::create(
                MoveTo::create(t, Vec2(at.x, at.y + 100.f)), MoveTo::create(t, at))));
        });
}

void VistaMediator::decodeMaskTitle() {
    // Titles use the show and hide pair that swaps z-orders, so a leaving picture dissolves over
    // the one shown.
    StreetCycles::runGroupCycle(streetGroup("facial", "the facial spa stands still"), "facial",
                                "facial1_jiejing", "facial2_jiejing", "facial3_jiejing", 3.f, 6.f,
                                &setVisibleIsTrue, &setVisibleIsFase,
                                "the facial spa's title misses that step");
}

void VistaMediator::decodeMaskLight() {
    Node* facial = streetGroup("facial", "the facial spa stands still");
    // Only the first child of this name blinks; a missing group or lamp comes through as nullptr
    // and ends in flicker's null check.
    flicker(StreetNodes::requireChild(facial, "facial", "facial_deng2_jiejing",
                                      "the facial spa's lamp does not blink"),
            0.3f, 0.3f);
}

void VistaMediator::decodeMaskFicker() {
    Node* facial = streetGroup("facial", "the facial spa stands still");
    flicker(StreetNodes::requireChild(facial, "facial", "facial_shanguang_jiejing",
                                      "the facial spa's sparkle does not flicker"),
            0.6f, 0.3f);
}

void VistaMediator::decodeMakeUpTitle() {
    StreetCycles::runGroupCycle(streetGroup("makeup", "the make-up shop stands still"), "makeup",
                                "makeup1_jiejing", "makeup2_jiejing", "makeup3_jiejing", 3.f, 6.f,
                                &setVisibleIsTrue, &setVisibleIsFase,
                                "the make-up shop's title misses that step");
}

void VistaMediator::decodeMakeUpLight() {
    // Lamps take the plain fades instead of the title pair, which would also reorder them and set
    // their visible flag.
    StreetCycles::runGroupCycle(streetGroup("makeup", "the make-up shop stands still"), "makeup",
                                "makeup_deng1_jiejing", "makeup_deng2_jiejing",
                                "makeup_deng3_jiejing", 3.f, 6.f, &decodeNodeVisibleTrue,
                                &decodeNodeVisibleFalse, "the make-up shop's lamps miss one");
}

void VistaMediator::decodeMakeUpDengGuangTiao() {
    StreetCycles::runGroupCycle(streetGroup("makeup", "the make-up shop stands still"), "makeup",
                                "makeup_guangtiao1_jiejing", "makeup_guangtiao2_jiejing",
                                "makeup_guangtiao3_jiejing", 2.f, 4.f, &decodeNodeVisibleTrue,
                                &decodeNodeVisibleFalse, "the make-up shop's light bars miss one");
}

void VistaMediator::decodeDessUpTile() {
    StreetCycles::runGroupCycle(streetGroup("dressup", "the dress-up shop stands still"), "dressup",
                                "dressup1_jiejing", "dressup2_jiejing", "dressup3_jiejing", 3.f,
                                6.f, &setVisibleIsTrue, &setVisibleIsFase,
                                "the dress-up shop's title misses that step");
}

void VistaMediator::decodeDessUpLight() {
    Node* dressup = streetGroup("dressup", "the dress-up shop stands still");
    if (Node* glow = StreetNodes::requireChild(dressup, "dressup", "dressup_guang_jiejing",
                                               "the dress-up shop's glow does not pulse")) {
        // Starts the pulse at its low end whatever scale the scene gives, so the first leg already
        // runs from 0.5 to 0.6 in 1 s.
        glow->setScale(0.5f);
        swing<ScaleTo>(glow, 1.f, 0.6f, 0.5f);
    }
}

void VistaMediator::decodeDessUpFicker() {
    Node* dressup = streetGroup("dressup", "the dress-up shop stands still");
    flicker(StreetNodes::requireChild(dressup, "dressup", "dressup_shanguang1_jiejing",
                                      "the dress-up shop's sparkle does not flicker"),
            0.6f, 0.3f);
}

void VistaMediator::decodeDessUpDengXiang() {
    Node* dressup = streetGroup("dressup", "the dress-up shop stands still");
    flicker(StreetNodes::requireChild(dressup, "dressup", "dressup_shanguang2_jiejing",
                                      "the dress-up shop's lamp box does not flicker"),
            0.6f, 0.3f);
}

void VistaMediator::decodeShowStart() {
    Node* show = streetGroup("show", "the show theatre stands still");
    if (!show) return;
    const float s = GameOther::getWindowSmallScale();
    // Glints turn back while they grow and forward while they shrink; the first ones start by
    // growing, the others by shrinking.
    auto grow = [s] {
        // Made afresh on each call, because a running action keeps the state of its one node. The
        // turns of -30 and +30 cancel out within a 1 s round, so a glint's angle does not wander.
        return Spawn::create(RotateBy::create(0.5f, -30.f), ScaleTo::create(0.5f, 0.3f * s));
    };
    auto shrink = [s] {
        return Spawn::create(RotateBy::create(0.5f, 30.f), ScaleTo::create(0.5f, 0.1f * s));
    };
    std::vector<Node*> children = show->getChildren();
    int glints = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Node* glint = children[i];
        if (glint->getName() != "guangmang_jiejing") continue;
        ++glints;
        // i counts all children of the group, not the glints alone: with one other node at index
        // 0, the glints at 1 to 6 grow first and those from 7 on shrink first. Adding or
        // reordering children moves this split.
        bool growFirst = i <= 6;
        glint->runAction(RepeatForever::create(growFirst ? Sequence::create(grow(), shrink())
                                                         : Sequence::create(shrink(), grow())));
    }
    // Logged by hand: the loop needs the child's index, which forEachRequiredChild does not hand
    // out.
    if (glints == 0)
        StreetNodes::reportMissing("show", "guangmang_jiejing", "the theatre has no stars");
}

void VistaMediator::decodeShowTile() {
    StreetCycles::runGroupCycle(streetGroup("show", "the show theatre stands still"), "show",
                                "show3_jiejing", "show2_jiejing", "show1_jiejing", 2.f, 4.f,
                                &setVisibleIsTrue, &setVisibleIsFase,
                                "the theatre's title misses that step");
}

void VistaMediator::decodePoster() {
    // The pictures switch between z-order 0 when shown and 1 while leaving, so the frame's 2 keeps
    // it on top throughout.
    Node* wall = streetGroup("zhaopianqiang", "the poster does not change");
    if (!wall) return;
    // The frame lies over both pictures.
    if (Node* frame = StreetNodes::requireChild(wall, "zhaopianqiang", "zhaopianqiang2_jiejing",
                                                "the poster has no frame"))
        frame->setLocalZOrder(2);
    auto show = [](Node* n) { return CallFunc::create([n] { setVisibleIsTrue(n); }); };
    auto hide = [](Node* n) { return CallFunc::create([n] { setVisibleIsFase(n); }); };
    StreetNodes::forEachRequiredChild(
        wall, "zhaopianqiang", "zhaopianqiang1_1jiejing", "the poster misses a picture",
        [&](Node* picture) {
            picture->setVisible(false);
            // Shown at 0 s, hidden at 5 s, shown again at 10 s. The other picture waits 5 s first,
            // so at 5 s this one fades at z-order 1 over the other at full strength, and at 10 s
            // they change roles.
            picture->runAction(RepeatForever::create(Sequence::create(
                show(picture), DelayTime::create(5.f), hide(picture), DelayTime::create(5.f))));
        });
    StreetNodes::forEachRequiredChild(
        wall, "zhaopianqiang", "zhaopianqiang1_2jiejing", "the poster misses a picture",
        [&](Node* picture) {
            // Keeps this picture out of sight during the 5 s before its first show.
            picture->setVisible(false);
            picture->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(5.f), show(picture), DelayTime::create(5.f), hide(picture))));
        });
}

void VistaMediator::decodePiaoDai() {
    Node* ribbons = streetGroup("piaodai", "the ribbons hang still");
    for (const char* name : {"piaodai2_jiejing", "piaodai1_jiejing"}) {
        // swing has no null check, so a missing ribbon is skipped here. The angles are absolute, 2
        // and -2 degrees whatever rotation the scene gives, unlike the spotlights' swing; a full
        // sway takes 5 s.
        if (Node* ribbon =
                StreetNodes::requireChild(ribbons, "piaodai", name, "that ribbon hangs still"))
            swing<RotateTo>(ribbon, 2.5f, 2.f, -2.f);
    }
}
