// The library's dialogs played by the scripted user: the drop-down input
// dialog, the string-list editor (also nested in another dialog), the status
// dialog with Esc, and the routing of dialog events; and the item routines on a
// dialog of every item kind.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fdk/fdk_client.h>

#include "bk_settings.h"
#include "toolkit_fixture.h"

namespace {

class Toolkit : public ToolkitTest {};

// ---------------------------------------------------------------- item access

TEST_F(Toolkit, LabelsFromAListDropEmptyEntriesAlsoFromTheCallersList) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  struct Case {
    std::initializer_list<const char *> list;
    const char *leading;
    Items labels, listAfter;
  } cases[] = {{{"a", "", "", "b", ""}, " ", {" ", "a", "b"}, {"a", "b"}},
               {{"", "a"}, "", {"a"}, {"a"}},
               {{}, "Lead", {"Lead"}, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.labels.front());
    F_StringsT list = makeStrings(c.list);
    hb_DlgSetLabelsFromList(dlg, 5, &list, c.leading, "");
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")), c.labels);
    EXPECT_EQ(itemsOf(list), c.listAfter);
    hb_StringsFree(&list);
  }
  F_ApiClose(dlg, 0);
}

TEST_F(Toolkit, SelectedLabelNeedsAShownDialogAndASelection) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  hb_DlgSetState(dlg, 5, 1);
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 5, "")), "");  // not shown
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabelAnyKind(dlg, 5, "")), "Beta");
  F_ApiModelessDialog(9, dlg);
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 5, "")), "Beta");
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 6, "")), "");  // a text box is no list
  hb_DlgSetState(dlg, 5, 3);                                      // past the end
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 5, "")), "");
  F_ApiClose(dlg, 0);
}

TEST_F(Toolkit, ListItemsAreAddedRemovedAndMoved) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  // Adding: first or last and selected; an entry there already is refused with an alert.
  EXPECT_EQ(hb_DlgAddListItem(dlg, 5, "Delta", 2, 0, 1, ""), 3);
  EXPECT_EQ(hb_DlgAddListItem(dlg, 5, "Zero", 1, 0, 1, ""), 0);
  EXPECT_EQ(hb_DlgGetState(dlg, 5), 0);
  EXPECT_EQ(hb_DlgAddListItem(dlg, 5, "Beta", 2, 0, 1, ""), -1);
  EXPECT_EQ(hb_DlgAddListItem(dlg, 5, "beta", 2, 0, 1, ""), 5);  // letter case counts
  EXPECT_EQ(hb_DlgAddListItem(dlg, 6, "x", 2, 0, 1, ""), -1);    // not a list
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"This item already exists.\" -> OK (default)"}));
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")),
            (Items{"Zero", "Alpha", "Beta", "Gamma", "Delta", "beta"}));
  // Removing the selected last entry selects the new last one.
  EXPECT_EQ(hb_DlgRemoveListItem(dlg, 5, -1, ""), 5);
  EXPECT_EQ(hb_DlgGetState(dlg, 5), 4);
  EXPECT_EQ(hb_DlgRemoveListItem(dlg, 5, -1, "Alpha"), 1);
  EXPECT_EQ(hb_DlgRemoveListItem(dlg, 5, 9, ""), -1);
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")), (Items{"Zero", "Beta", "Gamma", "Delta"}));
  // Moving the selected (last) entry to another list, both sorted.
  F_StringsT target = makeStrings({"b", "Y"});
  hb_DlgSetLabelsAnyKind(dlg, 10, &target);
  hb_StringsFree(&target);
  hb_DlgSetState(dlg, 5, 3);
  hb_DlgMoveSelectedLabel(dlg, 5, 10, 1);
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")), (Items{"Beta", "Gamma", "Zero"}));
  EXPECT_EQ(takeStrings(F_ApiGetStrings(dlg, F_ApiDialogItemId(dlg, 10), FP_DlgLabels)),
            (Items{"b", "Delta", "Y"}));
  EXPECT_EQ(hb_DlgGetState(dlg, 5), 2);
  // Clearing leaves no entry and no selection.
  hb_DlgClearList(dlg, 5);
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")), Items{});
  EXPECT_EQ(hb_DlgGetState(dlg, 5), -1);
  F_ApiClose(dlg, 0);
}

