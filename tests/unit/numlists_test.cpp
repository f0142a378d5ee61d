// Integer lists, attribute lists, text items and number-and-text entries:
// growth, removal as a stack, merging attributes, and the result lists that are
// reset (and released) before they are filled.
#include <fstream>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

// Adds nothing to HostTest; the fixture's leak check (named in the results test below) is why
// every list these tests build is freed before the test returns.
class NumLists : public HostTest {};

TEST_F(NumLists, InitGivesCountOrRoom) {
  F_IntsT ints{0, nullptr};
  hb_IntsInit(&ints, 5, 0);
  EXPECT_EQ(ints.len, 0u);  // room for 5, but empty
  ASSERT_NE(ints.val, nullptr);
  EXPECT_EQ(hb_IntsPush(&ints, -4), 0);
  EXPECT_EQ(ints.val[0], -4);
  hb_IntsInit(&ints, 0, 1);  // releases the old array
  EXPECT_EQ(ints.len, 0u);
  hb_IntsFree(&ints);

  F_UIntsT uints{0, nullptr};
  // Unlike hb_IntsInit above, the unsigned init with the same arguments (5, 0) sets len to 5 and
  // fills the items with zero.
  hb_UIntsInit(&uints, 5, 0);
  EXPECT_EQ(uints.len, 5u);
  EXPECT_EQ(valuesOf(uints), (std::vector<UIntT>{0, 0, 0, 0, 0}));
  hb_UIntsInit(&uints, 0, 1);
  ASSERT_NE(uints.val, nullptr);  // an array also for n = 0
  EXPECT_EQ(uints.len, 0u);
  // Freeing puts val back to nullptr, so a freed list is in the same state as a fresh {0, nullptr}
  // one.
  hb_UIntsFree(&uints);
  EXPECT_EQ(uints.val, nullptr);

  F_IntsT values{0, nullptr};
  // hb_ValuesInit fills an F_IntsT but behaves like the unsigned init: len becomes n, here 3.
  hb_ValuesInit(&values, 3, 0);
  EXPECT_EQ(values.len, 3u);
  hb_IntsFree(&values);
}

TEST_F(NumLists, PushAndRemoveWorkAsAStack) {
  F_UIntsT stack = makeUInts({});
  // Each push returns the index of the new last item: 0, 1 and 2 for three pushes.
  EXPECT_EQ(hb_UIntsPush(&stack, 7), 0);
  EXPECT_EQ(hb_UIntsPush(&stack, 3), 1);
  EXPECT_EQ(hb_UIntsPush(&stack, 7), 2);

  // The array pointer is kept to show that a removal which matches nothing leaves the array where
  // it was.
  UIntT *before = stack.val;
  hb_UIntsRemove(&stack, 99, -1);  // absent value: untouched
  EXPECT_EQ(stack.val, before);
  hb_UIntsRemove(&stack, 0, 3);  // index past the end: untouched
  EXPECT_EQ(stack.val, before);
  EXPECT_EQ(valuesOf(stack), (std::vector<UIntT>{7, 3, 7}));

  hb_UIntsRemove(&stack, 7, -1);  // only the first equal item
  EXPECT_EQ(valuesOf(stack), (std::vector<UIntT>{3, 7}));
  // With an index of 0 or more the value is not looked for: 0 is not in {3, 7}, yet the item at
  // index 1, the 7, goes.
  hb_UIntsRemove(&stack, 0, static_cast<IntT>(stack.len) - 1);  // pop
  EXPECT_EQ(valuesOf(stack), (std::vector<UIntT>{3}));
  // Prepend moves the existing items up one place.
  hb_UIntsPrepend(&stack, 9);
  EXPECT_EQ(valuesOf(stack), (std::vector<UIntT>{9, 3}));
  EXPECT_EQ(hb_UIntsIndexOf(&stack, 3), 1);
  EXPECT_EQ(hb_UIntsIndexOf(&stack, 4), -1);
  hb_UIntsFree(&stack);
}

