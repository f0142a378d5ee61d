// Building blocks and auto-population: the clock, path and variable blocks at
// fixed clocks, in and out of an open book, with and without a document path;
// the bounds that keep an expansion finite; and the values filled from the rules.
#include <ctime>
#include <string>

#include "bk_attrrules.h"
#include "bk_autopop.h"
#include "library_fixture.h"

namespace {

class BuildingBlocksTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    gBookBlockWarned = 0;
    fdk::host::setClock(utcTime(2024, 3, 5, 14, 7, 9));  // a Tuesday afternoon
  }
  void TearDown() override {
    for (F_ObjHandleT obj : opened_) F_ApiClose(obj, FF_CLOSE_MODIFIED);
    gBookBlockWarned = 0;
    LibraryTest::TearDown();
  }

  // Open a document at `path` with these variables (name, definition).
  F_ObjHandleT openDocWithVariables(const char *path,
                                    std::initializer_list<std::pair<const char *, const char *>> vars) {
    std::string text = "<fm-document version=\"1\"><formats>";
    for (const auto &[name, definition] : vars)
      text += std::string("<format kind=\"variable\" name=\"") + name + "\"><property num=\"1050\" text=\"" +
              definition + "\"/></format>";
    text +=
        "</formats><element-definitions><element-definition name=\"Chapter\" type=\"1\"/>"
        "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Chapter\"/></flow></fm-document>";
    writeFile(path, text);
    return remember(openFile(path));
  }
  F_ObjHandleT remember(F_ObjHandleT obj) {
    opened_.push_back(obj);
    return obj;
  }

  // The expansion of `text` for `doc`, with the book message allowed or not.
  std::string expand(F_ObjHandleT doc, const std::string &text, IntT showBookMessage = 1) {
    StringT result = nullptr;
    EXPECT_EQ(ExpandBuildingBlocks(doc, 0, text.c_str(), &result, showBookMessage), 1);
    return takeString(result);
  }

 private:
  std::vector<F_ObjHandleT> opened_;
};

