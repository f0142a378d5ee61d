// Tables of structured documents beyond their layout (layout.cpp): the document's
// chain of tables, title positions, heading and body elements, column widths,
// cell bottom rulings and ruling formats, and the calls that add rows and make
// new tables. Every change goes through the element tree; this file never keeps
// a second copy of a table's structure.
#include <algorithm>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "docs.h"
#include "state.h"
#include "text.h"

using fdk::host::transcript;
using fdk::model::Cell;
using fdk::model::Document;
using fdk::model::Element;
using fdk::model::ElementDef;
using fdk::model::fail;
using fdk::model::Format;
using fdk::model::Object;
using fdk::model::PropDesc;
using fdk::model::Row;
using fdk::model::state;
using fdk::model::Table;
using fdk::model::Value;

namespace fdk::model {

namespace {

// The width a column has until the table's widths are set: one inch.
constexpr int32_t kDefaultColumnWidth = 72 * 65536;

template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

Value idValue(F_ObjHandleT h) { return Value{static_cast<int32_t>(h)}; }

int typeOf(const Element &e) {
  auto *d = find<ElementDef>(e.def, FO_ElementDef);
  return d ? d->elementType : 0;
}

// The first child of a table element of element type `type`, or 0.
F_ObjHandleT partOf(const Table &t, int type) {
  auto *e = find<Element>(t.element, FO_Element);
  for (F_ObjHandleT c : e ? e->children : std::vector<F_ObjHandleT>{})
    if (auto *child = find<Element>(c, FO_Element); child && typeOf(*child) == type) return c;
  return 0;
}

// The number of columns of a table: the most cells a row has.
size_t columnsOf(const Table &t) {
  size_t n = 0;
  for (F_ObjHandleT r : t.rows)
    if (auto *row = find<Row>(r, FO_Row)) n = std::max(n, row->cells.size());
  return n;
}

// A named object of a document by its name, or 0 ("" names none).
F_ObjHandleT namedIn(F_ObjHandleT docId, int kind, const std::string &name) {
  int ignored = 0;
  return name.empty() ? 0 : findNamed(docId, kind, name, &ignored);
}

// The name of a named object of kind `kind` in the object's document, for a
// reference kept by name; nullopt when `v` names no such object (0 names "").
std::optional<std::string> nameOfRef(const Owned &o, int kind, const Value &v) {
  auto h = static_cast<F_ObjHandleT>(std::get<int32_t>(v));
  if (!h) return std::string();
  auto *target = dynamic_cast<Owned *>(state().store.find(h, static_cast<uint8_t>(kind)));
  if (!target || target->owner != o.owner) return std::nullopt;
  return target->name;
}

void layoutOf(Object &o) {
  if (Document *d = documentOf(o.handle())) ensureLayout(*d);
}

// Remove a table's title elements (title position 0).
void removeTitle(Table &t) {
  auto *e = find<Element>(t.element, FO_Element);
  if (!e) return;
  for (F_ObjHandleT c : std::vector<F_ObjHandleT>(e->children))
    if (auto *child = find<Element>(c, FO_Element); child && typeOf(*child) == FV_ElemTableTitle)
      deleteElementTree(c);
  if (Document *d = documentOf(t.handle())) d->changed = true;
  structureChanged();
}

}  // namespace

void registerTableProperties(PropTable &t) {
  t.computed(FO_Doc, FP_FirstTblInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
    auto &d = static_cast<Document &>(o);
    ensureLayout(d);
    return idValue(d.tables.empty() ? 0 : d.tables.front());
  });
  t.computed(FO_Tbl, FP_NextTblInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
    Document *d = documentOf(o.handle());
    if (!d) return idValue(0);
    ensureLayout(*d);
    // A walk over the tables asks for the next of the one it was last given:
    // look there first, so that the walk does not search the list per table.
    size_t at = d->nextTableHint;
    if (at >= d->tables.size() || d->tables[at] != o.handle()) {
      auto it = std::find(d->tables.begin(), d->tables.end(), o.handle());
      if (it == d->tables.end()) return idValue(0);
      at = static_cast<size_t>(it - d->tables.begin());
    }
    if (at + 1 == d->tables.size()) return idValue(0);
    d->nextTableHint = at + 1;
    return idValue(d->tables[at + 1]);
  });
  // The title position is kept with the table; it reads 0 while the table has
  // no title, and setting 0 removes the title.
  PropDesc &position = t.stored(FO_Tbl, FP_TblTitlePosition, FT_Integer, int32_t{FV_TblTitleAbove});
  const int positionSlot = position.slot;
  position.get = [positionSlot](Object &o, F_ObjHandleT) {
    layoutOf(o);
    auto &table = static_cast<Table &>(o);
    if (!partOf(table, FV_ElemTableTitle)) return Value{int32_t{FV_TblNoTitle}};
    const Value *v = o.slot(positionSlot);
    return v ? *v : Value{int32_t{FV_TblTitleAbove}};
  };
  position.set = [positionSlot](Object &o, F_ObjHandleT, const Value &v) {
    int32_t where = std::get<int32_t>(v);
    if (where < FV_TblNoTitle || where > FV_TblTitleBelow) return int{FE_BadParameter};
    if (where == FV_TblNoTitle) {
      removeTitle(static_cast<Table &>(o));
      return 0;
    }
    o.setSlot(positionSlot, v);
    if (Document *d = documentOf(o.handle())) d->changed = true;
    return 0;
  };
  t.stored(FO_TblFmt, FP_TblTitlePosition, FT_Integer, int32_t{FV_TblTitleAbove});
  t.computed(FO_Tbl, FP_TblHeadingElement, FT_Id, [](Object &o, F_ObjHandleT) {
    return idValue(partOf(static_cast<Table &>(o), FV_ElemTableHeading));
  });
  t.computed(FO_Tbl, FP_TblBodyElement, FT_Id, [](Object &o, F_ObjHandleT) {
    return idValue(partOf(static_cast<Table &>(o), FV_ElemTableBody));
  });
  // Column widths: as set, else one inch for each column.
  PropDesc &widths = t.stored(FO_Tbl, FP_TblColWidths, FT_Metrics, std::vector<int32_t>{});
  const int widthsSlot = widths.slot;
  widths.get = [widthsSlot](Object &o, F_ObjHandleT) {
    if (const Value *v = o.slot(widthsSlot)) return *v;
    layoutOf(o);
    return Value{std::vector<int32_t>(columnsOf(static_cast<Table &>(o)), kDefaultColumnWidth)};
  };
  widths.set = [widthsSlot](Object &o, F_ObjHandleT, const Value &v) {
    const auto &list = std::get<std::vector<int32_t>>(v);
    if (std::any_of(list.begin(), list.end(), [](int32_t w) { return w < 0; })) return int{FE_BadParameter};
    o.setSlot(widthsSlot, v);
    if (Document *d = documentOf(o.handle())) d->changed = true;
    return 0;
  };
  // Cell bottom rulings: the ruling format is kept by name, so it survives a
  // save; a cell naming a format that is gone reads 0.
  t.stored(FO_Cell, FP_CellOverrideBottomRuling, FT_Integer);
  t.computed(
      FO_Cell, FP_CellBottomRuling, FT_Id,
      [](Object &o, F_ObjHandleT) {
        auto &c = static_cast<Cell &>(o);
        return idValue(namedIn(c.owner, FO_RulingFmt, c.bottomRuling));
      },
      [](Object &o, F_ObjHandleT, const Value &v) {
        auto &c = static_cast<Cell &>(o);
        auto name = nameOfRef(c, FO_RulingFmt, v);
        if (!name) return int{FE_BadObjId};
        c.bottomRuling = *name;
        if (Document *d = documentOf(c.handle())) d->changed = true;
        return 0;
      });
  // Ruling formats: pen, width, lines and colour (kept by name, as above).
  t.computed(FO_RulingFmt, FP_Name, FT_String, [](Object &o, F_ObjHandleT) { return Value{o.name}; });
  t.stored(FO_RulingFmt, FP_Pen, FT_Integer);
  t.stored(FO_RulingFmt, FP_RulingPenWidth, FT_Metric, int32_t{65536});
  t.stored(FO_RulingFmt, FP_RulingLines, FT_Integer, int32_t{1});
  t.computed(
      FO_RulingFmt, FP_RulingColor, FT_Id,
      [](Object &o, F_ObjHandleT) {
        auto &f = static_cast<Format &>(o);
        return idValue(namedIn(f.owner, FO_Color, f.colour));
      },
      [](Object &o, F_ObjHandleT, const Value &v) {
        auto &f = static_cast<Format &>(o);
        auto name = nameOfRef(f, FO_Color, v);
        if (!name) return int{FE_BadObjId};
        f.colour = *name;
        return 0;
      });
}

}  // namespace fdk::model

