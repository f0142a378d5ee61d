/*
 * Elements: finding the root element of a flow or a book, and reading an
 * element's tag.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"

#include "hb_docs.h"
#include "hb_strings.h"

/*
 * Return the root element of a document's flow (the flow `flowId`, or with 0
 * the flow named `flowName`, the main flow for "" or "Main") or of a book; 0
 * for document 0, any other kind of object, or a flow without structure.
 */
F_ObjHandleT hb_GetRootElement(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId) {
  if (!doc) return 0;
  UIntT kind = FO_KindOf(doc);
  if (kind == FO_Book) return F_ApiGetId(0, doc, FP_HighestLevelElement);
  if (kind != FO_Doc) return 0;
  F_ObjHandleT flow = flowId ? flowId : hb_FindFlow(doc, flowName, 1);
  return flow ? F_ApiGetId(doc, flow, FP_HighestLevelElement) : 0;
}

/*
 * Return a new string with the element's tag: the name of its definition, "" for
 * untagged text. With `withSuffix` a non-empty property 2157 follows the tag in
 * parentheses. Document or element 0: hb_gError 200 and "".
 */
StringT hb_GetElementTag(F_ObjHandleT doc, F_ObjHandleT element, IntT withSuffix) {
  if (!doc || !element) {
    hb_gError = hb_ERR_NO_DOC;
    return hb_StrNew("");
  }
  F_ObjHandleT def = F_ApiGetId(doc, element, FP_ElementDef);
  StringT tag = def ? F_ApiGetString(doc, def, FP_Name) : hb_StrNew("");
  if (withSuffix) {
    StringT suffix = F_ApiGetString(doc, element, FP_TagSuffix);
    if (!hb_StrIsEmpty(suffix)) hb_StrAppendParts(&tag, "(", suffix, ")", nullptr, nullptr);
    hb_StrFree(&suffix);
  }
  return tag;
}

bool hb_ElementHasTag(F_ObjHandleT doc, F_ObjHandleT element) {
  F_ObjHandleT def = F_ApiGetId(doc, element, FP_ElementDef);
  if (!def) return false;
  StringT name = F_ApiGetString(doc, def, FP_Name);
  bool tagged = !hb_StrIsEmpty(name);
  hb_StrFree(&name);
  return tagged;
}

bool hb_ElementTagIs(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT withSuffix) {
  StringT own = hb_GetElementTag(doc, element, withSuffix);
  bool equal = hb_StrEqual(own, tag ? tag : "");
  hb_StrFree(&own);
  return equal;
}

bool hb_HaveDocAndElement(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) hb_gError = doc ? hb_ERR_NO_ELEMENT : hb_ERR_NO_DOC;
  return doc && element;
}
