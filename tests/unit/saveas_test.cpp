// Save As XML, Save As FM and Delete Master Pages By Name: the sample chapters
// taken to XML and back through their structure application, the names of the
// files written, the batch file run after Save As XML, the selected components
// of a book, and one master page deleted book-wide.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "hb_strings.h"
#include "library_fixture.h"
#include "toolkit_fixture.h"

namespace {

using Items = std::vector<std::string>;

const char kStructApps[] = "C:\\Program Files\\Adobe\\FrameMaker\\Structure\\structapps.fm";
const char kTemplate[] = "C:\\Program Files\\Adobe\\FrameMaker\\Structure\\xml\\bramble\\chapter.fm";

class SaveAs : public ToolkitTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);
    ToolkitTest::SetUp();
    batchBefore_ = gBatchFilePath;  // an earlier test's value, put back after
    gBatchFilePath = hb_StrNew("");
  }
  void TearDown() override {
    hb_StrFree(&gBatchFilePath);
    gBatchFilePath = batchBefore_;
    ToolkitTest::TearDown();
  }
  StringT batchBefore_ = nullptr;
  // C:\Books\manual.book with the components a.fm, a folder holding b.fm, and
  // c.fm; every chapter a copy of the chapter fixture.
  void writeBook() {
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      writeFile(std::string("C:\\Books\\") + name, fixtureFile("chapter.fm"));
    writeFile("C:\\Books\\manual.book",
              "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/><component type=\"folder\" "
              "name=\"Part\"><component type=\"file\" path=\"b.fm\"/></component><component type=\"file\" "
              "path=\"c.fm\"/></fm-book>");
  }
  std::string pathOf(F_ObjHandleT obj) { return takeString(F_ApiGetString(0, obj, FP_Name)); }
  // Put the sample file of examples/root at its Windows path.
  void installExample(const std::string &windowsPath) {
    std::string relative = windowsPath.substr(0, 1) + windowsPath.substr(2);
    for (char &c : relative)
      if (c == '\\') c = '/';
    std::ifstream in(std::string(HB_EXAMPLES_DIR) + "/root/" + relative, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << windowsPath;
    writeFile(windowsPath, bytes);
  }
  // A structured document of one Chapter element, at `path`.
  void writeChapter(const std::string &path) {
    writeFile(path,
              "<fm-document version=\"1\"><element-definitions><element-definition name=\"Chapter\"/>"
              "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Chapter\"><text>x</text>"
              "</element></flow></fm-document>");
  }
  bool alerted(const std::string &text) {
    for (const std::string &a : transcript("alert"))
      if (a.find(text) != std::string::npos) return true;
    return false;
  }
  // Each element of the main flow in document order, one line each: its depth,
  // tag, element type and attribute values, then the attribute definitions of
  // its definition (name, type, required, choices).
  std::string describe(F_ObjHandleT doc) {
    std::string out;
    F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
    describeElement(doc, F_ApiGetId(doc, flow, FP_HighestLevelElement), 0, out);
    return out;
  }
  void describeElement(F_ObjHandleT doc, F_ObjHandleT e, int depth, std::string &out) {
    if (!e) return;
    F_ObjHandleT def = F_ApiGetId(doc, e, FP_ElementDef);
    std::string line =
        std::string(depth * 2, ' ') + (def ? takeString(F_ApiGetString(doc, def, FP_Name)) : "\"\"");
    line += " type " + std::to_string(F_ApiGetInt(doc, e, FP_ElementType));
    F_AttributesT attrs = F_ApiGetAttributes(doc, e);
    for (UIntT i = 0; i < attrs.len; ++i) {
      line += std::string(" ") + attrs.val[i].name + "=";
      for (UIntT v = 0; v < attrs.val[i].values.len; ++v)
        line += std::string(v ? "|" : "") + attrs.val[i].values.val[v];
    }
    F_ApiDeallocateAttributes(&attrs);
    F_AttributeDefsT defs = def ? F_ApiGetAttributeDefs(doc, def) : F_AttributeDefsT{0, nullptr};
    for (UIntT i = 0; i < defs.len; ++i) {
      line += std::string(" [") + defs.val[i].name + ":" + std::to_string(defs.val[i].attrType) +
              (defs.val[i].required ? ":required" : "");
      for (UIntT c = 0; c < defs.val[i].choices.len; ++c)
        line += std::string(",") + defs.val[i].choices.val[c];
      line += "]";
    }
    if (defs.val) F_ApiDeallocateAttributeDefs(&defs);
    out += line + "\n";
    for (F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement))
      describeElement(doc, c, depth + 1, out);
  }
  int tableCount(F_ObjHandleT doc) {
    int n = 0;
    for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc))
      ++n;
    return n;
  }
};

