/*
 * Attribute access: reading and writing the attribute values of an element and
 * reading the attribute definitions its element definition gives it. An
 * element's attributes come in the order of its definition's attribute
 * definitions, so an index into one list is an index into the other. Every
 * writer reads the whole list, changes one entry and writes the whole list back.
 * A yes/no value of an element is read here too, from an attribute or its text.
 */
#include <cstdio>

#include "hb_elements.h"

#include "hb_elements_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_values.h"

/* Move modes of hb_CopyAttributeValues. */
#define COPY_MOVE 1
#define COPY_SWAP 3

/* The element's attributes (an empty list for document or element 0). */
static F_AttributesT attributesOf(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return F_AttributesT{0, nullptr};
  return F_ApiGetAttributes(doc, element);
}

/* The attribute definitions of the element's definition. */
static F_AttributeDefsT definitionsOf(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return F_AttributeDefsT{0, nullptr};
  F_ObjHandleT def = F_ApiGetId(doc, element, FP_ElementDef);
  return def ? F_ApiGetAttributeDefs(doc, def) : F_AttributeDefsT{0, nullptr};
}

/* The index of the first (or, with `last`, the last) attribute named `name`
 * (exact, or without case), -1 when none. */
static IntT indexIn(const F_AttributesT *list, ConStringT name, bool last, bool exact) {
  IntT found = -1;
  for (UIntT i = 0; list && list->val && i < list->len; ++i) {
    bool same = exact ? F_StrCmp(list->val[i].name, name) == 0 : F_StrICmp(list->val[i].name, name) == 0;
    if (!same) continue;
    found = static_cast<IntT>(i);
    if (!last) break;
  }
  return found;
}

/* The index of the last attribute definition with the exact name, -1 when none. */
static IntT definitionIndex(const F_AttributeDefsT *defs, ConStringT name) {
  IntT found = -1;
  for (UIntT i = 0; defs->val && i < defs->len; ++i)
    if (hb_StrEqual(defs->val[i].name, name)) found = static_cast<IntT>(i);
  return found;
}

/* Replace the values of `attr` by a copy of `values` (which may be its own).
 * The copy is made first: when memory runs out `attr` keeps its values and the
 * result is false. */
static bool replaceValues(F_AttributeT *attr, const F_StringsT *values) {
  F_StringsT copy = F_ApiCopyStrings(values);
  if (!copy.val) return false;  // a copy always has an array
  F_ApiDeallocateStrings(&attr->values);
  attr->values = copy;
  return true;
}

/* Replace the values of `attr` by the single value `value`. The new list is
 * made first: when memory runs out `attr` keeps its values and the result is
 * false. */
static bool setSingleValue(F_AttributeT *attr, ConStringT value) {
  F_StringsT one;
  hb_StringsInit(&one, 0, 0);
  hb_StringsAppend(&one, value);
  if (one.len != 1) {
    hb_StringsFree(&one);
    return false;
  }
  F_ApiDeallocateStrings(&attr->values);
  attr->values = one;
  return true;
}

/* Replace the values of `attr` by one value, the items of `values` joined by
 * blanks (no value for an empty list). False, `attr` unchanged, when memory
 * runs out. */
static bool setJoinedValue(F_AttributeT *attr, const F_StringsT *values) {
  if (!values || !values->val || !values->len) return replaceValues(attr, values);
  StringT joined = hb_StringsToText(values, " ");
  bool set = joined && setSingleValue(attr, joined);
  hb_StrFree(&joined);
  return set;
}

/* ---------------------------------------------------------------- lookup */

/* The index of the LAST attribute of the element named `name`, or -1; hb_gError
 * 200 / 201 for a missing document or element. */
static IntT lastIndexOf(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, bool exact) {
  if (!hb_HaveDocAndElement(doc, element)) return -1;
  F_AttributesT attrs = attributesOf(doc, element);
  IntT index = indexIn(&attrs, name, true, exact);
  F_ApiDeallocateAttributes(&attrs);
  return index;
}

/* Return the index of the LAST attribute named exactly `name`, or -1. hb_gError
 * 200 / 201 for a missing document or element. */
IntT hb_GetAttributeIndex(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name) {
  return lastIndexOf(doc, element, name, true);
}

/* As hb_GetAttributeIndex, comparing names through the host's case folding. */
IntT hb_GetAttributeIndexIgnoreCase(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name) {
  return lastIndexOf(doc, element, name, false);
}

