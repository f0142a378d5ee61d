// Element editing: new elements, text put into elements, moves, retagging,
// deletion, text objects replaced by their text, unique IDs, the clipboard,
// character properties over an element's text, and showing objects.
#include <string>

#include "debuglog_helpers.h"
#include "hb_debuglog.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "library_fixture.h"

namespace {

class ElementEdit : public TextDocTest {
 protected:
  // Open the fixture afresh, dropping the changes of the case before.
  void reload() {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\text.fm");
    chapter = hb_GetRootElement(doc, "", 0);
  }
  // The element at a path of child indexes from the root ("" the root, "1/0" the
  // first child of the root's second child).
  F_ObjHandleT at(const std::string &path) {
    F_ObjHandleT e = chapter;
    for (size_t i = 0; i < path.size(); i += 2) e = child(e, path[i] - '0');
    return e;
  }
  // The element's children in order: tags, and untagged text in quotes.
  std::string children(F_ObjHandleT e) {
    std::string out;
    for (F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement)) {
      std::string tag = takeString(hb_GetElementTag(doc, c, 0));
      if (!out.empty()) out += ' ';
      out += tag.empty() ? "\"" + takeString(hb_GetElementText(doc, c, 0, 0, 1, 0)) + "\"" : tag;
    }
    return out;
  }
  std::string text(F_ObjHandleT e) { return takeString(hb_GetElementText(doc, e, 0, 0, 0, 0)); }
  void select(F_ElementRangeT r) { F_ApiSetElementRange(0, doc, FP_ElementSelection, &r); }
};

// The root's children in the fixture: 0 Title, 1 Para (text, Emph, text),
// 2 Section (two Paras), 3 Note, 4 Empty, 5 Table.
const std::string kTop = "Title Para Section Note Empty Table";

TEST_F(ElementEdit, NewElementAtEachPlace) {
  struct Case {
    const char *what;
    std::string element;
    IntT kind;
    const char *tag;
    std::string parent;  // where the new element lands; "-" nothing is made
    std::string children;
  } cases[] = {
      {"before", "1", hb_BEFORE_ELEMENT, "Note", "", "Title Note Para Section Note Empty Table"},
      {"after", "1", hb_AFTER_ELEMENT, "Note", "", "Title Para Note Section Note Empty Table"},
      {"after the last child", "5", hb_AFTER_ELEMENT, "Note", "", kTop + " Note"},
      {"beginning of branch", "2", hb_BEGINNING_OF_BRANCH, "Title", "2", "Title Para Para"},
      {"end of branch", "1", hb_END_OF_BRANCH, "Note", "1", "\"Plain and \" Emph \" text.\" Note"},
      {"whole element: before it", "2", hb_SELECT_ELEMENT, "Note", "",
       "Title Para Note Section Note Empty Table"},
      {"content: at its begin", "1", hb_SELECT_CONTENTS, "Note", "1", "Note \"Plain and \" Emph \" text.\""},
      {"into an empty element", "4", hb_SELECT_CONTENTS, "Para", "4", "Para"},
      {"untagged text: branch begin is before it", "1/2", hb_BEGINNING_OF_BRANCH, "Emph", "1",
       "\"Plain and \" Emph Emph \" text.\""},
      {"untagged text: branch end is after it", "1/0", hb_END_OF_BRANCH, "Note", "1",
       "\"Plain and \" Note Emph \" text.\""},
      {"nothing before a root", "", hb_BEFORE_ELEMENT, "Note", "-", kTop},
      {"nothing after a root", "", hb_AFTER_ELEMENT, "Note", "-", kTop},
      {"an undefined tag", "1", hb_AFTER_ELEMENT, "Nope", "-", kTop},
      {"no tag", "1", hb_AFTER_ELEMENT, "", "-", kTop},
      {"an unknown kind", "1", 7, "Note", "-", kTop},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    F_ObjHandleT made = hb_NewElementAt(doc, at(c.element), c.tag, c.kind);
    if (c.parent == "-") {
      EXPECT_EQ(made, 0u);
      EXPECT_EQ(children(chapter), c.children);
      continue;
    }
    ASSERT_NE(made, 0u);
    EXPECT_EQ(F_ApiGetId(doc, made, FP_ParentElement), at(c.parent));
    EXPECT_EQ(children(at(c.parent)), c.children);
    EXPECT_EQ(takeString(hb_GetElementTag(doc, made, 0)), c.tag);
  }
  EXPECT_EQ(hb_NewElementAt(0, at("1"), "Note", hb_AFTER_ELEMENT), 0u);
  EXPECT_EQ(hb_NewElementAt(doc, 0, "Note", hb_AFTER_ELEMENT), 0u);
}

