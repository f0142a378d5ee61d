// The host model's own interface: configuring a run, driving the client's four
// callbacks, the scripted user's answers, stand-in clients and the transcript.
#include <fdk_host/host.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include <fdk/fdk_api.h>

#include "pathloom.h"
#include "state.h"
#include "structgen.h"

using fdk::model::state;

namespace fdk::host {

// runCommand asks this whether a command number is one the menus know. runCommandByTag uses
// commandNumberOfTag to turn a tag into a number and treats 0 as no such tag.
bool runCommandNumberKnown(int number);  // menus.cpp
int commandNumberOfTag(std::string_view tag);

namespace {

// Folds ASCII letters only. The cast to unsigned char keeps toupper from seeing a negative value
// for bytes above 0x7F. The result keys the run's environment, so setEnv("Path", …) and
// env("PATH") meet at the key "PATH".
std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Run a callback of the client with a fresh answer slot; returns its answer.
template <class F>
int invoke(F &&call) {
  // Each callback gets its own slot on top of returnValues, and the answer is whatever that slot
  // holds afterwards (0 if the client stored nothing). Because the slots form a stack, a callback
  // reached from inside another reads and writes only its own slot.
  auto &s = state();
  s.returnValues.push_back(0);
  call(*s.client);
  int answer = state().returnValues.back();
  state().returnValues.pop_back();
  return answer;
}

}  // namespace

// ---------------------------------------------------------------- transcript

namespace {

// Escape `text` as escape() does, its backslashes too when `backslashes`.
std::string escaped(std::string_view text, bool backslashes) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // With backslashes off, a backslash passes through as a single backslash and never reaches the
    // switch. Both modes still escape newlines, so a path like C:\dir followed by a newline keeps
    // its single backslash in escapeControls but gets it doubled in escape.
    if (c == '\\' && !backslashes) {
      out += '\\';
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // Other control bytes and DEL become \x plus two uppercase hex digits (byte 0x1B gives
        // \x1B). Bytes 0x80 and up pass unchanged, so UTF-8 text stays readable.
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace

// Doubling backslashes makes the output unambiguous: an escaped newline can be told apart from a
// literal backslash followed by n. escapeControls keeps single backslashes for text such as
// Windows paths.
std::string escape(std::string_view text) { return escaped(text, true); }
std::string escapeControls(std::string_view text) { return escaped(text, false); }

// The line "category: detail" is echoed at once and flushed when an echo stream is set. It is kept
// in memory only when keep_ is set, and details sees kept lines only.
void Transcript::record(std::string_view category, std::string_view detail) {
  std::string line(category);
  line += ": ";
  line += detail;
  if (echo_) *echo_ << line << '\n' << std::flush;
  if (keep_) lines_.push_back(std::move(line));
}

// Matches on the whole prefix "category: ", so details("notify") skips "notify-answer: …" lines.
// Results come back in recording order, with the prefix cut off.
std::vector<std::string> Transcript::details(std::string_view category) const {
  std::vector<std::string> out;
  std::string prefix = std::string(category) + ": ";
  for (const auto &line : lines_)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

// One transcript, created on first use and shared by every caller in the process.
Transcript &transcript() {
  static Transcript t;
  return t;
}

// ---------------------------------------------------------------- the run

void reset() { model::resetState(); }
void resetReusingHandles() { model::resetState(true); }

void setHostVersion(int major, int minor) {
  state().versionMajor = major;
  state().versionMinor = minor;
}
int hostVersionMajor() { return state().versionMajor; }
int hostVersionMinor() { return state().versionMinor; }
void setClientDir(std::string windowsPath) { state().clientDir = std::move(windowsPath); }
void setClientName(std::string name) { state().clientName = std::move(name); }
std::string clientDir() { return state().clientDir; }
std::string clientName() { return state().clientName; }

// Only the name is upper-cased; the value is stored as given.
void setEnv(std::string name, std::string value) { state().env[upper(name)] = std::move(value); }
void unsetEnv(std::string_view name) { state().env.erase(upper(name)); }
// Distinguishes an unset variable (nullopt) from one set to an empty string.
std::optional<std::string> env(std::string_view name) {
  auto it = state().env.find(upper(name));
  if (it == state().env.end()) return std::nullopt;
  return it->second;
}

void setClock(std::optional<std::time_t> frozen) { state().clock = frozen; }
// A frozen clock is returned exactly as set. now() never advances it, and setClockStep only stores
// the step in the state.
std::time_t now() { return state().clock ? *state().clock : std::time(nullptr); }
void setClockStep(std::time_t seconds) { state().clockStep = seconds; }
void setFileRoot(std::string folder) { state().fileRoot = std::move(folder); }
std::string fileRoot() { return state().fileRoot; }
// Needs both the unicode flag and a font encoding spelled exactly "UTF-8"; the == comparison is
// case-sensitive, so "utf-8" gives false.
bool unicodeEnabled() { return state().unicode && state().fontEncoding == "UTF-8"; }

// ---------------------------------------------------------------- the client

bool hasClient() { return state().client.has_value(); }
int clientRelease() { return hasClient() ? state().client->release : 0; }

// The call is recorded before the callback runs, so the "initialize" line comes before anything
// the client records. The client's answer is discarded.
void initialize(int code) {
  if (!hasClient()) return;
  transcript().record("initialize", std::to_string(code));
  invoke([&](const FdkClientCallbacksT &c) { c.initialize(code); });
}

// Returns false with nothing recorded when there is no client or the number is unknown. Otherwise
// the command runs, its answer is discarded, and the result is true.
bool runCommand(int number) {
  if (!hasClient() || !runCommandNumberKnown(number)) return false;
  transcript().record("command", std::to_string(number));
  invoke([&](const FdkClientCallbacksT &c) { c.command(number); });
  return true;
}

// A tag that maps to 0 short-circuits to false without reaching runCommand.
bool runCommandByTag(std::string_view tag) {
  int number = commandNumberOfTag(tag);
  return number != 0 && runCommand(number);
}

// Returns nullopt, recording nothing, when there is no client or the client did not request this
// notification. A recorded line reads like: notify: <number> FA_Note_ClientCall doc 0 "hi" 0, and
// the answer is recorded after it.
std::optional<int> notify(int notification, F_ObjHandleT doc, std::string_view sparm, int iparm) {
  if (!hasClient() || !notificationRequested(notification)) return std::nullopt;
  std::string name = notificationName(notification);
  transcript().record("notify", std::to_string(notification) + (name.empty() ? "" : " " + name) + " doc " +
                                    std::to_string(doc) + " \"" + escape(sparm) + "\" " +
                                    std::to_string(iparm));
  // The callback takes a writable, NUL-terminated char*, which a string_view does not promise. The
  // local copy supplies one, and the client's writes never reach the caller's text.
  std::string text(sparm);
  int answer = invoke([&](const FdkClientCallbacksT &c) { c.notify(notification, doc, text.data(), iparm); });
  transcript().record("notify-answer", std::to_string(answer));
  return answer;
}

// A message to the plug-in goes in as an FA_Note_ClientCall notification with doc 0 and iparm 0.
// The result is nullopt when the plug-in did not request that notification.
std::optional<int> clientCallToPlugin(std::string_view message) {
  return notify(FA_Note_ClientCall, 0, message, 0);
}

// Unlike notify, no request check is made and nothing is recorded; the result is 0 without a
// client.
int dialogEvent(int dlgNum, int itemNum, int modifiers) {
  if (!hasClient()) return 0;
  return invoke([&](const FdkClientCallbacksT &c) { c.dialogEvent(dlgNum, itemNum, modifiers); });
}

bool notificationRequested(int notification) {
  // The bounds check comes before indexing, so 0, negative numbers and numbers at or above
  // FA_Note_Num are all false.
  return notification > 0 && notification < FA_Note_Num && state().requested[notification];
}

std::string notificationName(int notification) {
  switch (notification) {
    case FA_Note_PreOpenDoc:
      return "FA_Note_PreOpenDoc";
    case FA_Note_PostOpenDoc:
      return "FA_Note_PostOpenDoc";
    case FA_Note_PreSaveDoc:
      return "FA_Note_PreSaveDoc";
    case FA_Note_PreQuitDoc:
      return "FA_Note_PreQuitDoc";
    case FA_Note_ClientCall:
      return "FA_Note_ClientCall";
    case FA_Note_PreQuitSession:
      return "FA_Note_PreQuitSession";
    case FA_Note_PostQuitDoc:
      return "FA_Note_PostQuitDoc";
    case FA_Note_PreFunction:
      return "FA_Note_PreFunction";
    case FA_Note_PostFunction:
      return "FA_Note_PostFunction";
    case FA_Note_PostMouseCommand:
      return "FA_Note_PostMouseCommand";
    case FA_Note_PreInsertElement:
      return "FA_Note_PreInsertElement";
    case FA_Note_PostInsertElement:
      return "FA_Note_PostInsertElement";
    case FA_Note_PostChangeElement:
      return "FA_Note_PostChangeElement";
    case FA_Note_PreWrapElement:
      return "FA_Note_PreWrapElement";
    case FA_Note_PostWrapElement:
      return "FA_Note_PostWrapElement";
    case FA_Note_PostDragElement:
      return "FA_Note_PostDragElement";
    case FA_Note_PreSetAttrValue:
      return "FA_Note_PreSetAttrValue";
    case FA_Note_PostSetAttrValue:
      return "FA_Note_PostSetAttrValue";
    case FA_Note_PostOpenXML:
      return "FA_Note_PostOpenXML";
    case FA_Note_PreSaveXML:
      return "FA_Note_PreSaveXML";
    case FA_Note_Dialog_Create:
      return "FA_Note_Dialog_Create";
    default:
      // notify leaves the name out of its transcript line when this returns empty.
      return "";
  }
}

// ---------------------------------------------------------------- the scripted user

void answerAlert(int answer) { state().alertAnswers.push_back({answer == 0 ? 0 : -1, std::nullopt, 0}); }
// No queues an answer of -1; every other button queues 0. The button and the script line are kept
// as well; unusedAnswerLines reports the line.
void answerAlert(AlertButton button, int line) {
  state().alertAnswers.push_back({button == AlertButton::No ? -1 : 0, button, line});
}
void answerPrompt(std::optional<std::string> answer, int line) {
  state().promptAnswers.push_back({std::move(answer), line});
}
void pressEsc(int line) { pressEscAtPoll(1, line); }
// A poll below 1 is raised to 1, so pressEscAtPoll(0, 12) queues an Esc for the first poll.
void pressEscAtPoll(int poll, int line) { state().escPresses.push_back({poll < 1 ? 1 : poll, line}); }
void answerChooser(std::optional<std::string> path, int line) {
  state().chooserAnswers.push_back({std::move(path), line});
}

// Swapping moves the errors out and leaves the state's list empty, so each error is returned only
// once.
std::vector<std::string> takeErrors() {
  std::vector<std::string> out;
  out.swap(state().errors);
  return out;
}

std::vector<ScriptFault> takeScriptFaults() {
  std::vector<ScriptFault> out;
  out.swap(state().scriptFaults);
  return out;
}

// The sum over all five queues. A nonzero count after a run means scripted answers were never
// consumed.
size_t pendingAnswers() {
  return state().alertAnswers.size() + state().promptAnswers.size() + state().chooserAnswers.size() +
         state().dialogActions.size() + state().escPresses.size();
}

// The lines from all five queues are merged and sorted ascending; duplicates are kept.
std::vector<int> unusedAnswerLines() {
  const auto &s = state();
  std::vector<int> lines;
  for (const auto &a : s.alertAnswers) lines.push_back(a.line);
  for (const auto &a : s.promptAnswers) lines.push_back(a.line);
  for (const auto &a : s.chooserAnswers) lines.push_back(a.line);
  for (const auto &a : s.dialogActions) lines.push_back(a.second.line);
  for (const auto &e : s.escPresses) lines.push_back(e.line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// ---------------------------------------------------------------- stand-in clients

void addStandInClient(std::string name, int defaultAnswer) {
  model::StandInClient client;
  client.defaultAnswer = defaultAnswer;
  if (name == "Structure Generator") client.behaviour = model::structureGenerator;
  if (name == model::kPathloom) client.behaviour = model::pathloomAnswer;
  state().clients[std::move(name)] = std::move(client);
}

void queueClientAnswer(std::string_view name, int answer) {
  auto it = state().clients.find(std::string(name));
  // An answer for an unknown client is silently dropped.
  if (it != state().clients.end()) it->second.answers.push_back(answer);
}

std::vector<std::string> clientMessages(std::string_view name) {
  auto it = state().clients.find(std::string(name));
  // Returns a copy, or an empty list for an unknown client.
  return it == state().clients.end() ? std::vector<std::string>{} : it->second.messages;
}

std::string console() { return state().console; }

long liveAllocations() { return model::liveAllocations(); }
// n more allocations succeed and every later one fails; a negative n turns failing off.
void failAllocationsAfter(long n) { model::failAllocationsAfter(n); }
void limitHandles(long n) { state().store.limitHandles(n); }

void limitFreshSerials(uint32_t last) { state().store.limitFreshSerials(last); }
bool reuseHandle(F_ObjHandleT gone, F_ObjHandleT live) { return state().store.reuseHandle(gone, live); }

}  // namespace fdk::host

extern "C" IntT F_ApiCallClient(ConStringT clientName, ConStringT message) {
  using fdk::host::escape;
  // A null name or message is treated as empty text.
  std::string name = clientName ? clientName : "";
  std::string text = message ? message : "";
  auto &clients = state().clients;
  auto it = clients.find(name);
  if (it == clients.end()) {
    fdk::host::transcript().record("client-call",
                                   name + " \"" + escape(text) + "\" -> failed (no such client)");
    // An unknown client is recorded as failed and reported through model::fail with
    // FE_ClientNotFound.
    return fdk::model::fail<IntT>(FE_ClientNotFound, FDK_CLIENT_CALL_FAILED);
  }
  auto &client = it->second;
  // The message is stored before an answer is chosen, so clientMessages lists every call,
  // including those answered from the queue.
  client.messages.push_back(text);
  int answer = client.defaultAnswer;
  // A queued answer wins, then the behaviour, then the default. With 7 queued and a behaviour set,
  // the call answers 7 and the behaviour is not run.
  if (!client.answers.empty()) {
    answer = client.answers.front();
    client.answers.pop_front();
  } else if (client.behaviour) {
    answer = client.behaviour(client, text);
  }
  fdk::host::transcript().record("client-call",
                                 name + " \"" + escape(text) + "\" -> " + std::to_string(answer));
  return answer;
}
