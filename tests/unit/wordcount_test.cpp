// Word counts of documents and books, and the element pass over a book: which
// text counts (body pages only, tables, footnotes, variables, text lines), what
// a word is (German and French letters too), the book runs with their questions,
// status lines, closed chapters and the user's Esc, and the pass that empties
// condition tags while its caller's element walk goes on.
#include <algorithm>
#include <string>
#include <vector>

#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_passes.h"
#include "library_fixture.h"
#include "toolkit_fixture.h"

namespace {

// The book runs show the status dialog: the toolkit's fixture gives them its
// resource and puts its state back after each test.
class WordCount : public ToolkitTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);
    ToolkitTest::SetUp();
  }
  // Open a document of one unstructured paragraph with this text.
  F_ObjHandleT paragraphDoc(const std::string &text) {
    writeFile("C:\\one.fm", "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><paragraph>" + text +
                                "</paragraph></flow></fm-document>");
    return openFile("C:\\one.fm");
  }
  // The words of a paragraph with this text.
  IntT wordsIn(const std::string &text) {
    F_ObjHandleT doc = paragraphDoc(text);
    IntT n = hb_CountWordsInDoc(doc);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    return n;
  }
  F_ObjHandleT fixtureDoc(const char *path = "C:\\Books\\wc.fm") {
    writeFile(path, fixtureFile("wordcount.fm"));
    return openFile(path);
  }
};

// Words counted by hand in wordcount.fm, on its body pages:
//   "Größe und Gewicht"                                 3
//   "Das Haus ist schön, aber klein."                   6
//   "L'été à Paris était très chaud."                   6
//   "Made by " + variable "HB Bramble Kit" + " today."  6
//   "See the note" + " here."                           4
//   footnote "Écrit à Zürich," / "le 3 mai."            6
//   "Erste Zeile" forced line end "zweite Zeile"        4
//   table "Preise", "Artikel" "Preis", "Kaffee" "zwei Euro"  6
//     (its row "Tee" "drei Euro" is hidden: condition Draft, not shown)
//   flow Sidebar "Nur für Kunden."                      3
//   text line "Entwurf vom Montag"                      3
// The master, reference and hidden pages hold 2 + 3 + 1 + 2 + 2 + 2 more.
constexpr IntT kFixtureWords = 47;
constexpr IntT kHiddenRowWords = 3;

