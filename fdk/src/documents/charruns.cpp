// The runs of character properties a text keeps, right through edits of the
// text, and the properties text keeps per character; the objects anchored in an
// unstructured paragraph (markers, variables, tables), kept at their places
// through edits of its text. The calls that read and set character properties
// are text/chars.cpp's.
#include <algorithm>

#include "docs.h"

namespace fdk::model {

namespace {

// Counts the characters the runs cover. This can be fewer than the text holds, because normalize
// drops trailing runs that set nothing.
int32_t total(const CharRuns &runs) {
  int32_t n = 0;
  for (const CharRun &r : runs) n += r.length;
  return n;
}

// Join neighbours with equal properties, drop empty runs and the runs at the
// end that set nothing.
void normalize(CharRuns &runs) {
  // Kept runs are moved into a fresh vector. For example {2,A},{0,B},{3,A},{4,none} becomes {5,A}:
  // the empty run is skipped, the two A runs join, and the trailing run that sets nothing is
  // popped.
  CharRuns out;
  for (CharRun &r : runs) {
    if (r.length <= 0) continue;
    if (!out.empty() && out.back().props == r.props) {
      out.back().length += r.length;
    } else {
      out.push_back(std::move(r));
    }
  }
  while (!out.empty() && out.back().props.empty()) out.pop_back();
  runs = std::move(out);
}

// Make a run begin at `at` (padding with a run that sets nothing when the runs
// end before it); returns its index.
size_t cutAt(CharRuns &runs, int32_t at) {
  // At or past the covered end, this returns runs.size(), which callers use as an end index. If
  // `at` is beyond that end, an empty run pads the gap first: runs totalling 5 cut at 8 gain a
  // 3-character run.
  int32_t have = total(runs);
  if (at >= have) {
    if (at > have) runs.push_back({at - have, {}});
    return runs.size();
  }
  int32_t start = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (at == start) return i;
    // A cut inside a run splits it, and both halves keep the same properties. A run of 5 starting
    // at 10, cut at 12, becomes lengths 2 and 3, and the index of the 3 is returned.
    if (at < start + runs[i].length) {
      CharRun tail{start + runs[i].length - at, runs[i].props};
      runs[i].length = at - start;
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    start += runs[i].length;
  }
  return runs.size();
}

}  // namespace

void insertChars(CharRuns &runs, int32_t at, int32_t n) {
  // New characters take the properties of the character before them, or of the first character
  // when inserted at 0, by lengthening the run that holds it. Past the covered end no run grows,
  // so the new text stays without properties.
  if (runs.empty() || n <= 0 || at < 0) return;
  int32_t start = 0, before = std::max(at - 1, 0);
  for (CharRun &r : runs) {
    if (before < start + r.length) {
      r.length += n;
      return;
    }
    start += r.length;
  }
}

void eraseChars(CharRuns &runs, int32_t from, int32_t n) {
  int32_t have = total(runs);
  if (from < 0 || n <= 0 || from >= have) return;
  // Cutting at both ends makes [i, j) exactly the erased runs. Erasing 1 at 2 from {5,A} cuts
  // {2,A},{1,A},{2,A}, drops the middle run, and normalize rejoins the rest as {4,A}.
  int32_t to = std::min(have, from + std::min(n, have));
  size_t i = cutAt(runs, from), j = cutAt(runs, to);
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
  normalize(runs);
}

CharRuns splitChars(CharRuns &runs, int32_t at) {
  // Only a cut inside the covered range yields a tail. The head stays in `runs`, and both halves
  // are normalized.
  if (at < 0 || at >= total(runs)) return {};
  size_t i = cutAt(runs, at);
  CharRuns tail(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.end());
  runs.resize(i);
  normalize(runs);
  normalize(tail);
  return tail;
}

void appendChars(CharRuns &runs, int32_t length, const CharRuns &tail) {
  if (tail.empty()) return;
  // The head is cut, or padded, to exactly `length` characters. This puts the tail's runs right
  // after the head's text even when the head's trailing empty runs were dropped.
  runs.resize(cutAt(runs, std::max(length, 0)));
  runs.insert(runs.end(), tail.begin(), tail.end());
  normalize(runs);
}

const CharProps &charPropsAt(const CharRuns &runs, int32_t at) {
  // A position outside every run reads as one shared empty set, so the returned reference stays
  // valid.
  static const CharProps none;
  int32_t start = 0;
  for (const CharRun &r : runs) {
    if (at >= start && at < start + r.length) return r.props;
    start += r.length;
  }
  return none;
}

void setCharProp(CharRuns &runs, int32_t from, int32_t to, int num, const Value &value) {
  // cutAt pads when the runs end before `to`, so a property can be set past the covered end.
  if (from < 0 || to <= from) return;
  size_t i = cutAt(runs, from), j = cutAt(runs, to);
  for (size_t k = i; k < j; ++k) runs[k].props[num] = value;
  normalize(runs);
}

namespace {

Anchored *anchoredMarker(F_ObjHandleT h) { return dynamic_cast<Anchored *>(state().store.find(h)); }
Table *anchoredTable(F_ObjHandleT h) { return state().store.findAs<Table>(h, FO_Tbl); }

}  // namespace

void anchorsInserted(Paragraph &p, int32_t at, int32_t n) {
  // An anchor exactly at `at` shifts too, so it lands after the inserted text. Inserting 3 at 5
  // moves offsets 5 and 9 to 8 and 12, and leaves offset 4.
  for (F_ObjHandleT h : p.markers)
    if (Anchored *m = anchoredMarker(h); m && m->offset >= at) m->offset += n;
  for (F_ObjHandleT h : p.anchoredTables)
    if (Table *t = anchoredTable(h); t && t->anchorOffset >= at) t->anchorOffset += n;
}

void anchorsErased(Paragraph &p, int32_t from, int32_t n) {
  if (n <= 0) return;
  std::erase_if(p.markers, [&](F_ObjHandleT h) {
    Anchored *m = anchoredMarker(h);
    // A handle whose object is no longer found is dropped from the paragraph's list.
    if (!m) return true;
    if (m->offset >= from + n) m->offset -= n;
    if (m->offset < from || m->offset >= from + n) return false;
    state().store.destroy(h);
    return true;
  });
  std::erase_if(p.anchoredTables, [&](F_ObjHandleT h) {
    Table *t = anchoredTable(h);
    if (!t) return true;
    if (t->anchorOffset >= from + n) t->anchorOffset -= n;
    if (t->anchorOffset < from || t->anchorOffset >= from + n) return false;
    // Erasing a table's anchor deletes the table's whole element tree.
    deleteElementTree(t->element);
    return true;
  });
}

void anchorsMoved(Paragraph &from, Paragraph &to, int32_t shift) {
  // Each found marker and table is re-anchored in `to`, with its offset raised by `shift`. Handles
  // whose objects are not found are dropped when from's lists are cleared.
  for (F_ObjHandleT h : from.markers) {
    if (Anchored *m = anchoredMarker(h)) {
      m->pgf = to.handle();
      m->offset += shift;
      to.markers.push_back(h);
    }
  }
  from.markers.clear();
  for (F_ObjHandleT h : from.anchoredTables) {
    if (Table *t = anchoredTable(h)) {
      t->anchor = to.handle();
      t->anchorOffset += shift;
      to.anchoredTables.push_back(h);
    }
  }
  from.anchoredTables.clear();
  structureChanged();
}

Table *anchorTable(Document &doc, Paragraph &p, int32_t offset, F_ObjHandleT element) {
  auto *e = state().store.findAs<Element>(element, FO_Element);
  if (!e) return nullptr;
  auto *t = state().store.findAs<Table>(e->object, FO_Tbl);
  // An element that already owns a table has that table re-anchored. Otherwise a new table is made
  // and linked both ways. If it cannot be made, the element tree is deleted and null is returned.
  if (!t) {
    t = newOwned<Table>(doc, FO_Tbl);
    if (!t) {
      deleteElementTree(element);
      return nullptr;
    }
    t->element = element;
    e->object = t->handle();
  }
  t->anchor = p.handle();
  // The offset is clamped into the text: 40 in a 12-character paragraph becomes 12, and -3 becomes
  // 0.
  t->anchorOffset = std::clamp(offset, 0, charLength(p.text));
  p.anchoredTables.push_back(t->handle());
  structureChanged();
  return t;
}

// The properties text keeps per character, with their types.
constexpr TextProp kTextProps[] = {
    {FP_CharTag, FT_String}, {FP_TextFlag609, FT_Integer}, {FP_TextColor, FT_Id}, {FP_InCond, FT_Ints}};

// Searches kTextProps one by one. An unknown number gives null, which textPropType turns into type
// 0.
const TextProp *textProp(int num) {
  for (const TextProp &p : kTextProps)
    if (p.num == num) return &p;
  return nullptr;
}

int textPropType(int num) {
  const TextProp *prop = textProp(num);
  return prop ? prop->type : 0;
}

}  // namespace fdk::model
