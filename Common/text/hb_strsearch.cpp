/*
 * String search and editing (see hb_strings.h): finding a pattern forwards and
 * backwards, prefix and suffix tests, replacing, splicing, quotes and special
 * characters, and the bracket and literal readers the XPath compiler relies on.
 * Positions and lengths are byte counts; results are built on the heap, so no
 * text is too long for them. Character counting lives in hb_substrings.cpp.
 */
#include "hb_strings.h"

#include <cstring>
#include <string>
#include <vector>

#include "hb_lists.h"

/* Loop guards against runaway scans of user text. */
#define HB_RINDEX_MAX_HITS 10001
#define HB_CLAUSE_MAX_PASSES 10000
#define HB_GET_CLAUSE_MAX_STEPS 100000
#define HB_XOUT_MAX_PASSES 10000

/* Typographic quotes in UTF-8. */
#define HB_LDQUO "\xE2\x80\x9C"
#define HB_RDQUO "\xE2\x80\x9D"
#define HB_LSQUO "\xE2\x80\x98"
#define HB_RSQUO "\xE2\x80\x99"

/* Return `text`, or "" for NULL. */
static const char *orEmpty(ConStringT text) { return text ? text : ""; }

/*
 * Return true when the `len` bytes at `at` equal `pattern` (which is `len` bytes
 * long): exact for a non-zero `caseSensitive`, else through the kit's case folding.
 * The caller makes sure `at` holds at least `len` bytes.
 */
static bool windowEquals(const char *at, ConStringT pattern, size_t len, IntT caseSensitive) {
  if (caseSensitive) return std::memcmp(at, pattern, len) == 0;
  return F_StrICmp(std::string(at, len).c_str(), pattern) == 0;
}

/*
 * Append to `out` the text with every occurrence of `pattern` (not empty)
 * replaced by `replacement`, scanning left to right and resuming after each
 * match. Returns the position of the first match, or -1.
 */
static IntT replaceEvery(ConStringT text, ConStringT pattern, ConStringT replacement, IntT caseSensitive,
                         std::string &out) {
  size_t len = std::strlen(text), patLen = std::strlen(pattern);
  IntT first = -1;
  for (size_t i = 0; i < len;) {
    if (i + patLen <= len && windowEquals(text + i, pattern, patLen, caseSensitive)) {
      out += replacement;
      if (first < 0) first = static_cast<IntT>(i);
      i += patLen;
    } else {
      out += text[i++];
    }
  }
  return first;
}

/* Show the warning alert of a loop guard that stopped a scan. */
static void loopAlert(ConStringT message) { F_ApiAlert(message, FF_ALERT_CONTINUE_NOTE); }

/*
 * Return the position of the first occurrence of `pattern` that begins at or
 * after `start` (negative counts as 0), or -1. An empty or NULL pattern is found
 * at `start` when it is not beyond the text. A NULL text counts as "".
 */
IntT hb_StrIndexOf(ConStringT text, ConStringT pattern, IntT start, IntT caseSensitive) {
  text = orEmpty(text);
  size_t len = std::strlen(text), patLen = std::strlen(orEmpty(pattern));
  if (start < 0) start = 0;
  if (patLen == 0) return static_cast<size_t>(start) <= len ? start : -1;
  if (static_cast<size_t>(start) >= len) return -1;
  if (caseSensitive) {
    const char *hit = std::strstr(text + start, pattern);
    return hit ? static_cast<IntT>(hit - text) : -1;
  }
  for (size_t i = static_cast<size_t>(start); i + patLen <= len; ++i) {
    if (windowEquals(text + i, pattern, patLen, caseSensitive)) return static_cast<IntT>(i);
  }
  return -1;
}

/*
 * Return the position of the last occurrence of `pattern` that begins at or
 * before `position` (0 or less: the text's length), or -1. More than 10001
 * occurrences up to the position stop the search with a critical-error alert
 * and -1.
 */
IntT hb_StrRIndexOf(ConStringT text, ConStringT pattern, IntT position, IntT caseSensitive) {
  if (position <= 0) position = static_cast<IntT>(F_StrLen(text));
  IntT last = -1, hits = 0;
  for (IntT at = hb_StrIndexOf(text, pattern, 0, caseSensitive); at >= 0 && at <= position;
       at = hb_StrIndexOf(text, pattern, at + 1, caseSensitive)) {
    if (++hits > HB_RINDEX_MAX_HITS) {
      loopAlert("Endless loop in hb_StrRIndexOf! This is a critical error. Please contact Harbrook.");
      return -1;
    }
    last = at;
  }
  return last;
}

