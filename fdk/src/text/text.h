// Text of structured documents. In a structured flow the element tree is the one
// source of truth, and the paragraphs are made from it ("laid out"):
//
//  - untagged text and elements whose definition is a text range are inline;
//  - an element outside any paragraph is a paragraph of its own when it has no
//    children or any inline child; its whole subtree is then that paragraph's
//    content. Otherwise each of its children is laid out in turn;
//  - the main flow runs from text frame to text frame, one frame on each body
//    page: a paragraph takes a line per charsPerLine characters, a frame holds
//    linesPerFrame lines, and a paragraph may run on into the next frame; the
//    tables anchored in a paragraph follow it, a title taking its lines and
//    each row a line, running on into the next frames too;
//  - a table element (type 8) makes a table object, its rows (13) row objects and
//    their cells (14) cell objects; a cell's and a table title's (9) content is
//    laid out like a flow's, into paragraphs the cell or table holds. Places
//    between table parts have no text location.
//
// Paragraphs keep their handles while their block element lives, so text
// locations stay valid across edits elsewhere. Offsets count characters; the
// end-of-object offset (kEndOfObject) stands for the end of a paragraph.
#pragma once

#include <string>
#include <vector>

#include "docs.h"

namespace fdk::model {

// Register the properties that come from laid-out text (textapi.cpp).
void registerTextProperties(PropTable &table);
// Register the properties of graphics and anchored frames (graphics.cpp).
void registerGraphicProperties(PropTable &table);
// Register the properties of tables, their cells and ruling formats (tables.cpp).
void registerTableProperties(PropTable &table);

// An edit changed what the element holds (its text, or elements added or taken
// away inside it), or the element is new. When it lies inside a paragraph of the
// latest layout, only that paragraph is laid out again; outside any, only the
// block of the structure it lies in; else as structureChanged.
void contentChanged(Element &e);
// The element and everything below it are about to be deleted (deleteElementTree).
void elementDeleted(Element &e);

// Lay out the document's text again when its structure changed since: what
// edits changed, or the whole of it (ensureText), then put the paragraphs into
// the text frames of their flows again where they moved.
void ensureLayout(Document &doc);
// Lay out what changed as ensureLayout does, leaving the paragraphs where the
// latest layout put them (each still in a text frame of its own flow): enough
// to read text, places in it and the chain of paragraphs. The edits of one
// call read them so, and the main flow's paragraphs move once, by what the
// call changed in all.
void ensureText(Document &doc);

// Lay out what changed (ensureText) and make the main flow's text frames, and
// the body pages they stand on, those its text takes, leaving its paragraphs to
// be placed when a read needs them (ensureLayoutOf). Frames and pages are made
// and deleted as ensureLayout would at this point, so every object gets the
// handle and unique number it would get there.
void ensureFrames(Document &doc);

// Lay out what changed (ensureText) and place what a read of `object` depends
// on: a paragraph of the main flow that lies before every change waiting to be
// placed stays where it is; a paragraph, text frame or flow of another flow
// needs only the other flows placed; anything else all of it (ensureLayout).
void ensureLayoutOf(Document &doc, F_ObjHandleT object);

// The body pages the main flow's text needs, counted from the text without
// laying it out (more than Document::kMostTextPages when it does not fit).
int64_t textPagesNeeded(const Document &doc);

// The text frame a paragraph lies in: its own, or for a paragraph of a table
// cell or title the frame of the flow that holds the table.
F_ObjHandleT frameOfParagraph(Paragraph &p);
// The text frame that holds a paragraph's text at `offset`.
F_ObjHandleT frameAtOffset(Paragraph &p, int32_t offset);

// The paragraph that runs on into a text frame from an earlier one, itself or
// with a table anchored in it, or 0.
F_ObjHandleT paragraphRunningInto(TextFrame &frame);

// The document that owns an element, paragraph or table object, or nullptr.
Document *documentOf(F_ObjHandleT handle);

// Conversions between places in structure and places in text; all-zero results
// when a place has no counterpart.
F_TextLocT toTextLoc(Document &doc, const F_ElementLocT &loc);
F_ElementLocT toElementLoc(Document &doc, const F_TextLocT &loc);
// The same for the end of a range: where one element's text ends and another's
// begins, the place at the end of the text before (toElementLoc takes the text
// after).
F_ElementLocT toElementLocEnd(Document &doc, const F_TextLocT &loc);
// From the beginning to the end of an element's content (property 1071).
F_TextRangeT elementTextRange(Document &doc, F_ObjHandleT element);
// Make a range of the document's text (or of a client text inset's) the
// selection, its element range following; FE_BadObjId for a place elsewhere.
// The host's own selections go through here; the client's F_ApiSetTextRange
// too, which records what it selects when a test asks for it.
int selectText(Document &doc, const F_TextRangeT &range);

// One piece of text as the host hands it out: a string, or a marker of the
// paragraph or element prefix structure (FTI_...), at a character offset.
struct TextPiece {
  int32_t offset = 0;
  int type = 0;
  std::string text;
  F_ObjHandleT object = 0;
};
// The pieces of a text range whose types are in `mask`, in text order. A range
// ending in a later paragraph (or a different text object) covers everything up
// to the end of the paragraph it begins in and the paragraphs after it in the
// same text object, up to its end.
std::vector<TextPiece> textPieces(Document &doc, const F_TextRangeT &range, int mask);
// The pieces as the text items the API hands out (a fresh list; empty with
// FA_errno FE_NoMemory when it cannot be made).
F_TextItemsT toTextItems(const std::vector<TextPiece> &pieces);

// Read a property of text (FP_CharTag, FP_TextColor, ...) at a location of a
// paragraph into `out` (a fresh copy the caller releases); false when `num` is
// no property of text.
bool readTextProp(Document &doc, Paragraph &p, int32_t offset, int num, F_PropValT &out);

// The paragraphs of the document in document order (FP_FirstPgfInDoc): each
// flow's in turn, with a table's title and cell paragraphs where the table
// stands.
const std::vector<F_ObjHandleT> &paragraphChain(Document &doc);
// The first paragraph of that chain, and the one after `p` (0: none): each
// flow's links in turn when no table or footnote stands among them.
F_ObjHandleT firstParagraphInDoc(Document &doc);
F_ObjHandleT nextParagraphInDoc(Document &doc, F_ObjHandleT p);

}  // namespace fdk::model
