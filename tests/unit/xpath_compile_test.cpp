// The XPath compiler: the trees it builds (read through the tree dump), the
// FrameMaker additions, the cache, the error of every reachable check with its
// column, and a table left as it was after any failure.
#include <string>
#include <vector>

#include "hb_strings.h"
#include "hb_xpath_tokens.h"
#include "xpath_fixture.h"

namespace {

using XPathCompile = XPathTest;

// `depth` predicates nested in one another: a[a[...[b]...]].
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "a[";
  return text + "b" + std::string(depth, ']');
}

TEST_F(XPathCompile, PathsAndPredicates) {
  EXPECT_EQ(dump("/*/Body[2]"), R"(|---Type: NODE HANDLERS (2)
|    |---Type: NODE HANDLER (3)
|    |    Axis: To root
|    |    Node test: node()
|    |---Type: NODE HANDLER (4)
|    |    Axis: To child
|    |    Node test: *
|    |---Type: NODE HANDLER (5)
|    |    Axis: To child
|    |    Node test: Body
|    |    |---Type: PREDICATE (6)
|    |    |    Test operator:  =
|    |    |    |---Type: LITERAL INTEGER (7)
|    |    |    |    Return value: 2
|    |    |    |---Type: position() (8)
)");
  EXPECT_EQ(dump("//tgroup"), R"(|---Type: NODE HANDLERS (10)
|    |---Type: NODE HANDLER (11)
|    |    Axis: To root
|    |    Node test: node()
|    |---Type: NODE HANDLER (12)
|    |    Axis: To descendant-or-self
|    |    Node test: tgroup
)");
  // Without a leading slash the path starts at the context element.
  EXPECT_EQ(dump("descendant-or-self::tgroup"), R"(|---Type: NODE HANDLERS (14)
|    |---Type: NODE HANDLER (15)
|    |    Axis: To descendant-or-self
|    |    Node test: tgroup
)");
  // A lone function is compared with "true", a lone integer with position().
  EXPECT_EQ(dump("/topic[contains(title, 'Commands')]/topic[1]/title"), R"(|---Type: NODE HANDLERS (17)
|    |---Type: NODE HANDLER (18)
|    |    Axis: To root
|    |    Node test: node()
|    |---Type: NODE HANDLER (19)
|    |    Axis: To child
|    |    Node test: topic
|    |    |---Type: PREDICATE (20)
|    |    |    Test operator:  =
|    |    |    |---Type: contains() (21)
|    |    |    |    |---Type: TERM (22)
|    |    |    |    |    |---Type: NODE HANDLERS (23)
|    |    |    |    |    |    |---Type: NODE HANDLER (24)
|    |    |    |    |    |    |    Axis: To child
|    |    |    |    |    |    |    Node test: title
|    |    |    |    |---Type: TERM (25)
|    |    |    |    |    |---Type: LITERAL STRING (26)
|    |    |    |    |    |    Return value: Commands
|    |    |    |---Type: LITERAL STRING (31)
|    |    |    |    Return value: true
|    |---Type: NODE HANDLER (27)
|    |    Axis: To child
|    |    Node test: topic
|    |    |---Type: PREDICATE (28)
|    |    |    Test operator:  =
|    |    |    |---Type: LITERAL INTEGER (29)
|    |    |    |    Return value: 1
|    |    |    |---Type: position() (32)
|    |---Type: NODE HANDLER (30)
|    |    Axis: To child
|    |    Node test: title
)");
}

// The dump names every function node by its function and shows the
// operators > and <.
TEST_F(XPathCompile, DumpNamesEveryFunctionAndOperator) {
  const struct {
    const char *expression, *line;
  } cases[] = {
      {"a[contains-ci(b, 'x')]", "|---Type: contains-ci() ("},
      {"a[starts-with(b, 'x')]", "|---Type: starts-with() ("},
      {"a[starts-with-ci(b, 'x')]", "|---Type: starts-with-ci() ("},
      {"a[not(b)]", "|---Type: not() ("},
      {"a[b > 1]", "    Test operator:  >\n"},
      {"a[b < 1]", "    Test operator:  <\n"},
  };
  for (const auto &c : cases) {
    std::string tree = dump(c.expression);
    EXPECT_NE(tree.find(c.line), std::string::npos) << c.expression << "\n" << tree;
  }
}

