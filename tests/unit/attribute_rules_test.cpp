// The attribute rules: read from a settings document (untagged text among the
// rules, a missing container), rule names parsed and composed, the first rule
// that applies to an attribute of an element, and the values and choices a rule
// gives with the EDD defaults added or in their place.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bk_attrrules.h"
#include "library_fixture.h"

namespace {

// A rule element of the settings document.
struct Rule {
  // Defaults make an active rule (1) that does not make defaults real (0), with handling 1 and no
  // values or choices; Rule{"w"} is such a rule.
  Rule(std::string n, int a = 1, int real = 0, int h = 1, Items v = {}, Items c = {})
      : name(std::move(n)),
        active(a),
        makeReal(real),
        handling(h),
        values(std::move(v)),
        choices(std::move(c)) {}
  std::string name;
  // Written as the SettingsAreActive, MakeDefaultsReal and DefaultsHandling values;
  // RestrictFromEditor is never written, so it reads back as 0.
  int active, makeReal, handling;
  Items values, choices;
};

// The text with the XML markup characters escaped.
std::string escaped(const std::string &text) {
  std::string out;
  // Each markup character is replaced on its own and every other character is kept, so "<$year>"
  // becomes "&lt;$year&gt;" and reads back unchanged.
  for (char ch : text)
    out += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : ch == '&' ? "&amp;" : std::string(1, ch);
  return out;
}

std::string valuesXml(const char *attribute, const Items &values) {
  // An empty list writes no attribute element at all, so the rule has no such attribute rather
  // than an empty one.
  if (values.empty()) return "";
  std::string xml = std::string("<attribute name=\"") + attribute + "\">";
  for (const auto &v : values) xml += "<value>" + escaped(v) + "</value>";
  return xml + "</attribute>";
}

std::string ruleXml(const Rule &r) {
  // The four scalar attributes are always present; AutoPopulateValues and Choices appear only when
  // their lists are not empty.
  return "<element tag=\"Attribute\"><attribute name=\"Name\"><value>" + r.name +
         "</value></attribute><attribute name=\"SettingsAreActive\"><value>" + std::to_string(r.active) +
         "</value></attribute><attribute name=\"MakeDefaultsReal\"><value>" + std::to_string(r.makeReal) +
         "</value></attribute><attribute name=\"DefaultsHandling\"><value>" + std::to_string(r.handling) +
         "</value></attribute>" + valuesXml("AutoPopulateValues", r.values) +
         valuesXml("Choices", r.choices) + "</element>";
}

std::string rulesXml(const std::vector<Rule> &rules) {
  // Rules are written in list order, and that order matters: the lookups below take the first rule
  // that applies.
  std::string xml;
  for (const auto &r : rules) xml += ruleXml(r);
  return xml;
}

// A settings document whose "Main" flow holds `body` under its root.
std::string settingsDoc(const std::string &body) {
  // Only the Attribute definition declares attributes; the other tags exist so that the container,
  // the root and a non-rule Note element are valid in the flow.
  return "<fm-document version=\"1\"><element-definitions>"
         "<element-definition name=\"HB_Settings\" type=\"1\"/>"
         "<element-definition name=\"AttributeSettings\" type=\"1\"/>"
         "<element-definition name=\"GeneralAttributeSettings\" type=\"1\"/>"
         "<element-definition name=\"Note\" type=\"1\"/>"
         "<element-definition name=\"Attribute\" type=\"1\">"
         "<attribute name=\"Name\" type=\"0\"/><attribute name=\"SettingsAreActive\" type=\"3\"/>"
         "<attribute name=\"RestrictFromEditor\" type=\"3\"/><attribute name=\"MakeDefaultsReal\" "
         "type=\"3\"/>"
         "<attribute name=\"DefaultsHandling\" type=\"3\"/><attribute name=\"AutoPopulateValues\" "
         "type=\"1\"/>"
         "<attribute name=\"Choices\" type=\"1\"/></element-definition></element-definitions>"
         "<flow name=\"Main\" main=\"yes\"><element tag=\"HB_Settings\">" +
         body + "</element></flow></fm-document>";
}

std::string ruleContainer(const std::string &rules) {
  // The rules sit two levels down, under GeneralAttributeSettings inside AttributeSettings; the
  // missing-container test shows that GeneralAttributeSettings directly under the root is not
  // enough.
  return "<element tag=\"AttributeSettings\"><element tag=\"GeneralAttributeSettings\">" + rules +
         "</element></element>";
}

// The document the rules are looked up for: a para (width required with a
// building block as its default, plain without default, id required), a title and untagged text.
const char kTarget[] =
    "<fm-document version=\"1\"><element-definitions>"
    "<element-definition name=\"Body\" type=\"1\"/>"
    "<element-definition name=\"para\" type=\"1\">"
    "<attribute name=\"width\" type=\"0\" required=\"yes\"><default>&lt;$year&gt;</default></attribute>"
    "<attribute name=\"plain\" type=\"0\"/><attribute name=\"id\" type=\"7\" required=\"yes\"/>"
    "</element-definition>"
    "<element-definition name=\"title\" type=\"1\"><attribute name=\"width\" "
    "type=\"0\"/></element-definition>"
    "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Body\">"
    "<element tag=\"para\"/><element tag=\"title\"/><text>loose</text></element></flow></fm-document>";

class AttrRules : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // The clock is fixed so that the <$year> building block expands to the year the expected lists
    // below hold.
    fdk::host::setClock(utcTime(2024, 3, 5, 12));
    writeFile("C:\\target.fm", kTarget);
    target = openFile("C:\\target.fm");
    // The children follow kTarget's order: para, then title, then the untagged text, reached as
    // title's next sibling.
    F_ObjHandleT body = F_ApiGetId(target, F_ApiGetId(0, target, FP_MainFlowInDoc), FP_HighestLevelElement);
    para = F_ApiGetId(target, body, FP_FirstChildElement);
    title = F_ApiGetId(target, para, FP_NextSiblingElement);
    untagged = F_ApiGetId(target, title, FP_NextSiblingElement);
  }
  void TearDown() override {
    // gAttrRules is global, so it is freed here to keep one test's rules out of the next.
    FreeAttrSettings(&gAttrRules);
    F_ApiClose(target, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }

  // Read the rules of a settings document with `body` under its root.
  IntT read(const std::string &body) {
    writeFile("C:\\settings.fm", settingsDoc(body));
    F_ObjHandleT doc = openFile("C:\\settings.fm", false);
    EXPECT_NE(doc, 0u);
    IntT result = ReadAttrSettings(doc);
    // The settings document is closed before any lookup, so every test shows that the rules read
    // from it outlive it.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    return result;
  }
  // ASSERT_EQ in a void helper only returns from the helper; the calling test goes on after a
  // failed read.
  void read(const std::vector<Rule> &rules) { ASSERT_EQ(read(ruleContainer(rulesXml(rules))), 1); }

  Items names() const {
    Items n;
    for (UIntT i = 0; i < gAttrRules.count; ++i) n.push_back(gAttrRules.items[i].name);
    return n;
  }
  F_ObjHandleT element(const std::string &tag) const {
    // Any other tag, including "", picks the untagged text.
    return tag == "para" ? para : tag == "title" ? title : untagged;
  }

  F_ObjHandleT target = 0, para = 0, title = 0, untagged = 0;
};