TEST_F(Toolkit, StatesOfBoxesAndMoveButtons) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  struct TriCase {
    int state, value;
  } tri[] = {{0, 3}, {2, 2}, {1, 1}};
  for (const TriCase &c : tri) {
    SCOPED_TRACE(c.state);
    hb_DlgSetTriState(dlg, 9, c.value);
    EXPECT_EQ(hb_DlgGetState(dlg, 9), c.state);
    EXPECT_EQ(hb_DlgGetTriState(dlg, 9), c.value);
  }
  hb_DlgSetTriState(dlg, 9, 4);
  EXPECT_EQ(hb_DlgGetState(dlg, 9), 2);
  EXPECT_EQ(hb_DlgGetTriState(dlg, -1), 0);
  EXPECT_EQ(hb_DlgGetState(0, 9), -1);
  EXPECT_EQ(hb_DlgGetItemState(dlg, 40), -1);
  // Buttons 0 (up) and 1 (down) for the three entries of list 5.
  struct MoveCase {
    int selected;
    int up, down;
  } moves[] = {{0, 0, 1}, {1, 1, 1}, {2, 1, 0}, {-1, 0, 0}};
  for (const MoveCase &c : moves) {
    SCOPED_TRACE(c.selected);
    hb_DlgSetState(dlg, 5, c.selected);
    hb_DlgUpdateMoveButtons(dlg, 5, 0, 1);
    EXPECT_EQ(hb_DlgIsSensitive(dlg, 0), c.up);
    EXPECT_EQ(hb_DlgIsSensitive(dlg, 1), c.down);
  }
  F_ApiClose(dlg, 0);
}

// A list's choice by index (its state less one), a state set only from -1 up,
// a label found among those after the first, and a text box that takes the
// first of those labels unless it holds one of them.
TEST_F(Toolkit, ChoicesByIndexAndATextBoxDefaultFromAList) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  hb_DlgSetChoiceIndex(dlg, 5, 1);
  EXPECT_EQ(hb_DlgGetState(dlg, 5), 2);
  EXPECT_EQ(hb_DlgGetChoiceIndex(dlg, 5), 1);
  EXPECT_EQ(hb_DlgGetChoiceIndex(0, 5), -1);
  hb_DlgSetStateChecked(dlg, 5, -2);
  EXPECT_EQ(hb_DlgGetState(dlg, 5), 2);
  hb_DlgSetStateChecked(dlg, 5, -1);
  EXPECT_EQ(hb_DlgGetState(dlg, 5), -1);
  // List 5 holds Alpha, Beta, Gamma: Alpha comes first and is left out.
  struct {
    const char *text;
    IntT caseSensitive, index;
  } finds[] = {{"Gamma", 1, 1}, {"gamma", 0, 1}, {"gamma", 1, -1}, {"Alpha", 0, -1}};
  for (const auto &c : finds)
    EXPECT_EQ(hb_DlgFindLabelButFirst(dlg, 5, c.text, c.caseSensitive, ""), c.index) << c.text;
  EXPECT_EQ(hb_DlgFindLabelButFirst(0, 5, "Beta", 1, ""), -1);
  struct {
    const char *text, *result;
  } defaults[] = {{"Gamma", "Gamma"}, {"Alpha", "Beta"}, {"", "Beta"}, {"other", "Beta"}};
  for (const auto &c : defaults) {
    hb_DlgSetText(dlg, 6, c.text, "");
    hb_DlgDefaultTextFromList(dlg, 6, 5);
    EXPECT_EQ(takeString(hb_DlgGetText(dlg, 6, "")), c.result) << c.text;
  }
  F_ApiClose(dlg, 0);
}

// Edit one entry of any dialog's list; and three-state boxes' labels written
// back for hosts after release 8.
TEST_F(Toolkit, EntriesOfAnyListAreEditedAndLabelsRefreshed) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  answerDropDown("Omega");
  EXPECT_EQ(hb_DlgEditListItem(dlg, 5, -1, "Beta", 0, 1, 1, ""), 1);
  answerDropDown("Gamma");  // another entry: refused, with the alert
  EXPECT_EQ(hb_DlgEditListItem(dlg, 5, 0, "", 0, 1, 1, ""), -1);
  answerDropDown("Alpha");  // its own text
  EXPECT_EQ(hb_DlgEditListItem(dlg, 5, 0, "", 0, 1, 1, ""), -1);
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, 5, "")), (Items{"Alpha", "Omega", "Gamma"}));
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"This item already exists.\" -> OK (default)"}));
  fdk::host::setHostVersion(8, 0);
  EXPECT_EQ(hb_DlgRefreshLabels(dlg), 8);
  fdk::host::setHostVersion(17, 0);
  EXPECT_EQ(hb_DlgRefreshLabels(dlg), 12);
  F_ApiClose(dlg, 0);
}

// ---------------------------------------------------------------- the drop-down dialog

