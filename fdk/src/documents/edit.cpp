// Editing text and structure: the clipboard, new elements, text insertion and
// deletion, wrapping, unwrapping and demoting elements, table rows, batches of
// edits and attribute deletion. Every edit changes the element tree only; the
// paragraphs follow from it when the text is next laid out.
#include "edit.h"

#include <algorithm>
#include <functional>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "state.h"
#include "text.h"

using fdk::host::transcript;
using fdk::model::ClipNode;
using fdk::model::Document;
using fdk::model::Element;
using fdk::model::fail;
using fdk::model::state;

namespace fdk::model {

namespace {

// Returns null both when the handle is not an element and when the element belongs to another
// document, so callers treat a foreign handle like a missing one.
Element *elementIn(const Document &d, F_ObjHandleT h) {
  auto *e = state().store.findAs<Element>(h, FO_Element);
  return e && e->owner == d.handle() ? e : nullptr;
}

// Untagged text is an element with no definition. A null element counts as not text, so a
// looked-up element can be tested without a null check first.
bool isText(const Element *e) { return e && !e->def; }

// A linear search. When `child` is absent the result is the child count, which `childAt` turns
// into 0.
size_t indexOf(const Element &parent, F_ObjHandleT child) {
  auto it = std::find(parent.children.begin(), parent.children.end(), child);
  return static_cast<size_t>(it - parent.children.begin());
}

// Point a selection end that names `from` at `to`, its offset moved by `shift`,
// when its offset is at least `from_offset`.
void remap(Document &d, F_ObjHandleT from, int32_t fromOffset, F_ObjHandleT to, int32_t shift) {
  // Each end is checked on its own. Example: splitting "hello" at 3 calls remap(child, 3, tail,
  // -3); an end at offset 4 moves to the tail at offset 1, and an end at offset 2 stays in
  // `child`.
  for (F_ElementLocT *loc : {&d.elementSelection.beg, &d.elementSelection.end}) {
    if (loc->childId == from && loc->offset >= fromOffset) {
      loc->childId = to;
      loc->offset += shift;
    }
  }
}

// A new untagged text element of `d` among `parent`'s children, before `before`
// (0: at the end).
Element *newTextAt(Document &d, Element &parent, F_ObjHandleT before, std::string text) {
  // A null from `newOwned` is returned before `parent` is touched, so a failure leaves the
  // children as they were.
  auto *t = newOwned<Element>(d, FO_Element);
  if (!t) return nullptr;
  t->parent = parent.handle();
  t->text = std::move(text);
  parent.children.insertBefore(before, t->handle());
  contentChanged(*t);
  return t;
}

// The insertion point of a place in structure, as the child of its parent it
// stands before (0: the end); untagged text is split where the place falls
// inside it. False when the place is not in `d`'s structure (or out of memory).
// No sibling is counted, so a place among many children costs no more.
bool insertionPoint(Document &d, const F_ElementLocT &loc, Element *&parent, F_ObjHandleT &before) {
  parent = elementIn(d, loc.parentId);
  if (!parent) return false;
  // No child is named, so the place is at the end of `parent`.
  if (!loc.childId) return before = 0, true;
  Element *child = elementIn(d, loc.childId);
  // The named child must really stand under the named parent; a stale or mismatched location is
  // refused.
  if (!child || child->parent != parent->handle()) return false;
  before = child->handle();
  // A tagged child cannot be split, so the place stands before it whatever its offset says.
  if (!isText(child)) return true;
  // Clamping lets an offset past the end, or a negative one, fall on the nearest edge of the text.
  int32_t length = child->text.chars(), offset = std::clamp(loc.offset, 0, length);
  // At offset 0 the place is before the text element itself, so nothing is split.
  if (offset == 0) return true;
  before = state().store.nextSiblingOf(child->handle());
  // At the very end the place is before the child's next sibling (0 when it is last), again with
  // no split.
  if (offset == length) return true;
  // Example: "abcdef" at offset 2 gives a new tail "cdef" placed after the child, which is cut to
  // "ab"; `before` becomes the tail. `byteAt` turns the character offset into a byte offset so a
  // multi-byte character is never cut.
  size_t at = child->text.byteAt(offset);
  Element *tail = newTextAt(d, *parent, before, child->text.substr(at));
  if (!tail) return false;
  before = tail->handle();
  // The child is cut only after the tail exists, so a failed tail leaves its text whole.
  child->text.resize(at);
  // `splitChars` keeps the runs before `offset` in the child and returns those from it, which now
  // describe the tail.
  tail->chars = splitChars(child->chars, offset);
  // Selection ends at or after the split move into the tail, rebased to its start.
  remap(d, child->handle(), offset, tail->handle(), -offset);
  return true;
}

// Join neighbouring untagged text children and drop empty ones, keeping the
// selection on the same characters, around the run of `parent`'s children an
// edit changed: from `first` (0: none, the run is empty) up to `end`, the child
// after it (0: the end), and the child before the run. Every edit leaves the
// children it did not touch as it found them, so only those need it.
void tidyText(Document &d, Element &parent, F_ObjHandleT first, F_ObjHandleT end) {
  // Previous sibling of a handle, where 0 (the end) has none.
  auto before = [](F_ObjHandleT h) { return h ? state().store.prevSiblingOf(h) : 0; };
  // The walk starts at `end` itself, because the child after the run may be text that must join
  // the run's last child.
  const F_ObjHandleT high = end ? end : parent.children.back();
  F_ObjHandleT low = first && first != end ? first : high;
  // One more step back takes in the child before the run, which may now touch text from the run.
  if (F_ObjHandleT b = before(low)) low = b;
  // The walk goes right to left, merging each text element into its left neighbour. Example: "a",
  // "b", "c" with `high` at "c" gives "bc" and then "abc".
  for (F_ObjHandleT h = high; h;) {
    Element *e = elementIn(d, h);
    // The next handle is taken before `e` may be deleted. `low` stops the walk, though `low` can
    // still merge into its own left neighbour.
    const F_ObjHandleT previous = h == low ? 0 : before(h);
    // Tagged children are never joined or dropped.
    if (!isText(e)) {
      h = previous;
      continue;
    }
    Element *left = elementIn(d, before(h));
    if (isText(left)) {
      int32_t shift = left->text.chars();
      left->text += e->text;
      appendChars(left->chars, shift, e->chars);
      // Ends inside `e` keep their characters: an end at offset 1 in `e` lands at shift + 1 in
      // `left`.
      remap(d, e->handle(), 0, left->handle(), shift);
    } else if (!e->text.empty()) {
      h = previous;
      continue;
    } else {
      F_ObjHandleT next = state().store.nextSiblingOf(h);
      // Ends in the empty element are pushed to a negative offset on the next sibling. Only those
      // moved ends are then set to 0, so an end already on `next` with its own offset is left
      // alone.
      remap(d, e->handle(), 0, next, -0x7fffffff);
      for (F_ElementLocT *loc : {&d.elementSelection.beg, &d.elementSelection.end})
        if (loc->childId == next && loc->offset < 0) loc->offset = 0;
    }
    deleteElementTree(e->handle());  // which tells the layout that `parent` changed
    h = previous;
  }
}

// Copies the element and its tree by value. Format handles become names so a paste can find or
// make them in any document.
ClipNode copyOf(const Element &e) {
  ClipNode n;
  n.text = e.text;
  n.chars = e.chars;
  auto nameOf = [](F_ObjHandleT h, uint8_t kind) {
    auto *f = state().store.findAs<Format>(h, kind);
    return f ? f->name : std::string();
  };
  // A marker, cross-reference or variable is copied only when it really belongs to this element.
  if (auto *m = state().store.findAs<Marker>(e.object, FO_Marker); m && m->element == e.handle())
    n.textObject = {m->text, nameOf(m->type, FO_MarkerType)};
  if (auto *x = state().store.findAs<XRef>(e.object, FO_XRef); x && x->element == e.handle()) {
    const Value *file = x->slot(state().props.find(FO_XRef, FP_XRefFile)->slot);
    n.textObject = {x->source, nameOf(x->format, FO_XRefFmt), file ? std::get<std::string>(*file) : ""};
  }
  if (auto *v = state().store.findAs<Var>(e.object, FO_Var); v && v->element == e.handle())
    n.textObject = {v->format};
  // Without a definition the tag stays empty, which is how `paste` tells untagged text.
  if (auto *def = state().store.findAs<ElementDef>(e.def, FO_ElementDef)) {
    n.tag = def->name;
    n.elementType = def->elementType;
    n.textRange = def->textRange;
  }
  for (const auto &a : e.attributes) n.attributes.emplace_back(a.name, a.values);
  for (const auto &[num, desc] : state().props.storedProperties(FO_Element))
    if (const Value *v = e.slot(desc->slot)) n.stored.emplace_back(desc->slot, *v);
  // Children that are not elements are skipped.
  for (F_ObjHandleT c : e.children)
    if (auto *child = state().store.findAs<Element>(c, FO_Element)) n.children.push_back(copyOf(*child));
  return n;
}

// Make new elements of `d` from a copied piece, among `parent`'s children
// before `before` (0: at the end).
Element *paste(Document &d, Element &parent, F_ObjHandleT before, const ClipNode &n) {
  // An empty tag means untagged text, pasted with its character runs.
  if (n.tag.empty()) {
    Element *t = newTextAt(d, parent, before, n.text);
    if (t) t->chars = n.chars;
    return t;
  }
  int error = 0;
  // This checks whether the tag was already defined before `newElementDef` runs, so an existing
  // definition keeps its own type and text range. Only a newly made one takes the copied values.
  F_ObjHandleT known = findNamed(d.handle(), FO_ElementDef, n.tag, &error);
  F_ObjHandleT def = newElementDef(d, n.tag);
  // No element is made without a definition.
  auto *e = def ? newOwned<Element>(d, FO_Element) : nullptr;
  if (!e) return nullptr;
  if (auto *ed = state().store.findAs<ElementDef>(def, FO_ElementDef); ed && !known) {
    ed->elementType = n.elementType;
    ed->textRange = n.textRange;
  }
  e->def = def;
  e->parent = parent.handle();
  for (const auto &[name, values] : n.attributes) e->attributes.push_back({name, values});
  for (const auto &[slot, value] : n.stored) e->setSlot(slot, value);
  // The element enters the tree before its text object and children are made, so a later failure
  // leaves it standing half built.
  parent.children.insertBefore(before, e->handle());
  // A pasted marker, cross-reference or variable is a new one holding what was copied.
  auto *pastedDef = state().store.findAs<ElementDef>(def, FO_ElementDef);
  // `held[0]` is the marker text, cross-reference source or variable format; `held[1]` is a format
  // name; `held[2]` is a cross-reference file. A missing or empty name gives format 0.
  if (uint8_t kind = pastedDef ? textObjectKind(pastedDef->elementType) : 0; kind && !n.textObject.empty()) {
    Object *o = state().store.find(textObjectOf(d, e->handle(), kind));
    if (!o) return nullptr;
    const auto &held = n.textObject;
    auto named = [&](size_t i, uint8_t formatKind) {
      return i < held.size() && !held[i].empty() ? newFormat(d, formatKind, held[i]) : 0;
    };
    if (auto *m = dynamic_cast<Marker *>(o)) {
      m->text = held[0];
      m->type = named(1, FO_MarkerType);
    } else if (auto *x = dynamic_cast<XRef *>(o)) {
      x->source = held[0];
      x->format = named(1, FO_XRefFmt);
      if (held.size() > 2) x->setSlot(state().props.find(FO_XRef, FP_XRefFile)->slot, Value{held[2]});
    } else if (auto *v = dynamic_cast<Var *>(o)) {
      v->format = held[0];
    }
  }
  // Children are appended in their copied order. A failure returns null and leaves what was made
  // in place.
  for (const ClipNode &c : n.children)
    if (!paste(d, *e, 0, c)) return nullptr;
  return e;
}

// Paste a copied table element as a new table anchored at `offset` of the
// unstructured paragraph `p`, its element tree standing in no flow; false when
// the handles ran out (nothing is left behind).
bool pasteTable(Document &d, Paragraph &p, int32_t offset, const ClipNode &n) {
  // A temporary holder gives `paste` a parent. Afterwards the table's element is cut loose (parent
  // 0), the holder is emptied and then destroyed.
  auto *holder = newOwned<Element>(d, FO_Element);
  if (!holder) return false;
  Element *e = paste(d, *holder, 0, n);
  F_ObjHandleT made = e ? e->handle() : 0;
  if (e) e->parent = 0;
  // Even when `paste` fails, a half-made top element may already stand in the holder; that tree is
  // deleted below.
  if (!e && !holder->children.empty()) made = holder->children.front();
  // The holder lets go of its children before it is destroyed, so it no longer lists the made
  // element.
  holder->children.clear();
  state().store.destroy(holder->handle());
  if (!e) {
    deleteElementTree(made);
    return false;
  }
  return anchorTable(d, p, offset, made) != nullptr;
}

// Falls back to 1 when no definition is found.
int elementType(const Element &e) {
  auto *def = state().store.findAs<ElementDef>(e.def, FO_ElementDef);
  return def ? def->elementType : 1;
}

// Set the selection to a place in structure (both ends) or a run of children.
void select(Document &d, F_ElementLocT beg, F_ElementLocT end) {
  // The text selection is derived from the structure selection. Callers call this again after
  // `tidyText`, which moves only the structure ends.
  d.elementSelection = {beg, end};
  d.selectedTable = 0;
  d.textSelection = {toTextLoc(d, beg), toTextLoc(d, end)};
}

// Returns 0 past the last child, which matches "0: the end".
F_ObjHandleT childAt(const Element &parent, size_t index) {
  return index < parent.children.size() ? parent.children[index] : 0;
}

// The selection as a run of children of one parent, and the child after it (0:
// the end). The run is found by walking it, not by counting siblings.
bool selectedRun(Document &d, Element *&parent, std::vector<F_ObjHandleT> &run, F_ObjHandleT &end) {
  F_ElementRangeT sel = d.elementSelection;
  // Both ends must lie under one parent.
  if (!sel.beg.parentId || sel.beg.parentId != sel.end.parentId) return false;
  Element *endParent = nullptr;
  // The end first: splitting there leaves the beginning's text element as it is.
  if (!insertionPoint(d, sel.end, endParent, end)) return false;
  // This is read again because splitting at the end moves the beginning into the tail when it lay
  // at or past that split.
  F_ElementLocT beg = d.elementSelection.beg;
  F_ObjHandleT first = 0;
  if (!insertionPoint(d, beg, parent, first)) return false;
  run.clear();
  // Walks from the beginning until it meets `end` or runs off the end of the list.
  for (F_ObjHandleT c = first; c && c != end; c = state().store.nextSiblingOf(c)) run.push_back(c);
  // The end was never reached, or the beginning sits at the parent's end while the end is before
  // it. Either way the ends are reversed.
  if (end && (!first || (!run.empty() && state().store.nextSiblingOf(run.back()) != end))) {
    run.clear();  // the end lies before the beginning: nothing is selected
    end = first;
  }
  return true;
}

// The same as indexes into the parent's children: [first, last).
bool selectedRun(Document &d, Element *&parent, size_t &first, size_t &last) {
  std::vector<F_ObjHandleT> run;
  F_ObjHandleT end = 0;
  if (!selectedRun(d, parent, run, end)) return false;
  // Example: with five children, `end` at index 3 and a run of 2, the result is [1, 3).
  last = end ? indexOf(*parent, end) : parent->children.size();
  first = last - run.size();
  return true;
}

// Used when the structure moved or paragraph text was changed directly: the layout is told only
// that the structure changed as a whole.
void markChanged(Document &d) {
  d.changed = true;
  structureChanged();
}

// The document changed by edits that each told the layout what they changed
// (contentChanged, deleteElementTree).
void markEdited(Document &d) { d.changed = true; }

}  // namespace

// Returns 1 without touching anything when the selection is not in structure. Otherwise the run is
// copied into `copyTo` (when given), deleted, and the text around the gap is tidied.
int deleteStructuredSelection(Document &d, int flags, std::vector<ClipNode> *copyTo) {
  ensureText(d);
  Element *parent = nullptr;
  std::vector<F_ObjHandleT> run;
  F_ObjHandleT after = 0;
  if (!d.elementSelection.beg.parentId) return 1;
  if (!selectedRun(d, parent, run, after)) return FE_BadParameter;
  if (copyTo) {
    copyTo->clear();
    // Copies are taken before any deletion.
    for (F_ObjHandleT h : run) copyTo->push_back(copyOf(*elementIn(d, h)));
  }
  // The neighbour is remembered first, so after deletion the changed stretch can be found starting
  // at its next sibling, or at the first child when the run began the list.
  const F_ObjHandleT runBefore = run.empty() ? 0 : state().store.prevSiblingOf(run.front());
  for (F_ObjHandleT h : run) {
    Element *e = elementIn(d, h);
    int type = elementType(*e);
    if (!(flags & FF_CUT_TABLE_PARTS) && (type == FV_ElemTableRow || type == FV_ElemTableCell)) {
      // Rows and cells stay; only what they hold goes.
      std::vector<F_ObjHandleT> cells = type == FV_ElemTableCell ? std::vector<F_ObjHandleT>{h} : e->children;
      for (F_ObjHandleT c : cells)
        if (Element *cell = elementIn(d, c))
          for (F_ObjHandleT inner : std::vector<F_ObjHandleT>(cell->children)) deleteElementTree(inner);
      continue;
    }
    deleteElementTree(h);
  }
  // The selection collapses to where the run stood so that `tidyText` keeps it there as texts
  // join; the second `select` then rebuilds the text selection.
  select(d, {parent->handle(), after, 0}, {parent->handle(), after, 0});
  tidyText(d, *parent, runBefore ? state().store.nextSiblingOf(runBefore) : parent->children.front(), after);
  select(d, d.elementSelection.beg, d.elementSelection.end);
  markEdited(d);
  return FE_Success;
}

// When the selection covers exactly `e` (from `e` to its next sibling, offsets 0), it collapses to
// the place before that next sibling.
void selectWhereElementStood(Element &e) {
  auto *d = state().store.findAs<Document>(e.owner, FO_Doc);
  auto *parent = d ? elementIn(*d, e.parent) : nullptr;
  if (!parent) return;
  F_ElementRangeT sel = d->elementSelection;
  F_ObjHandleT next = e.parent == parent->handle() ? state().store.nextSiblingOf(e.handle()) : 0;
  if (sel.beg.parentId == parent->handle() && sel.end.parentId == parent->handle() &&
      sel.beg.childId == e.handle() && sel.end.childId == next && sel.beg.offset == 0 && sel.end.offset == 0)
    d->elementSelection = {{parent->handle(), next, 0}, {parent->handle(), next, 0}};
}

}  // namespace fdk::model

