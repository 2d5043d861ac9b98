// The wind rose drawn as SVG, and the page's section of the wind.
//
// A rose has a bar a sector, pointing to where the wind blows from (north
// up, clockwise), its length the sector's share of the counted hours and
// stacked outward by the speed classes; the share of calms stands in the
// centre, rings mark the shares, and a legend states each class's edges
// and colour. Under it the hours counted, the calms and the hours left out
// by why. Each bar's part carries its figures as a title, the same figures
// as the joint frequency table's.
#pragma once

#include <string>
#include <string_view>

#include "check/file_check.h"
#include "check/wind_rose.h"

namespace talven::check {

std::string_view speedClassColour(int speedClass);

// What a rose is headed with, as markup text: the station and the file,
// then the stretch of hours counted.
struct RoseHeading {
  std::string_view title;
  std::string_view stretch;
};

// The rose of `counts` as an element.
void appendRoseElement(const WindCounts& counts, int sectors, const RoseHeading& heading,
                       std::string& out);

// The rose of the file's period as a whole SVG file.
void appendRoseFile(const FileCheck& check, std::string& out);

// The page's wind: the period's rose, its joint frequency table, and a rose
// for each calendar year when the period has more than one.
void appendWindSection(const FileCheck& check, std::string& out);

}  // namespace talven::check
