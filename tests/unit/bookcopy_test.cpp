// Copying a book into another folder, and book-wide open, save and close.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hb_bookcopy.h"
#include "hb_dialogs.h"
#include "hb_strings.h"
#include "library_fixture.h"

namespace {

class BookCopy : public LibraryTest {
 protected:
  // The small book, a.fm holding cross-references into the book (c.fm, its
  // path in another case) and outside it, and the empty folder C:\Copy to copy
  // into.
  void SetUp() override {
    LibraryTest::SetUp();
    prepare();
  }
  void TearDown() override {
    closeEverything();
    LibraryTest::TearDown();
  }
  // Start a case afresh: nothing open, the book's files as written (no link
  // left among them), C:\Copy empty.
  void reset() {
    closeEverything();
    hb_BookCursorInit(1);
    for (std::string folder : {"C:\\Copy", "C:\\Books", "C:\\Real"})
      std::filesystem::remove_all(onDisk(folder));
    std::filesystem::remove_all(onDisk("C:\\" + std::string(255, 'q')));
    prepare();
  }
  void prepare() {
    writeBook();
    std::string a = fixtureFile("chapter.fm");
    a.insert(a.find("</fm-document>"),
             "<cross-references><xref path=\"c:\\books\\C.fm\" /><xref path=\"C:\\Other\\x.fm\" />"
             "<xref path=\"\" /></cross-references>");
    writeFile("C:\\Books\\a.fm", a);
    std::filesystem::create_directories(onDisk("C:\\Copy"));
  }
  // Every file below a host folder, by its path there, with its bytes.
  static std::map<std::string, std::string> filesBelow(const std::filesystem::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
      }
    return files;
  }
  std::vector<std::string> componentPaths(F_ObjHandleT book) {
    std::vector<std::string> out;
    for (F_ObjHandleT c : bookDocs(book)) out.push_back(pathOf(c));
    return out;
  }
  std::vector<std::string> xrefFiles(F_ObjHandleT doc) {
    std::vector<std::string> out;
    for (F_ObjHandleT x = F_ApiGetId(0, doc, FP_FirstXRefInDoc); x; x = F_ApiGetId(doc, x, FP_NextXRefInDoc))
      out.push_back(takeString(F_ApiGetString(doc, x, FP_XRefFile)));
    return out;
  }
  // Type text at the start of the document's first paragraph (an unsaved change).
  void edit(F_ObjHandleT doc, const char *text) {
    F_TextLocT loc{F_ApiGetId(0, doc, FP_FirstPgfInDoc), 0};
    F_ApiAddText(doc, &loc, text);
  }

  F_ObjHandleT findOpen(const char *path) { return hb_FindOpenDocByPath(path); }
#ifndef _WIN32
  // Move C:\Books\NAME to C:\Real and leave a link to it in its place.
  // Move the book's file `name` to `folder` (a folder of C:, "Real" or below)
  // and leave a link to it in its place.
  void leaveALinkToReal(const std::string &name, const std::string &folder = "Real") {
    std::filesystem::create_directories(onDisk("C:\\" + folder));
    std::filesystem::rename(onDisk("C:\\Books\\" + name), onDisk("C:\\" + folder + "\\" + name));
    std::string up = "../" + folder + "/" + name;
    std::replace(up.begin(), up.end(), '\\', '/');
    std::filesystem::create_symlink(up, onDisk("C:\\Books\\" + name));
  }
#endif
};

