// Documents and books in the host model: the file format (round trip, malformed
// files), open/save/close with their session effects, the component trees of
// books, function codes and XML import and export.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host_fixture.h"

namespace {

std::string fixture(const char *name) {
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Docs : public HostTest {
 protected:
  F_ObjHandleT open(ConStringT path, bool visible = true) { return openFile(path, visible); }
  F_ObjHandleT save(F_ObjHandleT doc, ConStringT name, IntT type = FV_SaveFmtBinary, ConStringT app = "") {
    F_PropValsT params = F_ApiGetSaveDefaultParams();
    params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = type;
    F_PropValT &a = params.val[F_ApiGetPropIndex(&params, FS_StructuredSaveApplication)];
    F_ApiDeallocateString(&a.propVal.u.sval);
    a.propVal.u.sval = F_StrCopyString(app);
    F_ObjHandleT saved = F_ApiSave(doc, name, &params, nullptr);
    F_ApiDeallocatePropVals(&params);
    return saved;
  }
  std::string str(F_ObjHandleT obj, IntT prop) {
    StringT s = F_ApiGetString(0, obj, prop);
    std::string out = s;
    F_ApiDeallocateString(&s);
    return out;
  }
  std::string tagOf(F_ObjHandleT element) { return str(F_ApiGetId(0, element, FP_ElementDef), FP_Name); }
  // A file with this content at `path` is refused whole, its message naming the file and `message`.
  void expectRefused(const std::string &path, const std::string &content, const std::string &message) {
    SCOPED_TRACE(message);
    writeFile(path, content);
    FA_errno = 0;
    EXPECT_EQ(open(path.c_str()), 0u);
    EXPECT_EQ(FA_errno, FE_BadFileType);
    ASSERT_FALSE(transcript("open-failed").empty());
    std::string failed = transcript("open-failed").back();
    EXPECT_EQ(failed.rfind(path + ": ", 0), 0u) << failed;
    EXPECT_NE(failed.find(message), std::string::npos) << failed;
    EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
  }
};

TEST_F(Docs, ADocumentReadsIntoTheModel) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  ASSERT_NE(doc, 0u) << fdk::host::transcript().lines().back();
  EXPECT_EQ(str(doc, FP_Name), "C:\\Books\\chapter.fm");
  EXPECT_EQ(str(doc, FP_Label), "chapter.fm");
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 1);

  F_ObjHandleT main = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  EXPECT_EQ(str(main, FP_Name), "A");
  F_ObjHandleT notes = F_ApiGetId(0, main, FP_NextFlowInDoc);
  EXPECT_EQ(str(notes, FP_Name), "Notes");
  F_ObjHandleT pgf = F_ApiGetId(0, F_ApiGetId(0, notes, FP_FirstTextFrameInFlow), FP_FirstPgf);
  EXPECT_EQ(str(pgf, FP_Name), "Body");

  F_ObjHandleT chapter = F_ApiGetId(0, main, FP_HighestLevelElement);
  EXPECT_EQ(tagOf(chapter), "Chapter");
  F_ObjHandleT title = F_ApiGetId(0, chapter, FP_FirstChildElement);
  F_ObjHandleT para = F_ApiGetId(0, title, FP_NextSiblingElement);
  EXPECT_EQ(tagOf(para), "Para");
  EXPECT_EQ(F_ApiGetId(0, para, FP_PrevSiblingElement), title);
  EXPECT_EQ(F_ApiGetId(0, para, FP_ParentElement), chapter);
  EXPECT_EQ(F_ApiGetInt(0, para, FP_ElementIsCollapsed), 1);
  EXPECT_EQ(tagOf(F_ApiGetId(0, para, FP_FirstChildElement)), "");  // untagged text

  F_ObjHandleT def = F_ApiGetId(0, doc, FP_FirstElementDefInDoc);
  std::vector<std::string> defs;
  for (; def; def = F_ApiGetId(0, def, FP_NextElementDefInDoc)) defs.push_back(str(def, FP_Name));
  EXPECT_EQ(defs, (std::vector<std::string>{"Chapter", "Title", "Para", "Emph"}));
  F_ObjHandleT cond = F_ApiGetId(0, doc, FP_FirstCondFmtInDoc);
  EXPECT_EQ(str(cond, FP_Name), "Internal");
  EXPECT_EQ(F_ApiGetInt(0, cond, FP_CondFmtIsShown), 0);
  EXPECT_NE(F_ApiGetId(0, doc, FP_FirstPgfFmtInDoc), 0u);
  EXPECT_EQ(str(F_ApiGetId(0, doc, FP_FirstMasterPageInDoc), FP_Name), "Right");
  F_ApiClose(doc, 0);
}

TEST_F(Docs, SavedFilesReadBackEqual) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  ASSERT_EQ(save(doc, "C:\\Books\\copy1.fm"), doc);
  F_ApiClose(doc, 0);
  F_ObjHandleT again = open("C:\\Books\\copy1.fm");
  ASSERT_NE(again, 0u);
  ASSERT_EQ(save(again, "C:\\Books\\copy2.fm"), again);
  std::string first = readFile("C:\\Books\\copy1.fm"), second = readFile("C:\\Books\\copy2.fm");
  EXPECT_EQ(first, second);
  // Nothing of the model is lost on the way: the copy holds what the fixture held.
  for (const char *piece : {"HarbrookTag", "chapter-1", "Draft", "Getting started", "Plain and ", " text.",
                            "An unstructured note.", "num=\"1627\"", "Reference"})
    EXPECT_NE(first.find(piece), std::string::npos) << piece;
  F_ApiClose(again, 0);
}

TEST_F(Docs, OpenVisibleHiddenAndAgain) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  writeFile("C:\\Books\\other.fm", fixture("chapter.fm"));
  F_ObjHandleT hidden = open("C:\\Books\\other.fm", false);
  EXPECT_EQ(F_ApiGetInt(0, hidden, FP_IsOnScreen), 0);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);  // hidden documents never become active
  F_ApiSetId(0, 0, FP_ActiveDoc, hidden);
  EXPECT_EQ(FA_errno, FE_BadParameter);
  FA_errno = 0;

  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), doc);
  EXPECT_EQ(open("c:/books/CHAPTER.FM"), doc);  // already open
  // The same file under other names, through a link or a second hard link.
#ifndef _WIN32  // symbolic links (a privilege on Windows, and wine makes none)
  std::filesystem::create_directory_symlink("../Books", onDisk("C:\\Books\\up"));
  EXPECT_EQ(open("C:\\Books\\up\\chapter.fm"), doc);
#endif
  std::filesystem::create_hard_link(onDisk("C:\\Books\\chapter.fm"), onDisk("C:\\Books\\same.fm"));
  EXPECT_EQ(open("C:\\Books\\same.fm"), doc);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), hidden);  // FrameMaker's order: the order of opening
  EXPECT_EQ(F_ApiGetId(0, hidden, FP_NextOpenDoc), doc);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_NextOpenDoc), 0u);

  F_ApiSetInt(0, hidden, FP_IsOnScreen, 1);
  F_ApiSetInt(0, hidden, FP_IsInFront, 1);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), hidden);
  F_ApiClose(doc, 0);
  F_ApiClose(hidden, 0);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
}

