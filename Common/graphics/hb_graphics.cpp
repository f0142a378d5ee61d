/*
 * Graphics, anchored frames and pages (see hb_graphics.h).
 */
#include "hb_graphics.h"

#include <string>
#include <vector>

#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"

/* Bounds of the climbs and walks, so that no loop can run away. */
#define CLIMB_LIMIT 1000
#define ELEMENT_PARAGRAPHS_MAX 10000

namespace {

void addOnce(F_UIntsT *list, UIntT value) {
  if (value && hb_UIntsIndexOf(list, value) < 0) hb_UIntsPush(list, value);
}

/* The page that holds a text location: the page of its text frame. */
F_ObjHandleT pageOfLocation(F_ObjHandleT doc, const F_TextLocT &loc) {
  if (!loc.objId) return 0;
  F_PropValT frame = F_ApiGetTextPropVal(doc, &loc, FP_InTextFrame);
  F_ObjHandleT page = hb_PageOfGraphic(doc, static_cast<F_ObjHandleT>(frame.propVal.u.ival));
  F_ApiDeallocatePropVal(&frame);
  return page;
}

/* The page of the first paragraph of a row's first cell. */
F_ObjHandleT pageOfRow(F_ObjHandleT doc, F_ObjHandleT row) {
  F_ObjHandleT cell = F_ApiGetId(doc, row, FP_FirstCellInRow);
  F_TextLocT loc = {cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0, 0};
  return pageOfLocation(doc, loc);
}

/* The pages of a table's rows, or of one row, taking only rows of `rowType`
 * (negative: any). */
void addRowPages(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT onlyRow, IntT rowType, F_UIntsT *pages) {
  if (onlyRow) {
    addOnce(pages, pageOfRow(doc, onlyRow));
    return;
  }
  for (F_ObjHandleT row = F_ApiGetId(doc, table, FP_FirstRowInTbl); row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl))
    if (rowType < 0 || F_ApiGetInt(doc, row, FP_RowType) == rowType) addOnce(pages, pageOfRow(doc, row));
}

StringT filePathOf(F_ObjHandleT doc, F_ObjHandleT graphic) {
  return FO_KindOf(graphic) == FO_Inset ? F_ApiGetString(doc, graphic, FP_InsetFile) : hb_StrNew("");
}

void slashesForward(StringT text) {
  for (char *c = text; c && *c; ++c)
    if (*c == '\\') *c = '/';
}

}  // namespace

/* ---------------------------------------------------------------- graphics and frames */

/*
 * Return a new list of the graphics of an anchored frame (only the selected
 * ones with `selectedOnly`): the given frame, or the element's object, or else
 * the document's first selected graphic (or the frame that holds it). Document
 * 0 means the active document. Empty when the frame is no anchored frame.
 */
F_UIntsT hb_GraphicsInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT element, IntT selectedOnly) {
  F_UIntsT graphics = {0, nullptr};
  if (!doc) doc = hb_ActivateDoc(0);
  if (!doc) return graphics;
  if (!frame && element) frame = F_ApiGetId(doc, element, FP_Object);
  if (!frame && !element) {
    frame = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc);
    if (frame && FO_KindOf(frame) != FO_AFrame) frame = F_ApiGetId(doc, frame, FP_FrameParent);
  }
  if (!frame || FO_KindOf(frame) != FO_AFrame) return graphics;
  for (F_ObjHandleT g = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInFrame))
    if (!selectedOnly || F_ApiGetInt(doc, g, FP_GraphicIsSelected)) hb_UIntsPush(&graphics, g);
  return graphics;
}

/*
 * Return a new list of the file paths of the graphics of hb_GraphicsInFrame:
 * an imported graphic's path, "" for others (kept only with `keepEmpty`). Mode 3
 * turns every "\" into "/"; mode 2 appends, after all paths, a copy of each with
 * "/" separators.
 */
F_StringsT hb_GraphicFilePathsInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT element,
                                      IntT selectedOnly, IntT keepEmpty, IntT mode) {
  F_StringsT paths;
  hb_StringsInit(&paths, 0, 0);
  if (!doc) doc = hb_ActivateDoc(0);
  F_UIntsT graphics = hb_GraphicsInFrame(doc, frame, element, selectedOnly);
  for (UIntT i = 0; i < graphics.len; ++i) {
    StringT path = filePathOf(doc, graphics.val[i]);
    if (mode == 3) slashesForward(path);
    if (keepEmpty || !hb_StrIsEmpty(path)) hb_StringsAppend(&paths, path);
    hb_StrFree(&path);
  }
  hb_UIntsFree(&graphics);
  if (mode == 2) {
    UIntT count = paths.len;
    for (UIntT i = 0; i < count; ++i) {
      StringT copy = hb_StrNew(paths.val[i]);
      slashesForward(copy);
      hb_StringsAppend(&paths, copy);
      hb_StrFree(&copy);
    }
  }
  return paths;
}

