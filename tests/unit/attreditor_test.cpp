// The modal attribute editor: which attributes it offers with which choices,
// the user's edits through the dialog down to the element, the EDD question
// that keeps it open, deleting an undeclared attribute, and the dialogs it
// releases on every way out.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bk_attreditor.h"
#include "bk_dialogs.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

using Action = fdk::host::DialogAction;

// One rule of gAttrRules as a test writes it.
struct TestRule {
  std::string name;
  IntT active;
  IntT restrict;
  Items choices;
};

class AttrEditor : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, topic = 0, locked = 0, plain = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    writeFile("C:\\ed.fm", fixtureFile("attreditor.fm"));
    doc = openFile("C:\\ed.fm");
    topic = F_ApiGetId(0, hb_GetRootElement(doc, "", 0), FP_FirstChildElement);
    locked = F_ApiGetId(0, topic, FP_NextSiblingElement);
    plain = F_ApiGetId(0, locked, FP_NextSiblingElement);
    gCustomEditorEnabled = 1;
    gShowPopulatedAfterSet = 0;
    hb_gAbort = 0;
  }
  void TearDown() override {
    hb_gAbort = 0;
    FreeAttrSettings(&gAttrRules);
    FreeAttrSettings(&gEditorParms);
    gEditorDlg = hb_DlgCloseIfOpen(gEditorDlg);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    EXPECT_EQ(fdk::host::openDialogResources(), Items{});
    LibraryTest::TearDown();
  }
  static void rules(const std::vector<TestRule> &list) {
    FreeAttrSettings(&gAttrRules);
    gAttrRules = AttrParmsT{0, 1, 0, 0, nullptr};
    gAttrRules.items =
        static_cast<AttrParmT *>(F_Alloc(static_cast<UIntT>(sizeof(AttrParmT) * (list.size() + 1)), 0));
    for (const TestRule &r : list) {
      AttrParmT &p = gAttrRules.items[gAttrRules.count++];
      p = AttrParmT{};
      p.name = hb_StrNew(r.name.c_str());
      p.active = r.active;
      p.restrict = r.restrict;
      hb_StringsInit(&p.values, 0, 0);
      hb_StringsInit(&p.choices, 0, 0);
      for (const auto &c : r.choices) hb_StringsAppend(&p.choices, c.c_str());
    }
  }
  // The user's actions in a dialog, queued for its next showing.
  static void act(const char *resource, Action::Kind kind, int item, int value = 0, std::string text = "") {
    fdk::host::dialogAction(resource, Action{kind, item, value, std::move(text)});
  }
  static void click(int item) { act(BK_EDITOR_RESOURCE, Action::Click, item); }
  static void type(const std::string &text) { act(BK_EDITOR_RESOURCE, Action::Type, ED_ENTRY, 0, text); }
  // Select the attribute of that name (its place among the editor's names).
  void pick(const std::string &name) { act(BK_EDITOR_RESOURCE, Action::Select, ED_NAMES, indexOf(name)); }
  // The place of an attribute among the topic's editable attributes.
  int indexOf(const std::string &name) {
    FreeAttrSettings(&gEditorParms);
    PopulateParms(doc, topic);
    int found = -1;
    for (UIntT i = 0; i < gEditorParms.count; ++i)
      if (name == gEditorParms.items[i].name) found = static_cast<int>(i);
    FreeAttrSettings(&gEditorParms);
    return found;
  }
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (UIntT i = 0; i < gEditorParms.count; ++i) n.push_back(gEditorParms.items[i].name);
    return n;
  }
  Items values(F_ObjHandleT elem, const char *name) {
    F_AttributesT attrs = F_ApiGetAttributes(doc, elem);
    Items found{"(absent)"};
    for (UIntT i = 0; i < attrs.len; ++i)
      if (F_StrEqual(attrs.val[i].name, name)) found = itemsOf(attrs.val[i].values);
    F_ApiDeallocateAttributes(&attrs);
    return found;
  }
  // Open the editor's dialog as LaunchEditor does, without showing it.
  void openFilled(F_ObjHandleT elem) {
    FreeAttrSettings(&gEditorParms);
    ASSERT_EQ(PopulateParms(doc, elem), 1);
    gEditorDlg = F_ApiOpenResource(FO_DialogResource, BK_EDITOR_RESOURCE);
    ASSERT_NE(gEditorDlg, 0u);
    InitializeEditor();
  }
  Items labels(IntT item) {
    return takeStrings(F_ApiGetStrings(0, F_ApiDialogItemId(gEditorDlg, item), FP_DlgLabels));
  }
  bool visible(IntT item) { return F_ApiGetInt(0, F_ApiDialogItemId(gEditorDlg, item), FP_DlgVisible) == 1; }
  size_t alertsWith(const std::string &said) const {
    size_t n = 0;
    for (const auto &a : transcript("alert")) n += a.find(said) != std::string::npos;
    return n;
  }
};

