/*
 * Lists: string lists (F_StringsT), integer lists (F_UIntsT, F_IntsT), text
 * items and number-and-text entries (attribute lists are in hb_elements.h). A
 * list owns its array and every item in it. Lists grow by one slot at a time;
 * removal and insertion at the front rebuild the list, so pointers into the old
 * array are invalid afterwards. Every returned list is new and belongs to the
 * caller. Positions are 0-based and -1
 * means "not found". Lists made by splitting a text are in hb_strings.h.
 */
#ifndef HB_LISTS_H
#define HB_LISTS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* One number-and-text entry, and a list of them. The list owns the texts. */
typedef struct {
  IntT number;
  StringT text;
} hb_EntryT;

typedef struct {
  UIntT len;
  hb_EntryT *val;
} hb_EntriesT;

/* ==== String lists */

/* ---- Create, free and grow */
void hb_StringsInit(F_StringsT *list, IntT n, IntT releaseOld);
void hb_StringsFree(F_StringsT *list);
StringT hb_StringsAppend(F_StringsT *list, ConStringT text);
void hb_StringsPrepend(F_StringsT *list, ConStringT text);
void hb_StringsInsertUnique(F_StringsT *list, ConStringT text, IntT index, IntT allowDuplicates,
                            IntT caseSensitive);
void hb_StringsAppendList(F_StringsT *dest, const F_StringsT *source, IntT allowDuplicates, IntT keepEmpty);

/* ---- Search */
IntT hb_StringsIndexOf(const F_StringsT *list, ConStringT text, IntT caseSensitive);
IntT hb_StringsFind(const F_StringsT *list, ConStringT text, IntT start, IntT caseSensitive, IntT containing);
IntT hb_StringsFindPrefix(const F_StringsT *list, ConStringT prefix, IntT caseSensitive);
IntT hb_StringsIndexOfNumber(const F_StringsT *list, RealT number);
IntT hb_StringsIndexesOf(const F_StringsT *list, ConStringT text, F_UIntsT *result);
F_UIntsT hb_StringsIndexesFrom(const F_StringsT *list, ConStringT text, IntT start, IntT caseSensitive);
IntT hb_StringsFirstRepeated(const F_StringsT *list, IntT caseSensitive);
IntT hb_StringsEqual(const F_StringsT *list, const F_StringsT *other, IntT caseSensitive);

/* ---- Order */
void hb_StringsSort(F_StringsT *list, IntT caseSensitive, IntT reverse);
void hb_StringsSortNumeric(F_StringsT *list, IntT reverse);
void hb_StringsSwap(F_StringsT *list, IntT first, IntT second);
void hb_StringsSuffixFirst(F_StringsT *list, ConStringT suffix, IntT suffixFirst, IntT caseSensitive);

/* ---- Remove (each rebuilds the list) */
void hb_StringsRemoveAt(F_StringsT *list, IntT index);
void hb_StringsRemoveValue(F_StringsT *list, ConStringT text, IntT firstOnly, IntT caseSensitive);
void hb_StringsRemove(F_StringsT *list, IntT index, ConStringT text, IntT firstOnly, IntT caseSensitive);
void hb_StringsRemoveDuplicates(F_StringsT *list, IntT caseSensitive);
void hb_StringsRemoveStartingWith(F_StringsT *list, ConStringT prefix, IntT caseSensitive);
void hb_StringsRemoveBlank(F_StringsT *list, IntT blanksToo);
void hb_StringsKeepExtensions(F_StringsT *list, const F_StringsT *extensions, IntT caseSensitive);

/* ---- Edit every item */
void hb_StringsTrim(F_StringsT *list);
IntT hb_StringsStrip(F_StringsT *list);
IntT hb_StringsReplaceAll(F_StringsT *list, ConStringT pattern, ConStringT replacement, IntT caseSensitive);
void hb_StringsStraightenQuotes(F_StringsT *list);
void hb_StringsSplitWords(F_StringsT *list);
void hb_StringsNormalizeInts(F_StringsT *list, IntT minimum, IntT maximum, IntT keepZero,
                             IntT allowDuplicates);
IntT hb_MakeUniqueName(StringT *var, const F_StringsT *list, IntT method, IntT tries);

/* ---- Join and dump */
void hb_StringsJoin(F_StringsT *list, ConStringT separator);
StringT hb_StringsToText(const F_StringsT *list, ConStringT separator);
StringT hb_StringsToPrefixedLines(const F_StringsT *list, ConStringT prefix, IntT limit, IntT keepEmpty);
void hb_StringsDump(const F_StringsT *list, IntT toAlert, IntT toConsole);

/* ==== Integer lists */

/* ---- Create, free and grow */
void hb_UIntsInit(F_UIntsT *list, IntT n, IntT releaseOld);
void hb_IntsInit(F_IntsT *list, IntT n, IntT releaseOld);
void hb_ValuesInit(F_IntsT *list, IntT n, IntT releaseOld);
void hb_UIntsFree(F_UIntsT *list);
void hb_IntsFree(F_IntsT *list);
IntT hb_UIntsPush(F_UIntsT *list, UIntT value);
IntT hb_IntsPush(F_IntsT *list, IntT value);
void hb_UIntsPrepend(F_UIntsT *list, UIntT value);
void hb_UIntsAppendList(F_UIntsT *dest, const F_UIntsT *source, IntT uniqueOnly);
void hb_IntsAppendList(F_IntsT *dest, const F_IntsT *source);

/* ---- Search, remove and convert */
IntT hb_UIntsIndexOf(const F_UIntsT *list, UIntT value);
IntT hb_IntsLastPosition(const F_IntsT *list, IntT value);
void hb_UIntsRemove(F_UIntsT *list, UIntT value, IntT index);
F_UIntsT hb_UIntsIntersect(const F_IntsT *first, const F_UIntsT *second);
F_StringsT hb_UIntsToStrings(const F_UIntsT *list);
void hb_UIntsDump(const F_UIntsT *list, IntT toAlert, IntT toConsole);

/* ==== Text items */
StringT hb_TextItemsToText(const F_TextItemsT *items, IntT skipFirst, IntT skipLast);
void hb_TextItemsRemoveAt(F_TextItemsT *items, IntT index);

/* ==== Number-and-text entries */
IntT hb_EntriesIndexOfText(const hb_EntriesT *entries, ConStringT text);
IntT hb_EntriesIndexesOfText(const hb_EntriesT *entries, ConStringT text, F_UIntsT *result);
IntT hb_EntriesTextsToStrings(const hb_EntriesT *entries, F_StringsT *result);

#endif /* HB_LISTS_H */
