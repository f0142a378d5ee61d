// Tests of the library's format, paragraph, marker and variable routines on an
// unstructured document: applying named formats, finding, adding and copying
// paragraphs, markers with hypertext commands, variable formats and the list
// of the host's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hb_formats.h"
#include "hb_lists.h"
#include "hb_paragraphs.h"
#include "library_fixture.h"

namespace {

// Each test gets a fresh copy of the same three-paragraph document: SetUp writes the file, then
// opens it into doc.
class Paragraphs : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    // The file defines formats of several kinds but no "Title", though the first paragraph uses
    // it; the main flow A holds "Hello world", "Second" and "Third".
    writeFile(
        "C:\\plain.fm",
        "<fm-document version=\"1\"><formats>"
        "<format kind=\"paragraph\" name=\"Body\"/>"
        "<format kind=\"paragraph\" name=\"Heading\"><property num=\"567\" value=\"2\"/></format>"
        "<format kind=\"character\" name=\"Bold\"/><format kind=\"character\" name=\"Red\"/>"
        "<format kind=\"colour\" name=\"Black\"/><format kind=\"colour\" name=\"Blue\"/>"
        "<format kind=\"table\" name=\"Format A\"/>"
        "<format kind=\"cross-reference\" name=\"Page\"/><format kind=\"cross-reference\" name=\"See\"/>"
        "<format kind=\"variable\" name=\"Product\"><property num=\"1050\" text=\"Bramble\"/></format>"
        "<format kind=\"marker-type\" name=\"Hypertext\"/></formats>"
        "<flow name=\"A\" main=\"yes\">"
        "<paragraph format=\"Title\">Hello world</paragraph><paragraph format=\"Body\">Second</paragraph>"
        "<paragraph format=\"Body\">Third</paragraph></flow></fm-document>");
    doc = openFile("C:\\plain.fm");
    // Tests index pgfs() up to 2, so they depend on this open succeeding.
    ASSERT_NE(doc, 0u);
  }
  std::vector<F_ObjHandleT> pgfs() {
    std::vector<F_ObjHandleT> out;
    // The walk follows FP_NextPgfInDoc from the first paragraph until a 0 handle; the cap of 100
    // ends it even if the chain never reaches 0.
    for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p && out.size() < 100;
         p = F_ApiGetId(doc, p, FP_NextPgfInDoc))
      out.push_back(p);
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (F_ObjHandleT p : pgfs()) out.push_back(takeString(hb_GetPgfText(doc, p, -1, 0, 0)));
    return out;
  }
  std::string format(F_ObjHandleT p) { return takeString(F_ApiGetString(doc, p, FP_Name)); }
  // A null tag, meaning no character format at that offset, reads as ""; the prop value is
  // released after its text is copied.
  std::string charTag(F_ObjHandleT p, IntT offset) {
    F_TextLocT at{p, offset};
    F_PropValT v = F_ApiGetTextPropVal(doc, &at, FP_CharTag);
    std::string tag = v.propVal.u.sval ? v.propVal.u.sval : "";
    F_ApiDeallocatePropVal(&v);
    return tag;
  }
};

TEST_F(Paragraphs, FormatsApplyOnlyWhenTheDocumentHasThem) {
  F_ObjHandleT first = pgfs()[0];
  // An unknown name applies nothing and returns 0, so the paragraph keeps "Title"; document 0 is
  // refused the same way.
  EXPECT_EQ(hb_ApplyPgfFormat(doc, first, "Missing"), 0);
  EXPECT_EQ(format(first), "Title");
  EXPECT_EQ(hb_ApplyPgfFormat(0, first, "Heading"), 0);
  // A known format returns 1 and brings its properties too: FP_PgfStart reads 2 once Heading is
  // applied.
  EXPECT_EQ(hb_ApplyPgfFormat(doc, first, "Heading"), 1);
  EXPECT_EQ(format(first), "Heading");
  EXPECT_EQ(F_ApiGetInt(doc, first, FP_PgfStart), 2);

  EXPECT_EQ(hb_ApplyCharFormatToPgf(doc, first, "Missing"), 0);
  EXPECT_EQ(charTag(first, 3), "");
  // The character format covers the whole paragraph, from offset 0 to 10, the last character of
  // "Hello world".
  EXPECT_EQ(hb_ApplyCharFormatToPgf(doc, first, "Bold"), 1);
  EXPECT_EQ(charTag(first, 0), "Bold");
  EXPECT_EQ(charTag(first, 10), "Bold");
  // Reset clears the character format and applies the paragraph's own again.
  hb_ResetPgfFormatting(doc, first, 0, -1);
  EXPECT_EQ(charTag(first, 5), "");
  EXPECT_EQ(format(first), "Heading");

  // Keywords apply each known format they name, in a fixed order.
  F_ObjHandleT second = pgfs()[1];
  // Matching ignores case ("BOLD" finds Bold) and both formats are applied, so the one applied
  // last decides the tag.
  hb_ApplyCharFormatsByKeyword(doc, second, "make it red and BOLD");
  EXPECT_EQ(charTag(second, 0), "Red");  // "Red" comes after "Bold"
}

