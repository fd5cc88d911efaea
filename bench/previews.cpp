// A catalogue's previews: 20 pictures of 4096 x 4096 decoded for the size they are shown, on
// the decode pool, from one shared budget, as a server list decodes what it downloaded.
// Reports how many were decoded (the rest were refused by the budget) and the bytes the
// decoded pictures hold. For the peak memory, run it under /usr/bin/time -v:
//
//   ninja -C build bench_previews && /usr/bin/time -v ./build/bench_previews
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/decode_pool.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

constexpr int kSide = 4096;
constexpr int kPreviews = 20;

void writeBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void flushNothing(png_structp) {}

// A 4096 x 4096 RGBA PNG of gradients, written row by row (the whole picture is never held).
std::vector<std::uint8_t> bigPng(int colourType) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, writeBytes, flushNothing);
  png_set_IHDR(png, info, kSide, kSide, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
  std::vector<std::uint8_t> row(std::size_t(kSide) * channels);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* p = &row[std::size_t(x) * channels];
      p[0] = std::uint8_t(x);
      p[1] = std::uint8_t(y);
      p[2] = std::uint8_t(x ^ y);
      if (channels == 4) p[3] = std::uint8_t(255 - (x + y) / 32);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_PreviewList(benchmark::State& st, int colourType) {
  eng::Log::toStderr(false);
  const std::vector<std::uint8_t> bytes = bigPng(colourType);
  eng::Resources resources;
  int shown = 0;
  std::int64_t held = 0;
  for (auto _ : st) {
    auto budget = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
    eng::DecodeLimits limits;
    limits.fitSide = eng::kPreviewSide;
    limits.budget = budget.get();
    limits.budgetOwner = budget;
    std::vector<std::shared_ptr<eng::PendingTexture>> list;
    for (int i = 0; i < kPreviews; ++i)
      list.push_back(resources.requestDecodedTexture(bytes, "preview.png", limits));
    for (bool all = false; !all;) {
      eng::decodePool().poll();
      all = true;
      for (const auto& p : list) all = all && p->done;
      if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    shown = 0;
    held = 0;
    for (const auto& p : list)
      if (p->result) {
        ++shown;
        held += std::int64_t(p->result->width()) * p->result->height() * 4;
      }
  }
  st.counters["shown"] = shown;
  st.counters["held_MB"] = double(held) / (1 << 20);
}

BENCHMARK_CAPTURE(BM_PreviewList, rgba, PNG_COLOR_TYPE_RGBA)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PreviewList, rgb, PNG_COLOR_TYPE_RGB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
