/*
 * Formats and text objects: named formats are applied by copying their property
 * lists onto a paragraph or a range of text, so whatever a format carries goes
 * along without this file naming it. The other routines are small lookups and
 * flags on paragraphs, frames and pages.
 */
#include "hb_formats.h"

#include <string>

#include "hb_lists.h"
#include "hb_strings.h"

/*
 * Apply the paragraph format named `format` to a paragraph: every property of
 * the format is set on the paragraph. Returns 1, or 0 when the document has no
 * such format, for document or paragraph 0, and when the host refuses the set.
 */
IntT hb_ApplyPgfFormat(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format) {
  if (!doc || !pgf || hb_StrIsEmpty(format)) return 0;
  F_ObjHandleT fmt = F_ApiGetNamedObject(doc, FO_PgfFmt, format);
  if (!fmt) return 0;
  F_PropValsT props = F_ApiGetProps(doc, fmt);
  FA_errno = FE_Success;
  F_ApiSetProps(doc, pgf, &props);
  IntT done = FA_errno == FE_Success ? 1 : 0;
  F_ApiDeallocatePropVals(&props);
  return done;
}

/*
 * Apply the character format named `format` to a range of text: every property
 * of the format is set on the range's characters. Returns 1, or 0 when the
 * document has no such format, for document 0 or no range, and when the host
 * refuses the set.
 */
IntT hb_ApplyCharFormat(F_ObjHandleT doc, const F_TextRangeT *range, ConStringT format) {
  if (!doc || !range || hb_StrIsEmpty(format)) return 0;
  F_ObjHandleT fmt = F_ApiGetNamedObject(doc, FO_CharFmt, format);
  if (!fmt) return 0;
  F_PropValsT props = F_ApiGetProps(doc, fmt);
  FA_errno = FE_Success;
  F_ApiSetTextProps(doc, range, &props);
  IntT done = FA_errno == FE_Success ? 1 : 0;
  F_ApiDeallocatePropVals(&props);
  return done;
}

/*
 * Apply the character format named `format` to the whole text of a paragraph.
 * Returns 1, or 0 as hb_ApplyCharFormat does and for document or paragraph 0.
 */
IntT hb_ApplyCharFormatToPgf(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format) {
  if (!doc || !pgf) return 0;
  F_TextRangeT whole{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
  return hb_ApplyCharFormat(doc, &whole, format);
}

/*
 * Reset the formatting of a paragraph's text from `start` to `end` (negative:
 * the paragraph's end): the characters lose their character format, then the
 * paragraph format named by the paragraph's tag, when the document has it, is
 * applied again. Does nothing for document or paragraph 0.
 */
void hb_ResetPgfFormatting(F_ObjHandleT doc, F_ObjHandleT pgf, IntT start, IntT end) {
  if (!doc || !pgf) return;
  F_TextRangeT range{{pgf, start < 0 ? 0 : start}, {pgf, end < 0 ? FV_OBJ_END_OFFSET : end}};
  F_PropValT tag = F_ApiGetTextPropVal(doc, &range.beg, FP_CharTag);
  if (tag.propVal.valType == FT_String) {
    F_ApiDeallocateString(&tag.propVal.u.sval);
    tag.propVal.u.sval = hb_StrNew("");
    F_ApiSetTextPropVal(doc, &range, &tag);
  }
  F_ApiDeallocatePropVal(&tag);
  StringT name = F_ApiGetString(doc, pgf, FP_Name);
  hb_ApplyPgfFormat(doc, pgf, name);
  F_ApiDeallocateString(&name);
}

/*
 * Append to `list` the names of a chain of named objects of a document, from
 * property `first` of the document along `next`, each name read as `nameProp`.
 * This routine cannot fail.
 */
static void appendNames(F_ObjHandleT doc, IntT first, IntT next, IntT nameProp, F_StringsT *list) {
  for (F_ObjHandleT o = F_ApiGetId(0, doc, first); o; o = F_ApiGetId(doc, o, next)) {
    StringT name = F_ApiGetString(doc, o, nameProp);
    hb_StringsAppend(list, name ? name : "");
    F_ApiDeallocateString(&name);
  }
}

/*
 * Fill `list` (emptied first) with the names of the document's table formats
 * (kind FO_TblFmt) or cross-reference formats (FO_XRefFmt), in document order;
 * any other kind, or document 0, leaves it empty. Each name is a new copy.
 */
void hb_GetFormatNames(F_ObjHandleT doc, IntT kind, F_StringsT *list) {
  if (!list) return;
  hb_StringsInit(list, 0, 1);
  if (!doc) return;
  if (kind == FO_TblFmt) appendNames(doc, FP_FirstTblFmtInDoc, FP_NextTblFmtInDoc, FP_TblTag, list);
  if (kind == FO_XRefFmt) appendNames(doc, FP_FirstXRefFmtInDoc, FP_NextXRefFmtInDoc, FP_Name, list);
}

/*
 * Fill `list` (emptied first) with the names of the colours of a document (0:
 * the active one); `kind` must be FO_Color. Returns their number, or -1 with an
 * empty list without a document or for another kind.
 */
IntT hb_GetColorNames(F_ObjHandleT doc, IntT kind, F_StringsT *list) {
  if (!list) return -1;
  hb_StringsInit(list, 0, 1);
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc || kind != FO_Color) return -1;
  appendNames(doc, FP_FirstColorInDoc, FP_NextColorInDoc, FP_Name, list);
  return static_cast<IntT>(list->len);
}

/*
 * Flag each object of `objects` (FP_ClientFlag := 1). Does nothing for document
 * 0 or no list.
 */
