// Fuzz target of bramble-host's script reader and the actions' own reading of
// their arguments: each input is read as a script, the clock and escape readers
// take every line's argument, and every line is played on a host session with
// no plug-in loaded, one line at a time so a bad line does not hide the rest.
// Lines that open files or write host files (open, open-hidden, save, tree) are
// read but not played: they name paths outside the scope of this target, and
// with no file open the others touch no file.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fdk_host/host.h>

#include "fuzz_run.h"
#include "script.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The player reports bad lines on standard error; millions of them say nothing.
  std::cerr.rdbuf(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  std::vector<hbhost::ScriptLine> script;
  hbhost::readScriptLines(in, script);
  for (const auto &line : script) {
    hbhost::parseClock(line.rest);
    hbhost::unescape(line.rest);
    if (line.verb == "open" || line.verb == "open-hidden" || line.verb == "save" || line.verb == "tree")
      continue;
    hbhost::playScript({line});
  }
  return 0;
}
