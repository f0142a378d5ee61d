// The library's debug prompts, integer alert and message box.
#include <cstring>
#include <fstream>
#include <string>

#include "hb_messages.h"
#include "toolkit_fixture.h"

namespace {

class Prompts : public ToolkitTest {
 protected:
  void TearDown() override {
    hb_gDebugMode = 0;
    hb_gDebugPromptCount = 0;
    ToolkitTest::TearDown();
  }
  // The text of the n-th alert shown, as the transcript escapes it.
  std::string alertText(size_t n) {
    std::string line = transcript("alert").at(n);
    size_t open = line.find('"'), close = line.rfind("\" -> ");
    return line.substr(open + 1, close - open - 1);
  }
};

TEST_F(Prompts, DebugPromptsShowOnlyInDebugModeAndCountUp) {
  hb_DebugPrompt1("never shown");
  EXPECT_TRUE(transcript("alert").empty());
  EXPECT_EQ(hb_gDebugPromptCount, 0);
  hb_gDebugMode = 1;
  hb_DebugPrompt0();
  hb_DebugPrompt1("Element: Para");
  fdk::host::answerAlert(fdk::host::AlertButton::No, 0);
  hb_DebugPrompt2("Step 3", "Value: 7");
  hb_DebugPrompt1("after No");  // debug mode is off now
  EXPECT_EQ(hb_gDebugMode, 0);
  EXPECT_EQ(hb_gDebugPromptCount, 3);
  EXPECT_EQ(
      transcript("alert"),
      (Items{"type 4 \"HB_BrambleKit debug prompt: 0\\n\\nClick No to abort debug mode.\" -> Yes (default)",
             "type 4 \"HB_BrambleKit debug prompt: 1\\n\\nElement: Para\\n\\nClick No to abort debug mode.\" "
             "-> Yes (default)",
             "type 4 \"HB_BrambleKit debug prompt: 2\\n\\nStep 3\\n\\nValue: 7\\n\\nClick No to abort debug "
             "mode.\" -> No"}));
}

// Messages longer than the prompt's buffer are cut between characters, and the
// prompt keeps its fixed text.
TEST_F(Prompts, LongDebugMessagesAreCutBetweenCharacters) {
  hb_gDebugMode = 1;
  std::string twoByteChars;
  for (int i = 0; i < 1500; ++i) twoByteChars += "\xC3\xA9";
  hb_DebugPrompt1(("x" + twoByteChars).c_str());  // the cut falls inside a character
  hb_DebugPrompt2(twoByteChars.c_str(), twoByteChars.c_str());
  for (size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    std::string shown = alertText(n);
    size_t newlines = 0;
    for (size_t at = shown.find("\\n"); at != std::string::npos; at = shown.find("\\n", at + 2)) ++newlines;
    EXPECT_LE(shown.size() - newlines, static_cast<size_t>(HB_PROMPT_BUF_SIZE - 1));  // "\\n" is one byte
    EXPECT_GE(shown.size() - newlines, static_cast<size_t>(HB_PROMPT_BUF_SIZE - 3));
    EXPECT_TRUE(F_StrIsValidUTF8(shown.c_str()));
    EXPECT_NE(shown.find("Click No to abort debug mode."), std::string::npos);
  }
}

TEST_F(Prompts, IntegerAlert) {
  EXPECT_EQ(hb_AlertInteger(-42), 0);
  EXPECT_EQ(alertText(0), "Integer value: \\n\\n-42");
}

// No deliverable has the message box's resources: the box says so and answers
// Cancel, never the answer of an earlier dialog.
TEST_F(Prompts, MessageBoxChoosesItsResourceByLinesAndAnswersCancelWithoutIt) {
  struct Case {
    int lines;
    const char *resource;
    IntT first;
  } cases[] = {{5, "hb_Dialog_Msg_5_Lines_wChkBox", 8},
               {6, "hb_Dialog_Msg_12_Lines_wChkBox", 15},
               {20, "hb_Dialog_Msg_20_Lines_wChkBox", 23},
               {31, "hb_Dialog_Msg_30_Lines_wChkBox", 33}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines);
    fdk::host::transcript().clear();
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += "line " + std::to_string(i) + "\n";
    hb_gDialogResult = 1;
    IntT checked = 7;
    EXPECT_EQ(hb_MessageBox("Note", text.c_str(), "Do not ask again", 1, &checked, ""), 0);
    EXPECT_EQ(checked, 7);
    EXPECT_EQ(transcript("resource-missing"), (Items{c.resource}));
    EXPECT_EQ(transcript("alert"), (Items{"type 3 \"Dialog box error.\" -> OK (default)"}));
    EXPECT_EQ(hb_MsgBoxFirstButton(), c.first);
    EXPECT_EQ(hb_MsgBoxSecondButton(), c.first + 1);
  }
  EXPECT_TRUE(transcript("dialog-open").empty());
  hb_DlgRecordOk();
  EXPECT_EQ(hb_gDialogResult, 1);
  EXPECT_EQ(hb_gDlgCancelled, 0);
  hb_DlgRecordCancel();
  EXPECT_EQ(hb_gDialogResult, 0);
  EXPECT_EQ(hb_gDlgCancelled, 1);
}

