/*
 * Dialog-event routing: FrameMaker reports every event in the plug-in's dialogs
 * through F_ApiDialogEvent with the dialog's number and the item's. One table
 * row per (dialog, item) names the handler and whether a modal dialog stays up
 * afterwards. A row without a handler (the items of a dialog nothing opens)
 * changes nothing and only gives its keep-open answer. Item -1 is the close
 * box, which counts as Cancel. The dialogs' numbers and the variables that
 * hold them lie below, shared with the tools that open them (bk_dialogs.h).
 */
#include <climits>

#include "bk_attreditor.h"
#include "bk_attrsettings.h"
#include "bk_autoinsert.h"
#include "bk_dialogs.h"
#include "bk_generalsettings.h"
#include "bk_graphics.h"
#include "bk_main.h"
#include "bk_modeless.h"
#include "bk_processbook.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_strings.h"
#include "hb_translate.h"

namespace {

/* A handler of a routed event: the dialog (0 when it is not held), the item and
 * 1 when the event is a double click. */
typedef void (*bk_DialogHandlerT)(F_ObjHandleT dialog, IntT item, IntT doubleClick);

/* What a modal dialog does after the event. */
enum Keep {
  CLOSES,             // a button closes it (no answer given)
  STAYS_UP,           // it stays up (F_ApiReturnValue(FR_DialogStayUp))
  STAYS_UP_WHEN_RUN,  // it stays up when the handler ran; otherwise no answer is given
  MODELESS            // a modeless dialog: no answer is ever given
};

/* The item of a row that matches every item of its dialog not listed before it. */
constexpr IntT ANY_ITEM = INT_MIN;

/* One routed event. */
struct Route {
  IntT dialog;
  IntT item;
  bool doubleClickOnly;   // the handler runs only on a double click
  bk_DialogHandlerT run;  // nullptr: the event changes nothing
  Keep keep;
};

/* ---------------------------------------------------------------- handlers */

/* Record that the dialog was confirmed (OK). */
void confirm(F_ObjHandleT, IntT, IntT) { hb_gDialogConfirmed = 1; }

/* Record that the dialog was not confirmed (Cancel or the close box). */
void unconfirm(F_ObjHandleT, IntT, IntT) { hb_gDialogConfirmed = 0; }

/* Refresh Process Book's sensitivity, condition lists and script pop-ups. */
void processBookRefresh(F_ObjHandleT, IntT, IntT) { ProcessBookRefresh(); }

/* Refill Attribute Settings for the rule now selected. */
void attrSettingsRefresh(F_ObjHandleT, IntT, IntT) { AttrSettingsRefresh(); }

/* Add a rule, a value to auto-populate or a choice in Attribute Settings. */
void attrSettingsAddRule(F_ObjHandleT, IntT, IntT) {
  AttrSettingsAddItem(ATTR_SETTINGS_RULES, "New attribute?");
}
void attrSettingsAddValue(F_ObjHandleT, IntT, IntT) {
  AttrSettingsAddItem(ATTR_SETTINGS_VALUES, "New auto-populate value?");
}
void attrSettingsAddChoice(F_ObjHandleT, IntT, IntT) {
  AttrSettingsAddItem(ATTR_SETTINGS_CHOICES, "New choice?");
}

/* Return what an item of Attribute Settings works on: its rules, values or choices. */
IntT attrSettingsKind(IntT item) {
  if (item <= AS_ACTIVE) return ATTR_SETTINGS_RULES;
  return item <= AS_VALUE_DOWN ? ATTR_SETTINGS_VALUES : ATTR_SETTINGS_CHOICES;
}

/* Delete the selected rule, value or choice in Attribute Settings. */
void attrSettingsDelete(F_ObjHandleT, IntT item, IntT) { AttrSettingsDeleteItem(attrSettingsKind(item)); }

/* Move the selected rule, value or choice in Attribute Settings up or down. */
void attrSettingsMove(F_ObjHandleT dialog, IntT item, IntT) {
  bool up = item == AS_RULE_UP || item == AS_VALUE_UP || item == AS_CHOICE_UP;
  AttrSettingsMoveItem(dialog, attrSettingsKind(item), up ? ATTR_SETTINGS_UP : ATTR_SETTINGS_DOWN);
}

/* Write the flags of Attribute Settings into the selected rule. */
void attrSettingsSaveFlags(F_ObjHandleT, IntT, IntT) { AttrSettingsSaveFlags(); }

/* Edit the elements of the selected rule in Attribute Settings. */
void attrSettingsEditElements(F_ObjHandleT, IntT, IntT) { AttrSettingsEditElements(); }

/* Answer a click on the values (16) or the choices (30) of Attribute Settings: a
 * double click edits the entry; the other list loses its selection, so the
 * preview follows the list clicked last. */
void attrSettingsClickList(F_ObjHandleT dialog, IntT item, IntT doubleClick) {
  IntT kind = attrSettingsKind(item);
  if (doubleClick) AttrSettingsEditValue(kind);
  hb_DlgSetState(dialog, kind == ATTR_SETTINGS_VALUES ? AS_CHOICES : AS_VALUES, -1);
  AttrSettingsRefresh();
}

/* Edit the selected value or choice of Attribute Settings, then refill it. */
void attrSettingsEditValue(F_ObjHandleT, IntT item, IntT) {
  AttrSettingsEditValue(attrSettingsKind(item));
  AttrSettingsRefresh();
}

/* Confirm Attribute Settings. */
void attrSettingsOk(F_ObjHandleT, IntT, IntT) { AttrSettingsOK(); }

/* Cancel Attribute Settings (also its close box). */
void attrSettingsCancel(F_ObjHandleT, IntT, IntT) { AttrSettingsCancel(); }

/* Make General Settings' editor items follow its check box 5. */
void enableEditorItems(F_ObjHandleT, IntT, IntT) { GeneralSettingsEnableEditorItems(); }

/* Edit the element list (item 13) of the General Settings dialog in the list editor. */
void editGeneralElements(F_ObjHandleT dialog, IntT, IntT) {
  hb_DlgEditListLabels(dialog, GS_ELEMENTS, "Edit Elements", HB_NO_TRANSLATION_TABLE);
}

/* Choose General Settings' conversion table. */
void chooseTable(F_ObjHandleT, IntT, IntT) { GeneralSettingsChooseTable(); }

/* Confirm General Settings. */
void generalSettingsOk(F_ObjHandleT, IntT, IntT) { GeneralSettingsOK(); }

/* Cancel General Settings (also its close box). */
void generalSettingsCancel(F_ObjHandleT, IntT, IntT) { GeneralSettingsCancel(); }

/* Edit the element list (item 4) of the autoinsertion settings in the list editor. */
void editAutoInsertElements(F_ObjHandleT dialog, IntT, IntT) {
  hb_DlgEditListLabels(dialog, 4, "Edit Elements", HB_NO_TRANSLATION_TABLE);
}

/* Confirm the autoinsertion settings. */
void autoInsertOk(F_ObjHandleT, IntT, IntT) { AutoInsertSettingsOK(); }

/* Cancel the autoinsertion settings (also their close box). */
void autoInsertCancel(F_ObjHandleT, IntT, IntT) { AutoInsertSettingsCancel(); }

/* Make the referenced-file manager's path the selected graphic's file. */
void setReferencedFilePath(F_ObjHandleT, IntT, IntT) { SetReferencedFilePath(); }

/* Close the referenced-file manager. */
void closeFileManager(F_ObjHandleT dialog, IntT, IntT) {
  F_ApiClose(dialog, 0);
  gFileManagerDlg = 0;
}

/* Remember where the modeless editor was when its close box closed it, and
 * release the dialog, which is gone from the screen. */
void rememberEditorPlace(F_ObjHandleT dialog, IntT, IntT) {
  gModelessX = F_ApiGetInt(0, dialog, FP_WindowX);
  gModelessY = F_ApiGetInt(0, dialog, FP_WindowY);
  gModelessEditorDlg = hb_DlgCloseIfOpen(dialog);
}

/* Refill the modeless editor's values for the attribute now chosen, and
 * remember that attribute for later refreshes. */
void modelessChooseAttribute(F_ObjHandleT dialog, IntT, IntT) {
  AttrEditorRefreshValues();
  StringT name = hb_DlgGetSelectedLabel(dialog, ME_NAMES, nullptr);
  if (!hb_StrIsEmpty(name)) hb_StrSet(&gModelessAttrName, name);
  hb_StrFree(&name);
}

/* Move a value clicked in a value list of the modeless editor, on a double
 * click or with single-click actions on; else only refresh. */
void modelessValueClicked(F_ObjHandleT, IntT item, IntT doubleClick) {
  if (gModelessSingleClick || doubleClick)
    AttrEditorMoveValue(item);
  else
    AttrEditorRefresh();
}

/* Move the chosen value by the modeless editor's > or < button. */
void modelessMoveValue(F_ObjHandleT, IntT item, IntT) { AttrEditorMoveValue(item); }

/* Show the modeless editor's options. */
void modelessOptions(F_ObjHandleT, IntT, IntT) { AttrEditorOpenOptions(); }

/* Switch the modeless editor between its sizes. */
void modelessToggleSize(F_ObjHandleT, IntT, IntT) { AttrEditorToggleSize(); }

/* Write the modeless editor's current values to every selected element. */
void modelessSet(F_ObjHandleT, IntT, IntT) { AttrEditorSet(); }

/* Close the modeless editor by its Close button. */
void modelessClose(F_ObjHandleT, IntT, IntT) { AttrEditorClose(); }

/* Refresh the modeless editor. */
void modelessRefresh(F_ObjHandleT, IntT, IntT) { AttrEditorRefresh(); }

/* Edit the preferred attributes from the modeless editor's options. */
void modelessEditPreferred(F_ObjHandleT, IntT, IntT) { AttrEditorEditPreferred(); }

/* Store the modeless editor's options (their OK). */
void modelessSaveOptions(F_ObjHandleT, IntT, IntT) { AttrEditorSaveOptions(); }

/* Refill the modal editor for the attribute now selected. */
void editorSelectAttribute(F_ObjHandleT, IntT, IntT) { RefreshEditor(1); }

/* Delete the editor's selected attribute (one the EDD does not declare). */
void editorDeleteAttribute(F_ObjHandleT, IntT, IntT) { EditorDeleteAttribute(); }

/* Add the value to add to the editor's selected attribute. */
void editorAddValue(F_ObjHandleT, IntT, IntT) { EditorAddValue(); }

/* Edit the value double-clicked in the editor, and refill the editor when it changed or was cancelled. */
void editorEditValue(F_ObjHandleT, IntT, IntT) {
  if (EditorEditValue() >= 0) RefreshEditor(0);
}

/* Delete the editor's selected value (every copy). */
void editorDeleteValue(F_ObjHandleT, IntT, IntT) { EditorDeleteValue(); }

/* Delete all values of the editor's selected attribute. */
void editorDeleteAllValues(F_ObjHandleT, IntT, IntT) { EditorDeleteAllValues(); }

/* Write the editor's values (the editor stays open when the user declines a
 * value the EDD does not allow) and record OK. */
void editorOk(F_ObjHandleT, IntT, IntT) {
  EditorApply();
  hb_gDialogConfirmed = 1;
}

/* Record OK in the drop-down dialog. */
void dropDownOk(F_ObjHandleT, IntT, IntT) { hb_DlgOnOk(); }

/* Record Cancel (or the close box) in the drop-down dialog. */
void dropDownCancel(F_ObjHandleT, IntT, IntT) { hb_DlgOnCancel(); }

/* Add an entry in the list editor; duplicates refused, letter case counts. */
void listAdd(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnAdd("New item?", 0, 1); }

/* Edit the list editor's selected entry; duplicates refused, letter case counts. */
void listEdit(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnEdit("New item name?", 0, 1); }

/* Delete the list editor's selected entry. */
void listDelete(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnMoveOrDelete(HB_LIST_DELETE); }

/* Move the list editor's selected entry up. */
void listUp(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnMoveOrDelete(HB_LIST_MOVE_UP); }

/* Move the list editor's selected entry down. */
void listDown(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnMoveOrDelete(HB_LIST_MOVE_DOWN); }

/* Confirm the list editor. */
void listOk(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnOk(); }

/* Cancel the list editor (also its close box). */
void listCancel(F_ObjHandleT, IntT, IntT) { hb_ListEditorOnCancel(); }

/* ---------------------------------------------------------------- the table */

/* Every routed event. The first row that matches an event is taken; events no
 * row matches change nothing and let a button close its dialog. */
const Route kRoutes[] = {
    // Attribute settings.
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_RULES, false, attrSettingsRefresh, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_ADD_RULE, false, attrSettingsAddRule, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_ADD_VALUE, false, attrSettingsAddValue, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_ADD_CHOICE, false, attrSettingsAddChoice, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DELETE_RULE, false, attrSettingsDelete, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DELETE_VALUE, false, attrSettingsDelete, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DELETE_CHOICE, false, attrSettingsDelete, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_RULE_UP, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_RULE_DOWN, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_VALUE_UP, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_VALUE_DOWN, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_CHOICE_UP, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_CHOICE_DOWN, false, attrSettingsMove, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_ACTIVE, false, attrSettingsSaveFlags, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DEFAULTS_REAL, false, attrSettingsSaveFlags, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DEFAULTS_ADD, false, attrSettingsSaveFlags, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_DEFAULTS_REPLACE, false, attrSettingsSaveFlags, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_RESTRICT, false, attrSettingsSaveFlags, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_ELEMENTS, true, attrSettingsEditElements, STAYS_UP_WHEN_RUN},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_EDIT_ELEMENTS, false, attrSettingsEditElements, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_VALUES, false, attrSettingsClickList, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_CHOICES, false, attrSettingsClickList, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_EDIT_VALUE, false, attrSettingsEditValue, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_EDIT_CHOICE, false, attrSettingsEditValue, STAYS_UP},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_OK, false, attrSettingsOk, CLOSES},
    {BK_DLG_ATTRIBUTE_SETTINGS, AS_CANCEL, false, attrSettingsCancel, CLOSES},
    {BK_DLG_ATTRIBUTE_SETTINGS, FV_DlgCloseBox, false, attrSettingsCancel, CLOSES},

    // General Settings.
    {BK_DLG_GENERAL_SETTINGS, GS_CUSTOM_EDITOR, false, enableEditorItems, STAYS_UP},
    {BK_DLG_GENERAL_SETTINGS, GS_EDIT_ELEMENTS, false, editGeneralElements, STAYS_UP},
    {BK_DLG_GENERAL_SETTINGS, GS_CHOOSE_TABLE, false, chooseTable, STAYS_UP},
    {BK_DLG_GENERAL_SETTINGS, GS_OK, false, generalSettingsOk, CLOSES},
    {BK_DLG_GENERAL_SETTINGS, GS_CANCEL, false, generalSettingsCancel, CLOSES},
    {BK_DLG_GENERAL_SETTINGS, FV_DlgCloseBox, false, generalSettingsCancel, CLOSES},

    // Process Book. Moves between the condition lists 19 and 23 are followed by
    // taking both lists into the book's parameters and ProcessBookRefresh.
    {BK_DLG_PROCESS_BOOK, 6, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 17, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 26, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 32, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 42, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 45, false, processBookRefresh, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 20, false, ProcessBookMoveCondition, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 19, false, ProcessBookMoveCondition, STAYS_UP},  // moves on a double click
    {BK_DLG_PROCESS_BOOK, 21, false, ProcessBookMoveCondition, STAYS_UP},
    {BK_DLG_PROCESS_BOOK, 23, false, ProcessBookMoveCondition, STAYS_UP},  // moves on a double click
    {BK_DLG_PROCESS_BOOK, 46, false, confirm, CLOSES},
    {BK_DLG_PROCESS_BOOK, 47, false, unconfirm, CLOSES},
    {BK_DLG_PROCESS_BOOK, FV_DlgCloseBox, false, unconfirm, CLOSES},

    // The modal attribute editor.
    {BK_DLG_EDITOR, ED_NAMES, false, editorSelectAttribute, STAYS_UP},
    {BK_DLG_EDITOR, ED_DELETE_ATTR, false, editorDeleteAttribute, STAYS_UP},
    {BK_DLG_EDITOR, ED_ADD, false, editorAddValue, STAYS_UP},
    {BK_DLG_EDITOR, ED_VALUES, true, editorEditValue, STAYS_UP},
    {BK_DLG_EDITOR, ED_DELETE_VALUE, false, editorDeleteValue, STAYS_UP},
    {BK_DLG_EDITOR, ED_DELETE_ALL, false, editorDeleteAllValues, STAYS_UP},
    {BK_DLG_EDITOR, ED_OK, false, editorOk, CLOSES},
    {BK_DLG_EDITOR, 15, false, unconfirm, CLOSES},
    {BK_DLG_EDITOR, FV_DlgCloseBox, false, unconfirm, CLOSES},

    // Deleting attributes from the editor.
    {BK_DLG_DELETE_ATTRIBUTE, DA_OK, false, confirm, CLOSES},

    // Autoinsertion settings.
    {BK_DLG_AUTOINSERT_SETTINGS, 5, false, editAutoInsertElements, STAYS_UP},
    {BK_DLG_AUTOINSERT_SETTINGS, AI_OK, false, autoInsertOk, CLOSES},
    {BK_DLG_AUTOINSERT_SETTINGS, AI_CANCEL, false, autoInsertCancel, CLOSES},
    {BK_DLG_AUTOINSERT_SETTINGS, FV_DlgCloseBox, false, autoInsertCancel, CLOSES},

    // The referenced-file manager.
    {BK_DLG_FILE_MANAGER, FM_CHANGE, false, setReferencedFilePath, MODELESS},
    {BK_DLG_FILE_MANAGER, FM_CLOSE, false, closeFileManager, MODELESS},

    // The modeless attribute editor.
    {BK_DLG_MODELESS_EDITOR, ME_NAMES, false, modelessChooseAttribute, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_AVAILABLE, false, modelessValueClicked, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_CURRENT, false, modelessValueClicked, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_ADD, false, modelessMoveValue, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_REMOVE, false, modelessMoveValue, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_OPTIONS, false, modelessOptions, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_SIZE, false, modelessToggleSize, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_SET, false, modelessSet, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ME_CLOSE, false, modelessClose, MODELESS},
    {BK_DLG_MODELESS_EDITOR, FV_DlgCloseBox, false, rememberEditorPlace, MODELESS},
    {BK_DLG_MODELESS_EDITOR, ANY_ITEM, false, modelessRefresh, MODELESS},

    // The modeless editor's options.
    {BK_DLG_MODELESS_OPTIONS, MO_PREFERRED, false, modelessEditPreferred, STAYS_UP},
    {BK_DLG_MODELESS_OPTIONS, MO_OK, false, modelessSaveOptions, CLOSES},

    // A dialog nothing opens: its items 1 to 4 keep it up.
    {BK_DLG_TEST_HELP, 1, false, nullptr, STAYS_UP},
    {BK_DLG_TEST_HELP, 2, false, nullptr, STAYS_UP},
    {BK_DLG_TEST_HELP, 3, false, nullptr, STAYS_UP},
    {BK_DLG_TEST_HELP, 4, false, nullptr, STAYS_UP},

    // The library's drop-down input dialog.
    {HB_DLG_DROP_DOWN, HB_DDOWN_OK, false, dropDownOk, CLOSES},
    {HB_DLG_DROP_DOWN, HB_DDOWN_CANCEL, false, dropDownCancel, CLOSES},
    {HB_DLG_DROP_DOWN, FV_DlgCloseBox, false, dropDownCancel, CLOSES},

    // The library's string-list editor.
    {HB_DLG_LIST_EDITOR, HB_LISTED_ADD, false, listAdd, STAYS_UP},
    {HB_DLG_LIST_EDITOR, HB_LISTED_EDIT, false, listEdit, STAYS_UP},
    {HB_DLG_LIST_EDITOR, HB_LISTED_LIST, true, listEdit, STAYS_UP_WHEN_RUN},
    {HB_DLG_LIST_EDITOR, HB_LISTED_DELETE, false, listDelete, STAYS_UP},
    {HB_DLG_LIST_EDITOR, HB_LISTED_UP, false, listUp, STAYS_UP},
    {HB_DLG_LIST_EDITOR, HB_LISTED_DOWN, false, listDown, STAYS_UP},
    {HB_DLG_LIST_EDITOR, HB_LISTED_OK, false, listOk, CLOSES},
    {HB_DLG_LIST_EDITOR, HB_LISTED_CANCEL, false, listCancel, CLOSES},
    {HB_DLG_LIST_EDITOR, FV_DlgCloseBox, false, listCancel, CLOSES},
};

