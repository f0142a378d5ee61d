/*
 * Notification handling: FrameMaker reports the events the plug-in asked for at
 * start-up through F_ApiNotify. The attribute tools run when elements are
 * inserted, wrapped or edited; documents get their window and attribute display
 * when they open and save; the script histories are stored at the end of the
 * session.
 */
#include <vector>

#include <fdk/fdk.h>

#include "bk_attreditor.h"
#include "bk_attrrules.h"
#include "bk_autoinsert.h"
#include "bk_autopop.h"
#include "bk_clientcall.h"
#include "bk_dialogs.h"
#include "bk_expand.h"
#include "bk_graphics.h"
#include "bk_main.h"
#include "bk_modeless.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "bk_window.h"
#include "hb_elements.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_xpath_engine.h"

namespace {

/* gEditorOnInsert: the host's own new-element option decides; never. */
constexpr IntT EDITOR_AS_HOST = 4;
constexpr IntT EDITOR_NEVER = 5;
/* Where the host puts a modeless dialog by itself. */
constexpr IntT DEFAULT_DIALOG_PLACE = -1000;

/* The other client told about attribute changes, and its messages. */
constexpr ConStringT PATHLOOM = "Pathloom";
constexpr ConStringT MSG_INSERTED = "BKMessage_InsertedElement";
constexpr ConStringT MSG_WRAPPED = "BKMessage_WrappedElement";
constexpr ConStringT MSG_CHANGED = "BKMessage_ChangedAttribute";

/* A document's new-element attribute option (FP_NewElemAttrEditing) as it was
 * at an insertion's or wrap's pre-notification, pending until the matching
 * post-notification restores it. One per document, so that an insertion the
 * host abandoned, or a notification for another document, never makes a
 * document take a value that was not its own. */
struct SavedOption {
  F_ObjHandleT doc;
  IntT value;
};
std::vector<SavedOption> gPendingOptions;

/* Return the pending saved option of a document, or nullptr. */
SavedOption *pendingOption(F_ObjHandleT doc) {
  for (SavedOption &saved : gPendingOptions)
    if (saved.doc == doc) return &saved;
  return nullptr;
}

/* Save the document's new-element option before an insertion or wrap and, when
 * the modal editor replaces the host's dialog, switch the option off. A value
 * still pending (its insertion never ended) is kept: it is the user's, the
 * current one may be the 0 set here before. */
void saveNewElementOption(F_ObjHandleT doc) {
  if (!doc) return;
  if (!pendingOption(doc)) gPendingOptions.push_back({doc, F_ApiGetInt(0, doc, FP_NewElemAttrEditing)});
  if (gCustomEditorEnabled == 1 && gEditorOnInsert != EDITOR_NEVER)
    F_ApiSetInt(0, doc, FP_NewElemAttrEditing, 0);
}

/* Return the option the document had before the insertion now ending: the
 * pending saved value, or the current one when none is pending. */
IntT savedNewElementOption(F_ObjHandleT doc) {
  const SavedOption *saved = pendingOption(doc);
  return saved ? saved->value : F_ApiGetInt(0, doc, FP_NewElemAttrEditing);
}

/* Give the document back its pending saved option and forget it. Without a
 * pending value nothing is written. */
void restoreNewElementOption(F_ObjHandleT doc) {
  for (auto it = gPendingOptions.begin(); it != gPendingOptions.end(); ++it) {
    if (it->doc != doc) continue;
    IntT value = it->value;
    gPendingOptions.erase(it);
    F_ApiSetInt(0, doc, FP_NewElemAttrEditing, value);
    return;
  }
}

/* Show only the populated and required attributes of the document's elements. */
void collapseAttributeDisplay(F_ObjHandleT doc) {
  if (!doc) return;
  F_ObjHandleT root = hb_GetRootElement(doc, "", 0);
  if (root) ExpandCollapse(BK_SHOW_POPULATED_ATTRS, doc, root);
}

/* Tell the other client about a change; its answer is not used and it may not
 * run at all. */
void tellPathloom(ConStringT message) { (void)F_ApiCallClient(PATHLOOM, message); }

/* Refresh the modeless attribute editor while it is open. */
void refreshModelessEditor(void) {
  if (gModelessEditorDlg) AttrEditorRefresh();
}

/* Tell whether the modal editor opens for a new element with this tag. */
bool editorOpensOnInsert(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT tag) {
  bool listed = hb_StringsIndexOf(&gEditorElements, tag, 1) >= 0;
  switch (gEditorOnInsert) {
    case 1:
      return true;
    case 2:
      return listed;
    case 3:
      return !listed;
    case EDITOR_AS_HOST:
      return CountRequiredAttributes(doc, elem) > 0 && savedNewElementOption(doc) != 0;
    default:
      return false;
  }
}

/* Run the attribute tools on a new element: auto-population, then the modal
 * editor when the settings want it. Return 1 when the editor was shown and
 * cancelled (the element should not stay), else 0. */
IntT fillNewElement(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT tag, bool typeMatters) {
  if (gAutoPopulate == 1) AutoPopulateAttributes(doc, elem, 1);
  if (gCustomEditorEnabled != 1) return 0;
  if (typeMatters && F_ApiGetInt(doc, elem, FP_ElementType) == FV_ElemXRef)
    return 0;  // never for a cross-reference
  if (!editorOpensOnInsert(doc, elem, tag)) return 0;
  return LaunchEditor(doc, elem, 0) == 1 && hb_gDialogConfirmed == 0;
}

/* Handle a new element: autoinsertion, the attribute tools, and the host's
 * option restored. A cancelled editor deletes the element again. */
void postInsertElement(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT tag) {
  if (doc && elem) {
    if (gAutoInsertEnabled && hb_StringsIndexOf(&gAutoInsertExcluded, tag, 1) < 0)
      ApplyAutoInsertion(doc, elem);
    if (fillNewElement(doc, elem, tag, true)) F_ApiDelete(doc, elem);
    tellPathloom(MSG_INSERTED);
  }
  restoreNewElementOption(doc);
}

/* Handle a new wrapping element as a new element, except that a cancelled
 * editor unwraps it again, keeping its content where it is. */
void postWrapElement(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT tag) {
  if (doc && elem) {
    if (fillNewElement(doc, elem, tag, false)) {
      F_ElementRangeT range;
      hb_WholeElementRange(doc, elem, &range);
      F_ApiSetElementRange(0, doc, FP_ElementSelection, &range);
      fdk_UnwrapSelectedElement(doc);
    }
    tellPathloom(MSG_WRAPPED);
  }
  restoreNewElementOption(doc);
}

/* Write saved attribute values back to an element, except those of attributes
 * the element no longer carries: an attribute deleted in the editor stays
 * deleted. The saved list stays the caller's. */
void restoreAttributes(F_ObjHandleT doc, F_ObjHandleT elem, const F_AttributesT *saved) {
  F_AttributesT current = F_ApiGetAttributes(doc, elem);
  std::vector<F_AttributeT> kept;
  for (UIntT i = 0; i < saved->len; ++i) {
    for (UIntT j = 0; j < current.len; ++j) {
      if (F_StrEqual(saved->val[i].name, current.val[j].name)) {
        kept.push_back(saved->val[i]);
        break;
      }
    }
  }
  F_ApiDeallocateAttributes(&current);
  F_AttributesT list{static_cast<UIntT>(kept.size()), kept.data()};
  if (list.len) F_ApiSetAttributes(doc, elem, &list);
}

/* Handle the host's Edit Attributes: populate the empty values and, with the
 * modal editor on, show it in place of the host's dialog. Cancel in the editor
 * puts back the values from before (the population too). */
void editAttributes(F_ObjHandleT doc) {
  if (!doc) return;
  F_ObjHandleT elem = hb_GetSelectedElement(doc, 1, 1);
  F_AttributesT saved = F_ApiGetAttributes(doc, elem);
  if (gAutoPopulate == 1) AutoPopulateAttributes(doc, elem, 0);
  if (gCustomEditorEnabled == 1) {
    IntT shown = LaunchEditor(doc, elem, 1);
    if (shown == 1 && hb_gDialogConfirmed == 0) restoreAttributes(doc, elem, &saved);
    F_ApiReturnValue(FR_CancelOperation);
    tellPathloom(MSG_CHANGED);
  }
  F_ApiDeallocateAttributes(&saved);
}

/* Store the script histories in the settings document at the end of the
 * session. Without the document they are not stored, silently. */
void writeBackScriptHistories(void) {
  if (!OpenSettingsDoc()) return;
  WriteScriptHistories();
  CloseSettingsDoc(1);
}

}  // namespace

