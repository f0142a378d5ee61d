/*
 * The find/paste pass (see hb_findpaste.h). It searches from the start of the
 * main flow to its end, selecting each occurrence in turn, and puts the user's
 * selection back at the end. It never searches an empty text, and it goes on
 * after what it pasted, so a replacement that holds the text is not replaced
 * again.
 */
#include "hb_findpaste.h"

#include "hb_dialogs.h"
#include "hb_strings.h"

/* Show a notice with one button. */
static void tell(ConStringT message) { F_ApiAlert(message, FF_ALERT_CONTINUE_NOTE); }

/*
 * Return the first paragraph of the main flow's first text frame, or 0 after
 * showing which of the three could not be found.
 */
static F_ObjHandleT firstMainFlowParagraph(F_ObjHandleT doc) {
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  if (!flow) {
    tell("Couldn't find the main flow.");
    return 0;
  }
  F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
  if (!frame) {
    tell("Couldn't find the first text frame of the main flow.");
    return 0;
  }
  F_ObjHandleT pgf = F_ApiGetId(doc, frame, FP_FirstPgf);
  if (!pgf) tell("Couldn't find the first paragraph in the flow.");
  return pgf;
}

/*
 * Build the find list: the text and no wrapping, so the search ends at the end
 * of the flow. Returns an empty list when memory runs out. The caller releases
 * it with F_ApiDeallocatePropVals.
 */
static F_PropValsT findParams(ConStringT text) {
  F_PropValsT params = F_ApiAllocatePropVals(2);
  if (params.len != 2) return params;
  params.val[0].propIdent.num = FS_FindText;
  params.val[0].propVal.valType = FT_String;
  params.val[0].propVal.u.sval = F_StrCopyString(text);
  params.val[1].propIdent.num = FS_FindWrap;
  params.val[1].propVal.valType = FT_Integer;
  params.val[1].propVal.u.ival = 0;
  return params;
}

/*
 * Find every occurrence of `text` in the main flow of `doc`, from its start to
 * its end, and select each in turn; with `paste` 1 also paste the clipboard
 * over it. At most HB_FIND_PASTE_MAX_HITS occurrences are visited, and Esc is
 * polled every tenth (a confirmed cancel sets hb_gAbort and hb_gError and
 * keeps what was pasted). The next search starts after the pasted text (after
 * the occurrence when nothing was pasted), so text the paste brought in is
 * never searched. The user's selection is put back at the end.
 * Returns the number of successful pastes: 0 without `paste` 1, for an empty
 * or NULL text (nothing is searched), or when the document, its main flow, its
 * first text frame or paragraph is missing (each of those shows a notice).
 */
IntT hb_FindAndPaste(F_ObjHandleT doc, ConStringT text, IntT paste) {
  if (!doc) {
    tell("No document ID sent. Can't continue.");
    return 0;
  }
  // An empty text would be found at every place and pasted over nothing.
  if (!text || !*text) return 0;
  F_TextRangeT saved = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  F_ObjHandleT pgf = firstMainFlowParagraph(doc);
  if (!pgf) return 0;
  F_TextRangeT start{{pgf, 0}, {pgf, 0}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &start);
  F_PropValsT params = findParams(text);
  IntT hits = 0, pasted = 0;
  FA_errno = FE_Success;
  F_TextRangeT found = params.len ? F_ApiFind(doc, &start.beg, &params) : F_TextRangeT{};
  while (params.len && FA_errno == FE_Success && hits < HB_FIND_PASTE_MAX_HITS) {
    ++hits;
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &found);
    F_TextLocT next = found.end;
    if (paste == 1) {
      F_ApiPaste(doc, 0);
      if (FA_errno == FE_Success) {
        ++pasted;
        // The paste leaves the insertion point just after what it put in.
        next = F_ApiGetTextRange(doc, doc, FP_TextSelection).end;
      }
    }
    FA_errno = FE_Success;
    found = F_ApiFind(doc, &next, &params);
    if (hits % 10 == 0 && hb_UserCancelled(nullptr)) hits = HB_FIND_PASTE_MAX_HITS;
  }
  F_ApiDeallocatePropVals(&params);
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &saved);
  F_ApiScrollToText(doc, &saved);
  return pasted;
}
