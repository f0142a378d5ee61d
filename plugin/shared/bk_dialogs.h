/*
 * The plug-in's dialogs: the numbers they are shown under and the variables
 * that hold them while they are open, shared by the tools that open them and
 * the shell, whose routing (bk_dialogrouting.cpp) hands every event to the
 * handler of the tool that owns the dialog.
 */
#ifndef BK_DIALOGS_H
#define BK_DIALOGS_H

#include <fdk/fdk.h>

/* The number each dialog is shown under; it comes back with every event. The
 * library's dialogs use HB_DLG_... (hb_dialogs.h). */
typedef enum : IntT {
  BK_DLG_ATTRIBUTE_SETTINGS = 2,  /* "bk_AttributeSettings", modal */
  BK_DLG_GENERAL_SETTINGS = 3,    /* "bk_Dialog_GeneralSettings", modal */
  BK_DLG_PROCESS_BOOK = 4,        /* "bk_Dialog_ProcessBook", modal */
  BK_DLG_EDITOR = 5,              /* "bk_CustomAttrEditor", modal */
  BK_DLG_DELETE_ATTRIBUTE = 6,    /* "bk_DialogDeleteAttrOptions", modal */
  BK_DLG_AUTOINSERT_SETTINGS = 7, /* "bk_AutoInsertSettings", modal */
  BK_DLG_FILE_MANAGER = 8,        /* "bk_RefFileManager", modeless */
  BK_DLG_MODELESS_EDITOR = 9,     /* "bk_CustomAttrEditor_2" (or "_Bigger"), modeless */
  BK_DLG_MODELESS_OPTIONS = 10,   /* "bk_CustomAttrEditor_2_Options", modal */
  BK_DLG_TEST_HELP = 66           /* "TESTHELP": nothing opens it */
} bk_DialogT;

/* The open dialogs, 0 while closed. Their openers set them; the routing hands
 * them to the handlers. */
extern F_ObjHandleT gAttrSettingsDlg;
extern F_ObjHandleT gGeneralSettingsDlg;
extern F_ObjHandleT gProcessBookDlg;
extern F_ObjHandleT gEditorDlg;
extern F_ObjHandleT gAutoInsertDlg;
extern F_ObjHandleT gFileManagerDlg;
extern F_ObjHandleT gModelessEditorDlg;
extern F_ObjHandleT gModelessOptionsDlg;
/* Where the modeless editor was when its close box closed it last. */
extern IntT gModelessX;
extern IntT gModelessY;

#endif /* BK_DIALOGS_H */
