// The client-call protocol as another client drives it: each message goes in
// through notification 13 and its answer comes back as the notification's
// value. The messages, their answers and what they set; the ids another client
// sends checked before the table fixes or the editor get them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bk_attreditor.h"
#include "bk_clientcall.h"
#include "bk_dialogs.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_globals.h"
#include "library_fixture.h"
#include "process_book_fixture.h"

namespace {

// The elements of the attribute editor's fixture: Topic (editable attributes)
// and Locked (a read-only Id only).
F_ObjHandleT topicOf(F_ObjHandleT doc) {
  // Relies on the attreditor fixture's layout: the first child of the root element is the Topic,
  // so this gives nothing useful for other documents.
  return F_ApiGetId(0, hb_GetRootElement(doc, "", 0), FP_FirstChildElement);
}
// The Locked element is the Topic's next sibling in the same fixture.
F_ObjHandleT lockedOf(F_ObjHandleT doc) { return F_ApiGetId(0, topicOf(doc), FP_NextSiblingElement); }

// Each test starts with the plugin initialised through the host, a fresh process-book record, the
// custom editor off and an empty transcript; the protocol's delimiter is not reset between tests.
class ClientCall : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // the delimiter and the record live for the session
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    // Client init must succeed before the host's first-init notification is sent, or the plugin
    // never asks for notification 13 and every call() fails.
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    // The record is reset after initialisation, so every test sees the same fields whatever the
    // init step or an earlier test left in them.
    resetRecord();
    gCustomEditorEnabled = 0;
    fdk::host::transcript().clear();
  }
  void TearDown() override {
    // The record, the editor flag and the dialog-confirmed flag are globals, so they are cleared
    // here to keep one test's settings out of the next.
    resetRecord();
    gCustomEditorEnabled = 0;
    hb_gDialogConfirmed = 0;
    LibraryTest::TearDown();
  }
  // The string fields get allocated values so tests can read them as C strings and compare them
  // without a null check.
  static void resetRecord() {
    ProcessBookParmsT &p = freshProcessBookRecord();
    p.conversionTable = hb_StrNew("<none>");
    p.preScript = hb_StrNew("");
    p.postScript = hb_StrNew("");
  }
  // Send a message as another client does; the notification's answer.
  static int call(const std::string &message) {
    // An empty optional means the plugin never requested notification 13; value_or(-1) turns that
    // into an answer that also fails the caller's own check.
    std::optional<int> answer = fdk::host::clientCallToPlugin(message);
    EXPECT_TRUE(answer.has_value()) << "notification 13 not requested";
    return answer.value_or(-1);
  }
  // Messages carry handles as decimal text, the same form the plugin parses back.
  static std::string id(F_ObjHandleT h) { return std::to_string(h); }
  Items alerts() { return transcript("alert"); }
  // Keeps only the dialog-open entries whose text starts with the editor's resource name; rfind at
  // position 0 is a starts-with test.
  Items editorsShown() {
    Items shown;
    for (const std::string &d : transcript("dialog-open"))
      if (d.rfind(BK_EDITOR_RESOURCE, 0) == 0) shown.push_back(d);
    return shown;
  }
};