namespace {

using namespace fdk::model;

Document *document(F_ObjHandleT docId) { return state().store.findAs<Document>(docId, FO_Doc); }

// Paste the clipboard into structure at the selection's beginning.
int pasteIntoStructure(Document &d) {
  Element *parent = nullptr;
  F_ObjHandleT after = 0, first = 0;
  // The beginning of the selection may split a text element.
  if (!insertionPoint(d, d.elementSelection.beg, parent, after)) return FE_BadParameter;
  for (const ClipNode &n : state().clipboard) {
    // Each piece goes before `after`, so the clipboard's order is kept.
    Element *made = paste(d, *parent, after, n);
    if (!made) {
      structureChanged();  // a piece may stand there half made
      return FE_NoMemory;
    }
    contentChanged(*made);
    if (!first) first = made->handle();
  }
  select(d, {parent->handle(), after, 0}, {parent->handle(), after, 0});
  // With an empty clipboard `first` is 0, and tidying at `after` only rejoins text that
  // `insertionPoint` split. Example: "abcd" split into "ab" and "cd" becomes "abcd" again.
  tidyText(d, *parent, first ? first : after, after);
  select(d, d.elementSelection.beg, d.elementSelection.end);
  markEdited(d);
  return FE_Success;
}

// The selected text of one unstructured paragraph, as a clipboard of text.
bool unstructuredText(Document &d, Paragraph *&p, int32_t &from, int32_t &to) {
  // Only one paragraph outside any structure block (`block` null) is accepted, and both ends must
  // name it.
  F_TextRangeT r = d.textSelection;
  p = state().store.findAs<Paragraph>(r.beg.objId, FO_Pgf);
  if (!p || p->block || p->owner != d.handle() || r.end.objId != r.beg.objId) return false;
  from = std::clamp(r.beg.offset, 0, p->length);
  // `to` is clamped from `from` up, so reversed ends give an empty range: 5 and 2 give [5, 5).
  to = std::clamp(r.end.offset, from, p->length);
  return true;
}

int copyOrCut(F_ObjHandleT docId, IntT flags, bool cut, const char *what) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  // A code set through `failClipboardCopies` makes copy and cut fail before anything changes.
  if (int refused = state().clipboardCopyFailure) return fail<IntT>(refused, refused);
  ensureText(*d);
  std::vector<ClipNode> clip;
  if (d->elementSelection.beg.parentId) {
    if (cut) {
      int rc = deleteStructuredSelection(*d, flags, &clip);
      if (rc) return fail<IntT>(rc, rc);
    } else {
      Element *parent = nullptr;
      std::vector<F_ObjHandleT> run;
      F_ObjHandleT end = 0;
      if (!selectedRun(*d, parent, run, end)) return fail<IntT>(FE_BadParameter, FE_BadParameter);
      for (F_ObjHandleT h : run) clip.push_back(copyOf(*elementIn(*d, h)));
      // Copying still tidies, because `selectedRun` split text elements at the ends; joining them
      // back restores the tree.
      tidyText(*d, *parent, run.empty() ? end : run.front(), end);
      select(*d, d->elementSelection.beg, d->elementSelection.end);
    }
  } else {
    Paragraph *p = nullptr;
    int32_t from = 0, to = 0;
    if (!unstructuredText(*d, p, from, to)) return fail<IntT>(FE_BadParameter, FE_BadParameter);
    size_t a = byteIndex(p->text, from), b = byteIndex(p->text, to);
    ClipNode text;
    text.text = p->text.substr(a, b - a);
    CharRuns runs = p->chars;
    // The first cut drops runs from `to` on; the second returns the runs of [from, to), rebased to
    // 0.
    splitChars(runs, to);
    text.chars = splitChars(runs, from);
    for (const auto &[at, th] : p->tables) {
      auto *t = state().store.findAs<Table>(th, FO_Tbl);
      auto *e = t ? elementIn(*d, t->element) : nullptr;
      // Tables anchored inside [from, to) are copied. So is one anchored at `to` when the
      // selection reaches the paragraph's end. Each `at` is stored relative to `from`.
      if (!e || at < from || (at >= to && !(at == to && to == p->length))) continue;
      text.tables.push_back(copyOf(*e));
      text.tables.back().at = at - from;
    }
    clip.push_back(std::move(text));
    if (cut) {
      p->text.erase(a, b - a);
      eraseChars(p->chars, from, to - from);
      anchorsErased(*p, from, to - from);
      d->textSelection = {{p->handle(), from}, {p->handle(), from}};
      // The paragraph text was changed directly, not through elements, so the whole document is
      // marked.
      markChanged(*d);
    }
  }
  // The clipboard is replaced only after every step has succeeded.
  state().clipboard = std::move(clip);
  transcript().record(what,
                      std::to_string(state().clipboard.size()) + " piece(s) flags " + std::to_string(flags));
  return FE_Success;
}