void hb_MarkObjects(F_ObjHandleT doc, const F_UIntsT *objects) {
  if (!doc || !objects) return;
  for (UIntT i = 0; i < objects->len; ++i) F_ApiSetInt(doc, objects->val[i], FP_ClientFlag, 1);
}

/*
 * Return a new list of the document's flagged objects, in the order of its
 * chain of flaggable objects, and clear their flags. An empty list for
 * document 0. The caller releases the list with hb_UIntsFree.
 */
F_UIntsT hb_TakeMarkedObjects(F_ObjHandleT doc) {
  F_UIntsT marked{0, nullptr};
  if (!doc) return marked;
  for (F_ObjHandleT o = F_ApiGetId(0, doc, FP_FirstFlaggableInDoc); o;
       o = F_ApiGetId(doc, o, FP_NextFlaggable)) {
    if (F_ApiGetInt(doc, o, FP_ClientFlag) != 1) continue;
    hb_UIntsPush(&marked, o);
    F_ApiSetInt(doc, o, FP_ClientFlag, 0);
  }
  return marked;
}

/*
 * Return the paragraph where the text range of an element begins, or 0. This
 * routine cannot fail.
 */
static F_ObjHandleT pgfOfElement(F_ObjHandleT doc, F_ObjHandleT element) {
  F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
  return FO_KindOf(range.beg.objId) == FO_Pgf ? range.beg.objId : 0;
}

/*
 * Mark the paragraph where an element's text begins as visited (FP_PgfMarked).
 * Returns 1 when it was not marked before, else 0 (also without a paragraph).
 */
IntT hb_MarkElementPgf(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return 0;
  F_ObjHandleT pgf = pgfOfElement(doc, element);
  if (!pgf || F_ApiGetInt(doc, pgf, FP_PgfMarked) != 0) return 0;
  F_ApiSetInt(doc, pgf, FP_PgfMarked, 1);
  return 1;
}

/*
 * Invert the change bar of a paragraph, or of the paragraph where an element's
 * text begins. Returns the new value (0 or 1), or -1 when the object is neither
 * a paragraph nor an element with a paragraph.
 */
IntT hb_TogglePgfFlag(F_ObjHandleT doc, F_ObjHandleT obj) {
  if (!doc || !obj) return -1;
  F_ObjHandleT pgf = 0;
  if (FO_KindOf(obj) == FO_Pgf) pgf = obj;
  if (FO_KindOf(obj) == FO_Element) pgf = pgfOfElement(doc, obj);
  if (!pgf) return -1;
  IntT value = F_ApiGetInt(doc, pgf, FP_ChangeBar) ? 0 : 1;
  F_ApiSetInt(doc, pgf, FP_ChangeBar, value);
  return value;
}

/*
 * Return a new string with the character of a paragraph at `offset`: "" at the
 * paragraph's end (and for document or paragraph 0 or a negative offset), "end"
 * beyond it or when the paragraph has no text. The caller releases the result
 * with hb_StrFree.
 */
StringT hb_GetPgfCharAt(F_ObjHandleT doc, F_ObjHandleT pgf, IntT offset) {
  if (!doc || !pgf || offset < 0) return hb_StrNew("");
  F_TextItemsT items = F_ApiGetText(doc, pgf, FTI_String);
  IntT length = -1;
  if (items.len > 0) {
    const F_TextItemT &last = items.val[items.len - 1];
    length = last.offset + hb_StrCharLen(last.u.sdata ? last.u.sdata : "");
  }
  F_ApiDeallocateTextItems(&items);
  if (length < 0 || offset > length) return hb_StrNew("end");
  F_TextRangeT range{{pgf, offset}, {pgf, offset + 1}};
  items = F_ApiGetTextForRange(doc, &range, FTI_String);
  StringT result = hb_StrNew(items.len > 0 && items.val[0].u.sdata ? items.val[0].u.sdata : "");
  F_ApiDeallocateTextItems(&items);
  return result;
}

/*
 * Return the flow of the text frame that holds the paragraph at the start of
 * the document's text selection (or, when the start names none, at its end);
 * 0 when any of them is missing.
 */
F_ObjHandleT hb_GetSelectionFlow(F_ObjHandleT doc) {
  if (!doc) return 0;
  F_TextRangeT selection = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  F_ObjHandleT pgf = FO_KindOf(selection.beg.objId) == FO_Pgf ? selection.beg.objId : 0;
  if (!pgf && FO_KindOf(selection.end.objId) == FO_Pgf) pgf = selection.end.objId;
  if (!pgf) return 0;
  F_ObjHandleT frame = F_ApiGetId(doc, pgf, FP_InTextFrame);
  return frame ? F_ApiGetId(doc, frame, FP_Flow) : 0;
}

#if HB_BUILD_HOST_VERSION >= 14
/*
 * Return the kind of page an object lies on (FO_BodyPage to FO_HiddenPage),
 * stepping out through parent frames and the page of the outermost one. When
 * the way out ends before a page, the kind of the last object reached, and
 * FO_TextFrame when the object itself has neither a parent frame nor a page.
 */
IntT hb_PageKindOfObject(F_ObjHandleT doc, F_ObjHandleT obj) {
  IntT kind = FO_TextFrame;
  // A frame cannot hold itself; the bound only guards against a broken chain.
  for (int step = 0; obj && step < 1000; ++step) {
    F_ObjHandleT up = F_ApiGetId(doc, obj, FP_FrameParent);
    if (!up) up = F_ApiGetId(doc, obj, FP_PageFramePage);
    if (!up) return kind;
    obj = up;
    kind = FO_KindOf(obj);
    if (kind >= FO_BodyPage && kind <= FO_HiddenPage) return kind;
  }
  return kind;
}
#endif
