// Process Book's dialog through command 13's opener: the condition lists that
// carry over in the record, OK taking the dialog into the record, Cancel and a
// dialog that ends without either, and the offer of an open book.
#include <algorithm>
#include <string>
#include <vector>

#include "bk_dialogs.h"
#include "bk_processbook.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "library_fixture.h"

namespace {

const char kDialog[] = BK_PROCESS_BOOK_RESOURCE;

class ProcessBookDialog : public LibraryTest {
 protected:
  using Action = fdk::host::DialogAction;

  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // the record and the script histories live for the session
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    resetRecord();
    // a.fm defines Draft, b.fm (in a folder) Review, c.fm Print.
    std::string chapter = fixtureFile("chapter.fm");
    const std::pair<const char *, const char *> tags[] = {
        {"a.fm", "Draft"}, {"b.fm", "Review"}, {"c.fm", "Print"}};
    for (const auto &[file, tag] : tags) {
      std::string text = chapter;
      text.replace(text.find("\"Internal\""), 10, std::string("\"") + tag + "\"");
      writeFile(std::string("C:\\Books\\") + file, text);
    }
    writeFile("C:\\Books\\manual.book",
              "<fm-book version=\"1\" root=\"Manual\">"
              "<component type=\"file\" path=\"a.fm\" element=\"Chapter\"/>"
              "<component type=\"folder\" name=\"Part\"><component type=\"file\" path=\"b.fm\" "
              "element=\"Chapter\"/>"
              "</component><component type=\"file\" path=\"c.fm\" element=\"Chapter\"/></fm-book>");
  }
  void TearDown() override {
    gProcessBookDlg = hb_DlgCloseIfOpen(gProcessBookDlg);
    resetRecord();
    hb_gDialogConfirmed = 0;
    hb_gAbort = 0;
    LibraryTest::TearDown();
  }
  static void resetRecord() {
    ProcessBookParmsT &p = gProcessBookParms;
    hb_StringsFree(&p.showConditions);
    hb_StringsFree(&p.hideConditions);
    StringT table = p.conversionTable, pre = p.preScript, post = p.postScript;
    hb_StrFree(&pre);
    hb_StrFree(&post);
    p = ProcessBookParmsT{};
    p.conversionTable = table;
  }
  static void setList(F_StringsT *list, std::initializer_list<const char *> names) {
    hb_StringsFree(list);
    *list = makeStrings(names);
  }
  // The book open with the named components' documents open.
  F_ObjHandleT openBook(std::initializer_list<const char *> openComponents) {
    for (const char *name : openComponents)
      EXPECT_NE(openFile((std::string("C:\\Books\\") + name).c_str()), 0u);
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    EXPECT_NE(book, 0u);
    return book;
  }
  static void act(Action::Kind kind, int item, int value = 0) {
    Action a;
    a.kind = kind;
    a.item = item;
    a.value = value;
    fdk::host::dialogAction(kDialog, a);
  }
  static void click(int item) { act(Action::Click, item); }
};

