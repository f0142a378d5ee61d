// Attribute Settings: the rules of the settings document added, deleted,
// renamed, reordered and edited through command 11 and the routing, OK saving
// them and reading them again, Cancel and the close box keeping the document
// as it was, and what the dialog shows and lets the user reach.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bk_attrrules.h"
#include "bk_attrsettings.h"
#include "bk_commands.h"
#include "bk_dialogs.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "settings_dialog_fixture.h"

namespace {

const char kDialog[] = BK_ATTRIBUTE_SETTINGS_RESOURCE;
const char kValueDialog[] = "hb_Dialog_DDown_WIDE";
const char kListEditor[] = "hb_DialogStringsListEditor";
const char kDropDown[] = "hb_Dialog_DDown";

std::string xmlText(const std::string &text) {
  std::string out;
  for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  return out;
}

std::string plainText(std::string text) {
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    text = std::regex_replace(text, std::regex(from), to);
  return text;
}

// A rule element of the settings document; an empty name or flags "" leaves
// them out.
struct Rule {
  std::string name;
  Items values;
  Items choices;
  std::string flags = "1 0 0 1";  // active, restricted, defaults real, defaults handling
};

std::string ruleXml(const Rule &r) {
  auto list = [](const char *attribute, const Items &items) {
    std::string valued;
    for (const auto &v : items) valued += "<value>" + xmlText(v) + "</value>";
    return items.empty() ? std::string()
                         : "<attribute name=\"" + std::string(attribute) + "\">" + valued + "</attribute>";
  };
  std::string xml = "<element tag=\"Attribute\">" + list("Name", r.name.empty() ? Items{} : Items{r.name});
  std::istringstream flags(r.flags);
  for (const char *name :
       {"SettingsAreActive", "RestrictFromEditor", "MakeDefaultsReal", "DefaultsHandling"}) {
    std::string flag;
    if (flags >> flag) xml += list(name, {flag});
  }
  return xml + list("AutoPopulateValues", r.values) + list("Choices", r.choices) + "</element>";
}

// Every rule of a saved settings document, one line each: the name, the four
// flags (missing ones left out), then "values" and "choices" with their items.
Items savedRules(const std::string &text) {
  Items rules;
  std::regex rule("<element tag=\"Attribute\"[^>]*>([\\s\\S]*?)</element>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), rule); it != std::sregex_iterator(); ++it) {
    std::string inner = (*it)[1];
    auto values = [&](const char *name) {
      std::smatch m;
      std::string found;
      if (!std::regex_search(
              inner, m, std::regex("<attribute name=\"" + std::string(name) + "\">([\\s\\S]*?)</attribute>")))
        return found;
      std::string list = m[1];
      std::regex value("<value>(.*?)</value>");
      for (auto v = std::sregex_iterator(list.begin(), list.end(), value); v != std::sregex_iterator(); ++v)
        found += (found.empty() ? "" : ",") + plainText((*v)[1]);
      return found;
    };
    std::string line = values("Name") + " |";
    for (const char *flag :
         {"SettingsAreActive", "RestrictFromEditor", "MakeDefaultsReal", "DefaultsHandling"})
      if (!values(flag).empty()) line += " " + values(flag);
    line += " | values " + values("AutoPopulateValues") + " | choices " + values("Choices");
    rules.push_back(line);
  }
  return rules;
}

class AttributeSettings : public SettingsDialogTest {
 protected:
  void TearDown() override {
    gAttrSettingsDlg = hb_DlgCloseIfOpen(gAttrSettingsDlg);
    if (gSettingsDoc) CloseSettingsDoc(0);
    SettingsDialogTest::TearDown();
  }

  // Install the delivered settings with these rules (kept in the plug-in
  // folder) and start the plug-in.
  void start(const std::vector<Rule> &rules) {
    std::string text = delivered("HB_BrambleKit_Settings.fm");
    std::string xml;
    for (const Rule &r : rules) xml += ruleXml(r);
    text = std::regex_replace(
        text,
        std::regex("<element tag=\"GeneralAttributeSettings\">[\\s\\S]*?</element>\\s*</element>"
                   "\\s*</element>\\s*</flow>"),
        "<element tag=\"GeneralAttributeSettings\">" + xml + "</element></element></element></flow>");
    install(text);
  }

