// The user at FrameMaker's mouse and keyboard, as bramble-host plays them:
// selecting, typing, inserting, wrapping and retagging elements, setting an
// attribute in FrameMaker's own dialog, running host functions and quitting.
// Each raises the notifications FrameMaker sends for it, in FrameMaker's order;
// an answer of -10001 to a pre-notification skips the host's own operation and
// its post-notification. The edits themselves are the FDK calls a plug-in makes.
#include "user.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>
#include <fdk_host/host.h>

#include "state.h"
#include "text.h"

using fdk::model::Book;
using fdk::model::BookComponent;
using fdk::model::Document;
using fdk::model::Element;
using fdk::model::state;

namespace fdk::model {

void selectAll(Document &doc) {
  ensureLayout(doc);
  auto *flow = state().store.findAs<Flow>(doc.mainFlow, FO_Flow);
  if (!flow) return;
  if (auto *root = state().store.findAs<Element>(flow->root, FO_Element)) {
    // The root's content: what is typed over it stays inside the root.
    F_ObjHandleT first = root->children.empty() ? 0 : root->children.front();
    F_ElementRangeT all{{root->handle(), first, 0}, {root->handle(), 0, 0}};
    F_ApiSetElementRange(0, doc.handle(), FP_ElementSelection, &all);
    return;
  }
  F_ObjHandleT first = 0, last = 0;
  for (F_ObjHandleT f : flow->frames) {
    auto *frame = state().store.findAs<TextFrame>(f, FO_TextFrame);
    if (!frame || frame->paragraphs.empty()) continue;
    if (!first) first = frame->paragraphs.front();
    last = frame->paragraphs.back();
  }
  auto *end = state().store.findAs<Paragraph>(last, FO_Pgf);
  if (!end) return;
  doc.elementSelection = {};
  doc.selectedTable = 0;
  doc.textSelection = {{first, 0}, {last, end->length}};
}

F_ObjHandleT selectedElementOf(Document &doc) {
  F_ElementRangeT sel = doc.elementSelection;
  auto *e = state().store.findAs<Element>(sel.beg.childId, FO_Element);
  if (e && e->owner == doc.handle() && e->def && sel.beg.offset == 0) {
    F_ObjHandleT next = e->parent ? nextSiblingOf(*e) : 0;
    if (sel.end.parentId == sel.beg.parentId && sel.end.childId == next && sel.end.offset == 0)
      return e->handle();
  }
  return sel.beg.parentId;
}

void showAttributeDialog(Document &doc, F_ObjHandleT element) {
  auto *e = state().store.findAs<Element>(element, FO_Element);
  if (!e || e->owner != doc.handle() || !e->def) return;
  fdk::host::transcript().record("attribute-dialog", elementTag(*e));
}

}  // namespace fdk::model

