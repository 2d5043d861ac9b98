/* A preloaded library that makes one call fail. It counts the calls a
 * program makes that reach a file: write and writev, rename, renameat and
 * renameat2, close, fsync and fdatasync, each on a descriptor above the
 * standard streams, so that the program's own messages still show. Call
 * number TALVEN_FAULT_AT fails: a write, close or sync with EIO (a close
 * still closes, as Linux's does), a rename with EXDEV, as one across
 * mounts fails. TALVEN_FAULT_COUNT names a file that gets the number of
 * calls counted when the program exits, so that a clean run tells how
 * many runs a program needs. Built by scripts/fault-injection alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static unsigned long callsCounted;

static unsigned long failingCall(void) {
  static unsigned long at = (unsigned long)-1;
  if (at == (unsigned long)-1) {
    const char* text = getenv("TALVEN_FAULT_AT");
    at = text == NULL ? 0 : strtoul(text, NULL, 10);
  }
  return at;
}

/* Counts one call; true when it is the one to fail. */
static int countedCallFails(void) {
  const unsigned long number = __atomic_add_fetch(&callsCounted, 1, __ATOMIC_SEQ_CST);
  return number == failingCall();
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  if (real == NULL) real = (ssize_t(*)(int, const void*, size_t))next("write");
  if (fd > 2 && countedCallFails()) {
    errno = EIO;
    return -1;
  }
  return real(fd, bytes, count);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static ssize_t (*real)(int, const struct iovec*, int);
  if (real == NULL) real = (ssize_t(*)(int, const struct iovec*, int))next("writev");
  if (fd > 2 && countedCallFails()) {
    errno = EIO;
    return -1;
  }
  return real(fd, parts, count);
}

int close(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))next("close");
  if (fd > 2 && countedCallFails()) {
    real(fd);
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int fsync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))next("fsync");
  if (fd > 2 && countedCallFails()) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))next("fdatasync");
  if (fd > 2 && countedCallFails()) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (real == NULL) real = (int (*)(const char*, const char*))next("rename");
  if (countedCallFails()) {
    errno = EXDEV;
    return -1;
  }
  return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static int (*real)(int, const char*, int, const char*);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*))next("renameat");
  if (countedCallFails()) {
    errno = EXDEV;
    return -1;
  }
  return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  static int (*real)(int, const char*, int, const char*, unsigned);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*, unsigned))next("renameat2");
  if (countedCallFails()) {
    errno = EXDEV;
    return -1;
  }
  return real(fromFolder, from, toFolder, to, flags);
}

/* The count goes out through the system's own calls, past the counting. */
__attribute__((destructor)) static void reportCount(void) {
  const char* name = getenv("TALVEN_FAULT_COUNT");
  if (name == NULL) return;
  static int (*realClose)(int);
  static ssize_t (*realWrite)(int, const void*, size_t);
  realClose = (int (*)(int))next("close");
  realWrite = (ssize_t(*)(int, const void*, size_t))next("write");
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return;
  char text[32];
  const int length = snprintf(text, sizeof text, "%lu\n", callsCounted);
  if (length > 0) realWrite(fd, text, (size_t)length);
  realClose(fd);
}
