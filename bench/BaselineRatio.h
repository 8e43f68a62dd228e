// Figures that stand beside a baseline measured in the same run. Either each benchmark times its
// baseline (memcpy of the same bytes, another parser on the same text) right before its own
// loop and reports both, with the ratio as a counter (BaselineRatio); or the baseline is a
// benchmark of its own (the hand-written frame, the clear-and-swap frame) and main prints each
// measured benchmark against it once all have run (RatioReporter).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Processor time rather than wall time: the machine is shared, and a busy neighbour should
// not move one side of a ratio and not the other.
inline double ProcessorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Mean seconds per call of `run`, calling it until at least `minSeconds` have passed.
template <class F>
double MeanSecondsPerRun(F&& run, double minSeconds = 0.1) {
  run();  // warm caches and allocators the way the measured loop finds them
  const double start = ProcessorSeconds();
  long runs = 0;
  double elapsed = 0;
  do {
    run();
    ++runs;
    elapsed = ProcessorSeconds() - start;
  } while (elapsed < minSeconds);
  return elapsed / double(runs);
}

// Times the benchmark's own loop with the same clock as the baseline, so the ratio compares
// like with like; `Report` adds "<name>_us" and "x_<name>" (ours divided by the baseline).
class BaselineRatio {
 public:
  BaselineRatio(const char* name, double baselineSeconds)
      : name_(name), baseline_(baselineSeconds), start_(ProcessorSeconds()) {}

  void Report(benchmark::State& state) const {
    const double total = ProcessorSeconds() - start_;
    const double ours = state.iterations() > 0 ? total / double(state.iterations()) : 0;
    state.counters[std::string(name_) + "_us"] = baseline_ * 1e6;
    state.counters[std::string("x_") + name_] = baseline_ > 0 ? ours / baseline_ : 0;
  }

 private:
  const char* name_;
  double baseline_;
  double start_;
};

// Keeps the time per iteration of each run so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) {
        const std::string name = run.benchmark_name();
        times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // The time per iteration of the benchmark `name`, if it ran and took any.
  std::optional<double> TimeOf(const std::string& name) const {
    auto it = times.find(name);
    if (it == times.end() || it->second <= 0) return std::nullopt;
    return it->second;
  }
  // "<label>: <ratio>", the time of `measured` over that of `baseline`, when both ran.
  void PrintRatio(const std::string& measured, const std::string& baseline, const char* label) const {
    const auto ours = TimeOf(measured);
    const auto theirs = TimeOf(baseline);
    if (ours && theirs) std::printf("%s: %.3f\n", label, *ours / *theirs);
  }

  std::map<std::string, double> times;
};
