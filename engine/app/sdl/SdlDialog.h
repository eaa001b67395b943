// A modal message box with buttons, for the desktop host's alerts and parental gate.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Shows title and message with the buttons left to right; returns the index of the button
// pressed, or -1 when the box could not be shown or was closed.
int showButtonDialog(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons);

}  // namespace engine
