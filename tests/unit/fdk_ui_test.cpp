// The scripted user: alerts, prompts, Esc, callback answers, notification
// requests and calls to stand-in clients, with what the transcript records.
#include <sstream>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

class Ui : public HostTest {};

TEST_F(Ui, AlertsTakeScriptedAnswersOrTheirDefault) {
  EXPECT_EQ(F_ApiAlert("Note", FF_ALERT_CONTINUE_NOTE), 0);
  EXPECT_EQ(F_ApiAlert("Go on?", FF_ALERT_YES_DEFAULT), 0);
  EXPECT_EQ(F_ApiAlert("Delete?", FF_ALERT_NO_DEFAULT), -1);
  fdk::host::answerAlert(-1);
  fdk::host::answerAlert(0);
  EXPECT_EQ(F_ApiAlert("Go on?", FF_ALERT_YES_DEFAULT), -1);
  EXPECT_EQ(F_ApiAlert("Delete?\nReally", FF_ALERT_NO_DEFAULT), 0);
  EXPECT_EQ(F_ApiAlert("?", 9), FE_BadParameter);
  EXPECT_EQ(transcript("alert"), (std::vector<std::string>{
                                     "type 3 \"Note\" -> OK (default)",
                                     "type 4 \"Go on?\" -> Yes (default)",
                                     "type 5 \"Delete?\" -> No (default)",
                                     "type 4 \"Go on?\" -> No",
                                     "type 5 \"Delete?\\nReally\" -> Yes",
                                 }));
}

TEST_F(Ui, PromptsAnswerOrCancel) {
  fdk::host::answerPrompt("Chapter");
  fdk::host::answerPrompt(std::nullopt);
  StringT answer = nullptr;
  EXPECT_EQ(F_ApiPromptString(&answer, "Name?", "{New item}"), 0);
  EXPECT_STREQ(answer, "Chapter");
  F_ApiDeallocateString(&answer);
  EXPECT_EQ(F_ApiPromptString(&answer, "Name?", ""), FE_Canceled);
  EXPECT_EQ(answer, nullptr);
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  // No scripted answer: cancelled, and the run hears about it.
  EXPECT_EQ(F_ApiPromptString(&answer, "Again?", ""), FE_Canceled);
  EXPECT_EQ(fdk::host::takeErrors().size(), 1u);
}

TEST_F(Ui, EscIsReportedOnce) {
  EXPECT_FALSE(F_ApiUserCancel());
  fdk::host::pressEsc();
  EXPECT_TRUE(F_ApiUserCancel());
  EXPECT_FALSE(F_ApiUserCancel());
}

// Presses wait in order: each is found at its poll, counted from the poll after
// the press before it was found.
TEST_F(Ui, EscIsFoundAtTheNthPoll) {
  fdk::host::pressEscAtPoll(3, 7);
  fdk::host::pressEscAtPoll(2, 8);
  fdk::host::pressEsc(9);
  std::vector<bool> polls;
  for (int i = 0; i < 7; ++i) polls.push_back(F_ApiUserCancel());
  EXPECT_EQ(polls, (std::vector<bool>{false, false, true, false, true, true, false}));
  EXPECT_EQ(transcript("esc").size(), 3u);
  fdk::host::pressEscAtPoll(4, 12);
  EXPECT_FALSE(F_ApiUserCancel());
  EXPECT_EQ(fdk::host::unusedAnswerLines(), (std::vector<int>{12}));
}

TEST_F(Ui, ClientCallsReachStandInClientsOnly) {
  fdk::host::addStandInClient("fsl", 0);
  fdk::host::queueClientAnswer("fsl", 7);
  EXPECT_EQ(F_ApiCallClient("fsl", "run pre.fsl"), 7);
  EXPECT_EQ(F_ApiCallClient("fsl", "again"), 0);
  EXPECT_EQ(fdk::host::clientMessages("fsl"), (std::vector<std::string>{"run pre.fsl", "again"}));
  FA_errno = 0;
  EXPECT_EQ(F_ApiCallClient("Pathloom", "BKMessage_InsertedElement"), FDK_CLIENT_CALL_FAILED);
  EXPECT_EQ(FA_errno, FE_ClientNotFound);
}

TEST_F(Ui, NotificationRequestsAreRecorded) {
  EXPECT_EQ(F_ApiNotification(FA_Note_ClientCall, True), 0);
  EXPECT_TRUE(fdk::host::notificationRequested(FA_Note_ClientCall));
  EXPECT_FALSE(fdk::host::notificationRequested(FA_Note_PreOpenDoc));
  F_ApiNotification(FA_Note_ClientCall, False);
  EXPECT_FALSE(fdk::host::notificationRequested(FA_Note_ClientCall));
  EXPECT_EQ(F_ApiNotification(500, True), FE_BadParameter);
  EXPECT_EQ(transcript("notification-request"),
            (std::vector<std::string>{"13 FA_Note_ClientCall on", "13 FA_Note_ClientCall off"}));
}

TEST_F(Ui, ClientDirAndNameAreFreshCopies) {
  fdk::host::setClientDir("D:\\Plugins");
  StringT dir = F_ApiClientDir();
  StringT name = F_ApiClientName();
  EXPECT_STREQ(dir, "D:\\Plugins");
  EXPECT_STREQ(name, "HB_BrambleKit");
  F_ApiDeallocateString(&dir);
  F_ApiDeallocateString(&name);
}

// A run's transcript echoed without being kept (bramble-host's own run) goes to
// its stream line by line and holds none of them, so a run larger than memory
// still writes all of it; a test's transcript keeps its lines as before.
TEST_F(Ui, ATranscriptEchoedWithoutKeepingHoldsNoLine) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "echoed only");
    fdk::host::Transcript transcript;
    std::ostringstream out;
    transcript.echoTo(&out, keep);
    transcript.record("echo", "one");
    transcript.record("echo", "two");
    EXPECT_EQ(out.str(), "echo: one\necho: two\n");
    EXPECT_EQ(transcript.lines(),
              keep ? (std::vector<std::string>{"echo: one", "echo: two"}) : std::vector<std::string>{});
    transcript.echoTo(nullptr);  // no stream: kept again
    transcript.record("echo", "three");
    EXPECT_EQ(transcript.lines().back(), "echo: three");
  }
}

}  // namespace
