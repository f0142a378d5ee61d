// The text calls over the document model: location conversions, text items (of
// a range, a paragraph, a text line or an element), the selection as text and as
// structure, clearing it and deleting a range of text, element text ranges; and
// the properties of paragraphs and tables that come from laying out the text.
#include <algorithm>
#include <cstring>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "docs.h"
#include "edit.h"
#include "state.h"
#include "text.h"

using fdk::host::transcript;
using fdk::model::Document;
using fdk::model::Element;
using fdk::model::fail;
using fdk::model::kEndOfObject;
using fdk::model::Paragraph;
using fdk::model::setErrno;
using fdk::model::state;

namespace {

Document *document(F_ObjHandleT docId) { return state().store.findAs<Document>(docId, FO_Doc); }

// A live element of `doc`, or 0 for 0; false for anything else.
bool elementOrZero(const Document &doc, F_ObjHandleT h) {
  if (!h) return true;
  auto *e = state().store.findAs<Element>(h, FO_Element);
  return e && e->owner == doc.handle();
}

bool paragraphOrZero(const Document &doc, F_ObjHandleT h) {
  if (!h) return true;
  auto *p = state().store.findAs<fdk::model::Paragraph>(h, FO_Pgf);
  return p && p->owner == doc.handle();
}

bool validElementRange(const Document &doc, const F_ElementRangeT &r) {
  return elementOrZero(doc, r.beg.parentId) && elementOrZero(doc, r.beg.childId) &&
         elementOrZero(doc, r.end.parentId) && elementOrZero(doc, r.end.childId);
}

// The document an element-selection call names: the object, or else docId.
Document *selectionDocument(F_ObjHandleT docId, F_ObjHandleT objId) {
  if (Document *d = document(objId)) return d;
  return objId ? nullptr : document(docId);
}

}  // namespace

namespace fdk::model {

namespace {

// The paragraph `step` (1 after, -1 before) places from `p` in its flow (across
// text frames), or in its cell, table title or footnote.
F_ObjHandleT stepParagraph(Paragraph &p, int step) {
  if (state().store.findAs<TextFrame>(p.frame, FO_TextFrame)) return step > 0 ? p.nextInFlow : p.prevInFlow;
  const std::vector<F_ObjHandleT> *list = nullptr;
  if (auto *cell = state().store.findAs<Cell>(p.frame, FO_Cell)) list = &cell->paragraphs;
  if (auto *table = state().store.findAs<Table>(p.frame, FO_Tbl)) list = &table->titleParagraphs;
  if (auto *note = state().store.findAs<Footnote>(p.frame, FO_Footnote)) list = &note->paragraphs;
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), p.handle());
  if (it == list->end() || (step > 0 && it + 1 == list->end()) || (step < 0 && it == list->begin())) return 0;
  return *(it + step);
}

}  // namespace

