// Process Book's run over a book with a generated table of contents, documents
// inside folders, an empty top-level folder, and open, closed and missing
// components: each regeneration option, the missing-file question, the
// conversion table and the Structure Generator's answers.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "alias_helpers.h"
#include "bk_clientcall.h"
#include "bk_commands.h"
#include "bk_processbook.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_dialogs.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "process_book_fixture.h"

namespace {

const std::vector<std::string> kRegenerated = {"Heading1TOC:Alpha", "Heading1TOC:Beta", "Heading1TOC:Gamma"};
const std::vector<std::string> kOld = {"Heading1TOC:Old"};

class ProcessBookRun : public ProcessBookFiles {
 protected:
  void SetUp() override {
    ProcessBookFiles::SetUp();
    skipLeakCheck();  // the record and the settings live for the session
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    resetRecord();
    writeProcessBook();
  }
  void TearDown() override {
    closeEverything();
    resetRecord();
    hb_gAbort = 0;
    ProcessBookFiles::TearDown();
  }
  // A record for a run with the book update and regeneration on.
  static void resetRecord() {
    ProcessBookParmsT &p = freshProcessBookRecord();
    p.conversionTable = hb_StrNew("C:\\Tables\\conv.fm");
    p.doBookUpdate = 1;
    p.regenerateFiles = 1;
    p.openClosedFiles = 1;
  }
  // Open the book with the named documents open on screen.
  F_ObjHandleT openBook(std::initializer_list<const char *> open) {
    F_ObjHandleT book = openFile("C:\\Books\\pb.book");
    for (const char *name : open) EXPECT_NE(openFile((std::string("C:\\Books\\") + name).c_str()), 0u);
    F_ApiSetId(0, 0, FP_ActiveBook, book);
    return book;
  }
  // The book with a second generated file after toc.fm: lof.fm, a list without
  // structure.
  void writeProcessBookWithList() {
    writeProcessBook();
    writeFile(
        "C:\\Books\\lof.fm",
        "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Heading1TOC\"/></formats>"
        "<pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">"
        "<paragraph format=\"Heading1TOC\">Old</paragraph></flow></fm-document>");
    std::string book = readFile("C:\\Books\\pb.book");
    const std::string after = "</component>";
    book.insert(book.find(after) + after.size(),
                "<component type=\"file\" path=\"lof.fm\"><property num=\"531\" value=\"2\"/></component>");
    writeFile("C:\\Books\\pb.book", book);
  }
  F_ObjHandleT open(const char *name) {
    return hb_FindOpenDocByPath((std::string("C:\\Books\\") + name).c_str());
  }
  // The component types and regeneration flags of the book, in order.
  std::vector<int> componentInts(F_ObjHandleT book, IntT prop) {
    std::vector<int> out;
    for (F_ObjHandleT c : bookDocs(book)) out.push_back(F_ApiGetInt(book, c, prop));
    return out;
  }
  // toc.fm as it is now: open, or read from its file.
  std::pair<std::string, std::vector<std::string>> tocNow() {
    F_ObjHandleT toc = open("toc.fm");
    bool wasOpen = toc != 0;
    if (!toc) toc = openFile("C:\\Books\\toc.fm");
    auto result = std::make_pair(rootTag(toc), paragraphs(toc));
    if (!wasOpen) F_ApiClose(toc, FF_CLOSE_MODIFIED);
    return result;
  }
  std::string rootAttribute(F_ObjHandleT doc, const char *name) {
    F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    F_AttributesT attrs = F_ApiGetAttributes(doc, root);
    std::string value = "(none)";
    for (UIntT i = 0; i < attrs.len; ++i)
      if (std::string(attrs.val[i].name) == name && attrs.val[i].values.len > 0)
        value = attrs.val[i].values.val[0];
    F_ApiDeallocateAttributes(&attrs);
    return value;
  }
  static size_t count(const std::vector<std::string> &lines, const std::string &part) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string &l) { return l.find(part) != std::string::npos; }));
  }
};

