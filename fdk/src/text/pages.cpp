// Placing laid-out text: the paragraphs of each flow in its text frames, the main
// flow's from frame to frame on body pages made and deleted as its text needs, with
// the tables anchored in them; the frame a paragraph or a place in it lies in;
// and the pages a text needs, counted from its elements without laying it out.
#include "layout.h"

#include <algorithm>

namespace fdk::model::textlayout {

// Put the paragraphs of flows that changed whole into their text frames: the
// main flow's too with `withMain` (true when it was among them), else it
// stays waiting.
bool Layout::placeFlows(bool withMain) {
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
bool Layout::frameMainFlow() {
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
bool Layout::placeAgain() {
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

void Layout::countLines(int64_t more) {
  doc_.textLinesWanted += more;
  doc_.textPagesWanted = pagesFor(doc_.textLinesWanted);
}

// The main flow's lines of the paragraphs `list`.
int64_t Layout::linesIn(const std::vector<F_ObjHandleT> &list, F_ObjHandleT flow) const {
  if (flow != doc_.mainFlow) return 0;
  int64_t n = 0;
  for (F_ObjHandleT h : list)
    if (auto *p = find<Paragraph>(h, FO_Pgf)) n += linesFor(p->length, std::max(1, doc_.charsPerLine));
  return n;
}

// The text frame `k` of the main flow: on body page k, both made when missing.
// When the handles run out, the last frame there is.
F_ObjHandleT Layout::frameAt(Flow &flow, size_t k) {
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

int64_t Layout::pagesFor(int64_t lines) const {
  const int64_t perFrame = std::max(1, doc_.linesPerFrame);
  return std::max<int64_t>(1, (lines + perFrame - 1) / perFrame);
}

// Place a paragraph of the main flow at the cursor (a paragraph takes one
// line per charsPerLine characters, a frame holds linesPerFrame lines, and a
// paragraph may run on into the next frame, up to the last frame a document
// may have, which keeps the rest) and move the cursor past it. Returns the
// index of the frame it starts in.
size_t Layout::place(Flow &flow, Paragraph &p, Cursor &c) {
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
void Layout::placeTables(Flow &flow, Paragraph &p, Cursor &c) {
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
int64_t Layout::tableLines(const Paragraph &p) const {
  int64_t n = 0;
  for (const auto &[offset, th] : p.tables)
    if (auto *t = find<Table>(th, FO_Tbl)) n += titleLines(*t) + static_cast<int64_t>(t->rows.size());
  return n;
}

int64_t Layout::titleLines(const Table &t) const {
  int64_t n = 0;
  for (F_ObjHandleT ph : t.titleParagraphs)
    if (auto *title = find<Paragraph>(ph, FO_Pgf))
      n += linesFor(title->length, std::max(1, doc_.charsPerLine));
  return n;
}

// Put the flow's paragraphs into its text frames, linked in their order: the
// main flow's from frame to frame (place), other flows' in their first frame.
void Layout::paginate(Flow &flow, const std::vector<F_ObjHandleT> &paragraphs, bool mainFlow) {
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
bool Layout::repaginate(Flow &flow, Paragraph *from, bool resync) {
  Cursor c = from ? Cursor{from->placedFrame, from->placedLine} : Cursor{};
  const size_t first = startFrame(c);
  auto *firstFrame = first < flow.frames.size() ? find<TextFrame>(flow.frames[first], FO_TextFrame) : nullptr;
  if (!firstFrame) return false;
  auto at = from ? std::find(firstFrame->paragraphs.begin(), firstFrame->paragraphs.end(), from->handle())
                 : firstFrame->paragraphs.begin();
  if (from && at == firstFrame->paragraphs.end()) return false;
  if (!from) from = find<Paragraph>(flow.firstParagraph, FO_Pgf);
  // The paragraphs of frames first, first + 1, ...
  std::vector<std::vector<F_ObjHandleT>> lists(1,
                                               std::vector<F_ObjHandleT>(firstFrame->paragraphs.begin(), at));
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
size_t Layout::startFrame(const Cursor &c) const {
  const size_t last = static_cast<size_t>(Document::kMostTextPages) - 1;
  return c.used >= std::max(1, doc_.linesPerFrame) && c.k < last ? c.k + 1 : c.k;
}

}  // namespace fdk::model::textlayout

namespace fdk::model {

using namespace textlayout;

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

}  // namespace fdk::model
