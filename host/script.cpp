// Reading and playing bramble-host scripts. Each verb is one user action or one
// thing the user arranges beforehand (answers for alerts and prompts that a
// following action will raise). docs/host.md describes the language.
#include "script.h"

#include "platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <sstream>

#include <fdk/fdk_api.h>
#include <fdk/fdk_dialogs.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk_host/host.h>

namespace hbhost {

namespace {

using fdk::host::transcript;

std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Return `s` with its ASCII letters in lower case.
std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Read `text` as a whole decimal int (a sign allowed). Returns nullopt for other
// text and for a number out of the int's range.
std::optional<int> parseInt(const std::string &text) {
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  // 64 bits wide at every word size: a 32-bit long would saturate a longer
  // number to the largest int, which the range check then lets through.
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// Split off the first word of `text`; the rest goes to `rest`.
std::string firstWord(const std::string &text, std::string &rest) {
  size_t end = text.find_first_of(" \t");
  if (end == std::string::npos) {
    rest.clear();
    return text;
  }
  rest = trim(text.substr(end));
  return text.substr(0, end);
}

// Split off a client's name: the first word, or a name in double quotes that
// may hold spaces ("Structure Generator"); "" when a quote is not closed.
std::string clientName(const std::string &text, std::string &rest) {
  if (text.empty() || text[0] != '"') return firstWord(text, rest);
  size_t close = text.find('"', 1);
  if (close == std::string::npos) {
    rest.clear();
    return "";
  }
  rest = trim(text.substr(close + 1));
  return text.substr(1, close - 1);
}

std::optional<int> notificationNumber(const std::string &word) {
  if (auto n = parseInt(word)) return n;
  for (int i = 1; i < FA_Note_Num; ++i)
    if (fdk::host::notificationName(i) == word) return i;
  return std::nullopt;
}

// A script line that cannot be played: the actions throw it with the reason.
struct BadLine {
  std::string message;
};

// The document or book a line names, or the active document (else the active book).
F_ObjHandleT target(const std::string &path) {
  if (!path.empty()) {
    F_ObjHandleT h = fdk::host::openFileObject(path);
    if (!h) throw BadLine{"no open document or book " + path};
    return h;
  }
  F_ObjHandleT h = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!h) h = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!h) throw BadLine{"no document or book is active"};
  return h;
}

// Return the element a path names in the active document.
F_ObjHandleT elementOfPath(const std::string &path) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) throw BadLine{"no document is active"};
  std::string fault;
  F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
  if (!e) throw BadLine{fault};
  return e;
}

// Read the words of `text` as numbers, `count` of them, each 0 or more.
std::vector<int> counts(const std::string &text, size_t count, const std::string &usage) {
  std::vector<int> out;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    auto n = parseInt(word);
    if (!n || *n < 0) throw BadLine{usage};
    out.push_back(*n);
  }
  if (out.size() != count) throw BadLine{usage};
  return out;
}

// Throw the reason a user action could not be done as a fault of its line.
void done(const std::string &fault) {
  if (!fault.empty()) throw BadLine{fault};
}

// Return `path`, a Windows path of the run ("" where a line may leave it out);
// throw BadLine when it has not the form of one, and so can never name a file.
const std::string &checkedPath(const std::string &path) {
  if (!path.empty() && !fdk::host::isWindowsPathForm(path))
    throw BadLine{fdk::host::escapeControls(path) + " is not a valid Windows path"};
  return path;
}

// Return the text a line has the user type (`text` as written, its escapes
// undone); throw BadLine when it holds a NUL, which would end it where the
// plug-in reads it.
std::string typedText(const std::string &text) {
  if (text.find('\0') != std::string::npos)
    throw BadLine{fdk::host::escapeControls(text) + " is not a text one can type: a NUL byte is in it"};
  return unescape(text);
}

// Return `path`, an element path; throw BadLine when it has not the form of one.
const std::string &checkedElementPath(const std::string &path) {
  done(fdk::host::elementPathFault(path));
  return path;
}

// Set when the user quit FrameMaker: the lines after it are not played.
bool sessionEnded = false;

// The file types of save-as, by their script names.
const std::map<std::string, int> kSaveTypes = {
    {"document", FV_SaveFmtBinary}, {"interchange", FV_SaveFmtInterchange},
    {"xml", FV_SaveFmtXml},         {"sgml", FV_SaveFmtSgml},
    {"text", FV_SaveFmtText},       {"pdf", FV_SaveFmtPdf}};