// Every regeneration option, with toc.fm open and with it closed: option 0
// and 1 leave it regenerated without structure, 2 keeps it as it was, 3 and 4
// give it its structure back with its root's attributes. Component types and
// regeneration flags end as they began, and every document, also b.fm in the
// folder, is processed.
TEST_F(ProcessBookRun, RegenerationOptions) {
  fdk::host::addStandInClient("Structure Generator", 0);
  struct Case {
    int option;
    const char *root;
    const std::vector<std::string> *toc;
  } cases[] = {{0, "", &kRegenerated},
               {1, "", &kRegenerated},
               {2, "TOC", &kOld},
               {3, "TOC", &kRegenerated},
               {4, "TOC", &kRegenerated}};
  for (bool tocOpen : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE("option " + std::to_string(c.option) + (tocOpen ? ", toc.fm open" : ", toc.fm closed"));
      writeProcessBook();
      resetRecord();
      gProcessBookParms.regenerationOption = c.option;
      gProcessBookParms.hideElemBoundaries = 1;
      gProcessBookParms.closeOpenedFiles = 1;
      gProcessBookParms.saveFiles = 1;
      F_ObjHandleT book = tocOpen ? openBook({"toc.fm", "a.fm"}) : openBook({"a.fm"});
      F_ObjHandleT tocComponent = bookDocs(book)[0];
      F_ApiSetInt(book, bookDocs(book)[2], FP_ComponentFlag, 0);
      fdk::host::transcript().clear();
      EXPECT_EQ(RunProcessBook(0, 1), 1);
      // The first update regenerates every file; the second sees only ordinary ones.
      Items updates = transcript("update-book");
      ASSERT_EQ(updates.size(), 2u);
      EXPECT_NE(updates[0].find("b.fm type 16 flag 1"), std::string::npos) << updates[0];
      EXPECT_NE(
          updates[1].find(
              "[]: toc.fm type 16 flag 1, a.fm type 16 flag 1, b.fm type 16 flag 1, c.fm type 16 flag 1"),
          std::string::npos)
          << updates[1];
      EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
      // A toc.fm the run opened is closed again, restructured or not.
      if (!tocOpen) {
        EXPECT_EQ(open("toc.fm"), 0u);
      }
      auto [root, toc] = tocNow();
      EXPECT_EQ(root, c.root);
      EXPECT_EQ(toc, *c.toc);
      if (*c.root && c.option != 2) {
        F_ObjHandleT doc = open("toc.fm") ? open("toc.fm") : openFile("C:\\Books\\toc.fm");
        EXPECT_EQ(rootAttribute(doc, "Kind"), "contents");
      }
      EXPECT_EQ(F_ApiGetInt(book, tocComponent, FP_ComponentDocType), 1);
      EXPECT_EQ(componentInts(book, FP_ComponentFlag), (std::vector<int>{1, 1, 0, 1}));
      // Closed components were opened, saved and closed; b.fm in the folder was processed too.
      EXPECT_EQ(open("b.fm"), 0u);
      F_ObjHandleT b = openFile("C:\\Books\\b.fm");
      EXPECT_EQ(F_ApiGetInt(0, b, FP_ElementBoundaryDisplay), 0);
      EXPECT_EQ(hb_gStatusDlg, 0u);
      closeEverything();
    }
  }
}

// The run as the user starts it: command 13 on the active book, each regeneration
// option chosen in the dialog with the book update, regeneration, opening and
// closing, saving and hiding boundaries clicked on, the closed components noticed, the missing chapter agreed
// to. The table of contents ends as the option says, the files the run opened are saved and closed, and the
// user's open chapter stays open.
TEST_F(ProcessBookRun, EachRegenerationOptionThroughTheDialog) {
  using fdk::host::AlertButton;
  fdk::host::initialize(FA_Init_First);  // the plug-in's commands
  fdk::host::addStandInClient("Structure Generator", 0);
  const std::vector<std::string> withoutC = {"Heading1TOC:Alpha", "Heading1TOC:Beta"};
  struct Case {
    const char *name;
    int radio;
    const char *root;
    const std::vector<std::string> *toc;
  } cases[] = {{"leave unstructured", 34, "", &withoutC},
               {"skip the structured", 33, "TOC", &kOld},
               {"restructure the structured", 35, "TOC", &withoutC},
               {"restructure all", 37, "TOC", &withoutC}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    writeProcessBook();
    std::filesystem::remove(onDisk("C:\\Books\\c.fm"));
    resetRecord();
    F_ObjHandleT book = openBook({"a.fm"});
    F_ObjHandleT a = open("a.fm");
    // open and close closed files, hide boundaries, save, book update, regenerate, the option, OK
    for (int item : {6, 7, 11, 13, 26, 32, c.radio, 46}) {
      fdk::host::DialogAction click;
      click.item = item;
      fdk::host::dialogAction(BK_PROCESS_BOOK_RESOURCE, click);
    }
    fdk::host::answerAlert(AlertButton::OK);   // the closed components noticed as the dialog opens
    fdk::host::answerAlert(AlertButton::Yes);  // go on without the missing chapter
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PROCESS_BOOK));
    EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    EXPECT_EQ(count(transcript("alert"), "could not be found or opened"), 1u);
    EXPECT_EQ(open("a.fm"), a);
    EXPECT_EQ(open("b.fm"), 0u);
    EXPECT_EQ(open("toc.fm"), 0u);
    auto [root, toc] = tocNow();
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(toc, *c.toc);
    F_ObjHandleT b = openFile("C:\\Books\\b.fm");
    EXPECT_EQ(F_ApiGetInt(0, b, FP_ElementBoundaryDisplay), 0);  // processed and saved
    closeEverything();
  }
}

