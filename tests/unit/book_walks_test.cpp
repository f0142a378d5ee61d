// Every walk over a book's components, run over a book that lists one file
// twice: C:\Books\Sample\dup.book = {intro.fm, tables.fm, intro.fm}. Each walk
// ends and does intro.fm's work once, as often as tables.fm's.
// Then the walks and the routines that open a book's documents, over books
// that name one file under two names (a hard link, a folder link, a file link).
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "alias_helpers.h"
#include "bk_cmdmanual.h"
#include "bk_commands.h"
#include "bk_main.h"
#include "bk_processrun.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_bookcopy.h"
#include "hb_cleanup.h"
#include "hb_passes.h"
#include "library_fixture.h"
#include "process_book_fixture.h"

namespace {

// A book of the files `paths` (relative to the book's folder), in that order.
std::string bookOf(const std::vector<std::string> &paths) {
  std::string text = "<fm-book version=\"1\" root=\"Manual\">";
  for (const std::string &path : paths) text += "<component type=\"file\" path=\"" + path + "\"/>";
  return text + "</fm-book>";
}

// The book an order names, one letter a component: "2" the second name, any
// other letter that letter's .fm file.
std::string bookInOrder(const char *order, const std::string &second) {
  std::vector<std::string> paths;
  for (const char *at = order; *at; ++at) paths.push_back(*at == '2' ? second : std::string(1, *at) + ".fm");
  return bookOf(paths);
}

class BookWalks : public LibraryTest {
 protected:
  F_ObjHandleT book = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");  // the status dialogs
    // intro.fm holds one imported graphic, tables.fm two (and a paragraph
    // format, which a document needs to be closed by the library).
    std::string intro = fixtureFile("chapter.fm"), tables = fixtureFile("tables.fm");
    tables.insert(tables.find("<formats>") + 9, "<format kind=\"paragraph\" name=\"Body\"/>");
    intro.insert(intro.rfind("</fm-document>"), "<graphics><inset path=\"C:\\Art\\intro.tif\"/></graphics>");
    tables.insert(tables.rfind("</fm-document>"),
                  "<graphics><inset path=\"C:\\Art\\t1.tif\"/><inset path=\"C:\\Art\\t2.tif\"/></graphics>");
    writeFile("C:\\Books\\Sample\\intro.fm", intro);
    writeFile("C:\\Books\\Sample\\tables.fm", tables);
    writeFile("C:\\Books\\Sample\\dup.book",
              "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"intro.fm\"/>"
              "<component type=\"file\" path=\"tables.fm\"/><component type=\"file\" path=\"intro.fm\"/>"
              "</fm-book>");
  }
  // Open both chapters and the book, the book window in front, each component
  // selected as `selected` says.
  void openAll(std::vector<bool> selected = {true, true, true}) {
    openFile("C:\\Books\\Sample\\intro.fm", false);
    openFile("C:\\Books\\Sample\\tables.fm", false);
    book = openFile("C:\\Books\\Sample\\dup.book");
    size_t i = 0;
    for (F_ObjHandleT c : bookDocs(book)) F_ApiSetInt(book, c, FP_ComponentIsSelected, selected.at(i++));
    F_ApiSetId(0, 0, FP_ActiveBook, book);
    fdk::host::transcript().clear();
  }
  F_ObjHandleT doc(const char *name) {
    return hb_FindOpenDocOrBook((std::string("C:\\Books\\Sample\\") + name).c_str(), 0, 0);
  }
  // How often the transcript's lines of the categories name intro.fm and
  // tables.fm.
  std::pair<int, int> named(std::vector<std::string> categories) {
    std::pair<int, int> n{0, 0};
    for (const std::string &category : categories)
      for (const std::string &line : transcript(category)) {
        for (size_t at = line.find("intro."); at != std::string::npos; at = line.find("intro.", at + 1))
          ++n.first;
        for (size_t at = line.find("tables."); at != std::string::npos; at = line.find("tables.", at + 1))
          ++n.second;
      }
    return n;
  }
  // How often a walk from document to document hands out intro.fm and
  // tables.fm; one that goes on past ten steps fails.
  std::pair<int, int> walked(F_ObjHandleT first, const std::function<F_ObjHandleT(F_ObjHandleT)> &next) {
    std::pair<int, int> n{0, 0};
    int steps = 0;
    for (F_ObjHandleT d = first; d; d = next(d)) {
      if (++steps > 10) {
        ADD_FAILURE() << "the walk does not end";
        break;
      }
      n.first += d == doc("intro.fm");
      n.second += d == doc("tables.fm");
    }
    return n;
  }
};

