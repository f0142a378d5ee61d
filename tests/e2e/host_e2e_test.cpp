// bramble-host end to end: load a deliverable, start it, play a script, and read
// the transcript it prints.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

extern char **environ;
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether this build runs under AddressSanitizer (GCC says so in a macro, clang
// as a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Whether a limit on a run's memory holds: neither under AddressSanitizer, which
// reserves terabytes at start, nor under an emulator that reserves the guest's
// space.
const bool kMemoryLimitsHold = !kAddressSanitizer && !*HB_HOST_EMULATOR;

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
  bool has(const std::string &line) const { return out.find(line + "\n") != std::string::npos; }
};

std::string readFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The FrameMaker releases with what their deliverables must show: the host
// version each is built for and the plug-in's version.
struct Release {
  std::string name;
  int hostVersion;
  std::string version;
};
const Release kReleases[] = {
    {"FM9", 9, "2.30"},     {"FM10", 10, "2.30"},   {"FM11", 11, "2.30"},
    {"FM12", 12, "2.30"},   {"FM2015", 13, "2.30"}, {"FM2019", 15, "2.43"},
    {"FM2020", 16, "2.43"}, {"FM2022", 17, "2.44"}, {"FM18", 18, "2.44"},
};

// Return the release called `name`; an unknown name fails the test.
Release release(const std::string &name) {
  for (const Release &r : kReleases)
    if (r.name == name) return r;
  ADD_FAILURE() << "no release " << name;
  return {name, 0, ""};
}

// Return the releases whose deliverables this build makes (a 64-bit build the
// 64-bit ones, a 32-bit build the 32-bit ones).
std::vector<Release> builtReleases() {
  std::vector<Release> built;
  std::istringstream names(HB_BUILT_RELEASES);
  for (std::string name; names >> name;) built.push_back(release(name));
  return built;
}

std::string deliverable(const std::string &release) {
  return std::string(HB_DELIVERABLE_DIR) + "/HB_BrambleKit_" + release + HB_DELIVERABLE_SUFFIX;
}

// The release whose deliverable the tests of the host itself load.
const Release kMainRelease = release(HB_MAIN_RELEASE);
std::string mainDeliverable() { return deliverable(kMainRelease.name); }

#ifdef _WIN32
// Quote one argument of a command line so that the C runtime's parser of the
// started program reads it back as it is.
std::wstring quoted(const std::string &text) {
  std::wstring arg = fs::path(std::u8string(text.begin(), text.end())).wstring();
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// What Windows says of the error the last failed call left (GetLastError).
std::string lastError() {
  DWORD code = GetLastError();
  char *text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  std::string why = "error " + std::to_string(code);
  if (text) {
    std::string said = text;
    LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' '))
      said.pop_back();
    if (!said.empty()) why += ": " + said;
  }
  return why;
}

