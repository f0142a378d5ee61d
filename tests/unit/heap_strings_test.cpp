// Heap strings: ownership (every change leaves a new allocation), the three
// forms of empty, comparisons and in-place stripping.
#include <cstring>
#include <string>

#include "hb_strings.h"
#include "host_fixture.h"

namespace {

// The fixture adds nothing to HostTest, whose teardown checks that the allocator holds as many
// blocks as it did at the start, so every test frees each string it makes.
class HeapStrings : public HostTest {};

TEST_F(HeapStrings, NewOfNullIsEmptyAndSetWithNullLeavesNull) {
  // hb_StrNew of null makes an allocated "" rather than returning null, which is why the test
  // asserts non-null before comparing.
  StringT s = hb_StrNew(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "");
  // Setting from null returns null and leaves the variable null, so there is nothing left for the
  // leak check to count.
  EXPECT_EQ(hb_StrSet(&s, nullptr), nullptr);
  EXPECT_EQ(s, nullptr);
}

TEST_F(HeapStrings, FreeReleasesOnceAndToleratesNull) {
  StringT s = hb_StrNew("x");
  // hb_StrFree nulls the variable it is given, which is what lets the second call on the same
  // variable do nothing.
  hb_StrFree(&s);
  EXPECT_EQ(s, nullptr);
  hb_StrFree(&s);  // a second free of the same variable does nothing
  StringT none = nullptr;
  hb_StrFree(&none);
  EXPECT_EQ(none, nullptr);
}

TEST_F(HeapStrings, SetAndMoveReplaceTheDestination) {
  StringT s = hb_StrNew("old");
  // Setting a string from its own text keeps the text, and the returned value is the variable's
  // new value.
  StringT copy = hb_StrSet(&s, s);  // its own text
  EXPECT_EQ(copy, s);
  EXPECT_STREQ(s, "old");

  StringT dest = hb_StrNew("dest");
  // With a last argument of 0 the move copies, leaving both holding "old"; with 1 the source is
  // nulled. Each time, dest's earlier text has to be released, or the teardown's leak check fails.
  hb_StrMove(&s, &dest, 0);
  EXPECT_STREQ(dest, "old");
  EXPECT_STREQ(s, "old");
  hb_StrMove(&s, &dest, 1);
  EXPECT_EQ(s, nullptr);
  EXPECT_STREQ(dest, "old");
  hb_StrFree(&dest);
}

TEST_F(HeapStrings, AppendAndPrependMakeNewAllocations) {
  StringT s = hb_StrNew("mid");
  // The old pointer is kept only to compare addresses: an append that changes the text leaves a
  // new allocation.
  StringT before = s;
  hb_StrAppend(&s, "-end");
  EXPECT_STREQ(s, "mid-end");
  EXPECT_NE(s, before);
  hb_StrPrepend(&s, "start-");
  EXPECT_STREQ(s, "start-mid-end");
  // Null, "" and the sentinel parts add nothing, so only "1" and "2" are appended.
  hb_StrAppendParts(&s, "1", nullptr, "", "2", HB_ERROR_SENTINEL);
  EXPECT_STREQ(s, "start-mid-end12");
  hb_StrFree(&s);

  StringT none = nullptr;
  // Prepending to a null variable makes a new string of the prefix alone.
  hb_StrPrepend(&none, "x");
  EXPECT_STREQ(none, "x");
  hb_StrFree(&none);
}

TEST_F(HeapStrings, AppendingAnEmptyFormKeepsTextAndAllocation) {
  // The three forms of empty are null, "" and the sentinel; for each, the pointer stays the same,
  // so no allocation is made.
  for (ConStringT empty : {static_cast<ConStringT>(nullptr), "", HB_ERROR_SENTINEL}) {
    StringT s = hb_StrNew("keep");
    StringT before = s;
    hb_StrAppend(&s, empty);
    hb_StrPrepend(&s, empty);
    EXPECT_EQ(s, before);
    EXPECT_STREQ(s, "keep");
    hb_StrFree(&s);
  }
}

TEST_F(HeapStrings, FailedAllocationKeepsTheOldText) {
  StringT s = hb_StrNew("precious");
  // With allocations failing, each of the three edits has to keep the old text. Failing is
  // switched off again before the checks and the free.
  fdk::host::failAllocationsAfter(0);
  hb_StrAppend(&s, " more");
  hb_StrPrepend(&s, "more ");
  hb_StrPrependNumberOrText(&s, nullptr, 7);
  fdk::host::failAllocationsAfter(-1);
  EXPECT_STREQ(s, "precious");
  hb_StrFree(&s);
}

TEST_F(HeapStrings, PrependNumberOrText) {
  StringT s = hb_StrNew("abc");
  // Both "" and the sentinel count as no text, so the number goes in front instead: 3 gives
  // "3abc", then -12 gives "-123abc". A non-empty text ("x") wins over 5.
  hb_StrPrependNumberOrText(&s, "", 3);
  EXPECT_STREQ(s, "3abc");
  hb_StrPrependNumberOrText(&s, HB_ERROR_SENTINEL, -12);
  EXPECT_STREQ(s, "-123abc");
  hb_StrPrependNumberOrText(&s, "x", 5);
  EXPECT_STREQ(s, "x-123abc");
  hb_StrFree(&s);
}

TEST_F(HeapStrings, PrependNumberOrTextKeepsItsLimitWithoutOverrun) {
  // 1023 bytes at most, cut between characters: a long tail of two-byte "é".
  std::string tail;
  // The prefix "ab" takes 2 of the 1023 bytes, leaving 1021. That room holds 510 two-byte
  // characters (1020 bytes), since a 511th would need 1022. The result is 1022 bytes, one under
  // the limit, and it stays valid UTF-8.
  for (int i = 0; i < 800; ++i) tail += "\xC3\xA9";
  StringT s = hb_StrNew(tail.c_str());
  hb_StrPrependNumberOrText(&s, "ab", 0);
  size_t len = std::strlen(s);
  EXPECT_LE(len, 1023u);
  EXPECT_EQ(len, 1022u);  // "ab" + 510 whole characters
  EXPECT_TRUE(F_StrIsValidUTF8(s));
  hb_StrFree(&s);

  std::string huge(5000, 'h');
  s = hb_StrNew("old");
  // A single-byte prefix longer than the limit is cut to exactly 1023 bytes.
  hb_StrPrependNumberOrText(&s, huge.c_str(), 0);
  EXPECT_EQ(std::strlen(s), 1023u);
  hb_StrFree(&s);
}

#if HB_BUILD_HOST_VERSION >= 17
// Built only for host version 17 or later. Null, "" and the sentinel parts are skipped wherever
// they stand, including in the last position.
TEST_F(HeapStrings, ConcatSkipsEmptyParts) {
  StringT s = hb_StrConcat(nullptr, "a", "", nullptr, "b");
  EXPECT_STREQ(s, "ab");
  hb_StrFree(&s);
  s = hb_StrConcat("\"", "C:\\run.bat", HB_ERROR_SENTINEL, "\"", nullptr);
  EXPECT_STREQ(s, "\"C:\\run.bat\"");
  hb_StrFree(&s);
}
#endif

// The expected results of the three predicates, each 1 or 0.
struct TestCase {
  ConStringT text;
  int empty, blank, vowel;
};

TEST_F(HeapStrings, EmptyBlankAndVowelTests) {
  // The sentinel with a trailing blank, or with its first byte changed, is ordinary text and
  // counts as neither empty nor blank.
  const std::string sentinelWithBlank = std::string(HB_ERROR_SENTINEL) + " ";
  std::string sentinelOtherCase = HB_ERROR_SENTINEL;
  sentinelOtherCase[0] = 't';
  const TestCase cases[] = {
      {nullptr, 1, 1, 0},
      {"", 1, 1, 0},
      {HB_ERROR_SENTINEL, 1, 0, 0},
      {sentinelOtherCase.c_str(), 0, 0, 0},
      {sentinelWithBlank.c_str(), 0, 0, 0},
      {"   ", 0, 1, 0},
      {"\t", 0, 0, 0},
      {"Apple", 0, 0, 1},
      {"umbrella", 0, 0, 1},
      {"yes", 0, 0, 0},
      {"\xC3\x89t\xC3\xA9", 0, 0, 0},
  };
  // From the table: the sentinel is empty but not blank, spaces are blank but not empty, and a tab
  // is neither. Vowels count in either case, but "y" does not, and neither does a two-byte É.
  for (const auto &c : cases) {
    // SCOPED_TRACE is given "(null)" instead of a null text.
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(hb_StrIsEmpty(c.text), c.empty);
    EXPECT_EQ(hb_StrIsBlank(c.text), c.blank);
    EXPECT_EQ(hb_StrStartsWithVowel(c.text), c.vowel);
  }
}

TEST_F(HeapStrings, Comparisons) {
  // Null compares equal to "" in both the exact and the case-insensitive compare, and
  // hb_StrNotEqual gives the opposite result.
  EXPECT_EQ(hb_StrEqual(nullptr, ""), 1);
  EXPECT_EQ(hb_StrIEqual("", nullptr), 1);
  EXPECT_EQ(hb_StrEqual("Chapter", "chapter"), 0);
  EXPECT_EQ(hb_StrIEqual("Chapter", "cHAPTER"), 1);
  EXPECT_EQ(hb_StrNotEqual("a", "b"), 1);
  EXPECT_EQ(hb_StrNotEqual(nullptr, ""), 0);
  // Case folding leaves other bytes alone: É and é differ.
  EXPECT_EQ(hb_StrIEqual("\xC3\x89", "\xC3\xA9"), 0);
}

TEST_F(HeapStrings, TrimStripsSpacesOnlyInPlace) {
  StringT s = hb_StrNew("  \ttext\t  ");
  StringT before = s;
  // Trimming works in place (same pointer) and removes spaces only, so the tabs stay.
  hb_StrTrim(&s);
  EXPECT_EQ(s, before);
  EXPECT_STREQ(s, "\ttext\t");
  hb_StrStrip(&s);
  EXPECT_STREQ(s, "\ttext\t");
  hb_StrFree(&s);

  s = hb_StrNew("   ");
  // A string of spaces only trims to "", not to null.
  hb_StrTrim(&s);
  EXPECT_STREQ(s, "");
  hb_StrFree(&s);
  hb_StrNoOp();
}

}  // namespace
