/*
 * Heap strings (see hb_strings.h). Extension builds the whole new text in one
 * fresh allocation and only then releases the old one, so a failed allocation
 * leaves the variable's text as it was.
 */
#include "hb_strings.h"

#include <cstdio>
#include <cstring>

/* Work-buffer size of hb_StrPrependNumberOrText; results hold at most one byte less. */
#define HB_PREPEND_BUF_SIZE 1024

/*
 * Return the number of bytes of `text` (length `len`) that fit in `max` bytes
 * without splitting a UTF-8 character. Texts that are not UTF-8 cut at `max`.
 */
static size_t utf8Fit(const char *text, size_t len, size_t max) {
  if (len <= max) return len;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  /* A cut that backed over a whole run of non-lead bytes was not in UTF-8. */
  return (max - cut) < 4 ? cut : max;
}

/*
 * Store the concatenation of `head` (`headLen` bytes) and `tail` in the
 * variable as a new allocation and release the old text. On allocation failure
 * the variable is left unchanged.
 */
static void storeJoined(StringT *var, const char *head, size_t headLen, const char *tail, size_t tailLen) {
  auto *joined = static_cast<StringT>(F_Alloc(static_cast<UIntT>(headLen + tailLen + 1), 0));
  if (!joined) return;
  std::memcpy(joined, head, headLen);
  std::memcpy(joined + headLen, tail, tailLen);
  joined[headLen + tailLen] = '\0';
  F_ApiDeallocateString(var);
  *var = joined;
}

/*
 * Return a new copy of `text`; NULL gives a new empty string. Returns NULL only
 * when memory runs out.
 */
StringT hb_StrNew(ConStringT text) { return F_StrCopyString(text ? text : ""); }

#if HB_BUILD_HOST_VERSION >= 17
/*
 * Return a new string: `first` (NULL reads as "") followed by the other parts
 * in order; empty parts (NULL, "" or the sentinel) are skipped.
 */
StringT hb_StrConcat(ConStringT first, ConStringT second, ConStringT third, ConStringT fourth,
                     ConStringT fifth) {
  StringT result = hb_StrNew(first);
  hb_StrAppend(&result, second);
  hb_StrAppend(&result, third);
  hb_StrAppend(&result, fourth);
  hb_StrAppend(&result, fifth);
  return result;
}
#endif

/*
 * Release the variable's text and set the variable to NULL. A NULL variable is
 * left alone, so freeing twice releases once.
 */
void hb_StrFree(StringT *var) {
  if (var && *var) F_ApiDeallocateString(var);
}

/*
 * Replace the variable's text by a new copy of `text` and return that copy. The
 * old text is released; the variable holds a new allocation afterwards. A NULL
 * `text` leaves the variable NULL. `text` may be the variable's own text.
 */
StringT hb_StrSet(StringT *var, ConStringT text) {
  if (!var) return nullptr;
  StringT copy = F_StrCopyString(text);
  F_ApiDeallocateString(var);
  *var = copy;
  return copy;
}

/*
 * Store a copy of the source's text in the destination (whose old text is
 * released). With `operation` 1 the source is then released and set to NULL;
 * any other value leaves the source unchanged.
 */
void hb_StrMove(StringT *source, StringT *dest, IntT operation) {
  if (!source || !dest) return;
  hb_StrSet(dest, *source);
  if (operation == 1 && source != dest) hb_StrFree(source);
}

/*
 * Append `text` to the variable's text. An empty `text` (NULL, "" or the
 * sentinel) changes nothing. The old text is released; the variable holds a
 * new allocation afterwards. A NULL variable counts as "". When memory runs
 * out the variable keeps its old text.
 */
void hb_StrAppend(StringT *var, ConStringT text) {
  if (!var || hb_StrIsEmpty(text)) return;
  const char *old = *var ? *var : "";
  storeJoined(var, old, std::strlen(old), text, std::strlen(text));
}

/*
 * Append each part that is not NULL, in order, through hb_StrAppend.
 */
