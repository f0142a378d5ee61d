// Where the plug-in's settings live, the first start of a user, and the
// additional-settings text file.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "alias_helpers.h"
#include "bk_commands.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "hb_settings.h"
#include "hb_strings.h"
#include "hb_textfiles.h"
#include "library_fixture.h"

namespace {

const char kPlugins[] = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
const char kUser[] = "C:\\Users\\author\\AppData\\Roaming\\Adobe\\FrameMaker\\17\\Harbrook\\HB_BrambleKit";

class PluginSettings : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // the settings values live for the session
    fdk::host::setHostVersion(17, 0);
    fdk::host::setEnv("APPDATA", "C:\\Users\\author\\AppData\\Roaming");
  }
  std::string plugins(const char *name) { return std::string(kPlugins) + "\\" + name; }
  std::string user(const char *name) { return std::string(kUser) + "\\" + name; }
  void install() {
    for (const char *name : {"HB_BrambleKit_Settings.fm", "HB_BrambleKit_Settings.txt"}) {
      std::ifstream in(std::string(HB_RESOURCES_DIR) + "/" + name, std::ios::binary);
      writeFile(plugins(name), std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  std::string lastAlert() { return transcript("alert").empty() ? "" : transcript("alert").back(); }
};

TEST_F(PluginSettings, PathsAndLocationMode) {
  InitPathsAndDefaults();
  EXPECT_EQ(std::string(gSettingsDocPath), plugins("HB_BrambleKit_Settings.fm"));
  EXPECT_EQ(std::string(gSettingsIniPath), plugins("HB_BrambleKit.ini"));
  EXPECT_EQ(gSettingsLocation, 2);  // no INI file
  EXPECT_STREQ(gTitleBarLabel, "Adobe FrameMaker (Structured)");
  struct Case {
    const char *ini;
    IntT mode;
  } cases[] = {{"SETTINGS_LOCATION=install_folder\r\n", 1},
               {"  SETTINGS_LOCATION = INSTALL \n", 1},
               {"SETTINGS_LOCATION=USER\n", 2},
               {"OTHER=IN\n", 2}};
  for (const auto &c : cases) {
    writeFile(plugins("HB_BrambleKit.ini"), c.ini);
    InitPathsAndDefaults();
    EXPECT_EQ(gSettingsLocation, c.mode) << c.ini;
  }
}

TEST_F(PluginSettings, FirstStartOfAUser) {
  install();
  InitPathsAndDefaults();
  hb_StrSet(&gVersionMajor, "2");
  hb_StrSet(&gVersionMinor, "44");
  EXPECT_EQ(InitUserSettingsArea(), 1);
  EXPECT_EQ(readFile(user("HB_BrambleKit.ini")), "2.44\r\n\r\nWARNING! DO NOT MODIFY THIS FILE!\r\n");
  EXPECT_FALSE(readFile(user("HB_BrambleKit_Settings.fm")).empty());
  EXPECT_EQ(readFile(user("HB_BrambleKit_Settings.txt")), readFile(plugins("HB_BrambleKit_Settings.txt")));
  EXPECT_EQ(std::string(gSettingsTextPath), user("HB_BrambleKit_Settings.txt"));
  // A second start changes nothing; a deleted settings document comes back.
  writeFile(user("HB_BrambleKit.ini"), "mine\r\n");
  writeFile(user("HB_BrambleKit_Settings.txt"), "MINE=1\r\n");
  std::filesystem::remove(onDisk(user("HB_BrambleKit_Settings.fm")));
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 1);
  EXPECT_EQ(readFile(user("HB_BrambleKit.ini")), "mine\r\n");
  EXPECT_EQ(readFile(user("HB_BrambleKit_Settings.txt")), "MINE=1\r\n");
  EXPECT_FALSE(readFile(user("HB_BrambleKit_Settings.fm")).empty());
  EXPECT_TRUE(transcript("alert").empty());
  // The plug-in folder's document open in the user's window (under its path or
  // another name of its file), changed: the copy is the file on disk, and their
  // window keeps its path and its change.
  std::vector<std::string> names = {plugins("HB_BrambleKit_Settings.fm")};
#ifndef _WIN32
  for (Alias kind : kAliases) names.push_back(makeAlias(plugins("HB_BrambleKit_Settings.fm"), kind));
#endif
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove(onDisk(user("HB_BrambleKit_Settings.fm")));
    F_ObjHandleT users = fdk::host::userOpen(name);
    ASSERT_NE(users, 0u);
    hb_SetSetting(users, "SettingsGroupC", "Setting8", 1, nullptr, hb_SETTING_BOOL);
    InitPathsAndDefaults();
    EXPECT_EQ(InitUserSettingsArea(), 1);
    EXPECT_EQ(readFile(user("HB_BrambleKit_Settings.fm")), readFile(plugins("HB_BrambleKit_Settings.fm")));
    EXPECT_EQ(pathOf(users), name);
    EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
    StringT setting8 = nullptr;
    hb_GetSetting(users, "SettingsGroupC", "Setting8", &setting8, hb_SETTING_STRING);
    EXPECT_STREQ(setting8, "True");
    hb_StrFree(&setting8);
    fdk::host::userClose(users);
  }
}

