// Reading and writing element attributes by name and index, with their
// definitions' defaults, and the error codes each routine leaves.
#include <functional>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class Attributes : public LibraryTest {
 protected:
  // Handles stay 0 until SetUp fills them, and 0 is also what the tests pass to get the codes for
  // a missing document or element.
  F_ObjHandleT doc = 0, list = 0, first = 0, second = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    // The file is written afresh before it is opened, so each test starts from the unchanged
    // fixture content whatever earlier tests wrote.
    writeFile("C:\\attrs.fm", fixtureFile("attributes.fm"));
    doc = openFile("C:\\attrs.fm");
    list = hb_GetRootElement(doc, "", 0);
    // first is the sibling after the list's first child element, and second is two siblings
    // further on, so the tests see two differently filled elements.
    first = F_ApiGetId(0, F_ApiGetId(0, list, FP_FirstChildElement), FP_NextSiblingElement);
    second = F_ApiGetId(0, F_ApiGetId(0, first, FP_NextSiblingElement), FP_NextSiblingElement);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // Returns a named attribute's value as a std::string, freeing the library string through
  // takeString; when index is given it receives the attribute's position, or -1 for a name the
  // element lacks.
  std::string value(F_ObjHandleT element, ConStringT name, IntT *index = nullptr) {
    StringT v = nullptr;
    IntT i = hb_GetAttributeValue(doc, element, name, &v);
    if (index) *index = i;
    return takeString(v);
  }
};

// Lookup by exact name is case-sensitive ("count" gives -1) while the IgnoreCase variant still
// finds index 2; a zero document leaves code 200 and a zero element 201.
TEST_F(Attributes, LookupByNameIndexAndType) {
  EXPECT_EQ(hb_GetAttributeIndex(doc, first, "Count"), 2);
  EXPECT_EQ(hb_GetAttributeIndex(doc, first, "count"), -1);
  EXPECT_EQ(hb_GetAttributeIndexIgnoreCase(doc, first, "count"), 2);
  // Cleared so that the following 200 can only come from this call.
  hb_gError = 0;
  EXPECT_EQ(hb_GetAttributeIndex(0, first, "Count"), -1);
  EXPECT_EQ(hb_gError, 200);
  EXPECT_EQ(hb_GetAttributeIndex(doc, 0, "Count"), -1);
  EXPECT_EQ(hb_gError, 201);
  // Type 7 is found at index 0, while type 9 is not defined on this element and gives -1.
  EXPECT_EQ(hb_GetAttributeIndexByType(doc, first, 7), 0);
  EXPECT_EQ(hb_GetAttributeIndexByType(doc, first, 9), -1);
  // With index -1 the type is looked up by name; with an index the empty name is ignored, and an
  // index past the list (9) gives -1.
  EXPECT_EQ(hb_GetAttributeType(doc, first, -1, "Status"), 2);
  EXPECT_EQ(hb_GetAttributeType(doc, first, 1, ""), 1);
  EXPECT_EQ(hb_GetAttributeType(doc, first, 9, ""), -1);
  EXPECT_EQ(hb_IsAttributeDefined(doc, first, "Tags", -1), 1);
  EXPECT_EQ(hb_IsAttributeDefined(doc, first, "", 3), 1);  // the name of attribute 3
  EXPECT_EQ(hb_IsAttributeDefined(doc, first, "", 9), 0);
  // The list element defines no Tags, so the same name that is defined on first gives 0 here.
  EXPECT_EQ(hb_IsAttributeDefined(doc, list, "Tags", -1), 0);
}

TEST_F(Attributes, ValuesAndTheirAbsence) {
  IntT index = 0;
  EXPECT_EQ(value(first, "Id", &index), "i1");
  EXPECT_EQ(index, 0);
  // A defined attribute without a value gives an empty string and its index, while an unknown name
  // gives HB_ERROR_SENTINEL with index -1.
  EXPECT_EQ(value(first, "Status", &index), "");  // defined, without value
  EXPECT_EQ(index, 3);
  EXPECT_EQ(value(first, "Nope", &index), HB_ERROR_SENTINEL);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(value(0, "Id"), HB_ERROR_SENTINEL);
  StringT v = nullptr;
  // The value at an index is returned untouched, inner double space and trailing space included;
  // index -1 returns 0 with an empty string, and v is freed once after both calls.
  EXPECT_EQ(hb_GetAttributeValueAt(doc, first, 1, &v), 1);
  EXPECT_STREQ(v, "a  b ");
  EXPECT_EQ(hb_GetAttributeValueAt(doc, first, -1, &v), 0);
  EXPECT_STREQ(v, "");
  hb_StrFree(&v);

  // Presetting 5 shows that a successful hb_GetAttributeInt clears the code; a missing attribute
  // yields 0 and code 222.
  hb_gError = 5;
  EXPECT_EQ(hb_GetAttributeInt(doc, first, "Count"), 12);
  EXPECT_EQ(hb_gError, 0);
  EXPECT_EQ(hb_GetAttributeInt(doc, first, "Missing"), 0);
  EXPECT_EQ(hb_gError, 222);
}