// Save As XML and then Save As FM give back the sample chapters' element trees:
// tags, element types (the tables are tables again), attributes and attribute
// definitions, through the template of the chapters' structure application.
TEST_F(SaveAs, SampleChaptersComeBackFromXmlWhole) {
  installExample(kStructApps);
  installExample(kTemplate);
  for (const char *name : {"intro", "tables"}) {
    SCOPED_TRACE(name);
    std::string fm = std::string("C:\\Books\\Sample\\") + name + ".fm";
    std::string xml = std::string("C:\\Books\\Sample\\") + name + ".xml";
    installExample(fm);
    F_ObjHandleT doc = openFile(fm.c_str());
    ASSERT_NE(doc, 0u);
    // A value of several words stays whole.
    F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    StringT value = hb_StrNew("first draft");
    F_AttributeT status = {hb_StrNew("Id"), {1, &value}, 0, 0};
    F_AttributesT one = {1, &status};
    F_ApiSetAttributes(doc, root, &one);
    hb_StrFree(&status.name);
    hb_StrFree(&value);
    std::string before = describe(doc);
    int tables = tableCount(doc);

    ASSERT_NE(SaveDocAsXml(doc, 1, 0, 1), 0u);
    ASSERT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), FE_Success);
    F_ObjHandleT imported = openFile(xml.c_str());
    ASSERT_NE(imported, 0u);
    EXPECT_EQ(describe(imported), before);
    EXPECT_EQ(tableCount(imported), tables);
    ASSERT_NE(SaveDocAsFm(imported, 1), 0u);
    EXPECT_EQ(pathOf(imported), fm);
    ASSERT_EQ(F_ApiClose(imported, FF_CLOSE_MODIFIED), FE_Success);
    F_ObjHandleT back = openFile(fm.c_str());
    EXPECT_EQ(describe(back), before);
    EXPECT_EQ(tableCount(back), tables);
    EXPECT_NE(readFile(fm).find("application=\"Bramble Chapter\""), std::string::npos);
    F_ApiClose(back, FF_CLOSE_MODIFIED);
  }
}

// XML that names an application without a usable template still opens, with
// bare definitions; a template that is no document refuses the import.
TEST_F(SaveAs, ImportWithoutTheApplicationsTemplate) {
  const std::string xml = "<?xml version=\"1.0\"?><?FM application \"Bramble Chapter\"?><Chapter Id=\"a\"/>";
  writeFile("C:\\x.xml", xml);
  F_ObjHandleT doc = openFile("C:\\x.xml");  // no structapps.fm at all
  ASSERT_NE(doc, 0u);
  EXPECT_EQ(describe(doc), "Chapter type 1 Id=a\n");
  EXPECT_EQ(transcript("xml-application"), Items{"Bramble Chapter: no template, bare element definitions"});
  F_ApiClose(doc, FF_CLOSE_MODIFIED);

  installExample(kStructApps);
  writeFile(kTemplate, "<Chapter/>");
  EXPECT_EQ(openFile("C:\\x.xml"), 0u);
  Items failures = transcript("open-failed");
  ASSERT_FALSE(failures.empty());
  EXPECT_NE(failures.back().find("chapter.fm of application Bramble Chapter is no document file"),
            std::string::npos)
      << failures.back();
}

