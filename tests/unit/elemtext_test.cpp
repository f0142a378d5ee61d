// Element text, element ranges and element selections.
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_tables.h"
#include "hb_values.h"
#include "library_fixture.h"

namespace {

// Helpers for the cases below: select writes doc's element selection directly, and text turns
// hb_GetElementText's result into a std::string through takeString with the element and the four
// options passed through unchanged.
class ElementText : public TextDocTest {
 protected:
  void select(F_ElementRangeT r) { F_ApiSetElementRange(0, doc, FP_ElementSelection, &r); }
  std::string text(F_ObjHandleT e, IntT first, IntT max, IntT whole, IntT newlines) {
    return takeString(hb_GetElementText(doc, e, first, max, whole, newlines));
  }
};

TEST_F(ElementText, TextOfElements) {
  struct Case {
    const char *what;
    F_ObjHandleT element;
    IntT first, max, whole, newlines;
    std::string expected;
  } cases[] = {
      {"content of a paragraph", para, 0, 0, 0, 0, "Plain and stressed text."},
      {"an inline element", emph, 0, 0, 0, 0, "stressed"},
      {"untagged text is whole, to its paragraph's end", child(para, 2), 0, 0, 0, 1, " text.\n"},
      {"two paragraphs with newlines", section, 0, 0, 0, 1, "Øne\nTwo\n"},
      {"two paragraphs without", section, 0, 0, 0, 0, "ØneTwo"},
      {"first paragraph only", section, 1, 0, 0, 1, "Øne\n"},
      {"whole element ends its paragraph", title, 0, 0, 1, 1, "Getting started\n"},
      {"characters, not bytes", section, 0, 2, 0, 0, "Øn"},
      {"a limit longer than the text", title, 0, 100, 0, 0, "Getting started"},
      {"an empty element", empty, 0, 0, 0, 1, "\n"},
      {"a prefix is no text", note, 0, 0, 0, 0, "Mind the gap."},
      {"a table's content has no text of its own", table, 0, 0, 0, 0, ""},
  };
  // Each case carries its own description, streamed on failure. In the characters-not-bytes case a
  // limit of 2 gives "Øn": Ø takes two bytes in UTF-8, so a byte limit would have stopped after Ø.
  for (const auto &c : cases)
    EXPECT_EQ(text(c.element, c.first, c.max, c.whole, c.newlines), c.expected) << c.what;

  // hb_gError is reset once: the null document sets 200, and the null element call then overwrites
  // it with 201, which is what the second check expects.
  hb_gError = 0;
  EXPECT_EQ(takeString(hb_GetElementText(0, para, 0, 0, 0, 0)), "");
  EXPECT_EQ(hb_gError, 200);
  EXPECT_EQ(takeString(hb_GetElementText(doc, 0, 0, 0, 0, 0)), "");
  EXPECT_EQ(hb_gError, 201);
}

// Limits: maxChars counts characters; without a limit the text stops at the item
// that passes 65500 bytes, which is still taken whole.
TEST_F(ElementText, LongTexts) {
  // Ten two-byte characters: ten characters, twenty bytes.
  std::string twoByte;
  for (int i = 0; i < 10; ++i) twoByte += "é";
  std::string body = "<element tag=\"P\"><text>" + twoByte + "</text></element>";
  std::string block(1000, 'x');
  // Seventy single-byte blocks of 1000 x each, 70000 bytes in all, well past the 65500-byte limit.
  for (int i = 0; i < 70; ++i) body += "<element tag=\"Q\"><text>" + block + "</text></element>";
  // The document puts all Q blocks under S and the P element after S, both under R; the two substr
  // calls split body at the first Q element to place them so.
  writeFile("C:\\long.fm",
            "<fm-document version=\"1\"><element-definitions><element-definition name=\"Q\" type=\"1\""
            " text-range=\"yes\"/></element-definitions><flow name=\"A\"><element tag=\"R\">"
            "<element tag=\"S\">" +
                body.substr(body.find("<element tag=\"Q\"")) + "</element>" +
                body.substr(0, body.find("<element tag=\"Q\"")) + "</element></flow></fm-document>");
  F_ObjHandleT longDoc = openFile("C:\\long.fm");
  ASSERT_NE(longDoc, 0u);
  F_ObjHandleT root = hb_GetRootElement(longDoc, "", 0);
  // root is R, s its first child holding the Q blocks, and p the P element after it.
  F_ObjHandleT s = F_ApiGetId(longDoc, root, FP_FirstChildElement),
               p = F_ApiGetId(longDoc, s, FP_NextSiblingElement);
  // A limit of 5 counts characters, so five é come back: ten bytes, the first ten of twoByte.
  EXPECT_EQ(takeString(hb_GetElementText(longDoc, p, 0, 5, 0, 0)), twoByte.substr(0, 10));
  std::string all = takeString(hb_GetElementText(longDoc, s, 0, 0, 0, 0));
  // Without a limit the blocks are added until one passes 65500 bytes: 65 blocks make 65000, the
  // 66th passes the limit and is still taken whole, so 66000 bytes.
  EXPECT_EQ(all.size(), 66000u);
  // With a limit of 1500 single-byte characters the text is cut inside the second block rather
  // than at a block's end.
  EXPECT_EQ(takeString(hb_GetElementText(longDoc, s, 0, 1500, 0, 0)).size(), 1500u);
  F_ApiClose(longDoc, FF_CLOSE_MODIFIED);
}

TEST_F(ElementText, NumberedTextAndPrefix) {
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, title, FP_TextRange).beg.objId;
  // The number string ends in \x08 so the calls below can show how that character is rendered.
  F_ApiSetString(doc, pgf, FP_PgfNumString, "1.2\x08");
  // With a last argument of 1 the \x08 after the number reads as a space; with 0 in the next call
  // it stays. The 7 in the next call cuts the result to seven characters, number included:
  // "1.2\x08" and "Get".
  EXPECT_EQ(takeString(hb_GetElementTextNumbered(doc, title, 0, 0, 1, 1)), "1.2 Getting started");
  EXPECT_EQ(takeString(hb_GetElementTextNumbered(doc, title, 7, 0, 1, 0)), "1.2\x08Get");
  // With a fifth argument of 0 the number string is left out.
  EXPECT_EQ(takeString(hb_GetElementTextNumbered(doc, title, 0, 0, 0, 0)), "Getting started");
  EXPECT_EQ(takeString(hb_GetElementTextNumbered(doc, section, 0, 0, 0, 0)),
            "Øne");  // always the first paragraph
  // The note's prefix ends in \x08 as well: with 1 it reads as a space, with 0 it stays; the title
  // has no prefix and gives an empty string.
  EXPECT_EQ(takeString(hb_GetElementPrefix(doc, note, 1)), "Note: ");
  EXPECT_EQ(takeString(hb_GetElementPrefix(doc, note, 0)), "Note:\x08");
  EXPECT_EQ(takeString(hb_GetElementPrefix(doc, title, 1)), "");
  hb_gError = 0;
  // A null element is error 201, the same code hb_GetElementText sets.
  EXPECT_EQ(takeString(hb_GetElementPrefix(doc, 0, 1)), "");
  EXPECT_EQ(hb_gError, 201);
}

