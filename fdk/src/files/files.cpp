// The run's Windows file system and the FDK's file-path, folder and channel
// calls over it.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <fdk/fdk_api.h>
#include <fdk/fdk_files.h>
#include <fdk/fdk_kit.h>

#include "platform.h"
#include "state.h"

namespace fs = std::filesystem;
using fdk::model::fail;
using fdk::model::state;
using fdk::platform::fromUtf8;
using fdk::platform::toUtf8;

namespace fdk::files {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool controlCharacter(unsigned char c) { return c < 0x20; }

bool validName(const std::string &name) {
  for (unsigned char c : name) {
    if (controlCharacter(c) || std::strchr("<>:\"|?*", c)) return false;
  }
  return true;
}

// Return the device a name stands for on Windows ("COM1" for "com1.txt"), or
// "": the part before the first dot, trailing blanks dropped, is CON, PRN, AUX,
// NUL, the console's CONIN$ and CONOUT$, COM1 to COM9 or LPT1 to LPT9 in any
// case, whatever the extension. The superscript digits ¹, ² and ³ (UTF-8) are
// digits there too (COM¹); COM0 and LPT0 name no device.
std::string deviceOf(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char &c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char *device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (base == device) return base;
  if (!base.starts_with("COM") && !base.starts_with("LPT")) return "";
  const std::string_view digit = std::string_view(base).substr(3);
  const bool superscript = digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3";
  const bool numbered = (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || superscript;
  return numbered ? base : std::string();
}

// Split at backslashes, dropping empty components.
std::vector<std::string> components(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

fs::path fileRoot() {
  std::string root = state().fileRoot;
  std::error_code ec;  // a working folder that is gone must not throw
  return root.empty() ? fs::current_path(ec) / "bramble-root" : fromUtf8(root);
}

// How many symbolic links one path may pass through, as the system allows.
constexpr int kMaxLinks = 40;

// The path `resolved` (absolute, no links in it) and then the names of `rest`,
// with symbolic links followed as the system follows them: a link's target
// takes its place, ".." climbs from where a link led, and names that do not
// exist are taken as written (a link that leads nowhere is still followed to
// where it points). Returns nullopt when the links loop (or pass more than the
// system follows) or cannot be read; OUT: `why` then says which.
std::optional<fs::path> resolveLinks(fs::path resolved, const fs::path &rest, std::string *why = nullptr) {
  std::vector<fs::path> pending(rest.begin(), rest.end());  // the next name last
  std::reverse(pending.begin(), pending.end());
  int links = 0;
  while (!pending.empty()) {
    fs::path name = std::move(pending.back());
    pending.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    fs::path next = resolved / name;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(next, ec))) {
      resolved = std::move(next);
      continue;
    }
    fs::path target = fs::read_symlink(next, ec);
    if (ec || ++links > kMaxLinks) {
      if (why) *why = ec ? ec.message() : kLinksLoop;
      return std::nullopt;
    }
    if (target.is_absolute()) resolved = target.root_path();
    fs::path names = target.relative_path();
    pending.insert(pending.end(), std::make_reverse_iterator(names.end()),
                   std::make_reverse_iterator(names.begin()));
  }
  return resolved;
}

// Whether `path` is `root` or lies below it (both resolved).
bool within(const fs::path &path, const fs::path &root) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// A temporary file's name: "." + the target's name + "." + a tag of this many
// hex digits + this ending.
constexpr int kTagDigits = 16;
constexpr std::string_view kTempTail = ".tmp";

// A name part no other temporary file uses, hard to guess.
std::string uniqueTag() {
  static std::uint64_t count = 0;
  std::uint64_t bits = platform::randomBits() + ++count;
  char text[kTagDigits + 1];
  std::snprintf(text, sizeof text, "%0*llx", kTagDigits, static_cast<unsigned long long>(bits));
  return text;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::optional<fs::path> findEntry(const fs::path &folder, const std::string &name) {
  std::error_code ec;
  fs::path exact = folder / fromUtf8(name);
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::string wanted = lower(name);
  // Stepping with an error code: a listing that fails half-way must not throw.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (lower(toUtf8(it->path().filename())) == wanted) return it->path();
  }
  return std::nullopt;
}

}  // namespace

std::string WinPath::text() const {
  std::string out = root;
  if (parts.empty()) return out + "\\";
  for (const auto &p : parts) out += "\\" + p;
  return out;
}

