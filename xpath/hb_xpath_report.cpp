/*
 * The XPath engine's error messages and its error report. Each error code has a
 * message id ("XPATH_ERR_" and a suffix); the message is what the message
 * lookup gives for that id. The report document is a later addition: for now a
 * report records the code and the column, and writes nothing.
 */
#include "hb_xpath_report.h"

#include <string>

#include "hb_strings.h"

IntT hb_gXPathReportedCode = 0;
IntT hb_gXPathReportedColumn = 0;
IntT hb_gXPathReportCount = 0;

namespace {

/* What the message lookup answers for every id while the plug-in installs no
 * message table: this text followed by the id. */
constexpr const char *kMessagingError =
    "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User "
    "Guide and/or contact Harbrook for assistance. Message ID: ";

struct ErrorRow {
  IntT code;
  const char *id;
};

/* One row per error code; a code without a row has no message. */
constexpr ErrorRow kErrors[] = {
    {hb_XPATH_ERR_BAD_ARG_AFTER_SLASH, "XPATH_ERR_BAD_ARG_AFTER_SLASH"},
    {hb_XPATH_ERR_EMPTY_PREDICATE, "XPATH_ERR_EMPTY_PREDICATE"},
    {hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP, "XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP"},
    {hb_XPATH_ERR_UNKNOWN_FUNCTION, "XPATH_ERR_UNKNOWN_FUNCTION"},
    {hb_XPATH_ERR_UNKNOWN_FM_PROP, "XPATH_ERR_UNKNOWN_FM_PROP"},
    {hb_XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE, "XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE"},
    {hb_XPATH_ERR_MIXED_AND_AND_OR, "XPATH_ERR_MIXED_AND_AND_OR"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_AXIS, "XPATH_ERR_BAD_ARG_AFTER_AXIS"},
    {hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS, "XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS"},
    {hb_XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS, "XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS"},
    {hb_XPATH_ERR_MISPLACED_PERIOD, "XPATH_ERR_MISPLACED_PERIOD"},
    {hb_XPATH_ERR_COLON_IN_ELEMENT_NAME, "XPATH_ERR_COLON_IN_ELEMENT_NAME"},
    {hb_XPATH_ERR_PERCENT_IN_ELEMENT_NAME, "XPATH_ERR_PERCENT_IN_ELEMENT_NAME"},
    {hb_XPATH_ERR_ILLEGAL_BACKSLASH, "XPATH_ERR_ILLEGAL_BACKSLASH"},
    {hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL, "XPATH_ERR_UNTERMINATED_STRING_LITERAL"},
    {hb_XPATH_ERR_MISSING_NODE_TEST, "XPATH_ERR_MISSING_NODE_TEST"},
    {hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, "XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM"},
    {hb_XPATH_ERR_TOO_DAMNED_LONG, "XPATH_ERR_TOO_DAMNED_LONG"},
    {hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION, "XPATH_ERR_SINGLE_SLASH_EXPRESSION"},
    {hb_XPATH_ERR_UNKNOWN_AXIS, "XPATH_ERR_UNKNOWN_AXIS"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, "XPATH_ERR_BAD_ARG_AFTER_NODE_NAME"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START, "XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END, "XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_OPERATOR, "XPATH_ERR_BAD_ARG_AFTER_OPERATOR"},
    {hb_XPATH_ERR_MISPLACED_LITERAL, "XPATH_ERR_MISPLACED_LITERAL"},
    {hb_XPATH_ERR_MULTIPLE_OPERATORS, "XPATH_ERR_MULTIPLE_OPERATORS"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_LITERAL, "XPATH_ERR_BAD_ARG_AFTER_LITERAL"},
    {hb_XPATH_ERR_MISPLACED_FUNCTION, "XPATH_ERR_MISPLACED_FUNCTION"},
    {hb_XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS, "XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS"},
    {hb_XPATH_ERR_MISPLACED_COMMA, "XPATH_ERR_MISPLACED_COMMA"},
    {hb_XPATH_ERR_MISPLACED_RIGHT_PAREN, "XPATH_ERR_MISPLACED_RIGHT_PAREN"},
    {hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, "XPATH_ERR_BAD_PARENTHETICAL_PHRASE"},
    {hb_XPATH_ERR_TOO_MANY_SLASHES, "XPATH_ERR_TOO_MANY_SLASHES"},
    {hb_XPATH_ERR_OPERATOR_IN_FUNC_TERM, "XPATH_ERR_OPERATOR_IN_FUNC_TERM"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_FUNCTION, "XPATH_ERR_BAD_ARG_AFTER_FUNCTION"},
    {hb_XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS, "XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS"},
    {hb_XPATH_ERR_BAD_LEFT_PARENTHESIS, "XPATH_ERR_BAD_LEFT_PARENTHESIS"},
    {hb_XPATH_ERR_COULD_NOT_PARSE_PARAM_EVAL, "XPATH_ERR_COULD_NOT_PARSE_PARAM_EVAL"},
    {hb_XPATH_ERR_NO_INITIAL_SLASH, "XPATH_ERR_NO_INITIAL_SLASH"},
    {hb_XPATH_ERR_PREDICATE_TOO_DEEP, "XPATH_ERR_PREDICATE_TOO_DEEP"},
    {hb_XPATH_ERR_NODE_TABLE_FULL, "XPATH_ERR_NODE_TABLE_FULL"},
    {hb_XPATH_ERR_MISPLACED_LOGICAL_OPERATOR, "XPATH_ERR_MISPLACED_LOGICAL_OPERATOR"},
    {hb_XPATH_ERR_MISPLACED_OPERATOR, "XPATH_ERR_MISPLACED_OPERATOR"},
};

}  // namespace

/* ---------------------------------------------------------------- messages */

/*
 * Return the message id of an error code ("XPATH_ERR_" and its suffix), or ""
 * for a code without one. The text is static: the caller neither changes nor
 * releases it. This routine cannot fail.
 */
ConStringT hb_XPathErrorId(IntT code) {
  for (const ErrorRow &row : kErrors)
    if (row.code == code) return row.id;
  return "";
}

/*
 * Return the message of an error code as a new string: what the message lookup
 * gives for its id, or "" for a code without an id. The caller releases it with
 * hb_StrFree.
 */
StringT hb_XPathErrorMessage(IntT code) {
  ConStringT id = hb_XPathErrorId(code);
  if (!*id) return hb_StrNew("");
  return hb_StrNew((std::string(kMessagingError) + id).c_str());
}

/* ---------------------------------------------------------------- reporting */

/*
 * Report an error of the expression (as compiled: quotes straightened) at a
 * byte column. Until the error-report document exists this records the code
 * and the column and counts the report; it cannot fail.
 */
void hb_XPathReportError(ConStringT expression, IntT column, IntT code) {
  hb_gXPathReportedCode = code;
  hb_gXPathReportedColumn = column;
  ++hb_gXPathReportCount;
}
