/*
 * Process Book's dialog (command 13): choosing the book, the condition lists
 * that carry over between runs, the items' sensitivity, the script histories,
 * and OK, which takes the dialog into gProcessBookParms and starts the run.
 * The check boxes and radios open as the resource gives them, never from the
 * record.
 */
#include "bk_processbook.h"

#include <initializer_list>

#include "bk_dialogs.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"

F_ObjHandleT gProcessBookBook = 0;

namespace {

/* The dialog's items (control ID - 100). */
enum : IntT {
  PB_BOOK_NAME = 3,
  PB_OPEN_CLOSED = 6,
  PB_CLOSE_OPENED = 7,
  PB_WARN_CLOSED = 8,
  PB_HIDE_BOUNDARIES = 11,
  PB_REFRESH_DEFS = 12,
  PB_SAVE_FILES = 13,
  PB_HIDE_INDICATORS = 16,
  PB_SHOW_HIDE = 17,
  PB_SHOW_LABEL = 18,
  PB_SHOW_LIST = 19,
  PB_TO_HIDE = 20,
  PB_TO_SHOW = 21,
  PB_HIDE_LABEL = 22,
  PB_HIDE_LIST = 23,
  PB_BOOK_UPDATE = 26,
  PB_NUMBERING = 27,
  PB_TEXT_INSETS = 28,
  PB_XREFS = 29,
  PB_OLE = 30,
  PB_MASTER_PAGES = 31,
  PB_REGENERATE = 32,
  PB_SKIP_STRUCTURED = 33,
  PB_LEAVE_UNSTRUCTURED = 34,
  PB_RESTRUCTURE_STRUCTURED = 35,
  PB_RESTRUCTURE_ALL = 37,
  PB_SCRIPT_FIRST = 38,
  PB_PRE_SCRIPT = 41,
  PB_PRE_POPUP = 42,
  PB_POST_SCRIPT = 44,
  PB_POST_POPUP = 45,
};

#define PB_CLEAR_LIST "(clear list)"

/* Make an item sensitive or not. */
void setSensitive(F_ObjHandleT dialog, IntT item, IntT on) {
  (on ? hb_DlgEnable : hb_DlgDisable)(dialog, item);
}

/* Add every condition tag of a document to a list, each once. */
void collectConditions(F_ObjHandleT doc, F_StringsT *names) {
  for (F_ObjHandleT c = F_ApiGetId(0, doc, FP_FirstCondFmtInDoc); c;
       c = F_ApiGetId(doc, c, FP_NextCondFmtInDoc)) {
    StringT name = F_ApiGetString(doc, c, FP_Name);
    if (hb_StringsIndexOf(names, name, 1) < 0) hb_StringsAppend(names, name);
    hb_StrFree(&name);
  }
}

/* Drop from a list every name that is not in `keep`. */
void keepOnly(F_StringsT *list, const F_StringsT *keep) {
  for (IntT i = static_cast<IntT>(list->len) - 1; i >= 0; --i)
    if (hb_StringsIndexOf(keep, list->val[i], 1) < 0) hb_StringsRemoveAt(list, i);
}

/* Empty a script box after "(clear list)" (asking whether to clear its
 * history), then show the history in its pop-up. */
void refreshScript(F_ObjHandleT dialog, IntT box, IntT popup, F_StringsT *history) {
  StringT text = hb_DlgGetText(dialog, box, "");
  if (hb_StrIEqual(text, PB_CLEAR_LIST)) {
    if (PluginConfirm("This action will permanently clear the script history that appears in this dropdown "
                      "box. Are you sure you want to do this?"))
      hb_StringsFree(history);
    hb_DlgSetText(dialog, box, "", "");
  }
  hb_StrFree(&text);
  hb_DlgSetLabelsFromList(dialog, popup, history, "label", "");
  if (history->len > 0) {
    F_StringsT labels = hb_DlgGetLabels(dialog, popup, "");
    hb_StringsAppend(&labels, PB_CLEAR_LIST);
    hb_DlgSetLabels(dialog, popup, &labels);
    hb_StringsFree(&labels);
  }
}

/* Take a script box into a script field, with back slashes; "(clear list)" is
 * no script. A new name goes to the front of the history. */
void takeScript(F_ObjHandleT dialog, IntT box, StringT *script, F_StringsT *history) {
  StringT text = hb_DlgGetText(dialog, box, "");
  hb_StrReplaceAll(&text, "/", "\\", 1);
  if (hb_StrIEqual(text, PB_CLEAR_LIST)) hb_StrReplaceAll(&text, text, "", 1);
  if (!hb_StrIsEmpty(text) && hb_StringsIndexOf(history, text, 1) < 0) hb_StringsPrepend(history, text);
  hb_StrFree(script);
  *script = text;
}

/* Replace a record list with a dialog list's labels. */
void takeList(F_ObjHandleT dialog, IntT item, F_StringsT *list) {
  F_StringsT labels = hb_DlgGetLabels(dialog, item, "");
  hb_StringsFree(list);
  *list = labels;
}

}  // namespace

