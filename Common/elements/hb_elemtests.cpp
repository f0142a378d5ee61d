/*
 * Tests over elements (content, emptiness, single text containers, the element
 * catalog) and the lists of a document's element definitions and condition tags.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"

namespace {

/* The names along a chain of named objects (first from the document, next on
 * each), in order. */
F_StringsT chainNames(F_ObjHandleT doc, IntT firstProp, IntT nextProp) {
  F_StringsT names;
  hb_StringsInit(&names, 0, 0);
  if (!doc) return names;
  for (F_ObjHandleT o = F_ApiGetId(0, doc, firstProp); o; o = F_ApiGetId(doc, o, nextProp)) {
    StringT name = F_ApiGetString(doc, o, FP_Name);
    hb_StringsAppend(&names, name);
    hb_StrFree(&name);
  }
  return names;
}

}  // namespace

/*
 * Return 1 when the object has content: a flow with a text frame, a tagged
 * element, or untagged text with a place in the text; else 0.
 */
IntT hb_HasContent(F_ObjHandleT doc, F_ObjHandleT object) {
  if (!doc || !object) return 0;
  if (FO_KindOf(object) == FO_Flow) return F_ApiGetId(doc, object, FP_FirstTextFrameInFlow) ? 1 : 0;
  if (F_ApiGetId(doc, object, FP_ElementDef)) return 1;
  F_TextRangeT range = F_ApiGetTextRange(doc, object, FP_TextRange);
  return range.beg.objId || range.end.objId ? 1 : 0;
}

/*
 * Return 1 when the element holds nothing: no content, or (for a tagged
 * element without child elements) a content selection without text. Leaves the
 * element's content selected in that last case.
 */
IntT hb_IsElementEmpty(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element || !hb_HasContent(doc, element)) return 1;
  if (!hb_ElementHasTag(doc, element)) return 0;
  if (F_ApiGetId(doc, element, FP_FirstChildElement)) return 0;
  hb_SelectElementRange(doc, element, hb_SELECT_CONTENTS);
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  return sel.beg.offset > 0 || sel.end.offset > 0 ? 0 : 1;
}

/*
 * Return 1 for a table title, and for a container whose text lies in one
 * paragraph and that lists no flagged object; else 0 (also for invalid objects).
 */
IntT hb_IsSingleTextContainer(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!F_ApiObjectValid(0, doc) || !F_ApiObjectValid(doc, element)) return 0;
  IntT type = F_ApiGetInt(doc, element, FP_ElementType);
  if (type == FV_ElemTableTitle) return 1;
  if (type != FV_ElemContainer) return 0;
  F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
  return range.beg.objId == range.end.objId && !hb_ElementListHasFlag(doc, element) ? 1 : 0;
}

/* Return 1 when one of the objects the element lists (1631) has its flag set. */
IntT hb_ElementListHasFlag(F_ObjHandleT doc, F_ObjHandleT element) {
  F_IntsT listed = F_ApiGetInts(doc, element, FP_ListedObjects);
  IntT found = 0;
  for (UIntT i = 0; !found && listed.val && i < listed.len; ++i)
    found = F_ApiGetInt(doc, static_cast<F_ObjHandleT>(listed.val[i]), FP_ListedFlag) ? 1 : 0;
  F_ApiDeallocateInts(&listed);
  return found;
}

/*
 * Return 1 when the element catalog at the insertion point holds the definition
 * (the one named by `tag`, or else `definition`) and, when `flags` is not 0, with
 * exactly those flags.
 */
IntT hb_IsInElementCatalog(F_ObjHandleT doc, ConStringT tag, F_ObjHandleT definition, IntT flags) {
  if (!doc) return 0;
  if (!hb_StrIsEmpty(tag)) definition = F_ApiGetNamedObject(doc, FO_ElementDef, tag);
  if (!definition) return 0;
  F_ElementCatalogEntriesT catalog = F_ApiGetElementCatalog(doc);
  IntT found = 0;
  for (UIntT i = 0; !found && catalog.val && i < catalog.len; ++i)
    found = catalog.val[i].objId == definition && (!flags || catalog.val[i].flags == flags) ? 1 : 0;
  F_ApiDeallocateElementCatalogEntries(&catalog);
  return found;
}

/* Return a new list of the names of the document's element definitions, in the
 * document's order or sorted ascending. */
F_StringsT hb_ListElementDefs(F_ObjHandleT doc, IntT sorted, IntT caseSensitive) {
  F_StringsT names = chainNames(doc, FP_FirstElementDefInDoc, FP_NextElementDefInDoc);
  if (sorted) hb_StringsSort(&names, caseSensitive, 0);
  return names;
}

/* Fill the output list (whatever it held is not read) with the names of the
 * element definitions of the element type, in the document's order. */
void hb_ListElementDefsOfType(F_ObjHandleT doc, IntT elementType, F_StringsT *list) {
  if (!list) return;
  hb_StringsInit(list, 0, 0);
  if (!doc) return;
  for (F_ObjHandleT d = F_ApiGetId(0, doc, FP_FirstElementDefInDoc); d;
       d = F_ApiGetId(doc, d, FP_NextElementDefInDoc)) {
    if (F_ApiGetInt(doc, d, FP_ElementDefType) != elementType) continue;
    StringT name = F_ApiGetString(doc, d, FP_Name);
    hb_StringsAppend(list, name);
    hb_StrFree(&name);
  }
}

/* Return 1 when the definition named by `tag` exists and has the element type;
 * hb_gError 200 and 0 without document. */
IntT hb_ElementDefHasType(F_ObjHandleT doc, ConStringT tag, IntT elementType) {
  if (!doc) return (hb_gError = hb_ERR_NO_DOC), 0;
  F_ObjHandleT def = hb_StrIsEmpty(tag) ? 0 : F_ApiGetNamedObject(doc, FO_ElementDef, tag);
  return def && F_ApiGetInt(doc, def, FP_ElementDefType) == elementType ? 1 : 0;
}

/* Return a new list of the names of the document's condition tags, in order. */
F_StringsT hb_ListConditionTags(F_ObjHandleT doc) {
  return chainNames(doc, FP_FirstCondFmtInDoc, FP_NextCondFmtInDoc);
}

/* Return 1 when the window's title is exactly "Structure View". */
IntT hb_IsStructureView(F_ObjHandleT window) {
  StringT title = F_ApiGetString(0, window, FP_Label);
  IntT is = hb_StrEqual(title, "Structure View") ? 1 : 0;
  hb_StrFree(&title);
  return is;
}
