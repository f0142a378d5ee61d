/*
 * Dialog item access (see hb_dialogs.h): items addressed by number, their
 * state, labels, lists, texts, sensitivity and visibility, with the texts a
 * user sees passing the translation lookups; the toolkit state and the helpers
 * the library's own dialogs share. The item routines never open or show a
 * dialog; only their duplicate-entry warning shows an alert.
 */
#include <initializer_list>

#include "hb_dialogs.h"
#include "hb_dialogs_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_translate.h"

StringT hb_gTranslationTable = nullptr;
StringT hb_gEnteredText = nullptr;
StringT hb_gEnteredText2 = nullptr;
StringT hb_gStatusLines[4] = {nullptr, nullptr, nullptr, nullptr};
F_StringsT hb_gDropDownChoices = {0, nullptr};
F_StringsT hb_gListEditorItems = {0, nullptr};
IntT hb_gDialogResult = 0;
IntT hb_gDlgCancelled = 0;
IntT hb_gDlgSize = 0;
IntT hb_gCheckBoxMemory = 0;
IntT hb_gMsgBoxFirstButton = 0;
IntT hb_gMsgBoxSecondButton = 0;
F_ObjHandleT hb_gDropDownDlg = 0;
F_ObjHandleT hb_gDropDownDlg2 = 0;
F_ObjHandleT hb_gDropDownDlg3 = 0;
F_ObjHandleT hb_gListEditorDlg = 0;
F_ObjHandleT hb_gStatusDlg = 0;

/* Return the handle of an item (0 for dialog 0 or an item it lacks). */
static F_ObjHandleT itemId(F_ObjHandleT dialog, IntT item) {
  return dialog ? F_ApiDialogItemId(dialog, item) : 0;
}

/* Return the item's kind (its handle's top byte), 0 when it does not exist. */
static IntT itemKind(F_ObjHandleT dialog, IntT item) {
  F_ObjHandleT id = itemId(dialog, item);
  return id ? static_cast<IntT>(FO_KindOf(id)) : 0;
}

/* Return a new empty list. */
static F_StringsT emptyList(void) {
  F_StringsT list{0, nullptr};
  hb_StringsInit(&list, 0, 0);
  return list;
}

/* Return the item's labels untranslated; an empty list for dialog 0. The
 * caller releases the list with hb_StringsFree. */
static F_StringsT rawLabels(F_ObjHandleT dialog, IntT item) {
  return dialog ? F_ApiGetStrings(dialog, itemId(dialog, item), FP_DlgLabels) : emptyList();
}

/* Write the item's labels untranslated. */
static void writeLabels(F_ObjHandleT dialog, IntT item, const F_StringsT *list) {
  F_StringsT copy = list ? *list : F_StringsT{0, nullptr};
  F_ApiSetStrings(dialog, itemId(dialog, item), FP_DlgLabels, &copy);
}

StringT hb_DlgTranslateText(ConStringT table, ConStringT text, IntT reverse) {
  if (hb_StrIsEmpty(table)) return hb_StrNew(text);
  if (hb_StrEqual(table, "*")) {
    if (hb_StrIsEmpty(hb_gTranslationTable)) return hb_StrNew(text);
    table = hb_gTranslationTable;
  }
  return hb_Translate(table, text, reverse, 0);
}

void hb_DlgWarn(ConStringT message, ConStringT table) {
  StringT shown = hb_DlgTranslateText(table, message, 0);
  F_ApiAlert(shown, FF_ALERT_CONTINUE_NOTE);
  hb_StrFree(&shown);
}

bool hb_DlgIsList(F_ObjHandleT dialog, IntT item) { return itemKind(dialog, item) == FO_DlgScrollList; }

F_ObjHandleT hb_DlgOpenOrWarn(ConStringT resource) {
  F_ObjHandleT dialog = F_ApiOpenResource(FO_DialogResource, resource);
  if (!dialog) hb_DlgWarn(HB_DIALOG_BOX_ERROR, "");
  return dialog;
}

void hb_DlgSetTitle(F_ObjHandleT dialog, ConStringT title, ConStringT table) {
  if (!dialog || hb_StrEqual(title, "*")) return;
  StringT shown = hb_DlgTranslateText(table, title, 0);
  F_ApiSetString(0, dialog, FP_Label, shown);
  hb_StrFree(&shown);
}