TEST_F(Paragraphs, NamesOfFormatsAndColours) {
  // hb_GetFormatNames lists the named formats of one kind; for FO_Color it gives none, while
  // hb_GetColorNames below lists the two colours.
  auto formats = [&](IntT kind) {
    F_StringsT list{0, nullptr};
    hb_GetFormatNames(doc, kind, &list);
    return takeStrings(list);
  };
  EXPECT_EQ(formats(FO_TblFmt), (std::vector<std::string>{"Format A"}));
  EXPECT_EQ(formats(FO_XRefFmt), (std::vector<std::string>{"Page", "See"}));
  EXPECT_EQ(formats(FO_Color), (std::vector<std::string>{}));
  // hb_GetColorNames returns the number of names, 2 for colours, and -1 with an empty list for a
  // kind that is not a colour.
  auto colours = [&](IntT kind, IntT expected) {
    F_StringsT list{0, nullptr};
    EXPECT_EQ(hb_GetColorNames(doc, kind, &list), expected);
    return takeStrings(list);
  };
  EXPECT_EQ(colours(FO_Color, 2), (std::vector<std::string>{"Black", "Blue"}));
  EXPECT_EQ(colours(FO_TblFmt, -1), (std::vector<std::string>{}));
}

TEST_F(Paragraphs, CharacterAtAnOffset) {
  F_ObjHandleT second = pgfs()[1];  // "Second"
  struct Case {
    F_ObjHandleT doc;
    IntT offset;
    std::string expected;
  } cases[] = {{doc, 0, "S"}, {doc, 5, "d"}, {doc, 6, ""}, {doc, 7, "end"}, {doc, -1, ""}, {0, 0, ""}};
  // "Second" has six characters, so offsets 0 to 5 give one letter; offset 6 gives "" and offset 7
  // gives "end". A negative offset or document 0 gives "".
  for (const auto &c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(takeString(hb_GetPgfCharAt(c.doc, second, c.offset)), c.expected);
  }
}

TEST_F(Paragraphs, FlagsOfParagraphs) {
  F_ObjHandleT first = pgfs()[0];
  // Each toggle returns the flag's new state; a handle that is not a paragraph, here the document
  // itself, gives -1.
  EXPECT_EQ(hb_TogglePgfFlag(doc, first), 1);
  EXPECT_EQ(hb_TogglePgfFlag(doc, first), 0);
  EXPECT_EQ(hb_TogglePgfFlag(doc, doc), -1);
  // A collapsed selection at offset 2 of the first paragraph; the flow found from it is the main
  // flow.
  F_TextRangeT at{{first, 2}, {first, 2}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &at);
  EXPECT_EQ(hb_GetSelectionFlow(doc), F_ApiGetId(0, doc, FP_MainFlowInDoc));
}

TEST_F(Paragraphs, MarkedObjectsAreTakenOnceInDocumentOrder) {
  auto p = pgfs();
  F_UIntsT some = makeUInts({p[2], p[0]});
  hb_MarkObjects(doc, &some);
  // The marks outlive the list: it is freed before they are taken.
  hb_UIntsFree(&some);
  // Marked paragraphs come back in document order, not marking order, and taking clears them, so
  // the second take is empty; document 0 gives an empty list.
  EXPECT_EQ(takeUInts(hb_TakeMarkedObjects(doc)), (std::vector<UIntT>{p[0], p[2]}));
  EXPECT_EQ(takeUInts(hb_TakeMarkedObjects(doc)), (std::vector<UIntT>{}));
  EXPECT_EQ(takeUInts(hb_TakeMarkedObjects(0)), (std::vector<UIntT>{}));
}

