// A plug-in of the host's own end-to-end tests, loaded by bramble-host in place of
// a deliverable: it asks for every notification and answers -10001 to those that
// another client's message "cancel N M ..." names ("cancel" alone: none), so a
// script can play each user action with and without a cancelling answer. The
// message "no-attribute-dialog" sets the active document's property 1491 to 0.
// After a mouse command in a book it writes the selected components to the
// console, so a test can see what the user selected.
#include <cstdlib>
#include <cstring>
#include <set>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>

namespace {
std::set<int> cancelled;
}  // namespace

// Ask for every notification the host has.
void F_ApiInitialize(IntT) {
  for (int n = 1; n < FA_Note_Num; ++n) F_ApiNotification(n, True);
}

// Have no commands.
void F_ApiCommand(IntT) {}

// Have no dialogs.
void F_ApiDialogEvent(IntT, IntT, IntT) {}

// Take the numbers to cancel from a client call; cancel those notifications.
void F_ApiNotify(IntT notification, F_ObjHandleT docId, StringT sparm, IntT) {
  // As a plug-in that keeps FrameMaker's attribute dialog from opening for new elements.
  if (notification == FA_Note_ClientCall && sparm && std::strcmp(sparm, "no-attribute-dialog") == 0) {
    F_ApiSetInt(0, F_ApiGetId(0, 0, FP_ActiveDoc), FP_NewElemAttrEditing, 0);
    return;
  }
  if (notification == FA_Note_ClientCall && sparm && std::strncmp(sparm, "cancel", 6) == 0) {
    cancelled.clear();
    for (const char *p = sparm + 6; *p;) {
      char *end = nullptr;
      long n = std::strtol(p, &end, 10);
      if (end == p) break;
      cancelled.insert(static_cast<int>(n));
      p = end;
    }
    return;
  }
  if (notification == FA_Note_PostMouseCommand && FO_KindOf(docId) == FO_Book) {
    for (F_ObjHandleT c = F_ApiGetId(docId, docId, FP_FirstComponentInBook); c;
         c = F_ApiGetId(docId, c, FP_NextComponentInBookOrder)) {
      if (!F_ApiGetInt(docId, c, FP_ComponentIsSelected)) continue;
      StringT name = F_ApiGetString(docId, c, FP_Name);
      F_Printf(nullptr, "selected %s\n", name ? name : "");
      F_Free(name);
    }
  }
  if (cancelled.count(notification)) F_ApiReturnValue(FR_CancelOperation);
}