void registerTextProperties(PropTable &t) {
  auto layoutOf = [](Object &o) {
    if (Document *d = documentOf(o.handle())) ensureLayoutOf(*d, o.handle());
  };
  auto idOf = [](F_ObjHandleT h) { return Value{static_cast<int32_t>(h)}; };
  auto first = [](const std::vector<F_ObjHandleT> &list) -> F_ObjHandleT {
    return list.empty() ? 0 : list.front();
  };
  auto after = [](const std::vector<F_ObjHandleT> &list, F_ObjHandleT h) -> F_ObjHandleT {
    auto it = std::find(list.begin(), list.end(), h);
    return it == list.end() || it + 1 == list.end() ? 0 : *(it + 1);
  };

  t.computed(FO_Element, FP_Object, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(static_cast<Element &>(o).object);
  });
  // The text object that holds a paragraph: its text frame, cell or table.
  t.computed(FO_Pgf, FP_InTextObj, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(static_cast<Paragraph &>(o).frame);
  });
  t.stored(FO_Pgf, FP_PgfNumString, FT_String, std::string());
  t.stored(FO_Tbl, FP_TblTag, FT_String, std::string());  // the table's format
  // The element of a table, row or cell.
  t.computed(FO_Tbl, FP_Element, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Table &>(o).element); });
  t.computed(FO_Row, FP_Element, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Row &>(o).element); });
  t.computed(FO_Cell, FP_Element, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Cell &>(o).element); });
  t.computed(FO_Cell, FP_FirstPgf, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(first(static_cast<Cell &>(o).paragraphs));
  });
  t.computed(FO_Cell, FP_CellRow, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Cell &>(o).row); });
  t.computed(FO_Cell, FP_CellColNum, FT_Integer, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return Value{static_cast<Cell &>(o).column};
  });
  t.computed(FO_Cell, FP_NextCellInRow, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &c = static_cast<Cell &>(o);
    auto *row = state().store.findAs<Row>(c.row, FO_Row);
    return idOf(row ? after(row->cells, c.handle()) : 0);
  });
  t.computed(FO_Row, FP_FirstCellInRow, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(first(static_cast<Row &>(o).cells));
  });
  t.computed(FO_Row, FP_RowType, FT_Integer, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return Value{static_cast<Row &>(o).type};
  });
  // A cell lies in the text frame its table is anchored in.
  for (int num : {FP_InTextObj, FP_InTextFrame}) {
    t.computed(FO_Cell, num, FT_Id, [=](Object &o, F_ObjHandleT) {
      layoutOf(o);
      auto &cell = static_cast<Cell &>(o);
      auto *pgf = state().store.findAs<Paragraph>(first(cell.paragraphs), FO_Pgf);
      return idOf(pgf ? frameOfParagraph(*pgf) : 0);
    });
  }
  // A row carries condition tags of its own; it is hidden when it has some and
  // none of them is shown, unless the document shows every condition.
  const int rowConditions = t.stored(FO_Row, FP_InCond, FT_Ints, std::vector<int32_t>{}).slot;
  t.computed(FO_Row, FP_RowIsShown, FT_Integer, [rowConditions](Object &o, F_ObjHandleT) {
    const Value *v = o.slot(rowConditions);
    const auto *tags = v ? std::get_if<std::vector<int32_t>>(v) : nullptr;
    F_ObjHandleT doc = static_cast<Row &>(o).owner;
    if (!tags || tags->empty() || F_ApiGetInt(0, doc, FP_ShowAllConditions)) return Value{int32_t{1}};
    for (int32_t tag : *tags)
      if (F_ApiGetInt(doc, static_cast<F_ObjHandleT>(tag), FP_CondFmtIsShown)) return Value{int32_t{1}};
    return Value{int32_t{0}};
  });
  // Footnotes: their paragraphs, their element, and the text frame they stand in.
  t.computed(FO_Footnote, FP_FirstPgf, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(first(static_cast<Footnote &>(o).paragraphs));
  });
  t.computed(FO_Footnote, FP_LastPgf, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &list = static_cast<Footnote &>(o).paragraphs;
    return idOf(list.empty() ? 0 : list.back());
  });
  t.computed(FO_Footnote, FP_Element, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Footnote &>(o).element); });
  for (int num : {FP_InTextObj, FP_InTextFrame}) {
    t.computed(FO_Footnote, num, FT_Id, [=](Object &o, F_ObjHandleT) {
      layoutOf(o);
      auto &note = static_cast<Footnote &>(o);
      auto *anchor = state().store.findAs<Paragraph>(note.anchor, FO_Pgf);
      return idOf(anchor ? frameAtOffset(*anchor, note.anchorOffset) : 0);
    });
  }
  t.computed(FO_Row, FP_RowTbl, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<Row &>(o).table); });
  t.computed(FO_Row, FP_NextRowInTbl, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &r = static_cast<Row &>(o);
    auto *table = state().store.findAs<Table>(r.table, FO_Tbl);
    return idOf(table ? after(table->rows, r.handle()) : 0);
  });
  t.computed(FO_Tbl, FP_FirstPgf, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(first(static_cast<Table &>(o).titleParagraphs));
  });
  t.computed(FO_Tbl, FP_FirstRowInTbl, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(first(static_cast<Table &>(o).rows));
  });
  t.computed(FO_Tbl, FP_LastRowInTbl, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &rows = static_cast<Table &>(o).rows;
    return idOf(rows.empty() ? 0 : rows.back());
  });
  // The selection of the document's selected table: its top and bottom selected
  // rows (0 when none) and its left and right selected columns (-1 when none).
  for (auto [num, member] : {std::pair{FP_TopRowSelection, &Document::selTopRow},
                             std::pair{FP_BottomRowSelection, &Document::selBottomRow}}) {
    // A named copy: clang 14 cannot capture a structured binding.
    t.computed(FO_Tbl, num, FT_Id, [field = member](Object &o, F_ObjHandleT) {
      Document *d = documentOf(o.handle());
      auto &rows = static_cast<Table &>(o).rows;
      int32_t index = d && d->selectedTable == o.handle() ? d->*field : -1;
      return Value{
          static_cast<int32_t>(index >= 0 && static_cast<size_t>(index) < rows.size() ? rows[index] : 0)};
    });
  }
  for (auto [num, member] : {std::pair{FP_LeftColNum, &Document::selLeftColumn},
                             std::pair{FP_RightColNum, &Document::selRightColumn}}) {
    t.computed(FO_Tbl, num, FT_Integer, [field = member](Object &o, F_ObjHandleT) {
      Document *d = documentOf(o.handle());
      return Value{d && d->selectedTable == o.handle() ? d->*field : int32_t{-1}};
    });
  }
  // Pages: their number (from 0) among the pages of their kind, the number as
  // shown (a master or reference page shows its name), and the current page.
  auto pageList = [](Page &page) -> const std::vector<F_ObjHandleT> * {
    auto *d = state().store.findAs<Document>(page.owner, FO_Doc);
    if (!d) return nullptr;
    return page.kind() == FO_BodyPage     ? &d->bodyPages
           : page.kind() == FO_MasterPage ? &d->masterPages
                                          : &d->refPages;
  };
  auto pageIndex = [=](Page &page) {
    const auto *list = pageList(page);
    auto it = list ? std::find(list->begin(), list->end(), page.handle())
                   : std::vector<F_ObjHandleT>::const_iterator{};
    return list && it != list->end() ? static_cast<int32_t>(it - list->begin()) : int32_t{0};
  };
  for (uint8_t kind : {uint8_t{FO_BodyPage}, uint8_t{FO_MasterPage}, uint8_t{FO_RefPage}}) {
    t.computed(kind, FP_PageNum, FT_Integer, [=](Object &o, F_ObjHandleT) {
      layoutOf(o);
      return Value{pageIndex(static_cast<Page &>(o))};
    });
    t.computed(kind, FP_PageNumString, FT_String, [=](Object &o, F_ObjHandleT) {
      layoutOf(o);
      auto &page = static_cast<Page &>(o);
      if (page.kind() != FO_BodyPage) return Value{page.name};
      auto *d = state().store.findAs<Document>(page.owner, FO_Doc);
      return Value{std::to_string(pageIndex(page) + (d ? d->firstPageNumber : 1))};
    });
  }
  t.computed(FO_Doc, FP_FirstRefPageInDoc, FT_Id, [=](Object &o, F_ObjHandleT) {
    auto &refs = static_cast<Document &>(o).refPages;
    return idOf(refs.empty() ? 0 : refs.front());
  });
  t.computed(
      FO_Doc, FP_CurrentPage, FT_Id,
      [=](Object &o, F_ObjHandleT) {
        auto &d = static_cast<Document &>(o);
        ensureLayout(d);
        if (auto *page = dynamic_cast<Owned *>(state().store.find(d.currentPage));
            page && page->owner == d.handle())
          return idOf(d.currentPage);
        return idOf(d.bodyPages.empty() ? 0 : d.bodyPages.front());
      },
      // Each write is recorded, also one that changes nothing: the page's kind
      // and its number as shown ("body 2", "master Right", "reference Ref").
      [=](Object &o, F_ObjHandleT, const Value &v) {
        auto &d = static_cast<Document &>(o);
        auto h = static_cast<F_ObjHandleT>(std::get<int32_t>(v));
        auto *page = dynamic_cast<Page *>(state().store.find(h));
        if (!page || page->owner != d.handle()) return int{FE_BadObjId};
        d.currentPage = h;
        const uint8_t kind = page->kind();
        transcript().record("page", kind == FO_BodyPage
                                        ? "body " + std::to_string(pageIndex(*page) + d.firstPageNumber)
                                    : kind == FO_MasterPage ? "master " + page->name
                                    : kind == FO_RefPage    ? "reference " + page->name
                                                            : std::string("hidden"));
        return 0;
      });
  // Text frames: the page they lie on, their last paragraph. Paragraphs: the
  // next paragraph of their flow (or cell).
  t.computed(FO_TextFrame, FP_FrameParent, FT_Id,  // the anchored frame that holds it, 0 on its page
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<TextFrame &>(o).frame); });
  t.computed(FO_TextFrame, FP_PageFramePage, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(static_cast<TextFrame &>(o).page); });
  t.computed(FO_TextFrame, FP_LastPgf, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &frame = static_cast<TextFrame &>(o);
    return idOf(frame.paragraphs.empty() ? paragraphRunningInto(frame) : frame.paragraphs.back());
  });
  t.computed(FO_Pgf, FP_NextPgfInFlow, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(stepParagraph(static_cast<Paragraph &>(o), 1));
  });
  t.computed(FO_Pgf, FP_PrevPgfInFlow, FT_Id, [=](Object &o, F_ObjHandleT) {
    layoutOf(o);
    return idOf(stepParagraph(static_cast<Paragraph &>(o), -1));
  });
  // The chain of all paragraphs of a document, in document order.
  t.computed(FO_Doc, FP_FirstPgfInDoc, FT_Id,
             [=](Object &o, F_ObjHandleT) { return idOf(firstParagraphInDoc(static_cast<Document &>(o))); });
  t.computed(FO_Pgf, FP_NextPgfInDoc, FT_Id, [=](Object &o, F_ObjHandleT) {
    Document *d = documentOf(o.handle());
    return idOf(d ? nextParagraphInDoc(*d, o.handle()) : 0);
  });
  t.computed(FO_Doc, FP_SelectedTbl, FT_Id, [=](Object &o, F_ObjHandleT) {
    auto &d = static_cast<Document &>(o);
    return idOf(state().store.find(d.selectedTable) ? d.selectedTable : 0);
  });
}

}  // namespace fdk::model

