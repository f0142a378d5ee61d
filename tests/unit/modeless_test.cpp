// The modeless attribute editor: where it opens and that there is only ever
// one, what it shows for the selected elements, the values it moves and sets
// on them, the values the user adds, its options, and how it follows the
// selection from document to document and empties when they close.
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bk_attrrules.h"
#include "bk_commands.h"
#include "bk_dialogs.h"
#include "bk_main.h"
#include "bk_modeless.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

using Action = fdk::host::DialogAction;

// Topics with a single-value Choice attribute, a Strings attribute, a String
// attribute and a read-only ID; the first two topics hold different values.
const char kTopics[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="Doc" type="1" />
    <element-definition name="Topic" type="1">
      <attribute name="Id" type="7" read-only="1" />
      <attribute name="Status" type="2">
        <choice>draft</choice>
        <choice>final</choice>
      </attribute>
      <attribute name="Tags" type="1" />
      <attribute name="Title" type="0" />
    </element-definition>
    <element-definition name="Note" type="1">
      <attribute name="Audience" type="1" />
    </element-definition>
  </element-definitions>
  <flow name="A" main="yes">
    <element tag="Doc">
      <element tag="Topic">
        <attribute name="Id"><value>t1</value></attribute>
        <attribute name="Status"><value>draft</value></attribute>
        <attribute name="Tags"><value>a</value><value>shared</value></attribute>
        <attribute name="Title"><value>red green</value></attribute>
      </element>
      <element tag="Topic">
        <attribute name="Status"><value>final</value></attribute>
        <attribute name="Tags"><value>b</value></attribute>
      </element>
      <element tag="Note">
        <attribute name="Audience"><value>admin</value></attribute>
      </element>
    </element>
  </flow>
</fm-document>
)";

class Modeless : public HostTest {
 protected:
  void SetUp() override {
    resetEditor();  // before the allocation count starts: earlier tests may leave lists
    HostTest::SetUp();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    for (IntT note : kRequestedNotifications) F_ApiNotification(note, True);
    writeFile("C:\\a.fm", kTopics);
    writeFile("C:\\b.fm", kTopics);
    a_ = fdk::host::userOpen("C:\\a.fm");
    ASSERT_NE(a_, 0u);
    hb_gAbort = 0;
  }
  void TearDown() override {
    gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);
    resetEditor();
    EXPECT_EQ(fdk::host::openDialogResources(), Items{});
    HostTest::TearDown();
  }
  // The editor's state, its options and the rules as at start-up, without rules.
  static void resetEditor() {
    for (IntT *option : {&gModelessSingleClick, &gModelessSortAttrs, &gModelessSortValues,
                         &gModelessSplitValues, &gModelessJoinValues, &gModelessAllowDuplicates,
                         &gModelessAutoCollapse, &gModelessRestoreChoices, &gModelessPreferredFirst})
      *option = 0;
    FreeAttrSettings(&gAttrRules);
    hb_StringsFree(&gPreferredAttrs);
    hb_AttributesFree(&gModelessAttrs);
    hb_AttributesFree(&gModelessSessionValues);
    hb_StrFree(&gModelessAttrName);
    gModelessX = gModelessY = -1000;
    gModelessSize = 1;
    gModelessDoc = gModelessElem = 0;
  }

  F_ObjHandleT element(F_ObjHandleT doc, const char *path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_NE(e, 0u) << fault;
    return e;
  }
  // Select sibling elements first to last (inclusive) with the mouse.
  void selectRange(F_ObjHandleT doc, const char *first, const char *last) {
    F_ObjHandleT from = element(doc, first), to = element(doc, last);
    F_ObjHandleT parent = F_ApiGetId(doc, from, FP_ParentElement);
    F_ElementRangeT r{{parent, from, 0}, {parent, F_ApiGetId(doc, to, FP_NextSiblingElement), 0}};
    F_ApiSetElementRange(0, doc, FP_ElementSelection, &r);
    fdk::host::notify(FA_Note_PostMouseCommand, doc, "", 0);
  }
  void selectOne(F_ObjHandleT doc, const char *path) { selectRange(doc, path, path); }
  // The user's action in the shown editor (or the next modal dialog of that name).
  static void act(const char *resource, Action::Kind kind, int item, int value = 0, std::string text = "") {
    fdk::host::dialogAction(resource, Action{kind, item, value, std::move(text)});
  }
  static void click(int item) { act(BK_MODELESS_RESOURCE, Action::Click, item); }
  Items labels(IntT item) {
    return takeStrings(F_ApiGetStrings(0, F_ApiDialogItemId(gModelessEditorDlg, item), FP_DlgLabels));
  }
  std::string chosen(IntT item) { return takeString(hb_DlgGetSelectedLabel(gModelessEditorDlg, item, "")); }
  // Choose an attribute in the editor's list by name, as the user does.
  void choose(const std::string &name) {
    Items names = labels(ME_NAMES);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) act(BK_MODELESS_RESOURCE, Action::Select, ME_NAMES, static_cast<int>(i));
    ASSERT_EQ(chosen(ME_NAMES), name);
  }
  // Choose a value of a value list by text.
  void pick(IntT item, const std::string &value, bool twice = false) {
    Items values = labels(item);
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == value)
        act(BK_MODELESS_RESOURCE, twice ? Action::DoubleClick : Action::Select, item, static_cast<int>(i));
  }
  Items values(F_ObjHandleT doc, const char *path, const char *name) {
    return takeStrings(hb_GetAttributeValues(doc, element(doc, path), name, -1, 0, 0));
  }
  void openEditor() {
    AttrEditorOpen(gModelessX, gModelessY);
    ASSERT_NE(gModelessEditorDlg, 0u);
  }

  F_ObjHandleT a_ = 0;
};

