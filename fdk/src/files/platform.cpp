// The stand-in's files on Linux (POSIX calls) and on Windows (the Windows API
// and its C runtime's wide calls): each routine of platform.h once per system.
#ifdef _WIN32
#define _CRT_RAND_S  // the C runtime's rand_s, before any header brings stdlib.h
#endif
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
#endif

namespace fs = std::filesystem;

namespace fdk::platform {

#ifdef _WIN32

// Windows' own conversions, which put U+FFFD for what is not UTF-8 (or UTF-16)
// where the C++ library's would throw.
fs::path fromUtf8(std::string_view text) {
  if (text.empty()) return fs::path();
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return fs::path(wide);
}

std::string toUtf8(const fs::path &path) {
  const std::wstring &wide = path.native();
  if (wide.empty()) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                 nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                      nullptr);
  return text;
}

namespace {

// The errno value of a Windows error code, for the callers' messages.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

// Quote one argument of a command line so that the C runtime's parser of the
// started program reads it back as it is: in quotes, a quote escaped with a
// backslash, and the backslashes before a quote (or the closing one) doubled.
std::wstring quoted(const std::wstring &arg) {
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

}  // namespace

// The system's random bits; false when it has none to give.
static bool systemRandom(std::uint64_t &bits) {
  unsigned int high = 0, low = 0;
  if (rand_s(&high) != 0 || rand_s(&low) != 0) return false;
  bits = (static_cast<std::uint64_t>(high) << 32) | low;
  return true;
}

long processId() { return static_cast<long>(GetCurrentProcessId()); }

int createExclusive(const fs::path &path, int mode) {
  // _O_EXCL fails on anything at the name, a link included; the read-only
  // attribute stands for a mode without write bits.
  int permissions = (mode & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, permissions);
}

int openForReading(const fs::path &path) {
  return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long readSome(int fd, char *data, std::size_t size) {
  return _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long writeSome(int fd, const char *data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int closeFile(int fd) { return _close(fd); }

int removeFile(const fs::path &path) { return _wunlink(path.c_str()); }

int holdFile(int, const fs::path &path) {
  // Reading and sharing everything: this process's own handle for writing, its
  // rename and its removal go on, while a sweep, which opens with no sharing
  // at all, is refused as long as this handle is open. The file was made with
  // a handle open, so no sweep can have taken it before.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return -1;
  }
  int hold = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
  if (hold < 0) CloseHandle(h);
  return hold;
}

int removeUnheld(const fs::path &path) {
  // Opened sharing nothing, which fails while any other handle (a writer's, a
  // hold) is open; removed through that handle, so that it is the file looked at.
  HANDLE h = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    errno = error == ERROR_SHARING_VIOLATION ? EBUSY : errnoOf(error);
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool plain = GetFileInformationByHandle(h, &info) &&
                     !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  FILE_DISPOSITION_INFO gone{TRUE};
  const bool removed = plain && SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (removed) return 0;
  errno = plain ? errnoOf(error) : ENODEV;
  return -1;
}

int syncFile(int fd) { return _commit(fd); }

// Windows flushes a folder's entries with the rename (MOVEFILE_WRITE_THROUGH).
void syncFolder(const fs::path &) {}

int replaceWith(const fs::path &from, const fs::path &to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = errnoOf(GetLastError());
  return -1;
}

bool fileState(const fs::path &path, FileState *state) {
  struct _stat64 st {};
  if (_wstat64(path.c_str(), &st) != 0) return false;
  *state = {static_cast<unsigned>(st.st_mode & 0777), 0, 0};
  return true;
}

// A Windows file has no owner the process gives, and a new file is writable
// (the original's read-only attribute has refused the write already).
int keepModeAndOwner(int, const FileState &) { return 0; }

int modeOf(int fd) {
  struct _stat64 st {};
  return _fstat64(fd, &st) == 0 ? static_cast<int>(st.st_mode & 0777) : 0666;
}

int setMode(int fd, int mode) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  FILE_BASIC_INFO basic{};
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
    errno = EBADF;
    return -1;
  }
  DWORD attributes = basic.FileAttributes;
  attributes =
      (mode & 0222) ? attributes & ~DWORD{FILE_ATTRIBUTE_READONLY} : attributes | FILE_ATTRIBUTE_READONLY;
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic)) return 0;
  errno = errnoOf(GetLastError());
  return -1;
}

namespace {

// OUT: what Windows tells of the file or folder at `p` (links followed).
bool information(const fs::path &p, BY_HANDLE_FILE_INFORMATION *info) {
  HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, info) != 0;
  CloseHandle(h);
  return ok;
}

}  // namespace