namespace {

using fdk::model::deleteElementTree;
using fdk::model::ensureLayout;
using fdk::model::structureChanged;

Document *document(F_ObjHandleT docId) { return state().store.findAs<Document>(docId, FO_Doc); }

int elementType(const Element &e) {
  auto *d = state().store.findAs<ElementDef>(e.def, FO_ElementDef);
  return d ? d->elementType : 0;
}

Element *elementIn(const Document &d, F_ObjHandleT h) {
  auto *e = state().store.findAs<Element>(h, FO_Element);
  return e && e->owner == d.handle() ? e : nullptr;
}

// A new element of `d` with the definition `def`, at `index` of `parent`'s
// children (at the end when past them); nullptr when the handles ran out.
Element *insertElement(Document &d, F_ObjHandleT def, Element &parent, size_t index) {
  auto *e = fdk::model::newOwned<Element>(d, FO_Element);
  if (!e) return nullptr;
  e->def = def;
  e->parent = parent.handle();
  index = std::min(index, parent.children.size());
  parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(index), e->handle());
  structureChanged();
  return e;
}

// The document's first element definition of element type `type`, or a new one
// named `name` when it has none (0 when the handles ran out).
F_ObjHandleT definitionOfType(Document &d, int type, const char *name) {
  for (F_ObjHandleT h : d.elementDefs)
    if (auto *def = state().store.findAs<ElementDef>(h, FO_ElementDef); def && def->elementType == type)
      return h;
  F_ObjHandleT h = fdk::model::newElementDef(d, name);
  if (auto *def = state().store.findAs<ElementDef>(h, FO_ElementDef)) def->elementType = type;
  return h;
}