// Only the final extension of the file name changes, in any case; a folder
// named like a file keeps its name, and a file without extension is refused.
TEST_F(SaveAs, OnlyTheFinalExtensionIsReplaced) {
  struct {
    const char *source;
    bool toXml;
    const char *target;  // nullptr: refused
  } cases[] = {
      {"C:\\Docs\\CH2.FM", true, "C:\\Docs\\CH2.xml"},
      {"C:\\Docs\\x.fm\\ch1.fm", true, "C:\\Docs\\x.fm\\ch1.xml"},
      {"C:\\Docs\\ch1.fm.bak.fm", true, "C:\\Docs\\ch1.fm.bak.xml"},
      {"C:\\Docs.fm\\notes", true, nullptr},
      {"C:\\Docs\\CH3.XML", false, "C:\\Docs\\CH3.fm"},
      {"C:\\Docs\\x.xml\\ch4.xml", false, "C:\\Docs\\x.xml\\ch4.fm"},
      {"C:\\Docs.xml\\readme", false, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    fdk::host::transcript().clear();
    if (c.toXml || !std::string(c.source).ends_with("xml")) {
      writeChapter(c.source);
    } else {
      writeFile(c.source, "<?xml version=\"1.0\"?><Chapter>x</Chapter>");
    }
    std::string original = readFile(c.source);
    F_ObjHandleT doc = openFile(c.source);
    ASSERT_NE(doc, 0u);
    F_ObjHandleT saved = c.toXml ? SaveDocAsXml(doc, 1, 0, 1) : SaveDocAsFm(doc, 1);
    EXPECT_EQ(readFile(c.source), original);  // the source file is never overwritten
    if (c.target) {
      EXPECT_EQ(saved, doc);
      EXPECT_TRUE(std::filesystem::is_regular_file(onDisk(c.target)));
    } else {
      EXPECT_EQ(saved, 0u);
      EXPECT_TRUE(alerted("has no file extension to replace, so it is not saved."))
          << ::testing::PrintToString(transcript("alert"));
      EXPECT_TRUE(transcript("save").empty());
    }
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// The batch file runs by its path, with no arguments and no command interpreter,
// only when it names an existing file.
TEST_F(SaveAs, BatchFileRunsOnlyWhenItExists) {
  writeChapter("C:\\Docs\\ch1.fm");
  writeFile("C:\\Tools\\copy & publish.bat", "x");
  struct {
    const char *batch;
    Items starts;
  } cases[] = {
      {"", {}},
      {"C:\\Tools\\missing.bat", {}},
      {"C:\\Tools", {}},  // a folder is no batch file
      {"C:\\Tools\\copy & publish.bat", {"\"C:\\\\Tools\\\\copy & publish.bat\""}},
  };
  F_ObjHandleT doc = openFile("C:\\Docs\\ch1.fm");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.batch);
    hb_StrSet(&gBatchFilePath, c.batch);
    size_t before = fdk::host::processStarts().size();
    ASSERT_NE(SaveDocAsXml(doc, 1, 1, 1), 0u);
    Items starts = fdk::host::processStarts();
    starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(before));
#if HB_BUILD_HOST_VERSION >= 17
    EXPECT_EQ(starts, c.starts);
#else
    EXPECT_EQ(starts, Items{});  // the fixed batch file does not exist here
#endif
  }
}

// With a book active only its selected components are saved; a selected one
// that is closed is reported without its name, and the batch file runs once.
TEST_F(SaveAs, BookSavesItsSelectedOpenComponents) {
  writeBook();  // a.fm, Part/b.fm (selected), c.fm
  writeFile("C:\\Tools\\publish.bat", "x");
  hb_StrSet(&gBatchFilePath, "C:\\Tools\\publish.bat");
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  ASSERT_NE(a, 0u);
  // Select a.fm and c.fm (top level); c.fm stays closed.
  for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
       c = F_ApiGetId(book, c, FP_NextComponentInBook)) {
    std::string path = takeString(F_ApiGetString(book, c, FP_Name));
    F_ApiSetInt(book, c, FP_ComponentIsSelected, path.ends_with("a.fm") || path.ends_with("c.fm"));
  }
  SaveBookAsXml(book, 1, 1);
  EXPECT_TRUE(std::filesystem::exists(onDisk("C:\\Books\\a.xml")));
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Books\\b.xml")));
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Books\\c.xml")));
  EXPECT_EQ(transcript("alert").size(), 1u) << ::testing::PrintToString(transcript("alert"));
  EXPECT_TRUE(alerted("Some files were closed and could not be saved."));
  EXPECT_EQ(fdk::host::processStarts().size(), 1u);

  // Esc, confirmed, after a.fm (c.fm open) or after the closed c.fm: the run
  // ends there, with no alert about closed files and no batch file.
  for (bool cOpen : {true, false}) {
    SCOPED_TRACE(cOpen ? "Esc after a.fm" : "Esc after the closed c.fm");
    std::filesystem::remove(onDisk("C:\\Books\\a.xml"));
    F_ObjHandleT c = cOpen ? openFile("C:\\Books\\c.fm") : 0;
    fdk::host::transcript().clear();
    fdk::host::pressEscAtPoll(cOpen ? 1 : 2);
    fdk::host::answerAlert(fdk::host::AlertButton::Yes);
    SaveBookAsXml(book, 1, 1);
    EXPECT_TRUE(std::filesystem::exists(onDisk("C:\\Books\\a.xml")));
    EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Books\\c.xml")));
    EXPECT_FALSE(alerted("Some files were closed"));
    EXPECT_EQ(fdk::host::processStarts().size(), 1u);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    if (c) F_ApiClose(c, FF_CLOSE_MODIFIED);
  }
}

