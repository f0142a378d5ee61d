// Dialogs: resources read from text files (docs/dialogs.md), dialog and item
// objects with their properties, and the scripted user who plays a dialog's
// items while it is shown: modal dialogs take their actions from a queue,
// modeless ones receive them as the script or test plays them.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fdk/fdk_api.h>
#include <fdk/fdk_dialogs.h>
#include <fdk/fdk_kit.h>

#include "state.h"

using fdk::host::DialogAction;
using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::fail;
using fdk::model::Object;
using fdk::model::state;
using fdk::model::Value;

namespace fdk::model {

class DialogItem : public Object {
 public:
  using Object::Object;
  F_ObjHandleT dialog = 0;
  int number = 0;
  std::string label;
  std::vector<std::string> labels;
  std::string text;
  int32_t value = 0;  // the state
  int32_t group = 0;  // radio buttons: exclusive within a group
  bool sensitive = true;
  bool visible = true;
  int fills = -1;  // a list whose chosen entry is copied into this text item (-1: none)
};

class Dialog : public Object {
 public:
  using Object::Object;
  std::string resource;  // the name it was opened by, as the file names it
  std::string title;
  std::vector<F_ObjHandleT> items;
  bool shown = false;
  bool modal = false;
  int number = 0;  // the dialog number it is shown under
  int32_t doubleClick = 0;
  int32_t x = 0, y = 0;  // its place on the screen
  uint64_t raised = 0;   // when it was last shown or brought to the front
};

}  // namespace fdk::model

using fdk::model::Dialog;
using fdk::model::DialogItem;

namespace {

struct ItemKind {
  const char *word;
  uint8_t kind;
};
constexpr ItemKind kItemKinds[] = {
    {"button", FO_DlgButton}, {"checkbox", FO_DlgCheckBox}, {"radio", FO_DlgRadioButton},
    {"box", FO_DlgBox},       {"list", FO_DlgScrollList},   {"text", FO_DlgTextBox},
    {"label", FO_DlgLabel},   {"tristate", FO_DlgTriBox},   {"titled-list", FO_DlgTitledList},
};

struct BadResource {
  std::string why;
};

// The words of a resource line: bare words and quoted texts (\" and \\ inside).
std::vector<std::string> words(const std::string &line, std::vector<bool> &quoted) {
  std::vector<std::string> out;
  quoted.clear();
  for (size_t i = 0; i < line.size();) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      size_t j = i + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        if (line[j] == '\\' && j + 1 < line.size()) ++j;
        word += line[j];
      }
      if (j >= line.size()) throw BadResource{"a text has no closing quote"};
      out.push_back(word);
      quoted.push_back(true);
      i = j + 1;
    } else {
      size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      out.push_back(line.substr(i, j - i));
      quoted.push_back(false);
      i = j;
    }
  }
  return out;
}

int number(const std::string &word) {
  try {
    size_t used = 0;
    int n = std::stoi(word, &used);
    if (used == word.size()) return n;
  } catch (...) {
  }
  throw BadResource{"\"" + word + "\" is no number"};
}

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The resource file for a name, found without regard to case.
std::filesystem::path resourceFile(const std::string &name) {
  std::error_code ec;
  std::filesystem::path dir = state().resourceDir;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return {};
  // Stepping with an error code: a listing that fails half-way must not throw.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".dlg" && lower(it->path().stem().string()) == lower(name))
      return it->path();
  return {};
}

// Record a new label of a shown dialog or of one of its items: what the user sees
// change (the lines of a status dialog, for one). Unchanged labels are not recorded.
void noteLabel(const Dialog *d, int item, const std::string &before, const std::string &after) {
  if (!d || !d->shown || before == after) return;
  transcript().record("dialog-label", d->resource + (item < 0 ? " title" : " item " + std::to_string(item)) +
                                          " \"" + escape(after) + "\"");
}

void destroyDialog(Dialog &d) {
  for (F_ObjHandleT h : d.items) state().store.destroy(h);
  state().store.destroy(d.handle());
}