// An open document keeps the identity its file had when it was read. Once
// something else put a new file at its path, or took its file away and wrote
// into a file of that number, the identity may be another file's (here the
// second hard link left behind stands in for a number a file system handed to
// the next file made): opening that file opens it as a document of its own,
// and the document is found by its own path only.
TEST_F(Docs, AFileReplacedWhileOpenIsFoundByItsPathOnly) {
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed, the other name written" : "replaced");
    writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
    F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
    std::filesystem::create_hard_link(onDisk("C:\\Books\\chapter.fm"), onDisk("C:\\Books\\old.fm"));
    if (removed) {
      std::filesystem::remove(onDisk("C:\\Books\\chapter.fm"));
      std::ofstream(onDisk("C:\\Books\\old.fm"), std::ios::binary | std::ios::app) << "\n";
    } else {
      writeFile("C:\\Books\\new.fm", fixture("chapter.fm"));
      std::filesystem::rename(onDisk("C:\\Books\\new.fm"), onDisk("C:\\Books\\chapter.fm"));
    }
    F_ObjHandleT old = open("C:\\Books\\old.fm");
    EXPECT_NE(old, 0u);
    EXPECT_NE(old, doc);
    EXPECT_EQ(str(old, FP_Name), "C:\\Books\\old.fm");
    EXPECT_EQ(transcript("open").back(), "C:\\Books\\old.fm");
    if (!removed) {
      EXPECT_EQ(open("C:\\Books\\chapter.fm"), doc);
    }
    F_ApiClose(old, 0);
    F_ApiClose(doc, 0);
    std::filesystem::remove(onDisk("C:\\Books\\old.fm"));
  }
}

TEST_F(Docs, SaveAsRenamesAndCloseKeepsOrDropsChanges) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  EXPECT_EQ(save(doc, "C:\\Books\\renamed.fm"), doc);
  EXPECT_EQ(str(doc, FP_Name), "C:\\Books\\renamed.fm");
  EXPECT_EQ(str(doc, FP_Label), "renamed.fm");
  // Exports leave the open document's name alone.
  EXPECT_EQ(save(doc, "C:\\Books\\chapter.txt", FV_SaveFmtText), doc);
  EXPECT_EQ(str(doc, FP_Name), "C:\\Books\\renamed.fm");
  // Text exports hold the paragraphs of every flow, structured ones included.
  EXPECT_EQ(readFile("C:\\Books\\chapter.txt"),
            "Getting started\r\nPlain and stressed text.\r\nAn unstructured note.\r\n");

  // A change: formats imported from another document.
  F_ObjHandleT other = open("C:\\Books\\chapter.fm", false);
  EXPECT_EQ(F_ApiSimpleImportFormats(doc, other, 0), 0);
  EXPECT_EQ(F_ApiClose(doc, 0), FE_DocModified);
  EXPECT_TRUE(F_ApiObjectValid(0, doc));
  EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), 0);
  EXPECT_FALSE(F_ApiObjectValid(0, doc));
  EXPECT_EQ(str(doc, FP_Name), "");  // stale: reads as nothing
  F_ApiClose(other, 0);
  EXPECT_EQ(save(0x04FFFFFF, "C:\\x.fm"), 0u);
  EXPECT_EQ(FA_errno, FE_BadDocId);
}

// A save over a file that something else changed since the document was
// opened or last saved goes ahead, and its line says so.
TEST_F(Docs, ASaveSaysTheFileChangedOnDiskSinceOpenedOrSaved) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  const std::string changed = " (the file had changed on disk since it was opened or last saved)";
  struct {
    const char *change;  // what another program writes first ("" nothing)
    const char *saveAs;  // "" the document's own path
    std::string said;
  } steps[] = {
      {"", "", "C:\\Books\\chapter.fm -> C:\\Books\\chapter.fm type 0"},
      {"C:\\Books\\chapter.fm", "", "C:\\Books\\chapter.fm -> C:\\Books\\chapter.fm type 0" + changed},
      {"", "", "C:\\Books\\chapter.fm -> C:\\Books\\chapter.fm type 0"},
      {"C:\\Books\\chapter.fm", "C:\\Books\\moved.fm", "C:\\Books\\chapter.fm -> C:\\Books\\moved.fm type 0"},
      {"C:\\Books\\moved.fm", "", "C:\\Books\\moved.fm -> C:\\Books\\moved.fm type 0" + changed},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.said);
    if (*step.change) writeFile(step.change, readFile(step.change) + "\n");
    EXPECT_EQ(save(doc, *step.saveAs ? step.saveAs : str(doc, FP_Name).c_str()), doc);
    EXPECT_EQ(transcript("save").back(), step.said);
  }
  F_ApiClose(doc, 0);
}

// A save removes the temporary files that saves of the same file left when
// they were killed, and nothing else; a save of another file of the folder later
// in the session removes that file's, but not a name that has become a link since.
TEST_F(Docs, ASaveRemovesWhatKilledSavesOfTheFileLeft) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  namespace fs = std::filesystem;
  const fs::path folder = onDisk("C:\\Books");
  // Names of another length, case, ending or file, and a link and a folder of the very name.
  const std::vector<std::string> kept = {
      ".chapter.fm.0123456789abcde.tmp",   ".chapter.fm.0123456789abcdefa.tmp",
      ".chapter.fm.0123456789ABCDEF.tmp",  ".chapter.fm.0123456789abcdeg.tmp",
      ".chapter.fm.0123456789abcdef.tmp~", ".other.fm.0123456789abcdef.tmp",
      "chapter.fm.0123456789abcdef.tmp",   ".other.fm.fedcba9876543210.tmp",
  };
  for (const auto &name : kept) writeFile("C:\\Books\\" + name, "not a leftover of this file's saves");
#ifndef _WIN32  // symbolic links (a privilege on Windows, and wine makes none)
  writeFile("C:\\elsewhere.txt", "reached through a link");
  fs::create_symlink(onDisk("C:\\elsewhere.txt"), folder / ".chapter.fm.1111111111111111.tmp");
#endif
  fs::create_directory(folder / ".chapter.fm.2222222222222222.tmp");
  for (const char *leftover : {".chapter.fm.0123456789abcdef.tmp", ".chapter.fm.fedcba9876543210.tmp"})
    writeFile("C:\\Books\\" + std::string(leftover), "half a save");
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(save(doc, "C:\\Books\\chapter.fm"), doc);
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"chapter.fm", ".chapter.fm.2222222222222222.tmp"});
#ifndef _WIN32
  expected.push_back(".chapter.fm.1111111111111111.tmp");
  EXPECT_EQ(readFile("C:\\elsewhere.txt"), "reached through a link");
#endif
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(), expected);

  std::erase(expected, ".other.fm.0123456789abcdef.tmp");
#ifndef _WIN32
  fs::remove(folder / ".other.fm.fedcba9876543210.tmp");
  fs::create_symlink(onDisk("C:\\elsewhere.txt"), folder / ".other.fm.fedcba9876543210.tmp");
#else
  std::erase(expected, ".other.fm.fedcba9876543210.tmp");
#endif
  expected.push_back("other.fm");
  EXPECT_EQ(save(doc, "C:\\Books\\other.fm"), doc);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(), expected);
#ifndef _WIN32
  EXPECT_EQ(readFile("C:\\elsewhere.txt"), "reached through a link");
#endif
  F_ApiClose(doc, 0);
}