WinPath WinPath::parent() const {
  WinPath p = *this;
  if (!p.parts.empty()) p.parts.pop_back();
  return p;
}

std::optional<WinPath> parse(std::string_view input, const WinPath *base, std::string *why) {
  std::string text(input);
  std::replace(text.begin(), text.end(), '/', '\\');
  // A control character anywhere (a NUL too, which would end the text for a C
  // call) makes the whole text malformed, also in a name a later ".." removes.
  if (text.empty() || std::any_of(text.begin(), text.end(), controlCharacter)) return std::nullopt;
  WinPath path;
  std::string rest;
  if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') {
    auto comps = components(text);
    if (comps.size() < 2) return std::nullopt;
    path.root = "\\\\" + comps[0] + "\\" + comps[1];
    // "." and ".." name no server or share; on the host they would climb.
    for (const auto &name : {comps[0], comps[1]})
      if (!validName(name) || name == "." || name == "..") return std::nullopt;
    for (size_t i = 2; i < comps.size(); ++i) rest += "\\" + comps[i];
  } else if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
    path.root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))) + ":";
    rest = text.substr(2);
  } else if (text[0] == '\\') {
    path.root = base ? base->root : "C:";
    rest = text;
  } else {
    path = base ? *base : WinPath{"C:", {}};
    rest = text;
  }
  // As Windows does, "." and ".." go first (C:\aux\..\x.fm is C:\x.fm), and
  // only the names that remain are looked at.
  for (auto &comp : components(rest)) {
    if (comp == ".") continue;
    if (comp == "..") {
      if (!path.parts.empty()) path.parts.pop_back();
      continue;
    }
    path.parts.push_back(std::move(comp));
  }
  for (auto &name : path.parts) {
    if (!validName(name)) return std::nullopt;
    // Windows drops a name's trailing dots and blanks ("d.fm." is d.fm) and
    // gives the names of its devices no file.
    const std::string given = name;
    name.erase(name.find_last_not_of(". ") + 1);
    std::string device = deviceOf(name);
    if (name.empty() || !device.empty()) {
      if (why)
        *why = name.empty() ? "\"" + given + "\" is no name on Windows, which drops trailing dots and blanks"
                            : given + " names the device " + device + " on Windows, not a file";
      return std::nullopt;
    }
  }
  return path;
}

std::optional<fs::path> toHost(const WinPath &path, Last last, std::string *why) {
  std::error_code ec;
  fs::path given = fs::absolute(fileRoot(), ec);
  std::optional<fs::path> root =
      ec ? std::nullopt : resolveLinks(given.root_path(), given.relative_path(), why);
  if (!root) {
    if (why && ec) *why = ec.message();
    return std::nullopt;
  }
  fs::path host = *root;
  std::vector<std::string> names;
  if (path.root.size() == 2) {
    names.push_back(path.root.substr(0, 1));
  } else {
    names.push_back("UNC");
    for (auto &c : components(path.root)) names.push_back(c);
  }
  names.insert(names.end(), path.parts.begin(), path.parts.end());
  // Each name is looked up in a folder already resolved and inside the root, so
  // nothing outside it is ever listed, and resolved before the next one.
  bool found = true;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &name = names[i];
    if (name.empty() || name == "." || name == "..") {
      if (why) *why = kLeavesRoot;
      return std::nullopt;
    }
    std::optional<fs::path> entry = found ? findEntry(host, name) : std::nullopt;
    found = entry.has_value();
    if (i + 1 == names.size() && last == Last::asIs)
      return host / (found ? entry->filename() : fromUtf8(name));
    std::optional<fs::path> resolved = resolveLinks(host, found ? entry->filename() : fromUtf8(name), why);
    if (!resolved) return std::nullopt;
    if (!within(*resolved, *root)) {
      if (why) *why = kLeavesRoot;
      return std::nullopt;
    }
    host = std::move(*resolved);
  }
  return host;
}

bool isFolder(const WinPath &path) {
  std::error_code ec;
  auto host = toHost(path);
  return host && fs::is_directory(*host, ec);
}

bool isFile(const WinPath &path) {
  std::error_code ec;
  auto host = toHost(path);
  return host && fs::is_regular_file(*host, ec);
}

