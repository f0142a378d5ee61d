/*
 * Changing elements through the FDK: creating an element at a place around
 * another, putting text into an element, moving an element among its siblings,
 * retagging, deleting (with the rules table parts need), replacing a text object
 * by its text, unique IDs, the clipboard copy, character properties over an
 * element's text, and bringing an object into view. Every change takes effect in
 * the open document at once; none puts the user's selection back.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"

#include <string>
#include <unordered_set>

#include "hb_debuglog.h"
#include "hb_docs.h"
#include "hb_graphics.h"
#include "hb_lists.h"
#include "hb_numbers.h"
#include "hb_strings.h"

namespace {

/* Return the element definition of the document named `tag`, or 0. */
F_ObjHandleT elementDefNamed(F_ObjHandleT doc, ConStringT tag) {
  if (hb_StrIsEmpty(tag)) return 0;
  return F_ApiGetNamedObject(doc, FO_ElementDef, tag);
}

/* Return the document's text selection. */
F_TextRangeT textSelection(F_ObjHandleT doc) { return F_ApiGetTextRange(doc, doc, FP_TextSelection); }

}  // namespace

/* ---------------------------------------------------------------- new elements and text */

/*
 * Create an element of `tag` at the begin of the place of `kind`
 * (hb_ElementRangeKindT) around the element and return it. Returns 0 without
 * document or element, when the place cannot be made (before or after a root),
 * when the document defines no element of the tag, and when the host refuses.
 */
F_ObjHandleT hb_NewElementAt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT kind) {
  F_ElementRangeT range = {};
  if (!doc || !element || !hb_MakeElementRange(doc, element, kind, &range)) return 0;
  F_ObjHandleT definition = elementDefNamed(doc, tag);
  if (!definition) return 0;
  return F_ApiNewElement(doc, definition, &range.beg);
}

/*
 * Create an element of `tag` right after the element (hb_NewElementAt with
 * hb_AFTER_ELEMENT) and return it; 0 on failure, with hb_gError 200 without
 * document and 201 without element.
 */
F_ObjHandleT hb_NewElementAfter(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag) {
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  return hb_NewElementAt(doc, element, tag, hb_AFTER_ELEMENT);
}

/*
 * Put `text` at the place of `kind` around the element: hb_BEGINNING_OF_BRANCH
 * puts it in front of the content, hb_END_OF_BRANCH after it, and
 * hb_SELECT_CONTENTS replaces the content by it. The place is selected first and
 * the selection is left after the text. Returns 1; 0 when nothing was added: no
 * document (hb_gError 200) or element (201), a place that cannot be made, or a
 * host refusal, in which case the content is only cleared when the refusal came
 * after the clearing.
 */
IntT hb_InsertTextInElement(F_ObjHandleT doc, F_ObjHandleT element, ConStringT text, IntT kind) {
  if (!hb_HaveDocAndElement(doc, element) || !text) return 0;
  /* Adding at the selection when the place could not be selected would put the
   * text wherever the user's selection happens to be. */
  if (!hb_SelectElementRange(doc, element, kind)) return 0;
  if (kind == hb_SELECT_CONTENTS) {
    bool tagged = hb_ElementHasTag(doc, element);
    FA_errno = FE_Success;
    if (F_ApiClear(doc, 0) != FE_Success || FA_errno != FE_Success) return 0;
    /* Untagged text goes away with its content; the insertion point the
     * clearing left is then its place. */
    if (tagged) hb_SelectElementRange(doc, element, hb_SELECT_CONTENTS);
  }
  if (!*text) return 1;
  F_TextLocT at = textSelection(doc).end;
  F_TextLocT after = F_ApiAddText(doc, &at, text);
  return after.objId ? 1 : 0;
}

/* ---------------------------------------------------------------- moving and retagging */

