// The fixture of unit tests that use the host model: a fresh session per test,
// FA_errno cleared, and a check that the test released every block it took from
// the kit's allocator.
#pragma once

#include <gtest/gtest.h>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fdk::host::reset();
    fdk::host::transcript().clear();
    fdk::host::failAllocationsAfter(-1);
    FA_errno = 0;
    blocksAtStart_ = fdk::host::liveAllocations();
  }
  void TearDown() override {
    fdk::host::failAllocationsAfter(-1);
    if (checkLeaks_) {
      EXPECT_EQ(fdk::host::liveAllocations(), blocksAtStart_) << "blocks of the kit's allocator leaked";
    }
  }
  // For tests that keep module state (the plug-in's start-up values) on purpose.
  void skipLeakCheck() { checkLeaks_ = false; }

  std::vector<std::string> transcript(std::string_view category) const {
    return fdk::host::transcript().details(category);
  }

 private:
  long blocksAtStart_ = 0;
  bool checkLeaks_ = true;
};
