// The README's tables of options and script steps against the tables the
// parser and the script runner read: a word added to one and not the other
// fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/app/CommandLine.h"
#include "game/diagnostics/ScriptRunner.h"

namespace {

// The README's text from `heading` to the next heading of the same level.
std::string Section(const std::string& heading) {
  std::ifstream in(std::string(CUBEFLOOD_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t start = all.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  const size_t end = all.find("\n## ", start + heading.size() + 1);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether a table row's first cell names `word`: as a word of one of its
// code spans ("`--headless --level FILE`", "`drag NAME X,Y`, `drag X,Y X,Y`").
bool ListsInTable(const std::string& section, const std::string& word) {
  std::istringstream rows(section);
  for (std::string row; std::getline(rows, row);) {
    if (!row.starts_with("| ")) continue;
    std::string cell = row.substr(2, row.find(" | ") - 2);
    for (char& c : cell)
      if (c == '`' || c == ',') c = ' ';
    std::istringstream words(cell);
    for (std::string w; words >> w;)
      if (w == word) return true;
  }
  return false;
}

TEST(Readme, ListsEveryCommandLineOptionAndEveryScriptStep) {
  const struct {
    const char* heading;
    std::vector<std::string> words;
  } tables[] = {{"## Playing", game::CommandLine::OptionNames()}, {"## Scripts", game::ScriptRunner::StepWords()}};
  for (const auto& [heading, words] : tables) {
    const std::string section = Section(heading);
    ASSERT_FALSE(section.empty()) << "README.md has no section " << heading;
    ASSERT_FALSE(words.empty()) << heading;
    for (const std::string& word : words) EXPECT_TRUE(ListsInTable(section, word)) << heading << " lacks " << word;
  }
}

}  // namespace
