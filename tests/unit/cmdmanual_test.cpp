// The command-manual tools on small fixtures: parameter rows made from
// tab-separated text with Pathloom finding the table (and its answers checked),
// list items wrapped into lists, the first command's page start, the book
// rebuilt from its XML files without losing unsaved work, and the whole run.
#include <cerrno>
#include <string>
#include <vector>

#include "alias_helpers.h"
#include "bk_cmdmanual.h"
#include "bk_commands.h"
#include "bk_settings.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_nodes.h"
#include "hb_xpath_report.h"
#include "library_fixture.h"

namespace {

using fdk::host::AlertButton;

class CmdManual : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values and the XPath engine's cache live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    fdk::host::transcript().clear();
  }
  F_ObjHandleT at(F_ObjHandleT doc, const std::string &path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_NE(e, 0u) << path << ": " << fault;
    return e;
  }
  std::vector<std::string> alerts() { return transcript("alert"); }
  bool alerted(const std::string &text) {
    for (const std::string &a : alerts())
      if (a.find(text) != std::string::npos) return true;
    return false;
  }
  // A path as an alert's transcript line writes it, each backslash doubled.
  static std::string said(const std::string &path) {
    std::string out;
    for (char ch : path) out += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    return out;
  }
  // Open the command chapter with its line to extract selected whole.
  F_ObjHandleT openCommandChapter() {
    writeFile("C:\\Docs\\copy.fm", fixtureFile("cmdmanual.fm"));
    F_ObjHandleT doc = openFile("C:\\Docs\\copy.fm");
    EXPECT_EQ(fdk::host::userSelectElement(at(doc, kLine), fdk::host::SelectPlace::Whole), "");
    fdk::host::transcript().clear();
    return doc;
  }
  static constexpr const char *kLine = "/topic/topic/cmd_section/p";
  static constexpr const char *kTable = "/topic/topic/cmd_section/table";
};

// ---------------------------------------------------------------- Pathloom in the stand-in

