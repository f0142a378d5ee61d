/*
 * The XPath engine's error codes, their message ids and texts, and the error
 * report: the routine through which pre-validation and the compiler report an
 * error with its column, which records the last code and column and appends an
 * entry to the report document (an open document made from the template in the
 * plug-in's folder).
 */
#ifndef HB_XPATH_REPORT_H
#define HB_XPATH_REPORT_H

#include <fdk/fdk.h>

/* Error codes of pre-validation and the compiler. Every code is 50099 or above,
 * so a result tells an error from a sequence number. */
typedef enum {
  hb_XPATH_ERR_FIRST = 50099,                               /* results from here on are errors */
  hb_XPATH_ERR_BAD_ARG_AFTER_SLASH = 50105,                 /* "/" followed by what cannot follow it */
  hb_XPATH_ERR_EMPTY_PREDICATE = 50109,                     /* "[]", or a predicate of blanks */
  hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP = 50115,          /* "[" and "]" do not pair */
  hb_XPATH_ERR_UNKNOWN_FUNCTION = 50122,                    /* an unknown or misused function name */
  hb_XPATH_ERR_UNKNOWN_FM_PROP = 50123,                     /* fmprop:: with an unknown property */
  hb_XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE = 50126, /* a predicate without its "[" */
  hb_XPATH_ERR_MIXED_AND_AND_OR = 50128,                    /* "and" and "or" on one step */
  hb_XPATH_ERR_BAD_ARG_AFTER_AXIS = 50129,                  /* an axis, "//" or "@" followed badly */
  hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS = 50130,       /* a step after an attribute step */
  hb_XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS = 50131,         /* a step after an fmprop step */
  hb_XPATH_ERR_MISPLACED_PERIOD = 50132,                    /* "." or ".." where the axis forbids it */
  hb_XPATH_ERR_COLON_IN_ELEMENT_NAME = 50134,               /* kept for the message table; not raised */
  hb_XPATH_ERR_PERCENT_IN_ELEMENT_NAME = 50135,             /* kept for the message table; not raised */
  hb_XPATH_ERR_ILLEGAL_BACKSLASH = 50137,                   /* a backslash outside a literal */
  hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL = 50141,         /* a literal without its closing quote */
  hb_XPATH_ERR_MISSING_NODE_TEST = 50143,                   /* a step without a name or test */
  hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM =
      50150,                                    /* "and", "or" or a comparison without its second term */
  hb_XPATH_ERR_TOO_DAMNED_LONG = 50151,         /* longer than the maximum length */
  hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION = 50152, /* the expression is "/" */
  hb_XPATH_ERR_UNKNOWN_AXIS = 50156,            /* an unknown axis name before "::" */
  hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME = 50157, /* a node test followed badly */
  hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START = 50158, /* "[", "," or a function opener followed badly */
  hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END = 50159,   /* "]" followed badly */
  hb_XPATH_ERR_BAD_ARG_AFTER_OPERATOR = 50160,        /* a comparison operator followed badly */
  hb_XPATH_ERR_MISPLACED_LITERAL = 50161,             /* a literal outside a predicate or argument */
  hb_XPATH_ERR_MULTIPLE_OPERATORS = 50162,            /* two comparisons in one test */
  hb_XPATH_ERR_BAD_ARG_AFTER_LITERAL = 50163,         /* a literal followed badly */
  hb_XPATH_ERR_MISPLACED_FUNCTION = 50164,            /* a function outside a predicate or argument */
  hb_XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS = 50166,   /* a third function argument */
  hb_XPATH_ERR_MISPLACED_COMMA = 50167,               /* "," outside a function's arguments */
  hb_XPATH_ERR_MISPLACED_RIGHT_PAREN = 50168,         /* ")" that closes no function */
  hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE = 50169,      /* "(" and ")" do not pair */
  hb_XPATH_ERR_TOO_MANY_SLASHES = 50170,              /* "///" */
  hb_XPATH_ERR_OPERATOR_IN_FUNC_TERM = 50171,         /* a comparison inside a function argument */
  hb_XPATH_ERR_BAD_ARG_AFTER_FUNCTION = 50172,        /* ")", position() or last() followed badly */
  hb_XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS = 50174,    /* not() with a second argument */
  hb_XPATH_ERR_BAD_LEFT_PARENTHESIS = 50175,          /* "(" that opens no function */
  hb_XPATH_ERR_COULD_NOT_PARSE_PARAM_EVAL = 50177,    /* kept for the message table; not raised */
  hb_XPATH_ERR_NO_INITIAL_SLASH = 50178,              /* kept for the message table; not raised */
  hb_XPATH_ERR_PREDICATE_TOO_DEEP = 50179,            /* predicates nested 20 deep */
  hb_XPATH_ERR_NODE_TABLE_FULL = 50180,               /* the node table cannot take the expression */
  hb_XPATH_ERR_MISPLACED_LOGICAL_OPERATOR = 50181,    /* "and" or "or" outside every predicate */
  hb_XPATH_ERR_MISPLACED_OPERATOR = 50182             /* a comparison with no test to belong to */
} hb_XPathErrorT;

/* The last error reported (its code and its byte column in the expression) and
 * the number of errors reported in this session. */
extern IntT hb_gXPathReportedCode;
extern IntT hb_gXPathReportedColumn;
extern IntT hb_gXPathReportCount;

/* ---- Messages */
ConStringT hb_XPathErrorId(IntT code);
StringT hb_XPathErrorMessage(IntT code);

/* ---- Reporting */
F_ObjHandleT hb_XPathOpenErrorReport(void);
void hb_XPathReportError(ConStringT expression, IntT column, IntT code);

#endif /* HB_XPATH_REPORT_H */
