// The program's one door to the operating system: the standard streams,
// files and devices opened by name, reading, writing and closing, and the
// command line as the system hands it over.
//
// It knows nothing of units, records or error numbers. A call that fails
// gives a Failure: a small kind of its own that the transport layer maps
// onto the program's error numbers, and the system's own code, from which
// the system's words for the reason are taken when a report needs them.
// Names are UTF-8 here whatever the system uses underneath. Bytes go in and
// out unchanged: no line-end or end-of-file translation anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talven::platform {

// An open stream: a file descriptor on POSIX, a handle on Windows.
using Handle = std::intptr_t;
inline constexpr Handle noHandle = -1;

enum class FailureKind : std::uint8_t {
  none,              // the call succeeded
  notFound,          // no such file, or no such directory on the way
  accessDenied,      // no permission, read-only, a directory, or in use
  tooManyOpenFiles,  // the limit on open files
  invalidName,       // the system rejects the name
  diskFull,          // no room left for the bytes
  noMemory,          // the system lacks memory for the call
  interrupted,       // an interrupt broke the call off (see recordInterrupts)
  alreadyExists,     // a file that must be new is there already
  other,             // anything else; only the system's words say what
};

struct Failure {
  FailureKind kind = FailureKind::none;  // what the program makes of it
  std::uint32_t systemCode = 0;          // errno, or the Windows error code
  bool failed() const { return kind != FailureKind::none; }
};

// The devices a name can select besides the console and standard error.
enum class NamedDevice : std::uint8_t { printer, serialPort, nullDevice };

// Identifies a file whatever name or link reaches it. All zeros where the
// file system gives no ID (some network shares): nothing is known then.
struct FileIdentity {
  std::uint64_t volume = 0;    // device number, or volume serial number
  std::uint64_t fileHigh = 0;  // upper half of a 128-bit file ID (0 on POSIX)
  std::uint64_t fileLow = 0;   // inode number, or lower half of the file ID
  bool operator==(const FileIdentity&) const = default;
};

// Readies the standard streams for the run: a closed pipe or a file size
// limit must come back as a failed write instead of ending the process.
// Where the console is written and read in its own characters (Windows),
// the bytes to and from it are UTF-8 on the program's side; every other
// stream passes its bytes unchanged.
void prepareStandardStreams();

Handle standardInput();
Handle standardOutput();
Handle standardError();

// Standard input and standard output are both one interactive console.
bool keyboardAndScreenShareConsole();

// The whole command line as one UTF-8 text, program name included, where
// the system hands it over unsplit; false where it gives the words split.
bool wholeCommandLine(std::string& text);

// Opens an existing file for reading. A directory is refused (accessDenied).
// An open that waits (a FIFO whose writer has not come) and that an
// interrupt breaks off gives `interrupted`, for writing too.
Failure openForReading(const char* name, Handle& opened);

// Opens an existing file for writing without emptying it, or creates it
// (permissions 0644 where the system has them). A directory is refused.
Failure openForWriting(const char* name, Handle& opened);

Failure openDevice(NamedDevice device, bool forReading, Handle& opened);

// Which file a name or an open stream reaches, whatever name, link or
// path reached it: what the rules about one file under two names compare.
// A name that reaches no file yet reaches the file it would make: the
// folder it names and the new file's name there, so that two names of one
// file to be made are known as one too.
struct FileReach {
  bool found = false;        // the name or stream reaches something
  bool regularFile = false;  // a file on a disk; not a folder, pipe, terminal or device
  bool newFile = false;      // no file yet: identity and finalPath are its folder's
  FileIdentity identity;     // all zeros where the file system gives no ID
  std::string finalPath;     // the system's final path, where it gives one (Windows)
  std::string_view newName;  // a new file's name in its folder, within the name asked about
};

// What a name reaches, learnt without opening it for its data, so that no
// file is created, emptied or kept from others. Nothing is found where the
// name reaches nothing the system can tell about (a new file's folder
// included). A new file's reach holds part of `name`, and is good while it is.
FileReach reachOfName(const char* name);

// What an open stream reaches.
Failure reachOfHandle(Handle handle, FileReach& reach);

// Whether two reaches are one regular file, or one new file. A pipe, a
// terminal, a device or a file the system cannot tell about is never the
// same file as another.
bool sameRegularFile(const FileReach& a, const FileReach& b);

// A file on a disk, which has a position and can be cut off; not a pipe,
// terminal or device.
bool isRegularFile(Handle handle);

