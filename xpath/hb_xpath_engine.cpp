/*
 * The XPath engine's settings beside the compiler and the console dump of a
 * compiled tree (see hb_xpath_engine.h). The dump reads the node table and
 * changes nothing in it.
 */
#include "hb_xpath_engine.h"

#include <string>

#include "hb_elements.h"
#include "hb_strings.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_tokens.h"

IntT hb_gXPathMaxExprLength = hb_XPATH_DEFAULT_MAX_EXPR_LENGTH;

namespace {

/* The axis lines of the dump, by axis code 1 to 22. */
constexpr const char *kAxisNames[] = {"root",
                                      "self",
                                      "child",
                                      "descendant",
                                      "parent",
                                      "ancestor",
                                      "ancestor-or-self",
                                      "descendant-or-self",
                                      "preceding",
                                      "preceding-sibling",
                                      "following",
                                      "following-sibling",
                                      "attribute",
                                      "FM property",
                                      "FM book",
                                      "FM book component",
                                      "FM book chapter",
                                      "FM file",
                                      "any flow",
                                      "body page flow",
                                      "master page flow",
                                      "reference page flow"};

/* Return the type line's name of a function node, or nullptr for another type. */
const char *functionName(IntT type) {
  switch (type) {
    case hb_XPATH_FN_CONTAINS:
      return "contains()";
    case hb_XPATH_FN_CONTAINS_CI:
      return "contains-ci()";
    case hb_XPATH_FN_STARTS_WITH:
      return "starts-with()";
    case hb_XPATH_FN_STARTS_WITH_CI:
      return "starts-with-ci()";
    case hb_XPATH_FN_POSITION:
      return "position()";
    case hb_XPATH_FN_LAST:
      return "last()";
    case hb_XPATH_FN_NOT:
      return "not()";
    default:
      return nullptr;
  }
}

/* Return the operator line's text of a PREDICATE's operator ("=" when none). */
const char *operatorText(IntT op) {
  switch (op) {
    case hb_XPATH_TOK_NE:
      return "!=";
    case hb_XPATH_TOK_GT:
      return ">";
    case hb_XPATH_TOK_LT:
      return "<";
    case hb_XPATH_TOK_GE:
      return ">=";
    case hb_XPATH_TOK_LE:
      return "<=";
    default:
      return "=";
  }
}

/* Print one node's block: `first` before its first line, `rest` before the others. */
void dumpNode(IntT index, const std::string &first, const std::string &rest) {
  const hb_XPathNodeT &n = hb_gXPathNodes[index];
  const char *fn = functionName(n.type);
  const char *r = rest.c_str();
  auto parameterLine = [&] {
    if (!hb_StrIsEmpty(n.parameterName)) F_Printf(nullptr, "%s(*Parameter detected*)\n", r);
  };
  switch (n.type) {
    case hb_XPATH_SEQUENCE:
      F_Printf(nullptr, "%sType: SEQUENCE (%d)\n", first.c_str(), index);
      break;
    case hb_XPATH_NODE_HANDLERS:
      F_Printf(nullptr, "%sType: NODE HANDLERS (%d)\n", first.c_str(), index);
      if (n.fmProperty >= 0) F_Printf(nullptr, "%sFM prop flag (%d)\n", r, n.fmProperty);
      break;
    case hb_XPATH_NODE_HANDLER:
      F_Printf(nullptr, "%sType: NODE HANDLER (%d)\n", first.c_str(), index);
      if (n.axis >= hb_XPATH_AXIS_ROOT && n.axis <= hb_XPATH_AXIS_FLOW_REF)
        F_Printf(nullptr, "%sAxis: To %s\n", r, kAxisNames[n.axis - 1]);
      else
        F_Printf(nullptr, "%sAxis: Unknown (%d)\n", r, n.axis);
      F_Printf(nullptr, "%sNode test: %s\n", r, n.nodeTest ? n.nodeTest : "");
      parameterLine();
      if (n.logic == hb_XPATH_TOK_AND) F_Printf(nullptr, "%sPredicate logic:  AND\n", r);
      if (n.logic == hb_XPATH_TOK_OR) F_Printf(nullptr, "%sPredicate logic:  OR\n", r);
      break;
    case hb_XPATH_PREDICATE:
      F_Printf(nullptr, "%sType: PREDICATE (%d)\n", first.c_str(), index);
      F_Printf(nullptr, "%sTest operator:  %s\n", r, operatorText(n.op));
      break;
    case hb_XPATH_TERM:
      F_Printf(nullptr, "%sType: TERM (%d)\n", first.c_str(), index);
      break;
    case hb_XPATH_LITERAL_INTEGER:
    case hb_XPATH_LITERAL_STRING:
      F_Printf(nullptr, "%sType: LITERAL %s (%d)\n", first.c_str(),
               n.type == hb_XPATH_LITERAL_INTEGER ? "INTEGER" : "STRING", index);
      if (hb_StrIsEmpty(n.value))
        F_Printf(nullptr, "%sReturn value: {empty string}", r);  // no line end: the next node runs on
      else
        F_Printf(nullptr, "%sReturn value: %s\n", r, n.value);
      parameterLine();
      break;
    default:
      if (fn)
        F_Printf(nullptr, "%sType: %s (%d)\n", first.c_str(), fn, index);
      else
        F_Printf(nullptr, "%sTYPE ERROR!\n", first.c_str());
      break;
  }
}

}  // namespace

/*
 * Set the longest expression accepted, in bytes, and return it. The value is
 * stored as given; pre-validation refuses every expression longer than it.
 */
IntT hb_XPathSetMaxExprLength(IntT length) {
  hb_gXPathMaxExprLength = length;
  return length;
}

/*
 * Print a compiled tree on the FDK console: a heading with the expression and
 * the sequence number, then one block per node below the SEQUENCE in
 * pre-order, indented by its depth. A negative sequence means the one compiled
 * from the expression. Prints nothing for a number that names no compiled
 * expression.
 */
void hb_XPathDumpTree(ConStringT expression, hb_XPathSeqT sequence) {
  if (sequence < 0) sequence = hb_XPathFindCompiled(expression);
  if (sequence <= 0 || sequence >= hb_gXPathNodeCount || hb_gXPathNodes[sequence].type != hb_XPATH_SEQUENCE)
    return;
  ConStringT shown = hb_StrIsEmpty(expression) ? hb_gXPathNodes[sequence].expression : expression;
  F_Printf(nullptr, "\n\nParsed components for: %s,  Sequence number '%d'\n\n", shown ? shown : "", sequence);
  IntT savedStep = hb_gWalkStep;
  hb_gWalkStep = hb_WALK_DOWN;
  IntT depth = 1;
  for (IntT i = hb_gXPathNodes[sequence].firstChild; i > 0 && i != sequence; i = hb_XPathWalkNext(i)) {
    if (hb_gWalkStep == hb_WALK_UP) {
      --depth;  // back at a node already printed: its children are done
      continue;
    }
    if (hb_gWalkStep == hb_WALK_DOWN && i != hb_gXPathNodes[sequence].firstChild) ++depth;
    std::string indent;
    for (IntT d = 1; d < depth; ++d) indent += "|    ";
    dumpNode(i, indent + "|---", indent + "|    ");
  }
  hb_gWalkStep = savedStep;
}
