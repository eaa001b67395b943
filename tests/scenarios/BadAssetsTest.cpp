// Broken assets, played through the whole game: a copy of the generated asset folder with one
// file deleted, emptied, cut in half or garbled, and a script that enters the room that uses
// it, plays there and goes on to another screen. The game must report the file once, on one
// line that names it and what is wrong, say nothing else, and go on as if the step that needed
// the file was not there.
//
// The routes are found first on the intact assets (the runs are deterministic, so the points
// seen in a dump are where the same taps land in a later run); the broken runs then play in
// parallel, each from launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::runSalon;
using testsupport::SalonRun;

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(SALON_BUILD_DIR) + "/assets";

// ------------------------------------------------------------------ dumps

// A member of a dump, or null when the dump (a run that ended early) lacks it.
const json& member(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
    if (!node.is_object()) return nullptr;
    if (match(node)) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const json& child : *it)
            if (const json* found = findNode(child, match)) return found;
    return nullptr;
}

const json* named(const json& dump, const std::string& name, int tag = -2) {
    return findNode(member(dump, "scene"), [&](const json& n) {
        return n.value("name", "") == name && (tag == -2 || n.value("tag", -2) == tag);
    });
}

const json* showing(const json& dump, const std::string& picture) {
    return findNode(member(dump, "scene"), [&](const json& n) {
        return n.value("picture", json()).is_string() && n["picture"] == picture &&
               n.value("visible", false);
    });
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

Box boxOf(const json* node) {
    if (!node) return {};
    const json& b = (*node)["box"];
    return {b["x"].get<float>(), b["y"].get<float>(), b["w"].get<float>(), b["h"].get<float>()};
}

std::string point(float x, float y) {
    std::ostringstream s;
    s << x << " " << y;
    return s.str();
}

std::string tapOn(const Box& b) {
    return "tap " + point(b.cx(), b.cy()) + "\n";
}

// The music that plays at the dump ("" when none).
std::string music(const json& dump) {
    std::string file;
    for (const json& s : member(dump, "sounds")) {
        const std::string op = s.value("op", "");
        if (op == "music" && s["file"].is_string()) file = s["file"];
        if (op == "stopMusic") file.clear();
    }
    return file;
}

// ------------------------------------------------------------------ screens and routes

enum class Screen { Title, Street, Spa, MakeUp, DressUp, Show };

const char* screenName(Screen s) {
    switch (s) {
        case Screen::Title:
            return "title";
        case Screen::Street:
            return "street";
        case Screen::Spa:
            return "facial spa";
        case Screen::MakeUp:
            return "make-up room";
        case Screen::DressUp:
            return "dress-up room";
        case Screen::Show:
            return "show stage";
    }
    return "?";
}

// A screen is recognised by its music and by a node of either of two of its files, so that one
// broken file does not hide where the game is.
bool isOn(const json& dump, Screen s) {
    auto any = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(),
                           [&](const char* n) { return named(dump, n) != nullptr; });
    };
    switch (s) {
        case Screen::Title:
            return music(dump) == "bg_start.mp3" && any({"button_start"});
        case Screen::Street:
            return music(dump) == "jiejing.mp3" && any({"mogu_jiejing"});
        case Screen::Spa:  // the desk, the face
            return music(dump) == "bg_makeup.mp3" && any({"zhuomian_mask", "biyan_mask"});
        case Screen::MakeUp:
            return music(dump) == "bg_makeup.mp3" &&
                   any({"eyebrow_pencil1", "face_kongbai_makeup"});
        case Screen::DressUp:
            return music(dump) == "bg_makeup.mp3" && any({"dressbutton", "girl_kongbai_dressup"});
        case Screen::Show:
            return music(dump) == "bg_show.mp3" &&
                   any({"boy_show_banniang", "girl_kongbai_dressup"});
    }
    return false;
}

// A route runs from launch through its room, playing there, and on to other screens; each
// checkpoint is a dump taken on the way and the screen it must show. The rooms are entered
// twice, so that a file read on every visit is still reported once.
struct Checkpoint {
    const char* dump;
    Screen screen;
};

