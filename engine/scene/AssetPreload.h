#pragma once
// Decodes a scene's textures and builds its font on worker threads while the
// main thread opens the window and the GL context, so start-up does these in
// parallel (where there are no worker threads, each is done when it is taken).
// The scene renderer takes the results; anything not preloaded is still
// loaded on first use.
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/text/Font.h"

namespace engine {

class AssetPreload {
 public:
  // Paths are file paths; the work starts at once. With an atlas path the
  // font comes from that built atlas, and from the TTF only if it fails.
  AssetPreload(const std::vector<std::string>& texturePaths, const std::string& fontPath,
               const std::string& fontAtlasPath = "");

  // The decoded image for a path (once), or nullopt if it was not preloaded or
  // could not be read (the caller then loads it itself and reports the error).
  std::optional<PixelImage> TakeImage(const std::string& path);
  // Starts decoding more files (paths it holds already are skipped), say the
  // next scene's while this one shows.
  void Add(const std::vector<std::string>& texturePaths);
  Font TakeFont() { return font_.get(); }
  // Frees what the first frames did not use (it loads on first use later).
  void DropUnused();

 private:
  std::map<std::string, std::future<std::optional<PixelImage>>> images_;
  std::future<Font> font_;
};

}  // namespace engine
