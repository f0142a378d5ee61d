// The state of one host run: the object store and property table, the session,
// the loaded client, the scripted user, stand-in clients and the console. There is
// one run per process; every FDK call works on it.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk/fdk_client.h>
#include <fdk_host/host.h>

#include "store.h"

namespace fdk::model {

// A command, menu or separator: the session's menu items.
class MenuItem : public Object {
 public:
  using Object::Object;
  std::string label;
  int enabledWhen = 0;
};

class Command : public MenuItem {
 public:
  using MenuItem::MenuItem;
  int number = 0;
  std::string shortcut;
  std::vector<std::string> views;
  int32_t fcode = -1;  // the host function it runs (FP_Fcode); -1: none
};

class Menu : public MenuItem {
 public:
  using MenuItem::MenuItem;
  std::vector<F_ObjHandleT> items;
  bool builtIn = false;  // one of FrameMaker's own menus
};

// A scripted alert answer: 0 or -1 for any alert, or a button it must have.
struct AlertAnswer {
  int answer = 0;
  std::optional<fdk::host::AlertButton> button;
  int line = 0;
};

// A scripted Esc press: found by the poll-th F_ApiUserCancel counted from the
// poll after the press before it was found (or from its arrival when none waits).
struct EscPress {
  int poll = 1;
  int line = 0;
};

// A scripted text for a prompt or file chooser, or Cancel (nullopt).
struct TextAnswer {
  std::optional<std::string> text;
  int line = 0;
};

struct StandInClient {
  int defaultAnswer = 0;
  std::deque<int> answers;
  std::vector<std::string> messages;
  // Pathloom: the paths ParseXPath compiled, numbered from 1.
  std::vector<std::string> expressions;
  // A client with work of its own (the Structure Generator): it answers each
  // message unless the script queued an answer, and keeps what earlier
  // messages told it.
  int (*behaviour)(StandInClient &, const std::string &) = nullptr;
  std::map<std::string, std::string> values;
};

// Properties of characters (FP_CharTag, FP_TextColor, FP_InCond, ...), by
// number; only those set are kept.
using CharProps = std::map<int, Value>;
// A run of characters that share their properties. A text keeps its runs in
// order; characters past the last run have no property set.
struct CharRun {
  int32_t length = 0;
  CharProps props;
  bool operator==(const CharRun &) const = default;
};
using CharRuns = std::vector<CharRun>;

// A piece of copied structure: an element (tag, attributes, stored properties,
// children) or untagged text (empty tag). Pasting makes new objects from it.
struct ClipNode {
  std::string tag;
  int elementType = 1;
  bool textRange = false;
  std::string text;
  CharRuns chars;  // the properties of the text's characters
  // A marker, cross-reference or variable element: what its object holds
  // (a marker's text and type name; a cross-reference's source text, format
  // name and file; a variable's format name).
  std::vector<std::string> textObject;
  std::vector<std::pair<std::string, std::vector<std::string>>> attributes;
  std::vector<std::pair<int, Value>> stored;
  std::vector<ClipNode> children;
  // Unstructured text: the tables anchored in it (each a table element), and
  // for such a table where it stands in the copied text.
  std::vector<ClipNode> tables;
  int32_t at = 0;
};

struct State {
  State();
  // A state over a property table built before: the table is the same for
  // every session, and building it is most of what a reset costs.
  explicit State(PropTable &&table) : props(std::move(table)) {}

  Store store;
  PropTable props;
  Object session{0, FO_Session};

  // Session
  int versionMajor = 17;
  int versionMinor = 0;
  std::string title = "Adobe FrameMaker";
  int screenWidth = 1920;
  int screenHeight = 1080;  // no property of its own: the height a maximized window takes
  bool unicode = false;
  std::string fontEncoding;
  std::string clientDir = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
  std::string clientName = "HB_BrambleKit";
  std::map<std::string, std::string> env;  // keys upper-cased
  std::optional<std::time_t> clock;
  std::time_t clockStep = 0;  // seconds a frozen clock moves on after each reading by the client
  std::string fileRoot;

  // The client and the answers of the callbacks that are running (innermost last).
  std::optional<FdkClientCallbacksT> client;
  std::vector<int> returnValues;

  std::array<bool, FA_Note_Num> requested{};

  // Session-level named objects, by kind then name; the menu items in the order
  // the host got to know them.
  std::map<std::pair<int, std::string>, F_ObjHandleT> named;
  std::vector<F_ObjHandleT> menuItemOrder;

  // The scripted user: answers with the script lines that gave them.
  std::deque<AlertAnswer> alertAnswers;
  std::deque<TextAnswer> promptAnswers;
  std::deque<EscPress> escPresses;
  std::vector<std::string> errors;
  std::vector<fdk::host::ScriptFault> scriptFaults;

  std::map<std::string, StandInClient> clients;
  std::string console;