TEST_F(BuildingBlocksTest, ClockBlocksAtFixedClocks) {
  const std::string all =
      "<$second>|<$second00>|<$minute>|<$minute00>|<$hour>|<$hour01>|<$hour24>|<$ampm>|<$a.m.p.m.>|<$AMPM>|"
      "<$A.M.P.M.>|<$daynum>|<$daynum01>|<$dayname>|<$shortdayname>|<$monthnum>|<$monthnum01>|<$monthname>|"
      "<$shortmonthname>|<$year>|<$shortyear>";
  struct Case {
    std::time_t clock;
    std::string text, expected;
  } cases[] = {
      {utcTime(2024, 3, 5, 14, 7, 9), all,
       "9|09|7|07|2|02|14|pm|p.m.|PM|P.M.|5|05|Tuesday|Tue|3|03|March|Mar|2024|24"},
      {utcTime(2023, 12, 31, 0, 5, 30), all,
       "30|30|5|05|12|12|00|am|a.m.|AM|A.M.|31|31|Sunday|Sun|12|12|December|Dec|2023|23"},
      {utcTime(2024, 3, 5, 14, 7, 9), "Rev <$year>.<$monthnum01>", "Rev 2024.03"},
      {utcTime(2024, 3, 5, 14, 7, 9), "<$monthnum> and <$monthnum>", "3 and 3"},
      // Names are exact: capitals or a misspelling are text.
      {utcTime(2024, 3, 5, 14, 7, 9), "<$SECOND> <$Year> <$year", "<$SECOND> <$Year> <$year"},
      // A replacement that forms the same block from the text around it is replaced too.
      {utcTime(2024, 3, 5, 9, 0, 0), "<$<$A.M.P.M.>P.M.>", "A.M."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    fdk::host::setClock(c.clock);
    EXPECT_EQ(expand(0, c.text), c.expected);
  }
}

// The clock moves on by a second at every reading: a date and time put together
// from several blocks still shows one moment, also across a year's end.
TEST_F(BuildingBlocksTest, OneValueShowsOneMoment) {
  fdk::host::setClock(utcTime(2024, 12, 31, 23, 59, 59));
  fdk::host::setClockStep(1);
  EXPECT_EQ(expand(0, "<$year>-<$monthnum01>-<$daynum01> <$hour24>:<$minute00>:<$second00>"),
            "2024-12-31 23:59:59");
  EXPECT_EQ(expand(0, "<$second00> <$minute00>"), "00 00");  // the next expansion reads the clock anew
}

TEST_F(BuildingBlocksTest, PathBlocksInAndOutOfAnOpenBook) {
  writeBook();
  writeFile("C:\\Loose\\x.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT book = remember(openFile("C:\\Books\\manual.book"));
  F_ObjHandleT inBook = remember(openFile("C:\\Books\\a.fm"));
  F_ObjHandleT loose = remember(openFile("C:\\Loose\\x.fm"));
  const IntT structureView[] = {FC_StructureView};
  F_ApiFcodes(1, structureView);
  F_ObjHandleT noPath = hb_FindStructureView();  // a document that has no file
  ASSERT_TRUE(book && inBook && loose && noPath);
  const std::string doc = "<$doc_filename_only>|<$doc_path_only>|<$doc_path_and_filename>";
  const std::string bookBlocks = "<$book_filename_only>|<$book_path_only>|<$book_path_and_filename>";
  struct Case {
    const char *name;
    F_ObjHandleT doc;
    std::string text, expected;
  } cases[] = {
      {"in the book", inBook, doc + "/" + bookBlocks,
       "a.fm|C:\\Books|C:\\Books\\a.fm/manual.book|C:\\Books|C:\\Books\\manual.book"},
      {"no book", loose, doc + "/" + bookBlocks, "x.fm|C:\\Loose|C:\\Loose\\x.fm/" + bookBlocks},
      {"no path", noPath, doc + "/" + bookBlocks, "||/" + bookBlocks},
      {"no document", 0, doc + "/" + bookBlocks, doc + "/" + bookBlocks},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expand(c.doc, c.text, 0), c.expected);
  }
  EXPECT_TRUE(transcript("alert").empty());  // no message was allowed
  F_ApiClose(noPath, FF_CLOSE_MODIFIED);
}

// The book message comes with the first book block that finds no open book,
// once for the whole session, whatever the document; a caller may keep it back.
TEST_F(BuildingBlocksTest, TheBookMessageIsShownOnce) {
  writeBook();
  F_ObjHandleT book = remember(openFile("C:\\Books\\manual.book"));
  F_ObjHandleT inBook = remember(openFile("C:\\Books\\a.fm"));
  F_ObjHandleT first = openDocWithVariables("C:\\one.fm", {});
  F_ObjHandleT second = openDocWithVariables("C:\\two.fm", {});
  ASSERT_TRUE(book && inBook && first && second);
  expand(inBook, "<$book_path_only>");  // found: no message
  expand(first, "<$book_path_only>", 0);
  EXPECT_TRUE(transcript("alert").empty());
  expand(first, "<$book_filename_only>");
  expand(second, "<$book_path_and_filename>");
  expand(0, "<$book_path_only>");
  Items alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("unable to find an open book for the current document"), std::string::npos);
  EXPECT_EQ(gBookBlockWarned, 1);
}