/* ---------------------------------------------------------------- open and close */

/* Whether the toolkit state has been set up. */
static bool toolkitReady = false;

bool hb_DlgToolkitReady(void) { return toolkitReady; }

/*
 * Set up the toolkit state once while the plug-in is loaded: its seven texts
 * become empty texts and its two lists empty lists. Later calls do nothing.
 */
void hb_DlgToolkitInit(void) {
  if (toolkitReady) return;
  toolkitReady = true;
  for (StringT *text : {&hb_gTranslationTable, &hb_gEnteredText, &hb_gEnteredText2, &hb_gStatusLines[0],
                        &hb_gStatusLines[1], &hb_gStatusLines[2], &hb_gStatusLines[3]})
    hb_StrSet(text, "");
  hb_StringsInit(&hb_gDropDownChoices, 0, 1);
  hb_StringsInit(&hb_gListEditorItems, 0, 1);
}

/*
 * Close the dialog when the handle is a dialog resource. Returns 0, which the
 * caller stores back as its dialog id.
 */
F_ObjHandleT hb_DlgCloseIfOpen(F_ObjHandleT dialog) {
  if (FO_KindOf(dialog) == FO_DialogResource) F_ApiClose(dialog, 0);
  return 0;
}

/*
 * Return 1 when the variable holds no dialog, or when `probeItem` (0 or more)
 * is given and its label reads empty, which means the dialog is gone (with
 * `forget` the variable is then set to 0); else 2 when the dialog is not shown
 * and 3 when it is.
 */
IntT hb_DlgOpenState(F_ObjHandleT *dialogVar, IntT probeItem, IntT forget) {
  if (!dialogVar || FO_KindOf(*dialogVar) != FO_DialogResource) return 1;
#if HB_BUILD_HOST_VERSION <= 9
  (void)probeItem;
  (void)forget;
  return 3;
#else
  if (probeItem >= 0) {
    StringT label = F_ApiGetString(*dialogVar, itemId(*dialogVar, probeItem), FP_Label);
    bool gone = hb_StrIsEmpty(label);
    hb_StrFree(&label);
    if (gone) {
      if (forget) *dialogVar = 0;
      return 1;
    }
  }
  return F_ApiGetInt(0, *dialogVar, FP_DlgShown) ? 3 : 2;
#endif
}

/* ---------------------------------------------------------------- state */

/* Return the item's state (FP_DlgState); -1 for dialog 0. */
IntT hb_DlgGetState(F_ObjHandleT dialog, IntT item) {
  return dialog ? F_ApiGetInt(dialog, itemId(dialog, item), FP_DlgState) : -1;
}

/* Return the item's state; -1 for dialog 0 or an item the dialog lacks. */
IntT hb_DlgGetItemState(F_ObjHandleT dialog, IntT item) {
  F_ObjHandleT id = itemId(dialog, item);
  return id ? F_ApiGetInt(dialog, id, FP_DlgState) : -1;
}

/* Return the item's state minus 1 (a pop-up whose first entry means none); -1
 * for dialog 0. */
IntT hb_DlgGetChoiceIndex(F_ObjHandleT dialog, IntT item) {
  return dialog ? hb_DlgGetState(dialog, item) - 1 : -1;
}

/* Set the item's state. */
void hb_DlgSetState(F_ObjHandleT dialog, IntT item, IntT value) {
  if (dialog) F_ApiSetInt(dialog, itemId(dialog, item), FP_DlgState, value);
}

/* Set the item's state when the item exists and the value is -1 or more. */
void hb_DlgSetStateChecked(F_ObjHandleT dialog, IntT item, IntT value) {
  F_ObjHandleT id = itemId(dialog, item);
  if (id && value >= -1) F_ApiSetInt(dialog, id, FP_DlgState, value);
}

/* Set the item's state to value + 1 (see hb_DlgGetChoiceIndex). */
void hb_DlgSetChoiceIndex(F_ObjHandleT dialog, IntT item, IntT value) {
  hb_DlgSetState(dialog, item, value + 1);
}

/* Return 1 when the item's state is 1, else 0 (also for dialog 0). */
IntT hb_DlgIsChecked(F_ObjHandleT dialog, IntT item) { return dialog && hb_DlgGetState(dialog, item) == 1; }

