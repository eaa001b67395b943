// The three tables that hand a tool in the hand to its handlers: on every move (its effect on
// the face), at release (before the flight home) and at the end of a touch that was no tap.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "framework/DrawImageManager.h"
#include "rooms/spa/ButtonMediator.h"
#include "rooms/spa/SpaToolTips.h"
#include "services/GameSoundManager.h"

using engine::Node;

namespace {

// One row: the tools it is for and what it does for them. The first matching row runs.
template <class Handler>
struct ToolRow {
    // Whole node names, compared exactly: "spone1" would not match a row for "spone1_mask".
    std::vector<std::string> tools;
    // In all three tables Handler is a plain function pointer, so the lambdas cannot capture; the
    // room comes in as their first argument instead.
    Handler run;
    bool matches(const std::string& name) const {
        return std::find(tools.begin(), tools.end(), name) != tools.end();
    }
};

// The result points into the table itself, so the table has to outlive it. The callers pass
// function-level statics, which stay for the whole run.
template <class Row>
const Row* findRow(const std::vector<Row>& table, const std::string& name) {
    for (const Row& row : table)
        if (row.matches(name)) return &row;
    // A tool without a row is a normal case, so the callers test the pointer before they run
    // anything.
    return nullptr;
}

// Takes null because an effect pointer may be empty, for instance when makeParticle failed or the
// tool never touched the face.
void stopEmitting(engine::ParticleSystem* effect) {
    if (effect) effect->stopSystem();
}

}  // namespace

// Looks up the drop target's name and runs that row's handler with the current touch. Tools that
// work alike share a row; a flag in the lambda tells eye masks from lemon slices, and the acne
// needle from the cream.
void ButtonMediator::decodeGameEffect(engine::Touch* touch) {
    using Handler = void (*)(ButtonMediator&, engine::Touch*);
    // Built on the first call and then kept. The rows hold no room, so the same table serves
    // whichever room is passed in.
    static const std::vector<ToolRow<Handler>> kMoves = {
        {{"spone1_mask", "brush2_mask", "puff3_mask"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncMianmo(t); }},
        {{"shower2_mask", "shower1_mask"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncMianmopentou(t); }},
        {{"lemon1_mask", "lemon2_mask"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncYanmo(t, false); }},
        {{"yanmo1_mask", "yanmo2_mask"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncYanmo(t, true); }},
        {{"xiumeidao_JQ"},
         [](ButtonMediator& r, engine::Touch* t) {
             // The touch is used here without a test of its own; the check before the lookup below
             // keeps null out.
             const SpaToolFrame f = SpaToolFrame::of(t->getLocation(), r.getDragSprite());
             // The razor shares the hair search with the tweezers and differs only in the point it
             // passes. One call takes at most one hair.
             r.decodeZaMei(SpaToolTips::browRazor(f), nullptr);
         }},
        {{"bitiehe_JQ"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncBitie(t); }},
        {{"qubanpu"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncQuebanFenpu(t); }},
        {{"yanbujinghuashuazi_JQ"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncYanbujinghua(t); }},
        {{"shuangyanpi_1_JQ", "shuangyanpi_2_JQ"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncShuangyanpi(t); }},
        {{"mianbang_JQ"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncZhi(t); }},
        {{"runchungao_JQ"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncRunchungao(t); }},
        {{"ear_mianqian_JQ"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncEarMianbang(t); }},
        {{"haimian_JQ"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncRunfulu(t); }},
        {{"acne_needle3_mask"},
         [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncAcne(t, true); }},
        {{"qudougao_mask"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncAcne(t, false); }},
        {{"steamer3_mask"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncZhenglianqi(t); }},
        {{"browclipper1_mask"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncNiezi(t); }},
        {{"puff4_mask"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncQuebanFenpu(t); }},
        {{"brush_mask"}, [](ButtonMediator& r, engine::Touch* t) { r.toolsFuncFendi(t); }},
    };
    // Without a tool or a touch no handler runs, so the lambdas above may rely on the touch.
    Node* tool = getDropTargetNode();
    if (!tool || !touch) return;
    if (const auto* row = findRow(kMoves, tool->getName())) row->run(*this, touch);
}