/* Return the index of the FIRST entry of the list with the name (exact with
 * `caseSensitive`, else folded), -1 when none. */
IntT hb_AttributesFind(const F_AttributesT *attributes, ConStringT name, IntT caseSensitive) {
  return indexIn(attributes, name, false, caseSensitive != 0);
}

/* Return the index of the first attribute definition of the element's
 * definition with the type; -1 without document, element or definition. */
IntT hb_GetAttributeIndexByType(F_ObjHandleT doc, F_ObjHandleT element, IntT type) {
  F_AttributeDefsT defs = definitionsOf(doc, element);
  IntT found = -1;
  for (UIntT i = 0; defs.val && i < defs.len && found < 0; ++i)
    if (defs.val[i].attrType == type) found = static_cast<IntT>(i);
  F_ApiDeallocateAttributeDefs(&defs);
  return found;
}

/* Return the type of the attribute definition at the index, or (negative index)
 * of the last one named `name`; -1 when there is none. */
IntT hb_GetAttributeType(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT name) {
  F_AttributeDefsT defs = definitionsOf(doc, element);
  if (index < 0) index = definitionIndex(&defs, name);
  IntT type = index >= 0 && defs.val && static_cast<UIntT>(index) < defs.len ? defs.val[index].attrType : -1;
  F_ApiDeallocateAttributeDefs(&defs);
  return type;
}

/*
 * Return 1 when the element's definition defines an attribute named `name`, or,
 * with an index of 0 or more, named like the element's attribute at the index.
 * Resets hb_gError; 200 and 0 without document or element.
 */
IntT hb_IsAttributeDefined(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index) {
  hb_gError = 0;
  if (!doc || !element) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  F_AttributesT attrs = attributesOf(doc, element);
  const char *wanted = name;
  if (index >= 0) wanted = attrs.val && static_cast<UIntT>(index) < attrs.len ? attrs.val[index].name : "";
  F_AttributeDefsT defs = definitionsOf(doc, element);
  IntT defined = definitionIndex(&defs, wanted) >= 0;
  F_ApiDeallocateAttributeDefs(&defs);
  F_ApiDeallocateAttributes(&attrs);
  return defined;
}

/* ---------------------------------------------------------------- reading */

/*
 * Store in *value a new string with the first value of the attribute named
 * `name` ("" when it has no value) and return its index. Without document or
 * element, attributes or such an attribute *value is the error sentinel and the
 * result -1. The old text of *value is released.
 */
IntT hb_GetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, StringT *value) {
  F_AttributesT attrs = attributesOf(doc, element);
  IntT index = indexIn(&attrs, name, true, true);
  if (index < 0) {
    hb_StrSet(value, HB_ERROR_SENTINEL);
  } else {
    const F_StringsT &values = attrs.val[index].values;
    hb_StrSet(value, values.len && values.val ? values.val[0] : "");
  }
  F_ApiDeallocateAttributes(&attrs);
  return index;
}

/* Store in *value the first value of the attribute at the index ("" when it has
 * none) and return 1; 0 with "" without document or element, for a negative or
 * too large index, or an element without attributes. */
IntT hb_GetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, StringT *value) {
  F_AttributesT attrs = attributesOf(doc, element);
  IntT ok = index >= 0 && attrs.val && static_cast<UIntT>(index) < attrs.len;
  const F_StringsT *values = ok ? &attrs.val[index].values : nullptr;
  hb_StrSet(value, values && values->len && values->val ? values->val[0] : "");
  F_ApiDeallocateAttributes(&attrs);
  return ok;
}

/*
 * Return a new list of the values of the attribute at the index (by name, the
 * last match, when the index is negative): copied, or each split at every blank
 * with `splitAtBlanks`. An attribute without value gives, with `withDefaults`
 * 1, its definition's default values (not split). An index past the end gives
 * an empty list.
 */
