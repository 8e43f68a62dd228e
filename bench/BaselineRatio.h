// Figures that stand beside a baseline measured in the same run: each benchmark times its
// baseline (memcpy of the same bytes, another parser on the same text) right before its own
// loop and reports both, with the ratio as a counter.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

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
