#pragma once
// Ratios between two benchmarks that the benchmark runner prints after the table. The scratch
// data folder of a benchmark is the tests' testsupport::TempDataDir.
#include <string>

namespace bench {

// After the run: "<label>: <numerator time / denominator time>" for each pair that ran
// (benchmark function names without arguments). Call from a static initialiser.
bool addRatio(const std::string& label, const std::string& numerator, const std::string& denominator);

}  // namespace bench
