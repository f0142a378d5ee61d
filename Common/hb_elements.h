/*
 * Elements and attributes: the root element of a flow or book, the tag of an
 * element, and reading and writing its attribute values and the attribute
 * definitions its element definition gives it. Every returned string or list is
 * new and belongs to the caller.
 */
#ifndef HB_ELEMENTS_H
#define HB_ELEMENTS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_ObjHandleT hb_GetRootElement(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId);
StringT hb_GetElementTag(F_ObjHandleT doc, F_ObjHandleT element, IntT withSuffix);

/* ---- Attributes: lookup */
IntT hb_GetAttributeIndex(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
/* Case-insensitive counterpart of hb_GetAttributeIndex; both look the attribute up on an element
   of a document. */
IntT hb_GetAttributeIndexIgnoreCase(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
/* Searches a list the caller already holds instead of reading the element, so it needs no
   document; caseSensitive chooses between exact and case-insensitive matching of `name`. */
IntT hb_AttributesFind(const F_AttributesT *attributes, ConStringT name, IntT caseSensitive);
IntT hb_GetAttributeIndexByType(F_ObjHandleT doc, F_ObjHandleT element, IntT type);
IntT hb_GetAttributeType(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT name);
IntT hb_IsAttributeDefined(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index);

/* ---- Attributes: reading */
IntT hb_GetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, StringT *value);
/* Reads by position rather than by name; the text comes back through `value`, which the caller
   then owns. */
IntT hb_GetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, StringT *value);
F_StringsT hb_GetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                                 IntT splitAtBlanks, IntT withDefaults);
IntT hb_GetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name);
/* Fills the caller's `definition` instead of returning it. */
IntT hb_GetAttributeDef(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, F_AttributeDefT *definition);
void hb_GetAttributeDefaults(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                             F_StringsT *defaults);
/* Fills the caller's `attributes` list; once that list is in hand, hb_AttributesFind and
   hb_AttributesTokenizeValues work on it without going back to the element. */
IntT hb_GetElementAttributes(F_AttributesT *attributes, F_ObjHandleT doc, F_ObjHandleT element, IntT withDefaults,
                             IntT splitAtBlanks);
/* Gathers into the caller's `values` list from the children of `element` rather than from the
   element itself. */
void hb_GetChildrenAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, F_StringsT *values);

/* ---- Attributes: writing */
IntT hb_SetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value);
/* By-position counterpart of hb_SetAttributeValue; unlike it, this one returns nothing. */
void hb_SetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT value);
void hb_SetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT number);
/* Write-side match of hb_GetAttributeValues: it takes a whole list of values, and joinWithBlanks
   here mirrors splitAtBlanks there. */
void hb_SetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                           const F_StringsT *values, IntT joinWithBlanks);
IntT hb_AddAttributeValueUpTo(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value,
                              IntT maxValues);
IntT hb_RemoveAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value);
/* Works between two attributes of the same element, each named by a name and an index. */
IntT hb_CopyAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT sourceName, IntT sourceIndex,
                            ConStringT targetName, IntT targetIndex, IntT mode);

/* ---- Attribute lists */
IntT hb_AttributesTokenizeValues(F_AttributesT *attributes, ConStringT separators);

#endif /* HB_ELEMENTS_H */
