/*
 * Copy and paste markup: the attributes, and optionally the tag, of one element
 * recorded and applied to the selected elements, across documents, for the
 * session.
 */
#ifndef BK_MARKUP_H
#define BK_MARKUP_H

#include <fdk/fdk.h>

/* The record. gMarkupRecorded is 0 until the first copy: the attribute list is
 * then empty and nothing is pasted. Attributes whose name was emptied (IDs and
 * references) are kept in the list and never pasted. */
extern IntT gMarkupRecorded;
extern F_AttributesT gMarkupAttrs;
extern StringT gMarkupTag; /* "" after Copy Attributes */

void CopyMarkup(F_ObjHandleT doc, IntT withTag);
void PasteMarkup(F_ObjHandleT doc, F_ObjHandleT elem, IntT pasteEmpty);
void ShowRecordedMarkup(void);
void ResetRecordedMarkup(void);

#endif /* BK_MARKUP_H */