TEST_F(Attributes, ValueListsSplitAndDefaults) {
  // Splitting "a  b " gives "a", "", "b": the doubled space yields an empty item and the trailing
  // space none, and the other stored values "a", "c", "a" follow.
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, first, "Tags", -1, 1, 0)),
            (std::vector<std::string>{"a", "", "b", "a", "c", "a"}));
  // second stores no Tags value, so only the last flag set to 1 brings in the definition's
  // defaults x and y; an index past the list (99) gives nothing even with defaults.
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Tags", -1, 1, 1)),
            (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(takeStrings(hb_GetAttributeValues(doc, second, "Tags", -1, 1, 0)).empty());
  EXPECT_TRUE(takeStrings(hb_GetAttributeValues(doc, second, "Tags", 99, 0, 1)).empty());

  F_StringsT defaults{0, nullptr};
  // Fills defaults from the attribute's definition; the same F_StringsT is passed again for the
  // unknown name, which leaves code 212, and is freed once.
  hb_GetAttributeDefaults(doc, first, "Status", -1, &defaults);
  EXPECT_EQ(itemsOf(defaults), (std::vector<std::string>{"Draft"}));
  hb_gError = 0;
  hb_GetAttributeDefaults(doc, first, "Nope", -1, &defaults);
  EXPECT_EQ(hb_gError, 212);
  hb_StringsFree(&defaults);

  F_AttributesT attrs{0, nullptr};
  // With flags 1,1 every one of second's four attributes is listed and empty ones carry their
  // defaults (Tags x,y; Status Draft).
  EXPECT_EQ(hb_GetElementAttributes(&attrs, doc, second, 1, 1), 1);
  ASSERT_EQ(attrs.len, 4u);
  EXPECT_EQ(itemsOf(attrs.val[1].values), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(itemsOf(attrs.val[3].values), (std::vector<std::string>{"Draft"}));
  // attrs is filled again for first; with flags 0,1 Tags comes back split with the empty item
  // dropped, unlike the split from hb_GetAttributeValues above.
  EXPECT_EQ(hb_GetElementAttributes(&attrs, doc, first, 0, 1), 1);
  EXPECT_EQ(itemsOf(attrs.val[1].values), (std::vector<std::string>{"a", "b", "a", "c", "a"}));
  F_ApiDeallocateAttributes(&attrs);

  F_StringsT ids{0, nullptr};
  hb_GetChildrenAttributeValues(doc, list, "Id", &ids);
  EXPECT_EQ(itemsOf(ids), (std::vector<std::string>{"i1", "i2"}));  // untagged text passed over
  hb_StringsFree(&ids);

  // A list that holds Tags twice (the definition declares it twice, the
  // second time with the default "z"): by name the last one counts.
  F_AttributeDefT tags{};
  tags.name = const_cast<StringT>("Tags");
  tags.attrType = FV_AttrStrings;
  StringT z = const_cast<StringT>("z");
  tags.defValues = F_StringsT{1, &z};
  // Adds the second Tags declaration with default z to second's definition.
  declareAgain(doc, second, tags);
  // second stores no Tags value, so the defaults flag falls back to the later declaration's
  // default and gives only "z".
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Tags", -1, 0, 1)),
            (std::vector<std::string>{"z"}));
}