// When something takes a save's temporary file before its rename (a process
// that does not know the holds on such files), the save fails with that cause
// (not a folder that is there after all), the file stays as it was, and the
// next save works.
TEST_F(Docs, ASaveWhoseTemporaryFileWasTakenSaysSo) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  fdk::host::sweepNextSaveTemporary();
  std::string fault;
  EXPECT_FALSE(fdk::host::userSave(doc, "", std::nullopt, &fault));
  EXPECT_TRUE(
      std::regex_match(fault, std::regex("cannot replace the file: another process removed its temporary "
                                         "file \\.chapter\\.fm\\.[0-9a-f]{16}\\.tmp before it was put in "
                                         "place")))
      << fault;
  EXPECT_EQ(readFile("C:\\Books\\chapter.fm"), fixture("chapter.fm"));
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\Books")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"chapter.fm"});
  EXPECT_TRUE(fdk::host::userSave(doc));
  F_ApiClose(doc, 0);
}

// A file that cannot be read says why: a name or path longer than the file
// system takes is too long, not missing; links that loop loop.
TEST_F(Docs, AnOpenSaysWhyThereIsNoFile) {
  std::string deep = "C:";
  while (deep.size() < 4500) deep += "\\" + std::string(99, 'd');
  struct {
    std::string path, said;
  } cases[] = {
      {"C:\\Books\\none.fm", "no such file"},
      // Neither a short 8.3 name nor the drive's administrative share leads to a file.
      {"\\\\localhost\\C$\\Books\\Chapter One.fm", "no such file"},
#ifndef _WIN32  // Windows itself may know short names
      {"C:\\Books\\CHAPTE~1.FM", "no such file"},
#endif
      {"C:\\Books\\" + std::string(4500, 'x') + ".fm", "the name is too long"},
#ifndef _WIN32  // a path of more than 4096 bytes on Linux; Windows takes long paths
      {deep + "\\x.fm", "the name is too long"},
      {"C:\\Books\\a\\x.fm", "its symbolic links loop"},  // (links: a privilege on Windows)
#endif
  };
  writeFile("C:\\Books\\Chapter One.fm", fixture("chapter.fm"));
#ifndef _WIN32
  std::filesystem::create_symlink("b", onDisk("C:\\Books\\a"));
  std::filesystem::create_symlink("a", onDisk("C:\\Books\\b"));
#endif
  for (const auto &c : cases) {
    SCOPED_TRACE(c.said);
    FA_errno = 0;
    EXPECT_EQ(open(c.path.c_str()), 0u);
    EXPECT_EQ(FA_errno, FE_NotFound);
    EXPECT_EQ(transcript("open-failed").back(), c.path + ": " + c.said);
  }
}

// A path given whole with a NUL in it, which a C call would read only up to the
// NUL, is malformed: nothing is opened, saved or selected under the part before
// it, and the plug-in hears of no path cut short.
TEST_F(Docs, APathWithANulInItIsMalformed) {
  using namespace std::string_literals;
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  writeFile("C:\\Books\\b.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"chapter.fm\"/></fm-book>");
  std::string fault;
  EXPECT_EQ(fdk::host::userOpen("C:\\Books\\chapter.fm\0garbage"s, false, &fault), 0u);
  EXPECT_EQ(fault, "not a valid path");
  EXPECT_EQ(transcript("open-failed"),
            std::vector<std::string>{"C:\\Books\\chapter.fm\\x00garbage: not a valid path"});
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);

  F_ObjHandleT book = open("C:\\Books\\b.book");
  EXPECT_EQ(fdk::host::userSelectComponents({"chapter.fm\0garbage"s}),
            "the book has no component chapter.fm\\x00garbage");
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  EXPECT_FALSE(fdk::host::userSave(doc, "C:\\Books\\e.fm\0..\\..\\x"s, std::nullopt, &fault));
  EXPECT_EQ(fault, "no valid file name to save under");
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Books"});
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Books\\e.fm")));
  F_ApiClose(doc, 0);
  F_ApiClose(book, 0);
}

TEST_F(Docs, MalformedFilesAreRefusedAndChangeNothing) {
  struct {
    const char *content;
    std::string message;
  } cases[] = {
      {"<fm-document version=\"1\">\n<flow name=\"A\">\n<element tag=\"X\">\n</flow>", "line 4"},
      {"<fm-document version=\"9\"/>", "unknown format version \"9\""},
      {"<html/>", "not a document or book file"},
      {"<fm-document version=\"1\"><flow/></fm-document>", "<flow> lacks the attribute name"},
      {"<fm-document version=\"1\"><formats><format kind=\"odd\" name=\"x\"/></formats></fm-document>",
       "unknown format kind odd"},
      {"<fm-document version=\"1\"><flow name=\"A\"><element tag=\"a\"/><element "
       "tag=\"b\"/></flow></fm-document>",
       "two highest-level elements"},
      // Numbers that do not fit are refused with their line and attribute, never wrapped.
      {"<fm-document version=\"1\"\n  lines-per-frame=\"4294967297\"/>",
       "line 2: <fm-document> lines-per-frame must lie between 1 and 1000000: 4294967297"},
      {"<fm-document version=\"1\">\n<element-definitions>\n<element-definition name=\"G\" "
       "type=\"4294967302\"/>\n</element-definitions></fm-document>",
       "line 3: <element-definition> type must lie between 1 and 14: 4294967302"},
      {"<fm-document version=\"1\"><element-definitions><element-definition name=\"P\">\n"
       "<attribute name=\"Id\" type=\"4294967296\"/></element-definition></element-definitions>"
       "</fm-document>",
       "line 2: <attribute> type must lie between 0 and 9: 4294967296"},
      {"<fm-document version=\"1\"><element-definitions><element-definition name=\"P\">\n\n"
       "<attribute name=\"Id\" read-only=\"77\"/></element-definition></element-definitions>"
       "</fm-document>",
       "line 3: <attribute> read-only must lie between 0 and 3: 77"},
      {"<fm-document version=\"1\">\n<property num=\"4294968780\" value=\"1\"/></fm-document>",
       "line 2: <property> num must lie between -2147483648 and 2147483647: 4294968780"},
      {"<fm-document version=\"1\">\n<property num=\"1484\" value=\"-2147483649\"/></fm-document>",
       "line 2: <property> value must lie between -2147483648 and 2147483647: -2147483649"},
      // A NUL would cut the text or name it stands in.
      {"<fm-document version=\"1\"><flow name=\"A\">\n<element tag=\"P\"><text>before&#0;after</text>"
       "</element></flow></fm-document>",
       "line 2: a character reference to 0 (&#0;)"},
      {"<fm-document version=\"1\"><flow name=\"A\">\n\n<element tag=\"P&#x000;Q\"/></flow></fm-document>",
       "line 3: a character reference to 0 (&#x000;)"},
  };
  std::string deep = "<fm-book version=\"1\">";
  for (int i = 0; i < 5000; ++i) deep += "<component type=\"folder\" name=\"f\">";
  for (int i = 0; i < 5000; ++i) deep += "</component>";
  deep += "</fm-book>";
  for (const auto &c : cases) expectRefused("C:\\bad.fm", c.content, c.message);
  writeFile("C:\\deep.book", deep);
  EXPECT_EQ(open("C:\\deep.book"), 0u);
  EXPECT_NE(transcript("open-failed").back().find("nest more than 1000 deep"), std::string::npos);
  FA_errno = 0;
  EXPECT_EQ(open("C:\\missing.fm"), 0u);
  EXPECT_EQ(FA_errno, FE_NotFound);
}

