/*
 * The drop-down input dialog (see hb_dialogs.h): a modal dialog that asks for
 * one value with a prompt and a list of suggestions, and keeps the entered text
 * for the caller. Its OK and Cancel reach the handlers below through the
 * plug-in's dialog-event routing; the close box counts as Cancel. The variants
 * with a check box have no resource in any deliverable and always fail to open.
 */
#include <initializer_list>

#include "hb_dialogs.h"
#include "hb_dialogs_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"

/* The resources of the drop-down dialogs. */
#define DDOWN_RESOURCE "hb_Dialog_DDown"
#define DDOWN_WIDE_RESOURCE "hb_Dialog_DDown_WIDE"
#define DDOWN_REALLY_WIDE_RESOURCE "hb_Dialog_DDown_REALLY_WIDE"
#define DDOWN_CHECK_RESOURCE "hb_Dialog_1DDown_wChkBox"
#define DDOWN_2_CHECK_RESOURCE "hb_Dialog_2DDown_wChkBox"

/* The check-box state that asks for the remembered one. */
#define REMEMBERED_CHECK_STATE 666

/* Make `table` the current table unless it is "*" or already current (case-folded). */
static void useTable(ConStringT table) {
  if (!hb_StrEqual(table, "*") && !hb_StrIEqual(table, hb_gTranslationTable))
    hb_StrSet(&hb_gTranslationTable, table ? table : "");
}

/*
 * Fill a prompt, text and suggestions triple from item `first` on: the prompt
 * through the current table and the text through `textTable`, each unless "*";
 * the suggestions (or the default ones when none are given) after a blank
 * first entry. The suggestions lose their empty entries.
 */
static void fillTriple(F_ObjHandleT dialog, IntT first, ConStringT prompt, ConStringT text,
                       F_StringsT *suggestions, ConStringT textTable) {
  if (!hb_StrEqual(prompt, "*")) hb_DlgSetLabel(dialog, first, prompt, "*");
  if (!hb_StrEqual(text, "*")) hb_DlgSetText(dialog, first + 1, text, textTable);
  hb_DlgSetLabelsFromList(dialog, first + 2, suggestions ? suggestions : &hb_gDropDownChoices, " ",
                          textTable);
}

/* Replace the variable's text by the text of a text box, untranslated. */
static void keepText(StringT *var, F_ObjHandleT dialog, IntT item) {
  StringT text = hb_DlgGetText(dialog, item, "");
  hb_StrFree(var);
  *var = text;
}

/*
 * Ask for one value: show the drop-down dialog for the size code (3 the wide
 * one, 4 a resource no deliverable has, any other the normal one) modally
 * under dialog number `number`, with the title (the dialog's label) and the
 * prompt translated through the table, which becomes the current table unless
 * it is "*"; the initial text and the suggestions are translated through it
 * only with `translateText` 1. "*" as title, prompt or text keeps the
 * resource's. The suggestions (or, when none are given, the default ones) are
 * shown after a blank entry and lose their empty entries. The text of item 2 is
 * kept in hb_gEnteredText, untranslated. Returns 1 for OK; 0 for Cancel, the
 * close box, or a resource that cannot be opened (shown as
 * HB_DIALOG_BOX_ERROR; hb_gEnteredText is then unchanged).
 */
IntT hb_DropDownDialog(IntT number, ConStringT title, ConStringT prompt, ConStringT text,
                       F_StringsT *suggestions, IntT size, ConStringT table, IntT translateText) {
  hb_DlgToolkitInit();
  hb_gDialogResult = 0;  // an answer counts only when this dialog gives it
  useTable(table);
  hb_gDlgSize = size;
  F_ObjHandleT dialog = hb_DlgOpenOrWarn(size == HB_DLG_SIZE_WIDE          ? DDOWN_WIDE_RESOURCE
                                         : size == HB_DLG_SIZE_REALLY_WIDE ? DDOWN_REALLY_WIDE_RESOURCE
                                                                           : DDOWN_RESOURCE);
  if (!dialog) return 0;
  ConStringT textTable = translateText == 1 ? hb_gTranslationTable : "";
  hb_DlgSetTitle(dialog, title, "*");
  fillTriple(dialog, HB_DDOWN_PROMPT, prompt, text, suggestions, textTable);
  hb_DlgSetLabel(dialog, HB_DDOWN_OK, "OK", "*");
  hb_DlgSetLabel(dialog, HB_DDOWN_CANCEL, "Cancel", "*");
  F_ObjHandleT outer = hb_gDropDownDlg;
  hb_gDropDownDlg = dialog;
  F_ApiModalDialog(number, dialog);
  keepText(&hb_gEnteredText, dialog, HB_DDOWN_TEXT);
  hb_gDropDownDlg = outer;
  hb_DlgCloseIfOpen(dialog);
  return hb_gDialogResult;
}