/*
 * Return 1 when the text begins with `prefix`; 0 when either is empty (NULL, ""
 * or the sentinel) or the prefix is longer than the text.
 */
IntT hb_StrStartsWith(ConStringT text, ConStringT prefix, IntT caseSensitive) {
  if (hb_StrIsEmpty(text) || hb_StrIsEmpty(prefix)) return 0;
  size_t len = std::strlen(text), affixLen = std::strlen(prefix);
  return affixLen <= len && windowEquals(text, prefix, affixLen, caseSensitive);
}

/*
 * Return 1 when the text ends with `suffix`; 0 when either is empty (NULL, ""
 * or the sentinel) or the suffix is longer than the text. Any length of text.
 */
IntT hb_StrEndsWith(ConStringT text, ConStringT suffix, IntT caseSensitive) {
  if (hb_StrIsEmpty(text) || hb_StrIsEmpty(suffix)) return 0;
  size_t len = std::strlen(text), affixLen = std::strlen(suffix);
  return affixLen <= len && windowEquals(text + len - affixLen, suffix, affixLen, caseSensitive);
}

/* Return 1 when the text both begins and ends with `affix` (the kit's exact tests). */
IntT hb_StrStartsAndEndsWith(ConStringT text, ConStringT affix) {
  return F_StrPrefix(text, affix) && F_StrSuffix(text, affix);
}

/*
 * Find the earliest occurrence of any of the delimiters (the first listed wins a
 * tie). The result variable receives the text before it and the routine returns
 * its position; with no delimiter present it receives a copy of the whole text
 * and the routine returns -1. The old result text is released.
 */
IntT hb_StrUpToFirstOf(ConStringT text, StringT *result, const F_StringsT *delimiters, IntT caseSensitive) {
  IntT best = -1;
  for (UIntT i = 0; delimiters && delimiters->val && i < delimiters->len; ++i) {
    IntT at = hb_StrIndexOf(text, delimiters->val[i], 0, caseSensitive);
    if (at >= 0 && (best < 0 || at < best)) best = at;
  }
  if (!result) return best;
  StringT head = best < 0 ? hb_StrNew(text) : hb_StrSubstring(text, 0, best);
  hb_StrFree(result);
  *result = head;
  return best;
}

/*
 * Return a new list of the positions of all non-overlapping occurrences of
 * `pattern` (exact), left to right. An empty pattern gives an empty list. The
 * caller releases it with hb_UIntsFree.
 */
F_UIntsT hb_StrPositionsOf(ConStringT text, ConStringT pattern) {
  F_UIntsT positions{0, nullptr};
  hb_UIntsInit(&positions, 0, 0);
  size_t patLen = std::strlen(orEmpty(pattern));
  if (patLen == 0) return positions;
  text = orEmpty(text);
  for (size_t from = 0;;) {
    IntT at = F_StrSubString(text + from, pattern);
    if (at < 0) break;
    hb_UIntsPush(&positions, static_cast<UIntT>(from + at));
    from += at + patLen;
  }
  return positions;
}

/*
 * Replace every occurrence of `pattern` by `replacement` and return the position
 * (in the old text) of the first one replaced, or -1. An empty pattern (NULL, ""
 * or the sentinel) changes nothing; an empty replacement deletes the pattern.
 * The old text is released; the variable holds a new allocation afterwards.
 */
IntT hb_StrReplaceAll(StringT *var, ConStringT pattern, ConStringT replacement, IntT caseSensitive) {
  if (!var) return -1;
  if (hb_StrIsEmpty(pattern)) {
    hb_StrSet(var, *var);
    return -1;
  }
  std::string out;
  IntT first =
      replaceEvery(orEmpty(*var), pattern, hb_StrIsEmpty(replacement) ? "" : replacement, caseSensitive, out);
  hb_StrSet(var, out.c_str());
  return first;
}

