/*
 * Copy and paste markup: Copy Attributes and Copy All Markup record the selected
 * element's attributes (and tag); Paste Markup gives them to the selected
 * elements. Identifiers and references are never recorded for pasting, untagged
 * text is never given a tag, and an attribute the target lacks is never added.
 */
#include "bk_markup.h"

#include "bk_messages.h"
#include "hb_elements.h"
#include "hb_strings.h"

IntT gMarkupRecorded = 0;
F_AttributesT gMarkupAttrs = {0, nullptr};
StringT gMarkupTag = nullptr;

namespace {

/* Attribute types that name or point at elements: never pasted. */
constexpr IntT ATTR_UNIQUE_ID = 7;
constexpr IntT ATTR_ID_REFERENCE = 8;
constexpr IntT ATTR_ID_REFERENCES = 9;

/* Return whether the element is untagged text (or no element). */
bool isUntagged(F_ObjHandleT doc, F_ObjHandleT element) {
  StringT tag = hb_GetElementTag(doc, element, 0);
  bool untagged = hb_StrIsEmpty(tag);
  hb_StrFree(&tag);
  return untagged;
}

/* Return the recorded attribute named `name` (exact), or nullptr; ignored
 * attributes (emptied names) never match. */
const F_AttributeT *recordedAttribute(ConStringT name) {
  if (hb_StrIsEmpty(name)) return nullptr;
  for (UIntT i = 0; gMarkupAttrs.val && i < gMarkupAttrs.len; ++i)
    if (gMarkupAttrs.val[i].name && F_StrEqual(gMarkupAttrs.val[i].name, name)) return &gMarkupAttrs.val[i];
  return nullptr;
}

/* Give one tagged element the recorded tag (when `def` is not 0) and the
 * recorded values of the attributes it has. */
void pasteOnto(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT def, IntT pasteEmpty) {
  if (def) F_ApiSetId(doc, element, FP_ElementDef, def);
  if (!gMarkupRecorded) return;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  for (UIntT i = 0; attrs.val && i < attrs.len; ++i) {
    const F_AttributeT *recorded = recordedAttribute(attrs.val[i].name);
    if (!recorded || (pasteEmpty != 1 && recorded->values.len == 0)) continue;
    F_StringsT copy = F_ApiCopyStrings(&recorded->values);
    if (recorded->values.len && !copy.val) continue;  // out of memory: keep the target's values
    F_ApiDeallocateStrings(&attrs.val[i].values);
    attrs.val[i].values = copy;
  }
  F_ApiSetAttributes(doc, element, &attrs);
  F_ApiDeallocateAttributes(&attrs);
}

/* Append one recorded attribute to the report. */
void reportAttribute(StringT *text, const F_AttributeT &a) {
  hb_StrAppend(text, "  Name:  ");
  hb_StrAppend(text, a.name);
  hb_StrAppend(text, "\n  Values: ");
  if (!a.values.len) hb_StrAppend(text, "(none)\n");
  for (UIntT v = 0; a.values.val && v < a.values.len; ++v) {
    hb_StrAppend(text, a.values.val[v]);
    hb_StrAppend(text, "\n               ");
  }
  hb_StrAppend(text, "\n");
}

}  // namespace

/*
 * Record the attributes of the selected element of `doc`, and with `withTag` 1
 * its tag too (else the tag is recorded empty), then show the record. IDs and
 * references are recorded with an empty name, so they are never pasted. Without
 * a selected element the user is told and the record stays as it was.
 */