F_StringsT hb_GetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                                 IntT splitAtBlanks, IntT withDefaults) {
  F_StringsT result;
  hb_StringsInit(&result, 0, 0);
  if (!doc || !element) return result;
  F_AttributesT attrs = attributesOf(doc, element);
  if (index < 0) index = indexIn(&attrs, name, true, true);
  if (index >= 0 && attrs.val && static_cast<UIntT>(index) < attrs.len) {
    const F_StringsT &values = attrs.val[index].values;
    if (values.len && values.val) {
      for (UIntT i = 0; i < values.len; ++i) {
        if (!splitAtBlanks) {
          hb_StringsAppend(&result, values.val[i]);
          continue;
        }
        F_StringsT pieces;
        hb_StringsInit(&pieces, 0, 0);
        hb_StrSplitInto(values.val[i], " ", &pieces);
        hb_StringsAppendList(&result, &pieces, 1, 1);
        hb_StringsFree(&pieces);
      }
    } else if (withDefaults == 1) {
      F_AttributeDefsT defs = definitionsOf(doc, element);
      if (defs.val && static_cast<UIntT>(index) < defs.len && defs.val[index].defValues.len)
        hb_StringsAppendList(&result, &defs.val[index].defValues, 1, 1);
      F_ApiDeallocateAttributeDefs(&defs);
    }
  }
  F_ApiDeallocateAttributes(&attrs);
  return result;
}

/*
 * Return the first value of the attribute read as a decimal integer (0 for an
 * attribute without value). Resets hb_gError; 0 with 222 without document or
 * element, attributes or such an attribute.
 */
IntT hb_GetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name) {
  hb_gError = 0;
  StringT value = nullptr;
  IntT index = hb_GetAttributeValue(doc, element, name, &value);
  IntT number = index >= 0 ? F_StrAlphaToInt(value) : 0;
  if (index < 0) hb_gError = hb_ERR_INT_MISSING;
  hb_StrFree(&value);
  return number;
}

/*
 * Copy into *definition the LAST attribute definition of the element's
 * definition whose name equals `name` exactly, and return 1. Returns 0 with
 * hb_gError 200 for document or element 0, or 212 when the element has no such
 * attribute; *definition is then untouched. The caller releases the copy with
 * F_ApiDeallocateAttributeDef.
 */
IntT hb_GetAttributeDef(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name,
                        F_AttributeDefT *definition) {
  if (!doc || !element) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  F_AttributeDefsT defs = definitionsOf(doc, element);
  IntT found = definitionIndex(&defs, name);
  if (found >= 0 && definition) *definition = F_ApiCopyAttributeDef(&defs.val[found]);
  F_ApiDeallocateAttributeDefs(&defs);
  if (found < 0) hb_gError = hb_ERR_NO_ATTRIBUTE;
  return found >= 0 ? 1 : 0;
}

/*
 * Make *defaults (emptied first, its old items released) a copy of the default
 * values of the attribute definition at the index (by name when negative).
 * hb_gError 200 without document or element, 212 when the name is not found.
 */
void hb_GetAttributeDefaults(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                             F_StringsT *defaults) {
  hb_StringsFree(defaults);
  hb_StringsInit(defaults, 0, 0);
  if (!doc || !element) {
    hb_gError = hb_ERR_NO_DOC;
    return;
  }
  F_AttributeDefsT defs = definitionsOf(doc, element);
  if (index < 0) index = definitionIndex(&defs, name);
  if (index < 0) hb_gError = hb_ERR_NO_ATTRIBUTE;
  if (index >= 0 && defs.val && static_cast<UIntT>(index) < defs.len && defs.val[index].defValues.len)
    hb_StringsAppendList(defaults, &defs.val[index].defValues, 1, 1);
  F_ApiDeallocateAttributeDefs(&defs);
}

/*
 * Store in *attributes (its old list released) a copy of the element's
 * attributes, with `withDefaults` giving every attribute without value its
 * definition's defaults and `splitAtBlanks` cutting every value into
 * blank-separated tokens. Returns 1; 0 (the list untouched) without document or
 * element.
 */
IntT hb_GetElementAttributes(F_AttributesT *attributes, F_ObjHandleT doc, F_ObjHandleT element,
                             IntT withDefaults, IntT splitAtBlanks) {
  if (!doc || !element || !attributes) return 0;
  F_AttributesT attrs = attributesOf(doc, element);
  if (withDefaults) {
    F_AttributeDefsT defs = definitionsOf(doc, element);
    for (UIntT i = 0; attrs.val && i < attrs.len && defs.val && i < defs.len; ++i)
      if (!attrs.val[i].values.len && defs.val[i].defValues.len)
        replaceValues(&attrs.val[i], &defs.val[i].defValues);
    F_ApiDeallocateAttributeDefs(&defs);
  }
  if (splitAtBlanks) hb_AttributesTokenizeValues(&attrs, " ");
  F_ApiDeallocateAttributes(attributes);
  *attributes = attrs;
  return 1;
}

