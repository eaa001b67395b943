// The grown-ups' question before an e-mail: "A x B = ?" in bubble digits with three answers,
// and a close button. A child who cannot multiply gets no further than a guess, and a wrong
// guess closes the card.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "host/desktop/HostScreen.h"

namespace desktop {

struct GateQuestion {
    int a = 0, b = 0;
    std::vector<int> choices;  // three products, one of them a x b
    int right() const { return a * b; }
    // Factors from 6 to 9, so the sum is no child's guess; the wrong answers are near it.
    static GateQuestion draw(std::mt19937& random);
};

// Named "parental-gate": the question as signs named "host_digit_A", "host_times",
// "host_digit_B", "host_equals", "host_question"; the buttons "answer" (each with a "number"
// child whose tag is its value) and "close". `answered` gets whether the answer was right.
HostScreen* makeParentalGate(const GateQuestion& question, std::function<void(bool)> answered,
                             std::function<void()> closed);

}  // namespace desktop