/*
 * Return a new list of the file paths of the graphics, each followed by "::" and
 * the graphic's unique number with `withNumber`; a graphic without a file path
 * gives the placeholder, or nothing when the placeholder is "skip".
 */
F_StringsT hb_GraphicFilePaths(F_ObjHandleT doc, const F_UIntsT *graphics, ConStringT placeholder,
                               IntT withNumber) {
  F_StringsT paths;
  hb_StringsInit(&paths, 0, 0);
  for (UIntT i = 0; graphics && graphics->val && i < graphics->len; ++i) {
    StringT path = filePathOf(doc, graphics->val[i]);
    if (hb_StrIsEmpty(path)) {
      if (!hb_StrIEqual(placeholder, "skip")) hb_StringsAppend(&paths, placeholder ? placeholder : "");
    } else {
      std::string text = path;
      if (withNumber) text += "::" + std::to_string(F_ApiGetInt(doc, graphics->val[i], FP_Unique));
      hb_StringsAppend(&paths, text.c_str());
    }
    hb_StrFree(&path);
  }
  return paths;
}

/*
 * Store the selected anchored frame and graphic: for a selected frame, it and
 * its first graphic; for another graphic, it and the anchored frame that holds
 * it (0 when none). Document -1 means the active document; document 0 gives
 * both 0 and 1. Returns 1 when a second graphic is selected too, else 0.
 */
IntT hb_GetSelectedFrameAndGraphic(F_ObjHandleT doc, F_ObjHandleT *frame, F_ObjHandleT *graphic) {
  F_ObjHandleT f = 0, g = 0;
  IntT more = 0;
  if (doc == static_cast<F_ObjHandleT>(-1)) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) {
    more = 1;
  } else if (F_ObjHandleT first = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc)) {
    if (FO_KindOf(first) == FO_AFrame) {
      f = first;
      g = F_ApiGetId(doc, first, FP_FirstGraphicInFrame);
    } else {
      g = first;
      F_ObjHandleT holder = F_ApiGetId(doc, first, FP_FrameParent);
      f = FO_KindOf(holder) == FO_AFrame ? holder : 0;
    }
    more = F_ApiGetId(doc, first, FP_NextSelectedGraphicInDoc) ? 1 : 0;
  }
  if (frame) *frame = f;
  if (graphic) *graphic = g;
  return more;
}

/* Deselect every selected graphic of the document (stopping should the host
 * keep one selected). */
void hb_DeselectGraphics(F_ObjHandleT doc) {
  if (!doc) return;
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc); g;) {
    F_ApiSetInt(doc, g, FP_GraphicIsSelected, 0);
    F_ObjHandleT next = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc);
    if (next == g) break;
    g = next;
  }
}

/*
 * Bring a graphic (or frame) into view: for one in an anchored frame, show a
 * page of its kind and scroll to the frame's anchor; otherwise make its page the
 * current one and scroll to the first paragraph of the frame that holds it. Then
 * it alone is selected.
 */