  using SettingsDialogTest::click;
  static void click(int item) { act(kDialog, Action::Click, item); }
  static void selectRule(int index) { act(kDialog, Action::Select, AS_RULES, index); }
  // Enter a text in the value dialog that `item` opens, and confirm it.
  static void enterValue(int item, const std::string &text) {
    click(item);
    act(kValueDialog, Action::Type, HB_DDOWN_TEXT, 0, text);
    act(kValueDialog, Action::Click, HB_DDOWN_OK);
  }
  // Attribute Settings through its command, with the actions queued before.
  void attributeSettings() { ASSERT_TRUE(fdk::host::runCommand(BK_CMD_ATTRIBUTE_SETTINGS)); }

  // The dialog open as command 11 opens it, held for a look at its items.
  F_ObjHandleT opened() {
    EXPECT_NE(OpenSettingsDoc(), 0u);
    gAttrSettingsDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
    EXPECT_NE(gAttrSettingsDlg, 0u);
    AttrSettingsRefresh();
    hb_DlgSetState(gAttrSettingsDlg, AS_RULES, 0);
    AttrSettingsRefresh();
    return gAttrSettingsDlg;
  }
  Items labels(IntT item) { return takeStrings(hb_DlgGetLabels(gAttrSettingsDlg, item, "")); }
  std::string label(IntT item) { return takeString(hb_DlgGetLabel(gAttrSettingsDlg, item, "")); }
  std::vector<IntT> usable(IntT first, IntT last) {
    std::vector<IntT> items;
    for (IntT i = first; i <= last; ++i)
      if (hb_DlgIsSensitive(gAttrSettingsDlg, i)) items.push_back(i);
    return items;
  }
  Items ruleNamesInMemory() {
    Items names;
    for (UIntT i = 0; i < gAttrRules.count; ++i) names.push_back(gAttrRules.items[i].name);
    return names;
  }
  void expectSettingsClosed() {
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    EXPECT_EQ(gAttrSettingsDlg, 0u);
  }
};

// OK writes every edit into the settings document, saves it and reads the rules
// again: a hand-written name gets its element list, a rule gets an element and
// a value, a new rule comes last, and the rules move and lose one. A rule
// without a name stays as it is.
TEST_F(AttributeSettings, OkSavesEveryEditAndReadsTheRulesAgain) {
  start({{"width", {"10"}, {}},
         {"Status (Section)", {"Draft"}, {"Draft", "Final"}},
         {"Audience (Chapter)", {}, {"Author"}, "1 0 1 2"},
         {"Gone ((all elements))", {}, {}},
         {"", {"x"}, {}}});
  selectRule(2);
  click(AS_EDIT_ELEMENTS);
  act(kListEditor, Action::Click, HB_LISTED_ADD);
  act(kDropDown, Action::Type, HB_DDOWN_TEXT, 0, "Section");
  act(kDropDown, Action::Click, HB_DDOWN_OK);
  act(kListEditor, Action::Click, HB_LISTED_OK);
  enterValue(AS_ADD_VALUE, "Administrator");
  click(AS_RULE_UP);
  selectRule(3);
  click(AS_DELETE_RULE);
  fdk::host::answerPrompt("Owner");
  click(AS_ADD_RULE);
  click(AS_OK);
  attributeSettings();
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  expectSettingsClosed();
  const Items expected = {
      "width ((all elements)) | 1 0 0 1 | values 10 | choices ",
      "Audience (Chapter,Section) | 1 0 1 2 | values Administrator | choices Author",
      "Status (Section) | 1 0 0 1 | values Draft | choices Draft,Final",
      " ((all elements)) | 1 0 0 1 | values x | choices ",
      "Owner ((all elements)) | | values  | choices ",
  };
  EXPECT_EQ(savedRules(readFile(kSettings)), expected);
  EXPECT_EQ(ruleNamesInMemory(), (Items{"width ((all elements))", "Audience (Chapter,Section)",
                                        "Status (Section)", " ((all elements))", "Owner ((all elements))"}));
  EXPECT_EQ(gAttrRules.items[1].active, 1);
  EXPECT_EQ(itemsOf(gAttrRules.items[1].values), Items{"Administrator"});
}

// Cancel and the close box leave the settings document as it was, hand-written
// names included, and the rules in memory too.
TEST_F(AttributeSettings, CancelAndCloseBoxKeepTheDocument) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    start({{"width", {"10"}, {}}, {"Status (Section)", {"Draft"}, {}}});
    std::string before = readFile(kSettings);
    Items rulesBefore = ruleNamesInMemory();
    enterValue(AS_ADD_VALUE, "20");
    click(AS_RULE_DOWN);
    click(AS_DELETE_RULE);
    act(kDialog, Action::Click, closeBox ? FV_DlgCloseBox : AS_CANCEL);
    attributeSettings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    expectSettingsClosed();
    EXPECT_EQ(readFile(kSettings), before);
    EXPECT_TRUE(transcript("save").empty());
    EXPECT_EQ(ruleNamesInMemory(), rulesBefore);
  }
}

