/*
 * What an element says and where it lies: its text and prefix, places around it
 * as element ranges, and the document's element selection read and set through
 * those ranges.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"

#include <cstring>
#include <string>

#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_tables.h"

/* Texts read without a limit stop growing at the item that passes this. */
#define TEXT_BYTES_MAX 65500
/* How many frames up a selected graphic is followed to its element. */
#define GRAPHIC_FRAMES_MAX 1000

/* Item masks: strings and paragraph ends; with paragraph begins; prefixes. */
#define MASK_TEXT (FTI_String | FTI_PgfEnd)
#define MASK_NUMBERED (FTI_String | FTI_PgfBegin | FTI_PgfEnd)
#define MASK_PREFIX (FTI_String | FTI_ElemPrefixBegin | FTI_ElemPrefixEnd)

namespace {

/* Replace every tab byte (0x08 in FrameMaker's text) by a blank. */
void tabsToBlanks(StringT text) {
  for (char *c = text; c && *c; ++c)
    if (*c == '\x08') *c = ' ';
}

/* The text range of the element: its whole extent or its content, as text
 * locations. */
F_TextRangeT elementTextRange(F_ObjHandleT doc, F_ObjHandleT element, IntT wholeElement) {
  F_ElementRangeT range = {};
  IntT kind = wholeElement || !hb_ElementHasTag(doc, element) ? hb_SELECT_ELEMENT : hb_SELECT_CONTENTS;
  hb_MakeElementRange(doc, element, kind, &range);
  F_TextRangeT text;
  text.beg = F_ApiElementLocToTextLoc(doc, &range.beg);
  text.end = F_ApiElementLocToTextLoc(doc, &range.end);
  return text;
}

/* Stop reading items once the text is long enough: past maxChars bytes when a
 * limit is given, always past TEXT_BYTES_MAX. */
bool longEnough(ConStringT text, IntT maxChars) {
  size_t bytes = std::strlen(text);
  return (maxChars > 0 && bytes > static_cast<size_t>(maxChars)) || bytes > TEXT_BYTES_MAX;
}

void cutToChars(StringT *text, IntT maxChars) {
  if (maxChars > 0 && hb_StrCharLen(*text) > maxChars) hb_StrTruncateUtf8(text, maxChars, -1);
}

/* Cut the text to maxChars characters (above 0) as cutToChars does: counted as
 * characters when the whole text is valid UTF-8, else as bytes. A text of at
 * most maxChars bytes has no more characters, so it is not scanned. */
void cutToChars(std::string &text, IntT maxChars) {
  size_t keep = static_cast<size_t>(maxChars);
  if (maxChars <= 0 || text.size() <= keep) return;
  if (!F_StrIsValidUTF8(text.c_str())) {
    text.resize(keep);
    return;
  }
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars++ == keep) {
      text.resize(i);
      return;
    }
  }
}

}  // namespace

/*
 * Return a new string with the element's text: of its content, or with
 * `wholeElement` (and always for untagged text) of the whole element. With
 * `firstParagraphOnly` only the paragraph it begins in is read; with
 * `paragraphEndsAsNewlines` each paragraph end adds "\n". A `maxChars` above 0
 * stops reading once the text has more bytes than that and cuts the result to
 * that many characters. Without a document hb_gError 200, without an element
 * 201; the result is then "".
 */
