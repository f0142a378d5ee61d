// The plug-in's commands and menus as start-up defines them, and the commands
// whose operations are there.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class PluginCommands : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
  }
  void TearDown() override {
    gMenuLocation = 1;
    gOmitExpandCollapse = 0;
    LibraryTest::TearDown();
  }
  void start(int hostMajor = HB_BUILD_HOST_VERSION) {
    fdk::host::setHostVersion(hostMajor, 0);
    fdk::host::initialize(FA_Init_First);
  }
  // Start a fresh session on the test's file system and run start-up again.
  void restart(int hostMajor = HB_BUILD_HOST_VERSION) {
    fdk::host::reset();
    fdk::host::setFileRoot(root().string());  // a reset forgets the test's file system
    ASSERT_EQ(F_ApiClientInit(), 0);
    start(hostMajor);
  }
  std::string lastAlert() { return transcript("alert").empty() ? "" : transcript("alert").back(); }
};

// Every command start-up defines (in order: number, tag, label, shortcut and
// views) and the whole menu tree, for a running FrameMaker older than release 9,
// release 9 and the release the deliverable is built for; the last also with a
// settings file that gives every shortcut the settings can give.
TEST_F(PluginCommands, WholeCommandTableAndMenuTree) {
  const std::string shortcuts =
      "CMD_SHORTCUT_EXPAND_ELEMENTS=ee\r\nCMD_SHORTCUT_COLLAPSE_ELEMENTS=ec\r\n"
      "CMD_SHORTCUT_TOGGLE_ELEM_BOUNDARIES=eb\r\nCMD_SHORTCUT_REFRESH_EDD=er\r\n"
      "CMD_SHORTCUT_EXPAND_WHOLE_TREE=et\r\nCMD_SHORTCUT_COLLAPSE_WHOLE_TREE=ey\r\n"
      "CMD_SHORTCUT_SET_BRANCH_ONE_LEVEL=e1\r\nCMD_SHORTCUT_SET_BRANCH_TWO_LEVELS=e2\r\n"
      "CMD_SHORTCUT_SET_BRANCH_THREE_LEVELS=e3\r\nCMD_SHORTCUT_EXPAND_TO_CURRENT_ELEM=ex\r\n"
      "CMD_SHORTCUT_EXPAND_ALL_ATTRS=aa\r\nCMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS=ap\r\n"
      "CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS_ALL=^p\r\nCMD_SHORTCUT_COLLAPSE_ALL_ATTRS=ac\r\n"
      "CMD_SHORTCUT_COPY_ATTRS=mc\r\nCMD_SHORTCUT_COPY_MARKUP=mm\r\nCMD_SHORTCUT_PASTE_MARKUP=mp\r\n";
  struct Case {
    int hostMajor;
    bool withShortcuts;
    const char *expected;  // tests/fixtures/commands/<expected>_commands.txt and _menus.txt
  } cases[] = {{8, false, "host8"},
               {9, false, "host9"},
               {HB_BUILD_HOST_VERSION, false, "build"},
               {HB_BUILD_HOST_VERSION, true, "build_shortcuts"}};
  const char plugins[] = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins\\";
  gMenuLocation = 1;  // the default places
  gOmitExpandCollapse = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.withShortcuts) {
      writeFile(std::string(plugins) + "HB_BrambleKit.ini", "SETTINGS_LOCATION=IN\r\n");
      writeFile(std::string(plugins) + "HB_BrambleKit_Settings.txt", shortcuts);
    }
    fdk::host::transcript().clear();
    restart(c.hostMajor);
    std::string table;
    for (const auto &line : transcript("command-define")) table += line + "\n";
    std::string name = std::string("commands/") + c.expected;
    EXPECT_EQ(table, fixtureFile((name + "_commands.txt").c_str()));
    EXPECT_EQ(fdk::host::menuTree(), fixtureFile((name + "_menus.txt").c_str()));
  }
}