// Every command and answer code, malformed messages included, in one session:
// the rows run in order, so a delimiter change holds for the rows below it.
// Nothing is open.
TEST_F(ClientCall, EveryMessageGetsItsAnswer) {
  struct Row {
    const char *message;
    int answer;
  } rows[] = {
      {"Hello", 1},
      {"hello", 1},
      {"Hello---World", CALL_ERR_UNKNOWN_COMMAND},
      {"---Hello", CALL_ERR_UNKNOWN_COMMAND},
      {"", CALL_ERR_UNKNOWN_COMMAND},
      {"Goodbye", CALL_ERR_UNKNOWN_COMMAND},
      {"RefreshModelessAttrEditor", 1},
      {"refreshmodelessattreditor---x---y", 1},
      {"FixTableBottomRulings", 0},
      {"FixTableBottomRulings---12", 0},
      {"FixTableBottomRulings---abc---", 0},
      {"FixTableBottomRulings---0---0", 1},
      {"FixTableBottomRulings---1---2---3", 1},
      {"EnableAttrEditor", 1},
      {"GetAttrEditorStatus", 1},
      {"DisableAttrEditor---extra", 1},
      {"getattreditorstatus", 0},
      {"LaunchAttrEditor", CALL_ERR_NO_DOCUMENT},
      {"LaunchAttrEditor---a---b---c---d", CALL_ERR_TOKEN_COUNT},
      {"LaunchModalAttrEditor---a---b---c---d", CALL_ERR_TOKEN_COUNT},
      {"LaunchModalAttrEditor---nosuch.fm", CALL_ERR_NO_DOCUMENT},
      {"ProcessBook", CALL_ERR_NO_DOCUMENT},
      {"ProcessBook---", CALL_ERR_NO_DOCUMENT},
      {"ProcessBook---manual.book", CALL_ERR_NO_DOCUMENT},
      {"ProcessBook---a---b", CALL_ERR_TOKEN_COUNT},
      {"SetParm", CALL_ERR_TOKEN_COUNT},
      {"SetParm---pb_save_files", CALL_ERR_TOKEN_COUNT},
      {"SetParm---nosuch", CALL_ERR_TOKEN_COUNT},
      {"SetParm---pb_save_files---yes---no", CALL_ERR_TOKEN_COUNT},
      {"SetParm---nosuch---1", CALL_ERR_UNKNOWN_PARM},
      {"SetParm---pb_restore_defaults", 1},
      {"SETPARM---PB_SAVE_FILES---yes", 1},
      {"SetParm---pb_regeneration_option---5", CALL_ERR_BAD_VALUE},
      {"SetParm---pb_conversion_table_path---C:\\none.fm", CALL_ERR_FILE_NOT_FOUND},
      {"ChangeCallDelimiter", CALL_ERR_TOKEN_COUNT},
      {"SetCallDelimiter", CALL_ERR_TOKEN_COUNT},
      {"SetParm---pb_save_files---no", 1},  // the delimiter stayed
      {"setcalldelimiter;;", 0},
      {"SetParm;;pb_save_files;;yes", 1},
      {"SetParm---pb_save_files---yes", CALL_ERR_UNKNOWN_COMMAND},
      {"ChangeCallDelimiter|", 0},
      {"SetParm|pb_save_files|no", 1},
      {"CHANGECALLDELIMITER<sep>", 0},
      {"Hello<sep>there", CALL_ERR_UNKNOWN_COMMAND},
      {"SetParm<sep>pb_save_files<sep>1", 1},
      {"ChangeCallDelimiter---", 0},
  };
  // Rows share one session, so their order matters: after "setcalldelimiter;;" the "---" form of
  // the same SetParm is an unknown command, and each ChangeCallDelimiter row takes everything
  // after the command name as the new delimiter.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(call(row.message), row.answer);
  }
  // The last row put "---" back, which later tests rely on since the delimiter is not reset per
  // test.
  EXPECT_STREQ(gCallDelimiter, "---");
  // Set to 1 by the row sent with the "<sep>" delimiter, the last SetParm in the table.
  EXPECT_EQ(gProcessBookParms.saveFiles, 1);
  EXPECT_EQ(alerts(), Items{});  // the protocol shows no message
}

