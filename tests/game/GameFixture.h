// A fresh engine and a fresh game state per test: a scratch asset folder, the recording host
// and the recording audio back end, and every game-wide static back at its launch value.
#pragma once

#include <string>

#include "engine/audio/RecordingAudio.h"
#include "host/RecordingHost.h"
#include "support/EngineFixture.h"

namespace gametest {

class GameTest : public testsupport::EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a w x h picture of one colour into the asset folder.
    void writePicture(const std::string& name, int w, int h);
    void writeFile(const std::string& name, const std::string& text);
    void setWindow(float w, float h);

    std::string assets;
    RecordingHost* host = nullptr;
    engine::RecordingAudio* audio = nullptr;
};

}  // namespace gametest