  // Files: folders whose listing is refused (lower-case path texts), the bytes
  // channels may still move before they fail (negative: never), and the failure
  // saves are made to meet.
  std::set<std::string> deniedListings;
  long channelBytesLeft = -1;
  // The bytes file copies may still write before they fail (negative: never),
  // and the reason the latest Windows call failed (GetLastError).
  long copyBytesLeft = -1;
  uint32_t lastError = 0;
  int saveFailure = 0;         // an errno value every save fails with (0: none)
  int savesBeforeFailure = 0;  // the saves that still write before saveFailure applies
  // Whether the next save's or copy's temporary file goes before its rename,
  // as something that does not know the holds on such files would take it.
  bool sweepNextSaveTemp = false;
  // The temporary files killed saves left, as the first save into each folder
  // found them: by the folder's host path, then by the start of their names
  // (files.cpp). A folder listed once is not listed again in the session.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> leftovers;
  // The FE_ code the next open that reads a file fails with, by lower-case path text.
  std::map<std::string, int> openFailures;
  std::deque<TextAnswer> chooserAnswers;

  // Open documents and books in FrameMaker's order, and the active ones.
  std::vector<F_ObjHandleT> openDocs, openBooks;
  F_ObjHandleT activeDoc = 0, activeBook = 0;
  // Documents and books whose close a test made fail (fdk::host::refuseClose).
  std::set<F_ObjHandleT> refusedCloses;
  // The integer parameters of the latest F_ApiOpen (number, value), for tests.
  std::vector<std::pair<int, int>> lastOpenParams;
  // Why the latest F_ApiOpen failed, as its open-failed line says it after the
  // file's path ("no such file"); "" after one that opened.
  std::string lastOpenFailure;
  std::vector<std::pair<int, std::string>> lastSaveParams;
  std::string lastSaveName;  // the file name the latest F_ApiSave was given
  // The integer parameters of the latest F_ApiImport (number, value), for tests.
  std::vector<std::pair<int, int>> lastImportParams;
  std::string fmHome = "C:\\Program Files\\Adobe\\FrameMaker";
  // Calls of the host's own operations that the model only records.
  std::vector<std::string> fcodes;

  // Programs: started for real only when the run allows it.
  bool runProcesses = false;
  int programExitStatus = 0;  // what a program that is only recorded answers
  std::vector<std::string> processStarts;
  // The programs documents open with, by lower-case extension (".png").
  std::map<std::string, std::string> associations;
  unsigned int randState = 1;
  // Dialogs: where resources are read from, the open ones, and the user's
  // actions queued for modal dialogs (resource name, action).
  std::string resourceDir;
  std::vector<F_ObjHandleT> openDialogs;
  std::deque<std::pair<std::string, fdk::host::DialogAction>> dialogActions;
  bool noteShownTexts = false;      // record what each dialog shows when it is shown
  bool noteDisplayWrites = false;   // record each write of an element's Structure View display
  bool noteTextSelections = false;  // record each text selection the client makes
  // Bumped by every change of element structure or text (docs.h).
  uint64_t structureGeneration = 1;
  // The clipboard of text and structure, and the depth of open batches of edits.
  std::vector<ClipNode> clipboard;
  int batchDepth = 0;
  int clipboardCopyFailure = 0;  // an FE_ code every copy and cut fails with (0: none)
  int elementDeleteFailure = 0;  // an FE_ code every F_ApiDelete of an element fails with (0: none)
};

State &state();
// Throw away the run and start a fresh one. Handles keep counting, unless
// `reuseHandles` starts them from the first serial again.
void resetState(bool reuseHandles = false);

// Store FE code in FA_errno and return `result`.
template <class T>
T fail(int code, T result) {
  FA_errno = code;
  return result;
}

inline void setErrno(int code) { FA_errno = code; }

// A new FDK string list holding copies of the texts (no array for none); empty,
// with FA_errno FE_NoMemory, when memory runs out. And the texts of a list.
F_StringsT toStrings(const std::vector<std::string> &texts);
std::vector<std::string> fromStrings(const F_StringsT *list);

// The object a handle names: the session for 0, else the live object or nullptr.
Object *resolve(F_ObjHandleT objId);

// Register the properties of each area with the table (called once per State).
void registerSessionProperties(PropTable &table);
void registerMenuProperties(PropTable &table);
void registerDocumentProperties(PropTable &table);
void registerDialogProperties(PropTable &table);
// Close a dialog (F_ApiClose); false when the handle is no dialog.
bool closeDialog(F_ObjHandleT dialog);
// Create FrameMaker's own menus in a fresh session.
void createBuiltInMenus(State &s);

// The kit's counters (kit.cpp).
long liveAllocations();
void failAllocationsAfter(long n);
void consoleWrite(ChannelT *channel, const std::string &text);

}  // namespace fdk::model