// Read a resource into a new dialog; throws BadResource (with the line) on a
// fault. Returns nullptr (FA_errno FE_NoMemory) when the handles run out.
Dialog *readResource(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  Dialog *made = state().store.create<Dialog>(FO_DialogResource);
  if (!made) return fail<Dialog *>(FE_NoMemory, nullptr);
  Dialog &d = *made;
  d.resource = file.stem().string();
  std::string line;
  int lineNumber = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      // A comment is free text: its quotes need not pair.
      size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;
      std::vector<bool> quoted;
      std::vector<std::string> w = words(line, quoted);
      if (w.empty()) continue;
      if (w[0] == "title" && w.size() == 2) {
        d.title = w[1];
        continue;
      }
      if (w[0] == "position" && w.size() == 3) {
        d.x = number(w[1]);
        d.y = number(w[2]);
        continue;
      }
      if (w[0] != "item" || w.size() < 3)
        throw BadResource{"expected \"title\", \"position X Y\" or \"item N KIND ...\""};
      int n = number(w[1]);
      if (n != static_cast<int>(d.items.size()))
        throw BadResource{"item " + std::to_string(n) + " should be item " + std::to_string(d.items.size())};
      auto kind = std::find_if(std::begin(kItemKinds), std::end(kItemKinds),
                               [&](const ItemKind &k) { return w[2] == k.word; });
      if (kind == std::end(kItemKinds)) throw BadResource{"unknown item kind \"" + w[2] + "\""};
      DialogItem *madeItem = state().store.create<DialogItem>(kind->kind);
      if (!madeItem) {
        destroyDialog(d);
        return fail<Dialog *>(FE_NoMemory, nullptr);
      }
      DialogItem &item = *madeItem;
      item.dialog = d.handle();
      item.number = n;
      if (kind->kind == FO_DlgScrollList || kind->kind == FO_DlgTitledList) item.value = -1;
      d.items.push_back(item.handle());
      for (size_t i = 3; i < w.size(); ++i) {
        if (quoted[i]) {
          (kind->kind == FO_DlgTextBox ? item.text : item.label) = w[i];
        } else if (w[i] == "labels") {
          while (i + 1 < w.size() && quoted[i + 1]) item.labels.push_back(w[++i]);
        } else if ((w[i] == "state" || w[i] == "group") && i + 1 < w.size()) {
          int32_t &field = w[i] == "state" ? item.value : item.group;
          field = number(w[++i]);
        } else if (w[i] == "insensitive") {
          item.sensitive = false;
        } else if (w[i] == "hidden") {
          item.visible = false;
        } else if (w[i] == "fills" && i + 1 < w.size() && kind->kind == FO_DlgScrollList) {
          item.fills = number(w[++i]);
          if (item.fills < 0) throw BadResource{"fills wants an item number"};
        } else {
          throw BadResource{"unknown word \"" + w[i] + "\""};
        }
      }
    }
  } catch (BadResource &e) {
    destroyDialog(d);  // objects made before the fault go with it
    e.why = "line " + std::to_string(lineNumber) + ": " + e.why;
    throw;
  }
  return &d;
}

Dialog *findDialog(F_ObjHandleT h) { return state().store.findAs<Dialog>(h, FO_DialogResource); }

DialogItem *itemOf(Dialog &d, int n) {
  if (n < 0 || n >= static_cast<int>(d.items.size())) return nullptr;
  return static_cast<DialogItem *>(state().store.find(d.items[n]));
}

// Set an item's state; turning a radio button on turns the others of its group off.
void setState(DialogItem &item, int32_t v) {
  item.value = v;
  if (item.kind() != FO_DlgRadioButton || v != 1) return;
  Dialog *d = findDialog(item.dialog);
  for (F_ObjHandleT h : d ? d->items : std::vector<F_ObjHandleT>{}) {
    auto *other = static_cast<DialogItem *>(state().store.find(h));
    if (other && other != &item && other->kind() == FO_DlgRadioButton && other->group == item.group)
      other->value = 0;
  }
}

std::string describe(const DialogAction &a) {
  switch (a.kind) {
    case DialogAction::Click:
      return a.item == FV_DlgCloseBox ? "close box" : "item " + std::to_string(a.item) + " click";
    case DialogAction::Set:
      return "item " + std::to_string(a.item) + " set " + std::to_string(a.value);
    case DialogAction::Select:
      return "item " + std::to_string(a.item) + " select " + std::to_string(a.value);
    case DialogAction::DoubleClick:
      return "item " + std::to_string(a.item) + " double-click " + std::to_string(a.value);
    case DialogAction::Type:
      return "item " + std::to_string(a.item) + " type \"" + escape(a.text) + "\"";
  }
  return "";
}