struct Route {
    Screen room;
    std::string script;
    std::vector<Checkpoint> checkpoints;
};

std::vector<Route> gRoutes;

const Route* routeFor(Screen room) {
    for (const Route& r : gRoutes)
        if (r.room == room) return &r;
    return nullptr;
}

// A run on the intact assets, which must end well; its dump at the end of the script.
json look(const std::string& script, std::string& error) {
    SalonRun run = runSalon(script + "dump look\n", {"--seed", "1"});
    if (run.exitStatus != 0) error += " the intact game failed: " + run.stderrText;
    json d = run.dump("look");
    fs::remove_all(fs::path(run.outDir).parent_path());
    return d;
}

// Several looks at once.
std::vector<json> lookAll(const std::vector<std::string>& scripts, std::string& error) {
    std::vector<json> dumps(scripts.size());
    std::vector<std::string> errors(scripts.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < scripts.size(); ++i)
        runs.emplace_back([&, i] { dumps[i] = look(scripts[i], errors[i]); });
    for (std::thread& t : runs) t.join();
    for (const std::string& e : errors) error += e;
    return dumps;
}

// Finds the routes on the intact assets; returns "" or what could not be found.
std::string findRoutes() {
    std::string error;
    const json title = look("wait 3.8\n", error);
    const json* start = named(title, "button_start");
    if (!start) return error + " the title shows no start button";
    // From the title: the start button, the loading picture, then a tap on the pavement that
    // stops the street's drift.
    const std::string started = tapOn(boxOf(start)) + "wait 1.5\ntap 384 1000\nwait 0.5\n";
    const std::string toStreet = "wait 3.8\n" + started;
    // One drag brings the make-up, dress-up and show markers near.
    const std::string dragOn = "drag 700 1000 100 1000 1.5\nwait 1.5\n";

    const std::vector<json> streets = lookAll({toStreet, toStreet + dragOn}, error);
    const json* spaShop = named(streets[0], "mogu_jiejing", 69);
    const json* makeUpShop = named(streets[1], "mogu_jiejing", 70);
    const json* dressShop = named(streets[1], "mogu_jiejing", 71);
    const json* showShop = named(streets[1], "mogu_jiejing", 72);
    if (!spaShop || !makeUpShop || !dressShop || !showShop)
        return error + " the street shows not all four shop markers";

    const std::string toSpa = toStreet + tapOn(boxOf(spaShop)) + "wait 3.7\n";
    const std::string toMakeUp = toStreet + dragOn + tapOn(boxOf(makeUpShop)) + "wait 4\n";
    const std::string toDressUp = toStreet + dragOn + tapOn(boxOf(dressShop)) + "wait 4.5\n";
    const std::string toShow = dragOn + tapOn(boxOf(showShop)) + "wait 1\n";  // from the street
    const std::vector<json> rooms = lookAll({toSpa, toMakeUp, toDressUp, toStreet + toShow}, error);
    const json &spa = rooms[0], &makeUp = rooms[1], &dressUp = rooms[2], &show = rooms[3];
    const json* sponge = named(spa, "spone1_mask");
    const json* shower = named(spa, "shower1_mask");
    const json* canvas = named(spa, "mianmo_kongbai");
    const json* pencil = named(makeUp, "eyebrow_pencil1");
    const json* brows = named(makeUp, "eyebrows_makeup");
    const json* dressButton = named(dressUp, "dressbutton", 4);
    const json* map = showing(spa, "map.png");
    const json* man = showing(show, "man.png");
    const json* menu = showing(show, "anniu3.png");
    if (!sponge || !shower || !canvas || !pencil || !brows || !dressButton || !map || !man || !menu)
        return error + " a room lacks the tools the routes use";
    const std::string leave = tapOn(boxOf(map)) + "wait 1\n";

    // The spa: the sponge over the forehead (its tip reaches up and left of the finger by its
    // height times cos 45), then the shower over the same line, which washes and sprays.
    const Box c = boxOf(canvas), s = boxOf(sponge), w = boxOf(shower);
    const float foreheadX = c.x + 208.f, foreheadY = c.y + 84.f;
    std::ostringstream spaPlay;
    const float reach = s.h * 0.70710677f;
    spaPlay << "down " << point(s.cx(), s.cy()) << "\nwait 0.2\n";
    for (int i = 0; i <= 10; ++i)
        spaPlay << "move " << point(foreheadX + reach - 60.f + 12.f * i, foreheadY + reach)
                << "\nwait 0.02\n";
    spaPlay << "up " << point(foreheadX + reach + 60.f, foreheadY + reach) << "\nwait 0.5\n";
    const float nozzleLeft = w.h * 0.6f * 0.34202012f + w.w * 0.85f * 0.34202012f - 20.f;
    const float nozzleUp = w.h * 0.6f * 0.9396926f - w.w * 0.85f * 0.34202012f - 20.f;
    spaPlay << "down " << point(w.cx(), w.cy()) << "\nwait 0.2\n";
    for (int i = 0; i <= 10; ++i)
        spaPlay << "move " << point(foreheadX + nozzleLeft - 60.f + 12.f * i, foreheadY + nozzleUp)
                << "\nwait 0.02\n";
    spaPlay << "up " << point(foreheadX + nozzleLeft + 60.f, foreheadY + nozzleUp)
            << "\nwait 0.5\n";

    // The make-up room: the brow pencil swiped up off the desk and drawn along the brows.
    const Box p = boxOf(pencil), b = boxOf(brows);
    const float tip = p.h * 0.5f * 0.70710677f;
    std::ostringstream makeUpPlay;
    makeUpPlay << "down " << point(p.cx(), p.cy()) << "\n";
    for (int i = 1; i <= 8; ++i)
        makeUpPlay << "wait 0.0167\nmove " << point(p.cx(), p.cy() - 10.f * i) << "\n";
    for (float x = b.x; x <= b.x + b.w; x += 8.f)
        makeUpPlay << "wait 0.0167\nmove " << point(x + tip, b.cy() + tip) << "\n";
    makeUpPlay << "up " << point(b.x + b.w + tip, b.cy() + tip) << "\nwait 0.6\n";

    // The dress list (its opening plays "jump.mp3") and the partner on the show stage, the
    // menu that holds the home button.
    const std::string toDressList = toDressUp + tapOn(boxOf(dressButton)) + "wait 0.7\n";
    const std::string inShow = tapOn(boxOf(man)) + "wait 3.5\n";
    const std::string showMenu = tapOn(boxOf(menu)) + "wait 1\n";
    const std::string spaPlayed = toSpa + spaPlay.str() + "dump room\n" + leave;
    const std::string makeUpPlayed = toMakeUp + makeUpPlay.str() + "dump room\n" + leave;
    std::vector<json> next = lookAll(
        {toDressList, toStreet + toShow + inShow + showMenu, spaPlayed, makeUpPlayed}, error);
    const json* firstDress = named(next[0], "_dress1_dressup.png");
    const json* home = showing(next[1], "anniu10.png");
    const json* spaAgain = named(next[2], "mogu_jiejing", 69);
    const json* makeUpAgain = named(next[3], "mogu_jiejing", 70);
    if (!firstDress || !home || !spaAgain || !makeUpAgain)
        return error + " no dress list, no menu on the show stage or no way back to the street";
    // The first dress (fireworks).
    const std::string dressPlayed =
        toDressList + tapOn(boxOf(firstDress)) + "wait 0.5\ndump room\n" + leave;
    const json dressed = look(dressPlayed, error);
    const json* dressAgain = named(dressed, "mogu_jiejing", 71);
    if (!dressAgain) return error + " no way back to the street from the dress-up room";
    // The menu's home button leads to the title, which shows its start button after 2 s.
    const std::string showStage =
        toShow + inShow + "dump room\n" + showMenu + tapOn(boxOf(home)) + "wait 2.5\n";

    const Screen street = Screen::Street;
    gRoutes = {
        {Screen::Spa,
         spaPlayed + "dump away\n" + tapOn(boxOf(spaAgain)) + "wait 3.7\ndump again\n" + leave +
             "dump later\n",
         {{"room", Screen::Spa}, {"away", street}, {"again", Screen::Spa}, {"later", street}}},
        {Screen::MakeUp,
         makeUpPlayed + "dump away\n" + tapOn(boxOf(makeUpAgain)) + "wait 4\ndump again\n" + leave +
             "dump later\n",
         {{"room", Screen::MakeUp},
          {"away", street},
          {"again", Screen::MakeUp},
          {"later", street}}},
        {Screen::DressUp,
         dressPlayed + "dump away\n" + tapOn(boxOf(dressAgain)) + "wait 4.5\ndump again\n" + leave +
             "dump later\n",
         {{"room", Screen::DressUp},
          {"away", street},
          {"again", Screen::DressUp},
          {"later", street}}},
        // The street figure waves and the fountains play while the street is dragged; the
        // dress-up shop's marker (with "mogu.mp3"), and back.
        {Screen::Street,
         toStreet + "wait 2\n" + dragOn + "dump room\n" + tapOn(boxOf(dressShop)) +
             "wait 4.5\ndump away\n" + leave + "dump later\n",
         {{"room", street}, {"away", Screen::DressUp}, {"later", street}}},
        {Screen::Show,
         toStreet + showStage + "dump later\n",
         {{"room", Screen::Show}, {"later", Screen::Title}}},
        // The title twice: at launch and from the show stage's menu.
        {Screen::Title,
         "wait 3.8\ndump title\n" + started + showStage + "dump later\n",
         {{"title", Screen::Title}, {"room", Screen::Show}, {"later", Screen::Title}}},
    };
    return error;
}

