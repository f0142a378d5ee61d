// The script bramble-host plays: one user action per line.
#pragma once

#include <ctime>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace hbhost {

struct ScriptLine {
  int number = 0;    // line number in the file
  std::string verb;  // first word
  std::string rest;  // the rest of the line, leading blanks removed
};

// Read a script file ("-" for standard input). Lines end in LF, CR LF or CR.
// Blank lines and lines starting with "#" are skipped. Returns false with a
// message, the system's reason included, when the file cannot be read (standard
// input that is closed or a folder too, and a script larger than the memory
// there is).
bool readScript(const std::string &path, std::vector<ScriptLine> &out, std::string &error);
// Read script lines from a stream as readScript reads a file, appending them to
// `out`. Returns false when the stream failed before its end (errno may tell
// why), or with errno ENOMEM and `out` emptied when the lines do not fit in
// memory.
bool readScriptLines(std::istream &in, std::vector<ScriptLine> &out);

// Parse "YYYY-MM-DD HH:MM:SS" as a time of the run's clock (the run's zone is UTC).
// Returns nullopt unless the text has exactly that layout and names a time that
// exists, from 1970 on (no 31 February, no hour 24).
std::optional<std::time_t> parseClock(const std::string &text);

// Undo the escapes of a script text: \n, \t, \r and \\; any other backslash
// stays as it is.
std::string unescape(const std::string &text);

// Check every line of a script before anything runs: its action is known and
// its argument fits the action (a path where a path is wanted, numbers where
// numbers are). Each line that does not fit is named, with the reason, on
// standard error. Returns true when every line fits.
bool checkScript(const std::vector<ScriptLine> &script);

// Play the script against the loaded client. Returns the exit status: 0 when
// every line ran, 1 when the run found a fault, 2 for a bad script line or an
// answer that did not fit what it answered. Answers never asked for are named,
// with their lines, in warnings at the end.
int playScript(const std::vector<ScriptLine> &script);

}  // namespace hbhost