// A new row element like `model` (its tag and its cells' tags, all empty) at
// `index` of `parent`; 0, with nothing left behind, when the handles ran out.
F_ObjHandleT addRowLike(Document &d, const Element &model, Element &parent, size_t index) {
  Element *row = insertElement(d, model.def, parent, index);
  if (!row) return 0;
  for (F_ObjHandleT c : model.children) {
    auto *cell = elementIn(d, c);
    if (cell && cell->def && !insertElement(d, cell->def, *row, row->children.size())) {
      deleteElementTree(row->handle());
      return 0;
    }
  }
  return row->handle();
}

// The heading (type 10) or footing (12) element of a table element, made when
// missing: a heading goes after the title, a footing after the body.
Element *headingOrFooting(Document &d, Element &table, int type) {
  size_t index = 0;
  for (size_t i = 0; i < table.children.size(); ++i) {
    auto *part = elementIn(d, table.children[i]);
    int partType = part ? elementType(*part) : 0;
    if (partType == type) return part;
    if (partType == FV_ElemTableTitle ||
        (type == FV_ElemTableFooting && partType >= FV_ElemTableHeading && partType <= FV_ElemTableBody))
      index = i + 1;
  }
  F_ObjHandleT def = definitionOfType(d, type, type == FV_ElemTableHeading ? "TableHeading" : "TableFooting");
  return def ? insertElement(d, def, table, index) : nullptr;
}

}  // namespace