TEST_F(ElementText, RangesAroundElements) {
  F_ObjHandleT plain = child(para, 0), text1 = child(para, 2);
  // The empty cases show that FV_OBJ_END_OFFSET marks the end of an element that has no children,
  // where other ranges use a child handle of 0.
  const IntT end = FV_OBJ_END_OFFSET;
  struct Case {
    F_ObjHandleT element;
    IntT kind;
    F_ElementRangeT expected;
  } cases[] = {
      {para, hb_BEFORE_ELEMENT, {{chapter, para, 0}, {chapter, para, 0}}},
      {para, hb_AFTER_ELEMENT, {{chapter, section, 0}, {chapter, section, 0}}},
      {para, hb_BEGINNING_OF_BRANCH, {{para, plain, 0}, {para, plain, 0}}},
      {para, hb_END_OF_BRANCH, {{para, 0, 0}, {para, 0, 0}}},
      {empty, hb_END_OF_BRANCH, {{empty, 0, end}, {empty, 0, end}}},
      {para, hb_SELECT_ELEMENT, {{chapter, para, 0}, {chapter, section, 0}}},
      {para, hb_SELECT_CONTENTS, {{para, plain, 0}, {para, 0, 0}}},
      {empty, hb_SELECT_CONTENTS, {{empty, 0, 0}, {empty, 0, end}}},
      {text1, hb_BEGINNING_OF_BRANCH, {{para, text1, 0}, {para, text1, 0}}},  // as before it
      {text1, hb_SELECT_ELEMENT, {{para, text1, 0}, {para, text1, 6}}},
      {text1, hb_SELECT_CONTENTS, {{para, text1, 0}, {para, text1, 6}}},
      {plain, hb_SELECT_ELEMENT, {{para, plain, 0}, {para, plain, 10}}},  // an inline element follows
  };
  // Every kind must succeed and give exactly the expected range. For text1, the untagged " text.",
  // both selecting kinds end at offset 6, its length; for plain, "Plain and " ends at offset 10,
  // where the Emph element follows.
  for (const auto &c : cases) {
    F_ElementRangeT r{};
    ASSERT_EQ(hb_MakeElementRange(doc, c.element, c.kind, &r), 1) << c.kind;
    EXPECT_TRUE(hb_ElementRangesEqual(&r, &c.expected)) << "kind " << c.kind << " of " << c.element;
  }
  // A root has no place before or after it; the range is left alone.
  F_ElementRangeT kept{{1, 2, 3}, {4, 5, 6}}, copy{};
  // copy keeps kept's original values so the failing calls below can be shown to leave kept as it
  // was.
  hb_CopyElementRange(&copy, &kept);
  // Before the root, an unknown kind 7, and a null document each return 0.
  EXPECT_EQ(hb_MakeElementRange(doc, chapter, hb_BEFORE_ELEMENT, &kept), 0);
  EXPECT_EQ(hb_MakeElementRange(doc, chapter, 7, &kept), 0);
  EXPECT_EQ(hb_MakeElementRange(0, para, hb_SELECT_ELEMENT, &kept), 0);
  EXPECT_TRUE(hb_ElementRangesEqual(&kept, &copy));
  // After clearing, copy equals a zero-initialised range and so no longer equals kept.
  hb_ClearElementRange(&copy);
  EXPECT_FALSE(hb_ElementRangesEqual(&kept, &copy));
  F_ElementRangeT zero{};
  EXPECT_TRUE(hb_ElementRangesEqual(&copy, &zero));
  // A root as a whole element.
  hb_WholeElementRange(doc, chapter, &copy);
  F_ElementRangeT root{{0, chapter, 0}, {0, 0, 0}};
  EXPECT_TRUE(hb_ElementRangesEqual(&copy, &root));
}

