/*
 * Autoinsertion: a newly inserted element is filled with the content of its
 * template, found in the edited document's own flow "HB_AutoInsertions"; and
 * the modal dialog of its two settings (on or off, the tags left alone).
 */
#ifndef BK_AUTOINSERT_H
#define BK_AUTOINSERT_H

#include <fdk/fdk.h>

/* The dialog resource. */
#define BK_AUTOINSERT_SETTINGS_RESOURCE "bk_AutoInsertSettings"

/* The flow that holds the templates. */
#define BK_AUTOINSERT_FLOW "HB_AutoInsertions"

/* The items the plug-in reads, writes or answers. */
enum {
  AI_ENABLED = 2,   /* check box: gAutoInsertEnabled */
  AI_EXCLUDED = 4,  /* list: gAutoInsertExcluded */
  AI_EDIT_LIST = 5, /* button: the list editor on list 4 */
  AI_OK = 6,        /* button (the default) */
  AI_CANCEL = 7     /* button */
};

F_ObjHandleT FindAutoInsertTemplate(F_ObjHandleT doc, ConStringT tag);
IntT ApplyAutoInsertion(F_ObjHandleT doc, F_ObjHandleT element);

void AutoInsertSettingsOpen(void);
void AutoInsertSettingsFill(void);
void AutoInsertSettingsOK(void);
void AutoInsertSettingsCancel(void);

#endif /* BK_AUTOINSERT_H */
