// The run's Windows file system: Windows path texts parsed into a drive (or
// network share) and components, and mapped onto folders below the run's root
// on the host, with names looked up without regard to case and symbolic links
// resolved; nothing outside the root is ever reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fdk::files {

// A parsed absolute Windows path: "C:" or "\\server\share", then components.
struct WinPath {
  std::string root;
  std::vector<std::string> parts;

  // The path text: drive, backslashes, no trailing separator ("C:\" for a root).
  std::string text() const;
  WinPath parent() const;
  std::string name() const { return parts.empty() ? std::string() : parts.back(); }
};

// Parse a path text. Relative texts are taken against `base` (a folder), or the
// current folder C:\ without one. "." and ".." are taken out first, ".." never
// climbing above the root; then, in the names that remain, trailing dots and
// blanks are dropped, as Windows drops them. Returns nullopt for an empty text,
// a text with a control character (a NUL too) anywhere, a remaining name with
// characters Windows forbids, a name of dots and blanks alone, a name of a
// Windows device (NUL, CON, PRN, AUX, CONIN$, CONOUT$, COM1-9, LPT1-9, COM¹-³,
// LPT¹-³, with any extension, in any case), or a network path whose server or share is "." or
// "..". OUT: `why`, when given, says why for the names Windows has rules for
// (devices, dots and blanks alone); it is left as it is for the other refusals.
std::optional<WinPath> parse(std::string_view text, const WinPath *base = nullptr,
                             std::string *why = nullptr);

// How a symbolic link at a path's last name is taken: followed, or as itself
// (to remove the link rather than what it names).
enum class Last { follow, asIs };

// What a file call says of a path that leads outside the run's root, and of
// one whose symbolic links loop (or pass more links than the system follows).
inline constexpr const char *kLeavesRoot = "leads outside the run's root";
inline constexpr const char *kLinksLoop = "its symbolic links loop";

// The host path a Windows path maps to, with symbolic links resolved, or
// nullopt when it leads outside the run's root (a link points out of it) or
// its links loop. Existing names are found without regard to case; the first
// missing component and those after it are used as written. Every access to
// the run's file system maps its path here, so this is the one check that the
// root holds; the result has no links left to follow (but the last name's,
// with Last::asIs). OUT: `why`, when given, says why there is none
// (kLeavesRoot, kLinksLoop, or the system's words when a link cannot be read).
std::optional<std::filesystem::path> toHost(const WinPath &path, Last last = Last::follow,
                                            std::string *why = nullptr);

// Write `bytes` as the file `path`, replacing a file there whole: the bytes go
// to a new temporary file of a unique name in the same folder, made exclusively
// (never through a link, nor over anything that stands at that name), which is
// then renamed over the target, flushed to the disk before and after. A file
// there keeps its mode (and its owner where the process may give it); one
// whose mode has no write bit is read-only and refused. Returns false with
// `error` naming the path and the cause; the old file is then as it was and
// nothing is left behind. Temporary files of the target that saves killed
// half-way left beside it are removed first (only regular files of exactly
// the names makeTempBeside gives, and only those no process holds: another
// process's save or copy of the file under way keeps its own). When something
// else removes this save's temporary file all the same, the failure says so.
bool replaceFile(const WinPath &path, std::string_view bytes, std::string &error);

// Make a new empty file beside the host file `target`, under a unique name,
// "." + the target's name (cut to 100 bytes) + "." + 16 hex digits + ".tmp", exclusively:
// never through a link, nor over anything that stands at that name. `mode`
// gives its permissions (the umask applies). It is held from the start
// (platform::holdFile), so that other processes' sweeps of leftovers pass over
// it. OUT: its path, and the hold (-1 where the file system cannot hold
// files). Returns the open descriptor, or -1 with errno set. The caller closes
// it, renames it over the target or unlinks it, and then closes the hold.
int makeTempBeside(const std::filesystem::path &target, int mode, std::filesystem::path *temp, int *hold);

// Copy the host file `from` over the host file `to` whole, as replaceFile
// writes, killed copies' leftovers beside `to` removed first as a save removes
// its own: into a new temporary file beside `to` (makeTempBeside), flushed to
// the disk and renamed over `to`, the folder flushed after. The file replaced
// keeps its permissions; a new one takes those of `from` (the umask applies);
// a copy of a file without write bits (read-only) has none either. The run's
// allowance of copied bytes applies (fdk::host::failCopiesAfter: ENOSPC once it
// is spent). Returns 0, or the errno value of the failure, with `to` as it was
// and nothing left beside it; OUT: `reading` tells whether it was `from` that
// could not be opened or read, and `why` (when given) says the failure in plain
// words (`cannot read it: ...`, writeFailure's words, or that another process
// removed the temporary file before it was put in place).
int copyWhole(const std::filesystem::path &from, const std::filesystem::path &to, bool *reading,
              std::string *why = nullptr);

// Say in plain words why the system refused to write (an errno value).
std::string writeFailure(int error);

// What the system tells of a file: which file it is (the device and inode; on
// Windows the volume's serial number and the file index) and how its content
// stands (its size and the time of its last change, in nanoseconds).
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modified = 0;
  bool sameFile(const FileStamp &other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileStamp &other) const = default;
};

// The stamp of the file a path leads to (links followed), or nullopt when no
// file is there.
std::optional<FileStamp> stampOf(const WinPath &path);

bool isFolder(const WinPath &path);
bool isFile(const WinPath &path);

// Say in plain words why no file can be read at `path`: "no such file" as a
// rule, "the name is too long" for a name longer than a file system holds
// (255 bytes) or a path longer than the system takes, or the system's own
// words for another failure to look.
std::string whyNoFile(const WinPath &path);

// Whether listing this folder is refused (the host can mark folders so).
bool listingDenied(const WinPath &path);

// The FE_ code a test made the next open of this file fail with (it is then
// forgotten), or 0.
int takeOpenFailure(const WinPath &path);

}  // namespace fdk::files