// Save As XML works on the window the user is in: in the book window the book's
// selected components, in a chapter's window that chapter, though its book is
// open. With both a book and a document active, which only a test can set up,
// the book is saved.
TEST_F(SaveAs, TheCommandSavesTheActiveWindow) {
  writeBook();  // a.fm, Part/b.fm, c.fm
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
       c = F_ApiGetId(book, c, FP_NextComponentInBook))
    F_ApiSetInt(book, c, FP_ComponentIsSelected,
                takeString(F_ApiGetString(book, c, FP_Name)).ends_with("a.fm"));
  F_ObjHandleT a = openFile("C:\\Books\\a.fm"), c = openFile("C:\\Books\\c.fm");
  struct Case {
    const char *what;
    F_ObjHandleT front;
    bool both;
    Items saved;
  } cases[] = {
      {"the chapter's window", c, false, {"c.xml"}},
      {"the book window", book, false, {"a.xml"}},
      {"both active", c, true, {"a.xml"}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    for (const char *name : {"a.xml", "b.xml", "c.xml"})
      std::filesystem::remove(onDisk(std::string("C:\\Books\\") + name));
    if (k.both) {
      ASSERT_TRUE(fdk::host::activateBoth(k.front, book));
    } else {
      F_ApiSetInt(0, k.front, FP_IsInFront, 1);
    }
    F_ApiCommand(BK_CMD_SAVE_AS_XML);
    Items saved;
    for (const char *name : {"a.xml", "b.xml", "c.xml"})
      if (std::filesystem::exists(onDisk(std::string("C:\\Books\\") + name))) saved.push_back(name);
    EXPECT_EQ(saved, k.saved);
  }
  F_ApiClose(a, FF_CLOSE_MODIFIED);
  F_ApiClose(c, FF_CLOSE_MODIFIED);
  F_ApiClose(book, FF_CLOSE_MODIFIED);
}

