// Every user of the settings document while the user has that document open
// themselves, under its path or another name of its file (a hard link, a
// folder link, a file link): the plug-in works on their document as it is,
// never hides, saves or closes it, and leaves what it wrote there unsaved; with
// the document not open it opens it hidden, saves what it wrote and closes it
// again. Attribute Settings, which undoes by closing the document unsaved, is
// not shown then.
#include <functional>
#include <string>

#include "alias_helpers.h"
#include "bk_attrsettings.h"
#include "bk_autoinsert.h"
#include "bk_commands.h"
#include "bk_generalsettings.h"
#include "bk_modeless.h"
#include "bk_window.h"
#include "hb_lists.h"
#include "hb_settings.h"
#include "settings_dialog_fixture.h"

namespace {

class SettingsDocumentInUse : public SettingsDialogTest {
 protected:
  void TearDown() override {
    hb_StringsFree(&gPreScriptHistory);
    gOmitExpandCollapse = 0;
    SettingsDialogTest::TearDown();
  }
  // The ways the user has the settings document open in a row: not at all,
  // under its path, or (on POSIX systems) under another name of its file.
  static constexpr int kNotOpen = -1, kByPath = -2;
  static std::vector<int> ways() {
    std::vector<int> all = {kNotOpen, kByPath};
#ifndef _WIN32
    for (Alias kind : kAliases) all.push_back(static_cast<int>(kind));
#endif
    return all;
  }
  static std::string describeWay(int way) {
    if (way == kNotOpen) return "";
    return std::string(", the user's document open under ") +
           (way == kByPath ? "its path" : describeAlias(static_cast<Alias>(way)));
  }
  // The name the user opens the settings document under (a link made afresh).
  std::string openAs(int way) const {
    return way == kByPath ? kSettings : makeAlias(kSettings, static_cast<Alias>(way));
  }
  // The first value of a general setting in an open settings document.
  static std::string valueIn(F_ObjHandleT doc, const std::string &name) {
    StringT text = nullptr;
    ConStringT group = name.rfind("Setting", 0) == 0 ? "SettingsGroupC" : "WindowConfigParams";
    hb_GetSetting(doc, group, name.c_str(), &text, hb_SETTING_STRING);
    std::string value = hb_StrIsEmpty(text) ? "" : text;
    hb_StrFree(&text);
    return value;
  }
};

TEST_F(SettingsDocumentInUse, EachUserLeavesTheUsersDocumentAsTheyHaveIt) {
  writeFile("C:\\chapter.fm", fixtureFile("chapter.fm"));
  struct Case {
    const char *what;
    std::function<void()> run;
    std::string setting;  // a setting the run writes, or would write had it not been cancelled
    std::string value;    // its value afterwards ("" none)
  } cases[] = {
      {"start-up", [] { fdk::host::initialize(FA_Init_Subsequent); }, "Setting10", ""},
      {"the end of the session",
       [] {
         hb_StringsFree(&gPreScriptHistory);
         gPreScriptHistory = makeStrings({"before.fsl"});
         fdk::host::notify(FA_Note_PreQuitSession, 0, "", 0);
       },
       "Setting28", "before.fsl"},
      {"General Settings OK",
       [] {
         type(BK_GENERAL_SETTINGS_RESOURCE, GS_TITLE_BAR, "My title");
         click(BK_GENERAL_SETTINGS_RESOURCE, GS_OK);
         ASSERT_TRUE(fdk::host::runCommand(BK_CMD_GENERAL_SETTINGS));
       },
       "Setting10", "My title"},
      {"General Settings Cancel",
       [] {
         type(BK_GENERAL_SETTINGS_RESOURCE, GS_TITLE_BAR, "My title");
         click(BK_GENERAL_SETTINGS_RESOURCE, GS_CANCEL);
         ASSERT_TRUE(fdk::host::runCommand(BK_CMD_GENERAL_SETTINGS));
       },
       "Setting10", ""},
      {"autoinsertion OK",
       [] {
         click(BK_AUTOINSERT_SETTINGS_RESOURCE, AI_ENABLED);
         click(BK_AUTOINSERT_SETTINGS_RESOURCE, AI_OK);
         ASSERT_TRUE(fdk::host::runCommand(BK_CMD_AUTOINSERT_SETTINGS));
       },
       "Setting12", "True"},
      {"autoinsertion Cancel",
       [] {
         click(BK_AUTOINSERT_SETTINGS_RESOURCE, AI_ENABLED);
         click(BK_AUTOINSERT_SETTINGS_RESOURCE, AI_CANCEL);
         ASSERT_TRUE(fdk::host::runCommand(BK_CMD_AUTOINSERT_SETTINGS));
       },
       "Setting12", "False"},
      {"the modeless editor's options",
       [] {
         click(BK_MODELESS_OPTIONS_RESOURCE, MO_FIRST_OPTION);
         click(BK_MODELESS_OPTIONS_RESOURCE, MO_OK);
         AttrEditorOpenOptions();
       },
       "Setting17", "True"},
      {"capturing the window",
       [] {
         ASSERT_NE(fdk::host::userOpen("C:\\chapter.fm"), 0u);
         fdk::host::answerAlert(fdk::host::AlertButton::Yes);
         CaptureWindowSettings(1);
       },
       "WinX", "40"},
  };
  for (const Case &c : cases) {
    for (int way : ways()) {
      const bool usersOpen = way != kNotOpen;
      SCOPED_TRACE(std::string(c.what) + describeWay(way));
      install(delivered("HB_BrambleKit_Settings.fm"));
      F_ObjHandleT users = 0;
      if (usersOpen) {
        users = fdk::host::userOpen(openAs(way));
        ASSERT_NE(users, 0u);
        // A change the user has not saved yet.
        hb_SetSetting(users, "SettingsGroupC", "Setting8", 1, nullptr, hb_SETTING_BOOL);
      }
      const std::string before = readFile(kSettings);
      c.run();
      // Nothing said but the capture's own question.
      EXPECT_EQ(transcript("alert").size() - alertsWith("Are you sure you want to continue?"), 0u);
      EXPECT_EQ(gSettingsDoc, 0u);
      EXPECT_EQ(gSettingsDocIsUsers, 0);
      if (usersOpen) {
        // Still theirs: open, on screen, their change kept, nothing saved.
        EXPECT_TRUE(F_ApiObjectValid(0, users));
        EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
        EXPECT_EQ(valueIn(users, "Setting8"), "True");
        EXPECT_EQ(valueIn(users, c.setting), c.value);
        EXPECT_EQ(readFile(kSettings), before);
        fdk::host::userClose(users);
      } else {
        EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
        EXPECT_EQ(savedValues(readFile(kSettings), c.setting), c.value.empty() ? Items{} : Items{c.value});
      }
      // Start-up reads the document as the user has it.
      if (std::string(c.what) == "start-up") {
        EXPECT_EQ(gOmitExpandCollapse, usersOpen ? 1 : 0);
      }
      if (F_ObjHandleT chapter = fdk::host::openFileObject("C:\\chapter.fm")) fdk::host::userClose(chapter);
    }
  }
}

// Attribute Settings changes the settings document while it is up and undoes by
// closing it unsaved: while the user has the document open it asks them to save
// and close it first, and changes nothing; otherwise it opens as usual.
TEST_F(SettingsDocumentInUse, AttributeSettingsWaitsForTheUsersDocument) {
  for (int way : ways()) {
    const bool usersOpen = way != kNotOpen;
    SCOPED_TRACE(describeWay(way));
    install(delivered("HB_BrambleKit_Settings.fm"));
    F_ObjHandleT users = usersOpen ? fdk::host::userOpen(openAs(way)) : 0;
    if (usersOpen) hb_SetSetting(users, "SettingsGroupC", "Setting8", 1, nullptr, hb_SETTING_BOOL);
    const std::string before = readFile(kSettings);
    fdk::host::transcript().clear();
    if (!usersOpen) click(BK_ATTRIBUTE_SETTINGS_RESOURCE, AS_CANCEL);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_ATTRIBUTE_SETTINGS));
    EXPECT_EQ(transcript("dialog-open").empty(), usersOpen);
    EXPECT_EQ(alertsWith("Your settings document is open:\\n\\n" + fdk::host::escape(kSettings) +
                         "\\n\\nAttribute Settings changes that document directly. Please save and close it, "
                         "then choose Attribute Settings again."),
              usersOpen ? 1u : 0u);
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(readFile(kSettings), before);
    if (usersOpen) {
      EXPECT_TRUE(F_ApiObjectValid(0, users));
      EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
      EXPECT_EQ(valueIn(users, "Setting8"), "True");
      fdk::host::userClose(users);
    } else {
      EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    }
  }
}

}  // namespace
