// What bramble-host does differently on Linux and on Windows, in this one
// place: its arguments as UTF-8 texts, its standard streams in binary mode, the
// file-size limit's signal,
// loading a deliverable and finding its entry, and the calendar.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fdk/fdk_types.h>

namespace hbhost {

// The program's arguments as UTF-8 texts (on Windows read from the wide command
// line, not through the system's code page), with argv-style pointers to them.
class Arguments {
 public:
  Arguments(int argc, char **argv);
  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  char **values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

// Put standard input, output and error in binary mode, so the transcript's lines
// end in "\n" alone on every platform (Windows' text mode would write "\r\n").
void binaryStandardStreams();

// Keep the descriptor of a standard stream that is closed (0, 1 or 2) from
// being taken by the next file the host opens, which would then get what the
// host writes to that stream: it is held open the wrong way round, so that its
// reads or writes still fail as a closed one's do (EBADF). Windows' runtime
// keeps those descriptors itself.
void holdClosedStandardStreams();

// Make a write past the file-size limit fail (EFBIG), reported as other failed
// writes are, instead of the signal (SIGXFSZ) killing the run half-way through
// a file. Windows has no such signal.
void reportOversizedWrites();

// Whether standard input reads the file at `path` (a UTF-8 text), under any
// name: the same file, not the same text. False when either cannot be looked at
// or standard input is no file on a disk (a pipe, a terminal, a device).
bool standardInputIs(const std::string &path);

// Open `path` into `out` to write it from its start (as std::ofstream does),
// without waiting: a named pipe that nothing reads, which an open would wait on
// for ever, is refused. Returns "" when it is open, else why not.
std::string openForWriting(std::ofstream &out, const std::string &path);

// The host path of a UTF-8 text, and a host path's UTF-8 text.
std::filesystem::path fromUtf8(const std::string &text);
std::string toUtf8(const std::filesystem::path &path);

// The client library's entry.
using ClientInit = IntT (*)(void);

// Load the deliverable at `path` (dlopen, LoadLibrary) and find its entry
// F_ApiClientInit. Returns nullptr with `error` saying why. The library stays
// loaded until the program ends, as in FrameMaker.
ClientInit loadClient(const std::string &path, std::string &error);

// The seconds since 1970 of a calendar time in UTC.
std::time_t utcSeconds(std::tm *tm);

}  // namespace hbhost