TEST_F(WordCount, CountsTheBodyPagesOfTheFixtureAsCountedByHand) {
  F_ObjHandleT doc = fixtureDoc();
  ASSERT_NE(doc, 0u);
  EXPECT_EQ(hb_CountWordsInDoc(doc), kFixtureWords);
  EXPECT_EQ(hb_gWordCount, kFixtureWords);
  EXPECT_EQ(hb_CountWordsInDoc(doc), kFixtureWords);  // each count starts afresh
  EXPECT_EQ(hb_CountWordsInDoc(0), 0);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// A row hidden with its condition tags is left out, unless its condition is
// shown or the document shows every condition.
TEST_F(WordCount, AHiddenTableRowIsNotCounted) {
  F_ObjHandleT doc = fixtureDoc();
  ASSERT_NE(doc, 0u);
  F_ObjHandleT draft = F_ApiGetNamedObject(doc, FO_CondFmt, "Draft");
  struct Case {
    const char *what;
    IntT draftShown, showAll, words;
  } cases[] = {
      {"the row's condition hidden", 0, 0, kFixtureWords},
      {"the row's condition shown", 1, 0, kFixtureWords + kHiddenRowWords},
      {"every condition shown", 0, 1, kFixtureWords + kHiddenRowWords},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    F_ApiSetInt(doc, draft, FP_CondFmtIsShown, c.draftShown);
    F_ApiSetInt(0, doc, FP_ShowAllConditions, c.showAll);
    EXPECT_EQ(hb_CountWordsInDoc(doc), c.words);
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(WordCount, WordsOfAParagraph) {
  struct Case {
    const char *text;
    IntT words;
  } cases[] = {
      {"It's a test.", 3},
      {"a-b", 2},                  // the hyphen breaks
      {"l'été", 1},                // é is a word character
      {"ends without a stop", 4},  // the last word counts at the paragraph's end
      {"Größe", 1},                // ö and ß
      {"schön", 1},                //
      {"Äpfel, Öl, Übel", 3},      // capitals with diacritics
      {"Élan à â ã á", 5},         //
      {"Größe×Breite÷2", 3},       // × and ÷ are no letters
      {"it’s", 1},                 // the right single quote joins
      {"  ,.;  ", 0},              //
      {"", 0},                     //
      {"snake_case 42", 2},        //
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wordsIn(c.text), c.words);
  }
}

TEST_F(WordCount, WordBreakCharacters) {
  struct Case {
    const char *text;
    IntT breaks;
  } cases[] = {
      {"a", 0}, {"Z", 0}, {"7", 0}, {"_", 0}, {"'", 0}, {"\x04", 0}, {"ä", 0},  {"À", 0},
      {"ÿ", 0}, {"ß", 0}, {"€", 0},  // 256 and above: always part of a word
      {" ", 1}, {"-", 1}, {",", 1}, {"×", 1}, {"÷", 1}, {"«", 1},    {"\t", 1}, {"", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hb_IsWordBreakChar(c.text), c.breaks);
  }
  EXPECT_EQ(hb_IsWordBreakChar(nullptr), 1);
}

TEST_F(WordCount, AWordGoesOnOverASoftWrapAndEndsAtAForcedLineEnd) {
  struct Case {
    IntT lineEndKind, textLineMode, words;
  } cases[] = {
      {0, 0, 1},                  // "Wrap" + "ping": one word over the wrap
      {FTI_ForcedLineEnd, 0, 2},  // two words over a forced line end
      {0, 1, 2},                  // in a text line every line end ends a word
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lineEndKind * 10 + c.textLineMode);
    hb_gWordCount = hb_gInWord = hb_gAfterBreak = 0;
    char wrap[] = "Wrap", ping[] = "ping";
    F_TextItemT items[] = {{0, FTI_PgfBegin, {.idata = 0}},
                           {0, FTI_String, {.sdata = wrap}},
                           {4, FTI_LineEnd, {.idata = static_cast<F_ObjHandleT>(c.lineEndKind)}},
                           {4, FTI_String, {.sdata = ping}},
                           {8, FTI_PgfEnd, {.idata = 0}}};
    for (const F_TextItemT &item : items) hb_CountWordsInTextItem(0, &item, c.textLineMode);
    EXPECT_EQ(hb_gWordCount, c.words);
  }
}

TEST_F(WordCount, PageKindsOfFramesAndTextLines) {
  F_ObjHandleT doc = fixtureDoc();
  ASSERT_NE(doc, 0u);
  std::vector<IntT> flows, lines;
  for (F_ObjHandleT f = F_ApiGetId(0, doc, FP_FirstFlowInDoc); f; f = F_ApiGetId(doc, f, FP_NextFlowInDoc))
    flows.push_back(hb_PageKindOf(doc, F_ApiGetId(doc, f, FP_FirstTextFrameInFlow)));
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstGraphicInDoc); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInDoc))
    lines.push_back(hb_PageKindOf(doc, g));
  EXPECT_EQ(flows, (std::vector<IntT>{FO_BodyPage, FO_BodyPage, FO_MasterPage, FO_RefPage, FO_HiddenPage}));
  EXPECT_EQ(lines, (std::vector<IntT>{FO_BodyPage, FO_MasterPage, FO_RefPage, FO_HiddenPage}));
  EXPECT_EQ(hb_PageKindOf(doc, FO_BodyPage << 24), FO_BodyPage);  // a page is its own
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// ---------------------------------------------------------------- books