TEST_F(BuildingBlocksTest, VariableBlocks) {
  const std::string longName(200, 'n');
  F_ObjHandleT doc = openDocWithVariables("C:\\vars.fm", {{"Product", "Bramble"},
                                                          {"Edition", "<$var[Product]> 2"},
                                                          {"Empty", ""},
                                                          {"Self", "<$var[Self]>"},
                                                          {"Loop1", "a<$var[Loop2]>"},
                                                          {"Loop2", "b<$var[Loop1]>"},
                                                          {"Year", "<$year>"}});
  ASSERT_TRUE(doc);
  struct Case {
    F_ObjHandleT doc;
    std::string text, expected;
  } cases[] = {
      {doc, "<$var[Product]>/<$var[Product]>", "Bramble/Bramble"},
      {doc, "<$var[Edition]>", "Bramble 2"},  // a definition's own blocks are expanded too
      {doc, "[<$var[Empty]>]", "[]"},
      {doc, "<$var[Missing]>", "(can't get variable: Missing)"},
      {0, "<$var[Product]>", "(can't get variable: Product)"},
      {doc, "<$var[" + longName + "]>", "(can't get variable: " + longName + ")"},
      {doc, "<$var[Product] and <$var[Product", "<$var[Product] and <$var[Product"},  // never closed
      {doc, "<$var[Year]>", "<$year>"},  // clock blocks come first: a definition's are left as they stand
      // A definition that names itself ends: what is left stays as written.
      {doc, "x<$var[Self]>y", "x<$var[Self]>y"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(expand(c.doc, c.text), c.expected);
  }
  std::string loop = expand(doc, "<$var[Loop1]>");
  EXPECT_EQ(loop.substr(0, 6), "ababab");
  EXPECT_NE(loop.find("<$var[Loop"), std::string::npos);
}

// A definition that repeats its own block twice would double the text at every
// pass: the expansion stops growing it once it is long.
TEST_F(BuildingBlocksTest, ASelfDoublingVariableStaysBounded) {
  F_ObjHandleT doc = openDocWithVariables("C:\\vars.fm", {{"Twice", "<$var[Twice]><$var[Twice]>"}});
  std::string result = expand(doc, "<$var[Twice]>");
  EXPECT_GE(result.size(), 65536u);
  EXPECT_LT(result.size(), 2u * 65536u);
}

TEST_F(BuildingBlocksTest, FindingABlockAndItsArgument) {
  struct Case {
    const char *text, *name;
    IntT caseSensitive;
    const char *block, *argument;
  } cases[] = {
      {"a <$var[x]> b <$var[y]>", "var", 1, "<$var[x]>", "x"},
      {"<$VAR[x]>", "var", 1, "", ""},
      {"<$VAR[x]>", "var", 0, "<$VAR[x]>", "x"},
      {"<$var[x] <$var[y]>", "var", 1, "<$var[x] <$var[y]>", "x] <$var[y"},
      {"<$var[x", "var", 1, "", ""},
      {"<$var[]>", "var", 1, "<$var[]>", ""},
      {nullptr, "var", 1, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::string block = takeString(FindBuildingBlock(c.text, c.name, c.caseSensitive));
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(takeString(BuildingBlockArgument(block.c_str())), c.argument);
  }
  EXPECT_EQ(takeString(BuildingBlockArgument("abc]>")), "abc");  // no "[": the whole block
  EXPECT_EQ(takeString(BuildingBlockArgument("a")), "");
}

// Every ready-made pattern but the variable one expands completely for a
// document of an open book.
TEST_F(BuildingBlocksTest, EveryOfferedPatternExpands) {
  writeBook();
  remember(openFile("C:\\Books\\manual.book"));
  F_ObjHandleT doc = remember(openFile("C:\\Books\\a.fm"));
  F_StringsT patterns = makeStrings({"stale"});
  BuildingBlockChoices(&patterns);
  Items items = takeStrings(patterns);
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[6], "<$monthname> <$daynum>, <$year>");
  EXPECT_EQ(items[16], "<$var[varname]>");
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    EXPECT_EQ(expand(doc, items[i]).find("<$"), std::string::npos);
  }
  EXPECT_EQ(expand(doc, items[15]), "2024.03.05");
}

}  // namespace