StringT hb_GetElementText(F_ObjHandleT doc, F_ObjHandleT element, IntT firstParagraphOnly, IntT maxChars,
                          IntT wholeElement, IntT paragraphEndsAsNewlines) {
  StringT text = hb_StrNew("");
  if (!hb_HaveDocAndElement(doc, element)) return text;
  F_TextRangeT range = elementTextRange(doc, element, wholeElement);
#if HB_BUILD_HOST_VERSION >= 15
  /* A cell's text is the text of its first paragraph. */
  if (!range.beg.objId && F_ApiGetInt(doc, element, FP_ElementType) == FV_ElemTableCell) {
    F_ObjHandleT cell = F_ApiGetId(doc, element, FP_Object);
    range.beg.objId = range.end.objId = cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0;
    range.beg.offset = 0;
    range.end.offset = FV_OBJ_END_OFFSET;
  }
#endif
  if (!range.beg.objId) return text;
  if (firstParagraphOnly == 1 && range.end.objId != range.beg.objId) {
    range.end.objId = range.beg.objId;
    range.end.offset = FV_OBJ_END_OFFSET;
  }
  // Appended and counted in one buffer; cut once at the end.
  std::string read;
  size_t enough = maxChars > 0 && maxChars < TEXT_BYTES_MAX ? static_cast<size_t>(maxChars) : TEXT_BYTES_MAX;
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, MASK_TEXT);
  for (UIntT i = 0; i < items.len; ++i) {
    const F_TextItemT &item = items.val[i];
    if (item.dataType == FTI_PgfEnd && paragraphEndsAsNewlines) read += '\n';
    if (item.dataType == FTI_String && !hb_StrIsEmpty(item.u.sdata)) read += item.u.sdata;
    if (read.size() > enough) break;
  }
  F_ApiDeallocateTextItems(&items);
  cutToChars(read, maxChars);
  if (read.empty()) return text;
  hb_StrFree(&text);
  return hb_StrNew(read.c_str());
}

/*
 * Return a new string with the text of the element's first paragraph (its
 * content, or with `wholeElement` the whole element), with `withNumber` led by
 * the paragraph's number string, and with `tabsAsBlanks` tabs turned into
 * blanks. `maxChars` as for hb_GetElementText. Errors as there.
 */
StringT hb_GetElementTextNumbered(F_ObjHandleT doc, F_ObjHandleT element, IntT maxChars, IntT wholeElement,
                                  IntT withNumber, IntT tabsAsBlanks) {
  StringT text = hb_StrNew("");
  if (!hb_HaveDocAndElement(doc, element)) return text;
  F_TextRangeT range = elementTextRange(doc, element, wholeElement);
  if (!range.beg.objId) return text;
  if (range.end.objId != range.beg.objId) {
    range.beg.offset = 0;
    range.end.objId = range.beg.objId;
    range.end.offset = FV_OBJ_END_OFFSET;
  }
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, MASK_NUMBERED);
  bool numbered = false;
  for (UIntT i = 0; i < items.len; ++i) {
    const F_TextItemT &item = items.val[i];
    bool numberHere = !numbered && (item.dataType == FTI_PgfBegin || item.dataType == FTI_PgfEnd ||
                                    (i == 0 && range.beg.offset == 0));
    if (numberHere) {
      numbered = true;
      if (withNumber) {
        StringT number = F_ApiGetString(doc, range.beg.objId, FP_PgfNumString);
        hb_StrPrepend(&text, number);
        hb_StrFree(&number);
        if (longEnough(text, maxChars)) break;
        continue;
      }
    }
    if (item.dataType == FTI_String) hb_StrAppend(&text, item.u.sdata);
    if (longEnough(text, maxChars)) break;
  }
  F_ApiDeallocateTextItems(&items);
  cutToChars(&text, maxChars);
  if (tabsAsBlanks) tabsToBlanks(text);
  return text;
}

/*
 * Return a new string with the prefix that the element definition's rules put
 * in front of the element, with `tabsAsBlanks` tabs turned into blanks; "" when
 * it has none. Without a document hb_gError 200, without an element 201.
 */
StringT hb_GetElementPrefix(F_ObjHandleT doc, F_ObjHandleT element, IntT tabsAsBlanks) {
  StringT text = hb_StrNew("");
  if (!hb_HaveDocAndElement(doc, element)) return text;
  F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, MASK_PREFIX);
  bool inPrefix = false;
  for (UIntT i = 0; i < items.len; ++i) {
    const F_TextItemT &item = items.val[i];
    if (item.dataType == FTI_ElemPrefixBegin) inPrefix = true;
    if (item.dataType == FTI_ElemPrefixEnd) inPrefix = false;
    if (inPrefix && item.dataType == FTI_String) hb_StrAppend(&text, item.u.sdata);
  }
  F_ApiDeallocateTextItems(&items);
  if (tabsAsBlanks) tabsToBlanks(text);
  return text;
}

