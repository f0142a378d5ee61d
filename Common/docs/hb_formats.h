/*
 * Formats and text objects: applying named paragraph and character formats,
 * listing format and colour names, reading one character of a paragraph and a
 * few flags and lookups on paragraphs, frames and pages. Returned strings and
 * lists are new and belong to the caller.
 */
#ifndef HB_FORMATS_H
#define HB_FORMATS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

IntT hb_ApplyPgfFormat(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format);
IntT hb_ApplyCharFormat(F_ObjHandleT doc, const F_TextRangeT *range, ConStringT format);
IntT hb_ApplyCharFormatToPgf(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format);
void hb_ResetPgfFormatting(F_ObjHandleT doc, F_ObjHandleT pgf, IntT start, IntT end);
void hb_GetFormatNames(F_ObjHandleT doc, IntT kind, F_StringsT *list);
IntT hb_GetColorNames(F_ObjHandleT doc, IntT kind, F_StringsT *list);
void hb_MarkObjects(F_ObjHandleT doc, const F_UIntsT *objects);
F_UIntsT hb_TakeMarkedObjects(F_ObjHandleT doc);
IntT hb_MarkElementPgf(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_TogglePgfFlag(F_ObjHandleT doc, F_ObjHandleT obj);
StringT hb_GetPgfCharAt(F_ObjHandleT doc, F_ObjHandleT pgf, IntT offset);
F_ObjHandleT hb_GetSelectionFlow(F_ObjHandleT doc);
#if HB_BUILD_HOST_VERSION >= 14
IntT hb_PageKindOfObject(F_ObjHandleT doc, F_ObjHandleT obj);
#endif

#endif /* HB_FORMATS_H */