void hb_ShowGraphic(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame) {
  if (!doc || (!graphic && !frame)) return;
  F_ObjHandleT page = hb_PageOfGraphic(doc, graphic ? graphic : frame);
  F_ObjHandleT aframe = 0;
  if (frame) {
    aframe = FO_KindOf(frame) == FO_AFrame ? frame : 0;
  } else if (FO_KindOf(graphic) == FO_AFrame) {
    aframe = graphic;
  } else if (F_ObjHandleT holder = F_ApiGetId(doc, graphic, FP_FrameParent); FO_KindOf(holder) == FO_AFrame) {
    aframe = holder;
  }
  if (aframe) {
    F_ObjHandleT current = F_ApiGetId(0, doc, FP_CurrentPage);
    if (page && FO_KindOf(page) != FO_KindOf(current)) {
      IntT first = FO_KindOf(page) == FO_MasterPage ? FP_FirstMasterPageInDoc
                   : FO_KindOf(page) == FO_RefPage  ? FP_FirstRefPageInDoc
                                                    : FP_FirstBodyPageInDoc;
      F_ApiSetId(0, doc, FP_CurrentPage, F_ApiGetId(0, doc, first));
    }
    F_TextLocT anchor = F_ApiGetTextLoc(doc, aframe, FP_AnchorLocation);
    F_TextRangeT range = {anchor, anchor};
    if (anchor.objId) F_ApiScrollToText(doc, &range);
  } else {
    if (page) F_ApiSetId(0, doc, FP_CurrentPage, page);
    F_ObjHandleT shown = graphic ? graphic : frame;
    F_ObjHandleT holder = F_ApiGetId(doc, shown, FP_FrameParent);
    if (!holder && FO_KindOf(shown) == FO_TextFrame) holder = shown;
    F_ObjHandleT first = holder ? F_ApiGetId(doc, holder, FP_FirstPgf) : 0;
    F_TextRangeT range = {{first, 0}, {first, 0}};
    if (first) F_ApiScrollToText(doc, &range);
  }
  bool wasSelected = false;
  std::vector<F_ObjHandleT> others;
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc); g;
       g = F_ApiGetId(doc, g, FP_NextSelectedGraphicInDoc)) {
    if (g == graphic || g == frame) {
      wasSelected = true;
    } else {
      others.push_back(g);
    }
  }
  for (F_ObjHandleT g : others) F_ApiSetInt(doc, g, FP_GraphicIsSelected, 0);
  if (!wasSelected) F_ApiSetInt(doc, graphic ? graphic : frame, FP_GraphicIsSelected, 1);
}

/*
 * Import the graphic file at `path` at the beginning of the document's text
 * selection (`flag` picks one of two import modes, `value` and `value2` are passed
 * as the import's FS_ImportParam15 and FS_ImportParam2). Returns 1, or 0 when nothing was
 * imported, without document, or for an empty path.
 */
IntT hb_ImportGraphic(F_ObjHandleT doc, ConStringT path, IntT flag, IntT value, IntT value2) {
  if (!doc || hb_StrIsEmpty(path)) return 0;
  F_TextRangeT selection = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  F_PropValsT params = F_ApiGetImportDefaultParams();
  struct {
    IntT num, value;
  } settings[] = {{FS_ImportParam8, 1},  {FS_ImportParam7, 1},      {FS_ImportParam12, 1},
                  {FS_ImportParam33, 1}, {FS_ImportParam43, 1},     {FS_ImportParam15, value},
                  {FS_ImportParam14, 0}, {FS_ImportParam2, value2}, {FS_ImportParam4, flag ? 5 : 6}};
  for (const auto &s : settings) {
    IntT i = F_ApiGetPropIndex(&params, s.num);
    if (i >= 0) params.val[i].propVal.u.ival = s.value;
  }
  F_PropValsT returned = {0, nullptr};
  F_ApiImport(doc, &selection.beg, path, &params, &returned);
  IntT ok = F_ApiCheckStatus(&returned, FV_ImportFailed) ? 0 : 1;
  F_ApiDeallocatePropVals(&params);
  F_ApiDeallocatePropVals(&returned);
  return ok;
}

/*
 * Return a new list of the document's imported graphics on pages of `pageKind`
 * (0: any kind but hidden pages); those without a file path only with
 * `withoutFile`.
 */
F_UIntsT hb_ListGraphicsOnPages(F_ObjHandleT doc, IntT pageKind, IntT withoutFile) {
  F_UIntsT graphics = {0, nullptr};
  if (!doc) return graphics;
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstGraphicInDoc); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInDoc)) {
    if (FO_KindOf(g) != FO_Inset) continue;
    UIntT kind = FO_KindOf(hb_PageOfGraphic(doc, g));
    if (kind == FO_HiddenPage || (pageKind != 0 && kind != static_cast<UIntT>(pageKind))) continue;
    StringT path = F_ApiGetString(doc, g, FP_InsetFile);
    bool keep = withoutFile || !hb_StrIsEmpty(path);
    hb_StrFree(&path);
    if (keep) hb_UIntsPush(&graphics, g);
  }
  return graphics;
}

/*
 * Reorder the graphics by page: body pages in order, then master pages, then
 * reference pages; within a page in the list's order. Graphics on no such page
 * drop out.
 */
