// How an archive line's fields are written, field by field of the core's
// archive layout (core/record_layouts.h, where their columns stand), and
// the sky-cover groups of the additional section: each an identifier and a
// fixed number of characters, of a form of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/record_layouts.h"

namespace talven::import {

// How a field's characters are written.
enum class ArchiveForm : std::uint8_t {
  text,          // any characters
  digits,        // every character a decimal digit
  signedDigits,  // '+' or '-', then digits
};

// clang-format off
inline constexpr std::array<ArchiveForm, archiveFieldCount> archiveForms{{
    ArchiveForm::digits,        // length
    ArchiveForm::text,          // USAF station: letters in some
    ArchiveForm::digits,        // WBAN station
    ArchiveForm::digits,        // date
    ArchiveForm::digits,        // time
    ArchiveForm::text,          // source flag
    ArchiveForm::signedDigits,  // latitude
    ArchiveForm::signedDigits,  // longitude
    ArchiveForm::text,          // report type
    ArchiveForm::signedDigits,  // elevation
    ArchiveForm::text,          // call letters
    ArchiveForm::text,          // quality process
    ArchiveForm::digits,        // wind direction
    ArchiveForm::text,          // its quality code
    ArchiveForm::text,          // wind type
    ArchiveForm::digits,        // wind speed
    ArchiveForm::text,          // its quality code
    ArchiveForm::digits,        // ceiling
    ArchiveForm::text,          // its quality code
    ArchiveForm::text,          // ceiling determination
    ArchiveForm::text,          // CAVOK
    ArchiveForm::digits,        // visibility
    ArchiveForm::text,          // its quality code
    ArchiveForm::text,          // visibility variability
    ArchiveForm::text,          // its quality code
    ArchiveForm::signedDigits,  // air temperature
    ArchiveForm::text,          // its quality code
    ArchiveForm::signedDigits,  // dew point
    ArchiveForm::text,          // its quality code
    ArchiveForm::digits,        // sea-level pressure
    ArchiveForm::text,          // its quality code
}};
// clang-format on

inline constexpr auto mandatoryEnd = static_cast<std::size_t>(archiveMandatoryEnd);

// The additional section starts with this word, right after the mandatory one.
inline constexpr std::string_view additionalMark = "ADD";

// The parts that end the additional section.
inline constexpr std::array<std::string_view, 3> additionalEnds{"REM", "EQD", "QNN"};

// A sky-cover group: its identifier and the characters after it.
inline constexpr std::size_t groupIdentifierWidth = 3;

// GF1, the sky condition: 23 characters after the identifier.
inline constexpr std::size_t skyConditionWidth = 23;
inline constexpr std::size_t skyTotalAt = 0;         // total cover code, 2
inline constexpr std::size_t skyOpaqueAt = 2;        // opaque cover code, 2
inline constexpr std::size_t skyTotalQualityAt = 4;  // quality of the total cover, 1

// GD1-GD6, the cover of all layers up to a height: 12 characters.
inline constexpr std::size_t layerSummationWidth = 12;
inline constexpr std::size_t layerStateAt = 0;     // summation state, 1
inline constexpr std::size_t layerQualityAt = 3;   // quality of the state, 1
inline constexpr std::size_t layerShownWidth = 4;  // the state, its oktas and quality

// The form of each group's characters: 'd' a digit, 's' a sign, '.' any
// character (a quality code, a characteristic). A group is used only when
// the characters after its identifier have its form.
inline constexpr std::string_view skyConditionForm = "dddd.dd.dd.ddddd.dd.dd.";
inline constexpr std::string_view layerSummationForm = "ddd.sddddd..";
static_assert(skyConditionForm.size() == skyConditionWidth);
static_assert(layerSummationForm.size() == layerSummationWidth);

// The widest text a log row quotes of a field: a layer's identifier and
// the characters that give its state.
inline constexpr std::size_t widestFieldText = groupIdentifierWidth + layerShownWidth;

}  // namespace talven::import