void CopyMarkup(F_ObjHandleT doc, IntT withTag) {
  F_ObjHandleT source = doc ? hb_GetSelectedElement(doc, 1, 1) : 0;
  if (!source) {
    PluginAlert("No element appears to be selected. Cannot copy.");
    return;
  }
  hb_AttributesFree(&gMarkupAttrs);
  gMarkupAttrs = F_ApiGetAttributes(doc, source);
  gMarkupRecorded = 1;
  for (UIntT i = 0; gMarkupAttrs.val && i < gMarkupAttrs.len; ++i) {
    F_AttributeT &a = gMarkupAttrs.val[i];
    IntT type = hb_GetAttributeType(doc, source, -1, a.name);
    if (type != ATTR_UNIQUE_ID && type != ATTR_ID_REFERENCE && type != ATTR_ID_REFERENCES) continue;
    F_ApiDeallocateString(&a.name);
    a.name = F_StrCopyString("");
  }
  StringT tag = withTag == 1 ? hb_GetElementTag(doc, source, 0) : hb_StrNew("");
  hb_StrFree(&gMarkupTag);
  gMarkupTag = tag;
  ShowRecordedMarkup();
}

/*
 * Give the recorded markup to the elements selected in `doc`: a run of selected
 * siblings, else the element holding the insertion point or the selected text
 * (untagged text stands for its parent). With a recorded tag that `doc`
 * defines, each tagged target is retagged first; untagged text in a run is left
 * as it is. Each target's attributes that the record holds take the recorded
 * values, empty ones only with `pasteEmpty` 1. `elem` 0 makes the selected
 * element be looked up first, to tell the user when there is none. Before any
 * copy nothing is written.
 */
void PasteMarkup(F_ObjHandleT doc, F_ObjHandleT elem, IntT pasteEmpty) {
  if (!elem) elem = doc ? hb_GetSelectedElement(doc, 1, 1) : 0;
  if (!elem) {
    PluginAlert("No element appears to be selected. Cannot paste.");
    return;
  }
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  bool siblings = sel.beg.parentId == sel.end.parentId && sel.beg.childId != sel.end.childId &&
                  sel.beg.offset == 0 && sel.end.offset == 0;
  F_ObjHandleT first = siblings ? sel.beg.childId : sel.beg.parentId;
  F_ObjHandleT stop = siblings ? sel.end.childId : 0;
  bool single = !siblings;
  if (first && isUntagged(doc, first)) {
    first = F_ApiGetId(doc, first, FP_ParentElement);
    single = true;
  }
  if (!first || (!gMarkupRecorded && hb_StrIsEmpty(gMarkupTag))) return;
  F_ObjHandleT def = hb_StrIsEmpty(gMarkupTag) ? 0 : F_ApiGetNamedObject(doc, FO_ElementDef, gMarkupTag);
  for (F_ObjHandleT e = first; e && e != stop; e = single ? 0 : F_ApiGetId(doc, e, FP_NextSiblingElement))
    if (!isUntagged(doc, e)) pasteOnto(doc, e, def, pasteEmpty);
}

/* Show what is recorded: the tag and each attribute that can be pasted, with
 * its values. */
void ShowRecordedMarkup(void) {
  StringT text = hb_StrNew("Recorded markup:\n\nElement tag: ");
  hb_StrAppend(&text, hb_StrIsEmpty(gMarkupTag) ? "(not applicable)" : gMarkupTag);
  hb_StrAppend(&text, "\n\nAttributes:\n\n");
  bool any = false;
  for (UIntT i = 0; gMarkupRecorded && gMarkupAttrs.val && i < gMarkupAttrs.len; ++i) {
    if (hb_StrIsEmpty(gMarkupAttrs.val[i].name)) continue;
    reportAttribute(&text, gMarkupAttrs.val[i]);
    any = true;
  }
  if (!any) hb_StrAppend(&text, "(none)");
  PluginAlert(text);
  hb_StrFree(&text);
}

/* Forget the record (start-up): nothing is recorded until the next copy. */
void ResetRecordedMarkup(void) {
  hb_AttributesFree(&gMarkupAttrs);
  gMarkupAttrs = {0, nullptr};
  hb_StrSet(&gMarkupTag, "");
  gMarkupRecorded = 0;
}
