// The photo of the room and its hand-over to the host.
//
// printScreen() draws the room host (without its menu) into one window-sized RGBA render
// target, made on the first capture and reused for every later one. The first save, share or
// e-mail press after a capture writes that picture, once, to the path the host names
// ("getSDPictures"), and 0.2 s after each press the host is asked to save, share or e-mail it.
//
// The write is queued for the next frame and goes beside the path first ("<path>.part", then a
// rename), so an interrupted or failed write never leaves half a picture at the host's path; a
// failure is logged with the path and the reason. No path from the host: nothing is written,
// the hand-over still follows. A failed write hands nothing over (the host would announce a
// picture that is not there) and leaves the capture unwritten, so the next press tries again.
//
// A single instance that lives until the process ends. Main thread only.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTarget.h"

class PrintScreenManager {
  public:
    static PrintScreenManager* getInstance();

    // Captures the room host of the moment and returns captureTarget (nullptr without a host).
    engine::RenderTarget* printScreen();

    // The three presses: mode 1, 2 or 3, then beginSavePrintScreen().
    void savePrintScreen();
    void sharePrintScreen();
    void sendEmailPrintScreen();
    // Writes the capture once and schedules the hand-over of the current mode in 0.2 s.
    void beginSavePrintScreen();
    // The hand-over: "savePrintScreen", "sharePrintScreen" or "sendEmailPrintScreen" by mode.
    void savePrintScreening();

    // Forgets the capture and the modes, as at launch (tests start each case from here).
    void resetToDefaults();

    // One reference held from the first capture on.
    engine::RefPtr<engine::RenderTarget> captureTarget;
    // The current capture has been written (or its write is queued).
    bool fileWritten = false;
    // The last write of the capture failed; hand-overs are skipped until a write succeeds.
    bool writeFailed = false;
    // 1 save, 2 share, 3 e-mail.
    int handOverMode = 0;

  private:
    PrintScreenManager() = default;
};
