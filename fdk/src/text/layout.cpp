// Laying out the text of structured flows: the paragraphs, tables and footnotes
// a flow's elements make, whole or just where edits changed them (ensureText),
// and the notes of what changed that edits leave for it. Placing them in text
// frames and on pages is pages.cpp's.
#include "layout.h"

#include <algorithm>
#include <unordered_set>

namespace fdk::model::textlayout {

void Layout::run() {
  old_ = std::move(doc_.blockParagraph);
  doc_.blockParagraph.clear();
  doc_.footnoteCount = 0;
  doc_.unanchoredTables = 0;
  doc_.spans.clear();
  doc_.tables.clear();
  for (F_ObjHandleT fh : doc_.flows) {
    auto *flow = find<Flow>(fh, FO_Flow);
    if (!flow || flow->frames.empty()) continue;
    auto *frame = find<TextFrame>(flow->frames.front(), FO_TextFrame);
    if (!frame) continue;
    std::vector<F_ObjHandleT> paragraphs;
    if (Element *root = element(flow->root)) {
      lastFlowParagraph_ = 0;
      block(*root, frame->handle(), paragraphs);
    } else {
      // The flow's own paragraphs; those its structure made (it may just have
      // lost it) go with their elements below.
      for (F_ObjHandleT fr : flow->frames) {
        auto *f = find<TextFrame>(fr, FO_TextFrame);
        for (F_ObjHandleT ph : f ? f->paragraphs : std::vector<F_ObjHandleT>{}) {
          auto *p = find<Paragraph>(ph, FO_Pgf);
          if (!p || p->block) continue;
          p->length = charLength(p->text);
          paragraphs.push_back(ph);
          anchoredTables(*p);
        }
      }
    }
    paginate(*flow, paragraphs, fh == doc_.mainFlow);
  }
  // Paragraphs whose block element is gone go with it.
  for (auto [blockId, para] : old_) {
    auto it = doc_.blockParagraph.find(blockId);
    if (it == doc_.blockParagraph.end() || it->second != para) state().store.destroy(para);
  }
}

// Lay out the tables anchored in an unstructured paragraph from their
// element trees, which stand in no flow.
void Layout::anchoredTables(Paragraph &p) {
  p.tables.clear();
  lastFlowParagraph_ = p.handle();
  std::erase_if(p.anchoredTables, [](F_ObjHandleT h) { return !find<Table>(h, FO_Tbl); });
  for (F_ObjHandleT h : std::vector<F_ObjHandleT>(p.anchoredTables)) {
    auto *t = find<Table>(h, FO_Tbl);
    if (Element *e = element(t->element)) table(*e, std::clamp(t->anchorOffset, 0, p.length));
  }
  std::stable_sort(p.tables.begin(), p.tables.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
}

// Lay out an element that lies outside any paragraph into `list`, whose
// paragraphs `container` holds.
void Layout::block(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
  if (local_ && (typeOf(e) == FV_ElemTable || isTablePart(e))) {
    refused_ = true;  // tables lay out objects of their own: the whole text is laid out
    return;
  }
  if (typeOf(e) == FV_ElemTable) return table(e);
  if (isTablePart(e)) return zeroSpans(e);
  content(e, container, list);
}

// The content of a block, a cell or a table title, laid out like a flow's.
void Layout::content(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
  if (isParagraphElement(e)) return paragraph(e, container, list);
  TextSpan span;
  for (F_ObjHandleT c : e.children) {
    Element *child = element(c);
    if (!child) continue;
    block(*child, container, list);
    const TextSpan &s = doc_.spans[c];
    if (!span.before.objId) span.before = s.before;
    if (s.after.objId) span.after = s.after;
  }
  doc_.spans[e.handle()] = span;
}

void Layout::paragraph(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
  Paragraph *p = nullptr;
  const auto &made = local_ ? doc_.blockParagraph : old_;
  if (auto it = made.find(e.handle()); it != made.end()) p = find<Paragraph>(it->second, FO_Pgf);
  if (!p) {
    p = newOwned<Paragraph>(doc_, FO_Pgf);
    if (!p) return outOfHandles(e);
    p->format = "Body";
    p->placedFrame = kUnplaced;
    fresh_.insert(p->handle());
  }
  p->frame = container;
  p->block = e.handle();
  list.push_back(p->handle());
  if (find<TextFrame>(container, FO_TextFrame)) lastFlowParagraph_ = p->handle();
  doc_.blockParagraph[e.handle()] = p->handle();
  fill(e, *p);
}

// Lay out again what edits changed since the latest layout while the rest of
// the element tree stayed as it found it (contentChanged, elementDeleted):
// paragraphs whose content changed, blocks of the structure made, changed or
// deleted. Paragraphs stay in the text frames they were in; those of the main
// flow that take more or fewer lines, and flows whose paragraphs changed, wait
// for placeAgain. False when that is not enough: the whole text must then be
// laid out.
bool Layout::changes() {
  local_ = true;
  auto take = [](std::vector<F_ObjHandleT> &from) {
    std::vector<F_ObjHandleT> out = std::move(from);
    from.clear();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  std::vector<F_ObjHandleT> paragraphs = take(doc_.changedParagraphs), blocks = take(doc_.changedBlocks),
                            gone = take(doc_.goneParagraphs), lost = take(doc_.lostChildren);
  for (F_ObjHandleT h : paragraphs) {
    if (std::binary_search(gone.begin(), gone.end(), h)) continue;
    switch (again(h)) {
      case Outcome::kWhole:
        return false;
      case Outcome::kBlock:
        blocks.push_back(find<Paragraph>(h, FO_Pgf)->block);
        break;
      case Outcome::kDone:
        break;
    }
  }
  if (blocks.empty() && gone.empty()) return complete_ && !refused_;
  doc_.pgfChainGeneration = 0;  // the chain of paragraphs is made again
  for (F_ObjHandleT h : gone)
    if (!drop(h)) return false;
  for (F_ObjHandleT h : lost)
    if (Element *e = element(h)) {
      respan(e);
      if (e->children.empty()) blocks.push_back(h);  // it lost its last child: a paragraph now
    }
  // Outer blocks first, so an inner one finds its place among theirs.
  std::vector<std::pair<int, F_ObjHandleT>> outerFirst;
  for (F_ObjHandleT h : blocks) {
    int depth = 0;
    for (Element *up = element(h); up; up = element(up->parent)) ++depth;
    if (depth) outerFirst.emplace_back(depth, h);
  }
  std::sort(outerFirst.begin(), outerFirst.end());
  for (const auto &[depth, h] : outerFirst)
    if (!blockAgain(h)) return false;
  return complete_ && !refused_;
}

// Lay out again the paragraph `h`, whose element's content changed while the
// element tree around it stayed as the latest layout found it.
Layout::Outcome Layout::again(F_ObjHandleT h) {
  auto *p = find<Paragraph>(h, FO_Pgf);
  Element *e = p ? element(p->block) : nullptr;
  if (!p) return Outcome::kDone;  // gone with its element
  auto it = e ? doc_.blockParagraph.find(e->handle()) : doc_.blockParagraph.end();
  if (it == doc_.blockParagraph.end() || it->second != h || !p->footnotes.empty()) return Outcome::kWhole;
  // Tables after it, anchored at its end, stay anchored there; one inside it
  // lays out objects of its own.
  std::vector<F_ObjHandleT> after;
  for (const auto &[at, th] : p->tables) {
    auto *t = find<Table>(th, FO_Tbl);
    if (!t || at != p->length || holds(*e, t->element)) return Outcome::kWhole;
    after.push_back(th);
  }
  if (!isParagraphElement(*e)) return Outcome::kBlock;  // its children are paragraphs now
  const int64_t width = std::max(1, doc_.charsPerLine), linesBefore = linesFor(p->length, width);
  fill(*e, *p);
  if (refused_ || !complete_) return Outcome::kWhole;
  for (F_ObjHandleT th : after) {
    find<Table>(th, FO_Tbl)->anchorOffset = p->length;
    p->tables.emplace_back(p->length, th);
  }
  // The elements whose content ends in it end elsewhere now.
  for (Element *up = element(e->parent); up; up = element(up->parent)) {
    auto span = doc_.spans.find(up->handle());
    if (span == doc_.spans.end() || span->second.after.objId != h) break;
    span->second.after.offset = p->length;
  }
  const int64_t lines = linesFor(p->length, width);
  if (flowOf(*p) == doc_.mainFlow && (lines != linesBefore || !p->continues.empty())) {
    countLines(lines - linesBefore);
    doc_.unplacedParagraphs.push_back(h);
  }
  return Outcome::kDone;
}

// Whether element `inner` lies in `outer`'s subtree.
bool Layout::holds(const Element &outer, F_ObjHandleT inner) {
  for (Element *up = element(inner); up; up = element(up->parent))
    if (up == &outer) return true;
  return false;
}

// Whether no table or footnote is anchored in a paragraph: those go or move
// with it only when the whole text is laid out.
bool Layout::anchorsNothing(const Paragraph &p) { return p.tables.empty() && p.footnotes.empty(); }

// Take a paragraph of a deleted block out of its flow and delete it.
bool Layout::drop(F_ObjHandleT h) {
  auto *p = find<Paragraph>(h, FO_Pgf);
  if (!p) return true;
  auto *flow = find<Flow>(flowOf(*p), FO_Flow);
  if (!flow || !anchorsNothing(*p)) return false;
  countLines(-linesIn({h}, flow->handle()));
  changedAfter(*flow, p->prevInFlow);
  unlink(*flow, *p, *p);
  forget(*p);
  return true;
}

// The paragraphs of a flow after paragraph `h` (0: all) must be placed again:
// of the main flow from there on, of another the whole flow.
void Layout::changedAfter(Flow &flow, F_ObjHandleT h) {
  if (flow.handle() == doc_.mainFlow)
    doc_.mainFlowChangedAfter.push_back(h);
  else
    doc_.unplacedFlows.push_back(flow.handle());
}

// Take the run of paragraphs from `first` to `last` out of their flow's links.
void Layout::unlink(Flow &flow, Paragraph &first, Paragraph &last) {
  auto *before = find<Paragraph>(first.prevInFlow, FO_Pgf);
  auto *after = find<Paragraph>(last.nextInFlow, FO_Pgf);
  (before ? before->nextInFlow : flow.firstParagraph) = after ? after->handle() : 0;
  if (after) after->prevInFlow = before ? before->handle() : 0;
}

// Delete a paragraph that no element makes any more.
void Layout::forget(Paragraph &p) {
  if (auto it = doc_.blockParagraph.find(p.block);
      it != doc_.blockParagraph.end() && it->second == p.handle())
    doc_.blockParagraph.erase(it);
  state().store.destroy(p.handle());
}

// Where an element's content begins and ends, from its children's: their
// first beginning and their last end; then the same for the elements above it,
// up to one whose span stays.
void Layout::respan(Element *e) {
  for (; e && !doc_.blockParagraph.count(e->handle()); e = element(e->parent)) {
    TextSpan span;
    for (F_ObjHandleT c : e->children)
      if (auto s = doc_.spans.find(c); s != doc_.spans.end() && s->second.before.objId) {
        span.before = s->second.before;
        break;
      }
    for (F_ObjHandleT c = e->children.back(); c; c = state().store.prevSiblingOf(c))
      if (auto s = doc_.spans.find(c); s != doc_.spans.end() && s->second.after.objId) {
        span.after = s->second.after;
        break;
      }
    TextSpan &now = doc_.spans[e->handle()];
    if (now.before.objId == span.before.objId && now.before.offset == span.before.offset &&
        now.after.objId == span.after.objId && now.after.offset == span.after.offset)
      return;
    now = span;
  }
}

// The last paragraph of the flow before an element's content: that of the
// nearest element before it, at its level or above, that has one (0: none).
F_ObjHandleT Layout::paragraphBefore(const Document &doc, const Element &e) {
  for (const Element *at = &e; at; at = element(at->parent))
    for (const Element *s = element(prevSiblingOf(*at)); s; s = element(prevSiblingOf(*s)))
      if (auto span = doc.spans.find(s->handle());
          span != doc.spans.end() && find<Paragraph>(span->second.after.objId, FO_Pgf))
        return span->second.after.objId;
  return 0;
}

// Lay out again a block of the structure made or changed (`h`, or the
// outermost element above it that is or was a paragraph), in place of the
// paragraphs it made before.
bool Layout::blockAgain(F_ObjHandleT h) {
  Element *top = element(h);
  if (!top) return true;  // deleted since: its paragraphs went with it
  // New inline content makes its parent a paragraph; one that had one stays so.
  Element *root = top;
  if (Element *parent = element(top->parent); parent && isInline(*top)) top = parent;
  for (Element *up = element(top->parent); up; up = element(up->parent)) {
    // Inside a table or footnote the text is theirs, not the flow's.
    if (int type = typeOf(*up); type == FV_ElemType5 || (type >= FV_ElemTable && type <= FV_ElemTableCell))
      return false;
    if (doc_.blockParagraph.count(up->handle())) top = up;
    root = up;
  }
  Flow *flow = nullptr;
  for (F_ObjHandleT fh : doc_.flows)
    if (auto *f = find<Flow>(fh, FO_Flow); f && f->root == root->handle()) flow = f;
  if (!flow || flow->frames.empty() || (top != root && isInline(*top))) return false;
  // What it made before: a run of the flow's paragraphs, and their neighbours.
  std::vector<F_ObjHandleT> old;
  F_ObjHandleT before = 0, after = 0;
  if (auto span = doc_.spans.find(top->handle()); span != doc_.spans.end() && span->second.before.objId) {
    auto *first = find<Paragraph>(span->second.before.objId, FO_Pgf);
    auto *last = find<Paragraph>(span->second.after.objId, FO_Pgf);
    if (!first || !last || flowOf(*first) != flow->handle()) return false;
    for (Paragraph *p = first; p; p = p == last ? nullptr : find<Paragraph>(p->nextInFlow, FO_Pgf))
      old.push_back(p->handle());
    if (old.back() != last->handle()) return false;
    before = first->prevInFlow;
    after = last->nextInFlow;
    unlink(*flow, *first, *last);
  } else {
    before = paragraphBefore(doc_, *top);
    auto *p = find<Paragraph>(before, FO_Pgf);
    after = p ? p->nextInFlow : flow->firstParagraph;
  }
  // A table between paragraphs is anchored to the paragraph before it, which
  // the new run might become: the whole text is laid out then.
  if (auto *p = find<Paragraph>(before, FO_Pgf); p ? !p->tables.empty() : doc_.unanchoredTables > 0)
    return false;
  const int64_t linesBefore = linesIn(old, flow->handle());
  std::vector<F_ObjHandleT> made;
  fresh_.clear();
  block(*top, flow->frames.front(), made);
  if (refused_ || !complete_) return false;
  // Paragraphs it keeps must come from its own run; those it no longer makes go.
  std::sort(old.begin(), old.end());
  for (F_ObjHandleT m : made)
    if (!fresh_.count(m) && !std::binary_search(old.begin(), old.end(), m)) return false;
  std::unordered_set<F_ObjHandleT> kept(made.begin(), made.end());
  for (F_ObjHandleT o : old)
    if (auto *p = find<Paragraph>(o, FO_Pgf); p && !kept.count(o)) {
      if (!anchorsNothing(*p)) return false;
      forget(*p);
    }
  // The new run between the old neighbours.
  F_ObjHandleT prev = before;
  made.push_back(after);
  for (F_ObjHandleT m : made) {
    if (auto *p = find<Paragraph>(m, FO_Pgf)) p->prevInFlow = prev;
    (prev ? find<Paragraph>(prev, FO_Pgf)->nextInFlow : flow->firstParagraph) = m;
    prev = m;
  }
  made.pop_back();
  countLines(linesIn(made, flow->handle()) - linesBefore);
  respan(element(top->parent));
  changedAfter(*flow, before);
  return true;
}

// Make a block element's paragraph's content from the element.
void Layout::fill(Element &e, Paragraph &p) {
  // A paragraph read from a file takes back what the file kept of it.
  if (e.pgfSeed) {
    if (e.pgfSeed->unique) p.unique = e.pgfSeed->unique;
    p.format = e.pgfSeed->format;
    for (const auto &[slot, value] : e.pgfSeed->stored) p.setSlot(slot, value);
    e.pgfSeed.reset();
  }
  p.text.clear();
  p.runs.clear();
  p.prefixes.clear();
  p.tables.clear();
  p.footnotes.clear();
  p.variables.clear();
  int32_t offset = 0;
  inlineContent(e, p, offset);
  p.length = offset;
}

// Lay out an element into paragraph `p` from `offset` on.
void Layout::inlineContent(Element &e, Paragraph &p, int32_t &offset) {
  TextSpan &span = doc_.spans[e.handle()];
  span.before = {p.handle(), offset};
  if (!e.def) {
    int32_t length = e.text.chars();
    p.runs.push_back({e.handle(), offset, length});
    offset += length;
  } else {
    if (uint8_t kind = textObjectKind(typeOf(e)); kind && !textObjectOf(doc_, e.handle(), kind))
      complete_ = false;
    if (const ElementDef *d = definitionOf(e); d && !d->prefix.empty())
      p.prefixes.emplace_back(offset, e.handle());
    if (typeOf(e) == FV_ElemVariable) p.variables.emplace_back(offset, e.handle());
    for (F_ObjHandleT c : std::vector<F_ObjHandleT>(e.children)) {
      Element *child = element(c);
      if (!child) continue;
      if (local_ && (typeOf(*child) == FV_ElemTable || typeOf(*child) == FV_ElemType5)) {
        refused_ = true;  // they lay out objects of their own: the whole text is laid out
        continue;
      }
      if (typeOf(*child) == FV_ElemTable) {
        table(*child, offset);  // an anchored table: its text lies in its cells
      } else if (typeOf(*child) == FV_ElemType5) {
        footnote(*child, p, offset);  // its text lies in its own paragraphs
      } else {
        inlineContent(*child, p, offset);
      }
    }
  }
  doc_.spans[e.handle()].after = {p.handle(), offset};
}

// The table, row or cell object of an element, made when missing; nullptr
// when the handles ran out.
template <class T>
T *Layout::objectFor(Element &e, uint8_t kind) {
  auto *obj = find<T>(e.object, kind);
  if (!obj) {
    state().store.destroy(e.object);
    e.object = 0;
    obj = newOwned<T>(doc_, kind);
    if (!obj) return nullptr;
    obj->element = e.handle();
    e.object = obj->handle();
  }
  return obj;
}

// Lay out a footnote anchored at `offset` of paragraph `p`: its content goes
// into paragraphs the footnote holds, as a cell's does.
void Layout::footnote(Element &e, Paragraph &p, int32_t offset) {
  auto *note = objectFor<Footnote>(e, FO_Footnote);
  if (!note) return outOfHandles(e);
  note->anchor = p.handle();
  note->anchorOffset = offset;
  note->paragraphs.clear();
  p.footnotes.emplace_back(offset, note->handle());
  ++doc_.footnoteCount;
  content(e, note->handle(), note->paragraphs);
}

// Lay out a table anchored at `offset` of the latest flow paragraph (a
// negative offset: at its end, for a table between paragraphs).
void Layout::table(Element &e, int32_t offset) {
  auto *made = objectFor<Table>(e, FO_Tbl);
  if (!made) return outOfHandles(e);
  auto &t = *made;
  doc_.tables.push_back(t.handle());
  t.anchor = lastFlowParagraph_;
  if (auto *anchor = find<Paragraph>(t.anchor, FO_Pgf)) {
    t.anchorOffset = offset < 0 ? anchor->length : offset;
    anchor->tables.emplace_back(t.anchorOffset, t.handle());
  } else {
    ++doc_.unanchoredTables;
  }
  t.rows.clear();
  t.titleParagraphs.clear();
  t.titleFrame = 0;  // the main flow's placing sets it
  doc_.spans[e.handle()] = {};
  for (F_ObjHandleT c : e.children) {
    Element *part = element(c);
    if (!part) continue;
    switch (typeOf(*part)) {
      case FV_ElemTableTitle:
        part->object = t.handle();
        content(*part, t.handle(), t.titleParagraphs);
        break;
      case FV_ElemTableRow:
        row(*part, t, 1);
        break;
      case FV_ElemTableTitle + 1:
      case FV_ElemTableTitle + 2:
      case FV_ElemTableTitle + 3:  // heading, body, footing
        part->object = t.handle();
        doc_.spans[c] = {};
        for (F_ObjHandleT r : part->children) {
          Element *rowElement = element(r);
          if (!rowElement) continue;
          if (typeOf(*rowElement) == FV_ElemTableRow) {
            row(*rowElement, t, typeOf(*part) - FV_ElemTableTitle - 1);  // heading 0, body 1, footing 2
          } else {
            zeroSpans(*rowElement);
          }
        }
        break;
      default:
        zeroSpans(*part);
        break;
    }
  }
}

void Layout::row(Element &e, Table &t, int32_t type) {
  auto *made = objectFor<Row>(e, FO_Row);
  if (!made) return outOfHandles(e);
  auto &r = *made;
  r.table = t.handle();
  r.type = type;
  r.frame = 0;  // the main flow's placing sets it
  r.cells.clear();
  t.rows.push_back(r.handle());
  doc_.spans[e.handle()] = {};
  for (F_ObjHandleT c : e.children) {
    Element *cellElement = element(c);
    if (!cellElement) continue;
    if (typeOf(*cellElement) != FV_ElemTableCell) {
      zeroSpans(*cellElement);
      continue;
    }
    auto *madeCell = objectFor<Cell>(*cellElement, FO_Cell);
    if (!madeCell) {
      outOfHandles(*cellElement);
      continue;
    }
    auto &cell = *madeCell;
    cell.row = r.handle();
    cell.column = static_cast<int32_t>(r.cells.size());
    cell.paragraphs.clear();
    r.cells.push_back(cell.handle());
    content(*cellElement, cell.handle(), cell.paragraphs);
  }
}

// An element whose paragraph or table object could not be made (the handles
// ran out) has no text places; the layout is tried again at the next read.
void Layout::outOfHandles(Element &e) {
  complete_ = false;
  zeroSpans(e);
}

void Layout::zeroSpans(Element &e) {
  doc_.spans[e.handle()] = {};
  for (F_ObjHandleT c : e.children)
    if (Element *child = element(c)) zeroSpans(*child);
}

}  // namespace fdk::model::textlayout

namespace fdk::model {

using namespace textlayout;

namespace {

void layOutWhole(Document &doc) {
  for (auto *pending : {&doc.changedParagraphs, &doc.changedBlocks, &doc.goneParagraphs, &doc.lostChildren,
                        &doc.unplacedParagraphs, &doc.unplacedFlows, &doc.mainFlowChangedAfter})
    pending->clear();
  placedWhole(doc);
  Layout layout(doc);
  layout.run();
  doc.pgfChainGeneration = 0;  // the chain of paragraphs is made again
  if (layout.complete()) doc.layoutGeneration = state().structureGeneration;
}

}  // namespace

void ensureText(Document &doc) {
  const bool whole = doc.layoutGeneration != state().structureGeneration;
  if (!whole && doc.changedParagraphs.empty() && doc.changedBlocks.empty() && doc.goneParagraphs.empty() &&
      doc.lostChildren.empty())
    return;
  int64_t before = doc.textPagesWanted;
  if (whole || !Layout(doc).changes()) layOutWhole(doc);
  // An open document whose text grew past the last page it may have hears of
  // it once (a file that needs more is not opened at all).
  const auto &open = state().openDocs;
  if (doc.textPagesWanted > Document::kMostTextPages && before <= Document::kMostTextPages &&
      std::find(open.begin(), open.end(), doc.handle()) != open.end())
    fdk::host::transcript().record("layout-limited",
                                   doc.path + ": the text needs " + std::to_string(doc.textPagesWanted) +
                                       " pages; after " + std::to_string(Document::kMostTextPages) +
                                       " the rest stays on the last one");
}

namespace {

// The document whose latest layout holds an element, or nullptr when it has none
// or a whole layout is due anyway.
Document *laidOutDocumentOf(const Element &e) {
  auto *doc = find<Document>(e.owner, FO_Doc);
  return doc && doc->layoutGeneration == state().structureGeneration ? doc : nullptr;
}

// The paragraph an element lies in (or makes), as of the latest layout, or 0.
F_ObjHandleT paragraphHolding(const Document &doc, const Element &e) {
  for (const Element *up = &e; up; up = element(up->parent))
    if (auto it = doc.blockParagraph.find(up->handle()); it != doc.blockParagraph.end()) return it->second;
  return 0;
}

}  // namespace

void contentChanged(Element &e) {
  Document *doc = laidOutDocumentOf(e);
  if (!doc) return structureChanged();
  if (F_ObjHandleT p = paragraphHolding(*doc, e))
    doc->changedParagraphs.push_back(p);
  else
    doc->changedBlocks.push_back(e.handle());
}

void elementDeleted(Element &e) {
  Document *doc = laidOutDocumentOf(e);
  Element *parent = element(e.parent);
  if (!doc || !parent) return structureChanged();
  if (F_ObjHandleT p = paragraphHolding(*doc, *parent)) return doc->changedParagraphs.push_back(p);
  // A block of the structure: its paragraphs go with it.
  chainElements(*doc, e, doc->goneParagraphs);
  doc->lostChildren.push_back(parent->handle());
}

}  // namespace fdk::model
