/*
 * Turns float sample buffers into complete WAV or MP3 files in memory. Both encoders take a left
 * channel and an optional right one: a null right means mono, and with two channels the shorter
 * one sets the length. The WAV is written byte by byte, while the MP3 goes through LAME in blocks,
 * then a flush, and last a rewrite of its first frame.
 */
#include "sound/Encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen::sound {

namespace {
// Low byte first, as WAV wants, whatever the byte order of the machine: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Clamping first keeps loud samples from wrapping round. The scale is symmetric, so -1 gives
// -32767, and 0.5 gives 16384 after rounding.
int16_t toPcm16(float s) {
    const float c = std::clamp(s, -1.f, 1.f);
    return static_cast<int16_t>(std::lround(c * 32767.f));
}
}  // namespace

std::vector<uint8_t> encodeWav(const Mono& left, const Mono* right) {
    const uint16_t channels = right ? 2 : 1;
    const size_t frames = right ? std::min(left.size(), right->size()) : left.size();
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // Counts everything after these first 8 bytes. 100 mono frames make 200 data bytes, so this
    // holds 236 and the file is 244 bytes long.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, kRate);
    put32(b, kRate * channels * 2);  // bytes per second
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    // Stereo samples are interleaved, left before right.
    for (size_t i = 0; i < frames; ++i) {
        put16(b, static_cast<uint16_t>(toPcm16(left[i])));
        if (right) put16(b, static_cast<uint16_t>(toPcm16((*right)[i])));
    }
    return b;
}

// Returns false with a reason in error. After a failure out may hold the old bytes or a partial
// stream, so use it only on true.
bool encodeMp3(const Mono& left, const Mono* right, int kbps, std::vector<uint8_t>& out,
               std::string& error) {
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), lame_close);
    if (!gf) {
        error = "lame_init failed";
        return false;
    }
    const int channels = right ? 2 : 1;
    lame_set_in_samplerate(gf.get(), kRate);
    // Fixed to the input rate, as LAME may otherwise pick a lower one for a small bitrate.
    lame_set_out_samplerate(gf.get(), kRate);
    lame_set_num_channels(gf.get(), channels);
    lame_set_mode(gf.get(), right ? JOINT_STEREO : MONO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 5);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the "Info" frame with delay and padding
    // Keeps LAME from putting an ID3 tag in front by itself; the copy at the end needs the Info
    // frame at byte 0.
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        error = "lame_init_params refused " + std::to_string(kbps) + " kbps, " +
                std::to_string(channels) + " channel(s)";
        return false;
    }

    const size_t frames = right ? std::min(left.size(), right->size()) : left.size();
    // The encoder reads floats in [-1, 1]; keep it from seeing anything louder.
    Mono l(left.begin(), left.begin() + static_cast<long>(frames)), r;
    for (float& s : l) s = std::clamp(s, -1.f, 1.f);
    if (right) {
        r.assign(right->begin(), right->begin() + static_cast<long>(frames));
        for (float& s : r) s = std::clamp(s, -1.f, 1.f);
    }

    out.clear();
    constexpr size_t kBlock = 8192;
    // LAME's worst case for a block is 1.25 times its samples plus 7200 bytes, here 17440.
    std::vector<unsigned char> buf(kBlock * 5 / 4 + 7200);
    // The last block may be short: 20000 frames go in as 8192, 8192 and 3616.
    for (size_t at = 0; at < frames; at += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, frames - at));
        const int written = lame_encode_buffer_ieee_float(gf.get(), l.data() + at,
                                                          right ? r.data() + at : l.data() + at, n,
                                                          buf.data(), static_cast<int>(buf.size()));
        if (written < 0) {
            error = "lame_encode_buffer_ieee_float failed (" + std::to_string(written) + ")";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + written);
    }
    // Pushes out the samples LAME still holds back. It must come before the tag is fetched, since
    // the tag describes the finished stream.
    const int tail = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
    if (tail < 0) {
        error = "lame_encode_flush failed (" + std::to_string(tail) + ")";
        return false;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + tail);

    // The first frame of the stream was left blank for the tag; fill it in now.
    std::vector<unsigned char> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    // The size check also keeps the copy below inside out.
    if (tagSize == 0 || tagSize > out.size()) {
        error = "the encoder gave no Info frame";
        return false;
    }
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    return true;
}

}  // namespace assetgen::sound
