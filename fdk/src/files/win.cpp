// Stand-ins for the Windows and C-runtime calls the plug-in makes: file tests and
// copies over the run's file system, the run's environment, clock and random
// numbers, Beep, and program starts. No command interpreter is ever involved: a
// program starts from an argument list, and only when the run allows it.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk/fdk_win.h>

#include "files.h"
#include "platform.h"
#include "state.h"

namespace fs = std::filesystem;
using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::state;

namespace {

std::optional<fdk::files::WinPath> parsePath(const char *path) {
  return path ? fdk::files::parse(path) : std::nullopt;
}

// A text in quotes for the transcript, with its own quotes escaped so that
// arguments stay apart.
std::string inQuotes(const std::string &s) {
  std::string out = "\"";
  for (char c : escape(s)) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out + "\"";
}

// Record a program start and, when the run allows it, make it. Returns the
// program's exit status (-1: it could not start); a start the run only records
// answers the run's exit status for programs, which the transcript shows when
// the caller waits for it (`waited`).
int startProgram(const std::string &program, const std::vector<std::string> &args,
                 const std::optional<fdk::files::WinPath> &path, bool waited = false) {
  std::string line = inQuotes(program);
  for (const auto &a : args) line += " " + inQuotes(a);
  state().processStarts.push_back(line);
  auto host = state().runProcesses && path ? fdk::files::toHost(*path) : std::nullopt;
  if (host) {
    // Run for real: the Windows path mapped onto the host, the arguments
    // passed as they are.
    int rc = fdk::platform::runProgram(*host, args);
    transcript().record("process", line + " -> exit " + std::to_string(rc));
    return rc;
  }
  int status = state().programExitStatus;
  transcript().record("process", line + " (not run)" + (waited ? " -> exit " + std::to_string(status) : ""));
  return status;
}

// The Windows error code for a failed file call's errno.
DWORD errorOf(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT  // (Windows has no disk quotas)
    case EDQUOT:
#endif
      return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    default:
      return ERROR_WRITE_FAULT;
  }
}

// Copy the host file `from` over `to` whole (fdk::files::copyWhole). Returns
// 0, or the Windows error code.
DWORD copyWhole(const fs::path &from, const fs::path &to) {
  bool reading = false;
  int error = fdk::files::copyWhole(from, to, &reading);
  if (!error) return 0;
  if (!reading) return errorOf(error);
  return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
}

// Fail a Windows call with `error` (GetLastError) and FALSE.
BOOL failWith(DWORD error) {
  state().lastError = error;
  return 0;
}

// Check a program start's program (an existing file of the run's file system)
// and copy its arguments. OUT: the program's path and the arguments. Returns 0,
// or the failure (FE_BadParameter without a program, FE_NotFound when there is
// no such file, recorded) with FA_errno set.
IntT programToRun(ConStringT program, const F_StringsT *arguments, std::optional<fdk::files::WinPath> *path,
                  std::vector<std::string> *args) {
  std::string target = program ? program : "";
  if (target.empty()) {
    transcript().record("process", "\"\" failed: no program");  // every attempt shows
    return fdk::model::fail<IntT>(FE_BadParameter, FE_BadParameter);
  }
  *path = parsePath(target.c_str());
  if (!*path || !fdk::files::isFile(**path)) {
    transcript().record("process", inQuotes(target) + " failed: not found");
    return fdk::model::fail<IntT>(FE_NotFound, FE_NotFound);
  }
  for (UIntT i = 0; arguments && arguments->val && i < arguments->len; ++i)
    args->emplace_back(arguments->val[i] ? arguments->val[i] : "");
  return 0;
}

