/*
 * The plug-in's commands: their definitions at start-up (number, tag, label,
 * shortcut), the menus they are placed in, and the dispatch of a chosen command
 * to its operation.
 */
#ifndef BK_COMMANDS_H
#define BK_COMMANDS_H

#include <fdk/fdk.h>

/* Define every command in its fixed order. Shortcuts marked in the table come
 * from the additional-settings lines ("CMD_SHORTCUT_" + key); NULL or an empty
 * list gives those commands no shortcut. */
void DefineCommands(const F_StringsT *settingsLines);
/* The command defined for a number at the last start-up, or 0. */
F_ObjHandleT CommandId(IntT number);
/* Build the plug-in's menus and place the commands in FrameMaker's menu bars and
 * context menus. */
void BuildMenus(void);

/* Operations that live in the dispatcher. */
void CloseAllFiles(void);
void ReportIds(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT graphic);

#endif /* BK_COMMANDS_H */
