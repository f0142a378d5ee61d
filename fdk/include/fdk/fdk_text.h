/*
 * Text and structure of documents: converting places in structure (element
 * locations) and in text (text locations), reading the text of a range as text
 * items, and the text and element ranges of objects (the selection of a
 * document, the extent of an element).
 */
#ifndef FDK_TEXT_H
#define FDK_TEXT_H

#include "fdk_props.h"
#include "fdk_types.h"

FDK_BEGIN_DECLS

/* The properties these calls take (FP_TextSelection, FP_ElementSelection,
 * FP_TextRange, FP_AnchorLocation, FP_InTextFrame) are in fdk_props.h. */

/* The text location of a place in structure; all zero when it has none (a place
 * between table parts, a book element). */
FDK_API F_TextLocT F_ApiElementLocToTextLoc(F_ObjHandleT docId, const F_ElementLocT *elemLoc);
/* The place in structure of a text location; all zero outside structured text. */
FDK_API F_ElementLocT F_ApiTextLocToElementLoc(F_ObjHandleT docId, const F_TextLocT *textLoc);
/* The text items of a range whose types (FTI_...) are in `flags`, in text order.
 * The caller releases them with F_ApiDeallocateTextItems. */
FDK_API F_TextItemsT F_ApiGetTextForRange(F_ObjHandleT docId, const F_TextRangeT *textRange, IntT flags);

/* A property of the text at a location: FP_InTextFrame, the text frame that
 * holds it (an id), and the properties F_ApiSetTextPropVal sets. The caller
 * releases the value with F_ApiDeallocatePropVal. */
FDK_API F_PropValT F_ApiGetTextPropVal(F_ObjHandleT docId, const F_TextLocT *textLoc, IntT propNum);

/* A text location property of an object (an anchored frame's anchor, FP_AnchorLocation). */
FDK_API F_TextLocT F_ApiGetTextLoc(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);

FDK_API F_TextRangeT F_ApiGetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum,
                               const F_TextRangeT *setVal);
/* Bring a range into view: the page of its beginning becomes the current page. */
FDK_API IntT F_ApiScrollToText(F_ObjHandleT docId, const F_TextRangeT *range);
/* Parameters of the find list of F_ApiFind. */
enum {
  FS_FindText = 1, /* the text to find (a string) */
  FS_FindWrap = 16 /* 1 goes on from the flow's beginning after its end, 0 stops at the end */
};

/* Find the next occurrence of a text from a location on, in the flow that holds
 * the location (its table cells and titles included), within one paragraph; an
 * empty text is found at the location itself. The range found; all zero with
 * FA_errno FE_NotFound when there is none further, FE_BadParameter for a list
 * without a text. The selection is left as it is. */
FDK_API F_TextRangeT F_ApiFind(F_ObjHandleT docId, const F_TextLocT *textLoc, const F_PropValsT *findParams);

/* Delete what is selected: whole elements of the element selection, or else the
 * text of the text selection in unstructured paragraphs. 0, or an FE_ code. */
FDK_API IntT F_ApiClear(F_ObjHandleT docId, IntT flags);

/* ---- Editing text and structure. Each works on the document's selection or the
 * place given, returns 0 or an FE_ code (also stored in FA_errno), and leaves the
 * selection an insertion point where the edit ended. */

/* A flag of F_ApiCut and F_ApiClear: selected table rows and cells are removed,
 * not just emptied. */
#define FF_CUT_TABLE_PARTS 0x2

/* Copy the selection to the clipboard, which holds text and structure alike. */
FDK_API IntT F_ApiCopy(F_ObjHandleT docId, IntT flags);
/* Copy the selection to the clipboard, then delete it. */
FDK_API IntT F_ApiCut(F_ObjHandleT docId, IntT flags);
/* Put the clipboard in place of the selection. What is pasted is made of new
 * objects (new handles), however often the clipboard is pasted. */
FDK_API IntT F_ApiPaste(F_ObjHandleT docId, IntT flags);

/* A new element of the definition at a place in structure; 0 with FA_errno when
 * the document, definition or place is not valid. No content model is checked. */
FDK_API F_ObjHandleT F_ApiNewElement(F_ObjHandleT docId, F_ObjHandleT elemDefId,
                                     const F_ElementLocT *elemLoc);
/* Insert text at a location. Returns the location just after the inserted text,
 * or all zero with FA_errno when nothing was inserted. */