namespace fdk::model {

F_TextItemsT toTextItems(const std::vector<TextPiece> &pieces) {
  F_TextItemsT out{0, nullptr};
  if (pieces.empty()) return out;
  out.val = static_cast<F_TextItemT *>(F_Alloc(static_cast<UIntT>(sizeof(F_TextItemT) * pieces.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (const auto &piece : pieces) {
    F_TextItemT &item = out.val[out.len];
    item.offset = piece.offset;
    item.dataType = piece.type;
    if (piece.type == FTI_String) {
      item.u.sdata = F_StrCopyString(piece.text.c_str());
      if (!item.u.sdata) {
        F_ApiDeallocateTextItems(&out);
        return fail(FE_NoMemory, out);
      }
    } else {
      item.u.idata = piece.object;
    }
    ++out.len;
  }
  return out;
}

}  // namespace fdk::model

namespace fdk::host {

bool selectCells(F_ObjHandleT docId, F_ObjHandleT table, int topRow, int bottomRow, int leftColumn,
                 int rightColumn) {
  Document *d = document(docId);
  auto *t = state().store.findAs<fdk::model::Table>(table, FO_Tbl);
  if (!d || !t || t->owner != docId) return false;
  model::ensureLayout(*d);
  int rows = static_cast<int>(t->rows.size());
  if (topRow < 0 || topRow > bottomRow || bottomRow >= rows || leftColumn < 0 || leftColumn > rightColumn)
    return false;
  d->selectedTable = table;
  d->selTopRow = topRow;
  d->selBottomRow = bottomRow;
  d->selLeftColumn = leftColumn;
  d->selRightColumn = rightColumn;
  // A cell selection is no selection in text or structure.
  d->elementSelection = {};
  d->textSelection = {};
  return true;
}

}  // namespace fdk::host

namespace fdk::model {

int selectText(Document &d, const F_TextRangeT &range) {
  // A place in a client text inset's own text.
  auto *inset = state().store.findAs<TextInset>(range.beg.objId, FO_TiClient);
  if (inset && inset->owner == d.handle() && range.end.objId == range.beg.objId) {
    d.textSelection = range;
    d.elementSelection = {};
    d.selectedTable = 0;
    return FE_Success;
  }
  if (!paragraphOrZero(d, range.beg.objId) || !paragraphOrZero(d, range.end.objId)) return FE_BadObjId;
  d.textSelection = range;
  d.elementSelection = {toElementLoc(d, range.beg), toElementLoc(d, range.end)};
  d.selectedTable = 0;
  return FE_Success;
}

}  // namespace fdk::model

extern "C" {

F_TextLocT F_ApiElementLocToTextLoc(F_ObjHandleT docId, const F_ElementLocT *elemLoc) {
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, F_TextLocT{});
  if (!elemLoc) return fail(FE_BadParameter, F_TextLocT{});
  if (!elementOrZero(*d, elemLoc->parentId) || !elementOrZero(*d, elemLoc->childId))
    return fail(FE_BadObjId, F_TextLocT{});
  return fdk::model::toTextLoc(*d, *elemLoc);
}

F_ElementLocT F_ApiTextLocToElementLoc(F_ObjHandleT docId, const F_TextLocT *textLoc) {
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, F_ElementLocT{});
  if (!textLoc) return fail(FE_BadParameter, F_ElementLocT{});
  if (!paragraphOrZero(*d, textLoc->objId)) return fail(FE_BadObjId, F_ElementLocT{});
  return fdk::model::toElementLoc(*d, *textLoc);
}

F_TextItemsT F_ApiGetTextForRange(F_ObjHandleT docId, const F_TextRangeT *textRange, IntT flags) {
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, F_TextItemsT{0, nullptr});
  if (!textRange) return fail(FE_BadParameter, F_TextItemsT{0, nullptr});
  if (!paragraphOrZero(*d, textRange->beg.objId) || !paragraphOrZero(*d, textRange->end.objId))
    return fail(FE_BadObjId, F_TextItemsT{0, nullptr});
  return fdk::model::toTextItems(fdk::model::textPieces(*d, *textRange, flags));
}

F_TextItemsT F_ApiGetText(F_ObjHandleT docId, F_ObjHandleT objId, IntT flags) {
  Document *d = document(docId);
  if (!d) return fail<F_TextItemsT>(FE_BadDocId, {0, nullptr});
  fdk::model::ensureLayout(*d);
  F_TextRangeT r{};
  if (auto *p = state().store.findAs<Paragraph>(objId, FO_Pgf); p && p->owner == docId) {
    r = {{objId, 0}, {objId, kEndOfObject}};
  } else if (auto *line = state().store.findAs<fdk::model::Graphic>(objId, FO_TextLine);
             line && line->owner == docId) {
    // A text line is one line: its text, then the end of that line.
    std::vector<fdk::model::TextPiece> pieces;
    if (flags & FTI_String && !line->text.empty()) pieces.push_back({0, FTI_String, line->text, 0});
    if (flags & FTI_LineEnd) pieces.push_back({fdk::model::charLength(line->text), FTI_LineEnd, {}, 0});
    return fdk::model::toTextItems(pieces);
  } else if (auto *e = state().store.findAs<Element>(objId, FO_Element); e && e->owner == docId) {
    r = fdk::model::elementTextRange(*d, e->handle());
    if (!r.beg.objId) return F_TextItemsT{0, nullptr};
  } else {
    return fail<F_TextItemsT>(FE_BadObjId, {0, nullptr});
  }
  return F_ApiGetTextForRange(docId, &r, flags);
}

F_TextRangeT F_ApiGetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, F_TextRangeT{});
  if (propNum == FP_TextSelection && objId == docId) {
    fdk::model::ensureLayout(*d);
    // A selection in structure reads as text where that structure now stands.
    if (d->elementSelection.beg.parentId && validElementRange(*d, d->elementSelection))
      d->textSelection = {fdk::model::toTextLoc(*d, d->elementSelection.beg),
                          fdk::model::toTextLoc(*d, d->elementSelection.end)};
    if (fdk::model::selectedInset(*d)) return d->textSelection;
    if (!paragraphOrZero(*d, d->textSelection.beg.objId) || !paragraphOrZero(*d, d->textSelection.end.objId))
      d->textSelection = {};
    return d->textSelection;
  }
  if (propNum == FP_TextRange && state().store.find(objId, FO_Element)) {
    if (!elementOrZero(*d, objId)) return fail(FE_BadObjId, F_TextRangeT{});
    return fdk::model::elementTextRange(*d, objId);
  }
  // A cross-reference or variable of an element stands where its element does.
  F_ObjHandleT element = 0;
  if (auto *x = state().store.findAs<fdk::model::XRef>(objId, FO_XRef); x && x->owner == docId)
    element = x->element;
  if (auto *v = state().store.findAs<fdk::model::Var>(objId, FO_Var); v && v->owner == docId) {
    element = v->element;
    // A variable anchored in an unstructured paragraph takes no characters there.
    if (!element && propNum == FP_TextRange && paragraphOrZero(*d, v->pgf) && v->pgf)
      return F_TextRangeT{{v->pgf, v->offset}, {v->pgf, v->offset}};
  }
  if (propNum == FP_TextRange && elementOrZero(*d, element) && element)
    return fdk::model::elementTextRange(*d, element);
  return fail(state().store.find(objId) ? FE_BadPropNum : FE_BadObjId, F_TextRangeT{});
}

