// Substrings, UTF-8 characters and splitting: byte cuts that never split a
// character where a text is shown, characters of two, three and four bytes and
// invalid sequences, splitting with and without separators for texts of any
// length, tokens, word wrapping and line breaks.
#include <string>
#include <vector>

#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

// Characters of each UTF-8 length, and an invalid sequence (a lead byte with no
// continuation).
#define E_ACUTE "\xC3\xA9"           // é, 2 bytes
#define EURO "\xE2\x82\xAC"          // €, 3 bytes
#define GRINNING "\xF0\x9F\x98\x80"  // 😀, 4 bytes
// 0xC3 opens a two-byte UTF-8 character, but "(" is no continuation byte, so the pair is not valid
// UTF-8.
#define INVALID "\xC3("

class Substrings : public HostTest {};

TEST_F(Substrings, SubstringByBytes) {
  struct Case {
    IntT start, end;
    ConStringT result;
  };
  // Bounds are byte positions, start included and end excluded: {2, 4} gives "cd", and an end past
  // the length stops at it. A start at or past the length, an empty or reversed range, or a
  // negative start gives an empty string, as does a null text.
  const Case cases[] = {{2, 4, "cd"}, {2, 99, "cdef"}, {6, 7, ""},      {3, 3, ""},
                        {4, 2, ""},   {-1, 2, ""},     {0, 6, "abcdef"}};
  for (const auto &c : cases) EXPECT_EQ(takeString(hb_StrSubstring("abcdef", c.start, c.end)), c.result);
  EXPECT_EQ(takeString(hb_StrSubstring(nullptr, 0, 2)), "");
}

TEST_F(Substrings, TruncateInPlaceAtCharacterBoundaries) {
  struct Case {
    ConStringT text;
    IntT keep, dropFromEnd;
    ConStringT result;
  };
  // With dropFromEnd -1, keep bytes stay from the start; otherwise that many bytes go from the
  // end, and more than the length empties the text. A cut that would fall inside a character drops
  // the whole character: keeping 2 bytes of "a" E_ACUTE leaves "a", since é fills bytes 1 and 2.
  // Text that is not UTF-8 is cut at the byte.
  const Case cases[] = {
      {"abcdef", 2, -1, "ab"},       {"abcdef", 0, 2, "abcd"},
      {"abcdef", 0, -1, ""},         {"abcdef", 10, -1, "abcdef"},
      {"abcdef", 5, 9, ""},          {"a" E_ACUTE "b", 2, -1, "a"},  // never half a character
      {"a" GRINNING, 4, -1, "a"},    {GRINNING, 2, -1, ""},
      {"a" INVALID, 2, -1, "a\xC3"},  // not UTF-8: cut at the byte
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(editedCopy(c.text, [&](StringT *s) { hb_StrTruncate(s, c.keep, c.dropFromEnd); }), c.result);
  }
  StringT s = hb_StrNew("abcdef");
  StringT before = s;
  hb_StrTruncate(&s, 3, -1);
  EXPECT_EQ(s, before);  // in place
  hb_StrFree(&s);
}

TEST_F(Substrings, DropAndRemoveFromTheLeft) {
  struct Case {
    ConStringT text;
    IntT n;
    ConStringT dropped, removed;
  };
  // The two calls differ only when n exceeds the length: dropping 5 from "abc" empties it, while
  // removing 5 leaves it whole. Zero and negative counts change nothing.
  const Case cases[] = {{"abc", 5, "", "abc"},
                        {"abc", 3, "", ""},
                        {"abc", 1, "bc", "bc"},
                        {"abc", 0, "abc", "abc"},
                        {"abc", -2, "abc", "abc"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " by " + std::to_string(c.n));
    EXPECT_EQ(editedCopy(c.text, [&](StringT *s) { hb_StrDropLeft(s, c.n); }), c.dropped);
    EXPECT_EQ(editedCopy(c.text, [&](StringT *s) { hb_StrRemoveLeft(s, c.n); }), c.removed);
  }
  // Far beyond the old 10000-byte bound.
  std::string text = "head" + std::string(20000, 't');
  EXPECT_EQ(editedCopy(text, [](StringT *s) { hb_StrRemoveLeft(s, 4); }), std::string(20000, 't'));
}

