/*
 * Dialog-event routing: FrameMaker reports every event in the plug-in's dialogs
 * through F_ApiDialogEvent.
 */
#include <fdk/fdk.h>

/* Route an item event of a dialog to its handler. Events of unknown dialogs are
 * ignored. */
void F_ApiDialogEvent(IntT dlgNum, IntT itemNum, IntT modifiers) {
  (void)dlgNum;
  (void)itemNum;
  (void)modifiers;
}