TEST_F(BookWalks, EveryWalkEndsAndDoesAFileListedTwiceOnce) {
  struct Row {
    const char *walk;
    std::vector<bool> selected;
    std::function<std::pair<int, int>()> run;  // how often intro.fm and tables.fm were done
  };
  const std::vector<bool> all = {true, true, true};
  Row rows[] = {
      {"hb_FirstComponentDoc and hb_NextComponentDoc", all,
       [&] {
         return walked(hb_FirstComponentDoc(book, 0, 1),
                       [&](F_ObjHandleT d) { return hb_NextComponentDoc(book, d, 0, 0, 1); });
       }},
      {"hb_NextSelectedComponentDoc, every component selected", all,
       [&] {
         return walked(hb_NextSelectedComponentDoc(book, 0, 0),
                       [&](F_ObjHandleT d) { return hb_NextSelectedComponentDoc(book, d, 0); });
       }},
      {"hb_NextSelectedComponentDoc, intro.fm selected at its repeat only",
       {false, true, true},
       [&] {
         return walked(hb_NextSelectedComponentDoc(book, 0, 0),
                       [&](F_ObjHandleT d) { return hb_NextSelectedComponentDoc(book, d, 0); });
       }},
      {"Collapse Whole Tree from the book window", all,
       [&] {
         fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE);
         return named({"dialog-label"});
       }},
      {"Expose Two Sublevels from the book window", all,
       [&] {
         fdk::host::runCommand(BK_CMD_EXPOSE_TWO_SUBLEVELS);
         return named({"dialog-label"});
       }},
      {"hb_CountWordsInBook", all,
       [&] {
         hb_CountWordsInBook(book, 0, 0);
         return named({"dialog-label"});
       }},
      {"hb_BookElementPass", all,
       [&] {
         hb_BookElementPass(book, 0);
         return named({"dialog-label"});
       }},
      {"hb_ForEachBookComponent", all,
       [&] {
         // One graphic of intro.fm and two of tables.fm counted per visit.
         IntT total = hb_ForEachBookComponent(book, hb_CLEANUP_TIF_TO_PNG, 0, 0, 0);
         return std::pair<int, int>{total - 2, 1};
       }},
      {"Fix Table Titles over the book", all,
       [&] {
         F_ApiSetId(0, 0, FP_ActiveDoc, 0);
         fdk::host::answerAlert(fdk::host::AlertButton::Yes);
         FixTableTitles(0);
         return named({"dialog-label"});
       }},
      {"Process Book's run", all,
       [&] {
         ProcessBookParmsT &p = freshProcessBookRecord();
         p.saveFiles = 1;
         p.refreshElemDefs = 1;
         RunProcessBook(book, 0);
         return named({"import-element-definitions", "save"});
       }},
      {"Fix First Command Pages over the book", all,
       [&] {
         FixFirstCommandPages(1);
         return named({"alert"});
       }},
      {"Save As XML of the book", all,
       [&] {
         SaveBookAsXml(book, 0, 0);
         return named({"save"});
       }},
      {"hb_SaveBookAndComponents", all,
       [&] {
         hb_SaveBookAndComponents(book, 1);
         return named({"save"});
       }},
      {"hb_SaveAndCloseBookDocs", all,
       [&] {
         hb_SaveAndCloseBookDocs(book, 0, 1);
         return named({"save", "close"});
       }},
      {"hb_OpenBookComponents", all,
       [&] {
         F_ApiClose(doc("intro.fm"), FF_CLOSE_MODIFIED);
         F_ApiClose(doc("tables.fm"), FF_CLOSE_MODIFIED);
         fdk::host::transcript().clear();
         hb_OpenBookComponents(book, nullptr);
         return named({"open"});
       }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.walk);
    openAll(row.selected);
    auto [intro, tables] = row.run();
    EXPECT_GT(tables, 0);
    EXPECT_EQ(intro, tables);
    closeEverything();
  }
}

}  // namespace