TEST_F(CmdManual, PathloomAnswersWithTheElementsItsPathsName) {
  writeFile("C:\\Docs\\copy.fm", fixtureFile("cmdmanual.fm"));
  F_ObjHandleT doc = openFile("C:\\Docs\\copy.fm");
  fdk::host::addStandInClient("Pathloom", 0);
  const std::string row1 = std::string(kTable) + "/tbody/tr[1]";
  struct Case {
    std::string context, path, expected;  // expected "" for none
  } cases[] = {
      {kLine, "ancestor::cmd_section/table[1]", kTable},
      {kTable, "tbody/tr[last()]", std::string(kTable) + "/tbody/tr[2]"},
      {kTable, "tbody/tr[last()]/preceding-sibling::tr[1]/td[1]//code", row1 + "/td[1]/p/code"},
      {kTable, "tbody/tr[last()]/preceding-sibling::tr[1]/td[2]//p", row1 + "/td[2]/p"},
      {kLine, "ancestor::cmd_section/table[1]/tbody/tr[last()]/preceding-sibling::tr[1]/td[3]",
       row1 + "/td[3]"},
      {kLine, "/topic/topic[1]/title", "/topic/topic/title"},
      {kLine, "ancestor::nothing/table[1]", ""},
      {kTable, "tbody/tr[3]", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    IntT n = F_ApiCallClient("Pathloom", ("ParseXPath---" + c.path + "---ReportErrors").c_str());
    ASSERT_GT(n, 0);
    std::string find = "FindNextNode---" + std::to_string(n) + "---" + std::to_string(doc) + "---" +
                       std::to_string(at(doc, c.context));
    F_ObjHandleT expected = c.expected.empty() ? 0 : at(doc, c.expected);
    EXPECT_EQ(static_cast<F_ObjHandleT>(F_ApiCallClient("Pathloom", find.c_str())), expected);
  }
  // A path it cannot read, and a context that is not an element of the document.
  EXPECT_EQ(F_ApiCallClient("Pathloom", "ParseXPath---tbody[---ReportErrors"), 0);
  EXPECT_EQ(F_ApiCallClient("Pathloom", "ParseXPath---count(tr)---ReportErrors"), 0);
  std::string wrongDoc =
      "FindNextNode---1---" + std::to_string(doc + 1) + "---" + std::to_string(at(doc, kLine));
  EXPECT_EQ(F_ApiCallClient("Pathloom", wrongDoc.c_str()), 0);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// ---------------------------------------------------------------- Extract parm and desc

TEST_F(CmdManual, ExtractFillsTheRowBeforeANewLastRow) {
  F_ObjHandleT doc = openCommandChapter();
  fdk::host::addStandInClient("Pathloom", 0);
  F_ObjHandleT table = at(doc, kTable);
  fdk::host::answerAlert(AlertButton::Yes);  // delete the line
  fdk::host::answerAlert(AlertButton::Yes);  // delete the valid values
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_EXTRACT_PARM_DESC_AND_VALUES));
  EXPECT_EQ(alerts().size(), 2u) << ::testing::PrintToString(alerts());
  std::string tree = fdk::host::elementTree(doc);
  // The parameter and description in the row that was last, the valid values
  // at the end of its third cell, and an empty row after it; both lines gone.
  EXPECT_EQ(F_ApiGetId(doc, F_ApiGetId(doc, at(doc, kTable + std::string("/tbody")), FP_FirstChildElement),
                       FP_NextSiblingElement),
            at(doc, kTable + std::string("/tbody/tr[2]")));
  auto text = [&](const std::string &path) {
    return takeString(hb_GetElementText(doc, at(doc, path), 0, 0, 1, 0));
  };
  const std::string row = std::string(kTable) + "/tbody/tr[2]";
  EXPECT_EQ(text(row + "/td[1]/p/code"), "-v") << tree;
  EXPECT_EQ(text(row + "/td[2]/p"), "Verbose output") << tree;
  EXPECT_EQ(text(row + "/td[3]/p[2]"), "on, off") << tree;
  EXPECT_EQ(text(kTable + std::string("/tbody/tr[1]/td[1]/p/code")), "-x") << tree;
  for (const char *cell : {"/td[1]/p/code", "/td[2]/p", "/td[3]/p"})
    EXPECT_EQ(text(kTable + std::string("/tbody/tr[3]") + cell), "") << tree;
  EXPECT_EQ(hb_CountChildren(doc, at(doc, "/topic/topic/cmd_section"), "p", 0), 0) << tree;
  EXPECT_EQ(at(doc, kTable), table);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(CmdManual, ExtractStopsOnTextWithoutBothParts) {
  struct Case {
    const char *text, *alert;
  } cases[] = {{"", "couldn't get the parm or description"},
               {"\t\t", "couldn't get the parm or description"},
               {"-v\t", "couldn't get the description"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    F_ObjHandleT doc = openCommandChapter();
    fdk::host::addStandInClient("Pathloom", 0);
    hb_InsertTextInElement(doc, at(doc, kLine), c.text, hb_SELECT_CONTENTS);
    hb_SelectElementRange(doc, at(doc, kLine), hb_SELECT_ELEMENT);
    std::string before = fdk::host::elementTree(doc);
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_EXTRACT_PARM_AND_DESC));
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(alerted(c.alert));
    EXPECT_TRUE(fdk::host::clientMessages("Pathloom").empty());
    EXPECT_EQ(fdk::host::elementTree(doc), before);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// Pathloom's answers are checked: nothing found, a path it refused, or an
// answer that is no element of the document stops the tool before it changes
// the document or the user's selection.
TEST_F(CmdManual, ExtractChecksPathloomsAnswers) {
  // Stand-ins for answers known only once the documents are open.
  constexpr int kTableId = -100, kOtherDocsTable = -101, kParagraph = -102;
  struct Case {
    const char *name;
    std::vector<int> answers;  // queued for Pathloom, in order
    const char *alert;
  } cases[] = {
      // Pathloom is not running in the first case; the later ones have it.
      {"no client", {}, "Pathloom plug-in is not available"},
      {"path refused", {0}, "Pathloom could not compile the path"},
      {"no table", {1, 0}, "got the stuff, but couldn't find the parm table!"},
      {"no row", {1, kTableId, 2, 0}, "Nothing was found for the path:\\n\\ntbody/tr[last()]"},
      {"failed call", {1, -1}, "not an element of this document"},
      {"another document's element", {1, kOtherDocsTable}, "not an element of this document"},
      {"a paragraph", {1, kParagraph}, "not an element of this document"},
  };
  writeFile("C:\\Docs\\other.fm", fixtureFile("cmdmanual.fm"));
  F_ObjHandleT other = openFile("C:\\Docs\\other.fm");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    F_ObjHandleT doc = openCommandChapter();
    for (int a : c.answers) {
      if (a == kTableId) a = static_cast<int>(at(doc, kTable));
      if (a == kOtherDocsTable) a = static_cast<int>(at(other, kTable));
      if (a == kParagraph) a = static_cast<int>(F_ApiGetId(0, doc, FP_FirstPgfInDoc));
      fdk::host::queueClientAnswer("Pathloom", a);
    }
    std::string before = fdk::host::elementTree(doc);
    F_ElementRangeT selection = F_ApiGetElementRange(0, doc, FP_ElementSelection);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_EXTRACT_PARM_AND_DESC));
    EXPECT_EQ(alerts().size(), 1u) << ::testing::PrintToString(alerts());
    EXPECT_TRUE(alerted(c.alert)) << ::testing::PrintToString(alerts());
    EXPECT_EQ(fdk::host::elementTree(doc), before);
    F_ElementRangeT now = F_ApiGetElementRange(0, doc, FP_ElementSelection);
    EXPECT_TRUE(hb_ElementRangesEqual(&now, &selection)) << "the user's selection changed";
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    fdk::host::addStandInClient("Pathloom", 0);
  }
  F_ApiClose(other, FF_CLOSE_MODIFIED);
}

// ---------------------------------------------------------------- listize

