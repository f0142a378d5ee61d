// What every fuzz target shares: a temporary root of its own, made once per
// process under TMPDIR and removed at exit, and a fresh host session over that
// root, emptied, for each input. No input sees another's files or objects, and
// nothing outside the root is written.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fdk_host/host.h>

namespace hbfuzz {

// Return the process's temporary root, made on first use and removed at exit.
// A root that cannot be made ends the process: there is nowhere safe to work.
inline const std::filesystem::path &root() {
  static const std::filesystem::path made = [] {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hb_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("hb_fuzz: cannot make a temporary root");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(root(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return made;
}

// Start a fresh host session (handles counted from the first again, the
// transcript cleared, the clock frozen) over the root, emptied but for drive C:.
inline void freshRun() {
  namespace fs = std::filesystem;
  fdk::host::resetReusingHandles();
  fdk::host::transcript().clear();
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(root(), ec)) fs::remove_all(entry.path(), ec);
  fs::create_directories(root() / "C", ec);
  fdk::host::setFileRoot(root().string());
  fdk::host::setClock(1767258000);  // 2026-01-01 09:00:00 UTC
}

// Write bytes as the file at a Windows path of the run (its folder made).
inline void writeFile(std::string_view windowsPath, const uint8_t *data, size_t size) {
  std::filesystem::path p = fdk::host::hostPath(windowsPath);
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

// Return the bytes of the file at a Windows path of the run ("" when missing).
inline std::string readFile(std::string_view windowsPath) {
  std::ifstream in(fdk::host::hostPath(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Report a broken promise of the code under test and end the run, so the fuzzer
// keeps the input as a finding.
[[noreturn]] inline void finding(const std::string &what) {
  std::fprintf(stderr, "hb_fuzz finding: %s\n", what.c_str());
  for (const auto &line : fdk::host::transcript().lines()) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

}  // namespace hbfuzz
