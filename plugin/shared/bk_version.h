/*
 * The plug-in's version and the running host's, set at start-up and read by
 * every room: the About box, the per-user settings folder's INI file, the
 * commands and dialogs that differ by host.
 */
#ifndef BK_VERSION_H
#define BK_VERSION_H

#include <fdk/fdk.h>

extern StringT gVersionMajor;  /* "2" */
extern StringT gVersionMinor;  /* "30", "43" or "44" by deliverable */
extern IntT gHostVersion;      /* the running FrameMaker's major version */
extern IntT gBuildHostVersion; /* the major version this deliverable was built for */

#endif /* BK_VERSION_H */
