/*
 * Paragraphs: their text read as the host hands it out, cut to a length without
 * splitting a character, and replaced whole. Nothing here knows of tables or
 * reports; they pass their paragraphs in.
 */
#include "hb_paragraphs.h"

#include <cstdio>
#include <string>

#include "hb_docs.h"
#include "hb_formats.h"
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

/*
 * Return 1 when two texts are equal: byte for byte with `caseSensitive`, else
 * without regard to letter case. This routine cannot fail.
 */
static IntT textsEqual(ConStringT a, ConStringT b, IntT caseSensitive) {
  return caseSensitive ? hb_StrEqual(a, b) : hb_StrIEqual(a, b);
}

/*
 * Make a new paragraph after `pgf` (`where` anything but 1) or before it
 * (`where` 1), holding `text` and given the paragraph format `pgfFormat` when
 * the document has it. Returns the new paragraph, or 0 when it cannot be made
 * (document or paragraph 0, or the host refuses).
 */
F_ObjHandleT hb_AddParagraph(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT pgfFormat, ConStringT text,
                             IntT where) {
  if (!doc || !pgf) return 0;
  F_ObjHandleT after = pgf;
  if (where == 1) {
    after = F_ApiGetId(doc, pgf, FP_PrevPgfInFlow);
    // The first paragraph of a flow: the new one goes first in its flow.
    if (!after) after = F_ApiGetId(doc, F_ApiGetId(doc, pgf, FP_InTextFrame), FP_Flow);
  }
  if (!after) return 0;
  F_ObjHandleT made = F_ApiNewGraphicObject(doc, FO_Pgf, after);
  if (!made) return 0;
  if (!hb_StrIsEmpty(text)) {
    F_TextLocT start{made, 0};
    F_ApiAddText(doc, &start, text);
  }
  hb_ApplyPgfFormat(doc, made, pgfFormat);
  return made;
}

/*
 * Return the first paragraph of the first text frame of a flow (empty name or
 * "Main": the main flow), or 0 when the document, flow or frame is missing.
 */
static F_ObjHandleT firstPgfOfFlow(F_ObjHandleT doc, ConStringT flowName, IntT caseSensitive) {
  if (!doc) return 0;
  F_ObjHandleT flow = hb_FindFlow(doc, flowName ? flowName : "", caseSensitive);
  F_ObjHandleT frame = flow ? F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow) : 0;
  return frame ? F_ApiGetId(doc, frame, FP_FirstPgf) : 0;
}

/*
 * Return the last paragraph of a flow (empty name or "Main": the main flow),
 * following the next-paragraph chain from its first paragraph; 0 when the
 * document, flow, frame or paragraph is missing.
 */
F_ObjHandleT hb_LastPgfOfFlow(F_ObjHandleT doc, ConStringT flowName, IntT caseSensitive) {
  F_ObjHandleT pgf = firstPgfOfFlow(doc, flowName, caseSensitive);
  for (F_ObjHandleT next = pgf; next; next = F_ApiGetId(doc, pgf, FP_NextPgfInFlow)) pgf = next;
  return pgf;
}

/*
 * Return the first paragraph, from the start of a flow (`pgf` 0) or from `pgf`
 * (itself only with `includeStart`), whose format name is `pgfFormat` or, with
 * `pgfFormat` empty, whose text is `text`; with both empty the first paragraph.
 * Texts compare byte for byte with `caseSensitive`, else without regard to
 * case. 0 when none matches.
 */
F_ObjHandleT hb_FindPgf(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT flowName, ConStringT pgfFormat,
                        ConStringT text, IntT includeStart, IntT caseSensitive) {
  if (!doc) return 0;
  F_ObjHandleT p = pgf ? (includeStart ? pgf : F_ApiGetId(doc, pgf, FP_NextPgfInFlow))
                       : firstPgfOfFlow(doc, flowName, caseSensitive);
  for (; p; p = F_ApiGetId(doc, p, FP_NextPgfInFlow)) {
    if (hb_StrIsEmpty(pgfFormat) && hb_StrIsEmpty(text)) return p;
    StringT found =
        hb_StrIsEmpty(pgfFormat) ? hb_GetPgfText(doc, p, -1, 0, 0) : F_ApiGetString(doc, p, FP_Name);
    IntT match = textsEqual(found, hb_StrIsEmpty(pgfFormat) ? text : pgfFormat, caseSensitive);
    hb_StrFree(&found);
    if (match) return p;
  }
  return 0;
}

/*
 * Select the text from (startObj, startOffset) to (endObj, endOffset) and, when
 * `text` is not empty, replace it by `text`. A negative end offset means the
 * end of endObj; -1 or below stops one character short of it, so a
 * paragraph's end stays. An empty text only selects.
 */