// Each way of closing the dialog, after an earlier dialog was confirmed: only
// OK gives 1, whatever the earlier one gave.
TEST_F(Toolkit, DropDownGivesTheTypedOrChosenTextAndOnlyOkConfirms) {
  struct Case {
    const char *name;
    std::vector<Action> actions;
    IntT result;
    const char *text;
  } cases[] = {
      {"typed", {action(Action::Type, 2, 0, "Chapter"), action(Action::Click, 4)}, 1, "Chapter"},
      {"chosen", {action(Action::Select, 3, 2), action(Action::Click, 4)}, 1, "Beta"},
      {"blank chosen",
       {action(Action::Type, 2, 0, "x"), action(Action::Select, 3, 0), action(Action::Click, 4)},
       1,
       " "},
      {"cancel", {action(Action::Type, 2, 0, "typed"), action(Action::Click, 5)}, 0, "typed"},
      {"close box", {action(Action::Type, 2, 0, "typed"), action(Action::Click, FV_DlgCloseBox)}, 0, "typed"},
      {"empty", {action(Action::Type, 2, 0, ""), action(Action::Click, 4)}, 1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const Action &a : c.actions) act(kDropDown, a);
    hb_gDialogResult = 1;
    F_StringsT suggestions = makeStrings({"Alpha", "", "Beta", ""});
    EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "Tag", "Element tag?", "Para", &suggestions, 1, "", 0),
              c.result);
    EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), c.text);
    EXPECT_EQ(itemsOf(suggestions), (Items{"Alpha", "Beta"}));
    hb_StringsFree(&suggestions);
  }
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  EXPECT_EQ(hb_gDropDownDlg, 0u);
}

TEST_F(Toolkit, DropDownSizesAndTheTemplatesText) {
  // "*" keeps the resource's title, prompt and text; size 3 is the wide dialog.
  click("hb_Dialog_DDown_WIDE", 4);
  EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "*", "*", "*", nullptr, HB_DLG_SIZE_WIDE, "", 0), 1);
  EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "");
  EXPECT_EQ(transcript("dialog-open"), (Items{"hb_Dialog_DDown_WIDE as 1222 modal"}));
  // Size 4 has no resource: the user hears so, and the entered text stays.
  hb_StrSet(&hb_gEnteredText, "kept");
  hb_gDialogResult = 1;
  EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "T", "P", "x", nullptr, HB_DLG_SIZE_REALLY_WIDE, "", 0), 0);
  EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "kept");
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"Dialog box error.\" -> OK (default)"}));
  EXPECT_EQ(transcript("resource-missing"), (Items{"hb_Dialog_DDown_REALLY_WIDE"}));
}

// Without the caller's suggestions the dialog offers the list set last, less
// its empty entries; after none is set, only the blank entry.
TEST_F(Toolkit, DropDownDefaultSuggestions) {
  F_StringsT choices = makeStrings({"One", "", "Two"});
  hb_DropDownSetChoices(&choices);
  hb_StringsFree(&choices);
  act(kDropDown, action(Action::Select, 3, 2));
  click(kDropDown, HB_DDOWN_OK);
  EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "T", "P", "", nullptr, 1, "", 0), 1);
  EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "Two");
  EXPECT_EQ(itemsOf(hb_gDropDownChoices), (Items{"One", "Two"}));
  hb_DropDownSetChoices(nullptr);
  EXPECT_EQ(hb_gDropDownChoices.len, 0u);
  EXPECT_TRUE(fdk::host::takeErrors().empty());
}

// The dialog shows the caller's title, prompt and initial text; "*" keeps the
// template's.
TEST_F(Toolkit, DropDownShowsTheCallersTitlePromptAndText) {
  fdk::host::noteShownTexts(true);
  click(kDropDown, HB_DDOWN_OK);
  click(kDropDown, HB_DDOWN_OK);
  EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "Tag", "Element tag?", "Para", nullptr, 1, "", 0), 1);
  EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "Para");
  EXPECT_EQ(hb_DropDownDialog(HB_DLG_DROP_DOWN, "*", "*", "*", nullptr, 1, "", 0), 1);
  Items shown;
  for (const std::string &line : transcript("dialog-shown"))
    if (line.find(" item 0 ") == std::string::npos && line.find(" item 4 ") == std::string::npos &&
        line.find(" item 5 ") == std::string::npos)
      shown.push_back(line);
  EXPECT_EQ(shown, (Items{"hb_Dialog_DDown title \"Tag\"", "hb_Dialog_DDown item 1 \"Element tag?\"",
                          "hb_Dialog_DDown item 2 \"Para\"", "hb_Dialog_DDown title \"Dialog\"",
                          "hb_Dialog_DDown item 1 \"Prompt goes here\""}));
}

