// Reading laid-out text: conversions between places in structure and places in
// text, an element's text range, and the pieces of a range of text (strings,
// line ends, anchors and prefix markers) that text items are made of.
#include "layout.h"

#include <algorithm>
#include <string_view>

namespace fdk::model {

using namespace textlayout;

namespace {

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

// Pulls an offset into 0..length: -3 gives 0, and 12 with length 10 gives 10.
int32_t clampOffset(int32_t offset, int32_t length) { return offset < 0 ? 0 : std::min(offset, length); }

// The character that stands for a forced line end in text (U+2028).
constexpr std::string_view kForcedLineEnd = "\xE2\x80\xA8";

// The characters `from` to `to` of `text` as pieces from offset `at`: string
// pieces, and for each forced line end a line-end piece of that kind (it is no
// part of any string).
void addString(std::vector<TextPiece> &out, const std::string &text, int32_t from, int32_t to, int32_t at,
               int mask) {
  // The character offsets are turned into byte positions in `text`. The loop then splits at each
  // U+2028. For "ab", U+2028, "c" taken from 0 to 4 at offset 10, it makes "ab" at 10, a forced
  // line end at 12 and "c" at 13. The line end takes one character of offset.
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
  // Everything between '<' and the matching '>' is dropped, nested or not, so "<$curdate> is
  // <Emphasis>x" shows " is x". A format that is not found gives "".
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
  // Only the pieces added from here on are sorted below; pieces already in `out` from earlier
  // paragraphs keep their place.
  const size_t first = out.size();
  if (mask & FTI_PgfBegin && from == 0) out.push_back({0, FTI_PgfBegin, {}, p.handle()});
  // A nonempty range leaves out its end offset, so from 0 to 5 leaves out 5. An empty range keeps
  // its one point, so from 3 to 3 keeps 3.
  auto inRange = [&](int32_t at) { return at >= from && !(at == to && to > from); };
  auto prefix = p.prefixes.begin();
  auto variable = p.variables.begin();
  // Both iterators only move forward across calls. Each call emits the prefixes and variables at
  // or before `offset` that it has not yet emitted, so they come out before the text of the run
  // that starts there.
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
  // A structured paragraph's text is the text of its runs' elements. An unstructured one keeps its
  // own text.
  if (p.block) {
    for (const TextRun &run : p.runs) {
      prefixesUpTo(run.start);
      if (mask & (FTI_String | FTI_LineEnd)) {
        // The run is clipped to the range. When the run lies outside it, a >= b and addString adds
        // nothing.
        int32_t a = std::max(from, run.start), b = std::min(to, run.start + run.length);
        addString(out, element(run.element)->text, a - run.start, b - run.start, a, mask);
      }
    }
    // Emits the prefixes and variables after the last run, up to the paragraph's end.
    prefixesUpTo(p.length);
  } else if (mask & (FTI_String | FTI_LineEnd)) {
    addString(out, p.text, from, to, from, mask);
  }
  if (mask & (FTI_TblAnchor | FTI_FnAnchor | FTI_MarkerAnchor | FTI_VarBegin | FTI_VarEnd)) {
    // Unlike inRange, an anchor at `to` counts only when `to` is the paragraph's end, so an anchor
    // at the very end is not lost.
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
      // Orders pieces at one offset: the paragraph begin first, then anchors and variable marks,
      // then strings and prefix pieces. Because stable_sort is used, pieces of the same rank keep
      // the order they were added in.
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
  // The closing line end and paragraph end come only when the range reaches the paragraph's end.
  // They are added after the sort, so they stay last.
  if (to == p.length) {
    if (mask & FTI_LineEnd) out.push_back({p.length, FTI_LineEnd, {}, 0});
    if (mask & FTI_PgfEnd) out.push_back({p.length, FTI_PgfEnd, {}, p.handle()});
  }
}

}  // namespace

// Only owned objects belong to a document. Any other handle gives nullptr.
Document *documentOf(F_ObjHandleT h) {
  auto *o = dynamic_cast<Owned *>(state().store.find(h));
  return o ? find<Document>(o->owner, FO_Doc) : nullptr;
}

// A location inside a table part has no text place and gives an empty location.
F_TextLocT toTextLoc(Document &doc, const F_ElementLocT &loc) {
  ensureText(doc);
  Element *parent = element(loc.parentId);
  if (parent && isTablePart(*parent)) return {};
  // With a child, the place is just before that child. For a text element (no definition),
  // `offset` counts characters into it. The sum is taken in 64 bits and capped at the span's end.
  if (loc.childId) {
    Element *child = element(loc.childId);
    const TextSpan *s = child ? spanOf(doc, loc.childId) : nullptr;
    if (!s || !s->before.objId) return {};
    F_TextLocT at = s->before;
    if (!child->def && loc.offset > 0)
      at.offset = static_cast<int32_t>(std::min<int64_t>(int64_t{at.offset} + loc.offset, s->after.offset));
    return at;
  }
  // Without a child, the place is the end of the parent's text.
  const TextSpan *s = parent ? spanOf(doc, loc.parentId) : nullptr;
  return s ? s->after : F_TextLocT{};
}

F_ElementLocT toElementLoc(Document &doc, const F_TextLocT &loc) {
  ensureText(doc);
  auto *p = find<Paragraph>(loc.objId, FO_Pgf);
  if (!p || !p->block) return {};
  int32_t offset = clampOffset(loc.offset, p->length);
  // An offset at a run's end belongs to the next run, except after the last run. With runs [0,5)
  // and [5,8), offset 5 gives the second run at 0 and offset 8 gives the second run at 3.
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
    // Opposite of toElementLoc at run boundaries: with runs [0,5) and [5,8), offset 5 gives the
    // first run at 5. Offset 0, or a paragraph without runs, falls back to toElementLoc.
    if (offset > run.start && offset <= run.start + run.length)
      return {element(run.element)->parent, run.element, offset - run.start};
  }
  return toElementLoc(doc, loc);
}

F_TextRangeT elementTextRange(Document &doc, F_ObjHandleT h) {
  ensureText(doc);
  // An element without a span gives an empty range.
  const TextSpan *s = spanOf(doc, h);
  return s ? F_TextRangeT{s->before, s->after} : F_TextRangeT{};
}

std::vector<TextPiece> textPieces(Document &doc, const F_TextRangeT &range, int mask) {
  // Needs the full layout, not only the text, since anchors and runs are read.
  ensureLayout(doc);
  std::vector<TextPiece> out;
  auto *first = find<Paragraph>(range.beg.objId, FO_Pgf);
  if (!first) return out;
  // The walk stays in the text frame, cell, table title or footnote that holds the first
  // paragraph. A paragraph in none of them is walked alone.
  const std::vector<F_ObjHandleT> *list = paragraphsAround(*first);
  std::vector<F_ObjHandleT> alone{first->handle()};
  if (!list) list = &alone;
  auto it = std::find(list->begin(), list->end(), first->handle());
  // Goes on until the range's end paragraph. When that paragraph is not in the same list, the walk
  // runs to the list's end.
  for (; it != list->end(); ++it) {
    auto *p = find<Paragraph>(*it, FO_Pgf);
    if (!p) continue;
    bool isFirst = p == first, isLast = p->handle() == range.end.objId;
    int32_t from = isFirst ? clampOffset(range.beg.offset, p->length) : 0;
    // `to` is never below `from`, so an end before the beginning gives an empty piece of the last
    // paragraph.
    int32_t to = isLast ? std::max(from, clampOffset(range.end.offset, p->length)) : p->length;
    paragraphPieces(doc, *p, from, to, mask, out);
    if (isLast) break;
  }
  return out;
}

}  // namespace fdk::model
