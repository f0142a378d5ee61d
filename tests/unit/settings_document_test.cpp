// The settings document: start-up reads it (or goes on without it), the general
// settings are read and written back, a save that fails; and the window
// configuration: applied when a document opens, captured and applied again.
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "alias_helpers.h"
#include "bk_attrrules.h"
#include "bk_commands.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "bk_window.h"
#include "hb_elements.h"
#include "hb_settings.h"
#include "library_fixture.h"

namespace {

const std::string kPlugins = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
const std::string kSettings = kPlugins + "\\HB_BrambleKit_Settings.fm";
const char kCannotOpen[] = "unable to open its settings file";

std::string delivered(const char *name) {
  std::ifstream in(std::string(HB_RESOURCES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a saved document's text gives the attribute `name` the first value `value`.
bool savedValue(const std::string &text, const std::string &name, const std::string &value) {
  return std::regex_search(text,
                           std::regex("<attribute name=\"" + name + "\">\\s*<value>" + value + "</value>"));
}

// A setting to change in the delivered document: its values, or nullopt to
// take the attribute away.
struct Edit {
  std::string name;
  std::optional<std::vector<std::string>> values;
};

// A window's position and size, as X, Y, width, height.
using Window = std::vector<IntT>;

class SettingsDocument : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // the settings values live for the session
    fdk::host::setHostVersion(HB_BUILD_HOST_VERSION, 0);
    fdk::host::setEnv("APPDATA", "C:\\Users\\author\\AppData\\Roaming");
    ASSERT_EQ(F_ApiClientInit(), 0);
    gWindowConfig = {};
    text_ = delivered("HB_BrambleKit_Settings.fm");
    writeFile("C:\\chapter.fm", fixtureFile("chapter.fm"));
    writeFile("C:\\other.fm", fixtureFile("chapter.fm"));
  }
  void TearDown() override {
    gReconfigureOnOpen = gReconfigureStructureView = 0;
    gMenuLocation = 1;
    gOmitExpandCollapse = 0;
    gWindowConfig = {};
    hb_StringsFree(&gPreScriptHistory);
    hb_StringsFree(&gPostScriptHistory);
    LibraryTest::TearDown();
  }

  // Change the settings document to install: a setting's values, or take it away.
  void edit(const Edit &e) {
    std::regex attribute("<attribute name=\"" + e.name + "\">.*?</attribute>\\s*");
    std::string values;
    for (const auto &v : e.values.value_or(std::vector<std::string>{})) values += "<value>" + v + "</value>";
    std::string replacement =
        e.values ? "<attribute name=\"" + e.name + "\">" + values + "</attribute>\n" : std::string();
    if (std::regex_search(text_, attribute)) {
      text_ = std::regex_replace(text_, attribute, replacement);
    } else if (e.values) {  // defined but not valued: give the group element the attribute
      std::string group = e.name.rfind("Setting", 0) == 0 ? "SettingsGroupC" : "WindowConfigParams";
      std::string open = "<element tag=\"" + group + "\">";
      text_.insert(text_.find(open) + open.size(), replacement);
    }
  }
  void dropWindowGroup() {
    text_ = std::regex_replace(text_, std::regex("<element tag=\"WindowConfigParams\">[^]*?</element>"), "");
  }
  // Install the settings document and text file, and keep the settings in the
  // plug-in folder.
  void install() {
    writeFile(kPlugins + "\\HB_BrambleKit.ini", "SETTINGS_LOCATION=IN\r\n");
    writeFile(kSettings, text_);
    writeFile(kPlugins + "\\HB_BrambleKit_Settings.txt", delivered("HB_BrambleKit_Settings.txt"));
  }
  void start(const std::vector<Edit> &edits = {}) {
    for (const Edit &e : edits) edit(e);
    install();
    fdk::host::initialize(FA_Init_First);
  }
  // Open the settings document for a routine that works on it open.
  void openSettings() {
    InitPathsAndDefaults();
    ASSERT_NE(OpenSettingsDoc(), 0u);
  }

  Window window(F_ObjHandleT doc) const {
    return {F_ApiGetInt(0, doc, FP_WindowX), F_ApiGetInt(0, doc, FP_WindowY),
            F_ApiGetInt(0, doc, FP_WindowWidth), F_ApiGetInt(0, doc, FP_WindowHeight)};
  }
  void setWindow(F_ObjHandleT doc, const Window &w) const {
    for (int i = 0; i < 4; ++i) F_ApiSetInt(0, doc, FP_WindowX + i, w[i]);
  }
  // The display values of a document: zoom, rulers, borders, text symbols, boundaries.
  std::vector<IntT> display(F_ObjHandleT doc) const {
    return {F_ApiGetMetric(0, doc, FP_Zoom), F_ApiGetInt(0, doc, FP_ShowRulers),
            F_ApiGetInt(0, doc, FP_ShowBorders), F_ApiGetInt(0, doc, FP_ShowTextSymbols),
            F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay)};
  }
  size_t alertsWith(const std::string &text) const {
    size_t n = 0;
    for (const auto &a : transcript("alert")) n += a.find(text) != std::string::npos;
    return n;
  }

  std::string text_;
};

const Window kNewWindow = {40, 40, 900, 700};                 // where the host puts a document
const std::vector<IntT> kNewDisplay = {0x10000, 0, 0, 0, 1};  // the chapter shows brackets

TEST_F(SettingsDocument, StartUpReadsTheDeliveredSettings) {
  start();
  EXPECT_TRUE(transcript("alert").empty());
  // Opened hidden, read, saved and closed again before the notifications are asked for.
  const auto &lines = fdk::host::transcript().lines();
  auto at = [&](const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  auto opened = at("open: " + kSettings + " (hidden)"), closed = at("close: " + kSettings);
  EXPECT_LT(opened, closed);
  EXPECT_LT(closed, at("notification-request: 56 FA_Note_PreWrapElement on"));
  EXPECT_EQ(gSettingsDoc, 0u);
  EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);

  EXPECT_EQ(gReconfigureOnOpen, 0);
  EXPECT_EQ(gEditorOnInsert, 5);
  EXPECT_EQ(gMenuLocation, 1);
  EXPECT_STREQ(gFrameScriptClient, "fsl");
  EXPECT_STREQ(gProcessBookParms.conversionTable, "<none>");
  EXPECT_STREQ(gTitleBarLabel, "");  // no title of the plug-in's: FrameMaker's stays
  EXPECT_TRUE(transcript("title").empty());
  const WindowConfigT &c = gWindowConfig;
  EXPECT_EQ((Window{c.x, c.y, c.width, c.height}), (Window{100, 60, 1100, 800}));
  EXPECT_EQ((std::vector<IntT>{c.zoom, c.rulers, c.borders, c.textSymbols, c.boundaries}),
            (std::vector<IntT>{0x10000, 1, 1, 1, 1}));
  EXPECT_EQ((Window{c.svX, c.svY, c.svWidth, c.svHeight, c.svZoom}), (Window{1220, 60, 400, 800, 0x10000}));
  EXPECT_EQ(c.maximized, 0);
  EXPECT_EQ(c.known, WINCFG_WINDOW | WINCFG_ZOOM | WINCFG_TEXT_SYMBOLS | WINCFG_BORDERS | WINCFG_RULERS |
                         WINCFG_BOUNDARIES | WINCFG_SV_WINDOW | WINCFG_SV_ZOOM);
}

// The delivered document's example rules, read at start-up and looked up for
// the chapter's elements: a rule for every element, one for listed tags, an
// inactive one and one whose EDD defaults replace its values.
TEST_F(SettingsDocument, StartUpReadsTheDeliveredAttributeRules) {
  start();
  fdk::host::setClock(utcTime(2024, 3, 5, 12));
  Items names;
  for (UIntT i = 0; i < gAttrRules.count; ++i) names.push_back(gAttrRules.items[i].name);
  EXPECT_EQ(names, (Items{"Status ((all elements))", "Created (Chapter,Section)", "Source ((all elements))",
                          "Audience (Chapter)"}));
  F_ObjHandleT doc = openFile("C:\\chapter.fm");
  F_ObjHandleT chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  F_ObjHandleT title = F_ApiGetId(doc, chapter, FP_FirstChildElement);
  struct Case {
    F_ObjHandleT element;
    const char *attribute;
    IntT found;
    IntT got;
    Items values;
    Items choices;
  } cases[] = {
      {title, "Status", 0, 0, {"Draft"}, {"Draft", "Review", "Final"}},
      {chapter, "Created", 1, 1, {"2024-03-05"}, {}},
      {title, "Created", -1, -1, {}, {}},
      {title, "Source", 2, -1, {}, {}},
      {chapter, "Audience", 3, 3, {}, {"Author", "Administrator"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(FindAttrRule(&gAttrRules, doc, c.element, c.attribute), c.found);
    F_StringsT values{0, nullptr}, choices{0, nullptr};
    EXPECT_EQ(GetAttrSettingValues(doc, c.element, c.attribute, &values, ATTR_RULE_VALUES), c.got);
    EXPECT_EQ(GetAttrSettingValues(doc, c.element, c.attribute, &choices, ATTR_RULE_CHOICES), c.got);
    EXPECT_EQ(itemsOf(values), c.values);
    EXPECT_EQ(itemsOf(choices), c.choices);
    hb_StringsFree(&values);
    hb_StringsFree(&choices);
  }
  EXPECT_EQ(gAttrRules.items[2].restrict, 1);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  FreeAttrSettings(&gAttrRules);
}

// A newly delivered settings document merged into the user's: taken as it is
// when the user has none, its groups put over those of an older one. The
// settings document stays open; the delivered file goes once its content is
// saved, and a group it lacks leaves the user's in place.
TEST_F(SettingsDocument, MergeLegacySettings) {
  const std::string temp = kPlugins + "\\HB_SettingsTEMP_BK.fm";
  const std::string mine =
      std::regex_replace(std::regex_replace(text_, std::regex("<value>200</value>"), "<value>100</value>"),
                         std::regex("(name=\"Setting5\"><value>)5<"), "$012<");
  const std::string noWindow =
      std::regex_replace(text_, std::regex("<element tag=\"WindowConfigParams\">[^]*?</element>"), "");
  struct Case {
    const char *what;
    std::optional<std::string> settings;  // the user's settings document, if any
    std::string delivered;
    int failSave;
    const char *alert;     // the last alert
    std::string setting5;  // in the settings document afterwards
    size_t windowGroups;
    bool tempKept;
  } cases[] = {
      {"new installation", std::nullopt, text_, 0, "initializing a new installation", "5", 1, false},
      {"older settings", mine, text_, 0, "completed successfully", "5", 1, false},
      {"delivered without a group", mine, noWindow, 0, "error appears to have occurred", "5", 1, false},
      {"same version", text_, text_, 0, "will now attempt to merge", "5", 1, false},
      {"save fails", mine, text_, ENOSPC, "completed successfully", "5", 1, true},
      {"save fails, new installation", std::nullopt, text_, ENOSPC, "initializing", "", 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    install();
    std::filesystem::remove(onDisk(kSettings));
    if (c.settings) writeFile(kSettings, *c.settings);
    writeFile(temp, c.delivered);
    InitPathsAndDefaults();
    fdk::host::transcript().clear();
    fdk::host::failSaves(c.failSave);
    MergeLegacySettings();
    fdk::host::failSaves(0);
    ASSERT_FALSE(transcript("alert").empty());
    EXPECT_NE(transcript("alert").back().find(c.alert), std::string::npos) << transcript("alert").back();
    EXPECT_EQ(std::filesystem::exists(onDisk(temp)), c.tempKept);
    if (c.failSave && !c.settings) {
      EXPECT_EQ(gSettingsDoc, 0u);
      EXPECT_FALSE(std::filesystem::exists(onDisk(kSettings)));
    } else {
      ASSERT_NE(gSettingsDoc, 0u);
      EXPECT_EQ(fdk::host::openFileObject(kSettings), gSettingsDoc);  // open, and the settings document
      EXPECT_EQ(hb_GetSetting(gSettingsDoc, "HB_Settings", "Version2", nullptr, hb_SETTING_INT), 200);
      EXPECT_EQ(hb_GetSetting(gSettingsDoc, "SettingsGroupC", "Setting5", nullptr, hb_SETTING_INT),
                std::stoi(c.setting5));
      F_ObjHandleT root = hb_GetRootElement(gSettingsDoc, "Main", 0);
      EXPECT_EQ(hb_CountChildren(gSettingsDoc, root, "WindowConfigParams", 0),
                static_cast<IntT>(c.windowGroups));
      EXPECT_EQ(hb_CountChildren(gSettingsDoc, root, "SettingsGroupC", 0), 1);
      EXPECT_EQ(hb_CountChildren(gSettingsDoc, root, "AttributeSettings", 0), 1);
      if (!c.failSave) {
        EXPECT_TRUE(savedValue(readFile(kSettings), "Version2", "200"));
      }
    }
    CloseSettingsDoc(0);
    for (const char *path : {kSettings.c_str(), temp.c_str()}) {
      F_ObjHandleT open = fdk::host::openFileObject(path);
      if (open) F_ApiClose(open, FF_CLOSE_MODIFIED);
    }
  }
}

// The user has the delivered document or the settings document open under
// another name of its file: the merge leaves their window open and on screen;
// a delivered document of theirs is not merged from (it keeps its change, and
// its file stays), and their settings document is not closed afterwards.
TEST_F(SettingsDocument, MergeLegacySettingsLeavesTheUsersWindows) {
  const std::string temp = kPlugins + "\\HB_SettingsTEMP_BK.fm";
  for (Alias kind : kAliases) {
    for (bool theDelivered : {true, false}) {
      SCOPED_TRACE(std::string(theDelivered ? "the delivered document" : "the settings document") +
                   " open under " + describeAlias(kind));
      install();
      writeFile(temp, text_);
      InitPathsAndDefaults();
      F_ObjHandleT users = fdk::host::userOpen(makeAlias(theDelivered ? temp : kSettings, kind));
      ASSERT_NE(users, 0u);
      hb_SetSetting(users, "SettingsGroupC", "Setting8", 1, nullptr, hb_SETTING_BOOL);
      fdk::host::transcript().clear();
      MergeLegacySettings();
      CloseSettingsDoc(0);
      EXPECT_TRUE(F_ApiObjectValid(0, users));
      EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
      // Nothing merged from or into the user's window: no notice, the
      // delivered file kept, their change still unsaved and not on disk.
      EXPECT_TRUE(transcript("alert").empty());
      EXPECT_TRUE(std::filesystem::exists(onDisk(temp)));
      EXPECT_TRUE(transcript("save").empty());
      EXPECT_EQ(F_ApiClose(users, 0), FE_DocModified);
      closeEverything();
    }
  }
}

// Without a settings document anywhere the user hears it once, the built-in
// defaults stay, and start-up defines every command all the same.
TEST_F(SettingsDocument, StartUpWithTheSettingsMissingEverywhere) {
  fdk::host::initialize(FA_Init_First);
  EXPECT_EQ(alertsWith(kCannotOpen), 1u);
  EXPECT_EQ(transcript("title"), (Items{"Adobe FrameMaker (Structured)"}));
  EXPECT_STREQ(gFrameScriptClient, "fsl");
  EXPECT_EQ(gWindowConfig.known, 0);
  EXPECT_NE(CommandId(BK_CMD_ABOUT), 0u);
  EXPECT_EQ(transcript("notification-request").size(), 21u);
}

TEST_F(SettingsDocument, GeneralSettingsAsRead) {
  struct Case {
    const char *what;
    std::vector<Edit> edits;
    std::function<void()> check;
  } cases[] = {
      {"no script client", {{"Setting27", std::nullopt}}, [] { EXPECT_STREQ(gFrameScriptClient, "fsl"); }},
      {"an empty script client", {{"Setting27", {{""}}}}, [] { EXPECT_STREQ(gFrameScriptClient, "fsl"); }},
      {"a script client", {{"Setting27", {{"fs2"}}}}, [] { EXPECT_STREQ(gFrameScriptClient, "fs2"); }},
      {"menu location 0", {{"Setting16", {{"0"}}}}, [] { EXPECT_EQ(gMenuLocation, 1); }},
      {"menu location -2", {{"Setting16", {{"-2"}}}}, [] { EXPECT_EQ(gMenuLocation, 1); }},
      {"menu location 2", {{"Setting16", {{"2"}}}}, [] { EXPECT_EQ(gMenuLocation, 2); }},
      {"a table with forward slashes",
       {{"Setting3", {{"C:/Tables/toc conv.fm"}}}},
       [] { EXPECT_STREQ(gProcessBookParms.conversionTable, "C:\\Tables\\toc conv.fm"); }},
      {"no table",
       {{"Setting3", std::nullopt}},
       [] { EXPECT_STREQ(gProcessBookParms.conversionTable, "<none>"); }},
      {"\"true\" in lower case", {{"Setting1", {{"true"}}}}, [] { EXPECT_EQ(gReconfigureOnOpen, 0); }},
      {"\"True\"", {{"Setting1", {{"True"}}}}, [] { EXPECT_EQ(gReconfigureOnOpen, 1); }},
      {"a window title",
       {{"Setting10", {{"Docs"}}}},
       [this] { EXPECT_EQ(transcript("title"), (Items{"Docs"})); }},
      {"listed tags and histories",
       {{"Setting6", {{"Para", "Title"}}}, {"Setting28", {{"pre.fsl"}}}},
       [] {
         EXPECT_EQ(itemsOf(gEditorElements), (Items{"Para", "Title"}));
         EXPECT_EQ(itemsOf(gPreScriptHistory), (Items{"pre.fsl"}));
         EXPECT_EQ(itemsOf(gPostScriptHistory), Items{});
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    text_ = delivered("HB_BrambleKit_Settings.fm");
    fdk::host::transcript().clear();
    start(c.edits);
    c.check();
  }
  // The modeless editor's nine options, in order, one switched on at a time.
  IntT *const options[] = {&gModelessSingleClick,  &gModelessSortAttrs,      &gModelessSortValues,
                           &gModelessSplitValues,  &gModelessJoinValues,     &gModelessAllowDuplicates,
                           &gModelessAutoCollapse, &gModelessRestoreChoices, &gModelessPreferredFirst};
  for (int on = 0; on < 9; ++on) {
    SCOPED_TRACE("Setting" + std::to_string(17 + on) + " on");
    text_ = delivered("HB_BrambleKit_Settings.fm");
    std::vector<Edit> edits;
    std::vector<IntT> expected(9, 0);
    for (int i = 0; i < 9; ++i)
      edits.push_back({"Setting" + std::to_string(17 + i), {{i == on ? "True" : "False"}}});
    expected[on] = 1;
    start(edits);
    std::vector<IntT> read;
    for (IntT *option : options) read.push_back(*option);
    EXPECT_EQ(read, expected);
  }
  for (IntT *option : options) *option = 0;
}

// Values written into the settings document on disk read back the same; the
// conversion table is kept with forward slashes there, and the listed tags are
// the ones in memory whatever list was used last.
TEST_F(SettingsDocument, GeneralSettingsWrittenAndReadBack) {
  install();
  openSettings();
  gReconfigureOnOpen = gReconfigureStructureView = gFixTableTitlesOnXml = 1;
  gAutoPopulate = gPasteEmptyValues = gCustomEditorEnabled = gShowPopulatedAfterSet = 1;
  gEditorOnInsert = gMenuLocation = 2;
  hb_StrSet(&gProcessBookParms.conversionTable, "C:\\Tables\\conv.fm");
  hb_StrSet(&gTitleBarLabel, "Docs");
  hb_StrSet(&gFrameScriptClient, "fs2");
  gEditorElements = makeStrings({"Para", "Title"});
  gPreScriptHistory = makeStrings({"a.fsl", "b.fsl"});
  hb_gResultList = makeStrings({"left over"});
  WriteGeneralSettings();
  WriteScriptHistories();
  CloseSettingsDoc(1);
  EXPECT_STREQ(gProcessBookParms.conversionTable, "C:\\Tables\\conv.fm");
  std::string saved = readFile(kSettings);
  EXPECT_NE(saved.find("C:/Tables/conv.fm"), std::string::npos);
  EXPECT_EQ(saved.find("left over"), std::string::npos);

  gReconfigureOnOpen = gReconfigureStructureView = gFixTableTitlesOnXml = 0;
  gAutoPopulate = gPasteEmptyValues = gCustomEditorEnabled = gShowPopulatedAfterSet = 0;
  gEditorOnInsert = gMenuLocation = 0;
  openSettings();  // the defaults again: no table, "fsl", no lists
  ReadSettingsGroup(0);
  EXPECT_EQ(itemsOf(gPreScriptHistory), Items{});  // the histories only on request
  ReadSettingsGroup(1);
  CloseSettingsDoc(0);
  EXPECT_EQ((std::vector<IntT>{gReconfigureOnOpen, gReconfigureStructureView, gFixTableTitlesOnXml,
                               gAutoPopulate, gPasteEmptyValues, gCustomEditorEnabled, gShowPopulatedAfterSet,
                               gEditorOnInsert, gMenuLocation}),
            (std::vector<IntT>{1, 1, 1, 1, 1, 1, 1, 2, 2}));
  EXPECT_STREQ(gProcessBookParms.conversionTable, "C:\\Tables\\conv.fm");
  EXPECT_STREQ(gTitleBarLabel, "Docs");
  EXPECT_STREQ(gFrameScriptClient, "fs2");
  EXPECT_EQ(itemsOf(gEditorElements), (Items{"Para", "Title"}));
  EXPECT_EQ(itemsOf(gPreScriptHistory), (Items{"a.fsl", "b.fsl"}));
}

// At the end of the session the script histories go into the settings document;
// without the document they are dropped without a word.
TEST_F(SettingsDocument, ScriptHistoriesWrittenAtTheEnd) {
  start();
  hb_StringsFree(&gPreScriptHistory);  // as start-up read them
  hb_StringsFree(&gPostScriptHistory);
  gPreScriptHistory = makeStrings({"before.fsl"});
  gPostScriptHistory = makeStrings({"after.fsl"});
  fdk::host::notify(FA_Note_PreQuitSession, 0, "", 0);
  EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
  std::string saved = readFile(kSettings);
  EXPECT_NE(saved.find("before.fsl"), std::string::npos);
  EXPECT_NE(saved.find("after.fsl"), std::string::npos);
  std::filesystem::remove(onDisk(kSettings));
  fdk::host::transcript().clear();
  fdk::host::notify(FA_Note_PreQuitSession, 0, "", 0);
  EXPECT_TRUE(transcript("alert").empty());
}

// A save that fails still closes the settings document; the user hears of it
// when changes were lost, and not for start-up's save of what it only read.
TEST_F(SettingsDocument, AFailedSaveStillClosesTheDocument) {
  struct Case {
    const char *what;
    std::function<void()> run;
    size_t alerts;
  } cases[] = {
      {"changed settings",
       [this] {
         openSettings();
         WriteGeneralSettings();
         CloseSettingsDoc(1);
       },
       1},
      {"settings only read",
       [this] {
         openSettings();
         CloseSettingsDoc(1);
       },
       0},
      {"start-up", [] { fdk::host::initialize(FA_Init_First); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    install();
    fdk::host::transcript().clear();
    fdk::host::failSaves(ENOSPC);
    c.run();
    fdk::host::failSaves(0);
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    EXPECT_EQ(alertsWith("could not save your settings to:\\n\\n" + fdk::host::escape(kSettings)), c.alerts);
    EXPECT_EQ(readFile(kSettings), text_);  // the file as it was
  }
}

// A document that opens gets the configured window when the setting is on;
// values the settings document lacks, or that make no sense, are left as they are.
TEST_F(SettingsDocument, WindowConfigurationWhenADocumentOpens) {
  const Window configured = {100, 60, 1100, 800};
  struct Case {
    const char *what;
    std::vector<Edit> edits;
    bool dropGroup;
    Window window;
    std::vector<IntT> display;  // zoom, rulers, borders, text symbols, boundaries
    Items fcodes;
    bool hidden = false;  // opened off screen, so not the active window
  } cases[] = {
      {"on",
       {{"Setting1", {{"True"}}}, {"WinZoom", {{"1.500000"}}}, {"WinDispBoundaries", {{"2"}}}},
       false,
       configured,
       {0x18000, 1, 1, 1, 2},
       {"2320"}},
      {"off", {{"Setting1", {{"False"}}}}, false, kNewWindow, kNewDisplay, {}},
      {"no window group", {{"Setting1", {{"True"}}}}, true, kNewWindow, kNewDisplay, {}},
      // Each value the document lacks or that cannot be applied is left out; the others are set.
      {"values missing or invalid",
       {{"Setting1", {{"True"}}},
        {"WinY", std::nullopt},
        {"WinZoom", {{"abc"}}},
        {"WinDispRulers", {{""}}},
        {"WinDispTextSymbols", {{"yes"}}}},
       false,
       {100, 40, 1100, 800},
       {0x10000, 0, 1, 0, 1},
       {"2320"}},
      {"no size",
       {{"Setting1", {{"True"}}}, {"WinWidth", {{"0"}}}, {"WinHeight", {{"-5"}}}, {"WinZoom", {{"0"}}}},
       false,
       {100, 60, 900, 700},
       {0x10000, 1, 1, 1, 1},
       {"2320"}},
      // Numbers are read by their leading digits, the zoom by its leading number.
      {"units after the numbers",
       {{"Setting1", {{"True"}}},
        {"WinWidth", {{"1100px"}}},
        {"WinZoom", {{"1.5x"}}},
        {"WinDispBorders", {{"0 "}}}},
       false,
       configured,
       {0x18000, 1, 0, 1, 1},
       {"2320"}},
      {"at 0, 0",
       {{"Setting1", {{"True"}}}, {"WinX", {{"0"}}}, {"WinY", {{" 0 "}}}},
       false,
       {0, 0, 1100, 800},
       {0x10000, 1, 1, 1, 1},
       {"2320"}},
      {"maximized",
       {{"Setting1", {{"True"}}}, {"IsMaximized", {{"True"}}}},
       false,
       {-6, -6, 1920, 1080},
       {0x10000, 1, 1, 1, 1},
       {"2321"}},
      // Maximizing acts on the active window: one opened hidden is left as it is.
      {"maximized, opened hidden",
       {{"Setting1", {{"True"}}}, {"IsMaximized", {{"True"}}}},
       false,
       kNewWindow,
       {0x10000, 1, 1, 1, 1},
       {},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    text_ = delivered("HB_BrambleKit_Settings.fm");
    if (c.dropGroup) dropWindowGroup();
    start(c.edits);
    fdk::host::transcript().clear();
    F_ObjHandleT doc = fdk::host::userOpen("C:\\chapter.fm", c.hidden);
    EXPECT_EQ(window(doc), c.window);
    EXPECT_EQ(display(doc), c.display);
    EXPECT_EQ(transcript("fcode"), c.fcodes);
    fdk::host::userClose(doc);
  }
}

// Capturing a window and opening another document gives it the same window,
// maximized or not; the zoom is kept as a six-place decimal. A window counts
// as maximized only at X -6 and the screen's whole width.
TEST_F(SettingsDocument, CaptureThenApplyGivesTheSameWindow) {
  const IntT screen = F_ApiGetInt(0, 0, FP_ScreenWidth);
  const struct {
    const char *what;
    Window window;
    bool maximized;  // by the host's command
  } cases[] = {
      {"not maximized", {10, 20, 700, 500}, false},
      {"maximized", {10, 20, 700, 500}, true},
      {"at X -6, narrower than the screen", {-6, 20, screen - 1, 500}, false},
      {"the screen's width, not at X -6", {0, 20, screen, 500}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    text_ = delivered("HB_BrambleKit_Settings.fm");
    fdk::host::setHostVersion(8, 0);  // the capture command exists only there
    start({{"Setting1", {{"True"}}}});
    F_ObjHandleT first = fdk::host::userOpen("C:\\chapter.fm");
    setWindow(first, c.window);
    F_ApiSetMetric(0, first, FP_Zoom, 0x14000);  // 125 %
    const std::vector<IntT> shown = {0x14000, 0, 1, 0, 2};
    const IntT flags[] = {FP_ShowRulers, FP_ShowBorders, FP_ShowTextSymbols, FP_ElementBoundaryDisplay};
    for (int i = 0; i < 4; ++i) F_ApiSetInt(0, first, flags[i], shown[i + 1]);
    if (c.maximized) {
      IntT code = FC_MaximizeWindow;
      F_ApiFcodes(1, &code);
    }
    Window captured = window(first);
    fdk::host::answerAlert(fdk::host::AlertButton::Yes);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_CAPTURE_WINDOW_SETTINGS));
    std::string saved = readFile(kSettings);
    EXPECT_TRUE(savedValue(saved, "WinZoom", "1.250000"));
    EXPECT_TRUE(savedValue(saved, "IsMaximized", c.maximized ? "True" : "False"));
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);

    F_ObjHandleT second = fdk::host::userOpen("C:\\other.fm");
    EXPECT_EQ(window(second), captured);
    EXPECT_EQ(display(second), shown);
    fdk::host::userClose(second);
    fdk::host::userClose(first);
  }
}

// A capture that stops (no document, or the user says No) closes the settings
// document it opened and stores nothing.
TEST_F(SettingsDocument, ACaptureThatStopsClosesTheSettingsDocument) {
  for (bool withDocument : {false, true}) {
    SCOPED_TRACE(withDocument ? "the user says No" : "no active document");
    start();
    std::string before = readFile(kSettings);
    F_ObjHandleT doc = withDocument ? fdk::host::userOpen("C:\\chapter.fm") : 0;
    if (withDocument) fdk::host::answerAlert(fdk::host::AlertButton::No);
    CaptureWindowSettings(1);
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    EXPECT_EQ(readFile(kSettings), before);
    if (doc) fdk::host::userClose(doc);
  }
}

// The Structure View window is set only when Setting2 includes it, by both
// the active window's command and the one for every window.
TEST_F(SettingsDocument, StructureViewOnlyWhenIncluded) {
  for (bk_CommandT command : {BK_CMD_RECONFIGURE_ALL_WINDOWS, BK_CMD_RECONFIGURE_WINDOW}) {
    for (bool included : {false, true}) {
      SCOPED_TRACE(std::to_string(command) + (included ? " included" : " left alone"));
      text_ = delivered("HB_BrambleKit_Settings.fm");
      fdk::host::setHostVersion(8, 0);
      start({{"Setting2", {{included ? "True" : "False"}}}});
      F_ObjHandleT doc = fdk::host::userOpen("C:\\chapter.fm");
      IntT code = FC_StructureView;
      F_ApiFcodes(1, &code);
      F_ObjHandleT view = hb_FindStructureView();
      ASSERT_NE(view, 0u);
      fdk::host::transcript().clear();
      ASSERT_TRUE(fdk::host::runCommand(command));
      EXPECT_EQ(window(doc), (Window{100, 60, 1100, 800}));
      EXPECT_EQ(window(view), (included ? Window{1220, 60, 400, 800} : kNewWindow));
      EXPECT_EQ(transcript("redisplay"), (included ? Items{"Structure View"} : Items{}));
      F_ApiClose(view, FF_CLOSE_MODIFIED);
      fdk::host::userClose(doc);
    }
  }
}

// Bring Book To Front goes round the open books.
TEST_F(SettingsDocument, BringBookToFrontGoesRoundTheBooks) {
  writeBook();
  writeFile("C:\\Books\\second.book", readFile("C:\\Books\\manual.book"));
  fdk::host::setHostVersion(8, 0);
  start();
  F_ObjHandleT first = fdk::host::userOpen("C:\\Books\\manual.book");
  F_ObjHandleT second = fdk::host::userOpen("C:\\Books\\second.book");
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), second);
  for (F_ObjHandleT expected : {first, second}) {
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_BOOK_TO_FRONT));
    EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), expected);
  }
}

// Zooms read and written as the settings document keeps them, whatever the locale:
// the leading number of the text counts.
TEST(WindowZoom, TextsAndMetrics) {
  struct Case {
    const char *text;
    IntT ok;
    MetricT zoom;
  } cases[] = {{"1.25", 1, 0x14000},
               {"1.250000", 1, 0x14000},
               {"0.5", 1, 0x8000},
               {"16", 1, 0x100000},
               {" +1.5", 1, 0x18000},
               {"1.25%", 1, 0x14000},
               {"1,25", 1, 0x10000},
               {"1e3", 1, 0x10000},
               {"", 0, 0},
               {"abc", 0, 0},
               {"0", 0, 0},
               {"0.000001", 0, 0},
               {"-1.0", 0, 0},
               {"40000", 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    MetricT zoom = 0;
    EXPECT_EQ(ParseZoom(c.text, &zoom), c.ok);
    EXPECT_EQ(zoom, c.zoom);
  }
  char text[16];
  FormatZoom(0x14000, text, sizeof text);
  EXPECT_STREQ(text, "1.250000");
  FormatZoom(0x10000, text, 4);  // too small: nothing
  EXPECT_STREQ(text, "");
}

}  // namespace