// Answering No to the missing-file question leaves the book and every file as
// they were: nothing deleted, no type left at 16, nothing saved, documents the
// run opened closed again, the status dialog closed. Yes goes on without it.
TEST_F(ProcessBookRun, MissingComponentAskedBeforeAnythingChanges) {
  std::filesystem::remove(onDisk("C:\\Books\\b.fm"));  // two missing, one question
  std::filesystem::remove(onDisk("C:\\Books\\c.fm"));
  struct Case {
    int option;
    int answer;  // 0 Yes
    int closeOpened;
  } cases[] = {{1, 1, 0}, {2, 1, 0}, {4, 1, 1}, {2, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + (c.answer ? ", No" : ", Yes") +
                 (c.closeOpened ? ", closing opened files" : ""));
    resetRecord();
    gProcessBookParms.regenerationOption = c.option;
    gProcessBookParms.saveFiles = 1;
    gProcessBookParms.closeOpenedFiles = c.closeOpened;
    F_ObjHandleT book = openBook({"toc.fm"});
    fdk::host::transcript().clear();
    fdk::host::answerAlert(c.answer);
    RunProcessBook(book, 1);
    auto alerts = transcript("alert");
    ASSERT_EQ(count(alerts, "could not be found or opened"), 1u);
    EXPECT_NE(alerts[0].find("b.fm"), std::string::npos);
    EXPECT_EQ(hb_gStatusDlg, 0u);
    if (c.answer) {
      EXPECT_EQ(rootTag(open("toc.fm")), "TOC");
      EXPECT_EQ(paragraphs(open("toc.fm")), kOld);
      EXPECT_EQ(componentInts(book, FP_ComponentDocType), (std::vector<int>{1, 16, 16, 16}));
      EXPECT_TRUE(transcript("save").empty());
      EXPECT_TRUE(transcript("update-book").empty());
      EXPECT_EQ(open("a.fm"), 0u);
      EXPECT_EQ(open("b.fm"), 0u);
    } else {
      EXPECT_EQ(transcript("update-book").size(), 2u);
      EXPECT_EQ(paragraphs(open("toc.fm")), kOld);
    }
    closeEverything();
  }
}

// The pre-processing script runs before anything else, since it may fetch or
// unlock the book's files. The closed documents are then checked, opened and,
// with "close opened files", closed again unchanged one at a time, the
// missing-file question is asked once, and each document is processed alone:
// the run never holds two documents it opened at once.
TEST_F(ProcessBookRun, ScriptFirstThenOneDocumentAtATime) {
  fdk::host::addStandInClient("fsl", 0);
  hb_StrSet(&gFrameScriptClient, "fsl");
  std::filesystem::remove(onDisk("C:\\Books\\c.fm"));
  ProcessBookParmsT &p = gProcessBookParms;
  p.doBookUpdate = 0;
  p.closeOpenedFiles = 1;
  p.hideElemBoundaries = 1;
  hb_StrSet(&p.preScript, "C:\\Scripts\\fetch.fsl");
  F_ObjHandleT book = openBook({});
  fdk::host::transcript().clear();
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // go on without c.fm
  EXPECT_EQ(RunProcessBook(book, 1), 1);
  EXPECT_EQ(count(transcript("alert"), "could not be found or opened"), 1u);
  const std::vector<std::string> &lines = fdk::host::transcript().lines();
  auto first = [&](const std::string &start) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string &l) { return l.rfind(start, 0) == 0; });
  };
  ASSERT_NE(first("client-call: fsl"), lines.end());
  EXPECT_LT(first("client-call: fsl"), first("open: "));
  EXPECT_LT(first("client-call: fsl"), first("alert: "));
  size_t held = 0, most = 0;
  for (const std::string &l : lines) {
    if (l.rfind("open: ", 0) == 0 && l.find("(hidden)") != std::string::npos) most = std::max(most, ++held);
    if (l.rfind("close: ", 0) == 0) {
      EXPECT_EQ(l.find("changes dropped"), std::string::npos) << l;
      if (held > 0) --held;
    }
  }
  EXPECT_EQ(most, 1u);
  // Each closed document was opened three times (check, pre- and
  // post-processing) and processed: saved without element boundaries.
  for (const char *name : {"toc.fm", "a.fm", "b.fm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(count(transcript("open"), name), 3u);
    EXPECT_EQ(open(name), 0u);
    EXPECT_EQ(
        F_ApiGetInt(0, openFile((std::string("C:\\Books\\") + name).c_str()), FP_ElementBoundaryDisplay), 0);
  }
}