// Two rules of one name (a rename, or a hand-written file, makes them) stay two
// rules: every action on the second one changes the second one.
TEST_F(AttributeSettings, RulesOfOneNameAreTheRuleSelected) {
  const std::string first = "width (para) | 1 0 0 1 | values A | choices ";
  const std::string second = "width (para) | 1 0 0 1 | values B | choices ";
  struct Case {
    const char *what;
    std::function<void()> act;
    Items saved;
  } cases[] = {
      {"add a value",
       [] { enterValue(AS_ADD_VALUE, "C"); },
       {first, "width (para) | 1 0 0 1 | values B,C | choices "}},
      {"delete the rule", [] { click(AS_DELETE_RULE); }, {first}},
      {"move it up", [] { click(AS_RULE_UP); }, {second, first}},
      {"switch it off", [] { click(AS_ACTIVE); }, {first, "width (para) | 0 0 0 1 | values B | choices "}},
      {"edit its elements",
       [] {
         click(AS_EDIT_ELEMENTS);
         act(kListEditor, Action::Click, HB_LISTED_ADD);
         act(kDropDown, Action::Type, HB_DDOWN_TEXT, 0, "title");
         act(kDropDown, Action::Click, HB_DDOWN_OK);
         act(kListEditor, Action::Click, HB_LISTED_OK);
       },
       {first, "width (para,title) | 1 0 0 1 | values B | choices "}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    start({{"width (para)", {"A"}, {}}, {"width (para)", {"B"}, {}}});
    selectRule(1);
    c.act();
    click(AS_OK);
    attributeSettings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    EXPECT_EQ(savedRules(readFile(kSettings)), c.saved);
  }
}

// A new rule is asked for by its attribute and applies to every element, unless
// the answer names its elements itself; an answer that is there already is
// refused with a message; Cancel and an empty answer add nothing.
TEST_F(AttributeSettings, AddRuleTakesAnAttributeName) {
  struct Case {
    std::optional<std::string> answer;
    std::string said;  // "" for no message
    Items names;
    Items elements;  // of the rule selected afterwards
  } cases[] = {
      {"height",
       "",
       {"width ((all elements))", "width (para)", "height ((all elements))"},
       {"(all elements)"}},
      {"width",
       "The item you entered already exists.",
       {"width ((all elements))", "width (para)"},
       {"(all elements)"}},
      {"Width", "", {"width ((all elements))", "width (para)", "Width ((all elements))"}, {"(all elements)"}},
      {"Status (Section)",
       "",
       {"width ((all elements))", "width (para)", "Status (Section) ((all elements))"},
       {"Section"}},
      {"", "", {"width ((all elements))", "width (para)"}, {"(all elements)"}},
      {std::nullopt, "", {"width ((all elements))", "width (para)"}, {"(all elements)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer.value_or("cancelled"));
    start({{"width ((all elements))", {}, {}}, {"width (para)", {}, {}}});
    opened();
    fdk::host::answerPrompt(c.answer);
    AttrSettingsAddItem(ATTR_SETTINGS_RULES, "New attribute?");
    EXPECT_EQ(transcript("alert").size(), c.said.empty() ? 0u : 1u);
    if (!c.said.empty()) {
      EXPECT_EQ(alertsWith(c.said), 1u);
    }
    EXPECT_EQ(labels(AS_RULES), c.names);
    // The rule added, or else the one that was selected, is selected.
    EXPECT_EQ(hb_DlgGetState(gAttrSettingsDlg, AS_RULES), c.names.size() == 3 ? 2 : 0);
    EXPECT_EQ(labels(AS_ELEMENTS), c.elements);
    fdk::host::takeErrors();
    gAttrSettingsDlg = hb_DlgCloseIfOpen(gAttrSettingsDlg);
    CloseSettingsDoc(0);
  }
}

// What the user can reach follows the selected rule's flags: a new rule is
// inactive and shows nothing but its name and flag 8; restricting it from the
// editor hides its choices (kept in the rule); making defaults real offers the
// two ways to use them.
TEST_F(AttributeSettings, ItemsFollowTheRuleFlags) {
  start({{"width (para)", {"A"}, {"X", "Y"}, "0 0 0 1"}});
  opened();
  EXPECT_EQ(usable(AS_RULES, AS_CANCEL), (std::vector<IntT>{3, 4, 5, 6, 7, 8, 36, 37, 38}));
  hb_DlgSetChecked(gAttrSettingsDlg, AS_ACTIVE, 1);
  AttrSettingsSaveFlags();
  EXPECT_EQ(usable(AS_RULES, AS_CANCEL),
            (std::vector<IntT>{3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                               16, 17, 22, 25, 26, 27, 28, 29, 30, 31, 36, 37, 38}));
  struct Case {
    IntT item;  // the check box the user turns over
    Items choices;
    std::vector<IntT> reachable;  // of 18 to 24 and 29 to 35
  } cases[] = {
      {AS_RESTRICT, {}, {22}},
      {AS_RESTRICT, {"X", "Y"}, {22, 29, 30, 31}},
      {AS_DEFAULTS_REAL, {"X", "Y"}, {22, 23, 24, 29, 30, 31}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    hb_DlgSetChecked(gAttrSettingsDlg, c.item, hb_DlgIsChecked(gAttrSettingsDlg, c.item) ? 0 : 1);
    AttrSettingsSaveFlags();
    EXPECT_EQ(labels(AS_CHOICES), c.choices);
    std::vector<IntT> reachable = usable(AS_EDIT_VALUE, AS_DEFAULTS_REPLACE);
    for (IntT i : usable(29, AS_CHOICE_DOWN)) reachable.push_back(i);
    EXPECT_EQ(reachable, c.reachable);
  }
  // A selected value and choice make their buttons usable.
  hb_DlgSetState(gAttrSettingsDlg, AS_VALUES, 0);
  hb_DlgSetState(gAttrSettingsDlg, AS_CHOICES, 1);
  AttrSettingsRefresh();
  EXPECT_EQ(usable(AS_EDIT_VALUE, AS_VALUE_DOWN), (std::vector<IntT>{18, 19, 20, 21}));
  EXPECT_EQ(usable(AS_EDIT_CHOICE, AS_CHOICE_DOWN), (std::vector<IntT>{32, 33, 34, 35}));
}

// The elements of a rule, as the list editor leaves them, rename it: entries
// trimmed, none meaning every element, every element dropped beside others.
TEST_F(AttributeSettings, EditElementsRenamesTheRule) {
  auto add = [](const std::string &tag) {
    act(kListEditor, Action::Click, HB_LISTED_ADD);
    act(kDropDown, Action::Type, HB_DDOWN_TEXT, 0, tag);
    act(kDropDown, Action::Click, HB_DDOWN_OK);
  };
  auto deleteFirst = [] {
    act(kListEditor, Action::Select, HB_LISTED_LIST, 0);
    act(kListEditor, Action::Click, HB_LISTED_DELETE);
  };
  struct Case {
    const char *what;
    std::function<void()> edit;
    std::string name;
  } cases[] = {
      {"para added", [&] { add("para"); }, "width (para)"},
      {"two added, with blanks",
       [&] {
         add("  title ");
         add("para");
       },
       "width (title,para)"},
      {"the only entry deleted", [&] { deleteFirst(); }, "width ((all elements))"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    start({{"width ((all elements))", {}, {}}});
    click(AS_EDIT_ELEMENTS);
    c.edit();
    act(kListEditor, Action::Click, HB_LISTED_OK);
    click(AS_OK);
    attributeSettings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    EXPECT_EQ(savedRules(readFile(kSettings)), Items{c.name + " | 1 0 0 1 | values  | choices "});
  }
  // A single click in the list of elements edits nothing; a double click does.
  for (bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "double click" : "single click");
    start({{"width (para)", {}, {}}});
    act(kDialog, twice ? Action::DoubleClick : Action::Select, AS_ELEMENTS, 0);
    if (twice) act(kListEditor, Action::Click, HB_LISTED_CANCEL);
    click(AS_CANCEL);
    fdk::host::transcript().clear();
    attributeSettings();
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    Items opened = transcript("dialog-open");
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(),
                            [](const std::string &l) { return l.find(kListEditor) == 0; }),
              twice ? 1 : 0);
  }
}

// Values and choices are edited in place, moved within their list and
// deleted (every copy); an edit to a text the list holds elsewhere is refused,
// one left unchanged is not.
TEST_F(AttributeSettings, ValuesAndChoicesAreEditedInPlace) {
  struct Case {
    const char *what;
    std::function<void()> act;
    std::string saved;
    std::string said;
  } cases[] = {
      {"edit a value",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 1);
         click(AS_EDIT_VALUE);
         act(kValueDialog, Action::Type, HB_DDOWN_TEXT, 0, "D");
         act(kValueDialog, Action::Click, HB_DDOWN_OK);
       },
       "values A,D,A | choices X,Y", ""},
      {"edit a choice to one there",
       [] {
         act(kDialog, Action::DoubleClick, AS_CHOICES, 0);
         act(kValueDialog, Action::Type, HB_DDOWN_TEXT, 0, "Y");
         act(kValueDialog, Action::Click, HB_DDOWN_OK);
       },
       "values A,B,A | choices X,Y", "This item, as edited, is already in the list."},
      {"edit a value, OK with its text unchanged",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 1);
         click(AS_EDIT_VALUE);
         act(kValueDialog, Action::Click, HB_DDOWN_OK);
       },
       "values A,B,A | choices X,Y", ""},
      {"move the last value down, then the first choice down",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 2);
         click(AS_VALUE_DOWN);
         act(kDialog, Action::Select, AS_CHOICES, 0);
         click(AS_CHOICE_DOWN);
       },
       "values A,B,A | choices Y,X", ""},
      {"move the last value and the last choice down, then up",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 2);
         click(AS_VALUE_DOWN);  // nothing below: it stays selected where it is
         click(AS_VALUE_UP);
         act(kDialog, Action::Select, AS_CHOICES, 1);
         click(AS_CHOICE_DOWN);
         click(AS_CHOICE_UP);
       },
       "values A,A,B | choices Y,X", ""},
      {"move a value up",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 1);
         click(AS_VALUE_UP);
       },
       "values B,A,A | choices X,Y", ""},
      {"move the first value down",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 0);
         click(AS_VALUE_DOWN);
       },
       "values B,A,A | choices X,Y", ""},
      {"delete a value",
       [] {
         act(kDialog, Action::Select, AS_VALUES, 0);
         click(AS_DELETE_VALUE);
       },
       "values B | choices X,Y", ""},
      {"add a choice there already", [] { enterValue(AS_ADD_CHOICE, "X"); }, "values A,B,A | choices X,Y",
       "The item you entered already exists."},
      {"move the first rule up", [] { click(AS_RULE_UP); }, "values A,B,A | choices X,Y", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    start({{"width (para)", {"A", "B", "A"}, {"X", "Y"}}});
    c.act();
    click(AS_OK);
    attributeSettings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    EXPECT_EQ(savedRules(readFile(kSettings)), Items{"width (para) | 1 0 0 1 | " + c.saved});
    EXPECT_EQ(transcript("alert").size(), c.said.empty() ? 0u : 1u);
    if (!c.said.empty()) {
      EXPECT_EQ(alertsWith(c.said), 1u);
    }
  }
}

