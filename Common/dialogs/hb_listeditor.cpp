/*
 * The string-list editor (see hb_dialogs.h): a modal dialog in which the user
 * adds, edits, deletes and moves the entries of a list, asking for new and
 * changed entries with the drop-down dialog. On OK the edited list is handed
 * back in hb_gResultList with hb_gDialogConfirmed 1; Cancel and the close box
 * hand back nothing. Its buttons reach the handlers below through the
 * plug-in's dialog-event routing.
 */
#include <utility>

#include "hb_dialogs.h"
#include "hb_dialogs_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_translate.h"

/* The resources of the list editor. */
#define LIST_EDITOR_RESOURCE "hb_DialogStringsListEditor"
#define LIST_EDITOR_WIDE_RESOURCE "hb_DialogStringsListEditor_Wide"

/*
 * Make Edit and Delete usable only while an entry is selected, and up and down
 * only with two entries or more.
 */
static void updateButtons(F_ObjHandleT dialog) {
  F_StringsT labels = hb_DlgGetLabels(dialog, HB_LISTED_LIST, "");
  IntT count = static_cast<IntT>(labels.len);
  hb_StringsFree(&labels);
  IntT selected = hb_DlgGetState(dialog, HB_LISTED_LIST);
  auto usable = [dialog](IntT item, bool on) { (on ? hb_DlgEnable : hb_DlgDisable)(dialog, item); };
  usable(HB_LISTED_EDIT, selected >= 0 && selected < count);
  usable(HB_LISTED_DELETE, selected >= 0 && selected < count);
  usable(HB_LISTED_UP, count >= 2);
  usable(HB_LISTED_DOWN, count >= 2);
}

/* Return the index of an entry other than `except` equal to `text` (exact with
 * `caseSensitive` 1, else case-folded), or -1. */
static IntT otherEntry(const F_StringsT *labels, ConStringT text, IntT except, IntT caseSensitive) {
  for (IntT at = hb_StringsFind(labels, text, 0, caseSensitive == 1, 0); at >= 0;
       at = hb_StringsFind(labels, text, at + 1, caseSensitive == 1, 0))
    if (at != except) return at;
  return -1;
}

/*
 * Let the user edit a list: show the list editor for the size code (1 the
 * normal one; any other asks for a wide resource no deliverable has) modally
 * under dialog number `number`, titled `title` (unless "*") and with the
 * caller's list, which stays unchanged, and the entry at `selected` selected
 * (the first for a negative index). The table becomes the current table and
 * translates the title and the button labels. With `okDisabled` OK cannot be
 * used. Returns 1 for OK, with the edited list in hb_gResultList (the caller
 * takes it and releases it with hb_StringsFree); 0 for Cancel, the close box
 * or a resource that cannot be opened (shown as HB_DIALOG_BOX_ERROR).
 */
IntT hb_StringListEditorDialog(IntT number, ConStringT title, const F_StringsT *list, IntT selected,
                               IntT size, IntT okDisabled, ConStringT table) {
  hb_DlgToolkitInit();
  hb_gDialogResult = 0;  // an answer counts only when this dialog gives it
  hb_gDialogConfirmed = 0;
  hb_StrSet(&hb_gTranslationTable, table ? table : "");
  if (!hb_StrIsEmpty(table)) hb_LoadTranslationTable(0, "", 0, table, "", 0);
  hb_gDlgSize = size;
  F_ObjHandleT dialog =
      hb_DlgOpenOrWarn(size == HB_DLG_SIZE_NORMAL ? LIST_EDITOR_RESOURCE : LIST_EDITOR_WIDE_RESOURCE);
  if (!dialog) return 0;
  hb_DlgSetTitle(dialog, title, table);
  hb_DlgSetLabels(dialog, HB_LISTED_LIST, list);
  IntT count = list ? static_cast<IntT>(list->len) : 0;
  hb_DlgSetState(dialog, HB_LISTED_LIST, selected >= 0 ? selected : count > 0 ? 0 : -1);
  updateButtons(dialog);
  if (!hb_StrIsEmpty(table)) {
    const std::pair<IntT, ConStringT> buttons[] = {{HB_LISTED_ADD, "Add..."},
                                                   {HB_LISTED_EDIT, "Edit..."},
                                                   {HB_LISTED_DELETE, "Delete"},
                                                   {HB_LISTED_OK, "OK"},
                                                   {HB_LISTED_CANCEL, "Cancel"}};
    for (const auto &[item, label] : buttons) hb_DlgSetLabel(dialog, item, label, table);
  }
  if (okDisabled) hb_DlgDisable(dialog, HB_LISTED_OK);
  F_ObjHandleT outer = hb_gListEditorDlg;
  hb_gListEditorDlg = dialog;
  F_ApiModalDialog(number, dialog);
  hb_gListEditorDlg = outer;
  hb_DlgCloseIfOpen(dialog);
  return hb_gDialogResult;
}

