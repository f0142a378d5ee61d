/*
 * The FrameMaker property names of the fmprop:: axis and their codes. The step
 * routines that read the properties belong to the navigator, not here.
 */
#include "hb_xpath_axes.h"

#include "hb_strings.h"

/*
 * Return the code (1 to 11) of a FrameMaker property name, compared without
 * regard to case, or -1 for any other name (NULL too). This routine cannot fail.
 */
IntT hb_XPathFmPropCode(ConStringT name) {
  static const char *const kNames[] = {"ImportObFile", "PgfTag",      "TblTag",      "FChangeBar",
                                       "XRefName",     "XRefSrcText", "XRefSrcFile", "MTypeName",
                                       "MText",        "PageNumInt",  "PageNumStr"};
  if (!name) return hb_XPATH_FMPROP_NONE;
  for (IntT i = 0; i < static_cast<IntT>(sizeof kNames / sizeof kNames[0]); ++i)
    if (hb_StrIEqual(name, kNames[i])) return i + 1;
  return hb_XPATH_FMPROP_NONE;
}
