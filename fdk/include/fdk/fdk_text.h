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

/* A property of the text at a location; the host knows FP_InTextFrame, the text
 * frame that holds it (an id). The caller releases the value with F_ApiDeallocatePropVal. */
FDK_API F_PropValT F_ApiGetTextPropVal(F_ObjHandleT docId, const F_TextLocT *textLoc, IntT propNum);

/* A text location property of an object (an anchored frame's anchor, FP_AnchorLocation). */
FDK_API F_TextLocT F_ApiGetTextLoc(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);

FDK_API F_TextRangeT F_ApiGetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetTextRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum,
                               const F_TextRangeT *setVal);
/* Bring a range into view: the page of its beginning becomes the current page. */
FDK_API IntT F_ApiScrollToText(F_ObjHandleT docId, const F_TextRangeT *range);
/* Delete what is selected: whole elements of the element selection, or else the
 * text of the text selection in unstructured paragraphs. 0, or an FE_ code. */
FDK_API IntT F_ApiClear(F_ObjHandleT docId, IntT flags);

/* The element selection: asked of the document, with docId 0 or the document. */
FDK_API F_ElementRangeT F_ApiGetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetElementRange(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum,
                                  const F_ElementRangeT *setVal);

FDK_END_DECLS

#endif /* FDK_TEXT_H */