TEST_F(Attributes, WritersChangeOneEntry) {
  // Returns the index written (Status is 3), or -1 with code 212 for an unknown name and 201 for a
  // zero element.
  EXPECT_EQ(hb_SetAttributeValue(doc, second, "Status", "Final"), 3);
  EXPECT_EQ(value(second, "Status"), "Final");
  // The number is stored as its decimal text, sign included.
  hb_SetAttributeInt(doc, second, "Count", -7);
  EXPECT_EQ(value(second, "Count"), "-7");
  EXPECT_EQ(hb_SetAttributeValue(doc, second, "Nope", "x"), -1);
  EXPECT_EQ(hb_gError, 212);
  EXPECT_EQ(hb_SetAttributeValue(doc, 0, "Id", "x"), -1);
  EXPECT_EQ(hb_gError, 201);

  // This writer reports only through hb_gError: -1 gives 223, index 4 (one past second's four
  // attributes) gives 220, and a valid index clears the code.
  hb_SetAttributeValueAt(doc, second, -1, "x");
  EXPECT_EQ(hb_gError, 223);
  hb_SetAttributeValueAt(doc, second, 4, "x");
  EXPECT_EQ(hb_gError, 220);
  hb_SetAttributeValueAt(doc, second, 0, "i9");
  EXPECT_EQ(hb_gError, 0);
  EXPECT_EQ(value(second, "Id"), "i9");

  F_StringsT words = makeStrings({"p", "q"});
  // With the join flag 1 the words become one space-separated value "p q"; with 0 each word is
  // stored as its own value.
  hb_SetAttributeValues(doc, second, "Tags", -1, &words, 1);
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Tags", -1, 0, 0)),
            (std::vector<std::string>{"p q"}));
  hb_SetAttributeValues(doc, second, "Tags", -1, &words, 0);
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Tags", -1, 0, 0)),
            (std::vector<std::string>{"p", "q"}));
  hb_StringsFree(&words);

  hb_gError = 0;
  hb_SetAttributeValue(doc, list, "Id", "x");  // an element without attributes
  // 213 is for an element without an attribute list, distinct from 212 for a name its list lacks.
  EXPECT_EQ(hb_gError, 213);
}

TEST_F(Attributes, AddRemoveAndCopyValues) {
  EXPECT_EQ(hb_AddAttributeValueUpTo(doc, second, "Id", "more", 1), 0);  // full: unchanged
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Id", -1, 0, 0)),
            (std::vector<std::string>{"i2"}));
  // A limit of -1 lets the value be appended after "i2"; errors come back as the return value
  // (212, 213) rather than in hb_gError.
  EXPECT_EQ(hb_AddAttributeValueUpTo(doc, second, "Id", "more", -1), 0);
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, second, "Id", -1, 0, 0)),
            (std::vector<std::string>{"i2", "more"}));
  hb_gError = 0;
  EXPECT_EQ(hb_AddAttributeValueUpTo(doc, second, "Nope", "x", -1), 212);
  EXPECT_EQ(hb_gError, 0);  // the code is returned, not stored
  EXPECT_EQ(hb_AddAttributeValueUpTo(doc, list, "Id", "x", -1), 213);

  // Removes every stored value equal to "a" (two of them) but not the "a" inside "a  b ".
  EXPECT_EQ(hb_RemoveAttributeValue(doc, first, "Tags", "a"), 0);
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, first, "Tags", -1, 0, 0)),
            (std::vector<std::string>{"a  b ", "c"}));
  EXPECT_EQ(hb_RemoveAttributeValue(doc, first, "Tags", "C"), 0);  // letter case counts
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, first, "Tags", -1, 0, 0)),
            (std::vector<std::string>{"a  b ", "c"}));

  // The first name is the source and the second the target; mode 3 exchanges their values, mode 1
  // moves them and leaves the source empty.
  EXPECT_EQ(hb_CopyAttributeValues(doc, first, "Id", -1, "Count", -1, 3), 1);  // swap
  EXPECT_EQ(value(first, "Id"), "12ab");
  EXPECT_EQ(value(first, "Count"), "i1");
  EXPECT_EQ(hb_CopyAttributeValues(doc, first, "Id", -1, "Status", -1, 1), 1);  // move
  EXPECT_EQ(value(first, "Status"), "12ab");
  EXPECT_EQ(value(first, "Id"), "");
  // A source index of 7 is used instead of the name and matches no attribute, so nothing is
  // copied, 0 is returned and code 212 is left.
  EXPECT_EQ(hb_CopyAttributeValues(doc, first, "Id", 7, "Status", -1, 0), 0);
  EXPECT_EQ(hb_gError, 212);
}

