// What a saved photo shows on screen: a camera flash and the photo flying into a folder; and,
// when no mail program can take the photo, a card with a crossed-out envelope pointing to the
// folder the photo is in.
#pragma once

#include <functional>
#include <string>

#include "host/desktop/HostScreen.h"

namespace desktop {

// How long the saved photo's flight takes, flash to folder, before the screen goes.
constexpr float kPhotoSavedSeconds = 2.2f;

// Named "photo-saved": "flash", "folder-back", "photo", "folder-front". It lets every touch
// through and calls `done` once it has played (the caller removes it).
HostScreen* makePhotoSaved(const std::string& picturePath, std::function<void()> done);

// Named "no-mail": "no-mail-picture", "arrow", the folder with the "photo" in it, and the
// button "ok".
HostScreen* makeNoMailCard(const std::string& picturePath, std::function<void()> ok);

}  // namespace desktop