/* Return a copy of the variable's text, translated back through the current
 * table with `translate`. */
static StringT enteredText(ConStringT text, IntT translate) {
  return translate ? hb_DlgTranslateText("*", text, 1) : hb_StrNew(text);
}

/*
 * Return a new copy of the text entered in the last drop-down dialog, with
 * `translate` translated back through the current table. The caller releases
 * it with hb_StrFree.
 */
StringT hb_DlgGetEnteredText(IntT translate) { return enteredText(hb_gEnteredText, translate); }

/* Return a new copy of the second text entered in the last dialog of two
 * drop-downs, as hb_DlgGetEnteredText does. */
StringT hb_DlgGetEnteredText2(IntT translate) { return enteredText(hb_gEnteredText2, translate); }

/*
 * Replace the default suggestions by a copy of the list, or empty them for
 * NULL. Nothing before the toolkit is set up.
 */
void hb_DropDownSetChoices(const F_StringsT *list) {
  if (!hb_DlgToolkitReady()) return;
  if (!list) {
    hb_StringsInit(&hb_gDropDownChoices, 0, 1);
    return;
  }
  F_StringsT copy = F_ApiCopyStrings(list);
  hb_StringsFree(&hb_gDropDownChoices);
  hb_gDropDownChoices = copy;
}

/*
 * Fill the check-box pair from item `box` on (the box and its second label
 * line): hidden, blank, unticked and unusable when both labels are empty;
 * otherwise shown and usable, ticked as `state` says (REMEMBERED_CHECK_STATE:
 * as remembered; any other state is remembered) and labelled unless "*".
 */
static void fillCheckBox(F_ObjHandleT dialog, IntT box, IntT state, ConStringT label1, ConStringT label2) {
  if (hb_StrIsEmpty(label1) && hb_StrIsEmpty(label2)) {
    for (IntT item : {box, box + 1}) {
      hb_DlgHide(dialog, item);
      hb_DlgSetState(dialog, item, 0);
      hb_DlgSetLabel(dialog, item, "", "");
      hb_DlgDisable(dialog, item);
    }
    return;
  }
  for (IntT item : {box, box + 1}) {
    hb_DlgShow(dialog, item);
    hb_DlgEnable(dialog, item);
  }
  if (state != REMEMBERED_CHECK_STATE) hb_gCheckBoxMemory = state;
  hb_DlgSetState(dialog, box, hb_gCheckBoxMemory);
  if (!hb_StrEqual(label1, "*")) hb_DlgSetLabel(dialog, box, label1, "*");
  if (!hb_StrEqual(label2, "*")) hb_DlgSetLabel(dialog, box + 1, label2, "*");
}

/*
 * Ask for one value with a check box (items 4 and 5) under dialog number
 * HB_DLG_DROP_DOWN_CHECK. With `open` 1 the resource is opened and the dialog
 * shown modally, then the entered text and the check box's state are kept, the
 * dialog closed and 1 returned for OK, 0 for anything else; otherwise the
 * dialog already held is filled again and 0 returned. The suggestions are used
 * only when their first entry is not "*". A resource that cannot be opened
 * shows HB_DIALOG_BOX_ERROR and gives 0.
 */
