/*
 * List helpers shared inside the library (string lists and the path listings);
 * not part of the library's interface: callers use hb_lists.h.
 */
#ifndef HB_LISTS_INTERNAL_H
#define HB_LISTS_INTERNAL_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Return true when `text` ends with one of `extensions` (with or without "."). */
bool hb_EndsWithExtension(ConStringT text, const F_StringsT *extensions, IntT caseSensitive);

#endif /* HB_LISTS_INTERNAL_H */
