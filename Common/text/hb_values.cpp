/*
 * Key=value lines and value parsing (see hb_values.h). A key's line is the first
 * line whose key is the whole key asked for (spaces may stand before the
 * separator), and its value is everything after the first separator, so values
 * may themselves hold the separator. The keys and their defaults belong to the
 * callers.
 */
#include "hb_values.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "hb_lists.h"
#include "hb_strings.h"

/* The separator used when the caller gives an empty one. */
#define HB_DEFAULT_KEY_SEPARATOR "="

/* Return the caller's separator, or "=" for an empty one. */
static ConStringT separatorOrDefault(ConStringT separator) {
  return hb_StrIsEmpty(separator) ? HB_DEFAULT_KEY_SEPARATOR : separator;
}

/*
 * Return the index of the key's line: the first line that starts with the key
 * (exact for a non-zero `caseSensitive`, else case-folded) followed by optional
 * spaces and the separator. -1 when there is none or the key is empty.
 */
static IntT findKeyLine(const F_StringsT *lines, ConStringT key, IntT caseSensitive, ConStringT separator) {
  ConStringT sep = separatorOrDefault(separator);
  size_t keyLen = F_StrLen(key), sepLen = std::strlen(sep);
  for (UIntT i = 0; lines && lines->val && i < lines->len; ++i) {
    ConStringT line = lines->val[i];
    if (!hb_StrStartsWith(line, key, caseSensitive)) continue;
    const char *after = line + keyLen;
    while (*after == ' ') ++after;
    if (std::strncmp(after, sep, sepLen) == 0) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Return the lower-case form (A-Z only) of the first byte after leading spaces,
 * or 0 for an empty text.
 */
static char firstLetter(ConStringT text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  char c = *text;
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/*
 * Read the key's value (trimmed; NULL when missing or empty), hand it to `read`
 * and return what `read` returns.
 */
template <class Read>
static auto readValue(const F_StringsT *lines, ConStringT key, IntT caseSensitive, ConStringT separator,
                      Read read) {
  StringT value = hb_StringsGetString(lines, key, caseSensitive, separator, 1, nullptr);
  auto result = read(value);
  hb_StrFree(&value);
  return result;
}

/*
 * Return the value limited to minimum .. maximum when the bounds are not both 0
 * and maximum is not below minimum (equal bounds give the minimum); otherwise
 * the value as it is.
 */
template <class T>
static T clampValue(T value, T minimum, T maximum) {
  if ((minimum == 0 && maximum == 0) || maximum < minimum) return value;
  if (minimum == maximum || value < minimum) return minimum;
  return value > maximum ? maximum : value;
}

/*
 * Split the line at the first separator (an empty separator means "="): the key
 * variable receives what stands before it and the value variable everything
 * after it, both stripped of leading and trailing spaces when `trim` is set, and
 * the routine returns 1. A line without the separator gives the whole line as
 * key (unstripped), "" as value, and 0. Both old texts are released; the
 * variables hold new allocations afterwards.
 */
IntT hb_StrSplitKeyValue(ConStringT line, StringT *key, StringT *value, ConStringT separator, IntT trim) {
  if (!key || !value) return 0;
  ConStringT sep = separatorOrDefault(separator);
  const char *text = hb_StrIsEmpty(line) ? "" : line;
  const char *hit = std::strstr(text, sep);
  if (!hit) {
    hb_StrSet(key, text);
    hb_StrSet(value, "");
    return 0;
  }
  hb_StrSet(key, std::string(text, hit).c_str());
  hb_StrSet(value, hit + std::strlen(sep));
  if (trim) {
    hb_StrTrim(key);
    hb_StrTrim(value);
  }
  return 1;
}

/*
 * Return a new string with the key's value, stripped when `trim` is set, or a
 * copy of the default (NULL for a NULL default) when the line is missing or the
 * value empty. The caller releases it with hb_StrFree.
 */
StringT hb_StringsGetString(const F_StringsT *lines, ConStringT key, IntT caseSensitive, ConStringT separator,
                            IntT trim, ConStringT defaultValue) {
  StringT name = nullptr, value = nullptr;
  IntT at = findKeyLine(lines, key, caseSensitive, separator);
  if (at >= 0) hb_StrSplitKeyValue(lines->val[at], &name, &value, separator, trim);
  hb_StrFree(&name);
  if (hb_StrIsEmpty(value)) {
    hb_StrFree(&value);
    return F_StrCopyString(defaultValue);
  }
  return value;
}

/* Return the key's value read by hb_StrToBool, or the default. */
IntT hb_StringsGetBool(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                       ConStringT separator) {
  return readValue(lines, key, caseSensitive, separator,
                   [=](ConStringT value) { return hb_StrToBool(value, defaultValue); });
}

/* Return the key's value read by hb_StrToTriStateP, or the default. */
IntT hb_StringsGetTriStateP(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                            ConStringT separator) {
  return readValue(lines, key, caseSensitive, separator,
                   [=](ConStringT value) { return hb_StrToTriStateP(value, defaultValue); });
}

/* Return the key's value read by hb_StrToTriStateO, or the default. */
IntT hb_StringsGetTriStateO(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                            ConStringT separator) {
  return readValue(lines, key, caseSensitive, separator,
                   [=](ConStringT value) { return hb_StrToTriStateO(value, defaultValue); });
}

/*
 * Return the key's value read as a decimal integer (or the default), limited to
 * minimum .. maximum unless both bounds are 0 or maximum is below minimum.
 */
IntT hb_StringsGetInt(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                      ConStringT separator, IntT minimum, IntT maximum) {
  IntT value = readValue(lines, key, caseSensitive, separator, [=](ConStringT text) {
    return hb_StrIsEmpty(text) ? defaultValue : F_StrAlphaToInt(text);
  });
  return clampValue(value, minimum, maximum);
}

/* Return the key's value read as a real (or the default, also for a value that
 * is no finite number), limited as hb_StringsGetInt does. */
RealT hb_StringsGetReal(const F_StringsT *lines, ConStringT key, RealT defaultValue, IntT caseSensitive,
                        ConStringT separator, RealT minimum, RealT maximum) {
  RealT value = readValue(lines, key, caseSensitive, separator,
                          [=](ConStringT text) { return hb_StrToReal(text, defaultValue); });
  return clampValue(value, minimum, maximum);
}

/*
 * Append the lines after the first line equal to the key (exact for a non-zero
 * `caseSensitive`), each stripped when `trim` is set, up to the first line that
 * is then empty. Returns false when no line equals the key.
 */
static bool appendBlock(F_StringsT *result, const F_StringsT *lines, ConStringT key, IntT caseSensitive,
                        IntT trim) {
  UIntT n = lines && lines->val ? lines->len : 0, at = 0;
  while (at < n && !(caseSensitive ? hb_StrEqual(lines->val[at], key) : hb_StrIEqual(lines->val[at], key)))
    ++at;
  if (at == n) return false;
  for (UIntT i = at + 1; i < n; ++i) {
    StringT line = hb_StrNew(lines->val[i]);
    if (trim) hb_StrTrim(&line);
    bool end = hb_StrIsEmpty(line);
    if (!end) hb_StringsAppend(result, line);
    hb_StrFree(&line);
    if (end) break;
  }
  return true;
}

/*
 * Return a new list read for the key. With an empty list separator (block form)
 * it holds the lines after the line equal to the key up to the first empty one,
 * or the default alone (nothing for an empty default) when there is no such
 * line. Otherwise the key's value (or the default) is split at the list
 * separator. With `trim` set every item is stripped. The caller releases the
 * list with hb_StringsFree.
 */
F_StringsT hb_StringsGetList(const F_StringsT *lines, ConStringT key, IntT caseSensitive,
                             ConStringT separator, ConStringT listSeparator, IntT trim,
                             ConStringT defaultValue) {
  F_StringsT result{0, nullptr};
  hb_StringsInit(&result, 0, 0);
  if (hb_StrIsEmpty(listSeparator)) {
    if (!appendBlock(&result, lines, key, caseSensitive, trim) && !hb_StrIsEmpty(defaultValue)) {
      hb_StringsAppend(&result, defaultValue);
    }
  } else {
    StringT value = hb_StringsGetString(lines, key, caseSensitive, separator, trim, defaultValue);
    if (!hb_StrIsEmpty(value)) {
      hb_StringsFree(&result);
      result = hb_StrSplit(value, listSeparator);
    }
    hb_StrFree(&value);
  }
  if (trim) hb_StringsTrim(&result);
  return result;
}

/*
 * Return a new string with the key's keyboard shortcut in the host's notation:
 * the value (case-folded key search, or the default) with every space removed
 * and "\!" put in front unless it is empty or already starts with "\!", "^", "+"
 * or "~". The caller releases it with hb_StrFree.
 */
StringT hb_GetShortcutSetting(const F_StringsT *lines, ConStringT key, ConStringT separator,
                              ConStringT defaultValue) {
  StringT value = hb_StringsGetString(lines, key, 0, separator, 1, defaultValue);
  std::string shortcut;
  for (const char *p = value ? value : ""; *p; ++p) {
    if (*p != ' ') shortcut += *p;
  }
  hb_StrFree(&value);
  bool marked = shortcut.rfind(HB_SHORTCUT_ESC_PREFIX, 0) == 0 || shortcut.rfind('^', 0) == 0 ||
                shortcut.rfind('+', 0) == 0 || shortcut.rfind('~', 0) == 0;
  if (!shortcut.empty() && !marked) shortcut.insert(0, HB_SHORTCUT_ESC_PREFIX);
  return hb_StrNew(shortcut.c_str());
}

/*
 * Return the number the text starts with (the kit's F_StrAlphaToReal), or the
 * default for an empty text or one that reads as no finite number ("nan",
 * "inf", a value past the range of a real), which no bound could limit.
 */
RealT hb_StrToReal(ConStringT text, RealT defaultValue) {
  if (hb_StrIsEmpty(text)) return defaultValue;
  RealT value = F_StrAlphaToReal(text);
  return std::isfinite(value) ? value : defaultValue;
}

/*
 * Return 1 for a text (after leading spaces) starting with t, y or 1, 0 for one
 * starting with f, n or 0 (either case), and the default for anything else.
 */
IntT hb_StrToBool(ConStringT text, IntT defaultValue) {
  switch (firstLetter(text)) {
    case 't':
    case 'y':
    case '1':
      return 1;
    case 'f':
    case 'n':
    case '0':
      return 0;
    default:
      return defaultValue;
  }
}

/*
 * Return 1 for a text (after leading spaces) starting with y or a, 2 for one
 * starting with `middle`, 3 for n (either case), and the default otherwise.
 */
static IntT readTriState(ConStringT text, char middle, IntT defaultValue) {
  char first = firstLetter(text);
  if (first == 'y' || first == 'a') return 1;
  if (first == 'n') return 3;
  return first && first == middle ? 2 : defaultValue;
}

/*
 * Return 1 for a text (after leading spaces) starting with y or a, 2 for p, 3 for
 * n (either case), and the default for anything else.
 */
IntT hb_StrToTriStateP(ConStringT text, IntT defaultValue) { return readTriState(text, 'p', defaultValue); }

/*
 * Return 1 (always) for a text (after leading spaces) starting with y or a, 2
 * (once) for o, 3 (never) for n (either case), and the default for anything else.
 */
IntT hb_StrToTriStateO(ConStringT text, IntT defaultValue) { return readTriState(text, 'o', defaultValue); }

/*
 * Cut the text in place to its first byte and return 1 when that byte is t, T or
 * 1, else 0. NULL and "" give 0 and stay as they are.
 */
IntT hb_StrFirstCharIsTrue(StringT text) {
  if (!text || !*text) return 0;
  text[1] = '\0';
  return text[0] == 't' || text[0] == 'T' || text[0] == '1';
}

/*
 * Return 1 when the text is a decimal integer of 32 bits: an optional "-", then
 * digits (leading zeros allowed), no sign, blank, point or letter. "-0" and
 * eleven or more zeros are not integers; one to ten zeros are.
 */
IntT hb_StrIsInteger(ConStringT text) {
  if (!text || std::strchr(text, '.')) return 0;
  size_t len = std::strlen(text);
  if (len >= 1 && len <= 10 && std::strspn(text, "0") == len) return 1;
  const char *digits = text[0] == '-' ? text + 1 : text;
  if (!*digits || *digits == '-') return 0;
  digits += std::strspn(digits, "0");
  char canonical[16];
  std::snprintf(canonical, sizeof canonical, "%d", F_StrAlphaToInt(digits));
  return std::strcmp(digits, canonical) == 0;
}

/*
 * Return the decimal digit at the 1-based position from the left of the value,
 * or -1 for a position below 1, past the last digit, or a negative value.
 */
IntT hb_IntDigitAt(IntT value, IntT position) {
  if (value < 0 || position < 1) return -1;
  char digits[16];
  IntT count = std::snprintf(digits, sizeof digits, "%d", value);
  return position > count ? -1 : digits[position - 1] - '0';
}