void F_ApiSetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_TextRangeT *setVal) {
  Document *d = document(docId);
  if (!d) return setErrno(FE_BadDocId);
  if (propNum != FP_TextSelection || objId != docId) return setErrno(FE_BadPropNum);
  if (!setVal) return setErrno(FE_BadParameter);
  if (int rc = fdk::model::selectText(*d, *setVal)) return setErrno(rc);
  if (!state().noteTextSelections) return;
  auto at = [](const F_TextLocT &loc) {
    return std::to_string(loc.objId) + ":" + std::to_string(loc.offset);
  };
  transcript().record("text-selection", at(setVal->beg) + " " + at(setVal->end));
}

F_PropValT F_ApiGetTextPropVal(F_ObjHandleT docId, const F_TextLocT *textLoc, IntT propNum) {
  F_PropValT out{};
  out.propIdent.num = propNum;
  out.propVal.valType = FT_Id;
  Document *d = document(docId);
  if (!d) return fail(FE_BadDocId, out);
  if (!textLoc) return fail(FE_BadParameter, out);
  fdk::model::ensureLayout(*d);  // paragraphs of elements deleted since are gone
  auto *p = state().store.findAs<fdk::model::Paragraph>(textLoc->objId, FO_Pgf);
  if (!p || p->owner != docId) return fail(FE_BadObjId, out);
  if (propNum == FP_ChangeBar) {
    // A change bar belongs to the whole paragraph that holds the location.
    out.propVal.valType = FT_Integer;
    out.propVal.u.ival = F_ApiGetInt(docId, p->handle(), FP_ChangeBar);
    return out;
  }
  if (fdk::model::readTextProp(*d, *p, textLoc->offset, propNum, out)) return out;
  if (propNum != FP_InTextFrame) return fail(FE_BadPropNum, out);
  fdk::model::ensureLayout(*d);
  out.propVal.u.ival = static_cast<IntT>(fdk::model::frameAtOffset(*p, textLoc->offset));
  return out;
}

