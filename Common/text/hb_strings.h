/*
 * Heap strings: creating, releasing, replacing, extending, testing, searching,
 * editing, cutting and splitting the NUL-terminated byte strings the whole
 * system keeps its texts in. A string variable owns its text; routines that
 * change a text take the variable, release the old text and store a new
 * allocation, unless they say they work in place. Every returned string or list
 * is new and belongs to the caller (release: hb_StrFree, hb_StringsFree). A text
 * is empty in three forms: NULL, "" and HB_ERROR_SENTINEL. Positions count bytes
 * and -1 means "not found"; only the routines named Utf8 (and hb_StrCharLen,
 * hb_StrFirstChar) count characters.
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
void hb_StrAppendParts(StringT *var, ConStringT a, ConStringT b, ConStringT c, ConStringT d, ConStringT e);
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

/* ---- Search (byte positions; -1 for not found) */
IntT hb_StrIndexOf(ConStringT text, ConStringT pattern, IntT start, IntT caseSensitive);
IntT hb_StrRIndexOf(ConStringT text, ConStringT pattern, IntT position, IntT caseSensitive);
IntT hb_StrStartsWith(ConStringT text, ConStringT prefix, IntT caseSensitive);
IntT hb_StrEndsWith(ConStringT text, ConStringT suffix, IntT caseSensitive);
IntT hb_StrStartsAndEndsWith(ConStringT text, ConStringT affix);
IntT hb_StrUpToFirstOf(ConStringT text, StringT *result, const F_StringsT *delimiters, IntT caseSensitive);
F_UIntsT hb_StrPositionsOf(ConStringT text, ConStringT pattern);

/* ---- Replace */
IntT hb_StrReplaceAll(StringT *var, ConStringT pattern, ConStringT replacement, IntT caseSensitive);
IntT hb_StrSubstitute(StringT *var, ConStringT pattern, ConStringT replacement);
IntT hb_StrStripAffix(StringT *var, ConStringT affix, IntT kind, IntT caseSensitive);
IntT hb_StrSplice(StringT *var, ConStringT insertion, IntT start, IntT end);
UIntT hb_StrReplaceEach(StringT *var, const F_StringsT *patterns, const F_StringsT *replacements,
                        IntT includeLiterals);
#if HB_BUILD_HOST_VERSION >= 15
IntT hb_StrUnescape(StringT *var);
#endif

/* ---- Quotes, special characters and bracketed clauses */
StringT hb_SpecialChar(IntT code);
void hb_StrStraightenQuotes(StringT *var, IntT flag);
void hb_XOutLiterals(StringT *var, ConStringT fill, IntT singleQuotes, IntT doubleQuotes);
IntT hb_StrClausesAreTerminated(ConStringT text, ConStringT opener, ConStringT closer);
IntT hb_StrGetClause(ConStringT text, StringT *result, ConStringT opener, ConStringT closer);

/* ---- Substrings, truncation and abbreviation (bytes) */
StringT hb_StrSubstring(ConStringT text, IntT start, IntT end);
void hb_StrTruncate(StringT *var, IntT keep, IntT dropFromEnd);
void hb_StrDropLeft(StringT *var, IntT n);
void hb_StrRemoveLeft(StringT *var, IntT n);
void hb_StrAbbreviate(StringT *var, IntT n, IntT keepEnd);

/* ---- UTF-8 characters */
IntT hb_StrCharLen(ConStringT text);
StringT hb_StrFirstChar(ConStringT text);
StringT hb_StrSubstringUtf8(ConStringT text, IntT start, IntT end);
void hb_StrTruncateUtf8(StringT *var, IntT keep, IntT dropFromEnd);
void hb_StrDropLeftUtf8(StringT *var, IntT n);
void hb_StrReverseUtf8(StringT *var);

/* ---- Split, wrap and line breaks */
F_StringsT hb_StrSplit(ConStringT text, ConStringT separator);
void hb_StrSplitInto(ConStringT text, ConStringT separator, F_StringsT *list);
void hb_StrTokenize(StringT text, ConStringT delimiters, F_StringsT *list);
F_StringsT hb_StrWrap(ConStringT text, IntT width);
void hb_StrReplaceLineBreaks(StringT *var, ConStringT text);

/* ---- Other */
void hb_StrNoOp(void);

#endif /* HB_STRINGS_H */
