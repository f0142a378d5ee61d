/*
 * Operating-system services: starting programs, copying files and folders,
 * making folders, file tests, line files, environment variables, a few numeric
 * routines and simple time counters. Everything goes through the FDK's file
 * calls or the Windows stand-ins; no routine here ever hands text to a command
 * interpreter, so a path can never turn into a command.
 */
#ifndef HB_SYSTEM_H
#define HB_SYSTEM_H

#include <stdint.h>

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The library stopwatch, in seconds since 1 January 2010 00:00 UTC. */
extern IntT hb_gStopwatchStart;
extern IntT hb_gStopwatchElapsed;

/* ---- Programs and the shell (nothing is reported; a missing program does not start) */
void hb_OpenWithEditor(ConStringT editor, ConStringT argument, ConStringT message);
void hb_OpenInPaint(ConStringT file);
void hb_OpenInPhotoshop(ConStringT file);
void hb_OpenInVisio(ConStringT file);
void hb_OpenTestImage(void);
void hb_ShellOpen(ConStringT file, ConStringT parameters);
void hb_ShowInExplorer(ConStringT path);

/* ---- Copies, folders and program starts (0 for success, non-zero for failure) */
IntT hb_ShellCopyFile(ConStringT source, ConStringT target);
IntT hb_ShellXCopy(ConStringT sourceFolder, ConStringT target);
IntT hb_ShellMakeDir(ConStringT path);
IntT hb_System(ConStringT commandLine);

/* ---- Files and environment (1 or 0 unless said; file tests are in hb_filetests.h) */
#if HB_BUILD_HOST_VERSION >= 17
IntT hb_CopyFile(ConStringT existing, ConStringT target);
#endif
StringT hb_GetEnv(ConStringT name);

/* ---- Numbers */
RealT hb_AbsDiff(RealT a, RealT b);
RealT hb_Pi(void);
RealT hb_SinDegrees(RealT degrees);
RealT hb_CosDegrees(RealT degrees);
RealT hb_Pow(RealT base, RealT exponent);
RealT hb_Sqrt(RealT x);
RealT hb_RandomInRange(IntT lo, IntT hi, RealT divisor);
IntT hb_Beep(IntT frequency, IntT duration);

/* ---- Time counters */
IntT hb_DaysSince1970(void);
IntT hb_SecondsSince2010(void);
IntT hb_StopwatchStart(void);
IntT hb_StopwatchRead(IntT seconds);
IntT hb_StopwatchMinutes(void);
IntT hb_StopwatchSeconds(void);

#endif /* HB_SYSTEM_H */
