// Laying out the text of structured flows, converting between places in
// structure and in text, and handing out the text of a range as text items.
#include "text.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace fdk::model {

namespace {

template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

Element *element(F_ObjHandleT h) { return find<Element>(h, FO_Element); }

const ElementDef *definitionOf(const Element &e) { return find<ElementDef>(e.def, FO_ElementDef); }

int typeOf(const Element &e) {
  const ElementDef *d = definitionOf(e);
  return d ? d->elementType : 0;
}

// A table or one of its parts other than a cell or title: no text lies
// directly in it.
bool isTablePart(const Element &e) {
  int type = typeOf(e);
  return type >= FV_ElemTable && type < FV_ElemTableCell && type != FV_ElemTableTitle;
}

bool isInline(const Element &e) {
  const ElementDef *d = definitionOf(e);
  return !d || d->textRange || d->elementType == FV_ElemGraphic || d->elementType == FV_ElemType5 ||
         textObjectKind(d->elementType);
}

bool isParagraphElement(const Element &e) {
  if (!e.def || e.children.empty()) return true;
  return std::any_of(e.children.begin(), e.children.end(), [](F_ObjHandleT c) {
    const Element *child = element(c);
    return child && isInline(*child);
  });
}

// The lines a paragraph of `length` characters takes: at least one.
int64_t linesFor(int64_t length, int64_t width) { return std::max<int64_t>(1, (length + width - 1) / width); }

// The place of a paragraph no layout has put into a frame yet.
constexpr size_t kUnplaced = static_cast<size_t>(-1);

// The flow a paragraph of a flow lies in, or 0 (a paragraph of a cell, title
// or footnote).
F_ObjHandleT flowOf(const Paragraph &p) {
  auto *frame = find<TextFrame>(p.frame, FO_TextFrame);
  return frame ? frame->flow : 0;
}

// Forget what was read of the lists of changes waiting to be placed (they were
// emptied).
void placedWhole(Document &doc) {
  doc.unplacedParagraphsRead = doc.changedAfterRead = 0;
  doc.placedUpTo = {kUnplaced, 0};
}

// One pass of laying out a document: the whole of it (run), or paragraphs whose
// content changed (again).
class Layout {
 public:
  explicit Layout(Document &doc) : doc_(doc) {}

  // False when some object could not be made: the handles ran out.
  bool complete() const { return complete_; }