// The plug-in's menu in FrameMaker's Element menu, and the Structure View context
// menu without Expand and Collapse Elements (the default places are in the
// whole-tree comparison above).
TEST_F(PluginCommands, MenuInTheElementMenuAndNoExpandCollapse) {
  gMenuLocation = 2;
  gOmitExpandCollapse = 1;
  start();
  F_ObjHandleT main = fdk::host::namedObject(FO_Menu, "HB_BrambleKit");
  std::vector<F_ObjHandleT> element = fdk::host::menuItems(fdk::host::namedObject(FO_Menu, "ElementMenu"));
  ASSERT_GE(element.size(), 2u);
  EXPECT_EQ(element[0], main);
  EXPECT_EQ(element[1], fdk::host::namedObject(FO_MenuItemSeparator, "hbbk_separator1"));
  auto inMenu = [](const char *menu, F_ObjHandleT item) {
    auto items = fdk::host::menuItems(fdk::host::namedObject(FO_Menu, menu));
    return std::find(items.begin(), items.end(), item) != items.end();
  };
  EXPECT_FALSE(inMenu("!MakerMainMenu", main));
  EXPECT_FALSE(inMenu("!BookMainMenu", main));
  EXPECT_FALSE(inMenu("!StructureContextMenu", CommandId(BK_CMD_EXPAND_ELEMENTS)));  // left out on request
  EXPECT_FALSE(inMenu("!StructureContextMenu", CommandId(BK_CMD_COLLAPSE_ELEMENTS)));
  EXPECT_TRUE(inMenu("!StructuredTextContextMenu", CommandId(BK_CMD_EXPAND_ELEMENTS)));
}

// Every number reaches the operation of its row, defined or not (51 to 54 are
// never defined): with nothing open these are the first alerts they show, and
// every other number shows none.
TEST_F(PluginCommands, DispatchOfEveryNumberWithNothingOpen) {
  start();
  const char *noTarget = "No active book or document. Cannot continue";
  const char *noGraphic = "No graphic selected. Cannot continue.";
  std::string versionWarning =
      "built specifically for FrameMaker " + std::to_string(HB_BUILD_HOST_VERSION) + " only";
  const std::map<int, std::string> expected = {
      {BK_CMD_ABOUT, "Internal version, yo.  v2."},
      {BK_CMD_WINDOW_CONFIG_README, "Another plug-in with a window configuration feature"},
      {BK_CMD_CAPTURE_WINDOW_SETTINGS, "An error has occurred while accessing your settings document."},
      {BK_CMD_GENERAL_SETTINGS, "An error has occurred while accessing your settings document."},
      {BK_CMD_ATTRIBUTE_SETTINGS, "An error has occurred while accessing your settings document."},
      {BK_CMD_AUTOINSERT_SETTINGS, "An error has occurred while accessing your settings document."},
      {BK_CMD_DELETE_UNUSED_MASTER_PAGES, noTarget},
      {BK_CMD_DELETE_ALL_PARAGRAPH_FORMATS, noTarget},
      {BK_CMD_DELETE_ALL_CHARACTER_FORMATS, noTarget},
      {BK_CMD_CLOSE_ALL_FILES, "This command will close all files without saving them."},
      {BK_CMD_LOWER_CASE_GRAPHIC_PATHS, noTarget},
      {BK_CMD_LOWER_CASE_XREF_PATHS, noTarget},
      {BK_CMD_TIF_TO_PNG, noTarget},
      {BK_CMD_FIX_TABLE_TITLES, noTarget},
      {BK_CMD_MAKE_HEADING_ROW, "No active document. Cannot continue."},
      {BK_CMD_FIND_REPLACER, "No active document. Cannot continue"},
      {BK_CMD_PROCESS_BOOK, "No active book, or open book available. Cannot continue."},
      {BK_CMD_OPEN_GRAPHIC_IN_PHOTOSHOP, noGraphic},
      {BK_CMD_OPEN_GRAPHIC_IN_PAINT, noGraphic},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, noGraphic},
      {BK_CMD_OPEN_SETTINGS_FILE, "attempt to open a text file containing additional plugin settings"},
      {BK_CMD_REREAD_SETTINGS_FILE, "appears to be invalid, or perhaps the file is empty."},
      {BK_CMD_VERSION_WARNING, versionWarning},
      {BK_CMD_MODELESS_ATTRIBUTE_EDITOR, "A critical error occurred opening the dialog box."},
      {BK_CMD_COPY_ATTRIBUTES, "No element appears to be selected. Cannot copy."},
      {BK_CMD_COPY_MARKUP, "No element appears to be selected. Cannot copy."},
      {BK_CMD_PASTE_MARKUP, "No element appears to be selected. Cannot paste."},
      {BK_CMD_SAVE_AS_XML, noTarget},
      {BK_CMD_SAVE_AS_FM, noTarget},
      {BK_CMD_DELETE_MASTER_PAGES_BY_NAME, "This function works at a book level only."},
      {BK_CMD_TEST, "NILCH!"},
      {BK_CMD_COPY_GRAPHIC_VARIANTS, "No active document. Cannot continue."},
      {BK_CMD_SPLIT_PARAGRAPHS, "No active document or no element selected. Cannot continue."},
      {BK_CMD_REFRESH_BOOK_FROM_XML, "This will replace all FM files in the book with an XML counterpart"},
      {BK_CMD_FIX_FIRST_COMMAND_PAGES, "No active document or book. Cannot continue."},
      {BK_CMD_PROCESS_COMMAND_MANUAL, "No book could be found. Cannot continue"},
      {BK_CMD_LISTIZE, "nope"},
  };
  for (int n = -1; n <= 400; ++n) {
    SCOPED_TRACE(n);
    fdk::host::transcript().clear();
    F_ApiCommand(n);
    Items alerts = transcript("alert");
    auto it = expected.find(n);
    if (it == expected.end()) {
      EXPECT_TRUE(alerts.empty()) << alerts[0];
    } else {
      ASSERT_FALSE(alerts.empty());
      EXPECT_NE(alerts[0].find(it->second), std::string::npos) << alerts[0];
    }
  }
}

