// The host's editing of structured text: the clipboard, clearing, new elements,
// adding and deleting text, unwrapping and demoting, table rows, batches and
// attribute deletion, on the text fixture.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "library_fixture.h"

namespace {

class Edit : public TextDocTest {
 protected:
  // The text of an element's string items, joined.
  std::string textOf(F_ObjHandleT e) {
    // Only string items are requested, so other text items contribute nothing; the returned list
    // is freed once its strings are appended.
    F_TextItemsT items = F_ApiGetText(doc, e, FTI_String);
    std::string out;
    for (UIntT i = 0; i < items.len; ++i) out += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    return out;
  }
  std::string tagOf(F_ObjHandleT e) {
    // Reads the name of the element's definition, so the element must have one; tags() checks that
    // first because untagged text children have none.
    return takeString(F_ApiGetString(doc, F_ApiGetId(doc, e, FP_ElementDef), FP_Name));
  }
  // The tags of an element's children ("" for text).
  std::vector<std::string> tags(F_ObjHandleT e) {
    std::vector<std::string> out;
    // Starts at the first child (index 0) and follows next-sibling links until the handle is 0,
    // keeping document order.
    for (F_ObjHandleT c = child(e, 0); c; c = F_ApiGetId(doc, c, FP_NextSiblingElement))
      out.push_back(F_ApiGetId(doc, c, FP_ElementDef) ? tagOf(c) : "");
    return out;
  }
  void selectWhole(F_ObjHandleT e) {
    F_ObjHandleT parent = F_ApiGetId(doc, e, FP_ParentElement);
    // The range runs from e up to its next sibling; when e is the last child that sibling is 0,
    // which places the range's end at the end of the parent.
    F_ElementRangeT r{{parent, e, 0}, {parent, F_ApiGetId(doc, e, FP_NextSiblingElement), 0}};
    F_ApiSetElementRange(0, doc, FP_ElementSelection, &r);
  }
  void selectText(F_ObjHandleT pgf, IntT from, IntT to) {
    // Both ends are in one paragraph; equal offsets give an insertion point, which later steps use
    // as a paste or caret position.
    F_TextRangeT r{{pgf, from}, {pgf, to}};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &r);
  }
  // The paragraph that holds the start of the element's text range, which is what selectText's
  // offsets count in.
  F_ObjHandleT pgfOf(F_ObjHandleT e) { return F_ApiGetTextRange(doc, e, FP_TextRange).beg.objId; }
};

TEST_F(Edit, CutAndPasteMoveStructureAsNewObjects) {
  selectWhole(para);
  ASSERT_EQ(F_ApiCut(doc, 0), FE_Success);
  // A cut element's handle stops being valid, so the pasted copies below are new objects and not
  // the old one restored.
  EXPECT_FALSE(F_ApiObjectValid(doc, para));
  EXPECT_EQ(tags(chapter), (std::vector<std::string>{"Title", "Section", "Note", "Empty", "Table"}));
  // The cut leaves an insertion point where the element stood; paste twice there.
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  EXPECT_EQ(tags(chapter),
            (std::vector<std::string>{"Title", "Para", "Para", "Section", "Note", "Empty", "Table"}));
  F_ObjHandleT first = child(chapter, 1), second = child(chapter, 2);
  // Two pastes of one clipboard give two distinct elements, each with the full content: untagged
  // text, an Emph, untagged text.
  EXPECT_NE(first, second);
  for (F_ObjHandleT e : {first, second}) {
    EXPECT_EQ(textOf(e), "Plain and stressed text.");
    EXPECT_EQ(tags(e), (std::vector<std::string>{"", "Emph", ""}));
  }
  // Copy keeps the original; pasting over a selection replaces it.
  selectWhole(title);
  ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  selectWhole(note);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  EXPECT_TRUE(F_ApiObjectValid(doc, title));
  // The pasted title replaced the note, so index 4 (Title, Para, Para, Section, then the paste)
  // holds the copy with the title's text.
  EXPECT_FALSE(F_ApiObjectValid(doc, note));
  EXPECT_EQ(textOf(child(chapter, 4)), "Getting started");
  // Text cut inside an element pastes as text, joining its neighbours.
  selectText(pgfOf(title), 0, 8);
  ASSERT_EQ(F_ApiCut(doc, 0), FE_Success);
  EXPECT_EQ(textOf(title), "started");
  // Offset 7 is the end of "started", so the paste appends the cut text there.
  selectText(pgfOf(title), 7, 7);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  EXPECT_EQ(textOf(title), "startedGetting ");
  // The pasted text merges into the existing text child; no new element or second text child
  // appears.
  EXPECT_EQ(tags(title), (std::vector<std::string>{""}));
  EXPECT_EQ(F_ApiCut(0, 0), FE_BadDocId);
}

