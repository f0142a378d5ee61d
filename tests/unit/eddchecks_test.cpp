// The checks of attribute values against the EDD before the modal editor writes
// them: which values raise which question, the answer returned, and questions
// that stay whole for long names and values.
#include <optional>
#include <string>
#include <vector>

#include "bk_attreditor.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class EddChecks : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, topic = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\ed.fm", fixtureFile("attreditor.fm"));
    doc = openFile("C:\\ed.fm");
    topic = F_ApiGetId(0, hb_GetRootElement(doc, "", 0), FP_FirstChildElement);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // Check `values` for attribute `name` of the topic, answering a question with
  // `answer` (none: the default button, Yes). OUT: the question asked ("" for none).
  IntT check(const std::string &name, const Items &values, std::string *asked, std::optional<int> answer) {
    F_AttributesT attrs = F_ApiGetAttributes(doc, topic);
    IntT pos = -1;
    for (UIntT i = 0; i < attrs.len; ++i)
      if (name == attrs.val[i].name) pos = static_cast<IntT>(i);
    EXPECT_GE(pos, 0) << name;
    size_t before = transcript("alert").size();
    if (answer) fdk::host::answerAlert(*answer);
    F_StringsT list{0, nullptr};
    hb_StringsInit(&list, 0, 0);
    for (const std::string &v : values) hb_StringsAppend(&list, v.c_str());
    IntT result = EditorValidateAgainstEdd(doc, topic, &attrs, pos, &list);
    F_ApiDeallocateStrings(&list);
    F_ApiDeallocateAttributes(&attrs);
    auto alerts = transcript("alert");
    *asked = alerts.size() > before ? alerts.back() : "";
    return result;
  }
};

TEST_F(EddChecks, EachTypeAsksOnlyWhatDoesNotFit) {
  const std::string tail = " Your specification will be invalid. Do you want to continue?";
  struct Case {
    std::string attr;
    Items values;
    std::string question;  // "" when nothing is asked
  } cases[] = {
      {"Title", {"x"}, ""},
      {"Title",
       {"x", "y"},
       "The 'Title' attribute is designated as a \"String\" type by the EDD, but you have specified multiple "
       "values." +
           tail},
      {"Tags", {"a", "b", "c"}, ""},
      {"Status", {"b"}, ""},
      {"Status", {}, ""},
      {"Status",
       {"a", "b"},
       "The 'Status' attribute is designated as a \"Choice\" type by the EDD, but you have specified "
       "multiple "
       "values." +
           tail},
      {"Status",
       {"A"},
       "The 'Status' attribute is designated as a \"Choice\" type by the EDD, but the value \"A\" is not "
       "listed "
       "in the EDD as a valid choice." +
           tail},
      {"Max10", {"10"}, ""},
      {"Max10", {}, ""},
      {"Max10",
       {"11"},
       "The 'Max10' attribute is designated in the EDD as an \"Integer\" type with a maximum value of 10, "
       "but your "
       "value of 11 exceeds that maximum." +
           tail},
      {"Max10",
       {"2147483647"},
       "The 'Max10' attribute is designated in the EDD as an \"Integer\" type with a maximum value of 10, "
       "but your "
       "value of 2147483647 exceeds that maximum." +
           tail},
      {"Min5",
       {"3"},
       "The 'Min5' attribute is designated in the EDD as an \"Integer\" type with a minimum value of 5, but "
       "your "
       "value of 3 exceeds that minimum." +
           tail},
      // A bound of 0 is not enforced.
      {"Min0", {"-4"}, ""},
      {"Min0", {"0"}, ""},
      // Bounds whose texts are no numbers are not enforced.
      {"Loose", {"-99"}, ""},
      {"Max10",
       {"1", "2"},
       "The 'Max10' attribute is designated as an \"Integer\" type by the EDD, but you have specified "
       "multiple "
       "values." +
           tail},
      {"Max10",
       {"07"},
       "The 'Max10' attribute is designated as an \"Integer\" type by the EDD, but the \"07\" value does not "
       "appear to be an integer." +
           tail},
      {"Max10", {"+5"}, "+5"},
      {"Max10", {" 5"}, "\" 5\" value does not appear"},
      {"Max10", {"5 "}, "\"5 \" value does not appear"},
      {"Max10", {"-"}, "\"-\" value does not appear"},
      // Past 32 bits a number is not an integer (it would wrap round).
      {"Min5", {"4294967301"}, "\"4294967301\" value does not appear"},
      {"Min5", {"-2147483649"}, "\"-2147483649\" value does not appear"},
      // Integers: the values in order, the first fault only.
      {"Nums",
       {"1", "x", "99"},
       "The 'Nums' attribute is designated as an \"Integers\" type by the EDD, but the \"x\" value does not "
       "appear to be an integer." +
           tail},
      {"Nums", {"1", "99", "x"}, "maximum value of 50, but your value of 99 exceeds"},
      {"Nums", {"50", "-3"}, ""},
      {"Ratio",
       {"1.5", "2"},
       "The 'Ratio' attribute is designated as an \"Real\" type by the EDD, but you have specified multiple "
       "values." +
           tail},
      {"Ratio", {"99999"}, ""},
      {"Ratios", {"1", "2"}, ""},
      // The EDD does not declare it: nothing to check.
      {"Stray", {"a", "b"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attr + " " + ::testing::PrintToString(c.values));
    std::string asked;
    IntT result = check(c.attr, c.values, &asked, c.question.empty() ? std::nullopt : std::optional<int>(-1));
    if (c.question.empty()) {
      EXPECT_EQ(asked, "");
      EXPECT_EQ(result, 1);
    } else {
      EXPECT_NE(asked.find(fdk::host::escape(c.question)), std::string::npos) << asked;
      EXPECT_EQ(result, 0);  // the user answered No
    }
  }
  // Of two definitions of one name the last counts: Max10 again, as Strings.
  F_AttributeDefT strings{};
  strings.name = const_cast<StringT>("Max10");
  strings.attrType = FV_AttrStrings;
  declareAgain(doc, topic, strings);
  std::string asked;
  EXPECT_EQ(check("Max10", {"11", "x"}, &asked, -1), 1);
  EXPECT_EQ(asked, "");
}

TEST_F(EddChecks, YesGoesOnAndLongTextsKeepTheQuestionWhole) {
  std::string asked;
  EXPECT_EQ(check("Status", {"A"}, &asked, std::nullopt), 1);
  EXPECT_NE(asked, "");
  // A value far longer than the question's room: the value is cut (never
  // inside a character), the question stays whole.
  std::string value = "\xC3\xA9" + std::string(700, 'v');
  EXPECT_EQ(check("Status", {value}, &asked, -1), 0);
  EXPECT_NE(
      asked.find("\" is not listed in the EDD as a valid choice. Your specification will be invalid. Do you "
                 "want to continue?\""),
      std::string::npos)
      << asked;
  EXPECT_EQ(asked.find(std::string(200, 'v')), std::string::npos);
  std::string odd(151, 'v');
  odd[149] = '\xC3';
  odd[150] = '\xA9';  // a two-byte character across the cut goes whole or not at all
  EXPECT_EQ(check("Status", {odd}, &asked, -1), 0);
  EXPECT_NE(asked.find(std::string(149, 'v') + "\" is not listed"), std::string::npos) << asked;
}

}  // namespace