// Open a document or book as the user does, on screen or off it (`hidden`).
void userOpen(const std::string &path, bool hidden) {
  std::string fault;
  if (!fdk::host::userOpen(path, hidden, &fault) && !fdk::host::userCancelled())
    throw BadLine{"cannot open " + path + ": " + fault};
}

// Save the active document (else book) under its own path or `path`, in its
// own type or `type`.
void userSave(const std::string &path, std::optional<int> type) {
  std::string fault;
  if (!fdk::host::userSave(target(""), path, type, &fault) && !fdk::host::userCancelled())
    throw BadLine{"the save failed: " + fault};
}

// Print the element tree of the document or book `path` names (the active one
// for ""), or write it to `file`, a path of the run.
void showTree(const std::string &path, const std::string &file) {
  std::string tree = fdk::host::elementTree(target(path));
  if (!file.empty()) {
    // FILE is a path of the run's file system, like every path a script gives.
    std::string fault = fdk::host::writeRunFile(file, tree);
    if (!fault.empty()) throw BadLine{"cannot write the tree to " + fault};
    transcript().record("tree", "written to " + file);
    return;
  }
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) transcript().record("tree", line);
}

// Print the bottom ruling of each cell of each table of the document `path`
// names (the active one for ""), row by row.
void showRulings(const std::string &path) {
  F_ObjHandleT doc = target(path);
  if (FO_KindOf(doc) != FO_Doc) throw BadLine{"rulings shows a document's tables, not a book's"};
  // A string of the document's, "" for none.
  auto text = [doc](F_ObjHandleT object, IntT property) {
    StringT s = F_ApiGetString(doc, object, property);
    std::string out = s ? s : "";
    F_ApiDeallocateString(&s);
    return out;
  };
  int tables = 0;
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
    ++tables;
    int row = 0;
    for (F_ObjHandleT r = F_ApiGetId(doc, t, FP_FirstRowInTbl); r; r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
      // Each cell's own bottom ruling, or "-" where the table format's applies.
      std::string cells;
      for (F_ObjHandleT c = F_ApiGetId(doc, r, FP_FirstCellInRow); c;
           c = F_ApiGetId(doc, c, FP_NextCellInRow)) {
        F_ObjHandleT ruling =
            F_ApiGetInt(doc, c, FP_CellOverrideBottomRuling) ? F_ApiGetId(doc, c, FP_CellBottomRuling) : 0;
        std::string name = ruling ? text(ruling, FP_Name) : "";
        cells += (cells.empty() ? "" : ", ") + (name.empty() ? std::string("-") : name);
      }
      transcript().record("rulings", "table " + std::to_string(tables) + " (" + text(t, FP_TblTag) +
                                         ") row " + std::to_string(++row) + " bottom: " + cells);
    }
  }
}

// What a script line does, its argument read: run when the line is played.
using Play = std::function<void()>;
// Read a line's argument, throwing BadLine when it does not fit the action, and
// return what the line does. Reading needs nothing of the run, so every line of
// a script is read before FrameMaker starts.
using Action = std::function<Play(const ScriptLine &)>;

// Return an action that takes no argument and does `play`.
Action withoutArgument(const std::string &verb, std::function<void()> play) {
  return [verb, play](const ScriptLine &l) -> Play {
    if (!l.rest.empty()) throw BadLine{verb + " takes nothing"};
    return play;
  };
}