TEST_F(AttrRules, ReadsEveryRuleAmongUntaggedText) {
  // Text before, between and after the rules, and an element of another tag: the
  // text holds no rule, so no rule is lost or shifted; the other element is a
  // rule without name.
  Rule a{"a (para)", 1, 1, 2, {"1", "2"}, {"x"}}, b{"b ((all elements))", 0, 0, 1, {}, {}}, c{"c (title)"};
  ASSERT_EQ(read(ruleContainer("<text>intro</text>" + ruleXml(a) + "<text>between</text>" + ruleXml(b) +
                               "<element tag=\"Note\"/><text>x</text>" + ruleXml(c) + "<text>end</text>")),
            1);
  EXPECT_EQ(names(), (Items{"a (para)", "b ((all elements))", "", "c (title)"}));
  const AttrParmT &first = gAttrRules.items[0];
  // restrict is 0 because ruleXml never writes RestrictFromEditor; makeReal 1 and handling 2 come
  // from rule a.
  EXPECT_EQ((std::vector<IntT>{first.active, first.restrict, first.makeDefaultsReal, first.defaultsHandling}),
            (std::vector<IntT>{1, 0, 1, 2}));
  EXPECT_EQ(itemsOf(first.values), (Items{"1", "2"}));
  EXPECT_EQ(itemsOf(first.choices), (Items{"x"}));
  EXPECT_EQ(gAttrRules.items[1].active, 0);
  EXPECT_TRUE(transcript("alert").empty());
}

