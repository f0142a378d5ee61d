/*
 * The XPath engine's predicates, functions and comparisons: copying an
 * operand's result into its parent, turning operands into value lists
 * (element text, attribute values, FrameMaker property values), the verdict a
 * PREDICATE or function node returns to the navigator, the comparison of two
 * value lists, not(), position() and last().
 */
#ifndef HB_XPATH_PREDICATES_H
#define HB_XPATH_PREDICATES_H

#include <fdk/fdk.h>

#include "hb_xpath_nodes.h"

/* What a PREDICATE or function node tells the navigator after an operand. */
typedef enum {
  hb_XPATH_VERDICT_FALSE = 1,        /* the test is false */
  hb_XPATH_VERDICT_TRUE = 2,         /* the test is true */
  hb_XPATH_VERDICT_NEXT_FIRST = 3,   /* get the next value of the first operand */
  hb_XPATH_VERDICT_START_SECOND = 4, /* evaluate the second operand from its start */
  hb_XPATH_VERDICT_NEXT_SECOND = 5,  /* get the next value of the second operand */
  hb_XPATH_VERDICT_FAILED = 50173    /* more than two operands */
} hb_XPathVerdictT;

/* ---- Values */
IntT hb_XPathIntegerOf(ConStringT text, IntT *value);
void hb_XPathSetText(StringT *var, ConStringT text);

/* ---- Operands */
void hb_XPathCopyOperand(IntT node, IntT child);
void hb_XPathOperandValues(IntT node, IntT second, F_StringsT *values);
void hb_XPathFmPropValue(F_ObjHandleT doc, F_ObjHandleT element, IntT code, F_StringsT *values);

/* ---- Verdicts and comparisons */
IntT hb_XPathEvalPredicate(F_ObjHandleT doc, IntT node, IntT child);
IntT hb_XPathEvalNot(IntT node);
IntT hb_XPathCompareValueLists(const F_StringsT *first, const F_StringsT *second, IntT op, IntT integersOff,
                               IntT caseSensitive);
IntT hb_XPathCompareInts(IntT a, IntT b, IntT op);

/* ---- position() and last() */
IntT hb_XPathPosition(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT context, IntT axis,
                      ConStringT nodeTest);
IntT hb_XPathLast(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT context, IntT axis,
                  ConStringT nodeTest);
IntT hb_XPathStepPosition(IntT step, IntT last);
void hb_XPathForgetCounts(IntT step);

#endif /* HB_XPATH_PREDICATES_H */
