// Find and paste: the host's find, the library's pass that pastes the clipboard
// over every occurrence in the main flow, and the find/paste scripts of command
// 47 run from a scripts document on a small chapter.
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_findpaste.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_findpaste.h"
#include "hb_globals.h"
#include "hb_strings.h"
#include "library_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// A chapter with "cat" in its title, twice in a paragraph, across an emphasis
// and in a table cell of the main flow, and once in an unstructured flow.
const char kChapter[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="Chapter" type="1" />
    <element-definition name="Title" type="1" />
    <element-definition name="Para" type="1" />
    <element-definition name="Emph" type="1" text-range="yes" />
    <element-definition name="Table" type="8" />
    <element-definition name="TableBody" type="11" />
    <element-definition name="Row" type="13" />
    <element-definition name="Cell" type="14" />
  </element-definitions>
  <flow name="Notes">
    <paragraph format="Body">a cat in the notes</paragraph>
  </flow>
  <flow name="A" main="yes">
    <element tag="Chapter">
      <element tag="Title"><text>The cat</text></element>
      <element tag="Para"><text>One cat, two cat.</text></element>
      <element tag="Para"><text>Con</text><element tag="Emph"><text>cat</text></element><text>enate</text></element>
      <element tag="Table">
        <element tag="TableBody">
          <element tag="Row"><element tag="Cell"><text>cat food</text></element></element>
        </element>
      </element>
    </element>
  </flow>
</fm-document>
)";

// The texts of a document's paragraphs in document order (every flow).
Texts paragraphTexts(F_ObjHandleT doc) {
  Texts out;
  for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p; p = F_ApiGetId(doc, p, FP_NextPgfInDoc)) {
    F_TextRangeT all{{p, 0}, {p, FV_OBJ_END_OFFSET}};
    F_TextItemsT items = F_ApiGetTextForRange(doc, &all, FTI_String);
    std::string text;
    for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    out.push_back(text);
  }
  return out;
}

// The paragraph at a place of the document's chain of paragraphs (from 0).
F_ObjHandleT paragraphAt(F_ObjHandleT doc, int n) {
  F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc);
  while (p && n-- > 0) p = F_ApiGetId(doc, p, FP_NextPgfInDoc);
  return p;
}

// A find list of a text and a wrap flag.
F_PropValsT findList(const char *text, IntT wrap) {
  F_PropValsT list = F_ApiAllocatePropVals(2);
  list.val[0].propIdent.num = FS_FindText;
  list.val[0].propVal.valType = FT_String;
  list.val[0].propVal.u.sval = F_StrCopyString(text);
  list.val[1].propIdent.num = FS_FindWrap;
  list.val[1].propVal.valType = FT_Integer;
  list.val[1].propVal.u.ival = wrap;
  return list;
}

class FindPaste : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\cat.fm", kChapter);
    doc = openFile("C:\\cat.fm");
    ASSERT_NE(doc, 0u);
    hb_gAbort = hb_gError = 0;
  }
  void TearDown() override {
    hb_gAbort = hb_gError = 0;
    LibraryTest::TearDown();
  }
  // Put text on the clipboard: typed into the notes flow's paragraph, copied and
  // taken out again.
  void clip(const char *text) {
    F_ObjHandleT notes = paragraphAt(doc, 0);
    F_TextLocT end{notes, FV_OBJ_END_OFFSET};
    F_TextLocT after = F_ApiAddText(doc, &end, text);
    F_TextRangeT added{{notes, after.offset - static_cast<IntT>(hb_StrCharLen(text))}, after};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &added);
    ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
    ASSERT_EQ(F_ApiDeleteText(doc, &added), FE_Success);
  }
  F_TextRangeT selection() { return F_ApiGetTextRange(doc, doc, FP_TextSelection); }
};

