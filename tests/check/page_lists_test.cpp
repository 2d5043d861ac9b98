// A list's form by its length, and which blanks of an entry are marked:
// those inside a quoted field, never those of the words around it.
#include "check/page_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talven::check {
namespace {

constexpr std::string_view mark = "<span class=\"blank\"> </span>";

std::string marked(std::string_view text) {
  std::string out;
  appendMarkedText(text, out);
  return out;
}

TEST(PageLists, EachBlankOfAQuotedFieldIsMarkedAndNoOther) {
  const std::string blank(mark);
  const std::vector<std::pair<std::string, std::string>> cases{
      {"line 2, wind speed '5  ' reads 5",
       "line 2, wind speed &apos;5" + blank + blank + "&apos; reads 5"},
      {"'  '", "&apos;" + blank + blank + "&apos;"},
      {"a b", "a b"},
      // An apostrophe in a word opens no field; the quote after the blank does.
      {"the station's field ' 1'", "the station&apos;s field &apos;" + blank + "1&apos;"},
      {"SECOND '#' IN FIELD: '1 #'", "SECOND &apos;#&apos; IN FIELD: &apos;1" + blank + "#&apos;"},
      // A quote that is never closed quotes nothing.
      {"it is ' open", "it is &apos; open"},
      {"'<a b>'", "&apos;&lt;a" + blank + "b&gt;&apos;"},
  };
  for (const auto& [text, markup] : cases) EXPECT_EQ(marked(text), markup) << text;
}

TEST(PageLists, AListPastTenEntriesIsALongOneAndEveryEntryAnItem) {
  for (const auto& [entries, start] :
       std::vector<std::pair<int, std::string>>{{10, "<ul>\n"}, {11, "<ul class=\"long\">\n"}}) {
    std::string list;
    appendListStart(entries, list);
    EXPECT_EQ(list, start) << entries;
  }
  std::string item;
  appendListItem("field '1 2'", item);
  EXPECT_EQ(item, "<li>field &apos;1" + std::string(mark) + "2&apos;</li>\n");
}

}  // namespace
}  // namespace talven::check
