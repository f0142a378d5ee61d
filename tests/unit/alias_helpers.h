// Second names of one file of the run's file system, for the tests of routines
// that must know a file under any of its names. Symbolic links are POSIX-only
// here (a privilege on Windows, and wine makes none); hard links are made on
// both, so the tests run their hard-link rows on Windows too.
#pragma once

#include <filesystem>
#include <string>

#include <fdk_host/host.h>

enum class Alias { HardLink, FolderLink, FileLink };
#ifdef _WIN32
inline constexpr Alias kAliases[] = {Alias::HardLink};
#else
inline constexpr Alias kAliases[] = {Alias::HardLink, Alias::FolderLink, Alias::FileLink};
#endif

inline const char *describeAlias(Alias kind) {
  return kind == Alias::HardLink     ? "a hard link"
         : kind == Alias::FolderLink ? "a folder link"
                                     : "a file link";
}

// Make a second name of the file `windowsPath` (a path with a folder) in its
// own folder, afresh, and return it: "h-NAME" a hard link, "loop\NAME" through
// "loop", a link to the folder itself, or "s-NAME" a link to the file.
inline std::string makeAlias(const std::string &windowsPath, Alias kind) {
  auto onDisk = [](const std::string &path) {
    std::string text = fdk::host::hostPath(path);
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  size_t cut = windowsPath.rfind('\\');
  std::string folder = windowsPath.substr(0, cut), name = windowsPath.substr(cut + 1);
  std::string linkName = kind == Alias::HardLink     ? "h-" + name
                         : kind == Alias::FolderLink ? "loop"
                                                     : "s-" + name;
  // The link's own place, not where a link made before leads.
  std::filesystem::path link = onDisk(folder) / linkName;
  std::filesystem::remove(link);
  if (kind == Alias::HardLink) std::filesystem::create_hard_link(onDisk(windowsPath), link);
  if (kind == Alias::FolderLink) std::filesystem::create_directory_symlink(".", link);
  if (kind == Alias::FileLink) std::filesystem::create_symlink(name, link);
  return folder + "\\" + linkName + (kind == Alias::FolderLink ? "\\" + name : "");
}
