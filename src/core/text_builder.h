// Building the texts of reports, faults and charts, one way for all: a
// text, a number, a text padded to a column's width and a field's
// characters quoted, appended to any text that takes a std::string_view.
// That is a BoundedText where nothing may be allocated (the error report,
// the words of a fault), or a std::string (a report, a chart).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace talven {

// A text of at most `capacity` characters, built by appending: what does
// not fit is left out.
template <std::size_t capacity>
struct BoundedText {
  std::array<char, capacity> characters{};  // the text, its first `length` in use
  std::size_t length = 0;                   // characters in use

  void clear() { length = 0; }
  void append(std::string_view text) {
    const std::size_t count = std::min(text.size(), capacity - length);
    std::copy_n(text.data(), count, characters.data() + length);
    length += count;
  }
  std::string_view view() const { return {characters.data(), length}; }
};

// The decimal digits of `value`, at least `minimumDigits` of them (leading
// zeros), after a minus sign for a negative value.
inline BoundedText<24> decimalText(std::int64_t value, int minimumDigits = 1) {
  std::array<char, 24> digits;  // the least significant first
  std::size_t count = 0;
  auto magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count < static_cast<std::size_t>(std::max(minimumDigits, 0)) &&
         count < digits.size() - 1) {
    digits[count++] = '0';
  }
  if (value < 0) digits[count++] = '-';
  BoundedText<24> text;
  std::reverse_copy(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(count),
                    text.characters.begin());
  text.length = count;
  return text;
}

template <typename Text>
void appendNumber(Text& out, std::int64_t value, int minimumDigits = 1) {
  out.append(decimalText(value, minimumDigits).view());
}

// Texts and integers one after the other: a number as its decimal digits,
// a character as itself.
template <typename Text, typename... Parts>
void appendParts(Text& out, const Parts&... parts) {
  const auto appendPart = [&out](const auto& part) {
    using Part = std::decay_t<decltype(part)>;
    if constexpr (std::is_same_v<Part, char>) {
      out.append(std::string_view(&part, 1));
    } else if constexpr (std::is_integral_v<Part>) {
      appendNumber(out, static_cast<std::int64_t>(part));
    } else {
      out.append(std::string_view(part));
    }
  };
  (appendPart(parts), ...);
}

template <typename Text>
void appendBlanks(Text& out, std::size_t count) {
  constexpr std::string_view blanks = "                                ";
  for (; count > blanks.size(); count -= blanks.size()) out.append(blanks);
  out.append(blanks.substr(0, count));
}

// `text` at the right or the left of a column `width` wide, blanks filling
// the rest; a longer text is given whole.
template <typename Text>
void appendRightAligned(Text& out, std::string_view text, std::size_t width) {
  if (text.size() < width) appendBlanks(out, width - text.size());
  out.append(text);
}
template <typename Text>
void appendLeftAligned(Text& out, std::string_view text, std::size_t width) {
  out.append(text);
  if (text.size() < width) appendBlanks(out, width - text.size());
}

// A byte as \xNN, in upper-case hex: how every report shows a byte that
// must not stand as it is.
template <typename Text>
void appendHexEscape(Text& out, unsigned char code) {
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  const char escaped[] = {'\\', 'x', hexDigits[code >> 4], hexDigits[code & 15]};
  out.append(std::string_view(escaped, sizeof escaped));
}

// A field's characters between single quotes, as every report shows a
// field: a byte that does not print (below 32, or 127 and above), the
// quote and the backslash are written \xNN, in upper-case hex.
inline bool showsAsItStands(unsigned char code) {
  return code >= 32 && code < 127 && code != '\\' && code != '\'';
}

template <typename Text>
void appendQuoted(Text& out, std::string_view characters) {
  out.append("'");
  // The bytes that show as they stand go out a run at a time.
  std::size_t runStart = 0;
  for (std::size_t index = 0; index < characters.size(); ++index) {
    const auto code = static_cast<unsigned char>(characters[index]);
    if (showsAsItStands(code)) continue;
    out.append(characters.substr(runStart, index - runStart));
    appendHexEscape(out, code);
    runStart = index + 1;
  }
  out.append(characters.substr(runStart));
  out.append("'");
}