namespace {

/* Return a new list of the element's children (untagged text included). The
 * caller frees it with hb_UIntsFree. */
F_UIntsT childrenOf(F_ObjHandleT doc, F_ObjHandleT parent) {
  F_UIntsT list = {0, nullptr};
  for (F_ObjHandleT c = F_ApiGetId(doc, parent, FP_FirstChildElement); c;
       c = F_ApiGetId(doc, c, FP_NextSiblingElement))
    hb_UIntsPush(&list, c);
  return list;
}

/* Delete the children of `parent` that are not in `before`: what a paste put
 * there. FA_errno is kept. */
void deleteNewChildren(F_ObjHandleT doc, F_ObjHandleT parent, const F_UIntsT *before) {
  IntT savedErrno = FA_errno;
  F_UIntsT now = childrenOf(doc, parent);
  for (UIntT i = 0; i < now.len; ++i)
    if (hb_UIntsIndexOf(before, now.val[i]) < 0) F_ApiDelete(doc, now.val[i]);
  hb_UIntsFree(&now);
  FA_errno = savedErrno;
}

/* hb_MoveElement's code for an element that cannot move, or a move the host
 * refused. */
constexpr IntT kCannotMove = 222;

/* Whether an element of this type keeps its place among its siblings: table
 * titles, headings, bodies, footings and cells. */
bool fixedInPlace(IntT type) {
  return type == FV_ElemTableTitle || type == FV_ElemTableHeading || type == FV_ElemTableBody ||
         type == FV_ElemTableFooting || type == FV_ElemTableCell;
}

}  // namespace

/*
 * Move the element one place up (`direction` 1) or down (any other value) among
 * its siblings by moving its neighbour past it; the element itself keeps its
 * place and handle, the neighbour comes back as new objects. Returns 0 when
 * moved; 200 without document, 201 without element, and 222 when it cannot move
 * (a root, no neighbour that way, a table part other than a row) or the host
 * refused an edit. The neighbour is copied, pasted past the element and only
 * then deleted, so a refusal leaves the document as it was. The clipboard holds
 * the neighbour afterwards.
 */
