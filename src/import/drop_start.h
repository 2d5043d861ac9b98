// A drop of archive files on talven-import.exe (or a shortcut, or the Run
// box): words that are files only, the time zone not among them. The
// program asks at the console for the station's standard time and writes
// NAME.dat beside the first file, as a person who dropped
// 725300-94846-2014.gz expects to find 725300-94846-2014.dat there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talven::import {

// Whether the words are those of a drop: one or more, none an option.
bool isDropOfFiles(const std::vector<std::string_view>& words);

// The observation file written beside an input: its name without ".gz",
// with ".dat" added.
std::string outputBesideInput(std::string_view input);

// The question of the time zone, and the line shown for an answer that
// is none.
inline constexpr std::string_view timeZoneQuestion =
    "talven-import writes the hours in the station's standard time.\r\n"
    "Its hours from UTC (-6 six hours behind, +1, +5:30; 0 for UTC), then Enter: ";
std::string notATimeZone(std::string_view answer);

// Asks until the answer is a time zone; none at the end of input.
std::optional<std::string> askForTimeZone(platform::Handle keyboard, platform::Handle screen);

// The words the drop stands for: the time zone, the files, and OUTPUT.
std::vector<std::string> dropWords(const std::vector<std::string_view>& files,
                                   const std::string& zone);

}  // namespace talven::import