// Tags and attribute names may hold any character a file gives them; the tree
// escapes control characters as the transcript does, so each element stays one line.
TEST_F(Docs, TheElementTreeEscapesControlCharacters) {
  writeFile("C:\\odd.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><element tag=\"Ti&#10;tle&#1;\">"
            "<attribute name=\"a&#9;b&#27;\"><value>v&#13;</value></attribute><text>x&#10;y</text>"
            "</element></flow></fm-document>");
  F_ObjHandleT doc = open("C:\\odd.fm");
  ASSERT_NE(doc, 0u);
  EXPECT_EQ(fdk::host::elementTree(doc), "Ti\\ntle\\x01 a\\tb\\x1B=\"v\\r\"\n  \"x\\ny\"\n");
  F_ApiClose(doc, 0);
}

TEST_F(Docs, SavingNeverLeavesAHalfWrittenFile) {
  writeFile("C:\\Books\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\Books\\chapter.fm");
  EXPECT_EQ(save(doc, "C:\\NoFolder\\x.fm"), 0u);
  EXPECT_NE(transcript("save-failed").back().find("the folder does not exist"), std::string::npos);
  EXPECT_EQ(save(doc, ""), doc);
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\Books")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
  F_ApiClose(doc, 0);
}

TEST_F(Docs, BooksWalkNestedComponents) {
  writeFile("C:\\Books\\manual.book",
            "<fm-book version=\"1\" root=\"Manual\">\n"
            "  <component type=\"file\" path=\"front.fm\" element=\"Front\"/>\n"
            "  <component type=\"folder\" name=\"Part 1\" element=\"Part\">\n"
            "    <component type=\"file\" path=\"ch\\one.fm\" selected=\"yes\" element=\"Chapter\"/>\n"
            "    <component type=\"group\" name=\"Extras\">\n"
            "      <component type=\"file\" path=\"D:\\shared\\two.fm\"/>\n"
            "    </component>\n"
            "  </component>\n"
            "  <component type=\"file\" path=\"index.fm\"/>\n"
            "</fm-book>\n");
  F_ObjHandleT book = open("C:\\Books\\manual.book");
  ASSERT_NE(book, 0u) << transcript("open-failed").back();
  EXPECT_EQ(FO_KindOf(book), FO_Book);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenBook), book);

  F_ObjHandleT front = F_ApiGetId(0, book, FP_FirstComponentInBook);
  EXPECT_EQ(str(front, FP_Name), "C:\\Books\\front.fm");
  F_ObjHandleT part = F_ApiGetId(0, front, FP_NextComponentInBook);
  EXPECT_EQ(F_ApiGetInt(0, part, FP_ComponentKind), 2);
  F_ObjHandleT one = F_ApiGetId(0, part, FP_FirstChildComponent);
  EXPECT_EQ(str(one, FP_Name), "C:\\Books\\ch\\one.fm");
  EXPECT_EQ(F_ApiGetInt(0, one, FP_ComponentIsSelected), 1);
  EXPECT_EQ(F_ApiGetId(0, one, FP_ParentComponent), part);
  F_ObjHandleT extras = F_ApiGetId(0, one, FP_NextComponentInBook);
  EXPECT_EQ(F_ApiGetInt(0, extras, FP_ComponentKind), 64);

  std::vector<std::string> depthFirst;
  for (F_ObjHandleT c = front; c; c = F_ApiGetId(0, c, FP_NextComponentInBookOrder))
    depthFirst.push_back(str(c, FP_Name));
  EXPECT_EQ(depthFirst, (std::vector<std::string>{"C:\\Books\\front.fm", "Part 1", "C:\\Books\\ch\\one.fm",
                                                  "Extras", "D:\\shared\\two.fm", "C:\\Books\\index.fm"}));
  // The book's structure: an element per component that names one.
  F_ObjHandleT root = F_ApiGetId(0, book, FP_HighestLevelElement);
  EXPECT_EQ(tagOf(root), "Manual");
  F_ObjHandleT chapterElement = F_ApiGetId(0, one, FP_ComponentElement);
  EXPECT_EQ(tagOf(chapterElement), "Chapter");
  EXPECT_EQ(F_ApiGetId(0, chapterElement, FP_BookComponent), one);
  EXPECT_EQ(tagOf(F_ApiGetId(0, chapterElement, FP_ParentElement)), "Part");

  // Saved and read back, the book file is the same.
  EXPECT_EQ(save(book, "C:\\Books\\copy.book"), book);
  F_ApiClose(book, 0);
  F_ObjHandleT copy = open("C:\\Books\\copy.book");
  EXPECT_EQ(save(copy, "C:\\Books\\copy2.book"), copy);
  EXPECT_EQ(readFile("C:\\Books\\copy.book"), readFile("C:\\Books\\copy2.book"));
  EXPECT_NE(readFile("C:\\Books\\copy.book").find("path=\"ch\\one.fm\""), std::string::npos);
  F_ApiClose(copy, 0);
}

// The user selects components by path or by file name: a file name selects
// every component of that name, the others are deselected.
TEST_F(Docs, SelectingComponentsSelectsEveryOneOfThatName) {
  writeFile(
      "C:\\Books\\b.book",
      "<fm-book version=\"1\"><component type=\"file\" path=\"d.fm\"/>"
      "<component type=\"file\" path=\"loop\\d.fm\"/><component type=\"file\" path=\"n.fm\"/></fm-book>");
  F_ObjHandleT book = open("C:\\Books\\b.book");
  struct {
    std::vector<std::string> names;
    std::vector<IntT> selected;  // of d.fm, loop\d.fm, n.fm
  } cases[] = {
      {{"d.fm"}, {1, 1, 0}},
      {{"N.FM"}, {0, 0, 1}},
      {{"C:\\Books\\loop\\d.fm"}, {0, 1, 0}},
      {{"n.fm", "D.fm"}, {1, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.names.front());
    ASSERT_EQ(fdk::host::userSelectComponents(c.names), "");
    std::vector<IntT> selected;
    for (F_ObjHandleT comp = F_ApiGetId(0, book, FP_FirstComponentInBook); comp;
         comp = F_ApiGetId(0, comp, FP_NextComponentInBook))
      selected.push_back(F_ApiGetInt(0, comp, FP_ComponentIsSelected));
    EXPECT_EQ(selected, c.selected);
  }
  F_ApiClose(book, 0);
}

TEST_F(Docs, FunctionCodesOnTheActiveDocument) {
  writeFile("C:\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\chapter.fm");
  IntT codes[] = {FC_ToggleElementBrackets, FC_ToggleElementTags, FC_StructureView};
  EXPECT_EQ(F_ApiFcodes(1, codes), 0);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);  // brackets were shown: now off
  EXPECT_EQ(F_ApiFcodes(1, codes + 1), 0);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 2);
  EXPECT_EQ(F_ApiFcodes(1, codes + 2), 0);
  F_ObjHandleT view = F_ApiGetId(0, doc, FP_NextOpenDoc);
  EXPECT_EQ(str(view, FP_Label), "Structure View");
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), doc);  // the document stays active
  EXPECT_EQ(F_ApiClose(view, 1), 0);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_NextOpenDoc), 0u);
  F_ApiClose(doc, 0);
}

