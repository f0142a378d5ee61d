/*
 * The element pass (see hb_passes.h): every element of every flow of every open
 * document of a book is visited with the element walker; with flag 1 the
 * condition tags of each element's text (and of each table row) are emptied.
 * The pass runs its own walk inside whatever walk its caller has going and puts
 * the caller's walk state back, as the element searches do.
 */
#include "hb_passes.h"

#include <string>

#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_elements_internal.h"
#include "hb_lists.h"
#include "hb_passes_internal.h"
#include "hb_paths.h"
#include "hb_strings.h"

/*
 * Empty the condition tags (1150) of the element's text: a table row's (element
 * type 13) on its row object; any other element's over its whole text, the
 * range from before it to after it (a root: its own text range). Nothing for
 * document or element 0, or an element without text.
 */
void hb_ClearElementTextList(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return;
  if (F_ApiGetInt(doc, element, FP_ElementType) == FV_ElemTableRow) {
    F_IntsT none = {0, nullptr};
    F_ApiSetInts(doc, F_ApiGetId(doc, element, FP_Object), FP_InCond, &none);
    return;
  }
  F_TextRangeT text;
  if (F_ApiGetId(doc, element, FP_ParentElement)) {
    F_ElementRangeT whole;
    hb_WholeElementRange(doc, element, &whole);
    text.beg = F_ApiElementLocToTextLoc(doc, &whole.beg);
    text.end = F_ApiElementLocToTextLoc(doc, &whole.end);
  } else {
    text = F_ApiGetTextRange(doc, element, FP_TextRange);
  }
  if (!text.beg.objId || !text.end.objId) return;
  F_PropValT value = F_ApiGetTextPropVal(doc, &text.beg, FP_InCond);
  if (value.propVal.valType != FT_Ints) {
    F_ApiDeallocatePropVal(&value);
    return;
  }
  F_ApiDeallocatePropVal(&value);
  value.propIdent.num = FP_InCond;
  value.propVal.valType = FT_Ints;
  value.propVal.u.isval = F_IntsT{0, nullptr};
  F_ApiSetTextPropVal(doc, &text, &value);
}

/*
 * Visit the root and every element below it in walker order; with flag 1 empty
 * the condition tags of each element reached by a step down or on (the root
 * itself is visited, not changed). A root without children has nothing below
 * it: the walk never steps on to its siblings. The caller's walk state is kept,
 * so the pass may run at an element of another walk. Returns 0.
 */
IntT hb_TreeElementPass(F_ObjHandleT doc, F_ObjHandleT root, IntT flag) {
  if (!doc || !root || !F_ApiGetId(doc, root, FP_FirstChildElement)) return 0;
  hb_SavedWalk kept;
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  F_ObjHandleT above = F_ApiGetId(doc, root, FP_ParentElement);
  for (F_ObjHandleT e = hb_WalkNext(doc, root); e && e != root && e != above; e = hb_WalkNext(doc, e)) {
    if (flag == 1 && hb_gWalkStep != hb_WALK_UP) hb_ClearElementTextList(doc, e);
  }
  return 0;
}

/* Run the pass over the flow's element tree; 0 (also for a flow without one). */
IntT hb_FlowElementPass(F_ObjHandleT doc, F_ObjHandleT flow, IntT flag) {
  if (!doc || !flow) return 0;
  F_ObjHandleT root = F_ApiGetId(doc, flow, FP_HighestLevelElement);
  return root ? hb_TreeElementPass(doc, root, flag) : 0;
}

/*
 * Run the pass over every flow of the document, testing the user's Esc before
 * each; the text selection is put back afterwards (not after a confirmed
 * cancel, which returns at once). Returns 0.
 */
IntT hb_DocElementPass(F_ObjHandleT doc, IntT flag) {
  hb_gAbort = 0;
  if (!doc) return 0;
  F_TextRangeT selection = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
       flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc)) {
    if (hb_PassCancelled()) return 0;
    hb_FlowElementPass(doc, flow, flag);
  }
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &selection);
  return 0;
}

/*
 * Run the pass over every open document component of the book, with the
 * status dialog up; closed components are passed over. Returns the sum of the
 * documents' results (0), also 0 after a confirmed cancel ("Operation
 * cancelled.") and for book 0.
 */
IntT hb_BookElementPass(F_ObjHandleT book, IntT flag) {
  hb_gAbort = 0;
  if (!book) return 0;
  hb_StatusDialogOpen(HB_DLG_STATUS, "Processing Book", 0, "");
  hb_StatusDialogSetLines("Processing book, please wait...", "", "", "Press Esc to cancel");
  IntT sum = 0;
  F_UIntsT components = hb_ListComponentsOnce(book);  // a file listed twice runs once
  for (UIntT i = 0; i < components.len; ++i) {
    if (F_ObjHandleT doc = hb_GetOpenComponentDoc(book, components.val[i])) {
      hb_PassShowProcessing(doc);
      sum += hb_DocElementPass(doc, flag);
      F_ApiSetInt(0, doc, FP_IsInFront, 1);
    }
    if (hb_PassCancelled()) {
      hb_UIntsFree(&components);
      F_ApiAlert("Operation cancelled.", FF_ALERT_CONTINUE_NOTE);
      hb_StatusDialogClose();
      return 0;
    }
  }
  hb_UIntsFree(&components);
  F_ApiSetInt(0, book, FP_IsInFront, 1);
  hb_StatusDialogClose();
  return sum;
}