/* Return 1 when the item's state is 1, else 0 (also for dialog 0). */
IntT hb_DlgIsOn(F_ObjHandleT dialog, IntT item) { return hb_DlgIsChecked(dialog, item); }

/* Set the item's state to 1 for the value 1, else to 0. */
void hb_DlgSetChecked(F_ObjHandleT dialog, IntT item, IntT value) {
  hb_DlgSetState(dialog, item, value == 1 ? 1 : 0);
}

/* Set the item's state to 1. */
void hb_DlgCheck(F_ObjHandleT dialog, IntT item) { hb_DlgSetState(dialog, item, 1); }

/*
 * Return a three-state box's value: 3 for state 0, 2 for state 2, 1 for any
 * other state; 0 for dialog 0 or a negative item.
 */
IntT hb_DlgGetTriState(F_ObjHandleT dialog, IntT item) {
  if (!dialog || item < 0) return 0;
  IntT state = hb_DlgGetState(dialog, item);
  return state == 0 ? 3 : state == 2 ? 2 : 1;
}

/* Set a three-state box from a value of hb_DlgGetTriState: 3 gives state 0, 2
 * or 4 state 2, any other value state 1. Nothing for a negative item. */
void hb_DlgSetTriState(F_ObjHandleT dialog, IntT item, IntT value) {
  if (item < 0) return;
  hb_DlgSetState(dialog, item, value == 3 ? 0 : (value == 2 || value == 4) ? 2 : 1);
}

/* ---------------------------------------------------------------- labels, lists and texts */

/*
 * Return the item's label translated back through the table. "" for dialog 0.
 * The caller releases it with hb_StrFree.
 */
StringT hb_DlgGetLabel(F_ObjHandleT dialog, IntT item, ConStringT table) {
  if (!dialog) return hb_StrNew("");
  StringT label = F_ApiGetString(dialog, itemId(dialog, item), FP_Label);
  StringT translated = hb_DlgTranslateText(table, label, 1);
  hb_StrFree(&label);
  return translated;
}

/* Set the item's label to the text translated forward through the table. */
void hb_DlgSetLabel(F_ObjHandleT dialog, IntT item, ConStringT text, ConStringT table) {
  if (!dialog) return;
  StringT translated = hb_DlgTranslateText(table, text, 0);
  F_ApiSetString(dialog, itemId(dialog, item), FP_Label, translated);
  hb_StrFree(&translated);
}

/*
 * Return the labels of a list item, each translated back through the table;
 * an empty list for any other item or dialog 0. The caller releases the list
 * with hb_StringsFree.
 */
F_StringsT hb_DlgGetLabels(F_ObjHandleT dialog, IntT item, ConStringT table) {
  if (!hb_DlgIsList(dialog, item)) return emptyList();
  F_StringsT labels = rawLabels(dialog, item);
  for (UIntT i = 0; i < labels.len; ++i) {
    StringT translated = hb_DlgTranslateText(table, labels.val[i], 1);
    hb_StrMove(&translated, &labels.val[i], 1);
  }
  return labels;
}

/*
 * Return the item's labels without the first (a heading); each entry whose
 * back-translation is not empty is replaced by it. An empty list for dialog 0.
 * The caller releases the list with hb_StringsFree.
 */
F_StringsT hb_DlgGetLabelsButFirst(F_ObjHandleT dialog, IntT item, ConStringT table) {
  F_StringsT labels = rawLabels(dialog, item);
  if (labels.len > 0) hb_StringsRemoveAt(&labels, 0);
  for (UIntT i = 0; i < labels.len; ++i) {
    StringT translated = hb_DlgTranslateText(table, labels.val[i], 1);
    if (hb_StrIsEmpty(translated)) {
      hb_StrFree(&translated);
    } else {
      hb_StrMove(&translated, &labels.val[i], 1);
    }
  }
  return labels;
}

/* Set the labels of a list item to the list, untranslated (other items: nothing). */
void hb_DlgSetLabels(F_ObjHandleT dialog, IntT item, const F_StringsT *list) {
  if (hb_DlgIsList(dialog, item)) writeLabels(dialog, item, list);
}

/* Set the labels of an item of any kind to the list, untranslated. */
void hb_DlgSetLabelsAnyKind(F_ObjHandleT dialog, IntT item, const F_StringsT *list) {
  if (dialog) writeLabels(dialog, item, list);
}