TEST_F(Substrings, AbbreviateKeepsWholeCharacters) {
  std::string seventy;
  // The letters cycle from a to z, so each offset is recognisable: substr(10) starts at 'k'.
  for (int i = 0; i < 70; ++i) seventy += static_cast<char>('a' + i % 26);
  struct Case {
    std::string text;
    IntT n, keepEnd;
    std::string result;
  };
  const std::string e10 = [] {
    std::string s;
    for (int i = 0; i < 10; ++i) s += E_ACUTE;
    return s;
  }();
  const std::string longText = std::string(1500, 'x') + std::string(1500, 'y');
  // n bytes are kept, the first ones or, with keepEnd, the last, and "..." is added outside them.
  // So 60 of 70 letters give 63 bytes, and a text of exactly n gets no dots. In "ab" GRINNING
  // "cd", the first 4 bytes end inside the emoji and the last 4 begin inside it, so only "ab" or
  // "cd" is kept.
  const Case cases[] = {
      {seventy, 60, 0, seventy.substr(0, 60) + "..."},
      {seventy, 60, 1, "..." + seventy.substr(10)},
      {seventy.substr(0, 60), 60, 0, seventy.substr(0, 60)},
      {e10, 5, 0, E_ACUTE E_ACUTE "..."},  // 5 bytes would split the third é
      {e10, 5, 1, "..." E_ACUTE E_ACUTE},
      {"ab" GRINNING "cd", 4, 0, "ab..."},
      {"ab" GRINNING "cd", 4, 1, "...cd"},
      {"ab" INVALID "cd", 3, 0, "ab\xC3..."},  // not UTF-8: byte cuts
      // Far beyond the old 1024-byte buffer, both ways.
      {longText, 2000, 0, longText.substr(0, 2000) + "..."},
      {longText, 2000, 1, "..." + longText.substr(1000)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20) + " n=" + std::to_string(c.n) +
                 " keepEnd=" + std::to_string(c.keepEnd));
    std::string out = editedCopy(c.text, [&](StringT *s) { hb_StrAbbreviate(s, c.n, c.keepEnd); });
    EXPECT_EQ(out, c.result);
  }
}

TEST_F(Substrings, CharactersOfEveryLength) {
  struct Case {
    std::string text;
    IntT chars;
    std::string first, reversed;
  };
  // An invalid byte counts as one character, so "a" INVALID has 3 characters and reverses byte by
  // byte. Its expected text is split into two literals because an a right after \xC3 would be read
  // as a further hex digit.
  const Case cases[] = {
      {"", 0, "", ""},
      {"ab", 2, "a", "ba"},
      {E_ACUTE EURO, 2, E_ACUTE, EURO E_ACUTE},
      {EURO "x", 2, EURO, "x" EURO},
      {GRINNING "z", 2, GRINNING, "z" GRINNING},
      {"a" INVALID, 3, "a",
       "(\xC3"
       "a"},  // invalid: one character per byte
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hb_StrCharLen(c.text.c_str()), c.chars);
    EXPECT_EQ(takeString(hb_StrFirstChar(c.text.c_str())), c.first);
    if (!c.text.empty()) {
      EXPECT_EQ(editedCopy(c.text, [](StringT *s) { hb_StrReverseUtf8(s); }), c.reversed);
    }
  }
  EXPECT_EQ(hb_StrCharLen(nullptr), 0);
}

TEST_F(Substrings, CutsCountedInCharacters) {
  // five holds 1 + 2 + 3 + 4 + 1 = 11 bytes but only 5 characters, and the bounds below count
  // characters: [1, 3) gives é and €.
  const std::string five = "a" E_ACUTE EURO GRINNING "z";
  EXPECT_EQ(takeString(hb_StrSubstringUtf8(five.c_str(), 1, 3)), E_ACUTE EURO);
  EXPECT_EQ(takeString(hb_StrSubstringUtf8(five.c_str(), 3, 99)), GRINNING "z");
  EXPECT_EQ(takeString(hb_StrSubstringUtf8(five.c_str(), 5, 6)), "");

  struct Case {
    IntT keep, dropFromEnd;
    std::string truncated;
  };
  // keep counts characters from the start and dropFromEnd counts characters from the end: {0, 1}
  // removes only the z, and a keep beyond 5 keeps everything.
  const Case truncations[] = {{2, -1, "a" E_ACUTE},
                              {4, -1, "a" E_ACUTE EURO GRINNING},
                              {0, 1, "a" E_ACUTE EURO GRINNING},
                              {9, -1, five},
                              {0, -1, ""}};
  for (const auto &c : truncations) {
    EXPECT_EQ(editedCopy(five, [&](StringT *s) { hb_StrTruncateUtf8(s, c.keep, c.dropFromEnd); }),
              c.truncated);
  }

  EXPECT_EQ(editedCopy(five, [](StringT *s) { hb_StrDropLeftUtf8(s, 3); }), GRINNING "z");
  EXPECT_EQ(editedCopy(five, [](StringT *s) { hb_StrDropLeftUtf8(s, 5); }), "");
  EXPECT_EQ(editedCopy(five, [](StringT *s) { hb_StrDropLeftUtf8(s, 0); }), five);
  // The stray lead byte counts as one character, so dropping 3 characters from "ab\xC3(" leaves
  // "(".
  EXPECT_EQ(editedCopy("ab" INVALID, [](StringT *s) { hb_StrDropLeftUtf8(s, 3); }), "(");
}

