/*
 * Commands and menus: defining the plug-in's commands with their shortcuts and
 * views, running host function codes, the element-boundary display, reopening
 * the Structure View window, and adding a menu to the maker's menus.
 */
#ifndef HB_COMMANDS_H
#define HB_COMMANDS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_ObjHandleT hb_DefineCommand(IntT command, F_ObjHandleT menu, StringT tag, ConStringT label,
                              ConStringT shortcut);
IntT hb_RunFcode(IntT code);
#if HB_BUILD_HOST_VERSION >= 14
IntT hb_SetBoundaryDisplay(F_ObjHandleT doc, IntT mode);
#endif
void hb_HideElementBoundaries(F_ObjHandleT doc);
F_ObjHandleT hb_ReopenStructureView(IntT reopenIfClosed);
void hb_AddToMakerMenus(F_ObjHandleT menu, IntT docMenus, IntT bookMenus);

#endif /* HB_COMMANDS_H */