TEST_F(NumLists, AppendListsAndIntersect) {
  F_UIntsT dest = makeUInts({1, 2});
  F_UIntsT source = makeUInts({2, 3, 3});
  // With flag 1 an item goes in only if dest does not hold it yet, counting what this call has
  // already added: 2 is skipped, the first 3 goes in, the second 3 is then a duplicate. With 0
  // every item is appended.
  hb_UIntsAppendList(&dest, &source, 1);
  EXPECT_EQ(valuesOf(dest), (std::vector<UIntT>{1, 2, 3}));
  hb_UIntsAppendList(&dest, &source, 0);
  EXPECT_EQ(valuesOf(dest), (std::vector<UIntT>{1, 2, 3, 2, 3, 3}));

  F_UIntsT noArray{0, nullptr};
  hb_UIntsAppendList(&noArray, &source, 0);  // a destination without an array takes nothing
  EXPECT_EQ(noArray.val, nullptr);

  F_IntsT ints{0, nullptr};
  for (IntT v : {7, 3, 7}) hb_IntsPush(&ints, v);
  // LastPosition counts from 1 and gives 0 for a missing value, unlike IndexOf's 0-based result
  // and -1: the last 7 of {7, 3, 7} is at index 2, position 3.
  EXPECT_EQ(hb_IntsLastPosition(&ints, 7), 3);
  EXPECT_EQ(hb_IntsLastPosition(&ints, 5), 0);
  F_IntsT more{0, nullptr};
  hb_IntsPush(&more, 1);
  // The signed append takes no flag; ints becomes {7, 3, 7, 1}.
  hb_IntsAppendList(&ints, &more);
  EXPECT_EQ(ints.len, 4u);

  // Items of the first list, in its order and with its repetitions.
  F_UIntsT common = hb_UIntsIntersect(&ints, &source);
  // Worked: of {7, 3, 7, 1} only 3 occurs in {2, 3, 3}, so the result is {3}; the second 3 of
  // source adds nothing.
  EXPECT_EQ(valuesOf(common), (std::vector<UIntT>{3}));
  hb_UIntsFree(&common);
  hb_IntsFree(&more);
  hb_IntsFree(&ints);
  hb_UIntsFree(&source);
  hb_UIntsFree(&dest);
}

TEST_F(NumLists, ToStringsWritesSignedAndDumpShowsItems) {
  F_UIntsT list = makeUInts({0, 42, 2147483648u});
  // Items are written as signed 32-bit numbers, so 2147483648 (2^31) reads as -2147483648.
  F_StringsT texts = hb_UIntsToStrings(&list);
  EXPECT_EQ(itemsOf(texts), (Items{"0", "42", "-2147483648"}));
  hb_StringsFree(&texts);

  // Each dumped line reads "index ->text<- (length of text)": "42" gives (2) and "-2147483648"
  // gives (11). With these arguments one alert holds item 1's line while item 2's line reaches the
  // console.
  hb_UIntsDump(&list, 1, 1);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("1 ->42<- (2)"), std::string::npos);
  EXPECT_NE(fdk::host::console().find("2 ->-2147483648<- (11)"), std::string::npos);
  hb_UIntsFree(&list);
}

// An attribute list of (name, values) pairs built through the library.
F_AttributesT makeAttributes(
    std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>> entries) {
  // hb_AttributesAddEmpty appends one blank attribute, so the entry to fill is the last one; its
  // name and values are filled in place and the list is later freed whole with hb_AttributesFree.
  F_AttributesT list{0, nullptr};
  for (const auto &[name, values] : entries) {
    hb_AttributesAddEmpty(&list);
    F_AttributeT &attr = list.val[list.len - 1];
    attr.name = hb_StrNew(name);
    attr.values = makeStrings(values);
  }
  return list;
}

// One line per attribute, "name: v1 v2", or "name:" with no values, so a whole list is compared in
// one assertion; each name must be set.
std::vector<std::string> describe(const F_AttributesT &list) {
  std::vector<std::string> out;
  for (UIntT i = 0; i < list.len; ++i) {
    std::string line = std::string(list.val[i].name) + ":";
    for (const auto &v : itemsOf(list.val[i].values)) line += " " + v;
    out.push_back(line);
  }
  return out;
}

