// The fixture of unit tests that use the host model: a fresh session per test
// with its own empty file system (drive C: exists), FA_errno cleared, the module
// state an earlier test of the process may have left given back, and a check
// that the test released every block it took from the kit's allocator.
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "session_state.h"

// The time of a UTC date and clock.
inline std::time_t utcTime(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0) {
  using namespace std::chrono;
  return system_clock::to_time_t(sys_days{std::chrono::year{year} / month / day} + hours{hour} +
                                 minutes{minute} + seconds{second});
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before counting: a test that gives back what an earlier one kept would
    // otherwise end with fewer blocks than it started with.
    releaseXPathSession();
    releasePluginSession();
    fdk::host::reset();
    fdk::host::transcript().clear();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("hb_test_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // What an earlier process of the same number left (wine reuses numbers, and
    // its C runtime removes no path over 260 characters) stays where it cannot go.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    std::filesystem::create_directories(root_ / "C");
    fdk::host::setFileRoot(root_.string());
    fdk::host::failAllocationsAfter(-1);
    FA_errno = 0;
    blocksAtStart_ = fdk::host::liveAllocations();
  }
  void TearDown() override {
    fdk::host::failAllocationsAfter(-1);
    if (checkLeaks_) {
      EXPECT_EQ(fdk::host::liveAllocations(), blocksAtStart_) << "blocks of the kit's allocator leaked";
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // For tests that keep module state (the plug-in's start-up values) on purpose.
  void skipLeakCheck() { checkLeaks_ = false; }

  std::vector<std::string> transcript(std::string_view category) const {
    return fdk::host::transcript().details(category);
  }

  // The run's file system on disk: write and read files by their Windows path.
  std::filesystem::path onDisk(std::string_view windowsPath) const {
    // The host path's UTF-8 text, converted explicitly (on Windows a path is
    // UTF-16, and a plain string would go through the code page).
    std::string text = fdk::host::hostPath(windowsPath);
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  }
  void writeFile(std::string_view windowsPath, const std::string &bytes) const {
    auto p = onDisk(windowsPath);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string readFile(std::string_view windowsPath) const {
    std::ifstream in(onDisk(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path &root() const { return root_; }

  // Open a document or book of the run's file system, on or off screen.
  F_ObjHandleT openFile(ConStringT path, bool visible = true) const {
    F_PropValsT params = F_ApiGetOpenDefaultParams();
    params.val[F_ApiGetPropIndex(&params, FS_MakeVisible)].propVal.u.ival = visible ? 1 : 0;
    F_ObjHandleT doc = F_ApiOpen(path, &params, nullptr);
    F_ApiDeallocatePropVals(&params);
    return doc;
  }

 private:
  std::filesystem::path root_;
  long blocksAtStart_ = 0;
  bool checkLeaks_ = true;
};
