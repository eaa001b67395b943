/*
 * Captures the room into a reusable render target, then writes it to the host's picture path and
 * asks the host to act on it. The three press methods differ only in the mode they set before the
 * shared save step. That step queues the file write, if the capture still needs one, and schedules
 * a delayed hand-over that ends in a switch on the mode. The write and the hand-over run later and
 * meet through the singleton's flags, so the write's result must be in before the delay ends.
 */
#include "rooms/show/PrintScreenManager.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/MenuLayer.h"
#include "host/HostBridge.h"
#include "shell/GameBGLayer.h"
#include "shell/GameScene.h"

PrintScreenManager* PrintScreenManager::getInstance() {
    // Never destroyed: the capture outlives every scene.
    static PrintScreenManager* instance = new PrintScreenManager();
    return instance;
}

void PrintScreenManager::resetToDefaults() {
    // Drops only this reference: a write already queued holds its own. The next capture with a
    // host creates a new target at the window size of that moment.
    captureTarget.reset();
    fileWritten = false;
    writeFailed = false;
    handOverMode = 0;
}

engine::RenderTarget* PrintScreenManager::printScreen() {
    // The target is reused, so new pixels need a new file: the next press writes again.
    fileWritten = false;
    GameScene* host = GameScene::gameScene.get();
    if (!host) {
        engine::log("PrintScreenManager: there is no room host to take a photo of");
        return captureTarget.get();
    }
    if (!captureTarget) {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        captureTarget = engine::RenderTarget::create(static_cast<int>(std::trunc(win.width)),
                                                     static_cast<int>(std::trunc(win.height)));
    }
    // The menu is not part of the photo.
    MenuLayer* menu = host->getMenuLayer();
    // Remembered so that a menu that was already hidden stays hidden after the photo.
    bool menuShown = menu && menu->isVisible();
    if (menu) menu->setVisible(false);
    // Background first, then the host over it; both draws must fall between hiding the menu and
    // restoring it.
    captureTarget->drawNode(host->getBGLayer());
    captureTarget->drawNode(host);
    if (menu) menu->setVisible(menuShown);
    return captureTarget.get();
}

void PrintScreenManager::savePrintScreen() {
    handOverMode = 1;
    beginSavePrintScreen();
}

void PrintScreenManager::sharePrintScreen() {
    handOverMode = 2;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
    handOverMode = 3;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
    engine::Director* director = engine::Director::getInstance();
    if (!fileWritten) {
        std::string path = HostBridge::get().getSDPictures();
        if (path.empty()) {
            engine::log(
                "PrintScreenManager: the host gave no picture path; the photo is not saved");
        } else if (!captureTarget) {
            engine::log("PrintScreenManager: there is no photo to write to %s", path.c_str());
        } else {
            engine::RefPtr<engine::RenderTarget> capture = captureTarget;
            // Clears an earlier failure, so the coming hand-over is judged by this write.
            writeFailed = false;
            director->runOnMainThread([capture, path] {
                std::string error;
                if (capture->saveToFile(path, &error)) return;
                engine::log("PrintScreenManager: the photo was not written: %s", error.c_str());
                // Not saved: the host is not told it was, and the next press writes again.
                PrintScreenManager* manager = getInstance();
                manager->fileWritten = false;
                manager->writeFailed = true;
            });
        }
    }
    // Each press hands over its own operation, even when a second press comes within 0.2 s.
    const int mode = handOverMode;
    if (engine::Scene* scene = director->getRunningScene()) {
        // Runs on the scene, not on the photo screen, so closing that screen within the delay does
        // not cancel the hand-over.
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                  engine::CallFunc::create([mode] {
                                                      PrintScreenManager* manager = getInstance();
                                                      if (manager->writeFailed) {
                                                          engine::log(
                                                              "PrintScreenManager: the photo "
                                                              "was not written; it is not "
                                                              "handed over");
                                                          return;
                                                      }
                                                      // Save at 0 s and e-mail at 0.1 s leave the field at
                                                      // 3; at 0.2 s the first callback puts its captured 1
                                                      // back and the host saves, and at 0.3 s the second
                                                      // sets 3 and the host e-mails.
                                                      manager->handOverMode = mode;
                                                      manager->savePrintScreening();
                                                  })));
    } else {
        engine::log("PrintScreenManager: no running scene; the photo is not handed over");
    }
    // Set while the write is still queued, so a quick second press does not write twice; a failing
    // write sets it back to false later.
    fileWritten = true;
}

void PrintScreenManager::savePrintScreening() {
    HostBridge& host = HostBridge::get();
    switch (handOverMode) {
        case 1:
            host.savePrintScreen();
            break;
        case 2:
            host.sharePrintScreen();
            break;
        case 3:
            host.sendEmailPrintScreen();
            break;
        // Mode 0, as after a reset, asks the host for nothing.
        default:
            break;
    }
}
