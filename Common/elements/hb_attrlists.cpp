/*
 * Attribute lists held in memory (making, merging and removing attributes,
 * adding values, sorting, reordering, removing blank values, showing them) and
 * the collections that walk documents and gather attribute values. Routines
 * that change a list build a new one and put it in place of the old one, which
 * they release; callers keep their variable.
 */
#include "hb_elements.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hb_docs.h"
#include "hb_elements_internal.h"
#include "hb_listops.h"
#include "hb_lists.h"
#include "hb_strings.h"

/* The pseudo-name of an element's unique-ID attribute. */
#define UNIQUE_ID_NAME "<UNIQUE_ID>"

/* Value lists this long, and attribute lists longer than this, are left alone
 * when blank values are removed. */
#define BLANK_REMOVAL_MAX 100000

namespace {

/* Put the entries (copies the caller no longer needs) in place of the list. */
void replaceList(F_AttributesT *attributes, const std::vector<const F_AttributeT *> &entries) {
  F_AttributesT fresh = {static_cast<UIntT>(entries.size()), nullptr};
  std::vector<F_AttributeT> copies;
  for (const F_AttributeT *e : entries) copies.push_back(*e);
  fresh.val = copies.empty() ? nullptr : copies.data();
  F_AttributesT copy = F_ApiCopyAttributes(&fresh);
  F_ApiDeallocateAttributes(attributes);
  *attributes = copy;
}

/* Call `visit` on the first visit of every element of the tree of `root`, the
 * root included. */
template <class Visit>
void walkTree(F_ObjHandleT doc, F_ObjHandleT root, Visit visit) {
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  for (F_ObjHandleT e = root; e; e = hb_WalkNext(doc, e))
    if (hb_gWalkStep != hb_WALK_UP) visit(e);
}

bool isIdType(IntT type) {
  return type == FV_AttrUniqueId || type == FV_AttrIdReference || type == FV_AttrIdReferences;
}

/* Add the attributes to the collection: new names as new entries (ID types
 * passed over with `skipIds`), new values of known names appended. */
void collectInto(F_AttributesT *result, const F_AttributesT &attrs, F_ObjHandleT doc, F_ObjHandleT element,
                 IntT skipIds) {
  for (UIntT i = 0; attrs.val && i < attrs.len; ++i) {
    const F_AttributeT &a = attrs.val[i];
    IntT at = hb_AttributesFind(result, a.name, 1);
    if (at < 0) {
      if (skipIds && isIdType(hb_GetAttributeType(doc, element, static_cast<IntT>(i), nullptr))) continue;
      hb_AttributesAddEmpty(result);
      if (!result->val || result->len == 0) return;
      result->val[result->len - 1] = F_ApiCopyAttribute(&a);
      continue;
    }
    for (UIntT v = 0; a.values.val && v < a.values.len; ++v)
      if (hb_StringsIndexOf(&result->val[at].values, a.values.val[v], 1) < 0)
        hb_StringsAppend(&result->val[at].values, a.values.val[v]);
  }
}

}  // namespace

/* ---------------------------------------------------------------- list operations */

/*
 * Release the old list when `releaseOld` is non-zero, then give it n attributes
 * with no name, no values and clear flags, for the caller to fill.
 */
void hb_AttributesInit(F_AttributesT *list, IntT n, IntT releaseOld) {
  hb_list::init(list, n, n, releaseOld != 0, F_ApiDeallocateAttributes);
}

/* Release every attribute and the array of a list that has one. */
void hb_AttributesFree(F_AttributesT *list) {
  if (list && list->val) F_ApiDeallocateAttributes(list);
}

/*
 * Append one attribute with no name, no values and clear flags; the caller fills
 * it as the last attribute. When memory runs out the list is unchanged.
 */
void hb_AttributesAddEmpty(F_AttributesT *list) {
  if (list) hb_list::growByOne(list);
}

/*
 * Append an attribute with copies of the name and values of `from` and clear
 * flags. When memory runs out the list is unchanged.
 */
static void addAttributeCopy(F_AttributesT *list, const F_AttributeT *from) {
  F_AttributeT copy = F_ApiCopyAttribute(from);
  copy.allow = 0;
  copy.valflags = 0;
  if (!copy.name || !copy.values.val || !hb_list::growByOne(list)) {
    F_ApiDeallocateAttribute(&copy);
    return;
  }
  list->val[list->len - 1] = copy;
}

/* Return 1 when the element's definition makes the named attribute read-only. */
static bool isReadOnly(F_ObjHandleT docId, F_ObjHandleT elemId, ConStringT name) {
  F_AttributeDefT def{};
  if (!hb_GetAttributeDef(docId, elemId, name, &def)) return false;
  bool readOnly = def.readOnly >= 1 && def.readOnly <= 3;
  F_ApiDeallocateAttributeDef(&def);
  return readOnly;
}

/*
 * Merge the source attributes into the destination and return the source count.
 * With `filter` (and a document and element) attributes the element's definition
 * makes read-only are left out. An attribute the destination lacks (exact name)
 * is added with copies of its name and values; otherwise each source value the
 * destination attribute lacks (exact) is appended to it.
 */