/*
 * Replace every occurrence of `pattern` by `replacement`, exactly and for texts
 * of any length, and return the position of the first one replaced, or -1.
 * Nothing changes (-1) when the variable, pattern or replacement is NULL, or the
 * text or pattern is "" (the sentinel is ordinary text here). The old text is
 * released; the variable holds a new allocation afterwards.
 */
IntT hb_StrSubstitute(StringT *var, ConStringT pattern, ConStringT replacement) {
  if (!var || !*var || !pattern || !replacement || !**var || !*pattern) return -1;
  if (std::strcmp(*var, pattern) == 0) {
    hb_StrSet(var, replacement);
    return 0;
  }
  std::string out;
  IntT first = replaceEvery(*var, pattern, replacement, 1, out);
  hb_StrSet(var, out.c_str());
  return first;
}

/*
 * Remove `affix` from the front (kind 1) or the end (kind 2) of the text in
 * place and return 1 when it was there; 0 without change when either is empty
 * (NULL, "" or the sentinel) or the affix is longer than the text. A text that
 * becomes empty is replaced by a new empty string.
 */
IntT hb_StrStripAffix(StringT *var, ConStringT affix, IntT kind, IntT caseSensitive) {
  if (!var) return 0;
  size_t len = F_StrLen(*var), affixLen = F_StrLen(affix);
  if (kind == 1 && hb_StrStartsWith(*var, affix, caseSensitive)) {
    std::memmove(*var, *var + affixLen, len - affixLen + 1);
  } else if (kind == 2 && hb_StrEndsWith(*var, affix, caseSensitive)) {
    (*var)[len - affixLen] = '\0';
  } else {
    return 0;
  }
  if (**var == '\0') hb_StrSet(var, "");
  return 1;
}

/*
 * Replace the bytes from `start` up to (not including) `end` by `insertion` and
 * return 1; 0 without change for a negative or reversed range or one beyond the
 * text. The old text is released; the variable holds a new allocation afterwards.
 */
IntT hb_StrSplice(StringT *var, ConStringT insertion, IntT start, IntT end) {
  if (!var) return 0;
  const char *text = orEmpty(*var);
  IntT len = static_cast<IntT>(std::strlen(text));
  if (start < 0 || end < start || start > len || end > len) return 0;
  std::string out(text, static_cast<size_t>(start));
  out += orEmpty(insertion);
  out += text + end;
  hb_StrSet(var, out.c_str());
  return 1;
}

/*
 * Replace, for every index, each occurrence of the pattern by the replacement at
 * the same index and return how many were replaced; (UIntT)-1 when the lists
 * differ in length. Unless `includeLiterals` is set, occurrences inside quoted
 * literals stay: they are looked for in a copy blanked by hb_XOutLiterals.
 */
UIntT hb_StrReplaceEach(StringT *var, const F_StringsT *patterns, const F_StringsT *replacements,
                        IntT includeLiterals) {
  UIntT count = patterns && patterns->val ? patterns->len : 0;
  if (count != (replacements && replacements->val ? replacements->len : 0)) return static_cast<UIntT>(-1);
  if (!var) return 0;
  StringT search = hb_StrNew(*var);
  if (!includeLiterals) hb_XOutLiterals(&search, "X", 1, 1);
  UIntT replaced = 0;
  for (UIntT k = 0; k < count; ++k) {
    IntT patLen = static_cast<IntT>(F_StrLen(patterns->val[k]));
    IntT growth = static_cast<IntT>(F_StrLen(replacements->val[k])) - patLen;
    F_UIntsT positions = hb_StrPositionsOf(search, patterns->val[k]);
    IntT shift = 0;
    for (UIntT p = 0; p < positions.len; ++p) {
      IntT at = static_cast<IntT>(positions.val[p]) + shift;
      hb_StrSplice(var, replacements->val[k], at, at + patLen);
      hb_StrSplice(&search, replacements->val[k], at, at + patLen);
      shift += growth;
      ++replaced;
    }
    hb_UIntsFree(&positions);
  }
  hb_StrFree(&search);
  return replaced;
}

#if HB_BUILD_HOST_VERSION >= 15
/*
 * Turn the escapes \n, \r, \t, \b, \f and \v into their control characters, in
 * that order, and remove \0. Returns 1 when anything was replaced. The old text
 * is released; the variable holds a new allocation afterwards.
 */