// The editor opens where the user left it by command, where the host puts it
// when the host re-creates it (whatever place is remembered), and never twice:
// opening it again, also by re-creation, brings the open one to the front.
TEST_F(Modeless, OpensAtTheRightPlaceAndOnlyOnce) {
  struct Case {
    const char *what;
    IntT rememberedX, rememberedY;
    bool recreated;
    IntT x, y;
  } cases[] = {
      {"command, nothing remembered", -1000, -1000, false, 640, 120},
      {"command, place remembered", 420, 37, false, 420, 37},
      {"command, place off the left edge", -998, 5, false, -998, 5},
      {"re-created, place remembered", 420, 37, true, 640, 120},
      {"re-created, nothing remembered", -1000, -1000, true, 640, 120},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gModelessX = c.rememberedX;
    gModelessY = c.rememberedY;
    if (c.recreated)
      fdk::host::recreateDialog(BK_MODELESS_RESOURCE);
    else
      F_ApiCommand(BK_CMD_MODELESS_ATTRIBUTE_EDITOR);
    ASSERT_NE(gModelessEditorDlg, 0u);
    EXPECT_EQ(F_ApiGetInt(0, gModelessEditorDlg, FP_WindowX), c.x);
    EXPECT_EQ(F_ApiGetInt(0, gModelessEditorDlg, FP_WindowY), c.y);
    EXPECT_EQ(takeString(F_ApiGetString(0, F_ApiDialogItemId(gModelessEditorDlg, ME_ADD), FP_Label)), ">");

    // Opened again while open: the same window comes to the front.
    F_ObjHandleT first = gModelessEditorDlg;
    F_ObjHandleT other = F_ApiOpenResource(FO_DialogResource, "hb_Dialog_Status");
    F_ApiModelessDialog(HB_DLG_STATUS, other);
    if (c.recreated)
      fdk::host::recreateDialog(BK_MODELESS_BIGGER_RESOURCE);
    else
      F_ApiCommand(BK_CMD_MODELESS_ATTRIBUTE_EDITOR);
    EXPECT_EQ(gModelessEditorDlg, first);
    EXPECT_EQ(F_ApiGetInt(0, first, FP_IsInFront), 1);
    EXPECT_EQ(fdk::host::openDialogResources(), (Items{BK_MODELESS_RESOURCE, "hb_Dialog_Status"}));
    F_ApiClose(other, 0);
    gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);
  }
}

