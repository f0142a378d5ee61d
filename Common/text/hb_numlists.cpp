/*
 * Integer lists, text items and number-and-text entries (see hb_lists.h):
 * making them, growing them one item at a time, searching, rebuilding on
 * removal and a few conversions. Attribute lists are in elements/ (hb_attrlists).
 */
#include "hb_lists.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hb_listops.h"
#include "hb_strings.h"

/*
 * Release the list's array when `releaseOld` is exactly 1, then give it n unset
 * (zero) items. The caller fills the items. An array is allocated also for n = 0.
 */
void hb_UIntsInit(F_UIntsT *list, IntT n, IntT releaseOld) {
  hb_list::init(list, n, n, releaseOld == 1, F_ApiDeallocateUInts);
}

/*
 * Release the list's array when `releaseOld` is non-zero, then give it room for
 * n items and the count 0: the list starts empty, unlike hb_UIntsInit.
 */
void hb_IntsInit(F_IntsT *list, IntT n, IntT releaseOld) {
  hb_list::init(list, 0, n, releaseOld != 0, F_ApiDeallocateInts);
}

/*
 * Release the plain 32-bit list's array when `releaseOld` is non-zero, then give
 * it n unset (zero) items, as hb_UIntsInit does.
 */
void hb_ValuesInit(F_IntsT *list, IntT n, IntT releaseOld) {
  hb_list::init(list, n, n, releaseOld != 0, F_ApiDeallocateInts);
}

/* Release the list's array and leave it with count 0 and no array. */
void hb_UIntsFree(F_UIntsT *list) { F_ApiDeallocateUInts(list); }

/* Release the list's array and leave it with count 0 and no array. */
void hb_IntsFree(F_IntsT *list) { F_ApiDeallocateInts(list); }

/*
 * Append `value` (the array grows by one item) and return its index, or -1 with
 * the list unchanged when memory runs out.
 */
IntT hb_UIntsPush(F_UIntsT *list, UIntT value) {
  if (!list || !hb_list::growByOne(list)) return -1;
  list->val[list->len - 1] = value;
  return static_cast<IntT>(list->len - 1);
}

/*
 * Append `value` and return its index, as hb_UIntsPush does; a list of count 0
 * first gets a new array in place of its old one. Returns -1 when memory runs out.
 */
IntT hb_IntsPush(F_IntsT *list, IntT value) {
  if (!list) return -1;
  if (list->len == 0) F_ApiDeallocateInts(list);
  if (!hb_list::growByOne(list)) return -1;
  list->val[list->len - 1] = value;
  return static_cast<IntT>(list->len - 1);
}

/*
 * Rebuild the list with `value` first and the old items after it. When memory
 * runs out the list is left as it was.
 */
void hb_UIntsPrepend(F_UIntsT *list, UIntT value) {
  if (!list) return;
  std::vector<UIntT> items{value};
  if (list->val) items.insert(items.end(), list->val, list->val + list->len);
  hb_list::replaceWith(list, items, F_ApiCopyUInts, F_ApiDeallocateUInts);
}

/*
 * Append the source items in order; with `uniqueOnly` set an item already in the
 * destination (also one appended by this call) is skipped. Nothing happens unless
 * both lists have an array.
 */
void hb_UIntsAppendList(F_UIntsT *dest, const F_UIntsT *source, IntT uniqueOnly) {
  if (!dest || !source || !dest->val || !source->val) return;
  UIntT n = source->len; /* the source may be the destination */
  for (UIntT i = 0; i < n; ++i) {
    UIntT value = source->val[i];
    if (uniqueOnly && hb_UIntsIndexOf(dest, value) >= 0) continue;
    hb_UIntsPush(dest, value);
  }
}

/*
 * Append every source item in order. Nothing happens unless both lists have an
 * array.
 */
void hb_IntsAppendList(F_IntsT *dest, const F_IntsT *source) {
  if (!dest || !source || !dest->val || !source->val) return;
  UIntT n = source->len;
  for (UIntT i = 0; i < n; ++i) hb_IntsPush(dest, source->val[i]);
}

/* Return the index of the first item equal to `value`, or -1. */
IntT hb_UIntsIndexOf(const F_UIntsT *list, UIntT value) {
  if (!list || !list->val) return -1;
  for (UIntT i = 0; i < list->len; ++i) {
    if (list->val[i] == value) return static_cast<IntT>(i);
  }
  return -1;
}

/* Return the 1-based position of the last item equal to `value`, or 0. */
IntT hb_IntsLastPosition(const F_IntsT *list, IntT value) {
  if (!list || !list->val) return 0;
  for (UIntT i = list->len; i > 0; --i) {
    if (list->val[i - 1] == value) return static_cast<IntT>(i);
  }
  return 0;
}

/*
 * Rebuild the list without the item at `index`; a negative index stands for the
 * first item equal to `value`. An empty list, an absent value or an index past
 * the end leaves the list (and its array) untouched.
 */