// Maximizing puts the active window over the screen (its frame 6 pixels past the
// left and top edges) and restoring gives back the size from before, so that a
// window captured and set again comes out the same; a window that is not
// maximized stays as it is on a restore.
TEST_F(Docs, WindowsMaximizeRestoreZoomAndRedisplay) {
  writeFile("C:\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\chapter.fm");
  auto window = [&] {
    return std::vector<IntT>{F_ApiGetInt(0, doc, FP_WindowX), F_ApiGetInt(0, doc, FP_WindowY),
                             F_ApiGetInt(0, doc, FP_WindowWidth), F_ApiGetInt(0, doc, FP_WindowHeight)};
  };
  const std::vector<IntT> before = {40, 40, 900, 700}, maximized = {-6, -6, 1920, 1080};
  EXPECT_EQ(window(), before);
  EXPECT_EQ(F_ApiGetMetric(0, doc, FP_Zoom), 0x10000);  // 100 %
  IntT restore = FC_RestoreWindow, maximize = FC_MaximizeWindow;
  EXPECT_EQ(F_ApiFcodes(1, &restore), 0);
  EXPECT_EQ(window(), before);
  EXPECT_EQ(F_ApiFcodes(1, &maximize), 0);
  EXPECT_EQ(window(), maximized);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_ScreenWidth), maximized[2]);
  EXPECT_EQ(F_ApiFcodes(1, &maximize), 0);  // twice: the size from before is still the first
  EXPECT_EQ(F_ApiFcodes(1, &restore), 0);
  EXPECT_EQ(window(), before);

  F_ApiSetMetric(0, doc, FP_Zoom, 0x14000);
  EXPECT_EQ(F_ApiGetMetric(0, doc, FP_Zoom), 0x14000);
  EXPECT_EQ(F_ApiRedisplay(doc), 0);
  EXPECT_EQ(transcript("redisplay"), (std::vector<std::string>{"C:\\chapter.fm"}));
  EXPECT_EQ(F_ApiRedisplay(0), FE_BadDocId);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(Docs, XmlImportAndExport) {
  writeFile("C:\\in.xml",
            "<?xml version=\"1.0\"?>\n<Chapter Id=\"c1\"><Title>Hello <Emph>you</Emph></Title></Chapter>\n");
  F_ObjHandleT doc = open("C:\\in.xml");
  ASSERT_NE(doc, 0u);
  F_ObjHandleT root = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  EXPECT_EQ(tagOf(root), "Chapter");
  EXPECT_EQ(save(doc, "C:\\out.xml", FV_SaveFmtXml, "DITA"), doc);
  EXPECT_EQ(readFile("C:\\out.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?FM application \"DITA\"?>"
            "<Chapter Id=\"c1\"><Title>Hello <Emph>you</Emph></Title></Chapter>\n");
  EXPECT_NE(transcript("save").back().find("type 10 application DITA"), std::string::npos);

  // The application's name reads back as it was written; one holding "?>", which
  // would end the instruction that names it, is refused and nothing is written.
  EXPECT_EQ(save(doc, "C:\\named.xml", FV_SaveFmtXml, "Br\"a?m>"), doc);
  F_ObjHandleT named = open("C:\\named.xml");
  ASSERT_NE(named, 0u);
  EXPECT_EQ(save(named, "C:\\again.xml", FV_SaveFmtXml), named);
  EXPECT_NE(transcript("save").back().find("type 10 application Br\"a?m>"), std::string::npos);
  F_ApiClose(named, 0);
  EXPECT_EQ(save(doc, "C:\\cut.xml", FV_SaveFmtXml, "Br?>amble"), 0u);
  EXPECT_EQ(
      transcript("save-failed"),
      std::vector<std::string>{"C:\\cut.xml: cannot write as XML: the application name holds \"?>\", which "
                               "would end the instruction that names it"});
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\cut.xml")));
  F_ApiClose(doc, 0);
}

// Saves write no file that opening would refuse for its depth: a document as
// deep as a file may be saves, as a document and as XML, and both open again;
// one element deeper and both saves are refused, leaving the files as they were.
TEST_F(Docs, SavesRefuseNestingDeeperThanFilesOpen) {
  std::string deep =
      "<fm-document version=\"1\"><element-definitions><element-definition name=\"E\" type=\"1\"/>"
      "</element-definitions><flow name=\"A\" main=\"yes\">";
  for (int depth = 0; depth <= 1000; ++depth) deep += "<element tag=\"E\">";
  deep += "<text>x</text>";
  for (int depth = 0; depth <= 1000; ++depth) deep += "</element>";
  writeFile("C:\\deep.fm", deep + "</flow></fm-document>");
  F_ObjHandleT doc = open("C:\\deep.fm");
  ASSERT_NE(doc, 0u) << transcript("open-failed").back();
  EXPECT_EQ(save(doc, "C:\\deep.xml", FV_SaveFmtXml), doc);
  EXPECT_EQ(save(doc, "C:\\saved.fm"), doc);
  F_ApiClose(doc, 0);
  for (const char *path : {"C:\\deep.xml", "C:\\saved.fm"}) {
    SCOPED_TRACE(path);
    doc = open(path);
    ASSERT_NE(doc, 0u) << transcript("open-failed").back();
  }
  const std::string saved = readFile("C:\\saved.fm"), exported = readFile("C:\\deep.xml");

  F_ObjHandleT deepest = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  for (F_ObjHandleT child;
       (child = F_ApiGetId(0, deepest, FP_FirstChildElement)) && F_ApiGetId(0, child, FP_ElementDef);)
    deepest = child;
  ASSERT_EQ(fdk::host::userSelectText(deepest, 0, 0), "");
  ASSERT_EQ(fdk::host::userInsert("E"), "");
  fdk::host::transcript().clear();
  EXPECT_EQ(save(doc, "C:\\saved.fm"), 0u);
  EXPECT_EQ(save(doc, "C:\\deep.xml", FV_SaveFmtXml), 0u);
  EXPECT_EQ(
      transcript("save-failed"),
      (std::vector<std::string>{
          "C:\\saved.fm: cannot save: elements or components nest more than 1000 deep, more than a file "
          "may hold",
          "C:\\deep.xml: cannot write as XML: <E> nests more than 1000 deep, more than a file may hold"}));
  EXPECT_EQ(readFile("C:\\saved.fm"), saved);
  EXPECT_EQ(readFile("C:\\deep.xml"), exported);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  F_ApiClose(openFile("C:\\deep.xml", false), 0);
}

// The internal entities a DOCTYPE declares are expanded in text and attribute
// values, nested and with markup, so that an import and export keep the text.
TEST_F(Docs, XmlImportExpandsInternalEntities) {
  writeFile("C:\\in.xml",
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE Chapter SYSTEM \"chapter.dtd\" [\n"
            "  <!-- the product's names -->\n"
            "  <!ENTITY product \"Bramble Kit\">\n"
            "  <!ENTITY product \"a later declaration of a name is ignored\">\n"
            "  <!ENTITY full \"HB &product; &#38;amp; more\">\n"
            "  <!ENTITY stressed '<Emph kind=\"&product;\">&product;</Emph>'>\n"
            "  <!ENTITY quoted 'say \"hi\"'>\n"
            "  <!ENTITY % unused \"declared, never referenced\">\n"
            "  <!ELEMENT Chapter ANY>\n"
            "]>\n"
            "<Chapter Id=\"&product; &quoted;\"><Title>&full; &stressed; &amp;product; &#38;</Title>"
            "<![CDATA[&product;]]></Chapter>\n");
  F_ObjHandleT doc = open("C:\\in.xml");
  ASSERT_NE(doc, 0u) << transcript("open-failed").back();
  EXPECT_EQ(fdk::host::elementTree(doc),
            "Chapter Id=\"Bramble Kit say \"hi\"\"\n"
            "  Title\n"
            "    \"HB Bramble Kit & more \"\n"
            "    Emph kind=\"Bramble Kit\"\n"
            "      \"Bramble Kit\"\n"
            "    \" &product; &\"\n"
            "  \"&product;\"\n");
  EXPECT_EQ(save(doc, "C:\\out.xml", FV_SaveFmtXml), doc);
  F_ApiClose(doc, 0);
  // The export reads back as the same tree.
  F_ObjHandleT again = open("C:\\out.xml");
  ASSERT_NE(again, 0u);
  EXPECT_EQ(fdk::host::elementTree(again).find("&amp;"), std::string::npos);
  EXPECT_NE(fdk::host::elementTree(again).find("\"HB Bramble Kit & more \""), std::string::npos);
  F_ApiClose(again, 0);

  // A DOCTYPE that only names its external DTD opens as it is.
  writeFile("C:\\plain.xml",
            "<!DOCTYPE Chapter PUBLIC \"-//HB//DTD Chapter//EN\" \"chapter.dtd\">\n"
            "<Chapter>R&amp;D &lt;here&gt; &#65; & no reference</Chapter>");
  F_ObjHandleT plain = open("C:\\plain.xml");
  ASSERT_NE(plain, 0u) << transcript("open-failed").back();
  EXPECT_EQ(fdk::host::elementTree(plain), "Chapter\n  \"R&D <here> A & no reference\"\n");
  F_ApiClose(plain, 0);
}

// References the import cannot expand are refused with the entity named: no
// file is read for an external entity, and expansion is bounded in size and depth.
TEST_F(Docs, XmlImportRefusesEntitiesItCannotExpand) {
  // The file an external entity names exists: it must still not be taken.
  writeFile("C:\\logo.xml", "<Logo/>");
  // Entities 1 to `levels` each referring `each` times to the one before, then `use`.
  auto nested = [](const std::string &name, const std::string &first, int levels, int each,
                   const std::string &use) {
    std::string dtd = "<!DOCTYPE A [\n<!ENTITY " + name + "0 \"" + first + "\">\n";
    for (int i = 1; i <= levels; ++i) {
      dtd += "<!ENTITY " + name + std::to_string(i) + " \"";
      for (int k = 0; k < each; ++k) dtd += "&" + name + std::to_string(i - 1) + ";";
      dtd += "\">\n";
    }
    return dtd + "]>\n" + use;
  };
  std::string laughs = nested("l", "hahahahahahahahahahahahahahahahaha", 9, 10, "<A>&l9;</A>");
  std::string empties = nested("e", "", 9, 10, "<A t=\"&e9;\"/>");
  std::string chain = nested("c", "end", 80, 1, "<A>&c80;</A>");
  struct {
    std::string content, message;
  } cases[] = {
      {"<!DOCTYPE A [ ]>\n<A>\n&nope;</A>", "line 3: the entity &nope; is not declared"},
      {"<!DOCTYPE A SYSTEM \"a.dtd\">\n<A t=\"&fromDtd;\"/>", "line 2: the entity &fromDtd; is not declared"},
      {"<A>&undeclared;</A>", "line 1: the entity &undeclared; is not declared"},
      {"<!DOCTYPE A [\n<!ENTITY logo SYSTEM \"logo.xml\">\n]>\n<A>&logo;</A>",
       "line 4: the entity &logo; is external (SYSTEM \"logo.xml\") and is not read"},
      {"<!DOCTYPE A [\n<!ENTITY legal PUBLIC \"-//HB//Legal//EN\" \"C:\\logo.xml\">\n"
       "<!ENTITY note \"see &legal;\">\n]>\n<A><B t=\"&note;\"/></A>",
       "line 5: the entity &legal; is external (PUBLIC \"-//HB//Legal//EN\" \"C:\\logo.xml\") and is not "
       "read"},
      {"<!DOCTYPE A [\n<!ENTITY % common SYSTEM \"logo.xml\">\n%common;\n]>\n<A/>",
       "line 3: the parameter entity %common; is not expanded"},
      {"<!DOCTYPE A [\n<!ENTITY % p \"x\">\n<!ENTITY uses \"a %p; b\">\n]>\n<A/>",
       "line 3: the parameter entity %p; is not expanded"},
      {"<!DOCTYPE A [\n<!ENTITY % p \"x\">\n]>\n<A>&p;</A>", "line 4: the entity &p; is not declared"},
      {"<!DOCTYPE A [\n<!ENTITY a \"x&b;\">\n<!ENTITY b \"y&a;\">\n]>\n<A>\n&a;</A>",
       "line 6: the entity &a; refers to itself"},
      {"<!DOCTYPE A [\n<!ENTITY lt2 \"a<b\">\n]>\n<A t=\"&lt2;\"/>",
       "line 4: the entity &lt2; puts a < in an attribute value"},
      {"<!DOCTYPE A [\n<!ENTITY nul \"a&#0;b\">\n]>\n<A>&nul;</A>",
       "line 2: a character reference to 0 (&#0;)"},
      {"<!DOCTYPE A [\n<!ENTITY open \"<B>\">\n]>\n<A>&open;</A>", "with its entities expanded"},
      {laughs, "line 13: entity references expand to more than 8388608 bytes"},
      {empties, "line 13: entity references expand to more than 8388608 bytes"},
      {chain, "line 84: entity references nest more than 64 deep"},
  };
  for (const auto &c : cases) expectRefused("C:\\bad.xml", c.content, c.message);
}

// Sibling reads answer from each element's place among its parent's children;
// deleting elements (one, several, a whole subtree, the first and the last)
// must keep every remaining place true.
TEST_F(Docs, SiblingReadsFollowDeletions) {
  writeFile("C:\\list.xml", "<L><a/><b><x/><y/></b><c/><d/><e/><f/></L>");
  F_ObjHandleT doc = open("C:\\list.xml");
  ASSERT_NE(doc, 0u);
  F_ObjHandleT list = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  auto children = [&] {
    std::vector<F_ObjHandleT> out;
    // Bounded, so a chain that runs in a circle fails instead of hanging.
    for (F_ObjHandleT c = F_ApiGetId(0, list, FP_FirstChildElement); c && out.size() < 10;
         c = F_ApiGetId(0, c, FP_NextSiblingElement))
      out.push_back(c);
    return out;
  };
  auto tags = [&] {
    std::string out;
    for (F_ObjHandleT c : children()) out += tagOf(c);
    // Backwards from the last child, the same elements in reverse.
    std::string back;
    for (F_ObjHandleT c = F_ApiGetId(0, list, FP_LastChildElement); c && back.size() < 10;
         c = F_ApiGetId(0, c, FP_PrevSiblingElement))
      back.insert(0, tagOf(c));
    EXPECT_EQ(back, out);
    return out;
  };
  ASSERT_EQ(tags(), "abcdef");
  struct Case {
    std::string deleted;
    std::string left;
  };
  for (const Case &c :
       std::vector<Case>{{"b", "acdef"}, {"a", "cdef"}, {"f", "cde"}, {"d", "ce"}, {"c", "e"}}) {
    SCOPED_TRACE("delete " + c.deleted);
    for (F_ObjHandleT child : children()) {
      if (tagOf(child) == c.deleted) {
        EXPECT_EQ(F_ApiDelete(doc, child), 0);
      }
    }
    EXPECT_EQ(tags(), c.left);
  }
  F_ObjHandleT last = children().front();
  EXPECT_EQ(F_ApiGetId(0, last, FP_NextSiblingElement), 0u);
  EXPECT_EQ(F_ApiGetId(0, last, FP_PrevSiblingElement), 0u);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// XML export writes attributes as F_ApiGetAttributes lists them (the
// definition's in its order, then undeclared ones) and leaves out one without a
// value, which an attribute written as "" would turn into an empty value.
TEST_F(Docs, XmlExportWritesAttributesInDefinitionOrder) {
  writeFile("C:\\attrs.fm",
            "<fm-document version=\"1\"><element-definitions>"
            "<element-definition name=\"E\" type=\"1\"><attribute name=\"A\" type=\"0\"/>"
            "<attribute name=\"B\" type=\"1\"/><attribute name=\"C\" type=\"0\"/></element-definition>"
            "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"E\">"
            "<attribute name=\"U\"><value>u</value></attribute>"
            "<attribute name=\"B\"><value>b1</value><value>b2</value></attribute>"
            "<attribute name=\"C\"/>"
            "<attribute name=\"A\"><value>a</value></attribute>"
            "</element></flow></fm-document>");
  F_ObjHandleT doc = open("C:\\attrs.fm");
  ASSERT_NE(doc, 0u);
  EXPECT_EQ(save(doc, "C:\\out.xml", FV_SaveFmtXml), doc);
  EXPECT_EQ(readFile("C:\\out.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><E A=\"a\" B=\"b1 b2\" U=\"u\"/>\n");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// What XML cannot take is refused with its reason, and nothing is written: a
// file no reader accepts is no export.
TEST_F(Docs, XmlExportRefusesNamesAndCharactersXmlCannotHold) {
  struct {
    const char *tag, *attribute, *value, *text, *said;
  } cases[] = {
      {"1E", "A", "a", "t", "\"1E\" is not an XML element name"},
      {"E F", "A", "a", "t", "\"E F\" is not an XML element name"},
      {"E", "x y", "a", "t", "\"x y\" (of <E>) is not an XML attribute name"},
      {"E", "-A", "a", "t", "\"-A\" (of <E>) is not an XML attribute name"},
      {"E", "A", "a&#1;b", "t",
       "attribute A of <E> holds the control character U+0001, which XML cannot hold"},
      {"E", "A", "a", "x&#x1B;", "the text holds the control character U+001B, which XML cannot hold"},
      // Bytes that are not UTF-8, or characters XML has no place for, typed or read.
      {"E", "A", "a", "x\xffy", "the text is not UTF-8: the byte 0xFF at 1 starts no character"},
      {"E", "A", "a", "\xed\xa0\x80", "the text is not UTF-8: the byte 0xED at 0 starts no character"},
      {"E", "A", "a", "\xc0\xaf", "the text is not UTF-8: the byte 0xC0 at 0 starts no character"},
      {"E", "A", "a\xef\xbf\xbe", "t",
       "attribute A of <E> holds the character U+FFFE, which XML cannot hold"},
      {"E\xc3\x97m", "A", "a", "t", "\"E\xc3\x97m\" is not an XML element name"},
      {"E",
       "\xc2\xb7"
       "a",
       "a", "t",
       "\"\xc2\xb7"
       "a\" (of <E>) is not an XML attribute name"},
      {"ns:E-1.x", "_a.b-c", "tab&#9;ok", "line&#10;ok", nullptr},
      {"\xc3\x89mile",
       "a\xc2\xb7"
       "b",
       "caf\xc3\xa9", "\xf0\x9f\x98\x80 \xef\xbf\xbd", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag + std::string(" ") + c.attribute);
    writeFile("C:\\x.fm",
              std::string("<fm-document version=\"1\"><element-definitions><element-definition name=\"") +
                  c.tag +
                  "\" type=\"1\"/></element-definitions><flow name=\"A\" main=\"yes\">"
                  "<element tag=\"" +
                  c.tag + "\"><attribute name=\"" + c.attribute + "\"><value>" + c.value +
                  "</value></attribute><text>" + c.text + "</text></element></flow></fm-document>");
    F_ObjHandleT doc = open("C:\\x.fm");
    ASSERT_NE(doc, 0u) << fdk::host::transcript().lines().back();
    fdk::host::transcript().clear();
    std::filesystem::remove(onDisk("C:\\x.xml"));
    if (c.said) {
      EXPECT_EQ(save(doc, "C:\\x.xml", FV_SaveFmtXml), 0u);
      EXPECT_EQ(transcript("save-failed"),
                std::vector<std::string>{std::string("C:\\x.xml: cannot write as XML: ") + c.said});
      EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\x.xml")));
    } else {
      EXPECT_EQ(save(doc, "C:\\x.xml", FV_SaveFmtXml), doc);
      EXPECT_TRUE(pugi::xml_document().load_file(onDisk("C:\\x.xml").c_str()));
    }
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(Docs, NamedObjectsOfADocumentAndTheirDeletion) {
  writeFile("C:\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\chapter.fm");
  F_ObjHandleT cond = F_ApiGetNamedObject(doc, FO_CondFmt, "Internal");
  EXPECT_EQ(cond, F_ApiGetId(0, doc, FP_FirstCondFmtInDoc));
  EXPECT_EQ(F_ApiGetNamedObject(doc, FO_CondFmt, "internal"), 0u);  // names keep their case
  EXPECT_EQ(FA_errno, FE_NotFound);
  FA_errno = 0;
  F_ObjHandleT red = F_ApiNewNamedObject(doc, FO_Color, "Red");
  EXPECT_EQ(F_ApiNewNamedObject(doc, FO_Color, "Red"), red);
  EXPECT_EQ(F_ApiGetId(0, F_ApiGetNamedObject(doc, FO_Color, "Black"), FP_NextColorInDoc),
            red);  // next colour
  EXPECT_NE(F_ApiGetNamedObject(doc, FO_ElementDef, "Para"), 0u);
  EXPECT_NE(F_ApiGetNamedObject(doc, FO_MasterPage, "Right"), 0u);
  // A definition renamed is found by its new name only; a name taken or empty is refused.
  F_ObjHandleT paraDef = F_ApiGetNamedObject(doc, FO_ElementDef, "Para");
  F_ApiSetString(doc, paraDef, FP_Name, "Paragraph");
  EXPECT_EQ(F_ApiGetNamedObject(doc, FO_ElementDef, "Paragraph"), paraDef);
  EXPECT_EQ(F_ApiGetNamedObject(doc, FO_ElementDef, "Para"), 0u);
  for (const char *refused : {"Chapter", ""}) {
    SCOPED_TRACE(refused);
    FA_errno = 0;
    F_ApiSetString(doc, paraDef, FP_Name, refused);
    EXPECT_EQ(FA_errno, FE_BadName);
    EXPECT_EQ(F_ApiGetNamedObject(doc, FO_ElementDef, "Paragraph"), paraDef);
  }
  F_ApiSetString(doc, paraDef, FP_Name, "Para");
  FA_errno = 0;

  EXPECT_EQ(F_ApiDelete(doc, cond), 0);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstCondFmtInDoc), 0u);
  EXPECT_EQ(F_ApiGetNamedObject(doc, FO_CondFmt, "Internal"), 0u);
  F_ObjHandleT para =
      F_ApiGetId(0,
                 F_ApiGetId(0, F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement),
                            FP_FirstChildElement),
                 FP_NextSiblingElement);
  F_ObjHandleT emphText = F_ApiGetId(0, F_ApiGetId(0, para, FP_LastChildElement), FP_FirstChildElement);
  EXPECT_EQ(F_ApiDelete(doc, para), 0);
  EXPECT_FALSE(F_ApiObjectValid(doc, emphText));  // what hung from it went too
  EXPECT_EQ(F_ApiDelete(0, doc), FE_BadObjId);    // a document closes, it is not deleted
  EXPECT_EQ(F_ApiClose(doc, 0), FE_DocModified);
  EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), 0);
}

TEST_F(Docs, AttributesFollowTheirDefinitions) {
  writeFile("C:\\chapter.fm", fixture("chapter.fm"));
  F_ObjHandleT doc = open("C:\\chapter.fm");
  F_ObjHandleT chapter = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  auto listed = [&] {
    std::vector<std::string> out;
    F_AttributesT attrs = F_ApiGetAttributes(doc, chapter);
    for (UIntT i = 0; i < attrs.len; ++i) {
      std::string item = attrs.val[i].name;
      for (UIntT v = 0; v < attrs.val[i].values.len; ++v)
        item += std::string(v ? "," : "=") + attrs.val[i].values.val[v];
      out.push_back(item);
    }
    F_ApiDeallocateAttributes(&attrs);
    return out;
  };
  // Every defined attribute, in definition order, valued or not.
  EXPECT_EQ(listed(), (std::vector<std::string>{"Id=ch1", "Status"}));

  char status[] = "Status", extra[] = "Extra", idName[] = "Id", fin[] = "Final", x[] = "x", y[] = "y";
  StringT finalValue[] = {fin};
  StringT extraValues[] = {x, y};
  F_AttributeT set[] = {
      {status, {1, finalValue}, 0, 0}, {extra, {2, extraValues}, 0, 0}, {idName, {0, nullptr}, 0, 0}};
  F_AttributesT list{3, set};
  F_ApiSetAttributes(doc, chapter, &list);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Id", "Status=Final", "Extra=x,y"}));
  EXPECT_EQ(F_ApiClose(doc, 0), FE_DocModified);  // setting attributes is a change

  F_ObjHandleT def = F_ApiGetId(doc, chapter, FP_ElementDef);
  F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, def);
  ASSERT_EQ(defs.len, 2u);
  EXPECT_EQ(defs.val[0].required, True);
  EXPECT_EQ(defs.val[1].attrType, 2);
  EXPECT_STREQ(defs.val[1].choices.val[1], "Final");
  EXPECT_STREQ(defs.val[1].defValues.val[0], "Draft");
  defs.val[0].readOnly = 3;
  F_ApiSetAttributeDefs(doc, def, &defs);
  defs.val[0].attrType = 12;
  FA_errno = 0;
  F_ApiSetAttributeDefs(doc, def, &defs);
  EXPECT_EQ(FA_errno, FE_BadParameter);  // no such type: nothing changes
  F_ApiDeallocateAttributeDefs(&defs);
  defs = F_ApiGetAttributeDefs(doc, def);
  EXPECT_EQ(defs.val[0].readOnly, 3);
  EXPECT_EQ(defs.val[0].attrType, 7);
  F_ApiDeallocateAttributeDefs(&defs);
  F_AttributesT none = F_ApiGetAttributes(doc, def);  // not an element
  EXPECT_EQ(none.len, 0u);
  EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), 0);
}