/*
 * Show Process Book for the active book (command 13), offering the open book
 * of the active document when no book is active. The dialog is confirmed only
 * by its OK, which starts the run. No book, or a dialog resource that cannot
 * be opened, is reported and nothing runs (the latter sets hb_gAbort).
 */
void ProcessBookOpen(void) {
  F_ObjHandleT book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) {
    F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
    book = doc ? hb_FindBookOfDoc(doc) : 0;
    if (!book) {
      PluginAlert("No active book, or open book available. Cannot continue.");
      return;
    }
    StringT name = F_ApiGetString(0, book, FP_Name);
    StringT question = hb_StrNew(
        "No book window is currently active. Would you like to process the following open book?\n\n  ");
    hb_StrAppend(&question, name);
    IntT yes = PluginConfirm(question);
    hb_StrFree(&question);
    hb_StrFree(&name);
    if (!yes) return;
  }
  gProcessBookBook = book;
  F_ApiSetInt(0, book, FP_IsInFront, 1);

  gProcessBookDlg = F_ApiOpenResource(FO_DialogResource, BK_PROCESS_BOOK_RESOURCE);
  if (!gProcessBookDlg) {
    PluginAlert("A critical error occurred opening the dialog box. Please contact Harbrook.");
    hb_gAbort = 1;
    return;
  }
  F_ObjHandleT dialog = gProcessBookDlg;
  hb_DlgSetLabel(dialog, PB_TO_HIDE, ">", "");
  for (IntT item = PB_SCRIPT_FIRST; item <= PB_POST_POPUP; ++item) hb_DlgDisable(dialog, item);
  hb_DlgSetText(dialog, PB_PRE_SCRIPT, "", "");
  hb_DlgSetText(dialog, PB_POST_SCRIPT, "", "");
  StringT name = F_ApiGetString(0, book, FP_Name);
  hb_StrAbbreviate(&name, 70, 1);
  hb_DlgSetLabel(dialog, PB_BOOK_NAME, name, "");
  hb_StrFree(&name);

  ProcessBookFillConditions(book);
  ProcessBookRefresh();
  // A confirmation left over from another dialog must not start a run when
  // this one ends without OK or Cancel.
  hb_gDialogConfirmed = 0;
  F_ApiModalDialog(BK_DLG_PROCESS_BOOK, dialog);
  if (hb_gDialogConfirmed == 1) ProcessBookOK();
  gProcessBookDlg = hb_DlgCloseIfOpen(gProcessBookDlg);
}

/*
 * Fill the Show and Hide lists with the book's condition tags: tags of the open
 * components are collected in book order up to the first closed one. A tag in
 * neither list goes to Show. Tags are dropped from the lists only when every
 * component was read, since a closed component may still define them. Return
 * nonzero when every component document is open.
 */