TEST_F(NumLists, MergeAddsMissingAttributesAndValues) {
  F_AttributesT dest = makeAttributes({{"Id", {"b"}}});
  F_AttributesT source = makeAttributes({{"Id", {"a", "b"}}, {"id", {"x"}}, {"Role", {}}});
  // allow is set on dest's Id to show that merging values into an attribute keeps its other
  // fields, while an attribute taken over from source has 0 here.
  dest.val[0].allow = 1;
  // The return is the number of source attributes, 3 here; the next test gets 4 from four source
  // attributes while only two are added. The existing Id gains only "a", after its own values,
  // since "b" is already there.
  EXPECT_EQ(hb_AttributesMerge(&dest, &source, 1, 0, 0), 3);
  // Names match exactly: "id" is a second attribute.
  EXPECT_EQ(describe(dest), (std::vector<std::string>{"Id: b a", "id: x", "Role:"}));
  EXPECT_EQ(dest.val[0].allow, 1);
  EXPECT_EQ(dest.val[2].allow, 0);
  EXPECT_NE(dest.val[1].values.val, source.val[1].values.val);  // copies, not shared

  F_AttributesT empty{0, nullptr};
  // An empty source changes nothing and returns 0.
  EXPECT_EQ(hb_AttributesMerge(&dest, &empty, 0, 0, 0), 0);
  hb_AttributesFree(&source);
  hb_AttributesFree(&dest);
}

TEST_F(NumLists, MergeWithTheFilterLeavesOutReadOnlyAttributes) {
  // The fixture document is copied byte for byte into the host's file system so openFile can load
  // it by a drive path.
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/readonly.fm", std::ios::binary);
  writeFile("C:\\t.fm", std::string(std::istreambuf_iterator<char>(in), {}));
  F_ObjHandleT doc = openFile("C:\\t.fm");
  // topic is the highest-level element of the main flow; Merge takes doc and this element to tell
  // which attributes are read-only.
  F_ObjHandleT topic = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  F_AttributesT dest{0, nullptr};
  // Id and Stamp are read-only, by codes 2 and 3.
  F_AttributesT source =
      makeAttributes({{"Id", {"t2"}}, {"Audience", {"admin"}}, {"Stamp", {"s"}}, {"Undefined", {"u"}}});
  // With the filter on, Id and Stamp are left out and the other two pass; the return is still 4,
  // the count of source attributes.
  EXPECT_EQ(hb_AttributesMerge(&dest, &source, 1, doc, topic), 4);
  EXPECT_EQ(describe(dest), (std::vector<std::string>{"Audience: admin", "Undefined: u"}));
  hb_AttributesFree(&dest);
  // dest can be merged into again after hb_AttributesFree; with the filter off all four are taken,
  // Id first.
  EXPECT_EQ(hb_AttributesMerge(&dest, &source, 0, doc, topic), 4);  // without the filter: all
  EXPECT_EQ(describe(dest).front(), "Id: t2");
  hb_AttributesFree(&dest);
  hb_AttributesFree(&source);
  F_ApiClose(doc, 0);
}

TEST_F(NumLists, AttributeValuesSplitJoinAndRemove) {
  F_AttributesT list = makeAttributes({{"Class", {"a b", "c"}}, {"Id", {"x"}}, {"Class", {"z"}}});
  // Each value is split at blanks: {"a b", "c"} becomes {"a", "b", "c"}. describe prints both
  // alike, so the join below is what shows the split: unsplit, it would give "a b|c".
  hb_AttributesSplitValues(&list);
  EXPECT_EQ(describe(list), (std::vector<std::string>{"Class: a b c", "Id: x", "Class: z"}));
  // Each attribute's values become one value joined by the separator; an attribute with one value
  // keeps it as it is. The result is 3 with three attributes in the list.
  EXPECT_EQ(hb_AttributesJoinValues(&list, "|"), 3);
  EXPECT_EQ(describe(list), (std::vector<std::string>{"Class: a|b|c", "Id: x", "Class: z"}));

  hb_AttributesRemove(&list, 7, nullptr);  // past the end: nothing
  EXPECT_EQ(list.len, 3u);
  hb_AttributesRemove(&list, -1, "Class");  // every attribute of that name
  EXPECT_EQ(describe(list), (std::vector<std::string>{"Id: x"}));
  // Removing the last attribute by index empties the list but keeps its array.
  hb_AttributesRemove(&list, 0, nullptr);
  EXPECT_EQ(list.len, 0u);
  ASSERT_NE(list.val, nullptr);
  hb_AttributesFree(&list);

  // Init with (2, 0) makes two blank attributes whose names are null.
  hb_AttributesInit(&list, 2, 0);
  EXPECT_EQ(list.len, 2u);
  EXPECT_EQ(list.val[1].name, nullptr);
  hb_AttributesInit(&list, 0, 1);
  EXPECT_EQ(list.len, 0u);
  hb_AttributesFree(&list);
}

