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

/* Run the body of a callback so that no C++ exception leaves the plug-in:
 * FrameMaker calls it as C and cannot unwind one. What stops the body is
 * reported, and the callback returns. */
template <class Body>
void GuardCallback(Body &&body) noexcept {
  try {
    body();
  } catch (...) {
    ReportCallbackFailure();
  }
}

#endif /* BK_MAIN_H */
