// The host's objects and their properties beyond structure: unique numbers, the
// document's chain of paragraphs, markers of marker elements, properties of
// characters, and formats applied through property lists; each kept through
// edits and in the file.
#include <set>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "library_fixture.h"

namespace {

// Tests built on this fixture use doc, chapter, title, para, section, note and emph from
// TextDocTest. After every reopen they reassign doc and any handles they still need, because the
// old handles belong to the closed document.
class Props : public TextDocTest {
 protected:
  // One letter per character of a paragraph: the first letter of its
  // character tag (FP_CharTag), or '.' when it has none.
  std::string charTags(F_ObjHandleT d, F_ObjHandleT pgf) {
    std::string out;
    // All string items are joined so that the loop below knows how many offsets to read. Each
    // offset is a byte index into the joined text.
    F_TextItemsT items = F_ApiGetText(d, pgf, FTI_String);
    std::string text;
    for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    for (IntT at = 0; at < static_cast<IntT>(text.size()); ++at) {
      F_TextLocT loc{pgf, at};
      F_PropValT v = F_ApiGetTextPropVal(d, &loc, FP_CharTag);
      EXPECT_EQ(v.propVal.valType, FT_String);
      // A null or empty tag shows as '.'. The returned value owns its string, so it is deallocated
      // after each read.
      out += v.propVal.u.sval && *v.propVal.u.sval ? v.propVal.u.sval[0] : '.';
      F_ApiDeallocatePropVal(&v);
    }
    return out;
  }
  void setCharTag(F_ObjHandleT d, F_TextRangeT r, const char *tag) {
    // The value points at the caller's tag string and is built fresh for one FP_CharTag change
    // over the range r.
    F_PropValT v{};
    v.propIdent.num = FP_CharTag;
    v.propVal.valType = FT_String;
    v.propVal.u.sval = const_cast<StringT>(tag);
    F_ApiSetTextPropVal(d, &r, &v);
  }
  // Reads the fixture's doc no matter which document e came from, so it only works for elements of
  // doc.
  F_ObjHandleT pgfOf(F_ObjHandleT e) { return F_ApiGetTextRange(doc, e, FP_TextRange).beg.objId; }
  F_ObjHandleT reopen(F_ObjHandleT d, const char *path) {
    // The save must return the same handle. The old handle is closed afterwards and must not be
    // used; callers take the returned handle of the reopened file.
    EXPECT_EQ(F_ApiSave(d, path, nullptr, nullptr), d);
    F_ApiClose(d, FF_CLOSE_MODIFIED);
    return openFile(path);
  }
  F_ObjHandleT root(F_ObjHandleT d) {
    return F_ApiGetId(d, F_ApiGetId(0, d, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
  // The document's chain of paragraphs (113, 716).
  std::vector<F_ObjHandleT> chain(F_ObjHandleT d) {
    std::vector<F_ObjHandleT> out;
    // The 1000 cap ends the walk if FP_NextPgfInDoc ever loops, so a broken chain fails the test
    // instead of hanging it.
    for (F_ObjHandleT p = F_ApiGetId(0, d, FP_FirstPgfInDoc); p && out.size() < 1000;
         p = F_ApiGetId(d, p, FP_NextPgfInDoc))
      out.push_back(p);
    return out;
  }
};

TEST_F(Props, CharacterPropertiesFollowTheirTextThroughEditsAndFiles) {
  // Structured text: the properties live with the untagged text they cover.
  F_ObjHandleT pgf = pgfOf(para);  // "Plain and stressed text."
  // "Plain " is 6 characters, so offsets 6..13 (end excluded) tag the 7 characters "and str" in
  // the 24-character paragraph.
  setCharTag(doc, {{pgf, 6}, {pgf, 13}}, "B");
  ASSERT_EQ(FA_errno, 0);
  EXPECT_EQ(charTags(doc, pgf), "......BBBBBBB...........");
  F_TextLocT at{pgf, 8};
  // Inserting inside the tagged run extends it from 7 to 9 tagged characters, and the paragraph
  // grows to 26 characters.
  F_ApiAddText(doc, &at, "XY");  // inserted text takes the properties before it
  EXPECT_EQ(charTags(doc, pgf), "......BBBBBBBBB...........");
  // Selects para alone, since the range ends where section begins. Child 0 in the second range
  // means the end of chapter, so the paste appends the copy as chapter's last child.
  F_ElementRangeT whole{{chapter, para, 0}, {chapter, section, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole);
  ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  F_ElementRangeT end{{chapter, 0, 0}, {chapter, 0, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &end);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  F_ObjHandleT copy = F_ApiGetId(doc, chapter, FP_LastChildElement);
  EXPECT_EQ(charTags(doc, pgfOf(copy)), "......BBBBBBBBB...........");
  // A location at the end reads the last character; every property has its type.
  F_TextLocT last{pgf, FV_OBJ_END_OFFSET};
  // Both properties are read even where nothing is set. Colour comes back as an FT_Id and
  // conditions as an empty FT_Ints list.
  F_PropValT colour = F_ApiGetTextPropVal(doc, &last, FP_TextColor);
  EXPECT_EQ(colour.propVal.valType, FT_Id);
  F_PropValT conds = F_ApiGetTextPropVal(doc, &last, FP_InCond);
  EXPECT_EQ(conds.propVal.valType, FT_Ints);
  EXPECT_EQ(conds.propVal.u.isval.len, 0u);
  // Colours and condition tags are objects: the file keeps them by name.
  F_ObjHandleT red = F_ApiNewNamedObject(doc, FO_Color, "Red");
  F_ObjHandleT internal = F_ApiNewNamedObject(doc, FO_CondFmt, "Internal");
  // Colour and condition objects are passed as their handles cast to IntT, inside ival and isval
  // respectively.
  IntT condList[] = {static_cast<IntT>(internal)};
  F_PropValT v{};
  v.propIdent.num = FP_TextColor;
  v.propVal.valType = FT_Id;
  v.propVal.u.ival = static_cast<IntT>(red);
  // The range end is excluded, so {0, 5} covers offsets 0..4, the word "Plain".
  F_TextRangeT firstWord{{pgf, 0}, {pgf, 5}};
  F_ApiSetTextPropVal(doc, &firstWord, &v);
  v.propIdent.num = FP_InCond;
  v.propVal.valType = FT_Ints;
  v.propVal.u.isval = F_IntsT{1, condList};
  F_ApiSetTextPropVal(doc, &firstWord, &v);
  ASSERT_EQ(FA_errno, 0);
  // Wrong types and properties that text has not are refused.
  v.propVal.valType = FT_String;
  F_ApiSetTextPropVal(doc, &firstWord, &v);
  EXPECT_EQ(FA_errno, FE_BadPropType);
  v.propIdent.num = FP_Name;
  F_ApiSetTextPropVal(doc, &firstWord, &v);
  EXPECT_EQ(FA_errno, FE_BadPropNum);
  FA_errno = 0;

  doc = reopen(doc, "C:\\chars.fm");
  ASSERT_NE(doc, 0u);
  chapter = root(doc);
  // In the reopened file para is the second child of the root, after the title element.
  para = F_ApiGetId(doc, chapter, FP_FirstChildElement);
  para = F_ApiGetId(doc, para, FP_NextSiblingElement);
  pgf = pgfOf(para);
  EXPECT_EQ(charTags(doc, pgf), "......BBBBBBBBB...........");
  EXPECT_EQ(charTags(doc, pgfOf(F_ApiGetId(doc, chapter, FP_LastChildElement))),
            "......BBBBBBBBB...........");
  // Offset 0 lies inside "Plain" and reads Red. Offset 5 is the first character after the excluded
  // end of firstWord, so its colour reads 0.
  F_TextLocT start{pgf, 0}, sixth{pgf, 5};
  F_PropValT got = F_ApiGetTextPropVal(doc, &start, FP_TextColor);
  EXPECT_EQ(static_cast<F_ObjHandleT>(got.propVal.u.ival), F_ApiGetNamedObject(doc, FO_Color, "Red"));
  got = F_ApiGetTextPropVal(doc, &sixth, FP_TextColor);
  EXPECT_EQ(got.propVal.u.ival, 0);
  got = F_ApiGetTextPropVal(doc, &start, FP_InCond);
  ASSERT_EQ(got.propVal.u.isval.len, 1u);
  EXPECT_EQ(static_cast<F_ObjHandleT>(got.propVal.u.isval.val[0]),
            F_ApiGetNamedObject(doc, FO_CondFmt, "Internal"));
  F_ApiDeallocatePropVal(&got);
}

TEST_F(Props, UnstructuredCharactersKeepTheirPropertiesAcrossEditsAndParagraphs) {
  // Two unstructured Body paragraphs, "Hello world" with 11 characters and "Second" with 6.
  writeFile("C:\\plain.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\">"
            "<paragraph format=\"Body\">Hello world</paragraph><paragraph format=\"Body\">Second</paragraph>"
            "</flow></fm-document>");
  F_ObjHandleT plain = openFile("C:\\plain.fm");
  ASSERT_NE(plain, 0u);
  F_ObjHandleT one = F_ApiGetId(0, plain, FP_FirstPgfInDoc), two = F_ApiGetId(plain, one, FP_NextPgfInDoc);
  ASSERT_NE(two, 0u);
  // Across two paragraphs: the end of the first, the start of the second.
  setCharTag(plain, {{one, 6}, {two, 3}}, "I");
  EXPECT_EQ(charTags(plain, one), "......IIIII");
  EXPECT_EQ(charTags(plain, two), "III...");
  // Cut, add and paste move the properties with their characters.
  F_TextRangeT sel{{one, 0}, {one, 2}};
  F_ApiSetTextRange(plain, plain, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiCut(plain, 0), FE_Success);
  EXPECT_EQ(charTags(plain, one), "....IIIII");
  // "ec" (both tagged) is pasted at the start of the first paragraph, giving "ecllo world" with
  // tags "II....IIIII".
  sel = {{two, 1}, {two, 3}};
  F_ApiSetTextRange(plain, plain, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiCopy(plain, 0), FE_Success);
  sel = {{one, 0}, {one, 0}};
  F_ApiSetTextRange(plain, plain, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiPaste(plain, 0), FE_Success);
  EXPECT_EQ(charTags(plain, one), "II....IIIII");
  // Clearing across paragraphs joins them with the properties of what is left.
  sel = {{one, 9}, {two, 4}};
  F_ApiSetTextRange(plain, plain, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiClear(plain, 0), FE_Success);
  EXPECT_EQ(charTags(plain, one), "II....III..");
  // The handle one belongs to the closed document, so the first paragraph is fetched again.
  plain = reopen(plain, "C:\\plain.fm");
  ASSERT_NE(plain, 0u);
  EXPECT_EQ(charTags(plain, F_ApiGetId(0, plain, FP_FirstPgfInDoc)), "II....III..");
  F_ApiClose(plain, FF_CLOSE_MODIFIED);
}

TEST_F(Props, FormatsApplyThroughPropertyLists) {
  F_ObjHandleT heading = F_ApiNewNamedObject(doc, FO_PgfFmt, "Heading");
  // The format gets start 2 so that a paragraph using it can be told apart from one with its own
  // value later on.
  F_ApiSetInt(doc, heading, FP_PgfStart, 2);
  F_ObjHandleT bold = F_ApiNewNamedObject(doc, FO_CharFmt, "Bold");
  F_ObjHandleT blue = F_ApiNewNamedObject(doc, FO_Color, "Blue");
  F_ApiSetId(doc, bold, FP_TextColor, blue);
  ASSERT_EQ(FA_errno, 0);
  // A paragraph format's list sets the paragraph's format name and start; what
  // the paragraph lacks or only computes is passed over.
  F_ObjHandleT pgf = pgfOf(title);
  // The list belongs to the caller and is deallocated right after it is applied.
  F_PropValsT list = F_ApiGetProps(doc, heading);
  ASSERT_GE(F_ApiGetPropIndex(&list, FP_Name), 0);
  F_ApiSetProps(doc, pgf, &list);
  F_ApiDeallocatePropVals(&list);
  EXPECT_EQ(FA_errno, 0);
  EXPECT_EQ(takeString(F_ApiGetString(doc, pgf, FP_Name)), "Heading");
  EXPECT_EQ(F_ApiGetInt(doc, pgf, FP_PgfStart), 2);
  // A paragraph's own list written back with one change.
  list = F_ApiGetProps(doc, pgf);
  // The index is kept so the same entry can be changed twice: first its value, then its type.
  IntT i = F_ApiGetPropIndex(&list, FP_PgfStart);
  ASSERT_GE(i, 0);
  list.val[i].propVal.u.ival = 0;
  F_ApiSetProps(doc, pgf, &list);
  EXPECT_EQ(FA_errno, 0);
  EXPECT_EQ(F_ApiGetInt(doc, pgf, FP_PgfStart), 0);
  // With the type changed to FT_String the whole call is refused. The copied string now sits in
  // the list and goes with F_ApiDeallocatePropVals.
  list.val[i].propVal.valType = FT_String;
  list.val[i].propVal.u.sval = F_StrCopyString("x");
  F_ApiSetProps(doc, pgf, &list);
  EXPECT_EQ(FA_errno, FE_BadPropType);
  F_ApiDeallocatePropVals(&list);
  FA_errno = 0;
  // The paragraph gets 3 while its format keeps 2, so the checks after reopening can tell the
  // paragraph's own value from the format's.
  F_ApiSetInt(doc, pgf, FP_PgfStart, 3);
  // A character format's list applied to text.
  list = F_ApiGetProps(doc, bold);
  // Offsets 0..7 cover "Getting" in the 15-character title "Getting started". The character format
  // brings its colour along, which is why offset 0 reads blue.
  F_TextRangeT word{{pgf, 0}, {pgf, 7}};
  F_ApiSetTextProps(doc, &word, &list);
  F_ApiDeallocatePropVals(&list);
  EXPECT_EQ(FA_errno, 0);
  EXPECT_EQ(charTags(doc, pgf), "BBBBBBB........");
  F_TextLocT start{pgf, 0};
  F_PropValT colour = F_ApiGetTextPropVal(doc, &start, FP_TextColor);
  EXPECT_EQ(static_cast<F_ObjHandleT>(colour.propVal.u.ival), blue);
  // Stale handles and documents read as nothing.
  list = F_ApiGetProps(doc, 0x2A0FFFFF);
  EXPECT_EQ(list.len, 0u);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  FA_errno = 0;
  F_ApiSetTextProps(0, &word, &list);
  EXPECT_EQ(FA_errno, FE_BadDocId);
  FA_errno = 0;
  // The paragraph a structured element makes keeps its format and properties in the file.
  doc = reopen(doc, "C:\\formats.fm");
  ASSERT_NE(doc, 0u);
  pgf = F_ApiGetTextRange(doc, F_ApiGetId(doc, root(doc), FP_FirstChildElement), FP_TextRange).beg.objId;
  EXPECT_EQ(takeString(F_ApiGetString(doc, pgf, FP_Name)), "Heading");
  EXPECT_EQ(F_ApiGetInt(doc, pgf, FP_PgfStart), 3);
  EXPECT_EQ(F_ApiGetInt(doc, F_ApiGetNamedObject(doc, FO_PgfFmt, "Heading"), FP_PgfStart), 2);
  F_ObjHandleT boldAgain = F_ApiGetNamedObject(doc, FO_CharFmt, "Bold");
  EXPECT_EQ(F_ApiGetId(doc, boldAgain, FP_TextColor), F_ApiGetNamedObject(doc, FO_Color, "Blue"));
  EXPECT_EQ(charTags(doc, pgf), "BBBBBBB........");
}

TEST_F(Props, ParagraphChainAndUniqueNumbers) {
  // The chain runs through every paragraph in document order, cells included.
  std::vector<std::string> texts;
  for (F_ObjHandleT p : chain(doc)) {
    F_TextItemsT items = F_ApiGetText(doc, p, FTI_String);
    texts.emplace_back(items.len ? items.val[0].u.sdata : "");
    F_ApiDeallocateTextItems(&items);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Getting started", "Plain and ", "Øne", "Two", "Mind the gap.",
                                             "", "Sizes", "a1", "b1 first", "b1 second", "a2", "b2"}));
  // Previous is the inverse of next in a flow and in a cell.
  F_ObjHandleT pgf = pgfOf(title);
  // Walks forward from the title's paragraph and checks that each next paragraph's previous is the
  // one just left.
  for (F_ObjHandleT next = F_ApiGetId(doc, pgf, FP_NextPgfInFlow); next;
       pgf = next, next = F_ApiGetId(doc, next, FP_NextPgfInFlow))
    EXPECT_EQ(F_ApiGetId(doc, next, FP_PrevPgfInFlow), pgf);
  EXPECT_EQ(F_ApiGetId(doc, pgfOf(title), FP_PrevPgfInFlow), 0u);
  // Index 8 is "b1 first"; its next in flow is "b1 second" in the same cell.
  F_ObjHandleT b1 = chain(doc)[8];
  EXPECT_EQ(F_ApiGetId(doc, F_ApiGetId(doc, b1, FP_NextPgfInFlow), FP_PrevPgfInFlow), b1);
  // A paragraph whose element is gone reads as nothing, even before the text
  // is next laid out.
  F_ObjHandleT notePgf = pgfOf(note);
  F_ApiDelete(doc, note);
  FA_errno = 0;
  EXPECT_EQ(F_ApiGetId(doc, notePgf, FP_NextPgfInFlow), 0u);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  EXPECT_EQ(chain(doc).size(), 11u);
  // Unique numbers differ, stay with their objects, and survive the file.
  std::vector<IntT> before;
  std::set<IntT> distinct;
  for (F_ObjHandleT p : chain(doc)) before.push_back(F_ApiGetInt(doc, p, FP_Unique));
  IntT emphUnique = F_ApiGetInt(doc, emph, FP_Unique);
  distinct.insert(before.begin(), before.end());
  distinct.insert(emphUnique);
  // The set is one larger than the list only if every paragraph number and emph's number are all
  // different.
  EXPECT_EQ(distinct.size(), before.size() + 1);
  EXPECT_EQ(distinct.count(0), 0u);
  doc = reopen(doc, "C:\\unique.fm");
  ASSERT_NE(doc, 0u);
  std::vector<IntT> after;
  for (F_ObjHandleT p : chain(doc)) after.push_back(F_ApiGetInt(doc, p, FP_Unique));
  EXPECT_EQ(after, before);
  // emph is reached again as the second child of the root's second child.
  F_ObjHandleT emphAgain =
      F_ApiGetId(doc, F_ApiGetId(doc, root(doc), FP_FirstChildElement), FP_NextSiblingElement);
  emphAgain = F_ApiGetId(doc, F_ApiGetId(doc, emphAgain, FP_FirstChildElement), FP_NextSiblingElement);
  EXPECT_EQ(F_ApiGetInt(doc, emphAgain, FP_Unique), emphUnique);
  // New objects count on past every number the file gave.
  F_ElementLocT end{root(doc), 0, 0};
  // The end of the root is child 0 in F_ElementLocT.
  F_ObjHandleT fresh = F_ApiNewElement(doc, F_ApiGetNamedObject(doc, FO_ElementDef, "Para"), &end);
  EXPECT_GT(F_ApiGetInt(doc, fresh, FP_Unique), *std::max_element(before.begin(), before.end()));
  // A file that gives one number twice is refused.
  writeFile("C:\\twice.fm",
            "<fm-document version=\"1\"><flow name=\"A\"><element tag=\"A\" unique=\"4\">"
            "<text unique=\"4\">x</text></element></flow></fm-document>");
  EXPECT_EQ(openFile("C:\\twice.fm"), 0u);
  ASSERT_EQ(transcript("open-failed").size(), 1u);
  EXPECT_NE(transcript("open-failed")[0].find("unique number 4 is given twice"), std::string::npos);
}

TEST_F(Props, MarkerElementsHaveTheirMarkers) {
  writeFile("C:\\markers.fm",
            "<fm-document version=\"1\"><formats><format kind=\"marker-type\" name=\"Index\"/></formats>"
            "<element-definitions><element-definition name=\"Idx\" type=\"4\"/></element-definitions>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"Doc\"><element tag=\"P\"><text>See </text>"
            "<element tag=\"Idx\"/><text>here</text></element></element></flow></fm-document>");
  F_ObjHandleT d = openFile("C:\\markers.fm");
  ASSERT_NE(d, 0u);
  F_ObjHandleT p = F_ApiGetId(d, root(d), FP_FirstChildElement);
  F_ObjHandleT idx = F_ApiGetId(d, F_ApiGetId(d, p, FP_FirstChildElement), FP_NextSiblingElement);
  // FP_Object of a marker element gives the marker itself, and FP_Element leads back to the
  // element. With no type in the file, FP_MarkerTypeId reads 0.
  F_ObjHandleT marker = F_ApiGetId(d, idx, FP_Object);
  ASSERT_EQ(FO_KindOf(marker), FO_Marker);
  EXPECT_EQ(F_ApiGetId(d, marker, FP_Element), idx);
  EXPECT_EQ(F_ApiGetId(d, marker, FP_MarkerTypeId), 0u);
  // A marker takes no characters: the paragraph's text is the text around it.
  F_TextRangeT around = F_ApiGetTextRange(d, p, FP_TextRange);
  // The 8 characters are "See " and "here"; the Idx element sits between them at offset 4.
  EXPECT_EQ(around.end.offset, 8);  // "See here"
  EXPECT_EQ(F_ApiGetTextRange(d, idx, FP_TextRange).beg.offset, 4);
  F_ApiSetString(d, marker, FP_MarkerText, "term, first");
  F_ApiSetId(d, marker, FP_MarkerTypeId, F_ApiGetNamedObject(d, FO_MarkerType, "Index"));
  // An element definition taken from the fixture's doc is not a marker type of d, so setting it
  // gives FE_BadObjId and the Index type set just before is kept.
  F_ApiSetId(d, marker, FP_MarkerTypeId, F_ApiGetNamedObject(doc, FO_ElementDef, "Para"));
  EXPECT_EQ(FA_errno, FE_BadObjId);
  FA_errno = 0;
  // A copy pasted is a new marker with the same text and type.
  F_ElementRangeT whole{{p, idx, 0}, {p, F_ApiGetId(d, idx, FP_NextSiblingElement), 0}};
  F_ApiSetElementRange(0, d, FP_ElementSelection, &whole);
  ASSERT_EQ(F_ApiCopy(d, 0), FE_Success);
  F_ElementRangeT end{{p, 0, 0}, {p, 0, 0}};
  F_ApiSetElementRange(0, d, FP_ElementSelection, &end);
  ASSERT_EQ(F_ApiPaste(d, 0), FE_Success);
  F_ObjHandleT pasted = F_ApiGetId(d, F_ApiGetId(d, p, FP_LastChildElement), FP_Object);
  ASSERT_EQ(FO_KindOf(pasted), FO_Marker);
  EXPECT_NE(pasted, marker);
  EXPECT_EQ(takeString(F_ApiGetString(d, pasted, FP_MarkerText)), "term, first");
  EXPECT_EQ(F_ApiGetId(d, pasted, FP_MarkerTypeId), F_ApiGetNamedObject(d, FO_MarkerType, "Index"));
  // Deleting the marker deletes its element.
  F_ApiDelete(d, pasted);
  // Deleting the marker also removes its element, so p's last child is again the trailing one,
  // which has no element definition.
  EXPECT_EQ(F_ApiGetId(d, F_ApiGetId(d, p, FP_LastChildElement), FP_ElementDef), 0u);
  // The file keeps text, type and unique number.
  IntT unique = F_ApiGetInt(d, marker, FP_Unique);
  d = reopen(d, "C:\\markers.fm");
  ASSERT_NE(d, 0u);
  p = F_ApiGetId(d, root(d), FP_FirstChildElement);
  marker =
      F_ApiGetId(d, F_ApiGetId(d, F_ApiGetId(d, p, FP_FirstChildElement), FP_NextSiblingElement), FP_Object);
  EXPECT_EQ(takeString(F_ApiGetString(d, marker, FP_MarkerText)), "term, first");
  EXPECT_EQ(F_ApiGetId(d, marker, FP_MarkerTypeId), F_ApiGetNamedObject(d, FO_MarkerType, "Index"));
  EXPECT_EQ(F_ApiGetInt(d, marker, FP_Unique), unique);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
}

}  // namespace

// Every object and property of text kept in a file, read back the same.
class PropsFile : public HostTest {
 protected:
  std::string string(F_ObjHandleT d, F_ObjHandleT o, IntT num) {
    return takeString(F_ApiGetString(d, o, num));
  }
  // Searches the children of the root's first child (the P element) by definition name and returns
  // the first match's FP_Object, or 0. Pasted copies go at the end, so after a paste this still
  // finds the original.
  F_ObjHandleT objectOf(F_ObjHandleT d, const char *tag) {
    F_ObjHandleT e = F_ApiGetId(d, F_ApiGetId(d, F_ApiGetId(0, d, FP_MainFlowInDoc), FP_HighestLevelElement),
                                FP_FirstChildElement);
    for (e = F_ApiGetId(d, e, FP_FirstChildElement); e; e = F_ApiGetId(d, e, FP_NextSiblingElement))
      if (string(d, F_ApiGetId(d, e, FP_ElementDef), FP_Name) == tag) return F_ApiGetId(d, e, FP_Object);
    return 0;
  }
  F_PropValT textProp(F_ObjHandleT d, F_ObjHandleT pgf, IntT offset, IntT num) {
    F_TextLocT at{pgf, offset};
    return F_ApiGetTextPropVal(d, &at, num);
  }
  // Check every value the file gave, as the API reads it.
  void check(F_ObjHandleT d) {
    F_ObjHandleT marker = objectOf(d, "Idx"), xref = objectOf(d, "XRef"), var = objectOf(d, "Var");
    ASSERT_EQ(FO_KindOf(marker), FO_Marker);
    ASSERT_EQ(FO_KindOf(xref), FO_XRef);
    ASSERT_EQ(FO_KindOf(var), FO_Var);
    EXPECT_EQ(string(d, marker, FP_MarkerText), "entry");
    EXPECT_EQ(F_ApiGetId(d, marker, FP_MarkerTypeId), F_ApiGetNamedObject(d, FO_MarkerType, "Index"));
    EXPECT_EQ(F_ApiGetInt(d, marker, FP_Unique), 20);
    EXPECT_EQ(F_ApiGetId(d, xref, FP_XRefFmt), F_ApiGetNamedObject(d, FO_XRefFmt, "Page"));
    EXPECT_EQ(string(d, xref, FP_XRefSrcText), "12345: Intro");
    EXPECT_EQ(string(d, xref, FP_XRefFile), "C:\\Docs\\a.fm");
    // The document's first cross-reference is the loose one listed under cross-references, so the
    // xref element's object comes second in the chain.
    EXPECT_EQ(F_ApiGetId(d, F_ApiGetId(0, d, FP_FirstXRefInDoc), FP_NextXRefInDoc), xref);
    EXPECT_EQ(string(d, F_ApiGetNamedObject(d, FO_XRefFmt, "Page"), FP_Fmt), "page <$pagenum>");
    EXPECT_EQ(string(d, F_ApiGetNamedObject(d, FO_VarFmt, "Product"), FP_Fmt), "Bramble");
    EXPECT_EQ(F_ApiGetInt(d, F_ApiGetNamedObject(d, FO_PgfFmt, "Heading"), FP_PgfStart), 2);
    F_ObjHandleT bold = F_ApiGetNamedObject(d, FO_CharFmt, "Bold");
    EXPECT_EQ(F_ApiGetId(d, bold, FP_TextColor), F_ApiGetNamedObject(d, FO_Color, "Blue"));
    // The xref, variable and marker stand where their elements do.
    F_TextRangeT at = F_ApiGetTextRange(d, xref, FP_TextRange);
    // The Idx marker before the xref takes no characters, so the xref, the variable and the
    // marker's anchor all sit at offset 9 of the same paragraph.
    EXPECT_EQ(at.beg.offset, 9);  // after "Some text"
    EXPECT_EQ(F_ApiGetTextRange(d, var, FP_TextRange).beg.offset, 9);
    EXPECT_EQ(F_ApiGetTextLoc(d, marker, FP_AnchorLocation).objId, at.beg.objId);
    F_ObjHandleT pgf = at.beg.objId;
    EXPECT_EQ(string(d, pgf, FP_Name), "Heading");
    EXPECT_EQ(F_ApiGetInt(d, pgf, FP_PgfStart), 1);
    EXPECT_EQ(F_ApiGetInt(d, pgf, FP_Unique), 30);
    // The runs after the first one-character run are one character long each: offset 1 is Bold and
    // flagged, offset 2 is Blue, offset 3 has Draft, and offset 4, past all runs, has an empty
    // tag.
    F_PropValT v = textProp(d, pgf, 1, FP_CharTag);
    EXPECT_STREQ(v.propVal.u.sval, "Bold");
    F_ApiDeallocatePropVal(&v);
    v = textProp(d, pgf, 1, FP_TextFlag609);
    EXPECT_EQ(v.propVal.u.ival, 1);
    v = textProp(d, pgf, 2, FP_TextColor);
    EXPECT_EQ(static_cast<F_ObjHandleT>(v.propVal.u.ival), F_ApiGetNamedObject(d, FO_Color, "Blue"));
    v = textProp(d, pgf, 3, FP_InCond);
    ASSERT_EQ(v.propVal.u.isval.len, 1u);
    EXPECT_EQ(static_cast<F_ObjHandleT>(v.propVal.u.isval.val[0]),
              F_ApiGetNamedObject(d, FO_CondFmt, "Draft"));
    F_ApiDeallocatePropVal(&v);
    v = textProp(d, pgf, 4, FP_CharTag);
    EXPECT_STREQ(v.propVal.u.sval, "");
    F_ApiDeallocatePropVal(&v);
    // An unstructured paragraph: its unique number, properties and characters.
    F_ObjHandleT notes = F_ApiGetId(0, d, FP_FirstFlowInDoc);
    F_ObjHandleT plain = F_ApiGetId(d, F_ApiGetId(d, notes, FP_FirstTextFrameInFlow), FP_FirstPgf);
    EXPECT_EQ(F_ApiGetInt(d, plain, FP_Unique), 40);
    EXPECT_EQ(F_ApiGetInt(d, plain, FP_PgfStart), 3);
    EXPECT_EQ(F_ApiGetInt(d, plain, FP_ChangeBar), 1);
    // The first run covers 6 characters ("Plain "), so offset 6 begins the Bold run.
    v = textProp(d, plain, 6, FP_CharTag);
    EXPECT_STREQ(v.propVal.u.sval, "Bold");
    F_ApiDeallocatePropVal(&v);
  }
};

TEST_F(PropsFile, EveryObjectAndPropertySurvivesSaveAndReopen) {
  writeFile(
      "C:\\all.fm",
      "<fm-document version=\"1\"><formats>"
      "<format kind=\"paragraph\" name=\"Heading\"><property num=\"567\" value=\"2\"/></format>"
      "<format kind=\"character\" name=\"Bold\"><property num=\"751\" name=\"Blue\"/></format>"
      "<format kind=\"condition\" name=\"Draft\"/><format kind=\"colour\" name=\"Black\"/>"
      "<format kind=\"cross-reference\" name=\"Page\"><property num=\"1050\" text=\"page &lt;$pagenum&gt;\"/>"
      "</format><format kind=\"variable\" name=\"Product\"><property num=\"1050\" text=\"Bramble\"/></format>"
      "<format kind=\"marker-type\" name=\"Index\"/></formats>"
      "<element-definitions><element-definition name=\"Idx\" type=\"4\"/>"
      "<element-definition name=\"XRef\" type=\"3\"/><element-definition name=\"Var\" type=\"2\"/>"
      "</element-definitions>"
      "<cross-references><xref path=\"C:\\Docs\\loose.fm\"/></cross-references>"
      "<flow name=\"Notes\"><paragraph format=\"Body\" unique=\"40\"><chars>Plain bold</chars>"
      "<run length=\"6\"/><run length=\"4\"><property num=\"602\" text=\"Bold\"/></run>"
      "<property num=\"567\" value=\"3\"/><property num=\"611\" value=\"1\"/></paragraph></flow>"
      "<flow name=\"A\" main=\"yes\"><element tag=\"Doc\"><element tag=\"P\">"
      "<pgf unique=\"30\" format=\"Heading\"><property num=\"567\" value=\"1\"/></pgf>"
      "<text><chars>Some text</chars><run length=\"1\"/>"
      "<run length=\"1\"><property num=\"602\" text=\"Bold\"/><property num=\"609\" value=\"1\"/></run>"
      "<run length=\"1\"><property num=\"751\" name=\"Blue\"/></run>"
      "<run length=\"1\"><property num=\"1150\"><item>Draft</item></property></run></text>"
      "<element tag=\"Idx\"><marker unique=\"20\" type=\"Index\">entry</marker></element>"
      "<element tag=\"XRef\"><xref format=\"Page\" path=\"C:\\Docs\\a.fm\">12345: Intro</xref></element>"
      "<element tag=\"Var\"><variable format=\"Product\"/></element>"
      "<text>more</text></element></element></flow></fm-document>");
  F_ObjHandleT d = openFile("C:\\all.fm");
  ASSERT_NE(d, 0u);
  check(d);
  // A cross-reference or variable element copied and pasted is a new object holding the same.
  for (const char *tag : {"XRef", "Var"}) {
    SCOPED_TRACE(tag);
    F_ObjHandleT e = F_ApiGetId(d, objectOf(d, tag), FP_Element), p = F_ApiGetId(d, e, FP_ParentElement);
    F_ElementRangeT whole{{p, e, 0}, {p, F_ApiGetId(d, e, FP_NextSiblingElement), 0}},
        end{{p, 0, 0}, {p, 0, 0}};
    F_ApiSetElementRange(0, d, FP_ElementSelection, &whole);
    ASSERT_EQ(F_ApiCopy(d, 0), FE_Success);
    F_ApiSetElementRange(0, d, FP_ElementSelection, &end);
    ASSERT_EQ(F_ApiPaste(d, 0), FE_Success);
    F_ObjHandleT pasted = F_ApiGetId(d, F_ApiGetId(d, p, FP_LastChildElement), FP_Object);
    EXPECT_EQ(FO_KindOf(pasted), FO_KindOf(objectOf(d, tag)));
    EXPECT_NE(pasted, objectOf(d, tag));
    if (FO_KindOf(pasted) == FO_XRef) {
      EXPECT_EQ(string(d, pasted, FP_XRefSrcText), "12345: Intro");
      EXPECT_EQ(F_ApiGetId(d, pasted, FP_XRefFmt), F_ApiGetNamedObject(d, FO_XRefFmt, "Page"));
      EXPECT_EQ(string(d, pasted, FP_XRefFile), "C:\\Docs\\a.fm");
    }
  }
  check(d);
  // Saving, reopening and saving again must give byte-identical files.
  ASSERT_EQ(F_ApiSave(d, "C:\\again.fm", nullptr, nullptr), d);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  std::string saved = readFile("C:\\again.fm");
  d = openFile("C:\\again.fm");
  ASSERT_NE(d, 0u);
  check(d);
  ASSERT_EQ(F_ApiSave(d, "C:\\third.fm", nullptr, nullptr), d);
  EXPECT_EQ(readFile("C:\\third.fm"), saved);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  // Objects in the wrong element, and properties text has not, are faults.
  for (const char *bad : {"<element tag=\"Idx\"><xref/></element>",
                          "<text><chars>x</chars><run length=\"1\">"
                          "<property num=\"20\" text=\"y\"/></run></text>"}) {
    SCOPED_TRACE(bad);
    // Clearing the transcript before each file means the size check counts only this file's
    // failure.
    transcript("open-failed");
    fdk::host::transcript().clear();
    writeFile("C:\\bad.fm", std::string("<fm-document version=\"1\"><element-definitions><element-definition "
                                        "name=\"Idx\" type=\"4\"/></element-definitions><flow name=\"A\">"
                                        "<element tag=\"Doc\">") +
                                bad + "</element></flow></fm-document>");
    EXPECT_EQ(openFile("C:\\bad.fm"), 0u);
    EXPECT_EQ(transcript("open-failed").size(), 1u);
  }
}

TEST_F(PropsFile, CommandsFormTheSessionsChain) {
  F_ObjHandleT mine = F_ApiDefineCommand(1, "MyCommand", "Mine", "");
  F_ObjHandleT other = F_ApiDefineCommand(2, "Other", "Other", "");
  F_ApiDefineMenu("MyMenu", "Menu");
  std::vector<F_ObjHandleT> chain;
  // The 100 cap ends the walk if the chain ever loops. Every entry must be a command, so the menu
  // defined above is not in the chain.
  for (F_ObjHandleT c = F_ApiGetId(0, 0, FP_FirstCommandInSession); c && chain.size() < 100;
       c = F_ApiGetId(0, c, FP_NextCommandInSession)) {
    EXPECT_EQ(FO_KindOf(c), FO_Command);
    chain.push_back(c);
  }
  ASSERT_GE(chain.size(), 2u);
  // Commands defined here come last, in the order they were defined.
  EXPECT_EQ(chain[chain.size() - 2], mine);
  EXPECT_EQ(chain.back(), other);
  // A client's command runs no host function until one is given.
  EXPECT_EQ(F_ApiGetInt(0, mine, FP_Fcode), -1);
  F_ApiSetInt(0, mine, FP_Fcode, 807);
  EXPECT_EQ(F_ApiGetInt(0, mine, FP_Fcode), 807);
  EXPECT_EQ(string(0, mine, FP_Label), "Mine");
  F_ApiDelete(0, other);
  // Once other is deleted, mine is the last command.
  EXPECT_EQ(F_ApiGetId(0, mine, FP_NextCommandInSession), 0u);
}

TEST_F(Props, VariablesAnchoredInTextAreShownByNameAndKept) {
  writeFile("C:\\vars.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\">"
            "<paragraph format=\"Body\">0123456789</paragraph></flow></fm-document>");
  F_ObjHandleT d = openFile("C:\\vars.fm");
  ASSERT_NE(d, 0u);
  F_ObjHandleT pgf = F_ApiGetId(0, d, FP_FirstPgfInDoc);
  F_TextLocT at{pgf, 3};
  // The variable is anchored at offset 3 of "0123456789".
  F_ObjHandleT var = F_ApiNewAnchoredObject(d, FO_Var, &at);
  ASSERT_EQ(FO_KindOf(var), FO_Var);
  F_ApiSetString(d, var, FP_Name, "Product");
  EXPECT_EQ(takeString(F_ApiGetString(d, var, FP_Name)), "Product");
  // The variable begins and ends where it stands; text added before it moves it.
  F_TextLocT start{pgf, 0};
  F_ApiAddText(d, &start, "ab");
  // Lists each string item and each variable begin and end as "offset text", with the variable's
  // begin showing its FP_Name.
  auto items = [&](F_ObjHandleT in, F_ObjHandleT p) {
    F_TextRangeT r{{p, 0}, {p, FV_OBJ_END_OFFSET}};
    F_TextItemsT list = F_ApiGetTextForRange(in, &r, FTI_String | FTI_VarBegin | FTI_VarEnd);
    std::vector<std::string> out;
    for (UIntT i = 0; i < list.len; ++i)
      out.push_back(std::to_string(list.val[i].offset) + " " +
                    (list.val[i].dataType == FTI_String ? list.val[i].u.sdata
                     : list.val[i].dataType == FTI_VarBegin
                         ? "begin " + takeString(F_ApiGetString(
                                          in, static_cast<F_ObjHandleT>(list.val[i].u.idata), FP_Name))
                         : std::string("end")));
    F_ApiDeallocateTextItems(&list);
    return out;
  };
  // Adding "ab" at offset 0 moves the variable from 3 to 5. Its begin and end share offset 5, and
  // the text around it stays one string item.
  const std::vector<std::string> expected{"0 ab0123456789", "5 begin Product", "5 end"};
  EXPECT_EQ(items(d, pgf), expected);
  F_TextRangeT range = F_ApiGetTextRange(d, var, FP_TextRange);
  EXPECT_EQ(range.beg.objId, pgf);
  EXPECT_EQ(range.beg.offset, 5);
  EXPECT_EQ(range.end.offset, 5);
  // The file keeps it.
  ASSERT_EQ(F_ApiSave(d, "C:\\vars.fm", nullptr, nullptr), d);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  // The file saved to the same path is opened, saved again to again.fm and reopened; the two files
  // must match.
  d = reopen(openFile("C:\\vars.fm"), "C:\\again.fm");
  EXPECT_EQ(readFile("C:\\again.fm"), readFile("C:\\vars.fm"));
  EXPECT_EQ(items(d, F_ApiGetId(0, d, FP_FirstPgfInDoc)), expected);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  // In structured text the call makes no variable.
  F_TextLocT inStructure{pgfOf(title), 1};
  // doc's title paragraph is structured text, so the anchored variable is refused with
  // FE_BadParameter.
  EXPECT_EQ(F_ApiNewAnchoredObject(doc, FO_Var, &inStructure), 0u);
  EXPECT_EQ(FA_errno, FE_BadParameter);
  FA_errno = 0;
}

TEST_F(Props, MarkersAnchoredInTextMoveWithIt) {
  writeFile("C:\\anchors.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\">"
            "<paragraph format=\"Body\">0123456789</paragraph><paragraph format=\"Body\">abcdef</paragraph>"
            "</flow></fm-document>");
  F_ObjHandleT d = openFile("C:\\anchors.fm");
  ASSERT_NE(d, 0u);
  F_ObjHandleT one = F_ApiGetId(0, d, FP_FirstPgfInDoc), two = F_ApiGetId(d, one, FP_NextPgfInDoc);
  F_ObjHandleT hypertext = F_ApiNewNamedObject(d, FO_MarkerType, "Hypertext");
  auto place = [&](F_ObjHandleT pgf, IntT offset) {
    F_TextLocT at{pgf, offset};
    F_ObjHandleT m = F_ApiNewAnchoredObject(d, FO_Marker, &at);
    F_ApiSetString(d, m, FP_MarkerText, ("at " + std::to_string(offset)).c_str());
    F_ApiSetId(d, m, FP_MarkerTypeId, hypertext);
    return m;
  };
  // The markers sit at offsets 2, 5 and 8 of "0123456789" and at offset 3 of "abcdef"; each
  // marker's text records where it was placed.
  F_ObjHandleT m2 = place(one, 2), m5 = place(one, 5), m8 = place(one, 8), n3 = place(two, 3);
  auto anchor = [&](F_ObjHandleT m) { return F_ApiGetTextLoc(d, m, FP_AnchorLocation); };
  EXPECT_EQ(anchor(m5).offset, 5);
  // Text added before a marker moves it; text cut around one deletes it.
  F_TextLocT at{one, 1};
  // Inserting "xx" at offset 1 moves m2 to 4, m5 to 7 and m8 to 10.
  F_ApiAddText(d, &at, "xx");
  EXPECT_EQ(anchor(m2).offset, 4);
  // The cut removes offsets 6..7, taking m5 at 7 with it; m8 moves from 10 to 8.
  F_TextRangeT sel{{one, 6}, {one, 8}};
  F_ApiSetTextRange(d, d, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiCut(d, 0), FE_Success);
  EXPECT_FALSE(F_ApiObjectValid(d, m5));
  EXPECT_EQ(anchor(m8).offset, 8);
  // A clear that joins two paragraphs brings the second's markers along.
  sel = {{one, 8}, {two, 1}};
  F_ApiSetTextRange(d, d, FP_TextSelection, &sel);
  ASSERT_EQ(F_ApiClear(d, 0), FE_Success);
  EXPECT_FALSE(F_ApiObjectValid(d, m8));
  EXPECT_EQ(anchor(n3).objId, one);
  EXPECT_EQ(anchor(n3).offset, 10);
  // The file keeps them, as they read back and save again; in structured text
  // without a marker element definition a new marker is refused.
  std::string expected[] = {"<marker offset=\"4\" unique=\"" + std::to_string(F_ApiGetInt(d, m2, FP_Unique)) +
                                "\" type=\"Hypertext\">at 2</marker>",
                            "<marker offset=\"10\" unique=\"" +
                                std::to_string(F_ApiGetInt(d, n3, FP_Unique)) +
                                "\" type=\"Hypertext\">at 3</marker>"};
  ASSERT_EQ(F_ApiSave(d, "C:\\anchors.fm", nullptr, nullptr), d);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  std::string saved = readFile("C:\\anchors.fm");
  for (const std::string &m : expected) EXPECT_NE(saved.find(m), std::string::npos) << m;
  d = reopen(openFile("C:\\anchors.fm"), "C:\\again.fm");
  EXPECT_EQ(readFile("C:\\again.fm"), saved);
  F_ApiClose(d, FF_CLOSE_MODIFIED);
  // doc has no marker element definition, so a new marker in its structured text is refused.
  F_TextLocT inStructure{pgfOf(title), 1};
  EXPECT_EQ(F_ApiNewAnchoredObject(doc, FO_Marker, &inStructure), 0u);
  EXPECT_EQ(FA_errno, FE_BadParameter);
  FA_errno = 0;
}