// Play one action on a shown dialog: the user's change, then the event. Returns
// false when the action does not fit the dialog (reported as a fault).
bool play(Dialog &d, const DialogAction &a) {
  DialogItem *item = a.item == FV_DlgCloseBox ? nullptr : itemOf(d, a.item);
  std::string what = d.resource + " " + describe(a);
  if (a.item == FV_DlgCloseBox ? a.kind != DialogAction::Click
                               : !item || !item->sensitive || !item->visible) {
    state().errors.push_back("dialog " + what + ": no such item the user can reach");
    return false;
  }
  switch (a.kind) {
    case DialogAction::Set:
      setState(*item, a.value);
      break;
    case DialogAction::Select:
    case DialogAction::DoubleClick:
      item->value = a.value;
      // A drop-down attached to a text box puts the chosen entry into the box.
      if (DialogItem *box = item->fills >= 0 ? itemOf(d, item->fills) : nullptr;
          box && a.value >= 0 && a.value < static_cast<int>(item->labels.size()))
        box->text = item->labels[a.value];
      break;
    case DialogAction::Type:
      item->text = a.text;
      break;
    case DialogAction::Click:
      if (item && (item->kind() == FO_DlgCheckBox || item->kind() == FO_DlgTriBox))
        setState(*item, item->value ? 0 : 1);
      if (item && item->kind() == FO_DlgRadioButton) setState(*item, 1);
      break;
  }
  transcript().record("dialog-event", what);
  d.doubleClick = a.kind == DialogAction::DoubleClick ? 1 : 0;
  F_ObjHandleT handle = d.handle();
  int answer = fdk::host::hasClient() ? fdk::host::dialogEvent(d.number, a.item, 0) : 0;
  Dialog *still = findDialog(handle);  // the handler may have closed it
  if (!still) return true;
  still->doubleClick = 0;
  // A button closes only a modal dialog; a modeless one closes by its close box
  // or when the plug-in closes it.
  bool closes = a.item == FV_DlgCloseBox || (still->modal && item && item->kind() == FO_DlgButton);
  if (closes && answer != FR_DialogStayUp && still->shown) {
    still->shown = false;
    transcript().record("dialog-close", still->resource);
  }
  return true;
}

// The order in which dialogs were shown or brought to the front.
uint64_t gRaises = 0;

// Tell whether a dialog is the front one: shown, and of the shown dialogs the
// one shown or brought to the front last.
bool inFront(const Dialog &d) {
  if (!d.shown) return false;
  for (F_ObjHandleT h : state().openDialogs)
    if (const Dialog *other = findDialog(h); other && other->shown && other->raised > d.raised) return false;
  return true;
}

// Record what a dialog shows as it is shown: its title, then the label or text of
// each item that has one ("dialog-shown").
void noteShown(const Dialog &d) {
  transcript().record("dialog-shown", d.resource + " title \"" + escape(d.title) + "\"");
  for (F_ObjHandleT h : d.items) {
    const auto *item = static_cast<const DialogItem *>(state().store.find(h));
    if (!item) continue;
    const std::string &shown = item->kind() == FO_DlgTextBox ? item->text : item->label;
    if (!shown.empty())
      transcript().record("dialog-shown", d.resource + " item " + std::to_string(item->number) + " \"" +
                                              escape(shown) + "\"");
  }
}

int show(IntT dlgNum, F_ObjHandleT dialogId, bool modal) {
  Dialog *d = findDialog(dialogId);
  if (!d) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  if (d->shown) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  d->shown = true;
  d->raised = ++gRaises;
  d->modal = modal;
  d->number = dlgNum;
  transcript().record("dialog-open",
                      d->resource + " as " + std::to_string(dlgNum) + (modal ? " modal" : " modeless"));
  if (state().noteShownTexts) noteShown(*d);
  return FE_Success;
}

}  // namespace