// ------------------------------------------------------------------ breaking a file

enum class Breakage {
    Deleted,
    Emptied,
    Truncated,      // the first half kept
    GarbledStart,   // the first 64 bytes overwritten
    GarbledMiddle,  // up to 256 bytes from the middle on overwritten
};

const char* breakageName(Breakage b) {
    switch (b) {
        case Breakage::Deleted:
            return "deleted";
        case Breakage::Emptied:
            return "emptied";
        case Breakage::Truncated:
            return "cut in half";
        case Breakage::GarbledStart:
            return "first 64 bytes garbled";
        case Breakage::GarbledMiddle:
            return "bytes in the middle garbled";
    }
    return "?";
}

// A fixed pattern that is no file's magic and no text: half of it is bytes above 0x7F that do
// not form UTF-8, the worst a log line can be asked to quote.
void garble(std::string& bytes, size_t from, size_t count) {
    for (size_t i = from; i < std::min(bytes.size(), from + count); ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 255);
}

// The asset folder with the one file broken: every other file is a hard link to the generated
// one (a copy where links are refused); the broken file is always a new file.
bool makeBrokenAssets(const fs::path& dir, const std::string& file, Breakage how,
                      std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(kAssets, ec)) {
        if (e.path().filename() == file) continue;
        const fs::path to = dir / e.path().filename();
        std::error_code linkError;
        fs::create_hard_link(e.path(), to, linkError);
        if (linkError) fs::copy(e.path(), to, fs::copy_options::recursive, ec);
    }
    if (ec) {
        error = "cannot copy " + kAssets + ": " + ec.message();
        return false;
    }
    std::ifstream in(fs::path(kAssets) / file, std::ios::binary);
    if (!in) {
        error = file + " is not among the generated assets";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 128) {
        error = file + " is too small to be broken";
        return false;
    }
    switch (how) {
        case Breakage::Deleted:
            return true;
        case Breakage::Emptied:
            bytes.clear();
            break;
        case Breakage::Truncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Breakage::GarbledStart:
            garble(bytes, 0, 64);
            break;
        case Breakage::GarbledMiddle:
            garble(bytes, bytes.size() / 2, 256);
            break;
    }
    std::ofstream(dir / file, std::ios::binary) << bytes;
    return true;
}

