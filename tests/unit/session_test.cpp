// Finding open documents and books, and moving between a book and its
// components' documents.
#include <sstream>
#include <string>
#include <vector>

#include "hb_lists.h"
#include "hb_strings.h"
#include "library_fixture.h"

namespace {

class Session : public LibraryTest {
 protected:
  F_ObjHandleT open(const char *path, bool visible = true) { return openFile(path, visible); }
  std::string decimal(F_ObjHandleT id) { return std::to_string(id); }
};

TEST_F(Session, FindsDocumentsByIdPathNameAndPiece) {
  writeFile("C:\\One\\chapter.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Two\\chapter.fm", fixtureFile("chapter.fm"));
  writeBook();
  F_ObjHandleT first = open("C:\\One\\chapter.fm");
  F_ObjHandleT second = open("C:\\Two\\chapter.fm", false);
  F_ObjHandleT book = open("C:\\Books\\manual.book");
  struct {
    std::string text;
    IntT substring, books;
    F_ObjHandleT expected;
  } cases[] = {
      {decimal(first), 0, 0, first},
      {"c:/two/CHAPTER.fm", 0, 0, second},  // an exact path wins over an earlier file-name match
      {"chapter.fm", 0, 0, first},          // a bare file name: the first in FrameMaker's order
      {"Two", 1, 0, second},
      {"two", 1, 0, second},  // a piece in any letter case
      {"Two", 0, 0, 0},
      {HB_ERROR_SENTINEL, 1, 0, 0},
      {"", 1, 0, 0},
      {decimal(book), 0, 1, book},
      {decimal(book), 0, 0, 0},  // a book's id only when books are asked for
      {"manual.book", 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + (c.books ? " with books" : ""));
    EXPECT_EQ(hb_FindOpenDocOrBook(c.text.c_str(), c.substring, c.books), c.expected);
  }
  F_ApiClose(book, 0);
  // An id counts only while its document is open; a name that starts with digits is a name.
  F_ApiClose(first, 0);
  EXPECT_EQ(hb_FindOpenDocOrBook(decimal(first).c_str(), 0, 0), 0u);
  writeFile("C:\\" + decimal(second) + ".fm", fixtureFile("chapter.fm"));
  F_ObjHandleT numbered = open(("C:\\" + decimal(second) + ".fm").c_str());
  EXPECT_EQ(hb_FindOpenDocOrBook((decimal(second) + ".fm").c_str(), 0, 0), numbered);
  F_ApiClose(second, 0);
  F_ApiClose(numbered, 0);
}

// Every open document is tried for an exact path first, then for its file name,
// and only then for a piece of its path, whichever was opened first: the text
// is a piece of the earlier document's path in each case.
TEST_F(Session, ExactPathsBeatFileNamesWhichBeatPieces) {
  const struct {
    const char *earlier, *later, *text;
  } cases[] = {
      {"C:\\Docs\\a.fm.old\\b.fm", "C:\\Docs\\a.fm", "C:\\Docs\\a.fm"},  // the later one's exact path
      {"C:\\Docs\\data.fm", "C:\\X\\a.fm", "a.fm"},                      // the later one's file name
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    writeFile(c.earlier, fixtureFile("chapter.fm"));
    writeFile(c.later, fixtureFile("chapter.fm"));
    F_ObjHandleT earlier = open(c.earlier), later = open(c.later);
    EXPECT_EQ(hb_FindOpenDocOrBook(c.text, 1, 0), later);
    F_ApiClose(earlier, 0);
    F_ApiClose(later, 0);
  }
}

TEST_F(Session, UnsavedWindowsGoByTitle) {
  IntT view = FC_StructureView;
  F_ApiFcodes(1, &view);
  F_ObjHandleT structure = hb_FindStructureView();
  ASSERT_NE(structure, 0u);
  EXPECT_EQ(hb_FindOpenDocOrBook("Structure View", 0, 0), structure);
  EXPECT_EQ(hb_FindOpenDocByPath("(Unsaved document)"), structure);
  EXPECT_EQ(hb_FindOpenDocByTitle("structure", 1, 0), structure);
  EXPECT_EQ(hb_FindOpenDocByTitle("structure", 1, 1), 0u);
  F_UIntsT named = hb_ListOpenDocsAndBooks(1, 1, 1, 0);
  EXPECT_EQ(named.len, 0u);
  hb_UIntsFree(&named);
  // Of two windows so titled, the last in the host's order.
  writeFile("C:\\view.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT other = open("C:\\view.fm");
  F_ApiSetString(0, other, FP_Label, "STRUCTURE VIEW");
  ASSERT_EQ(takeString(F_ApiGetString(0, other, FP_Label)), "STRUCTURE VIEW");
  F_ObjHandleT last = 0;
  for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc))
    if (d == other || d == structure) last = d;
  EXPECT_EQ(hb_FindStructureView(), last);
  F_ApiClose(other, 0);
  F_ApiClose(structure, 0);
}

