// The library routines that need the XPath engine: structure applications read
// from the global and per-user structapps.fm (the sample files of examples/root),
// and simple arithmetic whose terms may be parameters.
#include <gtest/gtest.h>

#include <climits>

#include "hb_docs.h"
#include "hb_xpath_library.h"
#include "list_helpers.h"
#include "xpath_engine_fixture.h"

namespace {

const char kGlobalStructApps[] = "C:\\Program Files\\Adobe\\FrameMaker\\Structure\\structapps.fm";
const char kUserStructApps[] = "C:\\Users\\author\\AppData\\Roaming\\Adobe\\FrameMaker\\17\\structapps.fm";

// The sample file of examples/root at that Windows path.
std::string exampleFile(std::string windowsPath) {
  std::string relative = windowsPath.substr(0, 1) + windowsPath.substr(2);
  for (char &c : relative)
    if (c == '\\') c = '/';
  std::ifstream in(std::string(HB_EXAMPLES_DIR) + "/root/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StructureApplications : public XPathEngineTest {
 protected:
  void SetUp() override {
    XPathEngineTest::SetUp();
    fdk::host::setEnv("APPDATA", "C:\\Users\\author\\AppData\\Roaming");
  }
  void install(bool global, bool user) {
    for (auto [wanted, path] : {std::pair{global, kGlobalStructApps}, std::pair{user, kUserStructApps}}) {
      if (!wanted) continue;
      std::string bytes = exampleFile(path);
      ASSERT_FALSE(bytes.empty()) << path;
      writeFile(path, bytes);
    }
  }
  Items list(IntT which, IntT kind, ConStringT doctype = "", IntT only = 0, IntT first = 0, IntT sorted = 0) {
    F_StringsT names = hb_ListStructureApplications(which, kind, doctype, only, first, sorted);
    Items items = itemsOf(names);
    hb_StringsFree(&names);
    return items;
  }
};

TEST_F(StructureApplications, ListsTheNamesOfBothFilesWithEachOption) {
  install(true, true);
  struct {
    IntT which, kind;
    const char *doctype;
    IntT only, first, sorted;
    Items expected;
  } cases[] = {
      {3,
       0,
       "",
       0,
       0,
       0,
       {"DITA Topic", "Legacy Manual", "DocBook 5", "Bramble Chapter", "Harbrook Notes", "acme Specs"}},
      {3,
       0,
       "",
       0,
       0,
       1,
       {"acme Specs", "Bramble Chapter", "DITA Topic", "DocBook 5", "Harbrook Notes", "Legacy Manual"}},
      {1, hb_STRUCTAPPS_XML, "", 0, 0, 0, {"DITA Topic", "DocBook 5", "Bramble Chapter"}},
      {1, hb_STRUCTAPPS_SGML, "", 0, 0, 0, {"Legacy Manual"}},
      {2, hb_STRUCTAPPS_SGML, "", 0, 0, 0, {"acme Specs"}},
      {2, 0, "", 0, 0, 0, {"Harbrook Notes", "DocBook 5", "acme Specs"}},
      {3, 0, "manual", 1, 0, 0, {"Legacy Manual", "acme Specs"}},
      {3,
       0,
       "manual",
       0,
       1,
       1,
       {"acme Specs", "Legacy Manual", "Bramble Chapter", "DITA Topic", "DocBook 5", "Harbrook Notes"}},
      {3,
       0,
       "manual",
       0,
       1,
       0,
       {"Legacy Manual", "acme Specs", "DITA Topic", "DocBook 5", "Bramble Chapter", "Harbrook Notes"}},
      {3,
       0,
       "manual",
       0,
       0,
       0,
       {"DITA Topic", "Legacy Manual", "DocBook 5", "Bramble Chapter", "Harbrook Notes", "acme Specs"}},
      {3, hb_STRUCTAPPS_XML, "set", 1, 0, 0, {"DocBook 5"}},  // the per-user DocBook, listed once
      {3, 0, "MANUAL", 1, 0, 0, {}},                          // doctypes compare exactly
      {3,
       0,
       "none",
       0,
       1,
       0,
       {"DITA Topic", "Legacy Manual", "DocBook 5", "Bramble Chapter", "Harbrook Notes", "acme Specs"}},
      {4, 0, "", 0, 0, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "which " << c.which << " kind " << c.kind << " doctype " << c.doctype << " only "
                 << c.only << " first " << c.first << " sorted " << c.sorted);
    EXPECT_EQ(list(c.which, c.kind, c.doctype, c.only, c.first, c.sorted), c.expected);
  }
  // Both documents were opened on screen and stay open.
  EXPECT_EQ(transcript("open"), (std::vector<std::string>{kGlobalStructApps, kUserStructApps}));
}

TEST_F(StructureApplications, AMissingFileAddsNothing) {
  struct {
    bool global, user;
    IntT which;
    Items expected;
  } cases[] = {
      {false, true, 3, {"Harbrook Notes", "DocBook 5", "acme Specs"}},
      {true, false, 3, {"DITA Topic", "Legacy Manual", "DocBook 5", "Bramble Chapter"}},
      {false, false, 3, {}},
      {false, true, 1, {}},
      {true, false, 2, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "global " << c.global << " user " << c.user << " which " << c.which);
    std::filesystem::remove_all(root() / "C");
    install(c.global, c.user);
    EXPECT_EQ(list(c.which, 0), c.expected);
    for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, 0, FP_FirstOpenDoc))
      F_ApiClose(d, FF_CLOSE_MODIFIED);
  }
  // Without a per-user folder there is no per-user file.
  install(true, true);
  fdk::host::unsetEnv("APPDATA");
  EXPECT_EQ(list(2, 0), Items{});
  EXPECT_EQ(hb_GetStructAppsDoc(2, 1, 0), 0u);
}

