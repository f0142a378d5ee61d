// The run's Windows file system: Windows path texts parsed into a drive (or
// network share) and components, and mapped onto folders below the run's root
// on the host, with names looked up without regard to case.
#pragma once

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
// current folder C:\ without one. ".." never climbs above the root. Returns
// nullopt for an empty text or a name with characters Windows forbids.
std::optional<WinPath> parse(std::string_view text, const WinPath *base = nullptr);

// The host path a Windows path maps to. Existing names are found without regard
// to case; the first missing component and those after it are used as written.
std::filesystem::path toHost(const WinPath &path);

bool isFolder(const WinPath &path);
bool isFile(const WinPath &path);

// Whether listing this folder is refused (the host can mark folders so).
bool listingDenied(const WinPath &path);

}  // namespace fdk::files
