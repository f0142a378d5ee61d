// The translation layer. While translation is off (as in the plug-in) every
// lookup gives back its input, every message id the messaging-error text, and
// nothing is found, loaded or listed. Switched on over a plug-in folder of
// language files, lookups go through the table cache and try a missing table
// once, tables load from language documents, and menus and dialogs are
// relabelled.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "alias_helpers.h"
#include "hb_tables.h"
#include "hb_translate.h"
#include "hb_translate_internal.h"
#include "host_fixture.h"
#include "list_helpers.h"
#include "toolkit_fixture.h"
#include "translation_helpers.h"

namespace {

class Translation : public HostTest {
 protected:
  // Translation is switched off before the host's own teardown, so a test that switched it on
  // leaves no language, table cache or tried list for the next test.
  void TearDown() override {
    switchTranslationOff();
    HostTest::TearDown();
  }
  // Only caches one table through cacheTable; the tests that use it then find hb_TranslationIsOn
  // reporting 1, so no language file or hb_TranslationInit is needed for cache lookups.
  void switchOn(const char *language, const char *title, std::initializer_list<const char *> sources,
                std::initializer_list<const char *> translations) {
    cacheTable(language, title, sources, translations);
  }
};

// The text a failed message lookup returns, followed directly by the message id that was asked
// for.
const std::string kMessagingError =
    "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User Guide "
    "and/or contact Harbrook for assistance. Message ID: ";

// With translation off, every table name, including an empty one and "*", gives the text back
// unchanged whatever the reverse and case flags.
TEST_F(Translation, OffEveryLookupGivesBackItsInput) {
  for (const char *table : {"Dialog", "bogus_translation_table", "", "*"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(takeString(hb_Translate(table, "Cancel", 0, 0)), "Cancel");
    EXPECT_EQ(takeString(hb_Translate(table, "Cancel", 1, 1)), "Cancel");
  }
  EXPECT_EQ(takeString(hb_GetMessage("XPATH_ERR_EMPTY_PREDICATE")),
            kMessagingError + "XPATH_ERR_EMPTY_PREDICATE");
  // The "general strings" table, named here in lower case, answers like hb_GetMessage: the
  // messaging-error text plus the id, not the input.
  EXPECT_EQ(takeString(hb_Translate("general strings", "NO_DOC", 0, 0)), kMessagingError + "NO_DOC");
  StringT text = hb_StrNew("OK");
  hb_TranslateInPlace("Dialog", &text, 0, 0);
  EXPECT_EQ(takeString(text), "OK");
  EXPECT_EQ(hb_TranslationIsOn(), 0);
  EXPECT_EQ(hb_FindLoadedTranslationTable("Dialog"), -1);
  // Off, no lookup records a tried table, and none counts as loaded (-1).
  EXPECT_EQ(hb_gTranslationTablesTried.len, 0u);
}

TEST_F(Translation, OffCommandsKeepTheirLabels) {
  // The transcript line shows the command number, name, the label exactly as given, and the views
  // it is defined for.
  hb_DefineTranslatedCommand(61, "hbbk_Cmd_VersionWarning", "FRAMEMAKER VERSION WARNING!...", "");
  EXPECT_EQ(
      transcript("command-define"),
      (Items{
          "61 hbbk_Cmd_VersionWarning \"FRAMEMAKER VERSION WARNING!...\" views WYSIWYG View|Author View"}));
}

// The Dialog table is cached; Menus is not, so both Menus lookups fall back to their input.
TEST_F(Translation, OnLookupsUseTheCacheAndTryAMissingTableOnce) {
  switchOn("German", "Dialog", {"OK", "Cancel"}, {"Gut", "Abbrechen"});
  EXPECT_EQ(hb_TranslationIsOn(), 1);
  struct Case {
    const char *table, *text;
    IntT reverse, caseSensitive;
    const char *result;
  } cases[] = {{"dialog", "ok", 0, 0, "Gut"},           {"Dialog", "ok", 0, 1, "ok"},
               {"Dialog", "Abbrechen", 1, 0, "Cancel"}, {"Dialog", "Help", 0, 0, "Help"},
               {"Menus", "Open", 0, 0, "Open"},         {"Menus", "Close", 0, 0, "Close"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.text);
    EXPECT_EQ(takeString(hb_Translate(c.table, c.text, c.reverse, c.caseSensitive)), c.result);
  }
  // Two Menus lookups leave one entry: a missing table is tried once and then remembered as tried.
  EXPECT_EQ(itemsOf(hb_gTranslationTablesTried), (Items{"Menus"}));  // tried once, not loaded
  // The built-in language translates nothing and tries nothing.
  hb_StrSet(&hb_gLanguage, "english");
  EXPECT_EQ(takeString(hb_Translate("Dialog", "OK", 0, 0)), "OK");
  EXPECT_EQ(takeString(hb_Translate("Other", "OK", 0, 0)), "OK");
  EXPECT_EQ(itemsOf(hb_gTranslationTablesTried), (Items{"Menus"}));
}

TEST_F(Translation, OnMessagesComeFromTheGeneralStrings) {
  // "no_doc" finds the "NO_DOC" entry, so message ids are matched without case; an id with no
  // entry gives the messaging-error text.
  switchOn("German", "General Strings", {"NO_DOC"}, {"Kein Dokument."});
  EXPECT_EQ(takeString(hb_GetMessage("no_doc")), "Kein Dokument.");
  EXPECT_EQ(takeString(hb_GetMessage("OTHER")), kMessagingError + "OTHER");
}

// ---------------------------------------------------------------- language documents

// A row of a language table: its source and the paragraphs of its translation.
struct LangRow {
  // The text in the first cell; left empty, the row's first cell gets no paragraph at all.
  std::string source;
  // One paragraph per string in the second cell; an empty vector makes a cell without paragraphs.
  std::vector<std::string> translation;
};
// A language table: its title, a heading row and its body rows.
struct LangTable {
  std::string title;
  std::vector<LangRow> rows;
};

// The paragraphs of a cell in the stand-in's file format.
std::string cellXml(const std::vector<std::string> &paragraphs) {
  // The paragraph texts are inserted as they are, so each becomes the text of one Para element in
  // order.
  std::string xml = "<element tag=\"Cell\">";
  for (const std::string &p : paragraphs) xml += "<element tag=\"Para\"><text>" + p + "</text></element>";
  return xml + "</element>";
}

// A language document: a paragraph, then each table with a heading row and
// its body rows.
std::string languageDoc(const std::vector<LangTable> &tables) {
  // The document opens with a Chapter holding one plain paragraph, so tables are never the first
  // child of the highest-level element.
  std::string xml =
      "<?xml version=\"1.0\"?><fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"Chapter\" type=\"1\"/><element-definition name=\"Para\" type=\"1\"/>"
      "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"TableTitle\" type=\"9\"/>"
      "<element-definition name=\"TableHeading\" type=\"10\"/>"
      "<element-definition name=\"TableBody\" type=\"11\"/><element-definition name=\"Row\" type=\"13\"/>"
      "<element-definition name=\"Cell\" type=\"14\"/></element-definitions>"
      "<flow name=\"A\" main=\"yes\"><element tag=\"Chapter\">"
      "<element tag=\"Para\"><text>Language file</text></element>";
  for (const LangTable &table : tables) {
    xml += "<element tag=\"Table\"><element tag=\"TableTitle\"><text>" + table.title + "</text></element>";
    // Every table gets the same heading row, "Source" and "Translation", before its body rows;
    // loads must skip it.
    xml += "<element tag=\"TableHeading\"><element tag=\"Row\">" + cellXml({"Source"}) +
           cellXml({"Translation"}) + "</element></element><element tag=\"TableBody\">";
    for (const LangRow &row : table.rows)
      xml += "<element tag=\"Row\">" +
             cellXml(row.source.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.source}) +
             cellXml(row.translation) + "</element>";
    // Closes the TableBody element and then the Table element.
    xml += "</element></element>";
  }
  return xml + "</element></flow></fm-document>";
}

// The n-th table (from 0) of a language document.
F_ObjHandleT tableOf(F_ObjHandleT doc, int n) {
  // Starts from the highest-level element of the main flow and looks only at its direct children.
  F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e;
       e = F_ApiGetId(doc, e, FP_NextSiblingElement))
    if (F_ApiGetInt(doc, e, FP_ElementType) == FV_ElemTable && n-- == 0) return F_ApiGetId(doc, e, FP_Object);
  // Fewer than n + 1 tables: no table.
  return 0;
}

