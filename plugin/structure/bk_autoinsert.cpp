/*
 * Autoinsertion: the template of a new element's tag is looked up in the
 * anchored frames of the document's "HB_AutoInsertions" flow and its content
 * pasted into the element. The user's clipboard is kept aside inside the new
 * element while the template passes through it, and copied back afterwards;
 * nothing is pasted when the template is empty or its copy fails. Also the
 * modal settings dialog (command 32), which keeps the settings document open
 * hidden until OK, Cancel or the close box.
 */
#include "bk_autoinsert.h"

#include "bk_dialogs.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_settings.h"
#include "hb_strings.h"

namespace {

/* The settings group of the two autoinsertion settings. */
constexpr ConStringT GENERAL_GROUP = "SettingsGroupC";

/* Return 1 when `element` is `ancestor` or lies below it. */
IntT liesWithin(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT ancestor) {
  for (F_ObjHandleT e = element; e; e = F_ApiGetId(doc, e, FP_ParentElement))
    if (e == ancestor) return 1;
  return 0;
}

/* Delete an element with everything in it. */
void deleteElement(F_ObjHandleT doc, F_ObjHandleT element) {
  hb_SelectElementRange(doc, element, hb_SELECT_ELEMENT);
  F_ApiClear(doc, 0);
}

/*
 * Put the user's clipboard aside: paste it into a new element of the element's
 * own definition at the end of the element. Return that holder, or 0 when
 * nothing could be put aside (an empty clipboard, or one that cannot be pasted
 * there); the element is then as it was.
 */
F_ObjHandleT keepClipboard(F_ObjHandleT doc, F_ObjHandleT element) {
  F_ObjHandleT def = F_ApiGetId(doc, element, FP_ElementDef);
  F_ElementLocT atEnd = {element, 0, 0};
  F_ObjHandleT holder = def ? F_ApiNewElement(doc, def, &atEnd) : 0;
  if (!holder) return 0;
  hb_SelectElementRange(doc, holder, hb_SELECT_CONTENTS);
  if (F_ApiPaste(doc, 0) != FE_Success || !F_ApiGetId(doc, holder, FP_FirstChildElement)) {
    deleteElement(doc, holder);
    return 0;
  }
  return holder;
}

/* Copy the content of the holder back to the clipboard and delete the holder. */
void giveClipboardBack(F_ObjHandleT doc, F_ObjHandleT holder) {
  if (!holder) return;
  hb_SelectElementRange(doc, holder, hb_SELECT_CONTENTS);
  F_ApiCopy(doc, 0);
  deleteElement(doc, holder);
}

/* Select the element's content up to the holder (all of it without one). */
void selectContentBefore(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT holder) {
  F_ElementRangeT range = {};
  hb_MakeElementRange(doc, element, hb_SELECT_CONTENTS, &range);
  if (holder) range.end = {element, holder, 0};
  if (holder && range.beg.childId == holder) range.beg = range.end;
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &range);
}

/* Return the setting of a list of the general group as a new list, read
 * through hb_gResultList (which is empty afterwards). The caller releases the
 * list with hb_StringsFree. */
F_StringsT readExcludedTags(void) {
  hb_StringsFree(&hb_gResultList);
  hb_GetSetting(gSettingsDoc, GENERAL_GROUP, "Setting13", nullptr, hb_SETTING_LIST);
  F_StringsT tags = hb_gResultList;
  hb_gResultList = {0, nullptr};
  return tags;
}

}  // namespace

/*
 * Return the template of a tag in the document: the first highest-level
 * element, in the order of the "HB_AutoInsertions" flow's text frames and the
 * anchored frames anchored in each, of the flow in the first graphic of an
 * anchored frame, whose tag equals `tag` exactly. 0 when there is no such flow
 * or template, and for document 0.
 */
F_ObjHandleT FindAutoInsertTemplate(F_ObjHandleT doc, ConStringT tag) {
  F_ObjHandleT flow = doc ? hb_FindFlow(doc, BK_AUTOINSERT_FLOW, 1) : 0;
  if (!flow) return 0;
  for (F_ObjHandleT text = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow); text;
       text = F_ApiGetId(doc, text, FP_NextTextFrameInFlow)) {
    for (F_ObjHandleT frame = F_ApiGetId(doc, text, FP_FirstAFrame); frame;
         frame = F_ApiGetId(doc, frame, FP_NextAFrame)) {
      F_ObjHandleT graphic = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame);
      if (!graphic) continue;
      // Only a text frame has a flow; any other graphic holds no template.
      F_ObjHandleT inner = FO_KindOf(graphic) == FO_TextFrame ? F_ApiGetId(doc, graphic, FP_Flow) : 0;
      F_ObjHandleT root = inner ? F_ApiGetId(doc, inner, FP_HighestLevelElement) : 0;
      if (!root) continue;
      StringT rootTag = hb_GetElementTag(doc, root, 0);
      IntT same = hb_StrEqual(rootTag, tag);
      hb_StrFree(&rootTag);
      if (same) return root;
    }
  }
  return 0;
}