// Close (item 13) releases the editor and forgets it, keeping the remembered
// place; the close box remembers where it was. Either way a later refresh or
// opening finds no dialog that is gone.
TEST_F(Modeless, ClosingForgetsTheDialog) {
  gModelessX = 300;
  gModelessY = 200;
  openEditor();
  F_ApiSetInt(0, gModelessEditorDlg, FP_WindowX, 310);
  click(ME_CLOSE);
  EXPECT_EQ(gModelessEditorDlg, 0u);
  EXPECT_EQ(fdk::host::openDialogResources(), Items{});
  EXPECT_EQ(gModelessX, 300);

  openEditor();
  F_ApiSetInt(0, gModelessEditorDlg, FP_WindowX, 333);
  act(BK_MODELESS_RESOURCE, Action::Click, FV_DlgCloseBox);
  EXPECT_EQ(gModelessEditorDlg, 0u);
  EXPECT_EQ(fdk::host::openDialogResources(), Items{});
  EXPECT_EQ(gModelessX, 333);
  EXPECT_EQ(gModelessY, 200);

  selectOne(a_, "/Doc/Topic");  // a refresh with the editor closed does nothing
  EXPECT_EQ(gModelessDoc, 0u);
  F_ApiCommand(BK_CMD_MODELESS_ATTRIBUTE_EDITOR);
  EXPECT_EQ(F_ApiGetInt(0, gModelessEditorDlg, FP_WindowX), 333);
}