std::string whyNoFile(const WinPath &path) {
  constexpr size_t kMaxNameBytes = 255;  // one name, on Windows' and Linux's file systems
  for (const auto &name : path.parts)
    if (name.size() > kMaxNameBytes) return writeFailure(ENAMETOOLONG);
  std::error_code ec;
  auto host = toHost(path);
  const fs::file_status found = host ? fs::status(*host, ec) : fs::file_status(fs::file_type::not_found);
  if (!ec || found.type() == fs::file_type::not_found) return "no such file";
  return ec == std::errc::filename_too_long ? writeFailure(ENAMETOOLONG) : ec.message();
}

std::optional<FileStamp> stampOf(const WinPath &path) {
  auto host = toHost(path);
  platform::FileIdentity file;
  if (!host || !platform::regularFile(*host, &file)) return std::nullopt;
  return FileStamp{file.device, file.index, file.size, file.modified};
}

namespace {

// How much of the target's name a temporary file's name holds.
constexpr size_t kTempNameCut = 100;

// The start of the names of the temporary files made beside `target`.
std::string tempStem(const fs::path &target) {
  std::string name = toUtf8(target.filename());
  size_t cut = std::min(name.size(), kTempNameCut);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
    --cut;  // not inside a character: a cut one is no name on Windows
  return "." + name.substr(0, cut) + ".";
}

// What comes before the tag in a name that ends as makeTempBeside ends its
// names (a tag, then kTempTail); nothing for any other name. For a temporary
// file of a target, that is tempStem(target).
std::optional<std::string> tempNameStem(std::string_view name) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (name.size() < kTagDigits + kTempTail.size() || !name.ends_with(kTempTail)) return std::nullopt;
  const std::string_view tag = name.substr(name.size() - kTempTail.size() - kTagDigits, kTagDigits);
  if (!std::all_of(tag.begin(), tag.end(), hex)) return std::nullopt;
  return std::string(name.substr(0, name.size() - kTempTail.size() - kTagDigits));
}

// Remove what saves of `target` that were killed left beside it: regular files
// (never a link or anything else) named exactly as makeTempBeside names them,
// "." + the target's name + "." + 16 hex digits + ".tmp", that no process holds
// (a save or copy under way holds its own until it is in place). Where the
// target's name is longer than those names hold, another file's could be the
// same, and nothing is removed. Best effort: what cannot be removed stays.
//
// A save is killed by its process ending, as a rule before this session began:
// the first save into a folder in the session lists it, once, and keeps what
// it found for the saves of the other files in it (a listing for every save
// reads n^2 names for n files saved into one folder). A temporary file this
// session makes is renamed or removed by its own save; one that another running
// process leaves in a folder listed already waits for a later session's save.
void removeLeftovers(const fs::path &target) {
  if (toUtf8(target.filename()).size() > kTempNameCut) return;
  const fs::path folder = target.parent_path();
  auto &byFolder = state().leftovers;
  auto [listed, fresh] = byFolder.try_emplace(toUtf8(folder));
  std::error_code listing;
  if (fresh)
    for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
      std::string name = toUtf8(it->path().filename());
      if (auto stem = tempNameStem(name)) listed->second[*stem].push_back(std::move(name));
    }
  auto &byStem = listed->second;
  if (auto candidates = byStem.find(tempStem(target)); candidates != byStem.end()) {
    // Each name is looked at again now: a link that stands there by now, or a
    // file another process is still writing, stays. What still stands is tried
    // again by the next save of the target.
    std::erase_if(candidates->second, [&](const std::string &name) {
      const fs::path path = folder / fromUtf8(name);
      std::error_code kind;
      const fs::file_type type = fs::symlink_status(path, kind).type();
      return type == fs::file_type::not_found ||
             (type == fs::file_type::regular && platform::removeUnheld(path) == 0);
    });
    if (candidates->second.empty()) byStem.erase(candidates);
  }
  // A listing that failed serves this save only: the next one lists again.
  if (listing) byFolder.erase(listed);
}

// The hold on a temporary file this process writes (makeTempBeside), let go
// once the file is in place or removed, or at the end of the scope.
struct Held {
  int hold = -1;
  void release() {
    if (hold >= 0) platform::closeFile(std::exchange(hold, -1));
  }
  ~Held() { release(); }
};

