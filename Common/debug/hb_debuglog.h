/*
 * The debug log: a trace of the plug-in's actions on documents and objects,
 * kept in a text file for support. The write-log form appends one block per
 * event while its mode is 3; the rewritten form keeps the latest events in
 * memory and writes the whole file anew, newest first, at every event. Both
 * are off until a start routine sets them up; before that every call does
 * nothing. The log's mode is its own and unrelated to hb_gDebugMode.
 */
#ifndef HB_DEBUGLOG_H
#define HB_DEBUGLOG_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Log modes (the write-log form). */
#define HB_DEBUGLOG_OFF 0
#define HB_DEBUGLOG_PROMPTING 1
#define HB_DEBUGLOG_WRITE 3

/* The log's state; the five lists run in parallel, oldest event first. */
typedef struct {
  IntT setUp;
  IntT mode;
  StringT name;
  StringT path;
  IntT capacity;
  F_UIntsT documents;
  F_UIntsT objects;
  F_UIntsT uniqueIds;
  F_StringsT events;
  F_StringsT tags;
} hb_DebugLogT;

extern hb_DebugLogT hb_gDebugLog;

#if HB_BUILD_HOST_VERSION >= 15
void hb_DebugLogStart(ConStringT pluginName, IntT mode, ConStringT folder, ConStringT fileName,
                      IntT capacity);
void hb_DebugLogWriteHeader(void);
void hb_DebugModeReport(void);
void hb_DebugLogEvent(F_ObjHandleT doc, F_ObjHandleT object, ConStringT message);
#endif
void hb_DebugLogStartBuffered(ConStringT pluginName, ConStringT folder, ConStringT fileName, IntT capacity);
void hb_DebugLogRecord(F_ObjHandleT doc, F_ObjHandleT object, ConStringT message);

#endif /* HB_DEBUGLOG_H */
