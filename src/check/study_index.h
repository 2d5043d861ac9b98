// The index of a study: with the pages of several files in one folder, a
// page that shows them together, FOLDER/index.html. A row a file (its
// station, period, verdict and SHA-256, a link to its page), and a grid of
// stations by quarter (or month), each cell the joint figure of a file's
// quarter, coloured against the threshold and linked to that file's page.
//
// Only a few facts of each file are kept while the run goes on, never its
// page: a study of a thousand files holds a thousand short rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_check.h"
#include "companion/output_file.h"
#include "companion/time_made.h"
#include "core/threshold.h"

namespace talven::check {

inline constexpr std::string_view studyIndexName = "index.html";

// Whether a page's name (its last part) is the index's, letter case
// ignored: on a file system that ignores case the page and the index would
// be one file.
bool isStudyIndexName(std::string_view pageName);

// A quarter (or month) of a file, as the grid shows it.
struct StudyPeriod {
  int start = 0;                  // first true hour
  int hours = 0;                  // of the quarter
  int joint = 0;                  // hours valid for the joint figure
  bool temperatureBelow = false;  // the one judged figure outside the joint, below the threshold
};

// What the index keeps of a file.
struct StudyFile {
  std::string name;  // as shown
  std::string page;  // its page's name in the folder; empty: no page (not read)
  bool stationKnown = false;
  std::int32_t station = 0;
  int periodStart = 0, periodEnd = 0;  // true hours, end excluded; equal: no period
  bool fit = false;
  std::string verdict;
  std::string sha256;
  std::vector<StudyPeriod> periods;
};

struct StudyIndex {
  bool monthly = false;  // the grid's columns are months
  bool counts = false;   // valid hours in place of percentages
  std::vector<StudyFile> files;
};

// An index of `files` files, its rows' room made at once: grown by
// doubling, it would hold two copies of its rows at its peak.
StudyIndex studyIndexOf(std::size_t files, bool monthly, bool counts);

// A checked file whose page is `pagePath`.
void addCheckedFile(StudyIndex& index, const FileCheck& check, const Threshold& threshold,
                    std::string_view sha256, std::string_view pagePath);

// A file that could not be checked: a row, no page, no cells.
void addUnreadFile(StudyIndex& index, std::string_view shownName);

// The index's page, written through `page`, saying what made it and when,
// as the pages do.
void writeStudyIndex(const StudyIndex& index, const Threshold& threshold,
                     const companion::TimeMade& made, companion::OutputFile& page);

// A page's name as a link's address: every byte but letters, digits and
// "-._~" as %XX, so that no name reads as a scheme, a query or a fragment.
std::string linkOfName(std::string_view name);

}  // namespace talven::check