namespace {

// C:\X\b.book = {d.fm, the same file under a second name, n.fm}, the second
// name first, or the second name alone in place of d.fm; the user has d.fm
// open with unsaved typing, n.fm is closed. Every routine that opens the
// book's documents leaves the user's document open, on screen, with its typing
// and unsaved, and does each file once: the user's at d.fm, n.fm once.
TEST_F(BookWalks, AFileUnderTwoNamesIsTheUsersDocumentDoneOnce) {
  // How often lines of the categories name each file.
  auto linesNaming = [&](std::vector<std::string> categories) {
    std::pair<int, int> n{0, 0};
    for (const std::string &category : categories)
      for (const std::string &line : transcript(category)) {
        n.first += line.find("d.fm") != std::string::npos;
        n.second += line.find("n.fm") != std::string::npos;
      }
    return n;
  };
  struct Row {
    const char *routine;
    std::function<std::pair<int, int>(F_ObjHandleT)> run;  // how often d.fm and n.fm were done
  } rows[] = {
      {"Process Book's run",
       [&](F_ObjHandleT b) {
         ProcessBookParmsT &p = freshProcessBookRecord();
         p.openClosedFiles = p.closeOpenedFiles = 1;
         p.doBookUpdate = 1;
         p.updateNumbering = 1;
         p.refreshElemDefs = 1;
         RunProcessBook(b, 0);
         return linesNaming({"import-element-definitions"});
       }},
      {"Fix Table Titles over the book",
       [&](F_ObjHandleT) {
         F_ApiSetId(0, 0, FP_ActiveDoc, 0);
         fdk::host::answerAlert(fdk::host::AlertButton::Yes);
         FixTableTitles(0);
         return linesNaming({"dialog-label"});
       }},
      {"hb_CountWordsInBook opening closed files",
       [&](F_ObjHandleT b) {
         hb_CountWordsInBook(b, 1, 0);
         return linesNaming({"dialog-label"});
       }},
      {"hb_BookElementPass over the open documents",
       [&](F_ObjHandleT b) {
         hb_BookElementPass(b, 0);
         auto done = linesNaming({"dialog-label"});
         return std::pair<int, int>{done.first, done.second + 1};  // n.fm is closed: passed over
       }},
      {"hb_FirstComponentDoc and hb_NextComponentDoc opening",
       [&](F_ObjHandleT b) {
         std::pair<int, int> n{0, 0};
         int steps = 0;
         for (F_ObjHandleT d = hb_FirstComponentDoc(b, 1, 0); d && ++steps < 10;
              d = hb_NextComponentDoc(b, d, 1, 0, 0)) {
           n.first += d == hb_FindOpenDocByPath("C:\\X\\d.fm");
           n.second += d == hb_FindOpenDocByPath("C:\\X\\n.fm");
         }
         return n;
       }},
      {"hb_OpenBookComponents",
       [&](F_ObjHandleT b) {
         hb_OpenBookComponents(b, nullptr);
         auto opened = linesNaming({"open"});
         return std::pair<int, int>{opened.first + 1, opened.second};  // d.fm was open already
       }},
  };
  const std::string chapter = pbChapter("Delta");
  writeFile("C:\\X\\d.fm", chapter);
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  // The book's components in their order: "d" the user's path, "2" the second name.
  const char *orders[] = {"d2n", "2dn", "2n"};
  for (Alias kind : kAliases) {
    std::string second = makeAlias("C:\\X\\d.fm", kind).substr(5);
    for (const char *order : orders) {
      std::string text = bookInOrder(order, second);
      writeFile("C:\\X\\b.book", text);
      for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.routine) + ", the second name " + describeAlias(kind) + ", book " +
                     text);
        F_ObjHandleT d = openFile("C:\\X\\d.fm");
        F_TextLocT start{F_ApiGetId(0, d, FP_FirstPgfInDoc), 0};
        F_ApiAddText(d, &start, "USERUNSAVED");
        F_ObjHandleT b = openFile("C:\\X\\b.book");
        F_ApiSetId(0, 0, FP_ActiveBook, b);
        fdk::host::transcript().clear();
        EXPECT_EQ(row.run(b), (std::pair<int, int>{1, 1}));
        EXPECT_EQ(hb_FindOpenDocByPath("C:\\X\\d.fm"), d);
        EXPECT_EQ(F_ApiGetInt(0, d, FP_IsOnScreen), 1);
        EXPECT_EQ(readFile("C:\\X\\d.fm"), chapter);
        EXPECT_EQ(F_ApiClose(d, 0), FE_DocModified);  // the typing is still there, unsaved
        closeEverything();
      }
    }
  }
}

