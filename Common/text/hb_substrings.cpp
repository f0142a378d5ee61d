/*
 * Substrings, UTF-8 characters and splitting (see hb_strings.h): cutting texts by
 * bytes and by characters, abbreviation, splitting at a separator or at delimiter
 * characters, word wrapping and line-break normalising. A valid UTF-8 text counts
 * in characters of one to four bytes, any other text one character per byte.
 * Cuts meant for display never split a UTF-8 character.
 */
#include "hb_strings.h"

#include <cstring>
#include <string>
#include <vector>

#include "hb_lists.h"

/* What hb_StrAbbreviate puts where it cut the text. */
#define HB_ELLIPSIS "..."

/* Stands for a line break while hb_StrReplaceLineBreaks works; real texts never hold it. */
#define HB_LINE_BREAK_MARKER                   \
  "\x1E"                                       \
  "HB-line-break-marker-no-real-text-contains" \
  "\x1E"

/* Return `text`, or "" for NULL. */
static const char *orEmpty(ConStringT text) { return text ? text : ""; }

/* Return true for a byte that continues a UTF-8 sequence. */
static bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/*
 * Return the byte offset of every character of the text, followed by the text's
 * length: characters of a valid UTF-8 text, or single bytes of any other text.
 */
static std::vector<size_t> charStarts(ConStringT text) {
  text = orEmpty(text);
  bool utf8 = F_StrIsValidUTF8(text);
  std::vector<size_t> starts;
  size_t i = 0;
  for (; text[i]; ++i) {
    if (!utf8 || !isContinuation(text[i])) starts.push_back(i);
  }
  starts.push_back(i);
  return starts;
}

/*
 * Return the largest cut of at most `at` bytes that does not split a character
 * of a valid UTF-8 text (any other text is cut at `at`).
 */
static size_t cutBefore(const char *text, size_t at, bool utf8) {
  while (utf8 && at > 0 && isContinuation(text[at])) --at;
  return at;
}

/* Return the first character boundary at or after `at`, as cutBefore does. */
static size_t cutAfter(const char *text, size_t at, bool utf8) {
  while (utf8 && text[at] && isContinuation(text[at])) ++at;
  return at;
}

/* Replace the variable's text by "" in a new allocation. */
static void storeEmpty(StringT *var) { hb_StrSet(var, ""); }

/*
 * Remove the first `n` bytes (0 < n < length) in place.
 */
static void dropBytes(StringT text, size_t n) { std::memmove(text, text + n, std::strlen(text + n) + 1); }

/*
 * Return a new string with the bytes from `start` up to (not including) `end`;
 * an end past the text is clipped. "" when start or end is negative, end is below
 * start, start is at or beyond the text's length, or start equals end. The caller
 * releases it with hb_StrFree.
 */
StringT hb_StrSubstring(ConStringT text, IntT start, IntT end) {
  text = orEmpty(text);
  IntT len = static_cast<IntT>(std::strlen(text));
  if (start < 0 || end < 0 || end <= start || start >= len) return hb_StrNew("");
  if (end > len) end = len;
  return hb_StrNew(std::string(text + start, static_cast<size_t>(end - start)).c_str());
}

/*
 * Cut the text to `keep` bytes or, when `dropFromEnd` is 0 or more, to its length
 * minus `dropFromEnd` bytes (callers pass -1 to use keep). The cut is in place and
 * never splits a UTF-8 character, so the text may end a few bytes short. A
 * result that would be empty is stored as a new empty string.
 */
void hb_StrTruncate(StringT *var, IntT keep, IntT dropFromEnd) {
  if (!var) return;
  IntT len = static_cast<IntT>(F_StrLen(*var));
  if (dropFromEnd >= 0) keep = len - dropFromEnd;
  if (keep <= 0) {
    storeEmpty(var);
    return;
  }
  if (keep >= len) return;
  (*var)[cutBefore(*var, static_cast<size_t>(keep), F_StrIsValidUTF8(*var))] = '\0';
  if (**var == '\0') storeEmpty(var);
}

/*
 * Remove the first `n` bytes in place; n of 0 or less changes nothing, n at or
 * beyond the length gives a new empty string.
 */
void hb_StrDropLeft(StringT *var, IntT n) {
  if (!var || n <= 0) return;
  if (static_cast<UIntT>(n) >= F_StrLen(*var)) {
    storeEmpty(var);
    return;
  }
  dropBytes(*var, static_cast<size_t>(n));
}

