/*
 * Dialogs: dialog resources opened by name, their items by number, and showing
 * them modally or modelessly under a dialog number that comes back with every
 * event (F_ApiDialogEvent). F_ApiClose closes a dialog.
 */
#ifndef FDK_DIALOGS_H
#define FDK_DIALOGS_H

#include "fdk_props.h"
#include "fdk_types.h"

FDK_BEGIN_DECLS

/* Item kinds: the top byte of an item's handle. */
enum {
  FO_DlgButton = 45,      /* a push button: an event closes the dialog */
  FO_DlgCheckBox = 46,    /* state 0 or 1 */
  FO_DlgRadioButton = 47, /* state 0 or 1, exclusive within its group */
  FO_DlgBox = 48,         /* a frame or picture: no value */
  FO_DlgScrollList = 49,  /* a scroll list or pop-up menu: labels, state the selected index */
  FO_DlgTextBox = 50,     /* an editable text */
  FO_DlgLabel = 51,       /* a fixed text */
  FO_DlgTriBox = 52,      /* a three-state check box: state 0, 1 or 2 */
  FO_DlgTitledList = 53   /* a list whose first label is its heading */
};

/* Item and dialog properties (FP_Dlg...) are in fdk_props.h. */

/* An item number of events: the dialog's close box. */
#define FV_DlgCloseBox (-1)

/* Open a dialog resource by name (without regard to case): a new dialog, or 0
 * with FA_errno FE_NotFound. `kind` must be FO_DialogResource. */
FDK_API F_ObjHandleT F_ApiOpenResource(IntT kind, ConStringT name);
/* The handle of item `itemNum` (from 0) of a dialog, or 0. */
FDK_API F_ObjHandleT F_ApiDialogItemId(F_ObjHandleT dialogId, IntT itemNum);
/* Show a dialog and return when it has closed; its items stay readable until
 * F_ApiClose. 0, or an FE_ code. */
FDK_API IntT F_ApiModalDialog(IntT dlgNum, F_ObjHandleT dialogId);
/* Show a dialog and return at once. 0, or an FE_ code. */
FDK_API IntT F_ApiModelessDialog(IntT dlgNum, F_ObjHandleT dialogId);

FDK_END_DECLS

#endif /* FDK_DIALOGS_H */