// C:\X\b.book lists d.fm and the same file under a second name, and n.fm; the
// user has d.fm open, n.fm is closed. The routines that work on the selected
// components find the user's document under either name, once, and say
// nothing of closed files when none was selected.
TEST_F(BookWalks, ASelectedComponentIsFoundOpenUnderEitherName) {
  auto linesWith = [&](const char *category, const char *text) {
    int n = 0;
    for (const std::string &line : transcript(category)) n += line.find(text) != std::string::npos;
    return n;
  };
  struct Row {
    const char *routine;
    std::function<int()> run;  // how often d.fm was done
  } rows[] = {
      {"hb_NextSelectedComponentDoc",
       [&] {
         int n = 0, steps = 0;
         for (F_ObjHandleT d = hb_NextSelectedComponentDoc(book, 0, 0); d && ++steps < 10;
              d = hb_NextSelectedComponentDoc(book, d, 0))
           n += d == hb_FindOpenDocByPath("C:\\X\\d.fm");
         return n;
       }},
      {"Collapse Whole Tree from the book window",
       [&] {
         fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE);
         return linesWith("dialog-label", "processing: d.fm");
       }},
      {"Save As XML of the book",
       [&] {
         SaveBookAsXml(book, 1, 0);
         return linesWith("save", "d.xml");
       }},
  };
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  // The book's components in their order ("d" the user's path, "2" the second
  // name), and which are selected.
  struct Selection {
    const char *order;
    std::vector<bool> selected;
  } selections[] = {
      {"d2n", {false, true, false}},
      {"d2n", {true, true, false}},
      {"2dn", {true, false, false}},
      {"2dn", {false, true, false}},
  };
  for (Alias kind : kAliases) {
    std::string second = makeAlias("C:\\X\\d.fm", kind).substr(5);
    for (const Selection &selection : selections) {
      std::string text = bookInOrder(selection.order, second);
      writeFile("C:\\X\\b.book", text);
      for (const Row &row : rows) {
        std::string chosen;
        for (bool on : selection.selected) chosen += on ? '1' : '0';
        SCOPED_TRACE(std::string(row.routine) + ", the second name " + describeAlias(kind) + ", book " +
                     text + ", selected " + chosen);
        openFile("C:\\X\\d.fm", false);
        book = openFile("C:\\X\\b.book");
        size_t i = 0;
        for (F_ObjHandleT c : bookDocs(book))
          F_ApiSetInt(book, c, FP_ComponentIsSelected, selection.selected.at(i++));
        F_ApiSetId(0, 0, FP_ActiveDoc, 0);
        F_ApiSetId(0, 0, FP_ActiveBook, book);
        fdk::host::transcript().clear();
        EXPECT_EQ(row.run(), 1);
        EXPECT_EQ(transcript("alert"), std::vector<std::string>{});
        closeEverything();
      }
    }
  }
}

