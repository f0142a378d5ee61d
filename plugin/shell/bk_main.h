/*
 * Start-up: the notifications it asks for, the state every start puts back, and
 * the guard that keeps exceptions inside the callbacks. The values start-up
 * sets for every room (the versions) are in bk_version.h.
 */
#ifndef BK_MAIN_H
#define BK_MAIN_H

#include <fdk/fdk.h>

/* The notifications the plug-in asks for at start-up, in the order it asks. */
extern const IntT kRequestedNotifications[21];

/* Set the settings paths, location and built-in defaults
 * (InitSettingsPathsAndDefaults), then put back the start state of the tools
 * and of other clients' calls: the client to call and its message, the call
 * delimiter, the walker's saved steps, the recorded markup, the Ctrl+A state
 * and the modeless editor's state. */
void InitPathsAndDefaults(void);

/* Say that a callback stopped on an internal failure (memory ran out). */
void ReportCallbackFailure(void) noexcept;

/* The span of a callback: FrameMaker's call into the plug-in (a command, a
 * notification, a dialog event, a client's call, the start-up) and the ones it
 * sets off while it runs. When the outermost one ends, so does every walk over
 * a book's documents that it began, with the file identities the walks read
 * (hb_EndBookWalks): the next callback reads the files afresh. */
class CallbackSpan {
 public:
  CallbackSpan() noexcept;
  ~CallbackSpan();
  CallbackSpan(const CallbackSpan &) = delete;
  CallbackSpan &operator=(const CallbackSpan &) = delete;
};

/* Run the body of a callback so that no C++ exception leaves the plug-in:
 * FrameMaker calls it as C and cannot unwind one. What stops the body is
 * reported, and the callback returns. */
template <class Body>
void GuardCallback(Body &&body) noexcept {
  CallbackSpan span;
  try {
    body();
  } catch (...) {
    ReportCallbackFailure();
  }
}

#endif /* BK_MAIN_H */