// Code tells objects apart by the kind in a handle's top byte: a cross-reference
// must not read as a variable (object type FO_Var), nor any kind as another.
TEST_F(Docs, HandlesCarryTheirKind) {
  writeFile("C:\\kinds.fm",
            "<fm-document version=\"1\"><formats><format kind=\"variable\" name=\"Chapter\"/></formats>"
            "<cross-references><xref path=\"C:\\a.fm\"/></cross-references></fm-document>");
  F_ObjHandleT doc = open("C:\\kinds.fm");
  ASSERT_NE(doc, 0u);
  F_ObjHandleT xref = F_ApiGetId(0, doc, FP_FirstXRefInDoc);
  const struct {
    F_ObjHandleT handle;
    IntT kind;
  } cases[] = {{doc, FO_Doc},
               {F_ApiGetId(0, doc, FP_MainFlowInDoc), FO_Flow},
               {F_ApiGetId(0, doc, FP_FirstVarFmtInDoc), FO_VarFmt},
               {xref, FO_XRef},
               {0, FO_Session}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(FO_KindOf(c.handle), c.kind);
  }
  EXPECT_NE(FO_KindOf(xref), FO_Var);
  EXPECT_EQ(str(xref, FP_XRefFile), "C:\\a.fm");
  // No two kinds share a number.
  const IntT kinds[] = {FO_Session,
                        FO_Book,
                        FO_BookComponent,
                        FO_Doc,
                        FO_BodyPage,
                        FO_MasterPage,
                        FO_RefPage,
                        FO_HiddenPage,
                        FO_Rectangle,
                        FO_Line,
                        FO_TextFrame,
                        FO_Inset,
                        FO_AFrame,
                        FO_Footnote,
                        FO_XRef,
                        FO_XRefFmt,
                        FO_Var,
                        FO_VarFmt,
                        FO_Flow,
                        FO_Pgf,
                        FO_PgfFmt,
                        FO_CharFmt,
                        FO_CondFmt,
                        FO_Color,
                        FO_Tbl,
                        FO_TblFmt,
                        FO_Row,
                        FO_Cell,
                        FO_ElementDef,
                        FO_Element,
                        FO_DialogResource,
                        FO_DlgButton,
                        FO_DlgCheckBox,
                        FO_DlgRadioButton,
                        FO_DlgBox,
                        FO_DlgScrollList,
                        FO_DlgTextBox,
                        FO_DlgLabel,
                        FO_DlgTriBox,
                        FO_DlgTitledList,
                        FO_Menu,
                        FO_Command,
                        FO_MenuItemSeparator,
                        FO_HeldObject,
                        FO_MarkerType};
  std::set<IntT> distinct(std::begin(kinds), std::end(kinds));
  EXPECT_EQ(distinct.size(), std::size(kinds));
  EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), 0);
}