/* ---------------------------------------------------------------- ranges */

/*
 * Fill `range` with the place of `kind` (hb_ElementRangeKindT) around the
 * element and return 1; return 0 and leave `range` alone without document or
 * element, for an unknown kind, and for kinds before and after on an element
 * without parent. Untagged text turns the branch kinds into before and after,
 * and its whole element and content are its text.
 */
IntT hb_MakeElementRange(F_ObjHandleT doc, F_ObjHandleT element, IntT kind, F_ElementRangeT *range) {
  if (!doc || !element || !range || kind < hb_BEFORE_ELEMENT || kind > hb_SELECT_CONTENTS) return 0;
  F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
  F_ObjHandleT next = F_ApiGetId(doc, element, FP_NextSiblingElement);
  F_ObjHandleT first = F_ApiGetId(doc, element, FP_FirstChildElement);
  bool tagged = hb_ElementHasTag(doc, element);
  if (!tagged && kind == hb_BEGINNING_OF_BRANCH) kind = hb_BEFORE_ELEMENT;
  if (!tagged && kind == hb_END_OF_BRANCH) kind = hb_AFTER_ELEMENT;
  if ((kind == hb_BEFORE_ELEMENT || kind == hb_AFTER_ELEMENT) && !parent) return 0;
  IntT endOffset = first ? 0 : FV_OBJ_END_OFFSET;
  F_ElementLocT beg = {}, end = {};
  switch (kind) {
    case hb_BEFORE_ELEMENT:
      beg = end = {parent, element, 0};
      break;
    case hb_AFTER_ELEMENT:
      beg = end = {parent, next, 0};
      break;
    case hb_BEGINNING_OF_BRANCH:
      beg = end = {element, first, 0};
      break;
    case hb_END_OF_BRANCH:
      beg = end = {element, 0, endOffset};
      break;
    default:
      if (!tagged) {
        F_TextRangeT text = F_ApiGetTextRange(doc, element, FP_TextRange);
        beg = F_ApiTextLocToElementLoc(doc, &text.beg);
        end = F_ApiTextLocToElementLoc(doc, &text.end);
        /* Where the text ends, an inline element that follows may begin: the
         * end is then named inside the text itself, so the range stays within
         * one parent. */
        if (end.parentId != parent || end.childId != element)
          end = {parent, element, beg.offset + (text.end.offset - text.beg.offset)};
      } else if (kind == hb_SELECT_ELEMENT) {
        beg = {parent, element, 0};
        end = {parent, next, 0};
      } else {
        beg = {element, first, 0};
        end = {element, 0, endOffset};
      }
      break;
  }
  range->beg = beg;
  range->end = end;
  return 1;
}

/*
 * Make the place of `kind` around the element the document's element selection;
 * return what hb_MakeElementRange returned (nothing is selected on 0).
 */
IntT hb_SelectElementRange(F_ObjHandleT doc, F_ObjHandleT element, IntT kind) {
  F_ElementRangeT range = {};
  if (!hb_MakeElementRange(doc, element, kind, &range)) return 0;
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &range);
  return 1;
}

/*
 * Select the whole element: from before it to before its next sibling. Nothing
 * happens without document or element.
 */
void hb_SelectElement(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return;
  F_ElementRangeT range = {};
  hb_WholeElementRange(doc, element, &range);
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &range);
}

/*
 * Fill `range` with the whole element: {parent, element, 0} to {parent, next
 * sibling, 0}; for an element without parent (a root) {0, element, 0} to
 * {0, 0, 0}. Nothing happens for document 0.
 */
void hb_WholeElementRange(F_ObjHandleT doc, F_ObjHandleT element, F_ElementRangeT *range) {
  if (!doc || !range) return;
  F_ObjHandleT parent = element ? F_ApiGetId(doc, element, FP_ParentElement) : 0;
  F_ObjHandleT next = parent ? F_ApiGetId(doc, element, FP_NextSiblingElement) : 0;
  range->beg = {parent, element, 0};
  range->end = {parent, next, 0};
}

