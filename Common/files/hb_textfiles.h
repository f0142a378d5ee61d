/*
 * Text files of lines: reading a whole file into a string list, writing a list
 * as a file, appending one text, and dropping comment lines. Files are bytes
 * moved through the FDK's channels; no encoding is converted. Lines are written
 * with a carriage return and line feed; on reading, a carriage return and line
 * feed, a line feed and carriage return, a lone carriage return and a lone line
 * feed each end a line (as hb_StrReplaceLineBreaks counts them), so a file
 * edited on another system reads line for line too.
 */
#ifndef HB_TEXTFILES_H
#define HB_TEXTFILES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The most a text file read takes: far above any settings or script file, so
 * a wrong file cannot take the memory. A longer file is not read (FA_errno
 * FE_BadFileType). */
#define HB_TEXT_FILE_LIMIT (16u * 1024u * 1024u)

IntT hb_ReadTextFileLines(ConStringT path, F_StringsT *lines);
IntT hb_WriteTextFileLines(ConStringT path, const F_StringsT *lines);
/* hb_ReadFileLines is hb_ReadTextFileLines; hb_WriteFileLines writes with a
 * chosen separator, as text mode (each line feed as carriage return and line
 * feed). */
IntT hb_ReadFileLines(ConStringT path, F_StringsT *list);
IntT hb_WriteFileLines(ConStringT path, const F_StringsT *list, ConStringT separator);
IntT hb_AppendToFile(ConStringT path, ConStringT text, IntT lineEndFirst);
void hb_StringsDropComments(F_StringsT *lines);

#endif /* HB_TEXTFILES_H */
