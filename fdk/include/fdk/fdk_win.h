/*
 * The Windows and C-runtime calls the plug-in makes, standing in on the host.
 * Paths are Windows paths mapped like the FDK's own file paths. Every call
 * carries the prefix win_ before its Windows or C-runtime name, on every
 * platform: on Windows the plain names are kernel32's, shell32's and the C
 * runtime's, declared by their own headers, and a call must reach the stand-in
 * (its root mapping, its transcript), never bind to the system's function of
 * the same name. The types and codes below are the stand-in's, with Windows'
 * values. Nothing here runs a
 * command interpreter: programs start through an argument list, and the host
 * records each start (and runs it only when configured to).
 */
#ifndef FDK_WIN_H
#define FDK_WIN_H

#include <stddef.h>
#include <stdio.h>
#include <time.h>

#include "fdk_types.h"

FDK_BEGIN_DECLS

typedef uint32_t DWORD;
typedef int BOOL;

#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_DIRECTORY ((DWORD)0x10)
#define FILE_ATTRIBUTE_ARCHIVE ((DWORD)0x20)

/* fopen on the mapped path. A folder cannot be opened (NULL), as on Windows.
 * Modes are the C runtime's; "t" is accepted and ignored (no conversion). */
FDK_API FILE *win_fopen(const char *path, const char *mode);
/* 0 when the path exists (mode 0), is readable (4), writable (2) or both (6). */
FDK_API int win_access(const char *path, int mode);
FDK_API DWORD win_GetFileAttributesA(const char *path);
/* Copy a file; with failIfExists an existing target is not replaced. Nonzero on
 * success. The copy is made beside the target and renamed over it only when
 * whole, so a failed copy leaves the target as it was; GetLastError tells why. */
FDK_API BOOL win_CopyFileA(const char *existing, const char *target, BOOL failIfExists);
/* Why the latest CopyFileA failed (one of the ERROR_ codes below); 0 after one that succeeded. */
FDK_API DWORD win_GetLastError(void);
#define ERROR_FILE_NOT_FOUND ((DWORD)2)     /* the file to copy does not exist */
#define ERROR_PATH_NOT_FOUND ((DWORD)3)     /* the target's folder does not exist */
#define ERROR_ACCESS_DENIED ((DWORD)5)      /* no rights, or a folder stands at the target */
#define ERROR_WRITE_FAULT ((DWORD)29)       /* the target could not be written */
#define ERROR_READ_FAULT ((DWORD)30)        /* the file to copy could not be read */
#define ERROR_SHARING_VIOLATION ((DWORD)32) /* a file copied onto itself */
#define ERROR_FILE_EXISTS ((DWORD)80)       /* the target exists (failIfExists) */
#define ERROR_DISK_FULL ((DWORD)112)        /* no space left for the copy */
#define ERROR_INVALID_NAME ((DWORD)123)     /* a path Windows cannot use */
/* Which file or folder a path leads to, as CreateFileA and
 * GetFileInformationByHandle tell it: the volume's serial number and the file
 * index, the same for every name of one file ("." and "..", links followed, hard
 * links). On Linux the device number (folded to 32 bits) and the inode. */
typedef struct {
  DWORD dwVolumeSerialNumber;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} WIN_FILE_IDENTITY;
/* Read the identity of the file or folder `path` leads to, in one look; the
 * system's own limits on a path's length are the only ones. Nonzero with
 * *identity filled when it can be reached; 0 (and *identity untouched) when
 * not, or for a NULL identity. */
FDK_API BOOL win_GetFileIdentity(const char *path, WIN_FILE_IDENTITY *identity);
/* Whether two paths lead to one existing file or folder, whatever their
 * spelling: their identities (win_GetFileIdentity) compared. Nonzero when they
 * do; 0 when either cannot be reached. */
FDK_API BOOL win_SameFile(const char *first, const char *second);
/* The modification time of a file (seconds since 1970, UTC); -1 when it does not exist. */
FDK_API time_t win_FileModTime(const char *path);

/* A new copy of an environment variable of the run in *value (release with
 * free), or NULL when it is not set; returns 0, or an error number. */
FDK_API int win_dupenv_s(char **value, size_t *length, const char *name);

/* The run's clock and random numbers (repeatable: the run sets the seed). */
FDK_API time_t win_time(time_t *out);
/* The local time of `when` in the run's time zone (the run keeps UTC); NULL when
 * it cannot be converted. */
FDK_API struct tm *win_localtime(const time_t *when, struct tm *out);
FDK_API int win_rand(void);
FDK_API void win_srand(unsigned int seed);
#define WIN_RAND_MAX 32767

/* Beep; recorded by the host. Nonzero. */
FDK_API BOOL win_Beep(DWORD frequency, DWORD duration);

/* Open a file or start a program with its default verb. `parameters` reach the
 * program as one argument. A document (a file without a program's extension)
 * opens with the program associated with its extension and is never started
 * itself. Returns a value above 32 when the start was made; 2 when the file or
 * its program is not found, 31 when no program is associated with it. */
FDK_API intptr_t win_ShellExecuteA(void *window, const char *verb, const char *file, const char *parameters,
                                   const char *folder, int show);
#define SW_SHOWNORMAL 1

/* Start `program` with the arguments, each passed as it is (no shell, no
 * parsing). Returns 0 when the start was made (or recorded), else a negative
 * code: FE_BadParameter for an empty program, FE_NotFound for a program that
 * does not exist. */
FDK_API IntT fdk_StartProcess(ConStringT program, const F_StringsT *arguments);

/* Run `program` with the arguments as fdk_StartProcess starts it, and wait for
 * it to end: the C runtime's `system` without a command interpreter. Returns 0
 * with the program's exit status in *exitStatus (0 and up), else a negative
 * code and *exitStatus untouched: FE_BadParameter for an empty program,
 * FE_NotFound for a program that does not exist, FE_SystemError for one that
 * could not be started. */
FDK_API IntT fdk_RunProcess(ConStringT program, const F_StringsT *arguments, IntT *exitStatus);

FDK_END_DECLS

#endif /* FDK_WIN_H */
