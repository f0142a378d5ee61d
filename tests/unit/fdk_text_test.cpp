// The host's text of structured documents: paragraphs made from the element
// tree, conversions between places in structure and in text, text items, and
// the selection held as structure and as text.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "library_fixture.h"

namespace {

class Text : public TextDocTest {
 protected:
  F_TextRangeT range(F_ObjHandleT e) { return F_ApiGetTextRange(doc, e, FP_TextRange); }
  F_TextLocT toText(F_ObjHandleT parent, F_ObjHandleT childId, IntT offset = 0) {
    F_ElementLocT loc{parent, childId, offset};
    return F_ApiElementLocToTextLoc(doc, &loc);
  }
  // The items of a range as "type@offset[:text]" lines.
  std::vector<std::string> items(F_TextRangeT r, IntT mask) {
    F_TextItemsT list = F_ApiGetTextForRange(doc, &r, mask);
    std::vector<std::string> out;
    for (UIntT i = 0; i < list.len; ++i) {
      std::string s = std::to_string(list.val[i].dataType) + "@" + std::to_string(list.val[i].offset);
      if (list.val[i].dataType == FTI_String) s += std::string(":") + list.val[i].u.sdata;
      out.push_back(s);
    }
    F_ApiDeallocateTextItems(&list);
    return out;
  }
  // The text of paragraph `pgf` of document `d`, its strings joined.
  static std::string joinedText(F_ObjHandleT d, F_ObjHandleT pgf) {
    F_TextItemsT items = F_ApiGetText(d, pgf, FTI_String);
    std::string text;
    for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    return text;
  }
  // The number of the page that holds character `offset` of paragraph `pgf` of
  // document `d`, as text.
  static std::string pageAt(F_ObjHandleT d, F_ObjHandleT pgf, IntT offset) {
    F_TextLocT loc{pgf, offset};
    F_PropValT frame = F_ApiGetTextPropVal(d, &loc, FP_InTextFrame);
    return std::to_string(F_ApiGetInt(d, F_ApiGetId(d, frame.propVal.u.ival, FP_PageFramePage), FP_PageNum));
  }
  // Save `edited`, opened from `path`, and read a copy of the file (`copy`)
  // opened afresh with `read`.
  std::vector<std::string> readFresh(F_ObjHandleT edited, const std::string &path, const std::string &copy,
                                     const std::function<std::vector<std::string>(F_ObjHandleT)> &read) {
    if (!F_ApiSave(edited, nullptr, nullptr, nullptr)) return {"not saved"};
    writeFile(copy, readFile(path));
    F_ObjHandleT fresh = openFile(copy.c_str());
    if (!fresh) return {"not opened"};
    std::vector<std::string> out = read(fresh);
    F_ApiClose(fresh, FF_CLOSE_MODIFIED);
    return out;
  }
};

TEST_F(Text, ElementsMakeParagraphsAndSpans) {
  F_TextRangeT t = range(title), p = range(para), e = range(emph);
  ASSERT_NE(t.beg.objId, 0u);
  EXPECT_EQ(FO_KindOf(t.beg.objId), FO_Pgf);
  EXPECT_EQ(t.beg.objId, t.end.objId);
  EXPECT_EQ(t.end.offset, 15);
  // Para is one paragraph; the text-range element Emph lies inside it.
  EXPECT_NE(p.beg.objId, t.beg.objId);
  EXPECT_EQ(p.end.offset, 24);
  EXPECT_EQ(e.beg.objId, p.beg.objId);
  EXPECT_EQ(e.beg.offset, 10);
  EXPECT_EQ(e.end.offset, 18);
  // The flow's text frame starts with the title's paragraph; the section spans two.
  F_ObjHandleT frame = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
  EXPECT_EQ(F_ApiGetId(doc, frame, FP_FirstPgf), t.beg.objId);
  EXPECT_EQ(F_ApiGetId(doc, t.beg.objId, FP_InTextObj), frame);
  F_TextRangeT s = range(section);
  EXPECT_NE(s.beg.objId, s.end.objId);
  EXPECT_EQ(s.end.offset, 3);  // "Two"; "Øne" counts three characters too
  EXPECT_EQ(range(child(section, 0)).end.offset, 3);
}

TEST_F(Text, LocationsConvertBothWays) {
  F_TextRangeT p = range(para);
  F_ObjHandleT plain = child(para, 0), stressed = child(emph, 0);
  struct Case {
    F_ElementLocT loc;
    F_TextLocT text;
  } cases[] = {
      {{para, emph, 0}, {p.beg.objId, 10}},         // before an inline element
      {{emph, stressed, 3}, {p.beg.objId, 13}},     // inside text
      {{para, plain, 99}, {p.beg.objId, 10}},       // an offset past the text stops at its end
      {{para, 0, 0}, {p.beg.objId, 24}},            // the end of the content
      {{chapter, section, 0}, range(section).beg},  // a block begins in its first paragraph
      {{0, chapter, 0}, range(title).beg},
  };
  for (const auto &c : cases) {
    F_TextLocT got = F_ApiElementLocToTextLoc(doc, &c.loc);
    EXPECT_EQ(got.objId, c.text.objId) << c.loc.childId;
    EXPECT_EQ(got.offset, c.text.offset) << c.loc.childId;
  }
  // Text back to structure: the untagged text holding the offset.
  F_TextLocT inside{p.beg.objId, 12};
  F_ElementLocT loc = F_ApiTextLocToElementLoc(doc, &inside);
  EXPECT_EQ(loc.parentId, emph);
  EXPECT_EQ(loc.childId, stressed);
  EXPECT_EQ(loc.offset, 2);
  F_TextLocT end{p.beg.objId, FV_OBJ_END_OFFSET};
  loc = F_ApiTextLocToElementLoc(doc, &end);
  EXPECT_EQ(loc.childId, child(para, 2));
  EXPECT_EQ(loc.offset, 6);
  // Places between table parts have no text location; a cell's content has one.
  F_ObjHandleT body = child(table, 1), row = child(body, 0), cell = child(row, 0);
  EXPECT_EQ(toText(row, cell).objId, 0u);
  EXPECT_EQ(toText(table, body).objId, 0u);
  F_TextLocT inCell = toText(cell, child(cell, 0));
  ASSERT_NE(inCell.objId, 0u);
  EXPECT_EQ(F_ApiGetId(doc, inCell.objId, FP_InTextObj), F_ApiGetId(doc, cell, FP_Object));
  // Foreign or stale handles are refused.
  F_ElementLocT bad{doc, 0, 0};
  FA_errno = 0;
  EXPECT_EQ(F_ApiElementLocToTextLoc(doc, &bad).objId, 0u);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  EXPECT_EQ(F_ApiElementLocToTextLoc(para, &loc).objId, 0u);
  EXPECT_EQ(FA_errno, FE_BadDocId);
}

TEST_F(Text, TextItemsOfRanges) {
  F_TextRangeT whole{range(title).beg, range(para).end};
  EXPECT_EQ(items(whole, FTI_String | FTI_PgfBegin | FTI_PgfEnd | FTI_LineEnd),
            (std::vector<std::string>{"8@0", "1@0:Getting started", "4@15", "16@15", "8@0", "1@0:Plain and ",
                                      "1@10:stressed", "1@18: text.", "4@24", "16@24"}));
  // Part of one paragraph: no paragraph begin or end.
  F_TextLocT at = range(para).beg;
  F_TextRangeT part{{at.objId, 6}, {at.objId, 13}};
  EXPECT_EQ(items(part, FTI_String | FTI_PgfBegin | FTI_PgfEnd),
            (std::vector<std::string>{"1@6:and ", "1@10:str"}));
  // Character offsets in text with a two-byte character.
  F_TextLocT one = range(child(section, 0)).beg;
  EXPECT_EQ(items({{one.objId, 1}, {one.objId, 3}}, FTI_String), (std::vector<std::string>{"1@1:ne"}));
  // A prefix only shows when it is asked for.
  F_TextRangeT noteText = range(note);
  EXPECT_EQ(items(noteText, FTI_String), (std::vector<std::string>{"1@0:Mind the gap."}));
  EXPECT_EQ(items(noteText, FTI_String | FTI_ElemPrefixBegin | FTI_ElemPrefixEnd),
            (std::vector<std::string>{"134217728@0", "1@0:Note:\x08", "268435456@0", "1@0:Mind the gap."}));
}

TEST_F(Text, ParagraphsOutliveEditsElsewhere) {
  F_ObjHandleT paraPgf = range(para).beg.objId, titlePgf = range(title).beg.objId;
  ASSERT_EQ(F_ApiDelete(doc, title), 0);
  EXPECT_EQ(range(para).beg.objId, paraPgf);
  EXPECT_FALSE(F_ApiObjectValid(doc, titlePgf));
}

TEST_F(Text, SelectionIsHeldAsStructureAndText) {
  F_ElementRangeT whole{{chapter, para, 0}, {chapter, section, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole);
  F_TextRangeT text = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  EXPECT_EQ(text.beg.objId, range(para).beg.objId);
  EXPECT_EQ(text.end.objId, range(section).beg.objId);
  // An insertion point in text is an insertion point in structure.
  F_TextRangeT caret{{range(para).beg.objId, 3}, {range(para).beg.objId, 3}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &caret);
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  EXPECT_EQ(sel.beg.parentId, para);
  EXPECT_EQ(sel.beg.childId, child(para, 0));
  EXPECT_EQ(sel.beg.offset, 3);
  // Deleting the selected element leaves an insertion point where it stood.
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &whole);
  F_ApiDelete(doc, para);
  sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  EXPECT_EQ(sel.beg.parentId, chapter);
  EXPECT_EQ(sel.beg.childId, section);
  EXPECT_EQ(sel.end.childId, section);
  EXPECT_EQ(F_ApiGetTextRange(doc, doc, FP_TextSelection).end.objId, range(section).beg.objId);
  // Deleting an element the selection lies in clears it.
  F_ElementRangeT inside{{child(section, 0), 0, 0}, {child(section, 0), 0, 0}};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &inside);
  F_ApiDelete(doc, section);
  EXPECT_EQ(F_ApiGetElementRange(0, doc, FP_ElementSelection).beg.parentId, 0u);
  // Handles that are no elements of the document are refused.
  F_ElementRangeT bad{{doc, 0, 0}, {0, 0, 0}};
  FA_errno = 0;
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &bad);
  EXPECT_EQ(FA_errno, FE_BadObjId);
}