// Two selected elements: the attributes of both, read-only ones left out; the
// current values of both; Set usable only with two or more and writing the
// current values to every selected element.
TEST_F(Modeless, ShowsAndSetsTheValuesOfAllSelectedElements) {
  openEditor();
  selectOne(a_, "/Doc/Topic");
  EXPECT_EQ(labels(ME_NAMES), (Items{"Status", "Tags", "Title"}));
  EXPECT_EQ(hb_DlgIsSensitive(gModelessEditorDlg, ME_SET), 0);

  selectRange(a_, "/Doc/Topic[1]", "/Doc/Topic[2]");
  EXPECT_EQ(gModelessDoc, a_);
  EXPECT_EQ(gModelessElem, element(a_, "/Doc/Topic[1]"));
  choose("Tags");
  EXPECT_EQ(labels(ME_CURRENT), (Items{"a", "shared", "b"}));
  EXPECT_EQ(labels(ME_AVAILABLE), (Items{BK_MODELESS_ADD_ENTRY}));
  EXPECT_EQ(hb_DlgIsSensitive(gModelessEditorDlg, ME_SET), 1);
  click(ME_SET);
  for (const char *path : {"/Doc/Topic[1]", "/Doc/Topic[2]"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(values(a_, path, "Tags"), (Items{"a", "shared", "b"}));
  }
  EXPECT_EQ(chosen(ME_NAMES), "Tags");  // kept across the refresh
  gModelessJoinValues = 1;              // one value of the values joined by blanks
  click(ME_SET);
  for (const char *path : {"/Doc/Topic[1]", "/Doc/Topic[2]"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(values(a_, path, "Tags"), (Items{"a shared b"}));
  }
}

// A value moved in or out is written to every selected element that has the
// attribute; a Choice attribute holds one value, a Strings attribute gains one
// (one it holds already only when duplicates are allowed); a removed value
// stays on offer; the tokenizing options read words and write
// one joined value.
TEST_F(Modeless, MovingAValueWritesEverySelectedElement) {
  struct Case {
    const char *what;
    IntT split, join, duplicates;
    const char *attr;
    IntT item;  // the list or button used
    const char *value;
    Items first, second;
  } cases[] = {
      {"Choice replaces", 0, 0, 0, "Status", ME_AVAILABLE, "final", {"final"}, {"final"}},
      {"Strings appends", 0, 0, 0, "Tags", ME_ADD, "new", {"a", "shared", "new"}, {"b", "new"}},
      {"a value held already", 0, 0, 0, "Tags", ME_ADD, "shared", {"a", "shared"}, {"b", "shared"}},
      {"a value held already, duplicates allowed",
       0,
       0,
       1,
       "Tags",
       ME_ADD,
       "shared",
       {"a", "shared", "shared"},
       {"b", "shared"}},
      {"remove where present", 0, 0, 0, "Tags", ME_REMOVE, "shared", {"a"}, {"b"}},
      {"remove one nothing else offers", 0, 0, 0, "Tags", ME_REMOVE, "a", {"shared"}, {"b"}},
      {"tokenized", 1, 1, 0, "Title", ME_ADD, "blue", {"red green blue"}, {"blue"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fdk::host::userClose(a_);
    a_ = fdk::host::userOpen("C:\\a.fm");
    openEditor();
    gModelessSplitValues = c.split;
    gModelessJoinValues = c.join;
    gModelessAllowDuplicates = c.duplicates;
    AttrEditorRememberValue(a_, element(a_, "/Doc/Topic"), "Tags", "new");
    AttrEditorRememberValue(a_, element(a_, "/Doc/Topic"), "Tags", "shared");
    AttrEditorRememberValue(a_, element(a_, "/Doc/Topic"), "Title", "blue");
    selectRange(a_, "/Doc/Topic[1]", "/Doc/Note");  // the note lacks them all
    choose(c.attr);
    if (c.split) {
      EXPECT_EQ(labels(ME_CURRENT), (Items{"red", "green"}));
    }
    bool removing = c.item == ME_REMOVE;
    pick(removing ? ME_CURRENT : ME_AVAILABLE, c.value, c.item == ME_AVAILABLE);
    if (c.item != ME_AVAILABLE) click(c.item);
    EXPECT_EQ(values(a_, "/Doc/Topic[1]", c.attr), c.first);
    EXPECT_EQ(values(a_, "/Doc/Topic[2]", c.attr), c.second);
    EXPECT_EQ(values(a_, "/Doc/Note", "Audience"), Items{"admin"});
    Items offered = labels(ME_AVAILABLE);  // a removed value stays on offer
    if (removing) {
      EXPECT_NE(std::find(offered.begin(), offered.end(), c.value), offered.end());
    }
    gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);
    hb_AttributesFree(&gModelessSessionValues);
  }
}

// With single-click actions off a click in a value list only refreshes and a
// double click moves the value; with them on a click moves it.
TEST_F(Modeless, SingleClickMovesOnlyWhenSwitchedOn) {
  openEditor();
  selectOne(a_, "/Doc/Topic");
  choose("Tags");
  pick(ME_CURRENT, "shared");
  EXPECT_EQ(values(a_, "/Doc/Topic", "Tags"), (Items{"a", "shared"}));
  pick(ME_CURRENT, "shared", true);
  EXPECT_EQ(values(a_, "/Doc/Topic", "Tags"), Items{"a"});

  gModelessSingleClick = 1;
  selectOne(a_, "/Doc/Topic");
  EXPECT_EQ(hb_DlgIsSensitive(gModelessEditorDlg, ME_ADD), 0);
  pick(ME_CURRENT, "a");
  EXPECT_EQ(values(a_, "/Doc/Topic", "Tags"), Items{});
}

// A value added through "(add...)" is offered for that attribute on every
// later refresh, once, after the rule's and the EDD's choices, until Close
// with the restore option; the prompt's Cancel adds nothing and nothing is
// written to the elements.
TEST_F(Modeless, AddedValuesStayOnOfferUntilRestored) {
  openEditor();
  selectOne(a_, "/Doc/Topic");
  choose("Status");
  EXPECT_EQ(labels(ME_AVAILABLE), (Items{"draft", "final", BK_MODELESS_ADD_ENTRY}));
  for (const char *answer : {"review", "review", "draft", "   "}) {
    fdk::host::answerPrompt(std::string(answer));
    pick(ME_AVAILABLE, BK_MODELESS_ADD_ENTRY, true);
  }
  fdk::host::answerPrompt(std::nullopt);
  pick(ME_AVAILABLE, BK_MODELESS_ADD_ENTRY, true);
  EXPECT_EQ(values(a_, "/Doc/Topic", "Status"), Items{"draft"});
  selectOne(a_, "/Doc/Topic[2]");
  EXPECT_EQ(labels(ME_AVAILABLE), (Items{"draft", "final", "review", BK_MODELESS_ADD_ENTRY}));
  choose("Tags");
  EXPECT_EQ(labels(ME_AVAILABLE), (Items{BK_MODELESS_ADD_ENTRY}));

  click(ME_CLOSE);  // restore off: kept
  openEditor();
  selectOne(a_, "/Doc/Topic");
  choose("Status");
  EXPECT_EQ(labels(ME_AVAILABLE), (Items{"draft", "final", "review", BK_MODELESS_ADD_ENTRY}));
  gModelessRestoreChoices = 1;
  click(ME_CLOSE);
  EXPECT_EQ(takeStrings(AttrEditorSessionValues("Status")), Items{});
  fdk::host::takeErrors();
}

// The preferred attributes come first only while their option is on; names
// not present are passed over; sorting orders the rest.
TEST_F(Modeless, PreferredAttributesFirstWhileSwitchedOn) {
  openEditor();
  for (const char *name : {"Title", "Missing", "Tags"}) hb_StringsAppend(&gPreferredAttrs, name);
  struct Case {
    IntT preferred, sorted;
    Items names;
  } cases[] = {{0, 0, {"Status", "Tags", "Title"}},
               {1, 0, {"Title", "Tags", "Status"}},
               {0, 1, {"Status", "Tags", "Title"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.preferred) + " " + std::to_string(c.sorted));
    gModelessPreferredFirst = c.preferred;
    gModelessSortAttrs = c.sorted;
    selectOne(a_, "/Doc/Topic");
    EXPECT_EQ(labels(ME_NAMES), c.names);
  }
}

// The editor shows the selection of whichever document is in front; closing
// another document leaves it as it is, closing the one it shows with none left
// in front empties it: no value of a closed document stays on show, and Set or
// a move then writes nothing.
TEST_F(Modeless, FollowsTheSelectionAcrossDocumentsAndEmptiesWhenTheyClose) {
  openEditor();
  selectOne(a_, "/Doc/Note");
  EXPECT_EQ(labels(ME_NAMES), Items{"Audience"});
  F_ObjHandleT b = fdk::host::userOpen("C:\\b.fm");
  selectOne(b, "/Doc/Topic[2]");
  EXPECT_EQ(gModelessDoc, b);
  choose("Status");
  EXPECT_EQ(labels(ME_CURRENT), Items{"final"});

  fdk::host::userClose(a_);  // not the one in front: the editor stays with b
  a_ = 0;
  EXPECT_EQ(gModelessDoc, b);
  EXPECT_EQ(labels(ME_CURRENT), Items{"final"});
  fdk::host::userClose(b);
  EXPECT_EQ(gModelessDoc, 0u);
  EXPECT_EQ(gModelessElem, 0u);
  for (IntT item : {ME_NAMES, ME_AVAILABLE, ME_CURRENT}) EXPECT_EQ(labels(item), Items{});
  click(ME_SET);
  click(ME_ADD);
  EXPECT_EQ(gModelessDoc, 0u);
}

// After a host function the editor shows what is selected then, also a
// selection no mouse command announced.
TEST_F(Modeless, AHostFunctionRefreshesTheEditor) {
  openEditor();
  selectOne(a_, "/Doc/Note");
  EXPECT_EQ(labels(ME_NAMES), Items{"Audience"});
  F_ElementRangeT topic;
  hb_WholeElementRange(a_, element(a_, "/Doc/Topic[2]"), &topic);
  F_ApiSetElementRange(0, a_, FP_ElementSelection, &topic);
  ASSERT_EQ(fdk::host::userFunction(FC_ScreenRefresh), "");
  EXPECT_EQ(labels(ME_NAMES), (Items{"Status", "Tags", "Title"}));
}

// Another client's refresh shows what is selected now, also a selection made
// without the mouse (no notification followed it); with the editor closed it
// only answers.
TEST_F(Modeless, AnotherClientsRefreshShowsTheSelection) {
  EXPECT_EQ(fdk::host::clientCallToPlugin("RefreshModelessAttrEditor"), 1);
  EXPECT_EQ(gModelessEditorDlg, 0u);
  openEditor();
  selectOne(a_, "/Doc/Topic[2]");
  F_ElementRangeT note;
  hb_WholeElementRange(a_, element(a_, "/Doc/Note"), &note);
  F_ApiSetElementRange(0, a_, FP_ElementSelection, &note);
  EXPECT_NE(labels(ME_NAMES), Items{"Audience"});
  EXPECT_EQ(fdk::host::clientCallToPlugin("RefreshModelessAttrEditor"), 1);
  EXPECT_EQ(labels(ME_NAMES), Items{"Audience"});
}

// The options dialog shows the options, its OK takes them (and stores them
// when the settings document can be opened, else says they were not saved),
// Cancel and the close box keep them.
TEST_F(Modeless, OptionsTakeEffectOnOkOnly) {
  StringT kept = gSettingsDocPath;  // an earlier test's, given back at the end
  gSettingsDocPath = hb_StrNew("C:\\nowhere\\settings.fm");
  gModelessSortValues = 1;
  struct Case {
    IntT closeItem;
    IntT singleClick, sortValues;
    size_t alerts;
  } cases[] = {{MO_CANCEL, 0, 1, 0}, {FV_DlgCloseBox, 0, 1, 0}, {MO_OK, 1, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.closeItem);
    fdk::host::transcript().clear();
    act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, MO_FIRST_OPTION);
    act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, MO_FIRST_OPTION + 2);
    act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, c.closeItem);
    AttrEditorOpenOptions();
    EXPECT_EQ(gModelessSingleClick, c.singleClick);
    EXPECT_EQ(gModelessSortValues, c.sortValues);
    EXPECT_EQ(transcript("alert").size(), c.alerts);
    EXPECT_EQ(gModelessOptionsDlg, 0u);
  }
  EXPECT_NE(transcript("alert")[0].find("could not be opened"), std::string::npos);
  hb_StrFree(&gSettingsDocPath);
  gSettingsDocPath = kept;
}

