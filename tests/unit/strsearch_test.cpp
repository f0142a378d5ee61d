// String search and editing: forward and backward search with the case flag,
// prefix and suffix tests, replacing (also in texts longer than any old work
// buffer), splicing, literals blanked for the XPath reader, bracket balance and
// clause reading, and the loop guards with their alerts.
#include <string>
#include <vector>

#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

class StrSearch : public HostTest {};

TEST_F(StrSearch, IndexOfForwardsAndBackwards) {
  struct Case {
    ConStringT text, pattern;
    IntT from, caseSensitive, forward, backward;
  };
  // Starting from 3, the forward search skips the c at 2 and answers 5; starting from -4 it begins
  // at 0 and answers 2. An empty pattern from 7, past the 6-byte end, is not found forwards but is
  // found backwards at 6.
  const Case cases[] = {
      {"abcabc", "c", 3, 1, 5, 2},   // backward: last at or before 3
      {"abcabc", "c", -4, 1, 2, 5},  // backward: 0 or less means the length
      {"abcabc", "c", 4, 1, 5, 2},    {"abcabc", "x", 0, 1, -1, -1},
      {"abcabc", "", 2, 1, 2, 2},                                    // "" is found where the search starts
      {"abcabc", "", 7, 1, -1, 6},    {"aBcAbC", "bc", 0, 0, 1, 4},  // case-folded
      {"aBcAbC", "bc", 0, 1, -1, -1}, {nullptr, "a", 0, 1, -1, -1},
      {"aaaa", "aa", 0, 1, 0, 2},  // overlapping occurrences count backwards
  };
  for (const auto &c : cases) {
    // c.text may be null, and a std::string cannot be built from a null pointer, so it is labelled
    // "(null)" first.
    SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " / " + c.pattern + " @" + std::to_string(c.from));
    EXPECT_EQ(hb_StrIndexOf(c.text, c.pattern, c.from, c.caseSensitive), c.forward);
    EXPECT_EQ(hb_StrRIndexOf(c.text, c.pattern, c.from, c.caseSensitive), c.backward);
  }
  EXPECT_TRUE(transcript("alert").empty());
}

TEST_F(StrSearch, RIndexOfLoopGuardAlertsAndFails) {
  // The two lengths bracket the guard's limit. At 10001 bytes the search still answers the last
  // index, 10000, with no alert; at 10002 bytes the backward search gives up.
  std::string within(10001, 'a');
  EXPECT_EQ(hb_StrRIndexOf(within.c_str(), "a", 0, 1), 10000);
  EXPECT_TRUE(transcript("alert").empty());

  std::string beyond(10002, 'a');
  // Past the limit the answer is -1 even though the text is full of matches, and exactly one alert
  // is recorded.
  EXPECT_EQ(hb_StrRIndexOf(beyond.c_str(), "a", 0, 1), -1);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("type 3 \"Endless loop in hb_StrRIndexOf! This is a critical error."),
            std::string::npos);
}

TEST_F(StrSearch, PrefixAndSuffixTests) {
  struct Case {
    ConStringT text, affix;
    IntT caseSensitive, starts, ends, startsAndEnds;
  };
  // Folding changes the answers: "ABCab" starts with "ab" only with flag 0.
  // hb_StrStartsAndEndsWith takes no flag and answers 0 for that row, because the start differs in
  // case. An empty or null affix is never a prefix or suffix, yet the combined test answers 1 for
  // it. With the error sentinel as text, all three answer 0.
  const Case cases[] = {
      {"ABCab", "ab", 0, 1, 1, 0},
      {"ABCab", "ab", 1, 0, 1, 0},
      {"abc", "", 1, 0, 0, 1},  // an empty affix never matches here, the kit's tests always do
      {"abc", nullptr, 1, 0, 0, 1},
      {"ab", "abc", 1, 0, 0, 0},
      {HB_ERROR_SENTINEL, "This", 1, 0, 0, 0},
      {"abXab", "ab", 1, 1, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + (c.affix ? c.affix : "(null)"));
    EXPECT_EQ(hb_StrStartsWith(c.text, c.affix, c.caseSensitive), c.starts);
    EXPECT_EQ(hb_StrEndsWith(c.text, c.affix, c.caseSensitive), c.ends);
    EXPECT_EQ(hb_StrStartsAndEndsWith(c.text, c.affix), c.startsAndEnds);
  }

  // Any length: far beyond the old 1000-byte bound of the suffix test.
  std::string path = std::string(5000, 'd') + "\\Chapter.FM";
  // ".fm" matches the ".FM" ending of this path of over 5000 bytes only when folded, with flag 0.
  EXPECT_EQ(hb_StrEndsWith(path.c_str(), ".fm", 0), 1);
  EXPECT_EQ(hb_StrEndsWith(path.c_str(), ".fm", 1), 0);
  EXPECT_EQ(hb_StrEndsWith(path.c_str(), path.c_str(), 1), 1);
  // Kind 2 strips a suffix and flag 0 folds case, so ".fm" removes ".FM"; the call answers 1 when
  // it strips.
  EXPECT_EQ(editedCopy(path, [](StringT *s) { EXPECT_EQ(hb_StrStripAffix(s, ".fm", 2, 0), 1); }),
            std::string(5000, 'd') + "\\Chapter");
}