void hb_CopyElementRange(F_ElementRangeT *to, const F_ElementRangeT *from) {
  if (to && from) *to = *from;
}

/* Return 1 when all six fields of the ranges are equal. */
IntT hb_ElementRangesEqual(const F_ElementRangeT *a, const F_ElementRangeT *b) {
  if (!a || !b) return 0;
  return a->beg.parentId == b->beg.parentId && a->beg.childId == b->beg.childId &&
         a->beg.offset == b->beg.offset && a->end.parentId == b->end.parentId &&
         a->end.childId == b->end.childId && a->end.offset == b->end.offset;
}

void hb_ClearElementRange(F_ElementRangeT *range) {
  if (range) *range = F_ElementRangeT{};
}

/* ---------------------------------------------------------------- selections */

namespace {

F_ElementRangeT elementSelection(F_ObjHandleT doc) {
  return F_ApiGetElementRange(0, doc, FP_ElementSelection);
}

bool isLoc(const F_ElementLocT &loc, F_ObjHandleT parent, F_ObjHandleT child, IntT offset) {
  return loc.parentId == parent && loc.childId == child && loc.offset == offset;
}

}  // namespace

/*
 * Return the selected element: with `viaGraphic` the element of the first
 * selected graphic or of a frame holding it; else the first element of the
 * element selection; with `insertionAsElement` 1 an insertion point or text in
 * one element gives that element. 0 when nothing fits. hb_gError is reset, and
 * set to 200 without a document.
 */
F_ObjHandleT hb_GetSelectedElement(F_ObjHandleT doc, IntT insertionAsElement, IntT viaGraphic) {
  hb_gError = hb_ERR_NONE;
  if (!doc) return (hb_gError = hb_ERR_NO_DOC), 0;
  if (FO_KindOf(doc) == FO_Doc && viaGraphic) {
    F_ObjHandleT graphic = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc);
    for (int up = 0; graphic && up < GRAPHIC_FRAMES_MAX; ++up) {
      if (F_ObjHandleT element = F_ApiGetId(doc, graphic, FP_Element)) return element;
      graphic = F_ApiGetId(doc, graphic, FP_FrameParent);
    }
  }
  F_ElementRangeT sel = elementSelection(doc);
  if (sel.beg.childId != sel.end.childId) return sel.beg.childId;
  if (insertionAsElement == 1 && sel.beg.parentId == sel.end.parentId) return sel.beg.parentId;
  return 0;
}

/*
 * Return a new list of the selected elements: the elements of the selected
 * table cells; the one selected element when the selection has no parents (a
 * selected root); the element holding an insertion point or selected text; else
 * the selected siblings.
 */
F_UIntsT hb_GetSelectedElements(F_ObjHandleT doc, IntT insertionAsElement, IntT viaGraphic) {
  F_UIntsT elements = {0, nullptr};
  if (!doc) return elements;
  F_ElementRangeT sel = elementSelection(doc);
  bool empty = !sel.beg.parentId && !sel.beg.childId && !sel.end.parentId && !sel.end.childId;
  if (empty && F_ApiGetId(0, doc, FP_SelectedTbl)) {
    F_UIntsT cells = hb_GetSelectedCells(doc, 0);
    for (UIntT i = 0; i < cells.len; ++i)
      if (F_ObjHandleT element = F_ApiGetId(doc, cells.val[i], FP_Element)) hb_UIntsPush(&elements, element);
    hb_UIntsFree(&cells);
  } else if (!sel.beg.parentId && !sel.end.parentId) {
    if (F_ObjHandleT element = hb_GetSelectedElement(doc, insertionAsElement, viaGraphic))
      hb_UIntsPush(&elements, element);
  } else if (sel.beg.parentId == sel.end.parentId && sel.beg.childId == sel.end.childId) {
    hb_UIntsPush(&elements, sel.beg.parentId);
  } else {
    for (F_ObjHandleT e = sel.beg.childId; e && e != sel.end.childId;
         e = F_ApiGetId(doc, e, FP_NextSiblingElement))
      hb_UIntsPush(&elements, e);
  }
  return elements;
}