TEST_F(PluginSettings, FirstStartWithoutDeliveredFiles) {
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 0);  // no settings document to copy
  EXPECT_NE(lastAlert().find(
                "A critical error occurred while creating and/or retrieving a copy of your local settings"),
            std::string::npos);
  // A file standing where a folder must go: the folder cannot be made.
  std::filesystem::remove_all(onDisk("C:\\Users"));
  writeFile("C:\\Users\\author\\AppData\\Roaming\\Adobe", "a file");
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 0);
  EXPECT_NE(lastAlert().find("The plugin was unable to create the following directory"), std::string::npos);
  EXPECT_EQ(std::string(gSettingsDocPath),
            plugins("HB_BrambleKit_Settings.fm"));  // the plug-in folder's files
  fdk::host::unsetEnv("APPDATA");
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 0);
  EXPECT_NE(lastAlert().find("application-data folder"), std::string::npos);
}

// The fallback copy of the settings document fails half-way (the disk fills):
// no cut document is left for later starts to trust, the user hears which file
// and why, and the next start makes a good copy.
TEST_F(PluginSettings, FirstStartWithAFailingCopy) {
  install();
  InitPathsAndDefaults();
  fdk::host::limitHandles(0);  // the plug-in folder's document cannot be opened: the copy runs
  fdk::host::failCopiesAfter(1024);
  EXPECT_EQ(InitUserSettingsArea(), 0);
  fdk::host::limitHandles(-1);
  fdk::host::failCopiesAfter(-1);
  EXPECT_FALSE(std::filesystem::exists(onDisk(user("HB_BrambleKit_Settings.fm"))));
  EXPECT_NE(
      lastAlert().find("A critical error occurred while creating and/or retrieving a copy of your "
                       "local settings at:\\n\\n" +
                       fdk::host::escape(user("HB_BrambleKit_Settings.fm")) +
                       "\\n\\nThe settings document could not be copied from:\\n\\n" +
                       fdk::host::escape(plugins("HB_BrambleKit_Settings.fm")) + "\\n\\n(the disk is full)."),
      std::string::npos)
      << lastAlert();
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 1);
  F_ObjHandleT copy = openFile(user("HB_BrambleKit_Settings.fm").c_str(), false);
  EXPECT_NE(copy, 0u) << transcript("open-failed").back();
  F_ApiClose(copy, FF_CLOSE_MODIFIED);

  // A save that fails (a folder stands at the per-user document's name) closes
  // the plug-in folder's document it opened off screen for the save.
  std::filesystem::remove(onDisk(user("HB_BrambleKit_Settings.fm")));
  std::filesystem::create_directories(onDisk(user("HB_BrambleKit_Settings.fm")));
  InitPathsAndDefaults();
  EXPECT_EQ(InitUserSettingsArea(), 0);
  EXPECT_EQ(fdk::host::openFileObject(plugins("HB_BrambleKit_Settings.fm")), 0u);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
}

TEST_F(PluginSettings, AdditionalSettings) {
  InitPathsAndDefaults();
  writeFile(plugins("HB_BrambleKit_Settings.txt"),
            "; NOTEPAD_EXE_PATH=C:\\commented.exe\r\n"
            "------------\r\n"
            "notepad_exe_path = C:\\Tools\\edit.exe\r\n"
            "BATCH_FILE_PATH=a=b\r\n"
            "CTRL_A_SPECIAL_BEHAVIOR=select_f and more\r\n"
            "CTRL_A_DO_INITIAL_WARNING=no\r\n"
            "AUTO_COLLAPSE_ATTRS_-_ON_DOC_OPEN=Yes\r\n"
            "AUTO_COLLAPSE_ATTRS_-_ON_XML_SAVE=perhaps\r\n");
  EXPECT_EQ(ReadAdditionalSettings(1), 1);
  EXPECT_STREQ(gNotepadPath, "C:\\Tools\\edit.exe");
  EXPECT_STREQ(gBatchFilePath, "a=b");
  EXPECT_EQ(gCtrlAMode, 3);
  EXPECT_EQ(gCtrlAWarning, 0);
  EXPECT_EQ(gAutoCollapseOnDocOpen, 1);
  EXPECT_EQ(gAutoCollapseOnXmlSave, 0);  // not a yes/no: the default
  EXPECT_NE(lastAlert().find("Settings read complete."), std::string::npos);
  // A file of one line is reported, and its key is still read.
  writeFile(plugins("HB_BrambleKit_Settings.txt"), "CTRL_A_SPECIAL_BEHAVIOR=SELECT_ELEMENT");
  ReadAdditionalSettings(0);
  EXPECT_NE(lastAlert().find("...appears to be invalid, or perhaps the file is empty."), std::string::npos);
  EXPECT_EQ(gCtrlAMode, 2);
  EXPECT_STREQ(gNotepadPath, "C:\\Windows\\NOTEPAD.EXE");  // missing: the default
  EXPECT_EQ(gCtrlAWarning, 1);                             // missing: the default, warn
}

