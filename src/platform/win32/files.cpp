// Files and devices through Windows handles: no C runtime, no text mode, so
// every byte goes in and out as it is.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "platform/win32/console.h"
#include "platform/win32/failure.h"
#include "platform/win32/full_path.h"
#include "platform/win32/interrupts.h"
#include "platform/win32/wide_text.h"
#include "platform/windows_names.h"

namespace talven::platform {
namespace {

HANDLE windowsHandle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// The input file may be opened again for writing under another name; the
// same-file check must see it (and refuse it) rather than a sharing
// violation, so reading leaves writing open to this process too.
constexpr unsigned long readingShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr unsigned long writingShare = FILE_SHARE_READ;

Failure openPath(const std::wstring& path, unsigned long access, unsigned long share,
                 unsigned long disposition, Handle& opened) {
  const HANDLE handle = ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastWindowsFailure();
  opened = reinterpret_cast<Handle>(handle);
  return {};
}

bool isFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return ::GetFileInformationByHandle(handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The "\\?\" path of a name; false for a name that must not reach the
// system: a reserved name would become a file no Windows tool can open or
// delete, and a stream colon a stream hidden in a file.
bool systemPath(const char* name, std::wstring& path) {
  if (windowsRefusesName(name)) return false;
  const std::wstring wide = wideFromUtf8(name);
  if (wide.empty()) return false;
  path = extendedFullPath(wide);
  return true;
}

Failure openFile(const char* name, unsigned long access, unsigned long share,
                 unsigned long disposition, Handle& opened) {
  std::wstring path;
  if (!systemPath(name, path)) return failureFromWindowsError(ERROR_INVALID_NAME);
  const Failure failure = openPath(path, access, share, disposition, opened);
  if (failure.failed()) return failure;
  if (isFolder(windowsHandle(opened))) {
    ::CloseHandle(windowsHandle(opened));
    opened = noHandle;
    return failureFromWindowsError(ERROR_ACCESS_DENIED);
  }
  return {};
}

const wchar_t* devicePath(NamedDevice device) {
  switch (device) {
    case NamedDevice::printer: return L"\\\\.\\LPT1";
    case NamedDevice::serialPort: return L"\\\\.\\COM1";
    case NamedDevice::nullDevice: return L"\\\\.\\NUL";
  }
  return L"\\\\.\\NUL";
}

// The system's final path of an open file, "\\?\" and all; empty when it gives none.
std::wstring finalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 2; ++tries) {
    const unsigned long length = ::GetFinalPathNameByHandleW(
        handle, path.data(), static_cast<unsigned long>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);
  }
  return {};
}

bool samePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::uint64_t bytesAsNumber(const unsigned char* bytes) {
  std::uint64_t number = 0;
  std::memcpy(&number, bytes, sizeof number);
  return number;
}

Failure identityOf(HANDLE handle, FileIdentity& identity) {
  // The 128-bit ID tells files apart on every file system, ReFS included;
  // systems without it give the 64-bit index. A file ID of zero is none.
  FILE_ID_INFO idInfo;
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &idInfo, sizeof idInfo) != 0) {
    identity = FileIdentity{idInfo.VolumeSerialNumber, bytesAsNumber(idInfo.FileId.Identifier + 8),
                            bytesAsNumber(idInfo.FileId.Identifier)};
    if (identity.fileHigh != 0 || identity.fileLow != 0) return {};
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (::GetFileInformationByHandle(handle, &information) == 0) {
    return lastWindowsFailure();
  }
  const std::uint64_t index =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  identity = index != 0 ? FileIdentity{information.dwVolumeSerialNumber, 0, index} : FileIdentity{};
  return {};
}

// A folder is found but is no regular file; so is a pipe, a console or a device.
Failure reachOf(HANDLE handle, FileReach& reach) {
  reach = FileReach{};
  reach.found = true;
  reach.regularFile = ::GetFileType(handle) == FILE_TYPE_DISK && !isFolder(handle);
  if (!reach.regularFile) return {};
  const Failure failure = identityOf(handle, reach.identity);
  if (failure.failed()) return failure;
  reach.finalPath = utf8FromWide(finalPathOf(handle));
  return {};
}

// The same file, or the same folder, by ID, or by final path where the
// system gives no ID.
bool sameFolderOrFile(const FileReach& a, const FileReach& b) {
  if (a.identity != FileIdentity{} && b.identity != FileIdentity{}) {
    // Wine gives a stream that it took over from a POSIX parent the file's
    // ID on volume 0; the ID then decides alone.
    if (a.identity.volume == 0 || b.identity.volume == 0) {
      return a.identity.fileHigh == b.identity.fileHigh && a.identity.fileLow == b.identity.fileLow;
    }
    return a.identity == b.identity;
  }
  // Where a file system gives no file ID, the final paths tell.
  return !a.finalPath.empty() &&
         samePathIgnoringCase(wideFromUtf8(a.finalPath), wideFromUtf8(b.finalPath));
}