// A failed save is told by the command with its reason, and the batch file
// then does not run: for a document, for Save As FM, and for a book in one
// alert that names each file that failed.
TEST_F(SaveAs, CommandsTellFailedSavesAndSkipTheBatchFile) {
  skipLeakCheck();  // start-up values live for the session
  ASSERT_EQ(F_ApiClientInit(), 0);
  fdk::host::initialize(FA_Init_First);
  writeFile("C:\\Tools\\publish.bat", "x");
  hb_StrSet(&gBatchFilePath, "C:\\Tools\\publish.bat");
  writeChapter("C:\\Docs\\ch1.fm");
  std::filesystem::create_directories(onDisk("C:\\Docs\\ch1.xml"));  // a folder in the way
  F_ObjHandleT doc = openFile("C:\\Docs\\ch1.fm");
  F_ApiSetId(0, 0, FP_ActiveDoc, doc);
  size_t starts = fdk::host::processStarts().size();
  fdk::host::transcript().clear();
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_SAVE_AS_XML));
  fdk::host::failSaves(ENOSPC);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_SAVE_AS_FM));
  fdk::host::failSaves(0);
  EXPECT_EQ(transcript("alert").size(), 2u);
  EXPECT_TRUE(
      alerted("Save As XML could not save the file:\\n\\nC:\\\\Docs\\\\ch1.xml: a folder of that name is "
              "in the way\\n\\nThe batch file was not run."));
  EXPECT_TRUE(
      alerted("Save As FM could not save the file:\\n\\nC:\\\\Docs\\\\ch1.fm: cannot write: no space left "
              "on the disk"));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);

  // A book: its selected top-level components a and c (a folder holds b), or
  // a and e, a chapter whose file name has no extension.
  writeBook();
  writeChapter("C:\\Books\\e");
  writeFile("C:\\Books\\plain.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"e\"/></fm-book>");
  struct Case {
    const char *what;
    const char *book;
    const char *inTheWay;  // the XML file's name a folder takes, or nullptr
    int escPoll;           // 0: no Esc
    const char *failed;    // the list of the end alert
    bool aSaved;
  } cases[] = {
      {"a folder in the way", "manual.book", "c.xml", 0,
       " - C:\\\\Books\\\\c.xml: a folder of that name is in the way", true},
      {"a file name without an extension", "plain.book", nullptr, 0,
       " - C:\\\\Books\\\\e: the file name has no extension to replace", true},
      {"Esc after a failed save", "manual.book", "a.xml", 1,
       " - C:\\\\Books\\\\a.xml: a folder of that name is in the way", false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    for (const char *name : {"a.xml", "c.xml", "e.xml"})
      std::filesystem::remove_all(onDisk(std::string("C:\\Books\\") + name));
    if (k.inTheWay) std::filesystem::create_directories(onDisk(std::string("C:\\Books\\") + k.inTheWay));
    F_ObjHandleT book = openFile((std::string("C:\\Books\\") + k.book).c_str());
    std::vector<F_ObjHandleT> docs;
    for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
         c = F_ApiGetId(book, c, FP_NextComponentInBook)) {
      bool file = F_ApiGetInt(book, c, FP_ComponentKind) == FV_ComponentFile;
      F_ApiSetInt(book, c, FP_ComponentIsSelected, file);
      if (file) docs.push_back(openFile(takeString(F_ApiGetString(book, c, FP_Name)).c_str()));
    }
    F_ApiSetId(0, 0, FP_ActiveBook, book);
    fdk::host::transcript().clear();
    if (k.escPoll) {
      fdk::host::pressEscAtPoll(k.escPoll);
      fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // yes, cancel
    }
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_SAVE_AS_XML));
    EXPECT_EQ(std::filesystem::is_regular_file(onDisk("C:\\Books\\a.xml")), k.aSaved);
    EXPECT_FALSE(std::filesystem::is_regular_file(onDisk("C:\\Books\\c.xml")));
    EXPECT_EQ(transcript("alert").size(), k.escPoll ? 2u : 1u);
    EXPECT_TRUE(alerted("Save As XML could not save the following files:\\n\\n" + std::string(k.failed) +
                        "\\n\\nThe batch file was not run.\""))
        << transcript("alert").back();
    EXPECT_EQ(fdk::host::processStarts().size(), starts);
    for (F_ObjHandleT d : docs) F_ApiClose(d, FF_CLOSE_MODIFIED);
    F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// One named master page goes from every document that has it; other names,
// a cancel and an empty answer change nothing.
TEST_F(SaveAs, DeleteMasterPagesByName) {
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  DeleteMasterPagesByName();
  EXPECT_TRUE(alerted("Please open all the book files first."));
  std::vector<F_ObjHandleT> docs;
  for (const char *name : {"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"})
    docs.push_back(openFile(name));
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  F_ApiNewNamedObject(docs[0], FO_MasterPage, "Wide");
  F_ApiNewNamedObject(docs[2], FO_MasterPage, "Wide");
  auto wideCount = [&] {
    int n = 0;
    for (F_ObjHandleT d : docs) n += F_ApiGetNamedObject(d, FO_MasterPage, "Wide") ? 1 : 0;
    return n;
  };
  struct {
    std::optional<std::string> answer;
    int wideLeft;
    bool refused;
  } cases[] = {{std::nullopt, 2, true}, {"", 2, true}, {"Narrow", 2, false}, {"Wide", 0, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancel)"));
    fdk::host::transcript().clear();
    fdk::host::answerPrompt(c.answer);
    DeleteMasterPagesByName();
    EXPECT_EQ(wideCount(), c.wideLeft);
    EXPECT_EQ(alerted("No page name or something. Cannot continue."), c.refused);
    if (!c.refused) {
      EXPECT_TRUE(transcript("alert").empty());
    }
  }
}

}  // namespace