// The drop-down dialogs with a check box, whose resources no deliverable ships:
// without them the user hears so; with them the box is ticked as asked or, for
// 666, as remembered, blank when it has no labels, and its state and the typed
// texts are kept when the dialog closes.
TEST_F(Toolkit, DropDownsWithACheckBox) {
  const char *one = "hb_Dialog_1DDown_wChkBox", *two = "hb_Dialog_2DDown_wChkBox";
  for (const char *name : {one, two})
    std::filesystem::rename(root() / "dialogs" / (std::string(name) + ".dlg"), root() / name);
  EXPECT_EQ(hb_DropDownCheckDialog(1, "T", "P", "x", nullptr, 1, "Box", "", "", 0), 0);
  EXPECT_EQ(hb_DropDown2CheckDialog(1, "T", "P1", "x", nullptr, "P2", "y", nullptr, 1, "Box", "", "", 0), 0);
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"Dialog box error.\" -> OK (default)",
                                        "type 3 \"Dialog box error.\" -> OK (default)"}));
  for (const char *name : {one, two})
    std::filesystem::rename(root() / name, root() / "dialogs" / (std::string(name) + ".dlg"));

  fdk::host::noteShownTexts(true);
  struct Case {
    const char *name;
    IntT state;
    const char *label1, *label2;
    std::vector<Action> actions;
    IntT remembered;
    Items shown;   // what items 4 and 5 show
    Items errors;  // actions the user could not take
  } cases[] = {
      {"ticked as asked",
       1,
       "Keep",
       "*",
       {action(Action::Click, 6)},
       1,
       {"item 4 \"Keep\"", "item 5 \"Second line\""},
       {}},
      {"remembered, then unticked",
       666,
       "*",
       "More",
       {action(Action::Set, 4, 0), action(Action::Click, 6)},
       0,
       {"item 4 \"Check box\"", "item 5 \"More\""},
       {}},
      {"remembered unticked", 666, "Keep", "", {action(Action::Click, 7)}, 0, {"item 4 \"Keep\""}, {}},
      {"no labels: hidden and unusable",
       1,
       "",
       "",
       {action(Action::Set, 4, 1), action(Action::Click, 6)},
       0,
       {},
       {"dialog hb_Dialog_1DDown_wChkBox item 4 set 1: no such item the user can reach"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fdk::host::transcript().clear();
    act(one, action(Action::Type, 2, 0, "typed"));
    for (const Action &a : c.actions) act(one, a);
    hb_DropDownCheckDialog(1, "Title", "Prompt", "text", nullptr, c.state, c.label1, c.label2, "", 0);
    EXPECT_EQ(hb_DlgCheckBoxMemory(), c.remembered);
    EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "typed");
    Items shown;
    for (const std::string &line : transcript("dialog-shown"))
      if (line.find(" item 4 ") != std::string::npos || line.find(" item 5 ") != std::string::npos)
        shown.push_back(line.substr(std::strlen(one) + 1));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(fdk::host::takeErrors(), c.errors);
  }

  // Two drop-downs: both texts and the box are kept.
  type(two, 2, "first");
  type(two, 5, "second");
  act(two, action(Action::Set, 7, 1));
  click(two, 9);
  F_StringsT choices = makeStrings({"a", "b"});
  hb_DropDown2CheckDialog(1, "Title", "P1", "x", &choices, "P2", "y", &choices, 0, "Box", "", "", 0);
  hb_StringsFree(&choices);
  EXPECT_EQ(takeString(hb_DlgGetEnteredText(0)), "first");
  EXPECT_EQ(takeString(hb_DlgGetEnteredText2(0)), "second");
  EXPECT_EQ(hb_DlgCheckBoxMemory(), 1);
  EXPECT_TRUE(fdk::host::openDialogResources().empty());
  EXPECT_TRUE(fdk::host::takeErrors().empty());
}

// ---------------------------------------------------------------- the list editor

TEST_F(Toolkit, ListEditorAddsEditsDeletesAndMovesAndHandsTheListBack) {
  hb_gResultList = makeStrings({"an earlier list"});  // released when OK replaces it
  click(kListEditor, HB_LISTED_ADD);
  answerDropDown("List");
  click(kListEditor, HB_LISTED_ADD);
  answerDropDown("Para");  // there already: refused
  click(kListEditor, HB_LISTED_ADD);
  answerDropDown("para");  // letter case counts
  click(kListEditor, HB_LISTED_UP);
  click(kListEditor, HB_LISTED_EDIT);
  answerDropDown("Item");
  click(kListEditor, HB_LISTED_ADD);
  closeBox(kDropDown);  // the drop-down's close box adds nothing
  doubleClick(kListEditor, HB_LISTED_LIST, 0);
  answerDropDown("Title");  // its own text: nothing changes
  click(kListEditor, HB_LISTED_DELETE);
  click(kListEditor, HB_LISTED_DOWN);
  click(kListEditor, HB_LISTED_OK);
  F_StringsT list = makeStrings({"Title", "Para", "Note"});
  EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit Elements", &list, -1, 1, 0, ""), 1);
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"Note", "Para", "Item", "List"}));
  EXPECT_EQ(itemsOf(hb_gListEditorItems), itemsOf(hb_gResultList));
  EXPECT_EQ(hb_gDialogConfirmed, 1);
  EXPECT_EQ(itemsOf(list), (Items{"Title", "Para", "Note"}));  // the caller's list stays
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"This item already exists.\" -> OK (default)"}));
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
  hb_StringsFree(&list);
  // A copy of the edited entries, with the result list released.
  EXPECT_EQ(takeStrings(hb_ListEditorCopyItems(0)), (Items{"Note", "Para", "Item", "List"}));
  EXPECT_EQ(hb_gResultList.len, 0u);
}