TEST_F(Session, ListsAndActivation) {
  writeBook();
  F_ObjHandleT book = open("C:\\Books\\manual.book");
  F_ObjHandleT a = open("C:\\Books\\a.fm");
  F_ObjHandleT b = open("C:\\Books\\b.fm", false);
  F_UIntsT all = hb_ListOpenDocsAndBooks(1, 1, 1, 1);
  EXPECT_EQ(std::vector<F_ObjHandleT>(all.val, all.val + all.len), (std::vector<F_ObjHandleT>{a, b, book}));
  hb_UIntsFree(&all);
  F_UIntsT onScreen = hb_ListOpenDocsAndBooks(1, 0, 0, 1);
  EXPECT_EQ(onScreen.len, 1u);
  hb_UIntsFree(&onScreen);

  EXPECT_EQ(hb_ActivateDoc(0), a);
  EXPECT_EQ(hb_ActivateDoc(b), b);
  EXPECT_EQ(F_ApiGetInt(0, b, FP_IsOnScreen), 1);
  EXPECT_EQ(hb_GetActiveBook(), 0u);  // the user is in b's window
  F_ApiSetInt(0, book, FP_IsInFront, 1);
  EXPECT_EQ(hb_GetActiveBook(), book);
  EXPECT_EQ(hb_ActivateDoc(0), 0u);
  EXPECT_TRUE(hb_IsBookId(book));
  EXPECT_TRUE(hb_IsBookOpen(book));
  EXPECT_FALSE(hb_IsBookOpen(a));
  EXPECT_TRUE(hb_IsDocOpen(a));
  EXPECT_EQ(hb_FindOpenBookByPath("c:\\books\\MANUAL.book"), book);
  EXPECT_EQ(hb_FindLastOpenDocByPath("C:\\Books\\b.fm"), b);
  EXPECT_EQ(hb_FindOpenDocByRootTag("chapter", 0), a);
  EXPECT_EQ(hb_FindOpenDocByRootTag("chapter", 1), 0u);

  F_StringsT names = hb_ListOpenDocAndBookNames(1, 1, 1, 1, 1);
  EXPECT_EQ(takeStrings(names), (std::vector<std::string>{"a.fm", "b.fm", "manual.book"}));
  F_UIntsT ids{0, nullptr};
  names = hb_ListOpenDocNames(1, 1, 9, "...", &ids);
  EXPECT_EQ(takeStrings(names), (std::vector<std::string>{"...a.fm", "...b.fm"}));
  EXPECT_EQ(ids.len, 2u);
  hb_UIntsFree(&ids);
  names = hb_ListOpenFileNames(1, 1, 1, 0, 1, b);
  EXPECT_EQ(takeStrings(names), (std::vector<std::string>{"a.fm", "manual.book"}));
  for (F_ObjHandleT h : {a, b, book}) F_ApiClose(h, 0);
}

TEST_F(Session, ElementIdsFromText) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT doc = open("C:\\a.fm");
  F_ObjHandleT root = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  EXPECT_EQ(hb_ElementIdFromText(doc, decimal(root).c_str()), root);
  EXPECT_EQ(hb_ElementIdFromText(doc, decimal(doc).c_str()), 0u);  // not an element
  EXPECT_EQ(hb_ElementIdFromText(0, "123"), 123u);
  F_ApiClose(doc, 0);
}

