/*
 * The XPath engine's settings and calls that stand beside the compiler: the
 * longest expression accepted and the console dump of a compiled tree. The
 * rest of the engine's face (initialisation, iteration, parameters) joins here
 * with the navigator.
 */
#ifndef HB_XPATH_ENGINE_H
#define HB_XPATH_ENGINE_H

#include <fdk/fdk.h>

#include "hb_xpath_nodes.h"

/* The default of the longest expression accepted, in bytes. */
#define hb_XPATH_DEFAULT_MAX_EXPR_LENGTH 255

/* The longest expression pre-validation accepts, in bytes (literals counted
 * as written). */
extern IntT hb_gXPathMaxExprLength;

IntT hb_XPathSetMaxExprLength(IntT length);
void hb_XPathDumpTree(ConStringT expression, hb_XPathSeqT sequence);

#endif /* HB_XPATH_ENGINE_H */