// ------------------------------------------------------------------ the rows

struct Row {
    const char* file;
    Breakage how;
    Screen room;       // where the file is used (and played in)
    const char* line;  // the one line expected, as a regular expression
};

struct Outcome {
    std::string failure;  // "" when the row passed
    std::string seen;     // the lines the run printed after its start line
};

Outcome play(const Row& row) {
    Outcome out;
    const Route* route = routeFor(row.room);
    if (!route) {
        out.failure = "no route into the " + std::string(screenName(row.room));
        return out;
    }
    char pattern[] = "/tmp/salon-bad-assets-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        out.failure = "no temporary folder";
        return out;
    }
    const fs::path dir(made);
    std::string error;
    if (!makeBrokenAssets(dir / "assets", row.file, row.how, error)) {
        out.failure = error;
        fs::remove_all(dir);
        return out;
    }
    SalonRun run = runSalon(route->script, {"--assets", (dir / "assets").string(), "--seed", "1"});

    const std::vector<std::string> lines = testsupport::linesAfterStart(run.stderrText);
    for (const std::string& l : lines) out.seen += (out.seen.empty() ? "" : "\n") + l;

    const std::regex expected(row.line);
    const long matching = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return std::regex_search(l, expected);
    });
    std::ostringstream f;
    if (run.exitStatus != 0) f << "exit status " << run.exitStatus << "; ";
    if (matching != 1) f << matching << " lines match \"" << row.line << "\"; ";
    if (static_cast<size_t>(matching) != lines.size())
        f << lines.size() - static_cast<size_t>(matching) << " other lines; ";
    for (const Checkpoint& c : route->checkpoints)
        if (!isOn(run.dump(c.dump), c.screen))
            f << "the " << c.dump << " dump does not show the " << screenName(c.screen) << "; ";
    out.failure = f.str();
    fs::remove_all(dir);
    fs::remove_all(fs::path(run.outDir).parent_path());
    return out;
}