// Each parameter name and alias sets its own field; a boolean reads yes, true
// and 1 as set, anything else as clear.
TEST_F(ClientCall, SetParmFlagsReachTheirFields) {
  // A reference to the global record, so taking field addresses below reaches the same storage the
  // plugin writes.
  ProcessBookParmsT &p = gProcessBookParms;
  // Aliases point at the same field, and PB_UPDATE_NUMBERING checks that names match regardless of
  // case; the last entry writes a global outside the record.
  const std::pair<const char *, IntT *> names[] = {
      {"pb_open_closed_files", &p.openClosedFiles},
      {"pb_open_close_files", &p.openClosedFiles},
      {"pb_close_opened_files", &p.closeOpenedFiles},
      {"pb_close_open_files", &p.closeOpenedFiles},
      {"pb_hide_elem_boundaries", &p.hideElemBoundaries},
      {"pb_hide_element_boundaries", &p.hideElemBoundaries},
      {"pb_refresh_elem_definitions", &p.refreshElemDefs},
      {"pb_refresh_element_definitions", &p.refreshElemDefs},
      {"pb_save_files", &p.saveFiles},
      {"pb_hide_cond_indicators", &p.hideCondIndicators},
      {"pb_hide_condition_indicators", &p.hideCondIndicators},
      {"pb_show_hide_conditions", &p.showHideConditions},
      {"pb_do_book_update", &p.doBookUpdate},
      {"PB_UPDATE_NUMBERING", &p.updateNumbering},
      {"pb_update_text_insets", &p.updateTextInsets},
      {"pb_update_xrefs", &p.updateXrefs},
      {"pb_update_ole", &p.updateOleLinks},
      {"pb_update_master_pages", &p.updateMasterPages},
      {"pb_regenerate_files", &p.regenerateFiles},
      {"modal_attr_editor_enabled", &gCustomEditorEnabled},
  };
  // Case is ignored (True, Y) and Y counts as set, while maybe and x1 count as clear.
  const std::pair<const char *, IntT> values[] = {{"yes", 1}, {"no", 0}, {"True", 1}, {"maybe", 0},
                                                  {"1", 1},   {"0", 0},  {"Y", 1},    {"x1", 0}};
  for (const auto &[name, field] : names) {
    for (const auto &[value, expected] : values) {
      SCOPED_TRACE(std::string(name) + " " + value);
      *field = 1 - expected;
      EXPECT_EQ(call(std::string("SetParm---") + name + "---" + value), 1);
      EXPECT_EQ(*field, expected);
    }
  }
  // Enabling through SetParm is what GetAttrEditorStatus then reports as 1.
  call("SetParm---modal_attr_editor_enabled---yes");
  EXPECT_EQ(call("GetAttrEditorStatus"), 1);
}

// The regeneration option, the condition lists, the scripts and the conversion
// table: values refused leave the field alone; the scripts are stored as sent
// (running them is the script client's business) and an empty one keeps the
// script set before; the table path normalised and stored even when the file
// is not there.
TEST_F(ClientCall, SetParmValuesAndPaths) {
  ProcessBookParmsT &p = gProcessBookParms;
  // Only conv.fm exists, so the row with missing.fm exercises the not-found answer while conv.fm
  // succeeds.
  writeFile("C:\\Tables\\conv.fm", fixtureFile("chapter.fm"));
  // Each lambda renders one field as text, so a single Row type can check options, lists and
  // strings alike.
  auto option = [&] { return std::to_string(p.regenerationOption); };
  auto show = [&] { return testing::PrintToString(itemsOf(p.showConditions)); };
  auto hide = [&] { return testing::PrintToString(itemsOf(p.hideConditions)); };
  auto pre = [&] { return std::string(p.preScript); };
  auto post = [&] { return std::string(p.postScript); };
  auto table = [&] { return std::string(p.conversionTable); };
  struct Row {
    std::string message;
    int answer;
    std::function<std::string()> field;
    std::string value;
  } rows[] = {
      {"SetParm---pb_regeneration_option---regenerate_all_restructure_none", 1, option, "1"},
      {"SetParm---pb_regeneration_option---SKIP_CURRENTLY_STRUCTURED", 1, option, "2"},
      {"SetParm---pb_regenerate_option---regenerate_all_restructure_structured", 1, option, "3"},
      {"SetParm---pb_regeneration_option---REGENERATE_ALL_RESTRUCTURE_ALL", 1, option, "4"},
      {"SetParm---pb_regeneration_option---3", CALL_ERR_BAD_VALUE, option, "4"},
      {"SetParm---pb_regeneration_option---regenerate_all", CALL_ERR_BAD_VALUE, option, "4"},
      {"SetParm---pb_add_show_condition---Draft", 1, show, "{ \"Draft\" }"},
      {"SetParm---pb_add_show_cond---Print Only", 1, show, "{ \"Draft\", \"Print Only\" }"},
      {"SetParm---pb_add_hide_cond---Review", 1, hide, "{ \"Review\" }"},
      {"SetParm---pb_add_show_condition---PB_Clear_List", 1, show, "{}"},
      {"SetParm---pb_add_hide_condition---pb_clear_list", 1, hide, "{}"},
      {"SetParm---pb_pre_framescript---C:/Scripts//pre run.fsl", 1, pre, "C:/Scripts//pre run.fsl"},
      {"SetParm---pb_post_framescript---post.fsl", 1, post, "post.fsl"},
      {"SetParm---pb_pre_framescript------", CALL_ERR_BAD_VALUE, pre, "C:/Scripts//pre run.fsl"},  // empty
      {"SetParm---pb_post_framescript------", CALL_ERR_BAD_VALUE, post, "post.fsl"},
      {"SetParm---pb_conversion_table_path---c:/Tables//missing.fm", CALL_ERR_FILE_NOT_FOUND, table,
       "c:\\Tables\\missing.fm"},
      {"SetParm---pb_conversion_table_location---C:/Tables/conv.fm/", 1, table, "C:\\Tables\\conv.fm"},
  };
  // State carries from row to row: a refused "3" leaves option 4 from the row before, the show
  // list grows to two entries before PB_Clear_List (any case) empties it, and the table path is
  // normalised, as in c:/Tables//missing.fm becoming c:\Tables\missing.fm, while scripts keep
  // their slashes.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(call(row.message), row.answer);
    EXPECT_EQ(row.field(), row.value);
  }
}

