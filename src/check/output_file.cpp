// Writing a file block by block through the platform layer.
#include "check/output_file.h"

namespace talven::check {

bool openOutputFile(const std::string& name, OutputFile& file) {
  file.name = name;
  file.failure = platform::openForWriting(name.c_str(), file.handle);
  if (file.failure.failed()) return false;
  // A device such as /dev/null has no length to cut.
  if (platform::isRegularFile(file.handle)) file.failure = platform::cutOffAtPosition(file.handle);
  return !file.failure.failed();
}

void writeBuffered(OutputFile& file) {
  if (!file.failure.failed() && !file.buffer.empty()) {
    file.failure =
        platform::writeAll(file.handle, file.buffer.data(), static_cast<long>(file.buffer.size()));
  }
  file.buffer.clear();
}

bool closeOutputFile(OutputFile& file) {
  writeBuffered(file);
  if (file.handle != platform::noHandle) {
    const platform::Failure closed = platform::closeHandle(file.handle);
    if (!file.failure.failed()) file.failure = closed;
    file.handle = platform::noHandle;
  }
  return !file.failure.failed();
}

}  // namespace talven::check
