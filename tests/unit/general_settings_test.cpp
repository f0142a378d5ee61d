// General Settings: the dialog filled from memory, its editor items following
// check box 5, the conversion table chooser, and the user's OK, Cancel and close
// box through command 5 and the routing, down to the settings document on disk.
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_dialogs.h"
#include "bk_generalsettings.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "settings_dialog_fixture.h"

namespace {

const char kDialog[] = BK_GENERAL_SETTINGS_RESOURCE;
const char kListEditor[] = "hb_DialogStringsListEditor";
const char kDropDown[] = "hb_Dialog_DDown";

class GeneralSettings : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    text_ = delivered("HB_BrambleKit_Settings.fm");
  }
  void TearDown() override {
    gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);
    SettingsDialogTest::TearDown();
  }

  // Give a general setting of the document to install these values (none: take
  // the attribute away).
  void set(const std::string &name, const Items &values) {
    std::string valued;
    for (const auto &v : values) valued += "<value>" + v + "</value>";
    std::string attribute =
        values.empty() ? "" : "<attribute name=\"" + name + "\">" + valued + "</attribute>";
    std::regex old("<attribute name=\"" + name + "\">.*?</attribute>");
    if (std::regex_search(text_, old)) {
      text_ = std::regex_replace(text_, old, attribute);
    } else {
      std::string group = "<element tag=\"SettingsGroupC\">";
      text_.insert(text_.find(group) + group.size(), attribute);
    }
  }
  // Install the settings (kept in the plug-in folder) and start the plug-in on a
  // host of that major version.
  void start(int hostMajor = HB_BUILD_HOST_VERSION) {
    fdk::host::setHostVersion(hostMajor, 0);
    install(text_);
  }

  // General Settings through its command, with the actions queued before.
  void generalSettings() { ASSERT_TRUE(fdk::host::runCommand(BK_CMD_GENERAL_SETTINGS)); }

  // The dialog opened and filled as command 5 fills it, for a look at its items.
  F_ObjHandleT filled() {
    gGeneralSettingsDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
    EXPECT_NE(gGeneralSettingsDlg, 0u);
    GeneralSettingsFill();
    GeneralSettingsEnableEditorItems();
    return gGeneralSettingsDlg;
  }
  std::string text(F_ObjHandleT dialog, IntT item) { return takeString(hb_DlgGetText(dialog, item, "")); }
  // The items of a range that are on, and those that can be used.
  static std::vector<IntT> on(F_ObjHandleT dialog, IntT first, IntT last) {
    std::vector<IntT> items;
    for (IntT i = first; i <= last; ++i)
      if (hb_DlgIsOn(dialog, i)) items.push_back(i);
    return items;
  }
  static std::vector<IntT> usable(F_ObjHandleT dialog, IntT first, IntT last) {
    std::vector<IntT> items;
    for (IntT i = first; i <= last; ++i)
      if (hb_DlgIsSensitive(dialog, i)) items.push_back(i);
    return items;
  }

  std::string text_;
};

// Each value in memory shows in its item; the editor's value picks one radio
// button (10 for values no button has) and the menu location one of two.
TEST_F(GeneralSettings, FillShowsTheValuesInMemory) {
  start();
  gAutoPopulate = gCustomEditorEnabled = gShowPopulatedAfterSet = gFixTableTitlesOnXml = 1;
  gPasteEmptyValues = 0;
  hb_StrSet(&gProcessBookParms.conversionTable, "C:\\Tables\\conv.fm");
  hb_StrSet(&gTitleBarLabel, "Docs");
  hb_StrSet(&gFrameScriptClient, "fs2");
  hb_StringsFree(&gEditorElements);
  gEditorElements = makeStrings({"Para", "Title"});
  F_ObjHandleT dialog = filled();
  EXPECT_EQ(on(dialog, GS_AUTO_POPULATE, GS_SHOW_POPULATED),
            (std::vector<IntT>{GS_AUTO_POPULATE, GS_CUSTOM_EDITOR, GS_SHOW_POPULATED}));
  EXPECT_TRUE(hb_DlgIsOn(dialog, GS_FIX_TABLE_TITLES));
  EXPECT_EQ(text(dialog, GS_CONVERSION_TABLE), "C:/Tables/conv.fm");
  EXPECT_EQ(text(dialog, GS_TITLE_BAR), "Docs");
  EXPECT_EQ(text(dialog, GS_SCRIPT_CLIENT), "fs2");
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dialog, GS_ELEMENTS, "")), (Items{"Para", "Title"}));
  gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);

  const std::pair<IntT, IntT> radios[] = {
      {0, GS_EDITOR_ALWAYS},  {1, GS_EDITOR_ALWAYS}, {2, GS_EDITOR_LISTED}, {3, GS_EDITOR_UNLISTED},
      {4, GS_EDITOR_AS_HOST}, {5, GS_EDITOR_NEVER},  {6, GS_EDITOR_ALWAYS}};
  for (const auto &[value, radio] : radios) {
    SCOPED_TRACE("gEditorOnInsert " + std::to_string(value));
    gEditorOnInsert = value;
    gMenuLocation = value == 2 ? 2 : 1;
    dialog = filled();
    EXPECT_EQ(on(dialog, GS_EDITOR_AS_HOST, GS_EDITOR_UNLISTED), std::vector<IntT>{radio});
    EXPECT_EQ(on(dialog, GS_MENU_MAIN, GS_MENU_ELEMENT),
              std::vector<IntT>{gMenuLocation == 2 ? GS_MENU_ELEMENT : GS_MENU_MAIN});
    gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);
  }
}

