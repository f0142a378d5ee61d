// GoogleTest's Notification for the Windows builds, whose C++ library (the
// win32 threading model's) has no std::mutex: a flag the waiter polls.
// GoogleTest waits on one only to start threads of its own, which these tests
// never ask for.
#ifndef HB_GTEST_NOTIFICATION_H
#define HB_GTEST_NOTIFICATION_H

#include <atomic>

namespace testing::internal {

class Notification {
 public:
  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

#endif
