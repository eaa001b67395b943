/*
 * Checks the audio back end that plays nothing but records each call, and the access point that
 * hands out the current back end. The fixture gives the recorder a step clock, the tests make
 * audio calls, and then they read back the JSON dump, the entries, the set of sounding loops and
 * the engine log. That log is shared by the process, so it has to be emptied before its lines are
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"

using engine::RecordingAudio;
using nlohmann::json;

namespace {

// The engine's fixed-step clock as the Director drives it: 1/60 s per step.
struct StepClock {
    // Steps are counted and divided only on reading, so no rounding error builds up: 30 steps give
    // exactly 0.5 and 45 exactly 0.75, which lets the dump be compared for equality.
    int steps = 0;
    void advance(int n) { steps += n; }
    double now() const { return steps / 60.0; }
};

class RecordingAudioTest : public testing::Test {
  protected:
    // Runs before each test. The recorder asks the lambda for the time at each call, so advancing
    // the clock later changes the stamp of later entries only.
    void SetUp() override {
        engine::clearLog();
        audio.setClock([this] { return clock.now(); });
    }
    // Must stay declared before audio: members are destroyed in reverse order, so the clock
    // outlives the recorder whose callback reads it.
    StepClock clock;
    RecordingAudio audio;
};

// The clock stands at 0, 30, 45 and 60 steps, which gives the stamps 0, 0.5, 0.75 and 1. A stop
// names the file it ended, so the second stopMusic(), with no music left, records null.
TEST_F(RecordingAudioTest, DumpListsEveryCallWithItsGameTime) {
    audio.playMusic("bg_start.mp3", true);
    clock.advance(30);
    audio.preloadEffect("jump.mp3");
    const unsigned loop = audio.playEffect("mianmo.mp3", true, 1.f, 0.f, 1.f);
    clock.advance(15);
    audio.setMusicVolume(0.f);
    audio.setEffectsVolume(0.5f);
    audio.stopEffect(loop);
    clock.advance(15);
    audio.playEffect("jump.mp3", false, 1.f, -0.5f, 0.25f);
    audio.stopAllEffects();
    audio.pauseAll();
    audio.resumeAll();
    audio.stopMusic();
    audio.stopMusic();

    // The JSON library compares numbers by value, so the integer 0 here equals a recorded 0.0.
    const json expected = json::parse(R"([
      {"t": 0, "op": "music", "file": "bg_start.mp3", "loop": true},
      {"t": 0.5, "op": "preload", "file": "jump.mp3"},
      {"t": 0.5, "op": "effect", "file": "mianmo.mp3", "loop": true, "id": 1,
       "pitch": 1, "pan": 0, "gain": 1},
      {"t": 0.75, "op": "musicVolume", "file": null, "value": 0},
      {"t": 0.75, "op": "effectsVolume", "file": null, "value": 0.5},
      {"t": 0.75, "op": "stopEffect", "file": "mianmo.mp3", "id": 1, "stopped": true},
      {"t": 1, "op": "effect", "file": "jump.mp3", "loop": false, "id": 2,
       "pitch": 1, "pan": -0.5, "gain": 0.25},
      {"t": 1, "op": "stopAllEffects", "file": null},
      {"t": 1, "op": "pauseAll", "file": null},
      {"t": 1, "op": "resumeAll", "file": null},
      {"t": 1, "op": "stopMusic", "file": "bg_start.mp3"},
      {"t": 1, "op": "stopMusic", "file": null}
    ])");
    // The dump is printed only when the comparison fails.
    EXPECT_EQ(audio.toJson(), expected) << audio.toJson().dump(1);
}

// Entries are numbered in call order, refused stops included: 0 to 2 are the three effects, 3 to 5
// the stops that hit nothing, 6 and 7 the two stops of the first loop.
TEST_F(RecordingAudioTest, OnlyLoopsThatStillSoundCanBeStopped) {
    const unsigned a = audio.playEffect("penshui.mp3", true, 1.f, 0.f, 1.f);
    const unsigned once = audio.playEffect("jump.mp3", false, 1.f, 0.f, 1.f);
    const unsigned b = audio.playEffect("fenpu.wav", true, 1.f, 0.f, 1.f);
    ASSERT_EQ(a, 1u);
    ASSERT_EQ(once, 2u);
    ASSERT_EQ(b, 3u);
    EXPECT_EQ(audio.loopingEffects(),
              (std::map<unsigned, std::string>{{1, "penshui.mp3"}, {3, "fenpu.wav"}}));

    // A one-shot is over already, and an id never handed out is nobody's: both stop nothing.
    audio.stopEffect(once);
    audio.stopEffect(99);
    // 0 is the id that a refused playEffect() returns, so passing it back must be harmless.
    audio.stopEffect(0);
    EXPECT_EQ(audio.loopingEffects().size(), 2u);
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(audio.entries()[i].stopped, false) << i;
        // A stop that ended nothing has no file to name.
        EXPECT_FALSE(audio.entries()[i].file.has_value()) << i;
    }

    audio.stopEffect(a);
    audio.stopEffect(a);  // the second time it is already gone
    EXPECT_EQ(audio.entries()[6].stopped, true);
    EXPECT_EQ(audio.entries()[7].stopped, false);
    EXPECT_EQ(audio.loopingEffects(), (std::map<unsigned, std::string>{{3, "fenpu.wav"}}));

    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());
    // Ids keep increasing after a stop of everything: an old id can never stop a new sound.
    EXPECT_EQ(audio.playEffect("penshui.mp3", true, 1.f, 0.f, 1.f), 4u);
    // Id 1 belonged to the same file before the stop, yet the new loop with id 4 keeps sounding.
    audio.stopEffect(1);
    EXPECT_EQ(audio.loopingEffects().size(), 1u);
}

// Inputs below 0 become 0 and those above 1 become 1. NaN compares false with both bounds, so it
// needs its own outcome, which is 0.
TEST_F(RecordingAudioTest, VolumesAreClampedToUnit) {
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-1.f, 0.f}, {2.f, 1.f}, {NAN, 0.f}, {1.f, 1.f}, {0.f, 0.f}};
    for (const auto& c : cases) {
        audio.setMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(audio.musicVolume(), c.out) << c.in;
        EXPECT_EQ(audio.effectsVolume(), c.out) << c.in;
        // The last entry is the effects volume just set, and it must hold the clamped value, not
        // the one asked for: 2 is recorded as 1.
        EXPECT_EQ(audio.toJson().back()["value"], c.out) << c.in;
    }
}

TEST_F(RecordingAudioTest, EmptyNamesAreRefusedAndReported) {
    audio.playMusic("jiejing.mp3", true);
    // The refused call also carries loop = false; neither the current track nor its loop flag may
    // change.
    audio.playMusic("", false);
    EXPECT_EQ(audio.currentMusic(), "jiejing.mp3");
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_EQ(audio.playEffect("", true, 1.f, 0.f, 1.f), 0u);
    EXPECT_TRUE(audio.loopingEffects().empty());
    // The refused effect is still recorded, with id 0.
    EXPECT_EQ(audio.toJson().back()["id"], 0);
    // The refused call does not use up an id.
    EXPECT_EQ(audio.playEffect("jump.mp3", false, 1.f, 0.f, 1.f), 1u);
    // The lines are searched for rather than indexed, so other messages in the log would not upset
    // the test.
    const auto& lines = engine::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "audio: playEffect with an empty file name"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "audio: playMusic with an empty file name"),
              lines.end());
}

// A missing file is a matter for the log, not for the caller: ids and looping state go on as if
// the file were there, and the second play of the same missing file adds no line.
TEST_F(RecordingAudioTest, MissingFileUnderTheRootIsReportedOnceAndStillGetsAnId) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "salon-recording-audio-test";
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // recorder looks at them.
    std::ofstream(root / "jump.mp3") << "ID3\x04";
    audio.setAssetRoot(root.string());

    audio.preloadEffect("jump.mp3");
    EXPECT_EQ(audio.playEffect("jump.mp3", false, 1.f, 0.f, 1.f), 1u);
    EXPECT_TRUE(engine::logLines().empty());

    EXPECT_EQ(audio.playEffect("nothere.mp3", true, 1.f, 0.f, 1.f), 2u);
    audio.playEffect("nothere.mp3", true, 1.f, 0.f, 1.f);
    audio.playMusic("nomusic.mp3", true);
    // Three calls named missing files but only two different ones, so two lines.
    ASSERT_EQ(engine::logLines().size(), 2u);
    EXPECT_EQ(engine::logLines()[0],
              "audio: no sound file \"nothere.mp3\" in \"" + root.string() + "\"");
    // Both plays of the missing loop count as sounding, each under its own id.
    EXPECT_EQ(audio.loopingEffects().size(), 2u);
    std::filesystem::remove_all(root);
}

// Files whose first bytes are not sound data of their kind: a real player refuses to load them,
// so the recording back end reports them too, once per file.
TEST_F(RecordingAudioTest, AFileThatIsNotSoundDataOfItsKindIsReportedOnce) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "salon-recording-audio-kinds";
    std::filesystem::create_directories(root);
    // The extension decides which header is expected, in upper case as well, and a file of an
    // unknown kind is not judged. A std::string made from a plain literal ends at its first zero
    // byte, so the RIFF headers, which have zeros inside, are given with their length: 16 bytes
    // and 12 bytes.
    struct Case {
        const char* file;
        std::string bytes;
        const char* fault;  // "" when the file looks right
    } cases[] = {
        {"tagged.mp3", "ID3\x04\x00", ""},
        {"frame.mp3", std::string("\xFF\xFB\x70\xC4", 4), ""},
        {"text.mp3", "<html>not a sound</html>",
         "is not MP3 data (it starts with neither an ID3 tag nor an MPEG frame)"},
        {"empty.mp3", "", "is empty"},
        {"short.mp3", std::string("\xFF", 1),
         "is not MP3 data (it starts with neither an ID3 tag nor an MPEG frame)"},
        {"good.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16), ""},
        {"riff.wav", std::string("RIFF\x24\x00\x00\x00AVI ", 12),
         "is not WAV data (it has no RIFF WAVE header)"},
        {"UPPER.WAV", "RIFX", "is not WAV data (it has no RIFF WAVE header)"},
        {"page.ogg", "OggS\x00", ""},
        {"bad.ogg", "oggs", "is not Ogg data (it has no OggS page header)"},
        {"other.bin", "anything", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(root / c.file, std::ios::binary) << c.bytes;
    }
    audio.setAssetRoot(root.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied for each file, so that the count below is that file's own. Three calls then name
        // the file, and a faulty one must still give a single line.
        engine::clearLog();
        audio.preloadEffect(c.file);
        EXPECT_NE(audio.playEffect(c.file, false, 1.f, 0.f, 1.f), 0u) << "it still gets an id";
        audio.playMusic(c.file, true);
        if (*c.fault == '\0') {
            // The message after << is evaluated only on failure, when there is a line, so front()
            // is not called on an empty log.
            EXPECT_TRUE(engine::logLines().empty()) << engine::logLines().front();
        } else {
            ASSERT_EQ(engine::logLines().size(), 1u);
            EXPECT_EQ(engine::logLines()[0], std::string("audio: sound file \"") + c.file +
                                                 "\" in \"" + root.string() + "\" " + c.fault);
        }
    }
    std::filesystem::remove_all(root);
}

// Installing null brings back the default: get() then yields a recording back end and keeps
// returning the same one until something else is installed.
TEST(AudioAccess, DefaultsToRecordingAndInstallReplacesIt) {
    engine::Audio::install(nullptr);
    engine::AudioBackend& first = engine::Audio::get();
    ASSERT_NE(first.recording(), nullptr);
    first.playEffect("jump.mp3", false, 1.f, 0.f, 1.f);
    EXPECT_EQ(&engine::Audio::get(), &first);

    // A back end of its own, which keeps no log.
    struct Silent : engine::AudioBackend {
        void playMusic(const std::string&, bool) override {}
        void stopMusic() override {}
        void setMusicVolume(float) override {}
        float musicVolume() const override { return 0.f; }
        void preloadEffect(const std::string&) override {}
        // 7 tells this back end from a new recorder, whose first id would be 1.
        unsigned playEffect(const std::string&, bool, float, float, float) override { return 7; }
        void stopEffect(unsigned) override {}
        void stopAllEffects() override {}
        void setEffectsVolume(float) override {}
        float effectsVolume() const override { return 0.f; }
        void pauseAll() override {}
        void resumeAll() override {}
    };
    engine::Audio::install(std::make_unique<Silent>());
    EXPECT_EQ(engine::Audio::get().playEffect("jump.mp3", false, 1.f, 0.f, 1.f), 7u);
    // Silent does not override recording(), so null is what the base class answers; callers have
    // to check before using the log.
    EXPECT_EQ(engine::Audio::get().recording(), nullptr);

    engine::Audio::install(nullptr);
    ASSERT_NE(engine::Audio::get().recording(), nullptr);
    // The recorder is a new one: the effect played on the first is not in its entries.
    EXPECT_TRUE(engine::Audio::get().recording()->entries().empty());
}

// An empty root leaves the name alone, a root that ends in a slash gets no second one, and an
// absolute name ignores the root.
TEST(AudioAssetPath, JoinsTheRootAndTheName) {
    const struct {
        const char* root;
        const char* file;
        const char* path;
    } cases[] = {
        {"", "jump.mp3", "jump.mp3"},
        {"assets", "jump.mp3", "assets/jump.mp3"},
        {"assets/", "jump.mp3", "assets/jump.mp3"},
        {"assets", "/abs/jump.mp3", "/abs/jump.mp3"},
    };
    RecordingAudio audio;
    for (const auto& c : cases) {
        audio.setAssetRoot(c.root);
        EXPECT_EQ(audio.assetPath(c.file), c.path) << c.root << " + " << c.file;
    }
}

}  // namespace
