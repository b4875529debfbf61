#include "tools/level_tool/LevelPlayList.h"

#include <fstream>
#include <sstream>

#include "game/rules/TextLines.h"

namespace game {

LevelPlayList LevelPlayList::Parse(std::string_view text) {
  LevelPlayList list;
  TextLines::ForEach(text, [&list](std::string_view line, int) {
    if (line.starts_with(kChapterMark)) {
      if (!list.chapters_.empty() && list.chapters_.back().count == 0) list.chapters_.pop_back();
      list.chapters_.push_back(
          {std::string(TextLines::Trim(line.substr(kChapterMark.size()))), static_cast<int>(list.files_.size()), 0});
      return;
    }
    if (line.empty() || line.front() == '#') return;
    if (list.chapters_.empty()) list.chapters_.push_back({"", 0, 0});
    list.files_.emplace_back(line);
    ++list.chapters_.back().count;
  });
  if (!list.chapters_.empty() && list.chapters_.back().count == 0) list.chapters_.pop_back();
  return list;
}

std::optional<LevelPlayList> LevelPlayList::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

LevelPlayList LevelPlayList::OfFiles(std::vector<std::string> files) {
  LevelPlayList list;
  list.files_ = std::move(files);
  if (!list.files_.empty()) list.chapters_.push_back({"", 0, static_cast<int>(list.files_.size())});
  return list;
}

int LevelPlayList::ChapterOf(int level) const {
  for (std::size_t c = 0; c < chapters_.size(); ++c)
    if (level >= chapters_[c].first && level < chapters_[c].first + chapters_[c].count) return static_cast<int>(c);
  return -1;
}

}  // namespace game
