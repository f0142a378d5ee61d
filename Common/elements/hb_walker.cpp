/*
 * The element walker and what is built on it: pre-order steps over an element
 * tree with one shared state, searches by tag, attribute, unique ID and text,
 * counting descendants, putting element lists into document order, and
 * formatting elements again with their definitions.
 *
 * The walk protocol (see hb_elements.h) is what callers rely on: each routine
 * here says how it keeps the caller's walk state (pushing the step, saving both
 * variables, or keeping the step alone), so a routine may run inside a walk.
 */
#include "hb_elements.h"

#include "hb_elements_internal.h"

#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_strings.h"

/* How much of an element's text a search by text compares. */
#define TEXT_SEARCH_CHARS 255

IntT hb_gWalkEnabled = 0;
IntT hb_gWalkStep = 0;
F_UIntsT hb_gWalkStepStack = {0, nullptr};

namespace {

void startWalk() {
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
}

bool firstVisit() { return hb_gWalkStep != hb_WALK_UP; }

/* The element after a subtree: the next sibling, or else the parent. */
F_ObjHandleT elementAfter(F_ObjHandleT doc, F_ObjHandleT element) {
  F_ObjHandleT next = F_ApiGetId(doc, element, FP_NextSiblingElement);
  return next ? next : F_ApiGetId(doc, element, FP_ParentElement);
}

ConStringT orEmpty(ConStringT text) { return text ? text : ""; }

/* The flow's root: flow 0 is the main flow, root 0 the flow's root element. */
F_ObjHandleT rootOf(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root) {
  if (root) return root;
  if (!flow) flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  return flow ? F_ApiGetId(doc, flow, FP_HighestLevelElement) : 0;
}

/* The elements of `list` under `root` in document order, each once; with
 * `connectedOnly` only those whose every ancestor below the root is listed.
 * The list is replaced. */
void sortInDocOrder(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root, F_UIntsT *list,
                    bool connectedOnly) {
  if (!list) return;
  hb_PushedWalkStep pushed;
  startWalk();
  root = rootOf(doc, flow, root);
  F_UIntsT sorted = {0, nullptr};
  bool rootListed = root && hb_UIntsIndexOf(list, root) >= 0;
  if (rootListed) hb_UIntsPush(&sorted, root);
  if (root && (rootListed || !connectedOnly)) {
    for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e && e != root;
         e = hb_WalkNext(doc, e)) {
      if (!firstVisit()) continue;
      if (hb_UIntsIndexOf(list, e) >= 0) {
        if (hb_UIntsIndexOf(&sorted, e) < 0) hb_UIntsPush(&sorted, e);
      } else if (connectedOnly) {
        hb_gWalkStep = hb_WALK_UP;  // an unlisted element cuts off its subtree
      }
    }
  }
  hb_UIntsFree(list);
  *list = sorted;
}

}  // namespace

/* ---------------------------------------------------------------- the walker */

/*
 * Take one pre-order step from the element: down to its first child (unless the
 * last step went up), else on to its next sibling, else up to its parent (0 from
 * a root), and record the step in hb_gWalkStep. Returns 0 without document or
 * element, and the element itself while the walker is not enabled.
 */
F_ObjHandleT hb_WalkNext(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return 0;
  if (!hb_gWalkEnabled) return element;
  if (hb_gWalkStep != hb_WALK_UP) {
    if (F_ObjHandleT first = F_ApiGetId(doc, element, FP_FirstChildElement)) {
      hb_gWalkStep = hb_WALK_DOWN;
      return first;
    }
  }
  if (F_ObjHandleT next = F_ApiGetId(doc, element, FP_NextSiblingElement)) {
    hb_gWalkStep = hb_WALK_NEXT;
    return next;
  }
  hb_gWalkStep = hb_WALK_UP;
  return F_ApiGetId(doc, element, FP_ParentElement);
}

/*
 * Step with hb_WalkNext until an element with a tag (or 0) is reached. Returns 0
 * without document or element, and the element itself while the walker is not
 * enabled.
 */