/*
 * Set the item's labels from the caller's list: the leading label (when not
 * empty) first, the list's empty entries left out, each entry translated
 * forward through the table (entries whose translation is empty left out). The
 * caller's list loses its empty entries and is otherwise as it was.
 */
void hb_DlgSetLabelsFromList(F_ObjHandleT dialog, IntT item, F_StringsT *list, ConStringT leading,
                             ConStringT table) {
  if (!dialog) return;
  F_StringsT none{0, nullptr};
  F_StringsT *entries = list ? list : &none;
  bool lead = !hb_StrIsEmpty(leading);
  if (lead) hb_StringsPrepend(entries, leading);
  hb_StringsRemoveBlank(entries, 0);
  F_StringsT labels = emptyList();
  for (UIntT i = 0; i < entries->len; ++i) {
    StringT translated = hb_DlgTranslateText(table, entries->val[i], 0);
    if (!hb_StrIsEmpty(translated)) hb_StringsAppend(&labels, translated);
    hb_StrFree(&translated);
  }
  writeLabels(dialog, item, &labels);
  hb_StringsFree(&labels);
  if (lead) hb_StringsRemoveAt(entries, 0);
  if (entries == &none) hb_StringsFree(&none);
}

/* Empty a list item and select nothing (other items: nothing). */
void hb_DlgClearList(F_ObjHandleT dialog, IntT item) {
  if (!hb_DlgIsList(dialog, item)) return;
  writeLabels(dialog, item, nullptr);
  hb_DlgSetState(dialog, item, -1);
}

/* Return the label at the item's state, translated back; "" when nothing or
 * an index past the end is selected. */
static StringT selectedLabel(F_ObjHandleT dialog, IntT item, ConStringT table) {
  IntT index = hb_DlgGetState(dialog, item);
  F_StringsT labels = rawLabels(dialog, item);
  StringT label = index >= 0 && static_cast<UIntT>(index) < labels.len
                      ? hb_DlgTranslateText(table, labels.val[index], 1)
                      : hb_StrNew("");
  hb_StringsFree(&labels);
  return label;
}

/*
 * Return the selected label of a list item of a shown dialog, translated back
 * through the table. "" when the dialog is not shown, the item is no list,
 * nothing is selected or the index is past the end. The caller releases it
 * with hb_StrFree.
 */
StringT hb_DlgGetSelectedLabel(F_ObjHandleT dialog, IntT item, ConStringT table) {
#if HB_BUILD_HOST_VERSION > 9
  if (dialog && !F_ApiGetInt(0, dialog, FP_DlgShown)) return hb_StrNew("");
#endif
  if (!hb_DlgIsList(dialog, item)) return hb_StrNew("");
  return selectedLabel(dialog, item, table);
}

/* Return the label at the item's state as hb_DlgGetSelectedLabel does, for an
 * item of any kind of a dialog shown or not. */
StringT hb_DlgGetSelectedLabelAnyKind(F_ObjHandleT dialog, IntT item, ConStringT table) {
  return dialog ? selectedLabel(dialog, item, table) : hb_StrNew("");
}

/*
 * Return the text of a text box translated back through the table; "" for any
 * other item or dialog 0. The caller releases it with hb_StrFree.
 */
StringT hb_DlgGetText(F_ObjHandleT dialog, IntT item, ConStringT table) {
  if (itemKind(dialog, item) != FO_DlgTextBox) return hb_StrNew("");
  StringT text = F_ApiGetString(dialog, itemId(dialog, item), FP_DlgText);
  StringT translated = hb_DlgTranslateText(table, text, 1);
  hb_StrFree(&text);
  return translated;
}

/* Set the item's text (any kind) to the text translated forward. */
void hb_DlgSetText(F_ObjHandleT dialog, IntT item, ConStringT text, ConStringT table) {
  if (!dialog) return;
  StringT translated = hb_DlgTranslateText(table, text, 0);
  F_ApiSetString(dialog, itemId(dialog, item), FP_DlgText, translated);
  hb_StrFree(&translated);
}

/*
 * Give a text box a value from a list: when its text is empty or not among
 * the labels of `listItem` after the first, it becomes the first of those
 * labels (nothing when there are none).
 */
