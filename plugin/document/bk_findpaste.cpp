/*
 * Find/paste scripts (see bk_findpaste.h). The scripts document's "Main" flow
 * holds a "FindPasteScripts" element whose "FindPasteScript" children are the
 * scripts, by their "Name"; each child of a script is a step whose first child
 * holds the text to find and whose second child the replacement. The
 * replacement goes through the clipboard, so it keeps its formatting and
 * structure; the clipboard is not put back afterwards.
 */
#include "bk_findpaste.h"

#include <cstdio>

#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_findpaste.h"
#include "hb_lists.h"
#include "hb_strings.h"

#define SCRIPTS_FLOW "Main"
#define SCRIPTS_TAG "FindPasteScripts"
#define SCRIPT_TAG "FindPasteScript"
#define SCRIPT_NAME "Name"

/*
 * Return the non-empty names of the scripts of the scripts document, in order:
 * the "Name" values of the children of its first "FindPasteScripts" element.
 * The caller releases the list with F_ApiDeallocateStrings.
 */
static F_StringsT scriptNames(F_ObjHandleT scripts) {
  F_StringsT names{0, nullptr};
  F_ObjHandleT holder = hb_FindElement(scripts, 0, SCRIPTS_TAG, "*", "*", SCRIPTS_FLOW);
  for (F_ObjHandleT child = holder ? F_ApiGetId(scripts, holder, FP_FirstChildElement) : 0; child;
       child = F_ApiGetId(scripts, child, FP_NextSiblingElement)) {
    StringT name = nullptr;
    hb_GetAttributeValue(scripts, child, SCRIPT_NAME, &name);
    if (!hb_StrIsEmpty(name)) hb_StringsAppend(&names, name);
    hb_StrFree(&name);
  }
  return names;
}

/*
 * Run one step of a script on the target: copy the step's replacement (the
 * contents of its second child) from the scripts document and paste it over
 * every occurrence of the text of its first child. Returns the number of
 * pastes; 0 for a step without a replacement, and when the copy fails, so the
 * clipboard of an earlier step or of the user is never pasted in its place.
 */
static IntT runStep(F_ObjHandleT target, F_ObjHandleT scripts, F_ObjHandleT step) {
  F_ObjHandleT find = F_ApiGetId(scripts, step, FP_FirstChildElement);
  F_ObjHandleT replacement = find ? F_ApiGetId(scripts, find, FP_NextSiblingElement) : 0;
  if (!replacement) return 0;
  StringT text = hb_GetElementText(scripts, find, 0, 0, 1, 0);
  IntT pasted = 0;
  hb_SelectElementRange(scripts, replacement, hb_SELECT_CONTENTS);
  FA_errno = FE_Success;
  if (F_ApiCopy(scripts, 0) == FE_Success && FA_errno == FE_Success)
    pasted = hb_FindAndPaste(target, text, 1);
  hb_StrFree(&text);
  return pasted;
}

/*
 * Run every step of a script element of the scripts document on the target
 * document, in order. Returns the total number of successful pastes; a step
 * without a replacement, or whose text does not occur, adds 0.
 */
IntT RunFindPasteScript(F_ObjHandleT target, F_ObjHandleT scripts, F_ObjHandleT script) {
  IntT total = 0;
  for (F_ObjHandleT step = F_ApiGetId(scripts, script, FP_FirstChildElement); step;
       step = F_ApiGetId(scripts, step, FP_NextSiblingElement))
    total += runStep(target, scripts, step);
  return total;
}

/*
 * Let the user choose a script of the scripts document by name and run it on
 * the active document, then show how many pastes it made (command 47). Without
 * an active document, when the scripts document cannot be opened or is the
 * active document, the user is told and nothing runs; Cancel in the choice ends
 * it silently. The scripts document stays open.
 */
void LaunchFindReplacer(void) {
  F_ObjHandleT target = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!target) {
    PluginAlert("No active document. Cannot continue");
    return;
  }
  F_ObjHandleT scripts = hb_OpenDocument(gScriptsDocPath, 0, 0, 1, 1, 0, 1);
  if (!scripts) {
    PluginAlert("Could not open the scripts document. Cannot continue");
    return;
  }
  if (scripts == target) {
    PluginAlert("The active document is the scripts document. Cannot continue.");
    return;
  }
  F_ApiSetId(0, 0, FP_ActiveDoc, target);
  F_ApiSetInt(0, target, FP_IsInFront, 1);
  F_StringsT names = scriptNames(scripts);
  IntT chosen = hb_DropDownDialog(HB_DLG_DROP_DOWN, "Find/Paster", "Select the script to run", "*", &names,
                                  HB_DLG_SIZE_NORMAL, "*", 0);
  F_ApiDeallocateStrings(&names);
  if (!chosen) return;
  IntT total = 0;
  F_ObjHandleT script = hb_FindElement(scripts, 0, SCRIPT_TAG, SCRIPT_NAME, hb_gEnteredText, SCRIPTS_FLOW);
  if (script) {
    total = RunFindPasteScript(target, scripts, script);
  } else {
    PluginAlert(
        "Could not find the script element in the scripts file. Make sure you specified a valid script "
        "name.");
  }
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Total successful paste actions: %d", total);
  PluginAlert(hb_gMsgBuf);
}