const std::map<std::string, Action> &actions() {
  static const std::map<std::string, Action> table = {
      {"initialize", withoutArgument("initialize", [] { fdk::host::initialize(FA_Init_Subsequent); })},
      {"command",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"command wants a number or a tag"};
         return [rest = l.rest] {
           auto number = parseInt(rest);
           bool ran = number ? fdk::host::runCommand(*number) : fdk::host::runCommandByTag(rest);
           if (!ran) throw BadLine{"no command " + rest + " is defined"};
         };
       }},
      {"alert",
       [](const ScriptLine &l) -> Play {
         static const std::map<std::string, fdk::host::AlertButton> kButtons = {
             {"ok", fdk::host::AlertButton::OK},
             {"yes", fdk::host::AlertButton::Yes},
             {"no", fdk::host::AlertButton::No}};
         auto button = kButtons.find(lower(l.rest));
         if (button == kButtons.end()) throw BadLine{"alert wants ok, yes or no"};
         return [answer = button->second, line = l.number] { fdk::host::answerAlert(answer, line); };
       }},
      {"prompt",
       [](const ScriptLine &l) -> Play {
         return [text = typedText(l.rest), line = l.number] { fdk::host::answerPrompt(text, line); };
       }},
      {"prompt-cancel",
       [](const ScriptLine &l) -> Play {
         if (!l.rest.empty()) throw BadLine{"prompt-cancel takes nothing"};
         return [line = l.number] { fdk::host::answerPrompt(std::nullopt, line); };
       }},
      {"choose",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"choose wants a path (choose-cancel cancels)"};
         return [path = checkedPath(l.rest), line = l.number] { fdk::host::answerChooser(path, line); };
       }},
      {"choose-cancel",
       [](const ScriptLine &l) -> Play {
         if (!l.rest.empty()) throw BadLine{"choose-cancel takes nothing"};
         return [line = l.number] { fdk::host::answerChooser(std::nullopt, line); };
       }},
      {"esc",
       [](const ScriptLine &l) -> Play {
         // "esc N": the N-th poll for Esc finds it, the ones before find nothing.
         auto poll = l.rest.empty() ? std::optional<int>(1) : parseInt(l.rest);
         if (!poll || *poll < 1) throw BadLine{"esc takes nothing, or the poll (1 or more) that finds it"};
         return [poll = *poll, line = l.number] { fdk::host::pressEscAtPoll(poll, line); };
       }},
      {"dialog",
       [](const ScriptLine &l) -> Play {
         std::string rest, afterVerb, afterItem;
         std::string resource = firstWord(l.rest, rest);
         std::string verb = firstWord(rest, afterVerb);
         fdk::host::DialogAction a;
         a.line = l.number;
         if (verb == "recreate" && afterVerb.empty()) {
           return [resource] {
             if (!fdk::host::recreateDialog(resource))
               transcript().record("notify",
                                   std::to_string(FA_Note_Dialog_Create) + " not delivered: not requested");
           };
         }
         if (verb == "close" && afterVerb.empty()) {
           a.item = FV_DlgCloseBox;
         } else {
           auto item = parseInt(firstWord(afterVerb, afterItem));
           if (!item || *item < 0)
             throw BadLine{"dialog wants a resource, an action and an item number (0 or more)"};
           a.item = *item;
           if (verb == "click" && afterItem.empty()) {
             a.kind = fdk::host::DialogAction::Click;
           } else if (verb == "type") {
             a.kind = fdk::host::DialogAction::Type;
             a.text = typedText(afterItem);
           } else if (verb == "set" || verb == "select" || verb == "double-click") {
             auto value = parseInt(afterItem);
             if (!value) throw BadLine{"dialog " + verb + " wants an item number and a value"};
             a.kind = verb == "set"      ? fdk::host::DialogAction::Set
                      : verb == "select" ? fdk::host::DialogAction::Select
                                         : fdk::host::DialogAction::DoubleClick;
             a.value = *value;
           } else {
             throw BadLine{"dialog actions are click, set, select, double-click, type, close and recreate"};
           }
         }
         return [resource, a] { fdk::host::dialogAction(resource, a); };
       }},
      {"client",
       [](const ScriptLine &l) -> Play {
         std::string rest;
         std::string name = clientName(l.rest, rest);
         if (name.empty()) throw BadLine{"client wants a name and an optional answer"};
         auto answer = rest.empty() ? std::optional<int>(0) : parseInt(rest);
         if (!answer) throw BadLine{"client answer must be a number"};
         return [name = unescape(name), answer = *answer] { fdk::host::addStandInClient(name, answer); };
       }},
      {"client-answer",
       [](const ScriptLine &l) -> Play {
         std::string rest;
         std::string name = clientName(l.rest, rest);
         auto answer = parseInt(rest);
         if (name.empty() || !answer) throw BadLine{"client-answer wants a name and a number"};
         return [name = unescape(name), answer = *answer] { fdk::host::queueClientAnswer(name, answer); };
       }},
      {"exit-status",
       [](const ScriptLine &l) -> Play {
         auto status = parseInt(l.rest);
         if (!status || *status < 0) throw BadLine{"exit-status wants a number, 0 or more"};
         return [status = *status] { fdk::host::setProgramExitStatus(status); };
       }},
      {"associate",
       [](const ScriptLine &l) -> Play {
         std::string program;
         std::string extension = firstWord(l.rest, program);
         // One dot, leading: a file's extension is what follows its last dot.
         if (extension.size() < 2 || extension[0] != '.' ||
             extension.find_first_of(".\\/:", 1) != std::string::npos || program.empty())
           throw BadLine{"associate wants an extension (.png) and a program"};
         checkedPath(program);
         return [extension, program] { fdk::host::associate(extension, program); };
       }},
      {"call",
       [](const ScriptLine &l) -> Play {
         return [message = unescape(l.rest)] {
           if (!fdk::host::clientCallToPlugin(message))
             transcript().record("call", "not delivered: the plug-in did not ask for client calls");
         };
       }},
      {"notify",
       [](const ScriptLine &l) -> Play {
         std::string rest, text;
         std::string word = firstWord(l.rest, rest);
         auto note = notificationNumber(word);
         if (!note) throw BadLine{"notify wants a notification number or name"};
         bool forDoc = false;
         if (std::string after; firstWord(rest, after) == "doc") {
           forDoc = true;
           rest = after;
         }
         std::string intWord = rest.empty() ? "" : firstWord(rest, text);
         // An element path gives the element's handle as the integer argument,
         // found when the line is played.
         bool elementPath = !intWord.empty() && intWord[0] == '/';
         auto number = intWord.empty() ? std::optional<int>(0) : parseInt(intWord);
         if (!elementPath && !number)
           throw BadLine{"notify: the integer argument must be a number or an element path"};
         if (elementPath) checkedElementPath(intWord);
         return [note = *note, forDoc, elementPath, intWord, number, text = unescape(text)] {
           F_ObjHandleT doc = forDoc ? target("") : 0;
           int iparm = elementPath ? static_cast<int>(elementOfPath(intWord)) : *number;
           if (!fdk::host::notify(note, doc, text, iparm))
             transcript().record("notify", std::to_string(note) + " not delivered: not requested");
         };
       }},
      {"open",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"open wants a path"};
         return [path = checkedPath(l.rest)] { userOpen(path, false); };
       }},
      {"open-hidden",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"open-hidden wants a path"};
         return [path = checkedPath(l.rest)] { userOpen(path, true); };
       }},
      {"select",
       [](const ScriptLine &l) -> Play {
         std::string rest, more;
         std::string what = firstWord(l.rest, rest);
         if (what == "element" || what == "before" || what == "after") {
           if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
             throw BadLine{"select " + what + " wants an element path"};
           auto place = what == "element"  ? fdk::host::SelectPlace::Whole
                        : what == "before" ? fdk::host::SelectPlace::Before
                                           : fdk::host::SelectPlace::After;
           return [path = checkedElementPath(rest), place] {
             done(fdk::host::userSelectElement(elementOfPath(path), place));
           };
         }
         if (what == "text") {
           std::string path = firstWord(rest, more);
           std::string usage = "select text wants an element path and FROM [TO], character offsets from 0";
           std::istringstream words(more);
           std::vector<int> at;
           for (std::string word; words >> word;) at.push_back(counts(word, 1, usage)[0]);
           if (path.empty() || at.empty() || at.size() > 2) throw BadLine{usage};
           checkedElementPath(path);
           return [path, from = at[0], to = at.back()] {
             done(fdk::host::userSelectText(elementOfPath(path), from, to));
           };
         }
         if (what == "cells") {
           std::string path = firstWord(rest, more);
           auto n =
               counts(more, 4, "select cells wants a table element's path, TOP BOTTOM LEFT RIGHT (from 0)");
           checkedElementPath(path);
           return
               [path, n] { done(fdk::host::userSelectCells(elementOfPath(path), n[0], n[1], n[2], n[3])); };
         }
         if (what == "components") {
           std::vector<std::string> names;
           std::istringstream list(rest);
           for (std::string name; std::getline(list, name, '|');)
             if (!trim(name).empty()) names.push_back(trim(name));
           if (names.empty()) throw BadLine{"select components wants names or paths, separated by |"};
           return [names] { done(fdk::host::userSelectComponents(names)); };
         }
         throw BadLine{"select wants element, before, after, text, cells or components"};
       }},
      {"type",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"type wants a text"};
         return [text = typedText(l.rest)] { done(fdk::host::userType(text)); };
       }},
      {"insert",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"insert wants a tag"};
         return [tag = l.rest] { done(fdk::host::userInsert(tag)); };
       }},
      {"wrap",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"wrap wants a tag"};
         return [tag = l.rest] { done(fdk::host::userWrap(tag)); };
       }},
      {"retag",
       [](const ScriptLine &l) -> Play {
         if (l.rest.empty()) throw BadLine{"retag wants a tag"};
         return [tag = l.rest] { done(fdk::host::userRetag(tag)); };
       }},
      {"attribute",
       [](const ScriptLine &l) -> Play {
         std::string value;
         std::string name = firstWord(l.rest, value);
         if (name.empty()) throw BadLine{"attribute wants a name and a value (none removes it)"};
         return [name, value = unescape(value)] { done(fdk::host::userSetAttribute(name, value)); };
       }},
      {"function",
       [](const ScriptLine &l) -> Play {
         auto code = parseInt(l.rest);
         if (!code || *code <= 0) throw BadLine{"function wants a host function code (a number from 1)"};
         return [code = *code] { done(fdk::host::userFunction(code)); };
       }},
      {"mouse", withoutArgument("mouse", [] { fdk::host::userMouseCommand(); })},
      {"quit", withoutArgument("quit", [] { sessionEnded = fdk::host::userQuit(); })},
      {"save-as",
       [](const ScriptLine &l) -> Play {
         std::string path;
         auto type = kSaveTypes.find(lower(firstWord(l.rest, path)));
         if (type == kSaveTypes.end() || path.empty())
           throw BadLine{"save-as wants a type (document, interchange, xml, sgml, text, pdf) and a path"};
         return [path = checkedPath(path), type = type->second] { userSave(path, type); };
       }},
      {"activate",
       [](const ScriptLine &l) -> Play {
         return [path = checkedPath(l.rest)] {
           F_ObjHandleT h = target(path);
           F_ApiSetInt(0, h, FP_IsOnScreen, 1);
           F_ApiSetInt(0, h, FP_IsInFront, 1);
         };
       }},
      {"save",
       [](const ScriptLine &l) -> Play {
         return [path = checkedPath(l.rest)] { userSave(path, std::nullopt); };
       }},
      {"close",
       [](const ScriptLine &l) -> Play {
         return [path = checkedPath(l.rest)] {
           if (!fdk::host::userClose(target(path)) && !fdk::host::userCancelled())
             throw BadLine{"the close failed"};
         };
       }},
      {"tree",
       [](const ScriptLine &l) -> Play {
         std::string rest = l.rest, file;
         if (auto gt = rest.find('>'); gt != std::string::npos) {
           file = trim(rest.substr(gt + 1));
           rest = trim(rest.substr(0, gt));
           if (file.empty()) throw BadLine{"tree > wants a file name"};
         }
         return [rest = checkedPath(rest), file = checkedPath(file)] { showTree(rest, file); };
       }},
      {"rulings",
       [](const ScriptLine &l) -> Play { return [path = checkedPath(l.rest)] { showRulings(path); }; }},
      {"structure",
       [](const ScriptLine &l) -> Play {
         return [path = checkedPath(l.rest)] {
           F_ObjHandleT h = target(path);
           if (FO_KindOf(h) != FO_Doc)
             throw BadLine{"structure shows a document's Structure View, not a book's"};
           std::istringstream lines(fdk::host::structureView(h));
           for (std::string line; std::getline(lines, line);) transcript().record("structure", line);
         };
       }},
      {"menus", withoutArgument("menus",
                                [] {
                                  std::istringstream tree(fdk::host::menuTree());
                                  for (std::string line; std::getline(tree, line);)
                                    transcript().record("menu", line);
                                })},
      {"echo",
       [](const ScriptLine &l) -> Play { return [text = l.rest] { transcript().record("echo", text); }; }},
  };
  return table;
}