F_ElementRangeT F_ApiGetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  Document *d = selectionDocument(docId, objId);
  if (!d) return fail(FE_BadDocId, F_ElementRangeT{});
  if (propNum != FP_ElementSelection) return fail(FE_BadPropNum, F_ElementRangeT{});
  // Elements deleted since the selection was made take the selection with them.
  if (!validElementRange(*d, d->elementSelection)) d->elementSelection = {};
  return d->elementSelection;
}

void F_ApiSetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum,
                          const F_ElementRangeT *setVal) {
  Document *d = selectionDocument(docId, objId);
  if (!d) return setErrno(FE_BadDocId);
  if (propNum != FP_ElementSelection) return setErrno(FE_BadPropNum);
  if (!setVal) return setErrno(FE_BadParameter);
  if (!validElementRange(*d, *setVal)) return setErrno(FE_BadObjId);
  // Offsets count only into untagged text: the host keeps them within it.
  auto normal = [](F_ElementLocT loc) {
    auto *child = state().store.findAs<Element>(loc.childId, FO_Element);
    int32_t length = child && !child->def ? child->text.chars() : 0;
    loc.offset = std::clamp(loc.offset, 0, length);
    return loc;
  };
  d->elementSelection = {normal(setVal->beg), normal(setVal->end)};
  d->textSelection = {fdk::model::toTextLoc(*d, d->elementSelection.beg),
                      fdk::model::toTextLoc(*d, d->elementSelection.end)};
  d->selectedTable = 0;
}