TEST_F(ElementEdit, NewElementAfter) {
  F_ObjHandleT made = hb_NewElementAfter(doc, note, "Para");
  ASSERT_NE(made, 0u);
  EXPECT_EQ(F_ApiGetId(doc, note, FP_NextSiblingElement), made);
  EXPECT_EQ(hb_NewElementAfter(doc, chapter, "Para"), 0u);  // a root has no place after it
  struct Case {
    F_ObjHandleT doc, element;
    IntT error;
  } errors[] = {{0, note, hb_ERR_NO_DOC}, {doc, 0, hb_ERR_NO_ELEMENT}, {0, 0, hb_ERR_NO_DOC}};
  for (const auto &c : errors) {
    hb_gError = 0;
    EXPECT_EQ(hb_NewElementAfter(c.doc, c.element, "Para"), 0u);
    EXPECT_EQ(hb_gError, c.error);
  }
}

TEST_F(ElementEdit, InsertTextInElement) {
  struct Case {
    const char *what;
    std::string element;
    IntT kind;
    const char *text;
    std::string shown;     // the element shown afterwards ("" the root)
    std::string expected;  // its text
    std::string children;  // and its children
  } cases[] = {
      {"replace the content", "1", hb_SELECT_CONTENTS, "New", "1", "New", "\"New\""},
      {"append", "1", hb_END_OF_BRANCH, "!", "1", "Plain and stressed text.!",
       "\"Plain and \" Emph \" text.!\""},
      {"prepend", "1", hb_BEGINNING_OF_BRANCH, "> ", "1", "> Plain and stressed text.",
       "\"> Plain and \" Emph \" text.\""},
      {"replace paragraphs", "2", hb_SELECT_CONTENTS, "Flat", "2", "Flat", "\"Flat\""},
      {"fill an empty element", "4", hb_SELECT_CONTENTS, "Filled", "4", "Filled", "\"Filled\""},
      {"append to an empty element", "4", hb_END_OF_BRANCH, "x", "4", "x", "\"x\""},
      {"replace inline content", "1/1", hb_SELECT_CONTENTS, "calm", "1", "Plain and calm text.",
       "\"Plain and \" Emph \" text.\""},
      {"replace untagged text", "1/0", hb_SELECT_CONTENTS, "Dull and ", "1", "Dull and stressed text.",
       "\"Dull and \" Emph \" text.\""},
      {"clear by nothing", "1", hb_SELECT_CONTENTS, "", "1", "", ""},
      {"characters beyond ASCII", "0", hb_END_OF_BRANCH, " – ø", "0", "Getting started – ø",
       "\"Getting started – ø\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    EXPECT_EQ(hb_InsertTextInElement(doc, at(c.element), c.text, c.kind), 1);
    EXPECT_EQ(text(at(c.shown)), c.expected);
    EXPECT_EQ(children(at(c.shown)), c.children);
  }
}

// A place that cannot be selected adds nothing: the text must not land at
// whatever the user had selected.
TEST_F(ElementEdit, InsertTextWithoutAPlaceChangesNothing) {
  select({{title, child(title, 0), 3}, {title, child(title, 0), 3}});
  EXPECT_EQ(hb_InsertTextInElement(doc, chapter, "lost", hb_BEFORE_ELEMENT), 0);
  EXPECT_EQ(hb_InsertTextInElement(doc, para, "lost", 9), 0);
  EXPECT_EQ(text(title), "Getting started");
  EXPECT_EQ(text(para), "Plain and stressed text.");
  hb_gError = 0;
  EXPECT_EQ(hb_InsertTextInElement(0, para, "x", hb_END_OF_BRANCH), 0);
  EXPECT_EQ(hb_gError, hb_ERR_NO_DOC);
  EXPECT_EQ(hb_InsertTextInElement(doc, 0, "x", hb_END_OF_BRANCH), 0);
  EXPECT_EQ(hb_gError, hb_ERR_NO_ELEMENT);
}

TEST_F(ElementEdit, MoveElement) {
  struct Case {
    const char *what;
    std::string element;
    IntT direction;
    IntT code;
    std::string parent;
    std::string children;
  } cases[] = {
      {"down: second of three", "1", 2, 0, "", "Title Section Para Note Empty Table"},
      {"up", "3", 1, 0, "", "Title Para Note Section Empty Table"},
      {"any other direction is down", "0", 0, 0, "", "Para Title Section Note Empty Table"},
      {"up on a first child", "0", 1, hb_ERR_INT_MISSING, "", kTop},
      {"down on a last child", "5", 2, hb_ERR_INT_MISSING, "", kTop},
      {"a root", "", 1, hb_ERR_INT_MISSING, "", kTop},
      {"past untagged text, which joins its new neighbour", "1/1", 1, 0, "1", "Emph \"Plain and  text.\""},
      {"a table title stays", "5/0", 2, hb_ERR_INT_MISSING, "5", "TableTitle TableBody"},
      {"a table body stays", "5/1", 1, hb_ERR_INT_MISSING, "5", "TableTitle TableBody"},
      {"a table cell stays", "5/1/0/0", 2, hb_ERR_INT_MISSING, "5/1/0", "Cell Cell"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    F_ObjHandleT element = at(c.element);
    std::string before = text(element);
    EXPECT_EQ(hb_MoveElement(doc, element, c.direction), c.code);
    EXPECT_EQ(children(at(c.parent)), c.children);
    // The element itself never leaves its place: its handle stays good.
    EXPECT_EQ(text(element), before);
  }
  // Rows swap with their neighbour.
  reload();
  F_ObjHandleT first = at("5/1/0");
  EXPECT_EQ(hb_MoveElement(doc, first, 2), 0);
  EXPECT_EQ(text(at("5/1/0/0")), "a2");
  EXPECT_EQ(at("5/1/1"), first);
  F_ObjHandleT tbl = F_ApiGetId(doc, at("5"), FP_Object);
  EXPECT_EQ(F_ApiGetId(doc, F_ApiGetId(doc, tbl, FP_LastRowInTbl), FP_Element), first);

  EXPECT_EQ(hb_MoveElement(0, first, 1), hb_ERR_NO_DOC);
  EXPECT_EQ(hb_MoveElement(doc, 0, 1), hb_ERR_NO_ELEMENT);
}

// Whenever the host runs out of handles during a move (before the paste, or
// after some of the pasted objects were made), the move either happened or
// reports 222 with the document as it was: nothing of the neighbour is lost or
// left twice.
TEST_F(ElementEdit, MoveThatCannotPasteLosesNothing) {
  bool refused = false, moved = false;
  for (long handles = 0; handles <= 40; ++handles) {
    SCOPED_TRACE(handles);
    reload();
    F_ObjHandleT element = at("1");
    fdk::host::limitHandles(handles);
    IntT code = hb_MoveElement(doc, element, 2);
    fdk::host::limitHandles(-1);
    if (code == 0) {
      moved = true;
      EXPECT_EQ(children(chapter), "Title Section Para Note Empty Table");
      EXPECT_EQ(at("2"), element);
    } else {
      refused = true;
      EXPECT_EQ(code, hb_ERR_INT_MISSING);
      EXPECT_EQ(children(chapter), kTop);
    }
    EXPECT_EQ(children(at(code == 0 ? "1" : "2")), "Para Para");
    EXPECT_EQ(text(at(code == 0 ? "1" : "2")), "ØneTwo");
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(moved);
}

TEST_F(ElementEdit, RetagElement) {
  EXPECT_EQ(hb_RetagElement(doc, note, "Para"), 1);
  EXPECT_EQ(takeString(hb_GetElementTag(doc, note, 0)), "Para");
  EXPECT_EQ(text(note), "Mind the gap.");
  for (const char *tag : {"Nope", "", static_cast<const char *>(nullptr)}) {
    EXPECT_EQ(hb_RetagElement(doc, title, tag), 0);
    EXPECT_EQ(takeString(hb_GetElementTag(doc, title, 0)), "Title");
  }
  EXPECT_EQ(hb_RetagElement(doc, child(para, 0), "Emph"), 0);  // untagged text stays text
  EXPECT_EQ(text(para), "Plain and stressed text.");
  EXPECT_EQ(hb_RetagElement(0, title, "Para"), 0);
  EXPECT_EQ(hb_RetagElement(doc, 0, "Para"), 0);
}

TEST_F(ElementEdit, DeleteElement) {
  struct Case {
    const char *what;
    std::string element;
    IntT result, error;
    std::string parent;
    const char *children;  // nullptr: only the parent's text is checked
  } cases[] = {
      {"a container", "3", 1, 0, "", "Title Para Section Empty Table"},
      {"untagged text", "1/0", 1, 0, "1", "Emph \" text.\""},
      {"an inline element", "1/1", 1, 0, "1", nullptr},
      {"one of several rows", "5/1/0", 1, 0, "5/1", "Row"},
      {"a body takes its table", "5/1", 1, 0, "", "Title Para Section Note Empty"},
      {"a cell is never deleted", "5/1/0/0", 0, hb_ERR_CELL_DELETE, "5/1/0", "Cell Cell"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    EXPECT_EQ(hb_DeleteElement(doc, at(c.element)), c.result);
    EXPECT_EQ(hb_gError, c.error);
    if (c.children) {
      EXPECT_EQ(children(at(c.parent)), c.children);
    } else {
      EXPECT_EQ(text(at(c.parent)), "Plain and  text.");
    }
  }
  EXPECT_EQ(FA_errno, FE_BadObjId);  // the cell
  EXPECT_EQ(text(at("5/1/0/0")), "a1");

  // The only row of a body takes the whole table with it.
  reload();
  ASSERT_EQ(hb_DeleteElement(doc, at("5/1/0")), 1);
  EXPECT_EQ(hb_DeleteElement(doc, at("5/1/0")), 1);
  EXPECT_EQ(children(chapter), "Title Para Section Note Empty");

  hb_gError = 0;
  EXPECT_EQ(hb_DeleteElement(0, title), 0);
  EXPECT_EQ(hb_gError, hb_ERR_NO_DOC);
  hb_gError = 0;
  EXPECT_EQ(hb_DeleteElement(doc, 0), 0);
  EXPECT_EQ(hb_gError, hb_ERR_NO_DOC);
}

// A table with a heading of two rows, a body of two and a footing of one.
class TablePartsEdit : public ElementEdit {
 protected:
  F_ObjHandleT tdoc = 0, tableElement = 0;
  void SetUp() override {
    ElementEdit::SetUp();
    auto row = [](const char *text) {
      return std::string("<element tag=\"Row\"><element tag=\"Cell\"><text>") + text +
             "</text></element></element>";
    };
    writeFile(
        "C:\\parts.fm",
        "<fm-document version=\"1\"><element-definitions>"
        "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"Head\" type=\"10\"/>"
        "<element-definition name=\"Body\" type=\"11\"/><element-definition name=\"Foot\" type=\"12\"/>"
        "<element-definition name=\"Row\" type=\"13\"/><element-definition name=\"Cell\" type=\"14\"/>"
        "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Doc\"><element tag=\"Table\">"
        "<element tag=\"Head\">" +
            row("h1") + row("h2") + "</element><element tag=\"Body\">" + row("b1") + row("b2") +
            "</element><element tag=\"Foot\">" + row("f1") +
            "</element></element></element></flow></fm-document>");
    tdoc = openFile("C:\\parts.fm");
    tableElement = F_ApiGetId(tdoc, hb_GetRootElement(tdoc, "", 0), FP_FirstChildElement);
  }
  void TearDown() override {
    F_ApiClose(tdoc, FF_CLOSE_MODIFIED);
    ElementEdit::TearDown();
  }
  // The texts of the table's rows, in the table's order of row objects.
  std::string rowTexts() {
    std::string out;
    F_ObjHandleT tbl = F_ApiGetId(tdoc, tableElement, FP_Object);
    for (F_ObjHandleT r = F_ApiGetId(tdoc, tbl, FP_FirstRowInTbl); r;
         r = F_ApiGetId(tdoc, r, FP_NextRowInTbl))
      out += (out.empty() ? "" : " ") +
             takeString(hb_GetElementText(
                 tdoc, F_ApiGetId(tdoc, F_ApiGetId(tdoc, r, FP_FirstCellInRow), FP_Element), 0, 0, 0, 0));
    return out;
  }
  F_ObjHandleT part(int n) { return hb_GetNthChild(tdoc, tableElement, n, 0); }
};

TEST_F(TablePartsEdit, HeadingAndFootingLoseTheirRows) {
  struct Case {
    const char *what;
    int part;
    std::string rows;
  } cases[] = {
      {"heading", 1, "b1 b2 f1"},
      {"footing", 3, "h1 h2 b1 b2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    F_ApiClose(tdoc, FF_CLOSE_MODIFIED);
    tdoc = openFile("C:\\parts.fm");
    tableElement = F_ApiGetId(tdoc, hb_GetRootElement(tdoc, "", 0), FP_FirstChildElement);
    EXPECT_EQ(hb_DeleteElement(tdoc, part(c.part)), 1);
    EXPECT_EQ(rowTexts(), c.rows);
  }
  // A row of a heading is deleted alone, even the last one.
  EXPECT_EQ(hb_DeleteElement(tdoc, F_ApiGetId(tdoc, part(1), FP_FirstChildElement)), 1);
  EXPECT_EQ(hb_DeleteElement(tdoc, F_ApiGetId(tdoc, part(1), FP_FirstChildElement)), 1);
  EXPECT_EQ(rowTexts(), "b1 b2");
}

TEST_F(ElementEdit, DeleteTableTitle) {
  F_ObjHandleT tbl = F_ApiGetId(doc, table, FP_Object);
  FA_errno = 0;
  F_ApiGetInt(doc, tbl, FP_TblTitlePosition);
  ASSERT_EQ(FA_errno, 0) << "the table's title position cannot be read";
  EXPECT_EQ(hb_DeleteElement(doc, at("5/0")), 1);
  EXPECT_EQ(children(table), "TableBody");
  EXPECT_EQ(F_ApiGetInt(doc, tbl, FP_TblTitlePosition), 0);
}

#if HB_BUILD_HOST_VERSION >= 15
// Deleting passes its steps to the debug log while the log is written.
TEST_F(ElementEdit, DeleteWritesToTheDebugLog) {
  std::filesystem::create_directories(onDisk("C:\\Logs"));
  hb_DebugLogStart("Kit", HB_DEBUGLOG_WRITE, "C:\\Logs", "edit.txt", 4);
  struct Case {
    std::string element;
    const char *line;  // nullptr: none before the closing one
  } cases[] = {
      {"3", "Preparing to delete container element (hb_DeleteElement)"},
      {"5/1/0", "Preparing to delete table row (hb_DeleteElement)"},
      {"1/0", nullptr},
      {"5/1/0/0", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.element);
    reload();
    std::string before = readFile("C:\\Logs\\edit.txt");
    F_ObjHandleT element = at(c.element);
    IntT result = hb_DeleteElement(doc, element);
    IntT error = FA_errno;
    std::string added = readFile("C:\\Logs\\edit.txt").substr(before.size());
    size_t done = added.find("** EVENT/ACTION: Done deleting element (hb_DeleteElement)\r\n");
    ASSERT_NE(done, std::string::npos) << added;
    EXPECT_EQ(added.find("** EVENT/ACTION: Preparing"), c.line ? 2u : std::string::npos);
    if (c.line) {
      EXPECT_LT(added.find(c.line), done);
    }
    // The log keeps the host's error for the result.
    EXPECT_EQ(result, error == 0 ? 1 : 0);
  }
  EXPECT_EQ(FA_errno, FE_BadObjId);
  dropDebugLog();
}
#endif

TEST_F(ElementEdit, ClearElementContent) {
  hb_ClearElementContent(doc, section);
  EXPECT_EQ(children(section), "");
  hb_ClearElementContent(doc, at("5/1/0"));  // a row's cells go too
  EXPECT_EQ(children(at("5/1/0")), "");
  EXPECT_EQ(children(chapter), kTop);
  struct Case {
    F_ObjHandleT doc, element;
    IntT error;
  } errors[] = {{0, para, hb_ERR_NO_DOC}, {doc, 0, hb_ERR_NO_ELEMENT}};
  for (const auto &c : errors) {
    hb_gError = 0;
    hb_ClearElementContent(c.doc, c.element);
    EXPECT_EQ(hb_gError, c.error);
  }
  EXPECT_EQ(text(para), "Plain and stressed text.");
}

TEST_F(ElementEdit, CopyElementFillsTheClipboard) {
  EXPECT_EQ(hb_CopyElement(doc, note), 0);
  F_ElementRangeT end = {{chapter, 0, 0}, {chapter, 0, 0}};
  select(end);
  ASSERT_EQ(F_ApiPaste(doc, 0), 0);
  EXPECT_EQ(children(chapter), kTop + " Note");
  // Without an element the clipboard keeps the note.
  EXPECT_EQ(hb_CopyElement(doc, 0), FE_BadObjId);
  EXPECT_EQ(hb_CopyElement(0, title), FE_BadDocId);
  select(end);
  ASSERT_EQ(F_ApiPaste(doc, 0), 0);
  EXPECT_EQ(children(chapter), kTop + " Note Note");
  EXPECT_EQ(text(child(chapter, 7)), "Mind the gap.");
}

// A text object's element leaves its text where it stood. The stand-in gives
// marker elements their marker object where it keeps markers.
class TextObjectEdit : public ElementEdit {
 protected:
  F_ObjHandleT mdoc = 0, mpara = 0;
  void SetUp() override {
    ElementEdit::SetUp();
    writeFile("C:\\markers.fm",
              "<fm-document version=\"1\"><element-definitions>"
              "<element-definition name=\"Marker\" type=\"4\" text-range=\"yes\"/>"
              "<element-definition name=\"Em\" type=\"1\" text-range=\"yes\"/>"
              "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Doc\"><element tag=\"P\">"
              "<element tag=\"Marker\"/><element tag=\"Em\"><text>one</text></element><text> two</text>"
              "<element tag=\"Marker\"/></element></element></flow></fm-document>");
    mdoc = openFile("C:\\markers.fm");
    mpara = F_ApiGetId(mdoc, hb_GetRootElement(mdoc, "", 0), FP_FirstChildElement);
  }
  void TearDown() override {
    F_ApiClose(mdoc, FF_CLOSE_MODIFIED);
    ElementEdit::TearDown();
  }
  std::string parts() {
    std::string out;
    for (F_ObjHandleT c = F_ApiGetId(mdoc, mpara, FP_FirstChildElement); c;
         c = F_ApiGetId(mdoc, c, FP_NextSiblingElement)) {
      std::string tag = takeString(hb_GetElementTag(mdoc, c, 0));
      out += (out.empty() ? "" : " ") +
             (tag.empty() ? "\"" + takeString(hb_GetElementText(mdoc, c, 0, 0, 1, 0)) + "\"" : tag);
    }
    return out;
  }
  F_ObjHandleT marker(int n) { return hb_GetNthChild(mdoc, mpara, n, 0); }
  // Give the marker element its text; false when it has no marker object.
  bool markerText(F_ObjHandleT element, const char *text) {
    F_ObjHandleT object = F_ApiGetId(mdoc, element, FP_Object);
    if (!object) return false;
    F_ApiSetString(mdoc, object, FP_MarkerText, text);
    return true;
  }
};

TEST_F(TextObjectEdit, OnlyTextObjectsAreUnwrapped) {
  struct Case {
    F_ObjHandleT doc, element;
    IntT error;
  } cases[] = {
      {0, marker(1), hb_ERR_NO_DOC}, {mdoc, 0, hb_ERR_NO_ELEMENT}, {mdoc, marker(2), hb_ERR_NO_ELEMENT}};
  for (const auto &c : cases) {
    hb_gError = 0;
    EXPECT_EQ(hb_UnwrapTextObject(c.doc, c.element), 0);
    EXPECT_EQ(hb_gError, c.error);
  }
  EXPECT_EQ(parts(), "Marker Em \" two\" Marker");
  // A marker without text just goes.
  EXPECT_EQ(hb_UnwrapTextObject(mdoc, marker(4)), 1);
  EXPECT_EQ(parts(), "Marker Em \" two\"");
}

TEST_F(TextObjectEdit, MarkerLeavesItsText) {
  ASSERT_TRUE(markerText(marker(4), "[end]"));
  EXPECT_EQ(hb_UnwrapTextObject(mdoc, marker(4)), 1);
  EXPECT_EQ(parts(), "Marker Em \" two[end]\"");
  ASSERT_TRUE(markerText(marker(1), "[start]"));
  EXPECT_EQ(hb_UnwrapTextObject(mdoc, marker(1)), 1);
  EXPECT_EQ(parts(), "\"[start]\" Em \" two[end]\"");
}

// Where the host refuses, the marker stays with its text and nothing is added:
// the text cannot be added (no handle left for the new text element it needs),
// or the marker will not go, and the text added before it is taken back.
TEST_F(TextObjectEdit, MarkerStaysWhenTheHostRefuses) {
  struct Case {
    const char *what;
    void (*refuse)(bool on);
    IntT error;
  } cases[] = {
      {"the text cannot be added", [](bool on) { fdk::host::limitHandles(on ? 0 : -1); }, FE_NoMemory},
      {"the delete is refused", [](bool on) { fdk::host::failElementDeletes(on ? FE_ReadOnly : 0); },
       FE_ReadOnly},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(markerText(marker(1), "[start]"));
    F_TextItemsT laidOut = F_ApiGetText(mdoc, mpara, FTI_String);  // lay the text out first
    F_ApiDeallocateTextItems(&laidOut);
    F_ObjHandleT first = marker(1);
    c.refuse(true);
    EXPECT_EQ(hb_UnwrapTextObject(mdoc, first), 0);
    IntT error = FA_errno;
    c.refuse(false);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(parts(), "Marker Em \" two\" Marker");
    EXPECT_EQ(marker(1), first);
    EXPECT_EQ(takeString(F_ApiGetString(mdoc, F_ApiGetId(mdoc, first, FP_Object), FP_MarkerText)), "[start]");
  }
}

TEST_F(ElementEdit, SetUniqueId) {
  StringT id = nullptr;
  auto idOf = [&](F_ObjHandleT e) {
    hb_GetAttributeValue(doc, e, "Id", &id);
    std::string value = id ? id : "";
    hb_StrFree(&id);
    return value;
  };
  EXPECT_EQ(hb_SetUniqueId(doc, section, nullptr, 3, 0), 0);  // set, and not forced
  EXPECT_EQ(idOf(section), "s1");
  ASSERT_EQ(hb_SetUniqueId(doc, section, nullptr, 3, 1), 1);
  std::string made = idOf(section);
  EXPECT_EQ(made.size(), 3u);
  for (char ch : made) EXPECT_TRUE(ch >= 'A' && ch <= 'Y') << made;

  // Only letters not in use are drawn: 24 of the 25 one-letter IDs are known.
  F_StringsT known = {0, nullptr};
  for (char ch = 'A'; ch <= 'Y'; ++ch)
    if (ch != 'Q') hb_StringsAppend(&known, std::string(1, ch).c_str());
  EXPECT_EQ(hb_SetUniqueId(doc, section, &known, 1, 1), 1);
  EXPECT_EQ(idOf(section), "Q");
  // All 25 in use: the draws give up and the ID stays.
  hb_StringsAppend(&known, "Q");
  EXPECT_EQ(hb_SetUniqueId(doc, section, &known, 1, 1), 0);
  EXPECT_EQ(idOf(section), "Q");
  hb_StringsFree(&known);

  // Without a list, the IDs of the element's flow are in use.
  for (char ch = 'A'; ch <= 'Y'; ++ch) {
    if (ch == 'Q' || ch == 'K') continue;
    F_ObjHandleT other = hb_NewElementAfter(doc, section, "Section");
    ASSERT_NE(other, 0u);
    hb_SetAttributeValue(doc, other, "Id", std::string(1, ch).c_str());
  }
  EXPECT_EQ(hb_SetUniqueId(doc, section, nullptr, 1, 1), 1);
  EXPECT_EQ(idOf(section), "K");

  struct Case {
    const char *what;
    F_ObjHandleT doc, element;
    IntT length;
  } refused[] = {
      {"no unique-ID attribute", doc, title, 3},
      {"no document", 0, section, 3},
      {"no element", doc, 0, 3},
      {"no letters", doc, section, 0},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hb_SetUniqueId(c.doc, c.element, nullptr, c.length, 1), 0);
  }
  EXPECT_EQ(idOf(section), "K");
  hb_UIntsFree(&hb_gWalkStepStack);  // the collection's walk keeps the stack's array
}

TEST_F(ElementEdit, RandomLetters) {
  for (IntT length : {-1, 0, 1, 7})
    EXPECT_EQ(takeString(hb_RandomLetters(length)).size(), length < 0 ? 0u : size_t(length));
  std::string many = takeString(hb_RandomLetters(3000));
  for (char ch : many) ASSERT_TRUE(ch >= 'A' && ch <= 'Y') << ch;
  EXPECT_NE(many.find('A'), std::string::npos);
  EXPECT_NE(many.find('Y'), std::string::npos);
}

// Character properties over an element's text.
TEST_F(ElementEdit, TextFlagAndColour) {
  F_TextRangeT range = F_ApiGetTextRange(doc, title, FP_TextRange);
  auto valueAt = [&](F_TextLocT loc, IntT prop) {
    F_PropValT pv = F_ApiGetTextPropVal(doc, &loc, prop);
    IntT value = pv.propVal.u.ival;
    F_ApiDeallocatePropVal(&pv);
    return value;
  };
  FA_errno = 0;
  hb_SetElementTextFlag(doc, title);
  ASSERT_EQ(FA_errno, 0) << "the element's character properties cannot be set";
  F_TextLocT last = {range.end.objId, range.end.offset - 1};
  EXPECT_EQ(valueAt(range.beg, FP_TextFlag609), 1);
  EXPECT_EQ(valueAt(last, FP_TextFlag609), 1);
  hb_ClearElementTextFlag(doc, title);
  EXPECT_EQ(valueAt(range.beg, FP_TextFlag609), 0);
  EXPECT_EQ(valueAt(last, FP_TextFlag609), 0);

  F_ObjHandleT colour = F_ApiNewNamedObject(doc, FO_Color, "Mark");
  ASSERT_NE(colour, 0u);
  hb_SetSubtreeTextRef(doc, section, colour, "", 0);
  for (F_ObjHandleT p : {child(section, 0), child(section, 1)}) {
    F_TextRangeT r = F_ApiGetTextRange(doc, p, FP_TextRange);
    EXPECT_EQ(valueAt(r.beg, FP_TextColor), IntT(colour));
  }
  EXPECT_NE(valueAt(range.beg, FP_TextColor), IntT(colour));
  // By name, over the content; with element boundaries shown as brackets the
  // range starts one character later.
  F_ApiSetInt(doc, doc, FP_ElementBoundaryDisplay, 1);
  hb_SetElementTextRef(doc, title, 0, "Mark", 1, 0);
  EXPECT_NE(valueAt(range.beg, FP_TextColor), IntT(colour));
  EXPECT_EQ(valueAt({range.beg.objId, range.beg.offset + 1}, FP_TextColor), IntT(colour));
  EXPECT_EQ(valueAt(last, FP_TextColor), IntT(colour));
}

// Showing an element goes to the body page that holds it from a master or
// reference page; from another body page the scroll alone gets there.
TEST_F(ElementEdit, ShowingChangesThePageOnlyFromAnotherKindOfPage) {
  writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
  F_ObjHandleT d = openFile("C:\\pages.fm");
  F_ObjHandleT first = F_ApiGetId(d, hb_GetRootElement(d, "", 0), FP_FirstChildElement);
  F_ObjHandleT body1 = F_ApiGetId(0, d, FP_FirstBodyPageInDoc);
  F_ObjHandleT body3 = F_ApiGetId(d, F_ApiGetId(d, body1, FP_PageNext), FP_PageNext);
  struct Case {
    const char *what;
    F_ObjHandleT current;
    Items pages;  // the current page as set by the call
  } cases[] = {
      {"a master page", F_ApiGetId(0, d, FP_FirstMasterPageInDoc), {"body 1"}},
      {"a reference page", F_ApiGetId(0, d, FP_FirstRefPageInDoc), {"body 1"}},
      {"another body page", body3, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.current, 0u);
    F_ApiSetId(0, d, FP_CurrentPage, c.current);
    ASSERT_EQ(F_ApiGetId(0, d, FP_CurrentPage), c.current);
    fdk::host::transcript().clear();
    hb_ShowObject(d, first);
    EXPECT_EQ(transcript("page"), c.pages);
    EXPECT_EQ(F_ApiGetId(0, d, FP_CurrentPage), body1);
  }
  F_ApiClose(d, FF_CLOSE_MODIFIED);
}

TEST_F(ElementEdit, ShowObject) {
  auto scrolls = [&] { return transcript("scroll"); };
  // A paragraph: scrolled to and selected from start to end.
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, title, FP_TextRange).beg.objId;
  hb_ShowObject(doc, pgf);
  ASSERT_EQ(scrolls().size(), 1u);
  EXPECT_EQ(scrolls().back(), std::to_string(pgf) + ":0");
  F_TextRangeT sel = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  EXPECT_EQ(sel.beg.objId, pgf);
  EXPECT_EQ(sel.beg.offset, 0);
  EXPECT_EQ(sel.end.objId, pgf);

  // Elements: selected whole; a table part is shown at its first cell's first paragraph.
  F_ObjHandleT firstCell = at("5/1/0/0");
  F_ObjHandleT cellPgf = F_ApiGetId(doc, F_ApiGetId(doc, firstCell, FP_Object), FP_FirstPgf);
  struct Case {
    const char *what;
    F_ObjHandleT element, paragraph;
  } cases[] = {
      {"a paragraph element", note, F_ApiGetTextRange(doc, note, FP_TextRange).beg.objId},
      {"a table body", at("5/1"), cellPgf},
      {"a row", at("5/1/0"), cellPgf},
      {"a cell", firstCell, cellPgf},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.paragraph, 0u);
    hb_ShowObject(doc, c.element);
    EXPECT_EQ(scrolls().back(), std::to_string(c.paragraph) + ":0");
    EXPECT_EQ(hb_ElementSelectionRelation(doc, c.element), hb_SELECT_ELEMENT);
  }
  // A flow: its first text frame's first paragraph.
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT framePgf = F_ApiGetId(doc, F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow), FP_FirstPgf);
  hb_ShowObject(doc, flow);
  EXPECT_EQ(scrolls().back(), std::to_string(framePgf) + ":0");
  size_t shown = scrolls().size();
  hb_ShowObject(0, note);
  hb_ShowObject(doc, 0);
  EXPECT_EQ(scrolls().size(), shown);
}

}  // namespace