TEST_F(CmdManual, ListizeWrapsRunsAndNestsDeeperLists) {
  struct Case {
    const char *name;
    std::vector<const char *> items;
    const char *tree;
  } cases[] = {
      {"a numbered run with a deeper item",
       {"ListNumber1", "ListNumber1", "ListNumber2", "ListNumber1"},
       "body\n"
       "  ol\n"
       "    ListNumber1\n"
       "      \"ListNumber1\"\n"
       "    ListNumber1\n"
       "      \"ListNumber1\"\n"
       "      ol\n"
       "        ListNumber2\n"
       "          \"ListNumber2\"\n"
       "    ListNumber1\n"
       "      \"ListNumber1\"\n"},
      {"two runs apart, and bullets three deep",
       {"ListNumber1", "p", "ListNumber1", "ListBullet1", "ListBullet2", "ListBullet3", "ListBullet1"},
       "body\n"
       "  ol\n"
       "    ListNumber1\n"
       "      \"ListNumber1\"\n"
       "  p\n"
       "    \"p\"\n"
       "  ol\n"
       "    ListNumber1\n"
       "      \"ListNumber1\"\n"
       "  ul\n"
       "    ListBullet1\n"
       "      \"ListBullet1\"\n"
       "      ul\n"
       "        ListBullet2\n"
       "          \"ListBullet2\"\n"
       "          ul\n"
       "            ListBullet3\n"
       "              \"ListBullet3\"\n"
       "    ListBullet1\n"
       "      \"ListBullet1\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string defs, body;
    for (const char *tag :
         {"body", "p", "ol", "ul", "ListNumber1", "ListNumber2", "ListBullet1", "ListBullet2", "ListBullet3"})
      defs += std::string("<element-definition name=\"") + tag + "\" type=\"1\"/>";
    for (const char *tag : c.items)
      body += std::string("<element tag=\"") + tag + "\"><text>" + tag + "</text></element>";
    writeFile("C:\\Docs\\lists.fm",
              "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Body\"/>"
              "</formats><element-definitions>" +
                  defs + "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"body\">" + body +
                  "</element></flow></fm-document>");
    F_ObjHandleT doc = openFile("C:\\Docs\\lists.fm");
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_LISTIZE));
    EXPECT_EQ(fdk::host::elementTree(doc), c.tree);
    EXPECT_TRUE(alerts().empty()) << ::testing::PrintToString(alerts());
    EXPECT_EQ(takeString(F_ApiGetString(doc, at(doc, "/body/ol"), FP_UserString)), "ol1");
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(CmdManual, ListizeWithoutADocumentSaysNope) {
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_LISTIZE));
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_TRUE(alerted("Message --\\n\\nnope\""));
}

// ---------------------------------------------------------------- Refresh Book From XML

class RefreshFromXml : public CmdManual {
 protected:
  // C:\Books\manual.book: ch1 to ch4 (chapter fixtures) and a component whose
  // name has no extension in a folder whose name has one; XML files beside ch1,
  // ch3 and ch4, none beside ch2.
  void SetUp() override {
    CmdManual::SetUp();
    std::string book = "<fm-book version=\"1\" root=\"Manual\">";
    for (const char *name : {"ch1.fm", "ch2.fm", "ch3.fm", "ch4.fm", "x.fm\\notes"}) {
      writeFile(std::string("C:\\Books\\") + name, fixtureFile("chapter.fm"));
      book += std::string("<component type=\"file\" path=\"") + name + "\" element=\"Chapter\"/>";
    }
    writeFile("C:\\Books\\manual.book", book + "</fm-book>");
    for (const char *name : {"ch1", "ch3", "ch4"})
      writeFile(std::string("C:\\Books\\") + name + ".xml",
                std::string("<Chapter><Title>From ") + name + ".xml</Title></Chapter>");
  }
  // Type into a document's title, so it has unsaved changes.
  void change(F_ObjHandleT doc) {
    ASSERT_EQ(hb_InsertTextInElement(doc, at(doc, "/Chapter/Title"), " (edited)", hb_END_OF_BRANCH), 1);
  }
  bool fileHas(const char *path, const std::string &text) {
    return readFile(path).find(text) != std::string::npos;
  }
};

// The XML file must exist before a component is closed, and a document with
// unsaved changes is closed only when the user agrees to lose them.
TEST_F(RefreshFromXml, RebuildsFromXmlWithoutLosingUnsavedWork) {
  F_ObjHandleT ch1 = openFile("C:\\Books\\ch1.fm"), ch2 = openFile("C:\\Books\\ch2.fm"),
               ch3 = openFile("C:\\Books\\ch3.fm");
  change(ch2);
  change(ch3);
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  fdk::host::transcript().clear();
  fdk::host::answerAlert(AlertButton::Yes);  // overwrite the files
  fdk::host::answerAlert(AlertButton::No);   // keep ch3's changes
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));

  EXPECT_TRUE(fileHas("C:\\Books\\ch1.fm", "From ch1.xml"));
  EXPECT_TRUE(fileHas("C:\\Books\\ch4.fm", "From ch4.xml"));
  EXPECT_FALSE(fileHas("C:\\Books\\ch3.fm", "From ch3.xml"));
  // ch2 (no XML) and ch3 (answered No) are still open with the user's work.
  for (F_ObjHandleT doc : {ch2, ch3}) {
    EXPECT_EQ(fdk::host::openFileObject(takeString(F_ApiGetString(0, doc, FP_Name))), doc);
    EXPECT_NE(fdk::host::elementTree(doc).find("(edited)"), std::string::npos);
  }
  EXPECT_EQ(fdk::host::openFileObject("C:\\Books\\ch1.fm") == ch1, false) << "ch1 was closed and rebuilt";
  std::vector<std::string> said = alerts();
  ASSERT_EQ(said.size(), 3u) << ::testing::PrintToString(said);
  EXPECT_NE(said[1].find("C:\\\\Books\\\\ch3.fm\\n\\nhas unsaved changes"), std::string::npos) << said[1];
  EXPECT_NE(
      said[2].find("Total files converted: 2.\\n\\nThe following files could not be found and/or opened:"
                   "\\n\\n - C:\\\\Books\\\\ch2.xml\\n\\n - C:\\\\Books\\\\x.fm\\\\notes"
                   "\\n\\nThe following files have unsaved changes and were left as they were:"
                   "\\n\\n - C:\\\\Books\\\\ch3.fm"),
      std::string::npos)
      << said[2];
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
}

