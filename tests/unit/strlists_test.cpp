// String lists: growth on lists with and without an array, searching with the
// case flags, stable sorting, removal by rebuild, editing every item, joining,
// unique names and the debugging dump.
#include <cmath>
#include <string>
#include <vector>

#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

// Only the host fixture is needed; every test builds and frees its own lists.
class StrLists : public HostTest {};

TEST_F(StrLists, ListsWithAndWithoutAnArray) {
  F_StringsT list{0, nullptr};
  // Appending to a zeroed list allocates its array and returns the stored copy, the same pointer
  // that the list now holds.
  StringT stored = hb_StringsAppend(&list, "only");
  ASSERT_EQ(list.len, 1u);
  EXPECT_EQ(list.val[0], stored);

  hb_StringsRemoveAt(&list, 0);  // removing the only item keeps an array
  EXPECT_EQ(list.len, 0u);
  ASSERT_NE(list.val, nullptr);
  F_StringsT source = makeStrings({"x", "y"});
  // With both flags 1 nothing is skipped, so x and y both go in.
  hb_StringsAppendList(&list, &source, 1, 1);
  EXPECT_EQ(itemsOf(list), (Items{"x", "y"}));

  hb_StringsFree(&list);  // a freed list has no array: appending a list adds nothing
  // A second free does no harm: the first one already left the list with len 0 and a null array.
  hb_StringsFree(&list);
  hb_StringsAppendList(&list, &source, 1, 1);
  EXPECT_EQ(list.len, 0u);
  EXPECT_EQ(list.val, nullptr);
  hb_StringsAppend(&list, nullptr);  // but a single append works, NULL included
  // A null item is stored as the text (null).
  EXPECT_EQ(itemsOf(list), (Items{"(null)"}));

  // Initialising with 2 gives two items, each a null pointer.
  hb_StringsInit(&list, 2, 1);
  EXPECT_EQ(list.len, 2u);
  EXPECT_EQ(list.val[0], nullptr);
  hb_StringsFree(&list);
  hb_StringsFree(&source);
}

TEST_F(StrLists, AppendListSkipsDuplicatesAndEmptyItems) {
  F_StringsT dest = makeStrings({"b"});
  F_StringsT source = makeStrings({"a", "a", "", HB_ERROR_SENTINEL, "b", "B"});
  // With both flags 0, the second a, the empty item, the error sentinel and the repeated b are
  // skipped. B stays, since this duplicate check tells b from B.
  hb_StringsAppendList(&dest, &source, 0, 0);
  EXPECT_EQ(itemsOf(dest), (Items{"b", "a", "B"}));
  hb_StringsAppendList(&dest, &source, 1, 1);
  // With both flags 1, all six source items are added, so 3 + 6 = 9.
  EXPECT_EQ(dest.len, 9u);
  hb_StringsFree(&dest);
  hb_StringsFree(&source);
}