namespace fdk::host {

namespace {

// Return the document a handle names, or nullptr.
Document *documentAt(F_ObjHandleT h) { return state().store.findAs<Document>(h, FO_Doc); }

// Return the element of `d` a handle names, or nullptr.
Element *elementOf(const Document &d, F_ObjHandleT h) {
  auto *e = state().store.findAs<Element>(h, FO_Element);
  return e && e->owner == d.handle() ? e : nullptr;
}

// Tell whether a plug-in's answer cancels the operation it was asked about.
bool cancels(std::optional<int> answer) { return answer && *answer == FR_CancelOperation; }

// Return a handle as the integer argument of a notification (handles fit 32 bits).
int asArgument(F_ObjHandleT h) { return static_cast<int>(h); }

// Report the mouse command after a mouse selection in a document or book.
void mouseSelected(F_ObjHandleT docOrBook) { notify(FA_Note_PostMouseCommand, docOrBook, "", 0); }

// Find the place of a character offset into an element's text (its untagged
// text, at any depth, in order), counting `offset` down on the way. Returns false
// when the offset lies past the text.
bool textPlace(Document &d, Element &e, int32_t &offset, F_ElementLocT &loc) {
  for (F_ObjHandleT c : e.children) {
    Element *child = elementOf(d, c);
    if (!child) continue;
    if (!child->def) {
      int32_t length = child->text.chars();
      if (offset <= length) {
        loc = {e.handle(), c, offset};
        return true;
      }
      offset -= length;
    } else if (textPlace(d, *child, offset, loc)) {
      return true;
    }
  }
  return false;
}

// Find the place for `offset` in element `e`'s text; an element without text
// has only offset 0, before its first child. False when there is no such place.
bool placeInText(Document &d, Element &e, int32_t offset, F_ElementLocT &loc) {
  if (offset < 0) return false;
  int32_t left = offset;
  if (textPlace(d, e, left, loc)) return true;
  if (offset != 0) return false;
  loc = {e.handle(), e.children.empty() ? 0 : e.children.front(), 0};
  return true;
}

// Return the document's element definition named `tag`, or 0 with a fault.
F_ObjHandleT definition(Document &d, std::string_view tag, std::string &fault) {
  std::string name(tag);
  F_ObjHandleT def = F_ApiGetNamedObject(d.handle(), FO_ElementDef, name.c_str());
  FA_errno = 0;
  if (!def) fault = "the document defines no element " + name;
  return def;
}

// Open FrameMaker's own attribute dialog for a new element, unless the document
// says not to (property 1491 is 0).
void attributeDialogAfterNew(Document &d, F_ObjHandleT element) {
  if (F_ApiGetInt(0, d.handle(), FP_NewElemAttrEditing) != 0) model::showAttributeDialog(d, element);
}

// Join names for a message: "A, B, C", or "none".
std::string listed(const std::vector<std::string> &names) {
  std::string out;
  for (const auto &n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Read `text` whole as a number of an Integer attribute (a 32-bit whole number,
// a leading minus allowed) or, with `real`, of a Real one (finite). Returns
// nullopt for any other text, an infinite or out-of-range number included. A
// real too small for a double is finite: it reads as the nearest the double
// holds (0 or the smallest subnormal), as strtod reads it.
std::optional<double> attributeNumber(std::string_view text, bool real) {
  const char *end = text.data() + text.size();
  if (real) {
    double v = 0;
    auto [stop, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || stop != end) return std::nullopt;
    // Out of range is too large or too small alike; strtod tells them apart
    // (too large reads as infinite), on text whose form from_chars has checked.
    if (ec == std::errc::result_out_of_range) v = std::strtod(std::string(text).c_str(), nullptr);
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || !std::isfinite(v)) return std::nullopt;
    return v;
  }
  int32_t v = 0;
  auto [stop, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return v;
}

// Return "" when `value` fits the number attribute `a` (Integer, Integers, Real,
// Reals): a number of its kind within the definition's range. A bound that is
// not such a number bounds nothing. Else what the attribute takes.
std::string numberRefusal(const model::AttrDef &a, std::string_view value) {
  bool real = a.type == FV_AttrReal || a.type == FV_AttrReals;
  auto low = attributeNumber(a.rangeMin, real), high = attributeNumber(a.rangeMax, real);
  auto v = attributeNumber(value, real);
  if (v && (!low || *v >= *low) && (!high || *v <= *high)) return "";
  std::string what = real ? "a finite number" : "a whole number";
  if (low) what += " from " + a.rangeMin;
  if (high) what += (low ? " to " : " up to ") + a.rangeMax;
  return what;
}

// Return "" when FrameMaker's attribute dialog lets the user give `element`'s
// attribute `name` the value `value`, or remove its value (`value` empty): the
// attribute is not read-only; a value goes only to an attribute the definition
// declares, for a choice one of its choices, for a number attribute a number of
// its kind within its range. Else why not.
std::string offeredValue(const Element &element, const std::string &name, std::string_view value) {
  auto *def = state().store.findAs<model::ElementDef>(element.def, FO_ElementDef);
  if (!def) return "the element has no definition";
  std::string tag = model::elementTag(element);
  auto declared = std::find_if(def->attributes.begin(), def->attributes.end(),
                               [&](const model::AttrDef &a) { return a.name == name; });
  if (declared == def->attributes.end()) {
    if (value.empty()) return "";  // the dialog deletes any value, declared or not
    std::vector<std::string> names;
    for (const auto &a : def->attributes) names.push_back(a.name);
    return "the element " + tag + " declares no attribute " + name + " (its attributes: " + listed(names) +
           ")";
  }
  std::string attribute = "attribute " + name + " of the element " + tag;
  if (declared->readOnly != 0) return attribute + " is read-only";
  if (value.empty()) return "";
  std::string allowed;
  if (declared->type == FV_AttrChoice &&
      std::find(declared->choices.begin(), declared->choices.end(), value) == declared->choices.end())
    allowed = "one of " + listed(declared->choices);
  if (declared->type >= FV_AttrInteger && declared->type <= FV_AttrReals)
    allowed = numberRefusal(*declared, value);
  return allowed.empty() ? "" : attribute + " is " + allowed + ", not \"" + escape(value) + "\"";
}

// One step of an element path as written ("Para[2]"): the n-th child with the tag.
struct PathStep {
  std::string_view text;
  std::string_view tag;
  long nth = 1;
};

// Read an element path: "/" and steps Tag or Tag[n] (n from 1) between slashes.
// Returns false with `fault` for a text of another form.
bool readElementPath(std::string_view path, std::vector<PathStep> &steps, std::string &fault) {
  if (path.size() < 2 || path[0] != '/') {
    fault = "an element path starts at the root: /Chapter/Para[2]";
    return false;
  }
  for (size_t pos = 1; pos <= path.size();) {
    size_t slash = std::min(path.find('/', pos), path.size());
    PathStep step{path.substr(pos, slash - pos), {}, 1};
    pos = slash + 1;
    step.tag = step.text;
    bool fits = true;
    if (auto open = step.text.find('['); open != std::string_view::npos) {
      step.tag = step.text.substr(0, open);
      std::string number(step.text.substr(open + 1));
      fits = number.size() >= 2 && number.back() == ']' && number.size() <= 8 &&
             std::all_of(number.begin(), number.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
      if (fits) step.nth = std::stol(number.substr(0, number.size() - 1));
    }
    if (!fits || step.tag.empty() || step.nth < 1) {
      fault = "\"" + std::string(step.text) + "\" is no step of an element path (Tag or Tag[n], n from 1)";
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

// Return the active document, or nullptr with a fault.
Document *activeDocument(std::string &fault) {
  Document *d = documentAt(F_ApiGetId(0, 0, FP_ActiveDoc));
  if (!d) fault = "no document is active";
  return d;
}

}  // namespace

F_ObjHandleT elementAt(F_ObjHandleT doc, std::string_view path, std::string &fault) {
  Document *d = documentAt(doc);
  auto *flow = d ? state().store.findAs<model::Flow>(d->mainFlow, FO_Flow) : nullptr;
  Element *root = flow ? elementOf(*d, flow->root) : nullptr;
  if (!root) {
    fault = "the document has no element structure";
    return 0;
  }
  std::vector<PathStep> steps;
  if (!readElementPath(path, steps, fault)) return 0;
  Element *at = nullptr;
  std::string walked;
  for (const auto &[step, tag, n] : steps) {
    long nth = n;
    Element *found = nullptr;
    if (!at) {
      if (model::elementTag(*root) == tag && nth == 1) found = root;
    } else {
      for (F_ObjHandleT c : at->children) {
        Element *child = elementOf(*d, c);
        if (child && child->def && model::elementTag(*child) == tag && --nth == 0) {
          found = child;
          break;
        }
      }
    }
    walked += "/" + std::string(step);
    if (!found) {
      fault = "no element " + walked;
      return 0;
    }
    at = found;
  }
  return at->handle();
}

std::string elementPathFault(std::string_view path) {
  std::vector<PathStep> steps;
  std::string fault;
  readElementPath(path, steps, fault);
  return fault;
}

std::string userSelectElement(F_ObjHandleT element, SelectPlace place) {
  std::string fault;
  Document *d = activeDocument(fault);
  Element *e = d ? elementOf(*d, element) : nullptr;
  if (!e) return fault.empty() ? "no such element in the active document" : fault;
  model::ensureFrames(*d);
  F_ObjHandleT next = e->parent ? model::nextSiblingOf(*e) : 0;
  F_ElementRangeT r{};
  switch (place) {
    case SelectPlace::Whole:
      r = {{e->parent, e->handle(), 0}, {e->parent, next, 0}};
      break;
    case SelectPlace::Before:
    case SelectPlace::After: {
      if (!e->parent) return "the root element has no place before or after it";
      F_ElementLocT at{e->parent, place == SelectPlace::Before ? e->handle() : next, 0};
      r = {at, at};
      break;
    }
  }
  F_ApiSetElementRange(0, d->handle(), FP_ElementSelection, &r);
  mouseSelected(d->handle());
  return "";
}

std::string userSelectText(F_ObjHandleT element, int from, int to) {
  std::string fault;
  Document *d = activeDocument(fault);
  Element *e = d ? elementOf(*d, element) : nullptr;
  if (!e) return fault.empty() ? "no such element in the active document" : fault;
  model::ensureFrames(*d);
  F_ElementRangeT r{};
  if (to < from || !placeInText(*d, *e, from, r.beg) || !placeInText(*d, *e, to, r.end))
    return "the element's text has no characters " + std::to_string(from) + " to " + std::to_string(to);
  F_ApiSetElementRange(0, d->handle(), FP_ElementSelection, &r);
  mouseSelected(d->handle());
  return "";
}

std::string userSelectCells(F_ObjHandleT tableElement, int topRow, int bottomRow, int leftColumn,
                            int rightColumn) {
  std::string fault;
  Document *d = activeDocument(fault);
  Element *e = d ? elementOf(*d, tableElement) : nullptr;
  if (!e) return fault.empty() ? "no such element in the active document" : fault;
  model::ensureFrames(*d);
  if (FO_KindOf(e->object) != FO_Tbl) return "the element " + model::elementTag(*e) + " is no table";
  if (!selectCells(d->handle(), e->object, topRow, bottomRow, leftColumn, rightColumn))
    return "the table has no such rows and columns";
  mouseSelected(d->handle());
  return "";
}

std::string userSelectComponents(const std::vector<std::string> &names) {
  auto *book = state().store.findAs<Book>(F_ApiGetId(0, 0, FP_ActiveBook), FO_Book);
  if (!book) return "no book is active";
  std::vector<F_ObjHandleT> all;
  std::function<void(const std::vector<F_ObjHandleT> &)> walk = [&](const std::vector<F_ObjHandleT> &level) {
    for (F_ObjHandleT h : level) {
      all.push_back(h);
      if (auto *c = state().store.findAs<BookComponent>(h, FO_BookComponent)) walk(c->children);
    }
  };
  walk(book->components);
  // A component is named by its path or its file name, in any case; a name
  // with a NUL in it (where a C comparison would stop) names none.
  auto named = [](const BookComponent &c, const std::string &name) {
    std::string file = c.name.substr(c.name.find_last_of("\\/") + 1);
    return name.find('\0') == std::string::npos &&
           (F_StrICmp(c.name.c_str(), name.c_str()) == 0 || F_StrICmp(file.c_str(), name.c_str()) == 0);
  };
  // Every component a name names is selected (a file name may stand in the
  // book more than once).
  std::vector<BookComponent *> chosen;
  for (const std::string &name : names) {
    const size_t before = chosen.size();
    for (F_ObjHandleT h : all)
      if (auto *c = state().store.findAs<BookComponent>(h, FO_BookComponent); c && named(*c, name))
        chosen.push_back(c);
    if (chosen.size() == before) return "the book has no component " + fdk::host::escapeControls(name);
  }
  for (F_ObjHandleT h : all) F_ApiSetInt(book->handle(), h, FP_ComponentIsSelected, 0);
  for (BookComponent *c : chosen) F_ApiSetInt(book->handle(), c->handle(), FP_ComponentIsSelected, 1);
  mouseSelected(book->handle());
  return "";
}

std::string userType(std::string_view text) {
  std::string fault;
  Document *d = activeDocument(fault);
  if (!d) return fault;
  model::ensureFrames(*d);
  F_ElementRangeT sel = d->elementSelection;
  // Typed text cannot stand in for the root: clearing it would leave no place for
  // the text, and the document would lose everything.
  if (!sel.beg.parentId && sel.beg.childId)
    return "the root element cannot be typed over (807 selects its content)";
  bool structured = sel.beg.parentId != 0;
  bool range = structured ? (sel.beg.parentId != sel.end.parentId || sel.beg.childId != sel.end.childId ||
                             sel.beg.offset != sel.end.offset)
                          : (d->textSelection.beg.objId != d->textSelection.end.objId ||
                             d->textSelection.beg.offset != d->textSelection.end.offset);
  if (!d->textSelection.beg.objId && !structured) return "there is no insertion point to type at";
  // Typed text replaces what is selected, in the element it was selected in,
  // also when the clear left that element empty.
  if (range && F_ApiClear(d->handle(), 0) != FE_Success) {
    FA_errno = 0;
    return "the selection cannot be replaced by typing: it must lie within one element";
  }
  if (range && structured && F_ApiObjectValid(d->handle(), sel.beg.parentId) &&
      !F_ApiGetId(d->handle(), sel.beg.parentId, FP_FirstChildElement)) {
    F_ElementRangeT inside{{sel.beg.parentId, 0, 0}, {sel.beg.parentId, 0, 0}};
    F_ApiSetElementRange(0, d->handle(), FP_ElementSelection, &inside);
  }
  model::ensureFrames(*d);
  F_TextLocT at = structured ? model::toTextLoc(*d, d->elementSelection.end) : d->textSelection.end;
  std::string typed(text);
  F_TextLocT after = F_ApiAddText(d->handle(), &at, typed.c_str());
  if (!after.objId) {
    FA_errno = 0;
    return "there is no text at the insertion point to type into";
  }
  // The insertion point follows the typed text.
  F_TextRangeT point{after, after};
  if (structured) {
    F_ElementLocT loc = F_ApiTextLocToElementLoc(d->handle(), &after);
    F_ElementRangeT r{loc, loc};
    F_ApiSetElementRange(0, d->handle(), FP_ElementSelection, &r);
  } else {
    fdk::model::selectText(*d, point);
  }
  FA_errno = 0;
  return "";
}

std::string userInsert(std::string_view tag) {
  std::string fault;
  Document *d = activeDocument(fault);
  if (!d) return fault;
  F_ObjHandleT def = definition(*d, tag, fault);
  if (!def) return fault;
  if (!d->elementSelection.beg.parentId) return "the insertion point is in no element";
  std::string name(tag);
  if (cancels(notify(FA_Note_PreInsertElement, d->handle(), name, 0))) {
    transcript().record("insert-cancelled", name);
    return "";
  }
  // The new element goes where the selection begins, and the insertion point
  // into it, for the text the user types next.
  F_ElementLocT at = d->elementSelection.beg;
  F_ObjHandleT made = F_ApiNewElement(d->handle(), def, &at);
  if (!made) {
    FA_errno = 0;
    return "the element cannot be inserted there";
  }
  F_ElementRangeT inside{{made, 0, 0}, {made, 0, 0}};
  F_ApiSetElementRange(0, d->handle(), FP_ElementSelection, &inside);
  attributeDialogAfterNew(*d, made);
  notify(FA_Note_PostInsertElement, d->handle(), name, asArgument(made));
  return "";
}

std::string userWrap(std::string_view tag) {
  std::string fault;
  Document *d = activeDocument(fault);
  if (!d) return fault;
  F_ObjHandleT def = definition(*d, tag, fault);
  if (!def) return fault;
  if (!d->elementSelection.beg.parentId && !d->elementSelection.beg.childId)
    return "nothing is selected to wrap";
  std::string name(tag);
  if (cancels(notify(FA_Note_PreWrapElement, d->handle(), name, 0))) {
    transcript().record("wrap-cancelled", name);
    return "";
  }
  F_ObjHandleT made = F_ApiWrapElement(d->handle(), def);
  if (!made) {
    FA_errno = 0;
    return "the selection cannot be wrapped (it must lie within one element)";
  }
  attributeDialogAfterNew(*d, made);
  notify(FA_Note_PostWrapElement, d->handle(), name, asArgument(made));
  return "";
}

std::string userRetag(std::string_view tag) {
  std::string fault;
  Document *d = activeDocument(fault);
  if (!d) return fault;
  F_ObjHandleT def = definition(*d, tag, fault);
  if (!def) return fault;
  Element *e = elementOf(*d, model::selectedElementOf(*d));
  if (!e || !e->def) return "no element is selected to retag";
  std::string before = model::elementTag(*e);
  F_ApiSetId(d->handle(), e->handle(), FP_ElementDef, def);
  if (FA_errno) {
    FA_errno = 0;
    return "the element cannot be retagged";
  }
  transcript().record("retag", before + " -> " + std::string(tag));
  notify(FA_Note_PostChangeElement, d->handle(), std::string(tag), asArgument(e->handle()));
  return "";
}

std::string userSetAttribute(std::string_view name, std::string_view value) {
  std::string fault;
  Document *d = activeDocument(fault);
  if (!d) return fault;
  Element *e = elementOf(*d, model::selectedElementOf(*d));
  if (!e || !e->def) return "no element is selected";
  std::string attribute(name);
  if (std::string refused = offeredValue(*e, attribute, value); !refused.empty()) return refused;
  if (cancels(notify(FA_Note_PreSetAttrValue, d->handle(), attribute, asArgument(e->handle())))) {
    transcript().record("attribute-cancelled", attribute);
    return "";
  }
  // The dialog sets one value; an empty value takes the element's value away.
  auto it = std::find_if(e->attributes.begin(), e->attributes.end(),
                         [&](const model::AttrValue &a) { return a.name == attribute; });
  if (value.empty()) {
    if (it != e->attributes.end()) e->attributes.erase(it);
  } else if (it != e->attributes.end()) {
    it->values = {std::string(value)};
  } else {
    e->attributes.push_back({attribute, {std::string(value)}});
  }
  d->changed = true;
  transcript().record("attribute", model::elementTag(*e) + " " + attribute + "=\"" + escape(value) + "\"");
  notify(FA_Note_PostSetAttrValue, d->handle(), attribute, asArgument(e->handle()));
  return "";
}

std::string userFunction(int code) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (cancels(notify(FA_Note_PreFunction, doc, "", code))) {
    // A function that did not run has no post-function notification.
    transcript().record("function-cancelled", std::to_string(code));
    return "";
  }
  IntT codes[] = {code};
  if (F_ApiFcodes(1, codes) != FE_Success) {
    FA_errno = 0;
    return "the function did not run";
  }
  notify(FA_Note_PostFunction, F_ApiGetId(0, 0, FP_ActiveDoc), "", code);
  return "";
}

void userMouseCommand() {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  notify(FA_Note_PostMouseCommand, doc ? doc : F_ApiGetId(0, 0, FP_ActiveBook), "", 0);
}

bool userQuit() {
  if (cancels(notify(FA_Note_PreQuitSession, 0, "", 0))) {
    transcript().record("quit-cancelled", "the session goes on");
    return false;
  }
  transcript().record("quit", "the session ends");
  return true;
}

}  // namespace fdk::host
