#pragma once
// Helpers shared by the benchmarks: a scratch data folder, and ratios between two benchmarks
// that the benchmark runner prints after the table.
#include <filesystem>
#include <string>

namespace bench {

// A fresh data folder as working directory while alive, so settings and telemetry tables go
// somewhere harmless; removed afterwards.
class ScratchDataDir {
public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// After the run: "<label>: <numerator time / denominator time>" for each pair that ran
// (benchmark function names without arguments). Call from a static initialiser.
bool addRatio(const std::string& label, const std::string& numerator, const std::string& denominator);

} // namespace bench