F_ObjHandleT hb_WalkNextTagged(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc || !element) return 0;
  if (!hb_gWalkEnabled) return element;
  F_ObjHandleT e = hb_WalkNext(doc, element);
  while (e && !hb_ElementHasTag(doc, e)) e = hb_WalkNext(doc, e);
  return e;
}

void hb_WalkPushStep(void) { hb_UIntsPush(&hb_gWalkStepStack, static_cast<UIntT>(hb_gWalkStep)); }

/* Put back the last pushed step; nothing on an empty stack. */
void hb_WalkPopStep(void) {
  if (!hb_gWalkStepStack.len) return;
  hb_gWalkStep = static_cast<IntT>(hb_gWalkStepStack.val[hb_gWalkStepStack.len - 1]);
  hb_UIntsRemove(&hb_gWalkStepStack, 0, static_cast<IntT>(hb_gWalkStepStack.len - 1));
}

/* ---------------------------------------------------------------- roots */

/*
 * Return the topmost ancestor of the element (the element itself when it has no
 * parent); document 0 means the active document. 0 when there is no document
 * or element.
 */
F_ObjHandleT hb_GetTopAncestor(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc || !element) return 0;
  for (F_ObjHandleT parent = F_ApiGetId(doc, element, FP_ParentElement); parent;
       parent = F_ApiGetId(doc, element, FP_ParentElement))
    element = parent;
  return element;
}

/* ---------------------------------------------------------------- searches */

/*
 * Return the first element, from `start` (0: the root of the flow named `flow`,
 * "Main" when empty) through its subtree, with the tag, an attribute of that name
 * and that first value; "*" matches any tag, any attribute, any value (an
 * attribute "*" ignores the value). Names and values compare exactly. 0 when
 * none. The caller's step is kept, so a find inside another walk does not end
 * it; the walker is left enabled.
 */
F_ObjHandleT hb_FindElement(F_ObjHandleT doc, F_ObjHandleT start, ConStringT tag, ConStringT attribute,
                            ConStringT value, ConStringT flow) {
  hb_KeptWalkStep kept;
  startWalk();
  tag = orEmpty(tag);
  attribute = orEmpty(attribute);
  value = orEmpty(value);
  F_ObjHandleT element = start ? start : hb_GetRootElement(doc, hb_StrIsEmpty(flow) ? "Main" : flow, 0);
  if (!doc || !element) return 0;
  F_ObjHandleT stop = elementAfter(doc, element);
  bool anyAttribute = hb_StrEqual(attribute, "*"), anyTag = hb_StrEqual(tag, "*");
  for (; element && element != stop; element = hb_WalkNext(doc, element)) {
    IntT index = anyAttribute ? -1 : hb_GetAttributeIndex(doc, element, attribute);
    if (!anyAttribute && index < 0) continue;
    if (!anyTag && !hb_ElementTagIs(doc, element, tag, 0)) continue;
    if (anyAttribute || hb_StrEqual(value, "*")) return element;
    StringT first = nullptr;
    hb_GetAttributeValueAt(doc, element, index, &first);
    bool equal = hb_StrEqual(first, value);
    hb_StrFree(&first);
    if (equal) return element;
  }
  return 0;
}

/*
 * Return the first element, from `start` (0: the root of the flow named `flow`)
 * through its subtree, whose unique-ID attribute's first value is `value`
 * (case-sensitive); 0 when none. The caller's walk state is kept.
 */
F_ObjHandleT hb_FindElementById(F_ObjHandleT doc, ConStringT flow, F_ObjHandleT start, ConStringT value) {
  if (!doc) return 0;
  hb_SavedWalk saved;
  startWalk();
  if (!start) start = hb_GetRootElement(doc, flow, 0);
  if (!start) return 0;
  bool hasChildren = F_ApiGetId(doc, start, FP_FirstChildElement) != 0;
  F_ObjHandleT element = start;
  do {
    if (firstVisit()) {
      IntT index = hb_GetAttributeIndexByType(doc, element, FV_AttrUniqueId);
      if (index >= 0) {
        StringT id = nullptr;
        hb_GetAttributeValueAt(doc, element, index, &id);
        bool equal = hb_StrEqual(id, orEmpty(value));
        hb_StrFree(&id);
        if (equal) return element;
      }
    }
    if (!hasChildren) break;
    element = hb_WalkNext(doc, element);
  } while (element && element != start);
  return 0;
}

