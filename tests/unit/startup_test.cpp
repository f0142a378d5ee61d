// Start-up of the plug-in as the host runs it: the client registers through
// F_ApiClientInit, then F_ApiInitialize sets the module values and asks for the
// notifications in their fixed order.
#include <string>

#include "bk_autopop.h"
#include "bk_clientcall.h"
#include "bk_dialogs.h"
#include "bk_expand.h"
#include "bk_main.h"
#include "bk_markup.h"
#include "bk_modeless.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_messages.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"
#include "host_fixture.h"

namespace {

class Startup : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    skipLeakCheck();  // the version strings live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
    ASSERT_TRUE(fdk::host::hasClient());
  }
  void TearDown() override {
    hb_StrFree(&gTitleBarLabel);
    // The XPath engine's set-up lives for the session: give it back for the tests after.
    releaseXPathSession();
    HostTest::TearDown();
  }
};

const std::vector<std::string> kExpectedRequests = {
    "56 FA_Note_PreWrapElement on",  "57 FA_Note_PostWrapElement on",  "55 FA_Note_PostChangeElement on",
    "42 FA_Note_PreFunction on",     "43 FA_Note_PostFunction on",     "1 FA_Note_PreOpenDoc on",
    "2 FA_Note_PostOpenDoc on",      "59 FA_Note_PostDragElement on",  "45 FA_Note_PostMouseCommand on",
    "62 FA_Note_PreSetAttrValue on", "63 FA_Note_PostSetAttrValue on", "11 FA_Note_PreQuitDoc on",
    "40 FA_Note_PostQuitDoc on",     "26 FA_Note_PreQuitSession on",   "13 FA_Note_ClientCall on",
    "96 FA_Note_PostOpenXML on",     "52 FA_Note_PreInsertElement on", "53 FA_Note_PostInsertElement on",
    "5 FA_Note_PreSaveDoc on",       "97 FA_Note_PreSaveXML on",       "127 FA_Note_Dialog_Create on"};

TEST_F(Startup, ClientRegistersUnderItsRelease) {
  EXPECT_EQ(fdk::host::clientRelease(), HB_BUILD_HOST_VERSION);
}

TEST_F(Startup, SetsVersionsAndAsksForNotificationsInOrder) {
  fdk::host::setHostVersion(16, 1);
  hb_gDebugMode = 1;
  hb_gDebugPromptCount = 5;
  fdk::host::initialize(FA_Init_First);
  EXPECT_TRUE(fdk::host::unicodeEnabled());
  EXPECT_EQ(hb_gDebugMode, 0);
  EXPECT_EQ(hb_gDebugPromptCount, 0);  // prompts count from 0 after start-up
  EXPECT_STREQ(gVersionMajor, "2");
  EXPECT_STREQ(gVersionMinor, HB_VERSION_MINOR_TEXT);
  EXPECT_EQ(gHostVersion, 16);
  EXPECT_EQ(gBuildHostVersion, HB_BUILD_HOST_VERSION);
  EXPECT_EQ(hb_gXPathMaxExprLength, 512);  // the XPath engine is set up
  EXPECT_EQ(hb_gXPathCacheLimit, 1000);
  EXPECT_EQ(hb_gXPathMaxMatches, 10000);
  EXPECT_EQ(transcript("notification-request"), kExpectedRequests);
}

TEST_F(Startup, ASecondStartRepeatsTheSequence) {
  fdk::host::initialize(FA_Init_First);
  fdk::host::setHostVersion(18, 0);
  fdk::host::initialize(FA_Init_Subsequent);
  EXPECT_EQ(gHostVersion, 18);
  EXPECT_EQ(transcript("notification-request").size(), 2 * kExpectedRequests.size());
  EXPECT_EQ(transcript("initialize"), (std::vector<std::string>{"1", "2"}));
}

// Without a settings document, the window title is the built-in default, set at
// every start.
TEST_F(Startup, TitleBarTakesTheBuiltInDefault) {
  hb_StrSet(&gTitleBarLabel, "");
  fdk::host::initialize(FA_Init_First);
  fdk::host::initialize(FA_Init_Subsequent);
  EXPECT_EQ(transcript("title"),
            (std::vector<std::string>{"Adobe FrameMaker (Structured)", "Adobe FrameMaker (Structured)"}));
}

// Every start, not only the first, puts the modeless editor back where the host
// places it, at its normal size and with nothing remembered; the one-time
// building-block warning stays given for as long as the plug-in is loaded.
TEST_F(Startup, EveryStartForgetsTheModelessEditor) {
  fdk::host::initialize(FA_Init_First);
  gModelessX = 40;
  gModelessY = 50;
  gModelessSize = 2;
  hb_StrSet(&gModelessAttrName, "Status");
  hb_AttributesAddEmpty(&gModelessAttrs);
  hb_AttributesAddEmpty(&gModelessSessionValues);
  gBookBlockWarned = 1;
  fdk::host::initialize(FA_Init_Subsequent);
  EXPECT_EQ(gModelessX, -1000);
  EXPECT_EQ(gModelessY, -1000);
  EXPECT_EQ(gModelessSize, 1);
  EXPECT_EQ(gModelessAttrName, nullptr);
  EXPECT_EQ(gModelessAttrs.len, 0u);
  EXPECT_EQ(gModelessSessionValues.len, 0u);
  EXPECT_EQ(gBookBlockWarned, 1);
  gBookBlockWarned = 0;
}

// Start-up puts back the state of the tools and of other clients' calls after
// the settings' defaults, whatever a session before it left.
TEST_F(Startup, EveryStartPutsBackTheToolsAndClientCalls) {
  fdk::host::initialize(FA_Init_First);
  hb_StrSet(&hb_gCallClientName, "Other");
  hb_StrSet(&hb_gCallClientMessage, "Hello");
  hb_StrSet(&gCallDelimiter, "|");
  hb_UIntsPush(&hb_gWalkStepStack, 3);
  gMarkupRecorded = 1;
  hb_StrSet(&gMarkupTag, "Para");
  gCtrlAWarned = 1;
  gCtrlAContentsSelected = 1;
  gCtrlAUntaggedStart = 1;
  fdk::host::initialize(FA_Init_Subsequent);
  EXPECT_STREQ(hb_gCallClientName, "HB_Utils");
  EXPECT_STREQ(hb_gCallClientMessage, "UpdateInsets");
  EXPECT_STREQ(gCallDelimiter, "---");
  EXPECT_EQ(hb_gWalkStepStack.len, 0u);
  EXPECT_EQ(gMarkupRecorded, 0);
  EXPECT_STREQ(gMarkupTag, "");
  EXPECT_EQ(gCtrlAWarned, 0);
  EXPECT_EQ(gCtrlAContentsSelected, 0);
  EXPECT_EQ(gCtrlAUntaggedStart, 0);
}

TEST_F(Startup, NotificationsReachThePluginOnlyWhenRequested) {
  EXPECT_FALSE(fdk::host::notify(FA_Note_PostOpenDoc, 0, "", 0).has_value());
  fdk::host::initialize(FA_Init_First);
  EXPECT_TRUE(fdk::host::notify(FA_Note_PostOpenDoc, 0, "", 0).has_value());
  EXPECT_FALSE(fdk::host::notify(3, 0, "", 0).has_value());
  EXPECT_TRUE(fdk::host::clientCallToPlugin("Hello").has_value());
}

}  // namespace