void hb_SortGraphicsByPage(F_ObjHandleT doc, F_UIntsT *graphics) {
  if (!doc || !graphics) return;
  std::vector<F_ObjHandleT> pageOf(graphics->len);
  for (UIntT i = 0; i < graphics->len; ++i) pageOf[i] = hb_PageOfGraphic(doc, graphics->val[i]);
  F_UIntsT sorted = {0, nullptr};
  for (IntT first : {FP_FirstBodyPageInDoc, FP_FirstMasterPageInDoc, FP_FirstRefPageInDoc})
    for (F_ObjHandleT page = F_ApiGetId(0, doc, first); page; page = F_ApiGetId(doc, page, FP_PageNext))
      for (UIntT i = 0; i < graphics->len; ++i)
        if (pageOf[i] == page) hb_UIntsPush(&sorted, graphics->val[i]);
  hb_UIntsFree(graphics);
  *graphics = sorted;
}

/*
 * Delete the content of a flow: its highest-level element, or else all of its
 * text. Returns what F_ApiClear returns.
 */
IntT hb_ClearFlow(F_ObjHandleT doc, F_ObjHandleT flow) {
  if (F_ObjHandleT root = F_ApiGetId(doc, flow, FP_HighestLevelElement)) {
    hb_SelectElementRange(doc, root, hb_SELECT_ELEMENT);
  } else {
    F_TextRangeT range = {};
    hb_GetFlowTextRange(&range, doc, flow);
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &range);
  }
  return F_ApiClear(doc, 2);
}

/*
 * Fill `range` with the whole text of a flow: from the first paragraph of its
 * first text frame to the end of the last paragraph of the last frame, going
 * from frame to frame while each has paragraphs.
 */
void hb_GetFlowTextRange(F_TextRangeT *range, F_ObjHandleT doc, F_ObjHandleT flow) {
  if (!range) return;
  *range = F_TextRangeT{};
  F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
  if (!frame) return;
  range->beg = {F_ApiGetId(doc, frame, FP_FirstPgf), 0};
  for (; frame; frame = F_ApiGetId(doc, frame, FP_NextTextFrameInFlow)) {
    F_ObjHandleT last = F_ApiGetId(doc, frame, FP_LastPgf);
    if (!last) break;
    range->end = {last, FV_OBJ_END_OFFSET};
  }
}

/* ---------------------------------------------------------------- pages */

/* Return the page of the outermost frame holding the object (the object itself
 * when no frame holds it); 0 for object 0. */
F_ObjHandleT hb_PageOfGraphic(F_ObjHandleT doc, F_ObjHandleT object) {
  if (!object) return 0;
  for (IntT up = 0; up < CLIMB_LIMIT; ++up) {
    F_ObjHandleT holder = F_ApiGetId(doc, object, FP_FrameParent);
    if (!holder) break;
    object = holder;
  }
  return F_ApiGetId(doc, object, FP_PageFramePage);
}

/*
 * Return the page of an object: a page is its own; cells (and kind 25) go on
 * with their text object, anything else with the frame that holds it or, at the
 * outermost frame, with its page.
 */
F_ObjHandleT hb_GetPageOfObject(F_ObjHandleT doc, F_ObjHandleT object) {
  for (IntT step = 0; object && step < CLIMB_LIMIT; ++step) {
    UIntT kind = FO_KindOf(object);
    if (kind >= FO_BodyPage && kind <= FO_RefPage) return object;
    if (kind == FO_Footnote || kind == FO_Cell) {
      object = F_ApiGetId(doc, object, FP_InTextObj);
    } else {
      F_ObjHandleT holder = F_ApiGetId(doc, object, FP_FrameParent);
      object = holder ? holder : F_ApiGetId(doc, object, FP_PageFramePage);
    }
  }
  return 0;
}

/*
 * Return the page of any object: climb from graphics to the frames that hold
 * them, from anchored frames, paragraphs and cells to their text frames, from
 * tables and rows to their first cell, and return the page of the last object
 * reached.
 */
F_ObjHandleT hb_GetPageOfAnyObject(F_ObjHandleT doc, F_ObjHandleT object) {
  F_ObjHandleT last = object;
  for (IntT step = 0; last && step < CLIMB_LIMIT; ++step) {
    UIntT kind = FO_KindOf(last);
    F_ObjHandleT next = 0;
    if (kind >= FO_FirstGraphicKind && kind <= FO_LastGraphicKind) {
      next = F_ApiGetId(doc, last, FP_FrameParent);
    } else if (kind == FO_AFrame || kind == FO_Pgf || kind == FO_Cell) {
      next = F_ApiGetId(doc, last, FP_InTextFrame);
    } else if (kind == FO_Tbl) {
      next = F_ApiGetId(doc, F_ApiGetId(doc, last, FP_FirstRowInTbl), FP_FirstCellInRow);
    } else if (kind == FO_Row) {
      next = F_ApiGetId(doc, last, FP_FirstCellInRow);
    } else if (kind == FO_HeldObject) {
      next = F_ApiGetId(doc, last, FP_Holder);
    } else {
      break;
    }
    if (!next) break;
    last = next;
  }
  return last ? F_ApiGetId(doc, last, FP_PageFramePage) : 0;
}