IntT hb_MoveElement(F_ObjHandleT doc, F_ObjHandleT element, IntT direction) {
  FA_errno = FE_Success;
  if (!doc) return hb_ERR_NO_DOC;
  if (!element) return hb_ERR_NO_ELEMENT;
  F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
  if (!parent) return kCannotMove;
  bool up = direction == 1;
  F_ObjHandleT neighbour = F_ApiGetId(doc, element, up ? FP_PrevSiblingElement : FP_NextSiblingElement);
  if (!neighbour || fixedInPlace(F_ApiGetInt(doc, element, FP_ElementType))) return kCannotMove;
  F_ObjHandleT before = up ? F_ApiGetId(doc, element, FP_NextSiblingElement) : element;

  hb_SelectElement(doc, neighbour);
  if (F_ApiCopy(doc, 0) != FE_Success || FA_errno != FE_Success) return kCannotMove;
  F_UIntsT kept = childrenOf(doc, parent);
  F_ElementRangeT place = {{parent, before, 0}, {parent, before, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &place);
  IntT code = hb_ERR_NONE;
  if (F_ApiPaste(doc, 0) != FE_Success || FA_errno != FE_Success) {
    deleteNewChildren(doc, parent, &kept);
    code = kCannotMove;
  } else if (F_ApiDelete(doc, neighbour) != FE_Success || FA_errno != FE_Success) {
    /* The neighbour stayed: take its copy out again rather than keep it twice. */
    deleteNewChildren(doc, parent, &kept);
    code = kCannotMove;
  }
  hb_UIntsFree(&kept);
  return code;
}

/*
 * Give the element the definition named `tag`. Returns 1 when the document
 * defines the tag and the element now has that definition; 0 otherwise (also
 * without document or element, and for untagged text, which a definition would
 * turn into an element without its text).
 */
IntT hb_RetagElement(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag) {
  if (!doc || !element || !hb_ElementHasTag(doc, element)) return 0;
  F_ObjHandleT definition = elementDefNamed(doc, tag);
  if (!definition) return 0;
  FA_errno = FE_Success;
  F_ApiSetId(doc, element, FP_ElementDef, definition);
  return FA_errno == FE_Success && F_ApiGetId(doc, element, FP_ElementDef) == definition ? 1 : 0;
}

/* ---------------------------------------------------------------- deleting */

namespace {

/* Pass a line about the element being deleted to the debug log, in the
 * deliverables that keep one. */
void logDeletion(F_ObjHandleT doc, F_ObjHandleT element, ConStringT line) {
#if HB_BUILD_HOST_VERSION >= 15
  hb_DebugLogEvent(doc, element, line);
#else
  (void)doc;
  (void)element;
  (void)line;
#endif
}

/* Delete `count` rows of the table the row object belongs to, from that row on. */
void deleteRows(F_ObjHandleT doc, F_ObjHandleT row, IntT count) {
  F_ApiDeleteRows(doc, F_ApiGetId(doc, row, FP_RowTbl), row, count);
}

}  // namespace

/*
 * Delete the element: untagged text by clearing it; a table title by removing
 * the table's title; a heading or footing by deleting its rows; a body, or the
 * only row of a body, by deleting the whole table; another row by deleting that
 * row; any other element with F_ApiDelete. A table cell is never deleted
 * (hb_gError 221, FA_errno FE_BadObjId). Returns 1 on success; 0 without
 * document or element (hb_gError 200) and when the host refused (FA_errno).
 */
IntT hb_DeleteElement(F_ObjHandleT doc, F_ObjHandleT element) {
  FA_errno = FE_Success;
  hb_gError = hb_ERR_NONE;
  if (!doc || !element) return (hb_gError = hb_ERR_NO_DOC), 0;
  IntT type = F_ApiGetInt(doc, element, FP_ElementType);
  F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
  if (!hb_ElementHasTag(doc, element)) {
    hb_SelectElementRange(doc, element, hb_SELECT_ELEMENT);
    F_ApiClear(doc, 0);
  } else if (type == FV_ElemTableTitle) {
    logDeletion(doc, element, "Preparing to delete table title (hb_DeleteElement)");
    F_ApiSetInt(doc, F_ApiGetId(doc, parent, FP_Object), FP_TblTitlePosition, 0);
  } else if (type == FV_ElemTableHeading || type == FV_ElemTableFooting) {
    logDeletion(doc, element, "Preparing to delete table heading (hb_DeleteElement)");
    IntT rows = hb_CountChildren(doc, element, "", 0);
    F_ObjHandleT first = F_ApiGetId(doc, element, FP_FirstChildElement);
    deleteRows(doc, F_ApiGetId(doc, first, FP_Object), rows);
  } else if (type == FV_ElemTableBody) {
    F_ApiDelete(doc, parent);
  } else if (type == FV_ElemTableRow) {
    logDeletion(doc, element, "Preparing to delete table row (hb_DeleteElement)");
    bool onlyRow = F_ApiGetInt(doc, parent, FP_ElementType) == FV_ElemTableBody &&
                   hb_CountChildren(doc, parent, "", 0) == 1;
    if (onlyRow) {
      F_ApiDelete(doc, F_ApiGetId(doc, parent, FP_ParentElement));
    } else {
      deleteRows(doc, F_ApiGetId(doc, element, FP_Object), 1);
    }
  } else if (type == FV_ElemTableCell) {
    hb_gError = hb_ERR_CELL_DELETE;
    FA_errno = FE_BadObjId;
  } else {
    logDeletion(doc, element, "Preparing to delete container element (hb_DeleteElement)");
    F_ApiDelete(doc, element);
  }
  IntT savedErrno = FA_errno;
  logDeletion(doc, 0, "Done deleting element (hb_DeleteElement)");
  FA_errno = savedErrno;
  return FA_errno == FE_Success ? 1 : 0;
}

/*
 * Delete the element's content, table rows and cells included. hb_gError 200
 * without document, 201 without element; nothing changes then.
 */
void hb_ClearElementContent(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!hb_HaveDocAndElement(doc, element)) return;
  hb_SelectElementRange(doc, element, hb_SELECT_CONTENTS);
  F_ApiClear(doc, FF_CUT_TABLE_PARTS);
}

/*
 * Replace a variable, cross-reference or marker element by its text: the text
 * of its object, or a marker's text. The text is added in front of the element
 * before the element is deleted, so text that cannot be added never goes with
 * the element. Returns 1 when replaced; 0 otherwise: hb_gError 200 without
 * document, 201 without element or for another element type (nothing changes),
 * or the host refused (FA_errno; the document is left as it was).
 */