// Plays every row, several at once, and reports each failing row with what it logged.
void playRows(const std::vector<Row>& rows) {
    if (!fs::is_directory(kAssets)) GTEST_FAIL() << "no generated assets in " << kAssets;
    static std::string routeError;
    if (gRoutes.empty()) {
        routeError = findRoutes();
        if (gRoutes.empty()) GTEST_FAIL() << "no routes:" << routeError;
    }
    std::vector<Outcome> outcomes(rows.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (size_t i = next++; i < rows.size(); i = next++) outcomes[i] = play(rows[i]);
        });
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(outcomes[i].failure, "")
            << rows[i].file << ", " << breakageName(rows[i].how) << ", in the "
            << screenName(rows[i].room) << "; it logged:\n"
            << (outcomes[i].seen.empty() ? "(nothing)" : outcomes[i].seen);
}

// Files read by the rooms, one row per way of breaking them that reaches a different reader
// path. Regular expressions: "^...$" when the whole line is known.
const std::vector<Row> kRows = {
    // Scene files.
    {"mask_ui.csb", Breakage::Deleted, Screen::Spa, R"(^mask_ui\.csb: cannot open file$)"},
    {"makeup_ui.csb", Breakage::Truncated, Screen::MakeUp,
     R"(^makeup_ui\.csb: line \d+: JSON syntax error \()"},
    {"dressup_jiazi.csb", Breakage::GarbledMiddle, Screen::DressUp,
     R"(^dressup_jiazi\.csb: line \d+: JSON syntax error \()"},
    {"dressup.csb", Breakage::Deleted, Screen::DressUp, R"(^dressup\.csb: cannot open file$)"},
    {"banlang_show_banniang.csb", Breakage::Deleted, Screen::Show,
     R"(^banlang_show_banniang\.csb: cannot open file$)"},
    {"bg_show_dressup.csb", Breakage::Truncated, Screen::Show,
     R"(^bg_show_dressup\.csb: line \d+: JSON syntax error \()"},
    {"bg2_star.csb", Breakage::Deleted, Screen::Title, R"(^bg2_star\.csb: cannot open file$)"},
    // Pictures: an outfit, the partner's button, the spa sponge's mask colours, the street
    // figure's atlas page.
    {"dress1_dressup.png", Breakage::Deleted, Screen::DressUp,
     R"(^dress1_dressup\.png: cannot open file$)"},
    {"man.png", Breakage::GarbledStart, Screen::Show, R"(^man\.png: file is not a PNG$)"},
    {"mask1.png", Breakage::Deleted, Screen::Spa,
     R"(^DrawImageManager: cannot decode "mask1\.png": (.*: )?cannot open file$)"},
    {"skeleton.png", Breakage::GarbledStart, Screen::Street,
     R"(^skeleton\.png: file is not a PNG$)"},
    // Particle files: the shower's spray, the fireworks of a new dress.
    {"penshui_android.plist", Breakage::Truncated, Screen::Spa,
     R"(^penshui_android\.plist: line \d+: XML error: )"},
    {"cloth_stars.plist", Breakage::GarbledMiddle, Screen::DressUp,
     R"(^cloth_stars\.plist: line \d+: not UTF-8 text \(byte 0x)"},
    // Sounds: a shop marker's, a list's, the spa powder's (loaded ahead by the title), the
    // show's music.
    {"mogu.mp3", Breakage::Deleted, Screen::Street,
     R"(^audio: no sound file "mogu\.mp3" in ".*"$)"},
    {"jump.mp3", Breakage::GarbledStart, Screen::DressUp,
     R"(^audio: sound file "jump\.mp3" in ".*" is not MP3 data \()"},
    {"fenpu.wav", Breakage::GarbledStart, Screen::Title,
     R"(^audio: sound file "fenpu\.wav" in ".*" is not WAV data \()"},
    {"bg_show.mp3", Breakage::Emptied, Screen::Show,
     R"(^audio: sound file "bg_show\.mp3" in ".*" is empty$)"},
};