extern "C" {

IntT F_ApiAddRows(F_ObjHandleT docId, F_ObjHandleT refRowId, IntT position, IntT numNewRows) {
  Document *d = document(docId);
  if (!d) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  ensureLayout(*d);
  auto *row = state().store.findAs<Row>(refRowId, FO_Row);
  if (!row || row->owner != docId) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  Element *model = elementIn(*d, row->element);
  auto *table = state().store.findAs<Table>(row->table, FO_Tbl);
  Element *tableElement = table ? elementIn(*d, table->element) : nullptr;
  Element *parent = model ? elementIn(*d, model->parent) : nullptr;
  if (!model || !parent || !tableElement) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  if (numNewRows <= 0) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  size_t index = 0;
  F_ObjHandleT madePart = 0;  // a heading or footing made for the new rows
  switch (position) {
    case FV_Above:
    case FV_Below:
      index =
          static_cast<size_t>(std::find(parent->children.begin(), parent->children.end(), model->handle()) -
                              parent->children.begin()) +
          (position == FV_Below ? 1 : 0);
      break;
    case FV_Heading:
    case FV_Footing: {
      int type = position == FV_Heading ? FV_ElemTableHeading : FV_ElemTableFooting;
      bool had =
          std::any_of(tableElement->children.begin(), tableElement->children.end(), [&](F_ObjHandleT c) {
            Element *part = elementIn(*d, c);
            return part && elementType(*part) == type;
          });
      parent = headingOrFooting(*d, *tableElement, type);
      if (!parent) return fail<IntT>(FE_NoMemory, FE_NoMemory);
      if (!had) madePart = parent->handle();
      index = parent->children.size();
      break;
    }
    default:
      return fail<IntT>(FE_BadParameter, FE_BadParameter);
  }
  // All the rows or none: rows made before the handles ran out go again.
  std::vector<F_ObjHandleT> added;
  for (IntT i = 0; i < numNewRows; ++i) {
    F_ObjHandleT r = addRowLike(*d, *model, *parent, index + static_cast<size_t>(i));
    if (r) {
      added.push_back(r);
      continue;
    }
    for (F_ObjHandleT h : added) deleteElementTree(h);
    if (madePart) deleteElementTree(madePart);
    return fail<IntT>(FE_NoMemory, FE_NoMemory);
  }
  d->changed = true;
  transcript().record("add-rows", std::to_string(numNewRows) + " at " + std::to_string(position));
  return FE_Success;
}

F_ObjHandleT F_ApiNewTable(F_ObjHandleT docId, ConStringT tblTag, IntT numCols, IntT numBodyRows,
                           IntT numHeaderRows, IntT numFooterRows, const F_TextLocT *textLoc) {
  Document *d = document(docId);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  if (!textLoc || numCols < 1 || numBodyRows < 1 || numHeaderRows < 0 || numFooterRows < 0)
    return fail<F_ObjHandleT>(FE_BadParameter, 0);
  ensureLayout(*d);
  // In an unstructured paragraph the table's element tree stands in no flow;
  // the table is anchored in the paragraph.
  auto *pgf = state().store.findAs<fdk::model::Paragraph>(textLoc->objId, FO_Pgf);
  if (pgf && (pgf->owner != docId || pgf->block ||
              !state().store.findAs<fdk::model::TextFrame>(pgf->frame, FO_TextFrame)))
    pgf = nullptr;
  F_ElementLocT at = fdk::model::toElementLoc(*d, *textLoc);
  if (!pgf && !elementIn(*d, at.parentId)) return fail<F_ObjHandleT>(FE_BadParameter, 0);  // no text there
  struct Part {
    int type;
    const char *name;
  };
  static constexpr Part kParts[] = {{FV_ElemTable, "Table"},         {FV_ElemTableHeading, "TableHeading"},
                                    {FV_ElemTableBody, "TableBody"}, {FV_ElemTableFooting, "TableFooting"},
                                    {FV_ElemTableRow, "Row"},        {FV_ElemTableCell, "Cell"}};
  F_ObjHandleT defs[std::size(kParts)] = {};
  for (size_t i = 0; i < std::size(kParts); ++i)
    if (!(defs[i] = definitionOfType(*d, kParts[i].type, kParts[i].name)))
      return fail<F_ObjHandleT>(FE_NoMemory, 0);
  F_ObjHandleT tableId = 0;
  if (pgf) {
    auto *loose = fdk::model::newOwned<Element>(*d, FO_Element);
    if (!loose) return 0;
    loose->def = defs[0];
    tableId = loose->handle();
  } else {
    tableId = F_ApiNewElement(docId, defs[0], &at);
  }
  Element *table = elementIn(*d, tableId);
  if (!table) return 0;  // F_ApiNewElement or newOwned set FA_errno
  const IntT counts[] = {numHeaderRows, numBodyRows, numFooterRows};
  for (size_t part = 0; part < 3; ++part) {
    if (!counts[part]) continue;
    Element *group = insertElement(*d, defs[1 + part], *table, table->children.size());
    for (IntT r = 0; group && r < counts[part]; ++r) {
      Element *row = insertElement(*d, defs[4], *group, group->children.size());
      for (IntT c = 0; row && c < numCols; ++c)
        if (!insertElement(*d, defs[5], *row, row->children.size())) row = nullptr;
      if (!row) group = nullptr;
    }
    if (!group) {
      deleteElementTree(tableId);
      return fail<F_ObjHandleT>(FE_NoMemory, 0);
    }
  }
  if (pgf && !fdk::model::anchorTable(*d, *pgf, textLoc->offset, tableId)) return 0;
  d->changed = true;
  ensureLayout(*d);
  F_ObjHandleT made = table->object;
  if (auto *object = state().store.findAs<Table>(made, FO_Tbl))
    F_ApiSetString(docId, object->handle(), FP_TblTag, tblTag ? tblTag : "");
  transcript().record("new-table",
                      std::string(tblTag ? tblTag : "") + " " + std::to_string(numCols) + " columns");
  return made;
}

F_MetricsT F_ApiGetMetrics(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  F_MetricsT out{0, nullptr};
  Object *obj = state().store.find(objId);
  if (!obj) return fail(FE_BadObjId, out);
  const PropDesc *d = state().props.find(obj->kind(), propNum);
  if (!d) return fail(FE_BadPropNum, out);
  if (d->type != FT_Metrics) return fail(FE_BadPropType, out);
  Value v = d->get ? d->get(*obj, docId) : obj->slot(d->slot) ? *obj->slot(d->slot) : d->initial;
  const auto &items = std::get<std::vector<int32_t>>(v);
  if (items.empty()) return out;
  out.val = static_cast<MetricT *>(F_Alloc(static_cast<UIntT>(sizeof(MetricT) * items.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (int32_t m : items) out.val[out.len++] = m;
  return out;
}

void F_ApiSetMetrics(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_MetricsT *setVal) {
  Object *obj = state().store.find(objId);
  if (!obj) return fdk::model::setErrno(FE_BadObjId);
  const PropDesc *d = state().props.find(obj->kind(), propNum);
  if (!d) return fdk::model::setErrno(FE_BadPropNum);
  if (d->type != FT_Metrics) return fdk::model::setErrno(FE_BadPropType);
  if (d->readOnly) return fdk::model::setErrno(FE_ReadOnly);
  std::vector<int32_t> items;
  if (setVal && setVal->val) items.assign(setVal->val, setVal->val + setVal->len);
  if (d->set) {
    if (int rc = d->set(*obj, docId, Value{std::move(items)})) fdk::model::setErrno(rc);
    return;
  }
  obj->setSlot(d->slot, Value{std::move(items)});
}

}  // extern "C"