TEST_F(PluginCommands, DispatchedOperations) {
  start();
  fdk::host::runCommand(19);
  EXPECT_NE(lastAlert().find("No active book or document. Cannot continue"), std::string::npos);
  fdk::host::runCommand(14);
  EXPECT_NE(lastAlert().find("Internal version, yo.  v2."), std::string::npos);
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  fdk::host::runCommand(9);  // only a book: refused
  EXPECT_NE(lastAlert().find("This function is not supported on a book-wide basis."), std::string::npos);
  F_ObjHandleT doc = openFile("C:\\Books\\a.fm");
  fdk::host::runCommand(9);  // the document's own definitions, again
  EXPECT_EQ(transcript("import-element-definitions"),
            (Items{"C:\\Books\\a.fm -> C:\\Books\\a.fm flags " + std::to_string(FF_IMPORT_EDD_REFRESH)}));
  fdk::host::answerAlert(0);
  fdk::host::runCommand(19);
  EXPECT_NE(lastAlert().find("2 paragraph formats deleted."), std::string::npos);
  F_ApiCommand(53);  // handled, though no command of that number is defined
  EXPECT_NE(lastAlert().find("No graphic selected. Cannot continue."), std::string::npos);
  // Report IDs: two alerts and the selections on the console.
  F_ObjHandleT chapter = hb_GetRootElement(doc, "", 0);
  F_ObjHandleT para = F_ApiGetId(doc, chapter, FP_LastChildElement);
  ASSERT_EQ(fdk::host::userSelectElement(para, fdk::host::SelectPlace::Whole), "");
  size_t printed = fdk::host::console().size();
  fdk::host::runCommand(36);
  F_TextRangeT text = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  auto id = [](auto handle) { return std::to_string(static_cast<int>(handle)); };
  EXPECT_EQ(fdk::host::console().substr(printed),
            "---------------------\n"
            "beg.parent name: Chapter  \t||  ID: " +
                id(chapter) +
                "\n"
                "beg.child name: Para  \t||  ID: " +
                id(para) +
                "\n"
                "beg.offset: 0\n\n"
                "end.parent name: Chapter  \t||  ID: " +
                id(chapter) +
                "\n"
                "end.child name: (none)  \t||  ID  : 0\n"
                "End.offset: 0\n\n"
                "Text range:\n"
                "Beg.obj: " +
                id(text.beg.objId) + " \t|| Offset: " + id(text.beg.offset) +
                "\n"
                "End.obj: " +
                id(text.end.objId) + " \t|| Offset: " + id(text.end.offset) +
                "\n\n"
                "---------------------");
  // Close All Files closes documents and books without saving, after asking.
  fdk::host::answerAlert(0);
  fdk::host::runCommand(21);
  EXPECT_FALSE(F_ApiObjectValid(0, doc));
  EXPECT_FALSE(F_ApiObjectValid(0, book));
}

