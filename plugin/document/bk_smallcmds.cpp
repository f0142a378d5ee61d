/*
 * Small document commands: Split Paragraphs Into Elements turns each paragraph
 * of an element into an element of its own, the internal test command reports
 * how the element selection lies to an element, and a few attribute routines
 * read and write single values. Split Paragraphs moves text with the
 * clipboard and deletes the original element only once nothing is left in it.
 */
#include "bk_smallcmds.h"

#include <string>
#include <vector>

#include "bk_messages.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"

#define NO_ELEMENT "No active document or no element selected. Cannot continue."
#define SPLIT_KEPT                                                                                \
  "Done. Some of the text could not be moved into the new elements, so the original element was " \
  "kept."

namespace {

/* One piece of the element's text: a string and the paragraph it lies in, or
 * the end of a paragraph. */
struct Piece {
  bool paragraphEnd;
  std::string text;
  F_ObjHandleT paragraph;
};

/* Return the element's strings and paragraph ends in text order, each string
 * with the paragraph that holds it. Empty strings are left out. */
std::vector<Piece> piecesOf(F_ObjHandleT doc, F_ObjHandleT element) {
  std::vector<Piece> pieces;
  F_TextItemsT items = F_ApiGetText(doc, element, FTI_String | FTI_PgfEnd);
  for (UIntT i = 0; i < items.len; ++i) {
    const F_TextItemT &item = items.val[i];
    if (item.dataType == FTI_PgfEnd)
      pieces.push_back({true, std::string(), item.u.idata});
    else if (item.u.sdata && *item.u.sdata)
      pieces.push_back({false, item.u.sdata, 0});
  }
  F_ApiDeallocateTextItems(&items);
  // A string lies in the paragraph the next paragraph end closes; after the
  // last one, in the paragraph where the element ends.
  F_ObjHandleT paragraph = F_ApiGetTextRange(doc, element, FP_TextRange).end.objId;
  for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
    if (p->paragraphEnd)
      paragraph = p->paragraph;
    else
      p->paragraph = paragraph;
  }
  return pieces;
}

/* Return the text of a range (its strings joined). */
std::string textOf(F_ObjHandleT doc, const F_TextRangeT &range) {
  std::string text;
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_String);
  for (UIntT i = 0; i < items.len; ++i)
    if (items.val[i].u.sdata) text += items.val[i].u.sdata;
  F_ApiDeallocateTextItems(&items);
  return text;
}

/*
 * Move a string of the element into the end of `target`: it is the first text
 * of the element left in its paragraph, as the strings before it are moved
 * already. The untagged text that holds it is selected in structure (a text
 * range ending where a text range element begins would end inside that
 * element) and checked to hold exactly that string before it is cut; a paste
 * that fails puts the text back. Returns whether it moved.
 */
bool moveString(F_ObjHandleT doc, F_ObjHandleT element, const Piece &piece, F_ObjHandleT target) {
  F_TextRangeT own = F_ApiGetTextRange(doc, element, FP_TextRange);
  IntT length = hb_StrCharLen(piece.text.c_str());
  F_TextRangeT range = {{piece.paragraph, own.beg.objId == piece.paragraph ? own.beg.offset : 0}, {}};
  range.end = {range.beg.objId, range.beg.offset + length};
  F_ElementLocT at = F_ApiTextLocToElementLoc(doc, &range.beg);
  if (!at.childId || F_ApiGetId(doc, at.childId, FP_ElementDef) || textOf(doc, range) != piece.text)
    return false;
  F_ElementRangeT cut = {at, {at.parentId, at.childId, at.offset + length}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &cut);
  if (F_ApiCut(doc, 0) != FE_Success) return false;
  if (hb_SelectElementRange(doc, target, hb_END_OF_BRANCH) && F_ApiPaste(doc, 0) == FE_Success) return true;
  F_ElementRangeT back = {cut.beg, cut.beg};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &back);
  F_ApiPaste(doc, 0);
  return false;
}

