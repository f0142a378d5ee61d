/*
 * The find/paste pass: every occurrence of a text in a document's main flow
 * found with the host's find and, when asked, replaced by the clipboard. The
 * find/paste scripts of the plug-in run it once per step.
 */
#ifndef HB_FINDPASTE_H
#define HB_FINDPASTE_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The most occurrences one pass visits. */
#define HB_FIND_PASTE_MAX_HITS 10000

IntT hb_FindAndPaste(F_ObjHandleT doc, ConStringT text, IntT paste);

#endif /* HB_FINDPASTE_H */