// OK stores the options and the preferred attributes edited in the list editor
// in the settings document, which is saved and closed.
TEST_F(Modeless, OkStoresTheOptionsInTheSettingsDocument) {
  skipLeakCheck();  // the list editor and drop-down keep their last texts for the session
  std::ifstream delivered(HB_RESOURCES_DIR "/HB_BrambleKit_Settings.fm", std::ios::binary);
  writeFile("C:\\s\\settings.fm", std::string(std::istreambuf_iterator<char>(delivered), {}));
  StringT kept = gSettingsDocPath;  // an earlier test's, given back at the end
  gSettingsDocPath = hb_StrNew("C:\\s\\settings.fm");
  act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, MO_FIRST_OPTION);
  act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, MO_PREFERRED);
  act("hb_DialogStringsListEditor", Action::Click, HB_LISTED_ADD);
  act("hb_Dialog_DDown", Action::Type, HB_DDOWN_TEXT, 0, "Status");
  act("hb_Dialog_DDown", Action::Click, HB_DDOWN_OK);
  act("hb_DialogStringsListEditor", Action::Click, HB_LISTED_OK);
  act(BK_MODELESS_OPTIONS_RESOURCE, Action::Click, MO_OK);
  AttrEditorOpenOptions();
  EXPECT_EQ(itemsOf(gPreferredAttrs), Items{"Status"});
  EXPECT_EQ(gSettingsDoc, 0u);
  EXPECT_EQ(transcript("alert"), Items{});
  std::string saved = readFile("C:\\s\\settings.fm");
  auto valuesOf = [&](const std::string &name) {
    std::smatch m;
    std::regex attribute("<attribute name=\"" + name + "\">\\s*<value>(.*?)</value>");
    return std::regex_search(saved, m, attribute) ? std::string(m[1]) : std::string("(absent)");
  };
  EXPECT_EQ(valuesOf("Setting17"), "True");
  EXPECT_EQ(valuesOf("Setting18"), "False");
  EXPECT_EQ(valuesOf("Setting26"), "Status");
  hb_StrFree(&gSettingsDocPath);
  gSettingsDocPath = kept;
}

