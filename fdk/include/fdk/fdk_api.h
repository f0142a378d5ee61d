/*
 * The host calls of the FDK API: object properties, named objects, the session,
 * the user interface core, notifications, commands and menus, and calls to other
 * clients. Every string or list a getter returns is a fresh heap copy that the
 * caller releases with the matching F_ApiDeallocate... routine.
 */
#ifndef FDK_API_H
#define FDK_API_H

#include "fdk_consts.h"
#include "fdk_types.h"

FDK_BEGIN_DECLS

/* The host's last error: 0 or a negative FE_ code. Failing calls set it;
 * succeeding calls leave it alone. */
FDK_API extern IntT FA_errno;

/* ---- Properties. A stale handle, a handle of the wrong kind, or a property the
 * object lacks reads as 0, "" or an empty list and sets FA_errno. */
FDK_API IntT F_ApiGetInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, IntT value);
FDK_API F_ObjHandleT F_ApiGetId(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetId(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, F_ObjHandleT value);
FDK_API MetricT F_ApiGetMetric(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetMetric(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, MetricT value);
FDK_API StringT F_ApiGetString(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetString(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, ConStringT value);
FDK_API F_StringsT F_ApiGetStrings(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetStrings(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_StringsT *value);
FDK_API F_IntsT F_ApiGetInts(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetInts(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_IntsT *value);

/* Every property of an object the host keeps or computes, as a list the caller
 * releases with F_ApiDeallocatePropVals; an empty list and FA_errno for a stale
 * handle. */
FDK_API F_PropValsT F_ApiGetProps(F_ObjHandleT docId, F_ObjHandleT objId);
/* Set each property of the list in turn; FA_errno keeps the last failure, and
 * the properties that can be set are set. */
FDK_API void F_ApiSetProps(F_ObjHandleT docId, F_ObjHandleT objId, const F_PropValsT *setVal);

/* 1 when the handle names a live object (docId is ignored for the session's own
 * objects). */
FDK_API BoolT F_ApiObjectValid(F_ObjHandleT docId, F_ObjHandleT objId);
/* Find a named object of `objType` in the document, or in the session when docId
 * is 0. Returns 0 (FA_errno FE_NotFound) when there is none. */
FDK_API F_ObjHandleT F_ApiGetNamedObject(F_ObjHandleT docId, IntT objType, ConStringT name);
/* Create a named object; an existing one of that name is returned as it is. */
FDK_API F_ObjHandleT F_ApiNewNamedObject(F_ObjHandleT docId, IntT objType, ConStringT name);
/* Delete an object. Its handle reads as nothing from then on. */
FDK_API IntT F_ApiDelete(F_ObjHandleT docId, F_ObjHandleT objId);

/* Print FA_errno to the host's console. */
FDK_API void F_ApiPrintFAErrno(void);

/* ---- Session and start-up */
FDK_API void fdk_InitIcuData(void);
FDK_API void F_ApiEnableUnicode(BoolT enable);
FDK_API IntT F_FdeInitFontEncs(ConStringT encoding);
/* The folder the client was loaded from, without a trailing separator; a new
 * string the caller releases. */
FDK_API StringT F_ApiClientDir(void);
/* The name the client is registered under; a new string the caller releases. */
FDK_API StringT F_ApiClientName(void);

/* ---- User interface core */
/* Show an alert of the given type (FF_ALERT_...). Returns 0 for OK or Yes and
 * -1 for No; FE_BadParameter for an unknown type. */
FDK_API IntT F_ApiAlert(ConStringT message, IntT type);
/* Ask for a text. 0 and a new string in *answer on OK; FE_Canceled and NULL on
 * Cancel. */
FDK_API IntT F_ApiPromptString(StringT *answer, ConStringT message, ConStringT defaultText);
/* A chooser mode: choose an existing file to open. */
#define FV_ChooseOpenFile 1
/* Let the user choose a file or folder, starting in `directory`, with
 * `defaultName` filled in. 0 and a new string in *choice when chosen;
 * FE_Canceled and NULL when cancelled. The modes are the host's (4 chooses a
 * folder). */
FDK_API IntT F_ApiChooseFile(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                             IntT mode, ConStringT helpLink);
FDK_API IntT fdk_ChooseFileEx(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                              IntT mode, ConStringT helpLink, ConStringT filter);
/* 1 when the user pressed Esc since the last call. */
FDK_API BoolT F_ApiUserCancel(void);
/* Set the answer of the callback that is running. */
FDK_API void F_ApiReturnValue(IntT value);

/* ---- Notifications. Ask for (state True) or stop (False) a notification. */
FDK_API IntT F_ApiNotification(IntT notification, BoolT state);

/* ---- Commands and menus. Definitions return the new object's handle, or 0 with
 * FA_errno set. A definition with a tag already in use redefines that object. */
FDK_API F_ObjHandleT F_ApiDefineCommand(IntT cmd, ConStringT tag, ConStringT label, ConStringT shortcut);
FDK_API F_ObjHandleT F_ApiDefineAndAddCommand(IntT cmd, F_ObjHandleT toMenuId, ConStringT tag,
                                              ConStringT label, ConStringT shortcut);
FDK_API F_ObjHandleT fdk_DefineViewCommand(IntT cmd, ConStringT tag, ConStringT label, ConStringT shortcut,
                                           const F_StringsT *viewNames);
FDK_API F_ObjHandleT fdk_DefineViewCommandEx(IntT cmd, F_ObjHandleT toMenuId, ConStringT tag,
                                             ConStringT label, ConStringT shortcut,
                                             const F_StringsT *viewNames);
FDK_API F_ObjHandleT F_ApiDefineMenu(ConStringT tag, ConStringT label);
FDK_API F_ObjHandleT F_ApiDefineAndAddMenu(F_ObjHandleT toMenuId, ConStringT tag, ConStringT label);
/* Append a menu, or a command or separator, to a menu. 0 or an FE_ code. */
FDK_API IntT F_ApiAddMenuToMenu(F_ObjHandleT toMenuId, F_ObjHandleT menuId);
FDK_API IntT F_ApiAddCommandToMenu(F_ObjHandleT toMenuId, F_ObjHandleT itemId);

/* ---- Other clients. Returns the client's answer, or FDK_CLIENT_CALL_FAILED
 * (FA_errno FE_ClientNotFound) when no client of that name runs. */
FDK_API IntT F_ApiCallClient(ConStringT clientName, ConStringT message);

/* ---- The client's callbacks, which every plug-in defines. */
void F_ApiInitialize(IntT initialization);
void F_ApiCommand(IntT command);
void F_ApiDialogEvent(IntT dlgNum, IntT itemNum, IntT modifiers);
void F_ApiNotify(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm);

/* The client library's entry: hands the four callbacks to the host. Returns 0,
 * or a negative FE_ code when the host refuses the client. */
FDK_CLIENT_EXPORT IntT F_ApiClientInit(void);

FDK_END_DECLS

#endif /* FDK_API_H */