void hb_ReplaceText(F_ObjHandleT doc, F_ObjHandleT startObj, F_ObjHandleT endObj, IntT startOffset,
                    IntT endOffset, ConStringT text) {
  if (!doc) return;
  F_TextRangeT range{{startObj, startOffset}, {endObj, endOffset < 0 ? FV_OBJ_END_OFFSET : endOffset}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &range);
  if (endOffset <= -1) {
    range = F_ApiGetTextRange(doc, doc, FP_TextSelection);
    if (range.end.offset > 0) range.end.offset -= 1;
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &range);
  }
  if (hb_StrIsEmpty(text)) return;
  if (F_ApiClear(doc, 0) != FE_Success) return;
  F_TextLocT start{startObj, startOffset};
  F_ApiAddText(doc, &start, text);
}

/*
 * Copy a paragraph's text over the paragraph `dstPgf` (`where` other than 1 and
 * 2), or into a new "Body" paragraph before (1) or after (2) it. Returns the
 * pasted paragraph, or 0 when there is no destination or the copy or paste
 * fails. The clipboard keeps the copied text: the host offers no way to give
 * the user's clipboard back. A paragraph the paste left after the copy at the
 * end of its flow is removed only when it is empty.
 */
F_ObjHandleT hb_CopyParagraph(F_ObjHandleT srcDoc, F_ObjHandleT srcPgf, F_ObjHandleT dstDoc,
                              F_ObjHandleT dstPgf, IntT where) {
  if (!srcDoc || !srcPgf || !dstDoc || !dstPgf) return 0;
  F_ObjHandleT dst = dstPgf;
  if (where == 1 || where == 2) dst = hb_AddParagraph(dstDoc, dstPgf, "Body", "", where);
  if (!dst) return 0;
  F_ObjHandleT prev = F_ApiGetId(dstDoc, dst, FP_PrevPgfInFlow);
  F_ObjHandleT next = F_ApiGetId(dstDoc, dst, FP_NextPgfInFlow);
  FA_errno = FE_Success;
  F_TextRangeT source{{srcPgf, 0}, {srcPgf, FV_OBJ_END_OFFSET}};
  F_ApiSetTextRange(srcDoc, srcDoc, FP_TextSelection, &source);
  if (F_ApiCopy(srcDoc, 0) != FE_Success || FA_errno != FE_Success) return 0;
  F_TextRangeT target{{dst, 0}, {dst, FV_OBJ_END_OFFSET}};
  F_ApiSetTextRange(dstDoc, dstDoc, FP_TextSelection, &target);
  if (F_ApiPaste(dstDoc, 0) != FE_Success || FA_errno != FE_Success) return 0;
  F_ObjHandleT result = prev   ? F_ApiGetId(dstDoc, prev, FP_NextPgfInFlow)
                        : next ? F_ApiGetId(dstDoc, next, FP_PrevPgfInFlow)
                               : 0;
  if (result && !next) {
    F_ObjHandleT trailing = F_ApiGetId(dstDoc, result, FP_NextPgfInFlow);
    StringT text = trailing ? hb_GetPgfText(dstDoc, trailing, -1, 1, 0) : nullptr;
    if (trailing && hb_StrIsEmpty(text)) F_ApiDelete(dstDoc, trailing);
    hb_StrFree(&text);
  }
  return result;
}

/*
 * Apply to a whole paragraph each of the character formats "Blue", "Bold",
 * "Italics", "Red", "Underline", "Green" and "Purple", in this order, whose
 * name occurs in `keywords` (without regard to case). Formats the document
 * lacks change nothing.
 */
void hb_ApplyCharFormatsByKeyword(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT keywords) {
  if (!doc || !pgf || hb_StrIsEmpty(keywords)) return;
  for (ConStringT name : {"Blue", "Bold", "Italics", "Red", "Underline", "Green", "Purple"})
    if (hb_StrIndexOf(keywords, name, 0, 0) >= 0) hb_ApplyCharFormatToPgf(doc, pgf, name);
}

/*
 * Return the paragraph an insertion names: the first paragraph of `obj` (a
 * text frame, cell or table title) when given, else `pgf`. This routine cannot
 * fail.
 */
static F_ObjHandleT insertionPgf(F_ObjHandleT doc, F_ObjHandleT obj, F_ObjHandleT pgf) {
  return obj ? F_ApiGetId(doc, obj, FP_FirstPgf) : pgf;
}

/*
 * Insert a new marker holding `text` at `offset` of `pgf`, or of the first
 * paragraph of `obj` when given, of the marker type named `markerType` when
 * the document has it (else the host's default type). Returns the marker, or 0
 * without document or paragraph or when the host cannot anchor it there.
 */
F_ObjHandleT hb_InsertMarker(F_ObjHandleT doc, F_ObjHandleT obj, F_ObjHandleT pgf, IntT offset,
                             ConStringT markerType, ConStringT text) {
  if (!doc) return 0;
  F_TextLocT at{insertionPgf(doc, obj, pgf), offset};
  if (!at.objId) return 0;
  F_ObjHandleT marker = F_ApiNewAnchoredObject(doc, FO_Marker, &at);
  if (!marker) return 0;
  F_ObjHandleT type = hb_StrIsEmpty(markerType) ? 0 : F_ApiGetNamedObject(doc, FO_MarkerType, markerType);
  if (type) F_ApiSetId(doc, marker, FP_MarkerTypeId, type);
  F_ApiSetString(doc, marker, FP_MarkerText, text ? text : "");
  return marker;
}

