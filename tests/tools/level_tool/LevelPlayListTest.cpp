/*
 * Parses play lists from literal text and checks the file order, the chapter titles with their
 * ranges, and the lookup from file index to chapter.
 */
#include "tools/level_tool/LevelPlayList.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The input mixes a CRLF ending, a blank line and trailing spaces, none of which may reach the
// file names.
TEST(LevelPlayList, ReadsFilesAndChapters) {
  const LevelPlayList list = LevelPlayList::Parse(
      "# the play order\r\n"
      "# chapter: First Steps\n"
      "a.txt\n"
      "\n"
      "b.txt  \n"
      "# chapter: Empty\n"
      "# chapter: Walls\n"
      "c.txt\n");
  ASSERT_EQ(list.Files(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  ASSERT_EQ(list.Chapters().size(), 2u) << "a chapter with no level is dropped";
  EXPECT_EQ(list.Chapters()[0].title, "First Steps");
  EXPECT_EQ(list.Chapters()[0].count, 2);
  EXPECT_EQ(list.Chapters()[1].title, "Walls");
  // Counts files, not lines: a.txt and b.txt come before it.
  EXPECT_EQ(list.Chapters()[1].first, 2);
  EXPECT_EQ(list.ChapterOf(1), 0);
  EXPECT_EQ(list.ChapterOf(2), 1);
  // Index 3 is one past the last file.
  EXPECT_EQ(list.ChapterOf(3), -1);
}

TEST(LevelPlayList, FilesBeforeAnyChapterFormAnUntitledOne) {
  const LevelPlayList list = LevelPlayList::Parse("a.txt\n# chapter: Later\nb.txt\n");
  ASSERT_EQ(list.Chapters().size(), 2u);
  EXPECT_EQ(list.Chapters()[0].title, "");
  EXPECT_EQ(list.Chapters()[0].count, 1);
  EXPECT_FALSE(LevelPlayList::Load("/nonexistent/levels.txt").has_value());
}

}  // namespace
}  // namespace game
