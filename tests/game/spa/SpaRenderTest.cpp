// The spa as the player sees it: frames drawn by the compositor at the steps of a visit, written
// to build/spa-shots/ for a person to look at, and checked where a treatment must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/spa/SpaFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using spatest::SpaTest;

// Plays one long visit to the spa in a single test, draws the window at chosen steps and saves
// each frame as a numbered picture. The treatments follow one another in the same room, so the
// waits between them let falling slices, the steam veil and the eye masks finish before the next
// tool is taken. Two places are also checked by number: the forehead and the lips are compared
// with a frame taken before any treatment. The remaining frames are only written for the eye to
// judge.
class SpaRenderTest : public SpaTest {
  protected:
    // Draws the window and writes it as build/spa-shots/NAME.png.
    engine::Image shot(const std::string& name) {
        engine::RefPtr<engine::Texture> frame(engine::Texture::createBlank(768, 1024));
        director()->drawFrame(*frame);
        engine::Image image = frame->toImage();
        const std::string folder = std::string(SALON_BUILD_DIR) + "/spa-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        // A picture that can't be saved marks the test as failed, but the frame is still returned
        // and the visit goes on.
        EXPECT_TRUE(image.savePng(folder + "/" + name + ".png", &error)) << error;
        return image;
    }
    // The frame's colour at a world point (window points, y up).
    static std::vector<int> at(const engine::Image& image, Vec2 p) {
        // Window y counts upwards and picture rows downwards: in a frame 1024 high, y 0 is row
        // 1023 and y 1023 is row 0.
        const uint8_t* c =
            image.pixel(static_cast<int>(p.x), image.height() - 1 - static_cast<int>(p.y));
        return {c[0], c[1], c[2]};
    }
    static int difference(const std::vector<int>& a, const std::vector<int>& b) {
        // Sums the distance over red, green and blue, so black against white gives 765.
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
        return d;
    }
    void paintAlong(Vec2 (*tip)(const SpaToolFrame&), Vec2 from, Vec2 to, int moves) {
        // Stops at both ends, which makes moves + 1 stops, each with a step so that the room
        // handles it. `moves` must be above 0 because it divides. Twelve moves over 240 points put
        // a stop every 20 points.
        for (int i = 0; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            move(fingerFor(from + (to - from) * t, tip));
            steps(1);
        }
    }
};