// Up needs an entry above and down one below: at the ends the list and its
// selection stay as they were.
TEST_F(Toolkit, ListEditorMovesOnlyWhereThereIsRoom) {
  struct Case {
    IntT selected, action, result;
    Items labels;
    IntT selectedAfter;
  } cases[] = {
      {2, HB_LIST_MOVE_DOWN, -1, {"A", "B", "C"}, 2},  // "v" on the last entry
      {0, HB_LIST_MOVE_UP, -1, {"A", "B", "C"}, 0},    // "^" on the first
      {1, HB_LIST_MOVE_DOWN, 2, {"A", "C", "B"}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " action " + std::to_string(c.action));
    hb_gListEditorDlg = F_ApiOpenResource(FO_DialogResource, kListEditor);
    F_StringsT list = makeStrings({"A", "B", "C"});
    hb_DlgSetLabels(hb_gListEditorDlg, HB_LISTED_LIST, &list);
    hb_StringsFree(&list);
    hb_DlgSetState(hb_gListEditorDlg, HB_LISTED_LIST, c.selected);
    EXPECT_EQ(hb_ListEditorOnMoveOrDelete(c.action), c.result);
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(hb_gListEditorDlg, HB_LISTED_LIST, "")), c.labels);
    EXPECT_EQ(hb_DlgGetState(hb_gListEditorDlg, HB_LISTED_LIST), c.selectedAfter);
    F_ApiClose(hb_gListEditorDlg, 0);
    hb_gListEditorDlg = 0;
  }
}

TEST_F(Toolkit, ListEditorCancelAndCloseBoxHandNothingBack) {
  for (int closer : {static_cast<int>(HB_LISTED_CANCEL), FV_DlgCloseBox}) {
    SCOPED_TRACE(closer);
    hb_gResultList = makeStrings({"kept"});
    hb_gDialogConfirmed = 1;
    click(kListEditor, HB_LISTED_ADD);
    answerDropDown("New");  // a confirmed drop-down inside
    click(kListEditor, closer);
    F_StringsT list = makeStrings({"One"});
    EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit", &list, 0, 1, 0, ""), 0);
    EXPECT_EQ(hb_gDialogConfirmed, 0);
    EXPECT_EQ(itemsOf(hb_gResultList), (Items{"kept"}));
    hb_StringsFree(&list);
    hb_StringsFree(&hb_gResultList);
  }
}

TEST_F(Toolkit, ListEditorWithoutEntriesOffersOnlyAdd) {
  click(kListEditor, HB_LISTED_DELETE);  // the only entry
  click(kListEditor, HB_LISTED_EDIT);    // refused: nothing is selected
  click(kListEditor, HB_LISTED_UP);      // refused: nothing to move
  click(kListEditor, HB_LISTED_OK);
  F_StringsT list = makeStrings({"One"});
  EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit", &list, 0, 1, 0, ""), 1);
  EXPECT_EQ(itemsOf(hb_gResultList), Items{});
  auto errors = fdk::host::takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("item 4 click"), std::string::npos);
  EXPECT_NE(errors[1].find("item 6 click"), std::string::npos);
  hb_StringsFree(&list);
}

// With OK disabled the user can only cancel; any size but the normal one asks
// for a resource no deliverable has: the user hears so and nothing is handed back.
TEST_F(Toolkit, ListEditorWithOkDisabledOrTheWideSize) {
  hb_gResultList = makeStrings({"kept"});
  F_StringsT list = makeStrings({"One"});
  click(kListEditor, HB_LISTED_OK);  // refused: OK cannot be reached
  click(kListEditor, HB_LISTED_CANCEL);
  EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit", &list, 0, 1, 1, ""), 0);
  auto errors = fdk::host::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("item 8 click"), std::string::npos);
  EXPECT_EQ(hb_gDialogConfirmed, 0);

  hb_gDialogConfirmed = 1;
  EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit", &list, 0, HB_DLG_SIZE_WIDE, 0, ""), 0);
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"Dialog box error.\" -> OK (default)"}));
  EXPECT_EQ(transcript("resource-missing"), (Items{"hb_DialogStringsListEditor_Wide"}));
  EXPECT_EQ(hb_gDialogConfirmed, 0);
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"kept"}));
  EXPECT_EQ(fdk::host::openDialogResources(), Items{});
  hb_StringsFree(&list);
  hb_StringsFree(&hb_gResultList);
}

