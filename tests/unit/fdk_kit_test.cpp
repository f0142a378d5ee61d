// The FDK kit of the stand-in: string utilities, list copiers and deallocators,
// property lists. The fixture's leak check makes every copy/free pair count.
#include <climits>
#include <cstring>
#include <string>

#include "host_fixture.h"

namespace {

class Kit : public HostTest {};

// Each row gives the exact results expected from F_StrCmp and F_StrICmp, always -1, 0 or 1 and
// never just any sign. A null string equals an empty one. "abc" against "ABC" gives 1 until case
// is folded, then 0. "Zeta" against "alpha" flips from -1 to 1 once folded, because 'Z' sorts
// before 'a' only as a raw byte. Bytes above ASCII are not folded, so that row gives -1 both ways.
TEST_F(Kit, CompareTreatsNullAsEmptyAndFoldsAsciiOnly) {
  struct {
    ConStringT a, b;
    int cmp, icmp;
  } cases[] = {
      {nullptr, "", 0, 0},
      {"abc", "ABC", 1, 0},
      {"a", "b", -1, -1},
      {"Zeta", "alpha", -1, 1},
      {"\xC3\x89", "\xC3\xA9", -1, -1},
      {"ab", "abc", -1, -1},
  };
  for (const auto &c : cases) {
    // A null c.a or c.b cannot be appended to a std::string, so the trace prints "(null)" in its
    // place.
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(F_StrCmp(c.a, c.b), c.cmp);
    EXPECT_EQ(F_StrICmp(c.a, c.b), c.icmp);
  }
}

// Leading blanks and a sign are accepted, and reading stops at the first non-digit, so "  -7x"
// gives -7. Null or digitless text gives 0. Values past the int range clamp instead of wrapping:
// "2147483648", one past INT_MAX, still reads as INT_MAX.
TEST_F(Kit, AlphaToIntIsDefinedOnOverflow) {
  struct {
    ConStringT text;
    IntT value;
  } cases[] = {
      {"42", 42},
      {"  -7x", -7},
      {"+5", 5},
      {"abc", 0},
      {nullptr, 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
      {"00012", 12},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(F_StrAlphaToInt(c.text), c.value);
  }
  // The real conversion reads the leading number and ignores a trailing unit; with no number at
  // all it gives 0.0.
  EXPECT_DOUBLE_EQ(F_StrAlphaToReal("2.5pt"), 2.5);
  EXPECT_DOUBLE_EQ(F_StrAlphaToReal("pt"), 0.0);
}

TEST_F(Kit, AffixesSubstringsAndReverse) {
  // Both affix tests are false when the string is shorter than the affix.
  EXPECT_TRUE(F_StrPrefix("hbbk_Test", "hbbk_"));
  EXPECT_FALSE(F_StrPrefix("hb", "hbbk_"));
  EXPECT_TRUE(F_StrSuffix("file.fm", ".fm"));
  EXPECT_FALSE(F_StrSuffix("fm", ".fm"));
  // The result is the zero-based byte index of the first match ("ca" starts at 2 in "abcabc"), or
  // -1 when there is none.
  EXPECT_EQ(F_StrSubString("abcabc", "ca"), 2);
  EXPECT_EQ(F_StrSubString("abc", "x"), -1);

  char text[] = "abcdef";
  // Only the first n characters are reversed: 3 turns "abcdef" into "cbadef". A count past the
  // length (100) covers the whole string, so "cbadef" becomes "fedabc".
  F_StrReverse(text, 3);
  EXPECT_STREQ(text, "cbadef");
  F_StrReverse(text, 100);
  EXPECT_STREQ(text, "fedabc");
}

TEST_F(Kit, StripSpacesInPlace) {
  char text[] = "   a b \t  ";
  // Both strip in place. The trailing strip removes the two blanks but stops at the tab, so "\t"
  // stays.
  F_StrStripLeadingSpaces(text);
  EXPECT_STREQ(text, "a b \t  ");
  F_StrStripTrailingSpaces(text);
  EXPECT_STREQ(text, "a b \t");
}

TEST_F(Kit, TokenizerSkipsRunsOfDelimiters) {
  // As with strtok, the buffer is passed on the first call and nullptr after that. Runs of
  // delimiters yield no empty tokens, and a buffer made only of delimiters gives nullptr on the
  // very first call.
  char text[] = ",,one,,two;three,";
  std::vector<std::string> tokens;
  for (StringT t = F_StrTok(text, ",;"); t; t = F_StrTok(nullptr, ",;")) tokens.emplace_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three"}));
  char blanks[] = ",,,";
  EXPECT_EQ(F_StrTok(blanks, ","), nullptr);
}

// Invalid rows still get a length: each byte of a bad sequence counts as one character, so the 1-,
// 2-, 3- and 4-byte bad strings count 1, 2, 3 and 4.
TEST_F(Kit, Utf8ValidityCountingAndTruncation) {
  struct {
    ConStringT text;
    bool valid;
    UIntT chars;
  } cases[] = {
      {"plain", true, 5},
      {"\xC3\xA9t\xC3\xA9", true, 3},  // two-byte characters
      {"\xE2\x82\xAC", true, 1},       // three bytes
      {"\xF0\x9F\x98\x80!", true, 2},  // four bytes
      {"\xC3", false, 1},              // cut short
      {"\xC0\xAF", false, 2},          // overlong
      {"\xED\xA0\x80", false, 3},      // surrogate
      {"\xF4\x90\x80\x80", false, 4},  // past U+10FFFF
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(F_StrIsValidUTF8(c.text) != 0, c.valid);
    EXPECT_EQ(F_StrLenEnc(c.text, "UTF-8"), c.chars);
  }
  char euro[] =
      "a\xE2\x82\xAC"
      "b";
  // In UTF-8, a 3-byte cut after "a" would split the three-byte character at bytes 1..3, so the
  // whole character is dropped and only "a" is left. Under FrameRoman every byte is one character,
  // so the cut lands at exactly 3 bytes.
  F_StrTruncEnc(euro, 3, "UTF-8");
  EXPECT_STREQ(euro, "a");
  char bytes[] =
      "a\xE2\x82\xAC"
      "b";
  F_StrTruncEnc(bytes, 3, "FrameRoman");
  EXPECT_EQ(std::strlen(bytes), 3u);
}

TEST_F(Kit, CopiersMakeDeepCopiesAndNullItemsBecomeEmpty) {
  // The copy is deep: a null item comes back as "" and copy.val[0] is a new pointer. Deallocating
  // resets val to nullptr. items[0] still belongs to the test, which frees it separately.
  StringT items[] = {F_StrCopyString("a"), nullptr};
  F_StringsT from{2, items};
  F_StringsT copy = F_ApiCopyStrings(&from);
  ASSERT_EQ(copy.len, 2u);
  EXPECT_STREQ(copy.val[0], "a");
  EXPECT_STREQ(copy.val[1], "");
  EXPECT_NE(copy.val[0], items[0]);
  F_ApiDeallocateStrings(&copy);
  EXPECT_EQ(copy.val, nullptr);
  F_Free(items[0]);

  // An empty source still yields an allocated zero-length array, so the copy needs its deallocate
  // like any other.
  F_StringsT empty{0, nullptr};
  copy = F_ApiCopyStrings(&empty);
  EXPECT_EQ(copy.len, 0u);
  EXPECT_NE(copy.val, nullptr);  // always an array
  F_ApiDeallocateStrings(&copy);

  IntT ints[] = {3, -1};
  F_IntsT fromInts{2, ints};
  F_IntsT intsCopy = F_ApiCopyInts(&fromInts);
  EXPECT_EQ(intsCopy.val[1], -1);
  F_ApiDeallocateInts(&intsCopy);
  UIntT uints[] = {7};
  F_UIntsT fromUInts{1, uints};
  F_UIntsT uintsCopy = F_ApiCopyUInts(&fromUInts);
  EXPECT_EQ(uintsCopy.val[0], 7u);
  F_ApiDeallocateUInts(&uintsCopy);
}

// attr owns its name and value list (made by F_StrCopyString and F_ApiCopyStrings), so both the
// copy and attr need their own deallocation. The stack strings x and y were only copied from.
TEST_F(Kit, AttributeAndDefinitionCopies) {
  char x[] = "x", y[] = "y";
  StringT values[] = {x, y};
  F_StringsT valueList{2, values};
  F_AttributeT attr{F_StrCopyString("Id"), F_ApiCopyStrings(&valueList), 1, 2};
  F_AttributesT attrs{1, &attr};
  F_AttributesT copy = F_ApiCopyAttributes(&attrs);
  ASSERT_EQ(copy.len, 1u);
  EXPECT_STREQ(copy.val[0].name, "Id");
  EXPECT_STREQ(copy.val[0].values.val[1], "y");
  EXPECT_EQ(copy.val[0].valflags, 2);
  F_ApiDeallocateAttributes(&copy);
  F_ApiDeallocateAttribute(&attr);

  char yes[] = "Yes", no[] = "No";
  StringT choices[] = {yes, no};
  F_StringsT choiceList{2, choices};
  // A null rangeMax stays null in the copy, unlike string-list items, which turn into "". defCopy
  // serves both as the source of defsCopy and as a copy in its own right, so three deallocations
  // follow.
  F_AttributeDefT def{F_StrCopyString("Show"), True,   1, 2, F_ApiCopyStrings(&choiceList), {0, nullptr},
                      F_StrCopyString("1"),    nullptr};
  F_AttributeDefT defCopy = F_ApiCopyAttributeDef(&def);
  EXPECT_STREQ(defCopy.choices.val[1], "No");
  EXPECT_STREQ(defCopy.rangeMin, "1");
  EXPECT_EQ(defCopy.rangeMax, nullptr);
  F_AttributeDefsT defs{1, &defCopy};
  F_AttributeDefsT defsCopy = F_ApiCopyAttributeDefs(&defs);
  EXPECT_EQ(defsCopy.val[0].attrType, 2);
  F_ApiDeallocateAttributeDefs(&defsCopy);
  F_ApiDeallocateAttributeDef(&defCopy);
  F_ApiDeallocateAttributeDef(&def);
}

TEST_F(Kit, TextItemsCopyTheirStrings) {
  // Only the FTI_String item's data is duplicated. The other item's integer is carried over as a
  // value, and the test compares that value unchanged.
  F_TextItemT items[] = {{0, FTI_String, {}}, {4, 0x40, {}}};
  items[0].u.sdata = F_StrCopyString("text");
  items[1].u.idata = 0x1F000200;
  F_TextItemsT from{2, items};
  F_TextItemsT copy = F_ApiCopyTextItems(&from);
  ASSERT_EQ(copy.len, 2u);
  EXPECT_STREQ(copy.val[0].u.sdata, "text");
  EXPECT_NE(copy.val[0].u.sdata, items[0].u.sdata);
  EXPECT_EQ(copy.val[1].u.idata, 0x1F000200u);
  F_ApiDeallocateTextItems(&copy);
  F_Free(items[0].u.sdata);
}

TEST_F(Kit, PropertyListsFindEntriesByNumber) {
  // Entry 1 is left as allocated. Entry 2 has number 5, so looking up 5 gives index 2 and an
  // absent number gives -1. Deallocating the list resets len to 0.
  F_PropValsT list = F_ApiAllocatePropVals(3);
  ASSERT_EQ(list.len, 3u);
  list.val[0].propIdent.num = 20;
  list.val[0].propVal.valType = FT_String;
  list.val[0].propVal.u.sval = F_StrCopyString("C:\\doc.fm");
  list.val[2].propIdent.num = 5;
  list.val[2].propVal.u.ival = 1;
  EXPECT_EQ(F_ApiGetPropIndex(&list, 5), 2);
  EXPECT_EQ(F_ApiGetPropIndex(&list, 99), -1);
  F_PropValsT copy = F_ApiCopyPropVals(&list);
  EXPECT_STREQ(copy.val[0].propVal.u.sval, "C:\\doc.fm");
  F_ApiDeallocatePropVals(&copy);
  F_ApiDeallocatePropVals(&list);
  EXPECT_EQ(list.len, 0u);
}

TEST_F(Kit, AllocationFailureGivesNull) {
  // After this call allocations fail. Even an empty list copy, which otherwise always gets an
  // array, then comes back with a null val and a length of 0.
  fdk::host::failAllocationsAfter(0);
  EXPECT_EQ(F_StrCopyString("x"), nullptr);
  F_StringsT from{0, nullptr};
  F_StringsT copy = F_ApiCopyStrings(&from);
  EXPECT_EQ(copy.val, nullptr);
  EXPECT_EQ(copy.len, 0u);
}

TEST_F(Kit, PrintfGoesToTheConsole) {
  // A null channel sends the text to the host console. The transcript records the newline in
  // escaped form.
  F_Printf(nullptr, "%s %d\n", "line", 2);
  EXPECT_EQ(fdk::host::console(), "line 2\n");
  EXPECT_EQ(transcript("console"), std::vector<std::string>{"line 2\\n"});
}

}  // namespace