/*
 * Fill a new element with the content of its tag's template, in place of what
 * it held, and put the insertion point at the end of its deepest first
 * descendant. Return 1 when the template was pasted; 0, with the element and
 * the clipboard as they were, without document, element, tag or template, for
 * an empty template, and when the template cannot be copied or pasted. The
 * user's clipboard holds afterwards what it held before, unless it was empty
 * or could not be pasted (it then holds the template's content), or the new
 * element lies in the template itself.
 */
IntT ApplyAutoInsertion(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return 0;
  StringT tag = hb_GetElementTag(doc, element, 0);
  F_ObjHandleT model = hb_StrIsEmpty(tag) ? 0 : FindAutoInsertTemplate(doc, tag);
  hb_StrFree(&tag);
  if (!model || !F_ApiGetId(doc, model, FP_FirstChildElement)) return 0;
  // A holder inside the template would be copied along with it.
  F_ObjHandleT holder = liesWithin(doc, element, model) ? 0 : keepClipboard(doc, element);
  hb_SelectElementRange(doc, model, hb_SELECT_CONTENTS);
  if (F_ApiCopy(doc, 0) != FE_Success) {
    // The clipboard is still the user's: the holder only goes.
    if (holder) deleteElement(doc, holder);
    return 0;
  }
  selectContentBefore(doc, element, holder);
  IntT pasted = F_ApiPaste(doc, 0) == FE_Success;
  giveClipboardBack(doc, holder);
  if (!pasted) return 0;
  F_ObjHandleT deepest = element;
  for (F_ObjHandleT child = deepest; child; child = F_ApiGetId(doc, deepest, FP_FirstChildElement))
    deepest = child;
  hb_SelectElementRange(doc, deepest, hb_END_OF_BRANCH);
  return 1;
}

/*
 * Show the autoinsertion settings (command 32) with the settings document open
 * hidden; OK, Cancel and the close box close it again. A settings document that
 * cannot be opened is reported and nothing is shown. A dialog resource that
 * cannot be opened is reported, sets hb_gAbort, and closes the settings document.
 */
void AutoInsertSettingsOpen(void) {
  gAutoInsertDlg = OpenSettingsDialog(BK_AUTOINSERT_SETTINGS_RESOURCE);
  if (!gAutoInsertDlg) return;
  AutoInsertSettingsFill();
  F_ApiModalDialog(BK_DLG_AUTOINSERT_SETTINGS, gAutoInsertDlg);
  // A dialog that ended without OK or Cancel (the host could not show it) must
  // not leave the document open; nothing was confirmed.
  if (gSettingsDoc) CloseSettingsDoc(0);
  gAutoInsertDlg = hb_DlgCloseIfOpen(gAutoInsertDlg);
}

/* Fill the dialog from the open settings document: check box 2 from Setting12,
 * list 4 from Setting13. */
void AutoInsertSettingsFill(void) {
  hb_DlgSetChecked(gAutoInsertDlg, AI_ENABLED,
                   hb_GetSetting(gSettingsDoc, GENERAL_GROUP, "Setting12", nullptr, hb_SETTING_BOOL));
  F_StringsT tags = readExcludedTags();
  hb_DlgSetLabels(gAutoInsertDlg, AI_EXCLUDED, &tags);
  hb_StringsFree(&tags);
}

/*
 * Confirm the autoinsertion settings: take check box 2 and list 4 into memory,
 * write them into the settings document, save and close it. A save that fails
 * is reported by CloseSettingsDoc; the values stay in memory. Nothing without
 * the dialog.
 */
void AutoInsertSettingsOK(void) {
  if (!gAutoInsertDlg) return;
  gAutoInsertEnabled = hb_DlgIsChecked(gAutoInsertDlg, AI_ENABLED);
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, "Setting12", gAutoInsertEnabled, nullptr, hb_SETTING_BOOL);
  hb_StringsFree(&hb_gResultList);
  hb_gResultList = hb_DlgGetLabels(gAutoInsertDlg, AI_EXCLUDED, "");
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, "Setting13", 0, nullptr, hb_SETTING_LIST);
  hb_StringsFree(&gAutoInsertExcluded);
  gAutoInsertExcluded = F_ApiCopyStrings(&hb_gResultList);
  hb_StringsFree(&hb_gResultList);
  CloseSettingsDoc(1);
}

/* Cancel the autoinsertion settings (also the close box): close the settings
 * document unsaved; the values in memory stay as they were. */
void AutoInsertSettingsCancel(void) { CloseSettingsDoc(0); }