// Put the clipboard's text at the selection in an unlocked client text
// inset, replacing what is selected there; a locked inset (FP_ClientFlag 1)
// takes nothing. Returns 0 or an FE_ code.
int pasteIntoInset(Document &d, fdk::model::TextInset &inset) {
  if (F_ApiGetInt(d.handle(), inset.handle(), FP_ClientFlag) != 0)
    return fail<IntT>(FE_ReadOnly, FE_ReadOnly);
  std::string text;
  // Flattens the clipboard's text depth first; character runs and tables are dropped.
  std::function<void(const ClipNode &)> gather = [&](const ClipNode &n) {
    text += n.text;
    for (const ClipNode &c : n.children) gather(c);
  };
  for (const ClipNode &n : state().clipboard) gather(n);
  int32_t length = charLength(inset.text);
  // `min` and `max` let reversed ends work. Only offsets are used, clamped to the inset's length
  // in characters.
  int32_t from = std::clamp(std::min(d.textSelection.beg.offset, d.textSelection.end.offset), 0, length);
  int32_t to = std::clamp(std::max(d.textSelection.beg.offset, d.textSelection.end.offset), 0, length);
  size_t a = byteIndex(inset.text, from), b = byteIndex(inset.text, to);
  inset.text.replace(a, b - a, text);
  int32_t end = from + charLength(text);
  d.textSelection = {{inset.handle(), end}, {inset.handle(), end}};
  markChanged(d);
  return FE_Success;
}

}  // namespace

