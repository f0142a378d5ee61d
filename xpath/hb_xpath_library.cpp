/*
 * Library routines that need the XPath engine (see hb_xpath_library.h): the
 * names of the structure applications in structapps.fm, found with the engine's
 * own expressions, and simple left-to-right arithmetic over numbers and "$name"
 * parameters. Neither changes a document; the structapps.fm documents they open
 * stay open, as FrameMaker keeps them.
 */
#include "hb_xpath_library.h"

#include <cstdint>

#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"

/* The longest application name read from a structapps.fm document. */
#define APPLICATION_NAME_MAX 255

namespace {

/* The engine's limits while structapps.fm is read: a small cache, long
 * expressions and a match limit that a structapps.fm document never reaches. */
constexpr IntT kStructAppsCacheLimit = 100;
constexpr IntT kStructAppsMaxExprLength = 1000;
constexpr IntT kStructAppsMaxMatches = 1000;

/* The expression that finds the application names of a kind. */
ConStringT namesExpression(IntT kind) {
  if (kind == hb_STRUCTAPPS_XML) return "//XMLApplication/ApplicationName";
  if (kind == hb_STRUCTAPPS_SGML) return "//SGMLApplication/ApplicationName";
  return "//*[self::XMLApplication or self::SGMLApplication]/ApplicationName";
}

/* Add the text to the list unless the list holds it already (case-sensitive). */
void addOnce(F_StringsT *list, ConStringT text) {
  if (hb_StringsFind(list, text, 0, 1, 0) < 0) hb_StringsAppend(list, text);
}

/*
 * Add the application names of one structapps.fm document to `names`, and to
 * `withDoctype` those whose application lists `doctype` among its DOCTYPEs
 * (only when a doctype is given). A document of 0 adds nothing.
 */
void readApplications(F_ObjHandleT doc, IntT kind, ConStringT doctype, F_StringsT *names,
                      F_StringsT *withDoctype) {
  if (!doc) return;
  hb_XPathSeqT sequence = hb_XPathCompile(namesExpression(kind), 0);
  if (sequence <= 0 || sequence >= hb_XPATH_ERR_FIRST) return;
  hb_XPathResetSequence(sequence, 1);
  F_UIntsT matches = {0, nullptr};
  xpath_MatchAll(doc, 0, -1, sequence, 0, 0, &matches, nullptr, nullptr);
  for (UIntT i = 0; i < matches.len; ++i) {
    StringT name = hb_GetElementText(doc, matches.val[i], 1, APPLICATION_NAME_MAX, 0, 0);
    addOnce(names, name);
    if (!hb_StrIsEmpty(doctype)) {
      F_StringsT doctypes = {0, nullptr};
      hb_XPathGetValues(&doctypes, doc, matches.val[i], 0, "../DOCTYPE", 0);
      if (hb_StringsFind(&doctypes, doctype, 0, 1, 0) >= 0) addOnce(withDoctype, name);
      hb_StringsFree(&doctypes);
    }
    hb_StrFree(&name);
  }
  hb_UIntsFree(&matches);
}

/* Combine two values with a simple expression's operator, in 32-bit wrapping
 * arithmetic; division by 0 gives 0. */
IntT combine(IntT left, char op, IntT right) {
  const auto a = static_cast<uint32_t>(left), b = static_cast<uint32_t>(right);
  switch (op) {
    case '-':
      return static_cast<IntT>(a - b);
    case '*':
      return static_cast<IntT>(a * b);
    case '/':
      if (right == 0) return 0;
      if (right == -1) return static_cast<IntT>(0u - a);  // INT_MIN / -1 wraps instead of trapping
      return left / right;
    default:
      return static_cast<IntT>(a + b);
  }
}

}  // namespace

/* ---------------------------------------------------------------- structure applications */