TEST_F(ElementText, SelectingAndRecognisingPlaces) {
  for (IntT kind :
       {hb_BEFORE_ELEMENT, hb_AFTER_ELEMENT, hb_BEGINNING_OF_BRANCH, hb_SELECT_ELEMENT, hb_SELECT_CONTENTS}) {
    // Each kind selected on para must be read back by hb_ElementSelectionRelation as that same
    // kind.
    ASSERT_EQ(hb_SelectElementRange(doc, para, kind), 1);
    EXPECT_EQ(hb_ElementSelectionRelation(doc, para), kind);
  }
  // The end of a branch is not recognised; an empty element's beginning reads as its content.
  hb_SelectElementRange(doc, para, hb_END_OF_BRANCH);
  EXPECT_EQ(hb_ElementSelectionRelation(doc, para), 0);
  hb_SelectElementRange(doc, empty, hb_BEGINNING_OF_BRANCH);
  EXPECT_EQ(hb_ElementSelectionRelation(doc, empty), hb_SELECT_CONTENTS);
  // A null element has no relation to any selection and gives 0.
  EXPECT_EQ(hb_ElementSelectionRelation(doc, 0), 0);
  // The root has no place after it, so selecting there fails with 0.
  EXPECT_EQ(hb_SelectElementRange(doc, chapter, hb_AFTER_ELEMENT), 0);
  // hb_SelectElement selects the section whole, which reads back as hb_SELECT_ELEMENT.
  hb_SelectElement(doc, section);
  EXPECT_EQ(hb_ElementSelectionRelation(doc, section), hb_SELECT_ELEMENT);
}