namespace fdk::model {

void registerDialogProperties(PropTable &t) {
  auto dialogGet = [](auto member) {
    return [member](Object &o, F_ObjHandleT) {
      return Value{static_cast<int32_t>(static_cast<Dialog &>(o).*member)};
    };
  };
  t.computed(
      FO_DialogResource, FP_Label, FT_String,
      [](Object &o, F_ObjHandleT) { return Value{static_cast<Dialog &>(o).title}; },
      [](Object &o, F_ObjHandleT, const Value &v) {
        auto &d = static_cast<Dialog &>(o);
        noteLabel(&d, -1, d.title, std::get<std::string>(v));
        return d.title = std::get<std::string>(v), 0;
      });
  // The dialog's place on the screen: the window properties 33 and 34. A shown
  // dialog that moves is recorded, so a run shows where the user finds it.
  for (auto [num, member] : {std::pair{FP_WindowX, &Dialog::x}, std::pair{FP_WindowY, &Dialog::y}}) {
    t.computed(
        FO_DialogResource, num, FT_Integer,
        [m = member](Object &o, F_ObjHandleT) { return Value{static_cast<Dialog &>(o).*m}; },
        [m = member](Object &o, F_ObjHandleT, const Value &v) {
          auto &d = static_cast<Dialog &>(o);
          int32_t before = d.*m;
          d.*m = std::get<int32_t>(v);
          if (d.shown && d.*m != before)
            transcript().record("dialog-place",
                                d.resource + " at " + std::to_string(d.x) + " " + std::to_string(d.y));
          return 0;
        });
  }
  // 1 for the front dialog; setting 1 brings a shown dialog to the front (a
  // hidden one cannot come forward).
  t.computed(
      FO_DialogResource, FP_IsInFront, FT_Integer,
      [](Object &o, F_ObjHandleT) { return Value{int32_t{inFront(static_cast<Dialog &>(o)) ? 1 : 0}}; },
      [](Object &o, F_ObjHandleT, const Value &v) {
        auto &d = static_cast<Dialog &>(o);
        if (!std::get<int32_t>(v)) return 0;
        if (!d.shown) return static_cast<int>(FE_BadParameter);
        d.raised = ++gRaises;
        transcript().record("dialog-front", d.resource);
        return 0;
      });
  t.computed(FO_DialogResource, FP_DlgItemCount, FT_Integer, [](Object &o, F_ObjHandleT) {
    return Value{static_cast<int32_t>(static_cast<Dialog &>(o).items.size())};
  });
  t.computed(FO_DialogResource, FP_DlgShown, FT_Integer, dialogGet(&Dialog::shown));
  t.computed(FO_DialogResource, FP_DlgDoubleClick, FT_Integer, dialogGet(&Dialog::doubleClick));
  t.stored(FO_DialogResource, FP_DlgHostFlag, FT_Integer, int32_t{1});

  for (const ItemKind &k : kItemKinds) {
    uint8_t kind = k.kind;
    t.computed(
        kind, FP_Label, FT_String,
        [](Object &o, F_ObjHandleT) { return Value{static_cast<DialogItem &>(o).label}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          auto &item = static_cast<DialogItem &>(o);
          noteLabel(findDialog(item.dialog), item.number, item.label, std::get<std::string>(v));
          return item.label = std::get<std::string>(v), 0;
        });
    t.computed(
        kind, FP_DlgText, FT_String,
        [](Object &o, F_ObjHandleT) { return Value{static_cast<DialogItem &>(o).text}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return static_cast<DialogItem &>(o).text = std::get<std::string>(v), 0;
        });
    t.computed(
        kind, FP_DlgLabels, FT_Strings,
        [](Object &o, F_ObjHandleT) { return Value{static_cast<DialogItem &>(o).labels}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return static_cast<DialogItem &>(o).labels = std::get<std::vector<std::string>>(v), 0;
        });
    t.computed(
        kind, FP_DlgState, FT_Integer,
        [](Object &o, F_ObjHandleT) { return Value{static_cast<DialogItem &>(o).value}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return setState(static_cast<DialogItem &>(o), std::get<int32_t>(v)), 0;
        });
    t.computed(
        kind, FP_DlgSensitive, FT_Integer,
        [](Object &o, F_ObjHandleT) {
          return Value{int32_t{static_cast<DialogItem &>(o).sensitive ? 1 : 0}};
        },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return static_cast<DialogItem &>(o).sensitive = std::get<int32_t>(v) != 0, 0;
        });
    t.computed(
        kind, FP_DlgVisible, FT_Integer,
        [](Object &o, F_ObjHandleT) { return Value{int32_t{static_cast<DialogItem &>(o).visible ? 1 : 0}}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return static_cast<DialogItem &>(o).visible = std::get<int32_t>(v) != 0, 0;
        });
  }
}