IntT hb_UnwrapTextObject(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  IntT type = F_ApiGetInt(doc, element, FP_ElementType);
  if (type != FV_ElemVariable && type != FV_ElemXRef && type != FV_ElemMarker) {
    hb_gError = hb_ERR_NO_ELEMENT;
    return 0;
  }
  F_ObjHandleT object = F_ApiGetId(doc, element, FP_Object);
  StringT text = nullptr;
  if (type == FV_ElemMarker) {
    text = F_ApiGetString(doc, object, FP_MarkerText);
  } else if (object) {
    F_TextRangeT range = F_ApiGetTextRange(doc, object, FP_TextRange);
    F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_String);
    text = hb_TextItemsToText(&items, 0, 0);
    F_ApiDeallocateTextItems(&items);
  }
  FA_errno = FE_Success;
  F_TextRangeT added = {};
  if (!hb_StrIsEmpty(text)) {
    /* Name the place in front of the element as the selection, so the text
     * lands there and not inside a neighbour that ends or begins at it. */
    F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement);
    F_ElementRangeT place = {{parent, element, 0}, {parent, element, 0}};
    F_ApiSetElementRange(0, doc, FP_ElementSelection, &place);
    added.beg = F_ApiElementLocToTextLoc(doc, &place.beg);
    added.end = added.beg.objId ? F_ApiAddText(doc, &added.beg, text) : F_TextLocT{};
    if (!added.end.objId) {
      if (FA_errno == FE_Success) FA_errno = FE_BadParameter;
      hb_StrFree(&text);
      return 0;
    }
  }
  hb_StrFree(&text);
  hb_SelectElement(doc, element);
  if (F_ApiDelete(doc, element) != FE_Success || FA_errno != FE_Success) {
    IntT savedErrno = FA_errno;
    if (added.end.objId) F_ApiDeleteText(doc, &added);
    FA_errno = savedErrno;
    return 0;
  }
  return 1;
}

/* ---------------------------------------------------------------- unique IDs and the clipboard */

/*
 * Copy the whole element to the clipboard and return what F_ApiCopy returned.
 * Without document (hb_gError 200, FE_BadDocId) or element (201, FE_BadObjId)
 * the clipboard is left alone.
 */
IntT hb_CopyElement(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!hb_HaveDocAndElement(doc, element)) return doc ? FE_BadObjId : FE_BadDocId;
  hb_SelectElementRange(doc, element, hb_SELECT_ELEMENT);
  return F_ApiCopy(doc, 0);
}

/*
 * Return a new string of `length` random capital letters from "A" to "Y" ("" for
 * a length below 1). The caller frees it with hb_StrFree.
 */
StringT hb_RandomLetters(IntT length) {
  StringT letters = hb_StrNew("");
  for (IntT i = 0; i < length; ++i) {
    char letter[2] = {static_cast<char>(64 + static_cast<IntT>(hb_RandomInRange(0, 25, 1))), 0};
    hb_StrAppend(&letters, letter);
  }
  return letters;
}

/*
 * Write a new random ID of `length` letters into the element's unique-ID
 * attribute, one not among `knownIds` (or, when that is null, not used in the
 * element's flow). An ID already set stays unless `force`. Returns 1 when a new
 * ID was written; 0 without document or element, without a unique-ID attribute,
 * for a length below 1, when the ID stays, when the first draw and 50000 more
 * all collide, and when the host did not store it (the attribute is unchanged
 * in all these cases).
 */
IntT hb_SetUniqueId(F_ObjHandleT doc, F_ObjHandleT element, const F_StringsT *knownIds, IntT length,
                    IntT force) {
  if (!doc || !element || length < 1) return 0;
  IntT index = hb_GetAttributeIndexByType(doc, element, FV_AttrUniqueId);
  if (index < 0) return 0;
  StringT current = nullptr;
  hb_GetAttributeValueAt(doc, element, index, &current);
  bool keep = !hb_StrIsEmpty(current) && !force;
  hb_StrFree(&current);
  if (keep) return 0;
  F_StringsT listed = knownIds ? F_ApiCopyStrings(knownIds)
                               : hb_CollectAttributeValues(doc, "", hb_GetFlowOfObject(doc, element),
                                                           "<UNIQUE_ID>", nullptr, 0);
  /* A set, so that 50000 draws against a long list stay quick. */
  std::unordered_set<std::string> inUse;
  for (UIntT i = 0; listed.val && i < listed.len; ++i)
    if (listed.val[i]) inUse.insert(listed.val[i]);
  F_ApiDeallocateStrings(&listed);
  StringT candidate = hb_RandomLetters(length);
  for (IntT more = 0; more < 50000 && inUse.count(candidate); ++more) {
    hb_StrFree(&candidate);
    candidate = hb_RandomLetters(length);
  }
  IntT written = 0;
  if (!inUse.count(candidate)) {
    hb_SetAttributeValueAt(doc, element, index, candidate);
    StringT stored = nullptr;
    hb_GetAttributeValueAt(doc, element, index, &stored);
    written = hb_StrEqual(stored, candidate) ? 1 : 0;
    hb_StrFree(&stored);
  }
  hb_StrFree(&candidate);
  return written;
}