IntT hb_AttributesMerge(F_AttributesT *dest, const F_AttributesT *source, IntT filter, F_ObjHandleT docId,
                        F_ObjHandleT elemId) {
  if (!dest || !source || !source->val) return 0;
  UIntT n = source->len;
  for (UIntT i = 0; i < n; ++i) {
    const F_AttributeT &from = source->val[i];
    if (filter && docId && elemId && isReadOnly(docId, elemId, from.name)) continue;
    IntT at = hb_AttributesFind(dest, from.name, 1);
    if (at < 0) {
      addAttributeCopy(dest, &from);
      continue;
    }
    F_StringsT *values = &dest->val[at].values;
    for (UIntT v = 0; from.values.val && v < from.values.len; ++v) {
      if (hb_StringsIndexOf(values, from.values.val[v], 1) < 0) hb_StringsAppend(values, from.values.val[v]);
    }
  }
  return static_cast<IntT>(n);
}

/*
 * Split the values of every attribute at each space (hb_StringsSplitWords), so a
 * value of several words becomes several values.
 */
void hb_AttributesSplitValues(F_AttributesT *list) {
  if (!list || !list->val) return;
  for (UIntT i = 0; i < list->len; ++i) hb_StringsSplitWords(&list->val[i].values);
}

/*
 * Join the values of every attribute into one value (hb_StringsJoin with the
 * separator) and return the number of attributes.
 */
IntT hb_AttributesJoinValues(F_AttributesT *list, ConStringT separator) {
  if (!list || !list->val) return 0;
  for (UIntT i = 0; i < list->len; ++i) hb_StringsJoin(&list->val[i].values, separator);
  return static_cast<IntT>(list->len);
}

/*
 * Rebuild the list without the attribute at `index` or, for a negative index,
 * without every attribute named exactly `name`. An index past the end changes
 * nothing.
 */
void hb_AttributesRemove(F_AttributesT *list, IntT index, ConStringT name) {
  if (!list || !list->val) return;
  if (index >= 0 && static_cast<UIntT>(index) >= list->len) return;
  hb_list::rebuildKeeping(
      list,
      [&](UIntT i) {
        return index >= 0 ? i != static_cast<UIntT>(index) : !hb_StrEqual(list->val[i].name, name);
      },
      F_ApiCopyAttributes, F_ApiDeallocateAttributes);
}

/*
 * Append `value` to the entry at `index` (negative: the first entry named
 * exactly `name`) and return 1; 0 when there is no such entry, or, without
 * `allowDuplicate`, when the entry already holds that value.
 */
IntT hb_AttributesAddValue(F_AttributesT *attributes, IntT index, ConStringT name, ConStringT value,
                           IntT allowDuplicate) {
  if (!attributes || !attributes->val) return 0;
  if (index < 0) index = hb_AttributesFind(attributes, name, 1);
  if (index < 0 || static_cast<UIntT>(index) >= attributes->len) return 0;
  F_StringsT &values = attributes->val[index].values;
  if (!allowDuplicate && hb_StringsIndexOf(&values, value, 1) >= 0) return 0;
  hb_StringsAppend(&values, value);
  return 1;
}

/*
 * With `byName` put the entries in ascending order of name, compared without
 * case (entries of equal names keep their order); with `sortValues` sort each
 * entry's values the same way.
 */
void hb_AttributesSort(F_AttributesT *attributes, IntT byName, IntT sortValues) {
  if (!attributes || !attributes->val) return;
  if (sortValues)
    for (UIntT i = 0; i < attributes->len; ++i) hb_StringsSort(&attributes->val[i].values, 0, 0);
  if (!byName) return;
  std::vector<const F_AttributeT *> entries;
  for (UIntT i = 0; i < attributes->len; ++i) entries.push_back(&attributes->val[i]);
  std::stable_sort(entries.begin(), entries.end(), [](const F_AttributeT *a, const F_AttributeT *b) {
    return F_StrICmp(a->name ? a->name : "", b->name ? b->name : "") < 0;
  });
  replaceList(attributes, entries);
}

/*
 * Put the first entry of each name in `names` first, in that order (a name
 * listed twice is taken twice, an absent one passed over), then, in their order,
 * the entries whose name the new list does not hold yet.
 */
void hb_AttributesReorder(F_AttributesT *attributes, const F_StringsT *names) {
  if (!attributes || !attributes->val) return;
  std::vector<const F_AttributeT *> entries;
  for (UIntT n = 0; names && names->val && n < names->len; ++n) {
    IntT at = hb_AttributesFind(attributes, names->val[n], 1);
    if (at >= 0) entries.push_back(&attributes->val[at]);
  }
  auto taken = [&](ConStringT name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const F_AttributeT *e) { return hb_StrEqual(e->name, name); });
  };
  for (UIntT i = 0; i < attributes->len; ++i)
    if (!taken(attributes->val[i].name)) entries.push_back(&attributes->val[i]);
  replaceList(attributes, entries);
}