TEST_F(ElementText, SelectedElements) {
  F_ObjHandleT plain = child(para, 0);
  // Whole elements: the first is the selected one; the siblings up to the end are the list.
  select({{chapter, para, 0}, {chapter, note, 0}});
  // The selection runs from para up to note, so para is the first whole element; the list holds
  // para and section, the siblings before the offset-0 end at note.
  EXPECT_EQ(hb_GetSelectedElement(doc, 0, 1), para);
  EXPECT_EQ(takeUInts(hb_GetSelectedElements(doc, 0, 0)), (std::vector<UIntT>{para, section}));
  // An insertion point in a paragraph: its element only when asked for.
  select({{para, plain, 3}, {para, plain, 3}});
  // For an insertion point, a second argument of 1 returns the paragraph element around it; with 0
  // there is no selected element.
  EXPECT_EQ(hb_GetSelectedElement(doc, 1, 0), para);
  EXPECT_EQ(hb_GetSelectedElement(doc, 0, 0), 0u);
  // The list still names the element the insertion point lies in.
  EXPECT_EQ(takeUInts(hb_GetSelectedElements(doc, 0, 0)), (std::vector<UIntT>{para}));
  // A selected root has no parents.
  select({{0, chapter, 0}, {0, 0, 0}});
  EXPECT_EQ(takeUInts(hb_GetSelectedElements(doc, 0, 0)), (std::vector<UIntT>{chapter}));
  // Nothing selected.
  select({});
  // An empty selection gives an empty list whatever the flags.
  EXPECT_EQ(takeUInts(hb_GetSelectedElements(doc, 1, 1)), (std::vector<UIntT>{}));
  hb_gError = 0;
  // A null document gives 0 and error 200.
  EXPECT_EQ(hb_GetSelectedElement(0, 1, 1), 0u);
  EXPECT_EQ(hb_gError, 200);
}

// Through a selected graphic: the element of the anchored frame that holds it,
// found by climbing from the graphic; a graphic outside any frame has none, and
// the element selection answers.
TEST_F(ElementText, SelectedElementThroughAGraphic) {
  writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
  F_ObjHandleT d = openFile("C:\\pages.fm");
  F_ObjHandleT root = hb_GetRootElement(d, "", 0);
  // first and second are the root's first two children; figure is second's second child, and frame
  // the anchored frame it stands for.
  F_ObjHandleT first = hb_GetNthChild(d, root, 1, 0), second = hb_GetNthChild(d, root, 2, 0);
  F_ObjHandleT figure = hb_GetNthChild(d, second, 2, 0);
  F_ObjHandleT frame = F_ApiGetId(d, figure, FP_Object);
  // rect is the frame's second graphic; loose is the document's first graphic, asserted below to
  // have no frame parent.
  F_ObjHandleT rect = F_ApiGetId(d, F_ApiGetId(d, frame, FP_FirstGraphicInFrame), FP_NextGraphicInFrame);
  F_ObjHandleT loose = F_ApiGetId(0, d, FP_FirstGraphicInDoc);
  ASSERT_EQ(FO_KindOf(rect), FO_Rectangle);
  ASSERT_EQ(F_ApiGetId(d, loose, FP_FrameParent), 0u);
  struct Case {
    const char *what;
    F_ObjHandleT graphic;
    IntT viaGraphic;
    F_ObjHandleT expected;
  } cases[] = {
      {"a graphic inside an anchored frame", rect, 1, figure},
      {"the anchored frame", frame, 1, figure},
      {"a graphic outside any frame", loose, 1, first},
      {"not asked to look at graphics", rect, 0, first},
  };
  // Each case selects from first up to second, so first is the selected element, marks its graphic
  // selected, and clears that mark afterwards so the next case starts with no graphic selected.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    F_ElementRangeT whole = {{root, first, 0}, {root, second, 0}};
    F_ApiSetElementRange(0, d, FP_ElementSelection, &whole);
    F_ApiSetInt(d, c.graphic, FP_GraphicIsSelected, 1);
    EXPECT_EQ(hb_GetSelectedElement(d, 0, c.viaGraphic), c.expected);
    F_ApiSetInt(d, c.graphic, FP_GraphicIsSelected, 0);
  }
  F_ApiClose(d, FF_CLOSE_MODIFIED);
}