// Window reconfiguration is offered only on hosts before release 9: there items
// 17 and 18 show the settings and OK writes what they say; later hosts show them
// off and unusable, and OK writes 0 whatever the document held.
TEST_F(GeneralSettings, ItemsOfWindowReconfigurationByHost) {
  struct Case {
    int host;
    bool offered;
  } cases[] = {{8, true}, {9, false}, {HB_BUILD_HOST_VERSION, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE("host " + std::to_string(c.host));
    text_ = delivered("HB_BrambleKit_Settings.fm");
    set("Setting1", {"True"});
    set("Setting2", {"True"});
    start(c.host);
    F_ObjHandleT dialog = filled();
    std::vector<IntT> both = {GS_RECONFIGURE, GS_RECONFIGURE_VIEW};
    EXPECT_EQ(on(dialog, GS_RECONFIGURE, GS_RECONFIGURE_VIEW), c.offered ? both : std::vector<IntT>{});
    EXPECT_EQ(usable(dialog, GS_RECONFIGURE, GS_RECONFIGURE_VIEW), c.offered ? both : std::vector<IntT>{});
    gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);

    click(kDialog, GS_OK);
    generalSettings();
    EXPECT_EQ(gReconfigureOnOpen, c.offered ? 1 : 0);
    EXPECT_EQ(gReconfigureStructureView, c.offered ? 1 : 0);
    std::string saved = readFile(kSettings);
    const char *written = c.offered ? "True" : "False";
    EXPECT_EQ(savedValues(saved, "Setting1"), Items{written});
    EXPECT_EQ(savedValues(saved, "Setting2"), Items{written});
  }
}

// Items 6 to 14 can be used exactly while check box 5 is on: the user cannot
// reach the radio buttons or the list while it is off, and switching it on
// makes them usable at once (and off again unusable).
TEST_F(GeneralSettings, EditorItemsFollowCheckBox5) {
  set("Setting4", {"False"});
  start();
  F_ObjHandleT dialog = filled();
  EXPECT_EQ(usable(dialog, GS_SHOW_POPULATED, GS_EDIT_ELEMENTS), std::vector<IntT>{});
  EXPECT_TRUE(hb_DlgIsSensitive(dialog, GS_PASTE_EMPTY));
  EXPECT_TRUE(hb_DlgIsSensitive(dialog, 15));
  gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);

  click(kDialog, GS_EDITOR_LISTED);  // refused: off
  click(kDialog, GS_CUSTOM_EDITOR);
  click(kDialog, GS_EDITOR_LISTED);
  click(kDialog, GS_CUSTOM_EDITOR);
  click(kDialog, GS_EDITOR_UNLISTED);  // refused: off again
  click(kDialog, GS_CUSTOM_EDITOR);
  click(kDialog, GS_OK);
  generalSettings();
  auto errors = fdk::host::takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  for (const auto &e : errors) EXPECT_NE(e.find("no such item the user can reach"), std::string::npos) << e;
  EXPECT_NE(errors[0].find("item 11 click"), std::string::npos);
  EXPECT_NE(errors[1].find("item 12 click"), std::string::npos);
  EXPECT_EQ(gCustomEditorEnabled, 1);
  EXPECT_EQ(gEditorOnInsert, 2);
}

// A conversion table chosen that exists goes into item 24 with forward slashes;
// one that does not exist, or a cancelled chooser, leaves item 24 as it was.
TEST_F(GeneralSettings, ChooseTableTakesOnlyAFileThatExists) {
  start();
  writeFile("C:\\Tables\\current.fm", "x");
  writeFile("C:\\Tables\\Sub\\new conv.fm", "x");
  struct Case {
    std::optional<std::string> chosen;
    std::string item24;
  } cases[] = {{"C:\\Tables\\Sub\\new conv.fm", "C:/Tables/Sub/new conv.fm"},
               {"c:\\tables\\sub\\NEW CONV.fm", "c:/tables/sub/NEW CONV.fm"},
               {"C:\\Tables\\missing.fm", "C:/Tables/current.fm"},
               {"C:\\Tables\\Sub", "C:/Tables/current.fm"},  // a folder
               {std::nullopt, "C:/Tables/current.fm"}};
  hb_StrSet(&gProcessBookParms.conversionTable, "C:\\Tables\\current.fm");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen.value_or("cancelled"));
    fdk::host::transcript().clear();
    F_ObjHandleT dialog = filled();
    fdk::host::answerChooser(c.chosen);
    GeneralSettingsChooseTable();
    EXPECT_EQ(text(dialog, GS_CONVERSION_TABLE), c.item24);
    // It starts where the current table is.
    EXPECT_EQ(transcript("choose")[0].rfind(
                  "\"Select a valid conversion table\" in [C:\\\\Tables] name [] mode 1", 0),
              0u)
        << transcript("choose")[0];
    gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);
  }
  EXPECT_TRUE(fdk::host::takeErrors().empty());
}