TEST_F(AttrRules, RuleWithOnlyANameIsInactiveAndAdds) {
  ASSERT_EQ(
      read(ruleContainer(
          "<element tag=\"Attribute\"><attribute name=\"Name\"><value>w</value></attribute></element>")),
      1);
  ASSERT_EQ(gAttrRules.count, 1u);
  const AttrParmT &r = gAttrRules.items[0];
  EXPECT_EQ((std::vector<IntT>{r.active, r.restrict, r.makeDefaultsReal, r.defaultsHandling}),
            (std::vector<IntT>{0, 0, 0, 0}));
  EXPECT_TRUE(itemsOf(r.values).empty());
  F_StringsT out{0, nullptr};
  // The rule is found at index 0 but is inactive, so no values are given and the result is -1.
  EXPECT_EQ(GetAttrSettingValues(target, para, "w", &out, ATTR_RULE_VALUES), -1);
  EXPECT_EQ(FindAttrRule(&gAttrRules, target, para, "w"), 0);
}

TEST_F(AttrRules, MissingContainerGivesNoRulesAfterTheCriticalError) {
  const std::vector<std::string> bodies = {
      "", "<element tag=\"AttributeSettings\"/>",
      // A rule container outside AttributeSettings does not count.
      "<element tag=\"GeneralAttributeSettings\">" + ruleXml({"w"}) + "</element>"};
  for (const auto &body : bodies) {
    SCOPED_TRACE(body);
    // A rule is read first, so an empty result shows that the earlier rules were dropped and not
    // merely never read.
    read({Rule{"old"}});
    fdk::host::transcript().clear();
    EXPECT_EQ(read(body), 1);
    EXPECT_EQ(gAttrRules.count, 0u);
    // The set is left empty but still allocated; with no rules, FindAttrRule answers -1.
    EXPECT_EQ(gAttrRules.allocated, 1);
    ASSERT_EQ(transcript("alert").size(), 1u);
    EXPECT_NE(transcript("alert")[0].find("A critical error occurred while reading attribute settings"),
              std::string::npos);
    EXPECT_EQ(FindAttrRule(&gAttrRules, target, para, "w"), -1);
  }
  // Without a document nothing is read and the rules stay.
  read({Rule{"kept"}});
  // A null document returns 0 before anything is touched, which is why "kept" survives.
  EXPECT_EQ(ReadAttrSettings(0), 0);
  EXPECT_EQ(names(), (Items{"kept"}));
}