// Start the program argv[0] with the arguments, its standard output and error
// into the files `outPath` and `errPath`, its standard input from `inPath`, and
// wait for it. Returns its exit status, or -1 when it could not start; then the
// file `errPath` says so and why. Wine, starting other programs beside this one,
// has refused a start once: as cmake/wine-emulator.sh does for the test
// programs, a refused start is made once more (said on this program's standard
// error) before the run counts as not started.
int startAndWait(const std::vector<std::string> &argv, const std::string &outPath, const std::string &errPath,
                 const std::string &inPath) {
  std::wstring line;
  for (const auto &a : argv) line += (line.empty() ? L"" : L" ") + quoted(a);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  auto open = [&](const std::string &path, bool write) {
    return CreateFileW(fs::path(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE out = open(outPath, true), err = open(errPath, true), in = open(inPath, false);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  int status = -1;
  std::string failure;
  for (int start = 1; start <= 2 && failure.empty(); ++start) {
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
      break;
    std::string why = lastError();
    if (start == 1)
      std::cerr << argv[0] << " could not be started (CreateProcessW: " << why
                << "); starting it once more\n";
    else
      failure = argv[0] + " could not be started, twice (CreateProcessW: " + why + ")\n";
  }
  if (failure.empty()) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code))
      status = static_cast<int>(code);
    else
      failure =
          argv[0] + " ran, but its exit status could not be read (GetExitCodeProcess: " + lastError() + ")\n";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  DWORD written = 0;
  if (!failure.empty() && err != INVALID_HANDLE_VALUE)
    WriteFile(err, failure.data(), static_cast<DWORD>(failure.size()), &written, nullptr);
  for (HANDLE h : {out, err, in})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return status;
}
#else
// Read the pipes `out` and `err` to their ends, both at once, and close them.
void drain(int out, int err, HostRun &run) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string *texts[2] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Start the program argv[0] with the arguments, standard input from `inPath`
// (closed for ""), and wait for it. Its standard output and error go into the
// files `outPath` and `errPath`; with a `fileSizeLimit` (bytes: the program's
// limit on the files it writes, ulimit -f) they come through pipes instead,
// which have none. OUT: the exit status (-1 when it could not start or a signal
// ended it) and, from pipes, the output in `run`.
void startAndWait(std::vector<std::string> argvText, const std::string &outPath, const std::string &errPath,
                  const std::string &inPath, rlim_t fileSizeLimit, HostRun &run) {
  std::vector<char *> argv;
  for (auto &a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  if (fileSizeLimit) {
    EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (inPath.empty()) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  }
  // The child takes the limit from this process, which has it only meanwhile.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  if (fileSizeLimit) {
    rlimit limited = before;
    limited.rlim_cur = fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  pid_t pid;
  bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  setrlimit(RLIMIT_FSIZE, &before);
  posix_spawn_file_actions_destroy(&actions);
  if (fileSizeLimit) {
    close(outPipe[1]);
    close(errPipe[1]);
    drain(outPipe[0], errPipe[0], run);
  }
  run.status = -1;
  if (started) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
}
#endif

// How a run is given its script.
enum class ScriptBy { File, StandardInput };

// The standard input or output of a run that has it closed.
const std::string kClosed = "(closed)";

// HostRun bramble-host with `args`; `script`, when given, is written to a file and
// passed as the last argument, or with ScriptBy::StandardInput given on standard
// input, "-" the last argument (else standard input is empty). A run whose
// arguments name no root gets an empty one of its own. A `fileSizeLimit` (bytes)
// is the run's limit on the files it writes (ulimit -f); its output then comes
// through pipes, which have none. With `stdoutTo` its standard output goes to
// that file, which is not read back, or is closed for kClosed (POSIX). With
// `input` standard input comes from that file or folder instead, or is closed
// for kClosed. A `memoryLimit` (bytes,
// POSIX) is the run's limit on its memory (ulimit -v).
HostRun runHost(std::vector<std::string> args, const std::string *script = nullptr,
                std::uint64_t fileSizeLimit = 0, ScriptBy by = ScriptBy::File,
                const std::string &stdoutTo = "", const std::string &input = "",
                std::uint64_t memoryLimit = 0) {
  fs::path dir = fs::temp_directory_path() / ("hb_e2e_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "root");
  if (std::find(args.begin(), args.end(), "--root") == args.end())
    args.insert(args.begin(), {"--root", (dir / "root").string()});
#ifdef _WIN32
  std::string inPath = "NUL";
#else
  std::string inPath = "/dev/null";
#endif
  if (script) {
    std::ofstream(dir / "script.txt", std::ios::binary) << *script;
    args.push_back(by == ScriptBy::File ? (dir / "script.txt").string() : "-");
    if (by == ScriptBy::StandardInput) inPath = (dir / "script.txt").string();
  }
  if (!input.empty()) inPath = input == kClosed ? "" : input;
  // A 32-bit host runs under the emulator where the kernel runs no 32-bit programs.
  std::vector<std::string> argvText;
  if (memoryLimit || stdoutTo == kClosed)
    argvText = {"/bin/sh", "-c",
                (memoryLimit ? "ulimit -v " + std::to_string(memoryLimit / 1024) + " && " : std::string()) +
                    "exec \"$@\"" + (stdoutTo == kClosed ? " >&-" : ""),
                "sh"};
  if (*HB_HOST_EMULATOR) argvText.push_back(HB_HOST_EMULATOR);
  argvText.push_back(HB_HOST_PATH);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::string outPath = stdoutTo.empty() || stdoutTo == kClosed ? (dir / "out.txt").string() : stdoutTo;
  std::string errPath = (dir / "err.txt").string();
  HostRun run;
#ifdef _WIN32
  EXPECT_EQ(fileSizeLimit, 0u) << "Windows has no limit on the size of the files a program writes";
  run.status = startAndWait(argvText, outPath, errPath, inPath);
#else
  startAndWait(argvText, outPath, errPath, inPath, static_cast<rlim_t>(fileSizeLimit), run);
  if (!fileSizeLimit) {
#endif
  if (stdoutTo.empty()) run.out = readFile(outPath);
  run.err = readFile(errPath);
#ifndef _WIN32
}
#endif
fs::remove_all(dir);
return run;
}

TEST(Host, StartsTheDeliverableAndPrintsItsStartUp) {
  HostRun run = runHost({mainDeliverable()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string version = std::to_string(kMainRelease.hostVersion);
  EXPECT_TRUE(run.has("host: FrameMaker " + version + ".0")) << run.out;
  EXPECT_TRUE(
      run.has("load: HB_BrambleKit_" + kMainRelease.name + " (client library of release " + version + ")"));
  EXPECT_TRUE(run.has("initialize: 1"));
  // The first and the last of the 21 requests, in that order.
  auto first = run.out.find("notification-request: 56 FA_Note_PreWrapElement on");
  auto last = run.out.find("notification-request: 127 FA_Note_Dialog_Create on");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
  EXPECT_TRUE(run.has("end: ok"));
}

// Start-up sets the XPath engine up after reading FrameMaker's version and before
// the settings document opens: the engine reads the plug-in's folder for its error
// report's paths, and the settings paths read it next. A second start reads it for
// the settings paths alone, since the engine's one-time set-up is done.
TEST(Host, StartUpSetsUpTheXPathEngineAfterTheVersionRead) {
  const std::string script = "initialize\n";
  HostRun run = runHost({mainDeliverable()}, &script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string version = "version-read: major " + std::to_string(kMainRelease.hostVersion);
  const std::string folder = "plugin-folder-read: C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
  // The start-up lines that show the order, each start up to its settings document.
  std::vector<std::vector<std::string>> starts;
  std::istringstream lines(run.out);
  bool settingsOpened = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("initialize:", 0) == 0) {
      starts.emplace_back();
      settingsOpened = false;
    } else if (!starts.empty() && !settingsOpened) {
      settingsOpened = line.rfind("open:", 0) == 0;
      if (line.rfind("version-read:", 0) == 0 || line.rfind("plugin-folder-read:", 0) == 0)
        starts.back().push_back(line);
    }
  }
  ASSERT_EQ(starts.size(), 2u) << run.out;
  const std::vector<std::string> first = {version, folder, folder}, again = {version, folder};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "first start" : "second start");
    const std::vector<std::string> &expected = i == 0 ? first : again;
    ASSERT_GE(starts[i].size(), expected.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(starts[i].begin(), starts[i].begin() + expected.size()), expected);
    EXPECT_EQ(std::count(starts[i].begin(), starts[i].end(), folder), std::ssize(expected) - 1);
  }
}

// Each deliverable of this build registers under its release and starts as its
// release's build does: commands offered in views from the build for 11 on, the
// variable clean-out run by the builds up to 2015. Which commands come depends on
// the running FrameMaker's version in every build.
TEST(Host, EveryDeliverableStartsAsItsReleasesBuild) {
  const std::string script = "command hbbk_CleanOutVarDefs\n";  // with nothing open
  for (const Release &r : builtReleases()) {
    SCOPED_TRACE(r.name);
    const std::string version = std::to_string(r.hostVersion);
    HostRun own = runHost({deliverable(r.name)}, &script);
    ASSERT_EQ(own.status, 0) << own.err << own.out;
    EXPECT_TRUE(own.has("host: FrameMaker " + version + ".0")) << own.out;
    EXPECT_TRUE(own.has("load: HB_BrambleKit_" + r.name + " (client library of release " + version + ")"));
    EXPECT_TRUE(own.has("version-read: major " + version));
    const std::string views = r.hostVersion >= 11 ? " views WYSIWYG View|Author View" : "";
    EXPECT_TRUE(own.has("command-define: 14 hbbk_Help_About \"About HB Bramble Kit...\"" + views));
    EXPECT_EQ(own.has("alert: type 3 \"-- HB Bramble Kit Message --\\n\\nNo active book or document. Cannot "
                      "continue\" -> OK (default)"),
              r.hostVersion <= 13)
        << own.out;
    // In the FrameMaker it is built for: no version warning, no window commands.
    EXPECT_EQ(own.out.find("hbbk_Cmd_VersionWarning"), std::string::npos);
    EXPECT_EQ(own.out.find("hbbk_Config_Doc"), std::string::npos);
    // In FrameMaker 8 every build warns of the version and offers the window commands.
    HostRun old = runHost({"--host-version", "8", deliverable(r.name)});
    ASSERT_EQ(old.status, 0) << old.err;
    EXPECT_NE(old.out.find("command-define: 61 hbbk_Cmd_VersionWarning"), std::string::npos) << old.out;
    EXPECT_NE(old.out.find("command-define: 2 hbbk_Config_Doc"), std::string::npos);
  }
}

TEST(Host, ScriptDrivesTheUserAndASecondStart) {
  std::string script =
      "# a comment\n"
      "initialize\n"
      "client fsl 3\n"
      "call Hello---World\n"
      "notify FA_Note_PostOpenDoc 0 text\n"
      "notify 3\n"
      "esc\n"
      "dialog Some_Dialog select 3 1\n"
      "menus\n"
      "esc 4\n"
      "dialog bk_CustomAttrEditor_2 recreate\n";
  HostRun run = runHost({"--host-version", "16.2", mainDeliverable()}, &script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_TRUE(run.has("host: FrameMaker 16.2"));
  EXPECT_TRUE(run.has("version-read: major 16"));  // the plug-in read the version it was given
  EXPECT_TRUE(run.has("initialize: 2"));
  EXPECT_TRUE(run.has("notify: 13 FA_Note_ClientCall doc 0 \"Hello---World\" 0"));
  EXPECT_TRUE(run.has("notify: 2 FA_Note_PostOpenDoc doc 0 \"text\" 0"));
  EXPECT_TRUE(run.has("notify: 3 not delivered: not requested"));
  EXPECT_TRUE(run.has("dialog-recreate: bk_CustomAttrEditor_2"));
  EXPECT_TRUE(run.has("notify: 127 FA_Note_Dialog_Create doc 0 \"bk_CustomAttrEditor_2\" 0"));
  EXPECT_TRUE(run.has("menu: menu !MakerMainMenu \"FrameMaker\""));
  // Esc and the dialog action were never used: the warnings name their lines.
  EXPECT_TRUE(run.has("warning: script line 7: \"esc\" was never asked for")) << run.out;
  EXPECT_TRUE(run.has("warning: script line 8: \"dialog Some_Dialog select 3 1\" was never asked for"));
  EXPECT_TRUE(run.has("warning: script line 10: \"esc 4\" was never asked for"));
  // The whole start-up ran twice.
  size_t count = 0;
  for (size_t at = 0; (at = run.out.find("FA_Note_Dialog_Create on", at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, 2u);
}

TEST(Host, BadInputEndsTheRunWithAClearMessage) {
  // A script file of the test's own, for a transcript that would overwrite it.
  fs::path own = fs::temp_directory_path() / ("hb_e2e_own_" + std::to_string(getpid()));
  fs::create_directories(own);
  const std::string ownScript = (own / "script.txt").string(), ownText = "echo mine\n";
  std::ofstream(ownScript, std::ios::binary) << ownText;
#ifndef _WIN32
  // A script larger than the memory the run is given.
  std::string huge;
  for (int i = 0; i < 1'000'000; ++i) huge += "echo hi\n";
  // A named pipe that nothing reads: opening it to write would wait for ever.
  const std::string fifo = (own / "fifo").string();
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
  const std::string nul(1, '\0');
  struct {
    std::vector<std::string> args;
    std::string script;
    int status;
    std::string message;
    std::string input = "";         // standard input, when not the default
    std::uint64_t memoryLimit = 0;  // bytes; 0 for none
  } cases[] = {
      {{mainDeliverable()}, "frobnicate\n", 2, "script line 1: unknown action \"frobnicate\""},
      {{mainDeliverable()}, "command 9999\n", 2, "script line 1: no command 9999 is defined"},
      // A NUL would cut a typed text short; the script: line's escape shows it.
      {{mainDeliverable()}, "fro" + nul + "b x\n", 2, "script line 1: unknown action \"fro\\x00b\"\n"},
      {{mainDeliverable()},
       "echo x\ntype A" + nul + "B\n",
       2,
       "script line 2: A\\x00B is not a text one can type: a NUL byte is in it\n"},
      {{mainDeliverable()},
       "prompt A\\n" + nul + "\n",
       2,
       "script line 1: A\\n\\x00 is not a text one can type: a NUL byte is in it\n"},
      {{mainDeliverable()},
       "dialog D type 2 " + nul + "B\n",
       2,
       "script line 1: \\x00B is not a text one can type: a NUL byte is in it\n"},
      {{mainDeliverable()},
       "open C:\\Books\\nope.fm\n",
       2,
       "script line 1: cannot open C:\\Books\\nope.fm: no such file\n"},
      {{mainDeliverable()},
       "open-hidden \\\\.\\x\\y.fm\n",
       2,
       "script line 1: \\\\.\\x\\y.fm is not a valid Windows path\n"},
      {{mainDeliverable()}, "alert maybe\n", 2, "script line 1: alert wants ok, yes or no"},
      {{mainDeliverable()}, "alert cancel\n", 2, "script line 1: alert wants ok, yes or no"},
      {{mainDeliverable()},
       "\n\nexit-status -1\n",
       2,
       "script line 3: exit-status wants a number, 0 or more"},
      // Past what 32 bits hold, in every build of the host.
      {{mainDeliverable()},
       "exit-status 99999999999\n",
       2,
       "script line 1: exit-status wants a number, 0 or more"},
      {{mainDeliverable(), "/no/such/script"},
       "",
       2,
       "cannot read the script /no/such/script: No such file or directory"},
      {{"--root", "/no/such/root", mainDeliverable()}, "", 2, "the root folder /no/such/root does not exist"},
      {{"--delivered", "/no/such/folder", mainDeliverable()},
       "",
       2,
       "the folder of the delivered files /no/such/folder does not exist"},
      {{"--resources", "/no/such/folder", mainDeliverable()},
       "",
       2,
       "the folder of the dialog resources /no/such/folder does not exist"},
      {{mainDeliverable()}, "dialog D wiggle 1\n", 2, "dialog actions are click, set, select, double-click"},
      {{mainDeliverable()}, "dialog D set 1\n", 2, "dialog set wants an item number and a value"},
      {{mainDeliverable()},
       "esc 0\n",
       2,
       "script line 1: esc takes nothing, or the poll (1 or more) that finds it"},
      {{mainDeliverable()},
       "associate .png C:\\Tools\\view.exe\nassociate png C:\\Tools\\view.exe\n",
       2,
       "script line 2: associate wants an extension (.png) and a program"},
      {{mainDeliverable()}, "associate .tar.gz C:\\x.exe\n", 2, "associate wants an extension"},
      {{"--host-version", "x", mainDeliverable()}, "", 2, "--host-version wants M or M.m"},
      {{"--clock", "yesterday", mainDeliverable()}, "", 2, "--clock wants"},
      {{"/no/such/HB_BrambleKit_FM2022.so"}, "", 2, "cannot load /no/such/HB_BrambleKit_FM2022.so"},
  // A deliverable named without a folder is a file of the current folder, never
  // one the system's library search finds (wine would still give its own DLLs).
#ifndef _WIN32
      {{"libc.so.6"}, "", 2, "cannot load libc.so.6: "},
      // Standard input that cannot be read is refused as a script file would be.
      {{mainDeliverable(), "-"},
       "",
       2,
       "cannot read the script -: " + std::string(std::strerror(EISDIR)),
       fs::temp_directory_path().string()},
      {{mainDeliverable(), "-"},
       "",
       2,
       "cannot read the script -: " + std::string(std::strerror(EBADF)),
       kClosed},
      {{mainDeliverable()}, huge, 2, "script.txt: " + std::string(std::strerror(ENOMEM)), "", 32u << 20},
      {{"--transcript", fifo, mainDeliverable()},
       "",
       2,
       "cannot write the transcript to " + fifo + ": nothing reads that named pipe"},
#endif
      {{"--transcript", ownScript, mainDeliverable(), ownScript},
       "",
       2,
       "the transcript file " + ownScript + " is the script file"},
      {{"--transcript", (own / "." / "script.txt").string(), mainDeliverable(), ownScript},
       "",
       2,
       "is the script file"},
      {{"--transcript", (own / "." / "script.txt").string(), mainDeliverable(), "-"},
       "",
       2,
       "the transcript file " + (own / "." / "script.txt").string() +
           " is the script read from standard input",
       ownScript},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    if (c.memoryLimit && !kMemoryLimitsHold) continue;
    HostRun run = runHost(c.args, c.script.empty() ? nullptr : &c.script, 0, ScriptBy::File, "", c.input,
                          c.memoryLimit);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A script that cannot be read leaves nothing run and nothing installed.
    if (run.err.find("cannot read the script") != std::string::npos) {
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(readFile(ownScript), ownText);
  fs::remove_all(own);
}

// Every file below `folder` with its content, by its path relative to it.
std::map<std::string, std::string> filesWithContent(const fs::path &folder) {
  std::map<std::string, std::string> files;
  for (const auto &e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) files[fs::relative(e.path(), folder).generic_string()] = readFile(e.path());
  return files;
}

// A script is read whole before FrameMaker starts: a line that cannot be played,
// however late, refuses the script, each such line named, and the lines before
// it (a save) never run, nor does anything get installed. A path or element path
// whose form can never name anything is such a line, and lines after a quit are
// checked too. A script on standard input is read to its end first, the same.
// Lines end in LF, CR LF or CR alone.
TEST(Host, AScriptWithABadLineIsRefusedBeforeAnythingRuns) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_checked_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
  auto before = filesWithContent(root);
  const std::string script =
      "open C:\\Books\\Sample\\intro.fm\nselect after /Chapter/Para\ninsert Para\nsave\n"
      "comand hbbk_Help_About\n# a note\nalert maybe\nselect text /Chapter/Para\nquit\n"
      "select element Chapter/Para\nopen C:\\Books\\what|not.fm\ntree > C:\\Docs\\a?.txt\n"
      "notify 53 doc /Chapter/Para[0] Para\nchoose \\\\server\n";
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::string ended;
    for (char c : script) ended += c == '\n' ? end : std::string(1, c);
    for (ScriptBy by : {ScriptBy::File, ScriptBy::StandardInput}) {
      SCOPED_TRACE(std::string(by == ScriptBy::File ? "file" : "standard input") + ", lines ending in " +
                   (end == "\n"   ? "LF"
                    : end == "\r" ? "CR"
                                  : "CR LF"));
      HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &ended, 0, by);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err,
                "bramble-host: script line 5: unknown action \"comand\"\n"
                "bramble-host: script line 7: alert wants ok, yes or no\n"
                "bramble-host: script line 8: select text wants an element path and FROM [TO], character "
                "offsets from 0\n"
                "bramble-host: script line 10: an element path starts at the root: /Chapter/Para[2]\n"
                "bramble-host: script line 11: C:\\Books\\what|not.fm is not a valid Windows path\n"
                "bramble-host: script line 12: C:\\Docs\\a?.txt is not a valid Windows path\n"
                "bramble-host: script line 13: \"Para[0]\" is no step of an element path (Tag or Tag[n], n "
                "from 1)\n"
                "bramble-host: script line 14: \\\\server is not a valid Windows path\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(filesWithContent(root), before);
    }
  }
  fs::remove_all(root);
}

TEST(Host, OptionsAreReadStrictly) {
  const std::string so = mainDeliverable();
  struct {
    std::vector<std::string> args;
    std::string message;  // on standard error; "" for a run that must go ahead
  } cases[] = {
      // Numbers out of range, signs, blanks and trailing text.
      {{"--host-version", "99999999999", so}, "--host-version wants M or M.m"},
      {{"--host-version", "4294967313", so}, "--host-version wants M or M.m"},  // 2^32 + 17
      {{"--host-version", "17.99999999999", so}, "--host-version wants M or M.m"},
      {{"--host-version", "0", so}, "--host-version wants M or M.m"},
      {{"--host-version", "+17", so}, "--host-version wants M or M.m"},
      {{"--host-version", " 17", so}, "--host-version wants M or M.m"},
      {{"--host-version", "17.", so}, "--host-version wants M or M.m"},
      {{"--host-version", "17.1.2", so}, "--host-version wants M or M.m"},
      {{"--host-version", "2147483647.2147483647", so}, ""},
      // Dates that do not exist, and other layouts.
      {{"--clock", "2026-02-31 09:00:00", so}, "--clock wants"},
      {{"--clock", "2025-02-29 09:00:00", so}, "--clock wants"},
      {{"--clock", "2026-04-31 09:00:00", so}, "--clock wants"},
      {{"--clock", "2026-01-01 24:00:00", so}, "--clock wants"},
      {{"--clock", "2026-1-1 9:00:00", so}, "--clock wants"},
      {{"--clock", "2026-01-01 09:00:00 ", so}, "--clock wants"},
      {{"--clock", "1969-12-31 23:59:59", so}, "--clock wants"},
      {{"--clock", "2024-02-29 23:59:59", so}, ""},
      // A value that is missing does not take the next argument.
      {{"--root", "--no-install", so}, "option --root needs a value"},
      {{"--transcript", "--run-programs", so}, "option --transcript needs a value"},
      {{"--env", "--no-install", so}, "option --env needs a value"},
      {{so, "--root"}, "option --root needs a value"},
      {{"--resources", "", so}, "option --resources needs a value, not an empty text"},
      {{"--plugin-dir", "Plugins", so}, "--plugin-dir wants a Windows path"},
      {{"--plugin-dir", "C:\\Plug|ins", "--no-install", so}, "--plugin-dir wants a Windows path"},
      // The value after an equals sign.
      {{"--root=", so}, "option --root needs a value, not an empty text"},
      {{"--host-version=x", so}, "--host-version wants M or M.m"},
      {{"--no-install=yes", so}, "option --no-install takes no value"},
      {{"--clock=2024-02-29 23:59:59", "--client-name=--x", so}, ""},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const auto &a : c.args) line += "[" + a + "] ";
    SCOPED_TRACE(line);
    HostRun run = runHost(c.args);
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // refused before anything ran
  }
}

// Every deliverable of this build plays the demo in the FrameMaker it is built for:
// the sample book opened, a chapter edited as the user does and saved.
TEST(Host, DemoOpensTheSampleBookAndDumpsAChapter) {
  for (const Release &r : builtReleases()) {
    SCOPED_TRACE(r.name);
    fs::path root = fs::temp_directory_path() / ("hb_e2e_root_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
    HostRun run = runHost(
        {"--root", root.string(), deliverable(r.name), std::string(HB_EXAMPLES_DIR) + "/demo.script"});
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(run.has("host: FrameMaker " + std::to_string(r.hostVersion) + ".0"));
    EXPECT_TRUE(run.has("open: C:\\Books\\Sample\\sample.book")) << run.out;
    EXPECT_TRUE(run.has("open: C:\\Books\\Sample\\install.fm (hidden)"));
    // Opening a document as the user does raises FA_Note_PostOpenDoc for it.
    auto post = run.out.find("notify: 2 FA_Note_PostOpenDoc doc ");
    ASSERT_NE(post, std::string::npos);
    std::string line = run.out.substr(post, run.out.find('\n', post) - post);
    EXPECT_NE(line.find(R"("C:\\Books\\Sample\\intro.fm" 0)"), std::string::npos) << line;
    EXPECT_TRUE(run.has("tree: Chapter Id=\"intro\""));
    EXPECT_TRUE(run.has("tree:       \"carefully\""));
    EXPECT_TRUE(run.has("tree:   Chapter"));  // the book's structure: a chapter element per component
    // The user inserted, retagged and wrapped elements with their notifications, and saved.
    for (const char *edit : {"new-element: Title", "retag: Title -> Para", "wrap: Emph, 1 child(ren)",
                             "tree:       \"one command\"", "tree:     \" away.\""})
      EXPECT_TRUE(run.has(edit)) << edit;
    EXPECT_NE(run.out.find("notify: 57 FA_Note_PostWrapElement doc "), std::string::npos);
    // Fix Table Bottom Rulings rules the last row of the table whose format calls for it.
    const std::string ruled = "rulings: table 1 (Normal_Title) row 3 bottom: ";
    auto before = run.out.find(ruled + "-, -\n");
    ASSERT_NE(before, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(
                  ruled + "KestrelBottomRow, KestrelBottomRow\nrulings: table 2 (Plain) row 1 bottom: -, -\n",
                  before),
              std::string::npos);
    EXPECT_NE(readFile(root / "C" / "Books" / "Sample" / "intro.fm").find("one command"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "C" / "Books" / "Sample" / "intro-copy.fm"));
    // A first start makes the user's settings folder, under the host's version, with
    // copies of the settings files.
    fs::path user = root / "C" / "Users" / "author" / "AppData" / "Roaming" / "Adobe" / "FrameMaker" /
                    std::to_string(r.hostVersion) / "Harbrook" / "HB_BrambleKit";
    EXPECT_TRUE(fs::exists(user / "HB_BrambleKit.ini"));
    EXPECT_TRUE(fs::exists(user / "HB_BrambleKit_Settings.fm"));
    EXPECT_TRUE(fs::exists(user / "HB_BrambleKit_Settings.txt"));
    EXPECT_TRUE(run.has("shortcut \\\\!ee"));  // Expand Elements takes its shortcut from the settings file
    // The version, a command whose question the user answers, and what it did.
    EXPECT_NE(run.out.find("alert: type 3 \"-- HB Bramble Kit Message --\\n\\nInternal version, yo.  v" +
                           r.version + ", built on "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Are you sure you want to continue?\" -> Yes\n"), std::string::npos);
    EXPECT_TRUE(run.has(
        "alert: type 3 \"-- HB Bramble Kit Message --\\n\\n1 character formats deleted.\" -> OK (default)"));
    // Fix Table Titles moves the title of the one table whose format puts it below.
    EXPECT_NE(run.out.find("Process complete. 1 table heading(s) adjusted."), std::string::npos);
    std::string tables = readFile(root / "C" / "Books" / "Sample" / "tables.fm");
    EXPECT_TRUE(std::regex_search(
        tables,
        std::regex("<object>\\s*<property num=\"1275\" text=\"Normal_Title\" />\\s*<property num=\"1289\" "
                   "value=\"2\" />")))
        << tables;
    EXPECT_TRUE(run.has("close: C:\\Books\\Sample\\sample.book"));  // Close All Files
    // Process Book regenerated the table of contents from the chapters' headings and
    // restructured it with the conversion table beside the book; the chapters it
    // opened were saved and closed.
    EXPECT_TRUE(run.has("regenerate: C:\\Books\\Sample\\toc.fm (3 entries)")) << run.out;
    EXPECT_TRUE(run.has("client-call: Structure Generator \"StructureDoc\" -> 0"));
    EXPECT_TRUE(run.has("tree: TOC"));
    EXPECT_TRUE(run.has("tree:   TOCEntry"));
    EXPECT_TRUE(run.has("tree:     \"Installing\""));
    EXPECT_TRUE(run.has("close: C:\\Books\\Sample\\ConversionTable.fm"));
    EXPECT_TRUE(run.has("save: C:\\Books\\Sample\\sample.book -> C:\\Books\\Sample\\sample.book type 0"));
    // With auto-population and the plug-in's editor on, the section inserted got the
    // rules' values and the audience added in the editor, and was saved; the one
    // cancelled in the editor is gone.
    EXPECT_TRUE(run.has("tree:   Section Created=\"2026-01-01\" Status=\"Draft\" Audience=\"Administrator\""))
        << run.out;
    std::string intro = readFile(root / "C" / "Books" / "Sample" / "intro.fm");
    EXPECT_NE(intro.find("<value>2026-01-01</value>"), std::string::npos) << intro;
    // Two sections stay (the first, and the one Attribute Settings filled); the one
    // cancelled in between is gone.
    const std::regex section("<element tag=\"Section\"[ >]");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(intro.begin(), intro.end(), section), std::sregex_iterator()), 2)
        << intro;
    EXPECT_TRUE(run.has("client-call: Pathloom \"BKMessage_InsertedElement\" -> 0"));
    // Attribute Settings saved the audience rule for sections with its value into the
    // user's settings document, and the section inserted next got it.
    std::string settings = readFile(user / "HB_BrambleKit_Settings.fm");
    EXPECT_TRUE(
        std::regex_search(settings, std::regex("<value>Audience \\(Chapter,Section\\)</value>\\s*</attribute>"
                                               "[\\s\\S]*?<attribute name=\"AutoPopulateValues\">\\s*"
                                               "<value>Author</value>")))
        << settings;
    EXPECT_TRUE(run.has("tree:   Section Created=\"2026-01-01\" Status=\"Draft\" Audience=\"Author\""));
    EXPECT_NE(intro.find("<value>Author</value>"), std::string::npos);
    // The modeless editor wrote the value the user moved in (saved), opened again
    // where FrameMaker puts it after a re-creation, never off the screen, and came
    // to the front when asked for while open, with no second copy.
    EXPECT_TRUE(std::regex_search(intro, std::regex("<attribute name=\"Status\">\\s*<value>Review</value>")))
        << intro;
    EXPECT_EQ(run.out.find("dialog-place: bk_CustomAttrEditor_2 at -1000"), std::string::npos) << run.out;
    EXPECT_TRUE(run.has("dialog-front: bk_CustomAttrEditor_2")) << run.out;
    size_t editors = 0;
    for (size_t at = run.out.find("dialog-open: bk_CustomAttrEditor_2 as 9"); at != std::string::npos;
         at = run.out.find("dialog-open: bk_CustomAttrEditor_2 as 9", at + 1))
      ++editors;
    EXPECT_EQ(editors, 2u);  // by the command, and by the re-creation after the close box
    // The Structure View: the chapter collapsed whole, then one sublevel shown, then
    // the tree expanded down to the emphasis; the saved introduction keeps it.
    for (const char *view :
         {"structure: + Chapter Id=\"intro\" Status=\"\"",
          "structure:   + Section Created=\"2026-01-01\" Status=\"Review\" Audience=\"Administrator\"",
          "structure:   - Para", "structure:     - Emph", "structure:       \"one command\""})
      EXPECT_TRUE(run.has(view)) << view;
    EXPECT_TRUE(std::regex_search(
        intro, std::regex("<element tag=\"Title\"[^>]*>\\s*<property num=\"1627\" value=\"1\" />")))
        << intro;
    // The chapter's attributes copied, never its ID, and pasted onto two other chapters.
    EXPECT_NE(
        run.out.find("Recorded markup:\\n\\nElement tag: (not applicable)\\n\\nAttributes:\\n\\n  Name:  "
                     "Status\\n  Values: Review\\n"),
        std::string::npos);
    for (const char *chapter : {"install.fm", "configure.fm"}) {
      std::string pasted = readFile(root / "C" / "Books" / "Sample" / chapter);
      EXPECT_TRUE(
          std::regex_search(pasted, std::regex("<attribute name=\"Status\">\\s*<value>Review</value>")))
          << chapter;
      EXPECT_EQ(pasted.find("<value>intro</value>"), std::string::npos) << chapter;
    }
    // With autoinsertion switched on, the step inserted into the configuring chapter got
    // its template's title and paragraph, the typed words at the end of the title, and
    // was saved; the template stays as it was.
    EXPECT_TRUE(run.has("tree:       \"Step: check the options\"")) << run.out;
    std::string configure = readFile(root / "C" / "Books" / "Sample" / "configure.fm");
    EXPECT_NE(configure.find(">Step: check the options</text>"), std::string::npos) << configure;
    EXPECT_NE(configure.find(">Say what the user does.</text>"),
              configure.rfind(">Say what the user does.</text>"));
    EXPECT_NE(configure.find(">Step</text>"), std::string::npos);
    // Save As XML and back: the copy of the introduction written as XML under its
    // structure application, read back through the application's template, and
    // saved as the same chapter again, with its definitions.
    EXPECT_TRUE(
        run.has("save: C:\\Books\\Sample\\intro-copy.fm -> C:\\Books\\Sample\\intro-copy.xml type 10 "
                "application Bramble Chapter"));
    EXPECT_TRUE(
        run.has("xml-application: Bramble Chapter: template C:\\Program Files\\Adobe\\FrameMaker\\"
                "Structure\\xml\\bramble\\chapter.fm"));
    EXPECT_TRUE(
        run.has("save: C:\\Books\\Sample\\intro-copy.xml -> C:\\Books\\Sample\\intro-copy.fm type 0"));
    std::string copy = readFile(root / "C" / "Books" / "Sample" / "intro-copy.fm");
    EXPECT_NE(copy.find("<attribute name=\"Id\" type=\"7\" required=\"yes\" />"), std::string::npos) << copy;
    EXPECT_TRUE(std::regex_search(copy, std::regex("<attribute name=\"Id\">\\s*<value>intro</value>")))
        << copy;
    EXPECT_NE(copy.find(">one command</text>"), std::string::npos) << copy;
    // The find/paste script chosen from the delivered scripts document put the
    // product's name, emphasised, before the installing chapter's one "plug-in",
    // once, though the replacement holds the word; the chapter was saved.
    EXPECT_TRUE(
        run.has("alert: type 3 \"-- HB Bramble Kit Message --\\n\\nTotal successful paste actions: "
                "1\" -> OK (default)"))
        << run.out;
    std::string install = readFile(root / "C" / "Books" / "Sample" / "install.fm");
    EXPECT_TRUE(
        std::regex_search(install, std::regex("<text[^>]*>Install the </text>\\s*<element tag=\"Emph\"[^>]*>"
                                              "\\s*<text[^>]*>HB Bramble Kit</text>\\s*</element>\\s*"
                                              "<text[^>]*> plug-in </text>")))
        << install;
    // Another client's string commands: each answered, the editor opened on the
    // selected section, a delimiter of the client's own taken.
    for (const char *call :
         {"\"GetAttrEditorStatus\" 0\nnotify-answer: 0\n",
          "\"LaunchAttrEditor---intro.fm\" 0\ndialog-open: bk_CustomAttrEditor as 5 modal\n",
          "\"LaunchAttrEditor---missing.fm\" 0\nnotify-answer: 104\n",
          "\"SetParm;;pb_save_files;;yes\" 0\nnotify-answer: 1\n"})
      EXPECT_NE(run.out.find(std::string("notify: 13 FA_Note_ClientCall doc 0 ") + call), std::string::npos)
          << call;
    // Split Paragraphs made a section of each paragraph of the notes with text, in
    // order, and the emptied original is gone.
    EXPECT_TRUE(
        run.has("tree: Notes\ntree:   Section\ntree:     \"Agree the release date\"\n"
                "tree:   Section\ntree:     \"Review the installing chapter\"\n"
                "tree:   Section\ntree:     \"Send the book to the printer\""))
        << run.out;
    // listize put the numbered run into one ol, its deeper item into an ol inside
    // the item before it, and the bullets into a ul.
    EXPECT_TRUE(
        run.has("tree:     ListNumber1\ntree:       \"Copy the plug-in\"\ntree:       ol\n"
                "tree:         ListNumber2\ntree:           \"into the Plugins folder\"\n"
                "tree:     ListNumber1\ntree:       \"Start FrameMaker\"\ntree:   p"))
        << run.out;
    EXPECT_TRUE(
        run.has("tree:   ul\ntree:     ListBullet1\ntree:       \"the HB_BrambleKit menu\"\n"
                "tree:     ListBullet1\ntree:       \"its settings\""))
        << run.out;
    EXPECT_EQ(run.out.find("warning:"), std::string::npos);  // every answer was used
    EXPECT_TRUE(run.has("end: ok"));
    // The title given in General Settings is FrameMaker's at the next start.
    EXPECT_EQ(run.out.find("title:"), std::string::npos);
    HostRun next = runHost({"--root", root.string(), deliverable(r.name),
                            std::string(HB_EXAMPLES_DIR) + "/demo-next-start.script"});
    EXPECT_EQ(next.status, 0) << next.err << next.out;
    EXPECT_TRUE(next.has("title: HB Bramble Kit Demo")) << next.out;
    fs::remove_all(root);
  }
}

// After Save As XML the deliverables before FrameMaker 2022 run their fixed batch
// file, by its path alone and only when it exists; FrameMaker 2022's runs the one
// the settings file names, and the delivered file names none.
TEST(Host, SaveAsXmlRunsTheFixedBatchFileOnlyWhereItExists) {
  const std::string script = "open C:\\Books\\Sample\\intro.fm\ncommand hbbk_SaveAsXML\n";
  const std::string fixedRun =
      "process: \"C:\\\\tools_and_templates\\\\batch_files\\\\Copy_all_files_to_local_webserver.bat\" (not "
      "run) -> exit 0";
  for (const Release &r : builtReleases()) {
    for (bool present : {false, true}) {
      SCOPED_TRACE(r.name + (present ? " with the fixed file" : " without it"));
      fs::path root = fs::temp_directory_path() / ("hb_e2e_batch_" + std::to_string(getpid()));
      fs::remove_all(root);
      fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
      if (present) {
        fs::create_directories(root / "C" / "tools_and_templates" / "batch_files");
        std::ofstream(root / "C" / "tools_and_templates" / "batch_files" /
                      "Copy_all_files_to_local_webserver.bat")
            << "x";
      }
      HostRun run = runHost({"--root", root.string(), deliverable(r.name)}, &script);
      EXPECT_EQ(run.status, 0) << run.err << run.out;
      EXPECT_TRUE(fs::exists(root / "C" / "Books" / "Sample" / "intro.xml"));
      EXPECT_EQ(run.has(fixedRun), present && r.hostVersion < 17) << run.out;
      EXPECT_EQ(run.out.find("process:"),
                present && r.hostVersion < 17 ? run.out.find(fixedRun) : std::string::npos);
      fs::remove_all(root);
    }
  }
}

TEST(Host, ANewRootGetsThePluginsDeliveredFilesOnce) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_install_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string folder = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
  fs::path plugins = root / "C" / "Program Files" / "Adobe" / "FrameMaker" / "fminit" / "Plugins";

  // Without installing, the plug-in starts without its settings anywhere and says so.
  HostRun bare = runHost({"--root", root.string(), "--no-install", mainDeliverable()});
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(bare.out.find("install:"), std::string::npos);
  EXPECT_FALSE(fs::exists(plugins));
  EXPECT_NE(bare.out.find("alert:"), std::string::npos) << bare.out;
  // The settings document is missing everywhere: said once, and start-up goes on.
  const std::string cannotOpen = "unable to open its settings file";
  auto said = bare.out.find(cannotOpen);
  EXPECT_NE(said, std::string::npos);
  EXPECT_EQ(bare.out.find(cannotOpen, said + 1), std::string::npos);
  EXPECT_NE(bare.out.find("command-define: 14 hbbk_Help_About"), std::string::npos);
  EXPECT_TRUE(bare.has("end: ok"));

  fs::remove_all(root);
  fs::create_directories(root);
  HostRun first = runHost({"--root", root.string(), mainDeliverable()});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(first.has("install: folder " + folder)) << first.out;
  EXPECT_TRUE(first.has("install: " + folder + "\\HB_BrambleKit_Settings.fm"));
  EXPECT_TRUE(first.has("install: " + folder + "\\HB_BrambleKit_Settings.txt"));
  EXPECT_TRUE(first.has("install: " + folder + "\\XPath_Error_Report_Template.fm"));
  EXPECT_TRUE(first.has("install: " + folder + "\\HB_BrambleKit_Scripts.fm"));
  EXPECT_LT(first.out.find("install:"), first.out.find("host: FrameMaker"));  // before FrameMaker starts
  EXPECT_EQ(first.out.find("alert:"), std::string::npos) << first.out;        // a clean first start
  EXPECT_EQ(readFile(plugins / "HB_BrambleKit_Settings.txt"),
            readFile(std::string(HB_RESOURCES_DIR) + "/HB_BrambleKit_Settings.txt"));

  // Files there already, in any case, stay as they are; only what is missing comes.
  fs::rename(plugins / "HB_BrambleKit_Settings.txt", plugins / "hb_bramblekit_settings.TXT");
  std::ofstream(plugins / "hb_bramblekit_settings.TXT", std::ios::app | std::ios::binary)
      << "; the user's own line\n";
  fs::remove(plugins / "HB_BrambleKit_Settings.fm");
  HostRun again = runHost({"--root", root.string(), mainDeliverable()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.has("install: " + folder + "\\HB_BrambleKit_Settings.fm")) << again.out;
  EXPECT_FALSE(again.has("install: " + folder + "\\HB_BrambleKit_Settings.txt"));
  EXPECT_FALSE(again.has("install: folder " + folder));
  EXPECT_NE(readFile(plugins / "hb_bramblekit_settings.TXT").find("; the user's own line"),
            std::string::npos);
  fs::remove_all(root);
}

#ifndef _WIN32  // a limit on the size of the files a program writes (SIGXFSZ, EFBIG)
// The names of the files below `folder`, at any depth, relative to it.
std::vector<std::string> filesBelow(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) names.push_back(fs::relative(e.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Host, WritesPastAFileSizeLimitFailWholeAndAreReported) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_limit_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string folder = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
  const fs::path plugins = "C/Program Files/Adobe/FrameMaker/fminit/Plugins";
  const std::uint64_t limit = 4096;  // more than the scripts document, less than the settings document
  ASSERT_LT(fs::file_size(std::string(HB_RESOURCES_DIR) + "/HB_BrambleKit_Scripts.fm"), limit);
  ASSERT_GT(fs::file_size(std::string(HB_RESOURCES_DIR) + "/HB_BrambleKit_Settings.fm"), limit);

  // The installer's copy that does not fit is refused and leaves nothing of itself.
  HostRun cut = runHost({"--root", root.string(), mainDeliverable()}, nullptr, limit);
  EXPECT_EQ(cut.status, 2) << cut.out;
  EXPECT_NE(cut.err.find("as " + folder + "\\HB_BrambleKit_Settings.fm: the file is too large"),
            std::string::npos)
      << cut.err;
  EXPECT_EQ(filesBelow(root), std::vector<std::string>{(plugins / "HB_BrambleKit_Scripts.fm").string()});

  // The next run installs what is missing, whole: a clean start.
  HostRun whole = runHost({"--root", root.string(), mainDeliverable()});
  EXPECT_TRUE(whole.has("install: " + folder + "\\HB_BrambleKit_Settings.fm")) << whole.out;
  EXPECT_EQ(whole.out.find("alert:"), std::string::npos) << whole.out;
  EXPECT_EQ(readFile(root / plugins / "HB_BrambleKit_Settings.fm"),
            readFile(std::string(HB_RESOURCES_DIR) + "/HB_BrambleKit_Settings.fm"));

  // Start-up's save of the user's settings document fails the same way; the run goes on to its end.
  const std::vector<std::string> before = filesBelow(root);
  fs::path user = root / "C/Users/author/AppData/Roaming/Adobe/FrameMaker" /
                  std::to_string(kMainRelease.hostVersion) / "Harbrook/HB_BrambleKit";
  fs::remove(user / "HB_BrambleKit_Settings.fm");
  HostRun save = runHost({"--root", root.string(), mainDeliverable()}, nullptr, limit);
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_TRUE(
      save.has("save-failed: C:\\Users\\author\\AppData\\Roaming\\Adobe\\FrameMaker\\" +
               std::to_string(kMainRelease.hostVersion) +
               "\\Harbrook\\HB_BrambleKit\\HB_BrambleKit_Settings.fm: cannot write: the file is too large"))
      << save.out;
  EXPECT_TRUE(save.has("end: ok")) << save.out;
  EXPECT_EQ(filesBelow(root).size(), before.size() - 1) << save.out;
  fs::remove_all(root);
}
#endif

TEST(Host, AlertAnswersFitTheAlertAndEveryAnswerIsUsed) {
  struct {
    std::string script;
    int status;
    std::vector<std::string> lines;  // in the transcript
    std::string error;               // on standard error ("" none)
  } cases[] = {
      // Any case; the answer goes to the next alert.
      {"alert OK\ncommand hbbk_Help_About\n", 0, {"end: ok"}, ""},
      {"alert No\ncommand hbbk_CloseAllFiles\n", 0, {"end: ok"}, ""},
      // Yes to an alert with OK only, OK to one with Yes and No: the line that gave it is at fault.
      {"alert yes\necho x\ncommand hbbk_Help_About\necho not reached\n",
       2,
       {"end: failed"},
       "script line 1: alert yes does not fit the alert \"-- HB Bramble Kit Message --\\n\\nInternal "
       "version"},
      {"\nalert ok\ncommand hbbk_CloseAllFiles\n",
       2,
       {},
       "script line 2: alert ok does not fit the alert \"-- HB Bramble Kit Message --\\n\\nThis command will "
       "close "
       "all files without saving them. Are you sure you want to continue? (You can blame Tandry "
       "afterwards)\", which "
       "has Yes and No"},
      // Answers nobody asked for are named with their lines.
      {"alert yes\n# a comment\nprompt-cancel\nchoose C:\\x.fm\n",
       0,
       {"warning: script line 1: \"alert yes\" was never asked for",
        "warning: script line 3: \"prompt-cancel\" was never asked for",
        "warning: script line 4: \"choose C:\\x.fm\" was never asked for"},
       ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    HostRun run = runHost({mainDeliverable()}, &c.script);
    EXPECT_EQ(run.status, c.status) << run.err << run.out;
    for (const auto &line : c.lines) EXPECT_TRUE(run.has(line)) << line << "\n" << run.out;
    if (!c.error.empty()) {
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.out.find("not reached"), std::string::npos);
  }
}

TEST(Host, TreeGoesToAFileAndBadDocumentLinesFail) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_tree_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
  std::string script = "open C:\\Books\\Sample\\configure.fm\ntree > C:\\Docs\\tree.txt\nclose\nclose\n";
  HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &script);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.has("tree: written to C:\\Docs\\tree.txt")) << run.out;
  EXPECT_NE(run.err.find("script line 4: no document or book is active"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(root / "C" / "Docs" / "tree.txt").substr(0, 22), "Chapter Id=\"configure\"");
  script = "open C:\\Books\\missing.fm\n";
  run = runHost({"--root", root.string(), mainDeliverable()}, &script);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.has("open-failed: C:\\Books\\missing.fm: no such file"));
  fs::remove_all(root);
}

