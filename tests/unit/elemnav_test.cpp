// Navigation over element trees: depth, counts, positions, tags, and the steps
// between a book's elements and its components' documents.
#include <string>

#include "hb_docs.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class Navigation : public TextDocTest {};

TEST_F(Navigation, DepthCountsAndPositions) {
  F_ObjHandleT two = child(section, 1), stressed = child(emph, 0);
  EXPECT_EQ(hb_ElementDepth(doc, 0, chapter), 0);
  EXPECT_EQ(hb_ElementDepth(doc, 0, two), 2);
  EXPECT_EQ(hb_ElementDepth(0, 0, stressed), 3);  // the active document
  EXPECT_EQ(hb_ElementDepth(doc, para, stressed), 2);
  EXPECT_EQ(hb_ElementDepth(doc, section, stressed), 3);  // not above: up to the top
  EXPECT_EQ(hb_ElementDepth(doc, 0, 0), -1);

  struct Case {
    F_ObjHandleT element;
    const char *tag;
    IntT untagged, children;
  } cases[] = {
      {para, "", 0, 1}, {para, "", 1, 3}, {para, "Emph", 0, 1}, {chapter, "Para", 1, 1}, {title, "", 1, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(hb_CountChildren(doc, c.element, c.tag, c.untagged), c.children) << c.tag;
  EXPECT_EQ(hb_CountSiblings(doc, two, "", 0), 2);
  EXPECT_EQ(hb_CountSiblings(doc, chapter, "", 0), 1);
  EXPECT_EQ(hb_CountChildren(0, para, "", 1), 0);

  EXPECT_EQ(hb_GetNthChild(doc, chapter, 1, 0), title);
  EXPECT_EQ(hb_GetNthChild(doc, chapter, 3, 0), section);
  EXPECT_EQ(hb_GetNthChild(doc, chapter, 7, 0), 0u);
  EXPECT_EQ(hb_GetNthChild(doc, chapter, 0, 0), 0u);
  EXPECT_EQ(hb_GetNthChild(doc, two, 1, 1), child(section, 0));
  EXPECT_EQ(hb_GetSiblingPosition(doc, section, 1), 3);
  EXPECT_EQ(hb_GetSiblingPosition(doc, section, 0), 6);
  EXPECT_EQ(hb_GetSiblingPosition(doc, chapter, 1), 0);
  hb_gError = 0;
  EXPECT_EQ(hb_GetNthChild(doc, 0, 1, 0), 0u);
  EXPECT_EQ(hb_gError, 201);
  EXPECT_EQ(hb_GetSiblingPosition(0, section, 1), 0);
  EXPECT_EQ(hb_gError, 200);
}

TEST_F(Navigation, ByTag) {
  F_ObjHandleT one = child(section, 0), two = child(section, 1), stressed = child(emph, 0);
  EXPECT_EQ(hb_FindChildByTag(doc, section, "Para", 0), one);
  EXPECT_EQ(hb_FindChildByTag(doc, chapter, "Note", 0), note);
  EXPECT_EQ(hb_FindChildByTag(doc, chapter, "Cell", 0), 0u);
  EXPECT_EQ(hb_FindNextSiblingByTag(doc, one, "Para", 0), two);
  EXPECT_EQ(hb_FindNextSiblingByTag(doc, two, "Para", 0), 0u);
  F_ApiSetString(doc, note, FP_TagSuffix, "v2");
  EXPECT_EQ(hb_FindChildByTag(doc, chapter, "Note(v2)", 1), note);
  EXPECT_EQ(hb_FindChildByTag(doc, chapter, "Note(v2)", 0), 0u);

  EXPECT_EQ(hb_FindAncestorByTag(doc, emph, "Emph", 1), emph);
  EXPECT_EQ(hb_FindAncestorByTag(doc, emph, "Emph", 0), 0u);
  EXPECT_EQ(hb_FindAncestorByTag(doc, stressed, "Chapter", 0), chapter);
  EXPECT_EQ(hb_GetAncestorByTag(doc, stressed, "Para", 0), para);
  EXPECT_EQ(hb_FindAncestor(doc, stressed, "Para", 0), para);
  EXPECT_EQ(hb_FindAncestor(doc, stressed, "", chapter), chapter);
  EXPECT_EQ(hb_FindAncestor(doc, stressed, "Para", section), 0u);  // not an ancestor
  hb_gError = 0;
  EXPECT_EQ(hb_FindAncestorByTag(doc, 0, "Para", 1), 0u);
  EXPECT_EQ(hb_gError, 200);
}

TEST_F(Navigation, FlowOfObjects) {
  F_ObjHandleT mainFlow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, emph, FP_TextRange).beg.objId;
  EXPECT_EQ(hb_GetFlowOfObject(doc, emph), mainFlow);
  EXPECT_EQ(hb_GetFlowOfObject(doc, pgf), mainFlow);
  EXPECT_EQ(hb_GetFlowOfObject(doc, F_ApiGetId(doc, mainFlow, FP_FirstTextFrameInFlow)), mainFlow);
  // A paragraph of a table cell lies in the frame of the flow that holds the table.
  F_ObjHandleT cell = child(child(child(table, 1), 0), 0);
  F_ObjHandleT cellPgf = F_ApiGetId(doc, F_ApiGetId(doc, cell, FP_Object), FP_FirstPgf);
  EXPECT_EQ(hb_GetFlowOfObject(doc, cellPgf), mainFlow);
  EXPECT_EQ(hb_GetFlowOfObject(doc, doc), 0u);
  EXPECT_EQ(hb_GetFlowOfObject(0, emph), 0u);
}

TEST_F(Navigation, AcrossBooks) {
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ObjHandleT b = openFile("C:\\Books\\b.fm");
  F_ObjHandleT bRoot = hb_GetRootElement(b, "", 0);
  F_ObjHandleT bookRoot = hb_GetRootElement(book, "", 0);
  // b.fm is the folder's component: its element lies below the folder's.
  F_ObjHandleT out = 1;
  F_ObjHandleT bElement = hb_GetParentAcrossBook(b, bRoot, &out);
  ASSERT_NE(bElement, 0u);
  // The component's name is compared without regard to case, as Windows does.
  F_ObjHandleT bComponent =
      F_ApiGetId(0, F_ApiGetId(0, F_ApiGetId(0, book, FP_FirstComponentInBook), FP_NextComponentInBook),
                 FP_FirstChildComponent);
  F_ApiSetString(book, bComponent, FP_Name, "C:\\BOOKS\\B.FM");
  EXPECT_EQ(hb_GetParentAcrossBook(b, bRoot, &out), bElement);
  EXPECT_EQ(out, book);
  EXPECT_EQ(hb_GetBookComponentElement(b, "", &out), bElement);
  // And back down into the open document; a closed component leads nowhere.
  EXPECT_EQ(hb_GetFirstChildAcrossBook(book, bElement, &out), bRoot);
  EXPECT_EQ(out, b);
  F_ObjHandleT aElement = F_ApiGetId(book, bookRoot, FP_FirstChildElement);
  EXPECT_EQ(hb_GetFirstChildAcrossBook(book, aElement, &out), 0u);
  EXPECT_EQ(out, 0u);
  // Inside a tree both are plain steps; a document in no book has no parent.
  EXPECT_EQ(hb_GetFirstChildAcrossBook(doc, chapter, &out), title);
  EXPECT_EQ(hb_GetParentAcrossBook(doc, title, &out), chapter);
  EXPECT_EQ(hb_GetParentAcrossBook(doc, chapter, &out), 0u);
  EXPECT_EQ(out, 0u);
  F_ApiClose(b, 0);
  F_ApiClose(book, 0);
}

}  // namespace