// Esc, confirmed, after a component ends the run there, without a report.
TEST_F(RefreshFromXml, EscEndsTheRunAfterTheComponentAtHand) {
  openFile("C:\\Books\\manual.book");
  fdk::host::transcript().clear();
  fdk::host::answerAlert(AlertButton::Yes);  // overwrite the files
  fdk::host::pressEsc();
  fdk::host::answerAlert(AlertButton::Yes);  // cancel the run
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
  EXPECT_TRUE(fileHas("C:\\Books\\ch1.fm", "From ch1.xml"));
  for (const char *path : {"C:\\Books\\ch3.fm", "C:\\Books\\ch4.fm"}) EXPECT_FALSE(fileHas(path, "From "));
  EXPECT_EQ(alerts().size(), 2u);
  EXPECT_FALSE(alerted("Total files converted"));
  EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
}

TEST_F(RefreshFromXml, ClosesAChangedDocumentWhenTheUserAgrees) {
  F_ObjHandleT ch3 = openFile("C:\\Books\\ch3.fm");
  change(ch3);
  openFile("C:\\Books\\manual.book");
  fdk::host::answerAlert(AlertButton::Yes);
  fdk::host::answerAlert(AlertButton::Yes);  // lose ch3's changes
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
  EXPECT_TRUE(fileHas("C:\\Books\\ch3.fm", "From ch3.xml"));
  EXPECT_TRUE(alerted("Total files converted: 3."));
}

// The report ends in success only when no file was missing or left unsaved.
TEST_F(RefreshFromXml, ReportEndsInSuccessOnlyWhenNoFileWasLeft) {
#ifndef _WIN32
  const std::string kLongFolder = std::string(250, 'a') + "\\" + std::string(250, 'b') + "\\cccccccccc";
#endif
  struct Case {
    const char *what;
    std::vector<std::string> listed;
    bool keepChanges;  // ch3 has unsaved changes the user keeps
    bool success;
    bool xmlOpen = false;   // the user has ch1.xml open
    const char *told = "";  // a list the report holds
  } cases[] = {
      {"every file refreshed", {"ch1.fm", "ch3.fm"}, false, true},
      {"a component missing", {"ch1.fm", "gone.fm"}, false, false},
      {"a file left unsaved", {"ch1.fm", "ch3.fm"}, true, false},
      {"an XML file open", {"ch1.fm", "ch3.fm"}, false, false, true},
      // Save As FM would write notes.fm, a file the book does not name.
      {"a component that is no FrameMaker file",
       {"ch1.fm", "notes.mif"},
       false,
       false,
       false,
       "\\n\\nThe following files are no FrameMaker (.fm) files and were left as they are:"
       "\\n\\n - C:\\\\Books\\\\notes.mif"},
#ifndef _WIN32
      {"a chapter in a folder of a path over 511 bytes", {kLongFolder + "\\ch1.fm"}, false, true},
#endif
  };
#ifndef _WIN32
  writeFile("C:\\Books\\" + kLongFolder + "\\ch1.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\" + kLongFolder + "\\ch1.xml",
            "<Chapter><Title>From the long folder</Title></Chapter>");
#endif
  writeFile("C:\\Books\\notes.mif", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\notes.xml", "<Chapter><Title>From notes.xml</Title></Chapter>");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string book = "<fm-book version=\"1\" root=\"Manual\">";
    for (const std::string &name : c.listed)
      book += "<component type=\"file\" path=\"" + name + "\" element=\"Chapter\"/>";
    writeFile("C:\\Books\\few.book", book + "</fm-book>");
    if (c.keepChanges) change(openFile("C:\\Books\\ch3.fm"));
    if (c.xmlOpen) openFile("C:\\Books\\ch1.xml");
    openFile("C:\\Books\\few.book");
    fdk::host::transcript().clear();
    fdk::host::answerAlert(AlertButton::Yes);
    if (c.keepChanges) fdk::host::answerAlert(AlertButton::No);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
    ASSERT_TRUE(alerted("Total files converted"));
    EXPECT_EQ(alerted("All files in book were refreshed successfully."), c.success);
    EXPECT_TRUE(alerted(c.told)) << ::testing::PrintToString(alerts());
    EXPECT_FALSE(hb_FileExists("C:\\Books\\notes.fm"));
    closeEverything();
  }
}