void hb_StrAppendParts(StringT *var, ConStringT a, ConStringT b, ConStringT c, ConStringT d, ConStringT e) {
  ConStringT parts[] = {a, b, c, d, e};
  for (ConStringT part : parts) {
    if (part) hb_StrAppend(var, part);
  }
}

/*
 * Put `text` in front of the variable's text (a NULL variable counts as ""). An
 * empty `text` changes nothing. The old text is released; the variable holds a
 * new allocation afterwards. When memory runs out the variable keeps its text.
 */
void hb_StrPrepend(StringT *var, ConStringT text) {
  if (!var || hb_StrIsEmpty(text)) return;
  const char *old = *var ? *var : "";
  storeJoined(var, text, std::strlen(text), old, std::strlen(old));
}

/*
 * Put `text`, or the decimal form of `number` when `text` is empty, in front of
 * the variable's text. The result holds at most 1023 bytes (the routine's work
 * buffer is 1024 bytes); a longer one is cut at a character boundary. The old
 * text is released; the variable holds a new allocation afterwards.
 */
void hb_StrPrependNumberOrText(StringT *var, ConStringT text, IntT number) {
  if (!var) return;
  char head[16];
  if (hb_StrIsEmpty(text)) {
    std::snprintf(head, sizeof head, "%d", number);
    text = head;
  }
  const char *old = *var ? *var : "";
  size_t textLen = std::strlen(text), oldLen = std::strlen(old);
  size_t max = HB_PREPEND_BUF_SIZE - 1;
  if (textLen >= max) {
    storeJoined(var, text, utf8Fit(text, textLen, max), "", 0);
  } else {
    storeJoined(var, text, textLen, old, utf8Fit(old, oldLen, max - textLen));
  }
}

/* Return 1 when the texts are equal byte for byte; NULL equals "". */
IntT hb_StrEqual(ConStringT a, ConStringT b) { return F_StrCmp(a, b) == 0; }

/* Return the negation of hb_StrEqual. */
IntT hb_StrNotEqual(ConStringT a, ConStringT b) { return !hb_StrEqual(a, b); }

/* Return 1 when the texts are equal through the kit's case folding; NULL equals "". */
IntT hb_StrIEqual(ConStringT a, ConStringT b) { return F_StrICmp(a, b) == 0; }

/*
 * Return 1 for NULL, "" and the sentinel (matched exactly, case and length).
 */
IntT hb_StrIsEmpty(ConStringT text) {
  if (!text) return 1;
  if (F_StrCmp(text, "") == 0) return 1;
  return F_StrCmp(text, HB_ERROR_SENTINEL) == 0;
}

/*
 * Return 1 when the text holds nothing but space characters (0x20); NULL and ""
 * are blank, a tab is not, and neither is the sentinel.
 */
IntT hb_StrIsBlank(ConStringT text) {
  if (!text) return 1;
  for (const char *p = text; *p; ++p) {
    if (*p != ' ') return 0;
  }
  return 1;
}

/*
 * Return 1 when the first byte is a, e, i, o or u in either case.
 */
IntT hb_StrStartsWithVowel(ConStringT text) {
  if (!text || !*text) return 0;
  char first[2] = {text[0], '\0'};
  static const char *const kVowels[] = {"a", "e", "i", "o", "u"};
  for (const char *vowel : kVowels) {
    if (hb_StrIEqual(first, vowel)) return 1;
  }
  return 0;
}

/*
 * Remove the leading and trailing space characters in place (other white space
 * stays). The allocation is kept, except that a text that becomes empty is
 * replaced by a new empty string.
 */
void hb_StrTrim(StringT *var) {
  if (!var || !*var) return;
  F_StrStripLeadingSpaces(*var);
  F_StrStripTrailingSpaces(*var);
  if (**var == '\0') {
    StringT empty = hb_StrNew("");
    if (empty) {
      F_ApiDeallocateString(var);
      *var = empty;
    }
  }
}

/* Do exactly what hb_StrTrim does. */
void hb_StrStrip(StringT *var) { hb_StrTrim(var); }

/* Do nothing. */
void hb_StrNoOp(void) {}
