// Starting the game inside the engine, for the desktop window and for headless runs.
//
// Each start installs a host, makes the application object and launches it (logo first),
// and returns what the runner needs: the game's parts of the dump and the handler of the
// script's "host ..." events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/SceneDump.h"
#include "host/DesktopHost.h"

class RecordingHost;

struct GameBoot {
    bool launched = false;
    // "game": every field of the game state; "host": every host call when the host records
    // them (headless), else an empty list; "sounds": the recording audio back end's log, when
    // that back end is installed.
    runner::DumpSources dump;
    // Handles "banner-shown" and "reward-cached true|false COUNT"; anything else is logged.
    std::function<void(const std::string& event, const std::vector<std::string>& args)> hostEvent;
};

// Headless: the recording host, with "getSDPictures" pointing into OUT/pictures.
GameBoot startHeadlessGame(const std::string& outDir);
// Desktop: the desktop host with the given dialogs, quit function and advertisement switch.
GameBoot startDesktopGame(DesktopHost::Config config);

// The platform's notes that the app goes to the background and comes back (a minimised or
// restored window).
void gameDidEnterBackground();
void gameWillEnterForeground();

// Delivers one script host event; false (with a log line naming the problem) when the event or
// its arguments are not understood.
bool deliverHostEvent(const std::string& event, const std::vector<std::string>& args);
