// The colouring plug-in test: the messages it sends to the client "QTLV" (the
// plug-in's command) or "QTLP" (the library's hb_ColorPluginTest2), the alerts
// it shows, and where it stops.
#include <string>
#include <vector>

#include "bk_colortest.h"
#include "hb_docs.h"
#include "library_fixture.h"

namespace {

class ColorTest : public TextDocTest {};

// The two runs of the test and the client each one talks to.
struct ColorRun {
  const char *client;
  IntT (*test)(void);
} const kRuns[] = {{"QTLV", ColorPluginTest}, {"QTLP", hb_ColorPluginTest2}};

TEST_F(ColorTest, WithoutADocumentNothingIsShown) {
  F_ApiSetInt(0, doc, FP_IsOnScreen, 0);  // off screen: no active document
  for (const ColorRun &run : kRuns) {
    SCOPED_TRACE(run.client);
    EXPECT_EQ(run.test(), 0);
    EXPECT_TRUE(transcript("alert").empty());
  }
}

TEST_F(ColorTest, StopsWhenTheClientIsMissing) {
  for (const ColorRun &run : kRuns) {
    SCOPED_TRACE(run.client);
    fdk::host::transcript().clear();
    run.test();
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), 3u);
    std::string failed = std::to_string(FDK_CLIENT_CALL_FAILED);
    EXPECT_NE(alerts[2].find("The command failed, returning the following integer:  " + failed),
              std::string::npos);
  }
}

// A sample document whose highest-level element holds `children` sections.
std::string sample(int children) {
  std::string text =
      "<fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"Chapter\" type=\"1\"/><element-definition name=\"Section\" type=\"1\"/>"
      "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Chapter\">";
  for (int i = 0; i < children; ++i)
    text += "<element tag=\"Section\"><text>s" + std::to_string(i) + "</text></element>";
  return text + "</element></flow></fm-document>";
}

// The whole sequence colours and filter-checks the sixth and seventh children of
// the highest-level element; when either is missing the test stops with an alert
// before it, and no element id 0 reaches the client.
TEST_F(ColorTest, RunsTheWholeSequenceOrStopsAtAMissingSection) {
  struct Case {
    int children;
    int checked;  // sections coloured and checked
    const char *lastAlert;
  } cases[] = {
      {7, 2, "All done!"},
      {6, 1,
       "could not find the second Section element (the seventh child of the highest-level element). "
       "Aborting"},
      {5, 0,
       "could not find the first Section element (the sixth child of the highest-level element). Aborting"},
  };
  writeFile("C:\\copy.fm", fixtureFile("chapter.fm"));
  for (const ColorRun &run : kRuns)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(run.client) + " " + std::to_string(c.children));
      writeFile("C:\\sample.fm", sample(c.children));
      F_ObjHandleT sampleDoc = openFile("C:\\sample.fm");
      F_ObjHandleT copy = openFile("C:\\copy.fm");
      F_ApiSetId(0, 0, FP_ActiveDoc, sampleDoc);  // the test runs on the active document
      fdk::host::addStandInClient(run.client, 1);
      for (int answer : {0, 1, 1, 1, 1, 1, static_cast<int>(copy), 1, 1, 1, 1, 1, 0, 1, 1})
        fdk::host::queueClientAnswer(run.client, answer);
      fdk::host::transcript().clear();
      run.test();
      std::string id = std::to_string(sampleDoc);
      Items expected{"SetScheme---C---BogusCategory---BogusScheme",
                     "SetScheme---C---Samples---External_Call_Sample",
                     "ColorFile---External_Calls_Sample.fm---False",
                     "SetScheme---F---Samples---External_Call_Sample",
                     "SetParm---Filter_Type---D",
                     "SetParm---Filter_SaveFirst---0",
                     "FilterFile---External_Calls_Sample.fm---False",
                     "ColorFile---" + std::to_string(copy) + "---False",
                     "SetParm---Filter_Type---S",
                     "FilterFile---External_Calls_Sample.fm---False",
                     "RestoreFile---External_Calls_Sample.fm"};
      F_ObjHandleT root =
          F_ApiGetId(sampleDoc, F_ApiGetId(0, sampleDoc, FP_MainFlowInDoc), FP_HighestLevelElement);
      for (int i = 0; i < c.checked; ++i) {
        std::string element = std::to_string(child(root, 5 + i));
        expected.push_back("ColorElement---" + id + "---" + element + "---True---False");
        expected.push_back("FilterCheckElement---" + id + "---" + element);
      }
      Items messages = fdk::host::clientMessages(run.client);
      EXPECT_EQ(messages, expected);
      for (const std::string &m : messages) {
        EXPECT_EQ(m.find("Element---" + id + "---0"), std::string::npos) << m;
      }
      Items alerts = transcript("alert");
      ASSERT_GE(alerts.size(), 2u);
      EXPECT_NE(alerts[1].find("The call returned the following integer:  0"), std::string::npos);
      EXPECT_NE(alerts.back().find(c.lastAlert), std::string::npos) << alerts.back();
      EXPECT_FALSE(F_ApiObjectValid(0, copy));  // the filtered copy was closed
      F_ApiClose(sampleDoc, FF_CLOSE_MODIFIED);
    }
}

TEST_F(ColorTest, StopsWhenTheFilteredCopyIsMissing) {
  for (const ColorRun &run : kRuns) {
    SCOPED_TRACE(run.client);
    fdk::host::addStandInClient(run.client, 1);  // FilterFile answers 1: no copy
    run.test();
    EXPECT_NE(transcript("alert").back().find("Something went wrong.  Aborting the test."),
              std::string::npos);
  }
}

}  // namespace