/* Handle one notification. The document is the notification's, or the active
 * document when it names none. */
static void handleNotification(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm) {
  F_ObjHandleT doc = docId ? docId : F_ApiGetId(0, 0, FP_ActiveDoc);
  ConStringT text = sparm ? sparm : "";
  F_ObjHandleT object = static_cast<F_ObjHandleT>(iparm);
  switch (notification) {
    case FA_Note_PostOpenDoc:
      if (gReconfigureOnOpen == 1) ReconfigureWindow(doc);
      if (gAutoCollapseOnDocOpen) collapseAttributeDisplay(doc);
      break;
    case FA_Note_PreSaveDoc:
      if (gAutoCollapseOnDocSave) collapseAttributeDisplay(doc);
      break;
    case FA_Note_PostOpenXML:
      // XML brings table titles back above their tables; the setting puts them back.
      if (gFixTableTitlesOnXml == 1) FixTableTitlePositions(doc);
      if (gAutoCollapseOnXmlOpen) collapseAttributeDisplay(doc);
      break;
    case FA_Note_PreSaveXML:
      if (gAutoCollapseOnXmlSave) collapseAttributeDisplay(doc);
      break;
    case FA_Note_ClientCall:
      F_ApiReturnValue(HandleClientCall(text));
      break;
    case FA_Note_PreQuitSession:
      writeBackScriptHistories();
      break;
    case FA_Note_PreFunction:
      if (iparm == FC_EditAttributes) editAttributes(doc);
      if (iparm == FC_SelectAll) CtrlASelect(doc);
      break;
    case FA_Note_PostFunction:
      refreshModelessEditor();
#if HB_BUILD_HOST_VERSION >= 14
      if (iparm == FC_ScreenRefresh && gAutoCollapseOnScreenRefresh) collapseAttributeDisplay(doc);
#endif
      break;
    case FA_Note_PostMouseCommand:
      if (gFileManagerDlg) RefreshFileManager();
      refreshModelessEditor();
      break;
    case FA_Note_PostQuitDoc:
      // The closed document's id may come back for another document.
      hb_XPathForgetDocument(docId);
      // The editor shows the document now in front, or empties with none in front.
      refreshModelessEditor();
      break;
    case FA_Note_PreInsertElement:
    case FA_Note_PreWrapElement:
      saveNewElementOption(doc);
      break;
    case FA_Note_PostInsertElement:
      postInsertElement(doc, object, text);
      break;
    case FA_Note_PostWrapElement:
      postWrapElement(doc, object, text);
      break;
    case FA_Note_Dialog_Create:
      if (F_StrIEqual(text, BK_MODELESS_RESOURCE) || F_StrIEqual(text, BK_MODELESS_BIGGER_RESOURCE))
        AttrEditorOpen(DEFAULT_DIALOG_PLACE, DEFAULT_DIALOG_PLACE);
      break;
    default:
      break;
  }
}

void F_ApiNotify(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm) {
  GuardCallback([&] { handleNotification(notification, docId, sparm, iparm); });
}
