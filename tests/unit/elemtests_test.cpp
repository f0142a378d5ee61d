// Element tests (content, emptiness, single text containers, the element
// catalog) and the lists of element definitions and condition tags.
#include <string>

#include "hb_docs.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

// Each test works on the fixture document doc and the element handles TextDocTest provides
// (chapter, para, title, section, note, empty, table), so the expected values below depend on that
// fixture's tree.
class ElementTests : public TextDocTest {};

TEST_F(ElementTests, ContentAndEmptiness) {
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  EXPECT_EQ(hb_HasContent(doc, flow), 1);
  EXPECT_EQ(hb_HasContent(doc, chapter), 1);
  EXPECT_EQ(hb_HasContent(doc, child(para, 0)), 1);  // untagged text in the text
  EXPECT_EQ(hb_HasContent(0, chapter), 0);
  struct Case {
    F_ObjHandleT element;
    IntT empty;
  } cases[] = {{empty, 1}, {para, 0}, {child(para, 0), 0}, {title, 0}, {0, 1}};
  // The last case passes a null element handle, which is expected to count as empty (1) rather
  // than fail.
  for (const auto &c : cases) EXPECT_EQ(hb_IsElementEmpty(doc, c.element), c.empty) << c.element;
  // The empty element's content stays selected.
  EXPECT_EQ(hb_IsElementEmpty(doc, empty), 1);
  // Nothing sets a selection between hb_IsElementEmpty and this read, so the relation reflects
  // what the emptiness check left selected: the empty element's contents.
  EXPECT_EQ(hb_ElementSelectionRelation(doc, empty), hb_SELECT_CONTENTS);
}

TEST_F(ElementTests, SingleTextContainers) {
  EXPECT_EQ(hb_IsSingleTextContainer(doc, para), 1);
  EXPECT_EQ(hb_IsSingleTextContainer(doc, section), 0);          // two paragraphs
  EXPECT_EQ(hb_IsSingleTextContainer(doc, child(table, 0)), 1);  // a table title
  EXPECT_EQ(hb_IsSingleTextContainer(doc, table), 0);
  // 12345 is a handle that no element of doc has; the expected answer is a plain 0, the same as
  // for a container of several paragraphs.
  EXPECT_EQ(hb_IsSingleTextContainer(doc, 12345), 0);
  EXPECT_EQ(hb_ElementListHasFlag(doc, para), 0);
}

TEST_F(ElementTests, CatalogAndDefinitionLists) {
  F_ObjHandleT noteDef = F_ApiGetId(doc, note, FP_ElementDef);
  EXPECT_EQ(hb_IsInElementCatalog(doc, "Note", 0, 0), 1);
  EXPECT_EQ(hb_IsInElementCatalog(doc, "", noteDef, FV_CatalogValid), 1);
  // The same definition is checked with flag 4 in place of FV_CatalogValid and is not reported.
  EXPECT_EQ(hb_IsInElementCatalog(doc, "", noteDef, 4), 0);
  EXPECT_EQ(hb_IsInElementCatalog(doc, "NoSuchTag", 0, 0), 0);
  // With a second argument of 0 the names come in the document's definition order; with 1, as the
  // next expectation shows, they come sorted by name, Cell first and Title last.
  EXPECT_EQ(takeStrings(hb_ListElementDefs(doc, 0, 1)),
            (Items{"Chapter", "Title", "Para", "Emph", "Section", "Note", "Empty", "Table", "TableTitle",
                   "TableBody", "Row", "Cell"}));
  EXPECT_EQ(takeStrings(hb_ListElementDefs(doc, 1, 1)),
            (Items{"Cell", "Chapter", "Emph", "Empty", "Note", "Para", "Row", "Section", "Table", "TableBody",
                   "TableTitle", "Title"}));
  // A null document gives an empty list rather than a failure.
  EXPECT_EQ(takeStrings(hb_ListElementDefs(0, 1, 1)), Items{});
  F_StringsT ofType;  // an output: what it holds is not read
  // Of all the definitions, only Cell has type 14, so the list holds that one name.
  hb_ListElementDefsOfType(doc, 14, &ofType);
  EXPECT_EQ(takeStrings(ofType), (Items{"Cell"}));
  EXPECT_EQ(hb_ElementDefHasType(doc, "Table", 8), 1);
  EXPECT_EQ(hb_ElementDefHasType(doc, "Table", 1), 0);
  // hb_gError is reset first, so the 200 read below can only have come from the null-document
  // call.
  hb_gError = 0;
  EXPECT_EQ(hb_ElementDefHasType(0, "Table", 8), 0);
  EXPECT_EQ(hb_gError, 200);
}

TEST_F(ElementTests, ConditionTagsAndStructureView) {
  writeFile("C:\\c.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT other = openFile("C:\\c.fm");
  EXPECT_EQ(takeStrings(hb_ListConditionTags(other)), (Items{"Internal"}));
  EXPECT_EQ(takeStrings(hb_ListConditionTags(doc)), Items{});
  EXPECT_EQ(hb_IsStructureView(other), 0);
  // The structure view is opened through the host's function code, then found with
  // hb_FindStructureView and closed like a document; the chapter document is not a view.
  IntT code = FC_StructureView;
  F_ApiFcodes(1, &code);
  F_ObjHandleT view = hb_FindStructureView();
  EXPECT_EQ(hb_IsStructureView(view), 1);
  F_ApiClose(view, 1);
  F_ApiClose(other, 0);
}

}  // namespace
