/*
 * Paragraphs: reading a paragraph's text and replacing it. Every returned string
 * is new and belongs to the caller.
 */
#ifndef HB_PARAGRAPHS_H
#define HB_PARAGRAPHS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

StringT hb_GetPgfText(F_ObjHandleT doc, F_ObjHandleT pgf, IntT max, IntT lineEndsAsNewline, IntT trim);
IntT hb_ReplacePgfText(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT text, IntT number);

#endif /* HB_PARAGRAPHS_H */
