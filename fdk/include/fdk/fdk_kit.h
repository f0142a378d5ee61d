/*
 * The FDK kit: memory, string and list utilities that need no host object.
 * One allocator serves the kit and every host getter, so a string or list from
 * either is released by the same routine. Strings are byte strings; the case
 * folding is ASCII-only and leaves UTF-8 sequences intact.
 */
#ifndef FDK_KIT_H
#define FDK_KIT_H

#include <stdarg.h>

#include "fdk_types.h"

FDK_BEGIN_DECLS

/* ---- Memory. F_Alloc and F_Realloc return NULL when memory runs out. */
FDK_API PtrT F_Alloc(UIntT size, IntT flags);
FDK_API PtrT F_Realloc(PtrT ptr, UIntT size, IntT flags);
FDK_API void F_Free(PtrT ptr);

/* ---- Strings */
/* Return a new copy of `s`; NULL for a NULL `s` or when memory runs out. */
FDK_API StringT F_StrCopyString(ConStringT s);
FDK_API UIntT F_StrLen(ConStringT s);
/* Compare bytes; NULL reads as "". Negative, zero or positive like strcmp. */
FDK_API IntT F_StrCmp(ConStringT a, ConStringT b);
/* Compare through the kit's case folding (A-Z to a-z only); NULL reads as "". */
FDK_API IntT F_StrICmp(ConStringT a, ConStringT b);
FDK_API BoolT F_StrEqual(ConStringT a, ConStringT b);
FDK_API BoolT F_StrIEqual(ConStringT a, ConStringT b);
/* Remove leading / trailing space characters (0x20 only) in place. */
FDK_API void F_StrStripLeadingSpaces(StringT s);
FDK_API void F_StrStripTrailingSpaces(StringT s);
/* Read the leading decimal integer: blanks, an optional sign, digits. No digits
 * gives 0; a value outside 32 bits saturates at INT32_MAX or INT32_MIN. */
FDK_API IntT F_StrAlphaToInt(ConStringT s);
/* Read the leading decimal real; no number gives 0.0. */
FDK_API RealT F_StrAlphaToReal(ConStringT s);
/* 1 when `s` begins / ends with the given bytes (an empty affix always matches). */
FDK_API BoolT F_StrPrefix(ConStringT s, ConStringT prefix);
FDK_API BoolT F_StrSuffix(ConStringT s, ConStringT suffix);
/* The byte index of the first occurrence of `sub` in `s`, or -1. */
FDK_API IntT F_StrSubString(ConStringT s, ConStringT sub);
/* Reverse the first `maxBytes` bytes of `s` in place (the whole text when it is
 * shorter). Bytes, not characters. */
FDK_API void F_StrReverse(StringT s, UIntT maxBytes);
/* Split `s` into tokens at any of `delims`, writing NUL bytes into it; pass
 * NULL for `s` to continue with the same text. Empty tokens never occur. */
FDK_API StringT F_StrTok(StringT s, ConStringT delims);
/* Cut `s` in place to at most `maxBytes` bytes. In the "UTF-8" encoding of a
 * valid text the cut falls on a character boundary; other texts cut at a byte. */
FDK_API void F_StrTruncEnc(StringT s, UIntT maxBytes, ConStringT encoding);
/* 1 when `s` is well-formed UTF-8 (no overlongs, surrogates or values past
 * U+10FFFF). NULL is valid. */
FDK_API BoolT F_StrIsValidUTF8(ConStringT s);
/* Count the characters of `s` in the encoding: UTF-8 characters for a valid
 * text in "UTF-8", bytes otherwise. */
FDK_API UIntT F_StrLenEnc(ConStringT s, ConStringT encoding);

/* ---- Metrics: 16.16 fixed point, 65536 to the point. */
FDK_API RealT F_MetricFloat(MetricT m);
FDK_API MetricT F_MetricMake(RealT r);

/* ---- Deallocators: release every member and zero the record. NULL is safe. */
FDK_API void F_ApiDeallocateString(StringT *sp);
FDK_API void F_ApiDeallocateStrings(F_StringsT *p);
FDK_API void F_ApiDeallocateInts(F_IntsT *p);
FDK_API void F_ApiDeallocateUInts(F_UIntsT *p);
FDK_API void F_ApiDeallocateMetrics(F_MetricsT *p);
FDK_API void F_ApiDeallocatePropVal(F_PropValT *p);
FDK_API void F_ApiDeallocatePropVals(F_PropValsT *p);
FDK_API void F_ApiDeallocateAttribute(F_AttributeT *p);
FDK_API void F_ApiDeallocateAttributes(F_AttributesT *p);
FDK_API void F_ApiDeallocateAttributeDef(F_AttributeDefT *p);
FDK_API void F_ApiDeallocateAttributeDefs(F_AttributeDefsT *p);
FDK_API void F_ApiDeallocateTextItems(F_TextItemsT *p);

/* ---- Copiers: return deep copies the caller releases with the deallocators.
 * A NULL item of a string list is copied as "". A copy always has an array
 * (of at least one slot) unless memory runs out, when it is empty. */
FDK_API F_StringsT F_ApiCopyStrings(const F_StringsT *from);
FDK_API F_IntsT F_ApiCopyInts(const F_IntsT *from);
FDK_API F_UIntsT F_ApiCopyUInts(const F_UIntsT *from);
FDK_API F_PropValsT F_ApiCopyPropVals(const F_PropValsT *from);
FDK_API F_AttributeT F_ApiCopyAttribute(const F_AttributeT *from);
FDK_API F_AttributesT F_ApiCopyAttributes(const F_AttributesT *from);
FDK_API F_AttributeDefT F_ApiCopyAttributeDef(const F_AttributeDefT *from);
FDK_API F_AttributeDefsT F_ApiCopyAttributeDefs(const F_AttributeDefsT *from);
FDK_API F_TextItemsT F_ApiCopyTextItems(const F_TextItemsT *from);

/* ---- Property lists */
/* Return a list of `n` entries, each an integer property 0 with value 0. */
FDK_API F_PropValsT F_ApiAllocatePropVals(IntT n);
/* Return the index of the entry for property `propNum`, or -1. */
FDK_API IntT F_ApiGetPropIndex(const F_PropValsT *list, IntT propNum);

/* ---- Console. A NULL channel is the host's console. */
FDK_API void F_Printf(ChannelT *channel, ConStringT format, ...) __attribute__((format(printf, 2, 3)));
FDK_API void F_VPrintf(ChannelT *channel, ConStringT format, va_list args);

FDK_END_DECLS

#endif /* FDK_KIT_H */
