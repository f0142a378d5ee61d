/*
 * Path helpers shared inside the library (paths, document input and output,
 * the session); not part of the library's interface: callers use hb_paths.h.
 */
#ifndef HB_PATHS_INTERNAL_H
#define HB_PATHS_INTERNAL_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Return a new string: the path of the document or book `doc` when it is not 0
 * ("" when it has none), else a copy of `path` (NULL gives ""). The caller
 * releases it with hb_StrFree. */
StringT hb_PathOf(F_ObjHandleT doc, ConStringT path);

#endif /* HB_PATHS_INTERNAL_H */