IntT hb_StrUnescape(StringT *var) {
  static const char *const kEscapes[][2] = {{"\\n", "\n"}, {"\\r", "\r"}, {"\\t", "\t"}, {"\\b", "\b"},
                                            {"\\f", "\f"}, {"\\v", "\v"}, {"\\0", ""}};
  IntT any = 0;
  for (const auto &escape : kEscapes) {
    if (hb_StrReplaceAll(var, escape[0], escape[1], 1) >= 0) any = 1;
  }
  return any;
}
#endif

/*
 * Return a new string holding the character with the given code: 1 to 4 the
 * typographic quotes, 5 and 6 the straight ones, 7 the byte 0xD5, 100 Arabic
 * hah, 200 to 207 and 250 Greek letters; "" for any other code. The caller
 * releases it with hb_StrFree.
 */
StringT hb_SpecialChar(IntT code) {
  static const struct {
    IntT code;
    const char *text;
  } kChars[] = {{1, HB_LDQUO},     {2, HB_RDQUO},     {3, HB_LSQUO},     {4, HB_RSQUO},     {5, "\""},
                {6, "'"},          {7, "\xD5"},       {100, "\xD8\xAD"}, {200, "\xCF\x83"}, {201, "\xCE\xB1"},
                {202, "\xCE\xAD"}, {203, "\xCE\xBC"}, {204, "\xCF\x81"}, {205, "\xCE\xB7"}, {206, "\xCE\xB3"},
                {207, "\xCF\x82"}, {250, "\xCE\xA9"}};
  for (const auto &c : kChars) {
    if (c.code == code) return hb_StrNew(c.text);
  }
  return hb_StrNew("");
}

/*
 * Replace the typographic double quotes by straight ones and the typographic
 * single quotes by apostrophes. The flag is not used. The old text is released;
 * the variable holds a new allocation afterwards.
 */
void hb_StrStraightenQuotes(StringT *var, IntT flag) {
  hb_StrReplaceAll(var, HB_LDQUO, "\"", 1);
  hb_StrReplaceAll(var, HB_RDQUO, "\"", 1);
  hb_StrReplaceAll(var, HB_LSQUO, "'", 1);
  hb_StrReplaceAll(var, HB_RSQUO, "'", 1);
}

/*
 * Return the byte length of the quote at `at` when it is one of the kind asked
 * for (apostrophe or typographic single quote for `single`, straight or
 * typographic double quote otherwise), else 0.
 */
static size_t quoteLength(const char *at, bool single) {
  if (*at == (single ? '\'' : '"')) return 1;
  static const char *const kSingle[] = {HB_LSQUO, HB_RSQUO};
  static const char *const kDouble[] = {HB_LDQUO, HB_RDQUO};
  for (const char *quote : single ? kSingle : kDouble) {
    if (std::strncmp(at, quote, 3) == 0) return 3;
  }
  return 0;
}

/*
 * Return the position of the first quote at or after `from` of an enabled kind,
 * or the text's length when there is none. OUT: its byte length, and whether it
 * is a single quote.
 */
static size_t findQuote(const char *text, size_t from, IntT singleQuotes, IntT doubleQuotes, size_t *quoteLen,
                        bool *single) {
  for (; text[from]; ++from) {
    if (singleQuotes && (*quoteLen = quoteLength(text + from, true))) {
      *single = true;
      return from;
    }
    if (doubleQuotes && (*quoteLen = quoteLength(text + from, false))) return from;
  }
  return from;
}

/*
 * Overwrite the contents of quoted literals with `fill` (one byte), keeping the
 * quotes and all other text, so the text keeps its byte length and positions
 * found in it hold for the original. A literal ends at the next quote of its
 * kind, or at the end of the text. Typographic quotes count as quotes of their
 * kind. Nothing happens unless a quote kind is enabled and `fill` is one byte.
 * After 10000 literals the scan stops with an alert and the rest stays as it
 * is. The old text is released; the variable holds a new allocation afterwards.
 */