// A walk ends with the callback it runs in: C:\X\b.book = {d.fm, h-d.fm,
// n.fm} with h-d.fm a hard link of the user's open d.fm. One callback walks
// from d.fm to n.fm (h-d.fm is d.fm's file, passed over); then another program
// puts a file of its own at h-d.fm, which the user opens. A walk on from n.fm
// in the next callback goes by the files as they are now: h-d.fm comes after
// d.fm.
TEST_F(BookWalks, AWalkInTheNextCallbackGoesByTheFilesAsTheyAreNow) {
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  makeAlias("C:\\X\\d.fm", Alias::HardLink);
  writeFile("C:\\X\\b.book", bookOf({"d.fm", "h-d.fm", "n.fm"}));
  F_ObjHandleT d = openFile("C:\\X\\d.fm");
  F_ObjHandleT n = openFile("C:\\X\\n.fm");
  F_ObjHandleT b = openFile("C:\\X\\b.book");
  {
    CallbackSpan span;
    ASSERT_EQ(hb_FirstComponentDoc(b, 0, 1), d);
    ASSERT_EQ(hb_NextComponentDoc(b, d, 0, 0, 1), n);
  }
  std::filesystem::remove(onDisk("C:\\X\\h-d.fm"));
  writeFile("C:\\X\\h-d.fm", pbChapter("Eta"));
  F_ObjHandleT h = openFile("C:\\X\\h-d.fm");
  ASSERT_NE(h, d);
  CallbackSpan span;
  EXPECT_EQ(hb_NextComponentDoc(b, n, 0, 1, 1), d);
  EXPECT_EQ(hb_NextComponentDoc(b, d, 0, 1, 1), h);
}

// C:\X\b.book = {the second name of d.fm, n.fm}, both chapters open under
// their own names: a walk finds the place of the document it stands on by the
// file's identity where no component's path names it, and keeps it when its
// own step saves that document (a save puts a new file at d.fm, which breaks a
// hard link).
TEST_F(BookWalks, AWalkFromAChapterListedUnderASecondNameGoesOn) {
  struct Row {
    const char *routine;
    std::function<std::vector<std::string>(F_ObjHandleT book, F_ObjHandleT d)> run;  // what it did
    std::vector<std::string> done;  // each found in the line of `run` at its place
  } rows[] = {
      {"Fix Table Bottom Rulings over the book",
       [&](F_ObjHandleT b, F_ObjHandleT) {
         FixTableBottomRulings(b, 0, 1);
         return transcript("alert");
       },
       {"Files processed: 2"}},
      {"Process Book saving the files",
       [&](F_ObjHandleT b, F_ObjHandleT) {
         ProcessBookParmsT &p = freshProcessBookRecord();
         p.openClosedFiles = p.closeOpenedFiles = p.saveFiles = 1;
         EXPECT_EQ(RunProcessBook(b, 0), 1);
         return transcript("save");
       },
       {"C:\\X\\d.fm", "C:\\X\\n.fm", "C:\\X\\b.book"}},
      {"hb_NextComponentDoc from the user's d.fm",
       [](F_ObjHandleT b, F_ObjHandleT d) {
         F_ObjHandleT next = hb_NextComponentDoc(b, d, 0, 0, 1);
         return std::vector<std::string>{next == hb_FindOpenDocByPath("C:\\X\\n.fm") ? "C:\\X\\n.fm"
                                                                                     : "another"};
       },
       {"C:\\X\\n.fm"}},
  };
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  for (Alias kind : kAliases) {
    for (const Row &row : rows) {
      SCOPED_TRACE(std::string(row.routine) + ", d.fm listed as " + describeAlias(kind));
      std::string second = makeAlias("C:\\X\\d.fm", kind);
      writeFile("C:\\X\\b.book", bookOf({second.substr(5), "n.fm"}));
      F_ObjHandleT d = openFile("C:\\X\\d.fm");
      openFile("C:\\X\\n.fm");
      F_ObjHandleT b = openFile("C:\\X\\b.book");
      fdk::host::transcript().clear();
      std::vector<std::string> lines = row.run(b, d);
      ASSERT_EQ(lines.size(), row.done.size());
      for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(row.done[i]), std::string::npos) << lines[i];
      closeEverything();
    }
  }
}