// The condition lists keep the user's choice between runs; tags come from the
// open components in book order. A tag goes away only when every component
// was read: a closed component may still define it.
TEST_F(ProcessBookDialog, ConditionListsFollowTheBooksTags) {
  struct Case {
    const char *name;
    std::initializer_list<const char *> open;
    Items show, hide;
  } cases[] = {
      {"every component open", {"a.fm", "b.fm", "c.fm"}, {"Draft", "Print"}, {"Review"}},
      {"the folder's component closed", {"a.fm", "c.fm"}, {"Draft", "Gone"}, {"Review"}},
      {"the first component closed", {"b.fm", "c.fm"}, {"Gone"}, {"Review"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setList(&gProcessBookParms.showConditions, {"Gone"});
    setList(&gProcessBookParms.hideConditions, {"Review"});
    F_ObjHandleT book = openBook(c.open);
    IntT allOpen = ProcessBookFillConditions(book);
    EXPECT_EQ(allOpen, c.open.size() == 3 ? 1 : 0);
    EXPECT_EQ(itemsOf(gProcessBookParms.showConditions), c.show);
    EXPECT_EQ(itemsOf(gProcessBookParms.hideConditions), c.hide);
    for (const char *name : {"a.fm", "b.fm", "c.fm"}) {
      F_ObjHandleT doc = hb_FindOpenDocByPath((std::string("C:\\Books\\") + name).c_str());
      if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
    }
    F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// OK takes the dialog's items into the record; the boxes open as the resource
// gives them, never from the record. Cancel, the close box and a dialog that
// ends with neither (even after another dialog's OK) leave the flags alone,
// while a tag moved between the lists stays moved.
TEST_F(ProcessBookDialog, OnlyOkTakesTheDialogIntoTheRecord) {
  struct Case {
    const char *name;
    int last;  // the closing item; 0: the dialog ends without OK or Cancel
    bool staleConfirmation;
    bool taken;
  } cases[] = {
      {"OK", 46, false, true},
      {"Cancel", 47, false, false},
      {"the close box", FV_DlgCloseBox, false, false},
      {"no answer after another dialog's OK", 0, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    resetRecord();
    gProcessBookParms.updateMasterPages = 1;  // set by a client call: the dialog does not show it
    gProcessBookParms.preScript = hb_StrNew("C:\\scripts\\old.fsl");
    F_ObjHandleT book = openBook({"a.fm", "b.fm", "c.fm"});
    F_ApiSetInt(0, book, FP_IsInFront, 1);
    hb_gDialogConfirmed = c.staleConfirmation ? 1 : 0;
    click(17);                   // show/hide conditions
    act(Action::Select, 19, 0);  // Draft
    click(20);                   // to Hide
    for (int item : {26, 32, 35, 13}) click(item);
    if (c.last) click(c.last);
    ProcessBookOpen();

    const ProcessBookParmsT &p = gProcessBookParms;
    EXPECT_EQ(itemsOf(p.showConditions), (Items{"Print", "Review"}));
    EXPECT_EQ(itemsOf(p.hideConditions), (Items{"Draft"}));
    struct Field {
      const char *name;
      IntT value, whenTaken, otherwise;
    } fields[] = {
        {"doBookUpdate", p.doBookUpdate, 1, 0},
        {"updateNumbering", p.updateNumbering, 1, 0},
        {"updateXrefs", p.updateXrefs, 1, 0},
        {"updateMasterPages", p.updateMasterPages, 0, 1},
        {"regenerateFiles", p.regenerateFiles, 1, 0},
        {"regenerationOption", p.regenerationOption, 3, 0},
        {"saveFiles", p.saveFiles, 1, 0},
        {"showHideConditions", p.showHideConditions, 1, 0},
        {"warnClosedFiles", p.warnClosedFiles, 1, 0},
        {"openClosedFiles", p.openClosedFiles, 0, 0},
    };
    for (const Field &f : fields) EXPECT_EQ(f.value, c.taken ? f.whenTaken : f.otherwise) << f.name;
    EXPECT_EQ(std::string(p.preScript), c.taken ? "" : "C:\\scripts\\old.fsl");
    EXPECT_EQ(gProcessBookDlg, 0u);
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      F_ApiClose(hb_FindOpenDocByPath((std::string("C:\\Books\\") + name).c_str()), FF_CLOSE_MODIFIED);
    F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
  // Each of these boxes, on alone, reaches its own option.
  const struct {
    int item;
    IntT ProcessBookParmsT::*option;
  } boxes[] = {{12, &ProcessBookParmsT::refreshElemDefs},
               {16, &ProcessBookParmsT::hideCondIndicators},
               {28, &ProcessBookParmsT::updateTextInsets},
               {30, &ProcessBookParmsT::updateOleLinks}};
  for (const auto &box : boxes) {
    SCOPED_TRACE(box.item);
    resetRecord();
    F_ObjHandleT book = openBook({"a.fm", "b.fm", "c.fm"});
    F_ApiSetInt(0, book, FP_IsInFront, 1);
    click(26);
    for (const auto &other : boxes) act(Action::Set, other.item, other.item == box.item ? 1 : 0);
    click(46);
    ProcessBookOpen();
    for (const auto &other : boxes)
      EXPECT_EQ(gProcessBookParms.*other.option, other.item == box.item ? 1 : 0) << other.item;
    closeEverything();
  }
}

// OK takes the script boxes with back slashes, and a name new to the history
// goes to its front.
TEST_F(ProcessBookDialog, OkTakesTheScriptBoxes) {
  F_ObjHandleT book = openBook({"a.fm", "b.fm", "c.fm"});
  setList(&gPreScriptHistory, {"C:\\s\\a.fsl"});
  setList(&gPostScriptHistory, {"C:\\s\\a.fsl"});
  gProcessBookBook = book;
  gProcessBookDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
  ASSERT_NE(gProcessBookDlg, 0u);
  hb_DlgSetText(gProcessBookDlg, 41, "C:/s/new.fsl", "");
  hb_DlgSetText(gProcessBookDlg, 44, "C:/s/a.fsl", "");
  ProcessBookOK();
  EXPECT_STREQ(gProcessBookParms.preScript, "C:\\s\\new.fsl");
  EXPECT_STREQ(gProcessBookParms.postScript, "C:\\s\\a.fsl");
  EXPECT_EQ(itemsOf(gPreScriptHistory), (Items{"C:\\s\\new.fsl", "C:\\s\\a.fsl"}));
  EXPECT_EQ(itemsOf(gPostScriptHistory), Items{"C:\\s\\a.fsl"});
  hb_StringsFree(&gPreScriptHistory);
  hb_StringsFree(&gPostScriptHistory);
}

// Without an active book the command offers the open book of the active
// document; No ends it without a dialog, Yes shows the dialog for that book.
// A document of no open book is told.
TEST_F(ProcessBookDialog, OffersTheBookOfTheActiveDocument) {
  F_ObjHandleT loose = openFile("C:\\Books\\a.fm");
  fdk::host::transcript().clear();
  ProcessBookOpen();
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find("No active book, or open book available. Cannot continue."),
            std::string::npos);
  F_ApiClose(loose, FF_CLOSE_MODIFIED);

  F_ObjHandleT book = openBook({});
  openFile("C:\\Books\\a.fm");
  for (auto answer : {fdk::host::AlertButton::No, fdk::host::AlertButton::Yes}) {
    SCOPED_TRACE(answer == fdk::host::AlertButton::Yes ? "Yes" : "No");
    F_ApiSetId(0, 0, FP_ActiveBook, 0);  // the document's window is in front
    fdk::host::transcript().clear();
    fdk::host::answerAlert(answer);
    if (answer == fdk::host::AlertButton::Yes) click(47);
    ProcessBookOpen();
    Items alerts = transcript("alert");
    ASSERT_GE(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(
                  "Would you like to process the following open book?\\n\\n  C:\\\\Books\\\\manual.book"),
              std::string::npos)
        << alerts[0] << "\n";
    EXPECT_EQ(transcript("dialog-open").size(), answer == fdk::host::AlertButton::Yes ? 1u : 0u);
    EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), answer == fdk::host::AlertButton::Yes ? book : 0u);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
  }
}

// The dialog shows the book's name, its last 70 bytes after "..." when it is
// longer; without its resource the user is told and the run is stopped.
TEST_F(ProcessBookDialog, ShowsTheBooksNameAndNeedsItsResource) {
  const std::string folder = "C:\\Books\\The manuals of the product, in the version the printer gets";
  const std::string path = folder + "\\manual.book";
  writeFile(path, readFile("C:\\Books\\manual.book"));
  for (const char *name : {"a.fm", "b.fm", "c.fm"})
    writeFile(folder + "\\" + name, readFile(std::string("C:\\Books\\") + name));
  F_ObjHandleT book = openFile(path.c_str());
  ASSERT_NE(book, 0u);
  fdk::host::noteShownTexts(true);
  click(47);
  fdk::host::answerAlert(fdk::host::AlertButton::OK);  // the closed components noticed
  ProcessBookOpen();
  fdk::host::noteShownTexts(false);
  std::string shown =
      "bk_Dialog_ProcessBook item 3 \"..." + fdk::host::escape(path.substr(path.size() - 70)) + "\"";
  Items lines = transcript("dialog-shown");
  EXPECT_NE(std::find(lines.begin(), lines.end(), shown), lines.end()) << shown;

  fdk::host::setResourceDir(root().string());  // no dialog resources there
  fdk::host::transcript().clear();
  hb_gAbort = 0;
  ProcessBookOpen();
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find(
                "A critical error occurred opening the dialog box. Please contact Harbrook."),
            std::string::npos);
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_EQ(gProcessBookParms.doBookUpdate, 0);
}

// The book update's options are usable only with the update on, the radios
// only with regeneration on as well, and the closed-file options only while
// closed files may be opened.
TEST_F(ProcessBookDialog, ItemsAreUsableOnlyWithTheirSwitch) {
  gProcessBookDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
  ASSERT_NE(gProcessBookDlg, 0u);
  struct Case {
    std::vector<int> on;
    std::vector<int> usable, unusable;
  } cases[] = {
      {{}, {6, 26}, {7, 8, 27, 31, 32, 33, 37}},
      {{26}, {27, 28, 29, 30, 31, 32}, {33, 34, 35, 37, 7}},
      {{26, 32}, {32, 33, 34, 35, 37}, {7, 8}},
      {{32}, {}, {27, 32, 33, 37}},
      {{6}, {7, 8}, {27, 33}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.on));
    for (int item : {6, 26, 32}) hb_DlgSetChecked(gProcessBookDlg, item, 0);
    for (int item : c.on) hb_DlgSetChecked(gProcessBookDlg, item, 1);
    ProcessBookRefresh();
    for (int item : c.usable) EXPECT_TRUE(hb_DlgIsSensitive(gProcessBookDlg, item)) << item;
    for (int item : c.unusable) EXPECT_FALSE(hb_DlgIsSensitive(gProcessBookDlg, item)) << item;
  }
  // The condition lists show the record's tags only while Show/hide is on.
  setList(&gProcessBookParms.showConditions, {"Draft"});
  setList(&gProcessBookParms.hideConditions, {"Print"});
  for (IntT on : {1, 0}) {
    SCOPED_TRACE(on ? "show/hide on" : "show/hide off");
    hb_DlgSetChecked(gProcessBookDlg, 17, on);
    ProcessBookRefresh();
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(gProcessBookDlg, 19, "")), on ? Items{"Draft"} : Items{});
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(gProcessBookDlg, 23, "")), on ? Items{"Print"} : Items{});
  }
}

