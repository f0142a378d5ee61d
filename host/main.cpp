// bramble-host: plays FrameMaker for a deliverable. It loads the plug-in library,
// hands it the host through F_ApiClientInit, runs its start-up and then plays a
// script of user actions, printing the transcript of what happened.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk_host/host.h>

#include "platform.h"
#include "script.h"

// The folder of the deliverable's delivered files (the source tree's resources/),
// compiled in by the build.
#ifndef HB_DELIVERED_DIR
#define HB_DELIVERED_DIR "resources"
#endif

namespace {

// The version of bramble-host itself.
const char kHostVersion[] = "1.0";

const char kUsage[] = R"(usage: bramble-host [options] DELIVERABLE [SCRIPT]
       bramble-host --version [DELIVERABLE]

Loads the plug-in library DELIVERABLE (for example HB_BrambleKit_FM2022.so), starts
it as FrameMaker would, then plays SCRIPT (a file of user actions; "-" reads
standard input; no SCRIPT plays nothing) and prints the transcript.

Options:
  --host-version M[.m]   FrameMaker's major and minor version, as the plug-in reads
                         them from the session (properties 43 and 44). Default: the
                         release the deliverable was built for, minor 0.
  --plugin-dir PATH      the plug-in's folder as FrameMaker reports it
                         (F_ApiClientDir), in Windows form. Default:
                         C:\Program Files\Adobe\FrameMaker\fminit\Plugins
  --client-name NAME     the name the plug-in is registered under. Default:
                         HB_BrambleKit
  --root DIR             the folder on disk that holds the drive letters of the
                         Windows file system (DIR/C is drive C:); it must exist.
                         Default: the current folder's bramble-root
  --env NAME=VALUE       an environment variable of the run (repeatable). Defaults:
                         APPDATA=C:\Users\author\AppData\Roaming, windir=C:\Windows,
                         USERNAME=author. An empty VALUE removes the variable.
  --clock TIME           the run's clock: "YYYY-MM-DD HH:MM:SS" stands still at
                         that time; "live" follows the machine's clock. Default:
                         2026-01-01 09:00:00
  --run-programs         start the programs the plug-in starts (their Windows paths
                         mapped into the root); without it starts are only recorded
  --resources DIR        the folder of the plug-in's dialog resources (NAME.dlg);
                         it must exist. Default: resources/dialogs beside the
                         deliverable
  --delivered DIR        the folder of the files the plug-in is delivered with
                         (the files in it, README files aside); each one the
                         plug-in folder lacks is installed there before the run,
                         the folder made when missing. Default: the source
                         tree's resources folder
  --no-install           install nothing: the run's plug-in folder stays as it is
  --transcript FILE      also write the transcript to FILE, line by line
  --version              show bramble-host's version and, with DELIVERABLE,
                         the FrameMaker release the deliverable is built for
  --help                 show this text

An option's value is the next argument (it may not begin with --) or follows
an equals sign in the same argument (--root=DIR); it may not be empty.
Numbers and times are read strictly: a value out of range, or a date that
does not exist, is refused.

Exit status: 0 when the script ran to its end; 1 when the run found a fault (a
prompt or file chooser without an answer); 2 for bad options, a root folder
that does not exist, delivered files that cannot be installed, a script that
cannot be read or played, a deliverable that cannot be loaded, or a transcript
or standard output that cannot be written (the other output still goes on to
its end: line).

The script language and the transcript are described in docs/host.md.
)";

struct Options {
  std::string deliverable;
  std::string script;
  std::optional<std::pair<int, int>> version;
  std::string pluginDir = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
  std::string resources;
  std::string clientName = "HB_BrambleKit";
  std::string root = "bramble-root";
  std::vector<std::pair<std::string, std::string>> env = {
      {"APPDATA", "C:\\Users\\author\\AppData\\Roaming"}, {"windir", "C:\\Windows"}, {"USERNAME", "author"}};
  std::optional<std::time_t> clock = 0;  // 0 here: the default time, set below
  std::string transcriptFile;
  bool runPrograms = false;
  std::string delivered = HB_DELIVERED_DIR;
  bool install = true;
  bool showVersion = false;
};

[[noreturn]] void usageError(const std::string &message) {
  std::cerr << "bramble-host: " << message << "\n(bramble-host --help shows the options)\n";
  std::exit(2);
}