void hb_DlgDefaultTextFromList(F_ObjHandleT dialog, IntT item, IntT listItem) {
  if (!dialog) return;
  F_StringsT choices = hb_DlgGetLabelsButFirst(dialog, listItem, "");
  StringT text = F_ApiGetString(dialog, itemId(dialog, item), FP_DlgText);
  if (choices.len > 0 && (hb_StrIsEmpty(text) || hb_StringsIndexOf(&choices, text, 1) < 0))
    F_ApiSetString(dialog, itemId(dialog, item), FP_DlgText, choices.val[0]);
  hb_StrFree(&text);
  hb_StringsFree(&choices);
}

/*
 * Return the index of the text among the item's labels after the first (each
 * translated back), counted from the second label; exact with `caseSensitive`
 * 1, case-folded otherwise. -1 when absent or for dialog 0.
 */
IntT hb_DlgFindLabelButFirst(F_ObjHandleT dialog, IntT item, ConStringT text, IntT caseSensitive,
                             ConStringT table) {
  if (!dialog) return -1;
  F_StringsT labels = hb_DlgGetLabelsButFirst(dialog, item, table);
  IntT index = hb_StringsIndexOf(&labels, text, caseSensitive);
  hb_StringsFree(&labels);
  return index;
}

/* ---------------------------------------------------------------- sensitivity and visibility */

/* Return 1 when the item can be used, else 0 (also for dialog 0). */
IntT hb_DlgIsSensitive(F_ObjHandleT dialog, IntT item) {
  return dialog ? F_ApiGetInt(dialog, itemId(dialog, item), FP_DlgSensitive) : 0;
}

/* Make the item usable; nothing when it is already or for a negative item. */
void hb_DlgEnable(F_ObjHandleT dialog, IntT item) {
  if (!dialog || item < 0 || hb_DlgIsSensitive(dialog, item)) return;
  F_ApiSetInt(dialog, itemId(dialog, item), FP_DlgSensitive, 1);
}

/* Make the item unusable; nothing when it is already or for a negative item. */
void hb_DlgDisable(F_ObjHandleT dialog, IntT item) {
  if (!dialog || item < 0 || !hb_DlgIsSensitive(dialog, item)) return;
  F_ApiSetInt(dialog, itemId(dialog, item), FP_DlgSensitive, 0);
}

/* Show the item; nothing for a negative item. */
void hb_DlgShow(F_ObjHandleT dialog, IntT item) {
  if (dialog && item >= 0) F_ApiSetInt(dialog, itemId(dialog, item), FP_DlgVisible, 1);
}

/* Hide the item; nothing for a negative item. */
void hb_DlgHide(F_ObjHandleT dialog, IntT item) {
  if (dialog && item >= 0) F_ApiSetInt(dialog, itemId(dialog, item), FP_DlgVisible, 0);
}

/*
 * Make the up button usable only while an entry other than the first is
 * selected and the down button only while one other than the last is; both
 * unusable with fewer than two entries or no selection.
 */
void hb_DlgUpdateMoveButtons(F_ObjHandleT dialog, IntT listItem, IntT upItem, IntT downItem) {
  if (!dialog) return;
  F_StringsT labels = rawLabels(dialog, listItem);
  IntT count = static_cast<IntT>(labels.len);
  hb_StringsFree(&labels);
  IntT selected = hb_DlgGetState(dialog, listItem);
  bool some = count >= 2 && selected >= 0 && selected < count;
  (some && selected > 0 ? hb_DlgEnable : hb_DlgDisable)(dialog, upItem);
  (some && selected < count - 1 ? hb_DlgEnable : hb_DlgDisable)(dialog, downItem);
}

/* ---------------------------------------------------------------- editing list items */

/*
 * Add the text to a list item, first with `place` 1, else last, and select it,
 * unless it is there already (exact) and `allowDuplicates` is 0: then, with
 * `alert`, show HB_ITEM_EXISTS translated through the table. Returns the new
 * entry's index, or -1 (also for an item that is no list).
 */
