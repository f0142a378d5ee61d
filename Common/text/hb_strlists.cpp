/*
 * String lists (see hb_lists.h): building, searching, ordering, editing, joining
 * and dumping F_StringsT lists. Removal and reordering rebuild the list from
 * copies (a NULL item becomes ""), so the array and every item string are new
 * afterwards. Lists are short; simplicity wins over speed.
 */
#include "hb_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hb_listops.h"
#include "hb_lists_internal.h"
#include "hb_strings.h"

/* Lists of this many items or more are left as they are by hb_StringsJoin. */
#define HB_JOIN_MAX_ITEMS 100001

/* Items hb_StringsDump lists in its alert before it stops. */
#define HB_DUMP_ALERT_ITEMS 50

/* Return the number of items of a list that has an array, else 0. */
static UIntT itemCount(const F_StringsT *list) { return list && list->val ? list->len : 0; }

/* Return 1 when the texts are equal: exact for a non-zero flag, else case-folded. */
static bool sameText(ConStringT a, ConStringT b, IntT caseSensitive) {
  return caseSensitive ? hb_StrEqual(a, b) : hb_StrIEqual(a, b);
}

/*
 * Rebuild the list from the items for which `keep(index)` is true. When memory
 * runs out the list is left as it was.
 */
template <class Keep>
static void keepItems(F_StringsT *list, Keep keep) {
  hb_list::rebuildKeeping(list, keep, F_ApiCopyStrings, F_ApiDeallocateStrings);
}

/*
 * Join the items with `separator` between consecutive items; empty items (NULL,
 * "" or the sentinel) add no text but keep their separators.
 */
static std::string joinItems(const F_StringsT *list, ConStringT separator) {
  std::string joined;
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (i > 0 && separator) joined += separator;
    if (!hb_StrIsEmpty(list->val[i])) joined += list->val[i];
  }
  return joined;
}

/*
 * Release the old items and array when `releaseOld` is 1 (any other value leaves
 * them alone, for a record that holds garbage), then give the list n unset (NULL)
 * slots. An array is allocated also for n = 0. With n above 0 the caller stores n
 * strings before the list is used. When memory runs out the list is empty with
 * no array.
 */
void hb_StringsInit(F_StringsT *list, IntT n, IntT releaseOld) {
  hb_list::init(list, n, n, releaseOld == 1, F_ApiDeallocateStrings);
}

/*
 * Release every item and the array and leave the list with count 0 and no array.
 * A freed list may be freed again.
 */
void hb_StringsFree(F_StringsT *list) { F_ApiDeallocateStrings(list); }

/*
 * Append a copy of `text` (NULL appends a NULL item) and return that copy, which
 * the list owns. A list of count 0 first gets a new array. Returns NULL and
 * leaves the list unchanged when memory runs out.
 */
StringT hb_StringsAppend(F_StringsT *list, ConStringT text) {
  if (!list) return nullptr;
  StringT copy = F_StrCopyString(text);
  if (text && !copy) return nullptr;
  if (list->len == 0) F_ApiDeallocateStrings(list);
  if (!hb_list::growByOne(list)) {
    F_ApiDeallocateString(&copy);
    return nullptr;
  }
  list->val[list->len - 1] = copy;
  return copy;
}

/* Rebuild the list with a copy of `text` first and copies of the old items after it. */
void hb_StringsPrepend(F_StringsT *list, ConStringT text) {
  if (!list) return;
  std::vector<StringT> items{const_cast<StringT>(text)};
  for (UIntT i = 0; i < itemCount(list); ++i) items.push_back(list->val[i]);
  hb_list::replaceWith(list, items, F_ApiCopyStrings, F_ApiDeallocateStrings);
}

/*
 * Rebuild the list with a copy of `text` at `index` (clamped to 0 .. count).
 * Unless `allowDuplicates` is set, every other item equal to `text` (exact when
 * `caseSensitive` is 1, else case-folded) is left out.
 */
void hb_StringsInsertUnique(F_StringsT *list, ConStringT text, IntT index, IntT allowDuplicates,
                            IntT caseSensitive) {
  if (!list) return;
  UIntT n = itemCount(list);
  UIntT at = index < 0 ? 0 : std::min(static_cast<UIntT>(index), n);
  std::vector<StringT> items;
  for (UIntT i = 0; i <= n; ++i) {
    if (i == at) items.push_back(const_cast<StringT>(text));
    if (i == n) break;
    if (!allowDuplicates && sameText(list->val[i], text, caseSensitive == 1)) continue;
    items.push_back(list->val[i]);
  }
  hb_list::replaceWith(list, items, F_ApiCopyStrings, F_ApiDeallocateStrings);
}

