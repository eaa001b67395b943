// assetgen: makes the game's asset folder from the drawing code under tools/assetgen and the
// sources under assets/.
//
//   assetgen --out DIR [--src DIR] [--only NAME]... [--contact-sheet FILE] [--jobs N] [--list]
//            [--preview FILE.png --scene NAME.csb[@X,Y[,SCALE]]... [--window WxH]]
//
// --preview draws the listed scene files from the folder, one over the other, into a picture of
// the window size (default 768x1024), to look at a screen's layout.
// Everything is made in memory first (in parallel); only when every file succeeded is the folder
// touched, and then only files whose bytes changed are written. A full run also removes files the
// generator no longer makes. Exit code 1 on any fault, with the file (and source line) named.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/Error.h"
#include "core/Output.h"
#include "core/Preview.h"
#include "core/Registry.h"

#ifndef ASSETGEN_SOURCE_DIR
#define ASSETGEN_SOURCE_DIR "assets"
#endif

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "assetgen: %s\nusage: assetgen --out DIR [--src DIR] [--only NAME]... "
                 "[--contact-sheet FILE] [--jobs N] [--list]\n"
                 "       [--preview FILE.png --scene NAME.csb[@X,Y[,SCALE]]... [--window WxH]]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    fs::path outDir, sourceDir = ASSETGEN_SOURCE_DIR, sheetFile;
    std::vector<std::string> only;
    bool list = false;
    fs::path previewFile;
    std::vector<PreviewScene> previewScenes;
    int windowW = 768, windowH = 1024;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out" || a == "--src" || a == "--only" || a == "--contact-sheet" ||
            a == "--jobs" || a == "--preview" || a == "--scene" || a == "--window") {
            const char* v = value();
            if (!v) return usage(("missing value after " + a).c_str());
            if (a == "--out") outDir = v;
            if (a == "--src") sourceDir = v;
            if (a == "--only") only.push_back(v);
            if (a == "--contact-sheet") sheetFile = v;
            if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(v)));
            if (a == "--preview") previewFile = v;
            if (a == "--window" && std::sscanf(v, "%dx%d", &windowW, &windowH) != 2) {
                return usage("--window wants WxH");
            }
            if (a == "--scene") {
                PreviewScene ps;
                std::string spec = v;
                size_t at = spec.find('@');
                ps.file = spec.substr(0, at);
                if (at != std::string::npos) {
                    std::sscanf(spec.c_str() + at + 1, "%lf,%lf,%lf", &ps.x, &ps.y, &ps.scale);
                }
                previewScenes.push_back(ps);
            }
        } else if (a == "--list") {
            list = true;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    if (outDir.empty() && !list) return usage("--out DIR is required");

    Registry& registry = Registry::instance();
    try {
        registry.runScanners(sourceDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    if (!registry.conflicts().empty()) {
        for (const auto& c : registry.conflicts())
            std::fprintf(stderr, "assetgen: %s\n", c.c_str());
        return 1;
    }

    std::vector<const AssetEntry*> entries = registry.sorted();
    if (list) {
        for (const AssetEntry* e : entries) std::printf("%s\n", e->name.c_str());
        return 0;
    }
    if (!only.empty()) {
        std::vector<const AssetEntry*> chosen;
        for (const std::string& name : only) {
            const AssetEntry* e = registry.find(name);
            if (!e) {
                std::fprintf(stderr, "assetgen: --only %s: the generator makes no such file\n",
                             name.c_str());
                return 1;
            }
            chosen.push_back(e);
        }
        entries = chosen;
    }

    // Make everything in memory, in parallel; each output is independent and seeded by its name.
    std::vector<Bytes> results(entries.size());
    std::vector<std::string> errors(entries.size());
    std::atomic<size_t> nextIndex{0};
    auto worker = [&] {
        for (size_t i; (i = nextIndex.fetch_add(1)) < entries.size();) {
            BuildContext ctx{sourceDir, entries[i]->name, Rng(Rng::seedFor(entries[i]->name))};
            try {
                results[i] = entries[i]->make(ctx);
                if (results[i].empty()) errors[i] = "the generator gave an empty file";
            } catch (const SourceError& e) {
                errors[i] = e.what();
            } catch (const std::exception& e) {
                errors[i] = entries[i]->name + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<size_t>(jobs, entries.size()); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    int failures = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (errors[i].empty()) continue;
        ++failures;
        std::fprintf(stderr, "assetgen: %s\n", errors[i].c_str());
    }
    if (failures) {
        std::fprintf(stderr, "assetgen: %d of %zu files failed; the asset folder was not changed\n",
                     failures, entries.size());
        return 1;
    }

    int written = 0, unchanged = 0, removed = 0;
    try {
        fs::create_directories(outDir);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (writeIfChanged(outDir / entries[i]->name, results[i]) == WriteResult::Written) {
                ++written;
            } else {
                ++unchanged;
            }
        }
        if (only.empty()) {
            for (const auto& e : fs::directory_iterator(outDir)) {
                if (!e.is_regular_file()) continue;
                if (registry.find(e.path().filename().string())) continue;
                fs::remove(e.path());
                ++removed;
            }
        }
        if (!sheetFile.empty()) writeContactSheet(outDir, sheetFile);
        if (!previewFile.empty())
            writePreview(outDir, previewScenes, windowW, windowH, previewFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu files, %d written, %d unchanged, %d removed, %.2f s\n",
                entries.size(), written, unchanged, removed, seconds);
    return 0;
}