// Whether a name says which folder it is in (any separator, or on Windows
// a drive), so that it can only mean a file, never a named device.
bool hasFolderPart(std::string_view name);

// A new, empty file in the system's folder for temporary files ($TMPDIR or
// /tmp; on Windows the user's temporary folder), open for reading and
// writing. No name reaches it once it is open, and the system removes it
// when it is closed or the process ends, however the process ends.
Failure openScratchFile(Handle& opened);

// Where the next read or write of a file takes place, in bytes from its
// start, and a move there.
Failure filePosition(Handle handle, std::int64_t& position);
Failure moveToPosition(Handle handle, std::int64_t position);

// Makes the file end at the current position.
Failure cutOffAtPosition(Handle handle);

// Gives the file open as `handle` the permissions of the regular file that
// `model` names, where the system has permissions; nothing when there is none.
Failure copyPermissions(const char* model, Handle handle);

// What a rename over the file a name reaches would replace, learnt without
// opening it for its data: the file itself (where a symbolic link is
// followed, the file it reaches, the link staying), whether a regular file
// is there, and how many names it has.
struct Replacement {
  std::string target;       // the name the rename goes to
  bool exists = false;      // a regular file is there now
  std::uint32_t names = 0;  // its hard links, itself included
};

// Refused where the system would refuse the user a plain open of the name
// for writing, or the rename: a file the user may not write (permissions,
// a read-only attribute, a read-only file system), a link the system would
// not follow (one of another user in a world-writable sticky folder, unless
// the folder's owner made it), a file of another user in a sticky folder.
// A link that reaches no file is notFound. Something that is no regular
// file (a pipe, a device, a folder) is no replacement: exists stays false.
Failure replacementOf(const char* name, Replacement& replacement);

// One read: `count` is the bytes read, 0 at the end of the stream. Once an
// interrupt is recorded, a read gives `interrupted` instead of waiting for
// bytes, and so does a read that the interrupt breaks off.
Failure readSome(Handle handle, char* buffer, int capacity, int& count);

// Writes every byte, going on after short writes; a write that stores
// nothing is diskFull. A write that an interrupt breaks off while it waits
// (for the reader of a pipe) gives `interrupted`, and after
// recordEndingSignals so does one the interrupt cuts short; the bytes
// stored before stay stored.
Failure writeAll(Handle handle, const char* bytes, long count);

Failure closeHandle(Handle handle);

// One read of a file at a byte offset from its start, for a file read out
// of order; `count` is 0 at or past the end. The file's position for
// readSome afterwards is not defined.
Failure readAt(Handle handle, std::uint64_t offset, char* buffer, int capacity, int& count);

// The bytes in a regular file.
Failure fileSize(Handle handle, std::uint64_t& size);

// From now on an interrupt is only recorded, and the program ends itself
// between two records: SIGINT, SIGTERM and SIGHUP on POSIX (each unless
// the program was started with it ignored, as nohup starts one), Ctrl-C
// and Ctrl-Break on Windows. A program that takes no step towards its end
// (a read of a pipe that never speaks) is ended by the system: on POSIX
// when a second interrupt comes, on Windows after a grace time of five
// seconds, or at once by a second Ctrl-C. A closed window, a logoff or a
// shutdown still ends the process as the system does by default.
void recordInterrupts();

// recordInterrupts for a program that writes its files through temporary
// ones: every other signal a user or the system sends to end a process is
// recorded too (SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM and
// SIGPROF, each unless ignored from the start; on Windows, closing the
// console window), and a write ends short once one is recorded. When the
// process is ended without its own steps (a second signal, a second
// Ctrl-C, the grace time), every file createNewFile made that no
// replaceFile or removeFile has taken since is removed first.
void recordEndingSignals();

// An interrupt has come. The program's first look at it tells Windows'
// grace time that the program is on its way to its end.
bool interruptRecorded();

// The failure of a step given up because an interrupt came.
Failure interruptedCall();

// Ends the process as the recorded interrupt would have ended it without
// recordInterrupts: on POSIX by the signal's default action, so that the
// calling shell sees the signal; on Windows with 0xC000013A, the status
// cmd shows for a program ended by Ctrl-C. For after interruptRecorded().
[[noreturn]] void endAsInterrupted();

// Whether a program's exit status, as runProgram gives it, is that of a
// program an interrupt ended.
bool endedByInterrupt(int exitStatus);