#if HB_BUILD_HOST_VERSION >= 14
// Built only when HB_BUILD_HOST_VERSION is 14 or more.
TEST_F(Paragraphs, PageKindOfObject) {
  F_ObjHandleT frame = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
  ASSERT_NE(frame, 0u);
  // The main flow's first text frame lies on a body page.
  EXPECT_EQ(hb_PageKindOfObject(doc, frame), FO_BodyPage);
  // A paragraph has neither a parent frame nor a page of its own.
  EXPECT_EQ(hb_PageKindOfObject(doc, pgfs()[0]), FO_TextFrame);
}
#endif

TEST_F(TextDocTest, MarkElementPgfOnce) {
  // Marking returns 1 the first time, 0 once title's paragraph is already marked, and 0 for handle
  // 0; para still toggles to 1 afterwards.
  EXPECT_EQ(hb_MarkElementPgf(doc, title), 1);
  EXPECT_EQ(hb_MarkElementPgf(doc, title), 0);
  EXPECT_EQ(hb_MarkElementPgf(doc, 0), 0);
  EXPECT_EQ(hb_TogglePgfFlag(doc, para), 1);
}

TEST_F(Paragraphs, FindAndLastParagraph) {
  auto p = pgfs();
  struct Case {
    const char *name;
    F_ObjHandleT from;
    const char *format, *text;
    IntT includeStart, caseSensitive;
    F_ObjHandleT expected;
  } cases[] = {
      {"first of the flow", 0, "", "", 0, 1, p[0]},
      {"by format", 0, "Body", "", 0, 1, p[1]},
      {"by format after a start", p[1], "Body", "", 0, 1, p[2]},
      {"start included", p[1], "Body", "", 1, 1, p[1]},
      {"by text, case ignored", 0, "", "THIRD", 0, 0, p[2]},
      {"by text, case kept", 0, "", "THIRD", 0, 1, 0},
      {"none", 0, "Missing", "", 0, 1, 0},
  };
  // Empty format and text match any paragraph; from 0 starts at the flow's first paragraph, and a
  // start paragraph counts only with includeStart 1. Worked: from p[1] with "Body", p[1] is
  // skipped and p[2] found; with includeStart 1, p[1] itself is returned.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hb_FindPgf(doc, c.from, "", c.format, c.text, c.includeStart, c.caseSensitive), c.expected);
  }
  // With an empty flow name the last paragraph is p[2], the main flow's last; an unknown flow name
  // gives 0.
  EXPECT_EQ(hb_LastPgfOfFlow(doc, "", 1), p[2]);
  EXPECT_EQ(hb_LastPgfOfFlow(doc, "Nowhere", 1), 0u);
}

TEST_F(Paragraphs, AddBeforeAndAfter) {
  auto p = pgfs();
  // The last argument picks the side: 1 adds before the paragraph, 0 after it; the new paragraph
  // is returned.
  F_ObjHandleT before = hb_AddParagraph(doc, p[0], "Heading", "New first", 1);
  ASSERT_NE(before, 0u);
  // "Missing" is not a format of the document, yet the paragraph is still made and ends up with
  // Body.
  F_ObjHandleT after = hb_AddParagraph(doc, p[2], "Missing", "New last", 0);
  ASSERT_NE(after, 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"New first", "Hello world", "Second", "Third", "New last"}));
  EXPECT_EQ(format(before), "Heading");
  EXPECT_EQ(format(after), "Body");
  // With paragraph 0 nothing is added and 0 is returned.
  EXPECT_EQ(hb_AddParagraph(doc, 0, "Body", "x", 2), 0u);
}