// "(clear list)" in a script box asks before the script history goes; the box
// is emptied either way and the pop-up offers what is left.
TEST_F(ProcessBookDialog, ClearListEmptiesTheScriptHistoryOnlyOnYes) {
  struct Case {
    fdk::host::AlertButton answer;
    Items history, labels;
  } cases[] = {
      {fdk::host::AlertButton::Yes, {}, {"label"}},
      {fdk::host::AlertButton::No, {"C:\\s\\a.fsl"}, {"label", "C:\\s\\a.fsl", "(clear list)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.labels.size());
    gProcessBookDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
    ASSERT_NE(gProcessBookDlg, 0u);
    setList(&gPreScriptHistory, {"C:\\s\\a.fsl"});
    hb_DlgSetText(gProcessBookDlg, 41, "(Clear List)", "");
    fdk::host::answerAlert(c.answer);
    ProcessBookRefresh();
    EXPECT_EQ(itemsOf(gPreScriptHistory), c.history);
    EXPECT_EQ(takeString(hb_DlgGetText(gProcessBookDlg, 41, "")), "");
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(gProcessBookDlg, 42, "")), c.labels);
    gProcessBookDlg = hb_DlgCloseIfOpen(gProcessBookDlg);
  }
  hb_StringsFree(&gPreScriptHistory);
}

