// ALSA prints its own faults straight to stderr ("ALSA lib confmisc.c:767:(parse_card) cannot
// find card '0'", eight such lines on a computer without a sound card) while SDL looks for a
// device. While one of these lives, ALSA's messages go to the engine log as progress lines
// instead: dumps keep them and --verbose shows them.
//
// libasound is opened by name at run time, as SDL itself does, so the game neither links it nor
// needs it: without it (another sound system, another platform) this does nothing.
#pragma once

namespace engine {

class AlsaMessagesToLog {
  public:
    AlsaMessagesToLog();
    ~AlsaMessagesToLog();
    AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
    AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;

  private:
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

}  // namespace engine