void hb_UIntsRemove(F_UIntsT *list, UIntT value, IntT index) {
  if (!list || !list->val || list->len == 0) return;
  if (index < 0) index = hb_UIntsIndexOf(list, value);
  if (index < 0 || static_cast<UIntT>(index) >= list->len) return;
  hb_list::rebuildKeeping(
      list, [index](UIntT i) { return i != static_cast<UIntT>(index); }, F_ApiCopyUInts,
      F_ApiDeallocateUInts);
}

/*
 * Return a new list with the items of `first`, in its order and with its
 * repetitions, that also occur in `second`. Empty unless both have an array.
 */
F_UIntsT hb_UIntsIntersect(const F_IntsT *first, const F_UIntsT *second) {
  F_UIntsT result{0, nullptr};
  hb_UIntsInit(&result, 0, 0);
  if (!first || !second || !first->val || !second->val) return result;
  for (UIntT i = 0; i < first->len; ++i) {
    UIntT value = static_cast<UIntT>(first->val[i]);
    if (hb_UIntsIndexOf(second, value) >= 0) hb_UIntsPush(&result, value);
  }
  return result;
}

/*
 * Return a new string list with every item written as a signed decimal ("%d"),
 * so items from 2^31 on read as negative numbers. The caller releases it with
 * hb_StringsFree.
 */
F_StringsT hb_UIntsToStrings(const F_UIntsT *list) {
  F_StringsT result{0, nullptr};
  hb_StringsInit(&result, 0, 0);
  if (!list || !list->val) return result;
  for (UIntT i = 0; i < list->len; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<IntT>(list->val[i]));
    hb_StringsAppend(&result, number);
  }
  return result;
}

/* Write the list for debugging through hb_StringsDump. */
void hb_UIntsDump(const F_UIntsT *list, IntT toAlert, IntT toConsole) {
  F_StringsT texts = hb_UIntsToStrings(list);
  hb_StringsDump(&texts, toAlert, toConsole);
  hb_StringsFree(&texts);
}

/*
 * Return a new string joining the texts of the string items in order. With
 * `skipFirst` (`skipLast`) the list's first (last) item is left out whatever its
 * type. The caller releases the result with hb_StrFree.
 */
StringT hb_TextItemsToText(const F_TextItemsT *items, IntT skipFirst, IntT skipLast) {
  std::string text;
  UIntT n = items && items->val ? items->len : 0;
  for (UIntT i = 0; i < n; ++i) {
    if ((skipFirst && i == 0) || (skipLast && i == n - 1)) continue;
    const F_TextItemT &item = items->val[i];
    if (item.dataType == FTI_String && item.u.sdata) text += item.u.sdata;
  }
  return hb_StrNew(text.c_str());
}

/*
 * Rebuild the list without the item at `index`: string items get new copies of
 * their texts, other items keep their object handles. A negative index or one
 * past the end changes nothing.
 */
void hb_TextItemsRemoveAt(F_TextItemsT *items, IntT index) {
  if (!items || !items->val || index < 0 || static_cast<UIntT>(index) >= items->len) return;
  hb_list::rebuildKeeping(
      items, [index](UIntT i) { return i != static_cast<UIntT>(index); }, F_ApiCopyTextItems,
      F_ApiDeallocateTextItems);
}

/* Return the index of the first entry whose text equals `text` exactly, or -1. */
IntT hb_EntriesIndexOfText(const hb_EntriesT *entries, ConStringT text) {
  if (!entries || !entries->val) return -1;
  for (UIntT i = 0; i < entries->len; ++i) {
    if (hb_StrEqual(entries->val[i].text, text)) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Fill the result with the index of every entry whose text equals `text` exactly
 * and return 1 when there was any, else 0. The result's old contents are released
 * first, so it must hold a list or be zero-filled.
 */
IntT hb_EntriesIndexesOfText(const hb_EntriesT *entries, ConStringT text, F_UIntsT *result) {
  if (!result) return 0;
  hb_UIntsInit(result, 0, 1);
  if (!entries || !entries->val || !text) return 0;
  for (UIntT i = 0; i < entries->len; ++i) {
    if (hb_StrEqual(entries->val[i].text, text)) hb_UIntsPush(result, i);
  }
  return result->len > 0;
}

/*
 * Fill the result with a copy of the text of every entry that has one and return
 * 1. The result's old contents are released first, so it must hold a list or be
 * zero-filled.
 */
IntT hb_EntriesTextsToStrings(const hb_EntriesT *entries, F_StringsT *result) {
  if (!result) return 0;
  hb_StringsInit(result, 0, 1);
  if (!entries || !entries->val) return 1;
  for (UIntT i = 0; i < entries->len; ++i) {
    if (entries->val[i].text) hb_StringsAppend(result, entries->val[i].text);
  }
  return 1;
}