TEST_F(FindPaste, TheHostFindsTheNextOccurrenceInTheFlowOfTheLocation) {
  F_ObjHandleT title = paragraphAt(doc, 1), para = paragraphAt(doc, 2), joined = paragraphAt(doc, 3),
               cell = paragraphAt(doc, 4), notes = paragraphAt(doc, 0);
  F_TextRangeT selected{{para, 1}, {para, 2}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &selected);
  struct Case {
    const char *what;
    F_TextLocT from;
    const char *text;
    IntT wrap;
    F_TextRangeT found;  // all zero: FE_NotFound
  };
  const Case cases[] = {
      {"from the start", {title, 0}, "cat", 0, {{title, 4}, {title, 7}}},
      {"at the location itself", {para, 4}, "cat", 0, {{para, 4}, {para, 7}}},
      {"after the location, same paragraph", {para, 5}, "cat", 0, {{para, 13}, {para, 16}}},
      {"on in the next paragraph, across elements", {para, 14}, "cat", 0, {{joined, 3}, {joined, 6}}},
      {"in a table cell where the table stands", {joined, 4}, "cat", 0, {{cell, 0}, {cell, 3}}},
      {"exactly, case counts", {title, 0}, "Cat", 0, {}},
      {"not past the flow's end", {cell, 1}, "cat", 0, {}},
      {"from the flow's beginning when it wraps", {cell, 1}, "cat", 1, {{title, 4}, {title, 7}}},
      {"never in another flow", {notes, 0}, "cat", 0, {{notes, 2}, {notes, 5}}},
      {"not at all", {title, 0}, "dog", 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    F_PropValsT list = findList(c.text, c.wrap);
    FA_errno = FE_Success;
    F_TextRangeT r = F_ApiFind(doc, &c.from, &list);
    F_ApiDeallocatePropVals(&list);
    EXPECT_EQ(FA_errno, c.found.beg.objId ? FE_Success : FE_NotFound);
    EXPECT_EQ(r.beg.objId, c.found.beg.objId);
    EXPECT_EQ(r.beg.offset, c.found.beg.offset);
    EXPECT_EQ(r.end.objId, c.found.end.objId);
    EXPECT_EQ(r.end.offset, c.found.end.offset);
  }
  // The selection is the caller's to set.
  EXPECT_EQ(selection().beg.objId, para);
  EXPECT_EQ(selection().beg.offset, 1);
  // An empty text is found where the search begins; a list without a text is refused.
  F_TextLocT start{title, 2};
  F_PropValsT empty = findList("", 0);
  FA_errno = FE_Success;
  F_TextRangeT r = F_ApiFind(doc, &start, &empty);
  EXPECT_EQ(FA_errno, FE_Success);
  EXPECT_EQ(r.beg.objId, title);
  EXPECT_EQ(r.beg.offset, 2);
  EXPECT_EQ(r.end.offset, 2);
  F_ApiDeallocatePropVals(&empty);
  F_PropValsT none{0, nullptr};
  FA_errno = FE_Success;
  F_ApiFind(doc, &start, &none);
  EXPECT_EQ(FA_errno, FE_BadParameter);
}

TEST_F(FindPaste, EveryOccurrenceOfTheMainFlowIsReplacedOnce) {
  // "Con<Emph>cat</Emph>enate": the occurrence ends outside the element it
  // begins in; the host refuses that paste, which is visited but not counted.
  struct Case {
    const char *what;
    const char *find;
    const char *paste;
    IntT pastes;
    size_t finds;
    Texts texts;
  };
  const Case cases[] = {
      {"a longer replacement",
       "cat",
       "tiger",
       4,
       6,
       {"a cat in the notes", "The tiger", "One tiger, two tiger.", "Concatenate", "tiger food"}},
      // The replacement holds what was found: each occurrence is replaced once,
      // the search going on after the pasted text.
      {"a replacement that holds the text",
       "cat",
       "cats and cat",
       4,
       6,
       {"a cat in the notes", "The cats and cat", "One cats and cat, two cats and cat.", "Concatenate",
        "cats and cat food"}},
      {"a shorter replacement",
       "two cat",
       "x",
       1,
       2,
       {"a cat in the notes", "The cat", "One cat, x.", "Concatenate", "cat food"}},
      {"a text that does not occur",
       "dog",
       "cat",
       0,
       1,
       {"a cat in the notes", "The cat", "One cat, two cat.", "Concatenate", "cat food"}},
      // An empty text is not searched at all: the host finds it at once, again
      // and again, and the pass would paste up to its limit.
      {"an empty text",
       "",
       "cat",
       0,
       0,
       {"a cat in the notes", "The cat", "One cat, two cat.", "Concatenate", "cat food"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\cat.fm");
    clip(c.paste);
    F_ObjHandleT para = paragraphAt(doc, 2);
    F_TextRangeT user{{para, 0}, {para, 3}};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &user);
    fdk::host::transcript().clear();
    EXPECT_EQ(hb_FindAndPaste(doc, c.find, 1), c.pastes);
    EXPECT_EQ(paragraphTexts(doc), c.texts);
    EXPECT_EQ(transcript("find").size(), c.finds);
    // The user's selection is back where it was.
    EXPECT_EQ(selection().beg.objId, para);
    EXPECT_EQ(selection().end.offset, 3);
  }
}

TEST_F(FindPaste, WithoutPastingEachOccurrenceIsSelectedInTurn) {
  clip("dog");
  fdk::host::transcript().clear();
  EXPECT_EQ(hb_FindAndPaste(doc, "cat", 0), 0);
  EXPECT_EQ(paragraphTexts(doc)[2], "One cat, two cat.");
  Texts found = transcript("find");
  EXPECT_EQ(found.size(), 6u);  // five occurrences, then none further
  EXPECT_TRUE(transcript("paste").empty());
  // A document, its main flow and a paragraph there are needed.
  EXPECT_EQ(hb_FindAndPaste(0, "cat", 1), 0);
  EXPECT_EQ(transcript("alert").back(), "type 3 \"No document ID sent. Can't continue.\" -> OK (default)");
}

TEST_F(FindPaste, AMissingPlaceToStartFromIsNamedAndNothingIsSearched) {
  // A main flow with a text frame but no paragraph; deleting the frame or the
  // flow takes away the rest.
  writeFile("C:\\empty.fm", "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\" /></fm-document>");
  struct Case {
    const char *what;
    F_ObjHandleT (*missing)(F_ObjHandleT doc, F_ObjHandleT flow);
    const char *message;
  } cases[] = {
      {"no main flow", [](F_ObjHandleT, F_ObjHandleT flow) { return flow; }, "Couldn't find the main flow."},
      {"no text frame",
       [](F_ObjHandleT d, F_ObjHandleT flow) { return F_ApiGetId(d, flow, FP_FirstTextFrameInFlow); },
       "Couldn't find the first text frame of the main flow."},
      {"no paragraph", [](F_ObjHandleT, F_ObjHandleT) { return F_ObjHandleT{0}; },
       "Couldn't find the first paragraph in the flow."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    F_ObjHandleT empty = openFile("C:\\empty.fm");
    ASSERT_NE(empty, 0u);
    if (F_ObjHandleT gone = c.missing(empty, F_ApiGetId(0, empty, FP_MainFlowInDoc))) {
      ASSERT_EQ(F_ApiDelete(empty, gone), FE_Success);
    }
    fdk::host::transcript().clear();
    EXPECT_EQ(hb_FindAndPaste(empty, "cat", 1), 0);
    EXPECT_EQ(transcript("alert"), (Texts{std::string("type 3 \"") + c.message + "\" -> OK (default)"}));
    EXPECT_TRUE(transcript("find").empty());
    F_ApiClose(empty, FF_CLOSE_MODIFIED);
  }
}

TEST_F(FindPaste, ThePassStopsAtTheLimitOrAtAConfirmedEsc) {
  // One paragraph with one more occurrence than a pass visits.
  std::string many;
  for (int i = 0; i <= HB_FIND_PASTE_MAX_HITS; ++i) many += "x ";
  std::string chapter = kChapter;
  chapter.replace(chapter.find("One cat, two cat."), 17, many);
  writeFile("C:\\many.fm", chapter);
  F_ObjHandleT big = openFile("C:\\many.fm");
  fdk::host::transcript().clear();
  EXPECT_EQ(hb_FindAndPaste(big, "x", 0), 0);
  // A find before the first and after each occurrence visited; the last found
  // the occurrence left over.
  Texts finds = transcript("find");
  EXPECT_EQ(finds.size(), static_cast<size_t>(HB_FIND_PASTE_MAX_HITS) + 1);
  EXPECT_EQ(finds.back().find("not found"), std::string::npos) << finds.back();
  F_ApiClose(big, FF_CLOSE_MODIFIED);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  // Esc is polled every tenth occurrence; confirmed at the first poll, the pass
  // ends after the tenth paste, which stays.
  doc = openFile("C:\\many.fm");
  clip("y");
  fdk::host::pressEscAtPoll(1);
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);
  EXPECT_EQ(hb_FindAndPaste(doc, "x", 1), 10);
  EXPECT_EQ(paragraphTexts(doc)[2].substr(0, 24), "y y y y y y y y y y x x ");
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_EQ(hb_gError, hb_ERR_CANCELLED);
}

// The scripts: the delivered scripts document's place holds a fixture of three
// scripts; the plug-in started, so command 47 is defined.
const char kScripts[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="FindPasteScripts" type="1" />
    <element-definition name="FindPasteScript" type="1"><attribute name="Name" type="0" /></element-definition>
    <element-definition name="Step" type="1" />
    <element-definition name="Find" type="1" />
    <element-definition name="Paste" type="1" />
    <element-definition name="Strong" type="1" text-range="yes" />
  </element-definitions>
  <flow name="Main" main="yes">
    <element tag="FindPasteScripts">
      <element tag="FindPasteScript">
        <attribute name="Name"><value>Animals</value></attribute>
        <element tag="Step">
          <element tag="Find"><text>cat</text></element>
          <element tag="Paste"><element tag="Strong"><text>big</text></element><text> cat</text></element>
        </element>
        <element tag="Step"><element tag="Find"><text>food</text></element></element>
        <element tag="Step">
          <element tag="Find"><text>two</text></element>
          <element tag="Paste"><text>three</text></element>
        </element>
        <element tag="Step">
          <element tag="Find"><text>dog</text></element>
          <element tag="Paste"><text>wolf</text></element>
        </element>
      </element>
      <element tag="FindPasteScript">
        <attribute name="Name"><value></value></attribute>
      </element>
      <element tag="FindPasteScript">
        <attribute name="Name"><value>Blank</value></attribute>
        <element tag="Step">
          <element tag="Find" />
          <element tag="Paste"><text>!</text></element>
        </element>
      </element>
    </element>
  </flow>
</fm-document>
)";

class FindPasteScripts : public FindPaste {
 protected:
  void SetUp() override {
    FindPaste::SetUp();
    skipLeakCheck();  // start-up values live for the session
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    ASSERT_FALSE(hb_StrIsEmpty(gScriptsDocPath));
    writeFile(gScriptsDocPath, kScripts);
    F_ApiSetId(0, 0, FP_ActiveDoc, doc);
    fdk::host::transcript().clear();
  }
  // The user chooses the n-th name offered (from 1; the list begins with a blank).
  static void choose(int n) {
    fdk::host::DialogAction pick;
    pick.kind = fdk::host::DialogAction::Select;
    pick.item = HB_DDOWN_CHOICES;
    pick.value = n;
    fdk::host::dialogAction("hb_Dialog_DDown", pick);
    fdk::host::DialogAction ok;
    ok.item = HB_DDOWN_OK;
    fdk::host::dialogAction("hb_Dialog_DDown", ok);
  }
  static void typeName(const char *name) {
    fdk::host::DialogAction type;
    type.kind = fdk::host::DialogAction::Type;
    type.item = HB_DDOWN_TEXT;
    type.text = name;
    fdk::host::dialogAction("hb_Dialog_DDown", type);
    fdk::host::DialogAction ok;
    ok.item = HB_DDOWN_OK;
    fdk::host::dialogAction("hb_Dialog_DDown", ok);
  }
  Texts alerts() { return transcript("alert"); }
  static std::string notice(const std::string &text) {
    return "type 3 \"-- HB Bramble Kit Message --\\n\\n" + text + "\" -> OK (default)";
  }
};

TEST_F(FindPasteScripts, AChosenScriptRunsItsStepsInOrderAndReportsItsTotal) {
  choose(1);  // "Animals": the script without a name is not offered
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIND_REPLACER));
  // Four cats replaced with formatting kept (each once, though the replacement
  // holds "cat"; the one across an emphasis is refused by the host), the step
  // without a replacement skipped, one "two", no "dog".
  EXPECT_EQ(alerts(), (Texts{notice("Total successful paste actions: 5")}));
  EXPECT_EQ(paragraphTexts(doc), (Texts{"a cat in the notes", "The big cat", "One big cat, three big cat.",
                                        "Concatenate", "big cat food"}));
  std::string tree = fdk::host::elementTree(doc);
  EXPECT_NE(tree.find("    Strong\n      \"big\"\n    \" cat, three \"\n    Strong"), std::string::npos)
      << tree;
  // The document is active again; the scripts document stays open.
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), doc);
  EXPECT_NE(fdk::host::openFileObject(gScriptsDocPath), 0u);
}