TEST_F(Docs, DefaultListsHoldEveryPropertyTheLibrarySets) {
  F_PropValsT open = F_ApiGetOpenDefaultParams();
  for (int num :
       {FS_OpenParam2,  FS_OpenParam3,  FS_MakeVisible, FS_OpenParam7,  FS_OpenParam14, FS_OpenParam15,
        FS_OpenParam17, FS_OpenParam18, FS_OpenParam19, FS_OpenParam20, FS_OpenParam22, FS_OpenParam23,
        FS_OpenParam24, FS_OpenParam25, FS_OpenParam28, FS_OpenParam29, FS_OpenParam30, FS_OpenParam35,
        FS_OpenParam36, FS_OpenParam40, FS_OpenParam41, FS_OpenParam42, FS_OpenParam43})
    EXPECT_GE(F_ApiGetPropIndex(&open, num), 0) << num;
  F_ApiDeallocatePropVals(&open);
  F_PropValsT save = F_ApiGetSaveDefaultParams();
  for (int num :
       {FS_FileType, FS_SaveParam2, FS_SaveParam3, FS_SaveParam4, FS_SaveMode, FS_SaveParam6, FS_SaveParam12,
        FS_FilterHint, FS_SaveParam17, FS_StructuredSaveApplication, FS_SaveParam19, FS_SaveParam21})
    EXPECT_GE(F_ApiGetPropIndex(&save, num), 0) << num;
  F_ApiDeallocatePropVals(&save);
}

}  // namespace