TEST(Host, ScriptsReadAndWriteNothingOutsideTheRoot) {
  fs::path sandbox = fs::temp_directory_path() / ("hb_e2e_sandbox_" + std::to_string(getpid()));
  fs::remove_all(sandbox);
  fs::create_directories(sandbox);
  fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", sandbox / "root", fs::copy_options::recursive);
  fs::create_directories(sandbox / "root" / "UNC" / "srv" / "share");
  fs::create_directories(sandbox / "outside");
  const std::string secret = readFile(sandbox / "root" / "C" / "Books" / "Sample" / "configure.fm");
  std::ofstream(sandbox / "outside" / "secret.fm", std::ios::binary) << secret;
  const std::string open = "open C:\\Books\\Sample\\configure.fm\n";
  // What the run said, or the check before it (on standard error) for a path of
  // a form no file has.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"open \\\\..\\..\\outside\\secret.fm\n",
       "script line 1: \\\\..\\..\\outside\\secret.fm is not a valid Windows path"},
      {open + "save \\\\..\\..\\outside\\new.fm\n",
       "script line 2: \\\\..\\..\\outside\\new.fm is not a valid Windows path"},
      // A path of the machine is a path of the run's drive C:.
      {open + "tree > " + (sandbox / "outside" / "tree.txt").string() + "\n",
       "\\outside\\tree.txt: the folder does not exist"},
  };