/*
 * Remove the first `n` bytes in place; n of 0 or less or beyond the length
 * changes nothing, n equal to the length gives a new empty string.
 */
void hb_StrRemoveLeft(StringT *var, IntT n) {
  if (!var || n <= 0 || static_cast<UIntT>(n) > F_StrLen(*var)) return;
  hb_StrDropLeft(var, n);
}

/*
 * Shorten a text of more than `n` bytes to at most `n` bytes plus "...": its
 * start followed by "...", or with `keepEnd` 1 "..." followed by its end. The
 * cut never splits a UTF-8 character. Shorter texts are unchanged. The old text
 * is released; the variable holds a new allocation afterwards.
 */
void hb_StrAbbreviate(StringT *var, IntT n, IntT keepEnd) {
  if (!var || !*var) return;
  size_t len = std::strlen(*var), keep = n < 0 ? 0 : static_cast<size_t>(n);
  if (len <= keep) return;
  bool utf8 = F_StrIsValidUTF8(*var);
  std::string shortened;
  if (keepEnd == 1) {
    shortened = std::string(HB_ELLIPSIS) + (*var + cutAfter(*var, len - keep, utf8));
  } else {
    shortened = std::string(*var, cutBefore(*var, keep, utf8)) + HB_ELLIPSIS;
  }
  hb_StrSet(var, shortened.c_str());
}

/*
 * Return the number of characters of a valid UTF-8 text, otherwise the number of
 * bytes; 0 for NULL and "".
 */
IntT hb_StrCharLen(ConStringT text) { return static_cast<IntT>(F_StrLenEnc(text, "UTF-8")); }

/*
 * Return a new string with the first character: one to four bytes of a valid
 * UTF-8 text, the first byte of any other text, "" for an empty text. The caller
 * releases it with hb_StrFree.
 */
StringT hb_StrFirstChar(ConStringT text) { return hb_StrSubstringUtf8(text, 0, 1); }

/*
 * Return a new string with the characters from `start` up to (not including)
 * `end`, as hb_StrSubstring does with bytes. The caller releases it with hb_StrFree.
 */
StringT hb_StrSubstringUtf8(ConStringT text, IntT start, IntT end) {
  std::vector<size_t> starts = charStarts(text);
  IntT chars = static_cast<IntT>(starts.size() - 1);
  if (start < 0 || end < 0 || end <= start || start >= chars) return hb_StrNew("");
  if (end > chars) end = chars;
  return hb_StrNew(std::string(text + starts[start], starts[end] - starts[start]).c_str());
}

/*
 * Cut the text to `keep` characters or, when `dropFromEnd` is 0 or more, to its
 * character count minus `dropFromEnd`. A result that would be empty is "". The
 * old text is released when it changes; the variable then holds a new allocation.
 */
void hb_StrTruncateUtf8(StringT *var, IntT keep, IntT dropFromEnd) {
  if (!var) return;
  IntT chars = hb_StrCharLen(*var);
  if (dropFromEnd >= 0) keep = chars - dropFromEnd;
  if (keep <= 0) {
    storeEmpty(var);
  } else if (keep < chars) {
    StringT head = hb_StrSubstringUtf8(*var, 0, keep);
    hb_StrFree(var);
    *var = head;
  }
}

/*
 * Remove the first `n` characters; n of 0 or less changes nothing, n at or beyond
 * the character count gives "". The old text is released when it changes; the
 * variable then holds a new allocation.
 */
void hb_StrDropLeftUtf8(StringT *var, IntT n) {
  if (!var || n <= 0) return;
  IntT chars = hb_StrCharLen(*var);
  if (n >= chars) {
    storeEmpty(var);
    return;
  }
  StringT tail = hb_StrSubstringUtf8(*var, n, chars);
  hb_StrFree(var);
  *var = tail;
}

/*
 * Reverse the text character by character, each character's bytes kept in order
 * (a text that is not UTF-8 is reversed by bytes). The old text is released; the
 * variable holds a new allocation afterwards.
 */
void hb_StrReverseUtf8(StringT *var) {
  if (!var || !*var) return;
  std::vector<size_t> starts = charStarts(*var);
  std::string reversed;
  for (size_t i = starts.size() - 1; i > 0; --i)
    reversed.append(*var + starts[i - 1], starts[i] - starts[i - 1]);
  hb_StrSet(var, reversed.c_str());
}

