// The XPath tokenizer, its readers, the name scans of pre-validation, the
// predicate cut, the FM property names and the error messages.
#include <string>

#include "hb_strings.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_tokens.h"
#include "xpath_fixture.h"

namespace {

using XPathTokens = XPathTest;

TEST_F(XPathTokens, TokenAtTheStartOfTheText) {
  struct {
    const char *text;
    IntT previous;
    IntT token;
    const char *name;
  } cases[] = {
      // "and " and "or " are words after a step, names at the start, after "/",
      // "[", "@", an axis, "contains(" or "not(" (but not after fmprop::).
      {"and b", hb_XPATH_TOK_NAME, hb_XPATH_TOK_AND, ""},
      {"OR b", hb_XPATH_TOK_RIGHT_BRACKET, hb_XPATH_TOK_OR, ""},
      {"and b", hb_XPATH_TOK_START, hb_XPATH_TOK_NAME, "and"},
      {"and b", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_NAME, "and"},
      {"or b", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_NAME, "or"},
      {"and = \"x\"]", hb_XPATH_TOK_AT, hb_XPATH_TOK_NAME, "and"},
      {"and b", hb_XPATH_TOK_CHILD, hb_XPATH_TOK_NAME, "and"},
      {"and b", hb_XPATH_TOK_NOT, hb_XPATH_TOK_NAME, "and"},
      {"and b", hb_XPATH_TOK_FMPROP, hb_XPATH_TOK_AND, ""},
      {"and b", hb_XPATH_TOK_CONTAINS_CI, hb_XPATH_TOK_AND, ""},
      {"andy", hb_XPATH_TOK_NAME, hb_XPATH_TOK_NAME, "andy"},
      // Fixed texts, some in any case.
      {"contains-ci(a", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_CONTAINS_CI, ""},
      {"NODE()", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_NODE, ""},
      {"Descendant-Or-Self::x", hb_XPATH_TOK_START, hb_XPATH_TOK_DESCENDANT_OR_SELF, ""},
      {"..", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_PARENT_STEP, ""},
      {"==", hb_XPATH_TOK_NAME, hb_XPATH_TOK_EQ, ""},
      {"<=1", hb_XPATH_TOK_NAME, hb_XPATH_TOK_LE, ""},
      {"!=1", hb_XPATH_TOK_NAME, hb_XPATH_TOK_NE, ""},
      // Literals: no escape, and after fmfile:: a quoted path is one name.
      {"'it''s'", hb_XPATH_TOK_EQ, hb_XPATH_TOK_LITERAL, "it"},
      {"\"a'b\"]", hb_XPATH_TOK_EQ, hb_XPATH_TOK_LITERAL, "a'b"},
      {"''", hb_XPATH_TOK_EQ, hb_XPATH_TOK_LITERAL, ""},
      {"'C:/My Docs/a.fm'/x", hb_XPATH_TOK_FMFILE, hb_XPATH_TOK_NAME, "\"C:/My Docs/a.fm\""},
      {"'abc", hb_XPATH_TOK_EQ, hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL, "abc"},
      // Names end at their delimiters only; integers and parameter values.
      {"a.b-c:d(e)", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_NAME, "a.b-c:d(e"},
      {"Body[2]", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_NAME, "Body"},
      {"12]", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_VALUE, "12"},
      {"$p = x]", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_VALUE, "$p"},
      {"$p ]", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_NAME, "$p"},
      {"$p", hb_XPATH_TOK_LEFT_BRACKET, hb_XPATH_TOK_NAME, "$p"},
      {"$p]", hb_XPATH_TOK_EQ, hb_XPATH_TOK_VALUE, "$p"},
      {"$p/x", hb_XPATH_TOK_SLASH, hb_XPATH_TOK_NAME, "$p"},
      {"$p)", hb_XPATH_TOK_NOT, hb_XPATH_TOK_NAME, "$p"},
      {"!x", hb_XPATH_TOK_NAME, hb_XPATH_ERR_MISSING_NODE_TEST, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    StringT name = hb_StrNew("old");
    EXPECT_EQ(hb_XPathNextToken(c.text, c.previous, &name), c.token);
    EXPECT_STREQ(name, c.name);
    hb_StrFree(&name);
  }
}

TEST_F(XPathTokens, NameScansOfPreValidation) {
  struct {
    const char *text;
    IntT unknownAxis;
    IntT unknownFunction;  // one more than the name's index
  } cases[] = {
      {"/a/child::b[position() = last()]", -1, -1},
      {"bad::a/worse::b", 7, -1},  // the one nearest the end
      {"a/Child::b", 2, -1},       // axis names are case-sensitive here
      {"a/::b", 2, -1},
      {"a[foo(b)]", -1, 3},
      {"a[x:contains(b, 'c')]", -1, -1},  // ":" may stand before a function
      {"a[xcontains(b, 'c')]", -1, 3},
      {"a[contains(b) and last( )]", -1, 19},
      {"a[node() or not()]", -1, 13},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hb_XPathFindUnknownAxis(c.text), c.unknownAxis);
    EXPECT_EQ(hb_XPathFindUnknownFunction(c.text), c.unknownFunction);
  }
  // The earlier form compares the names without the delimiter rule.
  EXPECT_EQ(hb_XPathScanFunctionNames("a[contains("), 11);
  EXPECT_EQ(hb_XPathScanFunctionNames("a[foo(b)]"), 3);
  EXPECT_EQ(hb_XPathScanFunctionNames("a[last()]"), -1);
}

TEST_F(XPathTokens, PreValidationLengthLimit) {
  EXPECT_EQ(hb_XPathSetMaxExprLength(10), 10);
  EXPECT_EQ(hb_XPathPreValidate("abcdefghij", 1), 0);
  EXPECT_EQ(hb_XPathPreValidate("abcdefghi'", 1), 0);  // literals count as written
  EXPECT_EQ(hb_XPathPreValidate("a\\cdefghijk", 1), hb_XPATH_ERR_TOO_DAMNED_LONG);
  EXPECT_EQ(hb_gXPathReportedColumn, 10);
  EXPECT_EQ(hb_XPathPreValidate("a[@b='\\[']", 0), 0);  // nothing in a literal counts
  EXPECT_EQ(hb_gXPathReportCount, 1);
}

TEST_F(XPathTokens, PredicateBody) {
  struct {
    const char *text;
    IntT result;
    const char *body;
  } cases[] = {
      {"[a[b]]/c", 0, "a[b]"},
      {"[@a=']']/c", 0, "@a=']'"},
      {"[@a=\"[\"]", 0, "@a=\"[\""},
      {"[a", hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP, ""},
      {"a]", hb_XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE, "Error!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    StringT body = nullptr;
    EXPECT_EQ(hb_XPathExtractPredicate(c.text, &body), c.result);
    EXPECT_STREQ(body, c.body);
    hb_StrFree(&body);
  }
}

TEST_F(XPathTokens, FmPropertyNamesAndMessages) {
  EXPECT_EQ(hb_XPathFmPropCode("ImportObFile"), 1);
  EXPECT_EQ(hb_XPathFmPropCode("pgftag"), 2);
  EXPECT_EQ(hb_XPathFmPropCode("PAGENUMSTR"), 11);
  EXPECT_EQ(hb_XPathFmPropCode("PgfTags"), -1);
  EXPECT_EQ(hb_XPathFmPropCode(""), -1);
  EXPECT_EQ(hb_XPathFmPropCode(nullptr), -1);

  StringT message = hb_XPathErrorMessage(hb_XPATH_ERR_UNKNOWN_AXIS);
  EXPECT_STREQ(
      message,
      "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User "
      "Guide and/or contact Harbrook for assistance. Message ID: XPATH_ERR_UNKNOWN_AXIS");
  hb_StrFree(&message);
  message = hb_XPathErrorMessage(50173);  // a code without a row has no message
  EXPECT_STREQ(message, "");
  hb_StrFree(&message);
  EXPECT_STREQ(hb_XPathErrorId(hb_XPATH_ERR_PREDICATE_TOO_DEEP), "XPATH_ERR_PREDICATE_TOO_DEEP");
}

}  // namespace
