/*
 * The XPath compiler: turns an expression into a tree of nodes in the node
 * table (hb_xpath_nodes.h) and names it by its sequence number, or finds the
 * tree compiled earlier from the same text. A failed compilation leaves the
 * table as it found it.
 */
#ifndef HB_XPATH_COMPILE_H
#define HB_XPATH_COMPILE_H

#include <fdk/fdk.h>

#include "hb_xpath_nodes.h"

/* The byte length of the token the compiler read last. */
extern IntT hb_gXPathTokenLength;

hb_XPathSeqT hb_XPathCompile(ConStringT expression, IntT report);
IntT hb_XPathExtractPredicate(ConStringT text, StringT *body);

#endif /* HB_XPATH_COMPILE_H */
