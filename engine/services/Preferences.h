#pragma once
// A store of signed 32-bit integers by string key (settings, progress). The
// game owns one implementation and hands references to whoever needs it.
#include <string_view>

namespace engine {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // defaultValue when the key was never set.
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
};

}  // namespace engine