// Translation switched on in tests: the library's dialogs answer through the
// plug-in's routing, the plug-in's folder is C:\Plugins and the translation
// prefix "hbbk".
class TranslationOn : public ToolkitTest {
 protected:
  // The GUI and strings language files of German, named by the prefix, the file kind and the
  // language, in the plug-in folder.
  static constexpr const char *kGuiGerman = "C:\\Plugins\\hbbk_Strings_Dialogs_German.fm";
  static constexpr const char *kStringsGerman = "C:\\Plugins\\hbbk_Strings_General_German.fm";

  void SetUp() override {
    ToolkitTest::SetUp();
    // The client folder must exist on disk, or writeLanguageFile and later saves into C:\Plugins
    // would have no folder to land in.
    fdk::host::setClientDir("C:\\Plugins");
    std::filesystem::create_directories(onDisk("C:\\Plugins"));
  }
  void TearDown() override {
    // Switched off before the toolkit teardown, which resets the dialog state the translation code
    // may have used.
    switchTranslationOff();
    ToolkitTest::TearDown();
  }
  // Put a language file (a document without tables unless given) into place.
  void writeLanguageFile(const char *path, const std::vector<LangTable> &tables = {}) {
    // An empty list still writes a full document with its opening paragraph, only without tables.
    writeFile(path, languageDoc(tables));
  }
  // The texts of the alerts shown so far, line breaks as in the transcript (\n).
  std::vector<std::string> alerts() const { return transcript("alert"); }
};

// The text of an alert's transcript line, its line breaks and backslashes
// restored.
std::string alertText(const std::string &line) {
  // The text lies between the first quote and the last "\" -> "; with no quote in the line, find
  // gives npos and start wraps to 0.
  size_t start = line.find('"') + 1, end = line.rfind("\" -> ");
  std::string text;
  for (size_t i = start; i < end; ++i) {
    // A backslash escapes the next byte: "\n" becomes a line break and any other byte, such as a
    // quote or backslash, is kept as itself. A backslash right before the end is copied unchanged.
    if (line[i] == '\\' && i + 1 < end) {
      ++i;
      text += line[i] == 'n' ? '\n' : line[i];
    } else {
      text += line[i];
    }
  }
  return text;
}

TEST_F(Translation, OffTheLanguageRoutinesFindAndChangeNothing) {
  // Even with a client folder and a matching language file present, an off translation layer
  // finds, opens, lists and stores nothing.
  fdk::host::setClientDir("C:\\Plugins");
  writeFile("C:\\Plugins\\HB_Translation_German.fm", languageDoc({}));
  EXPECT_EQ(takeString(hb_FindLanguageFile("German", 0)), "");
  EXPECT_EQ(takeStrings(hb_ListLanguages()), Items{});
  EXPECT_EQ(hb_OpenLanguageFiles(0, "German", HB_LANG_FILE_BOTH, 1, 1, 1), 0u);
  EXPECT_EQ(hb_LoadTranslationTable(0, "German", 0, "Dialog", "", 1), -1);
  EXPECT_EQ(takeString(hb_SelectLanguage(1)), "");
  EXPECT_EQ(takeString(hb_SetLanguage(0, "German", 1, 1)), "");
  hb_SetTranslationNote("note");
  // hb_SetTranslationNote and hb_SetLanguage leave both globals null while off.
  EXPECT_EQ(hb_gLanguage, nullptr);
  EXPECT_EQ(hb_gTranslationNote, nullptr);
  for (const char *category : {"alert", "open", "dialog-open"}) {
    SCOPED_TRACE(category);
    EXPECT_EQ(transcript(category), Items{});
  }
}

