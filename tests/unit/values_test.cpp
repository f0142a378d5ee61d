// Key=value lines and value parsing: a key finds only its own line (never a
// longer key that starts the same), values keep any "=" they hold, the getters'
// defaults and bounds, block lists, shortcut notation and the value readers.
#include <string>

#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_values.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

class Values : public HostTest {};

// Each case checks the return value, which is 1 only when a separator was found, and both outputs.
// An empty separator still splits "KEY = value" at its "=". Trimming applies only after a split:
// with no separator the key keeps the whole line, spaces included. A null line returns 0 and
// leaves both outputs empty.
TEST_F(Values, SplitKeyValueAtTheFirstSeparator) {
  struct Case {
    ConStringT line, separator;
    IntT trim, split;
    ConStringT key, value;
  };
  const Case cases[] = {
      {"KEY=a=b", "=", 1, 1, "KEY", "a=b"},  // a value may hold the separator
      {"KEY = value ", "", 1, 1, "KEY", "value"},
      {"KEY = value", "=", 0, 1, "KEY ", " value"},
      {"KEY=", "=", 1, 1, "KEY", ""},
      {"=v", "=", 1, 1, "", "v"},
      {" no separator ", "=", 1, 0, " no separator ", ""},
      {"a: b", ":", 1, 1, "a", "b"},
      {nullptr, "=", 1, 0, "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line ? c.line : "(null)");
    // Both outputs start non-empty, so every case also proves they are overwritten, even when the
    // split fails.
    StringT key = hb_StrNew("old key");
    StringT value = hb_StrNew("old value");
    EXPECT_EQ(hb_StrSplitKeyValue(c.line, &key, &value, c.separator, c.trim), c.split);
    EXPECT_STREQ(key, c.key);
    EXPECT_STREQ(value, c.value);
    hb_StrFree(&key);
    hb_StrFree(&value);
  }
}

// The longer _ALL key comes first, so a key that matched by prefix would return "^3" for the
// shorter key. The expected "^2" shows that only an exact key matches.
TEST_F(Values, AKeyFindsOnlyItsOwnLine) {
  F_StringsT lines = makeStrings({
      "# comment",
      "CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS_ALL=^3",
      "CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS = ^2",
      "KEYBOARD=x",
      "title=A = B",
      "Empty=",
      "Sentinel=" HB_ERROR_SENTINEL,
  });
  auto get = [&](ConStringT key, IntT caseSensitive, IntT trim, ConStringT def) {
    return takeString(hb_StringsGetString(&lines, key, caseSensitive, "=", trim, def));
  };
  EXPECT_EQ(get("CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS", 0, 1, ""), "^2");
  EXPECT_EQ(get("CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS_ALL", 0, 1, ""), "^3");
  EXPECT_EQ(get("cmd_shortcut_show_pop_and_req_attrs", 0, 1, ""), "^2");
  // With caseSensitive set to 1, the lowercase key no longer matches, so the default comes back.
  EXPECT_EQ(get("cmd_shortcut_show_pop_and_req_attrs", 1, 1, "none"), "none");
  EXPECT_EQ(get("KEY", 0, 1, "default"), "default");  // KEYBOARD is another key
  // Untrimmed, the value keeps the space after "=", but the key still matches despite the space
  // before it.
  EXPECT_EQ(get("CMD_SHORTCUT_SHOW_POP_AND_REQ_ATTRS", 0, 0, ""), " ^2");
  EXPECT_EQ(get("title", 0, 1, ""), "A = B");
  // An empty value counts as missing and yields the default, and so does a value equal to
  // HB_ERROR_SENTINEL on the next line.
  EXPECT_EQ(get("Empty", 0, 1, "d"), "d");
  EXPECT_EQ(get("Sentinel", 0, 1, "d"), "d");
  EXPECT_EQ(get("", 0, 1, "d"), "d");
  EXPECT_EQ(get("missing", 0, 1, nullptr), "(null)");  // a NULL default gives NULL
  hb_StringsFree(&lines);
}

TEST_F(Values, TypedGettersAndBounds) {
  F_StringsT lines = makeStrings(
      {"On =  Yes", "Off=0", "Odd=2", "Tri=partly", "Once=once", "Count=50", "Ratio=2.5", "Word=abc"});
  // "On =  Yes" is still found through the empty separator, and "on" matches because the lookup is
  // not case-sensitive. A value that is no boolean, such as "2", gives the default, just as a
  // missing key does.
  EXPECT_EQ(hb_StringsGetBool(&lines, "on", 0, 0, ""), 1);
  EXPECT_EQ(hb_StringsGetBool(&lines, "Off", 1, 0, "="), 0);
  EXPECT_EQ(hb_StringsGetBool(&lines, "Odd", 7, 0, "="), 7);
  EXPECT_EQ(hb_StringsGetBool(&lines, "Missing", 7, 0, "="), 7);
  // The P reader accepts "partly" and the O reader accepts "once", each as 2. "partly" is no O
  // value, so the default 9 is returned.
  EXPECT_EQ(hb_StringsGetTriStateP(&lines, "Tri", 0, 0, "="), 2);
  EXPECT_EQ(hb_StringsGetTriStateO(&lines, "Once", 0, 0, "="), 2);
  EXPECT_EQ(hb_StringsGetTriStateO(&lines, "Tri", 9, 0, "="), 9);

  struct Case {
    ConStringT key;
    IntT def, minimum, maximum, result;
  };
  // The value 50 traced: 1..10 gives 10, 5..5 gives 5, 0..0 means no bounds and gives 50, 60..100
  // gives 60, and minimum above maximum ignores the bounds and gives 50. A default is clamped too,
  // so 3 becomes 5 in 5..9. A non-numeric "abc" gives 0, not the default.
  const Case cases[] = {
      {"Count", 0, 1, 10, 10}, {"Count", 0, 5, 5, 5},   {"Count", 0, 0, 0, 50},  {"Count", 0, 60, 100, 60},
      {"Count", 0, 10, 1, 50}, {"Missing", 3, 0, 0, 3}, {"Missing", 3, 5, 9, 5}, {"Word", 3, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
    EXPECT_EQ(hb_StringsGetInt(&lines, c.key, c.def, 0, "=", c.minimum, c.maximum), c.result);
  }
  EXPECT_DOUBLE_EQ(hb_StringsGetReal(&lines, "Ratio", 0.0, 0, "=", 0.0, 0.0), 2.5);
  // Bounds of 0.0..1.5 clamp 2.5 down to 1.5, while 0.0..0.0 leaves the value unbounded.
  EXPECT_DOUBLE_EQ(hb_StringsGetReal(&lines, "Ratio", 0.0, 0, "=", 0.0, 1.5), 1.5);
  EXPECT_DOUBLE_EQ(hb_StringsGetReal(&lines, "Missing", 0.25, 0, "=", 0.0, 0.0), 0.25);
  hb_StringsFree(&lines);
  // A value that is no finite number is missing: the default, then the bounds.
  for (const char *line : {"K=nan", "K=-NaN", "K=inf", "K=-Infinity", "K=1e999", "K=0x1p99999"}) {
    SCOPED_TRACE(line);
    F_StringsT one = makeStrings({line});
    EXPECT_DOUBLE_EQ(hb_StringsGetReal(&one, "K", 0.25, 0, "=", 0.0, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(hb_StringsGetReal(&one, "K", 7.0, 0, "=", 1.0, 5.0), 5.0);
    hb_StringsFree(&one);
  }
}

TEST_F(Values, ListsInValueAndBlockForm) {
  F_StringsT lines =
      makeStrings({"Langs = en, de ,fr", "[Conditions]", "  Draft ", "Review", "   ", "After"});
  // With "," as list separator the value is split into items and each item is trimmed.
  F_StringsT list = hb_StringsGetList(&lines, "langs", 0, "=", ",", 1, "");
  EXPECT_EQ(itemsOf(list), (Items{"en", "de", "fr"}));
  hb_StringsFree(&list);

  // Block form: the lines after the key's line up to the first blank one.
  list = hb_StringsGetList(&lines, "[conditions]", 0, "=", "", 1, "");
  EXPECT_EQ(itemsOf(list), (Items{"Draft", "Review"}));
  hb_StringsFree(&list);
  // The key differs in case from the line, so no match is found and the default comes back as a
  // single item.
  list = hb_StringsGetList(&lines, "[conditions]", 1, "=", nullptr, 1, "fallback");
  EXPECT_EQ(itemsOf(list), (Items{"fallback"}));
  hb_StringsFree(&list);
  // The blank "   " line ends the trimmed block before "After". Untrimmed, it is not blank, so the
  // block runs to the end of the lines.
  list = hb_StringsGetList(&lines, "[Conditions]", 1, "=", "", 0, "");
  EXPECT_EQ(itemsOf(list), (Items{"  Draft ", "Review", "   ", "After"}));  // untrimmed: spaces are not empty
  hb_StringsFree(&list);

  // A missing key splits the default the same way, and an empty default gives an empty list.
  list = hb_StringsGetList(&lines, "Missing", 0, "=", ",", 1, "a,b");
  EXPECT_EQ(itemsOf(list), (Items{"a", "b"}));
  hb_StringsFree(&list);
  list = hb_StringsGetList(&lines, "Missing", 0, "=", ",", 1, "");
  EXPECT_EQ(list.len, 0u);
  hb_StringsFree(&list);
  hb_StringsFree(&lines);
}

TEST_F(Values, ShortcutNotation) {
  F_StringsT lines = makeStrings({"CMD_SHORTCUT_COPY_ATTRS=ctrl s", "CMD_SHORTCUT_COPY_ATTRS_ALL=^ c",
                                  "CMD_SHORTCUT_PASTE=\\!pm", "CMD_SHORTCUT_A=+x", "CMD_SHORTCUT_B=~y",
                                  "CMD_SHORTCUT_NONE=   "});
  struct Case {
    ConStringT key, def, shortcut;
  };
  // Spaces are removed from the value. A value that does not start with "^", "\!", "+" or "~" gets
  // "\!" put in front, so "ctrl s" becomes "\!ctrls". A value of only spaces gives "". A missing
  // key normalizes the default the same way, and a null default gives "".
  const Case cases[] = {
      {"CMD_SHORTCUT_COPY_ATTRS", "", "\\!ctrls"},
      {"CMD_SHORTCUT_COPY_ATTRS_ALL", "", "^c"},
      {"CMD_SHORTCUT_PASTE", "", "\\!pm"},
      {"CMD_SHORTCUT_A", "", "+x"},
      {"CMD_SHORTCUT_B", "", "~y"},
      {"CMD_SHORTCUT_NONE", "", ""},
      {"CMD_SHORTCUT_MISSING", "", ""},
      {"CMD_SHORTCUT_MISSING", "e s", "\\!es"},
      {"CMD_SHORTCUT_MISSING", nullptr, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(takeString(hb_GetShortcutSetting(&lines, c.key, "=", c.def)), c.shortcut);
  }
  hb_StringsFree(&lines);
}

TEST_F(Values, ValueReaders) {
  struct Case {
    ConStringT text;
    IntT boolean, triP, triO;
  };
  // Leading spaces are skipped but a tab is not, so "\tyes" fails all three readers. The tri-state
  // readers reject "True", "1", "False" and "0", and both map "no" and "None" to 3.
  const Case cases[] = {
      {"   Yes", 1, 1, 1}, {"True", 1, -1, -1},   {"1", 1, -1, -1},     {"no", 0, 3, 3},
      {"None", 0, 3, 3},   {"False", 0, -1, -1},  {"0", 0, -1, -1},     {"2", -1, -1, -1},
      {"", -1, -1, -1},    {nullptr, -1, -1, -1}, {"Always", -1, 1, 1}, {"Partly", -1, 2, -1},
      {"Once", -1, -1, 2}, {"\tyes", -1, -1, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(hb_StrToBool(c.text, -1), c.boolean);
    EXPECT_EQ(hb_StrToTriStateP(c.text, -1), c.triP);
    EXPECT_EQ(hb_StrToTriStateO(c.text, -1), c.triO);
  }

  // The text is cut after its first character, which is why a writable array is passed in.
  char yes[] = "true";
  EXPECT_EQ(hb_StrFirstCharIsTrue(yes), 1);
  EXPECT_STREQ(yes, "t");  // cut in place
  char no[] = "false";
  EXPECT_EQ(hb_StrFirstCharIsTrue(no), 0);
  EXPECT_EQ(hb_StrFirstCharIsTrue(nullptr), 0);
}

TEST_F(Values, IntegerTextsAndDigits) {
  // Up to ten digits are accepted, counting leading zeros, within the 32-bit range. A sign is
  // allowed only as a single "-" before a nonzero value, and no spaces or other characters may
  // appear.
  const std::pair<ConStringT, IntT> cases[] = {
      {"0000000000", 1}, {"00000000000", 0}, {"007", 1}, {"-12", 1},        {"2147483647", 1},
      {"-0", 0},         {"+5", 0},          {"1.0", 0}, {"2147483648", 0}, {"", 0},
      {nullptr, 0},      {"12a", 0},         {" 5", 0},  {"--5", 0},        {"-", 0}};
  for (const auto &[text, isInteger] : cases)
    EXPECT_EQ(hb_StrIsInteger(text), isInteger) << (text ? text : "(null)");

  // Digit positions count from 1 at the left. Position 0, a position past the last digit and any
  // negative number all give -1.
  EXPECT_EQ(hb_IntDigitAt(4096, 1), 4);
  EXPECT_EQ(hb_IntDigitAt(4096, 4), 6);
  EXPECT_EQ(hb_IntDigitAt(4096, 5), -1);
  EXPECT_EQ(hb_IntDigitAt(4096, 0), -1);
  EXPECT_EQ(hb_IntDigitAt(-42, 1), -1);
  EXPECT_EQ(hb_IntDigitAt(2147483647, 10), 7);
}

}  // namespace