  void run() {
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

 private:
  // Lay out the tables anchored in an unstructured paragraph from their
  // element trees, which stand in no flow.
  void anchoredTables(Paragraph &p) {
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
  void block(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
    if (local_ && (typeOf(e) == FV_ElemTable || isTablePart(e))) {
      refused_ = true;  // tables lay out objects of their own: the whole text is laid out
      return;
    }
    if (typeOf(e) == FV_ElemTable) return table(e);
    if (isTablePart(e)) return zeroSpans(e);
    content(e, container, list);
  }

  // The content of a block, a cell or a table title, laid out like a flow's.
  void content(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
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

  void paragraph(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list) {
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

 public:
  // What a paragraph laid out again asks for next.
  enum class Outcome { kWhole, kDone, kBlock };

  // Lay out again what edits changed since the latest layout while the rest of
  // the element tree stayed as it found it (contentChanged, elementDeleted):
  // paragraphs whose content changed, blocks of the structure made, changed or
  // deleted. Paragraphs stay in the text frames they were in; those of the main
  // flow that take more or fewer lines, and flows whose paragraphs changed, wait
  // for placeAgain. False when that is not enough: the whole text must then be
  // laid out.
  bool changes() {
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

  // Put the paragraphs of flows that changed whole into their text frames: the
  // main flow's too with `withMain` (true when it was among them), else it
  // stays waiting.
  bool placeFlows(bool withMain) {
    std::vector<F_ObjHandleT> flows = std::move(doc_.unplacedFlows);
    doc_.unplacedFlows.clear();
    std::sort(flows.begin(), flows.end());
    flows.erase(std::unique(flows.begin(), flows.end()), flows.end());
    bool mainWhole = false;
    for (F_ObjHandleT fh : flows) {
      if (fh == doc_.mainFlow && !withMain) {
        doc_.unplacedFlows.push_back(fh);
        continue;
      }
      auto *flow = find<Flow>(fh, FO_Flow);
      if (!flow || flow->frames.empty()) continue;
      std::vector<F_ObjHandleT> list;
      for (auto *p = find<Paragraph>(flow->firstParagraph, FO_Pgf); p;
           p = find<Paragraph>(p->nextInFlow, FO_Pgf))
        list.push_back(p->handle());
      paginate(*flow, list, fh == doc_.mainFlow);
      mainWhole = mainWhole || fh == doc_.mainFlow;
    }
    return mainWhole;
  }

  // Make the main flow's text frames, and the body pages they stand on, those
  // its text takes once placed, without placing its paragraphs: frames are made
  // in page order where the text grew and deleted from its end where it shrank,
  // as placing it would do at this point. The paragraphs of a deleted frame wait
  // in the last one left, and everything from the first of them on is placed
  // again (not just up to a paragraph that stays where it was). Other flows are
  // placed. False when a frame could not be made, the main flow waits to be
  // placed whole or the document has tables.
  bool frameMainFlow() {
    placeFlows(false);
    auto *main = find<Flow>(doc_.mainFlow, FO_Flow);
    if (!main || main->frames.empty()) return complete_;
    // A table's title and rows take lines that do not run on as a paragraph's do:
    // where there are tables, the frames are known once the text is placed.
    if (!doc_.unplacedFlows.empty() || !doc_.tables.empty()) return false;
    const auto need = static_cast<size_t>(std::min(pagesFor(doc_.textLinesWanted), Document::kMostTextPages));
    frameAt(*main, need - 1);
    if (!complete_ || main->frames.size() < need) return false;
    auto *last = find<TextFrame>(main->frames[need - 1], FO_TextFrame);
    if (!last) return false;
    Paragraph *firstMoved = nullptr;
    for (size_t i = need; i < main->frames.size(); ++i) {
      if (auto *f = find<TextFrame>(main->frames[i], FO_TextFrame))
        for (F_ObjHandleT ph : f->paragraphs)
          if (auto *p = find<Paragraph>(ph, FO_Pgf)) {
            if (!firstMoved) firstMoved = p;
            p->frame = last->handle();
            last->paragraphs.push_back(ph);
          }
      state().store.destroy(main->frames[i]);
    }
    if (main->frames.size() > need)
      doc_.mainFlowChangedAfter.push_back(firstMoved ? firstMoved->prevInFlow : 0);
    main->frames.resize(need);
    return true;
  }

  // Put what changes left waiting into the text frames: flows whose paragraphs
  // changed whole, then from each paragraph of the main flow whose lines changed
  // up to the first paragraph after it that starts where it did before. False
  // when the frames do not hold what the latest layout put there.
  bool placeAgain() {
    std::vector<F_ObjHandleT> paragraphs = std::move(doc_.unplacedParagraphs);
    doc_.unplacedParagraphs.clear();
    placedWhole(doc_);
    const bool mainWhole = placeFlows(true);
    // Where the main flow's blocks changed: after paragraphs placed before.
    std::vector<F_ObjHandleT> after = std::move(doc_.mainFlowChangedAfter);
    doc_.mainFlowChangedAfter.clear();
    auto *main = find<Flow>(doc_.mainFlow, FO_Flow);
    if (mainWhole || !main) return complete_;
    bool fromStart = false;
    Paragraph *earliest = nullptr;
    for (F_ObjHandleT h : after) {
      auto *p = find<Paragraph>(h, FO_Pgf);
      while (p && p->placedFrame == kUnplaced) p = find<Paragraph>(p->prevInFlow, FO_Pgf);
      if (!p) fromStart = true;
      if (p && (!earliest || std::pair(p->placedFrame, p->placedLine) <
                                 std::pair(earliest->placedFrame, earliest->placedLine)))
        earliest = p;
    }
    // In document order: where the latest layout placed them (paragraphs made
    // since go with the blocks that made them).
    std::sort(paragraphs.begin(), paragraphs.end());
    paragraphs.erase(std::unique(paragraphs.begin(), paragraphs.end()), paragraphs.end());
    std::vector<Paragraph *> moved;
    for (F_ObjHandleT h : paragraphs)
      if (auto *p = find<Paragraph>(h, FO_Pgf); p && p->placedFrame != kUnplaced) moved.push_back(p);
    std::sort(moved.begin(), moved.end(), [](const Paragraph *a, const Paragraph *b) {
      return std::pair(a->placedFrame, a->placedLine) < std::pair(b->placedFrame, b->placedLine);
    });
    for (Paragraph *p : moved)
      if (!repaginate(*main, p)) return false;
    if ((fromStart || earliest) && !repaginate(*main, fromStart ? nullptr : earliest, false)) return false;
    return complete_;
  }

 private:
  // Lay out again the paragraph `h`, whose element's content changed while the
  // element tree around it stayed as the latest layout found it.
  Outcome again(F_ObjHandleT h) {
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

  void countLines(int64_t more) {
    doc_.textLinesWanted += more;
    doc_.textPagesWanted = pagesFor(doc_.textLinesWanted);
  }

  // The main flow's lines of the paragraphs `list`.
  int64_t linesIn(const std::vector<F_ObjHandleT> &list, F_ObjHandleT flow) const {
    if (flow != doc_.mainFlow) return 0;
    int64_t n = 0;
    for (F_ObjHandleT h : list)
      if (auto *p = find<Paragraph>(h, FO_Pgf)) n += linesFor(p->length, std::max(1, doc_.charsPerLine));
    return n;
  }

  // Whether element `inner` lies in `outer`'s subtree.
  static bool holds(const Element &outer, F_ObjHandleT inner) {
    for (Element *up = element(inner); up; up = element(up->parent))
      if (up == &outer) return true;
    return false;
  }

  // Whether no table or footnote is anchored in a paragraph: those go or move
  // with it only when the whole text is laid out.
  static bool anchorsNothing(const Paragraph &p) { return p.tables.empty() && p.footnotes.empty(); }

  // Take a paragraph of a deleted block out of its flow and delete it.
  bool drop(F_ObjHandleT h) {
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
  void changedAfter(Flow &flow, F_ObjHandleT h) {
    if (flow.handle() == doc_.mainFlow)
      doc_.mainFlowChangedAfter.push_back(h);
    else
      doc_.unplacedFlows.push_back(flow.handle());
  }

  // Take the run of paragraphs from `first` to `last` out of their flow's links.
  static void unlink(Flow &flow, Paragraph &first, Paragraph &last) {
    auto *before = find<Paragraph>(first.prevInFlow, FO_Pgf);
    auto *after = find<Paragraph>(last.nextInFlow, FO_Pgf);
    (before ? before->nextInFlow : flow.firstParagraph) = after ? after->handle() : 0;
    if (after) after->prevInFlow = before ? before->handle() : 0;
  }

  // Delete a paragraph that no element makes any more.
  void forget(Paragraph &p) {
    if (auto it = doc_.blockParagraph.find(p.block);
        it != doc_.blockParagraph.end() && it->second == p.handle())
      doc_.blockParagraph.erase(it);
    state().store.destroy(p.handle());
  }

  // Where an element's content begins and ends, from its children's: their
  // first beginning and their last end; then the same for the elements above it,
  // up to one whose span stays.
  void respan(Element *e) {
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
  static F_ObjHandleT paragraphBefore(const Document &doc, const Element &e) {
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
  bool blockAgain(F_ObjHandleT h) {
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

 private:
  // Make a block element's paragraph's content from the element.
  void fill(Element &e, Paragraph &p) {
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
  void inlineContent(Element &e, Paragraph &p, int32_t &offset) {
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
  T *objectFor(Element &e, uint8_t kind) {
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
  void footnote(Element &e, Paragraph &p, int32_t offset) {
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
  void table(Element &e, int32_t offset = -1) {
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

  void row(Element &e, Table &t, int32_t type) {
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
  void outOfHandles(Element &e) {
    complete_ = false;
    zeroSpans(e);
  }

  void zeroSpans(Element &e) {
    doc_.spans[e.handle()] = {};
    for (F_ObjHandleT c : e.children)
      if (Element *child = element(c)) zeroSpans(*child);
  }

  // The text frame `k` of the main flow: on body page k, both made when missing.
  // When the handles run out, the last frame there is.
  F_ObjHandleT frameAt(Flow &flow, size_t k) {
    while (flow.frames.size() <= k) {
      while (doc_.bodyPages.size() <= flow.frames.size()) {
        auto *first = find<Page>(doc_.bodyPages.empty() ? 0 : doc_.bodyPages.front(), FO_BodyPage);
        F_ObjHandleT page = newPage(doc_, FO_BodyPage, "");
        if (!page) return complete_ = false, flow.frames.back();
        if (first) find<Page>(page, FO_BodyPage)->master = first->master;
      }
      TextFrame *frame = newOwned<TextFrame>(doc_, FO_TextFrame);
      if (!frame) return complete_ = false, flow.frames.back();
      frame->flow = flow.handle();
      frame->page = doc_.bodyPages[flow.frames.size()];
      flow.frames.push_back(frame->handle());
    }
    return flow.frames[k];
  }

  int64_t pagesFor(int64_t lines) const {
    const int64_t perFrame = std::max(1, doc_.linesPerFrame);
    return std::max<int64_t>(1, (lines + perFrame - 1) / perFrame);
  }

  // Where the main flow's next paragraph goes: a frame index and the lines of
  // that frame in use.
  struct Cursor {
    size_t k = 0;
    int64_t used = 0;
    bool operator==(const Cursor &) const = default;
  };

  // Place a paragraph of the main flow at the cursor (a paragraph takes one
  // line per charsPerLine characters, a frame holds linesPerFrame lines, and a
  // paragraph may run on into the next frame, up to the last frame a document
  // may have, which keeps the rest) and move the cursor past it. Returns the
  // index of the frame it starts in.
  size_t place(Flow &flow, Paragraph &p, Cursor &c) {
    const int64_t lines = std::max(1, doc_.linesPerFrame), width = std::max(1, doc_.charsPerLine);
    const size_t last = static_cast<size_t>(Document::kMostTextPages) - 1;
    p.placedFrame = c.k;
    p.placedLine = c.used;
    p.continues.clear();
    if (c.used >= lines && c.k < last) ++c.k, c.used = 0;
    const size_t start = c.k;
    p.frame = frameAt(flow, c.k);
    int64_t need = linesFor(p.length, width), done = 0;
    while (c.used + need > lines && c.k < last) {
      int64_t fit = lines - c.used;
      need -= fit;
      done += fit;
      ++c.k;
      c.used = 0;
      p.continues.emplace_back(static_cast<int32_t>(std::min<int64_t>(done * width, p.length)),
                               frameAt(flow, c.k));
    }
    c.used += need;
    placeTables(flow, p, c);
    return start;
  }

  // Place the tables anchored in a paragraph of the main flow below it, each in
  // turn: its title's lines, then each row on a line of its own, running on into
  // the next frames as the text does.
  void placeTables(Flow &flow, Paragraph &p, Cursor &c) {
    const int64_t lines = std::max(1, doc_.linesPerFrame);
    const size_t last = static_cast<size_t>(Document::kMostTextPages) - 1;
    auto take = [&](int64_t n) {
      if (c.used >= lines && c.k < last) ++c.k, c.used = 0;
      F_ObjHandleT frame = frameAt(flow, c.k);
      c.used += n;
      return frame;
    };
    for (const auto &[offset, th] : p.tables) {
      auto *t = find<Table>(th, FO_Tbl);
      if (!t) continue;
      if (int64_t title = titleLines(*t)) t->titleFrame = take(title);
      for (F_ObjHandleT rh : t->rows)
        if (auto *r = find<Row>(rh, FO_Row)) r->frame = take(1);
    }
  }

  // The lines a table takes in the main flow: its title's, and one for each row.
  int64_t tableLines(const Paragraph &p) const {
    int64_t n = 0;
    for (const auto &[offset, th] : p.tables)
      if (auto *t = find<Table>(th, FO_Tbl)) n += titleLines(*t) + static_cast<int64_t>(t->rows.size());
    return n;
  }

  int64_t titleLines(const Table &t) const {
    int64_t n = 0;
    for (F_ObjHandleT ph : t.titleParagraphs)
      if (auto *title = find<Paragraph>(ph, FO_Pgf))
        n += linesFor(title->length, std::max(1, doc_.charsPerLine));
    return n;
  }

  // Put the flow's paragraphs into its text frames, linked in their order: the
  // main flow's from frame to frame (place), other flows' in their first frame.
  void paginate(Flow &flow, const std::vector<F_ObjHandleT> &paragraphs, bool mainFlow) {
    std::vector<std::vector<F_ObjHandleT>> lists(1);
    Cursor c;
    int64_t wanted = 0;
    Paragraph *before = nullptr;
    for (F_ObjHandleT ph : paragraphs) {
      auto *p = find<Paragraph>(ph, FO_Pgf);
      if (!p) continue;
      p->prevInFlow = before ? before->handle() : 0;
      if (before) before->nextInFlow = ph;
      before = p;
      size_t k = 0;
      if (mainFlow) {
        k = place(flow, *p, c);
        wanted += linesFor(p->length, std::max(1, doc_.charsPerLine)) + tableLines(*p);
      } else {
        p->continues.clear();
        p->frame = flow.frames.front();
      }
      if (lists.size() <= k) lists.resize(k + 1);
      lists[k].push_back(ph);
    }
    if (before) before->nextInFlow = 0;
    flow.firstParagraph = paragraphs.empty() ? 0 : [&] {
      for (F_ObjHandleT ph : paragraphs)
        if (find<Paragraph>(ph, FO_Pgf)) return ph;
      return F_ObjHandleT{0};
    }();
    if (mainFlow) {
      doc_.textLinesWanted = wanted;
      doc_.textPagesWanted = pagesFor(wanted);
    }
    // Frames left without text go; the first one always stays.
    size_t keep = std::max<size_t>(1, mainFlow ? c.k + 1 : 1);
    for (size_t i = keep; i < flow.frames.size(); ++i) state().store.destroy(flow.frames[i]);
    if (flow.frames.size() > keep) flow.frames.resize(keep);
    // Text for frames that could not be made (no handles left) stays in the last one.
    for (size_t i = flow.frames.size(); i < lists.size(); ++i)
      lists[flow.frames.size() - 1].insert(lists[flow.frames.size() - 1].end(), lists[i].begin(),
                                           lists[i].end());
    for (size_t i = 0; i < flow.frames.size(); ++i)
      if (auto *f = find<TextFrame>(flow.frames[i], FO_TextFrame))
        f->paragraphs = i < lists.size() ? lists[i] : std::vector<F_ObjHandleT>{};
  }

  // Place the main flow's paragraphs again from `from`, whose lines changed, up
  // to the first one that starts where it did before (all after it stay), or
  // to the end. False when a frame could not be made or the frames do not hold
  // what the latest layout put there.
  // Without `resync` (or `from`: from the flow's first paragraph) every
  // paragraph after it is placed again.
  bool repaginate(Flow &flow, Paragraph *from, bool resync = true) {
    Cursor c = from ? Cursor{from->placedFrame, from->placedLine} : Cursor{};
    const size_t first = startFrame(c);
    auto *firstFrame =
        first < flow.frames.size() ? find<TextFrame>(flow.frames[first], FO_TextFrame) : nullptr;
    if (!firstFrame) return false;
    auto at = from ? std::find(firstFrame->paragraphs.begin(), firstFrame->paragraphs.end(), from->handle())
                   : firstFrame->paragraphs.begin();
    if (from && at == firstFrame->paragraphs.end()) return false;
    if (!from) from = find<Paragraph>(flow.firstParagraph, FO_Pgf);
    // The paragraphs of frames first, first + 1, ...
    std::vector<std::vector<F_ObjHandleT>> lists(
        1, std::vector<F_ObjHandleT>(firstFrame->paragraphs.begin(), at));
    auto listOf = [&](size_t k) -> std::vector<F_ObjHandleT> & {
      if (lists.size() <= k - first) lists.resize(k - first + 1);
      return lists[k - first];
    };
    size_t end = 0;  // one past the last frame whose paragraphs change
    for (Paragraph *p = from; p; p = find<Paragraph>(p->nextInFlow, FO_Pgf)) {
      if (resync && p != from && Cursor{p->placedFrame, p->placedLine} == c) {
        const size_t k = startFrame(c);
        auto *frame = k < flow.frames.size() ? find<TextFrame>(flow.frames[k], FO_TextFrame) : nullptr;
        auto rest = frame ? std::find(frame->paragraphs.begin(), frame->paragraphs.end(), p->handle())
                          : std::vector<F_ObjHandleT>::iterator{};
        if (!frame || rest == frame->paragraphs.end()) return false;
        listOf(k).insert(listOf(k).end(), rest, frame->paragraphs.end());
        end = k + 1;
        break;
      }
      const size_t k = place(flow, *p, c);
      if (!complete_) return false;
      listOf(k).push_back(p->handle());
    }
    if (!end) {
      // Every paragraph after it moved: frames past the last one in use go.
      end = c.k + 1;
      for (size_t i = end; i < flow.frames.size(); ++i) state().store.destroy(flow.frames[i]);
      if (flow.frames.size() > end) flow.frames.resize(end);
    }
    for (size_t k = first; k < end && k < flow.frames.size(); ++k)
      if (auto *f = find<TextFrame>(flow.frames[k], FO_TextFrame))
        f->paragraphs = k - first < lists.size() ? std::move(lists[k - first]) : std::vector<F_ObjHandleT>{};
    return true;
  }

  // The frame a paragraph placed at the cursor starts in.
  size_t startFrame(const Cursor &c) const {
    const size_t last = static_cast<size_t>(Document::kMostTextPages) - 1;
    return c.used >= std::max(1, doc_.linesPerFrame) && c.k < last ? c.k + 1 : c.k;
  }

  Document &doc_;
  std::unordered_map<F_ObjHandleT, F_ObjHandleT> old_;
  F_ObjHandleT lastFlowParagraph_ = 0;
  bool complete_ = true;
  std::unordered_set<F_ObjHandleT> fresh_;  // paragraphs made in this pass
  bool local_ = false;                      // laying out what changed only
  bool refused_ = false;                    // and something in them needs the whole text laid out
};

const TextSpan *spanOf(Document &doc, F_ObjHandleT h) {
  auto it = doc.spans.find(h);
  return it == doc.spans.end() ? nullptr : &it->second;
}

// The paragraphs of the text object that holds `p`, in order.
const std::vector<F_ObjHandleT> *paragraphsAround(const Paragraph &p) {
  if (auto *frame = find<TextFrame>(p.frame, FO_TextFrame)) return &frame->paragraphs;
  if (auto *cell = find<Cell>(p.frame, FO_Cell)) return &cell->paragraphs;
  if (auto *table = find<Table>(p.frame, FO_Tbl)) return &table->titleParagraphs;
  if (auto *note = find<Footnote>(p.frame, FO_Footnote)) return &note->paragraphs;
  return nullptr;
}

// The bytes of the character at byte `i`: a whole UTF-8 sequence, or one byte
// of an invalid one.
size_t sequenceLength(const std::string &text, size_t i) {
  auto c = static_cast<unsigned char>(text[i]);
  size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
  size_t k = 1;
  while (k <= extra && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) ++k;
  return k == extra + 1 ? k : 1;
}

int32_t clampOffset(int32_t offset, int32_t length) { return offset < 0 ? 0 : std::min(offset, length); }

// The character that stands for a forced line end in text (U+2028).
constexpr std::string_view kForcedLineEnd = "\xE2\x80\xA8";

// The characters `from` to `to` of `text` as pieces from offset `at`: string
// pieces, and for each forced line end a line-end piece of that kind (it is no
// part of any string).
void addString(std::vector<TextPiece> &out, const std::string &text, int32_t from, int32_t to, int32_t at,
               int mask) {
  if (from >= to) return;
  size_t b = byteIndex(text, from), e = byteIndex(text, to);
  std::string_view piece(text.data() + b, e - b);
  for (;;) {
    size_t stop = piece.find(kForcedLineEnd);
    std::string_view part = piece.substr(0, stop);
    if (!part.empty() && mask & FTI_String) out.push_back({at, FTI_String, std::string(part), 0});
    if (stop == std::string_view::npos) break;
    at += charLength(std::string(part));
    if (mask & FTI_LineEnd) out.push_back({at, FTI_LineEnd, {}, FTI_ForcedLineEnd});
    at += 1;
    piece.remove_prefix(stop + kForcedLineEnd.size());
  }
}

// The text a variable element shows: its variable format's definition, without
// its building blocks ("<$curdate>", "<Emphasis>").
std::string variableText(Document &doc, const Element &e) {
  auto *var = find<Var>(e.object, FO_Var);
  auto it = var ? doc.named.find({FO_VarFmt, var->format}) : doc.named.end();
  Object *format = it == doc.named.end() ? nullptr : state().store.find(it->second);
  const PropDesc *d = format ? state().props.find(FO_VarFmt, FP_Fmt) : nullptr;
  const Value *v = d ? format->slot(d->slot) : nullptr;
  std::string shown;
  int depth = 0;
  for (char c : v ? std::get<std::string>(*v) : std::string()) {
    if (c == '<') ++depth;
    if (!depth) shown += c;
    if (c == '>' && depth) --depth;
  }
  return shown;
}

// The pieces of paragraph `p` from `from` to `to`.
void paragraphPieces(Document &doc, const Paragraph &p, int32_t from, int32_t to, int mask,
                     std::vector<TextPiece> &out) {
  const size_t first = out.size();
  if (mask & FTI_PgfBegin && from == 0) out.push_back({0, FTI_PgfBegin, {}, p.handle()});
  auto inRange = [&](int32_t at) { return at >= from && !(at == to && to > from); };
  auto prefix = p.prefixes.begin();
  auto variable = p.variables.begin();
  auto prefixesUpTo = [&](int32_t offset) {
    for (; prefix != p.prefixes.end() && prefix->first <= offset; ++prefix) {
      if (!inRange(prefix->first)) continue;
      const Element *e = element(prefix->second);
      const ElementDef *d = e ? definitionOf(*e) : nullptr;
      if (!d || !(mask & (FTI_ElemPrefixBegin | FTI_ElemPrefixEnd))) continue;
      if (mask & FTI_ElemPrefixBegin) out.push_back({prefix->first, FTI_ElemPrefixBegin, {}, e->handle()});
      if (mask & FTI_String) out.push_back({prefix->first, FTI_String, d->prefix, 0});
      if (mask & FTI_ElemPrefixEnd) out.push_back({prefix->first, FTI_ElemPrefixEnd, {}, e->handle()});
    }
    // A variable's text stands where the variable does.
    for (; variable != p.variables.end() && variable->first <= offset; ++variable) {
      const Element *e = element(variable->second);
      if (!e || !inRange(variable->first) || !(mask & FTI_String)) continue;
      if (std::string shown = variableText(doc, *e); !shown.empty())
        out.push_back({variable->first, FTI_String, shown, 0});
    }
  };
  if (p.block) {
    for (const TextRun &run : p.runs) {
      prefixesUpTo(run.start);
      if (mask & (FTI_String | FTI_LineEnd)) {
        int32_t a = std::max(from, run.start), b = std::min(to, run.start + run.length);
        addString(out, element(run.element)->text, a - run.start, b - run.start, a, mask);
      }
    }
    prefixesUpTo(p.length);
  } else if (mask & (FTI_String | FTI_LineEnd)) {
    addString(out, p.text, from, to, from, mask);
  }
  if (mask & (FTI_TblAnchor | FTI_FnAnchor | FTI_MarkerAnchor | FTI_VarBegin | FTI_VarEnd)) {
    auto anchored = [&](int32_t at) { return at >= from && (at < to || (at == to && to == p.length)); };
    for (auto [kind, list] : {std::pair{FTI_TblAnchor, &p.tables}, std::pair{FTI_FnAnchor, &p.footnotes}}) {
      if (!(mask & kind)) continue;
      for (const auto &[at, object] : *list)
        if (anchored(at)) out.push_back({at, kind, {}, object});
    }
    // The markers anchored in an unstructured paragraph (a structured one has
    // marker elements instead).
    if (mask & FTI_MarkerAnchor)
      for (F_ObjHandleT m : p.markers)
        if (auto *marker = state().store.findAs<Marker>(m, FO_Marker); marker && anchored(marker->offset))
          out.push_back({marker->offset, FTI_MarkerAnchor, {}, m});
    // The variables anchored there: each begins and ends where it stands.
    for (F_ObjHandleT v : p.markers)
      if (auto *var = state().store.findAs<Var>(v, FO_Var); var && anchored(var->offset)) {
        if (mask & FTI_VarBegin) out.push_back({var->offset, FTI_VarBegin, {}, v});
        if (mask & FTI_VarEnd) out.push_back({var->offset, FTI_VarEnd, {}, v});
      }
    // An anchor stands before the text that follows it.
    auto rank = [](const TextPiece &t) {
      return t.type == FTI_PgfBegin ? 0
             : t.type == FTI_TblAnchor || t.type == FTI_FnAnchor || t.type == FTI_MarkerAnchor ||
                     t.type == FTI_VarBegin || t.type == FTI_VarEnd
                 ? 1
                 : 2;
    };
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [&](const TextPiece &a, const TextPiece &b) {
                       return a.offset != b.offset ? a.offset < b.offset : rank(a) < rank(b);
                     });
  }
  if (to == p.length) {
    if (mask & FTI_LineEnd) out.push_back({p.length, FTI_LineEnd, {}, 0});
    if (mask & FTI_PgfEnd) out.push_back({p.length, FTI_PgfEnd, {}, p.handle()});
  }
}

}  // namespace

std::string paragraphText(const Paragraph &p) {
  if (!p.block) return p.text;
  size_t bytes = 0;
  for (const TextRun &run : p.runs)
    if (const Element *e = element(run.element)) bytes += e->text.size();
  std::string text;
  text.reserve(bytes);
  for (const TextRun &run : p.runs)
    if (const Element *e = element(run.element)) text += e->text.str();
  return text;
}

int32_t charLength(const std::string &text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); i += sequenceLength(text, i)) ++n;
  return n;
}

size_t byteIndex(const std::string &text, int32_t chars) {
  size_t i = 0;
  for (int32_t n = 0; n < chars && i < text.size(); ++n) i += sequenceLength(text, i);
  return i;
}

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Count the characters of `text` as charLength does, into `chars`. Returns true
// when each of them is a whole UTF-8 sequence.
bool measure(const std::string &text, int32_t &chars) {
  bool whole = true;
  chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t extra = c >= 0xF0 && c < 0xF8   ? 3
                         : c >= 0xE0 && c < 0xF0 ? 2
                         : c >= 0xC0 && c < 0xE0 ? 1
                                                 : 0;
    const size_t k = sequenceLength(text, i);
    if (continuation(text[i]) || k != extra + 1) whole = false;
    i += k;
  }
  return whole;
}

// Count the characters that begin in bytes `from` to `to` of a whole text.
int32_t startsIn(const std::string &text, size_t from, size_t to) {
  int32_t n = 0;
  for (size_t i = from; i < to; ++i) n += !continuation(text[i]);
  return n;
}

}  // namespace

ElementText &ElementText::operator=(std::string text) {
  bytes_ = std::move(text);
  recount();
  return *this;
}

void ElementText::recount() {
  whole_ = measure(bytes_, chars_);
  placeChars_ = 0;
  placeBytes_ = 0;
}

bool ElementText::startsCharacter(size_t at) const {
  return at >= bytes_.size() || !continuation(bytes_[at]);
}

size_t ElementText::byteAt(int32_t chars) const {
  if (!whole_) return byteIndex(bytes_, chars);
  if (chars <= 0) return 0;
  if (chars >= chars_) return bytes_.size();
  size_t i = placeBytes_;
  int32_t n = placeChars_;
  if (chars < n - chars) i = 0, n = 0;  // nearer the beginning than the place read last
  for (; n < chars; ++n)
    for (++i; i < bytes_.size() && continuation(bytes_[i]);) ++i;
  for (; n > chars; --n)
    for (--i; i > 0 && continuation(bytes_[i]);) --i;
  placeChars_ = n;
  placeBytes_ = i;
  return i;
}

void ElementText::insert(size_t at, const std::string &more) {
  const bool atStart = whole_ && startsCharacter(at);
  bytes_.insert(at, more);
  int32_t added = 0;
  if (!atStart || !measure(more, added)) return recount();
  chars_ += added;
  if (at < placeBytes_) placeBytes_ += more.size(), placeChars_ += added;
}

ElementText &ElementText::operator+=(const std::string &more) {
  insert(bytes_.size(), more);
  return *this;
}

void ElementText::resize(size_t n) {
  if (n >= bytes_.size()) {
    chars_ += static_cast<int32_t>(n - bytes_.size());  // NUL characters
    bytes_.resize(n);
    return;
  }
  const bool atStart = whole_ && startsCharacter(n);
  if (atStart) chars_ -= startsIn(bytes_, n, bytes_.size());
  bytes_.resize(n);
  if (!atStart) return recount();
  if (placeBytes_ > n) placeChars_ = 0, placeBytes_ = 0;
}

namespace {

// The characters a paragraph element's content holds (text.h: untagged text
// below it; tables anchored in it keep theirs in their cells).
int64_t charactersIn(const Element &e) {
  if (!e.def) return e.text.chars();
  int64_t n = 0;
  for (F_ObjHandleT c : e.children)
    if (const Element *child = element(c);
        child && typeOf(*child) != FV_ElemTable && typeOf(*child) != FV_ElemType5)
      n += charactersIn(*child);
  return n;
}

// The lines a block element's paragraphs take in the main flow, as the layout
// makes them.
int64_t linesOf(const Element &e, int64_t width) {
  if (typeOf(e) == FV_ElemTable) {
    // Its title's lines and a line for each row, as the layout places them.
    int64_t n = 0;
    for (F_ObjHandleT c : e.children)
      if (const Element *part = element(c)) {
        if (typeOf(*part) == FV_ElemTableTitle) n += linesFor(charactersIn(*part), width);
        if (typeOf(*part) == FV_ElemTableRow) ++n;
        if (typeOf(*part) >= FV_ElemTableHeading && typeOf(*part) <= FV_ElemTableFooting)
          for (F_ObjHandleT r : part->children)
            if (const Element *row = element(r); row && typeOf(*row) == FV_ElemTableRow) ++n;
      }
    return n;
  }
  if (isTablePart(e)) return 0;
  if (isParagraphElement(e)) return linesFor(charactersIn(e), width);
  int64_t n = 0;
  for (F_ObjHandleT c : e.children)
    if (const Element *child = element(c)) n += linesOf(*child, width);
  return n;
}

}  // namespace

int64_t textPagesNeeded(const Document &doc) {
  auto *flow = find<Flow>(doc.mainFlow, FO_Flow);
  if (!flow) return 1;
  const int64_t lines = std::max(1, doc.linesPerFrame), width = std::max(1, doc.charsPerLine);
  int64_t wanted = 0;
  if (const Element *root = element(flow->root)) {
    wanted = linesOf(*root, width);
  } else {
    for (F_ObjHandleT fr : flow->frames)
      if (auto *f = find<TextFrame>(fr, FO_TextFrame))
        for (F_ObjHandleT ph : f->paragraphs)
          if (auto *p = find<Paragraph>(ph, FO_Pgf); p && !p->block)
            wanted += linesFor(charLength(p->text), width);
  }
  return std::max<int64_t>(1, (wanted + lines - 1) / lines);
}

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

bool placementWaits(const Document &doc) {
  return !doc.unplacedParagraphs.empty() || !doc.unplacedFlows.empty() || !doc.mainFlowChangedAfter.empty();
}

// Where the first change of the main flow waiting to be placed lies (frame,
// line): the paragraphs placed before it stay where they are. Reads only what
// the lists gained since the last call.
std::pair<size_t, int64_t> mainFlowPlacedUpTo(Document &doc) {
  auto lower = [&](const Paragraph *p) {
    doc.placedUpTo = std::min(
        doc.placedUpTo, p ? std::pair(p->placedFrame, p->placedLine) : std::pair<size_t, int64_t>(0, 0));
  };
  // A paragraph whose lines changed moves those after it; one made since goes
  // with the block change that made it.
  for (; doc.unplacedParagraphsRead < doc.unplacedParagraphs.size(); ++doc.unplacedParagraphsRead)
    if (auto *p = find<Paragraph>(doc.unplacedParagraphs[doc.unplacedParagraphsRead], FO_Pgf);
        p && p->placedFrame != kUnplaced)
      lower(p);
  // A block change moves what follows the last paragraph placed before it.
  for (; doc.changedAfterRead < doc.mainFlowChangedAfter.size(); ++doc.changedAfterRead) {
    auto *p = find<Paragraph>(doc.mainFlowChangedAfter[doc.changedAfterRead], FO_Pgf);
    while (p && p->placedFrame == kUnplaced) p = find<Paragraph>(p->prevInFlow, FO_Pgf);
    lower(p);
  }
  return doc.placedUpTo;
}

}  // namespace

void ensureLayout(Document &doc) {
  ensureText(doc);
  if (placementWaits(doc) && !Layout(doc).placeAgain()) {
    doc.layoutGeneration = 0;
    ensureText(doc);
  }
}

void ensureFrames(Document &doc) {
  ensureText(doc);
  if (placementWaits(doc) && !Layout(doc).frameMainFlow()) ensureLayout(doc);
}

void ensureLayoutOf(Document &doc, F_ObjHandleT object) {
  ensureText(doc);
  if (!placementWaits(doc)) return;
  const bool mainWaits =
      std::find(doc.unplacedFlows.begin(), doc.unplacedFlows.end(), doc.mainFlow) != doc.unplacedFlows.end();
  F_ObjHandleT flow = 0;
  if (find<Flow>(object, FO_Flow)) {
    flow = object;
  } else if (auto *frame = find<TextFrame>(object, FO_TextFrame)) {
    flow = frame->flow;
  } else if (auto *p = find<Paragraph>(object, FO_Pgf)) {
    flow = flowOf(*p);
    // Strictly before the first change: its frame, lines and neighbours stand.
    if (flow && flow == doc.mainFlow && !mainWaits && p->placedFrame != kUnplaced &&
        std::pair(p->placedFrame, p->placedLine) < mainFlowPlacedUpTo(doc))
      return;
  }
  if (!flow || flow == doc.mainFlow) return ensureLayout(doc);
  // Another flow's frames hold only its own paragraphs.
  if (doc.unplacedFlows.empty()) return;
  Layout layout(doc);
  layout.placeFlows(false);
  if (!layout.complete()) {
    doc.layoutGeneration = 0;
    ensureText(doc);
  }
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

namespace {

// Add the paragraphs of an element's subtree in document order.
void chainElements(Document &doc, const Element &e, std::vector<F_ObjHandleT> &out) {
  if (auto it = doc.blockParagraph.find(e.handle());
      it != doc.blockParagraph.end() && find<Paragraph>(it->second, FO_Pgf))
    out.push_back(it->second);
  for (F_ObjHandleT c : e.children)
    if (const Element *child = element(c)) chainElements(doc, *child, out);
}

}  // namespace

void elementDeleted(Element &e) {
  Document *doc = laidOutDocumentOf(e);
  Element *parent = element(e.parent);
  if (!doc || !parent) return structureChanged();
  if (F_ObjHandleT p = paragraphHolding(*doc, *parent)) return doc->changedParagraphs.push_back(p);
  // A block of the structure: its paragraphs go with it.
  chainElements(*doc, e, doc->goneParagraphs);
  doc->lostChildren.push_back(parent->handle());
}

const std::vector<F_ObjHandleT> &paragraphChain(Document &doc) {
  ensureText(doc);
  if (doc.pgfChainGeneration == state().structureGeneration && doc.layoutGeneration == doc.pgfChainGeneration)
    return doc.pgfChain;
  doc.pgfChain.clear();
  doc.pgfChainIndex.clear();
  for (F_ObjHandleT fh : doc.flows) {
    auto *flow = find<Flow>(fh, FO_Flow);
    if (!flow) continue;
    if (const Element *root = element(flow->root)) {
      chainElements(doc, *root, doc.pgfChain);
      continue;
    }
    // An unstructured paragraph is followed by the paragraphs of the tables
    // anchored in it.
    for (F_ObjHandleT fr : flow->frames)
      if (auto *frame = find<TextFrame>(fr, FO_TextFrame))
        for (F_ObjHandleT ph : frame->paragraphs)
          if (auto *p = find<Paragraph>(ph, FO_Pgf)) {
            doc.pgfChain.push_back(ph);
            for (const auto &[at, th] : p->tables)
              if (auto *t = find<Table>(th, FO_Tbl); t && element(t->element))
                chainElements(doc, *element(t->element), doc.pgfChain);
          }
  }
  for (size_t i = 0; i < doc.pgfChain.size(); ++i) doc.pgfChainIndex[doc.pgfChain[i]] = i;
  doc.pgfChainGeneration = doc.layoutGeneration;
  return doc.pgfChain;
}

namespace {

// Without tables and footnotes the chain of paragraphs is each flow's in turn.
bool chainedByFlows(const Document &doc) { return doc.tables.empty() && !doc.footnoteCount; }

// The first paragraph of the flows from doc.flows[from] on, or 0.
F_ObjHandleT firstOfFlows(const Document &doc, size_t from) {
  for (size_t i = from; i < doc.flows.size(); ++i)
    if (auto *flow = find<Flow>(doc.flows[i], FO_Flow);
        flow && !flow->frames.empty() && find<Paragraph>(flow->firstParagraph, FO_Pgf))
      return flow->firstParagraph;
  return 0;
}

// The live paragraph an element makes, or 0.
F_ObjHandleT paragraphMadeBy(const Document &doc, const Element &e) {
  auto it = doc.blockParagraph.find(e.handle());
  return it != doc.blockParagraph.end() && find<Paragraph>(it->second, FO_Pgf) ? it->second : 0;
}

// The element after `e` in document order (its first child, else the next
// sibling of it or of an element above it), or nullptr at the end of its tree.
const Element *elementAfter(const Element *e) {
  if (const Element *first = element(e->children.front())) return first;
  for (; e; e = element(e->parent))
    if (const Element *next = element(nextSiblingOf(*e))) return next;
  return nullptr;
}

// The first paragraph in document order from the element `e` on (itself
// included) and then in the flows after doc.flows[flow], as the chain of
// paragraphs has them: `out`, 0 when none. False when a flow without structure
// comes first: the chain itself tells then.
bool paragraphFrom(const Document &doc, const Element *e, size_t flow, F_ObjHandleT &out) {
  for (;;) {
    for (; e; e = elementAfter(e))
      if ((out = paragraphMadeBy(doc, *e))) return true;
    if (++flow >= doc.flows.size()) return out = 0, true;
    auto *f = find<Flow>(doc.flows[flow], FO_Flow);
    if (f && !(e = element(f->root)) && !f->frames.empty()) return false;
  }
}

// The index in doc.flows of the flow whose structure holds element `e`.
size_t flowHolding(const Document &doc, const Element &e) {
  const Element *root = &e;
  while (const Element *up = element(root->parent)) root = up;
  for (size_t i = 0; i < doc.flows.size(); ++i)
    if (auto *f = find<Flow>(doc.flows[i], FO_Flow); f && f->root == root->handle()) return i;
  return doc.flows.size();
}

}  // namespace

F_ObjHandleT firstParagraphInDoc(Document &doc) {
  ensureText(doc);
  // A table before every paragraph of its flow comes first.
  if (chainedByFlows(doc) || !doc.unanchoredTables) return firstOfFlows(doc, 0);
  auto *first = doc.flows.empty() ? nullptr : find<Flow>(doc.flows.front(), FO_Flow);
  F_ObjHandleT found = 0;
  if (const Element *root = first ? element(first->root) : nullptr;
      root && paragraphFrom(doc, root, 0, found))
    return found;
  const auto &chain = paragraphChain(doc);
  return chain.empty() ? 0 : chain.front();
}

F_ObjHandleT nextParagraphInDoc(Document &doc, F_ObjHandleT h) {
  ensureText(doc);
  auto *p = find<Paragraph>(h, FO_Pgf);
  auto *frame = p && p->owner == doc.handle() ? find<TextFrame>(p->frame, FO_TextFrame) : nullptr;
  // The paragraphs of tables and footnotes follow the flow paragraph they are
  // anchored in: from one of those, or from a paragraph that anchors any, the
  // next is found in the element tree, which orders them.
  if (!chainedByFlows(doc) &&
      (!frame || !p->tables.empty() || !p->footnotes.empty() || (!p->nextInFlow && doc.unanchoredTables))) {
    const Element *block = p && p->owner == doc.handle() ? element(p->block) : nullptr;
    // A table anchored in a paragraph without structure stands in no flow's.
    const size_t flow = block ? flowHolding(doc, *block) : doc.flows.size();
    F_ObjHandleT next = 0;
    if (flow < doc.flows.size() && paragraphMadeBy(doc, *block) == h &&
        paragraphFrom(doc, elementAfter(block), flow, next))
      return next;
    const auto &chain = paragraphChain(doc);
    auto it = doc.pgfChainIndex.find(h);
    return it == doc.pgfChainIndex.end() || it->second + 1 >= chain.size() ? 0 : chain[it->second + 1];
  }
  if (!frame) return 0;
  if (p->nextInFlow) return p->nextInFlow;
  auto flow = std::find(doc.flows.begin(), doc.flows.end(), frame->flow);
  return flow == doc.flows.end() ? 0 : firstOfFlows(doc, static_cast<size_t>(flow - doc.flows.begin()) + 1);
}

F_ObjHandleT frameOfParagraph(Paragraph &p) {
  if (find<TextFrame>(p.frame, FO_TextFrame)) return p.frame;
  Document *doc = find<Document>(p.owner, FO_Doc);
  if (!doc) return 0;
  ensureLayout(*doc);
  // A cell's or title's paragraph lies where its table is anchored: after the
  // flow paragraph the table follows, or at the start of that flow.
  Table *table = find<Table>(p.frame, FO_Tbl);
  if (auto *cell = find<Cell>(p.frame, FO_Cell))
    if (auto *row = find<Row>(cell->row, FO_Row)) {
      if (find<TextFrame>(row->frame, FO_TextFrame)) return row->frame;  // placed in the main flow
      table = find<Table>(row->table, FO_Tbl);
    }
  if (table && table->handle() == p.frame && find<TextFrame>(table->titleFrame, FO_TextFrame))
    return table->titleFrame;
  // A footnote's paragraph lies where the footnote stands.
  if (auto *note = find<Footnote>(p.frame, FO_Footnote)) {
    auto *anchor = find<Paragraph>(note->anchor, FO_Pgf);
    return anchor ? frameAtOffset(*anchor, note->anchorOffset) : 0;
  }
  if (!table) return 0;
  if (auto *anchor = find<Paragraph>(table->anchor, FO_Pgf)) {
    return anchor->continues.empty() ? anchor->frame : anchor->continues.back().second;
  }
  F_ObjHandleT e = table->element;
  for (Element *up = element(e); up && up->parent; up = element(up->parent)) e = up->parent;
  for (F_ObjHandleT fh : doc->flows)
    if (auto *flow = find<Flow>(fh, FO_Flow); flow && flow->root == e && !flow->frames.empty())
      return flow->frames.front();
  return 0;
}

F_ObjHandleT paragraphRunningInto(TextFrame &frame) {
  auto *flow = find<Flow>(frame.flow, FO_Flow);
  if (!flow) return 0;
  // Only the last paragraph started before the frame can run on into it.
  F_ObjHandleT candidate = 0;
  for (F_ObjHandleT fr : flow->frames) {
    if (fr == frame.handle()) break;
    auto *f = find<TextFrame>(fr, FO_TextFrame);
    if (f && !f->paragraphs.empty()) candidate = f->paragraphs.back();
  }
  auto *p = find<Paragraph>(candidate, FO_Pgf);
  if (!p) return 0;
  for (const auto &[offset, into] : p->continues)
    if (into == frame.handle()) return candidate;
  // A table anchored in it runs on with it.
  for (const auto &[offset, th] : p->tables)
    if (auto *t = find<Table>(th, FO_Tbl)) {
      if (t->titleFrame == frame.handle()) return candidate;
      for (F_ObjHandleT rh : t->rows)
        if (auto *r = find<Row>(rh, FO_Row); r && r->frame == frame.handle()) return candidate;
    }
  return 0;
}

F_ObjHandleT frameAtOffset(Paragraph &p, int32_t offset) {
  F_ObjHandleT frame = frameOfParagraph(p);
  for (const auto &[from, next] : p.continues)
    if (offset >= from && offset != kEndOfObject) frame = next;
  if (offset == kEndOfObject && !p.continues.empty()) frame = p.continues.back().second;
  return frame;
}

Document *documentOf(F_ObjHandleT h) {
  auto *o = dynamic_cast<Owned *>(state().store.find(h));
  return o ? find<Document>(o->owner, FO_Doc) : nullptr;
}

F_TextLocT toTextLoc(Document &doc, const F_ElementLocT &loc) {
  ensureText(doc);
  Element *parent = element(loc.parentId);
  if (parent && isTablePart(*parent)) return {};
  if (loc.childId) {
    Element *child = element(loc.childId);
    const TextSpan *s = child ? spanOf(doc, loc.childId) : nullptr;
    if (!s || !s->before.objId) return {};
    F_TextLocT at = s->before;
    if (!child->def && loc.offset > 0)
      at.offset = static_cast<int32_t>(std::min<int64_t>(int64_t{at.offset} + loc.offset, s->after.offset));
    return at;
  }
  const TextSpan *s = parent ? spanOf(doc, loc.parentId) : nullptr;
  return s ? s->after : F_TextLocT{};
}

F_ElementLocT toElementLoc(Document &doc, const F_TextLocT &loc) {
  ensureText(doc);
  auto *p = find<Paragraph>(loc.objId, FO_Pgf);
  if (!p || !p->block) return {};
  int32_t offset = clampOffset(loc.offset, p->length);
  for (size_t i = 0; i < p->runs.size(); ++i) {
    const TextRun &run = p->runs[i];
    if (offset < run.start + run.length || (offset == run.start + run.length && i + 1 == p->runs.size())) {
      Element *text = element(run.element);
      return {text->parent, run.element, offset - run.start};
    }
  }
  // A paragraph without text: the beginning of its block element's content.
  Element *b = element(p->block);
  return {p->block, b && !b->children.empty() ? b->children.front() : 0, 0};
}

F_ElementLocT toElementLocEnd(Document &doc, const F_TextLocT &loc) {
  ensureText(doc);
  auto *p = find<Paragraph>(loc.objId, FO_Pgf);
  if (!p || !p->block) return {};
  int32_t offset = clampOffset(loc.offset, p->length);
  for (const TextRun &run : p->runs) {
    if (offset > run.start && offset <= run.start + run.length)
      return {element(run.element)->parent, run.element, offset - run.start};
  }
  return toElementLoc(doc, loc);
}

F_TextRangeT elementTextRange(Document &doc, F_ObjHandleT h) {
  ensureText(doc);
  const TextSpan *s = spanOf(doc, h);
  return s ? F_TextRangeT{s->before, s->after} : F_TextRangeT{};
}

std::vector<TextPiece> textPieces(Document &doc, const F_TextRangeT &range, int mask) {
  ensureLayout(doc);
  std::vector<TextPiece> out;
  auto *first = find<Paragraph>(range.beg.objId, FO_Pgf);
  if (!first) return out;
  const std::vector<F_ObjHandleT> *list = paragraphsAround(*first);
  std::vector<F_ObjHandleT> alone{first->handle()};
  if (!list) list = &alone;
  auto it = std::find(list->begin(), list->end(), first->handle());
  for (; it != list->end(); ++it) {
    auto *p = find<Paragraph>(*it, FO_Pgf);
    if (!p) continue;
    bool isFirst = p == first, isLast = p->handle() == range.end.objId;
    int32_t from = isFirst ? clampOffset(range.beg.offset, p->length) : 0;
    int32_t to = isLast ? std::max(from, clampOffset(range.end.offset, p->length)) : p->length;
    paragraphPieces(doc, *p, from, to, mask, out);
    if (isLast) break;
  }
  return out;
}

}  // namespace fdk::model