class BookWordCount : public WordCount {
 protected:
  // C:\Books\wc.book with a.fm and b.fm (copies of the fixture) and, in a folder,
  // c.fm (one paragraph of two words); a.fm and c.fm open, b.fm closed.
  F_ObjHandleT book = 0, a = 0, c = 0;
  void SetUp() override {
    WordCount::SetUp();
    writeFile("C:\\Books\\b.fm", fixtureFile("wordcount.fm"));
    writeFile("C:\\Books\\c.fm",
              "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><paragraph>Zwei Wörter</paragraph>"
              "</flow></fm-document>");
    writeFile("C:\\Books\\wc.book",
              "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/><component type=\"file\" "
              "path=\"b.fm\"/><component type=\"folder\" name=\"F\"><component type=\"file\" "
              "path=\"c.fm\"/></component></fm-book>");
    a = fixtureDoc("C:\\Books\\a.fm");
    c = openFile("C:\\Books\\c.fm");
    book = openFile("C:\\Books\\wc.book");
    ASSERT_NE(a, 0u);
    ASSERT_NE(c, 0u);
    ASSERT_NE(book, 0u);
  }
  void TearDown() override {
    for (F_ObjHandleT open : {a, c, book}) F_ApiClose(open, FF_CLOSE_MODIFIED);
    WordCount::TearDown();
  }
  bool isOpen(const char *path) { return fdk::host::openFileObject(path) != 0; }
  // Whether the latest alert showed exactly this text.
  bool lastAlertWas(const std::string &text) {
    auto alerts = transcript("alert");
    return !alerts.empty() && alerts.back().find("\"" + fdk::host::escape(text) + "\"") != std::string::npos;
  }
  // Whether a status line showed this text.
  bool statusShowed(const std::string &text) {
    auto labels = transcript("dialog-label");
    return std::any_of(labels.begin(), labels.end(),
                       [&](const std::string &l) { return l.find("\"" + text + "\"") != std::string::npos; });
  }
};

TEST_F(BookWordCount, CountsEveryChapterItOpensAndClosesThemAgain) {
  hb_gAbort = 1;  // a cancel of an earlier run does not stop this one
  EXPECT_EQ(hb_CountWordsInBook(book, 1, 1), 2 * kFixtureWords + 2);
  EXPECT_FALSE(isOpen("C:\\Books\\b.fm"));
  EXPECT_TRUE(lastAlertWas(std::to_string(2 * kFixtureWords + 2) + " words counted in book."));
  for (const char *line : {"Processing book, please wait...", "Processing:  a.fm", "Processing:  b.fm",
                           "Processing:  c.fm", "Press Esc to cancel"})
    EXPECT_TRUE(statusShowed(line)) << line;
  EXPECT_TRUE(fdk::host::openDialogResources().empty());  // the status dialog closed
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
}

TEST_F(BookWordCount, ClosedChaptersAreSkippedAfterAQuestionAndNamed) {
  fdk::host::answerAlert(-1);  // No: nothing counted
  EXPECT_EQ(hb_CountWordsInBook(book, 0, 1), 0);
  EXPECT_EQ(transcript("alert").size(), 1u);
  fdk::host::answerAlert(0);  // Yes: the open chapters count
  EXPECT_EQ(hb_CountWordsInBook(book, 0, 1), kFixtureWords + 2);
  EXPECT_TRUE(
      lastAlertWas(std::to_string(kFixtureWords + 2) +
                   " words counted in book.\n\nNOTE: The following files could not be opened and were "
                   "not counted:\n\n - b.fm"));
  // Without the report nothing is asked or told.
  size_t alerts = transcript("alert").size();
  EXPECT_EQ(hb_CountWordsInBook(book, 0, 0), kFixtureWords + 2);
  EXPECT_EQ(transcript("alert").size(), alerts);
}

TEST_F(BookWordCount, WithoutABookNothingIsCounted) {
  F_ApiSetInt(0, 0, FP_ActiveBook, 0);
  EXPECT_EQ(hb_CountWordsInBook(0, 1, 1), 0);
  EXPECT_TRUE(lastAlertWas("No active book. Cannot continue."));
  EXPECT_EQ(hb_CountWordsInBook(0, 1, 0), 0);
  EXPECT_EQ(transcript("alert").size(), 1u);
  F_ApiSetInt(0, 0, FP_ActiveBook, book);
  EXPECT_EQ(hb_CountWordsInBook(0, 1, 0), 2 * kFixtureWords + 2);  // 0: the active book
}

TEST_F(BookWordCount, EscStopsTheCountAndClosesWhatItOpened) {
  fdk::host::pressEscAtPoll(2);  // after b.fm, which the count opened
  fdk::host::answerAlert(0);     // Yes, cancel
  EXPECT_EQ(hb_CountWordsInBook(book, 1, 1), 0);
  EXPECT_TRUE(lastAlertWas("Operation cancelled."));
  EXPECT_FALSE(isOpen("C:\\Books\\b.fm"));
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_TRUE(fdk::host::openDialogResources().empty());
}

// ---------------------------------------------------------------- the element pass

