/*
 * The attribute rules: read whole from the settings document into gAttrRules
 * (at start-up and after the Attribute Settings dialog), rule names parsed and
 * composed, and the lookups that find the first rule for an attribute of an
 * element and prepare its values or choices. Rules never combine, and nothing
 * here writes a rule back: the settings document is their only store.
 */
#include "bk_attrrules.h"

#include "bk_autopop.h"
#include "bk_messages.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"

AttrParmsT gAttrRules = {0, 0, 0, 0, nullptr};

namespace {

const char kReadFailed[] =
    "A critical error occurred while reading attribute settings from your settings document. The file may "
    "be corrupt. If this problem persists, replace the file or contact Harbrook.";

/* Whether the element has a tag (untagged text reads as the tag ""). */
bool isTagged(F_ObjHandleT doc, F_ObjHandleT element) {
  StringT tag = hb_GetElementTag(doc, element, 0);
  bool tagged = !hb_StrIsEmpty(tag);
  hb_StrFree(&tag);
  return tagged;
}

/* Fill `item` from the rule element `element`: its name (empty when it has
 * none), its flags (0 when missing or empty) and its lists. */
void readRule(F_ObjHandleT doc, F_ObjHandleT element, AttrParmT *item) {
  if (hb_GetAttributeValue(doc, element, "Name", &item->name) < 0) hb_StrSet(&item->name, "");
  item->active = hb_GetAttributeInt(doc, element, "SettingsAreActive");
  item->restrict = hb_GetAttributeInt(doc, element, "RestrictFromEditor");
  item->makeDefaultsReal = hb_GetAttributeInt(doc, element, "MakeDefaultsReal");
  item->defaultsHandling = hb_GetAttributeInt(doc, element, "DefaultsHandling");
  item->values = hb_GetAttributeValues(doc, element, "AutoPopulateValues", -1, 0, 0);
  item->choices = hb_GetAttributeValues(doc, element, "Choices", -1, 0, 0);
}

/* Whether the rule named `ruleName` applies to attribute `attrName` of an
 * element tagged `tag`: the names are equal byte for byte and the rule lists
 * the tag (exactly) or the pseudo-tag for every element (in any case). */
bool ruleApplies(ConStringT ruleName, ConStringT attrName, ConStringT tag) {
  F_StringsT elements = {0, nullptr};
  StringT name = ParseAttrRuleName(ruleName, &elements);
  bool applies = hb_StrEqual(name, attrName ? attrName : "");
  if (applies) {
    applies = false;
    for (UIntT i = 0; i < elements.len && !applies; ++i)
      applies = hb_StrEqual(elements.val[i], tag) || hb_StrIEqual(elements.val[i], ATTR_RULE_ALL_ELEMENTS);
  }
  hb_StrFree(&name);
  hb_StringsFree(&elements);
  return applies;
}

/* Return the index of the first item of `rules` that applies to the attribute
 * of the element, with `activeOnly` only those whose active flag is 1; -1 when
 * none. */
IntT firstRule(const AttrParmsT *rules, F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName,
               bool activeOnly) {
  if (!rules || !rules->items) return -1;
  StringT tag = doc && elem ? hb_GetElementTag(doc, elem, 0) : hb_StrNew("");
  IntT found = -1;
  for (UIntT i = 0; i < rules->count && found < 0; ++i) {
    if (activeOnly && rules->items[i].active != 1) continue;
    if (ruleApplies(rules->items[i].name, attrName, tag)) found = static_cast<IntT>(i);
  }
  hb_StrFree(&tag);
  return found;
}

/* Replace every item of `list` by its expansion, the book message allowed. An
 * item keeps its text when the expansion fails. */
void expandItems(F_ObjHandleT doc, F_ObjHandleT elem, F_StringsT *list) {
  for (UIntT i = 0; list->val && i < list->len; ++i) {
    StringT expanded = nullptr;
    ExpandBuildingBlocks(doc, elem, list->val[i], &expanded, 1);
    if (expanded) hb_StrMove(&expanded, &list->val[i], 1);
    hb_StrFree(&expanded);
  }
}

}  // namespace