IntT F_ApiScrollToText(F_ObjHandleT docId, const F_TextRangeT *range) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  if (!range) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  auto *p = state().store.findAs<fdk::model::Paragraph>(range->beg.objId, FO_Pgf);
  if (!p || p->owner != docId) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  fdk::model::ensureLayout(*d);
  auto *frame = state().store.findAs<fdk::model::TextFrame>(fdk::model::frameAtOffset(*p, range->beg.offset),
                                                            FO_TextFrame);
  if (frame) d->currentPage = frame->page;
  transcript().record("scroll", std::to_string(range->beg.objId) + ":" + std::to_string(range->beg.offset));
  return FE_Success;
}

IntT F_ApiClear(F_ObjHandleT docId, IntT flags) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  fdk::model::ensureText(*d);
  F_ElementRangeT sel = F_ApiGetElementRange(0, docId, FP_ElementSelection);
  // Structured text and elements within one parent.
  if (sel.beg.parentId) {
    int rc = fdk::model::deleteStructuredSelection(*d, flags, nullptr);
    if (rc != FE_Success) return fail<IntT>(rc, rc);
    // An element the clear emptied keeps no insertion point of its own: what
    // is left is the text location, and its place in structure is the one that
    // location names, as a click there would give (for an inline element, the
    // text after it). A caller that wants the empty element selects it again.
    auto *emptied = state().store.findAs<fdk::model::Element>(d->elementSelection.beg.parentId, FO_Element);
    F_TextLocT at = d->textSelection.beg;
    F_ElementLocT place =
        emptied && emptied->children.empty() ? fdk::model::toElementLoc(*d, at) : F_ElementLocT{};
    if (place.parentId) {
      d->elementSelection = {place, place};
      d->textSelection = {at, at};
    }
    transcript().record("clear", "structure flags " + std::to_string(flags));
    return rc;
  }
  // The root: the flow is left without structure.
  if (sel.beg.childId && sel.beg.parentId == sel.end.parentId && sel.beg.childId != sel.end.childId &&
      sel.beg.offset == 0 && sel.end.offset == 0) {
    std::vector<F_ObjHandleT> doomed;
    for (F_ObjHandleT e = sel.beg.childId; e && e != sel.end.childId;
         e = F_ApiGetId(docId, e, FP_NextSiblingElement))
      doomed.push_back(e);
    for (F_ObjHandleT e : doomed) fdk::model::deleteOwned(e);
    d->elementSelection = {};
    d->textSelection = {};
    transcript().record("clear",
                        std::to_string(doomed.size()) + " element(s) flags " + std::to_string(flags));
    return FE_Success;
  }
  // Text of unstructured paragraphs of one flow.
  F_TextRangeT text = d->textSelection;
  auto *first = state().store.findAs<fdk::model::Paragraph>(text.beg.objId, FO_Pgf);
  auto *last = state().store.findAs<fdk::model::Paragraph>(text.end.objId, FO_Pgf);
  if (!first || !last || first->block || last->block) return FE_Success;
  // The paragraphs after the first, up to the last, go; the end must follow the beginning.
  std::vector<F_ObjHandleT> doomed;
  if (first != last) {
    bool reached = false;
    for (F_ObjHandleT p = F_ApiGetId(docId, first->handle(), FP_NextPgfInFlow); p && !reached;
         p = F_ApiGetId(docId, p, FP_NextPgfInFlow)) {
      doomed.push_back(p);
      reached = p == last->handle();
    }
    if (!reached) return FE_Success;
  } else if (text.end.offset < text.beg.offset) {
    return FE_Success;
  }
  int32_t endAt = std::min(text.end.offset, last->length), begAt = std::min(text.beg.offset, first->length);
  std::string keepEnd = last->text.substr(fdk::model::byteIndex(last->text, endAt));
  fdk::model::CharRuns endRuns = last->chars;
  fdk::model::CharRuns keepEndRuns = fdk::model::splitChars(endRuns, endAt);
  first->text.resize(fdk::model::byteIndex(first->text, begAt));
  fdk::model::splitChars(first->chars, begAt);
  // Markers in the text cleared go with it; those after it join the first paragraph.
  if (first == last) {
    fdk::model::anchorsErased(*first, begAt, endAt - begAt);
  } else {
    fdk::model::anchorsErased(*first, begAt, fdk::model::kEndOfObject);
    fdk::model::anchorsErased(*last, 0, endAt);
    fdk::model::anchorsMoved(*last, *first, begAt);
  }
  for (F_ObjHandleT p : doomed) fdk::model::deleteOwned(p);
  first->text += keepEnd;
  fdk::model::appendChars(first->chars, begAt, keepEndRuns);
  fdk::model::structureChanged();
  d->textSelection = {{first->handle(), text.beg.offset}, {first->handle(), text.beg.offset}};
  transcript().record("clear", "text flags " + std::to_string(flags));
  return FE_Success;
}