// OK takes every item into memory and writes it; the document without Setting5
// shows radio 10, and OK then stores 1.
TEST_F(GeneralSettings, OkTakesEveryValueAndWritesIt) {
  set("Setting5", {});
  set("Setting6", {"Para"});
  start();
  ASSERT_EQ(gEditorOnInsert, 0);
  writeFile("C:\\Tables\\conv.fm", "x");
  click(kDialog, GS_AUTO_POPULATE);
  click(kDialog, GS_PASTE_EMPTY);
  click(kDialog, GS_CUSTOM_EDITOR);
  click(kDialog, GS_SHOW_POPULATED);
  click(kDialog, GS_EDIT_ELEMENTS);
  click(kListEditor, HB_LISTED_ADD);
  type(kDropDown, HB_DDOWN_TEXT, "Title");
  click(kDropDown, HB_DDOWN_OK);
  click(kListEditor, HB_LISTED_OK);
  click(kDialog, GS_FIX_TABLE_TITLES);
  click(kDialog, GS_MENU_ELEMENT);
  click(kDialog, GS_CHOOSE_TABLE);
  fdk::host::answerChooser("C:\\Tables\\conv.fm");
  type(kDialog, GS_SCRIPT_CLIENT, "fs3");
  type(kDialog, GS_TITLE_BAR, "My Docs");
  click(kDialog, GS_OK);
  generalSettings();
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  EXPECT_EQ((std::vector<IntT>{gAutoPopulate, gPasteEmptyValues, gCustomEditorEnabled, gShowPopulatedAfterSet,
                               gFixTableTitlesOnXml, gEditorOnInsert, gMenuLocation}),
            (std::vector<IntT>{1, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(itemsOf(gEditorElements), (Items{"Para", "Title"}));
  EXPECT_STREQ(gProcessBookParms.conversionTable, "C:\\Tables\\conv.fm");
  EXPECT_STREQ(gFrameScriptClient, "fs3");
  EXPECT_STREQ(gTitleBarLabel, "My Docs");
  EXPECT_EQ(gSettingsDoc, 0u);
  EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
  EXPECT_EQ(gGeneralSettingsDlg, 0u);

  std::string saved = readFile(kSettings);
  const std::pair<const char *, Items> written[] = {
      {"Setting3", {"C:/Tables/conv.fm"}},
      {"Setting4", {"True"}},
      {"Setting5", {"1"}},
      {"Setting6", {"Para", "Title"}},
      {"Setting7", {"True"}},
      {"Setting10", {"My Docs"}},
      {"Setting11", {"True"}},
      {"Setting14", {"True"}},
      {"Setting15", {"True"}},
      {"Setting16", {"2"}},
      {"Setting27", {"fs3"}},
  };
  for (const auto &[name, values] : written) EXPECT_EQ(savedValues(saved, name), values) << name;
}

// Cancel and the close box leave memory and the settings document as they were,
// also after the element list was edited and confirmed in the list editor.
TEST_F(GeneralSettings, CancelAndCloseBoxChangeNothing) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    text_ = delivered("HB_BrambleKit_Settings.fm");
    set("Setting4", {"True"});
    set("Setting6", {"Para", "Title"});
    start();
    std::string before = readFile(kSettings);
    click(kDialog, GS_AUTO_POPULATE);
    click(kDialog, GS_EDITOR_LISTED);
    click(kDialog, GS_EDIT_ELEMENTS);
    click(kListEditor, HB_LISTED_DELETE);
    click(kListEditor, HB_LISTED_OK);
    type(kDialog, GS_TITLE_BAR, "Changed");
    click(kDialog, closeBox ? FV_DlgCloseBox : GS_CANCEL);
    generalSettings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    EXPECT_EQ(itemsOf(gEditorElements), (Items{"Para", "Title"}));
    EXPECT_EQ(gAutoPopulate, 0);
    EXPECT_EQ(gEditorOnInsert, 5);
    EXPECT_STREQ(gTitleBarLabel, "");
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    EXPECT_EQ(readFile(kSettings), before);
    EXPECT_TRUE(transcript("save").empty());
  }
}

// What goes wrong is said, once, and the settings document is never left open
// or changed.
TEST_F(GeneralSettings, FailuresAreSaidOnceAndCloseTheSettingsDocument) {
  expectFailuresSaidOnce([this] { start(); },
                         [] {
                           click(kDialog, GS_AUTO_POPULATE);
                           click(kDialog, GS_OK);
                         },
                         BK_CMD_GENERAL_SETTINGS);
}

}  // namespace
