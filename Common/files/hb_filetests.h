/*
 * File tests: whether a path names a readable or writable file or an existing
 * path, and a file's modification stamp; paths over HB_FILE_TEST_PATH_MAX bytes
 * read as missing. Paths, line files and system services build on these.
 */
#ifndef HB_FILETESTS_H
#define HB_FILETESTS_H

#include <stdint.h>

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Longest path (bytes) the file tests accept; a longer one reads as missing. */
#define HB_FILE_TEST_PATH_MAX 511

/* ---- File tests (1 or 0 unless said) */
IntT hb_FileExists(ConStringT path);
#if HB_BUILD_HOST_VERSION >= 15
IntT hb_PathExists(ConStringT path);
#endif
IntT hb_FileWritable(ConStringT path);
int64_t hb_FileModStamp(ConStringT path);
IntT hb_SameFile(ConStringT first, ConStringT second);

#endif /* HB_FILETESTS_H */
