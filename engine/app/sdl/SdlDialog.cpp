/*
 * Shows a blocking SDL message box whose button ids are the positions in the caller's list, so the
 * id SDL reports needs no translation.
 */
#include "engine/app/sdl/SdlDialog.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

int showButtonDialog(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, static_cast<int>(i), buttons[i].c_str()});
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    // SDL also reports -1 when the box is closed without a button, so closing and failing look the
    // same to the caller.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log("dialog \"%s\": cannot be shown: %s", title.c_str(), SDL_GetError());
        return -1;
    }
    return pressed;
}

}  // namespace engine
