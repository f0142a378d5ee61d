/*
 * Dialogs: the thin layer over the host's dialog resources (opening by name,
 * items by number, their state, labels, lists, texts, sensitivity and
 * visibility), and the library's own dialogs built on it: the drop-down input
 * dialog, the string-list editor and the modeless status dialog with the
 * user's Esc. Every text a user sees passes the translation lookups
 * (hb_translate.h). Every text or list returned is a new copy the caller frees
 * (hb_StrFree, hb_StringsFree); lists passed in stay the caller's.
 *
 * A translation-table argument is the name of a table; "" or NULL means no
 * translation and "*" the toolkit's current table (hb_gTranslationTable).
 * Texts written to a dialog are translated forward, texts read back reverse.
 * Item routines do nothing, or return what their comment says, for dialog 0.
 */
#ifndef HB_DIALOGS_H
#define HB_DIALOGS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Dialog numbers of the library's dialogs (they come back with each event) */
#define HB_DLG_MESSAGE_BOX 1001       /* the message box with a check box */
#define HB_DLG_DROP_DOWN 1222         /* the drop-down input dialog */
#define HB_DLG_LIST_EDITOR 1223       /* the string-list editor */
#define HB_DLG_STATUS 1224            /* the status dialog */
#define HB_DLG_DROP_DOWN_CHECK 1225   /* the drop-down dialog with a check box */
#define HB_DLG_DROP_DOWN_2_CHECK 1226 /* two drop-downs and a check box */

/* ---- Size codes of the drop-down and list editor dialogs */
#define HB_DLG_SIZE_NORMAL 1
#define HB_DLG_SIZE_WIDE 3        /* the wide drop-down */
#define HB_DLG_SIZE_REALLY_WIDE 4 /* a drop-down no deliverable has: always fails */

/* Items of the drop-down input dialog. */
enum {
  HB_DDOWN_PROMPT = 1,  /* the prompt (a label) */
  HB_DDOWN_TEXT = 2,    /* the value (a text box), read back when the dialog closes */
  HB_DDOWN_CHOICES = 3, /* the suggestions: a list attached to the text box */
  HB_DDOWN_OK = 4,      /* OK */
  HB_DDOWN_CANCEL = 5   /* Cancel */
};

/* Items of the string-list editor. */
enum {
  HB_LISTED_LIST = 2,   /* the entries */
  HB_LISTED_ADD = 3,    /* Add... */
  HB_LISTED_EDIT = 4,   /* Edit... */
  HB_LISTED_DELETE = 5, /* Delete */
  HB_LISTED_UP = 6,     /* move the selected entry up */
  HB_LISTED_DOWN = 7,   /* move the selected entry down */
  HB_LISTED_OK = 8,     /* OK */
  HB_LISTED_CANCEL = 9  /* Cancel */
};

/* Actions of hb_ListEditorOnMoveOrDelete. */
enum {
  HB_LIST_MOVE_UP = 1,   /* swap the selected entry with the one above */
  HB_LIST_MOVE_DOWN = 2, /* swap it with the one below */
  HB_LIST_DELETE = 5     /* remove it */
};

/* What every library dialog shows when its resource cannot be opened. */
#define HB_DIALOG_BOX_ERROR "Dialog box error."
/* What the list routines show for an entry that is there already. */
#define HB_ITEM_EXISTS "This item already exists."
/* The question hb_UserCancelled asks when it is given none. */
#define HB_CANCEL_QUESTION "Are you sure you want to cancel this operation?"
/* Status lines longer than this many bytes show "..." and their last bytes. */
#define HB_STATUS_LINE_BYTES 60

