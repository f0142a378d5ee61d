// Fuzz target of the host's dialog resources: each input is a resource file,
// opened by name as the plug-in opens its dialogs. A refused resource must say
// so (the transcript names the file and line, the run hears of the fault) and
// leave no object behind; a resource that opens must give every item it counts,
// with readable properties, take the user's actions on every item it shows
// (lists chosen from, texts typed, boxes clicked) and close, leaving no dialog.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "fuzz_run.h"

namespace {

// The items a user can reach are acted on: a few actions each, so a long
// resource still runs fast.
void actOnItems(F_ObjHandleT dialog, IntT count) {
  using fdk::host::DialogAction;
  for (IntT i = 0; i < count && i < 64; ++i) {
    F_ObjHandleT item = F_ApiDialogItemId(dialog, i);
    if (!F_ApiGetInt(dialog, item, FP_DlgSensitive) || !F_ApiGetInt(dialog, item, FP_DlgVisible)) continue;
    F_StringsT labels = F_ApiGetStrings(dialog, item, FP_DlgLabels);
    for (IntT entry : {-1, 0, static_cast<IntT>(labels.len) - 1, static_cast<IntT>(labels.len)})
      fdk::host::dialogAction("fuzz", {DialogAction::Select, i, entry, ""});
    F_ApiDeallocateStrings(&labels);
    fdk::host::dialogAction("fuzz", {DialogAction::Type, i, 0, "typed"});
    fdk::host::dialogAction("fuzz", {DialogAction::Set, i, 1, ""});
    fdk::host::dialogAction("fuzz", {DialogAction::DoubleClick, i, 0, ""});
    // A button closes a modal dialog only, so this one stays up.
    fdk::host::dialogAction("fuzz", {DialogAction::Click, i, 0, ""});
  }
}

// Read every property of every item the dialog counts.
void readItems(F_ObjHandleT dialog, IntT count) {
  for (IntT i = 0; i < count; ++i) {
    F_ObjHandleT item = F_ApiDialogItemId(dialog, i);
    if (!item) hbfuzz::finding("item " + std::to_string(i) + " of " + std::to_string(count) + " has no id");
    for (IntT property : {FP_Label, FP_DlgText}) {
      StringT text = F_ApiGetString(dialog, item, property);
      F_ApiDeallocateString(&text);
    }
    F_StringsT labels = F_ApiGetStrings(dialog, item, FP_DlgLabels);
    F_ApiDeallocateStrings(&labels);
    for (IntT property : {FP_DlgState, FP_DlgSensitive, FP_DlgVisible}) F_ApiGetInt(dialog, item, property);
  }
  if (F_ApiDialogItemId(dialog, count)) hbfuzz::finding("an item past the count has an id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  hbfuzz::writeFile("C:\\Resources\\Fuzz.dlg", data, size);
  fdk::host::setResourceDir(fdk::host::hostPath("C:\\Resources"));
  FA_errno = FE_Success;

  F_ObjHandleT dialog = F_ApiOpenResource(FO_DialogResource, "fuzz");
  if (!dialog) {
    if (FA_errno == FE_Success) hbfuzz::finding("a refused resource set no error");
    std::vector<std::string> failed = fdk::host::transcript().details("resource-failed");
    if (failed.size() != 1 || failed[0].rfind("Fuzz.dlg: line ", 0) != 0)
      hbfuzz::finding("a refused resource was not reported with its file and line");
    if (fdk::host::takeErrors().size() != 1) hbfuzz::finding("a refused resource was not a fault of the run");
    if (!fdk::host::openDialogResources().empty()) hbfuzz::finding("a refused resource left a dialog");
    return 0;
  }
  IntT count = F_ApiGetInt(0, dialog, FP_DlgItemCount);
  readItems(dialog, count);
  StringT title = F_ApiGetString(0, dialog, FP_Label);
  F_ApiDeallocateString(&title);
  F_ApiModelessDialog(1, dialog);
  actOnItems(dialog, count);
  readItems(dialog, count);
  F_ApiClose(dialog, 0);
  if (!fdk::host::openDialogResources().empty()) hbfuzz::finding("a closed dialog is still open");
  fdk::host::takeErrors();
  return 0;
}
