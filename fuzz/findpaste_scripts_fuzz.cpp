// Fuzz target of the find/paste scripts: each input is the scripts document the
// plug-in reads (Launch Find/Replacer, command 47), run on a small structured
// chapter. The user chooses the first, second and third script offered in turn;
// each run ends with its total, or with the reason nothing ran. The plug-in never
// writes the scripts document, and the chapter it pasted into saves and opens
// again with the same element tree.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_findpaste.h"
#include "bk_settings.h"
#include "fuzz_run.h"
#include "hb_dialogs.h"
#include "hb_strings.h"

namespace {

const char kScripts[] = "C:\\Plugins\\HB_BrambleKit_Scripts.fm";
const char kChapter[] = "C:\\Docs\\chapter.fm";
const char kSaved[] = "C:\\Docs\\saved.fm";

// The chapter the scripts run on: text, an emphasis, a section and a table.
std::string chapter;

F_ObjHandleT open(const char *path) {
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  F_ObjHandleT doc = F_ApiOpen(path, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  return doc;
}

// Queue the user's choice of the n-th script offered (from 1), then OK.
void choose(int n) {
  using Action = fdk::host::DialogAction;
  for (auto [kind, item] :
       {std::pair{Action::Select, HB_DDOWN_CHOICES}, std::pair{Action::Click, HB_DDOWN_OK}}) {
    Action action;
    action.kind = kind;
    action.item = item;
    action.value = n;
    fdk::host::dialogAction("hb_Dialog_DDown", action);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::ifstream in(HB_FIXTURES_DIR "/text.fm", std::ios::binary);
  chapter.assign(std::istreambuf_iterator<char>(in), {});
  if (chapter.empty()) hbfuzz::finding("cannot read the chapter fixture text.fm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  if (F_ApiClientInit() != 0) hbfuzz::finding("the plug-in did not register");
  hbfuzz::writeFile(kScripts, data, size);
  hbfuzz::writeFile(kChapter, reinterpret_cast<const uint8_t *>(chapter.data()), chapter.size());
  hb_StrSet(&gScriptsDocPath, kScripts);
  F_ObjHandleT doc = open(kChapter);
  if (!doc) hbfuzz::finding("the chapter does not open");

  for (int n = 1; n <= 3; ++n) {
    F_ApiSetId(0, 0, FP_ActiveDoc, doc);
    choose(n);
    LaunchFindReplacer();
    // Each run ends by telling the user something, or in silence when the
    // choice offered nothing to choose.
    if (fdk::host::pendingAnswers() > 0) break;
  }

  if (hbfuzz::readFile(kScripts) != std::string(reinterpret_cast<const char *>(data), size))
    hbfuzz::finding("the scripts document was written");
  std::string tree = fdk::host::elementTree(doc);
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  F_ObjHandleT saved = F_ApiSave(doc, kSaved, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  if (saved != doc) hbfuzz::finding("the chapter pasted into does not save");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  F_ObjHandleT again = open(kSaved);
  if (!again) hbfuzz::finding("the chapter pasted into does not open again");
  if (fdk::host::elementTree(again) != tree) hbfuzz::finding("the chapter pasted into reads as another tree");
  return 0;
}