IntT hb_DropDownCheckDialog(IntT open, ConStringT title, ConStringT prompt, ConStringT text,
                            F_StringsT *suggestions, IntT checkState, ConStringT checkLabel1,
                            ConStringT checkLabel2, ConStringT table, IntT translateText) {
  hb_DlgToolkitInit();
  useTable(table);
  if (open == 1) {
    hb_gDialogResult = 0;
    hb_gDropDownDlg2 = hb_DlgOpenOrWarn(DDOWN_CHECK_RESOURCE);
  }
  F_ObjHandleT dialog = hb_gDropDownDlg2;
  if (!dialog) return 0;
  ConStringT textTable = translateText == 1 ? hb_gTranslationTable : "";
  hb_DlgSetTitle(dialog, title, "*");
  bool starred = suggestions && suggestions->len > 0 && hb_StrEqual(suggestions->val[0], "*");
  if (!hb_StrEqual(prompt, "*")) hb_DlgSetLabel(dialog, 1, prompt, "*");
  if (!hb_StrEqual(text, "*")) hb_DlgSetText(dialog, 2, text, textTable);
  if (!starred)
    hb_DlgSetLabelsFromList(dialog, 3, suggestions ? suggestions : &hb_gDropDownChoices, " ", textTable);
  fillCheckBox(dialog, 4, checkState, checkLabel1, checkLabel2);
  hb_DlgSetLabel(dialog, 6, "OK", "*");
  hb_DlgSetLabel(dialog, 7, "Cancel", "*");
  if (open != 1) return 0;
  F_ApiModalDialog(HB_DLG_DROP_DOWN_CHECK, dialog);
  keepText(&hb_gEnteredText, dialog, 2);
  hb_gCheckBoxMemory = hb_DlgIsChecked(dialog, 4);
  hb_gDropDownDlg2 = hb_DlgCloseIfOpen(dialog);
  return hb_gDialogResult;
}

/*
 * Ask for two values with a check box: two prompt, text and suggestions
 * triples (items 1 to 3 and 4 to 6) and the check box (items 7 and 8), under
 * dialog number HB_DLG_DROP_DOWN_2_CHECK. With `open` 1 the dialog is opened
 * and shown modally, then both texts (hb_gEnteredText, hb_gEnteredText2) and
 * the check box's state are kept, the dialog closed and 1 returned for OK, 0
 * for anything else; otherwise the dialog already held is filled again and 0
 * returned. A resource that cannot be opened shows HB_DIALOG_BOX_ERROR and
 * gives 0.
 */
IntT hb_DropDown2CheckDialog(IntT open, ConStringT title, ConStringT prompt1, ConStringT text1,
                             F_StringsT *suggestions1, ConStringT prompt2, ConStringT text2,
                             F_StringsT *suggestions2, IntT checkState, ConStringT checkLabel1,
                             ConStringT checkLabel2, ConStringT table, IntT translateText) {
  hb_DlgToolkitInit();
  useTable(table);
  if (open == 1) {
    hb_gDialogResult = 0;
    hb_gDropDownDlg3 = hb_DlgOpenOrWarn(DDOWN_2_CHECK_RESOURCE);
  }
  F_ObjHandleT dialog = hb_gDropDownDlg3;
  if (!dialog) return 0;
  ConStringT textTable = translateText == 1 ? hb_gTranslationTable : "";
  hb_DlgSetTitle(dialog, title, "*");
  fillTriple(dialog, 1, prompt1, text1, suggestions1, textTable);
  fillTriple(dialog, 4, prompt2, text2, suggestions2, textTable);
  fillCheckBox(dialog, 7, checkState, checkLabel1, checkLabel2);
  if (open != 1) return 0;
  F_ApiModalDialog(HB_DLG_DROP_DOWN_2_CHECK, dialog);
  keepText(&hb_gEnteredText, dialog, 2);
  keepText(&hb_gEnteredText2, dialog, 5);
  hb_gCheckBoxMemory = hb_DlgIsChecked(dialog, 7);
  hb_gDropDownDlg3 = hb_DlgCloseIfOpen(dialog);
  return hb_gDialogResult;
}

/* Return the remembered check-box state. */
IntT hb_DlgCheckBoxMemory(void) { return hb_gCheckBoxMemory; }

/* Record OK in the drop-down dialog: hb_gDialogResult becomes 1. */
void hb_DlgOnOk(void) { hb_gDialogResult = 1; }
/* Record OK, as hb_DlgOnOk does. */
void hb_DlgOnOk2(void) { hb_DlgOnOk(); }
/* Record OK, as hb_DlgOnOk does. */
void hb_DlgOnOk3(void) { hb_DlgOnOk(); }

/* Record Cancel (or the close box) in the drop-down dialog: hb_gDialogResult
 * becomes 0. */
void hb_DlgOnCancel(void) { hb_gDialogResult = 0; }
/* Record Cancel, as hb_DlgOnCancel does. */
void hb_DlgOnCancel2(void) { hb_DlgOnCancel(); }
/* Record Cancel, as hb_DlgOnCancel does. */
void hb_DlgOnCancel3(void) { hb_DlgOnCancel(); }