// An XML file open as a document before the run, under its own name or another
// name of the file, is the user's: both commands leave it as it is (name,
// window, changes), write no file from it, and list its chapter's XML file as
// not refreshed, saying why; the other chapters are rebuilt.
TEST_F(RefreshFromXml, AnXmlFileTheUserHasOpenIsLeftAsItIsAndListed) {
  std::vector<std::string> opened = {"C:\\Books\\ch1.xml"};
  for (Alias kind : kAliases) opened.push_back(makeAlias("C:\\Books\\ch1.xml", kind));
  for (IntT command : {BK_CMD_REFRESH_BOOK_FROM_XML, BK_CMD_PROCESS_COMMAND_MANUAL}) {
    for (const std::string &userPath : opened) {
      SCOPED_TRACE(std::to_string(command) + " with " + userPath + " open");
      F_ObjHandleT mine = openFile(userPath.c_str());
      ASSERT_NE(mine, 0u);
      change(mine);
      openFile("C:\\Books\\manual.book");
      fdk::host::transcript().clear();
      if (command == BK_CMD_PROCESS_COMMAND_MANUAL) {
        for (AlertButton b : {AlertButton::Yes, AlertButton::Yes, AlertButton::No}) fdk::host::answerAlert(b);
      } else {
        fdk::host::answerAlert(AlertButton::Yes);
      }
      ASSERT_TRUE(fdk::host::runCommand(command));
      EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
      EXPECT_EQ(hb_FindOpenDocByPath(userPath.c_str()), mine);
      EXPECT_EQ(takeString(F_ApiGetString(0, mine, FP_Name)), userPath);
      EXPECT_EQ(F_ApiGetInt(0, mine, FP_IsOnScreen), 1);
      EXPECT_NE(fdk::host::elementTree(mine).find("(edited)"), std::string::npos);
      const std::string beside = userPath.substr(0, userPath.size() - 4) + ".fm";
      for (const std::string &fm : {std::string("C:\\Books\\ch1.fm"), beside})
        EXPECT_FALSE(fileHas(fm.c_str(), "From ch1.xml")) << fm;
      EXPECT_TRUE(fileHas("C:\\Books\\ch3.fm", "From ch3.xml"));
      EXPECT_TRUE(transcript("save-failed").empty());
      EXPECT_TRUE(
          alerted("\\n\\nThe following XML files are open as documents and were left as they are:"
                  "\\n\\n - C:\\\\Books\\\\ch1.xml (open as " +
                  said(userPath) + ")"))
          << ::testing::PrintToString(alerts());
      EXPECT_FALSE(alerted("refreshed successfully"));
      closeEverything();
      for (const char *fm : {"C:\\Books\\ch1.fm", "C:\\Books\\ch3.fm"})
        writeFile(fm, fixtureFile("chapter.fm"));
    }
  }
}

// A chapter whose XML file opened but whose FrameMaker file could not be
// written is listed with the save's cause, not as a file that was not found;
// the document read from the XML file is closed again, so that a later refresh
// does not take it for one the user has open.
TEST_F(RefreshFromXml, AFailedSaveIsListedWithItsCause) {
  struct Case {
    int error;
    const char *cause;
  } cases[] = {{ENOSPC, "no space left on the disk"}, {EFBIG, "the file is too large"}};
  writeFile("C:\\Books\\few.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"ch1.fm\"/></fm-book>");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cause);
    openFile("C:\\Books\\few.book");
    fdk::host::transcript().clear();
    fdk::host::answerAlert(AlertButton::Yes);
    fdk::host::failSaves(c.error);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
    fdk::host::failSaves(0);
    EXPECT_TRUE(alerted(std::string("Total files converted: 0.\\n\\nThe following files could not be saved:"
                                    "\\n\\n - C:\\\\Books\\\\ch1.fm: cannot write: ") +
                        c.cause + "\""))
        << ::testing::PrintToString(alerts());
    EXPECT_FALSE(alerted("could not be found"));
    EXPECT_EQ(readFile("C:\\Books\\ch1.fm"), fixtureFile("chapter.fm"));
    EXPECT_EQ(hb_FindOpenFile("C:\\Books\\ch1.xml", 0), 0u);
    closeEverything();
  }
}

TEST_F(RefreshFromXml, AnsweredNoOrWithoutABookChangesNothing) {
  fdk::host::answerAlert(AlertButton::Yes);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
  EXPECT_TRUE(alerted("No active book. Cannot continue"));
  openFile("C:\\Books\\manual.book");
  fdk::host::answerAlert(AlertButton::No);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_REFRESH_BOOK_FROM_XML));
  EXPECT_FALSE(fileHas("C:\\Books\\ch1.fm", "From ch1.xml"));
}

// ---------------------------------------------------------------- Fix First Command Pages

TEST_F(CmdManual, FixFirstCommandPagesFixesOpenCommandFilesAndListsTheRest) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\b.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\c.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"b.fm\"/><component type=\"file\" path=\"c.fm\"/></fm-book>");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  openFile("C:\\Books\\b.fm");
  auto start = [&] {
    F_ObjHandleT title = at(a, "/topic/topic/title");
    return F_ApiGetInt(a, F_ApiGetTextRange(a, title, FP_TextRange).beg.objId, FP_PgfStart);
  };
  ASSERT_EQ(start(), 2);
  openFile("C:\\Books\\manual.book");
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIX_FIRST_COMMAND_PAGES));
  EXPECT_EQ(start(), FV_PgfStartAnywhere);
  EXPECT_EQ(fdk::host::openFileObject("C:\\Books\\c.fm"), 0u) << "a closed component was opened";
  EXPECT_TRUE(
      alerted("Files fixed:\\n\\n - a.fm\\n\\nFiles that were skipped, probably not a command file:"
              "\\n\\n - b.fm\\n\\nFiles that weren't processed because they are closed:\\n\\n - c.fm"))
      << ::testing::PrintToString(alerts());
}