TEST_F(BookCopy, CopiesOpenClosedEditedAndNoneComponents) {
  // a.fm closed, b.fm open with an edit, c.fm marked "<none>" and open in the user's
  // window: with an unsaved edit it stays open, unchanged it is closed.
  for (bool noneEdited : {true, false}) {
    SCOPED_TRACE(noneEdited ? "<none> edited" : "<none> unchanged");
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    F_ApiSetString(0, bookDocs(book)[2], FP_ComponentCopyMark, "<NONE>");
    F_ObjHandleT b = openFile("C:\\Books\\b.fm");
    edit(b, "b-edited");
    F_ObjHandleT c = openFile("C:\\Books\\c.fm");
    if (noneEdited) edit(c, "c-edited");

    hb_gError = hb_ERR_COPY_SAVE;  // an earlier copy's failure
    hb_gAbort = 1;
    StringT fail = nullptr;
    F_ObjHandleT copy = hb_CopyBook(book, "C:\\Copy", &fail, 0, 0);
    ASSERT_NE(copy, 0u) << hb_gError << " " << (fail ? fail : "");
    EXPECT_EQ(hb_gError, 0);
    EXPECT_EQ(hb_gAbort, 0);
    hb_StrFree(&fail);
    EXPECT_EQ(pathOf(copy), "C:\\Copy\\manual.book");
    EXPECT_EQ(componentPaths(copy),
              (std::vector<std::string>{"C:\\Copy\\a.fm", "C:\\Copy\\b.fm", "C:\\Books\\c.fm"}));
    EXPECT_TRUE(hb_StrIEqual(takeString(F_ApiGetString(0, bookDocs(copy)[2], FP_ComponentCopyMark)).c_str(),
                             "<none>"));
    // The source book is left as it was on disk and closed.
    EXPECT_EQ(hb_FindOpenBookByPath("C:\\Books\\manual.book"), 0u);

    // The open documents took the copies' names; the edit is in the copy.
    F_ObjHandleT a = findOpen("C:\\Copy\\a.fm");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(xrefFiles(a), (std::vector<std::string>{"C:\\Copy\\c.fm", "C:\\Other\\x.fm", ""}));
    EXPECT_EQ(findOpen("C:\\Copy\\b.fm"), b);
    EXPECT_NE(readFile("C:\\Copy\\b.fm").find("b-edited"), std::string::npos);
    EXPECT_EQ(readFile("C:\\Books\\b.fm").find("b-edited"), std::string::npos);
    EXPECT_TRUE(readFile("C:\\Copy\\c.fm").empty());

    // The "<none>" document: an unsaved edit keeps it open with the edit.
    F_ObjHandleT stillOpen = findOpen("C:\\Books\\c.fm");
    if (noneEdited) {
      ASSERT_EQ(stillOpen, c);
      EXPECT_EQ(F_ApiClose(c, 0), FE_DocModified);  // the edit is still there, unsaved
    } else {
      EXPECT_EQ(stillOpen, 0u);
    }

    // The copy holds its new component paths unsaved, so it does not close without saying so.
    EXPECT_EQ(F_ApiClose(copy, 0), FE_DocModified);
    // The copy on disk opens.
    F_ApiClose(copy, FF_CLOSE_MODIFIED);
    F_ObjHandleT reopened = openFile("C:\\Copy\\manual.book");
    EXPECT_NE(reopened, 0u);
    reset();
  }
}