// At the very end of a run that has a console window of its own, which
// closes with the process (Windows: a double-click, a file dropped on the
// program): shows one last line and waits for Enter or the end of input.
// Does nothing in every other case.
void waitIfWindowClosesAtEnd();

// Started in a console that holds this program alone, standard input and
// output that console: a drop on the program, a shortcut, the Run box
// (isDropLikeStart in windows_habits.h). Never on POSIX systems, where a
// terminal always has its shell.
bool dropLikeStart();

// The shell whose conventions the help text follows: its examples, its
// line ends, and "/?" as a request for help.
enum class CommandShell : std::uint8_t { posixShell, windowsCmd };
CommandShell commandShell();

// How the shell's own programs end the lines of their messages: CR LF
// where cmd is the shell, LF elsewhere.
std::string_view messageLineEnd();

// What a name reaches, learnt without opening it.
enum class PathKind : std::uint8_t { none, file, folder };
PathKind pathKind(const char* name);

// Makes the folder `name` and every folder on the way to it that is
// missing. A folder already there is fine; a file of another kind there
// fails, and so does the first folder that cannot be made.
Failure createFolders(const char* name);

// Where a name's last part begins, after the folders it names: after its
// last slash (on Windows also its last backslash, or a drive's colon).
size_t namePartStart(std::string_view name);

// `name` inside `folder`, with the system's separator between them unless
// the folder ends in one (or, on Windows, is a drive alone: "C:").
std::string nameInFolder(std::string_view folder, std::string_view name);

// Creates a file that must not exist yet (permissions 0666 less the umask
// where the system has them); an existing name fails with alreadyExists.
// A symbolic link at the name is never followed. The file is taken for a
// temporary one, which a process ended by a signal leaves behind nowhere
// (recordEndingSignals) until replaceFile or removeFile takes it; a fixed
// number are held so at once.
Failure createNewFile(const char* name, Handle& opened);

// Renames a file over another, which it replaces whole, in one step:
// whoever opens `to` finds the old file or the new one, never a mixture.
// On the same disk.
Failure replaceFile(const char* from, const char* to);

Failure removeFile(const char* name);

// Gives the file `from` the second name `to`, on the same disk; an existing
// `to` fails with alreadyExists. Fails where the file system has no hard
// links.
Failure linkFile(const char* from, const char* to);

// A lock on a folder, held by an open handle (never by a file in it whose
// name another user could make first) and let go when the handle closes,
// however the process ends. Runs of this program that lock one folder take
// their turns; nothing else is kept from it. On a network file system the
// lock binds only the runs of one machine, or none. `identity` tells two
// names of one folder apart from two folders.
Failure openFolderLock(const char* folder, Handle& lock, FileIdentity& identity);

// Takes the lock, or finds it taken by another run: `taken` false. With
// `wait`, waits for the other run to let it go; an interrupt breaks the
// wait off.
Failure takeFolderLock(Handle lock, bool wait, bool& taken);

// Closes the lock's handle, which lets the lock go.
void closeFolderLock(Handle lock);

// The files of `folder` (the current one when empty) whose names match
// `pattern` (matchesWildcards in windows_habits.h), letter case ignored as
// the system ignores it, without their folder, in name order: ordinal,
// letter case ignored. Folders are left out, and on Windows the hidden and
// system files that cmd's own listings leave out. Fails when the folder
// cannot be listed.
Failure matchingFiles(std::string_view folder, std::string_view pattern,
                      std::vector<std::string>& names);

// The full name of the running program's own file; empty if the system
// does not say.
std::string ownProgramPath();

// The file name a program of this project has here: "talven.exe" for
// "talven" on Windows.
std::string programFileName(std::string_view program);

// Runs `program` with `words` and waits for its end: `input` is its
// standard input, its standard output is discarded, its standard error
// is this program's. `exitStatus` is its status, 128 + the signal on POSIX
// when a signal ended it. Fails when it cannot be started.
Failure runProgram(const std::string& program, const std::vector<std::string>& words,
                   std::string_view input, int& exitStatus);

// An environment variable's value, as UTF-8; false when it is not set.
bool environmentValue(const char* name, std::string& value);

// The system clock: whole seconds since 1970-01-01 00:00 UTC.
std::int64_t secondsSinceEpoch();

// The failure the system gives a name longer than any path it opens, for
// names the program refuses before they reach the system.
Failure nameTooLong();

// The system's words for a failure, as one line without a closing period
// ("No such file or directory", "Broken pipe"). Valid until the next call.
std::string_view failureReason(Failure failure);

}  // namespace talven::platform
