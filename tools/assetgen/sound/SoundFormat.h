// Reading back the files the generator writes, without a decoder: the WAV header, and the MP3
// frame headers with the encoder's "Info" frame. Header only, so a test program can include it
// without linking the generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace assetgen::sound {

struct WavInfo {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    size_t frames = 0;
    size_t dataOffset = 0;  // where the samples start
};

// A plain PCM RIFF/WAVE file: "fmt " then "data", sizes that agree with the file.
inline bool parseWav(const std::vector<uint8_t>& b, WavInfo& info, std::string& error) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<uint32_t>(b[at + 3]) << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    if (u32(4) + 8 != b.size()) {
        error =
            "RIFF size " + std::to_string(u32(4) + 8) + " != file size " + std::to_string(b.size());
        return false;
    }
    bool haveFmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > b.size()) {
            error = "chunk at " + std::to_string(at) + " runs past the end";
            return false;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (u16(at + 8) != 1) {
                error = "not PCM (format " + std::to_string(u16(at + 8)) + ")";
                return false;
            }
            info.channels = u16(at + 10);
            info.rate = static_cast<int>(u32(at + 12));
            info.bits = u16(at + 22);
            const uint32_t byteRate = u32(at + 16);
            const uint16_t align = u16(at + 20);
            if (align != info.channels * info.bits / 8 ||
                byteRate != static_cast<uint32_t>(info.rate) * align) {
                error = "block align or byte rate do not match the format";
                return false;
            }
            haveFmt = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!haveFmt) {
                error = "\"data\" before \"fmt \"";
                return false;
            }
            const size_t align = static_cast<size_t>(info.channels * info.bits / 8);
            if (align == 0 || size % align != 0) {
                error = "data size is not a whole number of frames";
                return false;
            }
            info.frames = size / align;
            info.dataOffset = at + 8;
            return true;
        }
        at += 8 + size + (size & 1);
    }
    error = "no \"data\" chunk";
    return false;
}

struct Mp3Info {
    size_t frames = 0;  // audio frames, the Info frame not counted
    int rate = 0;       // every frame's
    int kbps = 0;       // every audio frame's (0 if they differ)
    int channels = 0;   // 1 mono, 2 any stereo mode
    bool infoTag = false;
    int encoderDelay = 0, padding = 0;  // from the encoder's tag
    // Samples a gapless decoder gives back: what the audio frames hold, less the encoder's
    // delay at the start and padding at the end.
    long long gaplessSamples() const {
        return static_cast<long long>(frames) * 1152 - encoderDelay - padding;
    }
};

// Walks an MPEG-1 Layer III stream frame by frame: every frame must follow the previous one
// exactly, with the same sample rate and channel count.
inline bool parseMp3(const std::vector<uint8_t>& b, Mp3Info& info, std::string& error) {
    static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, -1};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0)
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    bool first = true;
    int kbps = -1;
    while (at + 4 <= b.size()) {
        const uint32_t h =
            static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
        if ((h >> 21) != 0x7ff || ((h >> 19) & 3) != 3 || ((h >> 17) & 3) != 1) {
            error = "no MPEG-1 Layer III frame header at byte " + std::to_string(at);
            return false;
        }
        const int br = kBitrates[(h >> 12) & 15];
        const int rate = kRates[(h >> 10) & 3];
        const int pad = (h >> 9) & 1;
        const int channels = ((h >> 6) & 3) == 3 ? 1 : 2;
        if (br <= 0 || rate == 0) {
            error = "bad bit rate or sample rate in the frame at byte " + std::to_string(at);
            return false;
        }
        if ((info.rate && rate != info.rate) || (info.channels && channels != info.channels)) {
            error = "the frame at byte " + std::to_string(at) + " changes the format";
            return false;
        }
        info.rate = rate;
        info.channels = channels;
        const size_t length = static_cast<size_t>(144 * br * 1000 / rate + pad);
        if (at + length > b.size()) {
            error = "the last frame is cut short";
            return false;
        }
        const size_t side = channels == 1 ? 17 : 32;
        const size_t tagAt = at + 4 + side;
        if (first && tagAt + 4 <= b.size() &&
            (std::memcmp(b.data() + tagAt, "Info", 4) == 0 ||
             std::memcmp(b.data() + tagAt, "Xing", 4) == 0)) {
            info.infoTag = true;
            const uint32_t flags = static_cast<uint32_t>(b[tagAt + 4]) << 24 | b[tagAt + 5] << 16 |
                                   b[tagAt + 6] << 8 | b[tagAt + 7];
            size_t ext = tagAt + 8;
            if (flags & 1) ext += 4;
            if (flags & 2) ext += 4;
            if (flags & 4) ext += 100;
            if (flags & 8) ext += 4;
            // The encoder's extension: 9 bytes of name, then 12 more, then delay and padding.
            if (ext + 24 <= at + length) {
                const size_t dp = ext + 21;
                info.encoderDelay = b[dp] << 4 | b[dp + 1] >> 4;
                info.padding = (b[dp + 1] & 0x0f) << 8 | b[dp + 2];
            }
        } else {
            ++info.frames;
            kbps = kbps < 0 ? br : (kbps == br ? br : 0);
        }
        first = false;
        at += length;
    }
    if (at != b.size()) {
        error = std::to_string(b.size() - at) + " stray bytes after the last frame";
        return false;
    }
    if (info.frames == 0) {
        error = "no audio frames";
        return false;
    }
    info.kbps = kbps < 0 ? 0 : kbps;
    return true;
}

}  // namespace assetgen::sound