TEST_F(Paragraphs, ReplaceText) {
  F_ObjHandleT first = pgfs()[0];
  // An empty text only selects the range 0 to 5 and leaves the paragraph's text alone.
  hb_ReplaceText(doc, first, first, 0, 5, "");  // only selects
  F_TextRangeT sel = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  EXPECT_EQ(sel.end.offset, 5);
  EXPECT_EQ(texts()[0], "Hello world");
  // The selected range is replaced: "Hello" becomes "Goodbye".
  hb_ReplaceText(doc, first, first, 0, 5, "Goodbye");
  EXPECT_EQ(texts()[0], "Goodbye world");
  // A negative end reaches the paragraph's end, less the end itself.
  hb_ReplaceText(doc, first, first, 8, -1, "all");
  EXPECT_EQ(texts()[0], "Goodbye all");
  // The paragraph end is kept, so the document still has three paragraphs.
  EXPECT_EQ(texts().size(), 3u);
}

TEST_F(Paragraphs, CopyParagraph) {
  // The fixture's document is closed first, modified or not, so each case opens the file
  // unchanged.
  ASSERT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), FE_Success);
  struct Case {
    const char *name;
    IntT where;
    std::vector<std::string> expected;
  } cases[] = {
      {"over", 0, {"Hello world", "Second", "Hello world"}},
      {"before", 1, {"Hello world", "Second", "Hello world", "Third"}},
      {"after", 2, {"Hello world", "Second", "Third", "Hello world"}},
  };
  // The where argument picks the place: 0 puts the copy over the destination, so "Third" is gone,
  // 1 puts it before and 2 after. The copy of p[0] is returned and carries its text.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    doc = openFile("C:\\plain.fm");
    ASSERT_NE(doc, 0u);
    auto p = pgfs();
    F_ObjHandleT made = hb_CopyParagraph(doc, p[0], doc, p[2], c.where);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(takeString(hb_GetPgfText(doc, made, -1, 0, 0)), "Hello world");
    EXPECT_EQ(texts(), c.expected);
    // Closing without saving leaves C:\plain.fm as SetUp wrote it for the next case.
    EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), FE_Success);
  }
}