TEST_F(TranslationOn, LanguageFilesAreFoundInThePluginFolderThenTheAlternateOne) {
  for (const char *path :
       {"C:\\Plugins\\hbbk_Strings_Dialogs_German.fm", "C:\\Plugins\\hbbk_Strings_General_German.fm",
        "C:\\Plugins\\HB_Translation_French.fm", "C:\\Plugins\\hbbk_Strings_Dialogs_Dutch.fm.lck",
        "C:\\Plugins\\hbbk_Strings_Dialogs_English.fm", "C:\\Plugins\\other_Strings_Dialogs_Italian.fm",
        "D:\\Lang\\hbbk_Strings_Dialogs_Spanish.fm", "D:\\Lang\\hbbk_Strings_Dialogs_german.fm",
        "D:\\Lang\\hbbk_Strings_General_Spanish.fm.LCK"})
    writeLanguageFile(path);
  // The alternate folder is given with forward slashes and a trailing one; the next check shows it
  // stored with backslashes and no trailing separator.
  hb_TranslationInit("hbbk", "D:/Lang/", "English");
  EXPECT_STREQ(hb_gTranslationFolder, "D:\\Lang");
  // Sorted because the listing order is not checked. English is the built-in language given to
  // hb_TranslationInit and is not listed; Dutch has only a lock file; Italian has another prefix;
  // the two German files in different folders give one entry.
  Items languages = takeStrings(hb_ListLanguages());
  std::sort(languages.begin(), languages.end());
  EXPECT_EQ(languages, (Items{"French", "German", "Spanish"}));
  struct Case {
    const char *language;
    IntT strings;
    const char *path;
  } cases[] = {{"German", 0, "C:\\Plugins\\hbbk_Strings_Dialogs_German.fm"},
               {"GERMAN", 1, "C:\\Plugins\\hbbk_Strings_General_German.fm"},
               {"French", 0, "C:\\Plugins\\HB_Translation_French.fm"},
               {"French", 1, "C:\\Plugins\\HB_Translation_French.fm"},
               {"Spanish", 0, "D:\\Lang\\hbbk_Strings_Dialogs_Spanish.fm"},
               {"Spanish", 1, ""},
               {"Dutch", 0, ""},
               {"Italian", 0, ""},
               {"", 0, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.strings));
    EXPECT_EQ(takeString(hb_FindLanguageFile(c.language, c.strings)), c.path);
  }
}

TEST_F(TranslationOn, LanguageFilesOpenOffScreenAndMissingOnesAreReported) {
  writeLanguageFile(kGuiGerman);
  writeLanguageFile(kStringsGerman);
  hb_TranslationInit("hbbk", "", "German");
  // Asking for both kinds returns the strings document, opened off screen.
  F_ObjHandleT strings = hb_OpenLanguageFiles(0, "German", HB_LANG_FILE_BOTH, 1, 1, 1);
  EXPECT_EQ(takeString(F_ApiGetString(0, strings, FP_Name)), kStringsGerman);
  EXPECT_EQ(F_ApiGetInt(0, strings, FP_IsOnScreen), 0);
  // Two opens: the GUI file was opened as well as the strings file returned.
  EXPECT_EQ(transcript("open").size(), 2u);  // the GUI file too
  // The GUI document is already open, so it is found (matched without case on "german") and no
  // third open is recorded.
  F_ObjHandleT gui = hb_OpenLanguageFiles(0, "german", HB_LANG_FILE_GUI, 0, 0, 1);
  EXPECT_EQ(takeString(F_ApiGetString(0, gui, FP_Name)), kGuiGerman);
  EXPECT_EQ(transcript("open").size(), 2u);  // found open
  EXPECT_EQ(alerts(), Items{});
  struct Case {
    const char *language;
    IntT kind;
    std::vector<std::string> told;
  } cases[] = {
      {"Dutch", HB_LANG_FILE_BOTH, {"A GUI language file", "A \"strings\" language file"}},
      {"Dutch", HB_LANG_FILE_STRINGS, {"A \"strings\" language file"}},
      {"English",
       HB_LANG_FILE_BOTH,
       {"\"English\" is built into the software", "A \"strings\" language file"}},
      {"English", HB_LANG_FILE_GUI, {"\"English\" is built into the software"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.kind));
    // Cleared per case so the alert and open counts belong to this call only.
    fdk::host::transcript().clear();
    EXPECT_EQ(hb_OpenLanguageFiles(0, c.language, c.kind, 1, 1, 1), 0u);
    Items shown = alerts();
    ASSERT_EQ(shown.size(), c.told.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      // Every alert carries the header with the prefix given to hb_TranslationInit.
      EXPECT_NE(shown[i].find("--> hbbk Translation Message <--"), std::string::npos) << shown[i];
      EXPECT_NE(shown[i].find(c.told[i]), std::string::npos) << shown[i];
    }
    // A language with a missing file opens nothing, not even the file it has.
    EXPECT_EQ(transcript("open"), Items{});
  }
}