// Faults that used to be said more than once by code outside the rooms and the readers: the
// painting engine decoding a canvas the texture cache had already refused; the skeleton node
// reporting its files on every visit to the street and then that it could not play; each of
// the street's two fountains reporting the same particle file on every visit; the tool base and
// the street naming a layout that did not load.
const std::vector<Row> kRowsSaidTwice = {
    {"mianmo_kongbai.png", Breakage::GarbledStart, Screen::Spa,
     R"(^mianmo_kongbai\.png: file is not a PNG$)"},
    {"eyebrows_makeup.png", Breakage::Deleted, Screen::MakeUp,
     R"(^eyebrows_makeup\.png: cannot open file$)"},
    {"skeleton.json", Breakage::Truncated, Screen::Street,
     R"(^skeleton\.json: not valid JSON \(parse error at line \d+)"},
    {"skeleton.json", Breakage::GarbledMiddle, Screen::Street,
     R"(^skeleton\.json: not valid JSON \(.*<0x)"},
    {"skeleton.atlas", Breakage::Deleted, Screen::Street, R"(^skeleton\.atlas: cannot open file$)"},
    {"skeleton.atlas", Breakage::GarbledMiddle, Screen::Street,
     R"(^skeleton\.atlas:\d+: not UTF-8 text \(byte 0x)"},
    {"penquan.plist", Breakage::Truncated, Screen::Street,
     R"(^penquan\.plist: line \d+: XML error: )"},
    {"mask.csb", Breakage::Deleted, Screen::Spa, R"(^mask\.csb: cannot open file$)"},
    {"makeup.csb", Breakage::Truncated, Screen::MakeUp,
     R"(^makeup\.csb: line \d+: JSON syntax error \()"},
    {"bg_jiejing.csb", Breakage::Deleted, Screen::Street, R"(^bg_jiejing\.csb: cannot open file$)"},
};

}  // namespace

TEST(BadAssets, EachBrokenFileIsReportedOnceOnOneLineAndTheGameGoesOn) {
    playRows(kRows);
}

TEST(BadAssets, FaultsStillReportedTwiceOutsideTheRooms) {
    playRows(kRowsSaidTwice);
}