/* ---- Toolkit state (set up by hb_DlgToolkitInit, kept while the plug-in is loaded) */
extern StringT hb_gTranslationTable;   /* the current translation table */
extern StringT hb_gEnteredText;        /* the text of the last drop-down dialog */
extern StringT hb_gEnteredText2;       /* its second text (two drop-downs) */
extern StringT hb_gStatusLines[4];     /* the status dialog's lines */
extern F_StringsT hb_gDropDownChoices; /* suggestions for a drop-down given none */
extern F_StringsT hb_gListEditorItems; /* the list editor's last confirmed list */
extern IntT hb_gDialogResult;          /* the last toolkit dialog: 1 OK, 0 Cancel or closed */
extern IntT hb_gDlgCancelled;          /* 1 after hb_DlgRecordCancel */
extern IntT hb_gDlgSize;               /* size code of the last drop-down or list editor */
extern IntT hb_gCheckBoxMemory;        /* the remembered check-box state */
extern IntT hb_gMsgBoxFirstButton;     /* item numbers of the last message box's buttons */
extern IntT hb_gMsgBoxSecondButton;
extern F_ObjHandleT hb_gDropDownDlg;   /* the open drop-down dialog (0: none) */
extern F_ObjHandleT hb_gDropDownDlg2;  /* the open drop-down dialog with a check box */
extern F_ObjHandleT hb_gDropDownDlg3;  /* the open dialog of two drop-downs */
extern F_ObjHandleT hb_gListEditorDlg; /* the open list editor */
extern F_ObjHandleT hb_gStatusDlg;     /* the open status dialog */

/* ==== Item access */
/* ---- Open and close */
void hb_DlgToolkitInit(void);
F_ObjHandleT hb_DlgCloseIfOpen(F_ObjHandleT dialog);
IntT hb_DlgOpenState(F_ObjHandleT *dialogVar, IntT probeItem, IntT forget);
/* ---- State */
IntT hb_DlgGetState(F_ObjHandleT dialog, IntT item);
IntT hb_DlgGetItemState(F_ObjHandleT dialog, IntT item);
IntT hb_DlgGetChoiceIndex(F_ObjHandleT dialog, IntT item);
void hb_DlgSetState(F_ObjHandleT dialog, IntT item, IntT value);
void hb_DlgSetStateChecked(F_ObjHandleT dialog, IntT item, IntT value);
void hb_DlgSetChoiceIndex(F_ObjHandleT dialog, IntT item, IntT value);
IntT hb_DlgIsChecked(F_ObjHandleT dialog, IntT item);
IntT hb_DlgIsOn(F_ObjHandleT dialog, IntT item);
void hb_DlgSetChecked(F_ObjHandleT dialog, IntT item, IntT value);
void hb_DlgCheck(F_ObjHandleT dialog, IntT item);
IntT hb_DlgGetTriState(F_ObjHandleT dialog, IntT item);
void hb_DlgSetTriState(F_ObjHandleT dialog, IntT item, IntT value);
/* ---- Labels, lists and texts */
/* Return a new string: `text` translated through a toolkit table argument
 * ("" or NULL: none, "*": the current table), forward or with `reverse` back
 * to English. The caller releases it with hb_StrFree. */
StringT hb_DlgTranslateText(ConStringT table, ConStringT text, IntT reverse);
StringT hb_DlgGetLabel(F_ObjHandleT dialog, IntT item, ConStringT table);
void hb_DlgSetLabel(F_ObjHandleT dialog, IntT item, ConStringT text, ConStringT table);
F_StringsT hb_DlgGetLabels(F_ObjHandleT dialog, IntT item, ConStringT table);
F_StringsT hb_DlgGetLabelsButFirst(F_ObjHandleT dialog, IntT item, ConStringT table);
void hb_DlgSetLabels(F_ObjHandleT dialog, IntT item, const F_StringsT *list);
void hb_DlgSetLabelsAnyKind(F_ObjHandleT dialog, IntT item, const F_StringsT *list);
void hb_DlgSetLabelsFromList(F_ObjHandleT dialog, IntT item, F_StringsT *list, ConStringT leading,
                             ConStringT table);
void hb_DlgClearList(F_ObjHandleT dialog, IntT item);
StringT hb_DlgGetSelectedLabel(F_ObjHandleT dialog, IntT item, ConStringT table);
StringT hb_DlgGetSelectedLabelAnyKind(F_ObjHandleT dialog, IntT item, ConStringT table);
StringT hb_DlgGetText(F_ObjHandleT dialog, IntT item, ConStringT table);
void hb_DlgSetText(F_ObjHandleT dialog, IntT item, ConStringT text, ConStringT table);
void hb_DlgDefaultTextFromList(F_ObjHandleT dialog, IntT item, IntT listItem);
IntT hb_DlgFindLabelButFirst(F_ObjHandleT dialog, IntT item, ConStringT text, IntT caseSensitive,
                             ConStringT table);