// Read a script line's action and argument. Returns what the line does, or
// throws BadLine with the reason it cannot be played.
Play readLine(const ScriptLine &line) {
  auto it = actions().find(line.verb);
  if (it == actions().end()) throw BadLine{"unknown action \"" + fdk::host::escapeControls(line.verb) + "\""};
  return it->second(line);
}

}  // namespace

bool readScript(const std::string &path, std::vector<ScriptLine> &out, std::string &error) {
  std::ifstream file;
  std::istream *in = &std::cin;
  auto refuse = [&](int why) {
    error = "cannot read the script " + path + ": " + std::strerror(why);
    return false;
  };
  if (path != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return refuse(EISDIR);
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) return refuse(errno ? errno : ENOENT);
    in = &file;
  }
  errno = 0;
  if (!readScriptLines(*in, out)) return refuse(errno ? errno : EIO);
  // Standard input that cannot be read (closed, or a folder) ends as an empty
  // one would; the C stream it is read through keeps the failure.
  if (in == &std::cin && std::ferror(stdin)) {
    int why = errno ? errno : EIO;
    out.clear();
    return refuse(why);
  }
  return true;
}

bool readScriptLines(std::istream &in, std::vector<ScriptLine> &out) {
  try {
    std::string raw;
    int number = 1;
    while (std::getline(in, raw)) {
      // A CR ends a line too, alone or before the LF.
      for (size_t start = 0;;) {
        size_t cr = raw.find('\r', start);
        std::string line = trim(raw.substr(start, cr == std::string::npos ? cr : cr - start));
        if (!line.empty() && line[0] != '#') {
          ScriptLine sl;
          sl.number = number;
          sl.verb = firstWord(line, sl.rest);
          out.push_back(std::move(sl));
        }
        ++number;
        if (cr == std::string::npos || cr + 1 == raw.size()) break;
        start = cr + 1;
      }
    }
  } catch (const std::bad_alloc &) {
    // A script larger than the memory there is: what was read goes, so the
    // refusal can be told.
    out.clear();
    out.shrink_to_fit();
    errno = ENOMEM;
    return false;
  }
  return !in.bad();
}

