/*
 * Float samples become little-endian 16-bit values, appended to the stream as they arrive. The
 * running sample count ties the calls together: open() resets it, write() adds to it and uses it
 * to find the space left, and close() turns it into the two header sizes. open() first closes a
 * file still in progress, so one object can record several files in turn.
 */
#include "headless/WavFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace headless {
namespace {

constexpr std::uint32_t headerBytes = 44;
// A RIFF file holds at most 4 GiB; later samples are dropped.
constexpr std::uint64_t maxDataBytes = std::numeric_limits<std::uint32_t>::max() - headerBytes;

void put16(char* p, std::uint16_t v)
{
    p[0] = char(v & 0xff);
    p[1] = char(v >> 8);
}

void put32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xff);
}

}  // namespace

bool WavFile::open(const std::string& path, int sampleRate, int channels, std::string& error)
{
    close();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write audio \"" + path + "\"";
        return false;
    }
    channels_ = channels;
    samples_ = clipped_ = 0;
    char h[headerBytes] = {};
    const std::uint16_t blockAlign = std::uint16_t(channels * 2);
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out the first 8 bytes, so with no data it is 44 - 8 = 36.
    put32(h + 4, headerBytes - 8);
    std::copy_n("WAVEfmt ", 8, h + 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, std::uint16_t(channels));
    put32(h + 24, std::uint32_t(sampleRate));
    put32(h + 28, std::uint32_t(sampleRate) * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    put32(h + 40, 0);
    out_.write(h, headerBytes);
    if (!out_) {
        error = "cannot write audio \"" + path + "\"";
        out_.close();
        return false;
    }
    return true;
}

void WavFile::write(const std::vector<float>& samples)
{
    if (!out_.is_open())
        return;
    const std::uint64_t room = (maxDataBytes - samples_ * 2) / 2;
    // Keeps to whole frames: an empty stereo file has room for 2147483625 samples, rounded down to
    // 2147483624. channels_ must not be 0 here.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(samples.size(), room - room % channels_));
    buffer_.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // NaN and infinity become silence and are not counted as clipped.
        float v = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        if (v > 1.0f || v < -1.0f) {
            ++clipped_;
            v = std::clamp(v, -1.0f, 1.0f);
        }
        // 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384.
        put16(buffer_.data() + 2 * i, std::uint16_t(std::int16_t(std::lround(v * 32767.0f))));
    }
    out_.write(buffer_.data(), std::streamsize(buffer_.size()));
    samples_ += n;
}

bool WavFile::close()
{
    if (!out_.is_open())
        return true;
    const std::uint32_t dataBytes = std::uint32_t(samples_ * 2);
    char size[4];
    put32(size, headerBytes - 8 + dataBytes);
    out_.seekp(4);
    out_.write(size, 4);
    put32(size, dataBytes);
    out_.seekp(40);
    out_.write(size, 4);
    // A write that failed earlier leaves the stream in error, so it is reported here.
    const bool ok = bool(out_);
    out_.close();
    return ok && !out_.fail();
}

}  // namespace headless