// Restoring the defaults clears every flag but regenerateFiles, chooses option
// 2, empties the lists and scripts and keeps the conversion table.
TEST_F(ClientCall, RestoreDefaultsKeepsRegenerationAndTable) {
  ProcessBookParmsT &p = gProcessBookParms;
  // Lists every flag of the record, including warnClosedFiles, which no SetParm name reaches.
  IntT *flags[] = {&p.doBookUpdate,      &p.updateNumbering,    &p.updateXrefs,        &p.updateOleLinks,
                   &p.updateMasterPages, &p.updateTextInsets,   &p.hideElemBoundaries, &p.refreshElemDefs,
                   &p.saveFiles,         &p.hideCondIndicators, &p.showHideConditions, &p.openClosedFiles,
                   &p.closeOpenedFiles,  &p.warnClosedFiles,    &p.regenerateFiles};
  // Run with regenerateFiles both off and on, to show restore keeps whichever value it finds.
  for (IntT regenerate : {0, 1}) {
    SCOPED_TRACE(regenerate);
    for (IntT *flag : flags) *flag = 1;
    p.regenerateFiles = regenerate;
    p.regenerationOption = 4;
    call("SetParm---pb_add_show_cond---Draft");
    call("SetParm---pb_add_hide_cond---Review");
    call("SetParm---pb_pre_framescript---pre.fsl");
    call("SetParm---pb_post_framescript---post.fsl");
    // C:\conv.fm is never written, so this call answers not-found, but the path is still stored
    // and is what restore must keep.
    call("SetParm---pb_conversion_table_path---C:\\conv.fm");
    // The name in capitals and a trailing token show restore ignores case and extra tokens.
    EXPECT_EQ(call("SetParm---PB_RESTORE_DEFAULTS---ignored"), 1);
    for (IntT *flag : flags) EXPECT_EQ(*flag, flag == &p.regenerateFiles ? regenerate : 0);
    EXPECT_EQ(p.regenerationOption, 2);
    EXPECT_EQ(itemsOf(p.showConditions), Items{});
    EXPECT_EQ(itemsOf(p.hideConditions), Items{});
    EXPECT_STREQ(p.preScript, "");
    EXPECT_STREQ(p.postScript, "");
    EXPECT_STREQ(p.conversionTable, "C:\\conv.fm");
  }
}