TEST_F(Text, TablesFromTheirElements) {
  F_ObjHandleT body = child(table, 1), row1 = child(body, 0), row2 = child(body, 1);
  F_ObjHandleT tbl = F_ApiGetId(doc, table, FP_Object);
  ASSERT_EQ(FO_KindOf(tbl), FO_Tbl);
  F_ObjHandleT r1 = F_ApiGetId(doc, tbl, FP_FirstRowInTbl);
  EXPECT_EQ(r1, F_ApiGetId(doc, row1, FP_Object));
  EXPECT_EQ(F_ApiGetId(doc, r1, FP_NextRowInTbl), F_ApiGetId(doc, row2, FP_Object));
  EXPECT_EQ(F_ApiGetId(doc, tbl, FP_LastRowInTbl), F_ApiGetId(doc, row2, FP_Object));
  F_ObjHandleT c1 = F_ApiGetId(doc, r1, FP_FirstCellInRow), c2 = F_ApiGetId(doc, c1, FP_NextCellInRow);
  EXPECT_EQ(F_ApiGetInt(doc, c2, FP_CellColNum), 1);
  EXPECT_EQ(F_ApiGetId(doc, c2, FP_Element), child(row1, 1));
  EXPECT_EQ(items(range(child(row1, 1)), FTI_String),
            (std::vector<std::string>{"1@0:b1 first", "1@0:b1 second"}));
  F_ObjHandleT titlePgf = F_ApiGetId(doc, tbl, FP_FirstPgf);
  EXPECT_EQ(items({{titlePgf, 0}, {titlePgf, FV_OBJ_END_OFFSET}}, FTI_String),
            (std::vector<std::string>{"1@0:Sizes"}));
  // A cell selection: the table and its rows and columns, and no text selection.
  EXPECT_EQ(F_ApiGetId(0, doc, FP_SelectedTbl), 0u);
  ASSERT_TRUE(fdk::host::selectCells(doc, tbl, 0, 1, 1, 1));
  EXPECT_EQ(F_ApiGetId(0, doc, FP_SelectedTbl), tbl);
  EXPECT_EQ(F_ApiGetId(doc, tbl, FP_TopRowSelection), r1);
  EXPECT_EQ(F_ApiGetId(doc, tbl, FP_BottomRowSelection), F_ApiGetId(doc, row2, FP_Object));
  EXPECT_EQ(F_ApiGetInt(doc, tbl, FP_LeftColNum), 1);
  EXPECT_FALSE(fdk::host::selectCells(doc, tbl, 0, 2, 0, 0));
  // Deleting a part of the table keeps the table's object; deleting the table does not.
  F_ApiDelete(doc, child(table, 0));
  EXPECT_TRUE(F_ApiObjectValid(doc, tbl));
  EXPECT_EQ(F_ApiGetId(doc, table, FP_Object), tbl);
  F_ApiDelete(doc, table);
  EXPECT_FALSE(F_ApiObjectValid(doc, tbl));
  EXPECT_FALSE(F_ApiObjectValid(doc, r1));
}

TEST_F(Text, FileFormatKeepsTextRangesAndPrefixes) {
  ASSERT_EQ(F_ApiSave(doc, "C:\\again.fm", nullptr, nullptr), doc);
  std::string saved = readFile("C:\\again.fm");
  EXPECT_NE(saved.find("name=\"Emph\" type=\"1\" text-range=\"yes\""), std::string::npos);
  EXPECT_NE(saved.find("prefix=\"Note:"), std::string::npos);
  EXPECT_EQ(saved.find("<paragraph"), std::string::npos);
  // A flow may not hold paragraphs besides its structure.
  writeFile("C:\\both.fm",
            "<fm-document version=\"1\"><flow name=\"A\"><paragraph>x</paragraph>"
            "<element tag=\"Chapter\"/></flow></fm-document>");
  EXPECT_EQ(openFile("C:\\both.fm"), 0u);
  ASSERT_EQ(transcript("open-failed").size(), 1u);
  EXPECT_NE(transcript("open-failed")[0].find("paragraphs besides its elements"), std::string::npos);
}