void hb_XOutLiterals(StringT *var, ConStringT fill, IntT singleQuotes, IntT doubleQuotes) {
  if (!var || !*var || (!singleQuotes && !doubleQuotes) || F_StrLen(fill) != 1) return;
  const char *text = *var;
  size_t len = std::strlen(text), pos = 0, passes = 0;
  std::string out;
  bool guardHit = false;
  while (pos < len) {
    bool single = false;
    size_t openLen = 0, open = findQuote(text, pos, singleQuotes, doubleQuotes, &openLen, &single);
    if (open == len) break;
    if (passes++ == HB_XOUT_MAX_PASSES) {
      guardHit = true;
      break;
    }
    size_t close = open + openLen, closeLen = 0;
    while (close < len && !(closeLen = quoteLength(text + close, single))) ++close;
    out.append(text + pos, open + openLen - pos);
    out.append(close - open - openLen, fill[0]);
    out.append(text + close, closeLen);
    pos = close + closeLen;
  }
  out.append(text + pos);
  if (guardHit) {
    loopAlert("Endless loop in hb_XOutLiterals()! This is a critical error... Please report it to Harbrook.");
  }
  hb_StrSet(var, out.c_str());
}

/*
 * Check that every opener has a matching closer. Returns -1 when they balance
 * (also for an empty text or token), the position of the earliest opener still
 * open, or the position of a closer that has no opener. Equal opener and closer
 * (a quote) toggle. More than 10000 tokens stop the check with an alert; the
 * answer then reflects the tokens read.
 */
IntT hb_StrClausesAreTerminated(ConStringT text, ConStringT opener, ConStringT closer) {
  if (!text || !*text || F_StrLen(opener) == 0 || F_StrLen(closer) == 0) return -1;
  bool toggle = F_StrCmp(opener, closer) == 0;
  IntT openLen = static_cast<IntT>(F_StrLen(opener)), closeLen = static_cast<IntT>(F_StrLen(closer));
  IntT depth = 0, from = 0, strayCloser = -1, passes = 0;
  std::vector<IntT> open;
  for (;;) {
    IntT o = hb_StrIndexOf(text, opener, from, 1);
    IntT c = toggle ? o : hb_StrIndexOf(text, closer, from, 1);
    if (o < 0 && c < 0) break;
    if (passes++ == HB_CLAUSE_MAX_PASSES) {
      loopAlert(
          "Harbrook plugin error:\n\nEndless loop in hb_StrClausesAreTerminated()... "
          "This is critical error, please contact Harbrook");
      break;
    }
    if (toggle) {
      depth = 1 - depth;
      from = o + openLen;
      if (depth)
        open.push_back(o);
      else
        open.clear();
    } else if (o >= 0 && (c < 0 || o < c)) {
      open.push_back(o);
      ++depth;
      from = o + openLen;
    } else {
      --depth;
      from = c + closeLen;
      if (depth < 0) {
        strayCloser = c;
        break;
      }
      open.pop_back();
    }
  }
  if (depth > 0) return open[open.size() - static_cast<size_t>(depth)];
  return depth < 0 ? strayCloser : -1;
}

/*
 * When the text starts with `opener`, store the text between it and its matching
 * `closer` in the result variable and return 1. Otherwise (no opener first, no
 * matching closer, empty tokens, or more than 100000 tokens) store "" and return
 * 0. With equal tokens the clause ends at the next occurrence. The old result
 * text is released.
 */
IntT hb_StrGetClause(ConStringT text, StringT *result, ConStringT opener, ConStringT closer) {
  if (!result) return 0;
  size_t openLen = F_StrLen(opener), closeLen = F_StrLen(closer);
  bool opened = text && openLen && closeLen && std::strncmp(text, opener, openLen) == 0;
  IntT depth = opened ? 1 : 0, steps = 0;
  size_t pos = openLen, closeAt = 0;
  while (depth > 0 && text[pos] && ++steps <= HB_GET_CLAUSE_MAX_STEPS) {
    IntT o = hb_StrIndexOf(text + pos, opener, 0, 1), c = hb_StrIndexOf(text + pos, closer, 0, 1);
    if (o < 0 && c < 0) break;
    if (o >= 0 && (c < 0 || o < c)) {
      ++depth;
      pos += static_cast<size_t>(o) + openLen;
    } else {
      --depth;
      closeAt = pos + static_cast<size_t>(c);
      pos = closeAt + closeLen;
    }
  }
  bool closed = opened && depth == 0;
  StringT clause =
      closed ? hb_StrSubstring(text, static_cast<IntT>(openLen), static_cast<IntT>(closeAt)) : hb_StrNew("");
  hb_StrFree(result);
  *result = clause;
  return closed;
}