// Messages and tokens far longer than any buffer still split whole, at
// delimiters of any length.
TEST_F(ClientCall, LongMessagesSplitWhole) {
  // A 10000-character condition name is stored whole, not cut to a buffer length.
  const std::string name(10000, 'c');
  EXPECT_EQ(call("SetParm---pb_add_show_cond---" + name), 1);
  const std::string delimiter(40, '#');
  // A 40-character delimiter is accepted and used for the following calls.
  EXPECT_EQ(call("ChangeCallDelimiter" + delimiter), 0);
  // The trailing d tells the second entry apart from the first in the list check.
  EXPECT_EQ(call("SetParm" + delimiter + "pb_add_show_cond" + delimiter + name + "d"), 1);
  EXPECT_EQ(itemsOf(gProcessBookParms.showConditions), (Items{name, name + "d"}));
  std::string many = "LaunchAttrEditor";
  // 3000 extra tokens must be counted and refused rather than truncated into a valid-looking
  // message.
  for (int i = 0; i < 3000; ++i) many += delimiter + "x";
  EXPECT_EQ(call(many), CALL_ERR_TOKEN_COUNT);
  // A 20000-character extra token is ignored and the restore still empties the list.
  EXPECT_EQ(call("SetParm" + delimiter + "pb_restore_defaults" + delimiter + std::string(20000, 'v')), 1);
  EXPECT_EQ(itemsOf(gProcessBookParms.showConditions), Items{});
}

// The table fix runs only for an open document (or book) and an element of it;
// any other pair is skipped and the answer is 1 all the same.
TEST_F(ClientCall, BottomRulingIdsAreCheckedFirst) {
  // gone.fm is a third copy used only to obtain handles that are no longer open.
  for (const char *name : {"a.fm", "b.fm", "gone.fm"})
    writeFile(std::string("C:\\Docs\\") + name, fixtureFile("tablefix.fm"));
  writeFile("C:\\Docs\\manual.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/></fm-book>");
  // The tables of a document whose last row carries the fix's ruling.
  auto ruled = [](F_ObjHandleT doc) {
    // One entry per table: the bottom-ruling override of the first cell in the last row, nonzero
    // once the fix has run on that table.
    std::vector<int> tables;
    for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
      F_ObjHandleT cell = F_ApiGetId(doc, F_ApiGetId(doc, t, FP_LastRowInTbl), FP_FirstCellInRow);
      tables.push_back(F_ApiGetInt(doc, cell, FP_CellOverrideBottomRuling));
    }
    return tables;
  };
  // Walks n tables forward without a null check, so n must stay within the fixture's five tables.
  auto tableElement = [](F_ObjHandleT doc, int n) {
    F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc);
    while (n-- > 0) t = F_ApiGetId(doc, t, FP_NextTblInDoc);
    return F_ApiGetId(doc, t, FP_Element);
  };
  const std::vector<int> none{0, 0, 0, 0, 0}, third{0, 0, 1, 0, 0};
  // The handles are taken before closing, so the row for a closed document sends ids that once
  // were valid.
  F_ObjHandleT gone = openFile("C:\\Docs\\gone.fm");
  F_ObjHandleT goneElement = tableElement(gone, 2);
  F_ApiClose(gone, FF_CLOSE_MODIFIED);
  struct Row {
    const char *name;
    std::function<std::string(F_ObjHandleT a, F_ObjHandleT b, F_ObjHandleT book)> ids;
    std::vector<int> a, b;
  } rows[] = {
      {"document and its element", [&](auto a, auto, auto) { return id(a) + "---" + id(tableElement(a, 2)); },
       third, none},
      {"book and an element of its document",
       [&](auto a, auto, auto book) { return id(book) + "---" + id(tableElement(a, 2)); }, third, none},
      {"document and another document's element",
       [&](auto a, auto b, auto) { return id(a) + "---" + id(tableElement(b, 2)); }, none, none},
      {"book and an element outside it",
       [&](auto, auto b, auto book) { return id(book) + "---" + id(tableElement(b, 2)); }, none, none},
      {"closed document and its element",
       [&](auto, auto, auto) { return id(gone) + "---" + id(goneElement); }, none, none},
      {"document and a table's id",
       [&](auto a, auto, auto) { return id(a) + "---" + id(F_ApiGetId(0, a, FP_FirstTblInDoc)); }, none,
       none},
      {"element id for the document",
       [&](auto a, auto, auto) { return id(tableElement(a, 2)) + "---" + id(tableElement(a, 2)); }, none,
       none},
      {"ids past the handles' range",
       [&](auto a, auto, auto) { return id(a) + "99999999999---" + id(tableElement(a, 2)); }, none, none},
      {"ids with trailing text as atoi reads them",
       [&](auto a, auto, auto) { return id(a) + "x---" + id(tableElement(a, 2)) + " "; }, third, none},
      {"zero element", [&](auto a, auto, auto) { return id(a) + "---0"; }, none, none},
  };
  // Each row reopens a, b and the book and closes them without saving, so one row's fix never
  // shows in the next.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    F_ObjHandleT a = openFile("C:\\Docs\\a.fm"), b = openFile("C:\\Docs\\b.fm");
    F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
    // Every pair answers 1, whether the fix ran or was skipped; only the rulings show the
    // difference.
    EXPECT_EQ(call("FixTableBottomRulings---" + row.ids(a, b, book)), 1);
    EXPECT_EQ(ruled(a), row.a);
    EXPECT_EQ(ruled(b), row.b);
    for (F_ObjHandleT h : {a, b, book}) F_ApiClose(h, FF_CLOSE_MODIFIED);
  }
  // Skipped pairs raise no message either.
  EXPECT_EQ(alerts(), Items{});
}