// Read `text` as a whole decimal number from `low` to `high`: digits alone, no
// sign, blank or other character. Returns nullopt otherwise (out of range too).
std::optional<int> parseNumber(std::string_view text, int low, int high) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// Read "M" or "M.m": a major version of 1 or more and a minor of 0 or more, each
// a number FrameMaker's session properties can hold. Returns nullopt for any
// other text.
std::optional<std::pair<int, int>> parseVersion(const std::string &text) {
  auto dot = text.find('.');
  auto major = parseNumber(std::string_view(text).substr(0, dot), 1, INT32_MAX);
  if (!major) return std::nullopt;
  if (dot == std::string::npos) return std::make_pair(*major, 0);
  auto minor = parseNumber(std::string_view(text).substr(dot + 1), 0, INT32_MAX);
  if (!minor) return std::nullopt;
  return std::make_pair(*major, *minor);
}

// Return true for a plug-in folder in Windows form: a drive ("C:" and on) or a
// network share ("\\server\share" and on), well formed. The run's file root
// must be set.
bool isWindowsFolder(const std::string &text) {
  bool drive = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
               (text.size() == 2 || text[2] == '\\' || text[2] == '/');
  bool share = text.size() >= 2 && (text[0] == '\\' || text[0] == '/') && (text[1] == '\\' || text[1] == '/');
  return (drive || share) && !fdk::host::hostPath(text).empty();
}

