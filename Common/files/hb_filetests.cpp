/*
 * File tests: whether a path names a readable or writable file or an existing
 * path, a file's modification stamp and its identity. A path is tested whole
 * (never cut), at any length the file system opens, so a test answers for every
 * path an open or a save takes. The tests sit below paths and line files and
 * call no other library routine, only the Windows stand-ins; they never change
 * a file.
 */
#include "hb_filetests.h"

#include <cstdio>

/* ------------------------------------------------------------ helpers */

/* Return true when `path` names something to test: neither NULL nor "". */
static bool testablePath(ConStringT path) { return path && *path; }

/*
 * Return true when the file `path` can be opened in `mode`. The file is closed
 * again at once and not changed.
 */
static bool opens(ConStringT path, const char *mode) {
  if (!testablePath(path)) return false;
  FILE *file = win_fopen(path, mode);
  if (file) std::fclose(file);
  return file != nullptr;
}

/* ------------------------------------------------------------ file tests */

/*
 * Return 1 when `path` names a file that can be opened for reading, else 0 (a
 * folder, a missing file or an empty path).
 */
IntT hb_FileExists(ConStringT path) { return opens(path, "r") ? 1 : 0; }

#if HB_BUILD_HOST_VERSION >= 15
/*
 * Return 1 when `path` exists, else 0. In the builds for FrameMaker 2019 and
 * 2020 a folder does not count; later builds accept files and folders.
 */
IntT hb_PathExists(ConStringT path) {
  if (!testablePath(path)) return 0;
#if HB_BUILD_HOST_VERSION < 17
  DWORD attributes = win_GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  return win_access(path, 0) == 0;
#endif
}
#endif

/*
 * Return 1 when the file `path` can be opened for reading and writing, else 0.
 * The file is not changed.
 */
IntT hb_FileWritable(ConStringT path) { return opens(path, "r+") ? 1 : 0; }

/*
 * Return the modification time of the file `path` in seconds since 1970 (UTC),
 * a number that orders modification times; 0 when the file does not exist.
 */
int64_t hb_FileModStamp(ConStringT path) {
  if (!hb_FileExists(path)) return 0;
  time_t stamp = win_FileModTime(path);
  return stamp < 0 ? 0 : static_cast<int64_t>(stamp);
}

/*
 * Return 1 when `first` and `second` lead to one existing file or folder,
 * however each is spelled ("." and "..", a folder link, a hard link to the
 * file), else 0 (also for an empty path or one that does not exist).
 */
IntT hb_SameFile(ConStringT first, ConStringT second) {
  if (!testablePath(first) || !testablePath(second)) return 0;
  return win_SameFile(first, second) ? 1 : 0;
}

/*
 * Read which file or folder `path` leads to, in one look at the file system:
 * two paths lead to one file when their identities are equal. Returns 1 with
 * *identity filled, else 0 (an empty path, one that does not exist, no
 * `identity`).
 */
IntT hb_FileIdentity(ConStringT path, hb_FileIdT *identity) {
  WIN_FILE_IDENTITY read;
  if (!identity || !testablePath(path) || !win_GetFileIdentity(path, &read)) return 0;
  identity->volume = read.dwVolumeSerialNumber;
  identity->indexHigh = read.nFileIndexHigh;
  identity->indexLow = read.nFileIndexLow;
  return 1;
}