/* ---------------------------------------------------------------- character properties */

namespace {

/* Return the text locations of an element range. */
F_TextRangeT textRangeOf(F_ObjHandleT doc, const F_ElementRangeT &range) {
  F_TextRangeT text;
  text.beg = F_ApiElementLocToTextLoc(doc, &range.beg);
  text.end = F_ApiElementLocToTextLoc(doc, &range.end);
  return text;
}

/* Write the integer or id `value` of text property `prop` over the range, of the
 * type the host reports at the range's begin (`type` when it reports none). */
void setTextInt(F_ObjHandleT doc, const F_TextRangeT &range, IntT prop, IntT type, IntT value) {
  F_PropValT read = F_ApiGetTextPropVal(doc, &range.beg, prop);
  if (read.propVal.valType == FT_Integer || read.propVal.valType == FT_Id) type = read.propVal.valType;
  F_ApiDeallocatePropVal(&read);
  F_PropValT pv = {};
  pv.propIdent.num = prop;
  pv.propVal.valType = type;
  pv.propVal.u.ival = value;
  F_ApiSetTextPropVal(doc, &range, &pv);
}

}  // namespace

/*
 * Set the colour of a text range of the element to a colour object: `objectId`,
 * or when that is 0 the colour named `objectName`. The range is the element's
 * content with `mode` 1 (with `objectHoldsParagraphs` the paragraphs of the
 * element's object, first to last), else its text range; when element
 * boundaries are shown as brackets it starts one character later. Nothing
 * happens without document, element or colour.
 */
void hb_SetElementTextRef(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT objectId,
                          ConStringT objectName, IntT mode, IntT objectHoldsParagraphs) {
  if (!doc || !element) return;
  F_ObjHandleT object =
      objectId ? objectId : F_ApiGetNamedObject(doc, FO_Color, objectName ? objectName : "");
  if (!object) return;
  F_TextRangeT range = {};
  if (mode == 1 && !objectHoldsParagraphs) {
    F_ElementRangeT content = {};
    hb_MakeElementRange(doc, element, hb_SELECT_CONTENTS, &content);
    range = textRangeOf(doc, content);
  } else if (mode == 1) {
    F_ObjHandleT holder = F_ApiGetId(doc, element, FP_Object);
    range.beg = {F_ApiGetId(doc, holder, FP_FirstPgf), 0};
    range.end = {F_ApiGetId(doc, holder, FP_LastPgf), FV_OBJ_END_OFFSET};
  } else {
    range = F_ApiGetTextRange(doc, element, FP_TextRange);
  }
  if (F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay) == 1) range.beg.offset += 1;
  setTextInt(doc, range, FP_TextColor, FT_Id, static_cast<IntT>(object));
}

/*
 * Set the colour (hb_SetElementTextRef) over the element and every element of
 * its subtree, each with its object's paragraphs when it stands in a text frame.
 * The caller's walker state is kept.
 */
void hb_SetSubtreeTextRef(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT objectId,
                          ConStringT objectName, IntT mode) {
  if (!doc || !element) return;
  hb_SavedWalk saved;
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  F_ObjHandleT stop = F_ApiGetId(doc, element, FP_NextSiblingElement);
  if (!stop) stop = F_ApiGetId(doc, element, FP_ParentElement);
  for (F_ObjHandleT e = element; e && e != stop; e = hb_WalkNext(doc, e)) {
    if (hb_gWalkStep == hb_WALK_UP) continue;
    bool holdsParagraphs = F_ApiGetInt(doc, e, FP_ElementType) == FV_ElemType5;
    hb_SetElementTextRef(doc, e, objectId, objectName, mode, holdsParagraphs ? 1 : 0);
  }
}

