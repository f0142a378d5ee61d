/*
 * The XPath engine's tokenizer and pre-validation. Pre-validation looks at the
 * whole expression once (length, brackets, parentheses, function and axis
 * names, stray characters); the tokenizer then classifies the text at the
 * compiler's position, one token at a time, given the token before it. Neither
 * builds anything: the compiler (hb_xpath_compile.h) does.
 */
#ifndef HB_XPATH_TOKENS_H
#define HB_XPATH_TOKENS_H

#include <fdk/fdk.h>

/* Token codes. The axes 2 to 22 carry the numbers of their hb_XPathAxisT. */
typedef enum {
  hb_XPATH_TOK_SELF = 2,               /* "self::" */
  hb_XPATH_TOK_CHILD = 3,              /* "child::" */
  hb_XPATH_TOK_DESCENDANT = 4,         /* "descendant::" */
  hb_XPATH_TOK_PARENT = 5,             /* "parent::" */
  hb_XPATH_TOK_ANCESTOR = 6,           /* "ancestor::" */
  hb_XPATH_TOK_ANCESTOR_OR_SELF = 7,   /* "ancestor-or-self::" */
  hb_XPATH_TOK_DESCENDANT_OR_SELF = 8, /* "descendant-or-self::" */
  hb_XPATH_TOK_PRECEDING = 9,          /* "preceding::" */
  hb_XPATH_TOK_PRECEDING_SIBLING = 10, /* "preceding-sibling::" */
  hb_XPATH_TOK_FOLLOWING = 11,         /* "following::" */
  hb_XPATH_TOK_FOLLOWING_SIBLING = 12, /* "following-sibling::" */
  hb_XPATH_TOK_ATTRIBUTE = 13,         /* "attribute::" */
  hb_XPATH_TOK_FMPROP = 14,            /* "fmprop::" */
  hb_XPATH_TOK_FMBOOK = 15,            /* "fmbook::" */
  hb_XPATH_TOK_FMCOMP = 16,            /* "fmcomp::" */
  hb_XPATH_TOK_FMCHAP = 17,            /* "fmchap::" */
  hb_XPATH_TOK_FMFILE = 18,            /* "fmfile::" */
  hb_XPATH_TOK_FLOW_ANY = 19,          /* "flow-any::" */
  hb_XPATH_TOK_FLOW_BODY = 20,         /* "flow-body::" */
  hb_XPATH_TOK_FLOW_MASTER = 21,       /* "flow-master::" */
  hb_XPATH_TOK_FLOW_REF = 22,          /* "flow-ref::" */
  hb_XPATH_TOK_NAME = 30,              /* an element name, a file or a parameter as a step */
  hb_XPATH_TOK_STAR = 31,              /* "*" */
  hb_XPATH_TOK_BLANK = 32,             /* one " " */
  hb_XPATH_TOK_PARENT_STEP = 33,       /* ".." */
  hb_XPATH_TOK_SELF_STEP = 34,         /* "." */
  hb_XPATH_TOK_RIGHT_PAREN = 35,       /* ")" */
  hb_XPATH_TOK_LEFT_PAREN = 36,        /* "(" that opens no function */
  hb_XPATH_TOK_COMMA = 37,             /* "," */
  hb_XPATH_TOK_AND = 50,               /* "and " */
  hb_XPATH_TOK_OR = 51,                /* "or " */
  hb_XPATH_TOK_SLASH = 60,             /* "/" */
  hb_XPATH_TOK_DOUBLE_SLASH = 61,      /* "//" */
  hb_XPATH_TOK_START = 62,             /* the start of the expression; never read */
  hb_XPATH_TOK_LEFT_BRACKET = 63,      /* "[" */
  hb_XPATH_TOK_RIGHT_BRACKET = 64,     /* "]"; also the end of a predicate */
  hb_XPATH_TOK_AT = 65,                /* "@" */
  hb_XPATH_TOK_NODE = 66,              /* "node()" */
  hb_XPATH_TOK_TEXT = 67,              /* "text()" */
  hb_XPATH_TOK_LITERAL = 68,           /* a quoted literal */
  hb_XPATH_TOK_VALUE = 69,             /* an integer, or a parameter where a value is expected */
  hb_XPATH_TOK_EQ = 70,                /* "=" or "==" */
  hb_XPATH_TOK_NE = 71,                /* "!=" */
  hb_XPATH_TOK_GT = 72,                /* ">" */
  hb_XPATH_TOK_LT = 73,                /* "<" */
  hb_XPATH_TOK_GE = 74,                /* ">=" */
  hb_XPATH_TOK_LE = 75,                /* "<=" */
  hb_XPATH_TOK_POSITION = 90,          /* "position()" */
  hb_XPATH_TOK_LAST = 91,              /* "last()" */
  hb_XPATH_TOK_CONTAINS = 92,          /* "contains(" */
  hb_XPATH_TOK_CONTAINS_CI = 93,       /* "contains-ci(" */
  hb_XPATH_TOK_STARTS_WITH = 94,       /* "starts-with(" */
  hb_XPATH_TOK_STARTS_WITH_CI = 95,    /* "starts-with-ci(" */
  hb_XPATH_TOK_NOT = 96                /* "not(" */
} hb_XPathTokenT;

/* ---- Tokens */
IntT hb_XPathNextToken(ConStringT text, IntT previous, StringT *name);
IntT hb_XPathReadLiteralOrName(ConStringT text, StringT *out);
IntT hb_XPathReadStringLiteral(ConStringT text, StringT *out);
IntT hb_XPathReadName(ConStringT text, StringT *out);

/* ---- Pre-validation */
IntT hb_XPathPreValidate(ConStringT text, IntT report);
IntT hb_XPathFindUnknownAxis(ConStringT text);
IntT hb_XPathFindUnknownFunction(ConStringT text);
IntT hb_XPathScanFunctionNames(ConStringT text);

#endif /* HB_XPATH_TOKENS_H */
