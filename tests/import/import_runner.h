// The built talven-import, run as its users run it: in a scratch folder
// holding its inputs, its OUTPUT, log and trace read back whole. The
// program is the talven-import beside the talven under test,
// talven-import.exe beside talven.exe under Wine.
#pragma once

#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

inline ProgramCommand importUnderTest() { return companionUnderTest("import/talven-import"); }

inline RunResult runImport(const std::vector<std::string>& arguments, const std::string& directory,
                           const std::string& input = {}) {
  RunOptions options;
  startCommand(importUnderTest(), arguments, options.executable, options.arguments);
  options.standardInput = input;
  options.workingDirectory = directory;
  return runProgram(options);
}

// A file's bytes, or "(none)" when it is not there.
inline std::string bytesOrNone(const std::string& path) {
  return fileExists(path) ? readFile(path) : "(none)";
}

// A message as the program under test ends its lines: CR LF on Windows.
inline std::string messageLines(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n' && programIsWindows()) lines += '\r';
    lines += c;
  }
  return lines;
}

// The bytes gzip-compressed as the archive's files are.
inline std::string gzipped(std::string_view bytes) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Lines of an archive file, LF after each, as the archive writes them.
inline std::string archiveFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace talven::testing