IntT ProcessBookFillConditions(F_ObjHandleT book) {
  F_StringsT names = {0, nullptr};
  IntT allOpen = hb_AllBookComponentsOpen(book);
  for (F_ObjHandleT doc = hb_FirstComponentDoc(book, 0, 0); doc;
       doc = hb_NextComponentDoc(book, doc, 0, 0, 0))
    collectConditions(doc, &names);
  hb_StringsSort(&names, 1, 0);
  ProcessBookParmsT &p = gProcessBookParms;
  if (allOpen) {
    keepOnly(&p.showConditions, &names);
    keepOnly(&p.hideConditions, &names);
  }
  for (UIntT i = 0; i < names.len; ++i)
    if (hb_StringsIndexOf(&p.showConditions, names.val[i], 1) < 0 &&
        hb_StringsIndexOf(&p.hideConditions, names.val[i], 1) < 0)
      hb_StringsAppend(&p.showConditions, names.val[i]);
  hb_StringsFree(&names);
  hb_StringsSort(&p.showConditions, 1, 0);
  hb_StringsSort(&p.hideConditions, 1, 0);
  F_ObjHandleT dialog = gProcessBookDlg;
  if (dialog) {
    hb_DlgSetLabels(dialog, PB_SHOW_LIST, &p.showConditions);
    hb_DlgSetLabels(dialog, PB_HIDE_LIST, &p.hideConditions);
    if (!allOpen && !hb_DlgIsChecked(dialog, PB_OPEN_CLOSED))
      PluginAlert(
          "One or more book components are not open. To process this book, you will need to check the \"Open "
          "closed files\" option.");
  }
  return allOpen;
}

/* Make the dialog's items usable as its check boxes and lists say, show the
 * record's condition lists while Show/hide is on, and refresh the script
 * pop-ups. Does nothing while the dialog is not open. */
void ProcessBookRefresh(void) {
  F_ObjHandleT dialog = gProcessBookDlg;
  if (!dialog) return;
  IntT update = hb_DlgIsChecked(dialog, PB_BOOK_UPDATE);
  IntT regenerate = update && hb_DlgIsChecked(dialog, PB_REGENERATE);
  for (IntT item = PB_SKIP_STRUCTURED; item <= PB_RESTRUCTURE_ALL; ++item)
    setSensitive(dialog, item, regenerate);
  for (IntT item = PB_NUMBERING; item <= PB_REGENERATE; ++item) setSensitive(dialog, item, update);
  IntT open = hb_DlgIsChecked(dialog, PB_OPEN_CLOSED);
  setSensitive(dialog, PB_CLOSE_OPENED, open);
  setSensitive(dialog, PB_WARN_CLOSED, open);

  if (!hb_DlgIsChecked(dialog, PB_SHOW_HIDE)) {
    for (IntT item = PB_SHOW_LABEL; item <= PB_HIDE_LIST; ++item) hb_DlgDisable(dialog, item);
    hb_DlgClearList(dialog, PB_SHOW_LIST);
    hb_DlgClearList(dialog, PB_HIDE_LIST);
  } else {
    for (IntT item : {PB_SHOW_LABEL, PB_SHOW_LIST, PB_HIDE_LABEL, PB_HIDE_LIST}) hb_DlgEnable(dialog, item);
    IntT showSel = hb_DlgGetState(dialog, PB_SHOW_LIST);
    IntT hideSel = hb_DlgGetState(dialog, PB_HIDE_LIST);
    hb_DlgSetLabels(dialog, PB_SHOW_LIST, &gProcessBookParms.showConditions);
    hb_DlgSetLabels(dialog, PB_HIDE_LIST, &gProcessBookParms.hideConditions);
    if (showSel >= 0 && showSel < static_cast<IntT>(gProcessBookParms.showConditions.len))
      hb_DlgSetState(dialog, PB_SHOW_LIST, showSel);
    if (hideSel >= 0 && hideSel < static_cast<IntT>(gProcessBookParms.hideConditions.len))
      hb_DlgSetState(dialog, PB_HIDE_LIST, hideSel);
    setSensitive(dialog, PB_TO_HIDE, hb_DlgGetState(dialog, PB_SHOW_LIST) >= 0);
    setSensitive(dialog, PB_TO_SHOW, hb_DlgGetState(dialog, PB_HIDE_LIST) >= 0);
  }
  refreshScript(dialog, PB_PRE_SCRIPT, PB_PRE_POPUP, &gPreScriptHistory);
  refreshScript(dialog, PB_POST_SCRIPT, PB_POST_POPUP, &gPostScriptHistory);
}

/* Handle an event of the condition lists or the buttons between them: ">" or a
 * double click in Show moves the selected tag to Hide, "<" or a double click in
 * Hide moves it back. Either way the record takes both lists, so the move
 * stays even when the dialog is cancelled. */