TEST_F(CmdManual, FixFirstCommandPagesOnTheActiveDocumentOfABook) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\b.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"b.fm\"/></fm-book>");
  F_ObjHandleT b = openFile("C:\\Books\\b.fm");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  auto start = [&](F_ObjHandleT doc) {
    F_ObjHandleT title = at(doc, "/topic/topic/title");
    return F_ApiGetInt(doc, F_ApiGetTextRange(doc, title, FP_TextRange).beg.objId, FP_PgfStart);
  };
  // A document of no open book is not processed.
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIX_FIRST_COMMAND_PAGES));
  EXPECT_TRUE(alerted("No active document or book. Cannot continue."));
  openFile("C:\\Books\\manual.book");
  F_ApiSetId(0, 0, FP_ActiveBook, 0);  // the document's window is in front
  F_ApiSetId(0, 0, FP_ActiveDoc, a);
  fdk::host::transcript().clear();
  fdk::host::answerAlert(AlertButton::No);  // the document alone
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIX_FIRST_COMMAND_PAGES));
  EXPECT_TRUE(alerted("Fixed."));
  EXPECT_EQ(std::vector<IntT>({start(a), start(b)}), std::vector<IntT>({FV_PgfStartAnywhere, 2}));
}

// The commands with a fixed expression have the engine report an error in it,
// as it would any user's expression: here the expression is made too long.
TEST_F(CmdManual, FixedExpressionsHaveTheirErrorsReported) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/></fm-book>");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  openFile("C:\\Books\\manual.book");
  const IntT longest = hb_gXPathMaxExprLength;
  for (IntT command : {BK_CMD_FIX_FIRST_COMMAND_PAGES, BK_CMD_TEST}) {
    SCOPED_TRACE(command);
    F_ApiSetId(0, 0, FP_ActiveDoc, a);
    hb_XPathResetTable();  // nothing compiled before
    hb_XPathSetMaxExprLength(5);
    IntT reported = hb_gXPathReportCount;
    ASSERT_TRUE(fdk::host::runCommand(command));
    hb_XPathSetMaxExprLength(longest);
    EXPECT_EQ(hb_gXPathReportCount, reported + 1);
    EXPECT_EQ(hb_gXPathReportedCode, hb_XPATH_ERR_TOO_DAMNED_LONG);
  }
}

// ---------------------------------------------------------------- the whole run

TEST_F(CmdManual, ProcessCommandManualUpdatesEveryComponent) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\b.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"b.fm\"/></fm-book>");
  openFile("C:\\Books\\manual.book");
  fdk::host::transcript().clear();
  fdk::host::answerAlert(AlertButton::Yes);  // title page set up
  fdk::host::answerAlert(AlertButton::No);   // no refresh from XML
  fdk::host::answerAlert(AlertButton::Yes);  // the update stage
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
  EXPECT_NE(alerts()[1].find("Processing: manual.book. "), std::string::npos) << alerts()[1];
  EXPECT_TRUE(alerted("Done processing the command manual."));
  // The closed components were opened, and each took the first one's formats.
  EXPECT_EQ(transcript("import-formats"),
            (std::vector<std::string>{"C:\\Books\\a.fm -> C:\\Books\\a.fm flags 64",
                                      "C:\\Books\\a.fm -> C:\\Books\\b.fm flags 64"}));
  const ProcessBookParmsT &p = gProcessBookParms;
  EXPECT_EQ(std::vector<int>({p.refreshElemDefs, p.saveFiles, p.doBookUpdate, p.regenerateFiles,
                              p.updateMasterPages, p.openClosedFiles}),
            std::vector<int>({0, 1, 1, 1, 0, 0}));
  // Two Process Book runs, each with its two book updates: the first refreshes
  // the element definitions and saves nothing, the second saves every file,
  // with the first command's page start fixed between them.
  EXPECT_EQ(transcript("update-book").size(), 4u);
  const std::string refresh = " flags " + std::to_string(FF_IMPORT_EDD_REFRESH);
  EXPECT_EQ(transcript("import-element-definitions"),
            (std::vector<std::string>{"C:\\Books\\a.fm -> C:\\Books\\a.fm" + refresh,
                                      "C:\\Books\\b.fm -> C:\\Books\\b.fm" + refresh}));
  std::vector<std::string> saved;
  for (const std::string &line : transcript("save")) saved.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(saved,
            (std::vector<std::string>{"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\manual.book"}));
  F_ApiClose(hb_FindOpenDocByPath("C:\\Books\\a.fm"), FF_CLOSE_MODIFIED);
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  EXPECT_EQ(
      F_ApiGetInt(a, F_ApiGetTextRange(a, at(a, "/topic/topic/title"), FP_TextRange).beg.objId, FP_PgfStart),
      FV_PgfStartAnywhere);
}