TEST_F(Session, ComponentsLeadToTheirDocuments) {
  writeBook();
  F_ObjHandleT book = open("C:\\Books\\manual.book");
  F_ObjHandleT b = open("C:\\Books\\b.fm", false);  // hidden documents count
  F_ObjHandleT comps[3] = {F_ApiGetId(0, book, FP_FirstComponentInBook), 0, 0};
  comps[1] = F_ApiGetId(0, F_ApiGetId(0, comps[0], FP_NextComponentInBook), FP_FirstChildComponent);
  comps[2] = F_ApiGetId(0, F_ApiGetId(0, comps[1], FP_ParentComponent), FP_NextComponentInBook);

  EXPECT_EQ(hb_GetComponentDoc(book, 0, 0, 0, 1, 0, 1, nullptr), 0u);        // a.fm is closed
  EXPECT_EQ(hb_GetComponentDoc(book, 2, 0, 0, 1, 0, 1, nullptr), b);         // position 2: folder, then b.fm
  EXPECT_EQ(hb_GetComponentDoc(book, comps[1], 0, 0, 1, 0, 1, nullptr), b);  // an id
  F_ObjHandleT element = F_ApiGetId(0, comps[1], FP_ComponentElement);
  F_ObjHandleT root = 1;
  EXPECT_EQ(hb_GetComponentDoc(book, 0, element, 0, 1, 0, 1, &root), b);
  EXPECT_EQ(root, F_ApiGetId(0, F_ApiGetId(0, b, FP_MainFlowInDoc), FP_HighestLevelElement));
  EXPECT_EQ(hb_FindBookOfDoc(b), book);
  EXPECT_EQ(hb_FindComponentOfDoc(0, b, ""), comps[1]);
  EXPECT_EQ(hb_FindComponentOfDoc(book, 0, "C:\\Books\\b.fm"), comps[1]);
  EXPECT_EQ(hb_GetOpenComponentDoc(book, comps[1]), b);
  EXPECT_FALSE(hb_AllBookComponentsOpen(book));
  EXPECT_EQ(hb_FirstComponentDoc(book, 0, 1), b);  // skips the closed a.fm
  EXPECT_EQ(hb_FirstComponentDoc(book, 0, 0), 0u);

  // Opening a component: hidden on request, and the walk wraps.
  F_ObjHandleT a = hb_GetComponentDoc(book, 0, 0, 1, 1, 0, 1, nullptr);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(F_ApiGetInt(0, a, FP_IsOnScreen), 0);
  EXPECT_EQ(hb_NextComponentDoc(book, a, 0, 0, 0), b);
  EXPECT_EQ(hb_NextComponentDoc(0, b, 0, 0, 0), 0u);  // c.fm is closed
  EXPECT_EQ(hb_NextComponentDoc(0, b, 0, 1, 1), a);   // skips c.fm, wraps to a.fm
  F_ObjHandleT c = hb_NextComponentDoc(book, b, 1, 0, 0);
  EXPECT_EQ(pathOf(c), "C:\\Books\\c.fm");
  EXPECT_EQ(hb_NextComponentDoc(book, c, 0, 0, 0), 0u);  // the last, no wrap
  EXPECT_EQ(hb_NextComponentDoc(book, c, 0, 1, 0), a);
  EXPECT_TRUE(hb_AllBookComponentsOpen(book));
  EXPECT_EQ(hb_NextSelectedComponentDoc(book, 0, 0), b);
  EXPECT_EQ(hb_NextSelectedComponentDoc(book, b, 0), 0u);
  EXPECT_EQ(hb_NextSelectedComponentDoc(book, b, 1), a);
  EXPECT_EQ(takeStrings(hb_ListComponentPaths(book)),
            (std::vector<std::string>{"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"}));
  for (F_ObjHandleT h : {a, b, c, book}) F_ApiClose(h, 0);
}

TEST_F(Session, OnlyTheOnlyOpenComponentGivesNothingNext) {
  writeBook();
  F_ObjHandleT book = open("C:\\Books\\manual.book");
  F_ObjHandleT b = open("C:\\Books\\b.fm");
  EXPECT_EQ(hb_NextComponentDoc(book, b, 0, 1, 1), 0u);  // never the document itself
  F_ApiClose(b, 0);
  F_ApiClose(book, 0);
}

