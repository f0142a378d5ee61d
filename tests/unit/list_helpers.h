// Building and reading lists and strings in tests: a list from a few texts or
// numbers, made through the library's own append routines, its items back as a
// vector for comparing, and the text an editing routine makes of a given text.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "hb_lists.h"
#include "hb_strings.h"

// A string list holding copies of the texts (nullptr appends a NULL item).
inline F_StringsT makeStrings(std::initializer_list<const char *> texts) {
  F_StringsT list{0, nullptr};
  hb_StringsInit(&list, 0, 0);
  for (const char *text : texts) hb_StringsAppend(&list, text);
  return list;
}

// The items of a string list; a NULL item reads as "(null)".
inline std::vector<std::string> itemsOf(const F_StringsT &list) {
  std::vector<std::string> items;
  for (UIntT i = 0; list.val && i < list.len; ++i) items.push_back(list.val[i] ? list.val[i] : "(null)");
  return items;
}

using Items = std::vector<std::string>;

inline F_UIntsT makeUInts(std::initializer_list<UIntT> values) {
  F_UIntsT list{0, nullptr};
  hb_UIntsInit(&list, 0, 0);
  for (UIntT value : values) hb_UIntsPush(&list, value);
  return list;
}

inline std::vector<UIntT> valuesOf(const F_UIntsT &list) {
  return list.val ? std::vector<UIntT>(list.val, list.val + list.len) : std::vector<UIntT>{};
}

// The values of a number list that the test then releases.
inline std::vector<UIntT> takeUInts(F_UIntsT list) {
  std::vector<UIntT> values = valuesOf(list);
  F_ApiDeallocateUInts(&list);
  return values;
}

// The items of a string list that the test then releases.
inline std::vector<std::string> takeStrings(F_StringsT list) {
  std::vector<std::string> items = itemsOf(list);
  F_ApiDeallocateStrings(&list);
  return items;
}

// A string as a std::string that the test then releases.
inline std::string takeString(StringT s) {
  std::string copy = s ? s : "(null)";
  hb_StrFree(&s);
  return copy;
}

// Run an editing routine (which takes the variable) on a heap copy of `text` and
// return the text it leaves.
template <class Edit>
std::string editedCopy(const std::string &text, Edit edit) {
  StringT s = hb_StrNew(text.c_str());
  edit(&s);
  return takeString(s);
}