TEST_F(SpaRenderTest, AVisitFromTheIntroToEveryTreatmentShows) {
    enterSpa();
    seconds(1.5f);
    shot("01-intro-sliding");
    // The intro is over about 3.1 s after entering.
    seconds(1.6f);
    // This frame is the reference for both colour checks, so it has to be drawn before any tool
    // touches the face.
    const engine::Image clean = shot("02-desk-first-page");
    Node* canvas = face("mianmo_kongbai");
    const Vec2 forehead = canvas->convertToWorldSpace(Vec2(208.f, 400.f));

    takeTool("spone1_mask");
    paintAlong(&SpaToolTips::maskSponge, forehead + Vec2(-120.f, 0.f), forehead + Vec2(120.f, 0.f),
               12);
    paintAlong(&SpaToolTips::maskSponge, forehead + Vec2(-150.f, -300.f),
               forehead + Vec2(150.f, -300.f), 12);
    const engine::Image masked = shot("03-sponge-mask-in-hand");
    EXPECT_GT(difference(at(clean, forehead), at(masked, forehead)), 40)
        << "the mask does not show on the forehead";
    release(finger);

    takeTool("shower1_mask");
    paintAlong(&SpaToolTips::showerNozzle, forehead + Vec2(-120.f, 0.f), forehead + Vec2(0.f, 0.f),
               4);
    shot("04-shower-washing");
    release(finger);

    for (auto [tool, zone] : {std::pair{"lemon1_mask", "yanjing1_touming"},
                              std::pair{"lemon2_mask", "yanjing2_touming"}}) {
        takeTool(tool);
        move(centreOf(face(zone)));
        steps(1);
        up(finger);
        steps(1);
    }
    shot("05-lemon-slices");
    // The shower head is used here for its release, which makes the lemon slices fall and frees
    // the eyes for the eye masks further down. The 1.2 s outlast the fall.
    takeTool("shower1_mask");
    move(finger + Vec2(0.f, 300.f));
    steps(1);
    release(finger);
    seconds(1.2f);

    takeTool("steamer3_mask");
    for (int i = 0; i < 60; ++i) {
        // The x changes by one point from frame to frame, so the steamer gets real moves while it
        // stays in place.
        move(Vec2(384.f + (i % 2), 480.f));
        steps(1);
    }
    shot("06-steamer");
    release(finger);
    // The veil waits 2 s after the release and then fades, so it is gone before the next picture.
    seconds(3.2f);

    for (auto [tool, zone] : {std::pair{"yanmo1_mask", "yanjing1_touming"},
                              std::pair{"yanmo2_mask", "yanjing2_touming"}}) {
        takeTool(tool);
        move(centreOf(face(zone)));
        steps(1);
        up(finger);
        steps(1);
    }
    shot("07-eye-masks");
    // The eye masks need a little over 4 s to fade, which clears the face before the needle is
    // used.
    seconds(4.5f);

    takeTool("acne_needle3_mask");
    for (int i = 1; i <= 6; ++i) {
        move(fingerFor(centreOf(face("ance" + std::to_string(i))), &SpaToolTips::acneNeedle));
        steps(1);
    }
    shot("08-acne-needle");
    release(finger);

    takeTool("bitiehe_JQ");
    move(centreOf(face("_bitie_xuxian_sqj")));
    steps(1);
    up(finger);
    takeTool("shuangyanpi_1_JQ");
    move(centreOf(face("_shuangyanpitie_xuxian_sqj")));
    steps(1);
    up(finger);
    seconds(1.f);
    shot("09-nose-strip-and-eyelid-sticker");
    seconds(3.f);

    Node* lips = face("runchungao_touming");
    takeTool("runchungao_JQ");
    const engine::Size lipSize = lips->getContentSize();
    // Covers the lips in rows 10 points apart, from 4 points inside the left edge to 4 points
    // inside the right. The rows are laid out in the lips' own space and turned into window
    // points, so they fit wherever the node stands.
    for (float y = 8.f; y < lipSize.height; y += 10.f)
        paintAlong(&SpaToolTips::lipBalm, lips->convertToWorldSpace(Vec2(4.f, y)),
                   lips->convertToWorldSpace(Vec2(lipSize.width - 4.f, y)), 8);
    release(finger);
    Node* ear = face("erduorunfulu_touming");
    takeTool("haimian_JQ");
    const engine::Size earSize = ear->getContentSize();
    for (float y = 8.f; y < earSize.height; y += 12.f)
        paintAlong(&SpaToolTips::earSponge, ear->convertToWorldSpace(Vec2(4.f, y)),
                   ear->convertToWorldSpace(Vec2(earSize.width - 4.f, y)), 8);
    release(finger);
    Node* under = face("yanbujinghua_touming_lxy");
    takeTool("yanbujinghuashuazi_JQ");
    const engine::Size underSize = under->getContentSize();
    for (float y = 8.f; y < underSize.height; y += 12.f)
        paintAlong(&SpaToolTips::eyeEssenceBrush, under->convertToWorldSpace(Vec2(4.f, y)),
                   under->convertToWorldSpace(Vec2(underSize.width - 4.f, y)), 16);
    release(finger);
    const engine::Image cared = shot("10-lip-balm-lotion-eye-essence");
    const Vec2 lipMiddle = centreOf(lips);
    // Compared with the untouched face, not with the previous shot.
    EXPECT_GT(difference(at(clean, lipMiddle), at(cared, lipMiddle)), 10)
        << "the lip balm does not show";
}

}  // namespace
