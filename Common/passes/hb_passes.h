/*
 * Passes over documents and books that the library offers other plug-ins: word
 * counts of a document (its body pages only) or of a whole book, and a pass over
 * every element of every document of a book that empties the condition tags of
 * their text. The book forms walk the book's file components with the status
 * dialog up and test the user's Esc after each component. Nothing here saves.
 */
#ifndef HB_PASSES_H
#define HB_PASSES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Running word-count state (library-internal; reset by each document count) */
extern IntT hb_gWordCount;  /* words counted so far */
extern IntT hb_gInWord;     /* 1 inside a word */
extern IntT hb_gAfterBreak; /* 1 when the last character broke words */

/* ---- Word counts */
IntT hb_CountWordsInDoc(F_ObjHandleT doc);
IntT hb_CountWordsInBook(F_ObjHandleT book, IntT openClosed, IntT report);
void hb_CountWordsInObject(F_ObjHandleT doc, F_ObjHandleT object, IntT textLineMode);
void hb_CountWordsInTextItem(F_ObjHandleT doc, const F_TextItemT *item, IntT textLineMode);
void hb_CountWordsInTable(F_ObjHandleT doc, F_ObjHandleT table);
IntT hb_IsWordBreakChar(ConStringT text);
IntT hb_PageKindOf(F_ObjHandleT doc, F_ObjHandleT object);

/* ---- The element pass */
IntT hb_BookElementPass(F_ObjHandleT book, IntT flag);
IntT hb_DocElementPass(F_ObjHandleT doc, IntT flag);
IntT hb_FlowElementPass(F_ObjHandleT doc, F_ObjHandleT flow, IntT flag);
IntT hb_TreeElementPass(F_ObjHandleT doc, F_ObjHandleT root, IntT flag);
void hb_ClearElementTextList(F_ObjHandleT doc, F_ObjHandleT element);

#endif /* HB_PASSES_H */