/*
 * Make *values (emptied first, its old items released) the value
 * hb_GetAttributeValue gives for `name` on every tagged child of the element,
 * in child order: the sentinel for a child without the attribute, "" for one
 * without value.
 */
void hb_GetChildrenAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name,
                                   F_StringsT *values) {
  hb_StringsFree(values);
  hb_StringsInit(values, 0, 0);
  if (!doc || !element) return;
  for (F_ObjHandleT child = F_ApiGetId(doc, element, FP_FirstChildElement); child;
       child = F_ApiGetId(doc, child, FP_NextSiblingElement)) {
    if (!F_ApiGetId(doc, child, FP_ElementDef)) continue;  // untagged text
    StringT value = nullptr;
    hb_GetAttributeValue(doc, child, name, &value);
    hb_StringsAppend(values, value);
    hb_StrFree(&value);
  }
}

/*
 * Return the yes/no value (hb_StrToBool with the default) of the attribute named
 * `name`; with no name, of the first five characters of the element's first
 * paragraph when `index` is negative, else of the attribute at that index.
 */
IntT hb_GetElementBool(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                       IntT defaultValue) {
  StringT text = nullptr;
  if (!hb_StrIsEmpty(name)) {
    hb_GetAttributeValue(doc, element, name, &text);
  } else if (index < 0) {
    text = hb_GetElementText(doc, element, 1, 5, 0, 0);
  } else {
    hb_GetAttributeValueAt(doc, element, index, &text);
  }
  IntT value = hb_StrToBool(text, defaultValue);
  hb_StrFree(&text);
  return value;
}
/* ---------------------------------------------------------------- writing */

/*
 * Return the element's attributes as the host hands them out, with *whole false
 * when the host reported a failure (a list it could not fill completely must
 * not be written back). FA_errno is left as the caller had it unless the host
 * failed. The caller frees the list.
 */
static F_AttributesT readAttributes(F_ObjHandleT doc, F_ObjHandleT element, bool *whole) {
  IntT earlier = FA_errno;
  FA_errno = FE_Success;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  *whole = FA_errno == FE_Success;
  if (*whole) FA_errno = earlier;
  return attrs;
}

/*
 * Read the element's attributes for a change: hb_gError 200 / 201 for a missing
 * document or element, 213 when it has no attributes, 225 when the host could
 * not hand out the whole list. Returns 1 when `attrs` holds the list to change
 * (the caller writes and frees it), else 0.
 */
static IntT readForChange(F_ObjHandleT doc, F_ObjHandleT element, F_AttributesT *attrs) {
  hb_gError = 0;
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  bool whole = false;
  *attrs = readAttributes(doc, element, &whole);
  if (!whole || !attrs->len) {
    F_ApiDeallocateAttributes(attrs);
    hb_gError = whole ? hb_ERR_NO_ATTRIBUTES : hb_ERR_WRITE_FAILED;
    return 0;
  }
  return 1;
}

/*
 * Write the changed list back to the element and free it; when the change could
 * not be made (`changed` false) only free it. Returns 0 when the host stored the
 * list (FA_errno is then as the caller left it), else hb_ERR_WRITE_FAILED
 * (FA_errno holds the host's reason when it refused the list).
 */
static IntT writeBack(F_ObjHandleT doc, F_ObjHandleT element, F_AttributesT *attrs, bool changed) {
  IntT code = hb_ERR_WRITE_FAILED;
  if (changed) {
    IntT earlier = FA_errno;
    FA_errno = FE_Success;
    F_ApiSetAttributes(doc, element, attrs);
    if (FA_errno == FE_Success) {
      FA_errno = earlier;
      code = 0;
    }
  }
  F_ApiDeallocateAttributes(attrs);
  return code;
}

/*
 * Give the FIRST attribute named `name` exactly one value, a copy of `value`,
 * and return its index. Resets hb_gError; -1 with 200, 201, 213 or 212, or 225
 * when the value could not be copied or stored (the element then keeps its
 * values).
 */