TEST_F(TranslationOn, OnlyALanguageWithAGuiFileIsSwitchedTo) {
  writeLanguageFile(kGuiGerman);
  writeLanguageFile("C:\\Plugins\\HB_Translation_French.fm");
  writeLanguageFile("C:\\Plugins\\hbbk_Strings_General_Dutch.fm");
  hb_TranslationInit("hbbk", "", "German");
  // A cached table and a tried entry, so the test can check which switches keep or drop them.
  cacheTable("German", "Dialog", {"OK"}, {"Gut"});
  hb_StringsAppend(&hb_gTranslationTablesTried, "Menus");
  // Dutch has only a strings file: the switch is refused with an alert, and the language and the
  // one cached table stay as they were.
  EXPECT_EQ(takeString(hb_SetLanguage(0, "Dutch", 1, 0)), "");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alertText(alerts()[0])
                .find("for the language you selected:\n\n'Dutch'\n\nThe current language will "
                      "remain as 'German.'"),
            std::string::npos);
  EXPECT_STREQ(hb_gLanguage, "German");
  EXPECT_EQ(hb_gTranslationTables.len, 1u);
  // An empty language returns an empty string without another alert.
  EXPECT_EQ(takeString(hb_SetLanguage(0, "", 1, 0)), "");
  EXPECT_EQ(alerts().size(), 1u);
  // A combined French file is enough; the language is stored as typed, and the table cache and
  // tried list are both emptied.
  EXPECT_EQ(takeString(hb_SetLanguage(0, "french", 1, 0)), "french");
  EXPECT_STREQ(hb_gLanguage, "french");
  EXPECT_EQ(hb_gTranslationTables.len, 0u);
  EXPECT_EQ(hb_gTranslationTablesTried.len, 0u);
  // The built-in language needs no file and raises no alert.
  EXPECT_EQ(takeString(hb_SetLanguage(0, "English", 1, 0)), "English");  // built in, no file needed
  EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(TranslationOn, TheUserChoosesALanguageAmongTheListedOnes) {
  writeLanguageFile(kGuiGerman);
  hb_TranslationInit("hbbk", "", "German");
  // The suggestions: a blank, the built-in language, then the listed ones.
  act(kDropDown, action(Action::Select, HB_DDOWN_CHOICES, 1));
  click(kDropDown, HB_DDOWN_OK);
  EXPECT_EQ(takeString(hb_SelectLanguage(1)), "English");
  // Closing the drop-down by its close box gives an empty choice.
  closeBox(kDropDown);
  EXPECT_EQ(takeString(hb_SelectLanguage(1)), "");
  answerDropDown("german");
  // With the first argument 1 the user is asked, and the typed text becomes the language even when
  // the given name is empty.
  EXPECT_EQ(takeString(hb_SetLanguage(1, "", 0, 0)), "german");
  EXPECT_STREQ(hb_gLanguage, "german");
}

TEST_F(TranslationOn, AMissingTableIsTriedOnceAndReportedWhenAsked) {
  // The GUI file holds only an "Other" table, so the Dialog table is missing.
  writeLanguageFile(kGuiGerman, {{"Other", {{"OK", {"Gut"}}}}});
  writeLanguageFile(kStringsGerman);
  hb_TranslationInit("hbbk", "", "German");
  EXPECT_EQ(takeString(hb_Translate("Dialog", "OK", 0, 0)), "OK");
  // "dialog" matches the tried "Dialog" without case, so the file is not opened again.
  EXPECT_EQ(takeString(hb_Translate("dialog", "Cancel", 0, 0)), "Cancel");
  // The file is opened hidden once, for the first lookup, and closed after it.
  EXPECT_EQ(transcript("open"), (Items{std::string(kGuiGerman) + " (hidden)"}));  // once, and closed again
  EXPECT_EQ(transcript("close").size(), 1u);
  EXPECT_EQ(itemsOf(hb_gTranslationTablesTried), (Items{"Dialog"}));
  // A missing GUI table raises no alert.
  EXPECT_EQ(alerts(), Items{});
  // A message is looked up with the user told.
  EXPECT_EQ(takeString(hb_GetMessage("NO_DOC")), kMessagingError + "NO_DOC");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alertText(alerts()[0])
                .find("read the \"General Strings\" table in the following language file:\n\n" +
                      std::string(kStringsGerman) + "\n\n...but the table was not found."),
            std::string::npos);
  EXPECT_EQ(transcript("close").size(), 2u);
}

