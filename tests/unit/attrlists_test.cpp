// Attribute lists in memory and the collections that gather attributes over
// documents and books.
#include <string>
#include <vector>

#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class AttributeLists : public LibraryTest {
 protected:
  // The list owns every name and value added to it, and TearDown frees them all.
  F_AttributesT list{0, nullptr};
  void TearDown() override {
    F_ApiDeallocateAttributes(&list);
    LibraryTest::TearDown();
  }
  void add(const char *name, std::initializer_list<const char *> values) {
    // hb_AttributesAddEmpty appends a blank entry, which is then filled through the last slot; the
    // copied name and the value list become the list's to free.
    hb_AttributesAddEmpty(&list);
    F_AttributeT &a = list.val[list.len - 1];
    a.name = F_StrCopyString(name);
    a.values = makeStrings(values);
  }
  // The list as "name=v1,v2;" texts.
  std::string shown(const F_AttributesT &attrs) {
    std::string out;
    // The val check covers an empty list, whose pointer stays nullptr.
    for (UIntT i = 0; attrs.val && i < attrs.len; ++i) {
      out += std::string(attrs.val[i].name) + "=";
      for (UIntT v = 0; v < attrs.val[i].values.len; ++v)
        out += std::string(v ? "," : "") + attrs.val[i].values.val[v];
      out += ";";
    }
    return out;
  }
};

TEST_F(AttributeLists, AddSortAndReorder) {
  add("beta", {"y", "X"});
  add("Alpha", {});
  add("alpine", {"1"});
  add("Beta", {"q"});
  // Adding to an existing entry returns 1; the same value again returns 0 with flag 0 and is added
  // with flag 1, while a bad index (9) or an absent name ("gamma") adds nothing and returns 0.
  EXPECT_EQ(hb_AttributesAddValue(&list, -1, "Alpha", "a", 0), 1);
  EXPECT_EQ(hb_AttributesAddValue(&list, -1, "Alpha", "a", 0), 0);  // already there
  EXPECT_EQ(hb_AttributesAddValue(&list, -1, "Alpha", "a", 1), 1);
  EXPECT_EQ(hb_AttributesAddValue(&list, 9, "", "a", 1), 0);
  EXPECT_EQ(hb_AttributesAddValue(&list, -1, "gamma", "a", 1), 0);
  // With these flags the values inside an entry are sorted too, so beta's y,X becomes X,y.
  hb_AttributesSort(&list, 1, 1);
  // Capitals sort among small letters; equal names keep their order.
  EXPECT_EQ(shown(list), "Alpha=a,a;alpine=1;beta=X,y;Beta=q;");
  F_StringsT order = makeStrings({"Beta", "nothing", "alpine"});
  // Named entries come first in the given order, an unknown name ("nothing") is skipped, and the
  // remaining entries follow in their old order.
  hb_AttributesReorder(&list, &order);
  F_ApiDeallocateStrings(&order);
  EXPECT_EQ(shown(list), "Beta=q;alpine=1;Alpha=a,a;beta=X,y;");
}

// After the named entries come the entries whose name is not in the new list
// yet: a name met again is not taken a second time.
TEST_F(AttributeLists, ReorderTakesTheRestByNamesNotYetTaken) {
  struct Case {
    std::vector<std::pair<const char *, const char *>> entries;  // name, value
    std::vector<const char *> order;
    std::string expected;
  } cases[] = {
      {{{"a", "1"}, {"b", "2"}, {"a", "3"}}, {"a"}, "a=1;b=2;"},
      {{{"a", "1"}, {"b", "2"}, {"a", "3"}}, {"b"}, "b=2;a=1;"},
      {{{"a", "1"}, {"b", "2"}, {"c", "3"}}, {"c", "a", "c"}, "c=3;a=1;c=3;b=2;"},  // a name listed twice
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    // Frees the previous case's entries so that each case starts from an empty list.
    F_ApiDeallocateAttributes(&list);
    for (const auto &[name, v] : c.entries) add(name, {v});
    F_StringsT order{0, nullptr};
    // The order list is initialised empty before names are appended.
    hb_StringsInit(&order, 0, 0);
    for (const char *name : c.order) hb_StringsAppend(&order, name);
    hb_AttributesReorder(&list, &order);
    F_ApiDeallocateStrings(&order);
    EXPECT_EQ(shown(list), c.expected);
  }
}

// Names that fold above "z" are sorted like any other and nothing is lost.
TEST_F(AttributeLists, SortKeepsEveryEntry) {
  add("{curly}", {"c"});
  add("a", {"1"});
  add("~tilde", {"t"});
  hb_AttributesSort(&list, 1, 0);
  // '{' and '~' come after the letters in character code order, so both stay behind "a".
  EXPECT_EQ(shown(list), "a=1;{curly}=c;~tilde=t;");
}

TEST_F(AttributeLists, BlankValuesAndShowing) {
  add("A", {"", "x", "  "});
  add("B", {});
  // Empty and whitespace-only values go, but an entry left with no values (B) is kept.
  hb_AttributesRemoveBlankValues(&list);
  EXPECT_EQ(shown(list), "A=x;B=;");
  list.val[0].allow = 2;
  // With 1 each entry is written to the console in the block form expected below, and exactly one
  // alert is raised, starting with "type 3 ".
  hb_AttributesShow(&list, 1);
  std::string expected =
      "---------------------\nATTRIBUTE:  A\n  - allow: 2\n  - valflags: 0\n\nVALUES:\n  ->x<-\n"
      "---------------------\n\n---------------------\nATTRIBUTE:  B\n  - allow: 0\n  - valflags: "
      "0\n\nVALUES:\n"
      "---------------------\n\n\n";
  EXPECT_EQ(fdk::host::console(), expected);
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_EQ(transcript("alert")[0].rfind("type 3 ", 0), 0u);
}

