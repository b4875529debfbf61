#pragma once
// A store of signed 32-bit integers by string key (settings, progress). The
// game owns one implementation and hands references to whoever needs it.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // defaultValue when the key was never set.
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  // One committed write.
  virtual void SetInt(std::string_view key, int value) = 0;
  // Values that change together, written as one commit: whatever happens to
  // the process, the store afterwards holds all of them or none.
  using Entry = std::pair<std::string_view, int>;
  virtual void SetInts(std::span<const Entry> entries) = 0;
  void SetInts(std::initializer_list<Entry> entries) {
    SetInts(std::span<const Entry>(entries.begin(), entries.size()));
  }
  // Values that must reach the disk together or not at all (a price and what
  // it bought): true once they are committed; on false none of them is kept,
  // in memory either, and the store is as it was.
  virtual bool Commit(std::span<const Entry> entries) = 0;
  bool Commit(std::initializer_list<Entry> entries) {
    return Commit(std::span<const Entry>(entries.begin(), entries.size()));
  }

  // False when a store that exists could not be read (damaged, locked by
  // another program): the values are defaults standing in for the player's,
  // and nothing the player owns may be rebuilt from them.
  virtual bool Loaded() const { return true; }
  // True while every value set is on disk.
  virtual bool Saved() const { return true; }

  // Told, with a short reason a player can read, when a write could not be
  // saved (once a run of failures, as the log is).
  void OnSaveFailed(std::function<void(const std::string& reason)> listener) { saveFailed_ = std::move(listener); }

 protected:
  void TellSaveFailed(const std::string& reason) const {
    if (saveFailed_) saveFailed_(reason);
  }

 private:
  std::function<void(const std::string&)> saveFailed_;
};

}  // namespace engine