TEST_F(Edit, ClearDeletesStructuredTextAndElements) {
  struct Case {
    const char *name;
    IntT from, to;
    const char *left;
  } cases[] = {
      {"inside the first text", 1, 5, "P and stressed text."},
      {"across the text-range element", 6, 20, "Plain ext."},
      {"from inside the text-range element", 12, 20, nullptr},
      {"nothing", 3, 3, "Plain and stressed text."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    F_ObjHandleT p = pgfOf(para);
    selectText(p, c.from, c.to);
    // The text selection is read back as element locations; ends with different parents mean the
    // range starts or ends inside a child element.
    F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
    if (sel.beg.parentId != sel.end.parentId) {
      // A range reaching into a child element is refused, and nothing changes.
      EXPECT_EQ(F_ApiClear(doc, 0), FE_BadParameter);
      EXPECT_EQ(textOf(para), "Plain and stressed text.");
      continue;
    }
    ASSERT_EQ(F_ApiClear(doc, 0), FE_Success);
    // c.left is null only for the case that starts inside Emph, which is refused above and never
    // reaches here.
    EXPECT_EQ(textOf(para), c.left);
    F_TextRangeT caret = F_ApiGetTextRange(doc, doc, FP_TextSelection);
    EXPECT_EQ(caret.beg.offset, c.from);
    EXPECT_EQ(caret.end.offset, c.from);
    // Each case edits the document, so it is closed without saving and reopened; only the handles
    // used later in this test are fetched again from the new document.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\text.fm");
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    para = child(chapter, 1);
    table = child(chapter, 5);
  }
  // An element the clear empties keeps no insertion point: it is at the place
  // its text location names, the text after the element.
  F_ObjHandleT stressed = child(para, 1), after = child(para, 2);
  // Starts at stressed's first child and ends at child 0, the element's end, so it selects all of
  // the Emph's content but not the element.
  F_ElementRangeT content{{stressed, child(stressed, 0), 0}, {stressed, 0, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &content);
  ASSERT_EQ(F_ApiClear(doc, 0), FE_Success);
  F_ElementRangeT left = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  EXPECT_EQ(left.beg.parentId, para);
  EXPECT_EQ(left.beg.childId, after);
  EXPECT_EQ(left.beg.offset, 0);
  EXPECT_EQ(left.end.childId, after);
  // A selected row is emptied, unless the flag removes table parts.
  F_ObjHandleT body = child(table, 1), row = child(body, 0);
  selectWhole(row);
  ASSERT_EQ(F_ApiClear(doc, 0), FE_Success);
  // Without the flag the row and its cells stay, so the body still has both rows.
  EXPECT_EQ(tags(body).size(), 2u);
  EXPECT_EQ(textOf(child(row, 0)), "");
  selectWhole(row);
  ASSERT_EQ(F_ApiClear(doc, FF_CUT_TABLE_PARTS), FE_Success);
  EXPECT_EQ(tags(body).size(), 1u);
}

TEST_F(Edit, NewElementsAndTextAtPlaces) {
  F_ObjHandleT emphDef = F_ApiGetNamedObject(doc, FO_ElementDef, "Emph");
  F_ObjHandleT plain = child(para, 0);
  // Inside untagged text the text is split around the new element.
  F_ElementLocT mid{para, plain, 5};
  F_ObjHandleT made = F_ApiNewElement(doc, emphDef, &mid);
  ASSERT_NE(made, 0u);
  EXPECT_EQ(tags(para), (std::vector<std::string>{"", "Emph", "", "Emph", ""}));
  // Child 0 means the end of the newly made, empty element, so the caret lands inside it.
  F_ElementLocT into{made, 0, 0};
  F_ElementRangeT caret{into, into};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &caret);
  F_TextLocT inMade = F_ApiGetTextRange(doc, doc, FP_TextSelection).end;
  F_TextLocT after = F_ApiAddText(doc, &inMade, "ly");
  // AddText returns the location just after the inserted text: two characters past where it
  // started.
  EXPECT_EQ(after.offset, inMade.offset + 2);
  EXPECT_EQ(textOf(para), "Plainly and stressed text.");
  EXPECT_EQ(textOf(made), "ly");
  // At the end of an element (child 0), and errors.
  F_ElementLocT end{chapter, 0, 0};
  F_ObjHandleT titleDef = F_ApiGetNamedObject(doc, FO_ElementDef, "Title");
  // A location with child 0 appends, so the new Title becomes the chapter's last child and is the
  // handle returned.
  EXPECT_EQ(F_ApiGetId(doc, chapter, FP_LastChildElement), F_ApiNewElement(doc, titleDef, &end));
  // plain is a child of para, not of title, so this location is inconsistent.
  F_ElementLocT foreign{title, plain, 0};
  // Cleared so the check reads this call's error and not one left by an earlier call.
  FA_errno = 0;
  EXPECT_EQ(F_ApiNewElement(doc, emphDef, &foreign), 0u);
  EXPECT_EQ(FA_errno, FE_BadParameter);
  // chapter is an element, not an element definition, so it is rejected as the wrong kind of
  // object.
  EXPECT_EQ(F_ApiNewElement(doc, chapter, &end), 0u);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  // Text added to an element without text makes its text.
  F_TextLocT inEmpty = F_ApiGetTextRange(doc, empty, FP_TextRange).beg;
  F_ApiAddText(doc, &inEmpty, "Now full");
  EXPECT_EQ(textOf(empty), "Now full");
  // In "Now full", offsets 3 to 8 cover " full", leaving "Now".
  F_TextRangeT some{{pgfOf(empty), 3}, {pgfOf(empty), 8}};
  EXPECT_EQ(F_ApiDeleteText(doc, &some), FE_Success);
  EXPECT_EQ(textOf(empty), "Now");
  // Text deleted up to where an element's text begins leaves that element whole.
  F_TextRangeT upToEmph{{pgfOf(para), 7}, {pgfOf(para), 12}};
  EXPECT_EQ(F_ApiDeleteText(doc, &upToEmph), FE_Success);
  EXPECT_EQ(textOf(para), "Plainlystressed text.");
  // The untagged text between the two Emphs is gone entirely, and the second Emph keeps all of its
  // text.
  EXPECT_EQ(tags(para), (std::vector<std::string>{"", "Emph", "Emph", ""}));
}

TEST_F(Edit, UnwrapAndDemoteTheSelectedElement) {
  selectWhole(emph);
  ASSERT_EQ(fdk_UnwrapSelectedElement(doc), FE_Success);
  EXPECT_FALSE(F_ApiObjectValid(doc, emph));
  // After unwrapping, the Emph's text merges with its neighbours into a single untagged text
  // child.
  EXPECT_EQ(tags(para), (std::vector<std::string>{""}));
  EXPECT_EQ(textOf(para), "Plain and stressed text.");
  // An insertion point, or the root, is no element to unwrap.
  selectText(pgfOf(para), 2, 2);
  EXPECT_EQ(fdk_UnwrapSelectedElement(doc), FE_BadParameter);
  // Demoting makes the element the last child of the one before it.
  selectWhole(note);
  ASSERT_EQ(fdk_SelectedElementEdit(doc), FE_Success);
  // Note's previous sibling in the chapter is section, so note moves into it and becomes its last
  // child.
  EXPECT_EQ(F_ApiGetId(doc, note, FP_ParentElement), section);
  EXPECT_EQ(tags(section), (std::vector<std::string>{"Para", "Para", "Note"}));
  selectWhole(title);
  // Title is the chapter's first child and has no previous sibling to move into.
  EXPECT_EQ(fdk_SelectedElementEdit(doc), FE_BadParameter);
}

TEST_F(Edit, WrapTheSelectionInANewElement) {
  F_ObjHandleT emphDef = F_ApiGetNamedObject(doc, FO_ElementDef, "Emph");
  F_ObjHandleT sectionDef = F_ApiGetNamedObject(doc, FO_ElementDef, "Section");
  // Text within an element: the text splits at the range's ends.
  selectText(pgfOf(para), 0, 5);
  F_ObjHandleT w = F_ApiWrapElement(doc, emphDef);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(F_ApiGetId(doc, w, FP_ParentElement), para);
  EXPECT_EQ(textOf(w), "Plain");
  // "Plain" goes into the wrapper whole, so no empty text child is left before it.
  EXPECT_EQ(tags(para), (std::vector<std::string>{"Emph", "", "Emph", ""}));
  EXPECT_EQ(textOf(para), "Plain and stressed text.");
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  // After wrapping, the selection starts at the new element.
  EXPECT_EQ(sel.beg.childId, w);
  // A run of elements keeps its order, content and identity inside the new element.
  F_ElementRangeT run{{chapter, note, 0}, {chapter, table, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &run);
  w = F_ApiWrapElement(doc, sectionDef);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(tags(chapter), (std::vector<std::string>{"Title", "Para", "Section", "Section", "Table"}));
  EXPECT_EQ(tags(w), (std::vector<std::string>{"Note", "Empty"}));
  EXPECT_EQ(F_ApiGetId(doc, note, FP_ParentElement), w);
  EXPECT_EQ(F_ApiGetId(doc, empty, FP_ParentElement), w);
  // An insertion point gives an empty element.
  F_ElementRangeT point{{chapter, table, 0}, {chapter, table, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &point);
  w = F_ApiWrapElement(doc, emphDef);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(child(w, 0), 0u);
  EXPECT_EQ(F_ApiGetId(doc, w, FP_NextSiblingElement), table);
  // Refusals change nothing.
  struct Case {
    F_ObjHandleT doc, def;
    IntT err;
  } cases[] = {{0, emphDef, FE_BadDocId}, {doc, 0, FE_BadObjId}, {doc, para, FE_BadObjId}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.err);
    FA_errno = 0;
    EXPECT_EQ(F_ApiWrapElement(c.doc, c.def), 0u);
    EXPECT_EQ(FA_errno, c.err);
  }
  // The Emph wrapped before table is still there, and no refused call added anything.
  EXPECT_EQ(tags(chapter),
            (std::vector<std::string>{"Title", "Para", "Section", "Section", "Emph", "Table"}));
}

TEST_F(Edit, AnElementsUserStringIsSavedAndCopied) {
  F_ApiSetString(doc, note, FP_UserString, "kept");
  selectWhole(note);
  ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  F_ElementRangeT point{{chapter, table, 0}, {chapter, table, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &point);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  // Save returns the document's handle on success.
  ASSERT_EQ(F_ApiSave(doc, "C:\\user.fm", nullptr, nullptr), doc);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\user.fm");
  ASSERT_NE(doc, 0u);
  chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  // The chapter is Title, Para, Section, Note, Empty, then the pasted copy before Table, so
  // indexes 3 and 5 are the note and its copy, and 4 is Empty.
  for (IntT i : {3, 5}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(takeString(F_ApiGetString(doc, child(chapter, i), FP_UserString)), "kept");
  }
  EXPECT_EQ(takeString(F_ApiGetString(doc, child(chapter, 4), FP_UserString)), "");
}

TEST_F(Edit, DeleteRowsAndAttributes) {
  // Row calls work on the table object behind the table element, not on the element.
  F_ObjHandleT tbl = F_ApiGetId(doc, table, FP_Object);
  F_ObjHandleT firstRow = F_ApiGetId(doc, tbl, FP_FirstRowInTbl);
  EXPECT_EQ(F_ApiDeleteRows(doc, tbl, firstRow, 3), FE_BadParameter);
  ASSERT_EQ(F_ApiDeleteRows(doc, tbl, firstRow, 1), FE_Success);
  EXPECT_EQ(tags(child(table, 1)).size(), 1u);
  // The first row was deleted by the previous call, so its handle is no longer a valid row.
  EXPECT_EQ(F_ApiDeleteRows(doc, tbl, firstRow, 1), FE_BadObjId);

  // The scopes: one element, every element of a definition, where undeclared.
  auto set = [&](F_ObjHandleT e, const char *name) {
    F_AttributesT list = F_ApiGetAttributes(doc, e);
    F_ApiDeallocateAttributes(&list);
    char *values[] = {const_cast<char *>("v")};
    // One attribute with the given name and the single value "v".
    F_AttributeT a{const_cast<char *>(name), {1, values}, 0, 0};
    F_AttributesT one{1, &a};
    F_ApiSetAttributes(doc, e, &one);
  };
  auto has = [&](F_ObjHandleT e, const char *name) {
    F_AttributesT list = F_ApiGetAttributes(doc, e);
    bool found = false;
    for (UIntT i = 0; i < list.len; ++i)
      found = found || (std::string(list.val[i].name) == name && list.val[i].values.len > 0);
    F_ApiDeallocateAttributes(&list);
    return found;
  };
  // Section's first two children are both Para, so they share one definition; title has another.
  F_ObjHandleT one = child(section, 0), two = child(section, 1);
  for (F_ObjHandleT e : {one, two, title}) set(e, "Stray");
  EXPECT_EQ(fdk_DeleteAttribute(doc, "Stray", FV_DeleteAttrOnElement, one), FE_Success);
  EXPECT_FALSE(has(one, "Stray"));
  EXPECT_TRUE(has(two, "Stray"));
  set(one, "Stray");
  // Scoped to the Para definition, so every Para loses the attribute but title keeps it.
  EXPECT_EQ(fdk_DeleteAttribute(doc, "Stray", FV_DeleteAttrOnElementDef, F_ApiGetId(doc, one, FP_ElementDef)),
            FE_Success);
  EXPECT_FALSE(has(one, "Stray") || has(two, "Stray"));
  EXPECT_TRUE(has(title, "Stray"));
  // Removes the attribute from elements that do not declare it, which includes title.
  EXPECT_EQ(fdk_DeleteAttribute(doc, "Stray", FV_DeleteAttrWhereInvalid, 0), FE_Success);
  EXPECT_FALSE(has(title, "Stray"));
  EXPECT_TRUE(has(chapter, "Numbered"));
  EXPECT_EQ(fdk_DeleteAttribute(doc, "Numbered", FV_DeleteAttrWhereInvalid, 0), FE_Success);
  EXPECT_TRUE(has(chapter, "Numbered"));  // declared there: valid
  // A scope value that is not one of the three is refused.
  EXPECT_EQ(fdk_DeleteAttribute(doc, "Stray", 7, 0), FE_BadParameter);
}

TEST_F(Edit, BatchesNest) {
  // Ending a batch that was never begun is refused.
  EXPECT_EQ(fdk_EndBatchEdit(doc), FE_BadParameter);
  EXPECT_EQ(fdk_BeginBatchEdit(doc), FE_Success);
  EXPECT_EQ(fdk_BeginBatchEdit(doc), FE_Success);
  EXPECT_EQ(fdk_EndBatchEdit(doc), FE_Success);
  EXPECT_EQ(fdk_EndBatchEdit(doc), FE_Success);
  // Nested begins and ends leave only the outermost begin and end in the transcript.
  EXPECT_EQ(transcript("batch"), (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(fdk_BeginBatchEdit(0), FE_BadDocId);
}

}  // namespace

namespace {

// Random sequences of edits (insert, wrap, unwrap, cut, paste, retag, add text,
// delete) keep the tree, its text and the file round trip
// consistent. Seeded and reproducible: a failure names its seed.
class EditSequences : public TextDocTest {
 protected:
  // The tree as text: tags, unique numbers, untagged text, and a check of every
  // parent link.
  std::string dump(F_ObjHandleT e) {
    // Each child is written as # plus its unique number, then either 'text' or Tag( children ), so
    // two dumps are equal only if the structure, numbers and text all match.
    std::string out;
    for (F_ObjHandleT c = child(e, 0); c; c = F_ApiGetId(doc, c, FP_NextSiblingElement)) {
      // Every child's parent link must name the element being walked.
      EXPECT_EQ(F_ApiGetId(doc, c, FP_ParentElement), e);
      out += "#" + std::to_string(F_ApiGetInt(doc, c, FP_Unique));
      F_ObjHandleT def = F_ApiGetId(doc, c, FP_ElementDef);
      if (!def) {
        F_TextItemsT items = F_ApiGetText(doc, c, FTI_String);
        out += "'";
        for (UIntT i = 0; i < items.len; ++i) out += items.val[i].u.sdata;
        out += "'";
        F_ApiDeallocateTextItems(&items);
        continue;
      }
      out += takeString(F_ApiGetString(doc, def, FP_Name)) + "(" + dump(c) + ")";
    }
    return out;
  }
  // The document's chain of paragraphs as their unique numbers, checked: every
  // paragraph once, each flow's (and cell's) in their order, previous links the
  // inverse of next links, and no unique number shared with an element.
  std::vector<IntT> checkedChain() {
    std::vector<F_ObjHandleT> chain;
    std::set<F_ObjHandleT> seen;
    // Walks the whole document's paragraph chain and expects no paragraph to appear twice.
    for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p; p = F_ApiGetId(doc, p, FP_NextPgfInDoc)) {
      EXPECT_TRUE(seen.insert(p).second);
      if (seen.size() > 10000) break;
      chain.push_back(p);
    }
    std::vector<IntT> uniques;
    std::set<IntT> numbers;
    for (size_t i = 0; i < chain.size(); ++i) {
      F_ObjHandleT next = F_ApiGetId(doc, chain[i], FP_NextPgfInFlow);
      if (next) {
        // Each paragraph's next paragraph in its flow must point back to it and must come later in
        // the document chain.
        EXPECT_EQ(F_ApiGetId(doc, next, FP_PrevPgfInFlow), chain[i]);
        EXPECT_NE(std::find(chain.begin() + static_cast<std::ptrdiff_t>(i) + 1, chain.end(), next),
                  chain.end());
      }
      uniques.push_back(F_ApiGetInt(doc, chain[i], FP_Unique));
      numbers.insert(uniques.back());
    }
    // Element numbers must not repeat one another or the paragraphs' numbers, and each element's
    // text must start in a paragraph of the chain.
    for (F_ObjHandleT x : elements(chapter)) {
      EXPECT_TRUE(numbers.insert(F_ApiGetInt(doc, x, FP_Unique)).second);
      F_ObjHandleT at = F_ApiGetTextRange(doc, x, FP_TextRange).beg.objId;
      if (at) {
        EXPECT_TRUE(seen.count(at));
      }
    }
    EXPECT_EQ(numbers.count(0), 0u);
    return uniques;
  }
  std::vector<F_ObjHandleT> elements(F_ObjHandleT e) {
    // Preorder: the element itself, then each child's subtree in sibling order, including untagged
    // text children.
    std::vector<F_ObjHandleT> out{e};
    for (F_ObjHandleT c = child(e, 0); c; c = F_ApiGetId(doc, c, FP_NextSiblingElement)) {
      auto more = elements(c);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }
};

TEST_F(EditSequences, KeepTreeTextAndFileConsistent) {
  const char *tagsToUse[] = {"Para", "Emph", "Note", "Section"};
  // Filled the first time a handle is seen; each later step requires that handle's number to be
  // the same.
  std::map<F_ObjHandleT, IntT> uniques;  // every element's number, which stays with it
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    unsigned state = seed;
    auto next = [&](unsigned n) {
      // Linear congruential step; the higher bits are used because the low bits of such a
      // generator cycle quickly. For seed 1, state becomes 1103527590, shifted gives 16838, and
      // next(8) gives 6.
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    for (int step = 0; step < 25; ++step) {
      auto all = elements(chapter);
      // Any element may be picked, including the chapter itself and untagged text children; the
      // calls to next run in a fixed order, so each seed replays the same steps.
      F_ObjHandleT e = all[next(static_cast<unsigned>(all.size()))];
      // For the chapter the parent is 0, so edits that need a parent are skipped for it.
      F_ObjHandleT parent = F_ApiGetId(doc, e, FP_ParentElement);
      F_ElementRangeT whole{{parent, e, 0}, {parent, F_ApiGetId(doc, e, FP_NextSiblingElement), 0}};
      F_ElementRangeT point{{e, child(e, 0), 0}, {e, child(e, 0), 0}};
      F_ObjHandleT def = F_ApiGetNamedObject(doc, FO_ElementDef, tagsToUse[next(4)]);
      // Eight choices; the value 7 falls through to delete.
      switch (next(8)) {
        case 0:  // insert
          F_ApiNewElement(doc, def, &point.beg);
          break;
        case 1:  // unwrap
          if (parent)
            F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole), fdk_UnwrapSelectedElement(doc);
          break;
        case 2:  // cut
          if (parent)
            F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole), F_ApiCut(doc, FF_CUT_TABLE_PARTS);
          break;
        case 3:  // paste
          F_ApiSetElementRange(0, doc, FP_ElementSelection, &point), F_ApiPaste(doc, 0);
          break;
        case 4:  // retag
          // Only tagged, non-root elements are retagged.
          if (F_ApiGetId(doc, e, FP_ElementDef) && parent) F_ApiSetId(doc, e, FP_ElementDef, def);
          break;
        case 5: {  // add text
          F_ApiSetElementRange(0, doc, FP_ElementSelection, &point);
          F_TextLocT at = F_ApiGetTextRange(doc, doc, FP_TextSelection).beg;
          // Text is added only where the element selection maps to a text location.
          if (at.objId) F_ApiAddText(doc, &at, "xy");
          break;
        }
        case 6:  // wrap
          if (parent) F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole), F_ApiWrapElement(doc, def);
          break;
        default:  // delete
          if (parent) F_ApiDelete(doc, e);
          break;
      }
      // Refused edits are allowed here; errno is cleared so nothing carries over to the next step.
      FA_errno = 0;
      ASSERT_NE(chapter, 0u);
      // Called for its parent-link checks; the string it returns is not needed.
      dump(chapter);
      checkedChain();
      for (F_ObjHandleT x : elements(chapter)) {
        auto [it, added] = uniques.emplace(x, F_ApiGetInt(doc, x, FP_Unique));
        EXPECT_TRUE(added || it->second == F_ApiGetInt(doc, x, FP_Unique));
      }
      // Every element's text range lies in one live paragraph order.
      for (F_ObjHandleT x : elements(chapter)) {
        F_TextRangeT r = F_ApiGetTextRange(doc, x, FP_TextRange);
        if (r.beg.objId) {
          ASSERT_TRUE(F_ApiObjectValid(doc, r.beg.objId));
        }
      }
    }
    // The dump and the paragraph chain must survive saving and reopening unchanged.
    std::string before = dump(chapter);
    std::vector<IntT> chainBefore = checkedChain();
    ASSERT_EQ(F_ApiSave(doc, "C:\\round.fm", nullptr, nullptr), doc);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\round.fm");
    ASSERT_NE(doc, 0u);
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    EXPECT_EQ(dump(chapter), before);
    EXPECT_EQ(checkedChain(), chainBefore);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    // Each seed starts again from the original fixture file.
    doc = openFile("C:\\text.fm");
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
}

}  // namespace
