// The benchmark runner: Google Benchmark's table, then the ratios the benchmarks asked for.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

namespace bench {
namespace {

struct Ratio {
    std::string label, numerator, denominator;
};

std::vector<Ratio>& ratios()
{
    static std::vector<Ratio> list;
    return list;
}

// The console table, remembering each benchmark's CPU time per iteration (the median when
// repetitions are asked for): the benchmarks are single-threaded, and CPU time leaves out the
// time other processes on a shared core take.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string& name = run.run_name.function_name;
            if (median || !medians_.count(name))
                seconds_[name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            if (median)
                medians_[name] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        bool first = true;
        for (const Ratio& r : ratios()) {
            auto n = seconds_.find(r.numerator);
            auto d = seconds_.find(r.denominator);
            if (n == seconds_.end() || d == seconds_.end() || d->second <= 0.0)
                continue;
            if (first)
                std::printf("\n");
            first = false;
            std::printf("%-48s %8.3f  (%s / %s)\n", r.label.c_str(), n->second / d->second, r.numerator.c_str(),
                        r.denominator.c_str());
        }
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

}  // namespace

bool addRatio(const std::string& label, const std::string& numerator, const std::string& denominator)
{
    ratios().push_back({label, numerator, denominator});
    return true;
}

}  // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