// With a resource of its own (no deliverable has one), the box shows the text
// and the check box, and its answer is never an earlier dialog's: nothing
// records an answer of the box itself.
TEST_F(Prompts, MessageBoxWithAResourceAnswersOnlyForItself) {
  std::ofstream(root() / "dialogs" / "hb_Dialog_Msg_5_Lines_wChkBox.dlg")
      << "item 0 box\nitem 1 label\nitem 2 label\nitem 3 label\nitem 4 label\nitem 5 label\n"
         "item 6 checkbox\nitem 7 label\nitem 8 button\nitem 9 button\n";
  click("hb_Dialog_Msg_5_Lines_wChkBox", 6);  // ticks the check box
  click("hb_Dialog_Msg_5_Lines_wChkBox", 8);
  hb_gDialogResult = 1;
  IntT checked = 0;
  EXPECT_EQ(hb_MessageBox("", "Saved.", "Do not show again", 4, &checked, ""), 0);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(transcript("dialog-open"), (Items{"hb_Dialog_Msg_5_Lines_wChkBox as 1001 modal"}));
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  // Type 3 is a warning with OK alone: its Cancel cannot be clicked.
  click("hb_Dialog_Msg_5_Lines_wChkBox", 9);
  click("hb_Dialog_Msg_5_Lines_wChkBox", 8);
  hb_MessageBox("", "Careful.", "", 3, &checked, "");
  EXPECT_EQ(fdk::host::takeErrors(),
            (Items{"dialog hb_Dialog_Msg_5_Lines_wChkBox item 9 click: no such item the user can reach"}));

  // A label of more than two lines of 70 bytes: its second line is cut and
  // marked; without a label the check box is hidden.
  fdk::host::noteShownTexts(true);
  std::string label;
  for (int i = 0; i < 20; ++i) label += "abcdefghi ";
  const char *cut = " <-- WARNING, TRUNCATED!";
  click("hb_Dialog_Msg_5_Lines_wChkBox", 8);
  hb_MessageBox("", "Saved.", label.c_str(), 4, &checked, "");
  std::string second;
  for (const std::string &line : transcript("dialog-shown"))
    if (line.find(" item 7 ") != std::string::npos) second = line.substr(line.find('"') + 1);
  ASSERT_GT(second.size(), std::strlen(cut) + 1);
  second.pop_back();  // the closing quote
  EXPECT_EQ(second.substr(second.size() - std::strlen(cut)), cut);
  EXPECT_LE(second.size(), 70u);
  act("hb_Dialog_Msg_5_Lines_wChkBox", action(Action::Click, 6));
  click("hb_Dialog_Msg_5_Lines_wChkBox", 8);
  hb_MessageBox("", "Saved.", "", 4, &checked, "");
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(fdk::host::takeErrors(),
            (Items{"dialog hb_Dialog_Msg_5_Lines_wChkBox item 6 click: no such item the user can reach"}));
}

// Of a text of more than 30 wrapped lines the box shows the first 29 and the
// truncation marker on item 30; a text of exactly 30 shows its 30th line there.
TEST_F(Prompts, MessageBoxOfMoreThanThirtyLinesEndsWithTheMarker) {
  const char *box = "hb_Dialog_Msg_30_Lines_wChkBox";
  std::ofstream resource(root() / "dialogs" / (std::string(box) + ".dlg"));
  resource << "item 0 box\n";
  for (int i = 1; i <= 30; ++i) resource << "item " << i << " label\n";
  resource << "item 31 checkbox\nitem 32 label\nitem 33 button\nitem 34 button\n";
  resource.close();
  fdk::host::noteShownTexts(true);
  const struct {
    int lines;
    std::string item29, item30;
  } cases[] = {
      {30, "line 29", "line 30"},
      {31, "line 29", "<-- WARNING! This message was too long and has been partially truncated! -->"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    fdk::host::transcript().clear();
    std::string text;
    for (int i = 1; i <= c.lines; ++i) text += "line " + std::to_string(i) + "\n";
    click(box, 33);
    IntT checked = 0;
    hb_MessageBox("", text.c_str(), "", 1, &checked, "");
    Items shown;
    for (const std::string &line : transcript("dialog-shown"))
      for (const char *item : {" item 29 \"", " item 30 \""})
        if (line.find(item) != std::string::npos) shown.push_back(line.substr(line.find('"') + 1));
    EXPECT_EQ(shown, (Items{c.item29 + "\"", c.item30 + "\""}));
    EXPECT_TRUE(fdk::host::takeErrors().empty());
  }
}

}  // namespace
