// The text room's own header, which no other room includes: the Layout class,
// whose making of paragraphs, tables and footnotes from a structured flow's
// elements is layout.cpp's and whose placing of them in text frames and on body
// pages is pages.cpp's, and the reads of the element tree and of laid-out
// paragraphs that those files, pgfchain.cpp and ranges.cpp share.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text.h"

namespace fdk::model::textlayout {

// Return the object of `kind` with handle `h`, or nullptr.
template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

inline Element *element(F_ObjHandleT h) { return find<Element>(h, FO_Element); }

inline const ElementDef *definitionOf(const Element &e) { return find<ElementDef>(e.def, FO_ElementDef); }

inline int typeOf(const Element &e) {
  const ElementDef *d = definitionOf(e);
  return d ? d->elementType : 0;
}

// A table or one of its parts other than a cell or title: no text lies
// directly in it.
inline bool isTablePart(const Element &e) {
  int type = typeOf(e);
  return type >= FV_ElemTable && type < FV_ElemTableCell && type != FV_ElemTableTitle;
}

inline bool isInline(const Element &e) {
  const ElementDef *d = definitionOf(e);
  return !d || d->textRange || d->elementType == FV_ElemGraphic || d->elementType == FV_ElemType5 ||
         textObjectKind(d->elementType);
}

inline bool isParagraphElement(const Element &e) {
  if (!e.def || e.children.empty()) return true;
  return std::any_of(e.children.begin(), e.children.end(), [](F_ObjHandleT c) {
    const Element *child = element(c);
    return child && isInline(*child);
  });
}

// The lines a paragraph of `length` characters takes: at least one.
inline int64_t linesFor(int64_t length, int64_t width) {
  return std::max<int64_t>(1, (length + width - 1) / width);
}

// The place of a paragraph no layout has put into a frame yet.
constexpr size_t kUnplaced = static_cast<size_t>(-1);

// The flow a paragraph of a flow lies in, or 0 (a paragraph of a cell, title
// or footnote).
inline F_ObjHandleT flowOf(const Paragraph &p) {
  auto *frame = find<TextFrame>(p.frame, FO_TextFrame);
  return frame ? frame->flow : 0;
}

// Forget what was read of the lists of changes waiting to be placed (they were
// emptied).
inline void placedWhole(Document &doc) {
  doc.unplacedParagraphsRead = doc.changedAfterRead = 0;
  doc.placedUpTo = {kUnplaced, 0};
}

// Add the paragraphs of an element's subtree in document order, as of the
// latest layout (pgfchain.cpp).
void chainElements(Document &doc, const Element &e, std::vector<F_ObjHandleT> &out);

// One pass of laying out a document: the whole of it (run), or paragraphs whose
// content changed (again); then placing what it laid out in text frames.
class Layout {
 public:
  explicit Layout(Document &doc) : doc_(doc) {}

  // False when some object could not be made: the handles ran out.
  bool complete() const { return complete_; }

  // What a paragraph laid out again asks for next.
  enum class Outcome { kWhole, kDone, kBlock };

  // Making paragraphs, tables and footnotes from the elements (layout.cpp).
  void run();
  bool changes();

  // Placing them in text frames and on body pages (pages.cpp).
  bool placeFlows(bool withMain);
  bool frameMainFlow();
  bool placeAgain();

 private:
  // Where the main flow's next paragraph goes: a frame index and the lines of
  // that frame in use.
  struct Cursor {
    size_t k = 0;
    int64_t used = 0;
    bool operator==(const Cursor &) const = default;
  };

  // layout.cpp
  void anchoredTables(Paragraph &p);
  void block(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list);
  void content(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list);
  void paragraph(Element &e, F_ObjHandleT container, std::vector<F_ObjHandleT> &list);
  Outcome again(F_ObjHandleT h);
  static bool holds(const Element &outer, F_ObjHandleT inner);
  static bool anchorsNothing(const Paragraph &p);
  bool drop(F_ObjHandleT h);
  void changedAfter(Flow &flow, F_ObjHandleT h);
  static void unlink(Flow &flow, Paragraph &first, Paragraph &last);
  void forget(Paragraph &p);
  void respan(Element *e);
  static F_ObjHandleT paragraphBefore(const Document &doc, const Element &e);
  bool blockAgain(F_ObjHandleT h);
  void fill(Element &e, Paragraph &p);
  void inlineContent(Element &e, Paragraph &p, int32_t &offset);
  template <class T>
  T *objectFor(Element &e, uint8_t kind);
  void footnote(Element &e, Paragraph &p, int32_t offset);
  void table(Element &e, int32_t offset = -1);
  void row(Element &e, Table &t, int32_t type);
  void outOfHandles(Element &e);
  void zeroSpans(Element &e);

  // pages.cpp
  void countLines(int64_t more);
  int64_t linesIn(const std::vector<F_ObjHandleT> &list, F_ObjHandleT flow) const;
  F_ObjHandleT frameAt(Flow &flow, size_t k);
  int64_t pagesFor(int64_t lines) const;
  size_t place(Flow &flow, Paragraph &p, Cursor &c);
  void placeTables(Flow &flow, Paragraph &p, Cursor &c);
  int64_t tableLines(const Paragraph &p) const;
  int64_t titleLines(const Table &t) const;
  void paginate(Flow &flow, const std::vector<F_ObjHandleT> &paragraphs, bool mainFlow);
  bool repaginate(Flow &flow, Paragraph *from, bool resync = true);
  size_t startFrame(const Cursor &c) const;

  Document &doc_;
  std::unordered_map<F_ObjHandleT, F_ObjHandleT> old_;
  F_ObjHandleT lastFlowParagraph_ = 0;
  bool complete_ = true;
  std::unordered_set<F_ObjHandleT> fresh_;  // paragraphs made in this pass
  bool local_ = false;                      // laying out what changed only
  bool refused_ = false;                    // and something in them needs the whole text laid out
};

}  // namespace fdk::model::textlayout
