/*
 * Library routines that need the XPath engine: the structure applications
 * listed in FrameMaker's structapps.fm documents, and a simple arithmetic
 * expression whose terms may be the engine's "$name" parameters. They live
 * beside the engine because the common library cannot reach it.
 */
#ifndef HB_XPATH_LIBRARY_H
#define HB_XPATH_LIBRARY_H

#include <fdk/fdk.h>

/* Which structapps.fm documents hb_ListStructureApplications reads. */
#define hb_STRUCTAPPS_GLOBAL 1   /* the host's own, in its Structure folder */
#define hb_STRUCTAPPS_PER_USER 2 /* the user's, beside the maker's per-user folder */
#define hb_STRUCTAPPS_BOTH 3     /* the global one, then the per-user one */

/* Which applications hb_ListStructureApplications lists (any other value: both). */
#define hb_STRUCTAPPS_XML 1
#define hb_STRUCTAPPS_SGML 2

/* ---- Structure applications */
F_StringsT hb_ListStructureApplications(IntT which, IntT kind, ConStringT doctype, IntT onlyDoctype,
                                        IntT doctypeFirst, IntT sorted);

/* ---- Simple expressions */
IntT hb_EvalSimpleExpression(ConStringT text, IntT withParameters);

#endif /* HB_XPATH_LIBRARY_H */