class ElementPass : public BookWordCount {
 protected:
  F_ObjHandleT rootOf(F_ObjHandleT doc) {
    return F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
  // The root's children: Title, an empty Para, the Para "Das Haus ...", ...
  F_ObjHandleT childOfRoot(F_ObjHandleT doc, int n) {
    F_ObjHandleT e = F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement);
    while (e && n-- > 0) e = F_ApiGetId(doc, e, FP_NextSiblingElement);
    return e;
  }
  // The condition tags of the text where "Das Haus" begins in a document.
  size_t conditionsOfHaus(F_ObjHandleT doc) {
    F_TextRangeT range = F_ApiGetTextRange(doc, childOfRoot(doc, 2), FP_TextRange);
    F_PropValT value = F_ApiGetTextPropVal(doc, &range.beg, FP_InCond);
    size_t n = value.propVal.u.isval.len;
    F_ApiDeallocatePropVal(&value);
    return n;
  }
};

TEST_F(ElementPass, FlagOneEmptiesTheConditionTagsOfEveryOpenChapter) {
  ASSERT_EQ(conditionsOfHaus(a), 1u);
  EXPECT_EQ(hb_BookElementPass(book, 0), 0);  // any other flag changes nothing
  EXPECT_EQ(conditionsOfHaus(a), 1u);
  EXPECT_EQ(hb_BookElementPass(book, 1), 0);
  EXPECT_EQ(conditionsOfHaus(a), 0u);
  EXPECT_EQ(hb_CountWordsInDoc(a), kFixtureWords + kHiddenRowWords);  // the row lost its condition too
  EXPECT_FALSE(isOpen("C:\\Books\\b.fm"));                            // a closed chapter is passed over
  EXPECT_TRUE(fdk::host::openDialogResources().empty());
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  EXPECT_EQ(hb_BookElementPass(0, 1), 0);
}

// The pass puts back the text selection it found, whatever its edits did to it.
TEST_F(ElementPass, TheDocumentPassPutsTheTextSelectionBack) {
  F_TextRangeT haus = F_ApiGetTextRange(a, childOfRoot(a, 2), FP_TextRange);
  F_TextRangeT user = {{haus.beg.objId, 4}, {haus.beg.objId, 8}};
  F_ApiSetTextRange(a, a, FP_TextSelection, &user);
  fdk::host::noteTextSelections(true);
  EXPECT_EQ(hb_DocElementPass(a, 1), 0);
  auto selections = transcript("text-selection");
  ASSERT_FALSE(selections.empty());
  std::string at = std::to_string(haus.beg.objId);
  EXPECT_EQ(selections.back(), at + ":4 " + at + ":8");
  F_TextRangeT after = F_ApiGetTextRange(a, a, FP_TextSelection);
  EXPECT_EQ(after.beg.offset, 4);
  EXPECT_EQ(after.end.offset, 8);
}

TEST_F(ElementPass, EscStopsThePass) {
  fdk::host::pressEscAtPoll(1);
  fdk::host::answerAlert(0);
  EXPECT_EQ(hb_DocElementPass(a, 1), 0);
  EXPECT_EQ(conditionsOfHaus(a), 1u);  // stopped before the first flow
  EXPECT_EQ(hb_gError, hb_ERR_CANCELLED);
}

TEST_F(ElementPass, TheTreePassKeepsTheCallersWalk) {
  // A caller stands in its own walk, its walker off and its last step up.
  IntT enabled = hb_gWalkEnabled, step = hb_gWalkStep;
  hb_gWalkEnabled = 0;
  hb_gWalkStep = hb_WALK_UP;
  EXPECT_EQ(hb_TreeElementPass(a, rootOf(a), 1), 0);
  EXPECT_EQ(hb_gWalkEnabled, 0);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_UP);
  EXPECT_EQ(conditionsOfHaus(a), 0u);
  hb_gWalkEnabled = enabled;  // the walker's state lives for the session
  hb_gWalkStep = step;
}

TEST_F(ElementPass, TheTreePassStaysBelowItsRoot) {
  // Nothing lies below the empty paragraph: the pass must not step on to the
  // next one, which holds the condition tags.
  for (int n : {1, 0}) {  // the empty paragraph, then the title with its text
    hb_TreeElementPass(a, childOfRoot(a, n), 1);
    EXPECT_EQ(conditionsOfHaus(a), 1u) << n;
  }
}

}  // namespace