// Files the closing save could not write are named with the reason when the
// command ends, and stay open with their changes.
TEST_F(CmdManual, ProcessCommandManualReportsFilesItCouldNotSave) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/></fm-book>");
  openFile("C:\\Books\\manual.book");
  for (AlertButton b : {AlertButton::Yes, AlertButton::No, AlertButton::Yes}) fdk::host::answerAlert(b);
  fdk::host::failSaves(ENOSPC);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
  fdk::host::failSaves(0);
  EXPECT_TRUE(
      alerted("could not be saved and were left open with their changes:\\n\\n - C:\\\\Books\\\\a.fm: "
              "cannot write: no space left on the disk\\n\\n - C:\\\\Books\\\\manual.book: cannot "
              "write: no space left on the disk"))
      << ::testing::PrintToString(alerts());
  EXPECT_TRUE(alerted("Done processing the command manual."));
  EXPECT_NE(hb_FindOpenDocByPath("C:\\Books\\a.fm"), 0u);
}

// Files the refresh stage did not rebuild (here an XML file that is not well
// formed) are named before the command says it is done.
TEST_F(CmdManual, ProcessCommandManualTellsFilesTheRefreshDidNotRebuild) {
  writeFile("C:\\Books\\d.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\d.xml", "<Chapter><Title>cut short");
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"d.fm\"/></fm-book>");
  openFile("C:\\Books\\manual.book");
  for (AlertButton b : {AlertButton::Yes, AlertButton::Yes, AlertButton::No}) fdk::host::answerAlert(b);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
  std::vector<std::string> said = alerts();
  ASSERT_EQ(said.size(), 5u) << ::testing::PrintToString(said);
  EXPECT_NE(
      said[3].find("The refresh from XML stage did not rebuild every file.\\n\\nThe following files could "
                   "not be found and/or opened:\\n\\n - C:\\\\Books\\\\d.xml\""),
      std::string::npos)
      << said[3];
  EXPECT_NE(said[4].find("Done processing the command manual."), std::string::npos);
  EXPECT_EQ(readFile("C:\\Books\\d.fm"), fixtureFile("chapter.fm"));
}

TEST_F(CmdManual, ProcessCommandManualStopsAtAComponentItCannotOpen) {
  writeFile("C:\\Books\\a.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"gone.fm\"/></fm-book>");
  openFile("C:\\Books\\manual.book");
  for (AlertButton b : {AlertButton::Yes, AlertButton::No, AlertButton::Yes}) fdk::host::answerAlert(b);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
  EXPECT_TRUE(alerted("could not be opened:\\n\\nC:\\\\Books\\\\gone.fm\\n\\nCannot continue."))
      << ::testing::PrintToString(alerts());
  EXPECT_FALSE(alerted("Done processing"));
}

// A book that lists its own file, under any name of it, is not processed: the
// update stage says why before it changes anything (the book's own file is no
// chapter to update), and the command does not say it is done.
TEST_F(CmdManual, ProcessCommandManualTellsWhyABookListingItselfIsNotProcessed) {
  writeFile("C:\\X\\d.fm", fixtureFile("cmdmanual.fm"));
  writeFile("C:\\X\\n.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\X\\self.book", "");
  // The component naming the book: its own path, then each other name of it.
  std::vector<std::string> forms = {"self.book"};
  for (Alias kind : kAliases) forms.push_back(makeAlias("C:\\X\\self.book", kind).substr(5));
  for (const std::string &listed : forms) {
    SCOPED_TRACE(listed);
    writeFile("C:\\X\\self.book",
              "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" "
              "path=\"d.fm\"/><component type=\"file\" path=\"" +
                  listed + "\"/><component type=\"file\" path=\"n.fm\"/></fm-book>");
    F_ObjHandleT book = openFile("C:\\X\\self.book");
    fdk::host::transcript().clear();
    for (AlertButton b : {AlertButton::Yes, AlertButton::No, AlertButton::Yes}) fdk::host::answerAlert(b);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    std::vector<std::string> told = alerts();
    ASSERT_FALSE(told.empty());
    EXPECT_NE(
        told.back().find("This book lists itself as one of its components:\\n\\n" + said("C:\\X\\" + listed)),
        std::string::npos)
        << told.back();
    EXPECT_FALSE(alerted("Done processing"));
    for (const char *kindOf : {"import-formats", "save", "update-book", "close"})
      EXPECT_TRUE(transcript(kindOf).empty()) << kindOf;
    EXPECT_EQ(hb_FindOpenBookByPath("C:\\X\\self.book"), book);
    closeEverything();
  }
}

