// Native cost of velmora's operations, without Python: the procedural
// patterns, pip wrapping, a pack sampler, the name index and the dispatch by
// name. The pip changes on every iteration so that no call can be hoisted out
// of the loop, and every result goes through DoNotOptimize.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/catalogue.hpp"
#include "velmora/offset3.hpp"
#include "velmora/packs.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/procedural.hpp"
#include "velmora/sampled_pattern.hpp"

namespace {

using velmora::Offset3;

// Odd step, so the pip runs through every residue of every period.
constexpr int kPipStep = 7919;

void run_pattern(benchmark::State& state, Offset3 (*pattern)(int)) {
    int pip = -1000003;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pattern(pip));
        pip += kPipStep;
    }
}

void BM_wrap_pip(benchmark::State& state) {
    int pip = -1000003;
    int period = 160;
    benchmark::DoNotOptimize(period);  // keeps the divisor out of reach of constant folding
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::wrap_pip(pip, period));
        pip += kPipStep;
    }
}

void BM_sampler(benchmark::State& state) {
    const auto records = velmora::pattern_records();
    if (records.empty()) {
        state.SkipWithError("no pattern records");
        return;
    }
    velmora::Sampler sampler = records[0].sampler;
    benchmark::DoNotOptimize(sampler);
    state.SetLabel(std::string(records[0].name));
    int pip = -1000003;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler(pip));
        pip += kPipStep;
    }
}

void BM_find_by_name(benchmark::State& state, std::string name) {
    std::string_view key = name;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(velmora::find_by_name(key));
    }
    state.SetLabel(name);
}

void BM_sample_by_name(benchmark::State& state, std::string name) {
    std::string_view key = name;
    int pip = -1000003;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(velmora::sample(key, pip));
        pip += kPipStep;
    }
    state.SetLabel(name);
}

std::vector<Offset3> ramp_rows(int count) {
    std::vector<Offset3> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back({static_cast<double>(i) / count, 0.0, 0.0});
    }
    return rows;
}

void BM_sampled_pattern(benchmark::State& state) {
    const velmora::SampledPattern pattern("bench_user", "", ramp_rows(256));
    int pip = -1000003;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pattern.sample(pip));
        pip += kPipStep;
    }
}

// Sixteen user patterns; the name looked up is the last one stored.
void BM_library_user(benchmark::State& state) {
    std::vector<velmora::SampledPattern> patterns;
    for (int i = 0; i < 16; ++i) {
        patterns.emplace_back("bench_user_" + std::to_string(i), "", ramp_rows(256));
    }
    const velmora::PatternLibrary library(std::move(patterns));
    std::string_view key = "bench_user_15";
    int pip = -1000003;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(library.sample(key, pip));
        pip += kPipStep;
    }
}

struct NamedPattern {
    const char* name;
    Offset3 (*fn)(int);
};

constexpr NamedPattern kProcedural[] = {
    {"bounce", &velmora::bounce},
    {"sway", &velmora::sway},
    {"circle", &velmora::circle},
    {"figure_eight", &velmora::figure_eight},
    {"step_touch", &velmora::step_touch},
    {"box_step", &velmora::box_step},
    {"helix", &velmora::helix},
    {"clay_background", &velmora::clay_background},
    {"single_stroke_roll", &velmora::single_stroke_roll},
    {"double_stroke_roll", &velmora::double_stroke_roll},
    {"multiple_bounce_roll", &velmora::multiple_bounce_roll},
    {"single_paradiddle", &velmora::single_paradiddle},
    {"flam", &velmora::flam},
    {"drag", &velmora::drag},
    {"five_stroke_roll", &velmora::five_stroke_roll},
};

// Shows only the median and the coefficient of variation of the repetitions,
// one line each, so the table stays short.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> kept;
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median" ||
                run.aggregate_name == "cv") {
                kept.push_back(run);
            }
        }
        if (!kept.empty()) {
            ConsoleReporter::ReportRuns(kept);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (const NamedPattern& p : kProcedural) {
        benchmark::RegisterBenchmark((std::string("procedural/") + p.name).c_str(), run_pattern, p.fn);
    }
    benchmark::RegisterBenchmark("wrap_pip/160", BM_wrap_pip);
    benchmark::RegisterBenchmark("sampler/record_0", BM_sampler);

    // A present name from the middle of the record table and an absent name
    // that shares its first bytes, so the search runs its full depth.
    const auto records = velmora::pattern_records();
    const std::string present = records.empty() ? "lfo_breathe"
                                                : std::string(records[records.size() / 2].name);
    benchmark::RegisterBenchmark("find_by_name/present", BM_find_by_name, present);
    benchmark::RegisterBenchmark("find_by_name/absent", BM_find_by_name, present + "_absent");
    benchmark::RegisterBenchmark("sample/procedural_name", BM_sample_by_name, std::string("sway"));
    benchmark::RegisterBenchmark("sample/sampled_name", BM_sample_by_name,
                                 records.empty() ? std::string("lfo_breathe")
                                                 : std::string(records[0].name));
    benchmark::RegisterBenchmark("SampledPattern::sample/256_rows", BM_sampled_pattern);
    benchmark::RegisterBenchmark("PatternLibrary::sample/user_16th_of_16", BM_library_user);

    // Five repetitions, medians only, unless the command line asks otherwise.
    bool repetitions_given = false;
    for (int i = 1; i < argc; ++i) {
        repetitions_given = repetitions_given || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    }
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions_given) {
        args.insert(args.begin() + 1, {repetitions, aggregates});
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    if (repetitions_given) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}
