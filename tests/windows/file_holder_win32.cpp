// A Windows program that holds a file open with no sharing, as an editor or
// a spreadsheet may, until it is told to let go. The end-to-end tests run
// it under the same Wine server as talven.exe to show what talven does with
// a file another process holds.
//
//   file_holder FILE RELEASE
//
// Opens FILE for reading and writing with no sharing, writes "held" and a
// line end to standard output, waits until a file named RELEASE exists (at
// most a minute), then closes FILE. Exit status 2 when FILE cannot be held.
#include <windows.h>

// After windows.h, whose types it uses.
#include <shellapi.h>

namespace {

void say(const char* text, DWORD length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
}

bool exists(const wchar_t* name) { return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr || count != 3) {
    say("usage: file_holder FILE RELEASE\r\n", 33);
    return 2;
  }
  const HANDLE held = CreateFileW(words[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    say("cannot hold the file\r\n", 22);
    return 2;
  }
  say("held\n", 5);
  for (int waited = 0; waited < 3000 && !exists(words[2]); ++waited) Sleep(20);
  CloseHandle(held);
  return 0;
}