// Each option reaches the run's book update as its own setting (the second
// update has every setting off), and refreshing element definitions
// re-imports each document's own definitions.
TEST_F(ProcessBookRun, OptionsReachTheUpdateAndEachDocument) {
  struct Case {
    const char *name;
    IntT ProcessBookParmsT::*option;
    IntT setting;  // 0: none of the update's
  } cases[] = {{"regenerate", &ProcessBookParmsT::regenerateFiles, FS_UpdateBookGeneratedFiles},
               {"numbering", &ProcessBookParmsT::updateNumbering, FS_UpdateBookNumbering},
               {"master pages", &ProcessBookParmsT::updateMasterPages, FS_UpdateBookMasterPages},
               {"OLE links", &ProcessBookParmsT::updateOleLinks, FS_UpdateBookOleLinks},
               {"text insets", &ProcessBookParmsT::updateTextInsets, FS_UpdateBookTextInsets},
               {"cross-references", &ProcessBookParmsT::updateXrefs, FS_UpdateBookXRefs},
               {"element definitions", &ProcessBookParmsT::refreshElemDefs, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    resetRecord();
    gProcessBookParms.regenerateFiles = 0;
    gProcessBookParms.regenerationOption = 1;
    gProcessBookParms.*c.option = 1;
    F_ObjHandleT book = openBook({"toc.fm", "a.fm", "b.fm", "c.fm"});
    fdk::host::transcript().clear();
    RunProcessBook(book, 0);
    std::vector<IntT> set = {FS_UpdateBookLastSetting};
    if (c.setting) set.push_back(c.setting);
    std::sort(set.begin(), set.end());
    std::string settings;
    for (IntT n : set) settings += (settings.empty() ? "" : " ") + std::to_string(n);
    // Flag 517 is "regenerate files" in both updates; the second sees only ordinary files.
    const std::string flag = " flag " + std::to_string(gProcessBookParms.regenerateFiles);
    const std::string chapters = "a.fm type 16" + flag + ", b.fm type 16" + flag + ", c.fm type 16" + flag;
    EXPECT_EQ(transcript("update-book"),
              (std::vector<std::string>{
                  "C:\\Books\\pb.book [" + settings + "]: toc.fm type 1" + flag + ", " + chapters,
                  "C:\\Books\\pb.book []: toc.fm type 16" + flag + ", " + chapters}));
    std::vector<std::string> refreshed;
    if (!c.setting)
      for (const char *name : {"toc.fm", "a.fm", "b.fm", "c.fm"})
        refreshed.push_back(std::string("C:\\Books\\") + name + " -> C:\\Books\\" + name + " flags " +
                            std::to_string(FF_IMPORT_EDD_REFRESH));
    EXPECT_EQ(transcript("import-element-definitions"), refreshed);
    closeEverything();
  }
}

// Without a conversion table, options 3 and 4 keep only the structured
// generated file (toc.fm) out of the update, so it keeps its structure and
// content, and say so; the unstructured one (lof.fm) is regenerated as usual.
// Option 0 regenerates both without structure whether a table is there or
// not, and a silent run alerts nothing.
TEST_F(ProcessBookRun, NoConversionTable) {
  fdk::host::addStandInClient("Structure Generator", 0);
  struct Case {
    int option;
    int interactive;
    const char *tocRoot;
    const std::vector<std::string> *toc;
    size_t alerts;
    bool inBookFolder = false;  // only ConversionTable.fm beside the book
  } cases[] = {{3, 1, "TOC", &kOld, 1},
               {4, 1, "TOC", &kOld, 1},
               {4, 0, "TOC", &kOld, 0},
               {0, 1, "", &kRegenerated, 1},
               {3, 1, "TOC", &kRegenerated, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + (c.interactive ? "" : ", silent") +
                 (c.inBookFolder ? ", ConversionTable.fm" : ""));
    writeProcessBookWithList();
    std::filesystem::remove(onDisk("C:\\Books\\ConversionTable.fm"));
    if (c.inBookFolder) writeFile("C:\\Books\\ConversionTable.fm", readFile("C:\\Tables\\conv.fm"));
    resetRecord();
    hb_StrSet(&gProcessBookParms.conversionTable, "C:\\Nowhere\\conv.fm");
    gProcessBookParms.regenerationOption = c.option;
    F_ObjHandleT book = openBook({"toc.fm", "lof.fm", "a.fm", "b.fm", "c.fm"});
    fdk::host::transcript().clear();
    RunProcessBook(book, c.interactive);
    EXPECT_EQ(count(transcript("alert"),
                    "The restructuring process cannot continue, but the remainder of the book processing "
                    "should complete normally"),
              c.alerts);
    EXPECT_EQ(rootTag(open("toc.fm")), c.tocRoot);
    EXPECT_EQ(paragraphs(open("toc.fm")), *c.toc);
    EXPECT_EQ(rootTag(open("lof.fm")), "");
    EXPECT_EQ(paragraphs(open("lof.fm")), kRegenerated);
    EXPECT_EQ(componentInts(book, FP_ComponentDocType), (std::vector<int>{1, 2, 16, 16, 16}));
    EXPECT_EQ(fdk::host::clientMessages("Structure Generator").empty(), !c.inBookFolder);
    closeEverything();
  }
}

// The conversion table is found beside the book when the set path fails; one
// the user had open (under its path or another name of its file) stays open
// on screen, one the run opened is closed. The reopened table of contents is
// the document the run goes on with.
TEST_F(ProcessBookRun, ConversionTableUserHadOpenStaysOpen) {
  fdk::host::addStandInClient("Structure Generator", 0);
  std::vector<std::string> userOpened = {"", "C:\\Tables\\conv.fm"};  // "": closed before
#ifndef _WIN32
  for (Alias kind : kAliases) userOpened.push_back(makeAlias("C:\\Tables\\conv.fm", kind));
#endif
  for (const std::string &name : userOpened) {
    SCOPED_TRACE(name.empty() ? "closed before" : "open before as " + name);
    writeProcessBook();  // toc.fm as it was before any restructuring
    resetRecord();
    gProcessBookParms.regenerationOption = 4;
    F_ObjHandleT table = name.empty() ? 0 : openFile(name.c_str());
    F_ObjHandleT book = openBook({"toc.fm", "a.fm", "b.fm", "c.fm"});
    F_ObjHandleT before = open("toc.fm");
    RunProcessBook(book, 1);
    if (table) {
      EXPECT_TRUE(F_ApiObjectValid(0, table));
      EXPECT_EQ(F_ApiGetInt(0, table, FP_IsOnScreen), 1);
    } else {
      EXPECT_EQ(hb_FindOpenDocByPath("C:\\Tables\\conv.fm"), 0u);
    }
    F_ObjHandleT after = open("toc.fm");
    EXPECT_NE(after, before);
    EXPECT_EQ(rootTag(after), "TOC");
    closeEverything();
  }
  // Beside the book under the set file name.
  writeProcessBook();
  resetRecord();
  gProcessBookParms.regenerationOption = 4;
  hb_StrSet(&gProcessBookParms.conversionTable, "C:\\Nowhere\\conv.fm");
  writeFile("C:\\Books\\conv.fm", readFile("C:\\Tables\\conv.fm"));
  F_ObjHandleT book = openBook({"toc.fm", "a.fm", "b.fm", "c.fm"});
  RunProcessBook(book, 1);
  EXPECT_EQ(rootTag(open("toc.fm")), "TOC");
  EXPECT_TRUE(transcript("alert").empty());
}

// Documents the run opened and leaves open go on screen, and a generated
// file shows the start of its main flow.
TEST_F(ProcessBookRun, LeavesItsDocumentsOnScreenAndGeneratedFilesAtTheirStart) {
  gProcessBookParms.regenerationOption = 1;
  F_ObjHandleT book = openBook({"toc.fm"});
  F_ObjHandleT toc = open("toc.fm");
  F_ObjHandleT frame = F_ApiGetId(toc, F_ApiGetId(0, toc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
  F_ObjHandleT pgf = F_ApiGetId(toc, frame, FP_FirstPgf);
  F_TextRangeT away = {{pgf, 2}, {pgf, 2}};
  F_ApiSetTextRange(toc, toc, FP_TextSelection, &away);
  EXPECT_EQ(RunProcessBook(book, 1), 1);
  for (const char *name : {"a.fm", "b.fm", "c.fm"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(open(name), 0u);
    EXPECT_EQ(F_ApiGetInt(0, open(name), FP_IsOnScreen), 1);
  }
  ASSERT_EQ(open("toc.fm"), toc);
  ASSERT_EQ(paragraphs(toc), kRegenerated);
  F_TextRangeT at = F_ApiGetTextRange(toc, toc, FP_TextSelection);
  frame = F_ApiGetId(toc, F_ApiGetId(0, toc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
  EXPECT_EQ(at.beg.objId, F_ApiGetId(toc, frame, FP_FirstPgf));
  EXPECT_EQ(at.beg.offset, 0);
  EXPECT_EQ(at.end.offset, 0);
}

// A Structure Generator that is missing, refuses a message or writes nothing
// costs nothing: the regenerated file stays open with its new content, and the
// user is told. A file it wrote that cannot be opened again is told too, and
// the run answers that it did not go through.
TEST_F(ProcessBookRun, StructureGeneratorAnswersChecked) {
  struct Case {
    const char *name;
    bool present;              // the client is there
    std::vector<int> answers;  // queued; none: it restructures as it should
    bool reopenFails;          // the file it wrote cannot be opened again
    const char *told;          // what the one alert says
    IntT result;
  } cases[] = {
      {"absent", false, {}, false, "could not restructure", 1},
      {"refuses StructureDoc", true, {0, 0, 0, -1}, false, "could not restructure", 1},
      {"refuses the input", true, {-1}, false, "could not restructure", 1},
      {"answers every message but writes nothing", true, {0, 0, 0, 0}, false, "could not restructure", 1},
      {"writes the file, which cannot be opened again", true, {}, true, "could not be opened again", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fdk::host::reset();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    std::filesystem::create_directories(onDisk("C:\\"));
    writeProcessBook();
    resetRecord();
    gProcessBookParms.regenerationOption = 4;
    if (c.present) fdk::host::addStandInClient("Structure Generator", 0);
    for (int a : c.answers) fdk::host::queueClientAnswer("Structure Generator", a);
    F_ObjHandleT book = openBook({"toc.fm", "a.fm", "b.fm", "c.fm"});
    F_ObjHandleT toc = open("toc.fm");
    if (c.reopenFails) fdk::host::failNextOpen("C:\\Books\\TOC.fm", FE_SystemError);
    fdk::host::transcript().clear();
    EXPECT_EQ(RunProcessBook(book, 1), c.result);
    if (c.reopenFails) {
      // Nothing is lost: the file holds what the generator made of the update.
      EXPECT_EQ(open("toc.fm"), 0u);
      EXPECT_EQ(tocNow(), std::make_pair(std::string("TOC"), kRegenerated));
    } else {
      EXPECT_EQ(open("toc.fm"), toc);
      EXPECT_EQ(paragraphs(toc), kRegenerated);
    }
    EXPECT_EQ(transcript("alert").size(), 1u);
    EXPECT_EQ(count(transcript("alert"), c.told), 1u);
    closeEverything();
  }
}

// The run's other steps: scripts through the script client, colour and
// condition settings on every document, and saving only what the options say.
TEST_F(ProcessBookRun, ScriptsDisplayAndSaving) {
  fdk::host::addStandInClient("fsl", 0);
  hb_StrSet(&gFrameScriptClient, "fsl");
  ProcessBookParmsT &p = gProcessBookParms;
  p.doBookUpdate = 0;
  hb_StrSet(&p.preScript, "C:\\Scripts\\pre.fsl");
  hb_StrSet(&p.postScript, "C:\\Scripts\\post.fsl");
  p.hideCondIndicators = 1;
  p.showHideConditions = 1;
  p.hideConditions = makeStrings({"Internal"});
  p.showConditions = makeStrings({"Print"});
  p.closeOpenedFiles = 1;
  F_ObjHandleT book = openBook({"a.fm"});
  F_ObjHandleT a = open("a.fm");
  RunProcessBook(book, 0);
  EXPECT_EQ(fdk::host::clientMessages("fsl"),
            (std::vector<std::string>{"C:\\Scripts\\pre.fsl", "C:\\Scripts\\post.fsl"}));
  EXPECT_EQ(F_ApiGetInt(0, a, FP_ShowCondIndicators), 0);
  EXPECT_EQ(F_ApiGetInt(a, F_ApiGetNamedObject(a, FO_CondFmt, "Internal"), FP_CondFmtIsShown), 0);
  EXPECT_EQ(F_ApiGetInt(a, F_ApiGetNamedObject(a, FO_CondFmt, "Print"), FP_CondFmtIsShown), 1);
  // Without saving, only the documents the run opened were saved and closed,
  // once in pre- and once in post-processing.
  auto saves = transcript("save");
  EXPECT_EQ(saves.size(), 6u);
  EXPECT_EQ(count(saves, "a.fm"), 0u);
  EXPECT_EQ(count(saves, "pb.book"), 0u);
  EXPECT_EQ(componentInts(book, FP_ComponentDocType), (std::vector<int>{1, 16, 16, 16}));
  EXPECT_TRUE(transcript("update-book").empty());
  // With no book there is nothing to run.
  closeEverything();
  EXPECT_EQ(RunProcessBook(0, 1), 0);
  EXPECT_EQ(hb_gAbort, 1);
}

}  // namespace

namespace {

// A save that fails keeps the document open with its changes: the documents
// the run opened, the ones the user had open and the book are each listed
// once with the reason, in one alert at the end of an interactive run; a
// client's run answers 0 and shows nothing.
TEST_F(ProcessBookRun, FailedSavesKeepDocumentsOpenAndAreReported) {
  for (bool interactive : {true, false}) {
    SCOPED_TRACE(interactive ? "interactive" : "client call");
    writeProcessBook();
    resetRecord();
    ProcessBookParmsT &p = gProcessBookParms;
    p.doBookUpdate = 0;
    p.refreshElemDefs = 1;  // every document is changed
    p.closeOpenedFiles = 1;
    p.saveFiles = 1;
    F_ObjHandleT book = openBook({"a.fm"});
    fdk::host::transcript().clear();
    fdk::host::failSaves(ENOSPC);
    if (interactive) {
      EXPECT_EQ(RunProcessBook(book, 1), 0);
    } else {
      EXPECT_EQ(HandleClientCall("ProcessBook"), 0);
    }
    fdk::host::failSaves(0);
    for (const char *name : {"toc.fm", "a.fm", "b.fm", "c.fm"}) EXPECT_NE(open(name), 0u) << name;
    EXPECT_EQ(count(transcript("close"), "changes dropped"), 0u);
    auto alerts = transcript("alert");
    if (!interactive) {
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      for (const char *name : {"toc.fm", "a.fm", "b.fm", "c.fm", "pb.book"}) {
        std::string line =
            std::string(" - C:\\\\Books\\\\") + name + ": cannot write: no space left on the disk";
        EXPECT_EQ(count({alerts[0]}, line), 1u) << name << "\n" << alerts[0];
      }
    }
    closeEverything();
  }
}

}  // namespace

namespace {

// A component that is a book the user has open is found as open, by the run
// and by the walks over open components (the save step, Delete Master Pages,
// the book clean-ups): the run neither saves nor closes it.
TEST_F(ProcessBookRun, OpenBookComponentIsLeftOpen) {
  writeFile("C:\\Books\\part.book",
            "<fm-book version=\"1\" root=\"Part\"><component type=\"file\" path=\"b.fm\"/></fm-book>");
  writeFile("C:\\Books\\main.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"part.book\"/></fm-book>");
  ProcessBookParmsT &p = gProcessBookParms;
  p.doBookUpdate = 0;
  p.closeOpenedFiles = 1;
  F_ObjHandleT part = openFile("C:\\Books\\part.book");
  F_ObjHandleT main = openFile("C:\\Books\\main.book");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  EXPECT_EQ(hb_AllBookComponentsOpen(main), 1);
  EXPECT_EQ(hb_FirstComponentDoc(main, 0, 1), a);
  EXPECT_EQ(hb_NextComponentDoc(main, a, 0, 0, 1), part);
  fdk::host::transcript().clear();
  EXPECT_EQ(RunProcessBook(main, 1), 1);
  EXPECT_EQ(hb_FindOpenDocOrBook("C:\\Books\\part.book", 0, 1), part);
  EXPECT_EQ(count(transcript("close"), "part.book"), 0u);
  EXPECT_EQ(count(transcript("save"), "part.book"), 0u);
  EXPECT_TRUE(transcript("alert").empty());
}

// A book that lists a.fm twice: every walk over the book's documents takes
// a.fm and b.fm once each and ends, in the dialog's condition lists, Delete
// Master Pages By Name, Fix Table Bottom Rulings over the book, a client's
// bottom-ruling call for an element outside the book and the run's saving.
TEST_F(ProcessBookRun, ABookListingADocumentTwiceIsWalkedOnce) {
  writeFile("C:\\Books\\dup.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"b.fm\"/><component type=\"file\" path=\"a.fm\"/></fm-book>");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm"), b = openFile("C:\\Books\\b.fm");
  F_ObjHandleT c = openFile("C:\\Books\\c.fm");
  F_ObjHandleT book = openFile("C:\\Books\\dup.book");
  F_ApiSetId(0, 0, FP_ActiveBook, book);

  ProcessBookFillConditions(book);
  EXPECT_EQ(itemsOf(gProcessBookParms.showConditions), (std::vector<std::string>{"Internal", "Print"}));

  for (F_ObjHandleT d : {a, b}) F_ApiNewNamedObject(d, FO_MasterPage, "Wide");
  fdk::host::answerPrompt(std::string("Wide"));
  DeleteMasterPagesByName();
  for (F_ObjHandleT d : {a, b}) EXPECT_EQ(F_ApiGetNamedObject(d, FO_MasterPage, "Wide"), 0u);

  FixTableBottomRulings(book, 0, 1);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("Files processed: 2\\n"), std::string::npos) << alerts[0];

  F_ObjHandleT outside = F_ApiGetId(c, F_ApiGetId(0, c, FP_MainFlowInDoc), FP_HighestLevelElement);
  HandleClientCall(
      ("FixTableBottomRulings---" + std::to_string(book) + "---" + std::to_string(outside)).c_str());

  gProcessBookParms.doBookUpdate = 0;
  gProcessBookParms.saveFiles = 1;
  fdk::host::transcript().clear();
  EXPECT_EQ(RunProcessBook(book, 1), 1);
  auto saves = transcript("save");
  EXPECT_EQ(count(saves, "a.fm"), 1u);
  EXPECT_EQ(count(saves, "b.fm"), 1u);
  EXPECT_EQ(count(saves, "dup.book"), 1u);
}

// A book that lists itself is refused before anything is run or changed: with
// a message when interactive, with 0 for a client.
TEST_F(ProcessBookRun, BookThatListsItselfIsRefused) {
  fdk::host::addStandInClient("fsl", 0);
  hb_StrSet(&gFrameScriptClient, "fsl");
  hb_StrSet(&gProcessBookParms.preScript, "C:\\Scripts\\pre.fsl");
  gProcessBookParms.closeOpenedFiles = 1;
  gProcessBookParms.saveFiles = 1;
  writeFile("C:\\Books\\self.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"self.book\"/></fm-book>");
  F_ObjHandleT book = openFile("C:\\Books\\self.book");
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  fdk::host::transcript().clear();
  EXPECT_EQ(RunProcessBook(book, 1), 0);
  EXPECT_EQ(HandleClientCall("ProcessBook"), 0);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("lists itself as one of its components:\\n\\nC:\\\\Books\\\\self.book"),
            std::string::npos)
      << alerts[0];
  EXPECT_EQ(hb_FindOpenDocOrBook("C:\\Books\\self.book", 0, 1), book);
  EXPECT_TRUE(fdk::host::clientMessages("fsl").empty());
  for (const char *kind : {"open", "save", "close"}) EXPECT_TRUE(transcript(kind).empty()) << kind;
}

}  // namespace

// A book that lists itself under another name of its file (a folder link to
// its own folder, a hard link) is refused as one that lists its own path: the
// client gets 0, the command says so once, naming the component, and nothing
// is opened, saved or closed; the user's book and edited chapter stay open.
TEST_F(ProcessBookRun, BookListingItselfUnderAnotherNameIsRefused) {
  struct Case {
    const char *listed;  // the component that names the book
    const char *made;    // how that name was made
  } cases[] = {
      {"self.book", "the book's own path"},
#ifndef _WIN32
      {"loop\\self.book", "a folder link to the book's folder"},
      {"hard.book", "a hard link to the book"},
#endif
  };
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
#ifndef _WIN32
  std::filesystem::create_directory_symlink(".", root() / "C" / "X" / "loop");
#endif
  for (const Case &c : cases) {
    SCOPED_TRACE(c.made);
    writeFile("C:\\X\\self.book", std::string("<fm-book version=\"1\" root=\"Manual\">"
                                              "<component type=\"file\" path=\"d.fm\"/>"
                                              "<component type=\"file\" path=\"") +
                                      c.listed + "\"/><component type=\"file\" path=\"n.fm\"/></fm-book>");
#ifndef _WIN32
    std::filesystem::remove(root() / "C" / "X" / "hard.book");
    std::filesystem::create_hard_link(root() / "C" / "X" / "self.book", root() / "C" / "X" / "hard.book");
#endif
    ProcessBookParmsT &p = gProcessBookParms;
    p.closeOpenedFiles = 1;
    p.saveFiles = 0;
    F_ObjHandleT d = openFile("C:\\X\\d.fm");
    F_TextLocT start{F_ApiGetId(0, d, FP_FirstPgfInDoc), 0};
    F_ApiAddText(d, &start, "X");  // the user's unsaved typing
    F_ObjHandleT book = openFile("C:\\X\\self.book");
    F_ApiSetId(0, 0, FP_ActiveBook, book);
    fdk::host::transcript().clear();
    EXPECT_EQ(HandleClientCall("ProcessBook"), 0);
    // The command: open closed files, close them, no warning; OK. The dialog
    // notes the closed component as it opens.
    for (int item : {6, 7, 8, 46}) {
      fdk::host::DialogAction click;
      click.item = item;
      fdk::host::dialogAction(BK_PROCESS_BOOK_RESOURCE, click);
    }
    fdk::host::answerAlert(fdk::host::AlertButton::OK);
    ProcessBookOpen();
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    auto alerts = transcript("alert");
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                            [](const std::string &a) { return a.find("lists itself") != std::string::npos; }),
              1);
    std::string listed;  // as the transcript writes it: each backslash doubled
    for (char ch : std::string("C:\\X\\") + c.listed)
      listed += ch == '\\' ? std::string(2, ch) : std::string(1, ch);
    EXPECT_NE(alerts.back().find("lists itself as one of its components:\\n\\n" + listed), std::string::npos)
        << alerts.back();
    EXPECT_EQ(hb_FindOpenDocOrBook("C:\\X\\self.book", 0, 1), book);
    EXPECT_EQ(hb_FindOpenDocOrBook("C:\\X\\d.fm", 0, 0), d);
    EXPECT_EQ(hb_FindOpenDocOrBook("C:\\X\\n.fm", 0, 0), 0u);
    for (const char *kind : {"open", "open-failed", "save", "close"})
      EXPECT_TRUE(transcript(kind).empty()) << kind;
    EXPECT_EQ(F_ApiClose(d, 0), FE_DocModified);  // the typing is still there, unsaved
    closeEverything();
  }
}