TEST_F(XPathCompile, LogicOperatorsAndParameters) {
  // "or" inside one bracket pair, two pairs combined with and, each operator
  // stored on its test; a parameter as a step and, right after "[", as a value.
  EXPECT_EQ(dump("x[@a != 'v' or b >= 3]/y[c][last()]/$step[$p <= '']"), R"(|---Type: NODE HANDLERS (2)
|    |---Type: NODE HANDLER (3)
|    |    Axis: To child
|    |    Node test: x
|    |    Predicate logic:  OR
|    |    |---Type: PREDICATE (4)
|    |    |    Test operator:  !=
|    |    |    |---Type: NODE HANDLERS (5)
|    |    |    |    |---Type: NODE HANDLER (6)
|    |    |    |    |    Axis: To attribute
|    |    |    |    |    Node test: a
|    |    |    |---Type: LITERAL STRING (7)
|    |    |    |    Return value: v
|    |    |---Type: PREDICATE (8)
|    |    |    Test operator:  >=
|    |    |    |---Type: NODE HANDLERS (9)
|    |    |    |    |---Type: NODE HANDLER (10)
|    |    |    |    |    Axis: To child
|    |    |    |    |    Node test: b
|    |    |    |---Type: LITERAL INTEGER (11)
|    |    |    |    Return value: 3
|    |---Type: NODE HANDLER (12)
|    |    Axis: To child
|    |    Node test: y
|    |    Predicate logic:  AND
|    |    |---Type: PREDICATE (13)
|    |    |    Test operator:  =
|    |    |    |---Type: NODE HANDLERS (14)
|    |    |    |    |---Type: NODE HANDLER (15)
|    |    |    |    |    Axis: To child
|    |    |    |    |    Node test: c
|    |    |---Type: PREDICATE (16)
|    |    |    Test operator:  =
|    |    |    |---Type: last() (17)
|    |    |    |---Type: position() (22)
|    |---Type: NODE HANDLER (18)
|    |    Axis: To child
|    |    Node test: $step
|    |    (*Parameter detected*)
|    |    |---Type: PREDICATE (19)
|    |    |    Test operator:  <=
|    |    |    |---Type: LITERAL STRING (20)
|    |    |    |    Return value: $p
|    |    |    |    (*Parameter detected*)
|    |    |    |---Type: LITERAL STRING (21)
|    |    |    |    Return value: {empty string})");
  // The empty value's line has no line end: the next node's line runs on.
  std::string runOn = dump("x['' = a]");
  EXPECT_NE(runOn.find("Return value: {empty string}|    |    |    |---Type: NODE HANDLERS"),
            std::string::npos)
      << runOn;
}