/*
 * Return the selected element (hb_GetSelectedElement with graphics) of the
 * first open document that is on screen, and store that document in `doc`; 0 in
 * both when no open document is on screen.
 */
F_ObjHandleT hb_GetSelectedElementOnScreen(F_ObjHandleT *doc) {
  if (doc) *doc = 0;
  for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc)) {
    if (!F_ApiGetInt(0, d, FP_IsInFront)) continue;
    if (doc) *doc = d;
    return hb_GetSelectedElement(d, 0, 1);
  }
  return 0;
}

/*
 * Return the element when exactly one whole element is selected, it has a tag
 * (unless `anyTag`), and its element type equals `elementType` (when that is 0
 * or more); else 0.
 */
F_ObjHandleT hb_GetSelectedWholeElement(F_ObjHandleT doc, IntT elementType, IntT anyTag) {
  if (!doc) return 0;
  F_ElementRangeT sel = elementSelection(doc);
  F_ObjHandleT element = sel.beg.childId;
  if (!element || sel.beg.offset != 0 || sel.end.offset != 0) return 0;
  F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
  if (sel.beg.parentId != parent || sel.end.parentId != parent) return 0;
  if (sel.end.childId != F_ApiGetId(doc, element, FP_NextSiblingElement)) return 0;
  if (!anyTag && !hb_ElementHasTag(doc, element)) return 0;
  if (elementType >= 0 && F_ApiGetInt(doc, element, FP_ElementType) != elementType) return 0;
  return element;
}

/* Return the shape of the document's element selection (hb_SelectionKindT). */
IntT hb_GetSelectionKind(F_ObjHandleT doc) {
  F_ElementRangeT sel = elementSelection(doc);
  const F_ElementLocT &b = sel.beg, &e = sel.end;
  if (!b.parentId && !e.parentId && !b.childId && !e.childId) return hb_SEL_NOTHING;
  if (b.parentId == e.parentId && b.childId == e.childId)
    return b.offset == e.offset ? hb_SEL_INSERTION_POINT : hb_SEL_TEXT;
  if (b.parentId == e.parentId && b.childId &&
      e.childId == F_ApiGetId(doc, b.childId, FP_NextSiblingElement) && b.offset == 0 && e.offset == 0)
    return hb_SEL_ONE_ELEMENT;
  // Either end at untagged text makes the selection one that reaches into it.
  if ((b.childId && !hb_ElementHasTag(doc, b.childId)) || (e.childId && !hb_ElementHasTag(doc, e.childId)))
    return hb_SEL_UNTAGGED;
  return hb_SEL_OTHER;
}

/*
 * Return how the document's element selection lies to the element, as an
 * hb_ElementRangeKindT: the whole element (5), its content (6), the beginning of
 * its branch (3), before it (1), after it (2); 0 for anything else.
 */
IntT hb_ElementSelectionRelation(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return 0;
  F_ElementRangeT sel = elementSelection(doc);
  F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
  F_ObjHandleT next = F_ApiGetId(doc, element, FP_NextSiblingElement);
  F_ObjHandleT first = F_ApiGetId(doc, element, FP_FirstChildElement);
  if (isLoc(sel.beg, parent, element, 0) && isLoc(sel.end, parent, next, 0)) return hb_SELECT_ELEMENT;
  if (sel.beg.parentId == element && sel.end.parentId == element && sel.beg.childId == first &&
      !sel.end.childId)
    return hb_SELECT_CONTENTS;
  if (isLoc(sel.beg, element, first, 0) && isLoc(sel.end, element, first, 0)) return hb_BEGINNING_OF_BRANCH;
  if (isLoc(sel.beg, parent, element, 0) && isLoc(sel.end, parent, element, 0)) return hb_BEFORE_ELEMENT;
  if (isLoc(sel.beg, parent, next, 0) && isLoc(sel.end, parent, next, 0)) return hb_AFTER_ELEMENT;
  return 0;
}
