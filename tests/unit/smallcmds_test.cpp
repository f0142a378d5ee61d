// The small document commands: Split Paragraphs Into Elements (with and
// without empty paragraphs, keeping what could not be moved), the internal
// test command's relations, and the attribute routines, checked in the
// element tree.
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_main.h"
#include "bk_smallcmds.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

using Items = std::vector<std::string>;

class SmallCommands : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_EQ(F_ApiClientInit(), 0);
    writeFile("C:\\Docs\\tools.fm", fixtureFile("smalltools.fm"));
    doc = openFile("C:\\Docs\\tools.fm");
    ASSERT_NE(doc, 0u);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  F_ObjHandleT at(const char *path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_NE(e, 0u) << fault;
    return e;
  }
  // The chapter's children, each as its tag and its text.
  Items chapter() {
    Items out;
    F_ObjHandleT root = at("/Chapter");
    for (F_ObjHandleT c = F_ApiGetId(doc, root, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement))
      out.push_back(takeString(hb_GetElementTag(doc, c, 0)) + ":" + textOf(c));
    return out;
  }
  std::string textOf(F_ObjHandleT e) {
    std::string text;
    F_TextItemsT items = F_ApiGetText(doc, e, FTI_String);
    for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    return text;
  }
  // Run the plug-in's start-up, which defines the commands (its values live
  // for the session).
  void startUp() {
    skipLeakCheck();
    fdk::host::initialize(FA_Init_First);
    fdk::host::transcript().clear();
  }
  Items alerts() { return transcript("alert"); }
  bool alerted(const std::string &text) {
    for (const std::string &a : alerts())
      if (a.find(text) != std::string::npos) return true;
    return false;
  }
};

// Each paragraph becomes an element with the section's tag where the section
// was; an empty paragraph gets one only when the user says so.
TEST_F(SmallCommands, SplitParagraphsMakesOneElementPerParagraph) {
  struct Case {
    const char *what;
    fdk::host::AlertButton answer;
    Items first;  // the chapter's first children afterwards
  } cases[] = {
      {"without empty paragraphs", fdk::host::AlertButton::No, {"Section:First", "Section:Third one"}},
      {"with empty paragraphs",
       fdk::host::AlertButton::Yes,
       {"Section:First", "Section:", "Section:Third one"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\Docs\\tools.fm");
    fdk::host::transcript().clear();
    Items after = c.first;
    after.insert(after.end(), {"Section:Look  here", "Body:One", "Body:Two", "Para:See "});
    fdk::host::answerAlert(c.answer);
    SplitParagraphsIntoElements(doc, at("/Chapter/Section"), 1);
    EXPECT_TRUE(alerted("Do you want to include empty paragraphs?"));
    EXPECT_TRUE(alerted("Done."));
    EXPECT_EQ(chapter(), after);
  }
}

// What cannot be moved (a figure takes no text) keeps the original element,
// and the user is told; the text that could move has moved.
TEST_F(SmallCommands, SplitParagraphsKeepsAnElementThatIsNotEmpty) {
  F_ObjHandleT second = at("/Chapter/Section[2]");
  fdk::host::answerAlert(fdk::host::AlertButton::No);
  SplitParagraphsIntoElements(doc, second, 1);
  EXPECT_TRUE(alerted("the original element was kept"));
  EXPECT_EQ(chapter(), (Items{"Section:FirstThird one", "Section:Look  here", "Section:", "Body:One",
                              "Body:Two", "Para:See "}));
  EXPECT_TRUE(F_ApiObjectValid(doc, second));
  std::string fault;
  EXPECT_NE(fdk::host::elementAt(doc, "/Chapter/Section[3]/Para/Figure", fault), 0u) << fault;
}

// Command 58 works on the selected element; without one it says so and
// changes nothing.
TEST_F(SmallCommands, SplitParagraphsCommandNeedsASelectedElement) {
  startUp();
  Items before = chapter();
  fdk::host::userSelectText(at("/Chapter/Body"), 1, 1);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_SPLIT_PARAGRAPHS));
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_TRUE(alerted("No active document or no element selected. Cannot continue."));
  EXPECT_EQ(chapter(), before);
  fdk::host::userSelectElement(at("/Chapter/Section"), fdk::host::SelectPlace::Whole);
  fdk::host::answerAlert(fdk::host::AlertButton::No);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_SPLIT_PARAGRAPHS));
  EXPECT_EQ(chapter()[1], "Section:Third one");
}

