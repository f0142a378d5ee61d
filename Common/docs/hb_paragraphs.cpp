/*
 * Paragraphs: their text read as the host hands it out, cut to a length without
 * splitting a character, and replaced whole. Nothing here knows of tables or
 * reports; they pass their paragraphs in.
 */
#include "hb_paragraphs.h"

#include <string>

#include "hb_strings.h"

/*
 * Return the number of bytes of `text` that a cut to at most `max` bytes keeps
 * so that no UTF-8 sequence is split: the cut moves back to the start of the
 * sequence it would fall in. This routine cannot fail.
 */
static size_t cutOnCharacter(const std::string &text, size_t max) {
  if (text.size() <= max) return text.size();
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

/*
 * Return a new string with the text of a paragraph: its string items, and "\n"
 * for each line end when `lineEndsAsNewline` is set. With `max` 0 or more the
 * text is cut to at most `max` bytes, on a character boundary, and reading stops
 * there; a negative `max` keeps it whole. With `trim`, blanks are stripped from
 * both ends. "" for document or paragraph 0. The caller releases the result with
 * hb_StrFree.
 */
StringT hb_GetPgfText(F_ObjHandleT doc, F_ObjHandleT pgf, IntT max, IntT lineEndsAsNewline, IntT trim) {
  if (!doc || !pgf) return hb_StrNew("");
  F_TextRangeT range{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_String | FTI_LineEnd);
  std::string text;
  for (UIntT i = 0; i < items.len; ++i) {
    if (items.val[i].dataType == FTI_String && items.val[i].u.sdata) {
      text += items.val[i].u.sdata;
    } else if (items.val[i].dataType == FTI_LineEnd && lineEndsAsNewline) {
      text += "\n";
    }
    if (max >= 0 && text.size() > static_cast<size_t>(max)) {
      text.resize(cutOnCharacter(text, static_cast<size_t>(max)));
      break;
    }
  }
  F_ApiDeallocateTextItems(&items);
  StringT result = hb_StrNew(text.c_str());
  if (trim) hb_StrTrim(&result);
  return result;
}

/*
 * Return the number of characters of a paragraph's text: where its last string
 * item ends. 0 for a paragraph without text. This routine cannot fail.
 */
static IntT pgfLength(F_ObjHandleT doc, F_ObjHandleT pgf) {
  F_TextRangeT range{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_String);
  IntT length = 0;
  for (UIntT i = 0; i < items.len; ++i) {
    IntT characters = 0;
    for (const char *c = items.val[i].u.sdata; c && *c; ++c)
      if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++characters;
    if (items.val[i].offset + characters > length) length = items.val[i].offset + characters;
  }
  F_ApiDeallocateTextItems(&items);
  return length;
}

/*
 * Replace the whole text of a paragraph (not its end, so it stays a paragraph
 * of its own) by `text`, or, when `text` is empty, by `number` written in
 * decimal. The text is selected and cleared, then the new text added at the
 * paragraph's start. Returns 1, or 0 for document or paragraph 0 and when the
 * host refuses the edit.
 */
IntT hb_ReplacePgfText(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT text, IntT number) {
  if (!doc || !pgf) return 0;
  std::string replacement = hb_StrIsEmpty(text) ? std::to_string(number) : std::string(text);
  F_TextRangeT whole{{pgf, 0}, {pgf, pgfLength(doc, pgf)}};
  if (whole.end.offset > 0) {
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &whole);
    if (F_ApiClear(doc, 0) != FE_Success) return 0;
  }
  F_TextLocT start{pgf, 0};
  F_TextLocT after = F_ApiAddText(doc, &start, replacement.c_str());
  return after.objId ? 1 : 0;
}