// The size button reopens the other editor where this one was, refreshed, with
// the attribute still chosen; there is only ever one editor.
TEST_F(Modeless, ToggleSizeReopensInPlace) {
  gModelessX = 300;
  gModelessY = 200;
  openEditor();
  selectOne(a_, "/Doc/Topic");
  choose("Tags");
  struct Case {
    const char *from, *resource, *sizeLabel;
  } cases[] = {{BK_MODELESS_RESOURCE, BK_MODELESS_BIGGER_RESOURCE, "^^ Smaller ^^"},
               {BK_MODELESS_BIGGER_RESOURCE, BK_MODELESS_RESOURCE, "vv Bigger vv"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.resource);
    act(c.from, Action::Click, ME_SIZE);
    EXPECT_EQ(fdk::host::openDialogResources(), Items{c.resource});
    EXPECT_EQ(F_ApiGetInt(0, gModelessEditorDlg, FP_WindowX), 300);
    EXPECT_EQ(F_ApiGetInt(0, gModelessEditorDlg, FP_WindowY), 200);
    EXPECT_EQ(takeString(F_ApiGetString(0, F_ApiDialogItemId(gModelessEditorDlg, ME_SIZE), FP_Label)),
              c.sizeLabel);
    EXPECT_EQ(chosen(ME_NAMES), "Tags");
    EXPECT_EQ(labels(ME_CURRENT), (Items{"a", "shared"}));
  }
}

