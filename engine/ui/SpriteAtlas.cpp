#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, const std::string& path, TexturePtr texture) {
  auto atlas = std::make_unique<SpriteAtlas>();
  atlas->texture_ = std::move(texture);
  atlas->path_ = path;
  std::string why = "not a JSON object";
  nlohmann::json j = JsonText::Parse(text, &why);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("sprites: '" + path + "' is " + why + "; using plain sprites");
    return atlas;
  }
  float w = j.value("width", 0.0f), h = j.value("height", 0.0f);
  if (w <= 0 || h <= 0 || !j.contains("sprites") || !j["sprites"].is_object()) {
    Log::Warning("sprites: '" + path + "' lacks width, height or sprites; using plain sprites");
    return atlas;
  }
  for (auto& [name, s] : j["sprites"].items()) {
    try {
      Sprite sp;
      sp.name = name;
      sp.texture = atlas->texture_;
      float x = s.at("x").get<float>(), y = s.at("y").get<float>();
      float sw = s.at("w").get<float>(), sh = s.at("h").get<float>();
      // The texture is loaded flipped, so v grows upward from the image's bottom.
      sp.uv = {x / w, 1.0f - (y + sh) / h, (x + sw) / w, 1.0f - y / h};
      sp.size = {sw, sh};
      if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
        sp.border = {s["border"][0].get<float>(), s["border"][1].get<float>(), s["border"][2].get<float>(),
                     s["border"][3].get<float>()};
      if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2)
        sp.pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
      atlas->sprites_[name] = sp;
    } catch (const nlohmann::json::exception& e) {
      Log::Warning("sprites: '" + path + "': sprite '" + name + "' is malformed (" + e.what() + ")");
    }
  }
  return atlas;
}

const Sprite* SpriteAtlas::Get(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  // The placeholder is kept in a mutable map, so this const call can add it and later calls return
  // the same pointer.
  auto m = missing_.find(name);
  if (m == missing_.end()) {
    Log::Warning("sprites: '" + path_ + "' has no sprite '" + name + "'");
    Sprite plain;
    plain.name = name;
    plain.size = {64, 64};
    m = missing_.emplace(name, plain).first;  // untextured: drawn as its tint colour
  }
  return &m->second;
}

}  // namespace engine