Options parseOptions(int argc, char **argv) {
  Options o;
  bool clockSet = false;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // "--option=value" gives the value in the same argument.
    std::optional<std::string> attached;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      attached = arg.substr(eq + 1);
      arg.erase(eq);
    }
    // An option's value is the next argument, unless there is none or it is
    // another option: a forgotten value must not swallow what follows.
    auto value = [&]() -> std::string {
      if (!attached && (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--"))
        usageError("option " + arg + " needs a value");
      std::string v = attached ? *attached : argv[++i];
      if (v.empty()) usageError("option " + arg + " needs a value, not an empty text");
      return v;
    };
    // An option without a value takes none in the "=" form either.
    auto flag = [&]() {
      if (attached) usageError("option " + arg + " takes no value");
      return true;
    };
    if ((arg == "--help" || arg == "-h") && flag()) {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--version" && flag()) {
      o.showVersion = true;
    } else if (arg == "--host-version") {
      std::string v = value();
      o.version = parseVersion(v);
      if (!o.version)
        usageError("--host-version wants M or M.m (whole numbers, M from 1 to " + std::to_string(INT32_MAX) +
                   "), not \"" + v + "\"");
    } else if (arg == "--plugin-dir") {
      o.pluginDir = value();
    } else if (arg == "--client-name") {
      o.clientName = value();
    } else if (arg == "--root") {
      o.root = value();
    } else if (arg == "--env") {
      std::string v = value();
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) usageError("--env wants NAME=VALUE, not \"" + v + "\"");
      o.env.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (arg == "--clock") {
      std::string v = value();
      clockSet = true;
      if (v == "live") {
        o.clock = std::nullopt;
      } else {
        auto t = hbhost::parseClock(v);
        if (!t)
          usageError("--clock wants \"YYYY-MM-DD HH:MM:SS\" (a date that exists, from 1970) or live, not \"" +
                     v + "\"");
        o.clock = t;
      }
    } else if (arg == "--run-programs" && flag()) {
      o.runPrograms = true;
    } else if (arg == "--resources") {
      o.resources = value();
    } else if (arg == "--transcript") {
      o.transcriptFile = value();
    } else if (arg == "--delivered") {
      o.delivered = value();
    } else if (arg == "--no-install" && flag()) {
      o.install = false;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      usageError("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() && !o.showVersion) usageError("no deliverable given");
  if (positional.size() > 2) usageError("too many arguments");
  if (!positional.empty()) o.deliverable = positional[0];
  if (positional.size() == 2) o.script = positional[1];
  if (!clockSet) o.clock = hbhost::parseClock("2026-01-01 09:00:00");
  return o;
}

// Return true when `text` begins with `start`, ASCII letters compared without case.
bool startsWithNoCase(const std::string &text, const std::string &start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Install the delivered files into the run's plug-in folder as an installer
// would: the folder is made when missing, and each file of the delivered folder
// (not its subfolders, README files or hidden files) is copied there unless the
// plug-in folder holds it already (in any case). The run's file root must be
// set. Returns false with a message when something cannot be installed.
bool installDeliveredFiles(const Options &o, std::string &error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(o.delivered, ec)) {
    error = "the folder of the delivered files " + o.delivered +
            " does not exist (--delivered DIR names it; --no-install runs without installing)";
    return false;
  }
  std::vector<fs::path> files;
  for (fs::directory_iterator it(o.delivered, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && name[0] != '.' && !startsWithNoCase(name, "README"))
      files.push_back(it->path());
  }
  if (ec || files.empty()) {
    error = "found no delivered files in " + o.delivered + (ec ? ": " + ec.message() : "");
    return false;
  }
  std::sort(files.begin(), files.end());
  std::string folder = o.pluginDir;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::string folderOnDisk = fdk::host::hostPath(folder);
  if (folderOnDisk.empty()) {
    error = "--plugin-dir wants a Windows path such as C:\\Plugins, not \"" + o.pluginDir + "\"";
    return false;
  }
  auto &transcript = fdk::host::transcript();
  if (!fs::is_directory(folderOnDisk, ec)) {
    fs::create_directories(folderOnDisk, ec);
    if (ec) {
      error = "cannot make the plug-in folder " + folder + ": " + ec.message();
      return false;
    }
    transcript.record("install", "folder " + folder);
  }
  for (const auto &file : files) {
    std::string target = folder + "\\" + file.filename().string();
    std::string targetOnDisk = fdk::host::hostPath(target);
    if (fs::exists(targetOnDisk, ec)) continue;
    // Whole or not at all: a copy cut short must not stay as the file.
    if (std::string why = fdk::host::copyIn(file.string(), target); !why.empty()) {
      error = "cannot install " + file.string() + " as " + target + ": " + why;
      return false;
    }
    transcript.record("install", target);
  }
  return true;
}

// Load the deliverable and register its client (F_ApiClientInit). The library
// stays loaded until exit, as in FrameMaker. Returns false with a message when
// it cannot be loaded or registers no client.
bool loadDeliverable(const std::string &path, std::string &error) {
  hbhost::ClientInit clientInit = hbhost::loadClient(path, error);
  if (!clientInit) return false;
  IntT rc = clientInit();
  if (rc != 0 || !fdk::host::hasClient()) {
    error = "the client did not register (" + std::to_string(rc) + ")";
    return false;
  }
  return true;
}

// Writes what it is given to standard output and, when there is one, the
// transcript file. A side that cannot be written is told once on standard
// error and left out from then on, so the other still gets every line; a
// write fails only when both sides have.
class TeeBuffer : public std::streambuf {
 public:
  explicit TeeBuffer(std::streambuf *out) { sides_[0] = {out, "the standard output", false}; }
  // Also write to the transcript file `buffer`, named `file` in messages.
  void setTranscript(std::streambuf *buffer, const std::string &file) {
    sides_[1] = {buffer, "the transcript to " + file, false};
  }
  // Whether a side could not be written.
  bool failed() const { return sides_[0].failed || sides_[1].failed; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    char ch = static_cast<char>(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    return eachSide([&](std::streambuf *b) { return b->sputn(s, n) == n; }) ? n : 0;
  }
  int sync() override {
    return eachSide([](std::streambuf *b) { return b->pubsync() == 0; }) ? 0 : -1;
  }

 private:
  struct Side {
    std::streambuf *buffer = nullptr;
    std::string name;
    bool failed = false;
  };

  // Do `write` on each side still written; a side it fails on is told on
  // standard error with the system's reason and dropped. Returns true while
  // any side is still written.
  template <class Write>
  bool eachSide(Write write) {
    bool any = false;
    for (Side &side : sides_) {
      if (!side.buffer || side.failed) continue;
      errno = 0;
      if (write(side.buffer)) {
        any = true;
        continue;
      }
      int error = errno;
      side.failed = true;
      std::cerr << "bramble-host: cannot write " << side.name << ": "
                << (error ? std::strerror(error) : "the write failed") << "\n";
    }
    return any;
  }

  Side sides_[2];
};

}  // namespace

int main(int argc, char **argv) {
  hbhost::binaryStandardStreams();
  hbhost::holdClosedStandardStreams();
  hbhost::reportOversizedWrites();
  hbhost::Arguments arguments(argc, argv);
  Options o = parseOptions(arguments.count(), arguments.values());
  if (o.showVersion) {
    // The host's version and, for a deliverable given, the release it is built for.
    std::cout << "bramble-host " << kHostVersion << "\n";
    if (o.deliverable.empty()) return 0;
    if (std::string error; !loadDeliverable(o.deliverable, error)) {
      std::cerr << "bramble-host: " << error << "\n";
      return 2;
    }
    std::cout << std::filesystem::path(o.deliverable).stem().string() << " (client library of release "
              << fdk::host::clientRelease() << ")\n";
    return 0;
  }

  std::error_code rootError;
  if (!std::filesystem::is_directory(o.root, rootError)) {
    std::cerr << "bramble-host: the root folder " << o.root
              << " does not exist (--root names the folder that holds the run's drive letters, "
                 "its C the drive C:; docs/host.md says how to prepare one)\n";
    return 2;
  }
  // A folder of dialog resources that is not there would fail every dialog
  // later: refused now, as a folder of delivered files that is not there is.
  if (std::error_code ec; !o.resources.empty() && !std::filesystem::is_directory(o.resources, ec)) {
    std::cerr << "bramble-host: the folder of the dialog resources " << o.resources
              << " does not exist (--resources DIR names it)\n";
    return 2;
  }
  fdk::host::setFileRoot(hbhost::toUtf8(std::filesystem::absolute(hbhost::fromUtf8(o.root))));
  if (!isWindowsFolder(o.pluginDir))
    usageError("--plugin-dir wants a Windows path such as C:\\Plugins, not \"" + o.pluginDir + "\"");

  // The transcript file is written from its start: one that is the script file
  // itself (under any name), or the file standard input reads the script from,
  // would overwrite the script.
  if (!o.transcriptFile.empty() && !o.script.empty()) {
    std::error_code ec;
    bool fromInput = o.script == "-";
    if (fromInput ? hbhost::standardInputIs(o.transcriptFile)
                  : std::filesystem::equivalent(hbhost::fromUtf8(o.transcriptFile),
                                                hbhost::fromUtf8(o.script), ec)) {
      std::cerr << "bramble-host: the transcript file " << o.transcriptFile << " is the script "
                << (fromInput ? "read from standard input" : "file " + o.script)
                << ": the transcript would overwrite the script\n";
      return 2;
    }
  }

  std::vector<hbhost::ScriptLine> script;
  if (!o.script.empty()) {
    std::string error;
    if (!hbhost::readScript(o.script, script, error)) {
      std::cerr << "bramble-host: " << error << "\n";
      return 2;
    }
    // A line that cannot be played refuses the whole script before the run
    // changes anything, rather than ending it half-way.
    if (!hbhost::checkScript(script)) return 2;
  }

  // The transcript goes to the file line by line as it is printed, so that a
  // run that is killed leaves what it printed there too. Its lines are not kept:
  // a long run's transcript may be larger than the memory there is.
  std::ofstream transcriptFile;
  TeeBuffer tee(std::cout.rdbuf());
  std::ostream echo(&tee);
  auto &transcript = fdk::host::transcript();
  transcript.echoTo(&echo, false);
  if (!o.transcriptFile.empty()) {
    if (std::string why = hbhost::openForWriting(transcriptFile, o.transcriptFile); !why.empty()) {
      std::cerr << "bramble-host: cannot write the transcript to " << o.transcriptFile << ": " << why << "\n";
      return 2;
    }
    tee.setTranscript(transcriptFile.rdbuf(), o.transcriptFile);
  }

  fdk::host::setClientDir(o.pluginDir);
  fdk::host::setResourceDir(
      o.resources.empty()
          ? (std::filesystem::path(o.deliverable).parent_path() / "resources" / "dialogs").string()
          : o.resources);
  fdk::host::setClientName(o.clientName);
  fdk::host::setClock(o.clock);
  fdk::host::setRunProcesses(o.runPrograms);
  for (const auto &[name, value] : o.env) {
    if (value.empty()) {
      fdk::host::unsetEnv(name);
    } else {
      fdk::host::setEnv(name, value);
    }
  }

  // The deliverable loads before anything is installed: one that does not load
  // leaves the root as it was.
  if (std::string error; !loadDeliverable(o.deliverable, error)) {
    std::cerr << "bramble-host: " << error << "\n";
    return 2;
  }
  if (o.install) {
    std::string error;
    if (!installDeliveredFiles(o, error)) {
      std::cerr << "bramble-host: " << error << "\n";
      return 2;
    }
  }

  auto version = o.version.value_or(std::make_pair(fdk::host::clientRelease(), 0));
  fdk::host::setHostVersion(version.first, version.second);

  std::string name = std::filesystem::path(o.deliverable).stem().string();
  transcript.record("host",
                    "FrameMaker " + std::to_string(version.first) + "." + std::to_string(version.second));
  transcript.record("load",
                    name + " (client library of release " + std::to_string(fdk::host::clientRelease()) + ")");
  fdk::host::initialize(FA_Init_First);

  int status = hbhost::playScript(script);
  transcript.record("end", status == 0 ? "ok" : "failed");
  transcript.echoTo(nullptr);
  // An output cut short is the host's own failure, whatever the script did.
  return tee.failed() ? 2 : status;
}