/*
 * Return the first element, from `start` (0: the root of the "Main" flow)
 * through its subtree, whose first paragraph's text (up to 255 characters)
 * equals `text`, with the tag `tag` unless that is empty; 0 when none. Without a
 * document hb_gError 200, without a start or root 201. The caller's walk state
 * is kept.
 */
F_ObjHandleT hb_FindElementByText(F_ObjHandleT doc, F_ObjHandleT start, ConStringT tag, ConStringT text) {
  if (!doc) return (hb_gError = hb_ERR_NO_DOC), 0;
  if (!start) start = hb_GetRootElement(doc, "Main", 0);
  if (!start) return (hb_gError = hb_ERR_NO_ELEMENT), 0;
  hb_SavedWalk saved;
  startWalk();
  for (F_ObjHandleT element = start; element;) {
    if (firstVisit() && (hb_StrIsEmpty(tag) || hb_ElementTagIs(doc, element, tag, 0))) {
      StringT own = hb_GetElementText(doc, element, 1, TEXT_SEARCH_CHARS, 0, 0);
      bool equal = hb_StrEqual(own, orEmpty(text));
      hb_StrFree(&own);
      if (equal) return element;
    }
    element = element == start ? F_ApiGetId(doc, start, FP_FirstChildElement) : hb_WalkNext(doc, element);
    if (element == start) break;
  }
  return 0;
}

/*
 * Return how many descendants of the element have the tag (any tag when `tag`
 * is empty), untagged ones counted too with `countUntagged` 1, plus one with
 * `plusOne`; -1 without document or element. The caller's step is kept, so a
 * count inside another walk does not end it; the walker is left enabled.
 */
IntT hb_CountDescendants(F_ObjHandleT doc, F_ObjHandleT element, ConStringT tag, IntT plusOne,
                         IntT countUntagged) {
  if (!doc || !element) return -1;
  hb_KeptWalkStep kept;
  startWalk();
  IntT count = 0;
  for (F_ObjHandleT e = F_ApiGetId(doc, element, FP_FirstChildElement); e && e != element;
       e = hb_WalkNext(doc, e)) {
    if (!firstVisit()) continue;
    bool tagged = hb_ElementHasTag(doc, e);
    if ((hb_StrIsEmpty(tag) && tagged) || (!hb_StrIsEmpty(tag) && hb_ElementTagIs(doc, e, tag, 0)) ||
        (!tagged && countUntagged == 1))
      ++count;
  }
  return count + (plusOne ? 1 : 0);
}

/* ---------------------------------------------------------------- lists */

/*
 * Replace `list` by its elements in the tree of `root` (0: the root of `flow`, 0:
 * the main flow) in document order, each once; ids outside that tree are
 * dropped. The step is pushed and popped.
 */
void hb_SortElementsInDocOrder(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root, F_UIntsT *list) {
  sortInDocOrder(doc, flow, root, list, false);
}

/*
 * As hb_SortElementsInDocOrder, keeping only the listed elements whose every
 * ancestor below the root is listed too; empty when the root is not listed.
 */
void hb_SortConnectedElements(F_ObjHandleT doc, F_ObjHandleT flow, F_ObjHandleT root, F_UIntsT *list) {
  sortInDocOrder(doc, flow, root, list, true);
}

/*
 * Format the element (with `wholeSubtree`, it and every tagged element of its
 * subtree) again with its element definition. The step is pushed and popped.
 */
void hb_ReapplyElementDefs(F_ObjHandleT doc, F_ObjHandleT element, IntT wholeSubtree) {
  if (!doc || !element) return;
  hb_PushedWalkStep pushed;
  startWalk();
  F_ObjHandleT stop = elementAfter(doc, element);
  for (F_ObjHandleT e = element; e && e != stop; e = wholeSubtree ? hb_WalkNextTagged(doc, e) : 0) {
    if (!firstVisit()) continue;
    if (F_ObjHandleT def = F_ApiGetId(doc, e, FP_ElementDef)) F_ApiSetId(doc, e, FP_ElementDef, def);
  }
}