// The editor opens on an element of the named (or active) document: by id or
// selection; anything else answers 104 or 105 and shows nothing.
TEST_F(ClientCall, LaunchEditorFindsItsDocumentAndElement) {
  // Two copies of the same fixture, so the other document has an element with the same structure
  // but a different handle.
  writeFile("C:\\ed.fm", fixtureFile("attreditor.fm"));
  writeFile("C:\\other.fm", fixtureFile("attreditor.fm"));
  struct Row {
    const char *name;
    std::function<std::string(F_ObjHandleT ed, F_ObjHandleT other)> message;
    bool select;  // the topic of ed.fm selected, ed.fm active
    int answer;
    size_t shown;
    size_t alerted;
  } rows[] = {
      {"active document, selected element", [](auto, auto) { return std::string("LaunchAttrEditor"); }, true,
       1, 1, 0},
      {"file name, selected element", [](auto, auto) { return std::string("LaunchModalAttrEditor---ED.FM"); },
       true, 1, 1, 0},
      {"document id and element id",
       [](auto ed, auto) { return "LaunchAttrEditor---" + id(ed) + "---" + id(topicOf(ed)); }, false, 1, 1,
       0},
      {"nothing to edit, told",
       [](auto ed, auto) { return "LaunchAttrEditor---ed.fm---" + id(lockedOf(ed)); }, false, 0, 0, 1},
      {"nothing to edit, quiet",
       [](auto ed, auto) { return "LaunchAttrEditor---ed.fm---" + id(lockedOf(ed)) + "---no"; }, false, 0, 0,
       0},
      {"no such document", [](auto, auto) { return std::string("LaunchAttrEditor---nosuch.fm"); }, true, 104,
       0, 0},
      {"an empty document token", [](auto ed, auto) { return "LaunchAttrEditor------" + id(topicOf(ed)); },
       true, 104, 0, 0},
      {"no selection, no element token", [](auto, auto) { return std::string("LaunchAttrEditor---ed.fm"); },
       false, 105, 0, 0},
      {"another document's element",
       [](auto, auto other) { return "LaunchAttrEditor---ed.fm---" + id(topicOf(other)); }, true, 105, 0, 0},
      {"the document's id as element", [](auto ed, auto) { return "LaunchAttrEditor---ed.fm---" + id(ed); },
       true, 105, 0, 0},
      {"element 0", [](auto, auto) { return std::string("LaunchAttrEditor---ed.fm---0"); }, true, 105, 0, 0},
      {"an element id past the handles' range",  // wrapped, it would name the topic
       [](auto ed, auto) {
         return "LaunchAttrEditor---ed.fm---" + std::to_string((std::uint64_t{1} << 32) + topicOf(ed));
       },
       false, 105, 0, 0},
  };
  // other is opened first and ed second; when select is set, ed is also made active explicitly.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    F_ObjHandleT other = openFile("C:\\other.fm"), ed = openFile("C:\\ed.fm");
    if (row.select) {
      F_ElementRangeT range;
      hb_WholeElementRange(ed, topicOf(ed), &range);
      F_ApiSetElementRange(0, ed, FP_ElementSelection, &range);
      F_ApiSetId(0, 0, FP_ActiveDoc, ed);
    }
    fdk::host::transcript().clear();
    // When the editor is expected, a Cancel click is queued for its dialog so the call can finish.
    if (row.shown)
      fdk::host::dialogAction(BK_EDITOR_RESOURCE, {fdk::host::DialogAction::Click, ED_CANCEL, 0, ""});
    EXPECT_EQ(call(row.message(ed, other)), row.answer);
    EXPECT_EQ(editorsShown().size(), row.shown);
    EXPECT_EQ(alerts().size(), row.alerted);
    // Closes the editor if it is still open and stores the returned handle, so the next row starts
    // without one.
    gEditorDlg = hb_DlgCloseIfOpen(gEditorDlg);
    for (F_ObjHandleT h : {ed, other}) F_ApiClose(h, FF_CLOSE_MODIFIED);
  }
}