// Why putting the temporary file `temp` in place of `target` failed with the
// errno value `error`, in plain words. A temporary file gone from a folder that
// is there was taken by someone else (a process that does not know the holds,
// or a person): the folder is not what is missing. Asked before the temporary
// file is removed.
std::string placingFailure(int error, const fs::path &temp, const fs::path &target) {
  std::error_code ec;
  if (error == ENOENT && fs::is_directory(target.parent_path(), ec) &&
      !fs::exists(fs::symlink_status(temp, ec)))
    return "another process removed its temporary file " + toUtf8(temp.filename()) +
           " before it was put in place";
  return writeFailure(error);
}

// Take the temporary file `temp` away as a test asked (sweepNextSaveTemporary):
// its hold let go first, as a process that does not know the holds would.
void sweepForTest(const fs::path &temp, Held &held) {
  if (!std::exchange(state().sweepNextSaveTemp, false)) return;
  held.release();
  platform::removeFile(temp);
}

}  // namespace

int makeTempBeside(const fs::path &target, int mode, fs::path *temp, int *hold) {
  // A fresh name each time, made only when nothing stands there: a link or a
  // folder someone put at a name is neither followed nor removed. The target's
  // name in it is cut short so that a long name still leaves room.
  const std::string stem = tempStem(target);
  *hold = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = target.parent_path() / fromUtf8(stem + uniqueTag() + std::string(kTempTail));
    int fd = platform::createExclusive(*temp, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Held at once; a file system that cannot hold files is written unheld.
    *hold = platform::holdFile(fd, *temp);
    if (*hold >= 0 || errno != EAGAIN) return fd;
    platform::closeFile(fd);  // another process's sweep took it: make another
  }
  errno = EEXIST;
  return -1;
}

bool replaceFile(const WinPath &path, std::string_view bytes, std::string &error) {
  auto refuse = [&](const std::string &why) {
    error = path.text() + ": " + why;
    return false;
  };
  std::string unreachable;
  std::optional<fs::path> target = toHost(path, Last::follow, &unreachable);
  if (!target) return refuse(unreachable);
  std::error_code ec;
  if (!fs::is_directory(target->parent_path(), ec)) return refuse("the folder does not exist");
  if (fs::is_directory(*target, ec)) return refuse(writeFailure(EISDIR));
  // A file that is there keeps its mode and owner; one without a write bit is
  // read-only and stays as it is. The bits decide, not access(2), which lets
  // the superuser write anything.
  platform::FileState old;
  const bool replacing = platform::fileState(*target, &old);
  if (replacing && (old.mode & 0222) == 0) return refuse("the file is read-only");
  removeLeftovers(*target);
  fs::path temp;
  Held held;
  int fd = makeTempBeside(*target, replacing ? 0600 : 0666, &temp, &held.hold);
  if (fd < 0) return refuse("cannot write: " + writeFailure(errno));
  int failure = state().saveFailure;
  if (failure && state().savesBeforeFailure > 0) {
    --state().savesBeforeFailure;
    failure = 0;
  }
  for (size_t done = 0; !failure && done < bytes.size();) {
    long n = platform::writeSome(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      failure = n < 0 ? errno : EIO;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (!failure && replacing && platform::keepModeAndOwner(fd, old) != 0) failure = errno;
  if (!failure && platform::syncFile(fd) != 0) failure = errno;
  if (platform::closeFile(fd) != 0 && !failure) failure = errno;
  sweepForTest(temp, held);
  if (!failure && platform::replaceWith(temp, *target) == 0) {
    held.release();
    platform::syncFolder(target->parent_path());
    return true;
  }
  const bool written = !failure;
  if (written) failure = errno;
  const std::string why = written ? "cannot replace the file: " + placingFailure(failure, temp, *target)
                                  : "cannot write: " + writeFailure(failure);
  platform::removeFile(temp);  // the file made above; never a folder
  return refuse(why);
}

namespace {

// Take up to `bytes` from the run's allowance of copied bytes; returns what may
// be written.
size_t copyAllowance(size_t bytes) {
  long &left = state().copyBytesLeft;
  if (left < 0) return bytes;
  size_t allowed = std::min(bytes, static_cast<size_t>(left));
  left -= static_cast<long>(allowed);
  return allowed;
}

// Write all `size` bytes to `fd`. Returns 0, or the errno value of the failure.
int writeAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    long n = platform::writeSome(fd, data, size);
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Copy the open file `in` into the open file `out`, within the run's allowance
// of copied bytes. Returns 0, or the errno value of the failure (ENOSPC when
// the allowance is spent, as when the disk fills); OUT: whether reading failed.
int copyBytes(int in, int out, bool *reading) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    long n = platform::readSome(in, buffer.data(), buffer.size());
    if (n < 0) {
      *reading = true;
      return errno;
    }
    if (n == 0) return 0;
    size_t allowed = copyAllowance(static_cast<size_t>(n));
    if (int error = writeAll(out, buffer.data(), allowed)) return error;
    if (allowed < static_cast<size_t>(n)) return ENOSPC;
  }
}

}  // namespace

