/*
 * The XPath engine's node table (see hb_xpath_nodes.h): growing the table,
 * linking nodes into trees, walking a tree in pre-order, finding a compiled
 * expression again, and the small tree look-ups the compiler and the navigator
 * use.
 */
#include "hb_xpath_nodes.h"

#include <cstring>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_predicates.h"

/* How many nodes the table grows by when an addition finds it full. */
#define GROWTH_STEP 100
/* Step limits of the counting and climbing look-ups. */
#define COUNT_LIMIT 1001
#define ANCESTOR_LIMIT 1000
#define HANDLER_LIMIT 10000
/* The default cache limit in nodes. */
#define DEFAULT_CACHE_LIMIT 1000

hb_XPathNodeT *hb_gXPathNodes = nullptr;
IntT hb_gXPathNodeCapacity = 0;
IntT hb_gXPathNodeCount = 0;
IntT hb_gXPathTableAllocated = 0;
IntT hb_gXPathCacheLimit = DEFAULT_CACHE_LIMIT;

namespace {

/* A node of an expression: in the table and handed out. */
bool isNode(IntT index) { return index > 0 && index < hb_gXPathNodeCount; }

hb_XPathNodeT &node(IntT index) { return hb_gXPathNodes[index]; }

void initNode(hb_XPathNodeT &n) {
  std::memset(&n, 0, sizeof n);
  n.expression = hb_StrNew("");
  n.nodeTest = hb_StrNew("");
  n.parameterName = hb_StrNew("");
  n.value = hb_StrNew("");
  n.firstOperandText = hb_StrNew("");
  n.secondOperandText = hb_StrNew("");
  n.attributeIndex = 0;
  n.resultAttribute = -1;
  n.firstOperandAttribute = -1;
  n.secondOperandAttribute = -1;
  n.fmProperty = -1;
  n.firstOperandFmProperty = -1;
  n.secondOperandFmProperty = -1;
  n.spare = 1;
  n.firstVisit = 1;
}

void freeNode(hb_XPathNodeT &n) {
  hb_StrFree(&n.expression);
  hb_StrFree(&n.nodeTest);
  hb_StrFree(&n.parameterName);
  hb_StrFree(&n.value);
  hb_StrFree(&n.firstOperandText);
  hb_StrFree(&n.secondOperandText);
  hb_UIntsFree(&n.matchedElements);
  hb_UIntsFree(&n.matchedAttributes);
  hb_UIntsFree(&n.matchedDocuments);
}

/* Make room for one more node; false when the table cannot take it. */
bool roomForOne() {
  if (!hb_gXPathTableAllocated) hb_XPathResetTable();
  if (hb_gXPathNodeCount >= hb_gXPathNodeCapacity) hb_XPathGrowNodes(GROWTH_STEP);
  return hb_gXPathTableAllocated && hb_gXPathNodeCount < hb_gXPathNodeCapacity;
}

/* Hand out the next free node as a fresh node of `type` under `parent`. */
IntT takeNode(IntT parent, IntT type) {
  IntT index = hb_gXPathNodeCount++;
  node(index).parent = parent;
  node(index).type = type;
  return index;
}

/* The nearest node among `index` (with `includeSelf`) and its ancestors whose
 * type passes `wanted`, looking at ANCESTOR_LIMIT nodes at most; 0 when none. */
template <class Wanted>
IntT nearestUp(IntT index, IntT includeSelf, Wanted wanted) {
  IntT at = includeSelf ? index : (isNode(index) ? node(index).parent : 0);
  for (IntT looked = 0; isNode(at) && looked < ANCESTOR_LIMIT; ++looked, at = node(at).parent)
    if (wanted(node(at).type)) return at;
  return 0;
}

}  // namespace

/* ---------------------------------------------------------------- the table */

/*
 * Empty the table: every compiled expression is gone, and the next node handed
 * out is 1. When the array cannot be had the table stays unallocated.
 */
void hb_XPathResetTable(void) {
  if (hb_gXPathTableAllocated) hb_XPathFreeNodes();
  hb_gXPathNodeCount = 1;
  hb_gXPathNodeCapacity = 0;
  hb_gXPathNodes = static_cast<hb_XPathNodeT *>(F_Alloc(sizeof(hb_XPathNodeT), 0));
  if (!hb_gXPathNodes) return;
  hb_gXPathTableAllocated = 1;
  hb_XPathGrowNodes(1);  // node 0, never an expression's
}

/*
 * Enlarge the table by `n` fresh nodes (resetting it first when it is not
 * allocated), never beyond the node limit, however large `n` is; returns the
 * capacity (unchanged when the array cannot grow).
 */