namespace {

// A rule of the attribute rules: its name, whether it is active, its values.
struct Rule {
  const char *name;
  IntT active;
  std::initializer_list<const char *> values;
};

class AutoPopulateTest : public BuildingBlocksTest {
 protected:
  F_ObjHandleT doc = 0, para = 0;
  void SetUp() override {
    BuildingBlocksTest::SetUp();
    writeFile(
        "C:\\pop.fm",
        "<fm-document version=\"1\"><element-definitions><element-definition name=\"Para\" type=\"1\">"
        "<attribute name=\"Author\" type=\"0\"/><attribute name=\"Status\" type=\"2\"><choice>Draft</choice>"
        "<choice>Final</choice></attribute><attribute name=\"Date\" type=\"0\"/>"
        "<attribute name=\"Note\" type=\"0\"/><attribute name=\"Other\" type=\"0\"/>"
        "</element-definition></element-definitions><flow name=\"A\" main=\"yes\">"
        "<element tag=\"Para\"><attribute name=\"Author\"><value>old</value></attribute>"
        "<attribute name=\"Other\"><value>kept</value></attribute>"
        "<attribute name=\"Note\"><value>n1</value></attribute></element></flow></fm-document>");
    doc = remember(openFile("C:\\pop.fm"));
    para = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
  void TearDown() override {
    FreeAttrSettings(&gAttrRules);
    BuildingBlocksTest::TearDown();
  }
  void setRules(std::initializer_list<Rule> rules) {
    FreeAttrSettings(&gAttrRules);
    gAttrRules.items =
        static_cast<AttrParmT *>(F_Alloc(static_cast<UIntT>(sizeof(AttrParmT) * rules.size()), 0));
    gAttrRules.count = 0;
    for (const Rule &r : rules) {
      gAttrRules.items[gAttrRules.count++] =
          AttrParmT{hb_StrNew(r.name), r.active, 0, 0, 0, makeStrings(r.values), makeStrings({})};
    }
    gAttrRules.allocated = 1;
  }
  // The attributes of the element as its line of the element tree shows them.
  std::string attributes() {
    std::string tree = fdk::host::elementTree(doc);
    return tree.substr(0, tree.find('\n'));
  }
};

// Rules fill what they prepare; an inactive rule, a rule without values and an
// attribute without a rule leave the attribute alone; overwrite 0 keeps a value.
TEST_F(AutoPopulateTest, FillsFromTheFirstActiveRule) {
  struct Case {
    IntT overwrite;
    const char *expected;
  } cases[] = {
      {1, "Para Author=\"Bob\" Other=\"kept\" Note=\"n1\" Status=\"Final\" Date=\"Rev 2024\""},
      {0, "Para Author=\"old\" Other=\"kept\" Note=\"n1\" Status=\"Final\" Date=\"Rev 2024\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.overwrite);
    F_AttributesT before = F_ApiGetAttributes(doc, para);
    setRules({{"Author (Para)", 1, {"Bob"}},
              {"Status (Title)", 1, {"Draft"}},
              {"Status ((all elements))", 1, {"Final"}},
              {"Date (Para)", 0, {"inactive"}},
              {"Date (Para)", 1, {"Rev <$year>"}},
              {"Note (Para)", 1, {}}});
    AutoPopulateAttributes(doc, para, c.overwrite);
    EXPECT_EQ(attributes(), c.expected);
    F_ApiSetAttributes(doc, para, &before);
    F_ApiDeallocateAttributes(&before);
  }
}

// With only inactive rules the element keeps its attributes untouched.
TEST_F(AutoPopulateTest, InactiveRulesChangeNothing) {
  std::string before = attributes();
  setRules({{"Author (Para)", 0, {"Bob"}}, {"Date ((all elements))", 0, {"x"}}});
  AutoPopulateAttributes(doc, para, 1);
  EXPECT_EQ(attributes(), before);
}

}  // namespace