// The test command names how the selection lies to the second Body.
TEST_F(SmallCommands, TestCommandNamesTheRelation) {
  startUp();
  F_ObjHandleT body2 = at("/Chapter/Body[2]");
  struct Case {
    const char *what;
    F_ObjHandleT element;
    fdk::host::SelectPlace place;
    const char *shown;
  } cases[] = {
      {"the element", body2, fdk::host::SelectPlace::Whole, "hb_SELECT_ELEMENT!"},
      {"before it", body2, fdk::host::SelectPlace::Before, "hb_BEFORE_ELEMENT!"},
      {"after it", at("/Chapter/Para"), fdk::host::SelectPlace::Before, "hb_AFTER_ELEMENT!"},
      {"elsewhere", at("/Chapter/Body"), fdk::host::SelectPlace::Whole, "NILCH!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fdk::host::transcript().clear();
    fdk::host::userSelectElement(c.element, c.place);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_TEST));
    Items shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
  }
}

// The attribute routines read and write single values; "Type" is copied in
// any case.
TEST_F(SmallCommands, AttributeRoutines) {
  F_ObjHandleT one = at("/Chapter/Body"), two = at("/Chapter/Body[2]");
  EXPECT_EQ(FindAttributeIndex(doc, one, "Type"), 0);
  EXPECT_EQ(FindAttributeIndex(doc, one, "type"), 1);
  EXPECT_EQ(FindAttributeIndex(doc, one, "TYPE"), -1);
  EXPECT_EQ(FindAttributeIndex(0, one, "Type"), -1);

  StringT value = hb_StrNew("stale");
  struct Read {
    F_ObjHandleT doc, element;
    const char *name, *value;
  } reads[] = {
      {doc, one, "Type", "Warning"}, {doc, one, "type", ""}, {doc, one, "Missing", ""},
      {doc, two, "type", "x"},       {0, one, "Type", ""},   {doc, 0, "Type", ""},
  };
  for (const Read &r : reads) {
    SCOPED_TRACE(r.name);
    GetAttributeFirstValue(r.doc, r.element, r.name, &value);
    EXPECT_STREQ(value, r.value);
  }
  hb_StrFree(&value);

  SetAttributeSingleValue(doc, one, "Level", "3");
  SetAttributeSingleValue(doc, one, "Missing", "3");
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, one, "Level", -1, 0, 0)), Items{"3"});
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, one, "Missing", -1, 0, 0)), Items{});

  // Both "Type" and "type" of the second Body take the first value of one's "Type".
  CopyTypeAttributeValue(doc, one, two);
  EXPECT_TRUE(alerted("Warning"));
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, two, "Type", -1, 0, 0)), Items{"Warning"});
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, two, "type", -1, 0, 0)), Items{"Warning"});
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, one, "Type", -1, 0, 0)), (Items{"Warning", "Old"}));
}

// The preset open sets entries 13 and 16 of the host's default list.
TEST_F(SmallCommands, OpenWithPresetParams) {
  writeFile("C:\\Docs\\other.fm", fixtureFile("smalltools.fm"));
  F_PropValsT defaults = F_ApiGetOpenDefaultParams();
  ASSERT_GT(defaults.len, 16u);
  IntT entry13 = defaults.val[13].propIdent.num, entry16 = defaults.val[16].propIdent.num;
  F_ApiDeallocatePropVals(&defaults);
  F_ObjHandleT other = OpenWithPresetParams("C:\\Docs\\other.fm");
  ASSERT_NE(other, 0u);
  bool saw13 = false, saw16 = false;
  for (auto [num, value] : fdk::host::lastOpenParams()) {
    if (num == entry13) saw13 = value == 1;
    if (num == entry16) saw16 = value == 13;
  }
  EXPECT_TRUE(saw13 && saw16);
  F_ApiClose(other, FF_CLOSE_MODIFIED);
  EXPECT_EQ(OpenWithPresetParams("C:\\Docs\\missing.fm"), 0u);
}

}  // namespace