extern "C" {

IntT F_ApiCopy(F_ObjHandleT docId, IntT flags) { return copyOrCut(docId, flags, false, "copy"); }

IntT F_ApiCut(F_ObjHandleT docId, IntT flags) { return copyOrCut(docId, flags, true, "cut"); }

IntT F_ApiPaste(F_ObjHandleT docId, IntT flags) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  ensureText(*d);
  // An inset selection takes the paste on its own.
  if (fdk::model::TextInset *inset = fdk::model::selectedInset(*d)) return pasteIntoInset(*d, *inset);
  // What is selected is replaced.
  F_ElementRangeT sel = d->elementSelection;
  bool point = sel.beg.parentId == sel.end.parentId && sel.beg.childId == sel.end.childId &&
               sel.beg.offset == sel.end.offset;
  int rc = FE_Success;
  if (sel.beg.parentId) {
    // A non-point selection is deleted with `FF_CUT_TABLE_PARTS`, so rows and cells go whole. That
    // deletion leaves the selection collapsed where the paste goes.
    if (!point) rc = deleteStructuredSelection(*d, FF_CUT_TABLE_PARTS, nullptr);
    if (!rc) rc = pasteIntoStructure(*d);
  } else {
    Paragraph *p = nullptr;
    int32_t from = 0, to = 0;
    if (!unstructuredText(*d, p, from, to)) return fail<IntT>(FE_BadParameter, FE_BadParameter);
    // Unstructured text takes only the text of the clipboard.
    std::string text;
    CharRuns runs;
    std::vector<std::pair<int32_t, const ClipNode *>> tables;  // with their offsets in `text`
    std::function<void(const ClipNode &)> gather = [&](const ClipNode &n) {
      // Table offsets are shifted by the text gathered so far. Example: a first piece "abc", then
      // a piece with a table at 1, puts that table at 4.
      for (const ClipNode &t : n.tables) tables.emplace_back(charLength(text) + t.at, &t);
      appendChars(runs, charLength(text), n.chars);
      text += n.text;
      for (const ClipNode &c : n.children) gather(c);
    };
    for (const ClipNode &n : state().clipboard) gather(n);
    size_t a = byteIndex(p->text, from), b = byteIndex(p->text, to);
    p->text.replace(a, b - a, text);
    int32_t end = from + charLength(text);
    // The pasted characters keep their properties.
    CharRuns after = splitChars(p->chars, to);
    splitChars(p->chars, from);
    appendChars(p->chars, from, runs);
    appendChars(p->chars, end, after);
    // Anchors shift first for the removed characters, then for the inserted ones.
    anchorsErased(*p, from, to - from);
    anchorsInserted(*p, from, end - from);
    for (const auto &[at, node] : tables)
      if (!pasteTable(*d, *p, from + at, *node)) rc = FE_NoMemory;
    d->textSelection = {{p->handle(), end}, {p->handle(), end}};
    markChanged(*d);
  }
  if (rc) return fail<IntT>(rc, rc);
  transcript().record("paste",
                      std::to_string(state().clipboard.size()) + " piece(s) flags " + std::to_string(flags));
  return FE_Success;
}