// No access to the data and every sharing allowed: the file can be known
// even while cmd holds it open for a redirection, and no other program's
// sharing is disturbed. A folder opens too.
HANDLE openToKnow(const std::wstring& name) {
  return ::CreateFileW(extendedFullPath(name).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The folder a missing file's name names, and the file's name there.
FileReach reachOfNewFile(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  const bool drive = separator == std::string_view::npos && name.size() >= 2 && name[1] == ':';
  const std::size_t leafStart =
      separator != std::string_view::npos ? separator + 1 : (drive ? 2 : 0);
  const std::string_view leaf = name.substr(leafStart);
  if (leaf.empty() || leaf == "." || leaf == "..") return {};
  const HANDLE opened =
      openToKnow(leafStart == 0 ? std::wstring(L".") : wideFromUtf8(name.substr(0, leafStart)));
  if (opened == INVALID_HANDLE_VALUE) return {};
  FileReach reach;
  reach.newFile = isFolder(opened) && !identityOf(opened, reach.identity).failed();
  reach.finalPath = utf8FromWide(finalPathOf(opened));
  ::CloseHandle(opened);
  if (!reach.newFile) return {};
  reach.newName = leaf;
  return reach;
}

// The length of a "\\?\" full path's root, which holds no folder to
// make: "\\?\C:\", or "\\?\UNC\server\share\".
size_t rootLength(std::wstring_view path) {
  constexpr std::wstring_view share = L"\\\\?\\UNC\\";
  if (path.starts_with(share)) {
    const size_t server = path.find(L'\\', share.size());
    const size_t shareEnd =
        server == std::wstring_view::npos ? server : path.find(L'\\', server + 1);
    return shareEnd == std::wstring_view::npos ? path.size() : shareEnd + 1;
  }
  return std::min(path.size(), size_t{7});
}

// One folder made, or there already; a file of another kind in its place
// is not a folder.
Failure createFolder(const std::wstring& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  const unsigned long error = ::GetLastError();
  const unsigned long attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  return failureFromWindowsError(error);
}

}  // namespace

Failure openForReading(const char* name, Handle& opened) {
  return openFile(name, GENERIC_READ, readingShare, OPEN_EXISTING, opened);
}

Failure openForWriting(const char* name, Handle& opened) {
  return openFile(name, GENERIC_WRITE, writingShare, OPEN_ALWAYS, opened);
}

Failure openDevice(NamedDevice device, bool forReading, Handle& opened) {
  const unsigned long access = forReading ? GENERIC_READ : GENERIC_WRITE;
  return openPath(devicePath(device), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  opened);
}

FileReach reachOfName(const char* name) {
  if (windowsRefusesName(name)) return {};
  const std::wstring wide = wideFromUtf8(name);
  if (wide.empty()) return {};
  const HANDLE named = openToKnow(wide);
  if (named == INVALID_HANDLE_VALUE) {
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? reachOfNewFile(name) : FileReach{};
  }
  FileReach reach;
  const Failure failure = reachOf(named, reach);
  ::CloseHandle(named);
  return failure.failed() ? FileReach{} : reach;
}

Failure reachOfHandle(Handle handle, FileReach& reach) {
  return reachOf(windowsHandle(handle), reach);
}

bool sameRegularFile(const FileReach& a, const FileReach& b) {
  if (a.newFile && b.newFile) {
    return sameFolderOrFile(a, b) &&
           samePathIgnoringCase(wideFromUtf8(a.newName), wideFromUtf8(b.newName));
  }
  return a.regularFile && b.regularFile && sameFolderOrFile(a, b);
}

bool hasFolderPart(std::string_view name) {
  const bool driveLetter =
      name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z');
  return driveLetter || name.find_first_of("/\\") != std::string_view::npos;
}

bool isRegularFile(Handle handle) { return ::GetFileType(windowsHandle(handle)) == FILE_TYPE_DISK; }

Failure openScratchFile(Handle& opened) {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const unsigned long length =
      ::GetTempPathW(static_cast<unsigned long>(folder.size()), folder.data());
  if (length == 0 || length > folder.size()) return lastWindowsFailure();
  folder.resize(length);
  std::wstring name(MAX_PATH + 1, L'\0');
  if (::GetTempFileNameW(folder.c_str(), L"tlv", 0, name.data()) == 0) {
    return lastWindowsFailure();
  }
  name.resize(std::wcslen(name.c_str()));
  // Deleted on close, by the system even when the process is ended.
  const HANDLE handle = ::CreateFileW(
      name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const Failure failure = lastWindowsFailure();
    ::DeleteFileW(name.c_str());
    return failure;
  }
  opened = reinterpret_cast<Handle>(handle);
  return {};
}

Failure filePosition(Handle handle, std::int64_t& position) {
  LARGE_INTEGER at{};
  if (::SetFilePointerEx(windowsHandle(handle), LARGE_INTEGER{}, &at, FILE_CURRENT) == 0) {
    return lastWindowsFailure();
  }
  position = at.QuadPart;
  return {};
}

Failure moveToPosition(Handle handle, std::int64_t position) {
  LARGE_INTEGER to{};
  to.QuadPart = position;
  if (::SetFilePointerEx(windowsHandle(handle), to, nullptr, FILE_BEGIN) == 0) {
    return lastWindowsFailure();
  }
  return {};
}

Failure cutOffAtPosition(Handle handle) {
  if (::SetEndOfFile(windowsHandle(handle)) == 0) return lastWindowsFailure();
  return {};
}

Failure readSome(Handle handle, char* buffer, int capacity, int& count) {
  count = 0;
  beforeEachRead();
  if (interruptRecorded()) return interruptedCall();
  if (isConsoleInput(windowsHandle(handle))) {
    const Failure failure = readConsoleText(windowsHandle(handle), buffer, capacity, count);
    // Ctrl-C ends the console read it comes in.
    if (interruptRecorded()) return interruptedCall();
    return failure;
  }
  unsigned long got = 0;
  if (::ReadFile(windowsHandle(handle), buffer, static_cast<unsigned long>(capacity), &got,
                 nullptr) == 0) {
    const unsigned long error = ::GetLastError();
    // The writer of a pipe has closed it: that is the end of the input.
    if (error != ERROR_BROKEN_PIPE && error != ERROR_PIPE_NOT_CONNECTED &&
        error != ERROR_HANDLE_EOF) {
      return failureFromWindowsError(error);
    }
    got = 0;
  }
  count = static_cast<int>(got);
  return {};
}

Failure readAt(Handle handle, std::uint64_t offset, char* buffer, int capacity, int& count) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  unsigned long got = 0;
  if (::ReadFile(windowsHandle(handle), buffer, static_cast<unsigned long>(capacity), &got, &at) ==
      0) {
    const unsigned long error = ::GetLastError();
    if (error != ERROR_HANDLE_EOF) return failureFromWindowsError(error);
    got = 0;
  }
  count = static_cast<int>(got);
  return {};
}