/* Set character property 609 to 1 over the element's text range. */
void hb_SetElementTextFlag(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return;
  F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
  setTextInt(doc, range, FP_TextFlag609, FT_Integer, 1);
}

/* Set character property 609 back to 0 over the element's text range when it is
 * 1 where the range begins; otherwise nothing changes. */
void hb_ClearElementTextFlag(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return;
  F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
  F_PropValT pv = F_ApiGetTextPropVal(doc, &range.beg, FP_TextFlag609);
  bool set = pv.propVal.u.ival == 1;
  F_ApiDeallocatePropVal(&pv);
  if (set) setTextInt(doc, range, FP_TextFlag609, FT_Integer, 0);
}

/* ---------------------------------------------------------------- showing objects */

namespace {

/* How many frames up a paragraph's text frame is followed to the outermost one. */
constexpr int kFramesMax = 1000;

/* Return the paragraph an element is shown at, filling `range` with the text
 * selection of the whole element: a table part's first cell's first paragraph,
 * else where the element begins. */
F_ObjHandleT paragraphOfElement(F_ObjHandleT doc, F_ObjHandleT element, F_TextRangeT *range) {
  hb_SelectElementRange(doc, element, hb_SELECT_ELEMENT);
  *range = textSelection(doc);
  F_ObjHandleT e = element;
  IntT type = F_ApiGetInt(doc, e, FP_ElementType);
  if (type == FV_ElemTableHeading || type == FV_ElemTableBody || type == FV_ElemTableFooting) {
    e = F_ApiGetId(doc, e, FP_FirstChildElement);
    type = F_ApiGetInt(doc, e, FP_ElementType);
  }
  if (type == FV_ElemTableRow) {
    e = F_ApiGetId(doc, e, FP_FirstChildElement);
    type = F_ApiGetInt(doc, e, FP_ElementType);
  }
  if (e && type == FV_ElemTableCell) return F_ApiGetId(doc, F_ApiGetId(doc, e, FP_Object), FP_FirstPgf);
  return range->beg.objId;
}

}  // namespace

/*
 * Bring the object into view in its document, which comes to the front: a
 * flow's first text frame; a paragraph, or the paragraph an element begins in
 * (for a table part the first paragraph of its first cell), is scrolled to,
 * after making its page current when that is of another kind than the current
 * page. The element is then selected whole, a paragraph from start to end.
 * Nothing happens without document or object.
 */
void hb_ShowObject(F_ObjHandleT doc, F_ObjHandleT object) {
  if (!doc || !object) return;
  hb_ActivateDoc(doc);
  IntT kind = FO_KindOf(object);
  if (kind == FO_Flow) {
    hb_ShowGraphic(doc, F_ApiGetId(doc, object, FP_FirstTextFrameInFlow), 0);
    return;
  }
  F_TextRangeT range = {};
  F_ObjHandleT paragraph = 0;
  if (kind == FO_Pgf) paragraph = object;
  if (kind == FO_Element) paragraph = paragraphOfElement(doc, object, &range);
  if (paragraph) {
    F_ObjHandleT frame = F_ApiGetId(doc, paragraph, FP_InTextFrame);
    for (int up = 0; frame && up < kFramesMax; ++up) {
      F_ObjHandleT holder = F_ApiGetId(doc, frame, FP_FrameParent);
      if (!holder) break;
      frame = holder;
    }
    F_ObjHandleT page = frame ? F_ApiGetId(doc, frame, FP_PageFramePage) : 0;
    F_ObjHandleT current = F_ApiGetId(0, doc, FP_CurrentPage);
    if (page && FO_KindOf(page) != FO_KindOf(current)) F_ApiSetId(0, doc, FP_CurrentPage, page);
    range = {{paragraph, 0}, {paragraph, 0}};
  }
  F_ApiScrollToText(doc, &range);
  if (kind == FO_Element) {
    hb_SelectElementRange(doc, object, hb_SELECT_ELEMENT);
  } else if (kind == FO_Pgf) {
    F_TextRangeT whole = {{object, 0}, {object, FV_OBJ_END_OFFSET}};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &whole);
  }
}
