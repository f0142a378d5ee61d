// The fixture of tests of the common library's document and book routines:
// the host fixture, with the session-long book cursors dropped first, and a
// small book on drive C: to work on.
#pragma once

#include <string>
#include <vector>

#include "hb_docs.h"
#include "host_fixture.h"
#include "list_helpers.h"

inline std::string fixtureFile(const char *name) {
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LibraryTest : public HostTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);
    HostTest::SetUp();
  }

  // C:\Books\manual.book with the components a.fm, a folder holding b.fm, and
  // c.fm (b.fm selected); every chapter a copy of the chapter fixture.
  void writeBook() {
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      writeFile(std::string("C:\\Books\\") + name, fixtureFile("chapter.fm"));
    writeFile(
        "C:\\Books\\manual.book",
        "<fm-book version=\"1\" root=\"Manual\">"
        "<component type=\"file\" path=\"a.fm\" element=\"Chapter\"/>"
        "<component type=\"folder\" name=\"Part\"><component type=\"file\" path=\"b.fm\" selected=\"yes\""
        " element=\"Chapter\"/></component>"
        "<component type=\"file\" path=\"c.fm\" element=\"Chapter\"/></fm-book>");
  }

  std::string pathOf(F_ObjHandleT obj) { return takeString(F_ApiGetString(0, obj, FP_Name)); }

  // The book's document components, depth-first.
  std::vector<F_ObjHandleT> bookDocs(F_ObjHandleT book) {
    std::vector<F_ObjHandleT> out;
    for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
         c = hb_BookNextComponent(book, hb_COMPONENT_FILE))
      out.push_back(c);
    return out;
  }
  // Declare `extra` once more at the end of the element's definition: an
  // attribute list that holds a name twice.
  static void declareAgain(F_ObjHandleT doc, F_ObjHandleT element, const F_AttributeDefT &extra) {
    F_ObjHandleT definition = F_ApiGetId(doc, element, FP_ElementDef);
    F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, definition);
    std::vector<F_AttributeDefT> twice(defs.val, defs.val + defs.len);
    twice.push_back(extra);
    F_AttributeDefsT changed{static_cast<UIntT>(twice.size()), twice.data()};
    F_ApiSetAttributeDefs(doc, definition, &changed);
    F_ApiDeallocateAttributeDefs(&defs);
  }
  // Close every open document and book, dropping their changes.
  void closeEverything() {
    for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, 0, FP_FirstOpenDoc))
      F_ApiClose(d, FF_CLOSE_MODIFIED);
    for (F_ObjHandleT b = F_ApiGetId(0, 0, FP_FirstOpenBook); b; b = F_ApiGetId(0, 0, FP_FirstOpenBook))
      F_ApiClose(b, FF_CLOSE_MODIFIED);
  }
};

// The fixture of tests of element text and structure: the text fixture open as
// C:\text.fm, with its elements by name: Chapter holds Title, Para (text, Emph,
// text), Section (two Paras), Note, Empty and Table.
class TextDocTest : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, chapter = 0, title = 0, para = 0, emph = 0, section = 0, note = 0, empty = 0,
               table = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\text.fm", fixtureFile("text.fm"));
    doc = openFile("C:\\text.fm");
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    title = child(chapter, 0);
    para = child(chapter, 1);
    emph = child(para, 1);
    section = child(chapter, 2);
    note = child(chapter, 3);
    empty = child(chapter, 4);
    table = child(chapter, 5);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // The child of an element at index n (from 0), or 0.
  F_ObjHandleT child(F_ObjHandleT e, int n) {
    F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(doc, c, FP_NextSiblingElement);
    return c;
  }
};

// The fixture of tests of tables: the tables fixture open as C:\tables.fm.
// Chapter holds Title, Para "Before", Table 1 (format Normal_Title, title above
// while its format says below; a heading row and two body rows of two cells,
// the last cell with the bottom ruling Thin) and a Para "See here." holding
// Table 2 (format Plain, no title, one body row of one cell) after "See ".
class TablesDocTest : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, chapter = 0, before = 0, tableElement1 = 0, seeHere = 0, tableElement2 = 0;
  F_ObjHandleT table1 = 0, table2 = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\tables.fm", fixtureFile("tables.fm"));
    load("C:\\tables.fm");
  }
  // Open a document of the fixture's shape and take its elements and tables.
  void load(ConStringT path) {
    doc = openFile(path);
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    before = child(chapter, 1);
    tableElement1 = child(chapter, 2);
    seeHere = child(chapter, 3);
    tableElement2 = child(seeHere, 1);
    table1 = F_ApiGetId(doc, tableElement1, FP_Object);
    table2 = F_ApiGetId(doc, tableElement2, FP_Object);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // Drop the changes: open the fixture again.
  void reload() {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    load("C:\\tables.fm");
  }
  F_ObjHandleT child(F_ObjHandleT e, int n) {
    F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(doc, c, FP_NextSiblingElement);
    return c;
  }
  // The paragraph an element's content begins in.
  F_ObjHandleT pgfOf(F_ObjHandleT e) { return F_ApiGetTextRange(doc, e, FP_TextRange).beg.objId; }
  // The rows of a table in order.
  std::vector<F_ObjHandleT> rowsOf(F_ObjHandleT table) {
    std::vector<F_ObjHandleT> rows;
    for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r;
         r = F_ApiGetId(doc, r, FP_NextRowInTbl))
      rows.push_back(r);
    return rows;
  }
  // The n-th cell (from 0) of a row.
  F_ObjHandleT cellOf(F_ObjHandleT row, int n) {
    F_ObjHandleT c = F_ApiGetId(doc, row, FP_FirstCellInRow);
    while (c && n-- > 0) c = F_ApiGetId(doc, c, FP_NextCellInRow);
    return c;
  }
};