/*
 * Let the user edit the labels of a list item of another dialog in the list
 * editor (normal size, OK usable), starting from the item's selection. After
 * OK the edited list replaces the item's labels and hb_gResultList is
 * released. Returns 1 after OK, 0 otherwise (also for an item that is no list).
 */
IntT hb_DlgEditListLabels(F_ObjHandleT dialog, IntT item, ConStringT title, ConStringT table) {
  if (!hb_DlgIsList(dialog, item)) return 0;
  F_StringsT labels = hb_DlgGetLabels(dialog, item, "");
  IntT confirmed = hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, title, &labels, hb_DlgGetState(dialog, item),
                                             HB_DLG_SIZE_NORMAL, 0, table);
  hb_StringsFree(&labels);
  if (!confirmed) return 0;
  hb_DlgSetLabels(dialog, item, &hb_gResultList);
  hb_StringsFree(&hb_gResultList);
  return 1;
}

/*
 * Let the user edit one entry of a list item of any dialog with the drop-down
 * dialog titled "Edit Item" and prompted "Edit item..." (translated through the
 * table): the entry at `index`, or for a negative index the selected one (when
 * `text` is empty) or the first equal to `text` (exact). An answer equal to
 * another entry (exact with `caseSensitive` 1, else case-folded) is refused
 * unless `allowDuplicates`, with HB_ITEM_EXISTS shown when `alert` is set.
 * Returns the index edited, or -1 when nothing changed.
 */
IntT hb_DlgEditListItem(F_ObjHandleT dialog, IntT item, IntT index, ConStringT text, IntT allowDuplicates,
                        IntT caseSensitive, IntT alert, ConStringT table) {
  F_StringsT labels = hb_DlgGetLabels(dialog, item, "");
  if (index < 0)
    index = hb_StrIsEmpty(text) ? hb_DlgGetState(dialog, item) : hb_StringsIndexOf(&labels, text, 1);
  IntT edited = -1;
  if (index >= 0 && static_cast<UIntT>(index) < labels.len && !hb_StrIsEmpty(labels.val[index])) {
    StringT old = hb_StrNew(labels.val[index]);
    if (hb_DropDownDialog(HB_DLG_DROP_DOWN, "Edit Item", "Edit item...", old, nullptr, HB_DLG_SIZE_NORMAL,
                          table, 0) &&
        !hb_StrIsEmpty(hb_gEnteredText) && !hb_StrEqual(hb_gEnteredText, old)) {
      if (!allowDuplicates && otherEntry(&labels, hb_gEnteredText, index, caseSensitive) >= 0) {
        if (alert) hb_DlgWarn(HB_ITEM_EXISTS, "*");
      } else {
        hb_StrSet(&labels.val[index], hb_gEnteredText);
        hb_DlgSetLabels(dialog, item, &labels);
        edited = index;
      }
    }
    hb_StrFree(&old);
  }
  hb_StringsFree(&labels);
  return edited;
}

/*
 * Return a new copy of the list editor's last confirmed list, with `translate`
 * each entry translated back through the current table, and release
 * hb_gResultList. The caller releases the list with hb_StringsFree.
 */
F_StringsT hb_ListEditorCopyItems(IntT translate) {
  F_StringsT copy = F_ApiCopyStrings(&hb_gListEditorItems);
  for (UIntT i = 0; translate && i < copy.len; ++i) {
    StringT back = hb_DlgTranslateText("*", copy.val[i], 1);
    hb_StrMove(&back, &copy.val[i], 1);
  }
  hb_StringsFree(&hb_gResultList);
  return copy;
}

/* ---------------------------------------------------------------- event handlers */

/*
 * Add an entry: ask for it with the drop-down dialog titled "New Item" (the
 * first default suggestion as its text); append a non-empty answer and select
 * it, unless it is there already (exact with `caseSensitive` 1, else
 * case-folded) and `allowDuplicates` is 0: then show HB_ITEM_EXISTS.
 */
void hb_ListEditorOnAdd(ConStringT prompt, IntT allowDuplicates, IntT caseSensitive) {
  F_ObjHandleT dialog = hb_gListEditorDlg;
  if (!dialog) return;
  StringT initial = hb_StrNew(hb_gDropDownChoices.len > 0 ? hb_gDropDownChoices.val[0] : "");
  IntT answered =
      hb_DropDownDialog(HB_DLG_DROP_DOWN, "New Item", prompt, initial, nullptr, hb_gDlgSize, "*", 0);
  hb_StrFree(&initial);
  if (!answered || hb_StrIsEmpty(hb_gEnteredText)) return;
  F_StringsT labels = hb_DlgGetLabels(dialog, HB_LISTED_LIST, "");
  if (allowDuplicates || otherEntry(&labels, hb_gEnteredText, -1, caseSensitive) < 0) {
    hb_StringsAppend(&labels, hb_gEnteredText);
    hb_DlgSetLabels(dialog, HB_LISTED_LIST, &labels);
    hb_DlgSetState(dialog, HB_LISTED_LIST, static_cast<IntT>(labels.len) - 1);
  } else {
    hb_DlgWarn(HB_ITEM_EXISTS, "*");
  }
  hb_StringsFree(&labels);
  updateButtons(dialog);
}

