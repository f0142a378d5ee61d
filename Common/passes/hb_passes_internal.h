/*
 * What the book passes share among themselves: the status line that names the
 * document at hand, and the test for a stop the user asked for.
 */
#ifndef HB_PASSES_INTERNAL_H
#define HB_PASSES_INTERNAL_H

#include <string>

#include "hb_dialogs.h"
#include "hb_globals.h"
#include "hb_paths.h"
#include "hb_strings.h"

/* Show "Processing:  NAME" (the document's file name) as the status dialog's
 * second line, keeping the other lines. */
inline void hb_PassShowProcessing(F_ObjHandleT doc) {
  StringT path = F_ApiGetString(0, doc, FP_Name);
  StringT name = hb_GetFileName(0, path);
  std::string line = std::string("Processing:  ") + (name ? name : "");
  hb_StatusDialogSetLines("*", line.c_str(), "*", "*");
  hb_StrFree(&name);
  hb_StrFree(&path);
}

/* Return whether the user asked to stop: an abort already set, or Esc
 * confirmed now. */
inline bool hb_PassCancelled() { return hb_gAbort || hb_UserCancelled(nullptr); }

#endif /* HB_PASSES_INTERNAL_H */
