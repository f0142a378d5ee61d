// The host model's own interface, for bramble-host and for tests: configure a
// run (version, environment, clock, folders), drive the loaded client (start-up,
// commands, notifications, client calls), play the user's answers, and read the
// transcript. Plug-in code never includes this header.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fdk/fdk_types.h>

namespace fdk::host {

// ---- The transcript: one line per event, "category: detail", in order.
class Transcript {
 public:
  void record(std::string_view category, std::string_view detail);
  const std::vector<std::string> &lines() const { return lines_; }
  // Lines whose category equals `category`, details only.
  std::vector<std::string> details(std::string_view category) const;
  void clear() { lines_.clear(); }
  // Also write each line to `out` as it is recorded (nullptr: stop). With
  // `keep` false the lines go to `out` only and are not kept: a run's transcript
  // may be larger than the memory there is.
  void echoTo(std::ostream *out, bool keep = true) {
    echo_ = out;
    keep_ = keep || !out;
  }

 private:
  std::vector<std::string> lines_;
  std::ostream *echo_ = nullptr;
  bool keep_ = true;
};

// Escape a text for one transcript line: newline, tab, CR and backslash become
// \n, \t, \r and \\; other control bytes \xNN.
std::string escape(std::string_view text);
// Escape the control bytes of a text as escape() does, its backslashes left as
// they are: for a path or a script line, whose backslashes are its own.
std::string escapeControls(std::string_view text);

Transcript &transcript();

// ---- The run. Reset starts a fresh session: objects, menus, notifications,
// answers and clients are dropped; FrameMaker's own menus are created again.
// Handles handed out before stay stale. The transcript is kept.
void reset();
// Reset as reset() does, and hand out handles from the first serial again, so an
// old handle may name a new object. Only for a driver that keeps no handle from
// one run to the next: the fuzz targets play millions of short runs, more than
// the handles of one process would last.
void resetReusingHandles();

void setHostVersion(int major, int minor);
int hostVersionMajor();
int hostVersionMinor();
void setClientDir(std::string windowsPath);
void setClientName(std::string name);
std::string clientDir();
std::string clientName();
// Environment variables of the run (names compare without regard to case).
void setEnv(std::string name, std::string value);
void unsetEnv(std::string_view name);
std::optional<std::string> env(std::string_view name);
// The clock: a frozen time, or the machine's clock when not set.
void setClock(std::optional<std::time_t> frozen);
// Move a frozen clock on by `seconds` after each reading the client makes, as
// time passes between two readings (0, the default after reset: it stands still).
void setClockStep(std::time_t seconds);
std::time_t now();
// The folder on disk that holds the drive letters of the run's file system.
void setFileRoot(std::string folder);
std::string fileRoot();
// Whether the plug-in asked for Unicode (UTF-8) at start-up.
bool unicodeEnabled();

// ---- The client.
bool hasClient();
int clientRelease();
// Run the client's start-up callback.
void initialize(int code);
// Run a command by number. Returns false when no command of the client has it.
bool runCommand(int number);
// Run a command by tag (the latest definition of that tag wins).
bool runCommandByTag(std::string_view tag);
// Deliver a notification. Returns nullopt when the client did not ask for it,
// else the callback's answer (F_ApiReturnValue, 0 when it set none).
std::optional<int> notify(int notification, F_ObjHandleT doc, std::string_view sparm, int iparm);
// Another client sends the plug-in a message (FA_Note_ClientCall).
std::optional<int> clientCallToPlugin(std::string_view message);
// Deliver a dialog event to the client; returns the callback's answer.
int dialogEvent(int dlgNum, int itemNum, int modifiers);
bool notificationRequested(int notification);
// FrameMaker's name of a notification number ("" when it has none).
std::string notificationName(int notification);

// ---- The scripted user. Each answer may name the script line that gave it
// (`line`, 0 for none), so faults and unused answers can point at it.
// Answer the next alert: 0 (OK/Yes) or -1 (No/Cancel), whatever its buttons.
// Unanswered alerts take their default button.
void answerAlert(int answer);
// Answer the next alert by pressing one of its buttons. An alert that has no
// such button (Yes for a notice with OK only) takes its default button, and the
// answer is a fault of the script (takeScriptFaults).
enum class AlertButton { OK, Yes, No };
void answerAlert(AlertButton button, int line = 0);
// Answer the next prompt with a text, or cancel it (nullopt).
void answerPrompt(std::optional<std::string> answer, int line = 0);
// Answer the next file chooser with a path, or cancel it (nullopt).
void answerChooser(std::optional<std::string> path, int line = 0);
// Press Esc: the next F_ApiUserCancel reports it.
void pressEsc(int line = 0);
// Press Esc so that the poll-th F_ApiUserCancel reports it (1: the next one) and
// the polls before it find nothing. Presses wait in order: a press counts its
// polls from the one after the press before it was reported.
void pressEscAtPoll(int poll, int line = 0);
// Faults of the run that the script must hear about (a prompt with no answer, a
// client that misbehaved); taking them clears them.
std::vector<std::string> takeErrors();
// Faults of the script itself found while the run went on (an answer that did
// not fit what it answered), with the line that gave the answer; taking them
// clears them.
struct ScriptFault {
  int line = 0;
  std::string message;
};
std::vector<ScriptFault> takeScriptFaults();
// Answers and dialog actions queued but not used.
size_t pendingAnswers();
// The lines of the answers and dialog actions queued but not used, in order.
std::vector<int> unusedAnswerLines();

// ---- Stand-in clients that the plug-in calls with F_ApiCallClient.
void addStandInClient(std::string name, int defaultAnswer);
// Queue an answer for the next message to that client.
void queueClientAnswer(std::string_view name, int answer);
std::vector<std::string> clientMessages(std::string_view name);

// ---- Menus and commands.
// The command and menu tree, one item per line, indented by depth, starting
// from FrameMaker's menus and then the client's menus in no menu.
std::string menuTree();
// The handle of a command, menu or separator by name, or 0.
F_ObjHandleT namedObject(int kind, std::string_view name);
// The items of a menu in order.
std::vector<F_ObjHandleT> menuItems(F_ObjHandleT menu);

// ---- Dialogs. Resources are NAME.dlg files in one folder (docs/dialogs.md).
void setResourceDir(std::string folder);
std::string resourceDir();
// A user action in a dialog: click an item (a button, a check box, a radio
// button, or the close box, item -1), set an item's state, select or
// double-click a list entry, type a text into a text box. Each is followed by the
// dialog event.
struct DialogAction {
  enum Kind { Click, Set, Select, DoubleClick, Type } kind = Click;
  int item = 0;
  int value = 0;
  std::string text;
  int line = 0;  // the script line that gave it (0: none)
};
// Play the action in the open modeless dialog of that resource (names compare
// without case) now, or else queue it for the next modal dialog of that
// resource. False when a modeless dialog could not take it (also reported).
bool dialogAction(std::string_view resource, const DialogAction &action);
// Re-create the plug-in's dialog of that resource as FrameMaker does when it
// rebuilds its windows: FA_Note_Dialog_Create (127) with the resource name as
// the string argument. A dialog of that resource that is open stays open as it
// is. False when the plug-in did not ask for the notification.
bool recreateDialog(std::string_view resource);
// From now on record what each dialog shows as it is shown: its title and the
// label or text of each item that has one ("dialog-shown"), such as a prompt
// and the text a text box starts with.
void noteShownTexts(bool on);
// From now on record each write of an element's collapse state (1627) or
// attribute display (1635), also one that changes nothing ("element-display").
void noteDisplayWrites(bool on);
// From now on record each text selection the plug-in makes (F_ApiSetTextRange
// of a document's selection), also one that changes nothing ("text-selection").
void noteTextSelections(bool on);
// The resources of the dialogs opened and not yet released (F_ApiClose), in
// the order they were opened.
std::vector<std::string> openDialogResources();

// ---- Documents.
// Select cells of a table as the user would: rows and columns count from 0.
// False when the document, table or rows do not fit.
bool selectCells(F_ObjHandleT doc, F_ObjHandleT table, int topRow, int bottomRow, int leftColumn,
                 int rightColumn);
// Make every later F_ApiClose of this document or book fail with FE_Canceled,
// as when FrameMaker will not let a file go. False when it is not open.
bool refuseClose(F_ObjHandleT docOrBook);
// Make a document and a book the active ones at once, which the user's windows
// never do (the window in front is one or the other): for a test of what a
// command does with both. False unless both are open on screen.
bool activateBoth(F_ObjHandleT doc, F_ObjHandleT book);

// ---- Files and programs.
// The host path a Windows path of the run maps to, symbolic links resolved (""
// for a malformed path or one that leads outside the run's root).
std::string hostPath(std::string_view windowsPath);
// Whether a text has the form of a Windows path of the run: false for an empty
// text, a name with a character Windows forbids in names (< > : " | ? * and
// control characters), and a network path without its server and share or with
// "." or ".." for one. A path of that form may still name no file, or a name
// Windows' rules give no file (a device's, dots alone): that shows where it is
// used.
bool isWindowsPathForm(std::string_view windowsPath);
// Copy the host file `hostFile` (one from outside the run's root, such as a
// file the plug-in is delivered with) to `windowsPath`, whole or not at all: it
// is written as saves write, to a new file renamed into place. Returns "" when
// it was copied, else why not, in plain words.
std::string copyIn(const std::string &hostFile, std::string_view windowsPath);
// A check of what an XML export wrote: its path and bytes. The tests and fuzz
// targets check every export so with a parser of their own.
using ExportCheck = void (*)(const std::string &path, std::string_view bytes);
// Hand each XML export that was saved to `check` (nullptr: none). Resets keep it.
void checkExports(ExportCheck check);
// Write `bytes` as the file at a Windows path of the run (relative to C:\),
// replacing a file there whole; nothing outside the run's root is written.
// Returns "" when it is written, else why not, the path named.
std::string writeRunFile(std::string_view windowsPath, std::string_view bytes);
// Refuse to list this folder from now on (it still exists).
void denyListing(std::string_view windowsPath);
// Let channels move `bytes` more bytes, then fail every read and write; a
// negative number never fails.
void failChannelsAfter(long bytes);
// Let file copies (CopyFileA) write `bytes` more bytes, then fail as on a full
// disk; a negative number never fails.
void failCopiesAfter(long bytes);
// Make every F_ApiCopy and F_ApiCut fail with `error` (an FE_ code) before they
// change anything, the clipboard included; 0 lets them copy again.
void failClipboardCopies(int error);
// Make every F_ApiDelete of an element fail with `error` (an FE_ code) before it
// changes anything, as when FrameMaker will not let the element go; 0 lets
// them delete again. Clearing and deleting text are not affected.
void failElementDeletes(int error);
// Make every save of a document, book or export fail as the system would with
// `error` (an errno value such as ENOSPC), once `after` more saves have written
// (0: the next one fails); an error of 0 lets saves write again.
void failSaves(int error, int after = 0);
// Make the next save's (or copy's, copyIn and CopyFileA) temporary file go
// once it is written, before it is renamed into place, as when a process
// sharing the root that does not know the holds on such files (or a person)
// removes it.
void sweepNextSaveTemporary();
// Make the next F_ApiOpen that reads the file at `windowsPath` (any case) fail
// with `error` (an FE_ code) before it reads anything, as when another user
// holds the file; an open of a file that is open already does not read it.
// Only that one open fails; 0 takes back a failure not met yet.
void failNextOpen(std::string_view windowsPath, int error);
// Start programs for real (their Windows paths mapped onto the host) instead of
// only recording the starts.
void setRunProcesses(bool run);
// The exit status a program that is only recorded answers to a caller that
// waits for it (fdk_RunProcess); 0 unless set.
void setProgramExitStatus(int status);
// Every program start so far: the program and its arguments, quoted.
std::vector<std::string> processStarts();
// Open documents whose names end in `extension` (".png", any case) with
// `program`, a Windows path of the run, as Windows' file associations do: the
// shell then starts that program with the document (recorded, and run only
// with setRunProcesses). An empty program drops the association. A document
// without one does not open.
void associate(std::string_view extension, std::string program);

// ---- Documents and books, as a user handles them: each raises the
// notifications FrameMaker sends for it. Paths are Windows paths of the run.
// Open a file (visible unless `hidden`); 0 when it failed or a pre-notification
// answer cancelled it. An XML file (.xml) raises FA_Note_PostOpenXML in place of
// FA_Note_PostOpenDoc. OUT: `fault`, when given, why an open that was not
// cancelled failed, as its open-failed line says it ("no such file").
F_ObjHandleT userOpen(std::string_view path, bool hidden = false, std::string *fault = nullptr);
// Save a document or book under its own path (empty) or another, in its own
// format or as `fileType` (FV_SaveFmt...); false on failure or when the plug-in
// cancelled. Saving as XML raises FA_Note_PreSaveXML in place of FA_Note_PreSaveDoc.
// OUT: `fault`, when given, why a save that was not cancelled failed.
bool userSave(F_ObjHandleT doc, std::string_view path = {}, std::optional<int> fileType = std::nullopt,
              std::string *fault = nullptr);
// Close a document or book, dropping unsaved changes.
bool userClose(F_ObjHandleT doc);
// Tell whether the plug-in's answer to its pre-notification cancelled the latest
// userOpen, userSave or userClose (which then returned 0 or false).
bool userCancelled();
// The open document or book with this path (case-insensitive), or 0.
F_ObjHandleT openFileObject(std::string_view path);
// The integer parameters the latest F_ApiOpen call was given, as (number,
// value) in the order of its list; empty before the first open of the run or
// for an open without a list.
std::vector<std::pair<int, int>> lastOpenParams();
// The parameters the latest F_ApiSave call was given, as (number, value) in the
// order of its list, an integer's value as its decimal text.
std::vector<std::pair<int, std::string>> lastSaveParams();
// The file name the latest F_ApiSave call was given, as given ("" for none:
// the save then goes to the object's own path).
std::string lastSaveName();
// The integer parameters the latest F_ApiImport call was given, as (number,
// value) in the order of its list; empty before the first import of the run.
std::vector<std::pair<int, int>> lastImportParams();
// The element tree of a document's main flow (or a book's structure), one
// element per line, indented by depth: tags with their attributes, untagged text
// quoted; control characters escaped as `escape` does, so an element is one line.
std::string elementTree(F_ObjHandleT doc);
// The element tree of a document's main flow as its Structure View shows it:
// each element "+ " when collapsed (element property 1627; its children are
// not shown) or "- " when expanded, with the attributes its display (1635)
// shows; untagged text quoted, escaped as `escape` does.
std::string structureView(F_ObjHandleT doc);

// ---- The user editing, as with FrameMaker's mouse and keyboard (user.cpp). Each
// action works on the active document (or book) and raises the notifications
// FrameMaker sends for it, in its order; an answer of -10001 (FR_CancelOperation)
// to a pre-notification skips the operation and its post-notification, and is
// recorded (`insert-cancelled`, ...). Each returns "" when it went as the user
// meant (a cancel by the plug-in included), else why it could not be done.
// Return the element a path names in the main flow of `doc`: tags from the root, each
// step the n-th child with that tag ("/Chapter/Para[2]/Emph", n is 1 when not
// given). 0 with `fault` set when there is none.
F_ObjHandleT elementAt(F_ObjHandleT doc, std::string_view path, std::string &fault);
// Return "" when `path` has the form of an element path elementAt reads, else
// why not (whatever the document).
std::string elementPathFault(std::string_view path);
// Select with the mouse (FA_Note_PostMouseCommand follows each selection): an
// element whole, or the insertion point before or after it; characters `from`
// to `to` of an element's text (its untagged text at any depth; equal offsets
// are an insertion point); cells of a table element (rows and columns from 0);
// the components of the active book with these paths or file names (any case),
// the others deselected (component property 529).
enum class SelectPlace { Whole, Before, After };
std::string userSelectElement(F_ObjHandleT element, SelectPlace place);
std::string userSelectText(F_ObjHandleT element, int from, int to);
std::string userSelectCells(F_ObjHandleT tableElement, int topRow, int bottomRow, int leftColumn,
                            int rightColumn);
std::string userSelectComponents(const std::vector<std::string> &names);
// Type text at the insertion point, replacing a selected range; the insertion
// point follows the text. Typing raises no notification.
std::string userType(std::string_view text);
// Insert a new element with this tag where the selection begins (52, the
// element, 53 with the tag and the element); the insertion point goes into it.
// FrameMaker's own attribute dialog opens for the new element before 53 unless
// the document's property 1491 is 0.
std::string userInsert(std::string_view tag);
// Wrap the selection in a new element (56, the wrap, 57 with the tag and the
// new element), the attribute dialog as for an insert.
std::string userWrap(std::string_view tag);
// Give the selected element another tag (FA_Note_PostChangeElement after).
std::string userRetag(std::string_view tag);
// Set an attribute of the selected element in FrameMaker's attribute dialog (62
// with the name and the element, the change, 63); an empty value removes it.
std::string userSetAttribute(std::string_view name, std::string_view value);
// Run a host function by its code (42 with the code, the function, 43); a
// cancelled function has no 43.
std::string userFunction(int code);
// Play a mouse command in the active document or book (FA_Note_PostMouseCommand).
void userMouseCommand();
// Quit the session (FA_Note_PreQuitSession). False when the plug-in cancelled.
bool userQuit();

// ---- The console (F_Printf with no channel).
std::string console();

// ---- Memory of the kit: live allocations, and a way to make allocation fail.
long liveAllocations();
// Let `n` more allocations succeed, then fail every one; a negative n never fails.
void failAllocationsAfter(long n);
// Let `n` more object handles be handed out, then none, as when the host runs
// out of handles: calls that make objects fail with FE_NoMemory. A negative n
// lifts the limit; reset lifts it too.
void limitHandles(long n);
// Let the fresh object serials end at `last` (at most 0x00FFFFFF, the full
// range), so a test reaches their reuse without making 2^24 objects: once they
// are gone, the serials of deleted objects come back, the one freed longest
// ago first. A reset keeps the limit; resetReusingHandles lifts it.
void limitFreshSerials(uint32_t last);
// Let `gone`, a handle of a deleted or closed object, name the live object
// `live` from now on, as a host that numbers objects without their kind may
// give a closed document's id, and the numbers of its objects, to another
// document and to objects of other kinds: a test of a client that keeps
// handles. Property reads and lookups by name in a document through `gone`
// reach `live`; an element's tree is read by its own handle only. False when
// `gone` names a live object or `live` none. A reset drops every such name.
bool reuseHandle(F_ObjHandleT gone, F_ObjHandleT live);

}  // namespace fdk::host