// What the refresh stage did not rebuild is told however the command ends: when
// the update stage stops at a component it cannot open (before the command
// stops), after Esc confirmed in the refresh stage (the files met before it),
// and with a changed document the user kept (its own list).
TEST_F(RefreshFromXml, ProcessCommandManualTellsWhatTheRefreshLeftWhateverTheEnding) {
  const std::string notFound =
      "The refresh from XML stage did not rebuild every file.\\n\\nThe following files "
      "could not be found and/or opened:\\n\\n - C:\\\\Books\\\\ch2.xml";
  const std::string notes = "\\n\\n - C:\\\\Books\\\\x.fm\\\\notes";
  enum Arrange { kChapterGone, kEscAfterCh2, kCh3Changed };
  struct Case {
    const char *ending;
    Arrange arrange;
    std::vector<AlertButton> answers;  // title page, refresh, [cancel or ch3's changes], update stage
    std::string told;                  // the refresh's lists, to the end of their alert
    bool done;                         // the command says it is done
  } cases[] = {
      {"the update stage stops at a component it cannot open",
       kChapterGone,
       {AlertButton::Yes, AlertButton::Yes, AlertButton::Yes},
       notFound + notes + "\"",
       false},
      {"Esc confirmed in the refresh stage",
       kEscAfterCh2,
       {AlertButton::Yes, AlertButton::Yes, AlertButton::Yes, AlertButton::No},
       notFound + "\"",
       true},
      {"a changed document kept",
       kCh3Changed,
       {AlertButton::Yes, AlertButton::Yes, AlertButton::No, AlertButton::No},
       notFound + notes +
           "\\n\\nThe following files have unsaved changes and were left as they were:\\n\\n - "
           "C:\\\\Books\\\\ch3.fm\"",
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ending);
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    if (c.arrange == kChapterGone) std::filesystem::remove(onDisk("C:\\Books\\ch2.fm"));
    if (c.arrange == kEscAfterCh2) fdk::host::pressEscAtPoll(2);
    if (c.arrange == kCh3Changed) change(openFile("C:\\Books\\ch3.fm"));
    for (AlertButton b : c.answers) fdk::host::answerAlert(b);
    fdk::host::transcript().clear();
    F_ApiSetInt(0, book, FP_IsInFront, 1);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_COMMAND_MANUAL));
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    std::vector<std::string> said = alerts();
    ASSERT_GE(said.size(), 2u) << ::testing::PrintToString(said);
    const std::string &last = said.back();
    const std::string &told = c.done ? said[said.size() - 2] : last;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(last.find("Done processing the command manual.") != std::string::npos, c.done) << last;
    if (!c.done) {  // the stop is told first
      EXPECT_NE(said[said.size() - 2].find("could not be opened:\\n\\nC:\\\\Books\\\\ch2.fm"),
                std::string::npos)
          << said[said.size() - 2];
    }
    closeEverything();
    writeFile("C:\\Books\\ch2.fm", fixtureFile("chapter.fm"));
  }
}

// ---------------------------------------------------------------- heading topics

TEST_F(CmdManual, EditHeadingTopicsDemotesTheDeepestHeadingsFirst) {
  std::string body;
  for (const char *heading : {"H2", "H3", "H4", "H3"})
    body += std::string("<element tag=\"topic\"><element tag=\"") + heading + "\"><text>" + heading +
            "</text></element></element>";
  writeFile("C:\\Docs\\topics.fm",
            "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Body\"/></formats>"
            "<element-definitions><element-definition name=\"body\" type=\"1\"/><element-definition "
            "name=\"topic\" type=\"1\"/><element-definition name=\"H2\" type=\"1\"/><element-definition "
            "name=\"H3\" type=\"1\"/><element-definition name=\"H4\" type=\"1\"/></element-definitions>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"body\">" +
                body + "</element></flow></fm-document>");
  F_ObjHandleT doc = openFile("C:\\Docs\\topics.fm");
  EditHeadingTopics();
  EXPECT_EQ(fdk::host::elementTree(doc),
            "body\n"
            "  topic\n"
            "    H2\n"
            "      \"H2\"\n"
            "    topic\n"
            "      H3\n"
            "        \"H3\"\n"
            "      topic\n"
            "        H4\n"
            "          \"H4\"\n"
            "    topic\n"
            "      H3\n"
            "        \"H3\"\n");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// ---------------------------------------------------------------- client text insets

TEST_F(CmdManual, InsertClientInsetFillsALockedInsetFromTheClipboard) {
  writeFile("C:\\Docs\\plain.fm",
            "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Body\"/></formats>"
            "<flow name=\"A\" main=\"yes\"><paragraph format=\"Body\">Query: here</paragraph></flow>"
            "</fm-document>");
  F_ObjHandleT doc = openFile("C:\\Docs\\plain.fm");
  F_ObjHandleT pgf = F_ApiGetId(0, doc, FP_FirstPgfInDoc);
  F_TextRangeT copy = {{pgf, 7}, {pgf, 11}};  // "here"
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &copy);
  ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  F_TextRangeT point = {{pgf, 6}, {pgf, 6}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &point);
  InsertClientInset();
  ASSERT_EQ(F_ApiSave(doc, "C:\\Docs\\plain.fm", nullptr, nullptr), doc);
  std::string file = readFile("C:\\Docs\\plain.fm");
  for (const char *part :
       {"<text-inset offset=\"6\"", "<property num=\"2056\" value=\"1\"",
        "<property num=\"2077\" text=\"HB_BrambleKit\"", "<property num=\"2078\" text=\"SQL Query\"",
        "<property num=\"2079\" text=\"Select..Where...\"", "<text>here</text>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(file.find(part), std::string::npos) << file;
  }
  EXPECT_NE(file.find("Query: here"), std::string::npos) << "the paste went into the paragraph";
  // Read back as it was written.
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\Docs\\plain.fm");
  ASSERT_EQ(F_ApiSave(doc, "C:\\Docs\\again.fm", nullptr, nullptr), doc);
  EXPECT_EQ(readFile("C:\\Docs\\again.fm"), file);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

}  // namespace