// The main flow runs from frame to frame, one on each body page: here a frame holds
// three lines of ten characters.
TEST_F(Text, MainFlowRunsOverPages) {
  std::string a(25, 'a'), b(15, 'b'), c(25, 'c');
  writeFile("C:\\pages.fm",
            "<fm-document version=\"1\" lines-per-frame=\"3\" chars-per-line=\"10\">"
            "<pages><page kind=\"master\" name=\"Right\"/><page kind=\"body\" master=\"Right\"/></pages>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"S\"><element tag=\"P\"><text>" +
                a + "</text></element><element tag=\"P\"><text>" + b +
                "</text></element><element tag=\"P\"><text>" + c +
                "</text></element></element></flow></fm-document>");
  F_ObjHandleT pages = openFile("C:\\pages.fm");
  ASSERT_NE(pages, 0u);
  writeFile("C:\\wide.fm", "<fm-document version=\"1\" chars-per-line=\"2000000\"/>");
  EXPECT_EQ(openFile("C:\\wide.fm"), 0u);  // layout sizes are bounded
  EXPECT_NE(transcript("open-failed").back().find("between 1 and 1000000"), std::string::npos);
  F_ObjHandleT flow = F_ApiGetId(0, pages, FP_MainFlowInDoc);
  F_ObjHandleT f1 = F_ApiGetId(pages, flow, FP_FirstTextFrameInFlow),
               f2 = F_ApiGetId(pages, f1, FP_NextTextFrameInFlow),
               f3 = F_ApiGetId(pages, f2, FP_NextTextFrameInFlow);
  ASSERT_NE(f3, 0u);
  EXPECT_EQ(F_ApiGetId(pages, f3, FP_NextTextFrameInFlow), 0u);
  F_ObjHandleT p1 = F_ApiGetId(pages, f1, FP_FirstPgf), p2 = F_ApiGetId(pages, p1, FP_NextPgfInFlow),
               p3 = F_ApiGetId(pages, p2, FP_NextPgfInFlow);
  EXPECT_EQ(F_ApiGetId(pages, p3, FP_NextPgfInFlow), 0u);
  EXPECT_EQ(F_ApiGetId(pages, f2, FP_FirstPgf), p2);
  EXPECT_EQ(F_ApiGetId(pages, f2, FP_LastPgf), p3);  // the third paragraph starts on page 2 ...
  auto frameAt = [&](F_ObjHandleT pgf, IntT offset) {
    F_TextLocT loc{pgf, offset};
    F_PropValT v = F_ApiGetTextPropVal(pages, &loc, FP_InTextFrame);
    return static_cast<F_ObjHandleT>(v.propVal.u.ival);
  };
  EXPECT_EQ(frameAt(p3, 9), f2);
  EXPECT_EQ(frameAt(p3, 10), f3);  // ... and runs on to page 3
  EXPECT_EQ(frameAt(p3, FV_OBJ_END_OFFSET), f3);
  F_ObjHandleT page3 = F_ApiGetId(pages, f3, FP_PageFramePage);
  EXPECT_EQ(F_ApiGetInt(pages, page3, FP_PageNum), 2);
  EXPECT_EQ(takeString(F_ApiGetString(pages, page3, FP_PageNumString)), "3");
  EXPECT_EQ(takeString(F_ApiGetString(pages, page3, FP_MasterPage)),
            "Right");  // new pages take the first one's master
  EXPECT_EQ(F_ApiGetId(0, pages, FP_CurrentPage),
            F_ApiGetId(0, pages, FP_FirstBodyPageInDoc));  // the current page starts at the first
  F_ApiSetId(0, pages, FP_CurrentPage, page3);
  EXPECT_EQ(F_ApiGetId(0, pages, FP_CurrentPage), page3);
  F_TextLocT bad{p3, 0};
  F_ApiGetTextPropVal(pages, &bad, FP_Name);
  EXPECT_EQ(FA_errno, FE_BadPropNum);
  F_ApiClose(pages, FF_CLOSE_MODIFIED);
}