/* ---------------------------------------------------------------- reading and freeing */

/*
 * Read every rule of the open settings document `doc` into gAttrRules, replacing
 * its previous content, and return 1; 0 (gAttrRules untouched) when `doc` is 0.
 * The rules are the tagged children of the first "GeneralAttributeSettings"
 * inside the first "AttributeSettings" of the "Main" flow, in document order;
 * untagged text between them holds no rule and is passed over. Without that
 * container the user is told the document may be corrupt and the table is empty.
 */
IntT ReadAttrSettings(F_ObjHandleT doc) {
  if (!doc) return 0;
  F_ObjHandleT settings = hb_FindElement(doc, 0, "AttributeSettings", "*", "*", "Main");
  F_ObjHandleT general =
      settings ? hb_FindElement(doc, settings, "GeneralAttributeSettings", "*", "*", "Main") : 0;
  if (!general) PluginAlert(kReadFailed);
  FreeAttrSettings(&gAttrRules);
  UIntT count = general ? static_cast<UIntT>(hb_CountChildren(doc, general, "", 0)) : 0;
  gAttrRules.items =
      count ? static_cast<AttrParmT *>(F_Alloc(static_cast<UIntT>(sizeof(AttrParmT)) * count, 0)) : nullptr;
  if (!gAttrRules.items) count = 0;
  UIntT filled = 0;
  for (F_ObjHandleT child = count ? F_ApiGetId(doc, general, FP_FirstChildElement) : 0;
       child && filled < count; child = F_ApiGetId(doc, child, FP_NextSiblingElement)) {
    if (!isTagged(doc, child)) continue;  // text between rules holds no rule
    AttrParmT *item = &gAttrRules.items[filled++];
    *item = AttrParmT{nullptr, 0, 0, 0, 0, {0, nullptr}, {0, nullptr}};
    readRule(doc, child, item);
  }
  gAttrRules.count = filled;
  gAttrRules.docId = gAttrRules.elemId = 0;
  gAttrRules.allocated = 1;
  return 1;
}

/*
 * Free a record of attribute parameters: when its allocated flag is 1, every
 * item's name, values and choices and the item array, leaving it empty with the
 * flag 0; a record whose flag is 0 is left alone. Returns the record (NULL for
 * NULL).
 */
AttrParmsT *FreeAttrSettings(AttrParmsT *parms) {
  if (!parms || parms->allocated != 1) return parms;
  for (UIntT i = 0; parms->items && i < parms->count; ++i) {
    hb_StrFree(&parms->items[i].name);
    hb_StringsFree(&parms->items[i].values);
    hb_StringsFree(&parms->items[i].choices);
  }
  F_Free(parms->items);
  parms->items = nullptr;
  parms->count = 0;
  parms->allocated = 0;
  return parms;
}

/* ---------------------------------------------------------------- lookups */

/*
 * Return the index of the first item of `rules` that applies to attribute
 * `attrName` of element `elem`, active or not; -1 when none. An untagged element
 * (or none) meets only the rules for every element; a plain name (the modal
 * editor's record) applies to every element, so there the item is found by name.
 */
IntT FindAttrRule(const AttrParmsT *rules, F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName) {
  return firstRule(rules, doc, elem, attrName, false);
}

/*
 * Find the first active rule of gAttrRules for attribute `attrName` of element
 * `elem` and return its index, with *out a new list of its values (kind
 * ATTR_RULE_VALUES) or choices (ATTR_RULE_CHOICES), building blocks expanded.
 * With the rule's EDD defaults made real, the attribute's defaults follow the
 * values, or replace them (unexpanded) when the rule says so and there are any;
 * choices never get defaults. Returns -1, *out untouched, when no active rule
 * applies or the kind is neither. Otherwise the old list of *out is released;
 * the caller releases the new one with hb_StringsFree.
 */
