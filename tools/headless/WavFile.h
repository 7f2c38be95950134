#pragma once
// A 16-bit PCM wave file written as the samples come: the header is written at open() with
// placeholder sizes and completed at close(). Float samples (nominally -1..1, interleaved
// when stereo) are rounded to 16 bits; those beyond full scale are clipped and counted.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace headless {

class WavFile {
public:
    WavFile() = default;
    ~WavFile() { close(); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Creates (or empties) the file; false with `error` set when it cannot be written.
    bool open(const std::string& path, int sampleRate, int channels, std::string& error);
    void write(const std::vector<float>& samples);
    // Completes the header; false when the file could not be written in full.
    bool close();

    bool isOpen() const { return out_.is_open(); }
    std::uint64_t frames() const { return samples_ / std::uint64_t(channels_ > 0 ? channels_ : 1); }
    std::uint64_t clipped() const { return clipped_; }  // samples beyond full scale

private:
    std::ofstream out_;
    int channels_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t clipped_ = 0;
    std::vector<char> buffer_;
};

}  // namespace headless