// Nothing editable, no editor: no document or element, no attributes, only
// read-only ones; the user hears of it only when asked to report. No dialog
// is left open on any of these ways out.
TEST_F(AttrEditor, OpensOnlyWithSomethingToEdit) {
  struct Case {
    const char *what;
    F_ObjHandleT elem;
    IntT report;
    size_t told;
  } cases[] = {
      {"no element", 0, 1, 0},
      {"no attributes", plain, 1, 0},
      {"read-only only, quiet", locked, 0, 0},
      {"read-only only, reported", locked, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    size_t before = alertsWith("This element has no editable attributes.");
    EXPECT_EQ(LaunchEditor(doc, c.elem, c.report), 0);
    EXPECT_EQ(alertsWith("This element has no editable attributes.") - before, c.told);
    EXPECT_EQ(fdk::host::openDialogResources(), Items{});
    EXPECT_EQ(transcript("dialog-open"), Items{});
  }
}

// Read-only attributes and those an active rule restricts are left out; an
// inactive rule neither restricts nor offers choices; a Choice attribute offers
// the EDD's choices reversed, then the rule's.
TEST_F(AttrEditor, OffersEditableAttributesWithTheirChoices) {
  rules({{"Title ((all elements))", 1, 1, {}},
         {"Tags (Topic)", 0, 1, {"t"}},
         {"Status ((all elements))", 1, 0, {"x", ""}},
         {"Stray (Topic)", 1, 1, {}}});
  openFilled(topic);
  EXPECT_EQ(names(),
            (Items{"Tags", "Status", "Max10", "Min5", "Min0", "Loose", "Nums", "Ratio", "Ratios", "Stray"}));
  EXPECT_EQ(itemsOf(gEditorParms.items[0].choices), Items{});
  hb_DlgSetState(gEditorDlg, ED_NAMES, 1);
  RefreshEditor(1);
  EXPECT_EQ(labels(ED_CHOICES), (Items{"Placeholder", "c", "b", "a", "x"}));
  EXPECT_EQ(takeString(hb_DlgGetText(gEditorDlg, ED_ENTRY, "")), "c");
  // The entry stays only when it is one of the choices, letter case counting.
  for (auto [typed, kept] : {std::pair{"b", "b"}, {"B", "c"}}) {
    SCOPED_TRACE(typed);
    hb_DlgSetText(gEditorDlg, ED_ENTRY, typed, "");
    RefreshEditor(1);
    EXPECT_EQ(takeString(hb_DlgGetText(gEditorDlg, ED_ENTRY, "")), kept);
  }
  // Only an attribute the element's definition does not declare is marked and
  // can be deleted (a rule never restricts one: it has no definition).
  EXPECT_FALSE(visible(ED_INVALID));
  EXPECT_EQ(hb_DlgIsSensitive(gEditorDlg, ED_DELETE_ATTR), 0);
  hb_DlgSetState(gEditorDlg, ED_NAMES, 9);
  RefreshEditor(1);
  EXPECT_TRUE(visible(ED_INVALID));
  EXPECT_EQ(hb_DlgIsSensitive(gEditorDlg, ED_DELETE_ATTR), 1);
  EXPECT_EQ(labels(ED_VALUES), Items{"s"});
}

// Add (without leading spaces, though a leading tab stays; never twice),
// delete every copy of a value, and OK writes the edits; Cancel after the same
// edits writes nothing.
TEST_F(AttrEditor, EditsReachTheElementOnlyOnOk) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    pick("Tags");
    for (const char *v : {"  new", "new", "other", "new", "\tnew"}) {
      type(v);
      click(ED_ADD);
    }
    act(BK_EDITOR_RESOURCE, Action::Select, ED_VALUES, 0);
    click(ED_DELETE_VALUE);
    gShowPopulatedAfterSet = 1;
    click(ok ? ED_OK : ED_CANCEL);
    EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
    EXPECT_EQ(hb_gDialogConfirmed, ok ? 1 : 0);
    EXPECT_EQ(values(topic, "Tags"), ok ? (Items{"other", "\tnew"}) : Items{});
    EXPECT_EQ(values(topic, "Title"), Items{"First"});
    EXPECT_EQ(F_ApiGetInt(doc, topic, FP_AttrDisplay), ok ? 2 : 3);
    EXPECT_EQ(gEditorParms.allocated, 0);
  }
}

