/*
 * Notification handling: FrameMaker reports the events the plug-in asked for at
 * start-up through F_ApiNotify. A notification whose handling is not here yet
 * does nothing.
 */
#include <fdk/fdk.h>

#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "bk_window.h"

/* Store the script histories in the settings document at the end of the
 * session. Without the document they are not stored, silently. */
static void writeBackScriptHistories(void) {
  if (!OpenSettingsDoc()) return;
  WriteScriptHistories();
  CloseSettingsDoc(1);
}

/* Handle one notification. The document is the notification's, or the active
 * document when it names none. */
void F_ApiNotify(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm) {
  (void)sparm;
  (void)iparm;
  F_ObjHandleT doc = docId ? docId : F_ApiGetId(0, 0, FP_ActiveDoc);
  switch (notification) {
    case FA_Note_PostOpenDoc:
      if (gReconfigureOnOpen == 1) ReconfigureWindow(doc);
      break;
    case FA_Note_PostOpenXML:
      // XML brings table titles back above their tables; the setting puts them back.
      if (gFixTableTitlesOnXml) FixTableTitlePositions(doc);
      break;
    case FA_Note_PreQuitSession:
      writeBackScriptHistories();
      break;
    default:
      break;
  }
}