// The preview shows the selected value or choice (the one clicked last) with
// its building blocks expanded, cut to 55 bytes and "...".
TEST_F(AttributeSettings, PreviewShowsTheEntryClickedLast) {
  const std::string longValue(60, 'x');
  start({{"width (para)", {"<$var[varname]>", "", longValue}, {"Plain"}}});
  opened();
  EXPECT_EQ(label(AS_PREVIEW), "Value preview:  {no selection}");
  struct Case {
    IntT list;
    IntT index;
    std::string shown;
  } cases[] = {
      {AS_VALUES, 0, "Value preview:  (can't get variable: varname)"},
      {AS_VALUES, 1, "Value preview:  "},
      {AS_VALUES, 2, "Value preview:  " + longValue.substr(0, 55) + "..."},
      {AS_CHOICES, 0, "Value preview:  Plain"},
      {AS_VALUES, 0, "Value preview:  (can't get variable: varname)"},
      // Restricted from the editor, the choice selected is previewed before its list empties.
      {AS_CHOICES, 0, "Value preview:  Plain"},
      {AS_RESTRICT, 1, "Value preview:  Plain"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    hb_DlgSetState(gAttrSettingsDlg, c.list, c.index);
    fdk::host::dialogEvent(BK_DLG_ATTRIBUTE_SETTINGS, c.list, 0);
    EXPECT_EQ(label(AS_PREVIEW), c.shown);
  }
  EXPECT_EQ(labels(AS_CHOICES), Items{});
  // A value added is shown, though a choice was clicked before.
  hb_DlgSetState(gAttrSettingsDlg, AS_RESTRICT, 0);
  fdk::host::dialogEvent(BK_DLG_ATTRIBUTE_SETTINGS, AS_RESTRICT, 0);
  hb_DlgSetState(gAttrSettingsDlg, AS_CHOICES, 0);
  fdk::host::dialogEvent(BK_DLG_ATTRIBUTE_SETTINGS, AS_CHOICES, 0);
  act(kValueDialog, Action::Type, HB_DDOWN_TEXT, 0, "added");
  act(kValueDialog, Action::Click, HB_DDOWN_OK);
  fdk::host::dialogEvent(BK_DLG_ATTRIBUTE_SETTINGS, AS_ADD_VALUE, 0);
  EXPECT_EQ(label(AS_PREVIEW), "Value preview:  added");
}

// What goes wrong is said, once, and the settings document is never left open
// or changed; with no dialog resource the names the command made complete are
// not kept.
TEST_F(AttributeSettings, FailuresAreSaidOnceAndCloseTheSettingsDocument) {
  expectFailuresSaidOnce(
      [this] {
        start({{"width", {}, {}}});
      },
      [] {
        click(AS_DELETE_RULE);
        click(AS_OK);
      },
      BK_CMD_ATTRIBUTE_SETTINGS, [this] { expectSettingsClosed(); });
}

}  // namespace