TEST_F(XPathCompile, FrameMakerAdditions) {
  // A comparison after a step outside any predicate tests each candidate of the
  // step: a predicate whose first operand is the candidate itself (an fmprop
  // step keeps its property); "==" is "=", and typographic quotes are quotes.
  EXPECT_EQ(dump("fmprop::PgfTag == \u201cBody\u201d"), R"(|---Type: NODE HANDLERS (2)
|    FM prop flag (2)
|    |---Type: NODE HANDLER (3)
|    |    Axis: To FM property
|    |    Node test: PgfTag
|    |    |---Type: PREDICATE (4)
|    |    |    Test operator:  =
|    |    |    |---Type: NODE HANDLERS (5)
|    |    |    |    FM prop flag (2)
|    |    |    |    |---Type: NODE HANDLER (6)
|    |    |    |    |    Axis: To FM property
|    |    |    |    |    Node test: PgfTag
|    |    |    |---Type: LITERAL STRING (7)
|    |    |    |    Return value: Body
)");
  EXPECT_EQ(dump("//Para/@Id = \u2018x\u2019"), R"(|---Type: NODE HANDLERS (9)
|    |---Type: NODE HANDLER (10)
|    |    Axis: To root
|    |    Node test: node()
|    |---Type: NODE HANDLER (11)
|    |    Axis: To descendant-or-self
|    |    Node test: Para
|    |---Type: NODE HANDLER (12)
|    |    Axis: To attribute
|    |    Node test: Id
|    |    |---Type: PREDICATE (13)
|    |    |    Test operator:  =
|    |    |    |---Type: NODE HANDLERS (14)
|    |    |    |    |---Type: NODE HANDLER (15)
|    |    |    |    |    Axis: To self
|    |    |    |    |    Node test: node()
|    |    |    |---Type: LITERAL STRING (16)
|    |    |    |    Return value: x
)");
  // A quoted fmfile:: path loses its quotes and gets Windows separators; a
  // property name is found in any case; flows and books keep their names.
  struct {
    const char *expression;
    const char *line;
  } steps[] = {
      {"fmfile::'C:/My Docs/a b.fm'/x", "|    |    Node test: C:\\My Docs\\a b.fm\n"},
      {"fmfile::\"D:/book.book\"", "|    |    Node test: D:\\book.book\n"},
      {"fmfile::chapter.fm", "|    |    Node test: chapter.fm\n"},
      {"fmprop::pgftag", "|    FM prop flag (2)\n"},
      {"x/fmprop::PAGENUMSTR", "|    FM prop flag (11)\n"},
      {"flow-body::Main/*", "|    |    Axis: To body page flow\n"},
      {"fmbook::*/fmcomp::*/fmchap::*", "|    |    Axis: To FM book chapter\n"},
  };
  for (const auto &s : steps) {
    SCOPED_TRACE(s.expression);
    EXPECT_NE(dump(s.expression).find(s.line), std::string::npos) << dump(s.expression);
  }
}

TEST_F(XPathCompile, SameTextComesFromTheCache) {
  IntT first = hb_XPathCompile("//Para[@Id='x']", 0);
  ASSERT_TRUE(isSequence(first));
  IntT nodes = hb_gXPathNodeCount;
  hb_gAbort = 1;
  EXPECT_EQ(hb_XPathCompile("//Para[@Id='x']", 0), first);
  EXPECT_EQ(hb_gXPathNodeCount, nodes);  // no new nodes
  EXPECT_EQ(hb_gAbort, 0);
  // The key is the text as given: another case, another blank or typographic
  // quotes make another entry.
  for (const char *other : {"//para[@Id='x']", "//Para[@Id = 'x']", "//Para[@Id=\u2018x\u2019]"}) {
    SCOPED_TRACE(other);
    IntT again = hb_XPathCompile(other, 0);
    EXPECT_TRUE(isSequence(again));
    EXPECT_NE(again, first);
  }
  EXPECT_STREQ(hb_gXPathNodes[first].expression, "//Para[@Id='x']");
}