#ifndef _WIN32  // symbolic links (a privilege on Windows, and wine makes none)
  fs::create_directory_symlink(sandbox / "outside", sandbox / "root" / "C" / "link");
  cases.insert(
      cases.end(),
      {
          {"open C:\\link\\secret.fm\n", "open-failed: C:\\link\\secret.fm: leads outside the run's root"},
          {open + "save C:\\link\\new.fm\n", "save-failed: C:\\link\\new.fm: leads outside the run's root"},
          {open + "tree > C:\\link\\tree.txt\n",
           "error: script line 2: cannot write the tree to C:\\link\\tree.txt: leads outside the run's root"},
      });
#endif
  for (const auto &[script, said] : cases) {
    SCOPED_TRACE(script);
    HostRun run = runHost({"--root", (sandbox / "root").string(), mainDeliverable()}, &script);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE((run.out + run.err).find(said + "\n"), std::string::npos) << run.out << run.err;
    std::vector<std::string> besideRoot, outside;
    for (const auto &e : fs::directory_iterator(sandbox)) besideRoot.push_back(e.path().filename().string());
    for (const auto &e : fs::directory_iterator(sandbox / "outside"))
      outside.push_back(e.path().filename().string());
    std::sort(besideRoot.begin(), besideRoot.end());
    EXPECT_EQ(besideRoot, (std::vector<std::string>{"outside", "root"}));
    EXPECT_EQ(outside, std::vector<std::string>{"secret.fm"});
    EXPECT_EQ(readFile(sandbox / "outside" / "secret.fm"), secret);
  }
  fs::remove_all(sandbox);
}

