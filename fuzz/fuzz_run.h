// What every fuzz target shares: a run of one input on a fresh host session over
// a temporary root of its own, made under TMPDIR when the input starts and
// removed when it ends (libFuzzer leaves with _Exit, so nothing may wait for the
// process's end). No input sees another's files or objects, and nothing outside
// the root is written.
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
#include <utility>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

namespace hbfuzz {

// One input's run: a fresh host session (handles counted from the first again,
// the transcript cleared, the clock frozen) over a new temporary root holding
// drive C:, which goes away with the run. A root that cannot be made ends the
// process: there is nowhere safe to work.
class Run {
 public:
  Run() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hb_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("hb_fuzz: cannot make a temporary root");
      std::abort();
    }
    root_ = pattern;
    std::error_code ec;
    std::filesystem::create_directories(root_ / "C", ec);
    fdk::host::resetReusingHandles();
    fdk::host::transcript().clear();
    fdk::host::setFileRoot(root_.string());
    fdk::host::setClock(1767258000);  // 2026-01-01 09:00:00 UTC
  }
  ~Run() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

 private:
  std::filesystem::path root_;
};

// Write bytes as the file at a Windows path of the run (its folder made).
inline void writeFile(std::string_view windowsPath, const uint8_t *data, size_t size) {
  std::filesystem::path p = fdk::host::hostPath(windowsPath);
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

inline void writeFile(std::string_view windowsPath, const std::string &bytes) {
  writeFile(windowsPath, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

// Return the bytes of a file of the source tree (a fixture a target works on).
inline std::string sourceFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Open a document or book of the run with the default parameters; 0 when it
// does not open.
inline F_ObjHandleT openFile(ConStringT windowsPath) {
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  F_ObjHandleT doc = F_ApiOpen(windowsPath, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  return doc;
}

// Return the bytes of the file at a Windows path of the run ("" when missing).
inline std::string readFile(std::string_view windowsPath) {
  std::ifstream in(fdk::host::hostPath(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files under a folder on disk, by their paths relative to it, with their
// bytes: read once when a target starts, placed into each run with placeFiles.
using Files = std::vector<std::pair<std::filesystem::path, std::string>>;
inline Files readFiles(const std::filesystem::path &folder) {
  Files files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::filesystem::relative(entry.path(), folder),
                       std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

// Write files read with readFiles into the run's root (a folder "C" there is
// drive C:).
inline void placeFiles(const Files &files) {
  std::filesystem::path root = fdk::host::fileRoot();
  std::error_code ec;
  for (const auto &[relative, bytes] : files) {
    std::filesystem::create_directories((root / relative).parent_path(), ec);
    std::ofstream(root / relative, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Report a broken promise of the code under test and end the run, so the fuzzer
// keeps the input as a finding.
[[noreturn]] inline void finding(const std::string &what) {
  std::fprintf(stderr, "hb_fuzz finding: %s\n", what.c_str());
  for (const auto &line : fdk::host::transcript().lines()) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

}  // namespace hbfuzz