TEST_F(StrSearch, UpToFirstOfAndPositions) {
  F_StringsT delimiters = makeStrings({"-", "+"});
  StringT head = hb_StrNew("old");
  // The earliest delimiter in the text wins, not the first in the list: "+" at 1 comes before "-"
  // at 3, so the answer is 1 and head becomes "a".
  EXPECT_EQ(hb_StrUpToFirstOf("a+b-c", &head, &delimiters, 1), 1);
  EXPECT_STREQ(head, "a");
  // Without any delimiter the answer is -1 and head takes the whole text, replacing what it held.
  EXPECT_EQ(hb_StrUpToFirstOf("abc", &head, &delimiters, 1), -1);
  EXPECT_STREQ(head, "abc");
  EXPECT_EQ(hb_StrUpToFirstOf("-x", &head, &delimiters, 1), 0);
  EXPECT_STREQ(head, "");
  hb_StrFree(&head);
  hb_StringsFree(&delimiters);

  // Matching resumes after each match: in "aaaaa", "aa" is found at 0 and 2, and the single a left
  // at 4 is no match.
  F_UIntsT at = hb_StrPositionsOf("aaaaa", "aa");  // non-overlapping
  EXPECT_EQ(valuesOf(at), (std::vector<UIntT>{0, 2}));
  // at is released before it is reassigned; otherwise the first list's storage would be lost.
  hb_UIntsFree(&at);
  at = hb_StrPositionsOf("abc", "");
  EXPECT_EQ(at.len, 0u);
  hb_UIntsFree(&at);
}

