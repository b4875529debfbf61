// Decode time of each shipped PNG texture: the game's reader (header check,
// then libspng straight into the image) beside stb_image's PNG decoder, which
// read them before, as a yardstick.
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <string>

#include "engine/render/PixelImage.h"
#include "engine/services/FileSystem.h"

namespace {

const char* const kTextures[] = {"UiAtlas", "SplashAtlas", "GuideLine"};

std::string Bytes(int index) {
  const std::string path = std::string(CUBEFLOOD_DEFAULT_ASSET_DIR) + "/Textures/" + kTextures[index] + ".png";
  return engine::FileSystem::ReadWholeFile(path, engine::PixelImage::kMaxFileBytes).value_or("");
}

void GameReader(benchmark::State& state) {
  const std::string bytes = Bytes(int(state.range(0)));
  state.SetLabel(kTextures[state.range(0)]);
  for (auto _ : state) {
    auto image = engine::PixelImage::DecodePng(bytes);
    if (!image) state.SkipWithError("refused");
    benchmark::DoNotOptimize(image);
  }
}

void StbImage(benchmark::State& state) {
  const std::string bytes = Bytes(int(state.range(0)));
  state.SetLabel(kTextures[state.range(0)]);
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (!pixels) state.SkipWithError("refused");
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
}

BENCHMARK(GameReader)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(StbImage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
