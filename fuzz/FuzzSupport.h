// Shared by the fuzz targets: a quiet engine with a tiny asset folder, a failure that stops the
// run with a message, and the switch of the allocation-failure variants.
//
// Every fuzzed name of a picture or file is mapped onto the few files of fuzz/data before it
// reaches the engine, so a run never reads the machine's files and the texture cache stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: log lines kept but not printed, the asset root at fuzz/data.
void init();
// After every input: empties the texture cache, drains the autorelease pool and forgets the
// log lines.
void endInput();

// Stops the run (abort, so libFuzzer saves the input) after printing what went wrong.
[[noreturn]] void fail(const char* what, const std::string& detail = {});
#define FUZZ_CHECK(cond, detail)                                     \
    do {                                                             \
        if (!(cond)) ::fuzz::fail("check failed: " #cond, (detail)); \
    } while (0)

// The names of fuzz/data that fuzzed names are mapped onto.
extern const char* const kPictures[];  // "dot.png", "box.png", "figure.png"
extern const char* const kParticleFile;
// name when it is one of the known files (pictures when picture is set), else a name that is
// certainly missing from the asset folder.
std::string knownName(const std::string& name, bool picture);

// --- allocation failures -------------------------------------------------------------------
// In the "_oom" variants operator new throws std::bad_alloc, and pugixml's allocator returns
// null, now and then while a scope is armed; elsewhere these do nothing.
//
// Which allocations fail is decided by a generator seeded from the input, so a saved crash input
// fails the same allocations when it is run again.
bool allocFailuresEnabled();
class AllocFailureScope {
  public:
    AllocFailureScope(const uint8_t* data, size_t size);
    ~AllocFailureScope();
    AllocFailureScope(const AllocFailureScope&) = delete;
    AllocFailureScope& operator=(const AllocFailureScope&) = delete;
    // How many allocations were made to fail so far in this scope.
    static size_t failures();
};

}  // namespace fuzz