// With a closed component OK runs only when opening closed files is allowed
// and, while the warning is on, the user agrees; otherwise the record keeps
// its options.
TEST_F(ProcessBookDialog, ClosedComponentsNeedTheUsersConsent) {
  using fdk::host::AlertButton;
  const char *leaveOpen = "forced to open files on its own, then leave all files open afterwards.";
  const char *saveClose = "forced to open files on its own, then save and close them afterwards.";
  struct Case {
    const char *name;
    std::vector<int> clicks;
    AlertButton answer;
    IntT taken;
    const char *asked = nullptr;
  } cases[] = {
      {"opening not allowed", {}, AlertButton::OK, 0, "you did not check the"},
      {"the warning answered No", {6}, AlertButton::No, 0, leaveOpen},
      {"the warning answered Yes", {6}, AlertButton::Yes, 1, leaveOpen},
      {"closing them, answered Yes", {6, 7}, AlertButton::Yes, 1, saveClose},
      {"no warning", {6, 8}, AlertButton::OK, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    resetRecord();
    openBook({"a.fm"});
    for (int item : c.clicks) click(item);
    click(26);
    click(46);
    fdk::host::answerAlert(AlertButton::OK);  // the closed components noticed as the dialog opens
    if (c.clicks != std::vector<int>{6, 8}) fdk::host::answerAlert(c.answer);
    fdk::host::transcript().clear();
    ProcessBookOpen();
    EXPECT_EQ(gProcessBookParms.doBookUpdate, c.taken);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
    Items alerts = transcript("alert");
    if (c.asked) {
      ASSERT_GE(alerts.size(), 2u);
      EXPECT_NE(alerts[1].find(c.asked), std::string::npos) << alerts[1];
    }
    // A run leaves the components it opened open: close them for the next case.
    closeEverything();
  }
}

}  // namespace
