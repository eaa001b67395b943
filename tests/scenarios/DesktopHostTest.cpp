// The desktop host's own screens, played headless with --desktop-host: the exit alert's heart
// and door, the saved photo's flash and flight into the folder, the grown-ups' question before
// an e-mail, and the card that shows where the photo is when no mail program takes it.
//
// E-mail runs whatever "xdg-email" is on PATH: each case puts its own fake program there, or
// none at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::findDumpNode;
using testsupport::findDumpNodeIf;
using testsupport::ScriptWalk;
using testsupport::tapOn;

namespace {

namespace fs = std::filesystem;

using Box = testsupport::DumpBox;
using testsupport::boxOf;

// Edges count as inside, so a box that exactly touches the window's right or bottom border passes.
bool inside(const Box& b, double w, double h) {
    return b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h;
}

// Matches only at the start of a line: rfind with position 0 looks nowhere else. A caller can
// therefore give just the fixed beginning of a message, and whatever follows it is ignored.
bool logHas(const json& dump, const std::string& prefix) {
    for (const json& line : dump["log"])
        if (line.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

// A child of the host's screen by name (the screens are flat: every part is a direct child).
std::vector<const json*> parts(const json* screen, const std::string& name) {
    // A null screen gives an empty list, so a size check covers a missing screen too. The pointers
    // lead into the caller's dump and are good only while that dump lives.
    std::vector<const json*> out;
    if (screen)
        for (const json& c : (*screen)["children"])
            if (c.value("name", "") == name) out.push_back(&c);
    return out;
}

// The picture entry may be absent or not a string, so its type is tested before the comparison.
// Hidden nodes are passed over, which makes null mean that no visible node shows this picture.
const json* byPicture(const json& dump, const std::string& picture) {
    return findDumpNodeIf(dump["scene"], [&](const json& n) {
        return n.value("picture", json()).is_string() && n["picture"] == picture &&
               n.value("visible", false);
    });
}

// ---------------------------------------------------------------- exit alert

struct WindowCase {
    int w, h;
};

class ExitAlert : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ExitAlert, StayIsAHeartAndLeaveIsADoorWithBigButtonsInsideTheWindow) {
    const WindowCase win = GetParam();
    const std::string size = std::to_string(win.w) + "x" + std::to_string(win.h);
    ScriptWalk walk({"--desktop-host", "--size", size});
    json alert = walk.at("wait 4\nkey back\nwait 0.4\nshot alert\n");
    ASSERT_EQ(walk.lastRun().exitStatus, 0) << walk.lastRun().stderrText;
    const json* screen = findDumpNode(alert["scene"], "exit-alert");
    ASSERT_NE(screen, nullptr) << "the back key puts the alert up";
    // The scale that fits a 768 x 1024 layout into the window, with the tighter side deciding. For
    // 1024 x 768 it is min(1.33, 0.75) = 0.75, so a button must be at least 90 wide; for 480 x 640
    // it is 0.625, which gives 75.
    const double unit = std::min(win.w / 768.0, win.h / 1024.0);
    for (const char* name : {"stay", "leave"}) {
        // Exactly one match is required before the [0] lookups here and below, which would
        // otherwise read past an empty list.
        ASSERT_EQ(parts(screen, name).size(), 1u) << name;
        Box b = boxOf(parts(screen, name)[0]);
        EXPECT_GE(b.w, 120 * unit - 0.01) << name << " is at least 120 points across";
        EXPECT_TRUE(inside(b, win.w, win.h)) << name;
    }
    EXPECT_EQ((*parts(screen, "stay")[0])["picture"], "host_stay.png");
    EXPECT_EQ((*parts(screen, "leave")[0])["picture"], "host_leave.png");
    EXPECT_TRUE(std::filesystem::exists(walk.lastRun().outDir + "/alert.png"));

    // Two quick taps on the heart: the alert goes and the game goes on.
    const std::string onStay = tapOn(parts(screen, "stay")[0]);
    // Taken now, while the alert is in the dump, and used after the alert has been closed and
    // opened again. This relies on the door coming back at the same place.
    const std::string onLeave = tapOn(parts(screen, "leave")[0]);
    // The second tap arrives when the first has already answered the alert. It must neither count
    // as leaving nor start the game from the title.
    json stayed = walk.at(onStay + onStay + "wait 0.3\n");
    EXPECT_EQ(findDumpNode(stayed["scene"], "exit-alert"), nullptr);
    EXPECT_TRUE(logHas(stayed, "exit alert: staying in the salon"));
    EXPECT_FALSE(logHas(stayed, "exit alert: leaving the salon"));
    EXPECT_NE(findDumpNode(stayed["scene"], "button_start"), nullptr) << "still on the title";

    // The script goes on from the stay step, so its log also holds the earlier answer. That is why
    // the check that nothing was logged about leaving has to come before this step.
    json left = walk.at("key back\nwait 0.4\n" + onLeave + "wait 0.3\n");
    EXPECT_TRUE(logHas(left, "exit alert: leaving the salon"));
    EXPECT_EQ(findDumpNode(left["scene"], "exit-alert"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, ExitAlert,
                         ::testing::Values(WindowCase{768, 1024}, WindowCase{1024, 768},
                                           WindowCase{480, 640}),
                         [](const auto& info) {
                             // Gives test names such as 768x1024, which keep to the letters and
                             // digits that googletest accepts in a parameter name.
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// ---------------------------------------------------------------- the photo

// The script from the start to the photo screen taken on the street, and the mail and save
// buttons' tap lines there; found once, from dumps of the recording host's run (the host does
// not change where anything is).
struct PhotoScreen {
    std::string script, save, mail;
};

const PhotoScreen& photoScreen() {
    // The static is filled on the first call and shared by the later tests in the same process, so
    // the walk through title, street and menu is made once.
    static const PhotoScreen screen = [] {
        PhotoScreen p;
        ScriptWalk walk;
        json title = walk.at("wait 4\n");
        json street = walk.at(tapOn(findDumpNode(title["scene"], "button_start")) + "wait 1.5\n");
        json menu = walk.at(tapOn(byPicture(street, "anniu3.png")) + "wait 1\n");
        json photo = walk.at(tapOn(byPicture(menu, "anniu8.png")) + "wait 0.6\n");
        // Read after the last step, so it ends with the photo screen open. The save and mail taps
        // are kept apart from it, and each test adds the one it needs.
        p.script = walk.script();
        p.save = tapOn(byPicture(photo, "print_photos.png"));
        p.mail = tapOn(byPicture(photo, "print_email.png"));
        return p;
    }();
    return screen;
}

// The one picture under OUT/pictures/Beauty Salon, or "".
std::string savedPicture(const std::string& outDir) {
    std::string found;
    // With the error code, a folder that does not exist yields an empty walk and so "", where the
    // plain constructor would throw.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outDir + "/pictures/Beauty Salon", ec))
        if (e.path().extension() == ".png") found = e.path().string();
    return found;
}

TEST(SavedPhoto, FlashesAndFliesIntoTheFolderUnderTheOutFolder) {
    const PhotoScreen& photo = photoScreen();
    ASSERT_NE(photo.save.find("tap"), std::string::npos) << "the photo screen's save button";
    ScriptWalk walk({"--desktop-host"});
    json flash = walk.at(photo.script + photo.save + "wait 0.22\nshot photo-flash\n");
    ASSERT_EQ(walk.lastRun().exitStatus, 0) << walk.lastRun().stderrText;
    // Looked up in the out folder of the run just made, so the path is compared with the log and
    // the scene of that same run.
    const std::string path = savedPicture(walk.lastRun().outDir);
    ASSERT_FALSE(path.empty()) << "the picture is in OUT/pictures/Beauty Salon";
    EXPECT_TRUE(logHas(flash, "picture saved: " + path)) << "the path is in the log";

    const json* saved = findDumpNode(flash["scene"], "photo-saved");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(parts(saved, "flash").size(), 1u);
    EXPECT_GT((*parts(saved, "flash")[0])["opacity"].get<int>(), 128) << "the flash is bright";
    ASSERT_EQ(parts(saved, "photo").size(), 1u);
    EXPECT_EQ((*parts(saved, "photo")[0])["picture"], path) << "the photo itself flies";

    // The waits add up across steps: this dump comes 0.22 + 1.1 = 1.32 seconds of waiting after
    // the save tap, and the last one 2.52.
    json flying = walk.at("wait 1.1\nshot photo-flying\n");
    saved = findDumpNode(flying["scene"], "photo-saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_LT((*parts(saved, "flash")[0])["opacity"].get<int>(), 10) << "the flash is over";
    Box folder = boxOf(parts(saved, "folder-front")[0]);
    Box inFolder = boxOf(parts(saved, "photo")[0]);
    // Only the horizontal centre is compared with the folder's sides. The width check after it
    // shows that the photo has also shrunk to less than the folder's width.
    double cx = inFolder.x + inFolder.w / 2;
    EXPECT_GT(cx, folder.x);
    EXPECT_LT(cx, folder.x + folder.w) << "the photo has landed in the folder";
    EXPECT_LT(inFolder.w, folder.w);

    json gone = walk.at("wait 1.2\n");
    EXPECT_EQ(findDumpNode(gone["scene"], "photo-saved"), nullptr) << "the sign goes by itself";
    EXPECT_NE(byPicture(gone, "print_photos.png"), nullptr) << "the photo screen is still open";
}

// ---------------------------------------------------------------- e-mail

struct MailCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    const char* program;  // the fake xdg-email's body; nullptr: no xdg-email on PATH
    bool card;            // whether the "no mail program" card comes up
};

class Mail : public ::testing::TestWithParam<MailCase> {};

TEST_P(Mail, TheRightAnswerHandsThePhotoToXdgEmailOrShowsWhereItIs) {
    const MailCase& c = GetParam();
    const PhotoScreen& photo = photoScreen();
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // picked.
    char pattern[] = "/tmp/salon-mail-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string bin = pattern;
    if (c.program) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before it is made executable and run.
        std::ofstream(bin + "/xdg-email") << "#!/bin/sh\n" << c.program << "\n";
        chmod((bin + "/xdg-email").c_str(), 0755);
    }
    // The fake's folder stands first, so it is found ahead of any other xdg-email. The system
    // folders stay on PATH because the fake itself calls dirname.
    ScriptWalk walk({"--desktop-host"}, {"PATH=" + bin + ":/usr/bin:/bin"});
    json gate = walk.at(photo.script + photo.mail + photo.mail + "wait 0.5\nshot gate\n");
    ASSERT_EQ(walk.lastRun().exitStatus, 0) << walk.lastRun().stderrText;
    const json* screen = findDumpNode(gate["scene"], "parental-gate");
    ASSERT_NE(screen, nullptr) << "the grown-ups' question comes first";

    // The question's signs, read as a parent reads them: A x B = ?
    std::vector<int> factors;
    for (const json& part : (*screen)["children"]) {
        std::string name = part.value("name", "");
        // The last character of the part's name is the digit shown: host_digit_7 gives '7' - '0' =
        // 7. This reads one-digit factors only.
        if (name.rfind("host_digit_", 0) == 0) factors.push_back(name.back() - '0');
    }
    ASSERT_EQ(factors.size(), 2u);
    EXPECT_NE(parts(screen, "host_times").size(), 0u);
    const double unit = 1.0;  // 768 x 1024
    const json* right = nullptr;
    for (const json* answer : parts(screen, "answer")) {
        EXPECT_GE(boxOf(answer).w, 120 * unit) << "answers are big buttons";
        // The tag of an answer's first child is taken as the number it offers. With factors 3 and
        // 4, the answer whose child has tag 12 is the right one.
        if ((*answer)["children"][0]["tag"] == factors[0] * factors[1]) right = answer;
    }
    ASSERT_EQ(parts(screen, "answer").size(), 3u);
    ASSERT_NE(right, nullptr) << "one answer is right";

    const std::string onRight = tapOn(right);
    // The fake appends to this file, so lines left by an earlier run would spoil the exact
    // comparison below. Removing a file that is not there is no error.
    fs::remove(bin + "/args");  // every step runs the script from the start
    json after = walk.at(onRight + onRight + "wait 0.5\nshot after-answer\n");
    const std::string path = savedPicture(walk.lastRun().outDir);
    ASSERT_FALSE(path.empty());
    if (c.program) {
        std::ifstream in(bin + "/args");
        std::stringstream args;
        args << in.rdbuf();
        // The fake writes each argument followed by a bar, then a newline for each start. A second
        // start would add a second line, and a path split at the space in "Beauty Salon" would
        // show an extra bar.
        EXPECT_EQ(args.str(), "--subject|A picture from the beauty salon|--attach|" + path + "|\n")
            << "one start of xdg-email for two quick taps, the path as one argument";
    }
    EXPECT_EQ(findDumpNode(after["scene"], "parental-gate"), nullptr);
    const json* card = findDumpNode(after["scene"], "no-mail");
    EXPECT_EQ(card != nullptr, c.card);
    // Tests the node found, not the expected value, so a missing card fails the check above
    // without a null pointer being read here.
    if (card) {
        EXPECT_TRUE(logHas(after,
                           "sendEmailPrintScreen: no mail program took the picture; it "
                           "is at " +
                               path));
        ASSERT_EQ(parts(card, "photo").size(), 1u);
        EXPECT_EQ((*parts(card, "photo")[0])["picture"], path) << "the card shows the photo";
        ASSERT_EQ(parts(card, "ok").size(), 1u);
        EXPECT_GE(boxOf(parts(card, "ok")[0]).w, 120 * unit);
        // This replays the whole script and starts the fake once more, so the args file has to be
        // read before this step.
        json closed = walk.at(tapOn(parts(card, "ok")[0]) + "wait 0.3\n");
        EXPECT_EQ(findDumpNode(closed["scene"], "no-mail"), nullptr);
        EXPECT_NE(byPicture(closed, "print_email.png"), nullptr) << "back on the photo screen";
    }
    fs::remove_all(bin);
}

// Both fakes record their arguments beside themselves, in the folder the test made, and differ
// only in exit status: 0 means the picture was taken, 3 must bring up the card. The last case
// writes no program and expects the card as well.
INSTANTIATE_TEST_SUITE_P(
    Programs, Mail,
    ::testing::Values(
        MailCase{"aMailProgramTakesIt",
                 "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$(dirname \"$0\")/args\"; "
                 "echo >> \"$(dirname \"$0\")/args\"; exit 0",
                 false},
        MailCase{"xdgEmailFindsNoMailProgram",
                 "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$(dirname \"$0\")/args\"; "
                 "echo >> \"$(dirname \"$0\")/args\"; exit 3",
                 true},
        MailCase{"noXdgEmailAtAll", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
