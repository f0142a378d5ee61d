/*
 * File tests: whether a path names a readable or writable file or an existing
 * path, a file's modification stamp and its identity. A path is tested whole,
 * at any length the file system opens. Paths, line files and system services
 * build on these.
 */
#ifndef HB_FILETESTS_H
#define HB_FILETESTS_H

#include <stdint.h>

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Which file or folder a path leads to, the same under every name of it (a
 * folder link, a hard link): the volume's serial number and the file index. */
typedef struct {
  uint32_t volume;
  uint32_t indexHigh;
  uint32_t indexLow;
} hb_FileIdT;

/* ---- File tests (1 or 0 unless said) */
IntT hb_FileExists(ConStringT path);
#if HB_BUILD_HOST_VERSION >= 15
IntT hb_PathExists(ConStringT path);
#endif
IntT hb_FileWritable(ConStringT path);
int64_t hb_FileModStamp(ConStringT path);
IntT hb_SameFile(ConStringT first, ConStringT second);
IntT hb_FileIdentity(ConStringT path, hb_FileIdT *identity);

#endif /* HB_FILETESTS_H */