TEST_F(Substrings, SplitWithAndWithoutSeparators) {
  struct Case {
    ConStringT text, separator;
    Items pieces;
  };
  // Adjacent separators give an empty piece, and a leading separator gives an empty first piece. A
  // trailing separator adds no empty last piece, so "a--b--" gives a and b. No text gives no
  // pieces, and an empty separator keeps the text whole.
  const Case cases[] = {
      {"a==b", "=", {"a", "", "b"}},
      {"=a", "=", {"", "a"}},
      {"a=", "=", {"a"}},
      {"", "=", {}},
      {nullptr, "=", {}},
      {"abc", "=", {"abc"}},  // no separator: one piece
      {"abc", "", {"abc"}},   // an empty separator does not split
      {"a--b--", "--", {"a", "b"}},
      {E_ACUTE "|" GRINNING, "|", {E_ACUTE, GRINNING}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    F_StringsT pieces = hb_StrSplit(c.text, c.separator);
    EXPECT_EQ(itemsOf(pieces), c.pieces);
    hb_StringsFree(&pieces);
    F_StringsT into = makeStrings({"old"});  // released by the call
    hb_StrSplitInto(c.text, c.separator, &into);
    EXPECT_EQ(itemsOf(into), c.pieces);
    hb_StringsFree(&into);
  }

  // The sentinel is empty for hb_StrSplit and ordinary text for hb_StrSplitInto.
  const std::string withSentinel = std::string("a=") + HB_ERROR_SENTINEL;
  F_StringsT pieces = hb_StrSplit(withSentinel.c_str(), "=");
  EXPECT_EQ(itemsOf(pieces), (Items{"a"}));
  hb_StringsFree(&pieces);
  hb_StrSplitInto(withSentinel.c_str(), "=", &pieces);
  EXPECT_EQ(itemsOf(pieces), (Items{"a", HB_ERROR_SENTINEL}));
  hb_StringsFree(&pieces);
}

TEST_F(Substrings, SplitLongTexts) {
  // A client-call message far beyond the old 4096-byte bound of hb_StrSplit and
  // the 2064-byte buffer of hb_StrSplitInto.
  Items expected;
  // Each part is "part", its index and 30 x's, 35 to 37 bytes long. 400 parts plus 399 three-byte
  // separators come to 15887 bytes, past the 10000 the assertion checks.
  std::string message;
  for (int i = 0; i < 400; ++i) {
    expected.push_back("part" + std::to_string(i) + std::string(30, 'x'));
    message += (i ? "---" : "") + expected.back();
  }
  ASSERT_GT(message.size(), 10000u);
  F_StringsT pieces = hb_StrSplit(message.c_str(), "---");
  EXPECT_EQ(itemsOf(pieces), expected);
  hb_StringsFree(&pieces);
  hb_StrSplitInto(message.c_str(), "---", &pieces);
  EXPECT_EQ(itemsOf(pieces), expected);
  hb_StringsFree(&pieces);
}

TEST_F(Substrings, TokenizeCutsTheText) {
  // text is a modifiable array rather than a string literal, because the call may write into the
  // text it cuts.
  char text[] = ",,a, b,,c ";
  F_StringsT tokens = makeStrings({"old"});
  // Any byte of ", " separates, and runs of separators yield no empty tokens; the list's old item
  // is replaced. A null text leaves the list empty.
  hb_StrTokenize(text, ", ", &tokens);
  EXPECT_EQ(itemsOf(tokens), (Items{"a", "b", "c"}));
  hb_StrTokenize(nullptr, ",", &tokens);
  EXPECT_EQ(tokens.len, 0u);
  hb_StringsFree(&tokens);
}

TEST_F(Substrings, WrapAndLineBreaks) {
  struct Case {
    ConStringT text;
    IntT width;
    Items lines;
  };
  // Width counts bytes: "one two" is 7 bytes and fits in 8, but adding " three" would not. A word
  // longer than the width is cut hard, and each line end breaks. Three bytes would split the
  // second é, so each é takes its own line, while an emoji wider than 2 bytes keeps its four bytes
  // together. Width 0 breaks only at line ends.
  const Case cases[] = {
      {"one two three", 8, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab\r\ncd\ref", 10, {"ab", "cd", "ef"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {E_ACUTE E_ACUTE E_ACUTE, 3, {E_ACUTE, E_ACUTE, E_ACUTE}},  // never half a character
      {GRINNING "x", 2, {GRINNING, "x"}},                         // a character wider than the line
      {"a b\nc", 0, {"a b", "c"}},                                // no width: line breaks only
      {"", 5, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    F_StringsT lines = hb_StrWrap(c.text, c.width);
    EXPECT_EQ(itemsOf(lines), c.lines);
    hb_StringsFree(&lines);
  }

  const std::pair<ConStringT, ConStringT> breaks[] = {
      {"a\r\nb", "a<br>b"}, {"a\n\rb", "a<br>b"},           {"a\rb", "a<br>b"},
      {"a\nb", "a<br>b"},   {"\r\n\r\n\n", "<br><br><br>"}, {"none", "none"}};
  for (const auto &[text, result] : breaks) {
    EXPECT_EQ(editedCopy(text, [](StringT *s) { hb_StrReplaceLineBreaks(s, "<br>"); }), result);
  }
  EXPECT_EQ(editedCopy("a\r\nb", [](StringT *s) { hb_StrReplaceLineBreaks(s, "\r\n"); }), "a\r\nb");
}

}  // namespace