IntT hb_SetAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value) {
  F_AttributesT attrs;
  if (!readForChange(doc, element, &attrs)) return -1;
  IntT index = indexIn(&attrs, name, false, true);
  if (index < 0) {
    hb_gError = hb_ERR_NO_ATTRIBUTE;
    F_ApiDeallocateAttributes(&attrs);
    return -1;
  }
  IntT code = writeBack(doc, element, &attrs, setSingleValue(&attrs.val[index], value));
  if (code) {
    hb_gError = code;
    return -1;
  }
  return index;
}

/* As hb_SetAttributeValue by index. Resets hb_gError; 200 or 201, 223 for a
 * negative index, 213 without attributes, 220 for an index past the last one,
 * 225 when the value could not be copied or stored. */
void hb_SetAttributeValueAt(F_ObjHandleT doc, F_ObjHandleT element, IntT index, ConStringT value) {
  hb_gError = 0;
  if (!hb_HaveDocAndElement(doc, element)) return;
  if (index < 0) {
    hb_gError = hb_ERR_INDEX_NEGATIVE;
    return;
  }
  F_AttributesT attrs;
  if (!readForChange(doc, element, &attrs)) return;
  if (static_cast<UIntT>(index) >= attrs.len) {
    hb_gError = hb_ERR_INDEX_PAST_END;
    F_ApiDeallocateAttributes(&attrs);
    return;
  }
  hb_gError = writeBack(doc, element, &attrs, setSingleValue(&attrs.val[index], value));
}

/* Write the number ("%d") as the single value of the first attribute named
 * `name`; hb_gError as hb_SetAttributeValue. */
void hb_SetAttributeInt(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT number) {
  char text[16];
  snprintf(text, sizeof text, "%d", number);
  hb_SetAttributeValue(doc, element, name, text);
}

/*
 * Give the attribute at the index (by name, the LAST match, when negative) a
 * copy of `values`, or with `joinWithBlanks` one value of all items joined by
 * blanks. Resets hb_gError; 200, 201, 213 or 212 (also for an index past the
 * last attribute: 220), 225 when the values could not be copied or stored.
 */
void hb_SetAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, IntT index,
                           const F_StringsT *values, IntT joinWithBlanks) {
  F_AttributesT attrs;
  if (!readForChange(doc, element, &attrs)) return;
  if (index < 0) index = indexIn(&attrs, name, true, true);
  if (index < 0 || static_cast<UIntT>(index) >= attrs.len) {
    hb_gError = index < 0 ? hb_ERR_NO_ATTRIBUTE : hb_ERR_INDEX_PAST_END;
    F_ApiDeallocateAttributes(&attrs);
    return;
  }
  bool changed =
      joinWithBlanks ? setJoinedValue(&attrs.val[index], values) : replaceValues(&attrs.val[index], values);
  hb_gError = writeBack(doc, element, &attrs, changed);
}

/* Find the attribute to change for the code-returning writers: the code (0 when
 * found, else 200, 201, 213, 212, or 225 when the host could not hand out the
 * whole list) and, on 0, the list and the index. */
static IntT findForChange(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, F_AttributesT *attrs,
                          IntT *index) {
  if (!doc) return hb_ERR_NO_DOC;
  if (!element) return hb_ERR_NO_ELEMENT;
  bool whole = false;
  *attrs = readAttributes(doc, element, &whole);
  IntT code = 0;
  if (!whole) {
    code = hb_ERR_WRITE_FAILED;
  } else if (!attrs->len) {
    code = hb_ERR_NO_ATTRIBUTES;
  } else if ((*index = indexIn(attrs, name, true, true)) < 0) {
    code = hb_ERR_NO_ATTRIBUTE;
  }
  if (code) F_ApiDeallocateAttributes(attrs);
  return code;
}

/*
 * Append `value` to the attribute's values when `maxValues` is negative or the
 * attribute holds fewer values. Returns 0 (appended or not) or the code 200,
 * 201, 213 or 212, or 225 when the value could not be added or stored;
 * hb_gError is not touched.
 */
IntT hb_AddAttributeValueUpTo(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value,
                              IntT maxValues) {
  F_AttributesT attrs;
  IntT index = -1;
  IntT code = findForChange(doc, element, name, &attrs, &index);
  if (code) return code;
  F_StringsT *values = &attrs.val[index].values;
  if (maxValues < 0 || values->len < static_cast<UIntT>(maxValues)) {
    UIntT before = values->len;
    hb_StringsAppend(values, value);  // leaves the list as it was when memory runs out
    return writeBack(doc, element, &attrs, values->len == before + 1);
  }
  F_ApiDeallocateAttributes(&attrs);
  return 0;
}