TEST_F(StrLists, SearchesAndTheirCaseFlags) {
  F_StringsT list = makeStrings({"Alpha", "beta", "alpha", "10.0", "gamma"});
  // A flag of 1 compares exactly, which finds the lowercase alpha at 2; any other flag folds case
  // and stops at Alpha at 0.
  EXPECT_EQ(hb_StringsIndexOf(&list, "alpha", 1), 2);
  EXPECT_EQ(hb_StringsIndexOf(&list, "alpha", 2), 0);  // any flag but 1 folds case
  EXPECT_EQ(hb_StringsIndexOf(&list, "delta", 0), -1);

  EXPECT_EQ(hb_StringsFind(&list, "ALPHA", -5, 0, 0), 0);  // negative start: from 0
  EXPECT_EQ(hb_StringsFind(&list, "alpha", 1, 2, 0), 2);   // any non-zero flag is exact
  // A start equal to the count of 5 searches nothing.
  EXPECT_EQ(hb_StringsFind(&list, "gamma", 5, 1, 0), -1);  // start at the count
  EXPECT_EQ(hb_StringsFind(&list, "", 3, 1, 1), 3);        // "" is contained everywhere
  // The last argument asks for containment: ET lies inside beta only when case is folded.
  EXPECT_EQ(hb_StringsFind(&list, "ET", 0, 0, 1), 1);
  EXPECT_EQ(hb_StringsFind(&list, "ET", 0, 1, 1), -1);

  EXPECT_EQ(hb_StringsFindPrefix(&list, "gam", 1), 4);
  // An empty prefix never matches, unlike the empty containment search above.
  EXPECT_EQ(hb_StringsFindPrefix(&list, "", 1), -1);
  // Items are compared by parsed value, so 10.0 matches the item 10.0 at 3.
  EXPECT_EQ(hb_StringsIndexOfNumber(&list, 10.0), 3);

  // Searching from index 1 with case folded skips Alpha at 0, which leaves only index 2.
  F_UIntsT from = hb_StringsIndexesFrom(&list, "ALPHA", 1, 0);
  EXPECT_EQ(valuesOf(from), (std::vector<UIntT>{2}));
  hb_UIntsFree(&from);

  // The old result list is released before the new one is made.
  F_UIntsT found = makeUInts({9, 9});
  // The call returns the match count of 1, and the 9, 9 placeholders are replaced by the single
  // index.
  EXPECT_EQ(hb_StringsIndexesOf(&list, "alpha", &found), 1);
  EXPECT_EQ(valuesOf(found), (std::vector<UIntT>{2}));
  // A null needle finds nothing and returns 0.
  EXPECT_EQ(hb_StringsIndexesOf(&list, nullptr, &found), 0);
  hb_UIntsFree(&found);

  // Compared exactly, no item repeats; with case folded, Alpha at 0 repeats as alpha, so 0 is
  // returned.
  EXPECT_EQ(hb_StringsFirstRepeated(&list, 1), -1);
  EXPECT_EQ(hb_StringsFirstRepeated(&list, 0), 0);

  F_StringsT other = makeStrings({"ALPHA", "BETA", "ALPHA", "10.0", "GAMMA"});
  // The lists match with case folded but not exactly; after one removal their lengths differ and
  // they never match.
  EXPECT_EQ(hb_StringsEqual(&list, &other, 0), 1);
  EXPECT_EQ(hb_StringsEqual(&list, &other, 1), 0);
  hb_StringsRemoveAt(&other, 4);
  EXPECT_EQ(hb_StringsEqual(&list, &other, 0), 0);
  hb_StringsFree(&other);
  hb_StringsFree(&list);
}

TEST_F(StrLists, SortIsStableAndReverses) {
  // Built by single appends, so each list starts from a null array.
  auto listOf = [](const Items &items) {
    F_StringsT list{0, nullptr};
    for (const auto &item : items) hb_StringsAppend(&list, item.c_str());
    return list;
  };
  struct Case {
    Items input;
    IntT caseSensitive, reverse;
    Items sorted;
  };
  // With case folded, A and a tie and keep their input order, which shows the sort is stable. The
  // reverse flag mirrors the whole ascending result, giving b, a, A.
  const Case cases[] = {
      {{"b", "A", "a"}, 0, 0, {"A", "a", "b"}},
      {{"b", "A", "a"}, 0, 1, {"b", "a", "A"}},
      {{"b", "a", "A"}, 1, 0, {"A", "a", "b"}},
      {{"only"}, 1, 1, {"only"}},
  };
  for (const auto &c : cases) {
    F_StringsT list = listOf(c.input);
    hb_StringsSort(&list, c.caseSensitive, c.reverse);
    EXPECT_EQ(itemsOf(list), c.sorted);
    hb_StringsFree(&list);
  }

  // A text that is no number reads as 0, and so does NaN, so every two items
  // compare; an infinity keeps its value, beyond every finite one.
  const Case numeric[] = {
      {{"10", "1e999", "9"}, 0, 0, {"9", "10", "1e999"}},
      {{"10", "nan", "9", "inf", "-1.5", "-1e999"}, 0, 0, {"-1e999", "-1.5", "nan", "9", "10", "inf"}},
      {{"-inf", "x", "INF", "0"}, 0, 1, {"INF", "0", "x", "-inf"}},
  };
  // In the third case the keys are -inf, 0, inf and 0. Ascending and stable that gives -inf, x, 0,
  // INF, and reversed it gives INF, 0, x, -inf, so ties are mirrored as well.
  for (const auto &c : numeric) {
    F_StringsT list = listOf(c.input);
    hb_StringsSortNumeric(&list, c.reverse);
    EXPECT_EQ(itemsOf(list), c.sorted);
    hb_StringsFree(&list);
  }
  const struct {
    Items items;
    RealT number;
    IntT index;
  } searches[] = {
      {{"inf", "-inf", "1e999", "x"}, 0.0, 3},
      {{"inf", "nan"}, 0.0, 1},
      {{"5", "1e999"}, HUGE_VAL, 1},
      {{"5", "-1e999"}, -HUGE_VAL, 1},
  };
  // 0.0 matches the first item that reads as 0 (x, or nan), and HUGE_VAL matches the overflowing
  // 1e999 because it parses to infinity.
  for (const auto &c : searches) {
    F_StringsT list = listOf(c.items);
    EXPECT_EQ(hb_StringsIndexOfNumber(&list, c.number), c.index) << c.number;
    hb_StringsFree(&list);
  }
  // x reads as 0, so it lands between -1.5 and 9.
  F_StringsT numbers = makeStrings({"10", "9", "x", "-1.5"});
  hb_StringsSortNumeric(&numbers, 0);
  EXPECT_EQ(itemsOf(numbers), (Items{"-1.5", "x", "9", "10"}));
  hb_StringsSwap(&numbers, 0, 3);
  hb_StringsSwap(&numbers, 0, 4);  // outside: nothing
  EXPECT_EQ(itemsOf(numbers), (Items{"10", "x", "9", "-1.5"}));
  hb_StringsFree(&numbers);
}