// With memory running out at any point, a writer either reports success and has
// stored the new values, or reports a failure and has stored nothing.
TEST_F(Attributes, WritersReportEveryFailureAndStoreNothingThen) {
  using Values = std::vector<std::string>;
  // Reads values unsplit and without defaults, which is the stored state being checked.
  auto values = [&](F_ObjHandleT e, ConStringT name) {
    return takeStrings(hb_GetAttributeValues(doc, e, name, -1, 0, 0));
  };
  F_StringsT words = makeStrings({"p", "q"});
  // The cases run in order on one document and build on each other: index 2 of second is Count,
  // the added value expects "new" from the first case, and the swap expects the Tags left by the
  // removal.
  struct Case {
    const char *what;
    std::function<bool()> write;  // true when the writer reported success
    std::function<bool()> written;
  } cases[] = {
      {"one value", [&] { return hb_SetAttributeValue(doc, second, "Id", "new") >= 0; },
       [&] { return values(second, "Id") == Values{"new"}; }},
      {"one value by index", [&] { return hb_SetAttributeValueAt(doc, second, 2, "next"), hb_gError == 0; },
       [&] { return values(second, "Count") == Values{"next"}; }},
      {"a number", [&] { return hb_SetAttributeInt(doc, second, "Count", 42), hb_gError == 0; },
       [&] { return values(second, "Count") == Values{"42"}; }},
      {"a list", [&] { return hb_SetAttributeValues(doc, second, "Tags", -1, &words, 0), hb_gError == 0; },
       [&] {
         return values(second, "Tags") == Values{"p", "q"};
       }},
      {"a joined list",
       [&] { return hb_SetAttributeValues(doc, first, "Tags", -1, &words, 1), hb_gError == 0; },
       [&] { return values(first, "Tags") == Values{"p q"}; }},
      {"an added value", [&] { return hb_AddAttributeValueUpTo(doc, second, "Id", "more", -1) == 0; },
       [&] {
         return values(second, "Id") == Values{"new", "more"};
       }},
      {"a removed value", [&] { return hb_RemoveAttributeValue(doc, second, "Tags", "p") == 0; },
       [&] { return values(second, "Tags") == Values{"q"}; }},
      {"a swap", [&] { return hb_CopyAttributeValues(doc, second, "Id", -1, "Tags", -1, 3) == 1; },
       [&] {
         // After the removal Tags holds only "q", so the swap gives Tags the two Id values and Id
         // the single "q".
         return values(second, "Tags") == Values{"new", "more"} && values(second, "Id") == Values{"q"};
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Snapshot of the whole element tree; each failed attempt must leave exactly this.
    const std::string before = fdk::host::elementTree(doc);
    bool done = false;
    // Each attempt lets budget allocations succeed before failing the rest, raising the budget
    // until the write reports success or 100 attempts have passed.
    for (long budget = 0; budget < 100 && !done; ++budget) {
      fdk::host::failAllocationsAfter(budget);
      done = c.write();
      // Set back to -1 before the comparison so that reading the tree runs without injected
      // failures.
      fdk::host::failAllocationsAfter(-1);
      if (!done) {
        ASSERT_EQ(fdk::host::elementTree(doc), before) << "a failed write changed the element";
      }
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(c.written()) << fdk::host::elementTree(doc);
  }
  hb_StringsFree(&words);
}

// Copying an attribute's values onto itself keeps them.
TEST_F(Attributes, CopyingValuesOntoTheSameAttribute) {
  // Mode 0 onto the same attribute returns 1 and keeps all four values in order.
  EXPECT_EQ(hb_CopyAttributeValues(doc, first, "Tags", -1, "Tags", -1, 0), 1);
  EXPECT_EQ(takeStrings(hb_GetAttributeValues(doc, first, "Tags", -1, 0, 0)),
            (std::vector<std::string>{"a  b ", "a", "c", "a"}));
}

TEST_F(Attributes, TokenizingValuesInAList) {
  F_AttributesT attrs{0, nullptr};
  hb_GetElementAttributes(&attrs, doc, first, 0, 0);
  // Splits each value at any of the given characters and drops empty pieces, so "a  b " becomes
  // "a", "b".
  EXPECT_EQ(hb_AttributesTokenizeValues(&attrs, " ,"), 1);
  EXPECT_EQ(itemsOf(attrs.val[1].values), (std::vector<std::string>{"a", "b", "a", "c", "a"}));
  // With 0 the name match ignores letter case and finds Count at 2; with 1 it does not match.
  EXPECT_EQ(hb_AttributesFind(&attrs, "count", 0), 2);
  EXPECT_EQ(hb_AttributesFind(&attrs, "count", 1), -1);
  F_ApiDeallocateAttributes(&attrs);
}

}  // namespace