// Delete All Values empties the selected attribute only.
TEST_F(AttrEditor, DeleteAllValuesEmptiesTheSelectedAttribute) {
  pick("Title");
  click(ED_DELETE_ALL);
  click(ED_OK);
  EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
  EXPECT_EQ(values(topic, "Title"), Items{});
  EXPECT_EQ(values(topic, "Stray"), Items{"s"});
}

// A value the EDD does not allow: No keeps the editor open with the edits and
// writes nothing; "Disable this editor" switches the editor off.
TEST_F(AttrEditor, DeclinedValueKeepsTheEditorOpen) {
  pick("Status");
  type("A");
  click(ED_ADD);
  fdk::host::answerAlert(-1);
  click(ED_OK);
  click(ED_DISABLE);
  click(ED_CANCEL);
  EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
  EXPECT_EQ(alertsWith("the value \"A\" is not listed"), 1u);
  EXPECT_EQ(hb_gDialogConfirmed, 0);
  EXPECT_EQ(values(topic, "Status"), Items{});
  EXPECT_EQ(gCustomEditorEnabled, 0);
  EXPECT_EQ(fdk::host::takeErrors(), std::vector<std::string>{});
}

// Editing a value: a new one replaces it; one already listed changes nothing.
TEST_F(AttrEditor, DoubleClickEditsAValue) {
  skipLeakCheck();  // the drop-down keeps the entered text for the session
  pick("Tags");
  for (const char *v : {"one", "two"}) {
    type(v);
    click(ED_ADD);
  }
  const char *dropDown = "hb_Dialog_DDown_WIDE";
  act(BK_EDITOR_RESOURCE, Action::DoubleClick, ED_VALUES, 0);  // the first value
  act(dropDown, Action::Type, 2, 0, "zero");
  act(dropDown, Action::Click, 4);
  act(BK_EDITOR_RESOURCE, Action::DoubleClick, ED_VALUES, 0);
  act(dropDown, Action::Type, 2, 0, "two");
  act(dropDown, Action::Click, 4);
  act(BK_EDITOR_RESOURCE, Action::DoubleClick, ED_VALUES, 1);
  act(dropDown, Action::Type, 2, 0, "three");
  act(dropDown, Action::Click, 4);
  click(ED_OK);
  EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
  EXPECT_EQ(values(topic, "Tags"), (Items{"zero", "three"}));

  // Cancel answers the value's place, so that the editor is filled again.
  openFilled(topic);
  hb_DlgSetState(gEditorDlg, ED_NAMES, 0);  // Title, holding "First"
  RefreshEditor(1);
  hb_DlgSetState(gEditorDlg, ED_VALUES, 0);
  act(dropDown, Action::Click, HB_DDOWN_CANCEL);
  EXPECT_EQ(EditorEditValue(), 0);
  EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
}

// Deleting an undeclared attribute takes effect at once, from this element
// only; Cancel in the editor does not bring it back. The last attribute gone,
// the value items cannot be used.
TEST_F(AttrEditor, DeletedAttributeStaysDeleted) {
  pick("Stray");
  click(ED_DELETE_ATTR);
  act(BK_DELETE_ATTR_RESOURCE, Action::Click, DA_OK);
  click(ED_CANCEL);
  EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
  EXPECT_EQ(values(topic, "Stray"), Items{"(absent)"});
  EXPECT_EQ(values(topic, "Title"), Items{"First"});

  rules({{"Title ((all elements))", 1, 1, {}}});
  F_ApiSetAttributes(doc, topic, nullptr);
  openFilled(topic);
  while (gEditorParms.count) AttrParmsRemoveAt(0, &gEditorParms);
  RefreshEditor(1);
  EXPECT_EQ(labels(ED_NAMES), Items{});
  for (IntT item = ED_ADD_LABEL; item <= ED_VALUES; ++item)
    EXPECT_EQ(hb_DlgIsSensitive(gEditorDlg, item), 0) << item;
  EditorAddValue();
  EditorDeleteAllValues();
  EXPECT_EQ(EditorEditValue(), -1);
}