bool closeDialog(F_ObjHandleT h) {
  Dialog *d = findDialog(h);
  if (!d) return false;
  transcript().record("dialog-close", d->resource + (d->shown ? "" : " (released)"));
  std::erase(state().openDialogs, h);
  destroyDialog(*d);
  return true;
}

}  // namespace fdk::model

namespace fdk::host {

void setResourceDir(std::string folder) { state().resourceDir = std::move(folder); }
std::string resourceDir() { return state().resourceDir; }

bool dialogAction(std::string_view resource, const DialogAction &action) {
  // An open modeless dialog of that resource takes the action now.
  for (F_ObjHandleT h : std::vector<F_ObjHandleT>(state().openDialogs)) {
    Dialog *d = findDialog(h);
    if (d && d->shown && !d->modal && lower(d->resource) == lower(std::string(resource)))
      return play(*d, action);
  }
  state().dialogActions.push_back({std::string(resource), action});
  return true;
}

bool recreateDialog(std::string_view resource) {
  // An open dialog of that resource stays as it is (same handle, items, place
  // and shown state): the host makes no copy of it and closes nothing, so what
  // the user entered in a modeless dialog is never lost; the plug-in decides
  // whether to open one.
  transcript().record("dialog-recreate", std::string(resource));
  return notify(FA_Note_Dialog_Create, 0, resource, 0).has_value();
}

void noteShownTexts(bool on) { state().noteShownTexts = on; }

std::vector<std::string> openDialogResources() {
  std::vector<std::string> names;
  for (F_ObjHandleT h : state().openDialogs)
    if (Dialog *d = findDialog(h)) names.push_back(d->resource);
  return names;
}

}  // namespace fdk::host

extern "C" {

F_ObjHandleT F_ApiOpenResource(IntT kind, ConStringT name) {
  if (kind != FO_DialogResource || !name) return fail<F_ObjHandleT>(FE_BadParameter, 0);
  std::filesystem::path file = resourceFile(name);
  if (file.empty()) {
    transcript().record("resource-missing", name);
    return fail<F_ObjHandleT>(FE_NotFound, 0);
  }
  try {
    Dialog *d = readResource(file);
    if (!d) return 0;  // the handles ran out (FA_errno is set)
    state().openDialogs.push_back(d->handle());
    return d->handle();
  } catch (const BadResource &e) {
    std::string fault = file.filename().string() + ": " + e.why;
    state().errors.push_back("dialog resource " + fault);
    transcript().record("resource-failed", fault);
    return fail<F_ObjHandleT>(FE_BadParameter, 0);
  }
}

F_ObjHandleT F_ApiDialogItemId(F_ObjHandleT dialogId, IntT itemNum) {
  Dialog *d = findDialog(dialogId);
  if (!d) return fail<F_ObjHandleT>(FE_BadObjId, 0);
  DialogItem *item = itemOf(*d, itemNum);
  return item ? item->handle() : fail<F_ObjHandleT>(FE_BadParameter, 0);
}

IntT F_ApiModalDialog(IntT dlgNum, F_ObjHandleT dialogId) {
  if (IntT err = show(dlgNum, dialogId, true)) return err;
  auto &s = state();
  for (;;) {
    Dialog *d = findDialog(dialogId);
    if (!d || !d->shown) return FE_Success;
    auto next = std::find_if(s.dialogActions.begin(), s.dialogActions.end(),
                             [&](const auto &queued) { return lower(queued.first) == lower(d->resource); });
    if (next == s.dialogActions.end()) {
      s.errors.push_back("the modal dialog " + d->resource +
                         " was left open: the script has no more actions for it");
      d->shown = false;
      transcript().record("dialog-close", d->resource + " (no scripted action)");
      return FE_Success;
    }
    DialogAction action = next->second;
    s.dialogActions.erase(next);
    play(*d, action);
  }
}

IntT F_ApiModelessDialog(IntT dlgNum, F_ObjHandleT dialogId) { return show(dlgNum, dialogId, false); }

}  // extern "C"