TEST_F(FindPasteScripts, WhatTheCommandRefusesChangesNothing) {
  const Texts unchanged{"a cat in the notes", "The cat", "One cat, two cat.", "Concatenate", "cat food"};
  // A name no script carries.
  typeName("Plants");
  LaunchFindReplacer();
  EXPECT_EQ(alerts(), (Texts{notice("Could not find the script element in the scripts file. Make sure you "
                                    "specified a valid script name."),
                             notice("Total successful paste actions: 0")}));
  // A script whose only step has an empty text to find.
  fdk::host::transcript().clear();
  typeName("Blank");
  LaunchFindReplacer();
  EXPECT_EQ(alerts(), (Texts{notice("Total successful paste actions: 0")}));
  EXPECT_EQ(paragraphTexts(doc), unchanged);
  // Cancel in the choice.
  fdk::host::transcript().clear();
  fdk::host::DialogAction cancel;
  cancel.item = HB_DDOWN_CANCEL;
  fdk::host::dialogAction("hb_Dialog_DDown", cancel);
  LaunchFindReplacer();
  EXPECT_TRUE(alerts().empty());
  // The scripts document active.
  F_ObjHandleT scripts = fdk::host::openFileObject(gScriptsDocPath);
  ASSERT_NE(scripts, 0u);
  F_ApiSetId(0, 0, FP_ActiveDoc, scripts);
  LaunchFindReplacer();
  EXPECT_EQ(alerts(), (Texts{notice("The active document is the scripts document. Cannot continue.")}));
  // No active document.
  fdk::host::transcript().clear();
  F_ApiSetId(0, 0, FP_ActiveDoc, 0);
  LaunchFindReplacer();
  EXPECT_EQ(alerts(), (Texts{notice("No active document. Cannot continue")}));
  // No scripts document.
  fdk::host::transcript().clear();
  F_ApiClose(scripts, FF_CLOSE_MODIFIED);
  std::filesystem::remove(onDisk(gScriptsDocPath));
  F_ApiSetId(0, 0, FP_ActiveDoc, doc);
  LaunchFindReplacer();
  EXPECT_EQ(alerts(), (Texts{notice("Could not open the scripts document. Cannot continue")}));
  EXPECT_EQ(paragraphTexts(doc), unchanged);
}

TEST_F(FindPasteScripts, AStepWhoseReplacementCannotBeCopiedPastesNothing) {
  // What the user copied before stays on the clipboard; a failed copy must not
  // paste it over the occurrences.
  clip("USER");
  F_ObjHandleT scripts = fdk::host::openFileObject(gScriptsDocPath);
  if (!scripts) scripts = openFile(gScriptsDocPath);
  F_ObjHandleT script = hb_FindElement(scripts, 0, "FindPasteScript", "Name", "Animals", "Main");
  ASSERT_NE(script, 0u);
  fdk::host::failClipboardCopies(FE_BadParameter);
  EXPECT_EQ(RunFindPasteScript(doc, scripts, script), 0);
  fdk::host::failClipboardCopies(0);
  EXPECT_EQ(paragraphTexts(doc)[2], "One cat, two cat.");
}

}  // namespace