F_ObjHandleT F_ApiNewElement(F_ObjHandleT docId, F_ObjHandleT elemDefId, const F_ElementLocT *elemLoc) {
  Document *d = document(docId);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  auto *def = state().store.findAs<ElementDef>(elemDefId, FO_ElementDef);
  if (!def || def->owner != docId) return fail<F_ObjHandleT>(FE_BadObjId, 0);
  if (!elemLoc) return fail<F_ObjHandleT>(FE_BadParameter, 0);
  ensureText(*d);
  Element *parent = nullptr;
  F_ObjHandleT before = 0;
  // Refused when the place is not in this document's structure; a place inside text splits it.
  if (!insertionPoint(*d, *elemLoc, parent, before)) return fail<F_ObjHandleT>(FE_BadParameter, 0);
  auto *e = newOwned<Element>(*d, FO_Element);
  if (!e) return 0;
  e->def = def->handle();
  e->parent = parent->handle();
  parent->children.insertBefore(before, e->handle());
  contentChanged(*e);
  // Texts around the new tagged element are tidied, starting from the element and ending at the
  // child it was placed before.
  tidyText(*d, *parent, e->handle(), before);
  markEdited(*d);
  transcript().record("new-element", def->name);
  return e->handle();
}

F_TextLocT F_ApiAddText(F_ObjHandleT docId, const F_TextLocT *textLoc, ConStringT text) {
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, F_TextLocT{});
  if (!textLoc || !text) return fail(FE_BadParameter, F_TextLocT{});
  auto *p = state().store.findAs<Paragraph>(textLoc->objId, FO_Pgf);
  if (!p || p->owner != docId) return fail(FE_BadObjId, F_TextLocT{});
  ensureText(*d);
  std::string added(text);
  int32_t n = charLength(added);
  // An unstructured paragraph takes the text directly, and its runs and anchors shift by the
  // inserted length.
  if (!p->block) {
    int32_t at = std::clamp(textLoc->offset, 0, p->length);
    p->text.insert(byteIndex(p->text, at), added);
    insertChars(p->chars, at, n);
    anchorsInserted(*p, at, n);
    markChanged(*d);
    return F_TextLocT{p->handle(), at + n};
  }
  // A place between elements has several places in structure; where the
  // selection names one of them, the text goes there (into an empty element
  // selected as such).
  F_ElementLocT loc = toElementLoc(*d, *textLoc);
  // The end is tried before the beginning. At `kEndOfObject` only an end at its parent's end
  // (child 0) counts, so an empty element selected as such takes the text.
  for (const F_ElementLocT &s : {d->elementSelection.end, d->elementSelection.beg}) {
    F_TextLocT at = s.parentId ? toTextLoc(*d, s) : F_TextLocT{};
    if (at.objId == textLoc->objId && at.offset == textLoc->offset &&
        (textLoc->offset != kEndOfObject || s.childId == 0)) {
      loc = s;
      break;
    }
  }
  Element *target = elementIn(*d, loc.childId);
  int32_t offset = 0;
  if (isText(target)) {
    offset = std::clamp(loc.offset, 0, target->text.chars());
  } else {
    Element *parent = elementIn(*d, loc.parentId);
    if (!parent) return fail(FE_BadParameter, F_TextLocT{});
    // Otherwise the text goes at the end of the text element just before the place, or into a new
    // empty one made there.
    F_ObjHandleT before = target && target->parent == parent->handle() ? target->handle() : 0;
    target = elementIn(*d, before ? state().store.prevSiblingOf(before) : parent->children.back());
    if (isText(target)) {
      offset = target->text.chars();
    } else if (!(target = newTextAt(*d, *parent, before, std::string()))) {
      return F_TextLocT{};
    }
  }
  target->text.insert(target->text.byteAt(offset), added);
  insertChars(target->chars, offset, n);
  // Only ends strictly after the insertion point shift. Example: inserting "xy" at 2 in "abcd"
  // moves an end at 3 to 5, while an end at 2 stays before the new text.
  remap(*d, target->handle(), offset + 1, target->handle(), n);
  contentChanged(*target);
  markEdited(*d);
  return toTextLoc(*d, {target->parent, target->handle(), offset + n});
}

