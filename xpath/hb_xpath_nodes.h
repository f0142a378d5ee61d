/*
 * The XPath engine's node table: every compiled expression is a small tree of
 * nodes in one process-wide array that only grows (until a full reset). An
 * expression is named by the index of its SEQUENCE node, its sequence number;
 * the navigator keeps its iteration state in the same nodes. Index 0 is never
 * an expression's node, so 0 means "none" in every link.
 */
#ifndef HB_XPATH_NODES_H
#define HB_XPATH_NODES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The kinds of node. */
typedef enum {
  hb_XPATH_SEQUENCE = 1,      /* root of one compiled expression */
  hb_XPATH_NODE_HANDLERS = 2, /* a location path: its steps */
  hb_XPATH_NODE_HANDLER = 3,  /* one location step: its predicates */
  hb_XPATH_PREDICATE = 4,     /* a comparison or existence test */
  hb_XPATH_FN_CONTAINS = 5,
  hb_XPATH_FN_CONTAINS_CI = 6,
  hb_XPATH_FN_STARTS_WITH = 7,
  hb_XPATH_FN_STARTS_WITH_CI = 8,
  hb_XPATH_FN_POSITION = 9,
  hb_XPATH_FN_LAST = 10,
  hb_XPATH_FN_NOT = 11,
  hb_XPATH_TERM = 12, /* one function argument */
  hb_XPATH_LITERAL_INTEGER = 13,
  hb_XPATH_LITERAL_STRING = 14
} hb_XPathNodeTypeT;

/* The index of a compiled expression's SEQUENCE node. */
typedef IntT hb_XPathSeqT;

/* Values that travel in the element, result and operand fields. */
#define hb_XPATH_NOTHING 103         /* no further candidate; found nothing; spent */
#define hb_XPATH_START 104           /* not evaluated since the last reset */
#define hb_XPATH_NO_ROOT 208         /* no root element applies */
#define hb_XPATH_MIN_ELEMENT_ID 500  /* ids below are no element matches */
#define hb_XPATH_OPERAND_ELEMENT 200 /* operand sources above are element ids */

/* Links of hb_XPathAddChild and hb_XPathAddSibling. */
#define hb_XPATH_FIRST_CHILD 1623
#define hb_XPATH_LAST_CHILD 1624
#define hb_XPATH_PREV_SIBLING 1625
#define hb_XPATH_NEXT_SIBLING 1626

/* Sequence numbers share one result with the compiler's error codes (50099 and
 * above), so the table never holds more nodes than this. */
#define hb_XPATH_MAX_NODES 50098

typedef struct {
  IntT type;                   /* hb_XPathNodeTypeT */
  F_ObjHandleT context;        /* element the node was entered with */
  F_ObjHandleT candidate;      /* a step's current candidate */
  IntT attributeIndex;         /* attribute of the candidate (-1 none) */
  F_ObjHandleT document;       /* document of the candidate */
  StringT expression;          /* SEQUENCE: the expression as given (the cache key) */
  IntT logic;                  /* how a step's predicates combine: 50 and, 51 or */
  StringT nodeTest;            /* a step's node test */
  IntT axis;                   /* a step's axis */
  StringT parameterName;       /* "$name" when the node test or literal was one */
  StringT value;               /* a literal's text; "true"/"false"; a number */
  F_ObjHandleT resultElement;  /* last result of a path; SEQUENCE: last match */
  IntT resultAttribute;        /* attribute index of that result (-1 none) */
  IntT fmProperty;             /* code of a path's fmprop step (-1 none) */
  F_ObjHandleT resultDocument; /* document of that result */
  StringT firstOperandText;
  StringT secondOperandText;
  IntT op;                 /* PREDICATE: comparison token, 0 for "=" */
  IntT firstOperandSource; /* element id (above 200), 103, or 0 (its text) */
  IntT secondOperandSource;
  IntT firstOperandAttribute; /* attribute index of the operand (-1: the text) */
  IntT secondOperandAttribute;
  IntT firstOperandFmProperty; /* FM property code of the operand (-1 none) */
  IntT secondOperandFmProperty;
  F_ObjHandleT firstOperandDocument; /* document of an element operand */
  F_ObjHandleT secondOperandDocument;
  IntT spare;      /* 1 from creation; not read */
  IntT firstVisit; /* a step: 1 until evaluated once since its restart */
  IntT firstChild;
  IntT lastChild;
  IntT prevSibling;
  IntT nextSibling;
  IntT parent;
  F_UIntsT matchedElements; /* SEQUENCE: returned in this iteration (hb_XPathPushMatch) */
  F_UIntsT matchedAttributes;
  F_UIntsT matchedDocuments;
  IntT candidateCount;
  IntT predicateOpen; /* compiler only */
  IntT number;        /* position(), last(): the count of its last evaluation, its value */
  /* The literal, position(), last() or function node whose value an operand
   * holds, read in place (0: the operand's text) */
  IntT firstOperandNode;
  IntT secondOperandNode;
} hb_XPathNodeT;

extern hb_XPathNodeT *hb_gXPathNodes;
extern IntT hb_gXPathNodeCapacity;
extern IntT hb_gXPathNodeCount;
extern IntT hb_gXPathTableAllocated;
extern IntT hb_gXPathCacheLimit;

void hb_XPathResetTable(void);
IntT hb_XPathGrowNodes(IntT n);
void hb_XPathFreeNodes(void);
IntT hb_XPathAddChild(IntT parent, IntT type, IntT where);
IntT hb_XPathAddSibling(IntT node, IntT type, IntT where);
IntT hb_XPathAddRoot(IntT type);
void hb_XPathDropNodesFrom(IntT first);
IntT hb_XPathWalkNext(IntT index);
hb_XPathSeqT hb_XPathFindCompiled(ConStringT expression);
IntT hb_XPathCountChildren(IntT index);
IntT hb_XPathSiblingIndex(IntT index);
IntT hb_XPathFindAncestorOfType(IntT index, IntT type, IntT includeSelf);
IntT hb_XPathFindPredicateOrTerm(IntT index, IntT includeSelf);
IntT hb_XPathGetHandlerNode(IntT index, IntT which);
IntT hb_XPathLastStep(hb_XPathSeqT sequence);
void hb_XPathTrimCache(void);
IntT hb_XPathPushMatch(F_UIntsT *list, UIntT value);

#endif /* HB_XPATH_NODES_H */