// The element lists of General Settings (dialog 3) and of the autoinsertion
// settings (dialog 7) are edited through the routing: settings dialog, list
// editor, drop-down.
TEST_F(Toolkit, EditButtonsOfSettingsDialogsEditTheirListsInTheListEditor) {
  struct Case {
    IntT number;
    F_ObjHandleT *held;
    int list, button;
    bool confirm;
    Items labels;
  } cases[] = {{BK_DLG_GENERAL_SETTINGS, &gGeneralSettingsDlg, 13, 14, true, {"Para", "Title", "Section"}},
               {BK_DLG_AUTOINSERT_SETTINGS, &gAutoInsertDlg, 4, 5, true, {"Para", "Title", "Section"}},
               {BK_DLG_GENERAL_SETTINGS, &gGeneralSettingsDlg, 13, 14, false, {"Para", "Title"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.confirm ? " OK" : " close box"));
    click("Test_ElementLists", c.button);
    click(kListEditor, HB_LISTED_ADD);
    answerDropDown("Section");
    c.confirm ? click(kListEditor, HB_LISTED_OK) : closeBox(kListEditor);
    click("Test_ElementLists", 6);
    F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_ElementLists");
    *c.held = dlg;
    F_ApiModalDialog(c.number, dlg);
    *c.held = 0;
    EXPECT_EQ(takeStrings(hb_DlgGetLabels(dlg, c.list, "")), c.labels);
    EXPECT_EQ(hb_gResultList.val, nullptr);  // taken and released
    F_ApiClose(dlg, 0);
  }
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  EXPECT_EQ(transcript("dialog-open")[1], "hb_DialogStringsListEditor as 1223 modal");
  // OK of the autoinsertion settings took their list into memory.
  EXPECT_EQ(itemsOf(gAutoInsertExcluded), (Items{"Para", "Title", "Section"}));
  hb_StringsFree(&gAutoInsertExcluded);
  gAutoInsertEnabled = 0;
}

// ---------------------------------------------------------------- the status dialog

TEST_F(Toolkit, StatusLinesAreCutAtTheEndAndKeptBetweenUpdates) {
  const std::string sixty(60, 's'), sixtyOne = "1" + sixty;
  const std::string wide = "\xC3\xA9" + std::string(59, 'b');  // 61 bytes, the cut falls inside the first
  EXPECT_EQ(hb_StatusDialogOpen(HB_DLG_STATUS, "Saving", 0, ""), FE_Success);
  EXPECT_EQ(F_ApiGetInt(0, hb_gStatusDlg, FP_DlgHostFlag), 0);  // cleared before it shows
  hb_StatusDialogSetLines(sixty.c_str(), sixtyOne.c_str(), wide.c_str(), "four");
  EXPECT_STREQ(hb_gStatusLines[0], sixty.c_str());
  EXPECT_EQ(hb_gStatusLines[1], "..." + sixty);
  EXPECT_EQ(hb_gStatusLines[2], "..." + std::string(59, 'b'));
  hb_StatusDialogSetLines("*", "*", "*", "done");
  EXPECT_EQ(hb_gStatusLines[1], "..." + sixty);
  // Reused, the dialog stays and only takes the title; without reuse a new one
  // opens and shows the remembered lines at the next update.
  F_ObjHandleT first = hb_gStatusDlg;
  EXPECT_EQ(hb_StatusDialogOpen(HB_DLG_STATUS, "Checking", 1, ""), FE_Success);
  EXPECT_EQ(hb_gStatusDlg, first);
  EXPECT_EQ(hb_StatusDialogOpen(HB_DLG_STATUS, "Again", 0, ""), FE_Success);
  EXPECT_NE(hb_gStatusDlg, first);
  hb_StatusDialogSetLines("*", "*", "*", "*");
  EXPECT_EQ(transcript("dialog-open"),
            (Items{"hb_Dialog_Status as 1224 modeless", "hb_Dialog_Status as 1224 modeless"}));
  EXPECT_EQ(transcript("dialog-label"), (Items{
                                            "hb_Dialog_Status item 1 \"" + sixty + "\"",
                                            "hb_Dialog_Status item 2 \"..." + sixty + "\"",
                                            "hb_Dialog_Status item 3 \"..." + std::string(59, 'b') + "\"",
                                            "hb_Dialog_Status item 4 \"four\"",
                                            "hb_Dialog_Status item 4 \"done\"",
                                            "hb_Dialog_Status title \"Checking\"",
                                            "hb_Dialog_Status item 1 \"" + sixty + "\"",
                                            "hb_Dialog_Status item 2 \"..." + sixty + "\"",
                                            "hb_Dialog_Status item 3 \"..." + std::string(59, 'b') + "\"",
                                            "hb_Dialog_Status item 4 \"done\"",
                                        }));
  hb_StatusDialogClose();
  EXPECT_EQ(hb_gStatusDlg, 0u);
  hb_StatusDialogSetLines("after", "*", "*", "*");  // no dialog: nothing
  EXPECT_EQ(hb_gStatusLines[0], sixty);
}

