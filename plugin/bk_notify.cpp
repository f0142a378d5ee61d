/*
 * Notification handling: FrameMaker reports the events the plug-in asked for at
 * start-up through F_ApiNotify.
 */
#include <fdk/fdk.h>

/* Handle one notification. Notifications without a handler do nothing. */
void F_ApiNotify(IntT notification, F_ObjHandleT docId, StringT sparm, IntT iparm) {
  (void)notification;
  (void)docId;
  (void)sparm;
  (void)iparm;
}
