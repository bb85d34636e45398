// A preloaded library that kills its own process (SIGKILL) just before its Nth writing system call on a
// file below one folder: opening for writing, write, fsync, truncation, rename, unlink. The kill harness
// uses it to stop the game at every point of a save.
//   KILLPOINT_DIR=/abs/folder   the folder whose files count (required)
//   KILLPOINT_AT=N              kill before the Nth counted call (0 or unset: never)
//   KILLPOINT_COUNT=FILE        write the number of counted calls to FILE at exit
// Built by tests/harness/kill_harness.py: cc -shared -fPIC -O2 killpoint.c -o killpoint.so -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// Descriptors numbered at or above this limit are never marked, so calls on them are not counted.
#define MAX_FDS 65536

static char folder[PATH_MAX];
static size_t folderLength;
static long killAt;
static long counted;
// Indexed by file descriptor, and nonzero while that descriptor belongs to a path in the folder.
// Calls such as write carry no path, so they go by this mark, which opening sets and close clears.
static unsigned char watched[MAX_FDS];

__attribute__((constructor)) static void start(void) {
    const char* dir = getenv("KILLPOINT_DIR");
    // folderLength stays 0 when the variable is unset or the path cannot be resolved, and inside()
    // then answers no to everything. realpath also resolves links and drops a trailing slash,
    // which suits the prefix comparison.
    if (dir && realpath(dir, folder)) folderLength = strlen(folder);
    const char* at = getenv("KILLPOINT_AT");
    killAt = at ? atol(at) : 0;
}

// Runs at a normal exit, so a process that point() has killed leaves no count file.
__attribute__((destructor)) static void finish(void) {
    const char* file = getenv("KILLPOINT_COUNT");
    if (!file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%ld\n", counted);
    fclose(out);
}

static int inside(const char* path) {
    if (!folderLength || !path) return 0;
    if (path[0] != '/') { // relative to the working folder
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        return strncmp(cwd, folder, folderLength) == 0 && (cwd[folderLength] == '/' || !cwd[folderLength]);
    }
    // The character after the prefix must end a path component. With the folder /tmp/save, length
    // 9, the path /tmp/save/a has a slash at index 9 and counts, while /tmp/saves/a has an s there
    // and does not. The folder itself passes through its terminating zero.
    return strncmp(path, folder, folderLength) == 0 && (path[folderLength] == '/' || !path[folderLength]);
}

static int isWatched(int fd) {
    return fd >= 0 && fd < MAX_FDS && watched[fd];
}

static void point(void) {
    ++counted;
    // The counting wrappers come here before the real call, and SIGKILL cannot be caught. With
    // KILLPOINT_AT=3, two counted calls have been made and the third never starts.
    if (killAt > 0 && counted == killAt) raise(SIGKILL);
}

// RTLD_NEXT finds the next definition after this library, normally libc's; calling the function by
// its plain name would enter the wrapper again. Each wrapper has its own static pointer, kept
// after the first lookup.
#define REAL(name)                                                                                         \
    static __typeof__(&name) real = 0;                                                                     \
    if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int opened(int fd, const char* path, int flags) {
    // Read-only opens are marked too, and a reused number gets a fresh value. A failed open
    // returns -1 and leaves the table alone.
    if (fd >= 0 && fd < MAX_FDS) watched[fd] = (unsigned char)inside(path);
    return fd;
}

static int writes(int flags) {
    // O_RDONLY is 0 and has no bit to test. O_CREAT and O_TRUNC count on their own because they
    // can change the folder even with read access.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

int open(const char* path, int flags, ...) {
    REAL(open);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (writes(flags) && inside(path)) point();
    return opened(real(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...) {
    REAL(open64);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (writes(flags) && inside(path)) point();
    return opened(real(path, flags, mode), path, flags);
}

int openat(int dirfd, const char* path, int flags, ...) {
    REAL(openat);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    // A relative name is resolved against dirfd, so that descriptor's mark decides. Opening the
    // folder itself sets such a mark, since inside() accepts the folder as well as what lies below
    // it.
    const int in = path[0] != '/' && dirfd != AT_FDCWD ? isWatched(dirfd) : inside(path);
    if (writes(flags) && in) point();
    int fd = real(dirfd, path, flags, mode);
    if (fd >= 0 && fd < MAX_FDS) watched[fd] = (unsigned char)in;
    return fd;
}

int close(int fd) {
    REAL(close);
    // Cleared before the real close: once the number is free another thread may be given it, and
    // clearing afterwards could wipe the new file's mark.
    if (fd >= 0 && fd < MAX_FDS) watched[fd] = 0;
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write);
    if (isWatched(fd)) point();
    return real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    REAL(writev);
    if (isWatched(fd)) point();
    return real(fd, iov, count);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    REAL(pwrite);
    if (isWatched(fd)) point();
    return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
    REAL(pwrite64);
    if (isWatched(fd)) point();
    return real(fd, data, size, at);
}

int fsync(int fd) {
    REAL(fsync);
    if (isWatched(fd)) point();
    return real(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    if (isWatched(fd)) point();
    return real(fd);
}

int ftruncate(int fd, off_t size) {
    REAL(ftruncate);
    if (isWatched(fd)) point();
    return real(fd, size);
}

int ftruncate64(int fd, off_t size) {
    REAL(ftruncate64);
    if (isWatched(fd)) point();
    return real(fd, size);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    // A rename is one point even when both names lie in the folder.
    if (inside(from) || inside(to)) point();
    return real(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    REAL(renameat);
    // AT_FDCWD is negative, so isWatched() answers no for it and the names decide.
    if (inside(from) || inside(to) || isWatched(fromfd) || isWatched(tofd)) point();
    return real(fromfd, from, tofd, to);
}

int unlink(const char* path) {
    REAL(unlink);
    if (inside(path)) point();
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    REAL(unlinkat);
    if (inside(path) || isWatched(dirfd)) point();
    return real(dirfd, path, flags);
}