// A root whose plug-in folder holds the delivered settings document with some
// settings of the test's own; the first start copies it into the user's folder.
struct SettingsRoot {
  fs::path root;
  explicit SettingsRoot(const std::string &name,
                        const std::vector<std::pair<std::string, std::string>> &settings) {
    root = fs::temp_directory_path() / ("hb_e2e_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path plugins = root / "C" / "Program Files" / "Adobe" / "FrameMaker" / "fminit" / "Plugins";
    fs::create_directories(plugins);
    std::string text = readFile(std::string(HB_RESOURCES_DIR) + "/HB_BrambleKit_Settings.fm");
    for (const auto &[attribute, values] : settings) {
      std::regex old("<attribute name=\"" + attribute + "\">[^]*?</attribute>");
      std::string valued = "<attribute name=\"" + attribute + "\">" + values + "</attribute>";
      if (std::regex_search(text, old)) {
        text = std::regex_replace(text, old, valued);
      } else {
        std::string group = "<element tag=\"SettingsGroupC\">";
        text.insert(text.find(group) + group.size(), valued);
      }
    }
    std::ofstream(plugins / "HB_BrambleKit_Settings.fm", std::ios::binary) << text;
  }
  ~SettingsRoot() { fs::remove_all(root); }
  // The user's settings document of a FrameMaker major version, as saved.
  std::string saved(int major = kMainRelease.hostVersion) const {
    return readFile(root / "C" / "Users" / "author" / "AppData" / "Roaming" / "Adobe" / "FrameMaker" /
                    std::to_string(major) / "Harbrook" / "HB_BrambleKit" / "HB_BrambleKit_Settings.fm");
  }
  HostRun run(const std::string &script, std::vector<std::string> options = {}) const {
    options.insert(options.end(), {"--root", root.string(), mainDeliverable()});
    return runHost(options, &script);
  }
};

// The values an attribute holds in a saved document, joined by "|".
std::string savedValues(const std::string &text, const std::string &attribute) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("<attribute name=\"" + attribute + "\">([^]*?)</attribute>")))
    return "(none)";
  std::string inner = m[1], joined;
  std::regex value("<value>([^<]*)</value>");
  for (auto it = std::sregex_iterator(inner.begin(), inner.end(), value); it != std::sregex_iterator(); ++it)
    joined += (joined.empty() ? "" : "|") + (*it)[1].str();
  return joined;
}

// General Settings shows the settings document's values: OK writes what the user
// changed and keeps the rest, also the element list edited in the list editor
// through the drop-down (three dialogs deep); Cancel and the close box change
// nothing.
TEST(Host, GeneralSettingsFromAScript) {
  SettingsRoot r("general", {{"Setting4", "<value>True</value>"},
                             {"Setting5", "<value>2</value>"},
                             {"Setting6", "<value>Para</value><value>Note</value>"},
                             {"Setting27", "<value>fs9</value>"}});
  const std::string dialog = "dialog bk_Dialog_GeneralSettings ";
  HostRun ok = r.run(dialog + "click 3\n" + dialog + "type 29 My Docs\n" + dialog +
                     "click 14\n"
                     "dialog hb_DialogStringsListEditor click 3\n"
                     "dialog hb_Dialog_DDown type 2 Title\n"
                     "dialog hb_Dialog_DDown click 4\n"
                     "dialog hb_DialogStringsListEditor click 8\n" +
                     dialog + "click 30\ncommand hbbk_Edit_Settings\n");
  ASSERT_EQ(ok.status, 0) << ok.err << ok.out;
  // The drop-down opened inside the list editor, inside General Settings.
  auto at = [&](const std::string &line) { return ok.out.find(line + "\n"); };
  EXPECT_LT(at("dialog-open: bk_Dialog_GeneralSettings as 3 modal"),
            at("dialog-open: hb_DialogStringsListEditor as 1223 modal"));
  EXPECT_LT(at("dialog-open: hb_DialogStringsListEditor as 1223 modal"),
            at("dialog-open: hb_Dialog_DDown as 1222 modal"));
  EXPECT_LT(at("dialog-close: hb_DialogStringsListEditor"), at("dialog-close: bk_Dialog_GeneralSettings"));
  std::string saved = r.saved();
  const std::pair<const char *, const char *> written[] = {
      {"Setting7", "True"}, {"Setting10", "My Docs"},    {"Setting6", "Para|Note|Title"},  // changed
      {"Setting4", "True"}, {"Setting5", "2"},           {"Setting27", "fs9"},             // kept
      {"Setting16", "1"},   {"Setting3", "&lt;none&gt;"}};
  for (const auto &[attribute, values] : written)
    EXPECT_EQ(savedValues(saved, attribute), values) << attribute;

  for (const char *end : {"click 31", "close"}) {
    SCOPED_TRACE(end);
    std::string before = r.saved();
    HostRun run = r.run(dialog + "click 3\n" + dialog + "type 27 other\n" + dialog +
                        "click 14\n"
                        "dialog hb_DialogStringsListEditor click 5\n"
                        "dialog hb_DialogStringsListEditor click 8\n" +
                        dialog + end + "\ncommand hbbk_Edit_Settings\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(run.has("dialog-close: bk_Dialog_GeneralSettings"));
    EXPECT_EQ(r.saved(), before);
  }
}

// Window reconfiguration is offered only before release 9: there items 17 and 18
// show the document's values and OK writes them; above, they cannot be used and OK
// writes False whatever the document held.
TEST(Host, GeneralSettingsWindowItemsByHostVersion) {
  SettingsRoot r("window", {{"Setting1", "<value>True</value>"}, {"Setting2", "<value>True</value>"}});
  const std::string dialog = "dialog bk_Dialog_GeneralSettings ";
  HostRun old = r.run(dialog + "click 18\n" + dialog + "click 30\ncommand 5\n", {"--host-version", "8"});
  EXPECT_EQ(old.status, 0) << old.err << old.out;
  EXPECT_EQ(savedValues(r.saved(8), "Setting1"), "True");
  EXPECT_EQ(savedValues(r.saved(8), "Setting2"), "False");

  HostRun later = r.run(dialog + "click 17\n" + dialog + "click 30\ncommand 5\n");
  EXPECT_EQ(later.status, 1);
  EXPECT_NE(later.err.find("dialog bk_Dialog_GeneralSettings item 17 click: no such item the user can reach"),
            std::string::npos)
      << later.err;
  EXPECT_EQ(savedValues(r.saved(), "Setting1"), "False");
  EXPECT_EQ(savedValues(r.saved(), "Setting2"), "False");
}

// A root for the user's actions: the sample book's files, a structured document
// with a table as C:\Docs\text.fm and an unstructured one as C:\Docs\plain.fm.
struct EditingRoot {
  fs::path dir = fs::temp_directory_path() / ("hb_e2e_editing_" + std::to_string(getpid()));
  EditingRoot() {
    fs::remove_all(dir);
    fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", dir, fs::copy_options::recursive);
    fs::create_directories(dir / "C" / "Docs");
    fs::copy_file(std::string(HB_FIXTURES_DIR) + "/text.fm", dir / "C" / "Docs" / "text.fm");
    std::ofstream(dir / "C" / "Docs" / "plain.fm", std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<fm-document version=\"1\">\n"
           "<formats><format kind=\"paragraph\" name=\"Body\"/></formats>\n<flow name=\"A\" main=\"yes\">\n"
           "<paragraph format=\"Body\">First.</paragraph><paragraph format=\"Body\">Second.</paragraph>\n"
           "</flow>\n</fm-document>\n";
  }
  ~EditingRoot() {
    fs::remove_all(dir);
    fs::remove_all(work);
  }
  // Play the script with the tests' own plug-in on a fresh copy of the files,
  // which stays in `work` until the next run.
  HostRun run(const std::string &script) {
    fs::remove_all(work);
    fs::copy(dir, work, fs::copy_options::recursive);
    return runHost({"--root", work.string(), "--no-install", HB_PROBE_CLIENT}, &script);
  }
  fs::path work = dir.string() + "_run";
};

// What the script line `action` recorded, up to the next line: each notification
// as "notify N", answers left out.
std::vector<std::string> eventsOf(const std::string &out, const std::string &action) {
  std::vector<std::string> events;
  std::istringstream lines(out);
  bool in = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("script: ", 0) == 0 || line.rfind("end: ", 0) == 0) {
      if (in) break;
      in = line == "script: " + action;
    } else if (in && line.rfind("notify: ", 0) == 0) {
      events.push_back("notify " + line.substr(8, line.find(' ', 8) - 8));
    } else if (in && line.rfind("notify-answer: ", 0) != 0) {
      events.push_back(line);
    }
  }
  return events;
}

