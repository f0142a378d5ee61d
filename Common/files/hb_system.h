/*
 * Operating-system services: starting programs, copying files and folders,
 * making folders, environment variables and the beep. File tests are in
 * hb_filetests.h, line files in hb_textfiles.h, numbers and time counters in
 * hb_numbers.h. Everything goes through the FDK's file calls or the Windows
 * stand-ins; no routine here ever hands text to a command interpreter, so a
 * path can never turn into a command.
 */
#ifndef HB_SYSTEM_H
#define HB_SYSTEM_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Programs and the shell (nothing is reported; a missing program does not start) */
void hb_OpenWithEditor(ConStringT editor, ConStringT argument, ConStringT message);
void hb_OpenInPaint(ConStringT file);
void hb_OpenInPhotoshop(ConStringT file);
void hb_OpenInVisio(ConStringT file);
void hb_OpenTestImage(void);
void hb_ShellOpen(ConStringT file, ConStringT parameters);
void hb_ShowInExplorer(ConStringT path);
IntT hb_Beep(IntT frequency, IntT duration); /* non-zero when the beep sounded */

/* ---- Copies, folders and program runs (0 for success, non-zero for failure; hb_System
 * gives the program's exit status) */
IntT hb_ShellCopyFile(ConStringT source, ConStringT target);
IntT hb_ShellXCopy(ConStringT sourceFolder, ConStringT target);
IntT hb_ShellMakeDir(ConStringT path);
IntT hb_System(ConStringT commandLine);

/* ---- Files and environment (1 or 0 unless said; file tests are in hb_filetests.h) */
#if HB_BUILD_HOST_VERSION >= 17
IntT hb_CopyFile(ConStringT existing, ConStringT target);
#endif
StringT hb_GetEnv(ConStringT name);

#endif /* HB_SYSTEM_H */