TEST_F(NumLists, TextItemsJoinAndRemove) {
  F_TextItemsT items{0, nullptr};
  const std::pair<IntT, const char *> parts[] = {
      {FTI_String, "first "}, {4, nullptr}, {FTI_String, "mid"}, {FTI_String, " last"}};
  // The array is sized for the four parts below, and len counts up as each is written.
  items.val = static_cast<F_TextItemT *>(F_Alloc(sizeof(F_TextItemT) * 4, 0));
  for (const auto &[type, text] : parts) {
    F_TextItemT &item = items.val[items.len++];
    // The offset is set after len grows, so the four items get offsets 1 to 4.
    item.offset = static_cast<IntT>(items.len);
    item.dataType = type;
    if (text) {
      item.u.sdata = hb_StrNew(text);
    } else {
      item.u.idata = 0x2A0001F5;  // an anchored object
    }
  }
  // Only string items add text, in order: "first " + "mid" + " last"; the handle item adds
  // nothing.
  EXPECT_EQ(takeString(hb_TextItemsToText(&items, 0, 0)), "first mid last");
  EXPECT_EQ(takeString(hb_TextItemsToText(&items, 1, 1)), "mid");

  // Index 4 equals len and -1 is negative: both leave the list as it was.
  hb_TextItemsRemoveAt(&items, 4);  // past the end
  hb_TextItemsRemoveAt(&items, -1);
  EXPECT_EQ(items.len, 4u);
  // Removing item 0 shifts the rest down one place, so the handle item is now first.
  hb_TextItemsRemoveAt(&items, 0);
  ASSERT_EQ(items.len, 3u);
  EXPECT_EQ(items.val[0].u.idata, 0x2A0001F5u);  // other items keep their handles
  EXPECT_EQ(takeString(hb_TextItemsToText(&items, 0, 0)), "mid last");
  F_ApiDeallocateTextItems(&items);
}

TEST_F(NumLists, EntriesSearchAndResultListsAreReleasedBeforeReuse) {
  // The middle row has no text, which the searches below pass over.
  hb_EntryT rows[] = {{1, const_cast<StringT>("para")}, {2, nullptr}, {3, const_cast<StringT>("para")}};
  hb_EntriesT entries{3, rows};
  // The first matching row's index is returned, 0 here, or -1 without a match.
  EXPECT_EQ(hb_EntriesIndexOfText(&entries, "para"), 0);
  EXPECT_EQ(hb_EntriesIndexOfText(&entries, "title"), -1);

  // The result holds an earlier list; the leak check of the fixture fails if
  // the reset does not release it.
  F_UIntsT found = makeUInts({5, 6, 7});
  // Returns 1 when a row matches; found is reset first, so it holds {0, 2} and none of the earlier
  // {5, 6, 7}.
  EXPECT_EQ(hb_EntriesIndexesOfText(&entries, "para", &found), 1);
  EXPECT_EQ(valuesOf(found), (std::vector<UIntT>{0, 2}));
  // Without a match, and for a null text, the result is 0 and found is left empty.
  EXPECT_EQ(hb_EntriesIndexesOfText(&entries, "title", &found), 0);
  EXPECT_EQ(found.len, 0u);
  EXPECT_EQ(hb_EntriesIndexesOfText(&entries, nullptr, &found), 0);
  hb_UIntsFree(&found);

  F_StringsT texts = makeStrings({"old"});
  // texts is reset before filling: "old" is gone and the row without text adds nothing, leaving
  // the two "para" texts.
  EXPECT_EQ(hb_EntriesTextsToStrings(&entries, &texts), 1);
  EXPECT_EQ(itemsOf(texts), (Items{"para", "para"}));
  hb_StringsFree(&texts);
}

}  // namespace
