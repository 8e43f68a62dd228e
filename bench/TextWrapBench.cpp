// The line splitter of the text screens on the largest text it wraps (kMaxWrapTextBytes) in
// the log book's width: words, and one unbroken run of characters the font has no glyph for
// (a line that never reaches the width, the worst case of a splitter that measures each
// growing line). A linear splitter handles both at about the same bytes per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/gui/TextWrap.h"
#include "tests/support/FakePlugins.h"

namespace {

std::string Words() {
  std::string text;
  while (text.size() < kMaxWrapTextBytes) text += "word ";
  text.resize(kMaxWrapTextBytes);
  return text;
}

void BM_WrapWords(benchmark::State& state) {
  fakes::GlyphlessControlsFont font;
  const std::string text = Words();
  std::vector<std::string> lines;
  for (auto _ : state) benchmark::DoNotOptimize(WrapText(&font, text, Rect{0, 0, 270, 360}, lines));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_WrapGlyphlessRun(benchmark::State& state) {
  fakes::GlyphlessControlsFont font;
  const std::string text(kMaxWrapTextBytes, '\x01');
  std::vector<std::string> lines;
  for (auto _ : state) benchmark::DoNotOptimize(WrapText(&font, text, Rect{0, 0, 270, 360}, lines));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_WrapWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapGlyphlessRun)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
