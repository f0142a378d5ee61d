/*
 * The XPath engine's navigator: the next match of a compiled expression per
 * call, with all iteration state kept in the expression's nodes, and the reset
 * that puts a compiled tree back into its unevaluated state.
 */
#ifndef HB_XPATH_NAVIGATOR_H
#define HB_XPATH_NAVIGATOR_H

#include <fdk/fdk.h>

#include "hb_xpath_nodes.h"

/* Consecutive duplicates of one context that the navigator takes for an
 * endless loop. */
#define hb_XPATH_DUPLICATE_RUN_LIMIT 1000

F_ObjHandleT hb_FindNextNodeWithXpath(F_ObjHandleT doc, hb_XPathSeqT sequence, F_ObjHandleT context,
                                      F_ObjHandleT flow, F_ObjHandleT *outDoc, IntT *outAttributeIndex);
void hb_XPathResetNode(IntT index, IntT restoreParameters);
void hb_XPathResetTree(IntT index, IntT includeRoot, IntT restoreParameters);

#endif /* HB_XPATH_NAVIGATOR_H */
