// Every walk over a book's components, run over a book that lists one file
// twice: C:\Books\Sample\dup.book = {intro.fm, tables.fm, intro.fm}. Each walk
// ends and does intro.fm's work once, as often as tables.fm's.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bk_cmdmanual.h"
#include "bk_commands.h"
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