Failure fileSize(Handle handle, std::uint64_t& size) {
  LARGE_INTEGER bytes;
  if (::GetFileSizeEx(windowsHandle(handle), &bytes) == 0) return lastWindowsFailure();
  size = static_cast<std::uint64_t>(bytes.QuadPart);
  return {};
}

Failure writeAll(Handle handle, const char* bytes, long count) {
  if (isConsoleOutput(windowsHandle(handle))) {
    return writeConsoleText(windowsHandle(handle), bytes, count);
  }
  while (count > 0) {
    unsigned long written = 0;
    if (::WriteFile(windowsHandle(handle), bytes, static_cast<unsigned long>(count), &written,
                    nullptr) == 0) {
      return lastWindowsFailure();
    }
    if (written == 0) return failureFromWindowsError(ERROR_DISK_FULL);
    bytes += written;
    count -= static_cast<long>(written);
    if (count > 0 && shortWriteEndsAtInterrupt()) return interruptedCall();
  }
  return {};
}

Failure closeHandle(Handle handle) {
  if (::CloseHandle(windowsHandle(handle)) == 0) return lastWindowsFailure();
  return {};
}

PathKind pathKind(const char* name) {
  std::wstring path;
  if (!systemPath(name, path)) return PathKind::none;
  const unsigned long attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::none;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::file;
}

Failure createFolders(const char* name) {
  std::wstring path;
  if (!systemPath(name, path)) return failureFromWindowsError(ERROR_INVALID_NAME);
  for (size_t end = path.find(L'\\', rootLength(path));; end = path.find(L'\\', end + 1)) {
    const std::wstring folder = path.substr(0, end);
    if (folder.back() != L'\\') {
      const Failure failure = createFolder(folder);
      if (failure.failed()) return failure;
    }
    if (end == std::wstring::npos) return {};
  }
}

// Shared for deletion, so that the control handler can remove it while it
// is open: the system does so when the process ends.
Failure createNewFile(const char* name, Handle& opened) {
  const Failure failure =
      openFile(name, GENERIC_WRITE, writingShare | FILE_SHARE_DELETE, CREATE_NEW, opened);
  std::wstring path;
  if (!failure.failed() && systemPath(name, path)) holdRemovedAtEnd(path);
  return failure;
}

// A replaced file's place keeps the folder's permissions, which a new file
// in the folder takes too.
Failure copyPermissions(const char*, Handle) { return {}; }

Failure replaceFile(const char* from, const char* to) {
  std::wstring fromPath;
  std::wstring toPath;
  if (!systemPath(from, fromPath) || !systemPath(to, toPath)) {
    return failureFromWindowsError(ERROR_INVALID_NAME);
  }
  if (::MoveFileExW(fromPath.c_str(), toPath.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return lastWindowsFailure();
  }
  releaseRemovedAtEnd(fromPath);
  return {};
}

Failure removeFile(const char* name) {
  std::wstring path;
  if (!systemPath(name, path)) return failureFromWindowsError(ERROR_INVALID_NAME);
  const bool removed = ::DeleteFileW(path.c_str()) != 0;
  const Failure failure = removed ? Failure{} : lastWindowsFailure();
  releaseRemovedAtEnd(path);
  return failure;
}

// Links are rare on Windows and take a privilege to make; a link given as
// the file to replace is replaced itself.
Failure linkedFileName(const char* name, std::string& reached) {
  reached = name;
  return {};
}

std::uint32_t processNumber() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

}  // namespace talven::platform