/* Remove the empty and all-blank values of every entry (lists and value lists
 * beyond the limits are left alone). */
void hb_AttributesRemoveBlankValues(F_AttributesT *attributes) {
  if (!attributes || !attributes->val || attributes->len < 1 || attributes->len > BLANK_REMOVAL_MAX) return;
  for (UIntT i = 0; i < attributes->len; ++i) {
    F_StringsT &values = attributes->val[i].values;
    if (values.len >= 1 && values.len < BLANK_REMOVAL_MAX) hb_StringsRemoveBlank(&values, 1);
  }
}

/* Show the list in an alert, and with `alsoToConsole` on the console too. */
void hb_AttributesShow(const F_AttributesT *attributes, IntT alsoToConsole) {
  std::string text;
  for (UIntT i = 0; attributes && attributes->val && i < attributes->len; ++i) {
    const F_AttributeT &a = attributes->val[i];
    text += "---------------------\nATTRIBUTE:  ";
    text += a.name ? a.name : "";
    text += "\n  - allow: " + std::to_string(a.allow) + "\n  - valflags: " + std::to_string(a.valflags) +
            "\n\nVALUES:\n";
    for (UIntT v = 0; a.values.val && v < a.values.len; ++v)
      text += std::string("  ->") + (a.values.val[v] ? a.values.val[v] : "") + "<-\n";
    text += "---------------------\n\n";
  }
  text += "\n";
  F_ApiAlert(text.c_str(), FF_ALERT_CONTINUE_NOTE);
  if (alsoToConsole) F_Printf(nullptr, "%s", text.c_str());
}

/* ---------------------------------------------------------------- collections */

/*
 * Return a new list of the values of the attribute `name` ("<UNIQUE_ID>": the
 * unique-ID attribute) of every element of a flow's tree in document order, with
 * defaults when `withDefaults` is 1; with `elements` given, each value's element
 * is appended to it. The flow is `flowId`, or the one named `flowName` (empty:
 * the main flow). The caller's walker step is kept.
 */
F_StringsT hb_CollectAttributeValues(F_ObjHandleT doc, ConStringT flowName, F_ObjHandleT flowId,
                                     ConStringT name, F_UIntsT *elements, IntT withDefaults) {
  F_StringsT result;
  hb_StringsInit(&result, 0, 0);
  F_ObjHandleT root = doc ? hb_GetRootElement(doc, flowName, flowId) : 0;
  if (!root) return result;
  bool uniqueId = hb_StrIEqual(name, UNIQUE_ID_NAME);
  hb_PushedWalkStep pushed;
  walkTree(doc, root, [&](F_ObjHandleT e) {
    IntT index =
        uniqueId ? hb_GetAttributeIndexByType(doc, e, FV_AttrUniqueId) : hb_GetAttributeIndex(doc, e, name);
    if (index < 0) return;
    F_StringsT values = hb_GetAttributeValues(doc, e, name, index, 0, withDefaults == 1);
    for (UIntT v = 0; values.val && v < values.len; ++v) {
      hb_StringsAppend(&result, values.val[v]);
      if (elements) hb_UIntsPush(elements, e);
    }
    hb_StringsFree(&values);
  });
  return result;
}

/*
 * Return a new list of every attribute of the elements of a document (its main
 * flow, or with `allFlows` every flow) or of a book's open component documents,
 * each name once with each of its values once, in the order met; with
 * `skipIdAttributes` unique-ID and ID-reference attributes are left out. The
 * attributes are read with hb_GetElementAttributes (`withDefaults`,
 * `splitAtBlanks`). The caller's walker step is kept.
 */
F_AttributesT hb_CollectAttributes(F_ObjHandleT docOrBook, IntT allFlows, IntT withDefaults,
                                   IntT splitAtBlanks, IntT skipIdAttributes) {
  F_AttributesT result = {0, nullptr};
  if (!docOrBook) return result;
  hb_PushedWalkStep pushed;
  bool isBook = FO_KindOf(docOrBook) == FO_Book;
  F_ObjHandleT doc = isBook ? hb_FirstComponentDoc(docOrBook, 0, 1) : docOrBook;
  for (; doc; doc = isBook ? hb_NextComponentDoc(docOrBook, doc, 0, 0, 1) : 0) {
    F_ObjHandleT flow =
        allFlows ? F_ApiGetId(0, doc, FP_FirstFlowInDoc) : F_ApiGetId(0, doc, FP_MainFlowInDoc);
    for (; flow; flow = allFlows ? F_ApiGetId(doc, flow, FP_NextFlowInDoc) : 0) {
      walkTree(doc, hb_GetRootElement(doc, "", flow), [&](F_ObjHandleT e) {
        F_AttributesT attrs = {0, nullptr};
        hb_GetElementAttributes(&attrs, doc, e, withDefaults, splitAtBlanks);
        collectInto(&result, attrs, doc, e, skipIdAttributes);
        F_ApiDeallocateAttributes(&attrs);
      });
    }
  }
  return result;
}
