/*
 * File paths, folders and channels of the FDK. Paths are Windows paths (drive
 * letters, backslashes; forward slashes accepted); the host maps them onto its
 * own file system and looks names up without regard to case. Channels move
 * bytes: no line ends or encodings are converted.
 */
#ifndef FDK_FILES_H
#define FDK_FILES_H

#include "fdk_types.h"

FDK_BEGIN_DECLS

/* Platform codes of F_PathNameToFilePath / F_FilePathToPathName. Both name the
 * Windows form of a path, which is what the plug-in writes. */
enum {
  FDefaultPath = 0, /* the platform's own form */
  FDosPath = 4      /* drive letter and backslashes */
};

/* Questions of F_FilePathProperty; the answer is the question when it holds, else 0. */
enum {
  FF_FilePathDirectory = 256, /* the path names a folder */
  FF_FilePathFile = 512       /* the path names a file */
};

/* An open folder listing; opaque to the plug-in. */
typedef struct FdkDir FdkDirT;

/* Make a file path from a path text; a relative text is taken relative to the
 * folder of `anchor`, or to the current folder (C:\) without one. Returns NULL
 * (FA_errno FE_BadParameter) for an empty or malformed path or an unknown
 * platform code. The caller releases the result with F_FilePathFree. */
FDK_API FilePathT *F_PathNameToFilePath(ConStringT pathName, const FilePathT *anchor, IntT platform);
/* The path text of a file path: a new string (drive letter, backslashes). */
FDK_API StringT F_FilePathToPathName(const FilePathT *path, IntT platform);
FDK_API void F_FilePathFree(FilePathT *path);
FDK_API IntT F_FilePathProperty(const FilePathT *path, IntT question);

/* List a folder. Returns NULL and sets *status (when given) to a negative code
 * when the folder cannot be listed. Entries come sorted by name, without case. */
FDK_API FdkDirT *F_FilePathOpenDir(const FilePathT *path, IntT *status);
/* The next entry as a new file path, or NULL at the end. */
FDK_API FilePathT *F_FilePathGetNext(FdkDirT *dir, IntT *status);
FDK_API void F_FilePathCloseDir(FdkDirT *dir);

/* Make one folder (its parent must exist). 0, or a negative code. */
FDK_API IntT F_MakeDir(const FilePathT *path);
/* Delete one file. 0, or a negative code. */
FDK_API IntT F_DeleteFile(const FilePathT *path);

/* Open a channel: mode "r" reads, "w" creates or empties, "a" appends (and
 * creates). NULL when the file cannot be opened (or is a folder). */
FDK_API ChannelT *F_ChannelOpen(const FilePathT *path, ConStringT mode);
/* Read up to `count` items of `size` bytes; returns the number of whole items
 * read. Fewer than asked means the end of the file (F_ChannelEof then says so)
 * or an error (F_ChannelEof does not). */
FDK_API IntT F_ChannelRead(PtrT ptr, IntT size, IntT count, ChannelT *channel);
/* Write `count` items of `size` bytes; returns the number of whole items written. */
FDK_API IntT F_ChannelWrite(PtrT ptr, IntT size, IntT count, ChannelT *channel);
/* 1 once a read has run into the end of the file, else 0. */
FDK_API IntT F_ChannelEof(ChannelT *channel);
/* Close a channel; 0, or a negative code when written bytes could not be stored. */
FDK_API IntT F_ChannelClose(ChannelT *channel);

FDK_END_DECLS

#endif /* FDK_FILES_H */