TEST_F(StrSearch, ReplaceAll) {
  struct Case {
    ConStringT text, pattern, replacement;
    IntT caseSensitive;
    ConStringT result;
    IntT first;
  };
  // first is the position of the first match, or -1 when nothing changes. Matching runs left to
  // right without overlap, so "aaa" becomes "ba" and the last a stays. An empty or sentinel
  // pattern changes nothing. With flag 0, "AB" matches "Ab" at 1 and "ab" at 3, giving "x__".
  const Case cases[] = {
      {"aaa", "aa", "b", 1, "ba", 0},
      {"abc", "", "x", 1, "abc", -1},
      {"abc", HB_ERROR_SENTINEL, "x", 1, "abc", -1},
      {"a-b-c", "-", "", 1, "abc", 1},
      {"a-b-c", "-", nullptr, 1, "abc", 1},
      {"a-b-c", "-", HB_ERROR_SENTINEL, 1, "abc", 1},  // an empty replacement deletes
      {"xAbab", "AB", "_", 0, "x__", 1},
      {"xAbab", "AB", "_", 1, "xAbab", -1},
      {"", "a", "b", 1, "", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    IntT first = 0;
    EXPECT_EQ(editedCopy(c.text,
                         [&](StringT *s) {
                           first = hb_StrReplaceAll(s, c.pattern, c.replacement, c.caseSensitive);
                         }),
              c.result);
    EXPECT_EQ(first, c.first);
  }
  StringT s = hb_StrNew("keep");
  StringT before = s;
  hb_StrReplaceAll(&s, "k", "K", 1);
  // Even a same-length replacement gets new storage, so callers must go on with the pointer the
  // call writes back; before is only compared as an address.
  EXPECT_NE(s, before);  // always a new allocation
  hb_StrFree(&s);
}

TEST_F(StrSearch, SubstituteWorksOnLongPaths) {
  IntT first = 0;
  EXPECT_EQ(editedCopy("doc.fm", [&](StringT *s) { first = hb_StrSubstitute(s, "doc.fm", "x.xml"); }),
            "x.xml");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(editedCopy("", [&](StringT *s) { first = hb_StrSubstitute(s, "a", "b"); }), "");
  EXPECT_EQ(first, -1);
  // Unlike hb_StrReplaceAll, a null replacement deletes nothing here: the text stays as it is and
  // the answer is -1.
  EXPECT_EQ(editedCopy("a.fm", [&](StringT *s) { first = hb_StrSubstitute(s, ".fm", nullptr); }), "a.fm");
  EXPECT_EQ(first, -1);
  // The sentinel is ordinary text here.
  EXPECT_EQ(editedCopy("a.b", [&](StringT *s) { hb_StrSubstitute(s, ".", HB_ERROR_SENTINEL); }),
            std::string("a") + HB_ERROR_SENTINEL + "b");

  // A path, pattern and replacement far beyond the old 2064- and 128-byte buffers.
  std::string folder = "C:\\" + std::string(3000, 'f') + "\\";
  std::string path = folder + "one.fm;" + folder + "two.fm";
  EXPECT_EQ(editedCopy(path, [&](StringT *s) { first = hb_StrSubstitute(s, ".fm", ".xml"); }),
            folder + "one.xml;" + folder + "two.xml");
  // folder is 3 + 3000 + 1 = 3004 bytes and "one" adds 3, so the first ".fm" starts at 3007; both
  // occurrences are replaced.
  EXPECT_EQ(first, static_cast<IntT>(folder.size()) + 3);
  std::string longPattern(300, 'p'), longReplacement(500, 'r');
  // A 300-byte pattern gives way to a 500-byte replacement, so the text grows by 200 bytes between
  // the brackets.
  EXPECT_EQ(
      editedCopy("<" + longPattern + ">",
                 [&](StringT *s) { hb_StrSubstitute(s, longPattern.c_str(), longReplacement.c_str()); }),
      "<" + longReplacement + ">");
}

TEST_F(StrSearch, StripAffixAndSplice) {
  StringT s = hb_StrNew("prefix-body");
  StringT before = s;
  // Kind 1 strips a prefix; with flag 0, "PREFIX-" matches "prefix-" and the remaining bytes move
  // within the same storage.
  EXPECT_EQ(hb_StrStripAffix(&s, "PREFIX-", 1, 0), 1);
  EXPECT_EQ(s, before);  // in place
  EXPECT_STREQ(s, "body");
  // Kind 3 matches neither end, so the answer is 0 and s stays "body".
  EXPECT_EQ(hb_StrStripAffix(&s, "dy", 3, 1), 0);  // unknown kind
  EXPECT_EQ(hb_StrStripAffix(&s, "longer than body", 2, 1), 0);
  EXPECT_EQ(hb_StrStripAffix(&s, "body", 2, 1), 1);
  EXPECT_STREQ(s, "");
  hb_StrFree(&s);

  struct Case {
    IntT start, end, ok;
    ConStringT result;
  };
  // start and end mark the bytes [start, end) that "<>" replaces. {1, 3} removes b and c, equal
  // bounds insert, and {4, 4} appends. A negative start, a start after the end, or an end past the
  // length of 4 answers 0 and leaves the text alone.
  const Case cases[] = {{0, 0, 1, "<>abcd"}, {1, 3, 1, "a<>d"}, {4, 4, 1, "abcd<>"},
                        {-1, 2, 0, "abcd"},  {3, 2, 0, "abcd"}, {2, 5, 0, "abcd"}};
  for (const auto &c : cases) {
    // ok starts at -1, a value no case expects, so an edit that never runs shows up as a mismatch.
    IntT ok = -1;
    EXPECT_EQ(editedCopy("abcd", [&](StringT *v) { ok = hb_StrSplice(v, "<>", c.start, c.end); }), c.result);
    EXPECT_EQ(ok, c.ok);
  }
  // A result beyond the old 4096-byte message buffer.
  std::string big(5000, 'b');
  EXPECT_EQ(editedCopy(big, [&](StringT *v) { hb_StrSplice(v, big.c_str(), 2500, 2500); }),
            std::string(10000, 'b'));
}

TEST_F(StrSearch, ReplaceEachLeavesLiteralsAlone) {
  F_StringsT patterns = makeStrings({"and", "or"});
  F_StringsT replacements = makeStrings({"&&", "||||"});
  UIntT count = 0;
  // With the last argument 0, the single-quoted "b and c" is left as it is; the two bare "and" and
  // the one "or" outside it make the count of 3.
  EXPECT_EQ(editedCopy("a and 'b and c' or d and e",
                       [&](StringT *s) { count = hb_StrReplaceEach(s, &patterns, &replacements, 0); }),
            "a && 'b and c' |||| d && e");
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(editedCopy("a and \"and\"",
                       [&](StringT *s) { count = hb_StrReplaceEach(s, &patterns, &replacements, 1); }),
            "a && \"&&\"");
  EXPECT_EQ(count, 2u);

  F_StringsT one = makeStrings({"x"});
  // Two patterns and one replacement do not pair up, so nothing changes and the count is the
  // all-ones UIntT value.
  EXPECT_EQ(editedCopy("and", [&](StringT *s) { count = hb_StrReplaceEach(s, &patterns, &one, 0); }), "and");
  EXPECT_EQ(count, static_cast<UIntT>(-1));
  hb_StringsFree(&one);
  hb_StringsFree(&patterns);
  hb_StringsFree(&replacements);
}

#if HB_BUILD_HOST_VERSION >= 15
TEST_F(StrSearch, UnescapeControlCharacters) {
  IntT any = -1;
  // Each backslash escape becomes its control character, and the escaped 0 leaves no byte at all,
  // so it ends as "\vd"; the answer 1 says something changed, while an unknown escape such as \x
  // below stays and answers 0.
  EXPECT_EQ(editedCopy("a\\nb\\tc\\r\\b\\f\\v\\0d", [&](StringT *s) { any = hb_StrUnescape(s); }),
            "a\nb\tc\r\b\f\vd");
  EXPECT_EQ(any, 1);
  EXPECT_EQ(editedCopy("plain \\x", [&](StringT *s) { any = hb_StrUnescape(s); }), "plain \\x");
  EXPECT_EQ(any, 0);
}
#endif

TEST_F(StrSearch, SpecialCharactersAndStraightQuotes) {
  // Each code maps to a fixed byte sequence; 8, 208 and -1 lie outside the table and answer an
  // empty string.
  const std::pair<IntT, ConStringT> cases[] = {{1, "\xE2\x80\x9C"}, {2, "\xE2\x80\x9D"},
                                               {3, "\xE2\x80\x98"}, {4, "\xE2\x80\x99"},
                                               {5, "\""},           {6, "'"},
                                               {7, "\xD5"},         {100, "\xD8\xAD"},
                                               {200, "\xCF\x83"},   {207, "\xCF\x82"},
                                               {250, "\xCE\xA9"},   {8, ""},
                                               {208, ""},           {-1, ""}};
  for (const auto &[code, expected] : cases) EXPECT_EQ(takeString(hb_SpecialChar(code)), expected) << code;

  // With flag 1 each multi-byte quote turns into one straight quote byte, double ones to " and
  // single ones to ', so the text shrinks.
  EXPECT_EQ(editedCopy("\xE2\x80\x9Cit\xE2\x80\x99s\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99",
                       [](StringT *s) { hb_StrStraightenQuotes(s, 1); }),
            "\"it's\" 'x'");
}

TEST_F(StrSearch, XOutLiterals) {
  struct Case {
    ConStringT text, fill;
    IntT single, dbl;
    ConStringT result;
  };
  // single and dbl choose which quote kinds count. Every byte between the quotes takes the fill
  // and the quotes themselves remain. A fill longer than one byte, or both kinds off, leaves the
  // text as it is. In the last row the two-byte é and the ] inside the literal become three fill
  // bytes, so that ] no longer reads as a closing bracket.
  const Case cases[] = {
      {"a='b c' and \"d\"", "X", 1, 1, "a='XXX' and \"X\""},
      {"'abc", "X", 1, 1, "'XXX"},                     // runs to the end
      {"'a\"b' \"c'd\"", "X", 1, 1, "'XXX' \"XXX\""},  // the first quote decides the kind
      {"'a' \"b\"", "X", 0, 1, "'a' \"X\""},
      {"'a' \"b\"", "X", 1, 0, "'X' \"b\""},
      {"'a'", "X", 0, 0, "'a'"},
      {"'a'", "XY", 1, 1, "'a'"},
      {"''", "X", 1, 1, "''"},
      // Typographic quotes delimit literals too; the text keeps its byte length.
      {"[@t=\xE2\x80\x9C\xC3\xA9]\xE2\x80\x9D]", "X", 1, 1, "[@t=\xE2\x80\x9CXXX\xE2\x80\x9D]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = editedCopy(c.text, [&](StringT *s) { hb_XOutLiterals(s, c.fill, c.single, c.dbl); });
    EXPECT_EQ(out, c.result);
    EXPECT_EQ(out.size(), std::string(c.text).size());
  }
  EXPECT_TRUE(transcript("alert").empty());
}

TEST_F(StrSearch, XOutLiteralsLoopGuardKeepsTheRest) {
  std::string text, expected;
  // 10000 literals reach the guard's limit; the ones after them, cd and ef in the tail, stay as
  // they were.
  for (int i = 0; i < 10000; ++i) {
    text += "f('ab')";
    expected += "f('XX')";
  }
  const std::string tail = "g('cd') and 'ef'";
  std::string out = editedCopy(text + tail, [](StringT *s) { hb_XOutLiterals(s, "X", 1, 1); });
  EXPECT_EQ(out, expected + tail);  // nothing of the unprocessed rest is lost
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("Endless loop in hb_XOutLiterals()!"), std::string::npos);
}

TEST_F(StrSearch, BracketBalanceAndClauses) {
  struct Case {
    ConStringT text, opener, closer;
    IntT unterminated, found;
    ConStringT clause;
  };
  // unterminated is -1 when every opener is closed. Otherwise it is the position of the first
  // token left open or unmatched: 0 in "(a(b", 1 in "a)b", and 3 for the extra closer of "(a))".
  // Equal tokens toggle, so in "a'b'c'd" the quotes at 1 and 3 pair and the one at 5 stays open.
  // hb_StrGetClause answers 1 with the inside of the first closed clause, nesting kept, even when
  // later text is unbalanced; otherwise it answers 0 and empties the clause.
  const Case cases[] = {
      {"(a(b)c)d", "(", ")", -1, 1, "a(b)c"},
      {"(a(b", "(", ")", 0, 0, ""},  // the first opener is still open
      {"a(b(c)", "(", ")", 1, 0, ""},
      {"a)b", "(", ")", 1, 0, ""},  // a closer without opener
      {"(a))", "(", ")", 3, 1, "a"},
      {"a'b'c'd", "'", "'", 5, 0, ""},  // equal tokens toggle
      {"'a'b'", "'", "'", 4, 1, "a"},   // and a clause ends at the next one
      {"[]rest", "[", "]", -1, 1, ""},
      {"<<a<<b>>c>>", "<<", ">>", -1, 1, "a<<b>>c"},
      {"[a]", "", "]", -1, 0, ""},
      {"", "(", ")", -1, 0, ""},
      {nullptr, "(", ")", -1, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(hb_StrClausesAreTerminated(c.text, c.opener, c.closer), c.unterminated);
    StringT clause = hb_StrNew("old");
    EXPECT_EQ(hb_StrGetClause(c.text, &clause, c.opener, c.closer), c.found);
    EXPECT_STREQ(clause, c.clause);
    hb_StrFree(&clause);
  }
  EXPECT_TRUE(transcript("alert").empty());

  // More than 10000 tokens: the guard stops with an alert, reporting the state reached.
  std::string deep = std::string(10001, '(') + std::string(10001, ')');
  // The answer 0 is the first opener, still open when the guard stopped.
  EXPECT_EQ(hb_StrClausesAreTerminated(deep.c_str(), "(", ")"), 0);
  auto alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("Endless loop in hb_StrClausesAreTerminated()"), std::string::npos);
}

}  // namespace
