// Blocks into the core's whole file, through the relay when digested.
#include "companion/output_file.h"

#include <string>
#include <vector>

#include "companion/run.h"

namespace talven::companion {
namespace {

void flush(OutputFile& file) {
  if (!file.digested) {
    writeWholeFile(file.whole, file.buffer);
    file.buffer.clear();
    return;
  }
  if (!file.relay) {
    WholeFile& whole = file.whole;
    file.relay = std::make_unique<BlockRelay>(
        [&whole](std::string_view bytes) { writeWholeFile(whole, bytes); });
  }
  file.relay->hand(file.buffer);
}

// A file of several hard links is no longer one file with its other
// names; whoever relies on them is told.
void noteOtherNames(const OutputFile& file, std::uint32_t otherNames) {
  if (otherNames == 0) return;
  complain(file.name, otherNames == 1
                          ? "written as a new file: its other hard link keeps the earlier bytes"
                          : "written as a new file: its " + std::to_string(otherNames) +
                                " other hard links keep the earlier bytes");
}

std::size_t blockOf(const OutputFile& file) {
  return file.relay ? file.relay->blockBytes() : outputBlock;
}

}  // namespace

bool openOutputFile(const std::string& name, OutputFile& file) {
  file.name = name;
  file.failure = openWholeFile(file.whole, name);
  return !file.failure.failed();
}

// A block is handed on before it would outgrow its size, so that the
// buffer keeps the room it was given.
void writeOutput(OutputFile& file, std::string_view bytes) {
  const std::size_t blockBytes = blockOf(file);
  if (!file.buffer.empty() && file.buffer.size() + bytes.size() > blockBytes) flush(file);
  if (file.buffer.capacity() < blockBytes) file.buffer.reserve(blockBytes);
  file.buffer.append(bytes);
  if (file.buffer.size() >= blockBytes) flush(file);
}

void writeIfFull(OutputFile& file) {
  if (file.buffer.size() >= blockOf(file)) flush(file);
}

bool finishOutputFile(OutputFile& file) {
  if (!file.finished) {
    file.finished = true;
    flush(file);
    if (file.relay) file.digestText = file.relay->finishAsHex();
    file.relay.reset();
  }
  file.failure = file.whole.failure;
  return !file.failure.failed();
}

// A file kept closed for a later commit gives its block back: a run of many
// pages would otherwise hold a block (or a whole chart) for each.
bool completeOutputFile(OutputFile& file) {
  finishOutputFile(file);
  std::string().swap(file.buffer);
  closeWholeFile(file.whole);
  file.failure = file.whole.failure;
  return !file.failure.failed();
}

bool closeOutputFile(OutputFile& file) {
  finishOutputFile(file);
  file.failure = commitWholeFile(file.whole);
  if (!file.failure.failed()) noteOtherNames(file, file.whole.otherNames);
  return !file.failure.failed();
}

void abandonOutputFile(OutputFile& file) {
  if (file.relay) file.relay->finishAsHex();
  file.relay.reset();
  abandonWholeFile(file.whole);
}

std::size_t commitOutputFiles(std::span<OutputFile* const> files) {
  std::vector<WholeFile> order;
  order.reserve(files.size());
  for (OutputFile* file : files) {
    finishOutputFile(*file);
    order.push_back(std::move(file->whole));
    file->whole = WholeFile{};
  }
  platform::Failure failure;
  const std::size_t failed = commitWholeFiles(order, failure);
  if (failed < files.size()) {
    files[failed]->failure = failure;
    return failed;
  }
  for (std::size_t index = 0; index < files.size(); ++index) {
    noteOtherNames(*files[index], order[index].otherNames);
  }
  return failed;
}

bool openOutputFiles(std::vector<OutputFile>& files, const std::vector<std::string>& names) {
  files.resize(names.size());
  if (!files.empty()) files[0].digested = true;
  for (std::size_t index = 0; index < names.size(); ++index) {
    OutputFile& output = files[index];
    if (!openOutputFile(names[index], output) && !passed(names[index], output.failure)) {
      return false;
    }
  }
  return true;
}

}  // namespace talven::companion