/* ---- Sensitivity and visibility */
IntT hb_DlgIsSensitive(F_ObjHandleT dialog, IntT item);
void hb_DlgEnable(F_ObjHandleT dialog, IntT item);
void hb_DlgDisable(F_ObjHandleT dialog, IntT item);
void hb_DlgShow(F_ObjHandleT dialog, IntT item);
void hb_DlgHide(F_ObjHandleT dialog, IntT item);
void hb_DlgUpdateMoveButtons(F_ObjHandleT dialog, IntT listItem, IntT upItem, IntT downItem);
/* ---- Editing list items */
IntT hb_DlgAddListItem(F_ObjHandleT dialog, IntT item, ConStringT text, IntT place, IntT allowDuplicates,
                       IntT alert, ConStringT table);
IntT hb_DlgRemoveListItem(F_ObjHandleT dialog, IntT item, IntT index, ConStringT text);
void hb_DlgMoveSelectedLabel(F_ObjHandleT dialog, IntT sourceItem, IntT targetItem, IntT sort);
IntT hb_DlgRefreshLabels(F_ObjHandleT dialog);

/* ==== The drop-down input dialog */
IntT hb_DropDownDialog(IntT number, ConStringT title, ConStringT prompt, ConStringT text,
                       F_StringsT *suggestions, IntT size, ConStringT table, IntT translateText);
StringT hb_DlgGetEnteredText(IntT translate);
StringT hb_DlgGetEnteredText2(IntT translate);
void hb_DropDownSetChoices(const F_StringsT *list);
IntT hb_DropDownCheckDialog(IntT open, ConStringT title, ConStringT prompt, ConStringT text,
                            F_StringsT *suggestions, IntT checkState, ConStringT checkLabel1,
                            ConStringT checkLabel2, ConStringT table, IntT translateText);
IntT hb_DropDown2CheckDialog(IntT open, ConStringT title, ConStringT prompt1, ConStringT text1,
                             F_StringsT *suggestions1, ConStringT prompt2, ConStringT text2,
                             F_StringsT *suggestions2, IntT checkState, ConStringT checkLabel1,
                             ConStringT checkLabel2, ConStringT table, IntT translateText);
IntT hb_DlgCheckBoxMemory(void);
/* ---- Its event handlers (the Ok2/Ok3/Cancel2/Cancel3 forms do the same) */
void hb_DlgOnOk(void);
void hb_DlgOnOk2(void);
void hb_DlgOnOk3(void);
void hb_DlgOnCancel(void);
void hb_DlgOnCancel2(void);
void hb_DlgOnCancel3(void);

/* ==== The string-list editor */
IntT hb_StringListEditorDialog(IntT number, ConStringT title, const F_StringsT *list, IntT selected,
                               IntT size, IntT okDisabled, ConStringT table);
IntT hb_DlgEditListLabels(F_ObjHandleT dialog, IntT item, ConStringT title, ConStringT table);
IntT hb_DlgEditListItem(F_ObjHandleT dialog, IntT item, IntT index, ConStringT text, IntT allowDuplicates,
                        IntT caseSensitive, IntT alert, ConStringT table);
F_StringsT hb_ListEditorCopyItems(IntT translate);
/* ---- Its event handlers */
void hb_ListEditorOnAdd(ConStringT prompt, IntT allowDuplicates, IntT caseSensitive);
void hb_ListEditorOnEdit(ConStringT prompt, IntT allowDuplicates, IntT caseSensitive);
IntT hb_ListEditorOnMoveOrDelete(IntT action);
void hb_ListEditorOnOk(void);
void hb_ListEditorOnCancel(void);

/* ==== The status dialog and the user's cancel */
IntT hb_StatusDialogOpen(IntT number, ConStringT title, IntT reuse, ConStringT table);
void hb_StatusDialogSetLines(ConStringT line1, ConStringT line2, ConStringT line3, ConStringT line4);
void hb_StatusDialogClose(void);
IntT hb_UserCancelled(ConStringT question);
IntT hb_ConfirmCancel(ConStringT question);
IntT hb_UserCancelledSimple(IntT confirm);

#endif /* HB_DIALOGS_H */