int copyWhole(const fs::path &from, const fs::path &to, bool *reading, std::string *why) {
  // Say why in plain words, where the caller asks.
  auto failed = [&](int error, const std::string &words) {
    if (why) *why = words;
    return error;
  };
  *reading = true;
  int in = platform::openForReading(from);
  if (in < 0) {
    const int error = errno;
    return failed(error, "cannot read it: " + std::generic_category().message(error));
  }
  *reading = false;
  // The file replaced keeps its permissions, as a save keeps them; a new one
  // takes the source's (the umask applies). A read-only source makes a
  // read-only copy.
  const int sourceMode = platform::modeOf(in);
  platform::FileState old;
  const bool replacing = platform::fileState(to, &old);
  const bool readOnly = (sourceMode & 0222) == 0;
  removeLeftovers(to);
  fs::path temp;
  Held held;
  int out = makeTempBeside(to, replacing ? 0600 : sourceMode, &temp, &held.hold);
  if (out < 0) {
    int error = errno;
    platform::closeFile(in);
    return failed(error, writeFailure(error));
  }
  int error = copyBytes(in, out, reading);
  platform::closeFile(in);
  if (!error && (replacing || readOnly)) {
    int mode = replacing ? static_cast<int>(old.mode) : platform::modeOf(out);
    if (platform::setMode(out, readOnly ? mode & ~0222 : mode) != 0) error = errno;
  }
  if (!error && platform::syncFile(out) != 0) error = errno;
  if (platform::closeFile(out) != 0 && !error) error = errno;
  if (error) {
    platform::removeFile(temp);
    return failed(
        error, *reading ? "cannot read it: " + std::generic_category().message(error) : writeFailure(error));
  }
  sweepForTest(temp, held);
  if (platform::replaceWith(temp, to) != 0) {
    error = errno;
    const std::string words = placingFailure(error, temp, to);
    platform::removeFile(temp);
    return failed(error, words);
  }
  held.release();
  platform::syncFolder(to.parent_path());
  return 0;
}

std::string writeFailure(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT  // (Windows has no disk quotas)
    case EDQUOT:
#endif
      return "no space left on the disk";
    case EACCES:
    case EPERM:
      return "no rights to write there";
    case EROFS:
      return "the disk is read-only";
    case EISDIR:
      return "a folder of that name is in the way";
    case ENOENT:
    case ENOTDIR:
      return "the folder does not exist";
    case ENAMETOOLONG:
      return "the name is too long";
    case EFBIG:
      return "the file is too large";
    default:
      return std::generic_category().message(error);
  }
}

bool listingDenied(const WinPath &path) { return state().deniedListings.count(lower(path.text())) > 0; }

int takeOpenFailure(const WinPath &path) {
  auto &failures = state().openFailures;
  auto made = failures.find(lower(path.text()));
  if (made == failures.end()) return 0;
  int code = made->second;
  failures.erase(made);
  return code;
}

}  // namespace fdk::files

// ---------------------------------------------------------------- FDK records

struct FdkFilePath {
  fdk::files::WinPath path;
};

struct FdkDir {
  std::vector<fdk::files::WinPath> entries;
  size_t next = 0;
};

struct FdkChannel {
  std::FILE *file = nullptr;
  bool eof = false;
  bool failed = false;
};

namespace {

// Take `bytes` from the run's allowance of channel bytes; false when it is spent.
bool channelAllowance(long bytes) {
  long &left = state().channelBytesLeft;
  if (left < 0) return true;
  if (left < bytes) {
    left = 0;
    return false;
  }
  left -= bytes;
  return true;
}

}  // namespace