// Start-up set the engine's limits; listing applications uses its own and puts
// them back.
TEST_F(StructureApplications, KeepsTheEnginesLimits) {
  install(true, true);
  hb_XPathInit(0, 512, 0);
  hb_XPathSetCacheLimit(700);
  EXPECT_EQ(list(3, 0).size(), 6u);
  EXPECT_EQ(hb_gXPathMaxExprLength, 512);
  EXPECT_EQ(hb_XPathGetCacheLimit(), 700);
  EXPECT_EQ(hb_gXPathMaxMatches, hb_XPATH_DEFAULT_MAX_MATCHES);
}

TEST_F(StructureApplications, FindsOrOpensTheDocument) {
  install(true, true);
  EXPECT_EQ(hb_GetStructAppsDoc(1, 0, 0), 0u);  // not open, and not to be opened
  F_ObjHandleT user = hb_GetStructAppsDoc(2, 1, 1);
  ASSERT_NE(user, 0u);
  EXPECT_EQ(F_ApiGetInt(0, user, FP_IsOnScreen), 0);  // opened hidden, as asked
  EXPECT_EQ(hb_GetStructAppsDoc(2, 0, 0), user);      // found open
  F_ObjHandleT global = hb_GetStructAppsDoc(1, 1, 0);
  ASSERT_NE(global, 0u);
  EXPECT_EQ(takeString(F_ApiGetString(0, global, FP_Name)), kGlobalStructApps);
  EXPECT_EQ(F_ApiGetInt(0, global, FP_IsOnScreen), 1);
  EXPECT_EQ(hb_GetStructAppsDoc(0, 1, 0), 0u);
}

TEST(SimpleExpressions, EvaluateLeftToRight) {
  struct {
    const char *text;
    IntT withParameters;
    IntT expected;
  } cases[] = {
      {"2 + 3 * 4", 0, 20},  // no precedence
      {"2 3", 0, 5},         // a number without an operator is added
      {"5 - 8", 0, -3},
      {"10 / 3", 0, 3},
      {"7 / 0", 0, 0},
      {"6 * -2", 0, -12},
      {"2 *  3", 0, 6},  // a run of blanks separates like one
      {"12abc + x1", 0, 12},
      {"", 0, 0},
      {"$a * $b", 1, 42},
      {"$a * $b", 0, 0},                        // without parameters "$a" is no number
      {"$missing + 4", 1, 4},                   // an undefined parameter counts 0
      {"3 * $missing", 1, 0},                   // ... also after "*"
      {"2 $op 3", 1, 6},                        // a parameter's "*" is the operator
      {"2 $op 3", 0, 5},                        // not without parameters
      {"$neg * 3", 1, -6},                      // a parameter's sign is kept
      {"$a $a - 1", 1, 11},                     // terms run on with the last operator
      {"0 - 2147483647 - 1 / -1", 0, INT_MIN},  // wraps instead of trapping
  };
  hb_XPathSetParameter("a", "6");
  hb_XPathSetParameter("b", "7");
  hb_XPathSetParameter("op", "*");
  hb_XPathSetParameter("neg", "-2");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hb_EvalSimpleExpression(c.text, c.withParameters), c.expected);
  }
  hb_XPathClearParameters();
}

}  // namespace
