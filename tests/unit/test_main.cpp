// Test runner of the unit tests. Every test starts from a fresh host session
// (see HostTest in host_fixture.h); this runner only sets up GoogleTest.
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