TEST_F(Paragraphs, CopyKeepsAFollowingParagraphThatHasText) {
  // Only an empty paragraph the paste leaves behind may go: one with text after
  // the destination stays.
  auto p = pgfs();
  // "Kept" is added after p[2], so it follows the paragraph the copy replaces.
  ASSERT_NE(hb_AddParagraph(doc, p[2], "Body", "Kept", 2), 0u);
  ASSERT_NE(hb_CopyParagraph(doc, p[0], doc, p[2], 0), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Hello world", "Second", "Hello world", "Kept"}));
}

TEST_F(Paragraphs, MarkersAndHypertextLinks) {
  F_ObjHandleT second = pgfs()[1];
  // The marker is anchored in the second paragraph at offset 3; with no paragraph (0) none is made
  // and 0 is returned.
  F_ObjHandleT m = hb_InsertMarker(doc, 0, second, 3, "Hypertext", "gotolink x");
  ASSERT_NE(m, 0u);
  EXPECT_EQ(takeString(F_ApiGetString(doc, m, FP_MarkerText)), "gotolink x");
  EXPECT_EQ(F_ApiGetTextLoc(doc, m, FP_AnchorLocation).offset, 3);
  EXPECT_EQ(hb_InsertMarker(doc, 0, 0, 3, "Hypertext", "x"), 0u);

  F_ObjHandleT third = pgfs()[2];
  // The paragraph's FP_Unique is what the object-id command below names; it must be nonzero to be
  // told apart in the saved text.
  IntT unique = F_ApiGetInt(doc, third, FP_Unique);
  ASSERT_NE(unique, 0);
  // A target paragraph in a document gives an openObjectId command with the document's path and
  // the paragraph's unique id.
  hb_InsertHypertextLink(doc, second, doc, "", third);
  // With no document but a path, the command is openlink to that file's first page.
  hb_InsertHypertextLink(doc, second, 0, "C:\\other.fm", 0);
  hb_InsertHypertextLink(doc, second, 0, "", third);  // no target: nothing
  // A path that cannot fit the command is not inserted cut off.
  hb_InsertHypertextLink(doc, second, 0, std::string(1100, 'x').c_str(), 0);
  // Saving writes the marker texts out, so the commands can be searched for as plain text.
  ASSERT_EQ(F_ApiSave(doc, "C:\\saved.fm", nullptr, nullptr), doc);
  std::string saved = readFile("C:\\saved.fm");
  EXPECT_NE(saved.find("openObjectId C:\\plain.fm:5 " + std::to_string(unique)), std::string::npos);
  EXPECT_NE(saved.find("openlink C:\\other.fm:firstpage"), std::string::npos);
  // No run of x in the saved file shows the 1100-character path left no marker at all.
  EXPECT_EQ(saved.find("xxxxxxxxxx"), std::string::npos);
}

TEST_F(Paragraphs, VariableFormats) {
  auto definition = [&](const char *name) {
    return takeString(F_ApiGetString(doc, F_ApiGetNamedObject(doc, FO_VarFmt, name), FP_Fmt));
  };
  F_ObjHandleT product = F_ApiGetNamedObject(doc, FO_VarFmt, "Product");
  // A name that already exists returns its format and keeps its definition: "Other" is not applied
  // and Product stays "Bramble".
  EXPECT_EQ(hb_NewVariableFormat(doc, "Product", "Other"), product);
  EXPECT_EQ(definition("Product"), "Bramble");
  // A new name makes a format with the given definition.
  F_ObjHandleT made = hb_NewVariableFormat(doc, "Edition", "First");
  ASSERT_NE(made, 0u);
  EXPECT_EQ(definition("Edition"), "First");
  // Setting a definition returns the format's handle, or 0 when no format has that name.
  EXPECT_EQ(hb_SetVariableDefinition(doc, "Edition", "Second"), made);
  EXPECT_EQ(definition("Edition"), "Second");
  EXPECT_EQ(hb_SetVariableDefinition(doc, "Missing", "x"), 0u);
  // Inserting a variable updates an existing format's definition.
  hb_InsertVariable(doc, 0, pgfs()[1], 0, "Product", "Kit");
  EXPECT_EQ(definition("Product"), "Kit");
}

TEST_F(Paragraphs, InsertVariableAnchorsANamedVariable) {
  F_ObjHandleT frame = F_ApiGetId(doc, pgfs()[0], FP_InTextFrame);
  struct Case {
    const char *what;
    F_ObjHandleT obj, pgf;
    IntT offset;
    const char *name;
    F_ObjHandleT at;
  } cases[] = {{"in a paragraph", 0, pgfs()[1], 3, "Product", pgfs()[1]},
               {"a new format", 0, pgfs()[2], 0, "Edition", pgfs()[2]},
               {"in a frame's first paragraph", frame, pgfs()[2], 5, "Product", pgfs()[0]}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // With obj 0 the variable goes into pgf at offset; with a text frame it goes into the frame's
    // first paragraph, p[0], whatever pgf is given. A name with no format yet ("Edition") gets
    // one, even with an empty definition.
    F_ObjHandleT var = hb_InsertVariable(doc, c.obj, c.pgf, c.offset, c.name, "");
    ASSERT_EQ(FO_KindOf(var), FO_Var);
    EXPECT_EQ(takeString(F_ApiGetString(doc, var, FP_Name)), c.name);
    EXPECT_NE(F_ApiGetNamedObject(doc, FO_VarFmt, c.name), 0u);
    F_TextRangeT range = F_ApiGetTextRange(doc, var, FP_TextRange);
    EXPECT_EQ(range.beg.objId, c.at);
    EXPECT_EQ(range.beg.offset, c.offset);
  }
  EXPECT_EQ(texts()[1], "Second");  // a variable takes no characters of the text
}

TEST_F(Paragraphs, ListCommandsInDoc) {
  // Registers a command with fcode 807 and label "My command"; its listed line is expected as
  // "807:  My command".
  F_ObjHandleT mine = F_ApiDefineCommand(1, "Mine", "My command", "");
  F_ApiSetInt(0, mine, FP_Fcode, 807);
  // The listing call names no document, so doc is made the active document first.
  F_ApiSetId(0, 0, FP_ActiveDoc, doc);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), doc);
  // The listing is written as paragraphs into the active document; the original ones stay first
  // and last, with the command lines between "Second" and "Third".
  hb_ListCommandsInDoc(0);
  auto all = texts();
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[0], "Hello world");
  EXPECT_EQ(all[1], "Second");
  EXPECT_NE(std::find(all.begin(), all.end(), "807:  My command"), all.end());
  EXPECT_EQ(all.back(), "Third");
}

}  // namespace
