/*
 * The variables that hold the plug-in's dialogs while they are open (see
 * bk_dialogs.h); the tools' openers set them, the shell's routing reads them.
 */
#include "bk_dialogs.h"

F_ObjHandleT gAttrSettingsDlg = 0;
F_ObjHandleT gGeneralSettingsDlg = 0;
F_ObjHandleT gProcessBookDlg = 0;
F_ObjHandleT gEditorDlg = 0;
F_ObjHandleT gAutoInsertDlg = 0;
F_ObjHandleT gFileManagerDlg = 0;
F_ObjHandleT gModelessEditorDlg = 0;
F_ObjHandleT gModelessOptionsDlg = 0;
IntT gModelessX = -1000;  // no place remembered yet
IntT gModelessY = -1000;
