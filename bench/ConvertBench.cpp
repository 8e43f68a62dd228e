// Speed of ImageData::ConvertInto on an 800 x 600 picture for the conversions the renderer
// meets most, and of loading an 800 x 600 PNG, against a memcpy of the same bytes. Each
// conversion times that memcpy in the same run and reports it with the ratio ("x_memcpy").
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/graphics/ImageConvert.h"
#include "engine/graphics/ImageFileFormats.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void Fill(ImageData& image) {
  for (size_t i = 0; i < image.DataSize(); ++i) image.GetData()[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
}

// A memcpy of `bytes` between two buffers of their own, as the conversion's yardstick.
double MemcpySeconds(size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  return MeanSecondsPerRun([&] {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
}

// Bytes moved per conversion: the larger of source and target.
void ConvertPair(benchmark::State& state, int from, int to) {
  ImageData src, dst;
  src.CreateData(kWidth, kHeight, from, 0);
  dst.CreateData(kWidth, kHeight, to, 0);
  Fill(src);
  BaselineRatio ratio("memcpy", MemcpySeconds(std::max(src.DataSize(), dst.DataSize())));
  for (auto _ : state) {
    src.ConvertInto(&dst, false, 0);
    benchmark::DoNotOptimize(dst.GetData());
    benchmark::ClobberMemory();
  }
  ratio.Report(state);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::max(src.DataSize(), dst.DataSize())));
}

void BM_Convert5To6(benchmark::State& s) { ConvertPair(s, kFormatR8G8B8, kFormatX8R8G8B8); }
void BM_Convert4To6(benchmark::State& s) { ConvertPair(s, kFormatR5G6B5, kFormatX8R8G8B8); }
void BM_Convert7To6(benchmark::State& s) { ConvertPair(s, kFormatA8R8G8B8, kFormatX8R8G8B8); }
void BM_Convert1To6(benchmark::State& s) { ConvertPair(s, kFormatP8, kFormatX8R8G8B8); }
// The same on the portable routines, as a processor without the wider vector units runs it.
void BM_Convert1To6Portable(benchmark::State& s) {
  ImageConvertUseWideRows(false);
  ConvertPair(s, kFormatP8, kFormatX8R8G8B8);
  ImageConvertUseWideRows(true);
}

void BM_MemcpyBaseline(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

void Append(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
void NoFlush(png_structp) {}

// An 800 x 600 RGB picture with some structure, so that it compresses like a real one.
std::string MakePicture() {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return "";
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      row[3 * x] = png_byte(x ^ y);
      row[3 * x + 1] = png_byte((x * y) >> 6);
      row[3 * x + 2] = png_byte(y);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_LoadPng800x600(benchmark::State& state) {
  const std::string file = MakePicture();
  for (auto _ : state) {
    MemoryStream in(file.data(), static_cast<uint32_t>(file.size()), kStreamRead);
    FrameList* frames = PNGFormat().Read(in);
    benchmark::DoNotOptimize(frames);
    delete frames;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}

}  // namespace

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_Convert5To6);
BENCHMARK(BM_Convert4To6);
BENCHMARK(BM_Convert7To6);
BENCHMARK(BM_Convert1To6);
BENCHMARK(BM_Convert1To6Portable);
BENCHMARK(BM_LoadPng800x600);

BENCHMARK_MAIN();
