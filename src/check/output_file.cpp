// Writing a file block by block through the core's writer of whole files.
#include "check/output_file.h"

namespace talven::check {

bool openOutputFile(const std::string& name, OutputFile& file) {
  file.name = name;
  file.failure = openWholeFile(file.whole, name);
  return !file.failure.failed();
}

void writeBuffered(OutputFile& file) {
  writeWholeFile(file.whole, file.buffer);
  file.failure = file.whole.failure;
  file.buffer.clear();
}

bool closeOutputFile(OutputFile& file) {
  writeBuffered(file);
  file.failure = commitWholeFile(file.whole);
  return !file.failure.failed();
}

void abandonOutputFile(OutputFile& file) { abandonWholeFile(file.whole); }

}  // namespace talven::check