// A walk reads a file's identity again once a save has put a new file at its
// path: C:\X\b.book = {a.fm, h-d.fm, n.fm} with h-d.fm a hard link of the
// user's open d.fm. The walk reads d.fm's identity at a.fm; then d.fm is saved,
// and h-d.fm is another file from then on, no longer the user's document.
TEST_F(BookWalks, AWalkReadsAFileAgainOnceASaveHasPutANewFileThere) {
  writeFile("C:\\X\\a.fm", pbChapter("Alpha"));
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  makeAlias("C:\\X\\d.fm", Alias::HardLink);
  writeFile("C:\\X\\b.book", bookOf({"a.fm", "h-d.fm", "n.fm"}));
  F_ObjHandleT d = openFile("C:\\X\\d.fm");
  F_ObjHandleT b = openFile("C:\\X\\b.book");
  F_ObjHandleT a = hb_FirstComponentDoc(b, 1, 0);
  ASSERT_EQ(a, hb_FindOpenDocByPath("C:\\X\\a.fm"));
  ASSERT_EQ(hb_SaveDocumentAs(d, ""), d);
  F_ObjHandleT next = hb_NextComponentDoc(b, a, 1, 0, 0);
  EXPECT_NE(next, d);
  EXPECT_EQ(next, hb_FindOpenDocByPath("C:\\X\\h-d.fm"));
}

#ifndef _WIN32
// Paths longer than any buffer of 511 bytes: the identity tests answer for
// them as for short ones. C:\X\b.book = {d.fm, L\L\L\d.fm, n.fm} with L a
// link of 250 letters to the book's folder counts d.fm's words once.
TEST_F(BookWalks, AFileUnderALongSecondNameIsCountedOnce) {
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  const std::string link(250, 'L');
  std::filesystem::create_directory_symlink(".", onDisk("C:\\X\\" + link));
  auto count = [&](const std::string &components) {
    writeFile("C:\\X\\b.book", "<fm-book version=\"1\" root=\"Manual\">" + components + "</fm-book>");
    F_ObjHandleT b = openFile("C:\\X\\b.book");
    IntT words = hb_CountWordsInBook(b, 1, 0);
    closeEverything();
    return words;
  };
  auto component = [](const std::string &path) { return "<component type=\"file\" path=\"" + path + "\"/>"; };
  const std::string longName = link + "\\" + link + "\\" + link + "\\d.fm";
  EXPECT_EQ(count(component("d.fm") + component(longName) + component("n.fm")),
            count(component("d.fm") + component("n.fm")));
}
#endif