// A file name as every message, report, CSV row and chart shows it: its
// control bytes (below 32, and 127) written \xNN as a field's are, so that
// no name can move the terminal's cursor, change its colours or start a
// line of its own. Letters of every script are shown as they are.
template <typename Text>
void appendShownName(Text& out, std::string_view name) {
  std::size_t runStart = 0;
  for (std::size_t index = 0; index < name.size(); ++index) {
    const auto code = static_cast<unsigned char>(name[index]);
    if (code >= 32 && code != 127) continue;
    out.append(name.substr(runStart, index - runStart));
    appendHexEscape(out, code);
    runStart = index + 1;
  }
  out.append(name.substr(runStart));
}
inline std::string shownName(std::string_view name) {
  std::string shown;
  appendShownName(shown, name);
  return shown;
}

// A word of a command line as a shell takes it back whole: as it is when
// it holds nothing a shell reads, in double quotes (which cmd and a POSIX
// shell both take) when it holds blanks or the like, else in single quotes.
inline void appendShellWord(std::string& out, std::string_view word) {
  const auto plainByte = [](char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') ||
           std::string_view("._/\\:+,=@%-").find(byte) != std::string_view::npos ||
           static_cast<unsigned char>(byte) >= 128;
  };
  // What a POSIX shell still reads inside double quotes.
  const auto readInDoubleQuotes = [](char byte) {
    return std::string_view("\"$`!").find(byte) != std::string_view::npos;
  };
  bool plain = !word.empty();
  bool doubleQuotes = true;
  for (const char byte : word) {
    plain = plain && plainByte(byte);
    doubleQuotes = doubleQuotes && !readInDoubleQuotes(byte);
  }
  if (plain) {
    out += word;
  } else if (doubleQuotes) {
    out += '"';
    out += word;
    out += '"';
  } else {
    out += '\'';
    for (const char byte : word) {
      if (byte == '\'') {
        out += "'\\''";
      } else {
        out += byte;
      }
    }
    out += '\'';
  }
}

// RFC 4180: a field with a comma, a quote or a line end goes in quotes,
// its quotes doubled. `lead` goes inside the quotes, before the text.
template <typename Text>
void appendQuotedCsvField(Text& out, std::string_view lead, std::string_view text) {
  out.append("\"");
  out.append(lead);
  std::size_t runStart = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '"') continue;
    out.append(text.substr(runStart, index + 1 - runStart));
    out.append("\"");
    runStart = index + 1;
  }
  out.append(text.substr(runStart));
  out.append("\"");
}

template <typename Text>
void appendCsvField(Text& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  appendQuotedCsvField(out, "", text);
}
inline std::string csvField(std::string_view text) {
  std::string field;
  appendCsvField(field, text);
  return field;
}

// A spreadsheet takes a cell that begins with one of these for a formula
// and runs it when the file is opened. A number with its sign (a station
// of -9999) is only a number, and a lone sign (standard input's "-") has
// nothing to run.
inline bool startsLikeFormula(std::string_view text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
    return false;
  }
  if (text.front() != '-' && text.front() != '+') return true;
  bool point = false;
  for (const char character : text.substr(1)) {
    if (character == '.' && !point) {
      point = true;
    } else if (character < '0' || character > '9') {
      return true;
    }
  }
  return false;
}

// A cell that holds a name or a file's own text, which anyone may have
// chosen: one that would start like a formula gets a leading ' inside its
// quotes, so that a spreadsheet shows it as text. So does one that starts
// with ' itself, so that a reader may drop one leading ' from every such
// cell that has one and get the text back whole.
template <typename Text>
void appendCsvText(Text& out, std::string_view text) {
  if (!startsLikeFormula(text) && !text.starts_with('\'')) {
    appendCsvField(out, text);
    return;
  }
  appendQuotedCsvField(out, "'", text);
}
inline std::string csvText(std::string_view text) {
  std::string field;
  appendCsvText(field, text);
  return field;
}

}  // namespace talven
