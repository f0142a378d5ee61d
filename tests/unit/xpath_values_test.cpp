// Tests of how the XPath engine reads values for a comparison: a text is a
// number exactly when the library's integer test says so, with the value
// strtol reads, and position() and last(), kept as numbers, compare as their
// decimal text would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hb_values.h"
#include "hb_xpath_predicates.h"
#include "hb_xpath_tokens.h"
#include "xpath_engine_fixture.h"

namespace {

TEST(XPathValues, IntegersAreTheOnesTheIntegerTestAccepts) {
  const char *texts[] = {"0",
                         "00",
                         "0000000000",
                         "00000000000",
                         "-0",
                         "-00",
                         "7",
                         "007",
                         "-7",
                         "-007",
                         "10",
                         "2147483647",
                         "2147483648",
                         "-2147483647",
                         "-2147483648",
                         "9999999999",
                         "12345678901",
                         "000000000012",
                         "1.0",
                         "1.",
                         ".5",
                         "+5",
                         " 5",
                         "5 ",
                         "5a",
                         "-",
                         "--5",
                         "",
                         "0-5",
                         "-0-5",
                         "00-2147483648",
                         "0-2147483649",
                         "0-",
                         "0--5",
                         "0-05",
                         "0- 5",
                         "1e3",
                         "0x10"};
  for (const char *text : texts) {
    SCOPED_TRACE(std::string("'") + text + "'");
    IntT value = 12345;
    IntT integer = hb_XPathIntegerOf(text, &value);
    EXPECT_EQ(integer, hb_StrIsInteger(text));
    if (integer) {
      EXPECT_EQ(value, static_cast<IntT>(std::strtol(text, nullptr, 10)));
    }
  }
  EXPECT_EQ(hb_XPathIntegerOf(nullptr, nullptr), 0);
}

// The comparison of two lists as the public call makes it: integers compare
// as numbers unless switched off, texts by bytes unless case is ignored.
TEST(XPathValues, ValueListsCompareWithTheirOptions) {
  const struct {
    std::vector<const char *> first, second;
    IntT op, integersOff, caseSensitive, result;
  } cases[] = {
      {{"10"}, {"9"}, hb_XPATH_TOK_GT, 0, 1, 1},  // 10 > 9
      {{"10"}, {"9"}, hb_XPATH_TOK_GT, 1, 1, 0},  // "10" < "9"
      {{"007"}, {"7"}, hb_XPATH_TOK_EQ, 0, 1, 1},
      {{"007"}, {"7"}, hb_XPATH_TOK_EQ, 1, 1, 0},
      {{"Red"}, {"RED"}, hb_XPATH_TOK_EQ, 1, 1, 0},
      {{"Red"}, {"RED"}, hb_XPATH_TOK_EQ, 1, 0, 1},
      {{"a", "Red"}, {"x", "rED"}, hb_XPATH_TOK_EQ, 0, 0, 1},  // any pair
      {{"Red"}, {"RED"}, hb_XPATH_TOK_NE, 1, 0, 0},
      {{"b"}, {"A"}, hb_XPATH_TOK_GT, 1, 0, 1},  // "b" > "a" ignoring case, "b" > "A" in bytes too
      {{"B"}, {"a"}, hb_XPATH_TOK_GT, 1, 0, 1},  // only ignoring case
      {{"B"}, {"a"}, hb_XPATH_TOK_GT, 1, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.first.back()) + " " + std::to_string(c.op) + " " + c.second.back() + " " +
                 std::to_string(c.integersOff) + std::to_string(c.caseSensitive));
    F_StringsT first{static_cast<UIntT>(c.first.size()), const_cast<StringT *>(c.first.data())};
    F_StringsT second{static_cast<UIntT>(c.second.size()), const_cast<StringT *>(c.second.data())};
    EXPECT_EQ(hb_XPathCompareValueLists(&first, &second, c.op, c.integersOff, c.caseSensitive), c.result);
  }
}

class XPathNumbers : public XPathEngineTest {};

TEST_F(XPathNumbers, PositionAndLastCompareAsTheirDecimalText) {
  // Twelve siblings: the numbers 1 to 12 against integers with leading zeros
  // (numeric), texts that are no integers (byte order), and the text functions.
  std::string children;
  for (int i = 1; i <= 12; ++i) children += el("P", "p" + std::to_string(i));
  F_ObjHandleT doc = openTree(el("R", "r", children), "C:\\n.fm", defs({"R", "P"}));
  ASSERT_NE(doc, 0u);
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"/R/P[position() = '011']", list({"p11"})},
      {"/R/P[position() = '1.0']", {}},
      {"/R/P[position() < '1.5']", list({"p1"})},
      {"/R/P[position() > '10.5']", list({"p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p11", "p12"})},
      {"/R/P[position() > 'a']", {}},
      {"/R/P[position() != '-0']",
       list({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11", "p12"})},
      {"/R/P[contains(position(), '1')]", list({"p1", "p10", "p11", "p12"})},
      {"/R/P[starts-with(position(), '2')]", list({"p2"})},
      {"/R/P[not(position())]", {}},
      {"/R/P[last() = '0012'][position() = 12]", list({"p12"})},
      {"/R/P[last() < '2'][1]", {}},
      {"/R/P[last() < '2.0'][1]", list({"p1"})},
      {"/R/P[position() = last()]", list({"p12"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression), c.expected);
  }
}

}  // namespace