F_ObjHandleT F_ApiWrapElement(F_ObjHandleT docId, F_ObjHandleT elemDefId) {
  Document *d = document(docId);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  auto *def = state().store.findAs<ElementDef>(elemDefId, FO_ElementDef);
  if (!def || def->owner != docId) return fail<F_ObjHandleT>(FE_BadObjId, 0);
  ensureLayout(*d);
  Element *parent = nullptr;
  size_t first = 0, last = 0;
  // The selection must be in structure.
  if (!d->elementSelection.beg.parentId || !selectedRun(*d, parent, first, last))
    return fail<F_ObjHandleT>(FE_BadParameter, 0);
  auto *e = newOwned<Element>(*d, FO_Element);
  if (!e) return 0;
  e->def = def->handle();
  e->parent = parent->handle();
  auto from = parent->children.begin() + static_cast<std::ptrdiff_t>(first);
  auto to = parent->children.begin() + static_cast<std::ptrdiff_t>(last);
  // The selected run moves into the new element, which takes the run's place at index `first`.
  e->children.assign(from, to);
  parent->children.erase(from, to);
  parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(first), e->handle());
  for (F_ObjHandleT c : e->children)
    if (Element *moved = elementIn(*d, c)) moved->parent = e->handle();
  structureChanged();  // elements moved: the text is laid out whole
  // The new element is selected, from itself to the child after it.
  select(*d, {parent->handle(), e->handle(), 0}, {parent->handle(), childAt(*parent, first + 1), 0});
  tidyText(*d, *parent, e->handle(), state().store.nextSiblingOf(e->handle()));
  select(*d, d->elementSelection.beg, d->elementSelection.end);
  markChanged(*d);
  transcript().record("wrap", def->name + ", " + std::to_string(e->children.size()) + " child(ren)");
  return e->handle();
}