// The graphic commands take the file of the active document's selected
// graphic: Paint and Photoshop open it, Visio the drawing of the same name
// ending ".vsd" (any case of the graphic's ending); a graphic without a file
// and a path without a drawing are told.
TEST_F(PluginCommands, GraphicCommandsOpenTheSelectedGraphicsFile) {
  start();
  const char *paint = "C:\\WINDOWS\\system32\\mspaint.exe";
  const char *photoshop =
      "C:\\Program Files\\Adobe\\Adobe Technical Communication Suite 2\\Adobe Photoshop CS4\\Photoshop.exe";
  const char *visio = "C:\\Program Files\\Microsoft Office\\Visio11\\VISIO.EXE";
  for (const char *program : {paint, photoshop, visio}) writeFile(program, "program");
  writeFile("C:\\Art\\Fig1.vsd", "drawing");
  writeFile("C:\\Art\\Fig3.eps", "graphic");
  writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
  F_ObjHandleT doc = openFile("C:\\pages.fm");
  F_ObjHandleT figure = hb_GetNthChild(doc, hb_GetNthChild(doc, hb_GetRootElement(doc, "", 0), 2, 0), 2, 0);
  F_ObjHandleT inset = F_ApiGetId(doc, F_ApiGetId(doc, figure, FP_Object), FP_FirstGraphicInFrame);
  F_ApiSetInt(doc, inset, FP_GraphicIsSelected, 1);
  const char *noDrawing = "No corresponding VSD file could be found. Cannot continue.";
  const char *copiedIn = "Graphic appears to be copied in. Cannot continue.";
  const struct {
    IntT command;
    const char *path, *program, *opened, *alert;  // opened: the file the program gets
  } cases[] = {
      {BK_CMD_OPEN_GRAPHIC_IN_PAINT, "C:\\Art\\Fig1.tif", paint, "C:\\Art\\Fig1.tif", nullptr},
      {BK_CMD_OPEN_GRAPHIC_IN_PHOTOSHOP, "C:\\Art\\Fig1.tif", photoshop, "C:\\Art\\Fig1.tif", nullptr},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "C:\\Art\\Fig1.TIF", visio, "C:\\Art\\Fig1.vsd", nullptr},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "C:\\Art\\Fig1.Png", visio, "C:\\Art\\Fig1.vsd", nullptr},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "C:\\Art\\Fig1.eps", nullptr, nullptr, noDrawing},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "C:\\Art\\Fig3.eps", nullptr, nullptr, noDrawing},  // the file exists
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "C:\\Art\\Fig2.png", nullptr, nullptr, noDrawing},
      {BK_CMD_OPEN_GRAPHIC_IN_PAINT, "", nullptr, nullptr, copiedIn},
      {BK_CMD_OPEN_GRAPHIC_IN_PHOTOSHOP, "", nullptr, nullptr, copiedIn},
      {BK_CMD_OPEN_GRAPHIC_IN_VISIO, "", nullptr, nullptr, copiedIn},
  };
  // As the transcript writes a start: each argument quoted, backslashes doubled.
  auto quoted = [](std::string text) {
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2))
      text.insert(at, "\\");
    return "\"" + text + "\"";
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + c.path);
    F_ApiSetString(doc, inset, FP_InsetFile, c.path);
    size_t started = fdk::host::processStarts().size();
    fdk::host::transcript().clear();
    F_ApiCommand(c.command);
    std::vector<std::string> starts = fdk::host::processStarts();
    starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(started));
    EXPECT_EQ(starts, c.program ? std::vector<std::string>{quoted(c.program) + " " + quoted(c.opened)}
                                : std::vector<std::string>{});
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_NE(alerts[0].find(c.alert), std::string::npos) << alerts[0];
    }
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// The clean-up commands on the active document: each asks first and, on Yes,
// shows its count; on No nothing changes and nothing more is shown. With only
// a book active they run over the book with the book's question and summary.
TEST_F(PluginCommands, CleanUpCommandsOnTheDocumentOrOverTheBook) {
  start();
  writeFile("C:\\clean.fm",
            "<fm-document version=\"1\"><pages><page kind=\"master\" name=\"Right\"/>"
            "<page kind=\"master\" name=\"Unused\"/><page kind=\"body\" master=\"Right\"/></pages>"
            "<graphics><inset path=\"D:\\Art\\Fig.TIF\"/></graphics></fm-document>");
  F_ObjHandleT doc = openFile("C:\\clean.fm");
  const struct {
    IntT command, answer;
    const char *question, *count;  // count: nullptr when none is shown
    const char *path;              // the graphic's path afterwards
  } cases[] = {
      {BK_CMD_DELETE_UNUSED_MASTER_PAGES, -1,
       "This will delete every unused master page out of the active document", nullptr, "D:\\Art\\Fig.TIF"},
      {BK_CMD_LOWER_CASE_GRAPHIC_PATHS, -1,
       "This will set all referenced graphic file paths to use lower case", nullptr, "D:\\Art\\Fig.TIF"},
      {BK_CMD_TIF_TO_PNG, 0, "This will convert all TIF graphic references to  .png references.",
       "1 graphics processed. The file has not been saved.", "D:\\Art\\Fig.png"},
      {BK_CMD_LOWER_CASE_GRAPHIC_PATHS, 0,
       "This will set all referenced graphic file paths to use lower case",
       "1 graphics processed. The file has not been saved.", "d:\\art\\fig.png"},
      {BK_CMD_DELETE_UNUSED_MASTER_PAGES, 0,
       "This will delete every unused master page out of the active document", "1 master pages deleted.",
       "d:\\art\\fig.png"},
      // Nothing left to delete: the count is shown all the same.
      {BK_CMD_DELETE_UNUSED_MASTER_PAGES, 0,
       "This will delete every unused master page out of the active document", "0 master pages deleted.",
       "d:\\art\\fig.png"},
      {BK_CMD_DELETE_ALL_PARAGRAPH_FORMATS, 0,
       "This will delete every paragraph format out of the active document", "0 paragraph formats deleted.",
       "d:\\art\\fig.png"},
      {BK_CMD_DELETE_ALL_CHARACTER_FORMATS, 0,
       "This will delete every character format out of the active document", "0 character formats deleted.",
       "d:\\art\\fig.png"},
  };
  F_ObjHandleT graphic = F_ApiGetId(0, doc, FP_FirstGraphicInDoc);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + (c.answer ? " No" : " Yes"));
    fdk::host::transcript().clear();
    fdk::host::answerAlert(c.answer);
    fdk::host::runCommand(c.command);
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), c.count ? 2u : 1u);
    EXPECT_NE(alerts[0].find(c.question), std::string::npos) << alerts[0];
    if (c.count) {
      EXPECT_NE(alerts[1].find(c.count), std::string::npos) << alerts[1];
    }
    EXPECT_EQ(takeString(F_ApiGetString(doc, graphic, FP_InsetFile)), c.path);
  }
  EXPECT_EQ(F_ApiGetId(doc, F_ApiGetId(0, doc, FP_FirstMasterPageInDoc), FP_PageNext), 0u);  // Unused went
  // The book, whose chapters are closed: its question, its summary, the chapters not processed.
  writeBook();
  openFile("C:\\Books\\manual.book");
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
  const struct {
    IntT command;
    const char *question, *summary;
  } bookCases[] = {
      {BK_CMD_DELETE_UNUSED_MASTER_PAGES, "unused master page format out of the entire book",
       "0 master pages deleted throughout the book."},
      {BK_CMD_LOWER_CASE_GRAPHIC_PATHS, "This will set all referenced graphic file paths to use lower case",
       "0 graphics processed throughout the book."},
  };
  for (const auto &c : bookCases) {
    SCOPED_TRACE(c.command);
    fdk::host::transcript().clear();
    fdk::host::answerAlert(0);
    fdk::host::runCommand(c.command);
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_NE(alerts[0].find(c.question), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[1].find(c.summary), std::string::npos) << alerts[1];
    EXPECT_NE(alerts[2].find("Some files in the book are not currently open."), std::string::npos);
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// Close All Files names a document or book that will not close and leaves the
// rest of its kind open, as it stops there; the other kind is still closed.
TEST_F(PluginCommands, CloseAllFilesNamesAFileThatWillNotClose) {
  struct Case {
    bool refuseDocument;
    const char *alert;
  } cases[] = {
      // As the transcript writes them: newlines as \n, backslashes doubled.
      {true,
       "The document could not be closed:\\n\\nC:\\\\Books\\\\a.fm\\n\\nDocuments still open were left "
       "open."},
      {false,
       "The book could not be closed:\\n\\nC:\\\\Books\\\\manual.book\\n\\nBooks still open were left open."},
  };
  writeBook();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.alert);
    restart();  // a fresh session: no file open, none refused
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    F_ObjHandleT a = openFile("C:\\Books\\a.fm"), b = openFile("C:\\Books\\b.fm");
    ASSERT_TRUE(fdk::host::refuseClose(c.refuseDocument ? a : book));
    fdk::host::transcript().clear();
    fdk::host::answerAlert(0);
    fdk::host::runCommand(BK_CMD_CLOSE_ALL_FILES);
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), 2u);  // the question, then the file that stayed open
    EXPECT_NE(alerts[1].find(c.alert), std::string::npos) << alerts[1];
    EXPECT_TRUE(F_ApiObjectValid(0, c.refuseDocument ? a : book));
    EXPECT_EQ(F_ApiObjectValid(0, b), c.refuseDocument);
    EXPECT_NE(F_ApiObjectValid(0, book), c.refuseDocument);
  }
}

}  // namespace