// A component document without structure gives its first flow for a root.
TEST_F(Session, AComponentWithoutStructureGivesItsFirstFlowForARoot) {
  writeFile(
      "C:\\Books\\plain.fm",
      "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><paragraph format=\"Body\">x</paragraph>"
      "</flow></fm-document>");
  writeFile("C:\\Books\\plain.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"plain.fm\"/></fm-book>");
  F_ObjHandleT book = open("C:\\Books\\plain.book");
  F_ObjHandleT doc = open("C:\\Books\\plain.fm");
  F_ObjHandleT root = 1;
  EXPECT_EQ(hb_GetComponentDoc(book, F_ApiGetId(0, book, FP_FirstComponentInBook), 0, 0, 0, 0, 0, &root),
            doc);
  EXPECT_NE(root, 0u);
  EXPECT_EQ(root, F_ApiGetId(0, doc, FP_FirstFlowInDoc));
  F_ApiClose(doc, 0);
  F_ApiClose(book, 0);
}

// A component's path written another way than the document's (slashes, a
// doubled separator) still names the document.
TEST_F(Session, TheNextComponentIsFoundByNormalisedPaths) {
  writeFile("C:\\Books\\a.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\b.fm", fixtureFile("chapter.fm"));
  writeFile("C:\\Books\\slashed.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"C:/Books//a.fm\"/>"
            "<component type=\"file\" path=\"C:/Books/b.fm\"/></fm-book>");
  F_ObjHandleT book = open("C:\\Books\\slashed.book");
  F_ObjHandleT a = open("C:\\Books\\a.fm"), b = open("C:\\Books\\b.fm");
  EXPECT_EQ(hb_NextComponentDoc(book, a, 0, 0, 0), b);
  // The host normalises what it reads from a book file; a name set since is
  // taken as it is written.
  F_ObjHandleT first = F_ApiGetId(0, book, FP_FirstComponentInBook);
  F_ApiSetString(book, first, FP_Name, "C:/Books//a.fm");
  ASSERT_EQ(takeString(F_ApiGetString(book, first, FP_Name)), "C:/Books//a.fm");
  EXPECT_EQ(hb_NextComponentDoc(book, a, 0, 0, 0), b);
  for (F_ObjHandleT h : {a, b, book}) F_ApiClose(h, 0);
}

// A book may list one file twice; the walk from the first component hands each
// document out once and ends, whichever component comes after the repeat.
TEST_F(Session, AFileListedTwiceIsWalkedOnce) {
  for (const char *name : {"a.fm", "b.fm", "c.fm"})
    writeFile(std::string("C:\\Books\\") + name, fixtureFile("chapter.fm"));
  struct {
    const char *components;
    std::vector<std::string> walked;
  } cases[] = {
      {"a.fm b.fm a.fm", {"a.fm", "b.fm"}},
      {"a.fm b.fm A.FM c.fm", {"a.fm", "b.fm", "c.fm"}},
      {"a.fm a.fm b.fm", {"a.fm", "b.fm"}},
  };
  F_ObjHandleT docs[] = {open("C:\\Books\\a.fm"), open("C:\\Books\\b.fm"), open("C:\\Books\\c.fm")};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.components);
    std::string book = "<fm-book version=\"1\">", name;
    for (std::istringstream in(c.components); in >> name;)
      book += "<component type=\"file\" path=\"" + name + "\"/>";
    writeFile("C:\\Books\\dup.book", book + "</fm-book>");
    F_ObjHandleT dup = open("C:\\Books\\dup.book");
    std::vector<std::string> walked;
    for (F_ObjHandleT d = hb_FirstComponentDoc(dup, 0, 1); d && walked.size() < 5;
         d = hb_NextComponentDoc(dup, d, 0, 0, 1))
      walked.push_back(pathOf(d).substr(9));
    EXPECT_EQ(walked, c.walked);
    F_ObjHandleT last = hb_FindOpenDocOrBook(("C:\\Books\\" + c.walked.back()).c_str(), 0, 0);
    EXPECT_EQ(hb_NextComponentDoc(dup, last, 1, 0, 0), 0u);  // opening the rest finds nothing new
    EXPECT_EQ(hb_NextComponentDoc(dup, docs[1], 0, 1, 0), c.walked.size() == 2 ? docs[0] : docs[2]);
    F_ApiClose(dup, 0);
  }
  for (F_ObjHandleT h : docs) F_ApiClose(h, 0);
}

}  // namespace