/*
 * Append to the list the pieces of `text` between occurrences of `separator`
 * (exact): consecutive or leading separators give empty pieces, a trailing one
 * gives no final empty piece. With `sentinelEnds` the scan also ends where what
 * remains is exactly the sentinel. An empty separator gives the whole text.
 */
static void appendPieces(F_StringsT *list, ConStringT text, ConStringT separator, bool sentinelEnds) {
  const char *rest = orEmpty(text);
  size_t sepLen = std::strlen(orEmpty(separator));
  while (*rest && !(sentinelEnds && std::strcmp(rest, HB_ERROR_SENTINEL) == 0)) {
    const char *hit = sepLen ? std::strstr(rest, separator) : nullptr;
    if (!hit) {
      hb_StringsAppend(list, rest);
      return;
    }
    hb_StringsAppend(list, std::string(rest, hit).c_str());
    rest = hit + sepLen;
  }
}

/*
 * Return a new list of the pieces of the text between occurrences of the
 * separator, for texts of any length. An empty text or the sentinel gives an
 * empty list. The caller releases it with hb_StringsFree.
 */
F_StringsT hb_StrSplit(ConStringT text, ConStringT separator) {
  F_StringsT pieces{0, nullptr};
  hb_StringsInit(&pieces, 0, 0);
  appendPieces(&pieces, text, separator, true);
  return pieces;
}

/*
 * Fill the list with the pieces of hb_StrSplit, for texts of any length; the
 * sentinel is an ordinary text here. The list's old contents are released first,
 * so it must hold a list or be zero-filled. A NULL text or separator or an empty
 * text leaves the list empty.
 */
void hb_StrSplitInto(ConStringT text, ConStringT separator, F_StringsT *list) {
  if (!list) return;
  hb_StringsInit(list, 0, 1);
  if (!text || !separator) return;
  appendPieces(list, text, separator, false);
}

/*
 * Fill the list with the runs of bytes that are none of the delimiter characters
 * (the kit's tokenizer, which writes NUL bytes into the text). The list's old
 * contents are released first, so it must hold a list or be zero-filled.
 */
void hb_StrTokenize(StringT text, ConStringT delimiters, F_StringsT *list) {
  if (!list) return;
  hb_StringsInit(list, 0, 1);
  if (!text || !delimiters || !*text) return;
  for (StringT token = F_StrTok(text, delimiters); token; token = F_StrTok(nullptr, delimiters)) {
    hb_StringsAppend(list, token);
  }
}

/*
 * Return a new list of the text's lines of at most `width` bytes: a line ends at
 * a line break, else before the last space that fits, else at the width, never
 * inside a UTF-8 character. A width of 0 or less breaks at line breaks only. The
 * caller releases the list with hb_StringsFree.
 */
F_StringsT hb_StrWrap(ConStringT text, IntT width) {
  F_StringsT lines{0, nullptr};
  hb_StringsInit(&lines, 0, 0);
  StringT copy = hb_StrNew(text);
  hb_StrReplaceLineBreaks(&copy, "\n");
  const char *rest = orEmpty(copy);
  bool utf8 = F_StrIsValidUTF8(rest);
  while (*rest) {
    size_t restLen = std::strlen(rest), take = restLen;
    if (width > 0 && static_cast<size_t>(width) < restLen) {
      take = cutBefore(rest, static_cast<size_t>(width), utf8);
      if (take == 0) take = cutAfter(rest, 1, utf8); /* a character wider than the line */
    }
    std::string candidate(rest, take);
    size_t lineFeed = candidate.find('\n'), space = candidate.rfind(' ');
    size_t lineLen = take, skip = 0;
    if (lineFeed != std::string::npos) {
      lineLen = lineFeed;
      skip = 1;
    } else if (take < restLen && space != std::string::npos) {
      lineLen = space;
      skip = 1;
    }
    hb_StringsAppend(&lines, candidate.substr(0, lineLen).c_str());
    rest += lineLen + skip;
  }
  hb_StrFree(&copy);
  return lines;
}

/*
 * Replace every line break (CR LF, then LF CR, then a single CR, then a single
 * LF) by `text`. The old text is released; the variable holds a new allocation
 * afterwards.
 */
void hb_StrReplaceLineBreaks(StringT *var, ConStringT text) {
  static const char *const kBreaks[] = {"\r\n", "\n\r", "\r", "\n"};
  for (const char *lineBreak : kBreaks) hb_StrReplaceAll(var, lineBreak, HB_LINE_BREAK_MARKER, 1);
  hb_StrReplaceAll(var, HB_LINE_BREAK_MARKER, text, 1);
}
