/*
 * The plug-in's module values set at start-up: its version, the running host's
 * major version and the release the deliverable was built for.
 */
#ifndef BK_MAIN_H
#define BK_MAIN_H

#include <fdk/fdk.h>

extern StringT gVersionMajor;  /* "2" */
extern StringT gVersionMinor;  /* "30", "43" or "44" by deliverable */
extern IntT gHostVersion;      /* the running FrameMaker's major version */
extern IntT gBuildHostVersion; /* the major version this deliverable was built for */

/* The notifications the plug-in asks for at start-up, in the order it asks. */
extern const IntT kRequestedNotifications[21];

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