// Each user action raises FrameMaker's notifications in order around its own work.
// Played again with the plug-in answering -10001 to one notification: a
// pre-notification's answer skips the work and the post-notification, a
// post-notification's changes nothing. `effect` shows in the transcript of the
// lines after the action only when the action did its work.
TEST(Host, UserActionsRaiseTheirNotifications) {
  using Events = std::vector<std::string>;
  const std::string kText = "C:\\Docs\\text.fm";
  struct {
    std::string before, action, after;
    int cancel;  // the notification the plug-in answers -10001 (0: none)
    Events events, cancelledEvents;
    std::string effect;
  } cases[] = {
      {"", "select element /Chapter/Para", "", 45, {"notify 45"}, {"notify 45"}, ""},
      {"", "select text /Chapter/Section/Para[2] 1 3", "", 45, {"notify 45"}, {"notify 45"}, ""},
      {"", "select cells /Chapter/Table 0 1 1 1", "", 45, {"notify 45"}, {"notify 45"}, ""},
      // The test plug-in writes the selected components to the console: the one
      // selected before is no longer. Components are selected in the book window.
      {"activate C:\\Books\\Sample\\sample.book\nselect components toc.fm",
       "select components intro.fm|C:\\Books\\Sample\\INSTALL.fm",
       "",
       45,
       {"notify 45", R"(console: selected C:\\Books\\Sample\\intro.fm\n)",
        R"(console: selected C:\\Books\\Sample\\install.fm\n)"},
       {"notify 45", R"(console: selected C:\\Books\\Sample\\intro.fm\n)",
        R"(console: selected C:\\Books\\Sample\\install.fm\n)"},
       ""},
      {"select text /Chapter/Title 0", "type New", "tree", 0, {}, {}, "tree:     \"NewGetting started\""},
      // Typed over all its text, an element keeps what is typed.
      {"select text /Chapter/Para/Emph 0 8",
       "type calm",
       "tree",
       0,
       {"clear: structure flags 0"},
       {},
       "tree:     Emph\ntree:       \"calm\"\n"},
      {"select after /Chapter/Title",
       "insert Para",
       "type Added\ntree",
       52,
       {"notify 52", "new-element: Para", "attribute-dialog: Para", "notify 53"},
       {"notify 52", "insert-cancelled: Para"},
       "tree:     \"Added\""},
      {"select after /Chapter/Title\ncall no-attribute-dialog",
       "insert Note",
       "",
       52,
       {"notify 52", "new-element: Note", "notify 53"},
       {"notify 52", "insert-cancelled: Note"},
       ""},
      {"select text /Chapter/Title 0 7",
       "wrap Emph",
       "",
       56,
       {"notify 56", "wrap: Emph, 1 child(ren)", "attribute-dialog: Emph", "notify 57"},
       {"notify 56", "wrap-cancelled: Emph"},
       ""},
      {"select element /Chapter/Note",
       "retag Para",
       "",
       55,
       {"retag: Note -> Para", "notify 55"},
       {"retag: Note -> Para", "notify 55"},
       ""},
      {"select element /Chapter",
       "attribute Numbered no",
       "",
       62,
       {"notify 62", "attribute: Chapter Numbered=\"no\"", "notify 63"},
       {"notify 62", "attribute-cancelled: Numbered"},
       ""},
      // The dialog deletes a value whether the definition declares it or not.
      {"select element /Chapter/Section",
       "attribute Colour",
       "",
       62,
       {"notify 62", "attribute: Section Colour=\"\"", "notify 63"},
       {"notify 62", "attribute-cancelled: Colour"},
       ""},
      {"select element /Chapter/Title",
       "function 3917",
       "",
       42,
       {"notify 42", "fcode: 3917", "attribute-dialog: Title", "notify 43"},
       {"notify 42", "function-cancelled: 3917"},
       ""},
      {"select text /Chapter/Title 0",
       "function 807",
       "type All\ntree",
       42,
       {"notify 42", "fcode: 807", "notify 43"},
       {"notify 42", "function-cancelled: 807"},
       "tree:   \"All\""},
      {"",
       "function 920",
       "",
       42,
       {"notify 42", "fcode: 920", "redisplay: " + kText, "notify 43"},
       {"notify 42", "function-cancelled: 920"},
       ""},
      {"", "mouse", "", 45, {"notify 45"}, {"notify 45"}, ""},
      {"",
       "save",
       "",
       5,
       {"notify 5", "save: " + kText + " -> " + kText + " type 0"},
       {"notify 5", "save-cancelled: " + kText},
       ""},
      {"",
       "save-as xml C:\\Docs\\text.xml",
       "",
       97,
       {"notify 97", "save: " + kText + " -> C:\\Docs\\text.xml type 10"},
       {"notify 97", "save-cancelled: " + kText},
       ""},
      {"",
       "save-as text C:\\Docs\\text.txt",
       "",
       5,
       {"notify 5", "save: " + kText + " -> C:\\Docs\\text.txt type 6"},
       {"notify 5", "save-cancelled: " + kText},
       ""},
      {"save-as xml C:\\Docs\\text.xml",
       "open C:\\Docs\\text.xml",
       "",
       1,
       {"notify 1", "open: C:\\Docs\\text.xml", "notify 96"},
       {"notify 1", "open-cancelled: C:\\Docs\\text.xml"},
       ""},
      {"",
       "open C:\\Books\\Sample\\intro.fm",
       "",
       1,
       {"notify 1", "open: C:\\Books\\Sample\\intro.fm", "notify 2"},
       {"notify 1", "open-cancelled: C:\\Books\\Sample\\intro.fm"},
       ""},
      {"",
       "close",
       "",
       11,
       {"notify 11", "close: " + kText, "notify 40"},
       {"notify 11", "close-cancelled: " + kText},
       ""},
      {"",
       "quit",
       "echo on",
       26,
       {"notify 26", "quit: the session ends",
        "warning: script line 5: \"echo on\" was not played: FrameMaker has quit"},
       {"notify 26", "quit-cancelled: the session goes on"},
       ""},
  };
  EditingRoot root;
  for (const auto &c : cases) {
    for (bool cancelled : {false, true}) {
      SCOPED_TRACE(c.action + (cancelled ? " (cancelled)" : ""));
      if (cancelled && !c.cancel) continue;
      std::string script = "open C:\\Books\\Sample\\sample.book\nopen " + kText + "\n" + c.before + "\n" +
                           (cancelled ? "call cancel " + std::to_string(c.cancel) + "\n" : "") + c.action +
                           "\n" + c.after + "\n";
      HostRun run = root.run(script);
      EXPECT_EQ(run.status, 0) << run.err << run.out;
      EXPECT_EQ(eventsOf(run.out, c.action), cancelled ? c.cancelledEvents : c.events) << run.out;
      if (!c.effect.empty()) {
        EXPECT_EQ(run.out.find(c.effect) != std::string::npos, !cancelled) << run.out;
      }
    }
  }
}

// The arguments of the notifications: the document, the tag and the new element
// (52, 53), the attribute's name and its element (62); `notify` sends a real
// document and the element a path names.
TEST(Host, UserNotificationsCarryTheDocumentAndTheElement) {
  EditingRoot root;
  HostRun run = root.run(
      "open C:\\Docs\\text.fm\nselect after /Chapter/Title\ninsert Section\nselect element "
      "/Chapter/Section[2]\n"
      "attribute Id s2\nnotify 53 doc /Chapter/Section[2] Section\nnotify 53 7\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  std::smatch doc, made, old, sent;
  ASSERT_TRUE(
      std::regex_search(run.out, doc, std::regex("notify: 2 FA_Note_PostOpenDoc doc ([1-9][0-9]*) ")));
  const std::string d = doc[1];
  EXPECT_TRUE(run.has("notify: 52 FA_Note_PreInsertElement doc " + d + " \"Section\" 0"));
  EXPECT_TRUE(run.has("notify: 45 FA_Note_PostMouseCommand doc " + d + " \"\" 0"));
  ASSERT_TRUE(std::regex_search(
      run.out, made,
      std::regex("notify: 53 FA_Note_PostInsertElement doc " + d + " \"Section\" ([1-9][0-9]*)\n")));
  ASSERT_TRUE(std::regex_search(
      run.out, old, std::regex("notify: 62 FA_Note_PreSetAttrValue doc " + d + " \"Id\" ([1-9][0-9]*)\n")));
  ASSERT_TRUE(std::regex_search(
      run.out, sent,
      std::regex(
          "script: notify 53 doc /Chapter/Section\\[2\\] Section\nnotify: 53 FA_Note_PostInsertElement "
          "doc " +
          d + " \"Section\" ([1-9][0-9]*)\n")));
  // The new element is the first Section; the second is the one that was there.
  EXPECT_NE(made[1].str(), old[1].str());
  EXPECT_EQ(sent[1].str(), old[1].str());
  EXPECT_TRUE(run.has("notify: 53 FA_Note_PostInsertElement doc 0 \"\" 7"));
}

// Typing replaces what is selected and the insertion point follows the text, in
// structured and in unstructured documents; select all takes everything but the root.
TEST(Host, TypingFollowsTheInsertionPoint) {
  EditingRoot root;
  HostRun run = root.run(
      "open C:\\Docs\\plain.fm\nfunction 807\ntype Hel\ntype lo\nsave-as text C:\\Docs\\plain.txt\n"
      "open C:\\Docs\\text.fm\nselect text /Chapter/Title 0 7\ntype Now\ntype !\ntree\nfunction 807\n"
      "type All\ntype .\ntree\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(readFile(root.work / "C" / "Docs" / "plain.txt"), "Hello\r\n");
  EXPECT_NE(run.out.find("tree:     \"Now! started\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("tree: Chapter Numbered=\"yes\"\ntree:   \"All.\"\nend: ok"), std::string::npos)
      << run.out;
}

// A user action that cannot be done ends the run with the reason and its line.
TEST(Host, UserActionsThatCannotBeDoneFailTheirLine) {
  struct {
    std::string line, message;
  } cases[] = {
      {"select element /Chapter/Section/Nope", "no element /Chapter/Section/Nope"},
      {"select element Chapter/Title", "an element path starts at the root"},
      {"select element /Chapter/Para[0]", "\"Para[0]\" is no step of an element path"},
      {"select before /Chapter", "the root element has no place before or after it"},
      {"select text /Chapter/Title 3 99", "the element's text has no characters 3 to 99"},
      {"select cells /Chapter/Title 0 0 0 0", "the element Title is no table"},
      {"select cells /Chapter/Table 0 5 0 0", "the table has no such rows and columns"},
      {"select components nothing.fm", "no book is active"},
      {"insert Nope", "the document defines no element Nope"},
      {"wrap Emph", "nothing is selected to wrap"},
      {"select element /Chapter\ntype Lost", "the root element cannot be typed over"},
      {"save-as word C:\\Docs\\x.doc", "save-as wants a type"},
      {"function 0", "function wants a host function code"},
      {"select element /Chapter/Para\nattribute Colour red",
       "the element Para declares no attribute Colour (its attributes: none)"},
      {"open C:\\Books\\Sample\\intro.fm\nselect element /Chapter\nattribute Status Bogus",
       "attribute Status of the element Chapter is one of Draft, Review, Final, not \"Bogus\""},
      {"save C:\\Nowhere\\x.fm", "the save failed: the folder does not exist"},
      {"save-as xml C:\\Nowhere\\x.xml", "the save failed: the folder does not exist"},
  };
  EditingRoot root;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    HostRun run = root.run("open C:\\Docs\\text.fm\n" + c.line + "\necho not reached\n");
    EXPECT_EQ(run.status, 2) << run.out;
    int line = 2 + static_cast<int>(std::count(c.line.begin(), c.line.end(), '\n'));
    EXPECT_NE(run.err.find("script line " + std::to_string(line) + ": " + c.message), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("clear:"), std::string::npos);  // nothing was deleted first
    EXPECT_EQ(run.out.find("attribute: "), std::string::npos);
    EXPECT_FALSE(run.has("echo: not reached"));
  }
}

// A script's paths follow Windows' rules for names, in Windows' order: a save
// under "copy.fm.." saves copy.fm, ".." takes out the name before it first (a
// device's too), and a save under a device's name fails its line with the
// reason. A NUL in a path makes it malformed; control bytes show escaped.
TEST(Host, SavesFollowWindowsRulesForNames) {
  EditingRoot root;
  HostRun run = root.run(
      "echo x\x01y\nopen C:\\Docs\\text.fm\nsave C:\\Docs\\copy.fm..\nsave C:\\aux\\..\\Docs\\up.fm\n"
      "save C:\\Docs\\...\\..\\dots.fm\nsave C:\\Docs\\nul.fm\n");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_TRUE(run.has("script: echo x\\x01y")) << run.out;  // a script line's control bytes escaped
  EXPECT_TRUE(run.has("save: C:\\Docs\\text.fm -> C:\\Docs\\copy.fm type 0")) << run.out;
  EXPECT_TRUE(run.has("save: C:\\Docs\\copy.fm -> C:\\Docs\\up.fm type 0")) << run.out;
  EXPECT_TRUE(run.has("save: C:\\Docs\\up.fm -> C:\\Docs\\dots.fm type 0")) << run.out;
  const std::string why = "nul.fm names the device NUL on Windows, not a file";
  EXPECT_TRUE(run.has("save-failed: C:\\Docs\\nul.fm: " + why)) << run.out;
  EXPECT_NE(run.err.find("script line 6: the save failed: " + why), std::string::npos) << run.err;
  // The names as they are on disk (on Windows a test by name would drop the dots too).
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(root.work / "C" / "Docs"))
    names.insert(e.path().filename().string());
  for (const char *name : {"copy.fm", "up.fm", "dots.fm"}) EXPECT_EQ(names.count(name), 1u) << name;
  for (const char *name : {"copy.fm..", "copy.fm.", "nul.fm"}) EXPECT_EQ(names.count(name), 0u) << name;

  run = root.run(std::string("open C:\\Docs\\text.fm") + '\0' + "garbage\n");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_FALSE(run.has("open: C:\\Docs\\text.fm")) << run.out;
  EXPECT_NE((run.out + run.err).find("C:\\Docs\\text.fm\\x00garbage"), std::string::npos)
      << run.out << run.err;
}