bool regularFile(const fs::path &path, FileIdentity *file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!information(path, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  // A file time counts 100 ns from 1601; 11644473600 seconds lie between 1601 and 1970.
  const auto written = static_cast<std::int64_t>(
      join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  *file = {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
           static_cast<std::int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
           (written - 116444736000000000) * 100};
  return true;
}

bool fileNumber(const fs::path &path, std::uint64_t *device, std::uint64_t *index) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!information(path, &info)) return false;
  *device = info.dwVolumeSerialNumber;
  *index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

std::FILE *openRegular(const fs::path &host, const std::string &mode) {
  // Windows has no pipes or devices among a folder's files, but a device name
  // (NUL, CON) is one in any folder.
  std::error_code ec;
  if (fs::exists(host, ec) && !fs::is_regular_file(host, ec)) {
    errno = ENODEV;
    return nullptr;
  }
  std::wstring wide(mode.begin(), mode.end());
  if (wide.find(L'N') == std::wstring::npos) wide += L'N';  // not inherited by programs started
  std::FILE *f = _wfopen(host.c_str(), wide.c_str());
  if (f && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
    std::fclose(f);
    errno = ENODEV;
    return nullptr;
  }
  return f;
}

int runProgram(const fs::path &program, const std::vector<std::string> &args) {
  std::wstring line = quoted(program.wstring());
  for (const auto &a : args) line += L" " + quoted(fromUtf8(a).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program is named apart from the command line, so no search and no
  // command interpreter is involved.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
  CloseHandle(process.hProcess);
  return known ? static_cast<int>(status) : -1;
}

bool utcTime(std::time_t when, std::tm *out) { return gmtime_s(out, &when) == 0; }

#else

fs::path fromUtf8(std::string_view text) { return fs::path(std::string(text)); }

std::string toUtf8(const fs::path &path) { return path.native(); }

static bool systemRandom(std::uint64_t &bits) {
  return getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits);
}

long processId() { return static_cast<long>(getpid()); }

int createExclusive(const fs::path &path, int mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int openForReading(const fs::path &path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long readSome(int fd, char *data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long writeSome(int fd, const char *data, std::size_t size) {
  for (;;) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

int closeFile(int fd) { return ::close(fd); }

int removeFile(const fs::path &path) { return ::unlink(path.c_str()); }

int holdFile(int fd, const fs::path &) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) errno = EAGAIN;  // a sweep holds it, and removes it
    return -1;
  }
  // A sweep that locked the file between its making and this lock has removed it.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  if (st.st_nlink == 0) {
    errno = EAGAIN;
    return -1;
  }
  // A second descriptor of the same open file keeps the lock once `fd` is closed.
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int removeUnheld(const fs::path &path) {
  // Never through a link, and without waiting on a pipe put at the name.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat held {};
  struct stat named {};
  int result = -1;
  if (::fstat(fd, &held) != 0) {
    // errno says why
  } else if (!S_ISREG(held.st_mode)) {
    errno = ENODEV;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::lstat(path.c_str(), &named) != 0 ||
             named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    errno = EBUSY;  // held by its writer, or no longer the file at the name
  } else {
    // Removed while locked: a writer that made it just now finds it gone once
    // it has its lock, and makes another.
    result = ::unlink(path.c_str());
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

int syncFile(int fd) { return ::fsync(fd); }

void syncFolder(const fs::path &folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int replaceWith(const fs::path &from, const fs::path &to) { return ::rename(from.c_str(), to.c_str()); }

bool fileState(const fs::path &path, FileState *state) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *state = {static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
            static_cast<unsigned>(st.st_gid)};
  return true;
}

int keepModeAndOwner(int fd, const FileState &old) {
  // The owner only where the process may give it (a change of owner can clear
  // set-id bits, so the mode comes after).
  if (old.owner != ::geteuid() || old.group != ::getegid())
    (void)::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group));
  return ::fchmod(fd, static_cast<mode_t>(old.mode));
}

int modeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<int>(st.st_mode & 0777) : 0666;
}

int setMode(int fd, int mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }

bool regularFile(const fs::path &path, FileIdentity *file) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *file = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
           static_cast<std::int64_t>(st.st_size),
           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return true;
}

bool fileNumber(const fs::path &path, std::uint64_t *device, std::uint64_t *index) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *device = static_cast<std::uint64_t>(st.st_dev);
  *index = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

std::FILE *openRegular(const fs::path &host, const std::string &mode) {
  const bool both = mode.find('+') != std::string::npos;
  int flags = both ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  // Opened without waiting, so that a pipe at the name cannot hang the run; a
  // pipe, device or socket is refused, a file being all a caller can use.
  int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ENXIO) errno = ENODEV;  // a pipe without a reader
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENODEV;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE *f = ::fdopen(fd, mode.c_str());
  if (!f) ::close(fd);
  return f;
}

int runProgram(const fs::path &program, const std::vector<std::string> &args) {
  std::vector<std::string> text = {program.string()};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (auto &a : text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

bool utcTime(std::time_t when, std::tm *out) { return gmtime_r(&when, out) != nullptr; }

#endif

bool sameFile(const fs::path &a, const fs::path &b) {
  std::uint64_t deviceA = 0, indexA = 0, deviceB = 0, indexB = 0;
  return fileNumber(a, &deviceA, &indexA) && fileNumber(b, &deviceB, &indexB) && deviceA == deviceB &&
         indexA == indexB;
}

std::uint64_t randomBits() {
  std::uint64_t bits = 0;
  if (systemRandom(bits)) return bits;
  // Without them, the clock and the process keep two names apart.
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         (static_cast<std::uint64_t>(processId()) << 40);
}

}  // namespace fdk::platform
