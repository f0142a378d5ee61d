// The fixture of tests of the library's dialogs: the host fixture with the
// plug-in registered (its dialog-event routing answers the events), the
// delivered dialog resources and the test resources in one folder, and the
// toolkit's session-long state put back to empty before and after each test,
// so the allocation check sees only what the test itself leaked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bk_dialogs.h"
#include "hb_dialogs.h"
#include "host_fixture.h"
#include "list_helpers.h"

class ToolkitTest : public HostTest {
 protected:
  using Action = fdk::host::DialogAction;

  void SetUp() override {
    hb_DlgToolkitInit();
    resetToolkit();
    HostTest::SetUp();
    ASSERT_EQ(F_ApiClientInit(), 0);
    std::filesystem::path dir = root() / "dialogs";
    std::filesystem::create_directories(dir);
    for (const char *folder : {HB_RESOURCES_DIR "/dialogs", HB_FIXTURES_DIR "/dialogs"})
      for (const auto &file : std::filesystem::directory_iterator(folder))
        std::filesystem::copy_file(file.path(), dir / file.path().filename());
    fdk::host::setResourceDir(dir.string());
  }
  void TearDown() override {
    hb_StatusDialogClose();
    resetToolkit();
    HostTest::TearDown();
  }

  // A user's action in a dialog.
  static Action action(Action::Kind kind, int item, int value = 0, std::string text = "") {
    Action a;
    a.kind = kind;
    a.item = item;
    a.value = value;
    a.text = std::move(text);
    return a;
  }
  // The user's actions in a dialog, queued for it (or played at once in a
  // modeless one).
  static void act(const char *resource, const Action &a) { fdk::host::dialogAction(resource, a); }
  static void click(const char *resource, int item) { act(resource, action(Action::Click, item)); }
  static void closeBox(const char *resource) { click(resource, FV_DlgCloseBox); }
  static void doubleClick(const char *resource, int item, int index) {
    act(resource, action(Action::DoubleClick, item, index));
  }
  static void type(const char *resource, int item, const std::string &text) {
    act(resource, action(Action::Type, item, 0, text));
  }

  // Answer the drop-down dialog that comes next with a typed text and OK.
  static void answerDropDown(const std::string &text) {
    type(kDropDown, HB_DDOWN_TEXT, text);
    click(kDropDown, HB_DDOWN_OK);
  }

  static constexpr const char *kDropDown = "hb_Dialog_DDown";
  static constexpr const char *kListEditor = "hb_DialogStringsListEditor";
  static constexpr const char *kStatus = "hb_Dialog_Status";

 private:
  static void resetToolkit() {
    for (StringT *text : {&hb_gTranslationTable, &hb_gEnteredText, &hb_gEnteredText2, &hb_gStatusLines[0],
                          &hb_gStatusLines[1], &hb_gStatusLines[2], &hb_gStatusLines[3]})
      hb_StrSet(text, "");
    hb_StringsInit(&hb_gDropDownChoices, 0, 1);
    hb_StringsInit(&hb_gListEditorItems, 0, 1);
    hb_StringsFree(&hb_gResultList);
    hb_gDialogResult = hb_gDialogConfirmed = hb_gAbort = hb_gError = 0;
    hb_gDropDownDlg = hb_gListEditorDlg = hb_gStatusDlg = 0;
    gGeneralSettingsDlg = gAutoInsertDlg = gModelessEditorDlg = 0;
  }
};
