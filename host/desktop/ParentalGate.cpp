/*
 * Draws a multiplication question and lays it out as a modal card. The answers are shuffled, so
 * each button works out for itself whether its value is right and hands that result to `answered`.
 */
#include "host/desktop/ParentalGate.h"

#include <algorithm>
#include <string>

namespace desktop {

GateQuestion GateQuestion::draw(std::mt19937& random) {
    GateQuestion q;
    q.a = std::uniform_int_distribution<int>(6, 9)(random);
    q.b = std::uniform_int_distribution<int>(6, 9)(random);
    // The wrong answers are the products one step away: 7 x 8 gives 56, 63 (7 x 9) and 48 (6 x 8).
    // Both factors are at least 6, so the three values always differ and exactly one is right.
    q.choices = {q.right(), q.right() + q.a, q.right() - q.b};
    std::shuffle(q.choices.begin(), q.choices.end(), random);
    return q;
}

HostScreen* makeParentalGate(const GateQuestion& question, std::function<void(bool)> answered,
                             std::function<void()> closed) {
    HostScreen* screen = HostScreen::create("parental-gate", true);
    screen->addPicture("card", "host_card.png", engine::Vec2(0.f, 0.f));
    auto digit = [](int n) { return "host_digit_" + std::to_string(n) + ".png"; };
    screen->addSigns({digit(question.a), "host_times.png", digit(question.b), "host_equals.png",
                      "host_question.png"},
                     engine::Vec2(0.f, 95.f));
    const float xs[] = {-180.f, 0.f, 180.f};
    // There are three places on the card; choices beyond the third are not shown.
    for (size_t i = 0; i < question.choices.size() && i < 3; ++i) {
        const int value = question.choices[i];
        const bool right = value == question.right();
        engine::Sprite* button =
            screen->addButton("answer", "host_answer.png", engine::Vec2(xs[i], -85.f),
                              [answered, right] { answered(right); });
        engine::Size size = button->getContentSize();
        HostScreen::addNumber(button, value, engine::Vec2(size.width / 2.f, size.height / 2.f),
                              0.8f);
    }
    screen->addButton("close", "host_close.png", engine::Vec2(262.f, 190.f), std::move(closed));
    return screen;
}

}  // namespace desktop