TEST_F(ElementText, SelectedTableCells) {
  F_ObjHandleT body = child(table, 1), row1 = child(body, 0), row2 = child(body, 1);
  F_ObjHandleT tbl = F_ApiGetId(doc, table, FP_Object);
  // Before any cells are picked the list of selected cells is empty.
  EXPECT_EQ(takeUInts(hb_GetSelectedCells(doc, 0)), (std::vector<UIntT>{}));
  // The call picks a block of two cells, the second cell of each body row, as the checks below
  // show.
  ASSERT_TRUE(fdk::host::selectCells(doc, tbl, 0, 1, 1, 1));
  std::vector<UIntT> cells = takeUInts(hb_GetSelectedCells(doc, 0));
  ASSERT_EQ(cells.size(), 2u);
  // cells[1] maps back through FP_Element to the second cell element of row 2.
  EXPECT_EQ(F_ApiGetId(doc, cells[1], FP_Element), child(row2, 1));
  // With cells selected, the selected elements are the cells' elements, in row order.
  EXPECT_EQ(takeUInts(hb_GetSelectedElements(doc, 0, 0)),
            (std::vector<UIntT>{child(row1, 1), child(row2, 1)}));
}

TEST_F(ElementText, EnclosingTableObjects) {
  // Row 2's second cell holds the text "b2"; row 1's second cell two Paras.
  F_ObjHandleT body = child(table, 1), row1 = child(body, 0), row2 = child(body, 1);
  F_ObjHandleT cellElement = child(row2, 1), tbl = F_ApiGetId(doc, table, FP_Object);
  F_ObjHandleT cell = F_ApiGetId(doc, cellElement, FP_Object), row = F_ApiGetId(doc, row2, FP_Object);
  F_ObjHandleT inCell = F_ApiGetId(doc, cell, FP_FirstPgf);
  F_ObjHandleT outside = F_ApiGetTextRange(doc, title, FP_TextRange).beg.objId;
  F_ObjHandleT deep = child(child(row1, 1), 1);  // a Para inside a cell
  struct {
    F_ObjHandleT object;
    IntT kind;
    F_ObjHandleT expected;
  } cases[] = {
      {inCell, FO_Cell, cell},
      {inCell, FO_Row, row},
      {inCell, FO_Tbl, tbl},
      {inCell, 0, tbl},
      {cellElement, FO_Cell, cell},
      {cellElement, FO_Row, row},
      {cellElement, FO_Tbl, tbl},
      {row2, FO_Cell, 0},
      {row2, FO_Row, row},
      {deep, FO_Cell, F_ApiGetId(doc, child(row1, 1), FP_Object)},
      {title, FO_Tbl, 0},
      {outside, FO_Cell, 0},
      {outside, FO_Row, 0},
      {outside, FO_Tbl, 0},
      {tbl, FO_Tbl, 0},
      {0, FO_Tbl, 0},
  };
  // Kind 0 answers like FO_Tbl; a row element has no cell around it; the table object itself, a
  // paragraph outside any table and the title element all give 0.
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.object << " kind " << c.kind);
    EXPECT_EQ(hb_GetEnclosingTableObject(doc, c.object, c.kind), c.expected);
  }
  // A null document gives 0 even for an object inside a cell.
  EXPECT_EQ(hb_GetEnclosingTableObject(0, inCell, FO_Cell), 0u);
}