/* The variable that holds the open dialog of a dialog number (nullptr: none). */
F_ObjHandleT *heldDialog(IntT dlgNum) {
  switch (dlgNum) {
    case BK_DLG_ATTRIBUTE_SETTINGS:
      return &gAttrSettingsDlg;
    case BK_DLG_GENERAL_SETTINGS:
      return &gGeneralSettingsDlg;
    case BK_DLG_PROCESS_BOOK:
      return &gProcessBookDlg;
    case BK_DLG_EDITOR:
      return &gEditorDlg;
    case BK_DLG_DELETE_ATTRIBUTE:
      return &gDeleteAttrDlg;
    case BK_DLG_AUTOINSERT_SETTINGS:
      return &gAutoInsertDlg;
    case BK_DLG_FILE_MANAGER:
      return &gFileManagerDlg;
    case BK_DLG_MODELESS_EDITOR:
      return &gModelessEditorDlg;
    case BK_DLG_MODELESS_OPTIONS:
      return &gModelessOptionsDlg;
    case HB_DLG_DROP_DOWN:
      return &hb_gDropDownDlg;
    case HB_DLG_LIST_EDITOR:
      return &hb_gListEditorDlg;
    default:
      return nullptr;
  }
}

/* Return the first row for an event, or nullptr. */
const Route *findRoute(IntT dlgNum, IntT itemNum) {
  for (const Route &r : kRoutes)
    if (r.dialog == dlgNum && (r.item == itemNum || r.item == ANY_ITEM)) return &r;
  return nullptr;
}

}  // namespace

/*
 * Route an item event of a dialog to its handler, with the dialog held for its
 * number and whether the event is a double click (dialog property
 * FP_DlgDoubleClick), and keep a modal dialog up where its row says so. Events
 * of unknown dialogs and items are ignored. The modifier keys are not used.
 */
void F_ApiDialogEvent(IntT dlgNum, IntT itemNum, IntT modifiers) {
  (void)modifiers;
  GuardCallback([dlgNum, itemNum] {
    const Route *route = findRoute(dlgNum, itemNum);
    if (!route) return;
    F_ObjHandleT *held = heldDialog(dlgNum);
    F_ObjHandleT dialog = held ? *held : 0;
    IntT doubleClick = dialog && F_ApiGetInt(0, dialog, FP_DlgDoubleClick) == 1 ? 1 : 0;
    bool runs = !route->doubleClickOnly || doubleClick;
    if (route->run && runs) route->run(dialog, itemNum, doubleClick);
    if (route->keep == STAYS_UP || (route->keep == STAYS_UP_WHEN_RUN && runs))
      F_ApiReturnValue(FR_DialogStayUp);
  });
}
