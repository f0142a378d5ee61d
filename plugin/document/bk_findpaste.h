/*
 * Find/paste scripts: named lists of steps kept in the scripts document, each
 * step a text to find and the formatted content that replaces every occurrence
 * of it in the active document.
 */
#ifndef BK_FINDPASTE_H
#define BK_FINDPASTE_H

#include <fdk/fdk.h>

void LaunchFindReplacer(void);
IntT RunFindPasteScript(F_ObjHandleT target, F_ObjHandleT scripts, F_ObjHandleT script);

#endif /* BK_FINDPASTE_H */