/* Return whether the element holds nothing a user could lose: no text, and
 * below it only containers (the emptied paragraphs). */
bool holdsNothing(F_ObjHandleT doc, F_ObjHandleT element) {
  F_TextItemsT items = F_ApiGetText(doc, element, FTI_String);
  bool text = false;
  for (UIntT i = 0; i < items.len; ++i)
    if (items.val[i].u.sdata && *items.val[i].u.sdata) text = true;
  F_ApiDeallocateTextItems(&items);
  if (text) return false;
  for (F_ObjHandleT c = F_ApiGetId(doc, element, FP_FirstChildElement); c;
       c = F_ApiGetId(doc, c, FP_NextSiblingElement)) {
    if (!F_ApiGetId(doc, c, FP_ElementDef)) continue;  // untagged text: its text is checked above
    if (F_ApiGetInt(doc, c, FP_ElementType) != FV_ElemContainer || !holdsNothing(doc, c)) return false;
  }
  return true;
}

/* The text the test command shows for each relation (0 to 6). */
constexpr ConStringT kRelations[] = {"NILCH!",
                                     "hb_BEFORE_ELEMENT!",
                                     "hb_AFTER_ELEMENT!",
                                     "hb_BEGINNING_OF_BRANCH!",
                                     "hb_END_OF_BRANCH!",
                                     "hb_SELECT_ELEMENT!",
                                     "hb_SELECT_CONTENTS!"};

}  // namespace

/* ---------------------------------------------------------------- commands */

/*
 * Make each paragraph of the element an element of its own with the element's
 * tag, in order, before it; the user decides whether empty paragraphs get one
 * too. Document 0 means the active document, element 0 the selected element;
 * without either nothing happens (with `report`, the user is told). The
 * original element is deleted only when all its text has moved; otherwise it
 * stays with what could not be moved, and the closing message says so.
 */
void SplitParagraphsIntoElements(F_ObjHandleT doc, F_ObjHandleT element, IntT report) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (doc && !element) element = hb_GetSelectedElement(doc, 0, 0);
  if (!doc || !element) {
    if (report) PluginAlert(NO_ELEMENT);
    return;
  }
  bool withEmpty = PluginConfirm("Do you want to include empty paragraphs?") != 0;
  fdk_BeginBatchEdit(doc);
  StringT tag = hb_GetElementTag(doc, element, 0);
  std::vector<Piece> pieces = piecesOf(doc, element);
  F_ObjHandleT current = 0;
  bool needed = true, previousEnd = false;
  for (const Piece &piece : pieces) {
    if (needed) {
      current = hb_NewElementAt(doc, element, tag, hb_BEFORE_ELEMENT);
      needed = false;
    }
    if (piece.paragraphEnd) {
      if (!previousEnd || withEmpty) needed = true;
    } else if (current) {
      moveString(doc, element, piece, current);
    }
    previousEnd = piece.paragraphEnd;
  }
  hb_StrFree(&tag);
  fdk_EndBatchEdit(doc);
  if (holdsNothing(doc, element)) {
    hb_DeleteElement(doc, element);
    PluginAlert("Done.");
  } else {
    PluginAlert(SPLIT_KEPT);
  }
}

/*
 * Show how the active document's element selection lies to the second Body
 * element under the root, by the name of the relation; "que?" for a value
 * without one.
 */
void TestCommand(void) {
  FA_errno = FE_Success;
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  F_ObjHandleT selected = hb_GetSelectedElement(doc, 0, 0);
  F_ObjHandleT body = hb_XPathFindFirst(doc, selected, "/*/Body[2]", nullptr, nullptr, 1);
  IntT relation = hb_ElementSelectionRelation(doc, body);
  PluginAlert(relation >= 0 && relation <= 6 ? kRelations[relation] : "que?");
}

/* ---------------------------------------------------------------- attributes */

