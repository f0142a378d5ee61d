/*
 * Paragraphs: reading a paragraph's text and replacing it. Every returned string
 * is new and belongs to the caller.
 */
#ifndef HB_PARAGRAPHS_H
#define HB_PARAGRAPHS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Text is cut after each item is appended, so reading stops at the first overflow; e.g. "abé"
   (bytes a b C3 A9) with max 3 keeps "ab". */
StringT hb_GetPgfText(F_ObjHandleT doc, F_ObjHandleT pgf, IntT max, IntT lineEndsAsNewline, IntT trim);
/* An empty text with number 0 writes "0"; the old length counts characters of string items only,
   so a paragraph without them is not cleared. */
IntT hb_ReplacePgfText(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT text, IntT number);
F_ObjHandleT hb_AddParagraph(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT pgfFormat, ConStringT text,
                             IntT where);
F_ObjHandleT hb_LastPgfOfFlow(F_ObjHandleT doc, ConStringT flowName, IntT caseSensitive);
/* A non-empty pgfFormat makes text ignored; only the format name is compared. */
F_ObjHandleT hb_FindPgf(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT flowName, ConStringT pgfFormat,
                        ConStringT text, IntT includeStart, IntT caseSensitive);
/* The replacement goes in at startObj/startOffset after the selection is cleared. */
void hb_ReplaceText(F_ObjHandleT doc, F_ObjHandleT startObj, F_ObjHandleT endObj, IntT startOffset,
                    IntT endOffset, ConStringT text);
/* The result is located through the neighbours read before the paste. */
F_ObjHandleT hb_CopyParagraph(F_ObjHandleT srcDoc, F_ObjHandleT srcPgf, F_ObjHandleT dstDoc,
                              F_ObjHandleT dstPgf, IntT where);
void hb_ApplyCharFormatsByKeyword(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT keywords);
F_ObjHandleT hb_InsertMarker(F_ObjHandleT doc, F_ObjHandleT obj, F_ObjHandleT pgf, IntT offset,
                             ConStringT markerType, ConStringT text);
void hb_InsertHypertextLink(F_ObjHandleT doc, F_ObjHandleT pgf, F_ObjHandleT targetDoc, ConStringT targetPath,
                            F_ObjHandleT targetObj);
F_ObjHandleT hb_InsertVariable(F_ObjHandleT doc, F_ObjHandleT obj, F_ObjHandleT pgf, IntT offset,
                               ConStringT name, ConStringT definition);
/* Never changes an existing format's definition; hb_SetVariableDefinition never makes one. */
F_ObjHandleT hb_NewVariableFormat(F_ObjHandleT doc, ConStringT name, ConStringT definition);
F_ObjHandleT hb_SetVariableDefinition(F_ObjHandleT doc, ConStringT name, ConStringT definition);
/* Negative function codes are skipped. */
void hb_ListCommandsInDoc(IntT ignored);

#endif /* HB_PARAGRAPHS_H */