/*
 * Append copies of the source items in order. An item is skipped when
 * `allowDuplicates` is 0 and the destination already holds it exactly (also an
 * item this call appended), or when `keepEmpty` is 0 and it is empty (NULL, ""
 * or the sentinel). Nothing happens unless both lists have an array.
 */
void hb_StringsAppendList(F_StringsT *dest, const F_StringsT *source, IntT allowDuplicates, IntT keepEmpty) {
  if (!dest || !source || !dest->val || !source->val) return;
  UIntT n = source->len; /* the source may be the destination */
  for (UIntT i = 0; i < n; ++i) {
    ConStringT item = source->val[i];
    if (!keepEmpty && hb_StrIsEmpty(item)) continue;
    if (!allowDuplicates && hb_StringsIndexOf(dest, item, 1) >= 0) continue;
    hb_StringsAppend(dest, item);
  }
}

/*
 * Return the index of the first item equal to `text`: exact when `caseSensitive`
 * is 1, case-folded for any other value. -1 when there is none.
 */
IntT hb_StringsIndexOf(const F_StringsT *list, ConStringT text, IntT caseSensitive) {
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (sameText(list->val[i], text, caseSensitive == 1)) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Return the index of the first item from `start` on (a negative start counts as
 * 0) that equals `text` (exact for a non-zero `caseSensitive`, else case-folded)
 * or, when `containing` is 1, contains it. -1 when there is none.
 */
IntT hb_StringsFind(const F_StringsT *list, ConStringT text, IntT start, IntT caseSensitive,
                    IntT containing) {
  if (start < 0) start = 0;
  for (UIntT i = static_cast<UIntT>(start); i < itemCount(list); ++i) {
    ConStringT item = list->val[i];
    if (sameText(item, text, caseSensitive)) return static_cast<IntT>(i);
    if (containing == 1 && hb_StrIndexOf(item, text, 0, caseSensitive) >= 0) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Return the index of the first item that starts with `prefix` (hb_StrStartsWith:
 * an empty prefix or item never matches), or -1.
 */
IntT hb_StringsFindPrefix(const F_StringsT *list, ConStringT prefix, IntT caseSensitive) {
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (hb_StrStartsWith(list->val[i], prefix, caseSensitive)) return static_cast<IntT>(i);
  }
  return -1;
}

/* Return the numeric value of an item for the numeric search and sort: a text
 * that is no number reads as 0 (the kit's F_StrAlphaToReal), and so does NaN,
 * which no value compares with; an infinity keeps its value. */
static RealT numberOfItem(ConStringT item) {
  RealT value = F_StrAlphaToReal(item);
  return std::isnan(value) ? 0.0 : value;
}

/* Return the index of the first item whose numeric value (numberOfItem) equals
 * `number`, or -1. */
IntT hb_StringsIndexOfNumber(const F_StringsT *list, RealT number) {
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (numberOfItem(list->val[i]) == number) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Fill the result with the index of every item exactly equal to `text` and
 * return how many there are. The result's old contents are released first, so
 * it must hold a list or be zero-filled. A NULL text finds nothing.
 */
IntT hb_StringsIndexesOf(const F_StringsT *list, ConStringT text, F_UIntsT *result) {
  if (!result) return 0;
  hb_UIntsInit(result, 0, 1);
  if (!text) return 0;
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (hb_StrEqual(list->val[i], text)) hb_UIntsPush(result, i);
  }
  return static_cast<IntT>(result->len);
}

/*
 * Return a new list of the indexes, at or after `start` (negative counts as 0),
 * of the items equal to `text` (exact for a non-zero `caseSensitive`, else
 * case-folded). The caller releases it with hb_UIntsFree.
 */
F_UIntsT hb_StringsIndexesFrom(const F_StringsT *list, ConStringT text, IntT start, IntT caseSensitive) {
  F_UIntsT result{0, nullptr};
  hb_UIntsInit(&result, 0, 0);
  for (UIntT i = start < 0 ? 0 : static_cast<UIntT>(start); i < itemCount(list); ++i) {
    if (sameText(list->val[i], text, caseSensitive)) hb_UIntsPush(&result, i);
  }
  return result;
}

/*
 * Return the index of the first item that occurs more than once in the list
 * (exact for a non-zero `caseSensitive`, else case-folded), or -1.
 */
IntT hb_StringsFirstRepeated(const F_StringsT *list, IntT caseSensitive) {
  UIntT n = itemCount(list);
  for (UIntT i = 0; i < n; ++i) {
    for (UIntT j = 0; j < n; ++j) {
      if (j != i && sameText(list->val[i], list->val[j], caseSensitive)) return static_cast<IntT>(i);
    }
  }
  return -1;
}

/*
 * Return 1 when both lists have the same count and equal items at every index
 * (exact for a non-zero `caseSensitive`, else case-folded), else 0.
 */
IntT hb_StringsEqual(const F_StringsT *list, const F_StringsT *other, IntT caseSensitive) {
  UIntT n = itemCount(list);
  if (n != itemCount(other)) return 0;
  for (UIntT i = 0; i < n; ++i) {
    if (!sameText(list->val[i], other->val[i], caseSensitive)) return 0;
  }
  return 1;
}

/*
 * Sort the items stably by `less`, then reverse the order when `reverse` is set
 * (equal items then stand in the opposite of their earlier order). Lists of
 * fewer than two items are left alone.
 */
template <class Less>
static void sortItems(F_StringsT *list, Less less, IntT reverse) {
  UIntT n = itemCount(list);
  if (n < 2) return;
  std::stable_sort(list->val, list->val + n, less);
  if (reverse) std::reverse(list->val, list->val + n);
}

/*
 * Sort the items ascending by bytes (non-zero `caseSensitive`) or case-folded
 * (0), keeping equal items in their order; with `reverse` set, descending.
 */
void hb_StringsSort(F_StringsT *list, IntT caseSensitive, IntT reverse) {
  sortItems(
      list,
      [caseSensitive](ConStringT a, ConStringT b) {
        return (caseSensitive ? F_StrCmp(a, b) : F_StrICmp(a, b)) < 0;
      },
      reverse);
}

/*
 * Sort the items by their numeric values (numberOfItem: with NaN read as 0,
 * every two items compare), as hb_StringsSort does.
 */
void hb_StringsSortNumeric(F_StringsT *list, IntT reverse) {
  sortItems(
      list, [](ConStringT a, ConStringT b) { return numberOfItem(a) < numberOfItem(b); }, reverse);
}

/* Swap two items; nothing happens when either index is outside the list. */
void hb_StringsSwap(F_StringsT *list, IntT first, IntT second) {
  UIntT n = itemCount(list);
  if (first < 0 || second < 0 || static_cast<UIntT>(first) >= n || static_cast<UIntT>(second) >= n) return;
  std::swap(list->val[first], list->val[second]);
}

/*
 * Return true when `text` ends with one of the extensions (each given with or
 * without its "."), compared exactly when `caseSensitive` is set.
 */
bool hb_EndsWithExtension(ConStringT text, const F_StringsT *extensions, IntT caseSensitive) {
  for (UIntT i = 0; extensions && extensions->val && i < extensions->len; ++i) {
    ConStringT extension = extensions->val[i] ? extensions->val[i] : "";
    std::string dotted = extension[0] == '.' ? extension : std::string(".") + extension;
    if (hb_StrEndsWith(text, dotted.c_str(), caseSensitive)) return true;
  }
  return false;
}

/*
 * Rebuild the list from copies of its items in the order of `order` (indexes
 * into the list). When memory runs out the list is left as it was.
 */
static void rebuildInOrder(F_StringsT *list, const std::vector<UIntT> &order) {
  F_StringsT fresh{0, nullptr};
  hb_StringsInit(&fresh, 0, 0);
  for (UIntT index : order) {
    if (!hb_StringsAppend(&fresh, list->val[index])) {
      hb_StringsFree(&fresh);
      return;
    }
  }
  hb_StringsFree(list);
  *list = fresh;
}

/*
 * Keep the items that end with one of the extensions (given with or without
 * "."), in their order; case by `caseSensitive`. The list is rebuilt.
 */
void hb_StringsKeepExtensions(F_StringsT *list, const F_StringsT *extensions, IntT caseSensitive) {
  if (!list || !list->val) return;
  std::vector<UIntT> kept;
  for (UIntT i = 0; i < list->len; ++i) {
    if (hb_EndsWithExtension(list->val[i], extensions, caseSensitive)) kept.push_back(i);
  }
  rebuildInOrder(list, kept);
}

/*
 * Rebuild the list with the items that end with `suffix` first (`suffixFirst`
 * 1) or last (other values), each group in its old order; case by
 * `caseSensitive`.
 */
void hb_StringsSuffixFirst(F_StringsT *list, ConStringT suffix, IntT suffixFirst, IntT caseSensitive) {
  if (!list || !list->val) return;
  std::vector<UIntT> ending, others;
  for (UIntT i = 0; i < list->len; ++i) {
    (hb_StrEndsWith(list->val[i], suffix, caseSensitive) ? ending : others).push_back(i);
  }
  std::vector<UIntT> &first = suffixFirst == 1 ? ending : others;
  std::vector<UIntT> &second = suffixFirst == 1 ? others : ending;
  first.insert(first.end(), second.begin(), second.end());
  rebuildInOrder(list, first);
}
/* Rebuild the list without the item at `index`; a bad index changes nothing. */
void hb_StringsRemoveAt(F_StringsT *list, IntT index) {
  if (index < 0 || static_cast<UIntT>(index) >= itemCount(list)) return;
  keepItems(list, [index](UIntT i) { return i != static_cast<UIntT>(index); });
}

/*
 * Rebuild the list without the items equal to `text` (exact for a non-zero
 * `caseSensitive`, else case-folded); with `firstOnly` set only the first equal
 * item goes. An empty list is left alone.
 */
void hb_StringsRemoveValue(F_StringsT *list, ConStringT text, IntT firstOnly, IntT caseSensitive) {
  if (itemCount(list) == 0) return;
  bool removed = false;
  keepItems(list, [&](UIntT i) {
    if ((firstOnly && removed) || !sameText(list->val[i], text, caseSensitive)) return true;
    removed = true;
    return false;
  });
}

/*
 * Remove the item at `index` (0 or more) as hb_StringsRemoveAt does, or with a
 * negative index the items equal to `text` as hb_StringsRemoveValue does; an
 * empty list is then rebuilt empty (with an array).
 */
void hb_StringsRemove(F_StringsT *list, IntT index, ConStringT text, IntT firstOnly, IntT caseSensitive) {
  if (index >= 0) {
    hb_StringsRemoveAt(list, index);
  } else if (list && itemCount(list) == 0) {
    keepItems(list, [](UIntT) { return true; });
  } else {
    hb_StringsRemoveValue(list, text, firstOnly, caseSensitive);
  }
}

/*
 * Keep the first occurrence of every text and remove the later ones (exact when
 * `caseSensitive` is 1, else case-folded).
 */
void hb_StringsRemoveDuplicates(F_StringsT *list, IntT caseSensitive) {
  if (!list) return;
  keepItems(list, [&](UIntT i) {
    for (UIntT j = 0; j < i; ++j) {
      if (sameText(list->val[j], list->val[i], caseSensitive == 1)) return false;
    }
    return true;
  });
}

/*
 * Remove every item that starts with `prefix` (hb_StrStartsWith: an empty prefix
 * removes nothing).
 */
void hb_StringsRemoveStartingWith(F_StringsT *list, ConStringT prefix, IntT caseSensitive) {
  if (!list) return;
  keepItems(list, [&](UIntT i) { return !hb_StrStartsWith(list->val[i], prefix, caseSensitive); });
}

/*
 * Remove every empty item (NULL or ""); with `blanksToo` also the items made of
 * spaces only. The sentinel is an ordinary item here.
 */
void hb_StringsRemoveBlank(F_StringsT *list, IntT blanksToo) {
  if (!list) return;
  keepItems(list, [&](UIntT i) {
    ConStringT item = list->val[i];
    return !(hb_StrIEqual(item, "") || (blanksToo && hb_StrIsBlank(item)));
  });
}

/*
 * Strip the leading and trailing spaces of every item in place (hb_StrTrim).
 */
void hb_StringsTrim(F_StringsT *list) {
  for (UIntT i = 0; i < itemCount(list); ++i) hb_StrTrim(&list->val[i]);
}

/* Strip every item as hb_StringsTrim does and return the count. */
IntT hb_StringsStrip(F_StringsT *list) {
  hb_StringsTrim(list);
  return static_cast<IntT>(itemCount(list));
}

/* Apply hb_StrReplaceAll to every item and return the count. */
IntT hb_StringsReplaceAll(F_StringsT *list, ConStringT pattern, ConStringT replacement, IntT caseSensitive) {
  for (UIntT i = 0; i < itemCount(list); ++i)
    hb_StrReplaceAll(&list->val[i], pattern, replacement, caseSensitive);
  return static_cast<IntT>(itemCount(list));
}

/* Apply hb_StrStraightenQuotes to every item. */
void hb_StringsStraightenQuotes(F_StringsT *list) {
  for (UIntT i = 0; i < itemCount(list); ++i) hb_StrStraightenQuotes(&list->val[i], 0);
}

/*
 * Replace the items by the pieces of every item split at each space (hb_StrSplit
 * with " "), in order; duplicates and empty pieces stay. When memory runs out
 * the list is left as it was.
 */
void hb_StringsSplitWords(F_StringsT *list) {
  if (!list) return;
  F_StringsT words{0, nullptr};
  hb_StringsInit(&words, 0, 0);
  for (UIntT i = 0; i < itemCount(list); ++i) {
    F_StringsT pieces = hb_StrSplit(list->val[i], " ");
    for (UIntT p = 0; p < itemCount(&pieces); ++p) hb_StringsAppend(&words, pieces.val[p]);
    hb_StringsFree(&pieces);
  }
  if (!words.val) return;
  hb_StringsFree(list);
  *list = words;
}

/*
 * Rebuild the list from its items read as decimal integers, written back with
 * "%d". A value is dropped when `minimum` and `maximum` are both non-zero and it
 * lies outside them, when `keepZero` is 0 and it is 0, or when its text is
 * already in the new list (case-folded) and `allowDuplicates` is 0.
 */
void hb_StringsNormalizeInts(F_StringsT *list, IntT minimum, IntT maximum, IntT keepZero,
                             IntT allowDuplicates) {
  if (!list) return;
  F_StringsT numbers{0, nullptr};
  hb_StringsInit(&numbers, 0, 0);
  for (UIntT i = 0; i < itemCount(list); ++i) {
    IntT value = F_StrAlphaToInt(list->val[i]);
    if (minimum && maximum && (value < minimum || value > maximum)) continue;
    if (!keepZero && value == 0) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (!allowDuplicates && hb_StringsIndexOf(&numbers, text, 0) >= 0) continue;
    hb_StringsAppend(&numbers, text);
  }
  if (!numbers.val) return;
  hb_StringsFree(list);
  *list = numbers;
}

/*
 * Advance a letter counter like a number in the digits A to Z: "" gives "A", "A"
 * gives "B", "Z" gives "AA", "AZ" gives "BA".
 */
static void advanceLetters(std::string &counter) {
  for (size_t i = counter.size(); i > 0; --i) {
    if (counter[i - 1] < 'Z') {
      ++counter[i - 1];
      return;
    }
    counter[i - 1] = 'A';
  }
  counter.insert(counter.begin(), 'A');
}

/*
 * Return the candidate name for the letter counter: the text with its last
 * characters overwritten by the counter, so it keeps its length in characters.
 * Returns "" when the counter is longer than the text.
 */
static std::string lettersCandidate(ConStringT text, const std::string &counter) {
  IntT chars = hb_StrCharLen(text);
  IntT keep = chars - static_cast<IntT>(counter.size());
  if (keep < 0) return "";
  StringT head = hb_StrSubstringUtf8(text, 0, keep);
  std::string candidate = (head ? head : "") + counter;
  hb_StrFree(&head);
  return candidate;
}

/*
 * Make the variable's text unique against the list and return 1 when it changed
 * the text, else 0. Nothing happens when the text or the list is empty or the
 * text is not in the list (exact). Method 1 overwrites the last characters with
 * a letter counter A, B, ... Z, AA, ... (the name keeps its length and the
 * search gives up when the counter outgrows it); method 2 appends 1, 2, 3, ...
 * Each tries at most `tries` candidates (method 2: up to the number tries + 1).
 * The old text is released; the variable holds a new allocation afterwards.
 */
IntT hb_MakeUniqueName(StringT *var, const F_StringsT *list, IntT method, IntT tries) {
  if (!var || hb_StrIsEmpty(*var) || itemCount(list) == 0 || hb_StringsIndexOf(list, *var, 1) < 0) return 0;
  std::string counter;
  std::string candidate;
  bool found = false;
  if (method == 1) {
    for (IntT attempt = 0; attempt < tries && !found; ++attempt) {
      advanceLetters(counter);
      candidate = lettersCandidate(*var, counter);
      if (candidate.empty()) return 0;
      found = hb_StringsIndexOf(list, candidate.c_str(), 1) < 0;
    }
  } else if (method == 2) {
    for (IntT number = 1; number <= tries + 1 && !found; ++number) {
      candidate = std::string(*var) + std::to_string(number);
      found = hb_StringsIndexOf(list, candidate.c_str(), 1) < 0;
    }
  }
  if (!found) return 0;
  hb_StrSet(var, candidate.c_str());
  return 1;
}

/*
 * Turn the list into a list of one item: all items joined with `separator`
 * between consecutive items (an empty separator means " "). Nothing happens for
 * a missing or empty list or one of 100001 items or more. When memory runs out
 * the list is left as it was.
 */
void hb_StringsJoin(F_StringsT *list, ConStringT separator) {
  UIntT n = itemCount(list);
  if (n == 0 || n >= HB_JOIN_MAX_ITEMS) return;
  std::string joined = joinItems(list, hb_StrIsEmpty(separator) ? " " : separator);
  std::vector<StringT> one{joined.data()};
  hb_list::replaceWith(list, one, F_ApiCopyStrings, F_ApiDeallocateStrings);
}

/*
 * Return a new string of the items with `separator` between consecutive items.
 * The caller releases it with hb_StrFree.
 */
StringT hb_StringsToText(const F_StringsT *list, ConStringT separator) {
  return hb_StrNew(joinItems(list, separator).c_str());
}

/*
 * Return a new string with one line per included item (every item with
 * `keepEmpty` set, else the non-empty ones): a line feed before every item but
 * the list's first, then the prefix, then the item; so a left-out first item
 * leaves the text starting with a line feed. With a limit above 0 the items
 * after index limit + 1 are not looked at. The caller releases the result with
 * hb_StrFree.
 */
StringT hb_StringsToPrefixedLines(const F_StringsT *list, ConStringT prefix, IntT limit, IntT keepEmpty) {
  std::string lines;
  for (UIntT i = 0; i < itemCount(list); ++i) {
    if (limit > 0 && i > static_cast<UIntT>(limit) + 1) break;
    ConStringT item = list->val[i];
    if (!keepEmpty && hb_StrIsEmpty(item)) continue;
    if (i > 0) lines += '\n';
    if (prefix) lines += prefix;
    if (item) lines += item;
  }
  return hb_StrNew(lines.c_str());
}

/*
 * Write the list for debugging: to the console every item with its index and
 * byte length, and to an alert (type 3) the first 50 items and, for a longer
 * list, a line that says how many there are.
 */
void hb_StringsDump(const F_StringsT *list, IntT toAlert, IntT toConsole) {
  UIntT n = itemCount(list);
  if (toConsole) {
    F_Printf(nullptr, "\n\n___________________________\nSTRINGS:\n\n");
    for (UIntT i = 0; i < n; ++i) {
      ConStringT item = list->val[i] ? list->val[i] : "";
      F_Printf(nullptr, "%u ->%s<- (%d)\n", i, item, static_cast<IntT>(F_StrLen(item)));
    }
    F_Printf(nullptr, "\n___________________________");
  }
  if (!toAlert) return;
  std::string text = "STRINGS:\n\n";
  char line[64];
  for (UIntT i = 0; i < n; ++i) {
    if (i == HB_DUMP_ALERT_ITEMS) {
      std::snprintf(line, sizeof line, "More than 50 items (%u). Stopping here.", n);
      text += line;
      break;
    }
    ConStringT item = list->val[i] ? list->val[i] : "";
    std::snprintf(line, sizeof line, "%u ->", i);
    text += line;
    text += item;
    std::snprintf(line, sizeof line, "<- (%d)\n", static_cast<IntT>(F_StrLen(item)));
    text += line;
  }
  F_ApiAlert(text.c_str(), FF_ALERT_CONTINUE_NOTE);
}