TEST_F(AttrRules, ParsesAndComposesRuleNames) {
  struct Case {
    const char *name;
    std::string attribute;
    Items elements;
    bool roundTrips;
  };
  const Case cases[] = {
      {"width (para,title)", "width", {"para", "title"}, true},
      {"width ((all elements))", "width", {"(all elements)"}, true},
      {"width (a,b)", "width", {"a", "b"}, true},
      {"width", "width", {"(all elements)"}, false},
      {"width (para) (extra)", "width", {"para"}, false},
      {"", "", {}, false},
      {HB_ERROR_SENTINEL, "", {}, false},
      {nullptr, "", {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name ? c.name : "NULL");
    // Starting each list with "stale" shows that parsing replaces it; the empty, sentinel and null
    // names leave it empty.
    F_StringsT elements = makeStrings({"stale"});
    EXPECT_EQ(takeString(ParseAttrRuleName(c.name, &elements)), c.attribute);
    EXPECT_EQ(itemsOf(elements), c.elements);
    if (c.roundTrips) {
      EXPECT_EQ(takeString(ComposeAttrRuleName(c.attribute.c_str(), &elements)), c.name);
    }
    hb_StringsFree(&elements);
  }
  F_StringsT none{0, nullptr};
  // An empty element list composes as all elements, the same name that a bare "width" parses to.
  EXPECT_EQ(takeString(ComposeAttrRuleName("width", &none)), "width ((all elements))");
}

TEST_F(AttrRules, FirstRuleThatAppliesWins) {
  struct Case {
    const char *what;
    std::vector<Rule> rules;
    std::string tag;  // para, title, or "" for the untagged text
    const char *attribute;
    IntT found;  // FindAttrRule
    IntT got;    // GetAttrSettingValues
    Items values;
  };
  const Rule all{"width ((all elements))", 1, 0, 1, {"all"}}, forPara{"width (para)", 1, 0, 1, {"para"}};
  // found is the index of the first rule that applies, active or not; got is the index of the
  // first active rule that applies, or -1 if none. Tags and attribute names match by case, but
  // "(all elements)" matches in any case; active 2 is not treated as active.
  const Case cases[] = {
      {"all first, para", {all, forPara}, "para", "width", 0, 0, {"all"}},
      {"para first, para", {forPara, all}, "para", "width", 0, 0, {"para"}},
      {"para first, title", {forPara, all}, "title", "width", 1, 1, {"all"}},
      {"para first, untagged", {forPara, all}, "", "width", 1, 1, {"all"}},
      {"tag case",
       {{"width (Para)", 1, 0, 1, {"P"}}, {"width ((ALL Elements))", 1, 0, 1, {"A"}}},
       "para",
       "width",
       1,
       1,
       {"A"}},
      {"attribute case", {all}, "para", "Width", -1, -1, {}},
      {"untagged meets no tag", {forPara}, "", "width", -1, -1, {}},
      {"bare name for all", {{"width", 1, 0, 1, {"bare"}}}, "", "width", 0, 0, {"bare"}},
      {"inactive first",
       {{"width (para)", 0, 0, 1, {"off"}}, {"width (title,para)", 1, 0, 1, {"on"}}},
       "para",
       "width",
       0,
       1,
       {"on"}},
      {"only inactive", {{"width (para)", 2, 0, 1, {"two"}}}, "para", "width", 0, -1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    read(c.rules);
    F_ObjHandleT e = element(c.tag);
    EXPECT_EQ(FindAttrRule(&gAttrRules, target, e, c.attribute), c.found);
    F_StringsT out{0, nullptr};
    EXPECT_EQ(GetAttrSettingValues(target, e, c.attribute, &out, ATTR_RULE_VALUES), c.got);
    EXPECT_EQ(takeStrings(out), c.values);
  }
}

// The rule's values and choices have their building blocks expanded; the EDD
// defaults (here a block too) never are.
TEST_F(AttrRules, DefaultsAreAddedOrReplaceButNeverReachTheChoices) {
  struct Case {
    const char *what;
    Rule rule;
    const char *attribute;
    Items values;
  };
  const Items ruleValues = {"A", "<$year>"}, ruleChoices = {"C", "<$year>"};
  // Handling 2 with made-real defaults gives only the EDD default; any other handling appends it
  // after the expanded rule values. With no default ("plain") or makeReal 0, only the rule values
  // remain.
  const Case cases[] = {
      {"add", {"width (para)", 1, 1, 1, ruleValues, ruleChoices}, "width", {"A", "2024", "<$year>"}},
      {"add (any handling but 2)",
       {"width (para)", 1, 1, 0, ruleValues, ruleChoices},
       "width",
       {"A", "2024", "<$year>"}},
      {"replace", {"width (para)", 1, 1, 2, ruleValues, ruleChoices}, "width", {"<$year>"}},
      {"replace without default", {"plain (para)", 1, 1, 2, ruleValues, ruleChoices}, "plain", {"A", "2024"}},
      {"not made real", {"width (para)", 1, 0, 2, ruleValues, ruleChoices}, "width", {"A", "2024"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    read({c.rule});
    // values starts as {"old"} to show that the lookup replaces the list instead of appending to
    // it.
    F_StringsT values = makeStrings({"old"}), choices{0, nullptr};
    EXPECT_EQ(GetAttrSettingValues(target, para, c.attribute, &values, ATTR_RULE_VALUES), 0);
    EXPECT_EQ(takeStrings(values), c.values);
    EXPECT_EQ(GetAttrSettingValues(target, para, c.attribute, &choices, ATTR_RULE_CHOICES), 0);
    EXPECT_EQ(takeStrings(choices), (Items{"C", "2024"}));
  }
  // The rules keep their blocks for the next lookup.
  EXPECT_EQ(itemsOf(gAttrRules.items[0].values), ruleValues);
}

TEST_F(AttrRules, CountsRequiredAttributes) {
  // para declares width and id as required; title's width is not required, and the untagged text
  // has no definition.
  EXPECT_EQ(CountRequiredAttributes(target, para), 2);
  EXPECT_EQ(CountRequiredAttributes(target, title), 0);
  EXPECT_EQ(CountRequiredAttributes(target, untagged), 0);
  // A missing document or element gives -1, not 0.
  EXPECT_EQ(CountRequiredAttributes(0, para), -1);
  EXPECT_EQ(CountRequiredAttributes(target, 0), -1);
}

TEST_F(AttrRules, FreeingTwiceDoesNothing) {
  read({Rule{"a"}, Rule{"b"}});
  // Freeing returns its argument and leaves allocated and count at 0, so a second free finds
  // nothing to release; a null pointer comes back as null.
  EXPECT_EQ(FreeAttrSettings(&gAttrRules), &gAttrRules);
  EXPECT_EQ(gAttrRules.allocated, 0);
  EXPECT_EQ(gAttrRules.count, 0u);
  EXPECT_EQ(FreeAttrSettings(&gAttrRules), &gAttrRules);
  EXPECT_EQ(FreeAttrSettings(nullptr), nullptr);
}

}  // namespace