/*
 * Edit the selected entry: ask with the drop-down dialog titled "Edit Item"
 * (the entry as its text). Cancel, an empty answer or the entry's own text
 * change nothing; an answer equal to another entry (exact with `caseSensitive`
 * 1, else case-folded) while `allowDuplicates` is 0 shows HB_ITEM_EXISTS and
 * changes nothing. Nothing without a selected, non-empty entry.
 */
void hb_ListEditorOnEdit(ConStringT prompt, IntT allowDuplicates, IntT caseSensitive) {
  F_ObjHandleT dialog = hb_gListEditorDlg;
  if (!dialog) return;
  IntT index = hb_DlgGetState(dialog, HB_LISTED_LIST);
  StringT old = hb_DlgGetSelectedLabel(dialog, HB_LISTED_LIST, "");
  if (!hb_StrIsEmpty(old) &&
      hb_DropDownDialog(HB_DLG_DROP_DOWN, "Edit Item", prompt, old, nullptr, hb_gDlgSize, "*", 0) &&
      !hb_StrIsEmpty(hb_gEnteredText) && !hb_StrEqual(hb_gEnteredText, old)) {
    F_StringsT labels = hb_DlgGetLabels(dialog, HB_LISTED_LIST, "");
    if (!allowDuplicates && otherEntry(&labels, hb_gEnteredText, index, caseSensitive) >= 0) {
      hb_DlgWarn(HB_ITEM_EXISTS, "*");
    } else if (index >= 0 && static_cast<UIntT>(index) < labels.len) {
      hb_StrSet(&labels.val[index], hb_gEnteredText);
      hb_DlgSetLabels(dialog, HB_LISTED_LIST, &labels);
    }
    hb_StringsFree(&labels);
  }
  hb_StrFree(&old);
}

/*
 * Move the selected entry up (HB_LIST_MOVE_UP) or down (HB_LIST_MOVE_DOWN), or
 * delete it (HB_LIST_DELETE), and select it at its new place; after deleting,
 * the entry now at its index, or the new last one. Up needs an entry above,
 * down one below. Returns the new selection, or -1 when nothing was done or
 * the list became empty.
 */
IntT hb_ListEditorOnMoveOrDelete(IntT action) {
  F_ObjHandleT dialog = hb_gListEditorDlg;
  if (!dialog) return -1;
  F_StringsT labels = hb_DlgGetLabels(dialog, HB_LISTED_LIST, "");
  IntT count = static_cast<IntT>(labels.len);
  IntT selected = hb_DlgGetState(dialog, HB_LISTED_LIST);
  IntT result = -1;
  bool done = false;
  if (selected >= 0 && selected < count) {
    if (action == HB_LIST_MOVE_UP && selected > 0) {
      result = selected - 1;
    } else if (action == HB_LIST_MOVE_DOWN && selected < count - 1) {
      result = selected + 1;
    }
    if (result >= 0) {
      hb_StringsSwap(&labels, selected, result);
      done = true;
    } else if (action == HB_LIST_DELETE) {
      hb_StringsRemoveAt(&labels, selected);
      result = selected < count - 1 ? selected : count - 2;
      done = true;
    }
  }
  if (done) {
    hb_DlgSetLabels(dialog, HB_LISTED_LIST, &labels);
    hb_DlgSetState(dialog, HB_LISTED_LIST, result);
  }
  hb_StringsFree(&labels);
  updateButtons(dialog);
  return result;
}

/*
 * Confirm the list editor: the list it shows replaces hb_gResultList (the old
 * list is released) and a copy replaces hb_gListEditorItems; the editor is
 * forgotten, hb_gDialogConfirmed and the result become 1.
 */
void hb_ListEditorOnOk(void) {
  F_StringsT edited = hb_DlgGetLabels(hb_gListEditorDlg, HB_LISTED_LIST, "");
  F_StringsT copy = F_ApiCopyStrings(&edited);
  hb_StringsFree(&hb_gResultList);
  hb_gResultList = edited;
  hb_StringsFree(&hb_gListEditorItems);
  hb_gListEditorItems = copy;
  hb_gListEditorDlg = 0;
  hb_gDialogConfirmed = 1;
  hb_gDialogResult = 1;
}

/*
 * Cancel the list editor (also its close box): the editor is forgotten,
 * hb_gListEditorItems emptied, hb_gDialogConfirmed and the result become 0.
 * hb_gResultList stays as it was.
 */
void hb_ListEditorOnCancel(void) {
  hb_gListEditorDlg = 0;
  hb_StringsInit(&hb_gListEditorItems, 0, 1);
  hb_gDialogConfirmed = 0;
  hb_gDialogResult = 0;
}