TEST_F(StrLists, RemovalRebuildsTheList) {
  struct Case {
    const char *what;
    void (*remove)(F_StringsT *);
    Items input, expected;
  };
  // Flags 1,1 drop only the first exact a, while flags 0,0 drop every a regardless of case.
  // hb_StringsRemove takes an index, or -1 to remove by value. The blank flag decides whether
  // items of only spaces go too.
  const Case cases[] = {
      {"first only", [](F_StringsT *l) { hb_StringsRemoveValue(l, "a", 1, 1); }, {"a", "b", "a"}, {"b", "a"}},
      {"all equal", [](F_StringsT *l) { hb_StringsRemoveValue(l, "A", 0, 0); }, {"a", "b", "A"}, {"b"}},
      {"by index", [](F_StringsT *l) { hb_StringsRemove(l, 1, nullptr, 0, 0); }, {"a", "b", "c"}, {"a", "c"}},
      {"bad index", [](F_StringsT *l) { hb_StringsRemoveAt(l, 3); }, {"a", "b", "c"}, {"a", "b", "c"}},
      {"by value", [](F_StringsT *l) { hb_StringsRemove(l, -1, "b", 0, 1); }, {"a", "b", "b"}, {"a"}},
      {"duplicates exact",
       [](F_StringsT *l) { hb_StringsRemoveDuplicates(l, 1); },
       {"a", "A", "a"},
       {"a", "A"}},
      {"duplicates folded",
       [](F_StringsT *l) { hb_StringsRemoveDuplicates(l, 0); },
       {"a", "A", "b"},
       {"a", "b"}},
      {"comments",
       [](F_StringsT *l) { hb_StringsRemoveStartingWith(l, "#", 1); },
       {"#x", "k=v", "#"},
       {"k=v"}},
      {"empty prefix", [](F_StringsT *l) { hb_StringsRemoveStartingWith(l, "", 1); }, {"a"}, {"a"}},
      {"blank kept", [](F_StringsT *l) { hb_StringsRemoveBlank(l, 0); }, {"", "   ", "x"}, {"   ", "x"}},
      {"blank removed", [](F_StringsT *l) { hb_StringsRemoveBlank(l, 1); }, {"", "   ", "x"}, {"x"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    F_StringsT list{0, nullptr};
    for (const auto &s : c.input) hb_StringsAppend(&list, s.c_str());
    c.remove(&list);
    EXPECT_EQ(itemsOf(list), c.expected);
    hb_StringsFree(&list);
  }

  // A freed list rebuilt by a removal by value gets an array again.
  F_StringsT none{0, nullptr};
  hb_StringsRemove(&none, -1, "x", 0, 0);
  EXPECT_NE(none.val, nullptr);
  hb_StringsFree(&none);
}

TEST_F(StrLists, PrependAndInsertUnique) {
  F_StringsT list = makeStrings({"a", "b", "c"});
  hb_StringsPrepend(&list, "z");
  EXPECT_EQ(itemsOf(list), (Items{"z", "a", "b", "c"}));
  // A case-folded duplicate a is removed as part of inserting A.
  hb_StringsInsertUnique(&list, "A", 3, 0, 0);  // other "a" leaves, case-folded
  EXPECT_EQ(itemsOf(list), (Items{"z", "b", "A", "c"}));
  hb_StringsInsertUnique(&list, "c", 99, 0, 1);  // index clamped to the end
  EXPECT_EQ(itemsOf(list), (Items{"z", "b", "A", "c"}));
  hb_StringsInsertUnique(&list, "z", -3, 1, 1);  // duplicates allowed, index clamped to 0
  EXPECT_EQ(itemsOf(list), (Items{"z", "z", "b", "A", "c"}));
  hb_StringsFree(&list);
}

TEST_F(StrLists, EditingEveryItem) {
  F_StringsT list = makeStrings({"  one two ", "three", "\xE2\x80\x9Cq\xE2\x80\x9D"});
  // Trimming removes the outer spaces of the first item. Strip then returns 3 for this three-item
  // list.
  hb_StringsTrim(&list);
  EXPECT_EQ(hb_StringsStrip(&list), 3);
  EXPECT_EQ(itemsOf(list), (Items{"one two", "three", "\xE2\x80\x9Cq\xE2\x80\x9D"}));
  hb_StringsStraightenQuotes(&list);
  // With case folded, E matches three times: once in on3 and twice in thr33.
  EXPECT_EQ(hb_StringsReplaceAll(&list, "E", "3", 0), 3);
  EXPECT_EQ(itemsOf(list), (Items{"on3 two", "thr33", "\"q\""}));

  hb_StringsSplitWords(&list);
  EXPECT_EQ(itemsOf(list), (Items{"on3", "two", "thr33", "\"q\""}));
  hb_StringsFree(&list);

  list = makeStrings({"a  b"});
  hb_StringsSplitWords(&list);  // the empty piece between two spaces stays
  EXPECT_EQ(itemsOf(list), (Items{"a", "", "b"}));
  hb_StringsFree(&list);

  list = makeStrings({"5", "05", "0", "x", "12", "-3"});
  // With all flags zero, 05, 0 and the non-number x are dropped. The second call, given 1 and 10,
  // keeps only 5 of 5, 12 and -3.
  hb_StringsNormalizeInts(&list, 0, 0, 0, 0);
  EXPECT_EQ(itemsOf(list), (Items{"5", "12", "-3"}));
  hb_StringsNormalizeInts(&list, 1, 10, 1, 1);
  EXPECT_EQ(itemsOf(list), (Items{"5"}));
  hb_StringsFree(&list);
}

TEST_F(StrLists, JoiningIntoOneItemOrText) {
  F_StringsT list = makeStrings({"x", "y"});
  // The separator goes only between items, so two items give one separator.
  EXPECT_EQ(takeString(hb_StringsToText(&list, ", ")), "x, y");
  hb_StringsJoin(&list, "");  // an empty separator is a space
  EXPECT_EQ(itemsOf(list), (Items{"x y"}));
  hb_StringsFree(&list);
  hb_StringsJoin(&list, "-");  // nothing to join
  EXPECT_EQ(list.val, nullptr);

  list = makeStrings({"", "a", HB_ERROR_SENTINEL, "b", "c", "d"});
  // Every item but the list's first starts a line, even when the first is left out.
  EXPECT_EQ(takeString(hb_StringsToPrefixedLines(&list, "- ", 0, 0)), "\n- a\n- b\n- c\n- d");
  // With 2 and 0 the output ends after b, again skipping the empty first item and the sentinel.
  EXPECT_EQ(takeString(hb_StringsToPrefixedLines(&list, "> ", 2, 0)), "\n> a\n> b");
  // With 1 and 1 the sentinel item is written, and the output ends there.
  EXPECT_EQ(takeString(hb_StringsToPrefixedLines(&list, "", 1, 1)), "\na\n" HB_ERROR_SENTINEL);
  hb_StringsFree(&list);
}

TEST_F(StrLists, DumpListsFiftyItemsInTheAlert) {
  F_StringsT list{0, nullptr};
  for (int i = 0; i < 60; ++i) hb_StringsAppend(&list, ("item" + std::to_string(i)).c_str());
  // In the alert, each item shows as its index, the text between arrows and its byte length. Line
  // breaks appear as the two characters backslash and n, and output stops after 50 of the 60
  // items.
  hb_StringsDump(&list, 1, 0);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("STRINGS:\\n\\n0 ->item0<- (5)\\n"), std::string::npos);
  EXPECT_NE(alerts[0].find("49 ->item49<- (6)\\nMore than 50 items (60). Stopping here."), std::string::npos);
  EXPECT_EQ(alerts[0].find("item50"), std::string::npos);
  EXPECT_EQ(fdk::host::console(), "");

  // Sent to the console instead, all 60 items are written between rule lines, and no alert is
  // added.
  hb_StringsDump(&list, 0, 1);
  EXPECT_EQ(transcript("alert").size(), 1u);
  std::string console = fdk::host::console();
  EXPECT_EQ(console.rfind("\n\n___________________________\nSTRINGS:\n\n0 ->item0<- (5)\n", 0), 0u);
  EXPECT_NE(console.find("59 ->item59<- (6)\n\n___________________________"), std::string::npos);
  hb_StringsFree(&list);
}

TEST_F(StrLists, MakeUniqueName) {
  struct Case {
    const char *name;
    Items taken;
    IntT method, tries, changed;
    const char *result;
  };
  // Method 1 replaces the last character with A, B, C and so on, while method 2 appends 1, 2 and
  // so on. The return value is 1 only when the name changed. For example, with abcA and abcB
  // taken, abcd becomes abcC on the third try.
  const Case cases[] = {
      {"abcd", {"abcd"}, 1, 5, 1, "abcA"},
      {"abcd", {"abcd", "abcA", "abcB"}, 1, 5, 1, "abcC"},
      {"abcd", {"abcd", "abcA", "abcB"}, 1, 2, 0, "abcd"},  // out of tries
      {"a", {"a", "A", "B"}, 1, 30, 1, "C"},
      {"abcd", {"abcd"}, 2, 5, 1, "abcd1"},
      {"abcd", {"abcd", "abcd1", "abcd2"}, 2, 1, 0, "abcd"},  // tries + 1 candidates at most
      {"free", {"other"}, 1, 5, 0, "free"},                   // not taken: unchanged
      {"caf\xC3\xA9", {"caf\xC3\xA9"}, 1, 5, 1, "cafA"},      // the last character, not its last byte
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    F_StringsT taken{0, nullptr};
    for (const auto &s : c.taken) hb_StringsAppend(&taken, s.c_str());
    StringT name = hb_StrNew(c.name);
    EXPECT_EQ(hb_MakeUniqueName(&name, &taken, c.method, c.tries), c.changed);
    EXPECT_STREQ(name, c.result);
    hb_StrFree(&name);
    hb_StringsFree(&taken);
  }

  // The letter counter gives up when it outgrows the name: A..Z are taken.
  F_StringsT letters = makeStrings({"q"});
  for (char c = 'A'; c <= 'Z'; ++c) hb_StringsAppend(&letters, std::string(1, c).c_str());
  StringT q = hb_StrNew("q");
  // For the one-character name q, every letter from A to Z is taken, so even 100 tries return 0.
  EXPECT_EQ(hb_MakeUniqueName(&q, &letters, 1, 100), 0);
  EXPECT_STREQ(q, "q");
  hb_StrFree(&q);
  hb_StringsFree(&letters);

  // Names far beyond the old 1024-byte work buffer.
  std::string longName(3000, 'n');
  F_StringsT taken = makeStrings({longName.c_str()});
  StringT name = hb_StrNew(longName.c_str());
  // Method 2 appends 1, giving 3001 characters; method 1 replaces the last of the 3000 n's with A,
  // which keeps the length.
  EXPECT_EQ(hb_MakeUniqueName(&name, &taken, 2, 3), 1);
  EXPECT_EQ(std::string(name), longName + "1");
  hb_StrSet(&name, longName.c_str());
  EXPECT_EQ(hb_MakeUniqueName(&name, &taken, 1, 3), 1);
  EXPECT_EQ(std::string(name), longName.substr(0, 2999) + "A");
  hb_StrFree(&name);
  hb_StringsFree(&taken);
}

}  // namespace