// The attribute action takes what FrameMaker's attribute dialog takes: a number
// attribute a number of its kind within its range, nothing for a read-only one.
// A value refused ends the run at its line, naming the element and what the
// attribute takes; the element keeps its value.
TEST(Host, AttributeValuesAreThoseTheAttributeDialogTakes) {
  EditingRoot root;
  std::ofstream(root.dir / "C" / "Docs" / "numbers.fm", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<fm-document version=\"1\">\n<element-definitions>\n"
         "<element-definition name=\"Step\" type=\"1\">\n"
         "<attribute name=\"Level\" type=\"3\" min=\"1\" max=\"5\"/>\n"
         "<attribute name=\"Count\" type=\"3\"/>\n<attribute name=\"Upto\" type=\"4\" max=\"10\"/>\n"
         "<attribute name=\"Ratio\" type=\"5\"/>\n<attribute name=\"Scale\" type=\"6\" min=\"0.5\"/>\n"
         "<attribute name=\"Id\" type=\"7\" read-only=\"1\"/>\n"
         "</element-definition>\n</element-definitions>\n<flow name=\"A\" main=\"yes\">\n"
         "<element tag=\"Step\"><attribute name=\"Id\"><value>s1</value></attribute>"
         "<attribute name=\"Level\"><value>2</value></attribute></element>\n</flow>\n</fm-document>\n";
  struct {
    std::string attribute;
    std::string refusal;  // "" when the value is taken
  } cases[] = {
      {"Level 1", ""},
      {"Level 5", ""},
      {"Level abc", "attribute Level of the element Step is a whole number from 1 to 5, not \"abc\""},
      {"Level 99", "attribute Level of the element Step is a whole number from 1 to 5, not \"99\""},
      {"Level -3", "attribute Level of the element Step is a whole number from 1 to 5, not \"-3\""},
      {"Level 2.0", "attribute Level of the element Step is a whole number from 1 to 5, not \"2.0\""},
      {"Count -2147483648", ""},
      {"Count 2147483648", "attribute Count of the element Step is a whole number, not \"2147483648\""},
      {"Upto 11", "attribute Upto of the element Step is a whole number up to 10, not \"11\""},
      {"Ratio 2.5e3", ""},
      {"Ratio notanumber", "attribute Ratio of the element Step is a finite number, not \"notanumber\""},
      {"Ratio 1e999", "attribute Ratio of the element Step is a finite number, not \"1e999\""},
      {"Ratio inf", "attribute Ratio of the element Step is a finite number, not \"inf\""},
      // Too small for a double: the nearest it holds (0), as strtod reads it.
      {"Ratio 1e-400", ""},
      {"Scale -1e-400", "attribute Scale of the element Step is a finite number from 0.5, not \"-1e-400\""},
      {"Scale 0.25", "attribute Scale of the element Step is a finite number from 0.5, not \"0.25\""},
      {"Id s2", "attribute Id of the element Step is read-only"},
      {"Id", "attribute Id of the element Step is read-only"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.attribute);
    HostRun run =
        root.run("open C:\\Docs\\numbers.fm\nselect element /Step\nattribute " + c.attribute + "\ntree\n");
    if (c.refusal.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("attribute: Step "), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find("script line 3: " + c.refusal), std::string::npos) << run.err;
    EXPECT_TRUE(run.has("error: script line 3: " + c.refusal)) << run.out;
    EXPECT_EQ(run.out.find("attribute: "), std::string::npos);
    EXPECT_EQ(run.out.find(" FA_Note_PreSetAttrValue doc "), std::string::npos) << run.out;
  }
}

#ifndef _WIN32  // a pipe that is never read, and SIGKILL
// The transcript file fills as the run goes: a run stopped half-way (here held
// by a full standard output, then killed) leaves what it printed so far.
TEST(Host, ATranscriptFileHoldsWhatAKilledRunPrinted) {
  fs::path dir = fs::temp_directory_path() / ("hb_e2e_killed_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "root");
  std::string script = "echo first\n";
  for (int i = 0; i < 4000; ++i) script += "echo " + std::string(100, 'x') + "\n";
  std::ofstream(dir / "script.txt", std::ios::binary) << script;
  const std::string file = (dir / "transcript.txt").string();
  std::vector<std::string> argvText;
  if (*HB_HOST_EMULATOR) argvText.push_back(HB_HOST_EMULATOR);
  for (const std::string &a :
       {std::string(HB_HOST_PATH), std::string("--root"), (dir / "root").string(),
        std::string("--transcript"), file, mainDeliverable(), (dir / "script.txt").string()})
    argvText.push_back(a);
  std::vector<char *> argv;
  for (auto &a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  ASSERT_EQ(pipe(out), 0);  // never read: the run stops when it is full
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string written;
  for (int wait = 0; wait < 300 && written.find("echo: first\n") == std::string::npos; ++wait) {
    usleep(100 * 1000);
    written = readFile(file);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  written = readFile(file);
  EXPECT_NE(written.find("load: HB_BrambleKit_"), std::string::npos) << written;
  EXPECT_NE(written.find("echo: first\n"), std::string::npos) << written.substr(0, 2000);
  EXPECT_EQ(written.find("end: "), std::string::npos);
  fs::remove_all(dir);
}

// An output that cannot be written (here /dev/full, a disk that is always full,
// or a standard output that is closed) is told on standard error and ends the
// run with status 2; the other output still gets every line once, past the size
// of one buffer, to its end: line.
TEST(Host, AnOutputThatCannotBeWrittenIsToldAndTheOtherGoesOnWhole) {
  fs::path dir = fs::temp_directory_path() / ("hb_e2e_full_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int lines = 300;  // some 30 KB of transcript
  std::string script;
  for (int i = 0; i < lines; ++i) script += "echo " + std::to_string(i) + " " + std::string(100, 'x') + "\n";
  const std::string file = (dir / "transcript.txt").string();
  struct {
    std::string transcript, stdoutTo;  // the transcript file and where standard output goes
    std::string told;                  // on standard error
  } cases[] = {
      {"/dev/full", "", "cannot write the transcript to /dev/full: " + std::string(std::strerror(ENOSPC))},
      {file, "/dev/full", "cannot write the standard output: " + std::string(std::strerror(ENOSPC))},
      {file, kClosed, "cannot write the standard output: " + std::string(std::strerror(EBADF))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.told);
    fs::remove(file);  // each run makes it
    HostRun run =
        runHost({"--transcript", c.transcript, mainDeliverable()}, &script, 0, ScriptBy::File, c.stdoutTo);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("bramble-host: " + c.told + "\n"), std::string::npos) << run.err;
    const std::string whole = c.stdoutTo.empty() ? run.out : readFile(file);
    EXPECT_NE(whole.find("load: HB_BrambleKit_"), std::string::npos) << whole.substr(0, 2000);
    // Each line once, in its turn.
    size_t at = 0;
    for (int i = 0; i < lines; ++i) {
      const std::string line = "\necho: " + std::to_string(i) + " " + std::string(100, 'x') + "\n";
      at = whole.find(line, at);
      ASSERT_NE(at, std::string::npos) << i;
      ASSERT_EQ(whole.find(line, at + 1), std::string::npos) << i;
    }
    EXPECT_TRUE(whole.ends_with("\nend: ok\n"))
        << whole.substr(whole.size() - std::min<size_t>(whole.size(), 300));
  }
  fs::remove_all(dir);
}
// A run larger than the memory it is given: a transcript that would not fit
// goes out line by line and the run ends whole; what the run itself must hold
// and does not fit (a chapter of many paragraphs) ends it at that line, told,
// with status 2 and the transcript's end: line.
TEST(Host, ARunLargerThanMemoryGoesOnOrEndsWithAClearMessage) {
  if (!kMemoryLimitsHold) GTEST_SKIP() << "a limit on memory does not hold in this build";
  fs::path root = fs::temp_directory_path() / ("hb_e2e_memory_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "C" / "X");
  std::string chapter = readFile(fs::path(HB_EXAMPLES_DIR) / "root" / "C" / "Books" / "Sample" / "intro.fm");
  size_t end = chapter.find("    </element>\n  </flow>");
  ASSERT_NE(end, std::string::npos);
  const std::string para = "      <element tag=\"Para\"><text>p</text></element>\n";
  std::string paras;
  for (int i = 0; i < 50'000; ++i) paras += para;
  chapter.insert(end, paras);
  std::ofstream(root / "C" / "X" / "big.fm", std::ios::binary) << chapter;
  const int lines = 1250;  // some 10 MB of script, twice that of transcript
  const std::string text(8000, 'x');
  std::string echoes;
  for (int i = 0; i < lines; ++i) echoes += "echo " + std::to_string(i) + " " + text + "\n";
  struct {
    std::string script;
    int status;
    std::string told;  // on standard error, "" for nothing
    std::string end;
  } cases[] = {
      {echoes, 0, "", "\nend: ok\n"},
      {"echo start\nopen C:\\X\\big.fm\n", 2, "bramble-host: script line 2: the run ran out of memory\n",
       "\nerror: script line 2: the run ran out of memory\nend: failed\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script.substr(0, 20));
    HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &c.script, 0, ScriptBy::File, "", "",
                          32u << 20);
    EXPECT_EQ(run.status, c.status) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err, c.told);
    EXPECT_TRUE(run.out.ends_with(c.end))
        << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 100));
    size_t at = 0;  // each line in its turn
    for (int i = 0; c.status == 0 && i < lines; ++i) {
      at = run.out.find("\necho: " + std::to_string(i) + " " + text + "\n", at);
      ASSERT_NE(at, std::string::npos) << i;
    }
  }
  fs::remove_all(root);
}
#endif

TEST(Host, HelpDocumentsTheOptions) {
  HostRun run = runHost({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char *option : {"--host-version", "--plugin-dir", "--root", "--env", "--clock", "--version"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// "--option=value" is the option with that value, as the next argument gives it.
TEST(Host, OptionsTakeAValueAfterAnEqualsSign) {
  std::string script = "echo hi\n";
  HostRun run = runHost({"--host-version=16.2", "--env=USERNAME=eve", mainDeliverable()}, &script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.has("host: FrameMaker 16.2")) << run.out;
}

// --version names the host's version and, for a deliverable, its release; it
// plays nothing.
TEST(Host, VersionNamesTheHostAndTheDeliverablesRelease) {
  HostRun bare = runHost({"--version"});
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(bare.out, "bramble-host 1.0\n");
  HostRun run = runHost({"--version", mainDeliverable()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "bramble-host 1.0\nHB_BrambleKit_" + kMainRelease.name + " (client library of release " +
                         std::to_string(kMainRelease.hostVersion) + ")\n");
  HostRun missing = runHost({"--version", "/no/such/HB_BrambleKit_FM2022.so"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot load /no/such/HB_BrambleKit_FM2022.so"), std::string::npos)
      << missing.err;
}

// A deliverable that does not load leaves the root as it was: nothing is
// installed for it.
TEST(Host, AFailedLoadInstallsNothing) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_noload_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  for (const std::string &library :
       {std::string("/no/such/HB_BrambleKit_FM2022.so"), std::string(HB_EXAMPLES_DIR) + "/demo.script"}) {
    SCOPED_TRACE(library);
    HostRun run = runHost({"--root", root.string(), library});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot load " + library), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(root));
  }
  fs::remove_all(root);
}

// A chapter for the insertion road: Section declares a required Id and the
// attributes the delivered rules fill, Note only an optional one, and Ref is a
// cross-reference (type 3).
const char kRoadChapter[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="Chapter" type="1" />
    <element-definition name="Section" type="1">
      <attribute name="Id" type="7" required="yes" />
      <attribute name="Created" type="1" />
      <attribute name="Status" type="1" />
    </element-definition>
    <element-definition name="Note" type="1">
      <attribute name="Status" type="1" />
    </element-definition>
    <element-definition name="Ref" type="3">
      <attribute name="Status" type="1" />
    </element-definition>
  </element-definitions>
  <flow name="A" main="yes">
    <element tag="Chapter"><element tag="Note"><text>Keep these words</text></element></element>
  </flow>
</fm-document>
)";

// The insertion road as the user plays it: the modal editor opens for a new
// element as the editor mode and the (case-sensitive) tag list say, never for a
// cross-reference, and in place of FrameMaker's own dialog; Pathloom hears of
// every new element.
TEST(Host, TheEditorOpensOnInsertAsTheModeSays) {
  struct {
    const char *mode, *listed, *tag;
    bool editor;
  } cases[] = {
      {"1", "", "Section", true},
      {"2", "Section", "Section", true},
      {"2", "section", "Section", false},
      {"3", "Section", "Section", false},
      {"3", "Note", "Section", true},
      {"4", "", "Section", true},
      {"4", "", "Note", false},
      {"5", "", "Section", false},
      {"1", "", "Ref", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + " listed " + c.listed + " tag " + c.tag);
    std::string listed = *c.listed ? std::string("<value>") + c.listed + "</value>" : "";
    SettingsRoot r("road", {{"Setting4", "<value>True</value>"},
                            {"Setting5", std::string("<value>") + c.mode + "</value>"},
                            {"Setting6", listed}});
    std::ofstream(r.root / "C" / "road.fm", std::ios::binary) << kRoadChapter;
    HostRun run = r.run(std::string("client Pathloom\nopen C:\\road.fm\nselect after /Chapter/Note\n") +
                        (c.editor ? "dialog bk_CustomAttrEditor click 14\n" : "") + "insert " + c.tag + "\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(run.has("dialog-open: bk_CustomAttrEditor as 5 modal"), c.editor) << run.out;
    // FrameMaker's own dialog only where the plug-in leaves the host's option alone.
    EXPECT_EQ(run.has(std::string("attribute-dialog: ") + c.tag), std::string(c.mode) == "5");
    EXPECT_TRUE(run.has("client-call: Pathloom \"BKMessage_InsertedElement\" -> 0")) << run.out;
    EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.out;
  }
}

// Cancel in the editor after a wrap unwraps the new element again, the words
// staying in place; Edit Attributes shows the plug-in's editor in place of
// FrameMaker's dialog while it is on, and FrameMaker's own dialog while it is off.
TEST(Host, WrapCancelAndEditAttributesWithTheEditorOnAndOff) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "editor on" : "editor off");
    SettingsRoot r("wrapcancel", {{"Setting4", editor ? "<value>True</value>" : "<value>False</value>"},
                                  {"Setting5", "<value>1</value>"}});
    std::ofstream(r.root / "C" / "road.fm", std::ios::binary) << kRoadChapter;
    std::string cancel = editor ? "dialog bk_CustomAttrEditor click 15\n" : "";
    HostRun run = r.run("open C:\\road.fm\nselect text /Chapter/Note 0 4\n" + cancel + "wrap Section\n" +
                        "select element /Chapter/Note\n" + cancel + "function 3917\ntree\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.out;
    EXPECT_EQ(run.has("attribute-dialog: Note"), !editor) << run.out;
    EXPECT_EQ(run.has("function-cancelled: 3917"), editor) << run.out;
    // Cancelled, the wrap is undone; without the editor FrameMaker's dialog kept it.
    EXPECT_EQ(run.has("tree:     Section"), !editor) << run.out;
    EXPECT_NE(run.out.find("Keep"), std::string::npos);
  }
}

}  // namespace

// Split Paragraphs and the test command from a script on the deliverable:
// every paragraph of a section becomes a section, a section holding a figure
// keeps it, and the saved document holds every word and the figure.
TEST(Host, SmallDocumentCommandsFromAScript) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_smallcmds_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "C" / "Docs");
  fs::copy_file(std::string(HB_FIXTURES_DIR) + "/smalltools.fm", root / "C" / "Docs" / "tools.fm");
  const std::string script =
      "open C:\\Docs\\tools.fm\n"
      "select element /Chapter/Section\nalert no\ncommand hbbk_SplitParas\n"
      "select element /Chapter/Section[3]\nalert no\ncommand hbbk_SplitParas\n"
      "select element /Chapter/Body[2]\ncommand hbbk_Test\n"
      "save\ntree\n";
  HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("tree: Chapter\n"
                         "tree:   Section\ntree:     \"First\"\n"
                         "tree:   Section\ntree:     \"Third one\"\n"
                         "tree:   Section\ntree:     \"Look  here\"\n"
                         "tree:   Section\ntree:     Para\ntree:       Figure\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\\n\\nDone.\" -> OK"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the original element was kept.\" -> OK"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("hb_SELECT_ELEMENT!"), std::string::npos) << run.out;
  std::string saved = readFile(root / "C" / "Docs" / "tools.fm");
  EXPECT_NE(saved.find("C:\\Art\\keep.png"), std::string::npos);
  fs::remove_all(root);
}

// The reference documents the host's transcript: every kind of line the host
// or its stand-in records has its row in the table of docs/host.md.
TEST(HostReference, EveryKindOfTranscriptLineIsDocumented) {
  const fs::path source = HB_SOURCE_DIR;
  std::string doc = readFile(source / "docs" / "host.md");
  doc = doc.substr(doc.find("## The transcript"));
  std::set<std::string> documented;
  std::istringstream rows(doc);
  const std::regex quoted("`([a-z-]+)`");
  for (std::string row; std::getline(rows, row);) {
    if (row.rfind("| `", 0) != 0) continue;
    std::string first = row.substr(0, row.find(" |", 2));
    for (std::sregex_iterator it(first.begin(), first.end(), quoted), end; it != end; ++it)
      documented.insert((*it)[1]);
  }
  // Kinds given to record() itself, and to the two routines that pass theirs on
  // (the answers to prompts and choosers, copies and cuts).
  const std::regex recorded(R"re((?:record\(|takeTextAnswer\([^,]+,|copyOrCut\([^"]*)\s*"([a-z-]+)")re");
  std::set<std::string> kinds;
  for (const char *folder : {"fdk/src", "host"})
    for (const auto &file : fs::recursive_directory_iterator(source / folder)) {
      if (file.path().extension() != ".cpp") continue;
      std::string text = readFile(file.path());
      for (std::sregex_iterator it(text.begin(), text.end(), recorded), end; it != end; ++it)
        kinds.insert((*it)[1]);
    }
  for (const char *kind : {"install", "prompt", "choose", "copy", "cut"})  // the scan finds each form
    EXPECT_TRUE(kinds.count(kind)) << kind;
  for (const std::string &kind : kinds)
    EXPECT_TRUE(documented.count(kind)) << kind << " is not in docs/host.md";
}

// docs/commands.md has a row for every row of the plug-in's command table: its
// number and its tag ("—" for the numbers no release defines).
TEST(HostReference, EveryCommandOfTheTableIsDocumented) {
  const fs::path source = HB_SOURCE_DIR;
  std::map<std::string, std::string> numbers;  // BK_CMD_... -> its number
  std::string header = readFile(source / "plugin" / "shell" / "bk_commands.h");
  const std::regex value(R"((BK_CMD_[A-Z0-9_]+) = ([0-9]+))");
  for (std::sregex_iterator it(header.begin(), header.end(), value), end; it != end; ++it)
    numbers[(*it)[1]] = (*it)[2];
  std::string table = readFile(source / "plugin" / "shell" / "bk_commands.cpp");
  table = table.substr(table.find("kCommands[] = {"));
  const std::regex row(R"(\{(BK_CMD_[A-Z0-9_]+),\s*(nullptr|"[^"]*"))");
  const std::string doc = readFile(source / "docs" / "commands.md");
  std::set<std::string> seen;
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
    std::string name = (*it)[1], tag = (*it)[2];
    ASSERT_TRUE(numbers.count(name)) << name;
    std::string line = "| " + numbers[name] + " | " +
                       (tag == "nullptr" ? std::string("—") : "`" + tag.substr(1, tag.size() - 2) + "`") +
                       " |";
    SCOPED_TRACE(line);
    seen.insert(name);
    EXPECT_NE(doc.find("\n" + line), std::string::npos);
  }
  for (const char *name :
       {"BK_CMD_TEST", "BK_CMD_LISTIZE", "BK_CMD_COPY_GRAPHIC_VARIANTS"})  // the scan reads the table
    EXPECT_TRUE(seen.count(name)) << name;
}

// The first script of one's own in docs/host.md runs as it says: the new
// paragraph, the attribute and the command's rulings are in the chapter opened again.
TEST(Host, TheExampleEditScriptSavesWhatItDid) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_edit_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
  HostRun run =
      runHost({"--root", root.string(), mainDeliverable(), std::string(HB_EXAMPLES_DIR) + "/edit.script"});
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  std::string reopened = run.out.substr(run.out.rfind("script: open "));
  EXPECT_NE(reopened.find("tree: Chapter Id=\"tables\" Status=\"Review\""), std::string::npos) << reopened;
  EXPECT_NE(reopened.find("tree:     \"Each table below lists what the plug-in offers.\""), std::string::npos)
      << reopened;
  EXPECT_NE(run.out.find("Tables processed: 1"), std::string::npos) << run.out;
  // The ruling the command gave shows in the saved chapter; Pathloom, there from
  // the start, hears of the new paragraph.
  EXPECT_NE(reopened.find("rulings: table 1 (Normal_Title) row 3 bottom: KestrelBottomRow, KestrelBottomRow"),
            std::string::npos)
      << reopened;
  EXPECT_TRUE(run.has("client-call: Pathloom \"BKMessage_InsertedElement\" -> 0")) << run.out;
  fs::remove_all(root);
}

// Expand and collapse from the window of a book that lists intro.fm twice:
// each selected chapter is processed once and the command returns, whichever
// of intro.fm's entries the selection holds.
TEST(Host, BookModeOverAChapterListedTwiceEnds) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_dup_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
  std::ofstream(root / "C" / "Books" / "Sample" / "dup.book", std::ios::binary)
      << "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"intro.fm\"/>"
         "<component type=\"file\" path=\"tables.fm\"/><component type=\"file\" "
         "path=\"intro.fm\"/></fm-book>";
  struct {
    const char *selected;
    int intro, tables;
  } cases[] = {{"intro.fm", 1, 0}, {"intro.fm|tables.fm", 1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.selected);
    const std::string script = std::string(
                                   "open C:\\Books\\Sample\\intro.fm\n"
                                   "open C:\\Books\\Sample\\tables.fm\n"
                                   "open C:\\Books\\Sample\\dup.book\n"
                                   "activate C:\\Books\\Sample\\dup.book\n"
                                   "select components ") +
                               c.selected + "\ncommand hbbk_CollapseWholeTree\necho returned\n";
    HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &script);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(run.has("echo: returned")) << run.out;
    EXPECT_TRUE(run.has("end: ok")) << run.out;
    auto count = [&](const std::string &text) {
      int n = 0;
      for (size_t at = run.out.find(text); at != std::string::npos; at = run.out.find(text, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("Currently processing: intro.fm"), c.intro) << run.out;
    EXPECT_EQ(count("Currently processing: tables.fm"), c.tables) << run.out;
  }
  fs::remove_all(root);
}

#ifndef _WIN32  // symbolic and hard links (a privilege on Windows)
// A client's ProcessBook over a book that lists itself through a folder link
// or a hard link is refused: answered 0, the user's book and edited chapter
// left open, nothing opened or closed.
TEST(Host, ProcessBookRefusesABookListingItselfUnderAnotherName) {
  fs::path root = fs::temp_directory_path() / ("hb_e2e_self_" + std::to_string(getpid()));
  const std::string script =
      "call SetParm---pb_open_closed_files---1\ncall SetParm---pb_close_opened_files---1\n"
      "call SetParm---pb_save_files---0\ncall SetParm---pb_do_book_update---1\nopen C:\\X\\d.fm\n"
      "select text /Chapter/Para 0\ntype X\nopen C:\\X\\self.book\ncall ProcessBook\n";
  for (const char *listed : {"loop\\self.book", "hard.book"}) {
    SCOPED_TRACE(listed);
    fs::remove_all(root);
    fs::copy(std::string(HB_EXAMPLES_DIR) + "/root", root, fs::copy_options::recursive);
    fs::path x = root / "C" / "X";
    fs::create_directories(x);
    for (const char *name : {"d.fm", "n.fm"})
      fs::copy_file(root / "C" / "Books" / "Sample" / "intro.fm", x / name);
    fs::create_directory_symlink(".", x / "loop");
    std::ofstream(x / "self.book", std::ios::binary)
        << "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"d.fm\"/>"
        << "<component type=\"file\" path=\"" << listed
        << "\"/><component type=\"file\" path=\"n.fm\"/></fm-book>";
    fs::create_hard_link(x / "self.book", x / "hard.book");
    HostRun run = runHost({"--root", root.string(), mainDeliverable()}, &script);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    size_t call = run.out.find("FA_Note_ClientCall doc 0 \"ProcessBook\"");
    ASSERT_NE(call, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("notify-answer: ", call), run.out.find("notify-answer: 0\n", call)) << run.out;
    for (const char *line : {"close:", "open-failed:", "save:"})
      EXPECT_EQ(run.out.find(line, call), std::string::npos) << line << "\n" << run.out;
    EXPECT_TRUE(run.has("end: ok")) << run.out;
  }
  fs::remove_all(root);
}
#endif