/*
 * Open a file with the host's default open parameters, entry 13 of the list
 * set to 1 and entry 16 to 13. Returns the document, or 0 when it could not be
 * opened (FA_errno tells why).
 */
F_ObjHandleT OpenWithPresetParams(ConStringT path) {
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  // The entries are places in the host's list; a shorter list has not got them.
  if (params.len > 16) {
    for (auto [entry, value] : {std::pair<UIntT, IntT>{13, 1}, {16, 13}}) {
      F_PropValT &p = params.val[entry];
      if (p.propVal.valType == FT_String) F_ApiDeallocateString(&p.propVal.u.sval);
      p.propVal.valType = FT_Integer;
      p.propVal.u.ival = value;
    }
  }
  F_PropValsT returned = {0, nullptr};
  F_ObjHandleT opened = F_ApiOpen(path, &params, &returned);
  F_ApiDeallocatePropVals(&returned);
  F_ApiDeallocatePropVals(&params);
  return opened;
}

/*
 * Return the index of the last attribute of the element whose name is exactly
 * `name`; -1 when there is none, and for document 0.
 */
IntT FindAttributeIndex(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name) {
  if (!doc) return -1;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  IntT index = -1;
  for (UIntT i = 0; i < attrs.len; ++i)
    if (F_StrCmp(attrs.val[i].name, name) == 0) index = static_cast<IntT>(i);
  F_ApiDeallocateAttributes(&attrs);
  return index;
}

/*
 * Store in *out the first value of the element's attribute `name`; the empty
 * text when the document or element is 0, the element has no such attribute
 * or the attribute has no value. OUT: out. The old text is released; the
 * variable holds a new allocation afterwards.
 */
void GetAttributeFirstValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, StringT *out) {
  hb_StrSet(out, "");
  if (!doc || !element) return;
  IntT index = hb_GetAttributeIndex(doc, element, name);
  if (index < 0) return;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  if (static_cast<UIntT>(index) < attrs.len && attrs.val[index].values.len > 0)
    hb_StrSet(out, attrs.val[index].values.val[0]);
  F_ApiDeallocateAttributes(&attrs);
}

/*
 * Make `value` the only value of the element's attribute `name` (the last of
 * that name). Nothing happens for document 0 or an element without it.
 */
void SetAttributeSingleValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value) {
  if (!doc) return;
  IntT index = hb_GetAttributeIndex(doc, element, name);
  if (index < 0) return;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  if (static_cast<UIntT>(index) < attrs.len) {
    F_StringsT &values = attrs.val[index].values;
    hb_StringsInit(&values, 0, 1);
    hb_StringsAppend(&values, value);
    F_ApiSetAttributes(doc, element, &attrs);
  }
  F_ApiDeallocateAttributes(&attrs);
}

/*
 * Give every "Type" attribute (any case) of `to` the first value of a valued
 * "Type" attribute of `from` as its only value, showing the value. Nothing
 * changes when `from` has no valued "Type" attribute.
 */
void CopyTypeAttributeValue(F_ObjHandleT doc, F_ObjHandleT from, F_ObjHandleT to) {
  F_AttributesT source = F_ApiGetAttributes(doc, from);
  F_AttributesT target = F_ApiGetAttributes(doc, to);
  for (UIntT i = 0; i < source.len; ++i) {
    if (!F_StrIEqual(source.val[i].name, "Type") || source.val[i].values.len == 0) continue;
    ConStringT value = source.val[i].values.val[0];
    for (UIntT j = 0; j < target.len; ++j) {
      if (!F_StrIEqual(target.val[j].name, "Type")) continue;
      hb_StringsInit(&target.val[j].values, 0, 1);
      hb_StringsAppend(&target.val[j].values, value);
    }
    PluginAlert(value);
  }
  if (target.len > 0) F_ApiSetAttributes(doc, to, &target);
  F_ApiDeallocateAttributes(&target);
  F_ApiDeallocateAttributes(&source);
}
