// Editing text and structure: the clipboard, new elements, text insertion and
// deletion, unwrapping and demoting elements, table rows, batches of edits,
// attribute deletion, and the property lists of objects and of text.
#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "state.h"

using fdk::model::fail;

extern "C" {

// Every parameter is unnamed, so neither the handle nor the flags are read; FE_BadParameter is
// passed to fail both as the error and as the IntT given for the result.
IntT F_ApiCopy(F_ObjHandleT, IntT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

IntT F_ApiCut(F_ObjHandleT, IntT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

IntT F_ApiPaste(F_ObjHandleT, IntT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

// The handle given to fail is 0, the null handle, whatever the parent, sibling or location.
F_ObjHandleT F_ApiNewElement(F_ObjHandleT, F_ObjHandleT, const F_ElementLocT *) {
  return fail<F_ObjHandleT>(FE_BadParameter, 0);
}

// The location given to fail is a value-initialized F_TextLocT, its fields all zero, never a place
// in the text.
F_TextLocT F_ApiAddText(F_ObjHandleT, const F_TextLocT *, ConStringT) {
  return fail<F_TextLocT>(FE_BadParameter, F_TextLocT{});
}

IntT F_ApiDeleteText(F_ObjHandleT, const F_TextRangeT *) {
  return fail<IntT>(FE_BadParameter, FE_BadParameter);
}

// An empty, brace-initialized F_TextItemsT goes to fail along with FE_BadParameter.
F_TextItemsT F_ApiGetText(F_ObjHandleT, F_ObjHandleT, IntT) {
  return fail<F_TextItemsT>(FE_BadParameter, {});
}

IntT fdk_UnwrapSelectedElement(F_ObjHandleT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

IntT fdk_SelectedElementEdit(F_ObjHandleT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

IntT F_ApiDeleteRows(F_ObjHandleT, F_ObjHandleT, F_ObjHandleT, IntT) {
  return fail<IntT>(FE_BadParameter, FE_BadParameter);
}

IntT fdk_BeginBatchEdit(F_ObjHandleT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

IntT fdk_EndBatchEdit(F_ObjHandleT) { return fail<IntT>(FE_BadParameter, FE_BadParameter); }

// With no return value, this setter reports only through setErrno, with FE_BadParameter.
void F_ApiSetTextPropVal(F_ObjHandleT, const F_TextRangeT *, const F_PropValT *) {
  fdk::model::setErrno(FE_BadParameter);
}

void F_ApiSetTextProps(F_ObjHandleT, const F_TextRangeT *, const F_PropValsT *) {
  fdk::model::setErrno(FE_BadParameter);
}

// The property list given to fail is an empty F_PropValsT, whatever object is named.
F_PropValsT F_ApiGetProps(F_ObjHandleT, F_ObjHandleT) { return fail<F_PropValsT>(FE_BadParameter, {}); }

void F_ApiSetProps(F_ObjHandleT, F_ObjHandleT, const F_PropValsT *) { fdk::model::setErrno(FE_BadParameter); }

IntT fdk_DeleteAttribute(F_ObjHandleT, ConStringT, IntT, F_ObjHandleT) {
  return fail<IntT>(FE_BadParameter, FE_BadParameter);
}

}  // extern "C"
