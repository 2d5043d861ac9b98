/*
 * Checks how files dropped on the program become its command line: the words are recognised as
 * files, then joined with a time zone and an OUTPUT name.
 */
#include "import/drop_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talven::import {
namespace {

// Only one final .gz, in either case, gives way to .dat. Dots elsewhere are kept, and a name that
// is nothing but .gz is not emptied.
TEST(DropStart, OutputStandsBesideTheFirstInput) {
  const struct {
    std::string_view input;
    std::string_view output;
  } cases[] = {
      {"725300-94846-2014.gz", "725300-94846-2014.dat"},
      {"725300-94846-2014", "725300-94846-2014.dat"},
      {"data/725300-94846-2014.GZ", "data/725300-94846-2014.dat"},
      {"archive.d/014160-99999-2016", "archive.d/014160-99999-2016.dat"},
      {"a.txt.gz", "a.txt.dat"},
      {".gz", ".gz.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(outputBesideInput(c.input), c.output) << c.input;
}

TEST(DropStart, ADropIsFilesOnly) {
  using Words = std::vector<std::string_view>;
  EXPECT_TRUE(isDropOfFiles(Words{"a.gz"}));
  EXPECT_TRUE(isDropOfFiles(Words{"a.gz", "C:\\data\\b.gz"}));
  EXPECT_FALSE(isDropOfFiles(Words{}));
  EXPECT_FALSE(isDropOfFiles(Words{"--utc", "a.gz", "a.dat"}));
  EXPECT_FALSE(isDropOfFiles(Words{"a.gz", "-"}));
  EXPECT_FALSE(isDropOfFiles(Words{"/?"}));
  // OUTPUT goes last and is named after the first input alone: d/a.gz gives d/a.dat, and d/b.gz
  // adds no output.
  EXPECT_EQ(dropWords({"d/a.gz", "d/b.gz"}, "+5:30"),
            (std::vector<std::string>{"--time-zone", "+5:30", "d/a.gz", "d/b.gz", "d/a.dat"}));
}

}  // namespace
}  // namespace talven::import
