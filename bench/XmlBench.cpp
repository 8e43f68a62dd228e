// Speed of the engine's XML parser on large documents, against libxml2 parsing the same bytes
// in the same run (libxml2 is only this benchmark's yardstick; the program never links it).
// The documents have the shapes the program reads: a settings file with one long flat list
// and an asset project of groups of many self-closing entries. Sizes grow tenfold, so that a
// step that is not linear shows as a ratio that grows with them.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "BaselineRatio.h"
#include "engine/core/Log.h"
#include "engine/core/XML.h"

namespace {

std::string OptionsText(int elements) {
  std::string text = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Options>\r\n";
  for (int i = 0; i < elements; ++i) {
    text += "  <Binding Action=\"Action" + std::to_string(i) + "\">" + std::to_string(i % 256) + "</Binding>\r\n";
  }
  return text + "</Options>\r\n";
}

std::string AssetProjectText(int elements) {
  std::string text = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<AssetProject>\r\n";
  const int perGroup = 1000;
  for (int i = 0; i < elements; ++i) {
    if (i % perGroup == 0) {
      if (i > 0) text += "  </AssetGroup>\r\n";
      text += "  <AssetGroup Type=\"Image\">\r\n";
    }
    text += "    <Image Name=\"picture" + std::to_string(i) + "\" File=\"images\\picture" + std::to_string(i) +
            ".png\" X=\"0\" Y=\"0\" />\r\n";
  }
  if (elements > 0) text += "  </AssetGroup>\r\n";
  return text + "</AssetProject>\r\n";
}

void ParseWithLibxml2(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  benchmark::DoNotOptimize(doc);
  xmlFreeDoc(doc);
}

// Parses, then visits every element the way the readers do (XMLIterator::Next).
size_t ParseAndWalk(const std::string& text) {
  XML document;
  document.Parse(text.data(), text.size());
  size_t visited = 0;
  XMLIterator it(document.Root().FirstChild());
  for (XMLElement* e = it.Current(); e != nullptr; e = it.Next()) ++visited;
  return visited;
}

void ParseBench(benchmark::State& state, const std::string& text) {
  static const bool quiet = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    xmlInitParser();
    return true;
  }();
  (void)quiet;
  const double baseline = MeanSecondsPerRun([&] { ParseWithLibxml2(text); });
  BaselineRatio ratio("libxml2", baseline);
  for (auto _ : state) benchmark::DoNotOptimize(ParseAndWalk(text));
  ratio.Report(state);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseOptions(benchmark::State& state) { ParseBench(state, OptionsText(int(state.range(0)))); }
void BM_ParseAssetProject(benchmark::State& state) { ParseBench(state, AssetProjectText(int(state.range(0)))); }

}  // namespace

BENCHMARK(BM_ParseOptions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAssetProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