// Every check that an expression can reach: the code, the byte column it is
// reported at, once, with hb_gAbort raised, a message for the code, and the
// node table as it was.
TEST_F(XPathCompile, EveryReachableErrorWithItsColumn) {
  const std::string tooLong(256, 'a');
  const std::string deep = nested(20);
  struct {
    std::string expression;
    IntT code;
    IntT column;
  } cases[] = {
      {"a/ b", hb_XPATH_ERR_BAD_ARG_AFTER_SLASH, 2},
      {"/[1]", hb_XPATH_ERR_BAD_ARG_AFTER_SLASH, 1},
      {"a[]", hb_XPATH_ERR_EMPTY_PREDICATE, 1},
      {"a[ ]", hb_XPATH_ERR_EMPTY_PREDICATE, 1},
      {"a[b][  ]", hb_XPATH_ERR_EMPTY_PREDICATE, 4},  // blanks only, found by the compiler
      {"a/ b[ ]", hb_XPATH_ERR_EMPTY_PREDICATE, 4},   // found before the compiler reads "/ "
      {"a[b", hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP, 1},
      {"a]b", hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP, 1},
      {"a[foo(b)]", hb_XPATH_ERR_UNKNOWN_FUNCTION, 2},
      {"NODE()", hb_XPATH_ERR_UNKNOWN_FUNCTION, 0},
      {"a[position( )]", hb_XPATH_ERR_UNKNOWN_FUNCTION, 2},
      {"a[not()]", hb_XPATH_ERR_UNKNOWN_FUNCTION, 2},
      {"fmprop::Bogus", hb_XPATH_ERR_UNKNOWN_FM_PROP, 8},
      {"a[b or c][d]", hb_XPATH_ERR_MIXED_AND_AND_OR, 9},
      {"a[b or c and d]", hb_XPATH_ERR_MIXED_AND_AND_OR, 9},
      {"child::[1]", hb_XPATH_ERR_BAD_ARG_AFTER_AXIS, 7},
      {"//@a", hb_XPATH_ERR_BAD_ARG_AFTER_AXIS, 2},
      {"@a/b", hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS, 2},
      {"x[@a/b]", hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS, 4},
      {"fmprop::PgfTag/b", hb_XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS, 14},
      {"//.", hb_XPATH_ERR_MISPLACED_PERIOD, 2},
      {"self::..", hb_XPATH_ERR_MISPLACED_PERIOD, 6},
      {"parent::.", hb_XPATH_ERR_MISPLACED_PERIOD, 8},
      {"a\\b", hb_XPATH_ERR_ILLEGAL_BACKSLASH, 0},  // the character before the backslash
      {"a='x", hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL, 2},
      {"!", hb_XPATH_ERR_MISSING_NODE_TEST, 0},
      {"x[!]", hb_XPATH_ERR_MISSING_NODE_TEST, 2},          // a reader's error stands where anything may come
      {"a = !b", hb_XPATH_ERR_MISSING_NODE_TEST, 4},        // ... or anything but an operator
      {"a[b!c]", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 3},  // ... else the follow table's row decides
      {"a!b", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 1},
      {"x[b !c]", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 4},
      {"a 'x", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 2},
      {"x'[not(]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 6},  // a quote in a name opens no literal
      {"x'[contains(a]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 11},
      {"x:'[not(]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 7},         // ... nor one after a single ":"
      {"child:::'[not(]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 13},  // ... nor after ":::"
      {"", hb_XPATH_ERR_MISSING_NODE_TEST, 0},
      {"   ", hb_XPATH_ERR_MISSING_NODE_TEST, 3},
      {"a/", hb_XPATH_ERR_MISSING_NODE_TEST, 2},
      {"//", hb_XPATH_ERR_MISSING_NODE_TEST, 2},
      {"x[b/@]", hb_XPATH_ERR_MISSING_NODE_TEST, 5},
      {"[1]", hb_XPATH_ERR_MISSING_NODE_TEST, 0},
      {"fmfile::''/x", hb_XPATH_ERR_MISSING_NODE_TEST, 8},
      {"x[a and [b]]", hb_XPATH_ERR_MISSING_NODE_TEST, 8},
      {"x[a and ]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 8},
      {"x[a or or b]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 7},
      {"x[a = ]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 6},
      {"x = ", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 4},
      {"a[contains(b, )]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 14},  // an empty argument
      {"a[contains( , 'x')]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 12},
      {"a[not( )]", hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, 7},
      {tooLong, hb_XPATH_ERR_TOO_DAMNED_LONG, 255},
      {tooLong + "\\", hb_XPATH_ERR_TOO_DAMNED_LONG, 256},  // length is checked first
      {"/", hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION, 0},
      {"a/bogus::b", hb_XPATH_ERR_UNKNOWN_AXIS, 2},
      {"CHILD::a", hb_XPATH_ERR_UNKNOWN_AXIS, 0},
      {"a b", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 2},
      {"a@b", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 1},
      {"node()x", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 6},  // a second node test on one step
      {"a/text()node()", hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, 8},
      {"a[=1]", hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START, 2},
      {"a[contains-ci(and b, 'c')]", hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START, 14},
      {"a[1]b", hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END, 4},
      {"a[b=>1]", hb_XPATH_ERR_BAD_ARG_AFTER_OPERATOR, 4},
      {"'x'", hb_XPATH_ERR_MISPLACED_LITERAL, 0},
      {"a[b = c = d]", hb_XPATH_ERR_MULTIPLE_OPERATORS, 8},
      {"a = b = c", hb_XPATH_ERR_MULTIPLE_OPERATORS, 6},
      {"a[b='x''y']", hb_XPATH_ERR_BAD_ARG_AFTER_LITERAL, 7},  // no escaped quote
      {"position()", hb_XPATH_ERR_MISPLACED_FUNCTION, 0},
      {"contains(a, 'b')", hb_XPATH_ERR_MISPLACED_FUNCTION, 0},
      {"a[contains(b,'c','d')]", hb_XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS, 16},
      {"a[b,c]", hb_XPATH_ERR_MISPLACED_COMMA, 3},
      {"a[contains(b and c)]", hb_XPATH_ERR_MISPLACED_RIGHT_PAREN, 18},
      {"x[contains(a[b)]]/y", hb_XPATH_ERR_MISPLACED_RIGHT_PAREN, 14},  // a ")" never leaves its brackets
      {"x[contains(a[b, 'c')]]", hb_XPATH_ERR_MISPLACED_COMMA, 14},
      {"a[b)]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 3},
      {"a[contains(b]", hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, 10},
      {"a///b", hb_XPATH_ERR_TOO_MANY_SLASHES, 1},
      {"a[contains(b='x', 'c')]", hb_XPATH_ERR_OPERATOR_IN_FUNC_TERM, 12},
      {"a[position()b]", hb_XPATH_ERR_BAD_ARG_AFTER_FUNCTION, 12},
      {"a[not(b, c)]", hb_XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS, 7},
      {deep, hb_XPATH_ERR_PREDICATE_TOO_DEEP, 39},  // the 20th "["
      {"a and b", hb_XPATH_ERR_MISPLACED_LOGICAL_OPERATOR, 2},
      {"a[1] = 'x'", hb_XPATH_ERR_MISPLACED_OPERATOR, 5},
      {"a[b]/c[d] != 'x'", hb_XPATH_ERR_MISPLACED_OPERATOR, 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("\"" + c.expression + "\"");
    IntT nodes = hb_gXPathNodeCount, reports = hb_gXPathReportCount;
    EXPECT_EQ(hb_XPathCompile(c.expression.c_str(), 1), c.code);
    EXPECT_EQ(hb_gXPathReportedCode, c.code);
    EXPECT_EQ(hb_gXPathReportedColumn, c.column);
    EXPECT_EQ(hb_gXPathReportCount, reports + 1);
    EXPECT_EQ(hb_gAbort, 1);
    EXPECT_EQ(hb_gXPathNodeCount, nodes);
    StringT message = hb_XPathErrorMessage(c.code);
    EXPECT_NE(std::string(message).find(std::string("Message ID: ") + hb_XPathErrorId(c.code)),
              std::string::npos);
    hb_StrFree(&message);
  }
  // Without the report flag nothing is reported; the code is the same.
  EXPECT_EQ(hb_XPathCompile("a b", 0), hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME);
  EXPECT_EQ(hb_XPathCompile("a]", 0), hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP);
  EXPECT_EQ(hb_gXPathReportCount, static_cast<IntT>(std::size(cases)));
}

TEST_F(XPathCompile, ValidExpressionsTheChecksMustNotRefuse) {
  // Each of these was refused, or cut wrongly, by an earlier form of a check.
  const std::string deepest = nested(19);
  for (const std::string &expression : {
           std::string("x[@a=']']"),          // a bracket inside a literal
           std::string("fmfile::'a(b.fm'"),   // a parenthesis in a literal after an axis
           std::string("x[@a='('][@b=')']"),  // ... or in the literals of two predicates
           std::string("x[@a='v' and b/c]"),  // a path of two steps after an attribute step
           std::string("x[@a][b/c]"),         // the same in a second bracket pair
           std::string("@a = b/c"),           // and as the second operand
           std::string("and/or"),             // "and" and "or" at the start or after "/" are names
           std::string("x[ and ]"),           // and so is "and" right after "["
           deepest,                           // 19 nested predicates
           std::string("a[b = /c/d]"),        // a rooted path as an operand
           std::string("a[contains-ci(b, 'x') or starts-with-ci(c, 'y') or not(d)]"),
           std::string("a[contains('x ', b)]"),  // a literal right after "(" holding a blank
           std::string("a[contains('(', b)]"),   // ... or a parenthesis
       }) {
    SCOPED_TRACE(expression);
    EXPECT_TRUE(isSequence(hb_XPathCompile(expression.c_str(), 1)));
  }
  EXPECT_EQ(hb_gXPathReportCount, 0);
  std::string bracket = dump("x[@a=']']");
  EXPECT_NE(bracket.find("Return value: ]\n"), std::string::npos) << bracket;
}

TEST_F(XPathCompile, FailuresLeaveTheTableAsItWas) {
  ASSERT_TRUE(isSequence(hb_XPathCompile("/a/b", 0)));
  IntT nodes = hb_gXPathNodeCount;
  // An expression that builds many nodes before it fails, compiled again and
  // again: nothing stays behind and nothing is cached.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(hb_XPathCompile("/a/b/c[d/e = 'f']/g[1] = 'x'", 0), hb_XPATH_ERR_MISPLACED_OPERATOR);
  EXPECT_EQ(hb_gXPathNodeCount, nodes);
  // The nodes handed back are fresh: the next expression builds on them as on
  // new ones.
  IntT next = hb_XPathCompile("c[d = 'e']", 0);
  EXPECT_EQ(next, nodes);
  EXPECT_EQ(dumpOf(next), dump("c[d = 'e']"));
  EXPECT_EQ(hb_gXPathNodes[next + 3].op, hb_XPATH_TOK_EQ);

  // A table that cannot take the whole tree: its own code, and the table
  // keeps its earlier expressions.
  hb_XPathGrowNodes(hb_XPATH_MAX_NODES);
  hb_gXPathNodeCount = hb_XPATH_MAX_NODES - 3;  // room for four more nodes
  EXPECT_EQ(hb_XPathCompile("a[1]", 1), hb_XPATH_ERR_NODE_TABLE_FULL);
  EXPECT_EQ(hb_gXPathReportedColumn, 2);  // at the literal that found no room
  EXPECT_EQ(hb_gXPathNodeCount, hb_XPATH_MAX_NODES - 3);
  EXPECT_EQ(hb_XPathCompile("a", 1), hb_XPATH_MAX_NODES - 3);  // three nodes fit
  EXPECT_EQ(hb_XPathCompile("/a/b", 0), 1);
}

TEST_F(XPathCompile, PassLimitGivesZeroAndNoReport) {
  // Each step and each slash takes one pass: 1001 steps need more than 2000.
  std::string path = "a";
  for (int i = 0; i < 1000; ++i) path += "/a";
  hb_XPathSetMaxExprLength(5000);
  IntT nodes = hb_gXPathNodeCount;
  EXPECT_EQ(hb_XPathCompile(path.c_str(), 1), 0);
  EXPECT_EQ(hb_gAbort, 0);
  EXPECT_EQ(hb_gXPathReportCount, 0);
  EXPECT_EQ(hb_gXPathNodeCount, nodes);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("An endless loop appears to have formed in the XPath parser."), std::string::npos);
  // One step fewer is within the limit.
  path.resize(path.size() - 2);
  EXPECT_TRUE(isSequence(hb_XPathCompile(path.c_str(), 1)));
}

TEST_F(XPathCompile, ChecksCoverTheWholeAllowedLength) {
  hb_XPathSetMaxExprLength(4000);
  const std::string name(1500, 'n');
  struct {
    std::string expression;
    IntT code;
    IntT column;
  } cases[] = {
      {name + "/bogus::x", hb_XPATH_ERR_UNKNOWN_AXIS, 1501},
      {"bogus::x/" + name, hb_XPATH_ERR_UNKNOWN_AXIS, 0},
      {name + "[foo(x)]", hb_XPATH_ERR_UNKNOWN_FUNCTION, 1501},
      {name + "[not()]", hb_XPATH_ERR_UNKNOWN_FUNCTION, 1501},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression.substr(0, 20));
    EXPECT_EQ(hb_XPathCompile(c.expression.c_str(), 1), c.code);
    EXPECT_EQ(hb_gXPathReportedColumn, c.column);
  }
  EXPECT_TRUE(isSequence(hb_XPathCompile((name + "/child::x[contains(y, 'z')]").c_str(), 1)));
}

}  // namespace