IntT fdk_UnwrapSelectedElement(F_ObjHandleT docId) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  ensureLayout(*d);
  F_ElementRangeT sel = F_ApiGetElementRange(0, docId, FP_ElementSelection);
  Element *e = elementIn(*d, sel.beg.childId);
  Element *parent = e ? elementIn(*d, e->parent) : nullptr;
  // The selection must be exactly one tagged element: from it to its next sibling (0 when it is
  // last).
  if (!parent || isText(e) || sel.end.parentId != parent->handle() ||
      sel.end.childId != childAt(*parent, indexOf(*parent, e->handle()) + 1))
    return fail<IntT>(FE_BadParameter, FE_BadParameter);
  size_t index = indexOf(*parent, e->handle());
  std::vector<F_ObjHandleT> children = e->children;
  for (F_ObjHandleT c : children)
    if (auto *child = elementIn(*d, c)) child->parent = parent->handle();
  e->children.clear();
  // The children go in right after `e`, so once the now-empty `e` is deleted they stand where it
  // stood.
  parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(index) + 1, children.begin(),
                          children.end());
  structureChanged();  // elements moved: the text is laid out whole
  // Taken before the deletion: the child after the moved ones.
  F_ObjHandleT after = childAt(*parent, index + 1 + children.size());
  deleteElementTree(e->handle());
  F_ObjHandleT firstMoved = children.empty() ? after : children.front();
  select(*d, {parent->handle(), firstMoved, 0}, {parent->handle(), after, 0});
  tidyText(*d, *parent, firstMoved, after);
  select(*d, d->elementSelection.beg, d->elementSelection.end);
  markChanged(*d);
  transcript().record("unwrap", std::to_string(children.size()) + " child(ren)");
  return FE_Success;
}