IntT hb_XPathGrowNodes(IntT n) {
  if (!hb_gXPathTableAllocated) {
    hb_XPathResetTable();
    if (!hb_gXPathTableAllocated) return 0;
  }
  /* Clamp the growth before adding it, so no sum can overflow. */
  IntT room = hb_XPATH_MAX_NODES + 1 - hb_gXPathNodeCapacity;
  IntT capacity = hb_gXPathNodeCapacity + (n <= 0 ? 0 : n < room ? n : room);
  if (capacity <= hb_gXPathNodeCapacity) return hb_gXPathNodeCapacity;
  auto *grown = static_cast<hb_XPathNodeT *>(
      F_Realloc(hb_gXPathNodes, static_cast<UIntT>(sizeof(hb_XPathNodeT) * capacity), 0));
  if (!grown) return hb_gXPathNodeCapacity;
  hb_gXPathNodes = grown;
  for (IntT i = hb_gXPathNodeCapacity; i < capacity; ++i) initNode(hb_gXPathNodes[i]);
  hb_gXPathNodeCapacity = capacity;
  return capacity;
}

/* Release every node's texts and lists, and the array, and what the engine
 * last read. */
void hb_XPathFreeNodes(void) {
  hb_XPathForgetCounts(0);  // what the last routine read goes with the table
  if (!hb_gXPathTableAllocated) return;
  for (IntT i = 0; i < hb_gXPathNodeCapacity; ++i) freeNode(hb_gXPathNodes[i]);
  F_Free(hb_gXPathNodes);
  hb_gXPathNodes = nullptr;
  hb_gXPathNodeCapacity = 0;
  hb_gXPathTableAllocated = 0;
}

/* Empty the table when more nodes are in use than the cache limit. */
void hb_XPathTrimCache(void) {
  if (hb_gXPathNodeCount - 1 > hb_gXPathCacheLimit) hb_XPathResetTable();  // node 0 is no node in use
}

/* ---------------------------------------------------------------- building trees */

/*
 * Add a node of `type` as the first (hb_XPATH_FIRST_CHILD) or last
 * (hb_XPATH_LAST_CHILD) child of `parent`; returns its index, 0 when the table
 * is full or `parent` is no node.
 */
IntT hb_XPathAddChild(IntT parent, IntT type, IntT where) {
  if (!isNode(parent) || !roomForOne()) return 0;
  IntT added = takeNode(parent, type);
  hb_XPathNodeT &p = node(parent);
  if (where == hb_XPATH_FIRST_CHILD) {
    if (p.firstChild) {
      node(p.firstChild).prevSibling = added;
      node(added).nextSibling = p.firstChild;
    }
    p.firstChild = added;
    if (!p.lastChild) p.lastChild = added;
  } else {
    if (p.lastChild) {
      node(p.lastChild).nextSibling = added;
      node(added).prevSibling = p.lastChild;
    }
    p.lastChild = added;
    if (!p.firstChild) p.firstChild = added;
  }
  return added;
}

/*
 * Add a node of `type` right before (hb_XPATH_PREV_SIBLING) or after
 * (hb_XPATH_NEXT_SIBLING) `index`, under the same parent; returns its index, 0
 * when the table is full or `index` is no node.
 */
IntT hb_XPathAddSibling(IntT index, IntT type, IntT where) {
  if (!isNode(index) || !roomForOne()) return 0;
  IntT parent = node(index).parent;
  IntT added = takeNode(parent, type);
  hb_XPathNodeT &n = node(index);
  if (where == hb_XPATH_PREV_SIBLING) {
    node(added).prevSibling = n.prevSibling;
    node(added).nextSibling = index;
    if (n.prevSibling) {
      node(n.prevSibling).nextSibling = added;
    } else {
      node(parent).firstChild = added;
    }
    n.prevSibling = added;
  } else {
    node(added).nextSibling = n.nextSibling;
    node(added).prevSibling = index;
    if (n.nextSibling) {
      node(n.nextSibling).prevSibling = added;
    } else {
      node(parent).lastChild = added;
    }
    n.nextSibling = added;
  }
  return added;
}

/*
 * Add an unlinked node of `type` (the root of a new tree, such as a SEQUENCE)
 * at the next free index; returns its index, 0 when the table is full.
 */
IntT hb_XPathAddRoot(IntT type) {
  if (!roomForOne()) return 0;
  return takeNode(0, type);
}

/*
 * Give back every node from `first` on: their texts and lists are released and
 * they are fresh again, as growth leaves them, so the next node handed out is
 * `first`. Used to undo a tree that was not completed; the nodes before `first`
 * must not link to them. Indexes outside the nodes in use change nothing.
 */
void hb_XPathDropNodesFrom(IntT first) {
  if (!isNode(first)) return;
  for (IntT i = first; i < hb_gXPathNodeCount; ++i) {
    freeNode(hb_gXPathNodes[i]);
    initNode(hb_gXPathNodes[i]);
  }
  hb_gXPathNodeCount = first;
}

