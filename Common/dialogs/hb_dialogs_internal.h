/*
 * Dialog helpers shared inside the library's dialog routines; not part of the
 * library's interface: callers use hb_dialogs.h.
 */
#ifndef HB_DIALOGS_INTERNAL_H
#define HB_DIALOGS_INTERNAL_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Show `message`, translated through a toolkit table argument, as a warning
 * with one button. */
void hb_DlgWarn(ConStringT message, ConStringT table);

/* Open a dialog resource; when it cannot be opened show HB_DIALOG_BOX_ERROR
 * and return 0. */
F_ObjHandleT hb_DlgOpenOrWarn(ConStringT resource);

/* Set the dialog's title to `title` translated forward through a toolkit table
 * argument; nothing for the title "*". */
void hb_DlgSetTitle(F_ObjHandleT dialog, ConStringT title, ConStringT table);

/* Return true once hb_DlgToolkitInit has set up the toolkit state. */
bool hb_DlgToolkitReady(void);

/* Return true when the item exists and is a list (kind FO_DlgScrollList). */
bool hb_DlgIsList(F_ObjHandleT dialog, IntT item);

#endif /* HB_DIALOGS_INTERNAL_H */