TEST_F(ElementText, SelectionKinds) {
  F_ObjHandleT plain = child(para, 0), text1 = child(para, 2);
  struct Case {
    F_ElementRangeT sel;
    IntT kind;
  } cases[] = {
      {{}, hb_SEL_NOTHING},
      {{{para, plain, 2}, {para, plain, 2}}, hb_SEL_INSERTION_POINT},
      {{{para, plain, 2}, {para, plain, 5}}, hb_SEL_TEXT},
      {{{chapter, para, 0}, {chapter, section, 0}}, hb_SEL_ONE_ELEMENT},
      {{{para, plain, 2}, {para, text1, 1}}, hb_SEL_UNTAGGED},
      {{{para, emph, 0}, {para, text1, 3}}, hb_SEL_UNTAGGED},  // ends in untagged text
      {{{chapter, para, 0}, {chapter, note, 0}}, hb_SEL_OTHER},
  };
  // A selection that starts in a tagged element but ends in untagged text is hb_SEL_UNTAGGED; one
  // spanning para and section is hb_SEL_OTHER, while para alone is hb_SEL_ONE_ELEMENT.
  for (const auto &c : cases) {
    select(c.sel);
    EXPECT_EQ(hb_GetSelectionKind(doc), c.kind);
  }
}

TEST_F(ElementText, WholeElementSelections) {
  select({{chapter, para, 0}, {chapter, section, 0}});
  // The second argument filters the selected element: -1 and 1 both accept para, 14 rejects it.
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, -1, 0), para);
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, 1, 0), para);
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, 14, 0), 0u);
  F_ObjHandleT text1 = child(para, 2);
  select({{para, text1, 0}, {para, 0, 0}});
  // Untagged text selected whole is returned only when the third argument is 1.
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, -1, 0), 0u);
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, -1, 1), text1);
  select({{chapter, para, 0}, {chapter, note, 0}});
  // Two whole elements are not one, even with untagged text allowed.
  EXPECT_EQ(hb_GetSelectedWholeElement(doc, -1, 1), 0u);
}

TEST_F(ElementText, SelectedElementOnScreen) {
  // where starts non-zero so the test shows that each call writes it.
  F_ObjHandleT where = 1;
  select({{chapter, para, 0}, {chapter, section, 0}});
  EXPECT_EQ(hb_GetSelectedElementOnScreen(&where), para);
  EXPECT_EQ(where, doc);
  F_ApiSetInt(0, doc, FP_IsOnScreen, 0);  // off screen
  // With the document off screen, both the result and where come back 0.
  EXPECT_EQ(hb_GetSelectedElementOnScreen(&where), 0u);
  EXPECT_EQ(where, 0u);
}

TEST_F(ElementText, YesNoOfAnElement) {
  struct Case {
    F_ObjHandleT element;
    const char *name;
    IntT index, fallback, expected;
  } cases[] = {
      {chapter, "Numbered", -1, 0, 1},    // the named attribute
      {chapter, "", 0, 0, 1},             // the attribute at index 0
      {chapter, "Missing", -1, 1, 1},     // no such attribute: the default
      {child(section, 1), "", -1, 0, 1},  // the text, "Two": true
      {title, "", -1, 0, 0},              // "Getti" is neither: the default
      {title, "", -1, 1, 1},
  };
  // With no name and index -1 the element's text is read as the yes/no value; the fallback decides
  // only when neither an attribute nor the text gives one.
  for (const auto &c : cases)
    EXPECT_EQ(hb_GetElementBool(doc, c.element, c.name, c.index, c.fallback), c.expected)
        << c.name << c.index;
}

}  // namespace