/*
 * One pre-order step from the node: to its first child (unless the last step
 * went up), else its next sibling, else its parent, recorded in hb_gWalkStep as
 * the element walker records it. 0 for no node.
 */
IntT hb_XPathWalkNext(IntT index) {
  if (!isNode(index)) return 0;
  const hb_XPathNodeT &n = node(index);
  if (n.firstChild && hb_gWalkStep != hb_WALK_UP) {
    hb_gWalkStep = hb_WALK_DOWN;
    return n.firstChild;
  }
  if (n.nextSibling) {
    hb_gWalkStep = hb_WALK_NEXT;
    return n.nextSibling;
  }
  hb_gWalkStep = hb_WALK_UP;
  return n.parent;
}

/* ---------------------------------------------------------------- look-ups */

/*
 * Return the SEQUENCE compiled from exactly this expression (byte for byte),
 * or 0; "" is never found.
 */
hb_XPathSeqT hb_XPathFindCompiled(ConStringT expression) {
  if (!hb_gXPathTableAllocated || hb_StrIsEmpty(expression)) return 0;
  for (IntT i = 1; i < hb_gXPathNodeCapacity; ++i)
    if (hb_gXPathNodes[i].expression && std::strcmp(hb_gXPathNodes[i].expression, expression) == 0) return i;
  return 0;
}

/* Return the number of the node's children, at most 1001. */
IntT hb_XPathCountChildren(IntT index) {
  if (!isNode(index)) return 0;
  IntT count = 0;
  for (IntT c = node(index).firstChild; c && count < COUNT_LIMIT; c = node(c).nextSibling) ++count;
  return count;
}

/* Return the node's position (from 1) among its siblings, at most 1001. */
IntT hb_XPathSiblingIndex(IntT index) {
  if (!isNode(index)) return 0;
  IntT position = 1;
  for (IntT s = node(index).prevSibling; s && position < COUNT_LIMIT; s = node(s).prevSibling) ++position;
  return position;
}

/* Return the nearest node of `type` among the node (with `includeSelf`) and its
 * ancestors, looking at 1000 nodes at most; 0 when none. */
IntT hb_XPathFindAncestorOfType(IntT index, IntT type, IntT includeSelf) {
  return nearestUp(index, includeSelf, [type](IntT t) { return t == type; });
}

/* Return the nearest PREDICATE or TERM among the node (with `includeSelf`) and
 * its ancestors, looking at 1000 nodes at most; 0 when none. */
IntT hb_XPathFindPredicateOrTerm(IntT index, IntT includeSelf) {
  return nearestUp(index, includeSelf, [](IntT t) { return t == hb_XPATH_PREDICATE || t == hb_XPATH_TERM; });
}

/*
 * For a SEQUENCE: `which` 1 its first step, 2 its last step, 3 its NODE
 * HANDLERS. `which` 4, for any node: the nearest NODE HANDLER among it and its
 * ancestors. 0 when there is none.
 */
IntT hb_XPathGetHandlerNode(IntT index, IntT which) {
  if (!isNode(index)) return 0;
  if (which == 4) {
    IntT at = index;
    for (IntT steps = 0; isNode(at) && steps < HANDLER_LIMIT; ++steps, at = node(at).parent)
      if (node(at).type == hb_XPATH_NODE_HANDLER) return at;
    return 0;
  }
  if (node(index).type != hb_XPATH_SEQUENCE) return 0;
  IntT handlers = node(index).firstChild;
  if (!isNode(handlers)) return 0;
  switch (which) {
    case 1:
      return node(handlers).firstChild;
    case 2:
      return node(handlers).lastChild;
    case 3:
      return handlers;
    default:
      return 0;
  }
}

/*
 * Append a value to one of a SEQUENCE's match lists and return its index (-1
 * when memory runs out, the list unchanged). The array doubles when the length
 * reaches a power of two, so it always holds the next power of two of items
 * (as one-item growth leaves a list of one); only this routine may lengthen
 * the lists.
 */
IntT hb_XPathPushMatch(F_UIntsT *list, UIntT value) {
  if (!list) return -1;
  UIntT len = list->val ? list->len : 0;
  if ((len & (len - 1)) == 0) {  // 0 or a power of two: the array is full
    UIntT room = len ? len * 2 : 1;
    auto *grown = static_cast<UIntT *>(F_Realloc(list->val, static_cast<UIntT>(sizeof(UIntT) * room), 0));
    if (!grown) return -1;
    list->val = grown;
  }
  list->val[len] = value;
  list->len = len + 1;
  return static_cast<IntT>(len);
}

/* Return the last step of a sequence: the last child of its first child. */
IntT hb_XPathLastStep(hb_XPathSeqT sequence) {
  if (!isNode(sequence) || !isNode(node(sequence).firstChild)) return 0;
  return node(node(sequence).firstChild).lastChild;
}
