/*
 * Elements: the root element of a flow or book, the tag of an element, and the
 * attribute definitions its element definition gives it.
 */
#ifndef HB_ELEMENTS_H
#define HB_ELEMENTS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_ObjHandleT hb_GetRootElement(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId);
StringT hb_GetElementTag(F_ObjHandleT doc, F_ObjHandleT element, IntT withSuffix);
IntT hb_GetAttributeDef(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, F_AttributeDefT *definition);

#endif /* HB_ELEMENTS_H */