IntT fdk_SelectedElementEdit(F_ObjHandleT docId) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  ensureLayout(*d);
  F_ElementRangeT sel = F_ApiGetElementRange(0, docId, FP_ElementSelection);
  Element *e = elementIn(*d, sel.beg.childId);
  Element *parent = e ? elementIn(*d, e->parent) : nullptr;
  size_t index = parent ? indexOf(*parent, e->handle()) : 0;
  // The selected element needs a tagged previous sibling to move into.
  Element *before = index > 0 ? elementIn(*d, parent->children[index - 1]) : nullptr;
  if (!before || isText(before) || isText(e)) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  const F_ObjHandleT next = state().store.nextSiblingOf(e->handle());
  // The element is moved into that sibling as its last child.
  parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(index));
  e->parent = before->handle();
  before->children.push_back(e->handle());
  structureChanged();  // an element moved: the text is laid out whole
  // The moved element is selected inside its new parent; being last, its end is the parent's end
  // (0).
  select(*d, {before->handle(), e->handle(), 0}, {before->handle(), 0, 0});
  // Text that stood on both sides of the moved element is now adjacent and is joined.
  tidyText(*d, *parent, next, next);
  markChanged(*d);
  transcript().record("demote", elementTag(*e));
  return FE_Success;
}

IntT F_ApiDeleteRows(F_ObjHandleT docId, F_ObjHandleT tableId, F_ObjHandleT rowId, IntT numRows) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  ensureLayout(*d);
  auto *t = state().store.findAs<Table>(tableId, FO_Tbl);
  if (!t || t->owner != docId) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  auto it = std::find(t->rows.begin(), t->rows.end(), rowId);
  if (it == t->rows.end()) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  // The count must fit in the rows from `rowId` on: with 5 rows and `rowId` third, at most 3.
  if (numRows <= 0 || numRows > t->rows.end() - it) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  // The handles are copied first, since deleting row elements may change `t->rows`.
  std::vector<F_ObjHandleT> rows(it, it + numRows);
  for (F_ObjHandleT r : rows)
    if (auto *row = state().store.findAs<Row>(r, FO_Row)) deleteElementTree(row->element);
  markChanged(*d);
  return FE_Success;
}

IntT fdk_BeginBatchEdit(F_ObjHandleT docId) {
  if (!document(docId)) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  // Nested begins only count; the depth lives in shared state, not per document, and only the
  // outermost begin is recorded.
  if (++state().batchDepth == 1) transcript().record("batch", "begin");
  return FE_Success;
}

IntT fdk_EndBatchEdit(F_ObjHandleT docId) {
  if (!document(docId)) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  // An end without a matching begin is refused.
  if (state().batchDepth == 0) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  if (--state().batchDepth == 0) transcript().record("batch", "end");
  return FE_Success;
}

IntT fdk_DeleteAttribute(F_ObjHandleT docId, ConStringT name, IntT scope, F_ObjHandleT objId) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  // A null or empty name is refused.
  if (!name || !*name) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  auto declares = [&](const Element &e) {
    auto *def = state().store.findAs<ElementDef>(e.def, FO_ElementDef);
    return def && std::any_of(def->attributes.begin(), def->attributes.end(),
                              [&](const AttrDef &a) { return a.name == name; });
  };
  std::vector<Element *> targets;
  if (scope == FV_DeleteAttrOnElement) {
    Element *e = elementIn(*d, objId);
    if (!e) return fail<IntT>(FE_BadObjId, FE_BadObjId);
    targets.push_back(e);
  } else if (scope == FV_DeleteAttrOnElementDef || scope == FV_DeleteAttrWhereInvalid) {
    auto *def = state().store.findAs<ElementDef>(objId, FO_ElementDef);
    if (scope == FV_DeleteAttrOnElementDef && (!def || def->owner != docId))
      return fail<IntT>(FE_BadObjId, FE_BadObjId);
    for (F_ObjHandleT h : d->owned) {
      Element *e = elementIn(*d, h);
      if (!e || isText(e)) continue;
      if (scope == FV_DeleteAttrOnElementDef ? e->def == objId : !declares(*e)) targets.push_back(e);
    }
  } else {
    return fail<IntT>(FE_BadParameter, FE_BadParameter);
  }
  for (Element *e : targets) {
    auto n = std::erase_if(e->attributes, [&](const AttrValue &a) { return a.name == name; });
    // The document is marked only when something was removed. No layout notice is given.
    if (n) d->changed = true;
  }
  return FE_Success;
}

}  // extern "C"

namespace fdk::host {

// Copy and cut return this code until it is set back to 0.
void failClipboardCopies(int error) { state().clipboardCopyFailure = error; }

void failElementDeletes(int error) { state().elementDeleteFailure = error; }

}  // namespace fdk::host