namespace fdk::host {

void denyListing(std::string_view windowsPath) {
  if (auto p = files::parse(windowsPath)) state().deniedListings.insert(files::lower(p->text()));
}

void failChannelsAfter(long bytes) { state().channelBytesLeft = bytes; }

void failSaves(int error, int after) {
  state().saveFailure = error;
  state().savesBeforeFailure = after;
}

void sweepNextSaveTemporary() { state().sweepNextSaveTemp = true; }

void failNextOpen(std::string_view windowsPath, int error) {
  auto p = files::parse(windowsPath);
  if (!p) return;
  if (error)
    state().openFailures[files::lower(p->text())] = error;
  else
    state().openFailures.erase(files::lower(p->text()));
}

std::string copyIn(const std::string &hostFile, std::string_view windowsPath) {
  auto p = files::parse(windowsPath);
  std::string why = files::kLeavesRoot;
  auto target = p ? files::toHost(*p, files::Last::follow, &why) : std::nullopt;
  if (!target) return why;
  bool reading = false;
  return files::copyWhole(hostFile, *target, &reading, &why) ? why : "";
}

std::string hostPath(std::string_view windowsPath) {
  auto p = files::parse(windowsPath);
  auto host = p ? files::toHost(*p) : std::nullopt;
  return host ? toUtf8(*host) : std::string();
}

bool isWindowsPathForm(std::string_view windowsPath) {
  // parse says why only for the names Windows' rules refuse, which have the form.
  std::string why;
  return files::parse(windowsPath, nullptr, &why) || !why.empty();
}

std::string writeRunFile(std::string_view windowsPath, std::string_view bytes) {
  std::string why;
  auto p = files::parse(windowsPath, nullptr, &why);
  if (!p) return std::string(windowsPath) + ": not a valid Windows path" + (why.empty() ? "" : ": " + why);
  std::string error;
  return files::replaceFile(*p, bytes, error) ? std::string() : error;
}

}  // namespace fdk::host

extern "C" {

FilePathT *F_PathNameToFilePath(ConStringT pathName, const FilePathT *anchor, IntT platform) {
  if (platform != FDefaultPath && platform != FDosPath) return fail<FilePathT *>(FE_BadParameter, nullptr);
  fdk::files::WinPath base;
  if (anchor) base = fdk::files::isFolder(anchor->path) ? anchor->path : anchor->path.parent();
  auto parsed = fdk::files::parse(pathName ? pathName : "", anchor ? &base : nullptr);
  if (!parsed) return fail<FilePathT *>(FE_BadParameter, nullptr);
  return new FdkFilePath{std::move(*parsed)};
}

StringT F_FilePathToPathName(const FilePathT *path, IntT platform) {
  if (!path || (platform != FDefaultPath && platform != FDosPath))
    return fail<StringT>(FE_BadParameter, F_StrCopyString(""));
  return F_StrCopyString(path->path.text().c_str());
}

void F_FilePathFree(FilePathT *path) { delete path; }

IntT F_FilePathProperty(const FilePathT *path, IntT question) {
  if (!path) return fail<IntT>(FE_BadParameter, 0);
  if (question == FF_FilePathDirectory) return fdk::files::isFolder(path->path) ? question : 0;
  if (question == FF_FilePathFile) return fdk::files::isFile(path->path) ? question : 0;
  return fail<IntT>(FE_BadParameter, 0);
}

FdkDirT *F_FilePathOpenDir(const FilePathT *path, IntT *status) {
  auto refuse = [&](IntT code) -> FdkDirT * {
    if (status) *status = code;
    return fail<FdkDirT *>(code, nullptr);
  };
  if (!path) return refuse(FE_BadParameter);
  if (!fdk::files::isFolder(path->path)) return refuse(FE_NotFound);
  if (fdk::files::listingDenied(path->path)) return refuse(FE_SystemError);
  auto host = fdk::files::toHost(path->path);
  if (!host) return refuse(FE_NotFound);
  std::error_code ec;
  auto *dir = new FdkDir;
  for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
    fdk::files::WinPath child = path->path;
    child.parts.push_back(toUtf8(it->path().filename()));
    dir->entries.push_back(std::move(child));
  }
  if (ec) {
    delete dir;
    return refuse(FE_SystemError);
  }
  std::sort(dir->entries.begin(), dir->entries.end(), [](const auto &a, const auto &b) {
    return fdk::files::lower(a.name()) < fdk::files::lower(b.name());
  });
  if (status) *status = FE_Success;
  return dir;
}

