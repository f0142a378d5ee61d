/*
 * Heap strings: creating, releasing, replacing, extending and testing the
 * NUL-terminated byte strings the whole system keeps its texts in. A string
 * variable owns its text; routines that change a text take the variable, release
 * the old text and store a new allocation, unless they say they work in place.
 * Every returned string is new and belongs to the caller (release: hb_StrFree).
 * A text is empty in three forms: NULL, "" and HB_ERROR_SENTINEL.
 */
#ifndef HB_STRINGS_H
#define HB_STRINGS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Create and free */
StringT hb_StrNew(ConStringT text);
#if HB_BUILD_HOST_VERSION >= 17
StringT hb_StrConcat(ConStringT first, ConStringT second, ConStringT third, ConStringT fourth,
                     ConStringT fifth);
#endif
void hb_StrFree(StringT *var);
StringT hb_StrSet(StringT *var, ConStringT text);
void hb_StrMove(StringT *source, StringT *dest, IntT operation);

/* ---- Append and prepend */
void hb_StrAppend(StringT *var, ConStringT text);
void hb_StrAppendParts(StringT *var, ConStringT a, ConStringT b, ConStringT c, ConStringT d,
                       ConStringT e);
void hb_StrPrepend(StringT *var, ConStringT text);
void hb_StrPrependNumberOrText(StringT *var, ConStringT text, IntT number);

/* ---- Compare and test (1 or 0) */
IntT hb_StrEqual(ConStringT a, ConStringT b);
IntT hb_StrNotEqual(ConStringT a, ConStringT b);
IntT hb_StrIEqual(ConStringT a, ConStringT b);
IntT hb_StrIsEmpty(ConStringT text);
IntT hb_StrIsBlank(ConStringT text);
IntT hb_StrStartsWithVowel(ConStringT text);

/* ---- Strip in place */
void hb_StrTrim(StringT *var);
void hb_StrStrip(StringT *var);

/* ---- Other */
void hb_StrNoOp(void);

#endif /* HB_STRINGS_H */