std::optional<std::time_t> parseClock(const std::string &text) {
  // Exactly "YYYY-MM-DD HH:MM:SS": digits where the layout has them, nothing more.
  static const char kLayout[] = "0000-00-00 00:00:00";
  if (text.size() != sizeof kLayout - 1) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (kLayout[i] == '0' ? !digit : text[i] != kLayout[i]) return std::nullopt;
  }
  auto field = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
  int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (year < 1970 || month < 1 || month > 12) return std::nullopt;
  int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || day > days || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return utcSeconds(&tm);
}

std::string unescape(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[i + 1];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += '\\';
        continue;  // not an escape: the backslash stays
    }
    ++i;
  }
  return out;
}

bool checkScript(const std::vector<ScriptLine> &script) {
  bool fits = true;
  for (const auto &line : script) {
    try {
      readLine(line);
    } catch (const BadLine &bad) {
      std::cerr << "bramble-host: script line " << line.number << ": " << bad.message << "\n";
      fits = false;
    }
  }
  return fits;
}

// Report a fault of script line `number` on standard error and in the transcript.
void reportFault(int number, const std::string &message) {
  std::cerr << "bramble-host: script line " << number << ": " << message << "\n";
  transcript().record("error", "script line " + std::to_string(number) + ": " + message);
}