// A settings file that is a pipe or far too large is reported as such; start-up
// neither waits on it nor takes its memory.
TEST_F(PluginSettings, ASettingsFileThatIsNoTextFileIsReportedNotRead) {
  InitPathsAndDefaults();
  const std::string said = "...is not a text file, or is larger than 16 MB, and was not read.";
#ifndef _WIN32  // a FIFO
  const std::filesystem::path file = onDisk(plugins("HB_BrambleKit_Settings.txt"));
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  ReadAdditionalSettings(0);
  EXPECT_NE(lastAlert().find(said), std::string::npos) << lastAlert();
  std::filesystem::remove(file);
#endif
  writeFile(plugins("HB_BrambleKit_Settings.txt"),
            "NOTEPAD_EXE_PATH=C:\\e.exe\r\n" + std::string(HB_TEXT_FILE_LIMIT, ';'));
  ReadAdditionalSettings(0);
  EXPECT_NE(lastAlert().find(said), std::string::npos) << lastAlert();
  EXPECT_STREQ(gNotepadPath, "C:\\Windows\\NOTEPAD.EXE");
}

// Re-reading says it is done only when something was read: a missing or empty
// file gets the warning alone, a file of one line the warning and the notice.
TEST_F(PluginSettings, ReReadingSaysDoneOnlyWhenSomethingWasRead) {
  InitPathsAndDefaults();
  const std::string invalid = "...appears to be invalid", done = "Settings read complete.";
  struct Case {
    const char *what;
    const char *content;  // nullptr: no file
    std::vector<std::string> alerts;
  } cases[] = {
      {"no file", nullptr, {invalid}},
      {"an empty file", "", {invalid}},
      {"one line", "CTRL_A_SPECIAL_BEHAVIOR=SELECT_ELEMENT", {invalid, done}},
      {"a whole file", "NOTEPAD_EXE_PATH=C:\\edit.exe\r\nCTRL_A_DO_INITIAL_WARNING=no\r\n", {done}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(onDisk(plugins("HB_BrambleKit_Settings.txt")));
    if (c.content) writeFile(plugins("HB_BrambleKit_Settings.txt"), c.content);
    fdk::host::transcript().clear();
    EXPECT_EQ(ReadAdditionalSettings(1), 1);
    const auto alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), c.alerts.size());
    for (size_t i = 0; i < alerts.size(); ++i)
      EXPECT_NE(alerts[i].find(c.alerts[i]), std::string::npos) << alerts[i];
  }
}

TEST_F(PluginSettings, StartUpTakesShortcutsFromTheFile) {
  ASSERT_EQ(F_ApiClientInit(), 0);
  fdk::host::setHostVersion(HB_BUILD_HOST_VERSION, 0);
  writeFile(plugins("HB_BrambleKit.ini"), "SETTINGS_LOCATION=IN\r\n");
  writeFile(plugins("HB_BrambleKit_Settings.txt"),
            "CMD_SHORTCUT_EXPAND_ELEMENTS=e e\r\nCMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS_ALL=^p\r\n");
  fdk::host::initialize(FA_Init_First);
  bool expand = false, all = false;
  for (const auto &line : transcript("command-define")) {
    expand =
        expand ||
        line.rfind("6 hbbk_Expand_Elements \"HB BK - Expand Elements (Esc e e)\" shortcut \\\\!ee", 0) == 0;
    all = all ||
          line.rfind("62 hbbk_ShowPopAttrs \"Show Pop. And Req. Attrs (All) (Ctrl+p)\" shortcut ^p", 0) == 0;
  }
  EXPECT_TRUE(expand);
  EXPECT_TRUE(all);
  // Opening the file starts the editor with it.
  fdk::host::runCommand(59);
  EXPECT_NE(lastAlert().find("attempt to open a text file containing additional plugin settings"),
            std::string::npos);
}

}  // namespace