/* Remove every value equal to `value` from the attribute's values. Returns 0 or
 * the code 200, 201, 213 or 212, or 225 when the values could not be rebuilt or
 * stored; hb_gError is not touched. */
IntT hb_RemoveAttributeValue(F_ObjHandleT doc, F_ObjHandleT element, ConStringT name, ConStringT value) {
  F_AttributesT attrs;
  IntT index = -1;
  IntT code = findForChange(doc, element, name, &attrs, &index);
  if (code) return code;
  F_StringsT *values = &attrs.val[index].values;
  hb_StringsRemoveValue(values, value, 0, 1);  // leaves the list as it was when memory runs out
  return writeBack(doc, element, &attrs, hb_StringsIndexOf(values, value, 1) < 0);
}

/*
 * Give the target attribute a copy of the source attribute's values; mode 1 then
 * empties the source (a move), mode 3 gives it the target's former values (a
 * swap). Indexes of 0 or more are used directly, negative ones looked up by
 * name; an index past the last attribute counts as not found. Resets hb_gError;
 * 0 with 200, 201 or 212, or 225 when the values could not be copied or stored
 * (the element then keeps its values); 1 when done.
 */
IntT hb_CopyAttributeValues(F_ObjHandleT doc, F_ObjHandleT element, ConStringT sourceName, IntT sourceIndex,
                            ConStringT targetName, IntT targetIndex, IntT mode) {
  hb_gError = 0;
  if (!hb_HaveDocAndElement(doc, element)) return 0;
  bool whole = false;
  F_AttributesT attrs = readAttributes(doc, element, &whole);
  if (!whole) {
    hb_gError = hb_ERR_WRITE_FAILED;
    F_ApiDeallocateAttributes(&attrs);
    return 0;
  }
  if (sourceIndex < 0) sourceIndex = indexIn(&attrs, sourceName, true, true);
  if (targetIndex < 0) targetIndex = indexIn(&attrs, targetName, true, true);
  if (sourceIndex < 0 || targetIndex < 0 || static_cast<UIntT>(sourceIndex) >= attrs.len ||
      static_cast<UIntT>(targetIndex) >= attrs.len) {
    hb_gError = hb_ERR_NO_ATTRIBUTE;
    F_ApiDeallocateAttributes(&attrs);
    return 0;
  }
  F_StringsT formerTarget = F_ApiCopyStrings(&attrs.val[targetIndex].values);
  bool changed = formerTarget.val && replaceValues(&attrs.val[targetIndex], &attrs.val[sourceIndex].values);
  if (changed && mode == COPY_MOVE) {
    F_StringsT none = {0, nullptr};
    changed = replaceValues(&attrs.val[sourceIndex], &none);
  } else if (changed && mode == COPY_SWAP) {
    changed = replaceValues(&attrs.val[sourceIndex], &formerTarget);
  }
  F_ApiDeallocateStrings(&formerTarget);
  hb_gError = writeBack(doc, element, &attrs, changed);
  return hb_gError ? 0 : 1;
}

/* ---------------------------------------------------------------- lists */

/* Cut every value of every entry into tokens at any of the separator
 * characters (runs of separators give no empty tokens). Returns 1. */
IntT hb_AttributesTokenizeValues(F_AttributesT *attributes, ConStringT separators) {
  for (UIntT i = 0; attributes && attributes->val && i < attributes->len; ++i) {
    F_StringsT tokens;
    hb_StringsInit(&tokens, 0, 0);
    const F_StringsT &values = attributes->val[i].values;
    for (UIntT v = 0; values.val && v < values.len; ++v) {
      F_StringsT pieces;
      hb_StringsInit(&pieces, 0, 0);
      StringT copy = hb_StrNew(values.val[v]);
      hb_StrTokenize(copy, separators, &pieces);
      hb_StrFree(&copy);
      hb_StringsAppendList(&tokens, &pieces, 1, 1);
      hb_StringsFree(&pieces);
    }
    replaceValues(&attributes->val[i], &tokens);
    hb_StringsFree(&tokens);
  }
  return 1;
}
