// The fixture of the file-connection tests: a fresh run inside a scratch
// directory, its keyboard and screen pipes, and the error stop turned into
// an exception so that each report can be checked whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "support/dialogue_text.h"
#include "support/program_runner.h"
#include "support/stop_capture.h"
#include "support/temp_dir.h"
#include "support/test_pipe.h"
#include "transport/end_run.h"
#include "transport/file_connection.h"
#include "transport/start_run.h"

namespace talven::connection_tests {

inline const std::string promptForUnit7 = talven::testing::fileNamePrompt(7);
inline const std::string promptForUnit8 = talven::testing::fileNamePrompt(8);

inline std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

inline std::string openReport(std::string_view number, std::string_view name,
                              std::string_view message) {
  return testing::errorReport(number, "OPEN", name, message);
}

class FileConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }

  void TearDown() override {
    closeAllUnits();
    closeConsolePipes();
    std::filesystem::current_path(previousDirectory_);
  }

  // A fresh run with these command-line words; `typed` is all that standard
  // input will ever hold, as from a pipe.
  void start(std::vector<std::string> words, std::string_view typed = {}) {
    closeAllUnits();
    closeConsolePipes();
    words_ = std::move(words);
    wordPointers_.clear();
    for (const std::string& word : words_) wordPointers_.push_back(word.c_str());
    const testing::TestPipe keyboard = testing::makeTestPipe();
    const testing::TestPipe screen = testing::makeTestPipe();
    ASSERT_FALSE(
        platform::writeAll(keyboard.write, typed.data(), static_cast<long>(typed.size())).failed());
    platform::closeHandle(keyboard.write);
    keyboard_ = keyboard.read;
    screen_ = screen.read;
    screenWrite_ = screen.write;
    startRun(static_cast<int>(wordPointers_.size()), wordPointers_.data(), keyboard_, screenWrite_,
             false);
  }

  // Everything shown on the screen since the last call.
  std::string screenBytes() {
    flushScreen();
    return testing::drainTestPipe(screen_);
  }

  template <typename Action>
  testing::StopCaught stopOf(Action action) {
    try {
      action();
    } catch (const testing::StopCaught& stopped) {
      return stopped;
    }
    ADD_FAILURE() << "the run did not stop";
    return {};
  }

  std::string nameFor(std::int16_t unitNumber) {
    return std::string(nextFileName(unitNumber).view());
  }

  const testing::TempDir dir_;

 private:
  void closeConsolePipes() {
    for (platform::Handle* end : {&keyboard_, &screen_, &screenWrite_}) {
      if (*end != platform::noHandle) platform::closeHandle(*end);
      *end = platform::noHandle;
    }
  }

  const testing::StopCapture stopCapture_;
  std::filesystem::path previousDirectory_;
  std::vector<std::string> words_;
  std::vector<const char*> wordPointers_;
  platform::Handle keyboard_ = platform::noHandle;
  platform::Handle screen_ = platform::noHandle;
  platform::Handle screenWrite_ = platform::noHandle;
};

}  // namespace talven::connection_tests
