#include "tools/level_tool/LevelPlayList.h"

#include <fstream>
#include <sstream>

namespace game {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

LevelPlayList LevelPlayList::Parse(std::string_view text) {
  LevelPlayList list;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with(kChapterMark)) {
      if (!list.chapters_.empty() && list.chapters_.back().count == 0) list.chapters_.pop_back();
      list.chapters_.push_back(
          {std::string(Trim(line.substr(kChapterMark.size()))), static_cast<int>(list.files_.size()), 0});
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    if (list.chapters_.empty()) list.chapters_.push_back({"", 0, 0});
    list.files_.emplace_back(line);
    ++list.chapters_.back().count;
  }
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