FilePathT *F_FilePathGetNext(FdkDirT *dir, IntT *status) {
  if (status) *status = FE_Success;
  if (!dir || dir->next >= dir->entries.size()) return nullptr;
  return new FdkFilePath{dir->entries[dir->next++]};
}

void F_FilePathCloseDir(FdkDirT *dir) { delete dir; }

IntT F_MakeDir(const FilePathT *path) {
  if (!path) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  if (fdk::files::isFolder(path->path)) return fail<IntT>(FE_BadName, FE_BadName);
  if (path->path.parts.empty() || !fdk::files::isFolder(path->path.parent()))
    return fail<IntT>(FE_NotFound, FE_NotFound);
  auto host = fdk::files::toHost(path->path);
  std::error_code ec;
  if (host) fs::create_directory(*host, ec);
  if (!host || ec) return fail<IntT>(FE_SystemError, FE_SystemError);
  fdk::host::transcript().record("folder-made", path->path.text());
  return FE_Success;
}

IntT F_DeleteFile(const FilePathT *path) {
  if (!path) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  if (!fdk::files::isFile(path->path)) return fail<IntT>(FE_NotFound, FE_NotFound);
  // A link is removed itself, as Windows deletes one, not what it names.
  auto host = fdk::files::toHost(path->path, fdk::files::Last::asIs);
  std::error_code ec;
  if (host) fs::remove(*host, ec);
  if (!host || ec) return fail<IntT>(FE_SystemError, FE_SystemError);
  fdk::host::transcript().record("file-deleted", path->path.text());
  return FE_Success;
}

ChannelT *F_ChannelOpen(const FilePathT *path, ConStringT mode) {
  std::string m = mode ? mode : "";
  const char *cmode = m == "r" ? "rb" : m == "w" ? "wb" : m == "a" ? "ab" : nullptr;
  if (!path || !cmode) return fail<ChannelT *>(FE_BadParameter, nullptr);
  if (fdk::files::isFolder(path->path)) return fail<ChannelT *>(FE_BadFileType, nullptr);
  if (m != "r" && !fdk::files::isFolder(path->path.parent())) return fail<ChannelT *>(FE_NotFound, nullptr);
  auto host = fdk::files::toHost(path->path);
  if (!host) return fail<ChannelT *>(FE_NotFound, nullptr);
  std::FILE *f = fdk::platform::openRegular(*host, cmode);
  if (!f) return fail<ChannelT *>(errno == ENODEV ? FE_BadFileType : FE_NotFound, nullptr);
  if (m != "r") fdk::host::transcript().record("file-written", path->path.text());
  return new FdkChannel{f, false, false};
}

IntT F_ChannelRead(PtrT ptr, IntT size, IntT count, ChannelT *channel) {
  if (!channel || !ptr || size <= 0 || count <= 0) return 0;
  if (channel->failed || !channelAllowance(static_cast<long>(size) * count)) {
    channel->failed = true;
    return 0;
  }
  size_t n = std::fread(ptr, static_cast<size_t>(size), static_cast<size_t>(count), channel->file);
  if (n < static_cast<size_t>(count)) {
    if (std::feof(channel->file)) {
      channel->eof = true;
    } else {
      channel->failed = true;
    }
  }
  return static_cast<IntT>(n);
}

IntT F_ChannelWrite(PtrT ptr, IntT size, IntT count, ChannelT *channel) {
  if (!channel || !ptr || size <= 0 || count <= 0) return 0;
  if (channel->failed || !channelAllowance(static_cast<long>(size) * count)) {
    channel->failed = true;
    return 0;
  }
  size_t n = std::fwrite(ptr, static_cast<size_t>(size), static_cast<size_t>(count), channel->file);
  if (n < static_cast<size_t>(count)) channel->failed = true;
  return static_cast<IntT>(n);
}

IntT F_ChannelEof(ChannelT *channel) { return channel && channel->eof ? 1 : 0; }

IntT F_ChannelClose(ChannelT *channel) {
  if (!channel) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  bool ok = std::fclose(channel->file) == 0 && !channel->failed;
  delete channel;
  return ok ? FE_Success : fail<IntT>(FE_SystemError, FE_SystemError);
}

}  // extern "C"