// The values on offer are the applying rule's choices, then the EDD's, each
// once (the first kept), sorted when the option says so; with auto-collapse a
// move shows only the populated and required attributes of the element.
TEST_F(Modeless, OffersTheRulesChoicesFirst) {
  gAttrRules = AttrParmsT{1, 1, 0, 0, static_cast<AttrParmT *>(F_Alloc(sizeof(AttrParmT), 0))};
  AttrParmT &rule = gAttrRules.items[0];
  rule = AttrParmT{};
  rule.name = hb_StrNew("Status");
  rule.active = 1;
  hb_StringsInit(&rule.values, 0, 0);
  hb_StringsInit(&rule.choices, 0, 0);
  for (const char *choice : {"review", "draft"}) hb_StringsAppend(&rule.choices, choice);
  openEditor();
  struct Case {
    IntT sorted;
    Items offered;
  } cases[] = {{0, {"review", "draft", "final", BK_MODELESS_ADD_ENTRY}},
               {1, {"draft", "final", "review", BK_MODELESS_ADD_ENTRY}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sorted);
    gModelessSortValues = c.sorted;
    selectOne(a_, "/Doc/Topic");
    choose("Status");
    EXPECT_EQ(labels(ME_AVAILABLE), c.offered);
  }
  gModelessAutoCollapse = 1;
  pick(ME_AVAILABLE, "review", true);
  EXPECT_EQ(values(a_, "/Doc/Topic", "Status"), Items{"review"});
  EXPECT_EQ(F_ApiGetInt(a_, element(a_, "/Doc/Topic"), FP_AttrDisplay), FV_AttrDisplayPopulatedRequired);
}

// A choice is added in memory to the rules of that name when one applies and
// does not offer it yet; no rule, or a choice offered already, changes nothing.
TEST_F(Modeless, AddingAChoiceToTheRules) {
  gAttrRules = AttrParmsT{1, 1, 0, 0, static_cast<AttrParmT *>(F_Alloc(sizeof(AttrParmT), 0))};
  AttrParmT &rule = gAttrRules.items[0];
  rule = AttrParmT{};
  rule.name = hb_StrNew("Status");
  rule.active = 1;
  hb_StringsInit(&rule.values, 0, 0);
  hb_StringsInit(&rule.choices, 0, 0);
  hb_StringsAppend(&rule.choices, "review");
  F_ObjHandleT topic = element(a_, "/Doc/Topic");
  struct Case {
    const char *name, *value;
    Items choices;
  } cases[] = {
      {"Status", "x", {"review", "x"}}, {"Status", "x", {"review", "x"}}, {"Tags", "y", {"review", "x"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    AttrRulesAddChoice(a_, topic, c.name, c.value);
    EXPECT_EQ(itemsOf(gAttrRules.items[0].choices), c.choices);
  }
}

}  // namespace
