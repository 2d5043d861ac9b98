// Checks the end-to-end support library itself, with /bin/sh scripts standing
// in for talven so these tests do not depend on the program being right.
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/terminal_session.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace talven::testing {
namespace {

// Each test gives /bin/sh a short script whose output bytes and exit status are known beforehand,
// runs it over pipes with runProgram or on a pseudo-terminal with TerminalSession, and compares
// what came back. The pipe tests start from the options built here and change the few under test.
// The terminal tests alternate readUntil and type, then call finish for the exit status. Where the
// support code itself must fail a test, that failure is caught and its message checked.
RunOptions shell(std::string script) {
    RunOptions options;
    options.executable = "/bin/sh";
    options.arguments = {"-c", std::move(script)};
    return options;
}

// Naming an executable keeps TerminalSession from choosing the program under test. The session
// cannot be copied, so it is returned as a temporary and built directly in the caller's variable.
TerminalSession shellOnTerminal(std::string script) {
    return TerminalSession({"-c", std::move(script)}, {}, "/bin/sh");
}

void expectResult(const RunResult& actual, const RunResult& expected) {
    EXPECT_EQ(escapeBytes(actual.standardOutput), escapeBytes(expected.standardOutput));
    EXPECT_EQ(escapeBytes(actual.standardError), escapeBytes(expected.standardError));
    EXPECT_EQ(actual.exitStatus, expected.exitStatus);
}

TEST(ProgramRunner, CapturesStreamsStatusAndSetup) {
    const TempDir dir;
    // The explicit length keeps the NUL and what follows it: a, NUL, b, 0xff and LF are 5 bytes,
    // while a plain literal would end after the a.
    const std::string binary("a\0b\xff\n", 5);
    RunOptions binaryInput = shell("cat");
    binaryInput.standardInput = binary;
    RunOptions environment = shell("printf %s \"$TALVEN_SELFTEST\"");
    environment.environment = {"TALVEN_SELFTEST=yes"};
    // Without a colon, ${HOME-unset} gives "unset" only for a variable that does not exist, so
    // setting HOME to an empty string would not pass.
    RunOptions removed = shell("printf %s \"${HOME-unset}\"");
    removed.environment = {"HOME=/x", "HOME"};
    RunOptions directory = shell("pwd -P");
    directory.workingDirectory = dir.path();
    // cat succeeds on an open but empty input and fails on a closed descriptor. Its own error
    // message is dropped so that standard error stays empty in both cases.
    const std::string probeInput = "cat 2>/dev/null && echo open || echo closed";
    RunOptions closedInput = shell(probeInput);
    closedInput.closeStandardInput = true;

    const struct {
        const char* name;
        RunOptions options;
        RunResult expected;
    } cases[] = {
        {"separate streams", shell("printf out; printf err >&2; exit 3"), {"out", "err", 3}},
        {"binary input", binaryInput, {binary, "", 0}},
        {"killed by signal", shell("kill -TERM $$"), {"", "", 128 + SIGTERM}},
        {"pipes, not terminals",
         shell("test -t 0 || test -t 1 || test -t 2 || echo pipes"),
         {"pipes\n", "", 0}},
        {"extra environment", environment, {"yes", "", 0}},
        {"a name alone removes it", removed, {"unset", "", 0}},
        {"working directory", directory, {dir.path() + "\n", "", 0}},
        {"empty input is open", shell(probeInput), {"open\n", "", 0}},
        {"closed input", closedInput, {"closed\n", "", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectResult(runProgram(c.options), c.expected);
    }
}

TEST(ProgramRunner, LargeStreamsDoNotDeadlock) {
    std::string big;
    // 4 MiB is far more than a pipe holds, so a runner that wrote all the input before reading any
    // output would hang with cat. Numbered lines make a lost or reordered piece change the result.
    for (int i = 0; big.size() < 4 * 1024 * 1024; ++i) big += "line " + std::to_string(i) + "\n";
    const struct {
        const char* script;
        RunResult expected;
    } cases[] = {
        {"cat", {big, "", 0}},
        {"tee /dev/stderr", {big, big, 0}},
        {"exit 4", {"", "", 4}},  // never reads its input
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunOptions options = shell(c.script);
        options.standardInput = big;
        const RunResult result = runProgram(options);
        // Compared as a bool, so a mismatch does not print megabytes of text.
        EXPECT_TRUE(result.standardOutput == c.expected.standardOutput);
        EXPECT_TRUE(result.standardError == c.expected.standardError);
        EXPECT_EQ(result.exitStatus, c.expected.exitStatus);
    }
}

TEST(ProgramRunner, OutputToClosedPipe) {
    // In the first case SIGPIPE ends the shell itself, giving 128 + 13 = 141 before echo runs. In
    // the second the signal is ignored, so printf sees a failed write and returns 1.
    const struct {
        const char* script;
        RunResult expected;
    } cases[] = {
        {"printf x; echo unreachable >&2",
         {"", "", 128 + SIGPIPE}},  // default SIGPIPE, as from a shell
        {"trap '' PIPE; printf x 2>/dev/null; echo \"status $?\" >&2", {"", "status 1\n", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunOptions options = shell(c.script);
        options.standardOutputClosedPipe = true;
        expectResult(runProgram(options), c.expected);
    }
}

TEST(ProgramRunner, OutputToFileReplacesIt) {
    const TempDir dir;
    const std::string path = dir.file("out");
    // Longer than the new content on purpose: without truncation the file would read "to filend
    // longer content".
    writeFile(path, "older and longer content");
    RunOptions options = shell("printf 'to file'");
    options.standardOutputFile = path;
    expectResult(runProgram(options), {"", "", 0});
    EXPECT_EQ(readFile(path), "to file");
}

TEST(ProgramRunner, ReportsProgramThatCannotStart) {
    RunOptions missing;
    missing.executable = "/nonexistent/talven";
    RunResult result;
    // The macro passes only if the statement raises exactly one nonfatal failure containing this
    // text.
    EXPECT_NONFATAL_FAILURE(result = runProgram(missing), "cannot execute /nonexistent/talven");
    EXPECT_EQ(result.exitStatus, -1);

    RunOptions badDirectory = shell("true");
    badDirectory.workingDirectory = "/nonexistent/dir";
    EXPECT_NONFATAL_FAILURE(result = runProgram(badDirectory),
                            "cannot change to directory /nonexistent/dir");
}

TEST(EscapeBytes, ShowsInvisibleBytes) {
    // The backslash is doubled so that a backslash followed by n in the data cannot be mistaken
    // for an escaped LF.
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\r\nb\n", "a\\r\\nb\\n"},
        {std::string("\0\t\x1b[1m\x7f\xc3\xa9", 9), "\\x00\\x09\\x1b[1m\\x7f\\xc3\\xa9"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeBytes(c.bytes), c.shown);
}

TEST(TempDir, RemovesTreeEvenWithoutPermissions) {
    namespace fs = std::filesystem;
    // Copied out because dir is destroyed at the end of the inner block, before the last check.
    std::string root;
    {
        const TempDir dir;
        root = dir.path();
        EXPECT_EQ(dir.file("a"), root + "/a");
        fs::create_directories(dir.file("locked/inner"));
        writeFile(dir.file("locked/inner/file"), "x");
        fs::permissions(dir.file("locked/inner"), fs::perms::none);
        // Without write permission here, inner cannot be deleted, and inner itself cannot be
        // listed, so the destructor must restore permissions from the top down.
        fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(fileExists(root));
    }
    EXPECT_FALSE(fileExists(root));
}

TEST(TerminalSession, StandardStreamsAreTheTerminal) {
    TerminalSession session = shellOnTerminal("test -t 0 && test -t 1 && test -t 2 && echo tty");
    EXPECT_EQ(session.readUntil("tty\n"), "tty\n");
    EXPECT_EQ(session.finish(), 0);
}

TEST(TerminalSession, EchoesTypedLine) {
    // Enter sends CR, which the terminal turns into LF (ICRNL) both for the
    // program and in the echo.
    for (const char* keys : {"hello\n", "hello\r"}) {
        SCOPED_TRACE(escapeBytes(keys));
        TerminalSession session =
            shellOnTerminal("read line; printf 'got %s\\n' \"$line\"; exit 5");
        session.type(keys);
        // The terminal's echo of the typed line comes first, then the script's answer, and
        // readUntil returns both because nothing was consumed before.
        EXPECT_EQ(session.readUntil("got hello\n"), "hello\ngot hello\n");
        EXPECT_EQ(session.finish(), 5);
    }
}

TEST(TerminalSession, TranscriptHoldsExactBytes) {
    TerminalSession session = shellOnTerminal("printf 'a\\nb\\n'");
    // Both lines may arrive in one read; the first call still stops after its own marker and
    // leaves "b\n" for the second.
    EXPECT_EQ(session.readUntil("a\n"), "a\n");
    EXPECT_EQ(session.readUntil("b\n"), "b\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_EQ(session.transcript(), "a\nb\n");
}

TEST(TerminalSession, ReportsMarkerThatNeverCame) {
    TerminalSession session = shellOnTerminal("printf done");
    EXPECT_NONFATAL_FAILURE(session.readUntil("never"),
                            "closed the terminal before printing \"never\"");
    // A failed readUntil does not kill the program, so its real exit status can still be
    // collected.
    EXPECT_EQ(session.finish(), 0);
}

}  // namespace
}  // namespace talven::testing