void ProcessBookMoveCondition(F_ObjHandleT dialog, IntT item, IntT doubleClick) {
  if (!dialog) return;
  if (item == PB_TO_HIDE || (item == PB_SHOW_LIST && doubleClick))
    hb_DlgMoveSelectedLabel(dialog, PB_SHOW_LIST, PB_HIDE_LIST, 1);
  else if (item == PB_TO_SHOW || (item == PB_HIDE_LIST && doubleClick))
    hb_DlgMoveSelectedLabel(dialog, PB_HIDE_LIST, PB_SHOW_LIST, 1);
  takeList(dialog, PB_SHOW_LIST, &gProcessBookParms.showConditions);
  takeList(dialog, PB_HIDE_LIST, &gProcessBookParms.hideConditions);
  ProcessBookRefresh();
}

/*
 * Take the confirmed dialog into gProcessBookParms and run Process Book on the
 * active book. Closed components end it without a run unless the user allowed
 * opening them (and, when asked, agreed).
 */
void ProcessBookOK(void) {
  F_ObjHandleT dialog = gProcessBookDlg;
  if (!dialog) return;
  ProcessBookParmsT &p = gProcessBookParms;
  p.openClosedFiles = hb_DlgIsChecked(dialog, PB_OPEN_CLOSED);
  p.closeOpenedFiles = hb_DlgIsChecked(dialog, PB_CLOSE_OPENED);
  p.warnClosedFiles = hb_DlgIsChecked(dialog, PB_WARN_CLOSED);
  if (!hb_AllBookComponentsOpen(gProcessBookBook)) {
    if (p.openClosedFiles != 1) {
      PluginAlert(
          "One or more book components are not open and you did not check the \"open closed files\" option. "
          "Processing cannot continue.");
      return;
    }
    if (p.warnClosedFiles == 1 &&
        !PluginConfirm(
            p.closeOpenedFiles == 1
                ? "One or more book components are not open. The plugin will be forced to open files "
                  "on its own, then save and close them afterwards. Are you sure you want to continue?"
                : "One or more book components are not open. The plugin will be forced to open files "
                  "on its own, then leave all files open afterwards. Are you sure you want to "
                  "continue?"))
      return;
  }
  takeScript(dialog, PB_PRE_SCRIPT, &p.preScript, &gPreScriptHistory);
  takeScript(dialog, PB_POST_SCRIPT, &p.postScript, &gPostScriptHistory);
  p.doBookUpdate = hb_DlgIsChecked(dialog, PB_BOOK_UPDATE);
  p.updateNumbering = hb_DlgIsChecked(dialog, PB_NUMBERING);
  p.updateTextInsets = hb_DlgIsChecked(dialog, PB_TEXT_INSETS);
  p.updateXrefs = hb_DlgIsChecked(dialog, PB_XREFS);
  p.updateOleLinks = hb_DlgIsChecked(dialog, PB_OLE);
  p.updateMasterPages = hb_DlgIsChecked(dialog, PB_MASTER_PAGES);
  p.regenerateFiles = hb_DlgIsChecked(dialog, PB_REGENERATE);
  const struct {
    IntT item, option;
  } radios[] = {{PB_SKIP_STRUCTURED, 2},
                {PB_LEAVE_UNSTRUCTURED, 1},
                {PB_RESTRUCTURE_STRUCTURED, 3},
                {PB_RESTRUCTURE_ALL, 4}};
  for (const auto &r : radios)
    if (hb_DlgIsChecked(dialog, r.item)) p.regenerationOption = r.option;
  p.hideElemBoundaries = hb_DlgIsChecked(dialog, PB_HIDE_BOUNDARIES);
  p.refreshElemDefs = hb_DlgIsChecked(dialog, PB_REFRESH_DEFS);
  p.saveFiles = hb_DlgIsChecked(dialog, PB_SAVE_FILES);
  p.hideCondIndicators = hb_DlgIsChecked(dialog, PB_HIDE_INDICATORS);
  p.showHideConditions = hb_DlgIsChecked(dialog, PB_SHOW_HIDE);
  RunProcessBook(0, 1);
}