int playScript(const std::vector<ScriptLine> &script) {
  int status = 0;
  auto text = [](const ScriptLine &line) {
    return fdk::host::escapeControls(line.verb + (line.rest.empty() ? "" : " " + line.rest));
  };
  sessionEnded = false;
  for (const auto &line : script) {
    if (sessionEnded) {
      transcript().record("warning", "script line " + std::to_string(line.number) + ": \"" + text(line) +
                                         "\" was not played: FrameMaker has quit");
      continue;
    }
    try {
      transcript().record("script", text(line));
      readLine(line)();
    } catch (const BadLine &bad) {
      reportFault(line.number, bad.message);
      return 2;
    } catch (const std::bad_alloc &) {
      // What the line needed did not fit in memory (what it had taken is given
      // back as the line unwinds): the run cannot go on, and ends as at a line
      // it cannot play, told and with its end: line.
      reportFault(line.number, "the run ran out of memory");
      return 2;
    }
    for (const auto &fault : fdk::host::takeErrors()) {
      reportFault(line.number, fault);
      status = 1;
    }
    // An answer that did not fit is a fault of the line that gave it.
    auto misfits = fdk::host::takeScriptFaults();
    for (const auto &fault : misfits) reportFault(fault.line, fault.message);
    if (!misfits.empty()) return 2;
  }
  for (int number : fdk::host::unusedAnswerLines()) {
    auto given =
        std::find_if(script.begin(), script.end(), [&](const ScriptLine &l) { return l.number == number; });
    std::string what = given == script.end() ? "an answer" : "\"" + text(*given) + "\"";
    transcript().record("warning",
                        "script line " + std::to_string(number) + ": " + what + " was never asked for");
  }
  return status;
}

}  // namespace hbhost