class Collections : public LibraryTest {
 protected:
  // The inline document gives Doc an Id of type 7 and a Status with default Draft, and two Sec
  // children with Key of type 7; only the first Sec has Ref.
  F_ObjHandleT doc = 0, root = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile(
        "C:\\ids.fm",
        "<fm-document version=\"1\"><element-definitions>"
        "<element-definition name=\"Doc\"><attribute name=\"Id\" type=\"7\"/>"
        "<attribute name=\"Status\" type=\"0\"><default>Draft</default></attribute></element-definition>"
        "<element-definition name=\"Sec\"><attribute name=\"Key\" type=\"7\"/>"
        "<attribute name=\"Ref\" type=\"8\"/><attribute name=\"Status\" type=\"0\"/></element-definition>"
        "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Doc\">"
        "<attribute name=\"Id\"><value>d1</value></attribute>"
        "<element tag=\"Sec\"><attribute name=\"Key\"><value>s1</value></attribute>"
        "<attribute name=\"Ref\"><value>d1</value></attribute>"
        "<attribute name=\"Status\"><value>Final</value></attribute></element>"
        "<element tag=\"Sec\"><attribute name=\"Key\"><value>s2</value></attribute>"
        "<attribute name=\"Status\"><value>Final</value></attribute></element>"
        "</element></flow></fm-document>");
    doc = openFile("C:\\ids.fm");
    root = hb_GetRootElement(doc, "", 0);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    // Frees the global step stack so it is not carried into the next test.
    hb_UIntsFree(&hb_gWalkStepStack);
    LibraryTest::TearDown();
  }
  // Takes the list by value and deallocates it, so a fresh result can be passed straight in.
  std::vector<std::string> names(F_AttributesT attrs) {
    std::vector<std::string> out;
    for (UIntT i = 0; i < attrs.len; ++i) out.emplace_back(attrs.val[i].name);
    F_ApiDeallocateAttributes(&attrs);
    return out;
  }
};

TEST_F(Collections, ValuesOfAnAttributeInDocumentOrder) {
  F_UIntsT elements{0, nullptr};
  hb_gWalkStep = hb_WALK_NEXT;
  // "<unique_id>" collects each element's type-7 attribute (Id on Doc, Key on Sec) in document
  // order, and elements receives the matching handles.
  EXPECT_EQ(takeStrings(hb_CollectAttributeValues(doc, "", 0, "<unique_id>", &elements, 0)),
            (Items{"d1", "s1", "s2"}));
  F_ObjHandleT sec1 = F_ApiGetId(doc, root, FP_FirstChildElement);
  EXPECT_EQ(takeUInts(elements),
            (std::vector<UIntT>{root, sec1, F_ApiGetId(doc, sec1, FP_NextSiblingElement)}));
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);  // the caller's step is kept
  // The last flag 1 adds Doc's default Draft; with 0 only stored values count, and an unknown name
  // or a zero document gives an empty list.
  EXPECT_EQ(takeStrings(hb_CollectAttributeValues(doc, "", 0, "Status", nullptr, 1)),
            (Items{"Draft", "Final", "Final"}));
  EXPECT_EQ(takeStrings(hb_CollectAttributeValues(doc, "", 0, "Status", nullptr, 0)),
            (Items{"Final", "Final"}));
  EXPECT_EQ(takeStrings(hb_CollectAttributeValues(doc, "Nowhere", 0, "Status", nullptr, 0)), (Items{}));
  EXPECT_EQ(takeStrings(hb_CollectAttributeValues(0, "", 0, "Status", nullptr, 0)), (Items{}));
}

TEST_F(Collections, AttributesOfDocumentsAndBooks) {
  // Each name appears once, in the order first met over the elements.
  EXPECT_EQ(names(hb_CollectAttributes(doc, 0, 0, 0, 0)), (Items{"Id", "Status", "Key", "Ref"}));
  F_AttributesT noIds = hb_CollectAttributes(doc, 1, 0, 0, 1);
  ASSERT_EQ(noIds.len, 1u);
  EXPECT_EQ(itemsOf(noIds.val[0].values), (Items{"Final"}));  // each value once
  F_ApiDeallocateAttributes(&noIds);
  // A book: its open component documents.
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  // A book with no open component documents yields nothing; after two components are opened, the
  // third flag set to 1 gathers from them.
  EXPECT_EQ(names(hb_CollectAttributes(book, 0, 0, 0, 0)), (Items{}));
  F_ObjHandleT a = openFile("C:\\Books\\a.fm"), c = openFile("C:\\Books\\c.fm");
  F_AttributesT fromBook = hb_CollectAttributes(book, 0, 1, 0, 0);
  ASSERT_EQ(fromBook.len, 2u);
  EXPECT_EQ(itemsOf(fromBook.val[0].values), (Items{"ch1"}));
  EXPECT_EQ(itemsOf(fromBook.val[1].values), (Items{"Draft"}));
  F_ApiDeallocateAttributes(&fromBook);
  F_ApiClose(a, 0);
  F_ApiClose(c, 0);
  F_ApiClose(book, 0);
}

}  // namespace