// A client's run needs an open book and, unless opening closed files is on,
// every component open; a run asks nothing.
TEST_F(ClientCall, ProcessBookNeedsAnOpenBook) {
  // The book lists a.fm, b.fm and c.fm, as the rows below open them.
  writeBook();
  struct Row {
    const char *name;
    std::string message;
    IntT openClosed;
    bool allOpen;
    int answer;
  } rows[] = {
      {"a closed component", "ProcessBook---manual.book", 0, false, CALL_ERR_FILES_CLOSED},
      {"a closed component, opening on", "ProcessBook---manual.book", 1, false, 1},
      {"every component open", "ProcessBook---C:\\Books\\manual.book", 0, true, 1},
      {"the active book", "ProcessBook---", 0, true, 1},
      {"a document, not a book", "ProcessBook---a.fm", 1, true, CALL_ERR_NO_DOCUMENT},
      {"a book that is not open", "ProcessBook---other.book", 1, true, CALL_ERR_NO_DOCUMENT},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // b.fm stays closed unless the row wants every component open.
    std::vector<F_ObjHandleT> opened;
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      if (row.allOpen || name != std::string("b.fm"))
        opened.push_back(openFile((std::string("C:\\Books\\") + name).c_str()));
    F_ObjHandleT book = openFile("C:\\Books\\manual.book");
    // The book is opened last so it is the active book that "ProcessBook---" with an empty name
    // refers to.
    ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
    gProcessBookParms.openClosedFiles = row.openClosed;
    EXPECT_EQ(call(row.message), row.answer);
    // No row raises a message, refusals included: a client's run never asks.
    EXPECT_EQ(alerts(), Items{});
    F_ApiClose(book, FF_CLOSE_MODIFIED);
    // Closes every component still open, whether this loop or the run opened it.
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      if (F_ObjHandleT doc = hb_FindOpenDocByPath((std::string("C:\\Books\\") + name).c_str()))
        F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// Process Book driven wholly by another client: the parameters set one by one,
// then the run on the book named, with the generated table of contents closed,
// a component missing and the user's chapter open. Each regeneration option
// leaves the contents as it says; the files the run opened are saved and closed,
// the user's stays open.
class ClientCallRun : public ProcessBookFiles {
 protected:
  // Same initialisation order as ClientCall, over the process-book fixture files.
  void SetUp() override {
    ProcessBookFiles::SetUp();
    skipLeakCheck();  // the delimiter and the record live for the session
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    fdk::host::addStandInClient("Structure Generator", 0);
  }
  void TearDown() override {
    // Restoring through the protocol clears the record the run set, so the next test starts from
    // defaults.
    closeEverything();
    call("SetParm---pb_restore_defaults");
    ProcessBookFiles::TearDown();
  }
  // Unlike ClientCall::call, a missing notification is not reported separately; -1 simply fails
  // the caller's comparison.
  static int call(const std::string &message) { return fdk::host::clientCallToPlugin(message).value_or(-1); }
  // Opens the table of contents fresh from disk, so the result reflects what the run saved, with
  // its root tag first; closing discards nothing the run needs.
  std::vector<std::string> tocNow() {
    F_ObjHandleT toc = openFile("C:\\Books\\toc.fm");
    std::vector<std::string> lines = paragraphs(toc);
    lines.insert(lines.begin(), "root " + rootTag(toc));
    F_ApiClose(toc, FF_CLOSE_MODIFIED);
    return lines;
  }
};

TEST_F(ClientCallRun, ProcessBookThroughSetParmAndProcessBook) {
  // The contents as written before the run; plain has an empty root tag because an unstructured
  // regeneration leaves no root element.
  const std::vector<std::string> old{"root TOC", "Heading1TOC:Old"};
  const std::vector<std::string> plain{"root ", "Heading1TOC:Alpha", "Heading1TOC:Beta"};
  const std::vector<std::string> structured{"root TOC", "Heading1TOC:Alpha", "Heading1TOC:Beta"};
  // Each option maps to the contents it should leave: skipping the currently structured file keeps
  // the old entries, and both restructuring options produce the structured new ones.
  const std::pair<const char *, const std::vector<std::string> *> options[] = {
      {"regenerate_all_restructure_none", &plain},
      {"skip_currently_structured", &old},
      {"regenerate_all_restructure_structured", &structured},
      {"regenerate_all_restructure_all", &structured}};
  for (const auto &[option, toc] : options) {
    SCOPED_TRACE(option);
    // Files are rewritten each pass and c.fm removed, so each option starts from the same state
    // with one component missing.
    writeProcessBook();
    std::filesystem::remove(onDisk("C:\\Books\\c.fm"));
    F_ObjHandleT book = openFile("C:\\Books\\pb.book"), a = openFile("C:\\Books\\a.fm");
    // Restoring the defaults first, its trailing x ignored, drops the settings of the previous
    // pass before the new ones are sent.
    for (const std::string &parm : std::vector<std::string>{
             "pb_restore_defaults---x", "pb_do_book_update---yes", "pb_regenerate_files---yes",
             std::string("pb_regeneration_option---") + option,
             "pb_conversion_table_path---C:/Tables/conv.fm", "pb_open_closed_files---yes",
             "pb_close_opened_files---yes", "pb_save_files---yes", "pb_hide_elem_boundaries---yes"})
      EXPECT_EQ(call("SetParm---" + parm), 1) << parm;
    fdk::host::transcript().clear();
    // The run answers 1 even though c.fm is missing.
    EXPECT_EQ(call("ProcessBook---pb.book"), 1);
    EXPECT_EQ(transcript("alert"), Items{});  // a client's run asks nothing
    // The user's a.fm stays open, while b.fm and the contents, opened by the run, are closed.
    EXPECT_EQ(hb_FindOpenDocByPath("C:\\Books\\a.fm"), a);
    EXPECT_EQ(hb_FindOpenDocByPath("C:\\Books\\b.fm"), 0u);
    EXPECT_EQ(hb_FindOpenDocByPath("C:\\Books\\toc.fm"), 0u);
    EXPECT_EQ(F_ApiGetInt(book, bookDocs(book)[0], FP_ComponentDocType), 1);
    EXPECT_EQ(tocNow(), *toc);
    F_ObjHandleT b = openFile("C:\\Books\\b.fm");
    // Reopened from disk, b.fm shows boundaries hidden, so the run both processed and saved it.
    EXPECT_EQ(F_ApiGetInt(0, b, FP_ElementBoundaryDisplay), 0);  // processed and saved
    closeEverything();
  }
  // With opening closed files off, a book with closed components is refused
  // and nothing is touched.
  writeProcessBook();
  openFile("C:\\Books\\pb.book");
  // After restoring, opening closed files is off again, so the closed components now block the
  // run.
  EXPECT_EQ(call("SetParm---pb_restore_defaults"), 1);
  EXPECT_EQ(call("SetParm---pb_save_files---yes"), 1);
  fdk::host::transcript().clear();
  // With no name the active book is used; the refusal leaves b.fm unchanged on disk and saves
  // nothing.
  EXPECT_EQ(call("ProcessBook"), CALL_ERR_FILES_CLOSED);
  EXPECT_EQ(readFile("C:\\Books\\b.fm"), pbChapter("Beta"));
  EXPECT_EQ(transcript("save"), Items{});
}

}  // namespace
