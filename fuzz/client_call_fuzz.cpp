// Fuzz target of the client-call protocol: each input is a list of messages,
// one a line (at most 32), that another client sends the started plug-in in
// turn, through notification 13, as the protocol's tests do. The session holds
// a book of two open documents, one with tables and one with attributes, so the
// table fixes, the attribute editor and Process Book all have something to work on.
// In a message, $A and $E stand for the ids of the two documents, $B for the
// book's, $T for a table element's and $X for an element of the editor's
// document: ids a peer would send, which the fuzzer cannot guess.
//
// Every answer must be one of the protocol's codes. The editor's dialog gets no
// user action: the host closes it, as a user who closes it at once would.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_autopop.h"
#include "bk_clientcall.h"
#include "bk_dialogs.h"
#include "bk_modeless.h"
#include "bk_processbook.h"
#include "bk_settings.h"
#include "fuzz_run.h"
#include "hb_elements.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"

namespace {

constexpr size_t kMaxMessages = 32;

struct Files {
  std::string tables, editor, settingsText;
};
const Files &files() {
  static const Files f{hbfuzz::sourceFile(HB_FIXTURES_DIR "/tablefix.fm"),
                       hbfuzz::sourceFile(HB_FIXTURES_DIR "/attreditor.fm"),
                       hbfuzz::sourceFile(HB_RESOURCES_DIR "/HB_BrambleKit_Settings.txt")};
  return f;
}

// Put what the plug-in keeps from one session to the next back to what a
// fresh start finds: handles of the session before name nothing now.
void forgetLastSession() {
  for (F_ObjHandleT *dialog : {&gAttrSettingsDlg, &gGeneralSettingsDlg, &gProcessBookDlg, &gEditorDlg,
                               &gAutoInsertDlg, &gFileManagerDlg, &gModelessEditorDlg, &gModelessOptionsDlg})
    *dialog = 0;
  gSettingsDoc = gProcessBookBook = gModelessDoc = gModelessElem = 0;
  gSettingsDocIsUsers = 0;
  ProcessBookParmsT &p = gProcessBookParms;
  hb_StringsFree(&p.showConditions);
  hb_StringsFree(&p.hideConditions);
  hb_StrFree(&p.preScript);
  hb_StrFree(&p.postScript);
  hb_StrFree(&p.conversionTable);
  p = ProcessBookParmsT{};
  gCustomEditorEnabled = 0;  // without the settings document nothing else sets it
  gBookBlockWarned = 0;
  hb_gAbort = 0;
  hb_gDialogConfirmed = 0;
}

// Replace each placeholder by its id.
std::string withIds(std::string message, const std::vector<std::pair<std::string, F_ObjHandleT>> &ids) {
  for (const auto &[name, id] : ids)
    for (size_t at = message.find(name); at != std::string::npos; at = message.find(name, at))
      message.replace(at, name.size(), std::to_string(id));
  return message;
}

bool isAnswer(int answer) {
  switch (answer) {
    case 0:
    case 1:
    case CALL_ERR_UNKNOWN_COMMAND:
    case CALL_ERR_TOKEN_COUNT:
    case CALL_ERR_NO_DOCUMENT:
    case CALL_ERR_NO_ELEMENT:
    case CALL_ERR_UNKNOWN_PARM:
    case CALL_ERR_BAD_VALUE:
    case CALL_ERR_FILES_CLOSED:
    case CALL_ERR_FILE_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  files();
  hb_XPathInit(0, 0, 0);  // its one-time work done before the first input, as before every other
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  forgetLastSession();
  fdk::host::setClientDir("C:\\Plugins");
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  // The settings text in the plug-in's folder, as delivered. The settings
  // document is left out, as in the protocol's tests: start-up then keeps its
  // built-in values, and each input costs a third less.
  hbfuzz::writeFile("C:\\Plugins\\HB_BrambleKit.ini", "SETTINGS_LOCATION=INSTALL\n");
  hbfuzz::writeFile("C:\\Plugins\\HB_BrambleKit_Settings.txt", files().settingsText);
  hbfuzz::writeFile("C:\\Docs\\a.fm", files().tables);
  hbfuzz::writeFile("C:\\Docs\\ed.fm", files().editor);
  hbfuzz::writeFile("C:\\Docs\\manual.book",
                    "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/>"
                    "<component type=\"file\" path=\"ed.fm\"/></fm-book>");
  if (F_ApiClientInit() != 0) hbfuzz::finding("the plug-in did not register");
  fdk::host::initialize(FA_Init_First);

  F_ObjHandleT a = hbfuzz::openFile("C:\\Docs\\a.fm"), ed = hbfuzz::openFile("C:\\Docs\\ed.fm"),
               book = hbfuzz::openFile("C:\\Docs\\manual.book");
  F_ObjHandleT table = F_ApiGetId(0, a, FP_FirstTblInDoc);
  F_ObjHandleT topic = F_ApiGetId(0, hb_GetRootElement(ed, "", 0), FP_FirstChildElement);
  const std::vector<std::pair<std::string, F_ObjHandleT>> ids = {
      {"$A", a}, {"$E", ed}, {"$B", book}, {"$T", F_ApiGetId(a, table, FP_Element)}, {"$X", topic}};

  std::string_view text(reinterpret_cast<const char *>(data), size);
  for (size_t start = 0, count = 0; start <= text.size() && count < kMaxMessages; ++count) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string message = withIds(std::string(text.substr(start, end - start)), ids);
    start = end + 1;
    std::optional<int> answer = fdk::host::clientCallToPlugin(message);
    if (!answer) hbfuzz::finding("the plug-in did not ask for client calls");
    if (!isAnswer(*answer)) hbfuzz::finding("\"" + message + "\" answered " + std::to_string(*answer));
  }
  fdk::host::takeErrors();
  return 0;
}
