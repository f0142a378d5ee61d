/*
 * The XPath engine's navigator: the next match of a compiled expression per
 * call, with all iteration state kept in the expression's nodes, and the reset
 * that puts a compiled tree back into its unevaluated state.
 */
#ifndef HB_XPATH_NAVIGATOR_H
#define HB_XPATH_NAVIGATOR_H

#include <fdk/fdk.h>

#include "hb_xpath_nodes.h"

/* Times in a row, within one call, that the last step may yield one and the
 * same returned candidate from one context before the navigator takes the walk
 * for stuck. */
#define hb_XPATH_DUPLICATE_RUN_LIMIT 1000

/* A step routine a test can put in front of every axis, to reach the
 * navigator's critical stops, which no correct step leads to: it gets the step
 * and its current candidate and answers the next candidate, or hb_XPATH_START
 * to let the step's own axis answer. NULL (the default) in every real run. */
typedef F_ObjHandleT (*hb_XPathStepOverrideT)(IntT step, F_ObjHandleT candidate);
extern hb_XPathStepOverrideT hb_gXPathStepOverride;

F_ObjHandleT hb_FindNextNodeWithXpath(F_ObjHandleT doc, hb_XPathSeqT sequence, F_ObjHandleT context,
                                      F_ObjHandleT flow, F_ObjHandleT *outDoc, IntT *outAttributeIndex);
void hb_XPathBeginPass(void);
void hb_XPathEndPass(void);
void hb_XPathResetNode(IntT index, IntT restoreParameters);
void hb_XPathResetTree(IntT index, IntT includeRoot, IntT restoreParameters);

#endif /* HB_XPATH_NAVIGATOR_H */
