/*
 * The plug-in's version and the running host's (see bk_version.h); start-up
 * sets them.
 */
#include "bk_version.h"

StringT gVersionMajor = nullptr;
StringT gVersionMinor = nullptr;
IntT gHostVersion = 0;
IntT gBuildHostVersion = 0;