IntT GetAttrSettingValues(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName, F_StringsT *out,
                          IntT kind) {
  if (!out || (kind != ATTR_RULE_VALUES && kind != ATTR_RULE_CHOICES)) return -1;
  IntT index = firstRule(&gAttrRules, doc, elem, attrName, true);
  if (index < 0) return -1;
  const AttrParmT &rule = gAttrRules.items[index];
  hb_StringsFree(out);
  *out = F_ApiCopyStrings(kind == ATTR_RULE_VALUES ? &rule.values : &rule.choices);
  F_StringsT defaults = {0, nullptr};
  if (rule.makeDefaultsReal == 1) hb_GetAttributeDefaults(doc, elem, attrName, -1, &defaults);
  bool withDefaults = kind == ATTR_RULE_VALUES && defaults.len > 0;
  if (withDefaults && rule.defaultsHandling == 2) {
    hb_StringsFree(out);
    *out = F_ApiCopyStrings(&defaults);
  } else {
    expandItems(doc, elem, out);
    if (withDefaults) hb_StringsAppendList(out, &defaults, 1, 1);
  }
  hb_StringsFree(&defaults);
  return index;
}

/*
 * Return the number of attribute definitions of the element's definition that
 * are required; -1 when `doc` or `elem` is 0, 0 for an untagged element.
 */
IntT CountRequiredAttributes(F_ObjHandleT doc, F_ObjHandleT elem) {
  if (!doc || !elem) return -1;
  F_ObjHandleT definition = F_ApiGetId(doc, elem, FP_ElementDef);
  if (!definition) return 0;
  F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, definition);
  IntT required = 0;
  for (UIntT i = 0; defs.val && i < defs.len; ++i) required += defs.val[i].required == True ? 1 : 0;
  F_ApiDeallocateAttributeDefs(&defs);
  return required;
}

/* ---------------------------------------------------------------- rule names */

/*
 * Return the attribute name of a rule name as a new string, and make
 * *elements (its old list released first) the rule's element list: "width
 * (para,title)" gives width and para, title; a name without " (" is all
 * attribute name and applies to every element. A NULL, empty or sentinel name
 * gives "" and an empty list. The caller releases the result with hb_StrFree.
 */
StringT ParseAttrRuleName(ConStringT ruleName, F_StringsT *elements) {
  hb_StringsInit(elements, 0, 1);
  if (hb_StrIsEmpty(ruleName)) return hb_StrNew("");
  F_StringsT pieces = {0, nullptr};
  hb_StrSplitInto(ruleName, " (", &pieces);
  StringT name = hb_StrNew(pieces.len ? pieces.val[0] : "");
  if (pieces.len > 1 && !hb_StrIsEmpty(pieces.val[1])) {
    StringT list = hb_StrNew(pieces.val[1]);
    hb_StrTruncate(&list, 1, 1);  // the closing parenthesis
    F_StringsT tags = {0, nullptr};
    hb_StrSplitInto(list, ",", &tags);
    hb_StringsAppendList(elements, &tags, 1, 1);
    hb_StringsFree(&tags);
    hb_StrFree(&list);
  }
  if (elements->len == 0) hb_StringsAppend(elements, ATTR_RULE_ALL_ELEMENTS);
  hb_StringsFree(&pieces);
  return name;
}

/*
 * Return the rule name for attribute `attrName` on the listed elements as a new
 * string: "width (para,title)", or "width ((all elements))" for an empty list.
 * The caller releases it with hb_StrFree.
 */
StringT ComposeAttrRuleName(ConStringT attrName, const F_StringsT *elements) {
  StringT name = hb_StrNew(attrName ? attrName : "");
  if (!elements || elements->len == 0) {
    hb_StrAppendParts(&name, " (", ATTR_RULE_ALL_ELEMENTS, ")", nullptr, nullptr);
    return name;
  }
  hb_StrAppend(&name, " (");
  for (UIntT i = 0; i < elements->len; ++i)
    hb_StrAppendParts(&name, elements->val[i], i + 1 < elements->len ? "," : ")", nullptr, nullptr, nullptr);
  return name;
}
