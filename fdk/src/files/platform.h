// What the stand-in's files do differently on Linux and on Windows, in this one
// place: host paths from UTF-8 texts and back, making a new file exclusively,
// reading and writing it, flushing it to the disk, putting it in place of
// another, what a file allows, which file a name leads to, opening only
// regular files, starting a program, and the calendar. Every file is opened in
// binary mode: bytes are read and written as they are, on both platforms.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fdk::platform {

// The host path of a UTF-8 text, and a host path's UTF-8 text. On Windows a
// path is UTF-16 underneath; the conversion is explicit on both platforms, so
// that a name never passes through the system's code page.
std::filesystem::path fromUtf8(std::string_view text);
std::string toUtf8(const std::filesystem::path &path);

// Bits for a name no one can guess, and the running process's number.
std::uint64_t randomBits();
long processId();

// Make a new file at `path` for writing, only when nothing stands there (never
// through a link). `mode` gives its permissions where the system has them (the
// umask applies). Returns the open descriptor, or -1 with errno set.
int createExclusive(const std::filesystem::path &path, int mode);
// Open an existing file for reading. The descriptor, or -1 with errno set.
int openForReading(const std::filesystem::path &path);
// Read or write up to `size` bytes: the count, 0 at the end of the file, or -1
// with errno set.
long readSome(int fd, char *data, std::size_t size);
long writeSome(int fd, const char *data, std::size_t size);
// Close a descriptor: 0, or -1 with errno set.
int closeFile(int fd);
// Remove the file at `path`, never a folder: 0, or -1 with errno set.
int removeFile(const std::filesystem::path &path);

// Hold the new file at `path`, just made and open as `fd`, for as long as it is
// written and put in place, so that other processes pass over it when they
// sweep away what killed writers left (removeUnheld): a lock on it (flock) on
// Linux; on Windows a second handle that shares everything with this process
// but keeps other processes from removing it, also once `fd` is closed.
// Returns the hold, a descriptor to close (closeFile) once the file is renamed
// or removed, or -1 with errno set: EAGAIN when another process's sweep took
// the file before it was held, and another must be made.
int holdFile(int fd, const std::filesystem::path &path);
// Remove the regular file at `path` (never a link, a folder or anything else)
// unless a process holds it (holdFile): 0, or -1 with errno set (EBUSY when it
// is held).
int removeUnheld(const std::filesystem::path &path);

// Flush a file's bytes to the disk: 0, or -1 with errno set.
int syncFile(int fd);
// Flush a folder's entries (what a rename changed) to the disk, where the
// system can; best effort.
void syncFolder(const std::filesystem::path &folder);

// Put the file `from` in the place of `to`, replacing a file there in one
// step (the Windows C runtime's rename refuses an existing target). 0, or -1
// with errno set.
int replaceWith(const std::filesystem::path &from, const std::filesystem::path &to);

// What a file that is there allows, and whose it is where the system says.
struct FileState {
  unsigned mode = 0;  // permission bits (on Windows: read-only files lack the write bits)
  unsigned owner = 0, group = 0;
};
// OUT: the state of the file at `path`. Returns false when nothing is there.
bool fileState(const std::filesystem::path &path, FileState *state);
// Give the open file `fd` the mode and owner of `old` (the owner only where the
// process may give it). 0, or -1 with errno set.
int keepModeAndOwner(int fd, const FileState &old);
// The permission bits of an open file, for a copy to keep. 0666 when unknown.
int modeOf(int fd);
// Give the open file `fd` the permission bits `mode` (on Windows: read-only
// when it has no write bit). 0, or -1 with errno set.
int setMode(int fd, int mode);

// Which file a path leads to (the device and inode; on Windows the volume's
// serial number and the file index) and how its content stands (its size and
// the time of its last change, in nanoseconds since 1970).
struct FileIdentity {
  std::uint64_t device = 0, index = 0;
  std::int64_t size = 0, modified = 0;
};
// OUT: the identity of the regular file at `path` (links followed). Returns
// false when no regular file is there.
bool regularFile(const std::filesystem::path &path, FileIdentity *file);

// OUT: which file or folder `path` leads to (links followed): the device and
// inode, on Windows the volume's serial number and the file index, read in one
// look. Returns false when nothing can be reached there.
bool fileNumber(const std::filesystem::path &path, std::uint64_t *device, std::uint64_t *index);

// Whether two host paths name the same file or folder (fileNumber of each).
bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b);

// Open the host file `host` as std::fopen does in `mode` (with "b"), but only a
// regular file: anything else (a pipe, a device) is refused at once, without
// waiting, with errno ENODEV. nullptr with errno set when it cannot be opened.
std::FILE *openRegular(const std::filesystem::path &host, const std::string &mode);

// Run the program `program` with `args`, each passed to it as it is (no
// command interpreter), and wait for it. Returns its exit status (128 and the
// signal's number for one a signal ended), or -1 when it could not start.
int runProgram(const std::filesystem::path &program, const std::vector<std::string> &args);

// The calendar time of `when` in UTC. OUT: `out`. Returns false when it cannot
// be converted.
bool utcTime(std::time_t when, std::tm *out);

}  // namespace fdk::platform
