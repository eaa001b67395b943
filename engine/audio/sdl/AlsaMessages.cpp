#include "engine/audio/sdl/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The engine log belongs to the main thread; a message ALSA gives on SDL's audio thread (an
// underrun while playing) is dropped rather than raced.
std::thread::id logThread;

void toLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    if (std::this_thread::get_id() != logThread) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (err != 0)
        logProgress("ALSA %s:%d:(%s) %s: error %d", file, line, function, text, err);
    else
        logProgress("ALSA %s:%d:(%s) %s", file, line, function, text);
}

}  // namespace

AlsaMessagesToLog::AlsaMessagesToLog() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (!setHandler_) return;
    logThread = std::this_thread::get_id();
    setHandler_(toLog);
}

AlsaMessagesToLog::~AlsaMessagesToLog() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's own printing again
    if (library_) dlclose(library_);
}

}  // namespace engine