/*
 * Return a new list of the structure-application names in the global (which 1),
 * the per-user (2) or both (3) structapps.fm documents, global first; a kind of
 * 1 lists XML applications, 2 SGML ones, any other value both. Each name once.
 * With a doctype, `onlyDoctype` keeps only the applications that name it among
 * their DOCTYPEs and `doctypeFirst` puts those first; `sorted` sorts without
 * regard to case (each group, with doctypeFirst). A document that is not open is
 * opened on screen; a missing one adds nothing. The engine's own limits are put
 * back afterwards. The caller releases the list with hb_StringsFree.
 */
F_StringsT hb_ListStructureApplications(IntT which, IntT kind, ConStringT doctype, IntT onlyDoctype,
                                        IntT doctypeFirst, IntT sorted) {
  // The plug-in set the engine's limits at start-up; read with its own, then put them back.
  const IntT cacheLimit = hb_gXPathCacheLimit, maxExprLength = hb_gXPathMaxExprLength,
             maxMatches = hb_gXPathMaxMatches;
  hb_XPathInit(kStructAppsCacheLimit, kStructAppsMaxExprLength, kStructAppsMaxMatches);

  F_StringsT names = {0, nullptr}, withDoctype = {0, nullptr};
  hb_StringsInit(&names, 0, 0);
  hb_StringsInit(&withDoctype, 0, 0);
  if (which == hb_STRUCTAPPS_GLOBAL || which == hb_STRUCTAPPS_BOTH)
    readApplications(hb_GetStructAppsDoc(hb_STRUCTAPPS_GLOBAL, 1, 0), kind, doctype, &names, &withDoctype);
  if (which == hb_STRUCTAPPS_PER_USER || which == hb_STRUCTAPPS_BOTH)
    readApplications(hb_GetStructAppsDoc(hb_STRUCTAPPS_PER_USER, 1, 0), kind, doctype, &names, &withDoctype);

  hb_gXPathCacheLimit = cacheLimit;
  hb_gXPathMaxExprLength = maxExprLength;
  hb_gXPathMaxMatches = maxMatches;

  if (sorted) {
    hb_StringsSort(&names, 0, 0);
    hb_StringsSort(&withDoctype, 0, 0);
  }
  if (!hb_StrIsEmpty(doctype) && (onlyDoctype || doctypeFirst)) {
    if (!onlyDoctype)
      for (UIntT i = 0; i < names.len; ++i) addOnce(&withDoctype, names.val[i]);
    hb_StringsFree(&names);
    return withDoctype;
  }
  hb_StringsFree(&withDoctype);
  return names;
}

/* ---------------------------------------------------------------- simple expressions */

/*
 * Return the value of a simple expression: numbers and the operators "+", "-",
 * "*" and "/" separated by blanks, applied from left to right without
 * precedence ("2 + 3 * 4" is 20); a number without an operator before it is
 * added ("2 3" is 5). With `withParameters` every term "$name" is first
 * replaced by that XPath parameter's value, so a value "*" is the operator. A
 * term is read as a whole number (an optional sign and digits, else 0);
 * division is integer division and division by 0 gives 0. Runs of blanks
 * separate like one blank. This routine cannot fail.
 */
IntT hb_EvalSimpleExpression(ConStringT text, IntT withParameters) {
  F_StringsT tokens = {0, nullptr};
  hb_StrSplitInto(text, " ", &tokens);
  hb_StringsTrim(&tokens);
  for (UIntT i = 0; withParameters && i < tokens.len; ++i) {
    if (!tokens.val[i] || tokens.val[i][0] != '$') continue;
    StringT value = hb_XPathGetParameter(tokens.val[i]);
    hb_StrFree(&tokens.val[i]);
    tokens.val[i] = value;
  }
  IntT result = 0;
  char op = '+';
  for (UIntT i = 0; i < tokens.len; ++i) {
    ConStringT token = tokens.val[i];
    if (!token || !token[0]) continue;  // an undefined parameter's sentinel still reads as 0
    if ((token[0] == '+' || token[0] == '-' || token[0] == '*' || token[0] == '/') && token[1] == '\0') {
      op = token[0];
      continue;
    }
    result = combine(result, op, F_StrAlphaToInt(token));
  }
  hb_StringsFree(&tokens);
  return result;
}