// An edit lays out the paragraphs it changed and moves the text after them:
// each document edited so reads as the same document laid out afresh from its
// file (its paragraphs in order, with their text and the pages they start and
// end on, and the number of pages).
TEST_F(Text, EditedDocumentsLayOutAsFreshOnes) {
  std::string paras;
  for (int i = 0; i < 14; ++i)
    paras += "<element tag=\"P\"><text>" + std::string(4 + (i * 7) % 23, static_cast<char>('a' + i)) +
             (i == 3 ? "</text><element tag=\"Em\"><text>emph</text></element><text>tail" : "") +
             "</text></element>";
  writeFile("C:\\edits.fm",
            "<fm-document version=\"1\" lines-per-frame=\"3\" chars-per-line=\"10\"><element-definitions>"
            "<element-definition name=\"Em\" text-range=\"yes\"/></element-definitions>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"S\">" +
                paras + "</element></flow></fm-document>");
  F_ObjHandleT edited = openFile("C:\\edits.fm");
  ASSERT_NE(edited, 0u);
  // "text@page-page" for each paragraph of the main flow, then the pages.
  auto laidOut = [](F_ObjHandleT d) {
    std::vector<std::string> out;
    F_ObjHandleT flow = F_ApiGetId(0, d, FP_MainFlowInDoc), before = 0;
    for (F_ObjHandleT p = F_ApiGetId(d, F_ApiGetId(d, flow, FP_FirstTextFrameInFlow), FP_FirstPgf); p;
         before = p, p = F_ApiGetId(d, p, FP_NextPgfInFlow)) {
      EXPECT_EQ(F_ApiGetId(d, p, FP_PrevPgfInFlow), before);
      EXPECT_EQ(before ? F_ApiGetId(d, before, FP_NextPgfInDoc) : F_ApiGetId(0, d, FP_FirstPgfInDoc), p);
      out.push_back(joinedText(d, p) + "@" + pageAt(d, p, 0) + "-" + pageAt(d, p, FV_OBJ_END_OFFSET));
    }
    int frames = 0;
    for (F_ObjHandleT f = F_ApiGetId(d, flow, FP_FirstTextFrameInFlow); f;
         f = F_ApiGetId(d, f, FP_NextTextFrameInFlow))
      ++frames;
    out.push_back(std::to_string(frames) + " pages");
    return out;
  };
  // The document as it is reads as its file opened afresh.
  int step = 0;
  auto check = [&](const std::string &what) {
    std::vector<std::string> after = laidOut(edited);
    EXPECT_EQ(after, readFresh(edited, "C:\\edits.fm", "C:\\step" + std::to_string(++step) + ".fm", laidOut))
        << what;
  };
  auto paragraph = [&](int n) {
    F_ObjHandleT p = F_ApiGetId(0, edited, FP_FirstPgfInDoc);
    while (n-- > 0) p = F_ApiGetId(edited, p, FP_NextPgfInDoc);
    return p;
  };
  // Each edit deletes characters [from, to) of a paragraph (from 0) and adds a
  // text there, or pastes the text of an emphasis over them; a second paragraph
  // may take the same text at its beginning before the document is read.
  struct Edit {
    const char *what;
    int paragraph;
    IntT from, to;
    std::string text;
    bool paste = false;
    int also = -1;
  };
  const Edit edits[] = {{"a line more", 1, 2, 2, "123456"},
                        {"a line less", 5, 0, 12, ""},
                        {"as many lines", 0, 0, 0, "x"},
                        {"a paste inside an emphasis", 8, 1, 2, "", true},
                        {"pages more at the end", 13, 1, 1, std::string(70, 'z')},
                        {"pages less at the end", 13, 0, 80, ""},
                        {"two paragraphs at once", 12, 0, 0, "0123456789", false, 2}};
  for (const Edit &edit : edits) {
    const std::string what = edit.what;
    if (edit.paste) {
      F_TextRangeT emphasis{{paragraph(3), 3}, {paragraph(3), 19}};
      F_ApiSetTextRange(0, edited, FP_TextSelection, &emphasis);
      F_ApiCopy(edited, 0);
      F_TextRangeT over{{paragraph(edit.paragraph), edit.from}, {paragraph(edit.paragraph), edit.to}};
      F_ApiSetTextRange(0, edited, FP_TextSelection, &over);
      F_ApiPaste(edited, 0);
    } else {
      F_TextRangeT cut{{paragraph(edit.paragraph), edit.from}, {paragraph(edit.paragraph), edit.to}};
      if (edit.to > edit.from) F_ApiDeleteText(edited, &cut);
      if (!edit.text.empty()) F_ApiAddText(edited, &cut.beg, edit.text.c_str());
    }
    if (edit.also >= 0) {
      F_TextLocT at{paragraph(edit.also), 0};
      F_ApiAddText(edited, &at, edit.text.c_str());
    }
    check(what);
  }
  // Paragraphs made and deleted with their elements, and elements that become
  // containers of paragraphs or paragraphs again.
  F_ObjHandleT root = F_ApiGetId(edited, F_ApiGetId(0, edited, FP_MainFlowInDoc), FP_HighestLevelElement);
  auto child = [&](F_ObjHandleT of, int n) {
    F_ObjHandleT c = F_ApiGetId(edited, of, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(edited, c, FP_NextSiblingElement);
    return c;
  };
  const F_ObjHandleT paraDef = F_ApiGetNamedObject(edited, FO_ElementDef, "P");
  F_ObjHandleT made = 0;
  auto newPara = [&](F_ObjHandleT parent, F_ObjHandleT before) {
    F_ElementLocT at{parent, before, 0};
    return F_ApiNewElement(edited, paraDef, &at);
  };
  auto selectElements = [&](F_ObjHandleT first, F_ObjHandleT end) {
    F_ElementRangeT r{{root, first, 0}, {root, end, 0}};
    F_ApiSetElementRange(0, edited, FP_ElementSelection, &r);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> blocks = {
      {"an empty paragraph in the middle", [&] { made = newPara(root, child(root, 6)); }},
      {"two paragraphs inside it", [&] { newPara(made, 0), newPara(made, 0); }},
      {"both deleted again",
       [&] { F_ApiDelete(edited, child(made, 0)), F_ApiDelete(edited, child(made, 0)); }},
      {"a paragraph deleted", [&] { F_ApiDelete(edited, child(root, 1)); }},
      {"two paragraphs copied and pasted",
       [&] {
         selectElements(child(root, 2), child(root, 4));
         F_ApiCopy(edited, 0);
         F_ElementRangeT at{{root, child(root, 10), 0}, {root, child(root, 10), 0}};
         F_ApiSetElementRange(0, edited, FP_ElementSelection, &at);
         F_ApiPaste(edited, 0);
       }},
      {"the first three cut", [&] { selectElements(child(root, 0), child(root, 3)), F_ApiCut(edited, 0); }},
      {"the last one deleted", [&] { F_ApiDelete(edited, F_ApiGetId(edited, root, FP_LastChildElement)); }}};
  for (const auto &[what, edit] : blocks) {
    edit();
    check(what);
  }
  F_ApiClose(edited, FF_CLOSE_MODIFIED);
}

// Pages are placed when a call reads them: a paragraph before every change still
// waiting reads where it is, a flow other than the main one reads its own
// paragraphs, and whatever lies after a change moves first. Read so, paragraph
// by paragraph from the first, each edited document shows the pages of its
// file opened afresh.
TEST_F(Text, ReadsBeforeAChangeSeeTheSamePages) {
  std::string paras;
  for (int i = 0; i < 14; ++i)
    paras += "<element tag=\"P\"><text>" + std::string(4 + (i * 7) % 23, static_cast<char>('a' + i)) +
             "</text></element>";
  writeFile("C:\\later.fm",
            "<fm-document version=\"1\" lines-per-frame=\"3\" chars-per-line=\"10\"><pages><page "
            "kind=\"reference\" name=\"Reference\"/><page kind=\"body\"/></pages>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"S\">" +
                paras +
                "</element></flow><flow name=\"Notes\" page=\"Reference\"><element tag=\"S\"><element "
                "tag=\"P\"><text>note</text></element></element></flow></fm-document>");
  F_ObjHandleT edited = openFile("C:\\later.fm");
  ASSERT_NE(edited, 0u);
  auto flowNamed = [](F_ObjHandleT d, const std::string &name) {
    for (F_ObjHandleT f = F_ApiGetId(0, d, FP_FirstFlowInDoc); f; f = F_ApiGetId(d, f, FP_NextFlowInDoc))
      if (takeString(F_ApiGetString(d, f, FP_Name)) == name) return f;
    return F_ObjHandleT{0};
  };
  // The other flow's paragraphs, then the frame of each main-flow paragraph in
  // turn, and only then the pages those frames lie on.
  auto read = [&](F_ObjHandleT d) {
    std::vector<std::string> out;
    F_ObjHandleT notes = flowNamed(d, "Notes");
    std::vector<F_ObjHandleT> notesInFrame;
    for (F_ObjHandleT p = F_ApiGetId(d, F_ApiGetId(d, notes, FP_FirstTextFrameInFlow), FP_FirstPgf); p;
         p = F_ApiGetId(d, p, FP_NextPgfInFlow))
      notesInFrame.push_back(p);
    std::vector<F_ObjHandleT> frames;
    for (F_ObjHandleT p = F_ApiGetId(0, d, FP_FirstPgfInDoc); p && frames.size() < 40;
         p = F_ApiGetId(d, p, FP_NextPgfInFlow))
      frames.push_back(F_ApiGetId(d, p, FP_InTextFrame));
    for (F_ObjHandleT p : notesInFrame) {
      F_TextItemsT items = F_ApiGetText(d, p, FTI_String);
      out.emplace_back(items.len ? items.val[0].u.sdata : "");
      F_ApiDeallocateTextItems(&items);
    }
    for (F_ObjHandleT f : frames)
      out.push_back(std::to_string(F_ApiGetInt(d, F_ApiGetId(d, f, FP_PageFramePage), FP_PageNum)));
    return out;
  };
  F_ObjHandleT root = F_ApiGetId(edited, flowNamed(edited, "A"), FP_HighestLevelElement);
  F_ObjHandleT notesRoot = F_ApiGetId(edited, flowNamed(edited, "Notes"), FP_HighestLevelElement);
  const F_ObjHandleT paraDef = F_ApiGetNamedObject(edited, FO_ElementDef, "P");
  auto child = [&](F_ObjHandleT of, int n) {
    F_ObjHandleT c = F_ApiGetId(edited, of, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(edited, c, FP_NextSiblingElement);
    return c;
  };
  auto newPara = [&](F_ObjHandleT parent, F_ObjHandleT before, const char *text) {
    F_ElementLocT at{parent, before, 0};
    F_ObjHandleT made = F_ApiNewElement(edited, paraDef, &at);
    F_ElementLocT inside{made, 0, 0};
    F_TextLocT loc = F_ApiElementLocToTextLoc(edited, &inside);
    if (*text) F_ApiAddText(edited, &loc, text);
    return made;
  };
  auto addText = [&](int n, const char *text) {
    F_ElementLocT inside{child(root, n), 0, 0};
    F_TextLocT loc = F_ApiElementLocToTextLoc(edited, &inside);
    F_ApiAddText(edited, &loc, text);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> edits = {
      {"a paragraph made late, then one early",
       [&] { newPara(root, child(root, 11), "late paragraph"), newPara(root, child(root, 3), "early one"); }},
      {"a line more late, a paragraph deleted early",
       [&] { addText(10, "0123456789"), F_ApiDelete(edited, child(root, 4)); }},
      {"a paragraph made inside a new one", [&] { newPara(newPara(root, child(root, 7), ""), 0, "inner"); }},
      {"a paragraph of the other flow and a line less in the main one",
       [&] {
         newPara(notesRoot, child(notesRoot, 0), "another note");
         F_TextRangeT cut = F_ApiGetTextRange(edited, child(root, 9), FP_TextRange);
         F_ApiDeleteText(edited, &cut);
       }},
      {"a line more at the start", [&] { addText(0, "0123456789"); }},
      {"nothing but the other flow", [&] { F_ApiDelete(edited, child(notesRoot, 0)); }}};
  int step = 0;
  for (const auto &[what, edit] : edits) {
    edit();
    std::vector<std::string> seen = read(edited);
    EXPECT_EQ(seen, readFresh(edited, "C:\\later.fm", "C:\\later" + std::to_string(++step) + ".fm", read))
        << what;
  }
  F_ApiClose(edited, FF_CLOSE_MODIFIED);
}

// Edits in a document with tables: the chain of paragraphs (cells' where their
// tables stand), where each table is anchored, and the pages each paragraph
// starts on read as the file opened afresh, whether the edit was laid out
// alone or needed the whole text laid out.
TEST_F(Text, EditedDocumentsWithTablesLayOutAsFreshOnes) {
  auto tableOf = [](const std::string &a, const std::string &b, const std::string &caption = "") {
    return "<element tag=\"Table\">" +
           (caption.empty() ? "" : "<element tag=\"TableTitle\"><text>" + caption + "</text></element>") +
           "<element tag=\"TableBody\"><element tag=\"Row\"><element tag=\"Cell\"><text>" + a +
           "</text></element><element tag=\"Cell\"><text>" + b +
           "</text></element></element></element></element>";
  };
  auto paraOf = [](const std::string &text) {
    return "<element tag=\"P\"><text>" + text + "</text></element>";
  };
  writeFile(
      "C:\\tables.fm",
      "<fm-document version=\"1\" lines-per-frame=\"3\" chars-per-line=\"10\"><element-definitions>"
      "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"TableBody\" type=\"11\"/>"
      "<element-definition name=\"Row\" type=\"13\"/><element-definition name=\"Cell\" type=\"14\"/>"
      "<element-definition name=\"TableTitle\" type=\"9\"/>"
      "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"S\">" +
          paraOf("title") + tableOf("a1", "b1") + paraOf("first after") + paraOf("second paragraph") +
          paraOf("third") + "<element tag=\"S\">" + paraOf("inner title") +
          tableOf("a2", "b2", "table title") + paraOf("inner paragraph") + "</element>" + paraOf("last one") +
          "</element></flow></fm-document>");
  F_ObjHandleT edited = openFile("C:\\tables.fm");
  ASSERT_NE(edited, 0u);
  // The paragraphs where the elements' text begins, in document order.
  std::function<void(F_ObjHandleT, F_ObjHandleT, std::vector<F_ObjHandleT> &)> inStructure =
      [&](F_ObjHandleT d, F_ObjHandleT e, std::vector<F_ObjHandleT> &out) {
        F_ObjHandleT p = F_ApiGetTextRange(d, e, FP_TextRange).beg.objId;
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        for (F_ObjHandleT c = F_ApiGetId(d, e, FP_FirstChildElement); c;
             c = F_ApiGetId(d, c, FP_NextSiblingElement))
          inStructure(d, c, out);
      };
  auto read = [&](F_ObjHandleT d) {
    std::vector<std::string> out;
    std::vector<F_ObjHandleT> chain, expected;
    inStructure(d, F_ApiGetId(d, F_ApiGetId(0, d, FP_MainFlowInDoc), FP_HighestLevelElement), expected);
    for (F_ObjHandleT p = F_ApiGetId(0, d, FP_FirstPgfInDoc); p && chain.size() < 50;
         p = F_ApiGetId(d, p, FP_NextPgfInDoc))
      chain.push_back(p);
    out.emplace_back(chain == expected ? "the chain in document order" : "the chain out of order");
    for (F_ObjHandleT p : chain) {
      F_TextLocT at{p, 0};
      F_PropValT frame = F_ApiGetTextPropVal(d, &at, FP_InTextFrame);
      out.push_back(
          joinedText(d, p) + (FO_KindOf(F_ApiGetId(d, p, FP_InTextObj)) == FO_Cell ? " in a cell" : "") +
          " @" +
          std::to_string(F_ApiGetInt(d, F_ApiGetId(d, frame.propVal.u.ival, FP_PageFramePage), FP_PageNum)));
    }
    for (F_ObjHandleT t = F_ApiGetId(0, d, FP_FirstTblInDoc); t; t = F_ApiGetId(d, t, FP_NextTblInDoc)) {
      F_TextLocT anchor = F_ApiGetTextLoc(d, t, FP_AnchorLocation);
      out.push_back("table after " + joinedText(d, anchor.objId) + ":" + std::to_string(anchor.offset));
    }
    return out;
  };
  F_ObjHandleT root = F_ApiGetId(edited, F_ApiGetId(0, edited, FP_MainFlowInDoc), FP_HighestLevelElement);
  auto child = [&](F_ObjHandleT of, int n) {
    F_ObjHandleT c = F_ApiGetId(edited, of, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(edited, c, FP_NextSiblingElement);
    return c;
  };
  auto newPara = [&](F_ObjHandleT parent, F_ObjHandleT before) {
    F_ElementLocT at{parent, before, 0};
    F_ObjHandleT made = F_ApiNewElement(edited, F_ApiGetNamedObject(edited, FO_ElementDef, "P"), &at);
    F_ElementLocT inside{made, 0, 0};
    F_TextLocT loc = F_ApiElementLocToTextLoc(edited, &inside);
    F_ApiAddText(edited, &loc, "a new paragraph");
  };
  auto addText = [&](F_ObjHandleT element) {
    F_TextLocT end = F_ApiGetTextRange(edited, element, FP_TextRange).end;
    F_ApiAddText(edited, &end, " and more text");
  };
  // The chapter: title, table, three paragraphs, a section (title, a table
  // with a title, paragraph), the last paragraph.
  const std::vector<std::pair<std::string, std::function<void()>>> edits = {
      {"text added to the paragraph a table follows", [&] { addText(child(root, 0)); }},
      {"text added in a cell", [&] { addText(child(child(child(child(root, 1), 0), 0), 1)); }},
      {"a paragraph made between paragraphs after a table", [&] { newPara(root, child(root, 3)); }},
      {"a paragraph deleted right after a table", [&] { F_ApiDelete(edited, child(root, 2)); }},
      {"a paragraph made right before a table", [&] { newPara(root, child(root, 1)); }},
      {"a paragraph made in a table's body", [&] { newPara(child(child(root, 2), 0), 0); }},
      {"a paragraph made in a table's body after its title",
       [&] { newPara(child(child(child(root, 6), 1), 1), 0); }},
      {"the paragraph a table follows deleted", [&] { F_ApiDelete(edited, child(root, 0)); }},
      {"a section with a table deleted", [&] { F_ApiDelete(edited, child(root, 5)); }}};
  int step = 0;
  for (const auto &[what, edit] : edits) {
    edit();
    std::vector<std::string> seen = read(edited);
    EXPECT_EQ(seen.front(), "the chain in document order") << what;
    EXPECT_EQ(seen, readFresh(edited, "C:\\tables.fm", "C:\\tables" + std::to_string(++step) + ".fm", read))
        << what;
  }
  F_ApiClose(edited, FF_CLOSE_MODIFIED);
}

// The user's selections and typing lay out the text they read, and make the
// pages the text takes, but place paragraphs on them only when a read needs
// it. Played with every paragraph's page read after each action, or with no
// read until the save, the same actions leave the same pages and the same file:
// its unique numbers follow the order objects were made in, pages too, as the
// text grows over pages, shrinks by some and grows again.
TEST_F(Text, UserActionsPlacePagesOnlyWhenRead) {
  const std::string file =
      "<fm-document version=\"1\" lines-per-frame=\"3\" chars-per-line=\"10\"><element-definitions>"
      "<element-definition name=\"P\"/></element-definitions><flow name=\"A\" main=\"yes\"><element "
      "tag=\"S\"><element tag=\"P\"><text>first</text></element><element tag=\"P\"><text>last</text>"
      "</element></element></flow></fm-document>";
  // The page each paragraph starts and ends on, then the number of pages the
  // text takes.
  auto pages = [](F_ObjHandleT d) {
    std::vector<std::string> out;
    for (F_ObjHandleT p = F_ApiGetId(0, d, FP_FirstPgfInDoc); p; p = F_ApiGetId(d, p, FP_NextPgfInFlow))
      out.push_back(pageAt(d, p, 0) + "-" + pageAt(d, p, FV_OBJ_END_OFFSET));
    int n = 0;
    for (F_ObjHandleT f = F_ApiGetId(d, F_ApiGetId(0, d, FP_MainFlowInDoc), FP_FirstTextFrameInFlow); f;
         f = F_ApiGetId(d, f, FP_NextTextFrameInFlow))
      ++n;
    out.push_back(std::to_string(n) + " pages");
    return out;
  };
  auto play = [&](const std::string &path, bool readEachTime) {
    writeFile(path, file);
    F_ObjHandleT d = openFile(path.c_str());
    EXPECT_NE(d, 0u);
    std::string fault;
    auto at = [&](const std::string &elementPath) { return fdk::host::elementAt(d, elementPath, fault); };
    auto act = [&](const std::string &outcome) {
      EXPECT_EQ(outcome, "");
      if (readEachTime) pages(d);
    };
    auto grow = [&](int paragraphs) {
      for (int i = 0; i < paragraphs; ++i) {
        act(fdk::host::userSelectElement(at("/S/P"), fdk::host::SelectPlace::After));
        act(fdk::host::userInsert("P"));
        act(fdk::host::userType("twenty-four characters"));
        act(fdk::host::userType(" é"));
      }
    };
    grow(12);
    for (int i = 2; i < 8; ++i) {  // 25 characters to 6: two lines less each
      act(fdk::host::userSelectText(at("/S/P[" + std::to_string(i) + "]"), 0, 20));
      act(fdk::host::userType("x"));
    }
    grow(5);
    std::vector<std::string> seen = pages(d);
    EXPECT_NE(F_ApiSave(d, nullptr, nullptr, nullptr), 0u);
    F_ApiClose(d, FF_CLOSE_MODIFIED);
    return std::pair(readFile(path), seen);
  };
  auto [readFile, readPages] = play("C:\\read.fm", true);
  auto [unread, unreadPages] = play("C:\\unread.fm", false);
  EXPECT_EQ(readPages, unreadPages);
  EXPECT_EQ(readPages.back(), "14 pages");
  EXPECT_TRUE(readFile == unread) << readFile << "\n" << unread;
}

// Edits count the characters of element text as a count afresh would, whatever
// its bytes: characters of several bytes, broken sequences (each byte one
// character) and halves of a sequence that an edit joins or completes. Each
// row types `text` into an empty paragraph, deletes characters [from, to) and
// types `typed` at character `at`.
TEST_F(Text, EditsCountTheCharactersOfAnyBytes) {
  struct Case {
    const char *what;
    std::string text;
    IntT from, to, at;
    std::string typed, after;
    IntT length;
  };
  const Case cases[] = {
      {"characters of several bytes", "aébc", 0, 0, 2, "ü€", "aéü€bc", 6},
      {"a broken sequence completed by typing", "a\xC3", 0, 0, 2, "\xA9z", "aéz", 3},
      {"a sequence joined by deleting what stood between", "a\xC3X\xA9z", 2, 3, 3, "!", "aéz!", 4},
      {"stray bytes count one each",
       "\xA9\xA9"
       "ab",
       0, 0, 1, "x",
       "\xA9x\xA9"
       "ab",
       5},
      {"a lead byte typed alone", "abc", 0, 0, 1, "\xE2",
       "a\xE2"
       "bc",
       4},
      {"a lead byte typed before its continuations", "a\x82\xAC", 0, 0, 1, "\xE2", "a€", 2},
      {"deleting a whole character", "aéüb", 1, 2, 3, "", "aüb", 3}};
  std::string paragraphs;
  for (size_t i = 0; i < std::size(cases) + 1; ++i) paragraphs += "<element tag=\"P\"/>";
  writeFile("C:\\bytes.fm", "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><element tag=\"S\">" +
                                paragraphs + "</element></flow></fm-document>");
  F_ObjHandleT d = openFile("C:\\bytes.fm");
  ASSERT_NE(d, 0u);
  F_ObjHandleT root = F_ApiGetId(d, F_ApiGetId(0, d, FP_MainFlowInDoc), FP_HighestLevelElement);
  F_ObjHandleT element = F_ApiGetId(d, root, FP_FirstChildElement);
  auto textOf = [&](F_ObjHandleT e) {
    F_TextRangeT r = F_ApiGetTextRange(d, e, FP_TextRange);
    F_TextItemsT items = F_ApiGetTextForRange(d, &r, FTI_String);
    std::string out;
    for (UIntT i = 0; i < items.len; ++i) out += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    return std::pair(out, r.end.offset - r.beg.offset);
  };
  auto type = [&](F_ObjHandleT e, IntT offset, const std::string &text) {
    F_TextLocT loc{F_ApiGetTextRange(d, e, FP_TextRange).beg.objId, offset};
    return F_ApiAddText(d, &loc, text.c_str()).offset;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    type(element, 0, c.text);
    F_TextRangeT cut = F_ApiGetTextRange(d, element, FP_TextRange);
    cut.beg.offset = c.from;
    cut.end.offset = c.to;
    if (c.to > c.from) {
      EXPECT_EQ(F_ApiDeleteText(d, &cut), FE_Success);
    }
    if (!c.typed.empty()) type(element, c.at, c.typed);
    EXPECT_EQ(textOf(element), std::pair(c.after, c.length));
    element = F_ApiGetId(d, element, FP_NextSiblingElement);
  }
  // Typing on from the insertion point, then back at an earlier character.
  IntT point = 0;
  for (int i = 0; i < 30; ++i) point = type(element, point, i % 3 ? "é" : "a");
  EXPECT_EQ(point, 30);
  type(element, 4, "<");
  type(element, 2, "[");
  type(element, 31, ">");
  type(element, 0, "^");
  auto typed = [](int from, int to) {  // the characters typed first, from `from` up to `to`
    std::string out;
    for (int i = from; i < to; ++i) out += i % 3 ? "é" : "a";
    return out;
  };
  const std::string expected =
      "^" + typed(0, 2) + "[" + typed(2, 4) + "<" + typed(4, 29) + ">" + typed(29, 30);
  EXPECT_EQ(textOf(element), std::pair(expected, IntT{34}));
  F_ApiClose(d, FF_CLOSE_MODIFIED);
}

// A small file must not make the host lay out millions of pages: the main
// flow's text runs onto at most 10000; text beyond, in a file or grown while
// the document is open, stays on the last page.
TEST_F(Text, TheMainFlowRunsOntoAtMostTenThousandPages) {
  auto file = [](const std::string &content) {
    return "<fm-document version=\"1\" lines-per-frame=\"1\" chars-per-line=\"1\"><element-definitions>"
           "<element-definition name=\"Run\" text-range=\"yes\"/><element-definition name=\"Box\"/>"
           "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"S\">" +
           content + "</element></flow></fm-document>";
  };
  // A file that needs more opens as such a document is (a saved one reopens
  // so), with its text whole and the rest on the last page.
  const std::string tallText = std::string(10001, 'x');
  writeFile("C:\\tall.fm", file("<text>" + tallText + "</text>"));
  F_ObjHandleT tall = openFile("C:\\tall.fm");
  ASSERT_NE(tall, 0u);
  EXPECT_EQ(transcript("layout-limited"),
            (std::vector<std::string>{
                "C:\\tall.fm: the text needs 10001 pages; after 10000 the rest stays on the last one"}));
  F_ObjHandleT tallFlow = F_ApiGetId(0, tall, FP_MainFlowInDoc);
  int tallFrames = 0;
  for (F_ObjHandleT f = F_ApiGetId(tall, tallFlow, FP_FirstTextFrameInFlow); f;
       f = F_ApiGetId(tall, f, FP_NextTextFrameInFlow))
    ++tallFrames;
  EXPECT_EQ(tallFrames, 10000);
  F_TextRangeT whole =
      F_ApiGetTextRange(tall, F_ApiGetId(tall, tallFlow, FP_HighestLevelElement), FP_TextRange);
  F_TextItemsT items = F_ApiGetTextForRange(tall, &whole, FTI_String);
  std::string got;
  for (UIntT i = 0; i < items.len; ++i) got += items.val[i].u.sdata;
  F_ApiDeallocateTextItems(&items);
  EXPECT_TRUE(got == tallText) << got.size();
  F_ApiClose(tall, FF_CLOSE_MODIFIED);
  fdk::host::transcript().clear();

  // 10001 empty elements inside a text range make one empty paragraph, one page;
  // as a container the range makes each of them a paragraph of its own.
  std::string empties;
  for (int i = 0; i < 10001; ++i) empties += "<element tag=\"B\"/>";
  writeFile("C:\\grows.fm", file("<element tag=\"Run\">" + empties + "</element>"));
  F_ObjHandleT grows = openFile("C:\\grows.fm");
  ASSERT_NE(grows, 0u);
  F_ObjHandleT flow = F_ApiGetId(0, grows, FP_MainFlowInDoc);
  auto frames = [&] {
    std::vector<F_ObjHandleT> out;
    for (F_ObjHandleT f = F_ApiGetId(grows, flow, FP_FirstTextFrameInFlow); f;
         f = F_ApiGetId(grows, f, FP_NextTextFrameInFlow))
      out.push_back(f);
    return out;
  };
  EXPECT_EQ(frames().size(), 1u);
  F_ObjHandleT run = F_ApiGetId(grows, F_ApiGetId(grows, flow, FP_HighestLevelElement), FP_FirstChildElement);
  F_ApiSetId(grows, run, FP_ElementDef, F_ApiGetNamedObject(grows, FO_ElementDef, "Box"));
  std::vector<F_ObjHandleT> now = frames();
  ASSERT_EQ(now.size(), 10000u);
  F_ObjHandleT lastB = F_ApiGetId(grows, run, FP_LastChildElement);
  EXPECT_EQ(F_ApiGetId(grows, F_ApiGetTextRange(grows, lastB, FP_TextRange).beg.objId, FP_InTextObj),
            now.back());
  EXPECT_EQ(transcript("layout-limited"),
            (std::vector<std::string>{
                "C:\\grows.fm: the text needs 10001 pages; after 10000 the rest stays on the last one"}));
  // Saved so, it opens again, in the same state.
  ASSERT_NE(F_ApiSave(grows, nullptr, nullptr, nullptr), 0u);
  F_ApiClose(grows, FF_CLOSE_MODIFIED);
  fdk::host::transcript().clear();
  grows = openFile("C:\\grows.fm");
  ASSERT_NE(grows, 0u);
  flow = F_ApiGetId(0, grows, FP_MainFlowInDoc);
  EXPECT_EQ(frames().size(), 10000u);
  EXPECT_EQ(transcript("layout-limited").size(), 1u);
  F_ApiClose(grows, FF_CLOSE_MODIFIED);
}

// Graphic elements anchor frames in the text; the graphics in a frame, the
// selection and the pages they lie on.
TEST_F(Text, AnchoredFramesAndGraphics) {
  writeFile("C:\\figures.fm",
            "<fm-document version=\"1\" lines-per-frame=\"2\" chars-per-line=\"10\"><element-definitions>"
            "<element-definition name=\"Figure\" type=\"6\"/></element-definitions>"
            "<graphics><inset path=\"C:\\loose.png\"/></graphics>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"S\"><element tag=\"P\"><text>" +
                std::string(25, 'x') +
                "</text></element><element tag=\"P\"><text>See </text><element tag=\"Figure\">"
                "<graphic kind=\"inset\" path=\"C:\\Art\\a.tif\"/><graphic kind=\"rectangle\"/></element>"
                "<text> here</text></element></element></flow></fm-document>");
  F_ObjHandleT figs = openFile("C:\\figures.fm");
  ASSERT_NE(figs, 0u);
  F_ObjHandleT root = F_ApiGetId(figs, F_ApiGetId(0, figs, FP_MainFlowInDoc), FP_HighestLevelElement);
  F_ObjHandleT p2 = F_ApiGetId(figs, F_ApiGetId(figs, root, FP_FirstChildElement), FP_NextSiblingElement);
  F_ObjHandleT figure = F_ApiGetId(figs, F_ApiGetId(figs, p2, FP_FirstChildElement), FP_NextSiblingElement);
  F_ObjHandleT frame = F_ApiGetId(figs, figure, FP_Object);
  ASSERT_EQ(FO_KindOf(frame), FO_AFrame);
  F_ObjHandleT inset = F_ApiGetId(figs, frame, FP_FirstGraphicInFrame),
               rect = F_ApiGetId(figs, inset, FP_NextGraphicInFrame);
  EXPECT_EQ(FO_KindOf(inset), FO_Inset);
  EXPECT_EQ(FO_KindOf(rect), FO_Rectangle);
  EXPECT_EQ(F_ApiGetId(figs, rect, FP_NextGraphicInFrame), 0u);
  EXPECT_EQ(F_ApiGetId(figs, inset, FP_FrameParent), frame);
  // Only the frame names the element; what it holds reaches it through the frame.
  EXPECT_EQ(F_ApiGetId(figs, frame, FP_Element), figure);
  EXPECT_EQ(F_ApiGetId(figs, rect, FP_Element), 0u);
  // The anchor is where the element stands; the paragraph is on the second page.
  F_TextLocT anchor = F_ApiGetTextLoc(figs, frame, FP_AnchorLocation);
  EXPECT_EQ(anchor.offset, 4);
  EXPECT_EQ(F_ApiGetTextRange(figs, figure, FP_TextRange).beg.offset, 4);
  F_ObjHandleT page2 = F_ApiGetId(figs, F_ApiGetId(figs, frame, FP_InTextFrame), FP_PageFramePage);
  EXPECT_EQ(F_ApiGetInt(figs, F_ApiGetId(figs, frame, FP_PageFramePage), FP_PageNum), 1);
  EXPECT_EQ(F_ApiGetId(figs, frame, FP_PageFramePage), page2);
  // Every graphic in document order; the selection.
  F_ObjHandleT loose = F_ApiGetId(0, figs, FP_FirstGraphicInDoc);
  EXPECT_EQ(takeString(F_ApiGetString(figs, loose, FP_InsetFile)), "C:\\loose.png");
  EXPECT_EQ(F_ApiGetId(figs, loose, FP_NextGraphicInDoc), frame);
  EXPECT_EQ(F_ApiGetId(0, figs, FP_FirstSelectedGraphicInDoc), 0u);
  F_ApiSetInt(figs, rect, FP_GraphicIsSelected, 1);
  F_ApiSetInt(figs, loose, FP_GraphicIsSelected, 1);
  EXPECT_EQ(F_ApiGetId(0, figs, FP_FirstSelectedGraphicInDoc), loose);
  EXPECT_EQ(F_ApiGetId(figs, loose, FP_NextSelectedGraphicInDoc), rect);
  // The graphics go with their element into the file.
  ASSERT_EQ(F_ApiSave(figs, "C:\\figures2.fm", nullptr, nullptr), figs);
  std::string saved = readFile("C:\\figures2.fm");
  EXPECT_NE(saved.find("<graphic kind=\"inset\" path=\"C:\\Art\\a.tif\" />"), std::string::npos);
  EXPECT_NE(saved.find("<graphics>\n    <inset path=\"C:\\loose.png\" />\n  </graphics>"), std::string::npos);
  // Deleting the element deletes its frame and graphics.
  F_ApiDelete(figs, figure);
  EXPECT_FALSE(F_ApiObjectValid(figs, inset));
  EXPECT_EQ(F_ApiGetId(figs, loose, FP_NextGraphicInDoc), 0u);
  F_ApiClose(figs, FF_CLOSE_MODIFIED);
}

// The word-count fixture: footnotes, variables, forced line ends, text lines
// and pages of every kind.
class PagesAndNotes : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, root = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\wc.fm", fixtureFile("wordcount.fm"));
    doc = openFile("C:\\wc.fm");
    root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  F_ObjHandleT childOfRoot(int n) {
    F_ObjHandleT c = F_ApiGetId(doc, root, FP_FirstChildElement);
    while (c && n-- > 0) c = F_ApiGetId(doc, c, FP_NextSiblingElement);
    return c;
  }
  // The items of an object as "type@offset[:text]" lines, a line end with its kind.
  std::vector<std::string> items(F_ObjHandleT d, F_ObjHandleT object, IntT mask) {
    F_TextItemsT list = F_ApiGetText(d, object, mask);
    std::vector<std::string> out;
    for (UIntT i = 0; i < list.len; ++i) {
      std::string s = std::to_string(list.val[i].dataType) + "@" + std::to_string(list.val[i].offset);
      if (list.val[i].dataType == FTI_String) s += std::string(":") + list.val[i].u.sdata;
      if (list.val[i].dataType == FTI_LineEnd) s += "/" + std::to_string(list.val[i].u.idata);
      out.push_back(s);
    }
    F_ApiDeallocateTextItems(&list);
    return out;
  }
  std::string pgfText(F_ObjHandleT pgf) {
    auto strings = items(doc, pgf, FTI_String);
    return strings.size() == 1 ? strings.front().substr(strings.front().find(':') + 1) : "";
  }
};

TEST_F(PagesAndNotes, AFootnoteHoldsItsParagraphsWhereItStands) {
  F_ObjHandleT para = childOfRoot(5), element = F_ApiGetId(doc, para, FP_FirstChildElement);
  element = F_ApiGetId(doc, element, FP_NextSiblingElement);
  F_ObjHandleT note = F_ApiGetId(doc, element, FP_Object);
  ASSERT_EQ(FO_KindOf(note), FO_Footnote);
  EXPECT_EQ(F_ApiGetId(doc, note, FP_Element), element);
  // The anchor takes no character; the text around it reads on.
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, para, FP_TextRange).beg.objId;
  EXPECT_EQ(items(doc, pgf, FTI_String | FTI_FnAnchor | FTI_PgfEnd),
            (std::vector<std::string>{"1@0:See the note", "4096@12", "1@12: here.", "16@18"}));
  F_TextItemsT anchor = F_ApiGetText(doc, pgf, FTI_FnAnchor);
  ASSERT_EQ(anchor.len, 1u);
  EXPECT_EQ(anchor.val[0].u.idata, note);
  F_ApiDeallocateTextItems(&anchor);
  // Its two paragraphs, first to last, in the text frame of its anchor.
  F_ObjHandleT first = F_ApiGetId(doc, note, FP_FirstPgf), last = F_ApiGetId(doc, note, FP_LastPgf);
  EXPECT_EQ(pgfText(first), "Écrit à Zürich,");
  EXPECT_EQ(pgfText(last), "le 3 mai.");
  EXPECT_EQ(F_ApiGetId(doc, first, FP_NextPgfInFlow), last);
  EXPECT_EQ(F_ApiGetId(doc, last, FP_NextPgfInFlow), 0u);
  EXPECT_EQ(F_ApiGetId(doc, first, FP_InTextObj), note);
  EXPECT_EQ(F_ApiGetId(doc, note, FP_InTextFrame), F_ApiGetId(doc, pgf, FP_InTextFrame));
  EXPECT_EQ(F_ApiGetId(doc, first, FP_InTextFrame), F_ApiGetId(doc, pgf, FP_InTextFrame));
}

TEST_F(PagesAndNotes, VariablesShowTheirTextAndForcedLineEndsEndLines) {
  F_ObjHandleT made = F_ApiGetTextRange(doc, childOfRoot(4), FP_TextRange).beg.objId;
  EXPECT_EQ(items(doc, made, FTI_String),
            (std::vector<std::string>{"1@0:Made by ", "1@8:HB Bramble Kit", "1@8: today."}));
  F_ObjHandleT lines = F_ApiGetTextRange(doc, childOfRoot(6), FP_TextRange).beg.objId;
  EXPECT_EQ(items(doc, lines, FTI_String | FTI_LineEnd | FTI_PgfEnd),
            (std::vector<std::string>{"1@0:Erste Zeile", "4@11/1", "1@12:zweite Zeile", "4@24/0", "16@24"}));
  EXPECT_EQ(items(doc, lines, FTI_String),
            (std::vector<std::string>{"1@0:Erste Zeile", "1@12:zweite Zeile"}));
}

TEST_F(PagesAndNotes, TextLinesAndFlowsLieOnPagesOfEveryKindAndAreSaved) {
  // Saved and read back, everything stands where it stood.
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  ASSERT_NE(F_ApiSave(doc, "C:\\copy.fm", &params, nullptr), 0u);
  F_ApiDeallocatePropVals(&params);
  F_ObjHandleT copy = openFile("C:\\copy.fm");
  ASSERT_NE(copy, 0u);
  for (F_ObjHandleT d : {doc, copy}) {
    SCOPED_TRACE(d == doc ? "read" : "saved and read again");
    std::vector<std::string> lines;
    for (F_ObjHandleT g = F_ApiGetId(0, d, FP_FirstGraphicInDoc); g;
         g = F_ApiGetId(d, g, FP_NextGraphicInDoc)) {
      ASSERT_EQ(FO_KindOf(g), FO_TextLine);
      F_ObjHandleT page = F_ApiGetId(d, g, FP_PageFramePage);
      lines.push_back(std::to_string(FO_KindOf(page)) + " " + items(d, g, FTI_String | FTI_LineEnd).front() +
                      " " + items(d, g, FTI_LineEnd).front());
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"5 1@0:Entwurf vom Montag 4@18/0", "6 1@0:Seite eins von zwei 4@19/0",
                                        "7 1@0:Linie 4@5/0", "8 1@0:Versteckte Linie 4@16/0"}));
    std::vector<IntT> flowPages;
    for (F_ObjHandleT f = F_ApiGetId(0, d, FP_FirstFlowInDoc); f; f = F_ApiGetId(d, f, FP_NextFlowInDoc))
      flowPages.push_back(
          FO_KindOf(F_ApiGetId(d, F_ApiGetId(d, f, FP_FirstTextFrameInFlow), FP_PageFramePage)));
    EXPECT_EQ(flowPages,
              (std::vector<IntT>{FO_BodyPage, FO_BodyPage, FO_MasterPage, FO_RefPage, FO_HiddenPage}));
  }
  std::string file = readFile("C:\\copy.fm");
  for (const char *part : {"<page kind=\"hidden\" name=\"HiddenPage\"", "page=\"HiddenPage\"", "Footnote",
                           "Erste Zeile\xE2\x80\xA8zweite", "<variable"})
    EXPECT_NE(file.find(part), std::string::npos) << part;
  F_ApiClose(copy, FF_CLOSE_MODIFIED);
}

}  // namespace