// Finds its row by the drop target, not by a name passed in. A release with no tool or no matching
// row still falls through to the two sound stops at the end.
void ButtonMediator::onVirtualDropEnd(engine::Touch*) {
    // Lambdas inside a member see the room's private helpers.
    using Handler = void (*)(ButtonMediator&);
    static const std::vector<ToolRow<Handler>> kReleases = {
        {{"shower1_mask"},
         [](ButtonMediator& r) {
             // With the flag down, the next stroke in toolsFuncMianmopentou makes a new water
             // effect; left up, that stroke would only move the stopped one.
             r.showerSprayOn = false;
             stopEmitting(r.sprayParticle.get());
             // Only this shower head takes the lemon slices off. The call also clears eyesCovered,
             // which is why the eyes open next without a test.
             r.checkLemonVisible();
             r.eyesOpen();
         }},
        {{"shower2_mask"},
         [](ButtonMediator& r) {
             r.showerSprayOn = false;
             stopEmitting(r.sprayParticle.get());
         }},
        {{"spone1_mask", "brush2_mask"},
         [](ButtonMediator& r) {
             // eyesCovered is set by toolsFuncYanmo, so the eyes stay closed under lemon slices or
             // eye masks.
             if (!r.eyesCovered) r.eyesOpen();
         }},
        {{"puff3_mask"},
         [](ButtonMediator& r) {
             if (!r.eyesCovered) {
                 r.eyesOpen();
                 r.puffSprayOn = false;
             }
             // steamParticle is shared: it holds the steamer's vapour or the sparkle from
             // addBaoShiClearEffect, and either one is stopped here.
             stopEmitting(r.steamParticle.get());
             stopEmitting(r.sprayParticle.get());
         }},
        {{"puff4_mask", "brush_mask", "qubanpu"},
         [](ButtonMediator& r) {
             // Undoes what the powder handlers start: the flag that blocks a second effect, the
             // effect itself and the looped sound, which would otherwise play on after the
             // release.
             r.powderOn = false;
             stopEmitting(r.powderParticle.get());
             GameSoundManager::getInstance()->stopLoopEffect("fenpu.wav");
         }},
        {{"runchungao_JQ", "haimian_JQ"}, [](ButtonMediator& r) { r.endLayerPainting(); }},
        {{"yanbujinghuashuazi_JQ"},
         [](ButtonMediator& r) {
             r.endLayerPainting();
             // The brush closed her eyes while it worked under them.
             if (!r.eyesCovered) r.eyesOpen();
         }},
    };
    // The tool may already be gone at release; then only the loops below are stopped.
    if (Node* tool = getDropTargetNode()) {
        if (const auto* row = findRow(kReleases, tool->getName())) row->run(*this);
    }
    GameSoundManager::getInstance()->stopLoopEffect("mianmo.mp3");
    GameSoundManager::getInstance()->stopLoopEffect("penshui.mp3");
}

// Goes by the name it is given, not by the drop target, and passes it on to the row because one
// row can serve several tools that end differently.
void ButtonMediator::touchEndFunc(const std::string& name, int) {
    using Handler = void (*)(ButtonMediator&, const std::string&);
    static const std::vector<ToolRow<Handler>> kEnds = {
        {{"spone1_mask", "brush2_mask", "puff3_mask"},
         [](ButtonMediator& r, const std::string& tool) {
             if (!r.eyesCovered) r.eyesOpen();
             // Closes the stroke that paintMask fed to the same manager with onMovedTouch.
             DrawImageManager::getInstance()->onEndTouch();
             GameSoundManager::getInstance()->stopLoopEffect("mianmo.mp3");
             if (tool != "puff3_mask") return;
             // The spray puff ends with the whole mask sparkling away.
             r.puffSprayOn = false;
             // Without a spray effect there is no clearing sequence, and the painted mask stays.
             if (engine::ParticleSystem* spray = r.sprayParticle.get()) {
                 spray->stopSystem();
                 if (Node* canvas = r.faceChild("mianmo_kongbai")) {
                     engine::WeakPtr<ButtonMediator> self(&r);
                     // Timeline: at 0.2 s the sparkle starts, from 0.2 to 0.7 s the canvas fades
                     // out, at 0.7 s clearMianMo resets the picture while it is invisible, and the
                     // zero-length FadeIn brings the opacity back. Without that last step the next
                     // mask would be painted on a canvas that can't be seen.
                     canvas->runAction(engine::Sequence::create(
                         engine::DelayTime::create(0.2f), engine::CallFunc::create([self] {
                             // The room may be closed during these 0.7 s, so each callback asks
                             // the weak pointer again.
                             if (ButtonMediator* room = self.get()) room->addBaoShiClearEffect();
                         }),
                         engine::FadeTo::create(0.5f, 0), engine::CallFunc::create([self] {
                             if (ButtonMediator* room = self.get()) room->clearMianMo();
                         }),
                         engine::FadeIn::create(0.f)));
                 }
             }
             // The pointer is dropped as well as the effect stopped; with puffSprayOn down, the
             // next puff stroke makes a new one.
             r.sprayParticle.reset();
         }},
        {{"bitiehe_JQ"},
         [](ButtonMediator& r, const std::string&) {
             r.setBiziXuyingVisiable(xuxianBitie, false);
         }},
        {{"puff4_mask", "brush_mask"},
         [](ButtonMediator& r, const std::string&) {
             // The same three steps as at release, so the powder also ends when only this path is
             // taken.
             r.powderOn = false;
             stopEmitting(r.powderParticle.get());
             GameSoundManager::getInstance()->stopLoopEffect("fenpu.wav");
         }},
        {{"steamer3_mask"},
         [](ButtonMediator& r, const std::string&) {
             // The veil stays for 2 s and is gone 3 s after the touch ends. If the steamer is used
             // again sooner, toolsFuncZhenglianqi cancels this sequence.
             if (Node* veil = r.faceChild("mianmo3_mask"))
                 veil->runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                                          engine::FadeOut::create(1.f)));
             // Lets the next steamer stroke make its vapour and bring the veil up again.
             r.steamOn = false;
             stopEmitting(r.steamParticle.get());
         }},
    };
    // A touch that turned the page does no tool's end.
    if (pageChanged) return;
    if (const auto* row = findRow(kEnds, name)) row->run(*this, name);
}