// Return `text` with its ASCII letters in lower case.
std::string lowerText(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Return the extension of the file a path or name ends in, in lower case with
// its dot (".png"); "" when its name has none.
std::string lowerExtension(const std::string &path) {
  size_t start = path.find_last_of("\\/:");
  std::string name = start == std::string::npos ? path : path.substr(start + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : lowerText(name.substr(dot));
}

// Return true when the shell starts a file of this name as a program: a name
// with a program's extension, or a bare name without one ("explorer"), which
// Windows finds on its search path. Any other file is a document.
bool isProgramName(const std::string &target) {
  std::string ext = lowerExtension(target);
  return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd" ||
         (ext.empty() && target.find_first_of("\\/:") == std::string::npos);
}

// Open a document as the shell does: start the program associated with its
// extension, with the document as its one argument. The document itself is
// never started. Returns ShellExecuteA's result: 42 when the start was made, 31
// (no association) or 2 (the associated program is not found) when not.
intptr_t openDocument(const std::string &how, const fdk::files::WinPath &document) {
  std::string ext = lowerExtension(document.name());
  auto association = state().associations.find(ext);
  std::string shown = how + " " + inQuotes(document.text());
  if (association == state().associations.end()) {
    transcript().record("shell", shown + " failed: no program is associated with " +
                                     (ext.empty() ? std::string("files without an extension") : ext));
    return 31;
  }
  auto program = fdk::files::parse(association->second);
  if (!program || !fdk::files::isFile(*program)) {
    transcript().record("shell",
                        shown + " failed: its program " + inQuotes(association->second) + " is not found");
    return 2;
  }
  transcript().record("shell", shown + " with " + inQuotes(program->text()));
  startProgram(program->text(), {document.text()}, program);
  return 42;
}

}  // namespace

namespace fdk::host {

void failCopiesAfter(long bytes) { state().copyBytesLeft = bytes; }

void associate(std::string_view extension, std::string program) {
  std::string ext = lowerText(std::string(extension));
  if (ext.empty() || ext[0] != '.') ext.insert(0, 1, '.');
  if (program.empty()) {
    state().associations.erase(ext);
  } else {
    state().associations[ext] = std::move(program);
  }
}

void setRunProcesses(bool run) { state().runProcesses = run; }
void setProgramExitStatus(int status) { state().programExitStatus = status; }
std::vector<std::string> processStarts() { return state().processStarts; }

}  // namespace fdk::host

extern "C" {

FILE *win_fopen(const char *path, const char *mode) {
  auto p = parsePath(path);
  auto host = p ? fdk::files::toHost(*p) : std::nullopt;
  if (!host || !mode || fdk::files::isFolder(*p)) {
    errno = p ? EACCES : ENOENT;
    return nullptr;
  }
  std::string m;
  for (const char *c = mode; *c; ++c)
    if (*c != 't') m += *c;
  if (m.find('b') == std::string::npos) m += 'b';
  if (m[0] != 'r' && m[0] != 'w' && m[0] != 'a') {
    errno = EINVAL;
    return nullptr;
  }
  return fdk::platform::openRegular(*host, m);
}

int win_access(const char *path, int mode) {
  auto p = parsePath(path);
  auto host = p ? fdk::files::toHost(*p) : std::nullopt;
  if (!host) return -1;
  std::error_code ec;
  if (!fs::exists(*host, ec)) return -1;
  if (mode == 0) return 0;
  fs::perms perms = fs::status(*host, ec).permissions();
  bool writable = (perms & fs::perms::owner_write) != fs::perms::none;
  if ((mode & 2) && !writable) return -1;
  return 0;
}

DWORD win_GetFileAttributesA(const char *path) {
  auto p = parsePath(path);
  if (!p) return INVALID_FILE_ATTRIBUTES;
  if (fdk::files::isFolder(*p)) return FILE_ATTRIBUTE_DIRECTORY;
  if (fdk::files::isFile(*p)) return FILE_ATTRIBUTE_ARCHIVE;
  return INVALID_FILE_ATTRIBUTES;
}

BOOL win_CopyFileA(const char *existing, const char *target, BOOL failIfExists) {
  auto from = parsePath(existing), to = parsePath(target);
  if (!from || !to) return failWith(ERROR_INVALID_NAME);
  if (!fdk::files::isFile(*from)) return failWith(ERROR_FILE_NOT_FOUND);
  if (fdk::files::isFolder(*to)) return failWith(ERROR_ACCESS_DENIED);
  if (!fdk::files::isFolder(to->parent())) return failWith(ERROR_PATH_NOT_FOUND);
  if (failIfExists && fdk::files::isFile(*to)) return failWith(ERROR_FILE_EXISTS);
  auto source = fdk::files::toHost(*from), copy = fdk::files::toHost(*to);
  // A name that leads outside the run's root is nothing there.
  if (!source) return failWith(ERROR_FILE_NOT_FOUND);
  if (!copy) return failWith(ERROR_ACCESS_DENIED);
  if (fdk::platform::sameFile(*source, *copy)) return failWith(ERROR_SHARING_VIOLATION);
  // Windows copies onto no read-only file; here one without a write bit is one.
  if (fdk::platform::FileState st; fdk::platform::fileState(*copy, &st) && (st.mode & 0222) == 0)
    return failWith(ERROR_ACCESS_DENIED);
  if (DWORD error = copyWhole(*source, *copy)) return failWith(error);
  state().lastError = 0;
  transcript().record("file-copied", from->text() + " -> " + to->text());
  return 1;
}

DWORD win_GetLastError(void) { return state().lastError; }

BOOL win_GetFileIdentity(const char *path, WIN_FILE_IDENTITY *identity) {
  auto p = parsePath(path);
  auto host = p && identity ? fdk::files::toHost(*p) : std::nullopt;
  std::uint64_t device = 0, index = 0;
  if (!host || !fdk::platform::fileNumber(*host, &device, &index)) return 0;
  identity->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
  identity->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  identity->nFileIndexLow = static_cast<DWORD>(index);
  return 1;
}

BOOL win_SameFile(const char *first, const char *second) {
  WIN_FILE_IDENTITY a{}, b{};
  return win_GetFileIdentity(first, &a) && win_GetFileIdentity(second, &b) &&
                 a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                 a.nFileIndexLow == b.nFileIndexLow
             ? 1
             : 0;
}

time_t win_FileModTime(const char *path) {
  auto p = parsePath(path);
  auto host = p ? fdk::files::toHost(*p) : std::nullopt;
  if (!host || !fdk::files::isFile(*p)) return -1;
  std::error_code ec;
  auto stamp = fs::last_write_time(*host, ec);
  if (ec) return -1;
  auto system = std::chrono::file_clock::to_sys(stamp);
  return std::chrono::system_clock::to_time_t(system);
}

int win_dupenv_s(char **value, size_t *length, const char *name) {
  if (!value) return EINVAL;
  *value = nullptr;
  if (length) *length = 0;
  if (!name) return EINVAL;
  auto v = fdk::host::env(name);
  if (!v) return 0;
  *value = static_cast<char *>(std::malloc(v->size() + 1));
  if (!*value) return ENOMEM;
  std::memcpy(*value, v->c_str(), v->size() + 1);
  if (length) *length = v->size() + 1;
  return 0;
}

time_t win_time(time_t *out) {
  time_t now = fdk::host::now();
  if (state().clock) *state().clock += state().clockStep;
  if (out) *out = now;
  return now;
}

struct tm *win_localtime(const time_t *when, struct tm *out) {
  if (!when || !out) return nullptr;
  return fdk::platform::utcTime(*when, out) ? out : nullptr;
}

// The C runtime's classic generator, so a seed gives the same numbers each run.
int win_rand(void) {
  unsigned int &s = state().randState;
  s = s * 214013u + 2531011u;
  return static_cast<int>((s >> 16) & 0x7FFF);
}

void win_srand(unsigned int seed) { state().randState = seed; }

BOOL win_Beep(DWORD frequency, DWORD duration) {
  transcript().record("beep", std::to_string(frequency) + " Hz " + std::to_string(duration) + " ms");
  return 1;
}

intptr_t win_ShellExecuteA(void *, const char *verb, const char *file, const char *parameters, const char *,
                           int) {
  std::string target = file ? file : "";
  std::string params = parameters ? parameters : "";
  std::string how = verb ? verb : "open";
  if (target.empty()) return 2;  // the file was not found
  // A bare program name is looked up by Windows on its search path; any other
  // target must exist.
  bool program = isProgramName(target);
  bool bare = program && target.find_first_of("\\/:") == std::string::npos;
  auto path = bare ? std::nullopt : parsePath(target.c_str());
  if (!bare && (!path || !fdk::files::isFile(*path))) {
    transcript().record("shell", how + " " + inQuotes(target) + " failed: not found");
    return 2;
  }
  // A document opens with the program associated with it, never by itself.
  if (!program) return openDocument(how, *path);
  transcript().record("shell", how + " " + inQuotes(target) + (params.empty() ? "" : " " + inQuotes(params)));
  std::vector<std::string> args;
  if (!params.empty()) args.push_back(params);
  startProgram(target, args, path);
  return 42;
}

IntT fdk_StartProcess(ConStringT program, const F_StringsT *arguments) {
  std::optional<fdk::files::WinPath> path;
  std::vector<std::string> args;
  if (IntT error = programToRun(program, arguments, &path, &args)) return error;
  startProgram(path->text(), args, path);
  return FE_Success;
}

IntT fdk_RunProcess(ConStringT program, const F_StringsT *arguments, IntT *exitStatus) {
  std::optional<fdk::files::WinPath> path;
  std::vector<std::string> args;
  if (IntT error = programToRun(program, arguments, &path, &args)) return error;
  int status = startProgram(path->text(), args, path, true);
  if (status < 0) return fdk::model::fail<IntT>(FE_SystemError, FE_SystemError);
  if (exitStatus) *exitStatus = status;
  return FE_Success;
}

}  // extern "C"
