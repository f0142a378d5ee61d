// The colouring plug-in test: the messages it sends to the client "QTLV", the
// alerts it shows, and where it stops.
#include <string>
#include <vector>

#include "bk_colortest.h"
#include "library_fixture.h"

namespace {

class ColorTest : public TextDocTest {};

TEST_F(ColorTest, WithoutADocumentNothingIsShown) {
  F_ApiSetInt(0, doc, FP_IsOnScreen, 0);  // off screen: no active document
  EXPECT_EQ(ColorPluginTest(), 0);
  EXPECT_TRUE(transcript("alert").empty());
}

TEST_F(ColorTest, StopsWhenTheClientIsMissing) {
  ColorPluginTest();
  Items alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 3u);
  std::string failed = std::to_string(FDK_CLIENT_CALL_FAILED);
  EXPECT_NE(alerts[2].find("The command failed, returning the following integer:  " + failed), std::string::npos);
}

TEST_F(ColorTest, RunsTheWholeSequence) {
  writeFile("C:\\copy.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT copy = openFile("C:\\copy.fm");
  F_ApiSetId(0, 0, FP_ActiveDoc, doc);  // the test runs on the active document
  fdk::host::addStandInClient("QTLV", 1);
  for (int answer : {0, 1, 1, 1, 1, 1, static_cast<int>(copy), 1, 1, 1, 1, 1, 0, 1, 1})
    fdk::host::queueClientAnswer("QTLV", answer);
  ColorPluginTest();
  std::string sixth = std::to_string(child(chapter, 5)), id = std::to_string(doc);
  EXPECT_EQ(fdk::host::clientMessages("QTLV"),
            (Items{"SetScheme---C---BogusCategory---BogusScheme", "SetScheme---C---Samples---External_Call_Sample",
                   "ColorFile---External_Calls_Sample.fm---False", "SetScheme---F---Samples---External_Call_Sample",
                   "SetParm---Filter_Type---D", "SetParm---Filter_SaveFirst---0",
                   "FilterFile---External_Calls_Sample.fm---False", "ColorFile---" + std::to_string(copy) + "---False",
                   "SetParm---Filter_Type---S", "FilterFile---External_Calls_Sample.fm---False",
                   "RestoreFile---External_Calls_Sample.fm", "ColorElement---" + id + "---" + sixth + "---True---False",
                   "FilterCheckElement---" + id + "---" + sixth, "ColorElement---" + id + "---0---True---False",
                   "FilterCheckElement---" + id + "---0"}));
  Items alerts = transcript("alert");
  EXPECT_NE(alerts[1].find("The call returned the following integer:  0"), std::string::npos);
  EXPECT_NE(alerts.back().find("All done!"), std::string::npos);
  EXPECT_FALSE(F_ApiObjectValid(0, copy));  // the filtered copy was closed
}

TEST_F(ColorTest, StopsWhenTheFilteredCopyIsMissing) {
  fdk::host::addStandInClient("QTLV", 1);  // FilterFile answers 1: no copy
  ColorPluginTest();
  EXPECT_NE(transcript("alert").back().find("Something went wrong.  Aborting the test."), std::string::npos);
}

}  // namespace