/*
 * Return a new list of the pages an element lies on, each once in the order met:
 * for a container the pages of its paragraphs; for a graphic element the page
 * of its frame; for a table part the pages of its rows (a heading's, body's or
 * footing's own rows only) and, for a table or title, the title's page.
 */
F_UIntsT hb_GetElementPages(F_ObjHandleT doc, F_ObjHandleT element) {
  F_UIntsT pages = {0, nullptr};
  if (!doc || !element) return pages;
  IntT type = F_ApiGetInt(doc, element, FP_ElementType);
  F_ObjHandleT object = F_ApiGetId(doc, element, FP_Object);
  switch (type) {
    case FV_ElemContainer: {
      F_TextRangeT range = F_ApiGetTextRange(doc, element, FP_TextRange);
      F_TextLocT loc = range.beg;
      for (IntT n = 0; loc.objId && n < ELEMENT_PARAGRAPHS_MAX; ++n) {
        addOnce(&pages, pageOfLocation(doc, loc));
        if (loc.objId == range.end.objId) break;
        loc = {F_ApiGetId(doc, loc.objId, FP_NextPgfInFlow), 0};
      }
      addOnce(&pages, pageOfLocation(doc, range.end));
      break;
    }
    case FV_ElemVariable:
    case FV_ElemXRef:
      if (object) addOnce(&pages, pageOfLocation(doc, F_ApiGetTextRange(doc, object, FP_TextRange).beg));
      break;
    case FV_ElemMarker:
      if (object) addOnce(&pages, pageOfLocation(doc, F_ApiGetTextLoc(doc, object, FP_AnchorLocation)));
      break;
    case FV_ElemType5:
    case FV_ElemGraphic:
      if (object) addOnce(&pages, hb_PageOfGraphic(doc, F_ApiGetId(doc, object, FP_InTextFrame)));
      break;
    case FV_ElemType7:
      if (object) addOnce(&pages, hb_PageOfGraphic(doc, F_ApiGetId(doc, object, FP_FrameParent)));
      break;
    case FV_ElemTable:
      addRowPages(doc, object, 0, -1, &pages);
      break;
    case FV_ElemTableHeading:
      addRowPages(doc, object, 0, FV_RowHeading, &pages);
      break;
    case FV_ElemTableBody:
      addRowPages(doc, object, 0, FV_RowBody, &pages);
      break;
    case FV_ElemTableFooting:
      addRowPages(doc, object, 0, FV_RowFooting, &pages);
      break;
    case FV_ElemTableRow:
      addRowPages(doc, 0, object, -1, &pages);
      break;
    case FV_ElemTableCell:
      addRowPages(doc, 0, object ? F_ApiGetId(doc, object, FP_CellRow) : 0, -1, &pages);
      break;
    default:
      break;
  }
  if ((type == FV_ElemTable || type == FV_ElemTableTitle) && object) {
    F_TextLocT title = {F_ApiGetId(doc, object, FP_FirstPgf), 0};
    addOnce(&pages, pageOfLocation(doc, title));
  }
  return pages;
}

/* Return a new list of the page numbers (from 1) of hb_GetElementPages. */
F_UIntsT hb_GetElementPageNumbers(F_ObjHandleT doc, F_ObjHandleT element) {
  F_UIntsT pages = hb_GetElementPages(doc, element);
  for (UIntT i = 0; i < pages.len; ++i)
    pages.val[i] = static_cast<UIntT>(F_ApiGetInt(doc, pages.val[i], FP_PageNum) + 1);
  return pages;
}

/* Return a new list of the page number strings of hb_GetElementPages. */
F_StringsT hb_GetElementPageNumStrings(F_ObjHandleT doc, F_ObjHandleT element) {
  F_StringsT strings;
  hb_StringsInit(&strings, 0, 0);
  F_UIntsT pages = hb_GetElementPages(doc, element);
  for (UIntT i = 0; i < pages.len; ++i) {
    StringT text = F_ApiGetString(doc, pages.val[i], FP_PageNumString);
    hb_StringsAppend(&strings, text);
    hb_StrFree(&text);
  }
  hb_UIntsFree(&pages);
  return strings;
}