TEST_F(TranslationOn, TablesLoadFromBodyRowsAndKeepARollingWindowOfSingleKeys) {
  LangTable dialog{"Dialog", {}};
  // Rows s0 to s28: 29 rows with a one-paragraph translation each.
  for (int i = 0; i < 29; ++i) dialog.rows.push_back({"s" + std::to_string(i), {"t" + std::to_string(i)}});
  dialog.rows[1] = {" s1 ", {" t1 "}};  // blanks are part of the texts
  // Three paragraphs, the middle one empty, to show how a keyed load joins them.
  dialog.rows.push_back({"Key", {"Schlüssel", "", "dritte Zeile"}});
  dialog.rows.push_back({"Untranslated", {}});
  dialog.rows.push_back({"", {"no source"}});
  writeLanguageFile(kGuiGerman, {dialog});
  F_ObjHandleT doc = openFile(kGuiGerman);
  F_ObjHandleT table = tableOf(doc, 0);
  hb_TranslationInit("hbbk", "", "German");
  // A full load: the table argument is given, the key is empty.
  ASSERT_EQ(hb_LoadTranslationTable(doc, "", table, "Dialog", "", 0), 0);
  const F_AttributeDefT *cached = &hb_gTranslationTables.val[0];
  // 29 plain rows plus "Key": 30 entries.
  ASSERT_EQ(cached->choices.len, 30u);  // the heading, the untranslated and the sourceless rows left out
  EXPECT_STREQ(cached->choices.val[0], "s0");
  EXPECT_STREQ(cached->choices.val[1], " s1 ");
  EXPECT_STREQ(cached->defValues.val[1], " t1 ");
  // A full load keeps only the first paragraph of a multi-paragraph translation.
  EXPECT_STREQ(cached->defValues.val[29], "Schlüssel");
  // One key: the 5 oldest of the 30 go, the key's row joins with all its paragraphs.
  ASSERT_EQ(hb_LoadTranslationTable(doc, "", table, "DIALOG", "key", 0), 0);
  cached = &hb_gTranslationTables.val[0];
  // 30 - 5 + 1 = 26: the five oldest entries s0 to s4 are dropped and the key's row is appended.
  ASSERT_EQ(cached->choices.len, 26u);
  EXPECT_STREQ(cached->choices.val[0], "s5");
  EXPECT_STREQ(cached->choices.val[25], "Key");
  // A keyed load joins all paragraphs with line breaks, the empty paragraph giving an empty line.
  EXPECT_STREQ(cached->defValues.val[25], "Schlüssel\n\ndritte Zeile");
  // s4 was dropped from the cache, so it now comes back untranslated, while s5, still cached,
  // translates in reverse.
  EXPECT_EQ(takeString(hb_Translate("Dialog", "s4", 0, 0)), "s4");
  EXPECT_EQ(takeString(hb_Translate("Dialog", "t5", 1, 0)), "s5");
  // A load without a key replaces the entries.
  ASSERT_EQ(hb_LoadTranslationTable(doc, "", table, "Dialog", "", 0), 0);
  // Still one cached table: the full reload rebuilt its 30 entries in place.
  EXPECT_EQ(hb_gTranslationTables.len, 1u);
  EXPECT_EQ(hb_gTranslationTables.val[0].choices.len, 30u);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(TranslationOn, TablesAreFoundByTitleAndWrittenRowByRow) {
  // Two tables; the second is titled "dialog" in lower case, and "Other" also has an "OK" row.
  writeLanguageFile(kGuiGerman, {{"Other", {{"OK", {"Nein"}}}}, {"dialog", {{"OK", {"Gut"}}}}});
  hb_TranslationInit("hbbk", "", "German");
  // The lookup opens the file itself, skips "Other" and finds "dialog".
  EXPECT_EQ(takeString(hb_Translate("Dialog", "OK", 0, 0)), "Gut");  // the title compared case-folded
  // Writing strings into a table adds a last row for each one it lacks.
  F_ObjHandleT doc = openFile(kGuiGerman);
  F_StringsT strings = makeStrings({"ok", "Apply", "", "Close"});
  // A zero table makes the title "DIALOG" pick the table, matched without case.
  F_ObjHandleT table = hb_WriteTranslationTable(doc, 0, "DIALOG", &strings);
  F_ApiDeallocateStrings(&strings);
  // The table found is the second one, titled "dialog".
  ASSERT_EQ(table, tableOf(doc, 1));
  Items firstCells;
  for (F_ObjHandleT row = F_ApiGetId(doc, table, FP_FirstRowInTbl); row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl))
    firstCells.push_back(takeString(hb_GetCellText(doc, row, 1, 0, 0, 0)));
  // "ok" matched the existing "OK" row without case and the empty string was skipped, so only
  // Apply and Close were added, in the list's order.
  EXPECT_EQ(firstCells, (Items{"Source", "OK", "Apply", "Close"}));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// A language document as FrameMaker has it: plain paragraphs, the second
// anchoring the template table (a heading row and a sample body row).
std::string plainLanguageDoc() {
  // Cells with their text directly inside, with no paragraph elements.
  auto row = [](const char *a, const char *b) {
    return std::string("<element tag=\"Row\"><element tag=\"Cell\"><text>") + a +
           "</text></element><element tag=\"Cell\"><text>" + b + "</text></element></element>";
  };
  // No Chapter or Para elements: plain Body paragraphs, the second anchoring the template table at
  // offset 0.
  return "<?xml version=\"1.0\"?><fm-document version=\"1\"><element-definitions>"
         "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"TableTitle\" type=\"9\"/>"
         "<element-definition name=\"TableHeading\" type=\"10\"/>"
         "<element-definition name=\"TableBody\" type=\"11\"/><element-definition name=\"Row\" type=\"13\"/>"
         "<element-definition name=\"Cell\" type=\"14\"/></element-definitions>"
         "<flow name=\"A\" main=\"yes\"><paragraph format=\"Body\">Language file</paragraph>"
         "<paragraph format=\"Body\"><table offset=\"0\"><element tag=\"Table\">"
         "<element tag=\"TableTitle\"><text>" HB_TRANSLATION_TEMPLATE_TITLE
         "</text></element>"
         "<element tag=\"TableHeading\">" +
         row("Source", "Translation") + "</element><element tag=\"TableBody\">" + row("sample", "Probe") +
         "</element></element></table></paragraph></flow></fm-document>";
}

TEST_F(TranslationOn, NewTablesAreCopiedFromTheTemplateInAPlainDocument) {
  writeFile(kGuiGerman, plainLanguageDoc());
  F_ObjHandleT doc = openFile(kGuiGerman);
  ASSERT_NE(doc, 0u);
  auto firstCells = [&](F_ObjHandleT table) {
    Items out;
    for (F_ObjHandleT row = F_ApiGetId(doc, table, FP_FirstRowInTbl); row;
         row = F_ApiGetId(doc, row, FP_NextRowInTbl))
      out.push_back(takeString(hb_GetCellText(doc, row, 1, 0, 0, 0)));
    return out;
  };
  // The template table is found by its title like any other table.
  F_ObjHandleT model = hb_TrFindTable(doc, HB_TRANSLATION_TEMPLATE_TITLE, "");
  ASSERT_NE(model, 0u);
  // Writing into a missing table makes it after the last paragraph, from the
  // template, without the template's sample row.
  F_StringsT strings = makeStrings({"OK", "Apply"});
  F_ObjHandleT table = hb_WriteTranslationTable(doc, 0, "Dialog", &strings);
  F_ApiDeallocateStrings(&strings);
  ASSERT_NE(table, 0u);
  // A table missing from the document is made new, not returned as the template.
  EXPECT_NE(table, model);
  EXPECT_EQ(hb_TrFindTable(doc, "Dialog", ""), table);
  // The new table is anchored in the main flow's last paragraph.
  EXPECT_EQ(hb_TrTablePgf(doc, table), hb_TrLastPgfOfMainFlow(doc));
  EXPECT_EQ(firstCells(table), (Items{"Source", "OK", "Apply"}));
  // The copy leaves out the template's sample row, and the template keeps it.
  EXPECT_EQ(firstCells(model), (Items{"Source", "sample"}));
  // A table made after a given paragraph.
  F_ObjHandleT first = F_ApiGetId(0, doc, FP_FirstPgfInDoc);
  // Returns the paragraph that anchors the new table.
  F_ObjHandleT pgf = hb_NewTranslationTable(doc, first, "Menus");
  ASSERT_NE(pgf, 0u);
  // That paragraph comes right after the given one.
  EXPECT_EQ(F_ApiGetId(doc, first, FP_NextPgfInFlow), pgf);
  EXPECT_EQ(hb_TrFindTable(doc, "Menus", ""), hb_TrTableInPgf(doc, pgf));
  // The file keeps them.
  ASSERT_EQ(F_ApiSave(doc, "C:\\Plugins\\saved.fm", nullptr, nullptr), doc);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\Plugins\\saved.fm");
  ASSERT_NE(doc, 0u);
  ASSERT_NE(hb_TrFindTable(doc, "Dialog", ""), 0u);
  EXPECT_EQ(firstCells(hb_TrFindTable(doc, "Dialog", "")), (Items{"Source", "OK", "Apply"}));
  EXPECT_NE(hb_TrFindTable(doc, "Menus", ""), 0u);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(TranslationOn, TranslationMessagesAreCutBetweenCharacters) {
  hb_TranslationInit("hbbk", "", "German");
  std::string message;
  // 1500 two-byte characters: 3000 bytes.
  for (int i = 0; i < 1500; ++i) message += "é";
  hb_TranslationMessage(message.c_str());
  ASSERT_EQ(alerts().size(), 1u);
  std::string shown = alertText(alerts()[0]);
  // The alert starts with the header and an empty line, then the message.
  EXPECT_EQ(shown.rfind("--> hbbk Translation Message <--\n\né", 0), 0u);
  // Cut to fit the message buffer with its terminator; a cut may lose up to one more byte so no
  // character is split, which the lower bound and the UTF-8 check confirm.
  EXPECT_LE(shown.size(), static_cast<size_t>(HB_TRANSLATION_MSG_BUF_SIZE - 1));
  EXPECT_GT(shown.size(), static_cast<size_t>(HB_TRANSLATION_MSG_BUF_SIZE - 3));
  EXPECT_TRUE(F_StrIsValidUTF8(shown.c_str()));
}

TEST_F(TranslationOn, MenuLabelsAreTranslatedAndBack) {
  hb_TranslationInit("hbbk", "", "German");
  F_ObjHandleT open = F_ApiDefineCommand(1, "hbbk_Cmd_Open", "&Open", "");
  // Its name has the prefix in another case.
  F_ObjHandleT close = F_ApiDefineCommand(2, "HBBK_cmd_Close", "Close", "");
  F_ObjHandleT debug = F_ApiDefineCommand(3, "hbbk_Cmd_Debug", "hbbk (!DEBUG!)", "");
  // Its name has another prefix, so it is never touched.
  F_ObjHandleT other = F_ApiDefineCommand(4, "other_Cmd_Open", "&Open", "");
  F_ObjHandleT main = F_ApiDefineMenu("hbbk_Menu_Main", "hbbk");
  F_ObjHandleT tools = F_ApiDefineMenu("hbbk_Menu_Tools", "Tools");
  cacheTable("German", "hbbk - Menus and Commands", {"Open", "Close", "Tools", "hbbk", "hbbk (!DEBUG!)"},
             {"Öffnen", "Schließen", "Werkzeuge", "X", "Y"});
  // The flags choose commands or menus; the prefix is matched against names without case.
  EXPECT_EQ(takeUInts(hb_FindPrefixedMenuItems("hbbk", 1, 0)), (std::vector<UIntT>{open, close, debug}));
  EXPECT_EQ(takeUInts(hb_FindPrefixedMenuItems("HBBK", 0, 1)), (std::vector<UIntT>{main, tools}));
  // "&Open" is looked up as "Open", and the translation replaces the whole label.
  hb_TranslateMenuLabels("hbbk", 1, 1, 0);
  auto label = [](F_ObjHandleT item) { return takeString(F_ApiGetString(0, item, FP_Label)); };
  EXPECT_EQ(label(open), "Öffnen");
  EXPECT_EQ(label(close), "Schließen");
  EXPECT_EQ(label(other), "&Open");
  // The menu labelled with the bare prefix and the debug command keep their labels even though the
  // table has entries for both.
  EXPECT_EQ(label(main), "hbbk");
  EXPECT_EQ(label(debug), "hbbk (!DEBUG!)");
  EXPECT_EQ(label(tools), "Werkzeuge");
  // A menu defined through the library is labelled from the cache at once.
  EXPECT_EQ(label(hb_DefineTranslatedMenu("hbbk_Menu_More", "Tools")), "Werkzeuge");
  // "Werkzeuge" appears once though two menus carry it.
  EXPECT_EQ(takeStrings(hb_ListPrefixedMenuLabels("hbbk", 1, 1, 1)),
            (Items{"Öffnen", "Schließen", "hbbk (!DEBUG!)", "hbbk", "Werkzeuge"}));
  // Back to the built-in language: the labels are translated back.
  EXPECT_EQ(takeString(hb_SetLanguage(0, "English", 0, 1)), "English");
  EXPECT_EQ(label(open), "Open");
  EXPECT_EQ(label(close), "Close");
  EXPECT_EQ(label(tools), "Tools");
  EXPECT_EQ(label(main), "hbbk");
  EXPECT_EQ(alerts(), Items{});
}

TEST_F(TranslationOn, AChoosersTitleIsTranslatedThroughItsTable) {
  hb_TranslationInit("hbbk", "", "German");
  cacheTable("German", "Choosers", {"Folder?"}, {"Ordner?"});
  StringT out = nullptr;
  fdk::host::answerChooser(std::nullopt);
  // The title is translated through the named table before the chooser is shown; the chooser is
  // given no answer.
  hb_ChooseFile(4, "Folder?", "C:\\", "", &out, 0, "Choosers");
  hb_StrFree(&out);
  ASSERT_FALSE(transcript("choose").empty());
  EXPECT_NE(transcript("choose").back().find("Ordner?"), std::string::npos) << transcript("choose").back();
}

class TranslatedDialog : public TranslationOn {
 protected:
  F_ObjHandleT dialog = 0;
  void SetUp() override {
    TranslationOn::SetUp();
    // The resource comes from the dialogs folder the toolkit fixture fills before each test.
    dialog = F_ApiOpenResource(FO_DialogResource, "Test_Translate");
    ASSERT_NE(dialog, 0u);
  }
  void TearDown() override {
    // Closed before the fixture's teardown resets the toolkit state.
    F_ApiClose(dialog, 0);
    TranslationOn::TearDown();
  }
  std::string label(IntT item) {
    return takeString(F_ApiGetString(dialog, F_ApiDialogItemId(dialog, item), FP_Label));
  }
  Items labels(IntT item) {
    return takeStrings(F_ApiGetStrings(dialog, F_ApiDialogItemId(dialog, item), FP_DlgLabels));
  }
  std::string text(IntT item) {
    return takeString(F_ApiGetString(dialog, F_ApiDialogItemId(dialog, item), FP_DlgText));
  }
  std::string title() { return takeString(F_ApiGetString(0, dialog, FP_Label)); }
};

TEST_F(TranslatedDialog, TextsAreReplacedInPlaceAndBack) {
  hb_TranslationInit("hbbk", "", "German");
  cacheTable(
      "German", "Options",
      {"Options", "OK", "Cancel", "Alpha", "initial", "One", "Left", "Name:~", "Mixed", "Help"},
      {"Optionen", "Gut", "Abbrechen", "Alfa", "anfänglich", "Eins", "Links", "Name:", "Gemischt", "Hilfe"});
  // Nothing to translate back before a dialog was translated with the table.
  EXPECT_EQ(hb_TranslateDialog(dialog, "Options", "Options", 0, 1, 1, 1, 1, 1), 0);
  // A forward pass with the table named in lower case changes 11 texts.
  EXPECT_EQ(hb_TranslateDialog(dialog, "Options", "options", 0, 0, 1, 1, 1, 1), 11);
  EXPECT_EQ(title(), "Optionen");
  EXPECT_EQ(label(0), "Gut");  // "&OK" looked up as "OK"
  // Items whose text has no entry, like this one, keep it with the tilde.
  EXPECT_EQ(label(2), "~Open the editor");
  EXPECT_EQ(label(3), "Links");
  EXPECT_EQ(labels(5), (Items{"Alfa", "Beta", "Alfa"}));
  EXPECT_EQ(text(6), "anfänglich");
  // "Name:~" is looked up as "Name:" and replaced by its translation.
  EXPECT_EQ(label(7), "Name:");
  EXPECT_EQ(label(9), "Gemischt");
  // The blank choice and "Two", which has no entry, stay as they are.
  EXPECT_EQ(labels(10), (Items{" ", "Eins", "Two"}));
  // A button with a tilde keeps its label though "Help" is in the table.
  EXPECT_EQ(label(13), "~Help");
  // The reverse pass changes the same 11 texts back.
  EXPECT_EQ(hb_TranslateDialog(dialog, "Optionen", "Options", 0, 1, 1, 1, 1, 1), 11);
  EXPECT_EQ(title(), "Options");
  EXPECT_EQ(label(0), "OK");
  EXPECT_EQ(labels(5), (Items{"Alpha", "Beta", "Alpha"}));
  EXPECT_EQ(labels(10), (Items{" ", "One", "Two"}));
  // Labels only; then nothing in the built-in language, or through the table that never translates.
  EXPECT_EQ(hb_TranslateDialog(dialog, "Options", "Options", 0, 0, 0, 0, 0, 0), 6);
  EXPECT_EQ(text(6), "initial");
  hb_StrSet(&hb_gLanguage, "english");
  // The built-in language and the table that never translates change nothing.
  EXPECT_EQ(hb_TranslateDialog(dialog, "Options", "Options", 0, 0, 1, 1, 1, 1), 0);
  hb_StrSet(&hb_gLanguage, "German");
  EXPECT_EQ(hb_TranslateDialog(dialog, "Options", HB_NO_TRANSLATION_TABLE, 0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(title(), "Options");
}

TEST_F(TranslatedDialog, TextsAreListedOnceAndTildesRemoved) {
  // Every item kind: each text once ("Alpha" occurs twice), "&OK" listed as "OK", tildes kept.
  EXPECT_EQ(takeStrings(hb_DlgListTexts(dialog, 1, 1, 1, 1, 1)),
            (Items{"Options", "OK", "Cancel", "~Open the editor", "Left", "~Right", "Alpha", "Beta",
                   "initial", "Name:~", "Mixed", "One", "Two", "~Help"}));
  // Labels only, as written, "&OK" included.
  EXPECT_EQ(takeStrings(hb_DlgListTexts(dialog, 0, 0, 0, 0, 0)),
            (Items{"&OK", "Cancel", "~Open the editor", "Left", "~Right", "Name:~", "Mixed", "~Help"}));
  EXPECT_EQ(takeStrings(hb_DlgListTexts(0, 1, 1, 1, 1, 1)), Items{});
  // Tildes go from the start or end of non-button labels; the button keeps its own.
  hb_DlgRemoveTildes(dialog);
  EXPECT_EQ(label(2), "Open the editor");
  EXPECT_EQ(label(4), "Right");
  EXPECT_EQ(label(7), "Name:");
  EXPECT_EQ(label(13), "~Help");  // buttons keep theirs
}

TEST_F(TranslationOn, TheTemplateMustOpenAndHoldItsTable) {
  hb_TranslationInit("hbbk", "", "German");
  // No template file: no document, and the message names the expected path in the plug-in folder.
  EXPECT_EQ(hb_OpenTranslationTemplate(), 0u);
  EXPECT_NE(std::string(hb_gMsgBuf)
                .find("template for language translation files at:\n\n"
                      "C:\\Plugins\\HB_TranslationFileTemplate.fm\n\n"),
            std::string::npos)
      << hb_gMsgBuf;
  // A document without the template's table is closed again.
  writeLanguageFile("C:\\Plugins\\HB_TranslationFileTemplate.fm", {{"Dialog", {{"OK", {"Gut"}}}}});
  // The document has no template table, so it is opened, reported as lacking its components and
  // closed.
  EXPECT_EQ(hb_OpenTranslationTemplate(), 0u);
  EXPECT_NE(std::string(hb_gMsgBuf).find("necessary components"), std::string::npos) << hb_gMsgBuf;
  EXPECT_EQ(transcript("open").size(), 1u);
  EXPECT_EQ(transcript("close").size(), 1u);
}

// A language file or template the user has open under another name of its
// file is theirs: a lookup reads their document, and the template check finds
// it lacks its table; either leaves it open, on screen and unsaved.
TEST_F(TranslationOn, ALanguageFileOpenUnderAnotherNameStaysTheUsers) {
  const char *kTemplate = "C:\\Plugins\\HB_TranslationFileTemplate.fm";
  writeLanguageFile(kGuiGerman, {{"Dialog", {{"OK", {"Gut"}}}}});
  writeLanguageFile(kTemplate, {{"Dialog", {{"OK", {"Gut"}}}}});
  hb_TranslationInit("hbbk", "", "German");
  // Every alias kind crossed with a language file and the template.
  for (Alias kind : kAliases) {
    for (const char *file : {kGuiGerman, kTemplate}) {
      SCOPED_TRACE(std::string(file) + " open as " + describeAlias(kind));
      // Both lists are emptied so the lookup reads the file again rather than the cache.
      F_ApiDeallocateAttributeDefs(&hb_gTranslationTables);
      hb_StringsFree(&hb_gTranslationTablesTried);
      F_ObjHandleT users = fdk::host::userOpen(makeAlias(file, kind));
      F_ObjHandleT root = F_ApiGetId(users, F_ApiGetId(0, users, FP_MainFlowInDoc), FP_HighestLevelElement);
      F_TextLocT start =
          F_ApiGetTextRange(users, F_ApiGetId(users, root, FP_FirstChildElement), FP_TextRange).beg;
      // An unsaved edit in the user's document, to show it is never saved or reverted.
      F_ApiAddText(users, &start, "USERUNSAVED");
      const std::string before = readFile(file);
      if (file == kGuiGerman) {
        // The lookup reads the user's open document through the alias.
        EXPECT_EQ(takeString(hb_Translate("Dialog", "OK", 0, 0)), "Gut");
      } else {
        EXPECT_EQ(hb_OpenTranslationTemplate(), 0u);
      }
      EXPECT_TRUE(F_ApiObjectValid(0, users));
      EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
      EXPECT_EQ(readFile(file), before);
      // The edit is still there: a plain close is refused as modified, so a forced close follows.
      EXPECT_EQ(F_ApiClose(users, 0), FE_DocModified);
      F_ApiClose(users, FF_CLOSE_MODIFIED);
    }
  }
}

TEST_F(TranslationOn, RowsThatNoListHoldsAreCounted) {
  // Four body rows; s1 has no translation.
  LangTable dialog{"Dialog", {{"s0", {"t0"}}, {"s1", {}}, {"s2", {"t2"}}, {"s3", {"t3"}}}};
  writeLanguageFile(kGuiGerman, {dialog});
  F_ObjHandleT doc = openFile(kGuiGerman);
  F_ObjHandleT table = tableOf(doc, 0);
  F_StringsT strings = makeStrings({"S0", "s2", ""});
  // "S0" matches s0 without case and s2 matches itself, leaving s1 and s3: 2.
  EXPECT_EQ(hb_CountUntranslatedRows(doc, table, &strings, 0), 2);
  // Without a list, every body row counts: 4.
  EXPECT_EQ(hb_CountUntranslatedRows(doc, table, nullptr, 0), 4);
  EXPECT_EQ(hb_CountUntranslatedRows(0, table, &strings, 0), 0);
  // Every string is there already: nothing to add.
  EXPECT_EQ(hb_WriteTranslationTable(doc, table, "Dialog", &strings), table);
  hb_StringsFree(&strings);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

}  // namespace
