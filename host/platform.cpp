// bramble-host on Linux (dlopen) and on Windows (LoadLibraryW, the wide command
// line): each routine of platform.h once per system.
#include "platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hbhost {

std::filesystem::path fromUtf8(const std::string &text) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

std::string toUtf8(const std::filesystem::path &path) {
  std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char *>(text.data()), text.size());
}

#ifdef _WIN32

Arguments::Arguments(int, char **) {
  int count = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; wide && i < count; ++i) texts_.push_back(toUtf8(std::filesystem::path(wide[i])));
  if (wide) LocalFree(wide);
  for (auto &t : texts_) pointers_.push_back(t.data());
  pointers_.push_back(nullptr);
}

void binaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void holdClosedStandardStreams() {}

void reportOversizedWrites() {}

std::string openForWriting(std::ofstream &out, const std::string &path) {
  errno = 0;
  out.open(path, std::ios::binary);
  return out ? "" : std::strerror(errno ? errno : EIO);
}

bool standardInputIs(const std::string &path) {
  // A file is known by its volume's serial number and its index there.
  BY_HANDLE_FILE_INFORMATION input{}, file{};
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!in || in == INVALID_HANDLE_VALUE || GetFileType(in) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(in, &input))
    return false;
  HANDLE h = CreateFileW(fromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool same = GetFileInformationByHandle(h, &file) &&
              input.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
              input.nFileIndexHigh == file.nFileIndexHigh && input.nFileIndexLow == file.nFileIndexLow;
  CloseHandle(h);
  return same;
}

ClientInit loadClient(const std::string &path, std::string &error) {
  // A file of the current folder when no folder is named: never one of the
  // system's search path.
  HMODULE library = LoadLibraryW(std::filesystem::absolute(fromUtf8(path)).c_str());
  if (!library) {
    DWORD code = GetLastError();
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                   sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
      message.pop_back();
    error = "cannot load " + path + ": " + (message.empty() ? "error " + std::to_string(code) : message);
    return nullptr;
  }
  auto init =
      reinterpret_cast<ClientInit>(reinterpret_cast<void *>(GetProcAddress(library, "F_ApiClientInit")));
  if (!init) error = path + " exports no F_ApiClientInit";
  return init;
}

std::time_t utcSeconds(std::tm *tm) { return _mkgmtime(tm); }

#else

Arguments::Arguments(int argc, char **argv) : texts_(argv, argv + argc) {
  for (auto &t : texts_) pointers_.push_back(t.data());
  pointers_.push_back(nullptr);
}

// Linux has no text mode.
void binaryStandardStreams() {}

void holdClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Standard input held for writing, output and error for reading; the lowest
    // free descriptor is this one. Programs the run starts get it closed.
    int held = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (held != fd && held != -1) close(held);
  }
}

void reportOversizedWrites() { std::signal(SIGXFSZ, SIG_IGN); }

std::string openForWriting(std::ofstream &out, const std::string &path) {
  // A named pipe opened to write waits until something reads it: one opened
  // without waiting either has a reader or fails (ENXIO). It stays open until
  // the stream is, so the reader never sees the pipe without a writer (its end).
  int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (probe == -1 && errno == ENXIO && stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    return "nothing reads that named pipe";
  errno = 0;
  out.open(path, std::ios::binary);
  int error = errno ? errno : EIO;
  if (probe != -1) close(probe);
  return out ? "" : std::strerror(error);
}

bool standardInputIs(const std::string &path) {
  // A file is known by its device and its number there. Only a file on a disk
  // holds a script a transcript could overwrite: a device (/dev/null) is none.
  struct stat input, file;
  return fstat(0, &input) == 0 && S_ISREG(input.st_mode) && stat(path.c_str(), &file) == 0 &&
         input.st_dev == file.st_dev && input.st_ino == file.st_ino;
}

ClientInit loadClient(const std::string &path, std::string &error) {
  // A name without a slash would be looked up on the library path: it names a
  // file of the current folder.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = "cannot load " + path + ": " + dlerror();
    return nullptr;
  }
  auto init = reinterpret_cast<ClientInit>(dlsym(library, "F_ApiClientInit"));
  if (!init) error = path + " exports no F_ApiClientInit";
  return init;
}

std::time_t utcSeconds(std::tm *tm) { return timegm(tm); }

#endif

}  // namespace hbhost
