// The debug log lives for the session: tests that start one drop it afterwards,
// so the next test starts with the log off.
#pragma once

#include "hb_debuglog.h"
#include "hb_lists.h"

// Free the log's name, path and lists and switch it off.
inline void dropDebugLog() {
  F_ApiDeallocateString(&hb_gDebugLog.name);
  F_ApiDeallocateString(&hb_gDebugLog.path);
  hb_UIntsFree(&hb_gDebugLog.documents);
  hb_UIntsFree(&hb_gDebugLog.objects);
  hb_UIntsFree(&hb_gDebugLog.uniqueIds);
  hb_StringsFree(&hb_gDebugLog.events);
  hb_StringsFree(&hb_gDebugLog.tags);
  hb_gDebugLog.setUp = 0;
  hb_gDebugLog.mode = 0;
}