// A book that lists its own file (by its path or another name of it) as a
// component: Fix Table Titles passes over that component and does the
// chapters; the book stays open and unsaved.
TEST_F(BookWalks, FixTableTitlesPassesOverTheBooksOwnFile) {
  writeFile("C:\\X\\d.fm", pbChapter("Delta"));
  writeFile("C:\\X\\n.fm", pbChapter("Nu"));
  writeFile("C:\\X\\self.book", "");
  std::vector<std::string> names = {"C:\\X\\self.book"};
  names.push_back(makeAlias("C:\\X\\self.book", Alias::HardLink));
#ifndef _WIN32
  names.push_back(makeAlias("C:\\X\\self.book", Alias::FolderLink));
#endif
  for (const std::string &listed : names) {
    SCOPED_TRACE(listed);
    writeFile("C:\\X\\self.book",
              "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"d.fm\"/>"
              "<component type=\"file\" path=\"" +
                  listed.substr(5) + "\"/><component type=\"file\" path=\"n.fm\"/></fm-book>");
    book = openFile("C:\\X\\self.book");
    F_ApiSetId(0, 0, FP_ActiveBook, book);
    F_ApiSetId(0, 0, FP_ActiveDoc, 0);
    fdk::host::transcript().clear();
    fdk::host::answerAlert(fdk::host::AlertButton::Yes);
    FixTableTitles(1);
    auto saves = transcript("save");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NE(saves[0].find("d.fm"), std::string::npos);
    EXPECT_NE(saves[1].find("n.fm"), std::string::npos);
    EXPECT_TRUE(transcript("open-failed").empty());
    for (const std::string &label : transcript("dialog-label"))
      EXPECT_EQ(label.find("self.book"), std::string::npos) << label;
    EXPECT_EQ(hb_FindOpenBookByPath("C:\\X\\self.book"), book);
    closeEverything();
  }
}

// A chapter the book lists again under another name: opening every component
// ends, and every distinct file is open afterwards, once. So too when the open
// of a name hands back a document no lookup knows by that name: Part\a.fm open
// and then renamed on disk to Part\r.fm, which the host knows by its identity.
TEST_F(BookWalks, OpeningEveryComponentEndsAndOpensEachFileOnce) {
  writeFile("C:\\Books\\Part\\a.fm", pbChapter("Alpha"));
  writeFile("C:\\Books\\b.fm", pbChapter("Beta"));
#ifndef _WIN32
  std::filesystem::create_directory_symlink(".", onDisk("C:\\Books\\loop"));
#endif
  std::filesystem::create_hard_link(onDisk("C:\\Books\\Part\\a.fm"), onDisk("C:\\Books\\h.fm"));
  struct Row {
    std::vector<std::string> components;
    bool renamed;  // Part\a.fm open, then renamed on disk to Part\r.fm
  } rows[] = {
#ifndef _WIN32
      {{"Part\\a.fm", "b.fm", "loop\\Part\\a.fm"}, false},
      {{"Part\\a.fm", "loop\\Part\\a.fm", "b.fm"}, false},
#endif
      {{"Part\\a.fm", "b.fm", "h.fm"}, false},
      {{"Part\\a.fm", "b.fm", "Part\\r.fm"}, true},
  };
  for (const Row &row : rows) {
    std::string text = bookOf(row.components);
    SCOPED_TRACE(text);
    writeFile("C:\\Books\\manual.book", text);
    auto start = [&] {
      if (row.renamed) {
        writeFile("C:\\Books\\Part\\a.fm", pbChapter("Alpha"));
        openFile("C:\\Books\\Part\\a.fm");
        std::filesystem::rename(onDisk("C:\\Books\\Part\\a.fm"), onDisk("C:\\Books\\Part\\r.fm"));
      }
      return openFile("C:\\Books\\manual.book");
    };
    // The walk hb_OpenBookComponents makes, step by step: it must end.
    book = start();
    int steps = 0;
    for (F_ObjHandleT d = hb_FirstComponentDoc(book, 1, 0); d; d = hb_NextComponentDoc(book, d, 1, 0, 0))
      ASSERT_LT(++steps, 10) << "the walk does not end";
    closeEverything();
    book = start();
    hb_OpenBookComponents(book, nullptr);
    EXPECT_NE(hb_FindOpenDocByPath("C:\\Books\\Part\\a.fm"), 0u);
    EXPECT_NE(hb_FindOpenDocByPath("C:\\Books\\b.fm"), 0u);
    F_UIntsT open = hb_ListOpenDocsAndBooks(1, 0, 1, 1);
    EXPECT_EQ(open.len, 2u);
    hb_UIntsFree(&open);
    closeEverything();
  }
}

}  // namespace