IntT F_ApiDeleteText(F_ObjHandleT docId, const F_TextRangeT *textRange) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  if (!textRange) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  for (F_ObjHandleT h : {textRange->beg.objId, textRange->end.objId}) {
    auto *p = state().store.findAs<Paragraph>(h, FO_Pgf);
    if (!p || p->owner != docId) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  }
  // The range is deleted as a selection; the selection then stays where it was.
  F_ElementRangeT keepSel = d->elementSelection;
  F_TextRangeT keepText = d->textSelection;
  fdk::model::selectText(*d, *textRange);
  // A range that ends where an element's text begins ends in the text before it,
  // not inside that element.
  if (d->elementSelection.end.parentId != d->elementSelection.beg.parentId) {
    F_ElementLocT end = fdk::model::toElementLocEnd(*d, textRange->end);
    if (end.parentId && end.parentId == d->elementSelection.beg.parentId) d->elementSelection.end = end;
  }
  IntT rc = F_ApiClear(docId, FF_CUT_TABLE_PARTS);
  if (!rc && keepSel.beg.parentId) {
    F_ApiSetElementRange(docId, docId, FP_ElementSelection, &keepSel);
    FA_errno = FA_errno == FE_BadObjId ? 0 : FA_errno;
  } else if (!rc) {
    d->textSelection = keepText;
  }
  return rc;
}

}  // extern "C"
