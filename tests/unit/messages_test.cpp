// The plug-in's message boxes: banner, length limit, questions and About.
#include <string>

#include "bk_messages.h"
#include "bk_version.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

class Messages : public HostTest {
 protected:
  // The text of the last alert, unescaped enough for these tests (\n kept as is).
  std::string lastAlert() { return transcript("alert").back(); }
};

TEST_F(Messages, BannerAndLengthLimit) {
  PluginAlert("Settings read complete.");
  EXPECT_EQ(lastAlert(),
            "type 3 \"-- HB Bramble Kit Message --\\n\\nSettings read complete.\" -> OK (default)");
  PluginAlert(nullptr);
  EXPECT_EQ(lastAlert(), "type 3 \"-- HB Bramble Kit Message --\\n\\n\" -> OK (default)");

  const size_t banner = std::string(BK_MESSAGE_BANNER).size();
  std::string exact(BK_MESSAGE_MAX_BYTES - banner, 'x');
  PluginAlert(exact.c_str());
  EXPECT_EQ(lastAlert().find("WARNING"), std::string::npos);  // exactly at the limit: whole
  PluginAlert((exact + "y").c_str());
  EXPECT_NE(lastAlert().find(exact + "<-- WARNING! Message truncated due to length.\""), std::string::npos);
  // The cut never splits a character: a two-byte character across the limit goes whole.
  PluginAlert((exact.substr(1) + "é").c_str());
  EXPECT_NE(lastAlert().find(exact.substr(1) + "<-- WARNING!"), std::string::npos);
}

TEST_F(Messages, QuestionsAndParts) {
  fdk::host::answerAlert(0);
  EXPECT_EQ(PluginConfirm("Go on?"), 1);
  fdk::host::answerAlert(-1);
  EXPECT_EQ(PluginConfirm("Go on?"), 0);
  EXPECT_EQ(lastAlert().rfind("type 4 ", 0), 0u);
  PluginAlertParts("a", "b", nullptr, "d", "e");
  EXPECT_EQ(lastAlert(), "type 3 \"-- HB Bramble Kit Message --\\n\\nabde\" -> OK (default)");
  std::string huge(5000, 'z');
  PluginAlertParts(huge.c_str(), "", "", "", "");
  EXPECT_LT(lastAlert().size(), 2100u);  // cut to the message buffer, never past it
}

TEST_F(Messages, About) {
  skipLeakCheck();  // the version strings live for the session
  hb_StrSet(&gVersionMajor, "2");
  hb_StrSet(&gVersionMinor, "44");
  ShowAbout();
  EXPECT_NE(lastAlert().find("Internal version, yo.  v2.44, built on "), std::string::npos);
}

}  // namespace