/*
 * Insert at offset 2 of `pgf` a "Hypertext" marker that opens the target: the
 * object `targetObj` of targetDoc by its unique number when it has one, else
 * the first page of the target file (targetDoc's path, else targetPath). A
 * command that would not fit the marker's buffer is not inserted at all, so a
 * cut-off command never lands in the document. Nothing without a target.
 */
void hb_InsertHypertextLink(F_ObjHandleT doc, F_ObjHandleT pgf, F_ObjHandleT targetDoc, ConStringT targetPath,
                            F_ObjHandleT targetObj) {
  if (!targetDoc && hb_StrIsEmpty(targetPath)) return;
  StringT path = targetDoc ? F_ApiGetString(0, targetDoc, FP_Name) : hb_StrNew(targetPath);
  IntT unique = targetObj ? F_ApiGetInt(targetDoc, targetObj, FP_Unique) : 0;
  char command[1024];
  int written = unique
                    ? std::snprintf(command, sizeof command, "openObjectId %s:5 %d", path ? path : "", unique)
                    : std::snprintf(command, sizeof command, "openlink %s:firstpage", path ? path : "");
  hb_StrFree(&path);
  if (written < 0 || static_cast<size_t>(written) >= sizeof command) return;
  hb_InsertMarker(doc, 0, pgf, 2, "Hypertext", command);
}

/*
 * Return the variable format named `name`, made with `definition` when the
 * document has none; an existing one is returned unchanged. 0 without a
 * document or name or when the host cannot make it.
 */
F_ObjHandleT hb_NewVariableFormat(F_ObjHandleT doc, ConStringT name, ConStringT definition) {
  if (!doc || hb_StrIsEmpty(name)) return 0;
  F_ObjHandleT fmt = F_ApiGetNamedObject(doc, FO_VarFmt, name);
  if (fmt) return fmt;
  fmt = F_ApiNewNamedObject(doc, FO_VarFmt, name);
  if (fmt) F_ApiSetString(doc, fmt, FP_Fmt, definition ? definition : "");
  return fmt;
}

/*
 * Set the definition of the variable format named `name`. Returns the format,
 * or 0 when the document has none of that name.
 */
F_ObjHandleT hb_SetVariableDefinition(F_ObjHandleT doc, ConStringT name, ConStringT definition) {
  if (!doc || hb_StrIsEmpty(name)) return 0;
  F_ObjHandleT fmt = F_ApiGetNamedObject(doc, FO_VarFmt, name);
  if (fmt) F_ApiSetString(doc, fmt, FP_Fmt, definition ? definition : "");
  return fmt;
}

/*
 * Insert a variable of the format `name` at `offset` of `pgf`, or of the first
 * paragraph of `obj` when given. The format is made with `definition` when the
 * document lacks it; an existing one takes `definition` when that is not
 * empty. Returns the variable, or 0 when the format or the variable cannot be
 * made there.
 */
F_ObjHandleT hb_InsertVariable(F_ObjHandleT doc, F_ObjHandleT obj, F_ObjHandleT pgf, IntT offset,
                               ConStringT name, ConStringT definition) {
  F_ObjHandleT fmt = hb_NewVariableFormat(doc, name, definition);
  if (!fmt) return 0;
  if (!hb_StrIsEmpty(definition)) F_ApiSetString(doc, fmt, FP_Fmt, definition);
  F_TextLocT at{insertionPgf(doc, obj, pgf), offset};
  if (!at.objId) return 0;
  F_ObjHandleT variable = F_ApiNewAnchoredObject(doc, FO_Var, &at);
  if (variable) F_ApiSetString(doc, variable, FP_Name, name);
  return variable;
}

/*
 * Write the host's commands with a function code into the active document: one
 * "Body" paragraph "code:  label" each, after the first "Body" paragraph of the
 * main flow. Does nothing without an active document or such a paragraph.
 */
void hb_ListCommandsInDoc(IntT ignored) {
  (void)ignored;
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  F_ObjHandleT last = hb_FindPgf(doc, 0, "", "Body", "", 1, 1);
  if (!last) return;
  for (F_ObjHandleT cmd = F_ApiGetId(0, 0, FP_FirstCommandInSession); cmd;
       cmd = F_ApiGetId(0, cmd, FP_NextCommandInSession)) {
    IntT code = F_ApiGetInt(0, cmd, FP_Fcode);
    if (code < 0) continue;
    StringT label = F_ApiGetString(0, cmd, FP_Label);
    std::snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%d:  %s", code, label ? label : "");
    hb_StrFree(&label);
    F_ObjHandleT made = hb_AddParagraph(doc, last, "Body", hb_gMsgBuf, 2);
    if (made) last = made;
  }
}