IntT hb_DlgAddListItem(F_ObjHandleT dialog, IntT item, ConStringT text, IntT place, IntT allowDuplicates,
                       IntT alert, ConStringT table) {
  if (!hb_DlgIsList(dialog, item)) return -1;
  F_StringsT labels = rawLabels(dialog, item);
  IntT index = -1;
  if (allowDuplicates || hb_StringsIndexOf(&labels, text, 1) < 0) {
    if (place == 1) {
      hb_StringsPrepend(&labels, text);
      index = 0;
    } else {
      hb_StringsAppend(&labels, text);
      index = static_cast<IntT>(labels.len) - 1;
    }
    writeLabels(dialog, item, &labels);
    hb_DlgSetState(dialog, item, index);
  } else if (alert) {
    hb_DlgWarn(HB_ITEM_EXISTS, table);
  }
  hb_StringsFree(&labels);
  return index;
}

/*
 * Remove an entry from a list item: the one at `index`, or for a negative
 * index the selected one (when `text` is empty) or the first equal to `text`
 * (exact). When the entry was the selected one, the selection stays at its
 * index, or moves to the new last entry when the removed one was last.
 * Returns the removed index, or -1 when there is no such entry.
 */
IntT hb_DlgRemoveListItem(F_ObjHandleT dialog, IntT item, IntT index, ConStringT text) {
  if (!dialog) return -1;
  F_StringsT labels = rawLabels(dialog, item);
  bool fromSelection = false;
  if (index < 0) {
    fromSelection = hb_StrIsEmpty(text);
    index = fromSelection ? hb_DlgGetState(dialog, item) : hb_StringsIndexOf(&labels, text, 1);
  }
  if (index < 0 || static_cast<UIntT>(index) >= labels.len) {
    hb_StringsFree(&labels);
    return -1;
  }
  hb_StringsRemoveAt(&labels, index);
  writeLabels(dialog, item, &labels);
  if (fromSelection) {
    IntT count = static_cast<IntT>(labels.len);
    hb_DlgSetState(dialog, item, index < count ? index : count - 1);
  }
  hb_StringsFree(&labels);
  return index;
}

/*
 * Move the selected label of the source list to the end of the target list:
 * every equal label (exact) leaves the source; with `sort` 1 both lists are
 * then sorted ascending without regard to case. When the moved entry was the
 * last of the source, the source's new last entry is selected. Nothing when no
 * entry or an empty one is selected.
 */
void hb_DlgMoveSelectedLabel(F_ObjHandleT dialog, IntT sourceItem, IntT targetItem, IntT sort) {
  if (!dialog) return;
  F_StringsT source = rawLabels(dialog, sourceItem);
  IntT selected = hb_DlgGetState(dialog, sourceItem);
  bool wasLast = selected == static_cast<IntT>(source.len) - 1;
  ConStringT label =
      selected >= 0 && static_cast<UIntT>(selected) < source.len ? source.val[selected] : nullptr;
  if (hb_StrIsEmpty(label)) {
    hb_StringsFree(&source);
    return;
  }
  StringT moved = hb_StrNew(label);
  F_StringsT target = rawLabels(dialog, targetItem);
  hb_StringsAppend(&target, moved);
  hb_StringsRemoveValue(&source, moved, 0, 1);
  if (sort == 1) {
    hb_StringsSort(&source, 0, 0);
    hb_StringsSort(&target, 0, 0);
  }
  writeLabels(dialog, sourceItem, &source);
  writeLabels(dialog, targetItem, &target);
  if (wasLast) hb_DlgSetState(dialog, sourceItem, static_cast<IntT>(source.len) - 1);
  hb_StrFree(&moved);
  hb_StringsFree(&source);
  hb_StringsFree(&target);
}

/*
 * Write the labels of the dialog's three-state boxes back unchanged, which
 * hosts after release 8 need to show them. Returns the host's major version
 * when it is 8 or lower (and does nothing), else the dialog's item count; 0
 * for dialog 0.
 */
IntT hb_DlgRefreshLabels(F_ObjHandleT dialog) {
  if (!dialog) return 0;
  IntT major = F_ApiGetInt(0, 0, FP_VersionMajor);
  if (major <= 8) return major;
  IntT count = F_ApiGetInt(0, dialog, FP_DlgItemCount);
  for (IntT item = 0; item < count; ++item) {
    if (itemKind(dialog, item) != FO_DlgTriBox) continue;
    StringT label = F_ApiGetString(dialog, itemId(dialog, item), FP_Label);
    F_ApiSetString(dialog, itemId(dialog, item), FP_Label, label);
    hb_StrFree(&label);
  }
  return count;
}