FDK_API F_TextLocT F_ApiAddText(F_ObjHandleT docId, const F_TextLocT *textLoc, ConStringT text);
/* Delete the text of a range (within one paragraph, or across paragraphs of one
 * text object, which then join). 0, or an FE_ code. */
FDK_API IntT F_ApiDeleteText(F_ObjHandleT docId, const F_TextRangeT *textRange);
/* The text items of an object (a paragraph, an element, a text frame, a flow),
 * of the kinds (FTI_...) in `flags`. The caller releases them with
 * F_ApiDeallocateTextItems. */
FDK_API F_TextItemsT F_ApiGetText(F_ObjHandleT docId, F_ObjHandleT objId, IntT flags);

/* Wrap the selection (a run of elements and text of one parent, or an insertion
 * point) in a new element of a definition, which is then selected. To wrap an
 * element range, select it first. The new element, or 0 with FA_errno when the
 * document, definition or selection is not valid. No content model is checked. */
FDK_API F_ObjHandleT F_ApiWrapElement(F_ObjHandleT docId, F_ObjHandleT elemDefId);
/* Replace the selected element by its children, which take its place. 0, or an
 * FE_ code (FE_BadParameter when no single element is selected). */
FDK_API IntT fdk_UnwrapSelectedElement(F_ObjHandleT docId);
/* Demote the selected element: it becomes the last child of its previous sibling.
 * 0, or an FE_ code (FE_BadParameter when it has no previous sibling). */
FDK_API IntT fdk_SelectedElementEdit(F_ObjHandleT docId);
/* Delete rows of a table, from `rowId` on; the table's elements follow. 0, or
 * an FE_ code. */
FDK_API IntT F_ApiDeleteRows(F_ObjHandleT docId, F_ObjHandleT tableId, F_ObjHandleT rowId, IntT numRows);
/* Add `numNewRows` empty rows from the row `refRowId`: above or below it
 * (FV_Above, FV_Below), or at the end of its table's heading or footing
 * (FV_Heading, FV_Footing). The new rows copy the tags of the row and its cells
 * and are new elements. 0, or an FE_ code. */
FDK_API IntT F_ApiAddRows(F_ObjHandleT docId, F_ObjHandleT refRowId, IntT position, IntT numNewRows);
/* A new table of the format `tblTag` at a text location in structured text:
 * `numCols` columns, and that many heading, body and footing rows (at least one
 * body row). Its elements take the document's first definitions of the table
 * element types. The new table, or 0 with FA_errno. */
FDK_API F_ObjHandleT F_ApiNewTable(F_ObjHandleT docId, ConStringT tblTag, IntT numCols, IntT numBodyRows,
                                   IntT numHeaderRows, IntT numFooterRows, const F_TextLocT *textLoc);
/* Metrics-list properties (FP_TblColWidths). The caller releases the list
 * with F_ApiDeallocateMetrics; FA_errno on failure. */
FDK_API F_MetricsT F_ApiGetMetrics(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetMetrics(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_MetricsT *setVal);

/* A batch of edits: the host counts nested begins and ends. 0, or an FE_ code
 * (FE_BadParameter for an end without a begin). */
FDK_API IntT fdk_BeginBatchEdit(F_ObjHandleT docId);
FDK_API IntT fdk_EndBatchEdit(F_ObjHandleT docId);

/* A new anchored object of `objType` at a text location: a marker (FO_Marker) in
 * an unstructured paragraph (in structured text a marker is a marker element's).
 * 0 with FA_errno when the document, location or kind is not valid. */
FDK_API F_ObjHandleT F_ApiNewAnchoredObject(F_ObjHandleT docId, IntT objType, const F_TextLocT *textLoc);
/* Set properties of text (FP_CharTag, FP_TextColor, FP_InCond, ...) over a
 * range. FA_errno on failure. */
FDK_API void F_ApiSetTextPropVal(F_ObjHandleT docId, const F_TextRangeT *textRange, const F_PropValT *setVal);
FDK_API void F_ApiSetTextProps(F_ObjHandleT docId, const F_TextRangeT *textRange, const F_PropValsT *setVal);

/* The element selection: asked of the document, with docId 0 or the document. */
FDK_API F_ElementRangeT F_ApiGetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum,
                                  const F_ElementRangeT *setVal);

FDK_END_DECLS

#endif /* FDK_TEXT_H */
