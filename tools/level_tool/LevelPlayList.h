#pragma once
// The play order as levels.txt lists it: one level file per line, and the
// chapters marked by "# chapter: Title" lines (the game skips every "#" line).
// A plain value read from one list file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlayListChapter {
  std::string title;
  int first = 0;  // index of its first level in the play order
  int count = 0;
};

class LevelPlayList {
 public:
  static constexpr std::string_view kChapterMark = "# chapter:";

  // Level file names in play order; a list without chapter lines is one
  // untitled chapter. Empty lines and other comments are skipped.
  static LevelPlayList Parse(std::string_view text);
  static std::optional<LevelPlayList> Load(const std::filesystem::path& path);
  // Every file as its own list entry, all in one chapter.
  static LevelPlayList OfFiles(std::vector<std::string> files);

  const std::vector<std::string>& Files() const { return files_; }
  const std::vector<PlayListChapter>& Chapters() const { return chapters_; }
  // Index of the chapter a level of the play order belongs to.
  int ChapterOf(int level) const;

 private:
  std::vector<std::string> files_;
  std::vector<PlayListChapter> chapters_;
};

}  // namespace game