TEST_F(BookCopy, CopiesTheSampleBook) {
  for (const char *name : {"sample.book", "toc.fm", "intro.fm", "install.fm", "configure.fm", "tables.fm"}) {
    std::ifstream in(std::string(HB_EXAMPLES_DIR) + "/root/C/Books/Sample/" + name, std::ios::binary);
    writeFile(std::string("C:\\Books\\Sample\\") + name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  F_ObjHandleT book = openFile("C:\\Books\\Sample\\sample.book");
  ASSERT_NE(book, 0u);
  F_ApiSetString(0, bookDocs(book)[4], FP_ComponentCopyMark, "<none>");  // tables.fm
  F_ObjHandleT intro = openFile("C:\\Books\\Sample\\intro.fm");
  edit(intro, "intro-edited");
  openFile("C:\\Books\\Sample\\configure.fm");
  F_ObjHandleT tables = openFile("C:\\Books\\Sample\\tables.fm");
  edit(tables, "tables-edited");

  F_ObjHandleT copy = hb_CopyBook(book, "C:\\Copy", nullptr, 1, 0);
  ASSERT_NE(copy, 0u) << hb_gError;
  EXPECT_EQ(componentPaths(copy),
            (std::vector<std::string>{"C:\\Copy\\toc.fm", "C:\\Copy\\intro.fm", "C:\\Copy\\install.fm",
                                      "C:\\Copy\\configure.fm"}));
  for (const char *name : {"toc.fm", "intro.fm", "install.fm", "configure.fm"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(findOpen((std::string("C:\\Copy\\") + name).c_str()), 0u);
    EXPECT_FALSE(readFile(std::string("C:\\Copy\\") + name).empty());
  }
  EXPECT_EQ(findOpen("C:\\Copy\\intro.fm"), intro);
  EXPECT_NE(readFile("C:\\Copy\\intro.fm").find("intro-edited"), std::string::npos);
  // The left-out document keeps the user's unsaved edit in its open window.
  EXPECT_EQ(findOpen("C:\\Books\\Sample\\tables.fm"), tables);
  EXPECT_EQ(F_ApiClose(tables, 0), FE_DocModified);
}

// The second pass names each document on the status dialog's third line, a
// "<none>" one too; the other lines keep their text.
TEST_F(BookCopy, TheStatusDialogNamesEachDocument) {
  skipLeakCheck();  // the toolkit's state and the status lines live for the session
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ApiSetString(0, bookDocs(book)[2], FP_ComponentCopyMark, "<none>");
  openFile("C:\\Books\\c.fm");
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  ASSERT_EQ(hb_StatusDialogOpen(HB_DLG_STATUS, "Copying", 0, ""), FE_Success);
  hb_StatusDialogSetLines("Copying the book", "", "", "Press Esc to cancel");
  fdk::host::transcript().clear();
  ASSERT_NE(hb_CopyBook(book, "C:\\Copy", nullptr, 0, 0), 0u) << hb_gError;
  EXPECT_EQ(transcript("dialog-label"), (std::vector<std::string>{
                                            "hb_Dialog_Status item 3 \"  Processing...  a.fm\"",
                                            "hb_Dialog_Status item 3 \"  Processing...  b.fm\"",
                                            "hb_Dialog_Status item 3 \"  Processing...  c.fm\"",
                                        }));
  hb_StatusDialogClose();
}

// The target folder as a caller may spell it: in another case than on disk
// (the saved book takes the drive letter as the disk has it), or through "..",
// which the saved book's path then no longer shows. The components keep the
// spelling.
TEST_F(BookCopy, TargetFolderSpellings) {
  struct {
    const char *folder;
    const char *book;
    const char *first;
  } cases[] = {
      {"c:\\copy", "C:\\copy\\manual.book", "c:\\copy\\a.fm"},
      {"C:\\Books\\..\\Copy", "C:\\Copy\\manual.book", "C:\\Books\\..\\Copy\\a.fm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder);
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    F_ObjHandleT copy = hb_CopyBook(book, c.folder, nullptr, 0, 0);
    ASSERT_NE(copy, 0u) << hb_gError;
    EXPECT_EQ(pathOf(copy), c.book);
    EXPECT_EQ(componentPaths(copy)[0], c.first);
    EXPECT_FALSE(readFile("C:\\Copy\\a.fm").empty());
    reset();
  }
}

TEST_F(BookCopy, RetargetAllAndDropNone) {
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ApiSetString(0, bookDocs(book)[2], FP_ComponentCopyMark, "<none>");
  openFile("C:\\Books\\c.fm");
  F_ObjHandleT copy = hb_CopyBook(book, "C:\\Copy\\", nullptr, 1, 1);
  ASSERT_NE(copy, 0u) << hb_gError;
  EXPECT_EQ(componentPaths(copy), (std::vector<std::string>{"C:\\Copy\\a.fm", "C:\\Copy\\b.fm"}));
  // A "<none>" target points to the target folder; with retargetAll so does one outside the book.
  EXPECT_EQ(xrefFiles(findOpen("C:\\Copy\\a.fm")),
            (std::vector<std::string>{"C:\\Copy\\c.fm", "C:\\Copy\\x.fm", ""}));
}

// Each failure stops the copy with its code and the path it names. A missing
// target folder and a cancel confirmed at the first component stop it before
// anything is opened or written.
TEST_F(BookCopy, Failures) {
  enum Arrange {
    kNothing,
    kNoBook,
    kNoneClosed,
    kChapterMissing,
    kFolderAtBook,
    kFolderAtChapter,
    kEsc,
    kEscInSecondPass,
    kBookSavedOverItself,
    kBookCannotBeReopened,
    kSecondSaveFails,
    kSameFileName,
    kNestedBookOfTheBooksName,
    kIntoAComponentsFolder,
    kIntoTheBooksFolderSpelledOtherwise,
    kIntoAComponentsFolderSpelledOtherwise,
    kChapterIsALinkIntoTheTarget,
    kBookIsALinkIntoTheTarget,
    kTargetHoldsALinkToAChapter,
    kTargetHoldsAHardLinkToAChapter,
    kBookListsItselfByAHardLink,
    kChapterListedTwiceByAHardLink,
    kChapterIsALinkIntoALongTarget
  };
  // A folder whose path is longer than 511 bytes.
  const std::string longFolder = std::string(255, 'q') + "\\" + std::string(255, 'q');
  const std::string longTarget = "C:\\" + longFolder;
  struct {
    const char *name;
    Arrange arrange;
    const char *folder;
    IntT error;
    std::string failPath;
  } cases[] = {
      {"no book", kNoBook, "C:\\Copy", hb_ERR_NO_DOC, ""},
      {"folder missing", kNothing, "C:\\Nowhere", hb_ERR_FOLDER_UNLISTABLE, ""},
      {"<none> document not open", kNoneClosed, "C:\\Copy", hb_ERR_INDEX_PAST_END, "C:\\Books\\c.fm"},
      {"chapter cannot be opened", kChapterMissing, "C:\\Copy", hb_ERR_COPY_OPEN, "C:\\Books\\b.fm"},
      {"book cannot be saved there", kFolderAtBook, "C:\\Copy", hb_ERR_COPY_BOOK, "C:\\Copy\\manual.book"},
      {"chapter cannot be saved there", kFolderAtChapter, "C:\\Copy", hb_ERR_COPY_SAVE, "a.fm"},
      {"cancelled at once", kEsc, "C:\\Copy", hb_ERR_CANCELLED, ""},
      {"cancelled at the second pass", kEscInSecondPass, "C:\\Copy", hb_ERR_CANCELLED, ""},
      {"into the book's own folder", kBookSavedOverItself, "c:\\books", hb_ERR_COPY_SAVE,
       "C:\\Books\\manual.book"},
      {"source book cannot be opened again", kBookCannotBeReopened, "C:\\Copy", hb_ERR_COPY_BOOK,
       "C:\\Books\\manual.book"},
      {"chapter's copy cannot be saved again", kSecondSaveFails, "C:\\Copy", hb_ERR_COPY_SAVE,
       "C:\\Copy\\a.fm"},
      {"two components of one file name", kSameFileName, "C:\\Copy", hb_ERR_COPY_SAVE,
       "C:\\Books\\Sub\\A.fm"},
      {"a nested book of the book's file name", kNestedBookOfTheBooksName, "C:\\Copy", hb_ERR_COPY_SAVE,
       "C:\\Books\\Sub\\manual.book"},
      {"into a component's own folder", kIntoAComponentsFolder, "C:\\Books\\Part", hb_ERR_COPY_SAVE,
       "C:\\Books\\Part\\a.fm"},
      // The book's or a component's folder by another spelling: the same folder.
      {"into C:\\Books\\..\\Books", kIntoTheBooksFolderSpelledOtherwise, "C:\\Books\\..\\Books",
       hb_ERR_COPY_SAVE, "C:\\Books\\manual.book"},
      {"into C:/Books//.", kIntoTheBooksFolderSpelledOtherwise, "C:/Books//.", hb_ERR_COPY_SAVE,
       "C:\\Books\\manual.book"},
      {"into C:\\Copy\\..\\Books", kIntoTheBooksFolderSpelledOtherwise, "C:\\Copy\\..\\Books",
       hb_ERR_COPY_SAVE, "C:\\Books\\manual.book"},
#ifndef _WIN32
      {"into a folder link to C:\\Books", kIntoTheBooksFolderSpelledOtherwise, "C:\\BooksLink",
       hb_ERR_COPY_SAVE, "C:\\Books\\manual.book"},
      {"into a folder link to a component's folder", kIntoAComponentsFolderSpelledOtherwise, "C:\\PartLink",
       hb_ERR_COPY_SAVE, "C:\\Books\\Part\\a.fm"},
#endif
      {"into C:\\Books\\..\\Books\\Part", kIntoAComponentsFolderSpelledOtherwise,
       "C:\\Books\\..\\Books\\Part", hb_ERR_COPY_SAVE, "C:\\Books\\Part\\a.fm"},
#ifndef _WIN32
      // One file under two names: a copy would be written into the user's own
      // file, or one file would be copied twice.
      {"a.fm a link to C:\\Real\\a.fm, into C:\\Real", kChapterIsALinkIntoTheTarget, "C:\\Real",
       hb_ERR_COPY_SAVE, "C:\\Real\\a.fm"},
      {"the book a link to C:\\Real\\manual.book, into C:\\Real", kBookIsALinkIntoTheTarget, "C:\\Real",
       hb_ERR_COPY_SAVE, "C:\\Real\\manual.book"},
      {"C:\\Copy\\b.fm a link to the user's b.fm", kTargetHoldsALinkToAChapter, "C:\\Copy", hb_ERR_COPY_SAVE,
       "C:\\Copy\\b.fm"},
      {"C:\\Copy\\a.fm a hard link of the user's a.fm", kTargetHoldsAHardLinkToAChapter, "C:\\Copy",
       hb_ERR_COPY_SAVE, "C:\\Copy\\a.fm"},
      {"the book lists itself by a hard link", kBookListsItselfByAHardLink, "C:\\Copy", hb_ERR_COPY_SAVE,
       "C:\\Books\\self.book"},
      {"a.fm listed again as its hard link h.fm", kChapterListedTwiceByAHardLink, "C:\\Copy",
       hb_ERR_COPY_SAVE, "C:\\Books\\h.fm"},
      {"a.fm a link into a folder of a long path, into that folder", kChapterIsALinkIntoALongTarget,
       longTarget.c_str(), hb_ERR_COPY_SAVE, longTarget + "\\a.fm"},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
#ifndef _WIN32
    if (c.arrange == kBookIsALinkIntoTheTarget) leaveALinkToReal("manual.book");
#endif
    F_ObjHandleT book = c.arrange == kNoBook ? 0 : openFile("C:\\Books\\manual.book");
    if (c.arrange == kNoneClosed) F_ApiSetString(0, bookDocs(book)[2], FP_ComponentCopyMark, "<none>");
    if (c.arrange == kChapterMissing) std::filesystem::remove(onDisk("C:\\Books\\b.fm"));
    if (c.arrange == kFolderAtBook) std::filesystem::create_directories(onDisk("C:\\Copy\\manual.book"));
    if (c.arrange == kFolderAtChapter) std::filesystem::create_directories(onDisk("C:\\Copy\\a.fm"));
    if (c.arrange == kSameFileName) {
      writeFile("C:\\Books\\Sub\\A.fm", fixtureFile("chapter.fm"));
      F_ApiSetString(0, bookDocs(book)[2], FP_Name, "C:\\Books\\Sub\\A.fm");
    }
    if (c.arrange == kNestedBookOfTheBooksName) {
      writeFile("C:\\Books\\Sub\\manual.book", "<fm-book version=\"1\"/>");
      F_ApiSetString(0, bookDocs(book)[2], FP_Name, "C:\\Books\\Sub\\manual.book");
    }
#ifndef _WIN32
    std::filesystem::remove(root() / "C" / "BooksLink");
    std::filesystem::remove(root() / "C" / "PartLink");
    std::filesystem::create_directory_symlink("Books", root() / "C" / "BooksLink");
    std::filesystem::create_directory_symlink("Books/Part", root() / "C" / "PartLink");
#endif
    if (c.arrange == kIntoAComponentsFolder || c.arrange == kIntoAComponentsFolderSpelledOtherwise) {
      // a.fm, with its cross-references, in the folder
      writeFile("C:\\Books\\Part\\a.fm", readFile("C:\\Books\\a.fm"));
      F_ApiSetString(0, bookDocs(book)[0], FP_Name, "C:\\Books\\Part\\a.fm");
    }
    if (c.arrange == kBookSavedOverItself)  // nothing to copy into the book's own folder but the book
      for (F_ObjHandleT component : bookDocs(book))
        F_ApiSetString(0, component, FP_ComponentCopyMark, "<none>");
#ifndef _WIN32
    if (c.arrange == kChapterIsALinkIntoTheTarget) leaveALinkToReal("a.fm");
    if (c.arrange == kTargetHoldsALinkToAChapter)
      std::filesystem::create_symlink("../Books/b.fm", onDisk("C:\\Copy\\b.fm"));
    if (c.arrange == kTargetHoldsAHardLinkToAChapter)
      std::filesystem::create_hard_link(onDisk("C:\\Books\\a.fm"), onDisk("C:\\Copy\\a.fm"));
    if (c.arrange == kBookListsItselfByAHardLink) {
      std::filesystem::create_hard_link(onDisk("C:\\Books\\manual.book"), onDisk("C:\\Books\\self.book"));
      F_ApiSetString(0, bookDocs(book)[2], FP_Name, "C:\\Books\\self.book");
    }
    if (c.arrange == kChapterIsALinkIntoALongTarget) leaveALinkToReal("a.fm", longFolder);
    if (c.arrange == kChapterListedTwiceByAHardLink) {
      std::filesystem::create_hard_link(onDisk("C:\\Books\\a.fm"), onDisk("C:\\Books\\h.fm"));
      F_ApiSetString(0, bookDocs(book)[2], FP_Name, "C:\\Books\\h.fm");
    }
#endif
    if (c.arrange == kBookCannotBeReopened) fdk::host::failNextOpen("C:\\Books\\manual.book", FE_SystemError);
    if (c.arrange == kSecondSaveFails)
      fdk::host::failSaves(ENOSPC, 2);  // the book and a.fm's first save write
    const std::string original = readFile("C:\\Books\\Part\\a.fm");
    const auto before = filesBelow(root() / "C");
    if (c.arrange == kEsc || c.arrange == kEscInSecondPass) {
      // The first pass polls once for each of the three components.
      fdk::host::pressEscAtPoll(c.arrange == kEsc ? 1 : 4);
      fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // stop the copy
    }
    StringT fail = nullptr;
    EXPECT_EQ(hb_CopyBook(book, c.folder, &fail, 0, 0), 0u);
    fdk::host::failSaves(0);
    EXPECT_EQ(hb_gError, c.error);
    EXPECT_EQ(hb_gAbort, 1);
    EXPECT_EQ(std::string(fail ? fail : ""), c.failPath);
    hb_StrFree(&fail);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    if (c.arrange == kFolderAtChapter) {
      // The user's own document is left as it was: its cross-references still
      // point where they did, and nothing is unsaved in it.
      F_ObjHandleT a = findOpen("C:\\Books\\a.fm");
      ASSERT_NE(a, 0u);
      EXPECT_EQ(xrefFiles(a), (std::vector<std::string>{"c:\\books\\C.fm", "C:\\Other\\x.fm", ""}));
      EXPECT_EQ(F_ApiClose(a, 0), FE_Success);  // nothing unsaved in it
    }
    if (c.arrange == kSecondSaveFails) {
      // The copy stays open under its new name with its cross-references
      // retargeted; the file holds what the first save wrote.
      F_ObjHandleT a = findOpen("C:\\Copy\\a.fm");
      ASSERT_NE(a, 0u);
      EXPECT_EQ(xrefFiles(a), (std::vector<std::string>{"C:\\Copy\\c.fm", "C:\\Other\\x.fm", ""}));
      EXPECT_NE(readFile("C:\\Copy\\a.fm").find("c:\\books\\C.fm"), std::string::npos);
    }
    if (c.arrange == kEscInSecondPass) {  // the book was copied, no chapter yet
      EXPECT_TRUE(std::filesystem::exists(onDisk("C:\\Copy\\manual.book")));
      EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Copy\\a.fm")));
    }
    if (c.error == hb_ERR_FOLDER_UNLISTABLE || c.arrange == kEsc || c.arrange >= kSameFileName) {
      EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);  // nothing opened
      EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Copy\\manual.book")));
      EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Books\\Part\\manual.book")));
      EXPECT_EQ(readFile("C:\\Books\\Part\\a.fm"), original);
      EXPECT_EQ(filesBelow(root() / "C"), before);  // no file changed or appeared, through a link either
    }
    reset();
  }
}

TEST_F(BookCopy, OpenSaveAndCloseBookwide) {
  F_ObjHandleT book = hb_OpenBookComponents(0, "C:\\Books\\manual.book");
  ASSERT_NE(book, 0u);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  EXPECT_TRUE(hb_AllBookComponentsOpen(book));

  F_ObjHandleT b = findOpen("C:\\Books\\b.fm");
  edit(b, "saved");
  EXPECT_EQ(hb_SaveBookAndComponents(book, 1), book);
  EXPECT_NE(readFile("C:\\Books\\b.fm").find("saved"), std::string::npos);
  F_ApiClose(b, 0);
  EXPECT_EQ(hb_SaveBookAndComponents(book, 1), 0u);  // b.fm is closed
  EXPECT_EQ(hb_SaveBookAndComponents(book, 0), book);

  F_ObjHandleT a = findOpen("C:\\Books\\a.fm");
  edit(a, "dropped");
  EXPECT_EQ(hb_SaveAndCloseBookDocs(book, 0, 0), 1);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
  EXPECT_EQ(readFile("C:\\Books\\a.fm").find("dropped"), std::string::npos);
  EXPECT_EQ(hb_SaveAndCloseBookDocs(book, 0, 1), 0);  // none open
  EXPECT_EQ(hb_SaveAndCloseBookDocs(book, 1, 1), 1);
  EXPECT_EQ(hb_FindOpenBookByPath("C:\\Books\\manual.book"), 0u);
}

TEST_F(BookCopy, CloseTaggedDocs) {
  struct {
    const char *name;
    IntT hiddenOnly;
    const char *tag;
    const char *rootTag;
    std::vector<std::string> left;
  } cases[] = {
      {"tag, any root", 0, "chapter-1", "", {"C:\\Books\\c.fm"}},
      {"tag and root", 0, "chapter-1", "Chapter", {"C:\\Books\\c.fm"}},
      {"root differs", 0, "chapter-1", "Book", {"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"}},
      {"hidden only", 1, "chapter-1", "", {"C:\\Books\\a.fm", "C:\\Books\\c.fm"}},
      {"tag case differs", 0, "Chapter-1", "", {"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"}},
      {"no tag", 0, "", "", {"C:\\Books\\a.fm", "C:\\Books\\b.fm"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    F_ObjHandleT a = openFile("C:\\Books\\a.fm");
    openFile("C:\\Books\\b.fm", false);
    F_ObjHandleT third = openFile("C:\\Books\\c.fm");
    edit(a, "unsaved");  // an unsaved change does not keep a document open
    F_ApiDelete(third, F_ApiGetNamedObject(third, FO_VarFmt, "HarbrookTag"));
    std::vector<std::string> left;
    IntT closed = hb_CloseTaggedDocs(c.hiddenOnly, c.tag, c.rootTag);
    for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc))
      left.push_back(pathOf(d));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(closed, IntT(3 - c.left.size()));
    reset();
  }
}

}  // namespace