// Without its resource there is no status dialog: the user hears so once, and
// the lines, updates and closing do nothing.
TEST_F(Toolkit, StatusDialogWithoutItsResource) {
  std::filesystem::remove(root() / "dialogs" / "hb_Dialog_Status.dlg");
  hb_StrSet(&hb_gStatusLines[0], "before");
  hb_StatusDialogOpen(HB_DLG_STATUS, "Saving", 0, "");
  EXPECT_EQ(hb_gStatusDlg, 0u);
  EXPECT_EQ(transcript("alert"), (Items{"type 3 \"Dialog box error.\" -> OK (default)"}));
  hb_StatusDialogSetLines("one", "two", "three", "four");
  EXPECT_STREQ(hb_gStatusLines[0], "before");
  hb_StatusDialogClose();
  EXPECT_EQ(transcript("dialog-open"), Items{});
  EXPECT_EQ(transcript("alert").size(), 1u);
}

// A run of ten steps that polls for Esc before each step, with an abort a
// failure set before it started.
TEST_F(Toolkit, EscAtTheNthPollAsksAndOnlyYesStopsTheRun) {
  struct Case {
    const char *name;
    int escAt;  // 0: never pressed
    fdk::host::AlertButton answer;
    int steps;
    IntT error;
    IntT abort;  // from 1 before the run: the question's answer sets it
  } cases[] = {{"yes", 3, fdk::host::AlertButton::Yes, 2, hb_ERR_CANCELLED, 1},
               {"no", 3, fdk::host::AlertButton::No, 10, hb_ERR_NONE, 0},
               {"never", 0, fdk::host::AlertButton::Yes, 10, hb_ERR_NONE, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fdk::host::transcript().clear();
    hb_gAbort = 1;
    hb_gError = hb_ERR_NONE;
    if (c.escAt) {
      fdk::host::pressEscAtPoll(c.escAt);
      fdk::host::answerAlert(c.answer);
    }
    int steps = 0;
    while (steps < 10 && !hb_UserCancelled("")) ++steps;
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(hb_gError, c.error);
    EXPECT_EQ(hb_gAbort, c.abort);
    EXPECT_EQ(transcript("alert").size(), c.escAt ? 1u : 0u);
    EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
  }
  hb_gAbort = 0;
  fdk::host::pressEsc();
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);
  EXPECT_EQ(hb_UserCancelled("Stop the book?"), 1);
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_EQ(transcript("alert"), (Items{"type 4 \"Stop the book?\" -> Yes"}));
  // The simple test: Esc alone, or Esc and the standard question answered Yes.
  struct {
    bool esc;
    IntT confirm;
    fdk::host::AlertButton answer;
    IntT cancelled;
    size_t asked;
  } simple[] = {{false, 1, fdk::host::AlertButton::Yes, 0, 0},
                {true, 0, fdk::host::AlertButton::No, 1, 0},
                {true, 1, fdk::host::AlertButton::No, 0, 1},
                {true, 1, fdk::host::AlertButton::Yes, 1, 1}};
  for (const auto &c : simple) {
    SCOPED_TRACE(std::to_string(c.esc) + " " + std::to_string(c.confirm));
    fdk::host::transcript().clear();
    if (c.esc) fdk::host::pressEsc();
    if (c.asked) fdk::host::answerAlert(c.answer);
    EXPECT_EQ(hb_UserCancelledSimple(c.confirm), c.cancelled);
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), c.asked);
    if (c.asked) {
      EXPECT_NE(alerts[0].find("Are you sure you want to cancel this operation?"), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------- routing

TEST_F(Toolkit, RoutingKeepsDialogsUpWhereTheirRowsSay) {
  struct Case {
    IntT dialog, item, answer;
  } cases[] = {
      {HB_DLG_DROP_DOWN, HB_DDOWN_OK, 0},
      {HB_DLG_DROP_DOWN, FV_DlgCloseBox, 0},
      {HB_DLG_LIST_EDITOR, HB_LISTED_ADD, FR_DialogStayUp},
      {HB_DLG_LIST_EDITOR, HB_LISTED_LIST, 0},  // a single click in the list edits nothing
      {HB_DLG_LIST_EDITOR, HB_LISTED_DOWN, FR_DialogStayUp},
      {HB_DLG_LIST_EDITOR, HB_LISTED_OK, 0},
      {HB_DLG_LIST_EDITOR, FV_DlgCloseBox, 0},
      {BK_DLG_ATTRIBUTE_SETTINGS, 11, 0},  // a single click in the list of elements is no event
      {BK_DLG_ATTRIBUTE_SETTINGS, 37, 0},
      {BK_DLG_GENERAL_SETTINGS, 14, FR_DialogStayUp},
      {BK_DLG_GENERAL_SETTINGS, 30, 0},
      {BK_DLG_PROCESS_BOOK, 21, FR_DialogStayUp},
      {BK_DLG_AUTOINSERT_SETTINGS, 5, FR_DialogStayUp},
      {BK_DLG_MODELESS_EDITOR, 4, 0},
      {BK_DLG_MODELESS_OPTIONS, 11, FR_DialogStayUp},
      {BK_DLG_TEST_HELP, 4, FR_DialogStayUp},
      {BK_DLG_TEST_HELP, 5, 0},
      {HB_DLG_STATUS, 1, 0},
      {99, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + " item " + std::to_string(c.item));
    EXPECT_EQ(fdk::host::dialogEvent(c.dialog, c.item, 0), c.answer);
  }
  // The close box counts as Cancel.
  struct Flag {
    IntT dialog, item;
    IntT *flag;
    IntT after;
  } flags[] = {{HB_DLG_DROP_DOWN, FV_DlgCloseBox, &hb_gDialogResult, 0},
               {HB_DLG_LIST_EDITOR, FV_DlgCloseBox, &hb_gDialogConfirmed, 0},
               {BK_DLG_PROCESS_BOOK, FV_DlgCloseBox, &hb_gDialogConfirmed, 0},
               {BK_DLG_EDITOR, FV_DlgCloseBox, &hb_gDialogConfirmed, 0},
               {BK_DLG_PROCESS_BOOK, 46, &hb_gDialogConfirmed, 1},
               {BK_DLG_DELETE_ATTRIBUTE, 6, &hb_gDialogConfirmed, 1}};
  for (const Flag &f : flags) {
    SCOPED_TRACE(std::to_string(f.dialog) + " item " + std::to_string(f.item));
    *f.flag = 1 - f.after;
    fdk::host::dialogEvent(f.dialog, f.item, 0);
    EXPECT_EQ(*f.flag, f.after);
  }
}

// A client in front of the plug-in that notes the plug-in's answers to the
// events of the list editor's list: the stand-in closes no modal dialog on a
// list event, so the answer itself is what a user's click shows.
struct ListAnswers {
  static inline std::vector<int> answers;
  static inline bool passing = false;
  static void dialogEvent(IntT dlgNum, IntT itemNum, IntT modifiers) {
    if (passing) return F_ApiDialogEvent(dlgNum, itemNum, modifiers);
    passing = true;
    int answer = fdk::host::dialogEvent(dlgNum, itemNum, modifiers);
    passing = false;
    if (dlgNum == HB_DLG_LIST_EDITOR && itemNum == HB_LISTED_LIST) answers.push_back(answer);
    if (answer) F_ApiReturnValue(answer);
  }
};

// The list editor stays up for its list only on a double click, which edits
// the entry; a single click only selects.
TEST_F(Toolkit, ListEditorsListKeepsItUpOnlyOnADoubleClick) {
  FdkClientCallbacksT noting{F_ApiInitialize, F_ApiCommand, ListAnswers::dialogEvent, F_ApiNotify,
                             fdk::host::clientRelease()};
  ASSERT_EQ(fdk_RegisterClient(&noting), 0);
  ListAnswers::answers.clear();
  act(kListEditor, action(Action::Select, HB_LISTED_LIST, 1));
  doubleClick(kListEditor, HB_LISTED_LIST, 0);
  answerDropDown("Item");
  click(kListEditor, HB_LISTED_OK);
  F_StringsT list = makeStrings({"Title", "Para"});
  EXPECT_EQ(hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Edit", &list, 0, 1, 0, ""), 1);
  hb_StringsFree(&list);
  EXPECT_EQ(ListAnswers::answers, (std::vector<int>{0, FR_DialogStayUp}));
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"Item", "Para"}));
  EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
  ASSERT_EQ(F_ApiClientInit(), 0);
}

TEST_F(Toolkit, ModelessEditorsCloseBoxRemembersWhereItWas) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  F_ApiSetInt(0, dlg, FP_WindowX, 420);
  F_ApiSetInt(0, dlg, FP_WindowY, 37);
  gModelessEditorDlg = dlg;
  F_ApiModelessDialog(BK_DLG_MODELESS_EDITOR, dlg);
  act("Test_Options", action(Action::Click, 0));  // any other item: no position taken
  EXPECT_EQ(gModelessX, -1000);
  closeBox("Test_Options");
  EXPECT_EQ(gModelessX, 420);
  EXPECT_EQ(gModelessY, 37);
  EXPECT_EQ(gModelessEditorDlg, 0u);
  F_ApiClose(dlg, 0);
  gModelessX = gModelessY = -1000;
}

}  // namespace