// The delete question names the attribute and the tag; "All ... elements"
// deletes it from every element of the definition, "invalid" from every
// element where it is invalid, whatever its tag.
TEST_F(AttrEditor, DeletingFromEveryElementOfTheTagOrWhereverInvalid) {
  fdk::host::noteShownTexts(true);
  struct {
    int radio;
    Items plainKeeps;
  } cases[] = {{DA_ALL_OF_TAG, {"p"}}, {DA_ALL_INVALID, {"(absent)"}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.radio);
    // The topic carries Stray as the file has it; the Plain element gets one too.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\ed.fm");
    topic = F_ApiGetId(0, hb_GetRootElement(doc, "", 0), FP_FirstChildElement);
    plain = F_ApiGetId(0, F_ApiGetId(0, topic, FP_NextSiblingElement), FP_NextSiblingElement);
    StringT value = const_cast<StringT>("p");
    F_AttributeT stray = {const_cast<StringT>("Stray"), {1, &value}, 0, 0};
    F_AttributesT one = {1, &stray};
    F_ApiSetAttributes(doc, plain, &one);
    ASSERT_EQ(values(plain, "Stray"), Items{"p"});
    fdk::host::transcript().clear();
    pick("Stray");
    click(ED_DELETE_ATTR);
    act(BK_DELETE_ATTR_RESOURCE, Action::Click, c.radio);
    act(BK_DELETE_ATTR_RESOURCE, Action::Click, DA_OK);
    click(ED_CANCEL);
    EXPECT_EQ(LaunchEditor(doc, topic, 0), 1);
    EXPECT_EQ(values(topic, "Stray"), Items{"(absent)"});
    EXPECT_EQ(values(plain, "Stray"), c.plainKeeps);
    Items shown;
    for (const std::string &line : transcript("dialog-shown"))
      if (line.rfind(BK_DELETE_ATTR_RESOURCE " item", 0) == 0) shown.push_back(line);
    EXPECT_EQ(
        shown,
        (Items{BK_DELETE_ATTR_RESOURCE " item 2 \"Delete \"Stray\" attribute on:\"",
               BK_DELETE_ATTR_RESOURCE " item 3 \"This element only\"",
               BK_DELETE_ATTR_RESOURCE " item 4 \"All \"Topic\" elements\"",
               BK_DELETE_ATTR_RESOURCE " item 5 \"All elements with an invalid \"Stray\" attribute\"",
               BK_DELETE_ATTR_RESOURCE " item 6 \"OK\"", BK_DELETE_ATTR_RESOURCE " item 7 \"Cancel\""}));
  }
}

// A resource that cannot be opened: the critical-error message, no editor,
// nothing left open, and hb_gAbort set; the editor's exit leaves it set.
TEST_F(AttrEditor, MissingResourceFailsCleanly) {
  fdk::host::setResourceDir(root().string());
  EXPECT_EQ(LaunchEditor(doc, topic, 1), 0);
  EXPECT_EQ(alertsWith("A critical error occurred opening the dialog box. Please contact Harbrook."), 1u);
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_EQ(gEditorParms.allocated, 0);

  // The delete dialog missing: the same message, the attribute kept, the
  // editor goes on, and hb_gAbort is still set once it closed.
  hb_gAbort = 0;
  std::filesystem::copy_file(HB_RESOURCES_DIR "/dialogs/" BK_EDITOR_RESOURCE ".dlg",
                             root() / BK_EDITOR_RESOURCE ".dlg");
  pick("Stray");
  click(ED_DELETE_ATTR);
  click(ED_OK);
  EXPECT_EQ(LaunchEditor(doc, topic, 1), 1);
  EXPECT_EQ(alertsWith("A critical error occurred opening the dialog box. Please contact Harbrook."), 2u);
  EXPECT_EQ(hb_gDialogConfirmed, 1);
  EXPECT_EQ(values(topic, "Stray"), Items{"s"});
  EXPECT_EQ(hb_gAbort, 1);
}

// Removing an item keeps the element and the order of the others; a place
// outside the list changes nothing.
TEST_F(AttrEditor, RemoveAtKeepsTheRest) {
  for (IntT index : {-1, 3, 1}) {
    SCOPED_TRACE(index);
    FreeAttrSettings(&gEditorParms);
    gEditorParms = AttrParmsT{0, 1, doc, topic, static_cast<AttrParmT *>(F_Alloc(3 * sizeof(AttrParmT), 0))};
    for (const char *n : {"a", "b", "c"}) {
      AttrParmT &p = gEditorParms.items[gEditorParms.count++];
      p = AttrParmT{};
      p.name = hb_StrNew(n);
    }
    AttrParmsRemoveAt(index, &gEditorParms);
    EXPECT_EQ(names(), index == 1 ? (Items{"a", "c"}) : (Items{"a", "b", "c"}));
    EXPECT_EQ(gEditorParms.docId, doc);
    EXPECT_EQ(gEditorParms.elemId, topic);
  }
}

}  // namespace
