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

#endif /* BK_MAIN_H */
