// Autoinsertion: the templates in text frames of anchored frames of the flow
// "HB_AutoInsertions", their content pasted into new elements with the user's
// clipboard kept, the insertion from the user's insert, and the settings dialog
// (command 32) down to the settings document on disk.
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "bk_autoinsert.h"
#include "bk_commands.h"
#include "bk_dialogs.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "settings_dialog_fixture.h"

namespace {

const char kDoc[] = "C:\\auto.fm";

class AutoInsert : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile(kDoc, fixtureFile("autoinsert.fm"));
    load();
  }
  void TearDown() override {
    fdk::host::failClipboardCopies(0);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // Open the fixture afresh (its changes dropped).
  void load() {
    if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile(kDoc);
    ASSERT_NE(doc, 0u);
    chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }

  // An element and its content: Tag[child child], untagged text quoted.
  std::string dump(F_ObjHandleT e) {
    if (!e) return "none";
    std::string tag = takeString(hb_GetElementTag(doc, e, 0));
    if (tag.empty()) {
      F_TextItemsT items = F_ApiGetText(doc, e, FTI_String);
      std::string text;
      for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
      F_ApiDeallocateTextItems(&items);
      return "\"" + text + "\"";
    }
    return tag + "[" + children(e) + "]";
  }
  std::string children(F_ObjHandleT e) {
    std::string out;
    for (F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement))
      out += (out.empty() ? "" : " ") + dump(c);
    return out;
  }
  // A new empty element of a tag at the end of `parent`.
  F_ObjHandleT newElement(const char *tag, F_ObjHandleT parent) {
    F_ElementLocT atEnd = {parent, 0, 0};
    return F_ApiNewElement(doc, F_ApiGetNamedObject(doc, FO_ElementDef, tag), &atEnd);
  }
  // The user copies the chapter's paragraph.
  void copyParagraph() {
    hb_SelectElementRange(
        doc, F_ApiGetId(doc, F_ApiGetId(doc, chapter, FP_FirstChildElement), FP_NextSiblingElement),
        hb_SELECT_ELEMENT);
    ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  }
  // What the clipboard holds: pasted into a scratch element, which goes again.
  std::string clipboard() {
    F_ObjHandleT scratch = newElement("Empty", chapter);
    hb_SelectElementRange(doc, scratch, hb_SELECT_CONTENTS);
    F_ApiPaste(doc, 0);
    std::string held = children(scratch);
    F_ApiDelete(doc, scratch);
    return held;
  }
  // The tags of the templates in the order the chain of frames gives them ("-"
  // for a frame without one).
  std::vector<std::string> templateChain(F_ObjHandleT d) {
    std::vector<std::string> tags;
    F_ObjHandleT flow = hb_FindFlow(d, BK_AUTOINSERT_FLOW, 1);
    for (F_ObjHandleT t = F_ApiGetId(d, flow, FP_FirstTextFrameInFlow); t;
         t = F_ApiGetId(d, t, FP_NextTextFrameInFlow))
      for (F_ObjHandleT f = F_ApiGetId(d, t, FP_FirstAFrame); f; f = F_ApiGetId(d, f, FP_NextAFrame)) {
        F_ObjHandleT g = F_ApiGetId(d, f, FP_FirstGraphicInFrame);
        if (FO_KindOf(g) != FO_TextFrame) {
          tags.push_back("-");
          continue;
        }
        EXPECT_EQ(F_ApiGetId(d, g, FP_FrameParent), f);
        F_ObjHandleT root = F_ApiGetId(d, F_ApiGetId(d, g, FP_Flow), FP_HighestLevelElement);
        tags.push_back(takeString(hb_GetElementTag(d, root, 0)));
      }
    return tags;
  }

  F_ObjHandleT doc = 0, chapter = 0;
};

const std::string kSection = "Section[Title[\"New section\"] Para[\"Its first paragraph.\"]]";
const std::string kUserClip = "Para[\"Body text.\"]";

// The stand-in keeps text frames, each with a flow and structure of its own, in
// anchored frames; the chain from the flow through its anchored frames reaches
// them in text order, a save keeps them whole, and deleting the frame's element
// takes its flow along.
TEST_F(AutoInsert, TemplatesLiveInTextFramesOfAnchoredFrames) {
  const std::vector<std::string> chain = {"Section", "-", "Empty", "section", "Section", "Note"};
  EXPECT_EQ(templateChain(doc), chain);

  ASSERT_NE(F_ApiSave(doc, "C:\\saved.fm", nullptr, nullptr), 0u);
  std::string saved = readFile("C:\\saved.fm");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\saved.fm");
  EXPECT_EQ(templateChain(doc), chain);
  ASSERT_NE(F_ApiSave(doc, "C:\\again.fm", nullptr, nullptr), 0u);
  EXPECT_EQ(readFile("C:\\again.fm"), saved);

  F_ObjHandleT note = FindAutoInsertTemplate(doc, "Note");
  ASSERT_NE(note, 0u);
  F_ObjHandleT frames = F_ApiGetId(doc, hb_FindFlow(doc, BK_AUTOINSERT_FLOW, 1), FP_HighestLevelElement);
  ASSERT_EQ(F_ApiDelete(doc, F_ApiGetId(doc, frames, FP_LastChildElement)), FE_Success);
  EXPECT_EQ(templateChain(doc), std::vector<std::string>(chain.begin(), chain.end() - 1));
  EXPECT_FALSE(F_ApiObjectValid(doc, note));
}

// The first template whose tag matches exactly, in the order of the frames;
// nothing for other tags, untagged text, the flow's own elements, and documents
// without the flow.
TEST_F(AutoInsert, FindTemplateTakesTheFirstExactMatch) {
  struct Case {
    const char *tag;
    std::string found;
  } cases[] = {{"Section", kSection}, {"section", "section[\"lower case\"]"},
               {"Empty", "Empty[]"},  {"Note", "Note[Para[Emph[\"Deep\"] \" tail\"]]"},
               {"NOTE", "none"},      {"Chapter", "none"},
               {"Templates", "none"}, {"Frame", "none"},
               {"", "none"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(dump(FindAutoInsertTemplate(doc, c.tag)), c.found);
  }
  writeFile("C:\\plain.fm", fixtureFile("text.fm"));
  F_ObjHandleT plain = openFile("C:\\plain.fm");
  EXPECT_EQ(FindAutoInsertTemplate(plain, "Section"), 0u);
  EXPECT_EQ(FindAutoInsertTemplate(0, "Section"), 0u);
  F_ApiClose(plain, FF_CLOSE_MODIFIED);
}

// A new element gets its template's content (nested ones whole) and the
// insertion point at the end of its deepest first descendant; a missing or
// empty template leaves it empty. The rest of the document and the user's
// clipboard stay as they were.
TEST_F(AutoInsert, ApplyPastesTheTemplateAndKeepsTheClipboard) {
  struct Case {
    const char *tag;
    IntT result;
    std::string after;
    std::string pointIn;  // the element whose content the insertion point ends
  } cases[] = {
      {"Section", 1, kSection, "Title[\"New section\"]"},
      {"Note", 1, "Note[Para[Emph[\"Deep\"] \" tail\"]]", "Emph[\"Deep\"]"},
      {"section", 1, "section[\"lower case\"]", "section[\"lower case\"]"},
      {"Empty", 0, "Empty[]", ""},
      {"Para", 0, "Para[]", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    load();
    copyParagraph();
    F_ObjHandleT added = newElement(c.tag, chapter);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(ApplyAutoInsertion(doc, added), c.result);
    EXPECT_EQ(dump(chapter), "Chapter[Title[\"Chapter one\"] " + kUserClip + " " + c.after + "]");
    if (c.result) {
      F_ElementRangeT point = F_ApiGetElementRange(0, doc, FP_ElementSelection);
      EXPECT_EQ(dump(point.beg.parentId), c.pointIn);
      EXPECT_EQ(point.beg.childId, 0u);
      EXPECT_EQ(point.end.parentId, point.beg.parentId);
      EXPECT_EQ(point.end.childId, 0u);
    }
    EXPECT_EQ(clipboard(), kUserClip);
  }
  EXPECT_EQ(ApplyAutoInsertion(0, chapter), 0);
  EXPECT_EQ(ApplyAutoInsertion(doc, 0), 0);
}

// What the user's clipboard holds after an insertion, and what the new element
// holds: a copy that fails pastes nothing (the user's clipboard stays out of the
// element), content the element had is replaced, an empty clipboard ends up
// holding the template, and an element inside its own template gets the
// template as it was copied (itself still empty in it).
TEST_F(AutoInsert, ClipboardAndContentInEachCase) {
  struct Case {
    const char *what;
    bool userCopied;
    int copyFailure;
    std::function<F_ObjHandleT()> make;
    IntT result;
    std::string after;  // the new element
    std::string clip;
  } cases[] = {
      // First: the session's clipboard is empty only until something is copied.
      {"an empty clipboard", false, 0, [this] { return newElement("Section", chapter); }, 1, kSection,
       "Title[\"New section\"] Para[\"Its first paragraph.\"]"},
      {"a copy that fails", true, FE_Canceled, [this] { return newElement("Section", chapter); }, 0,
       "Section[]", kUserClip},
      {"content replaced", true, 0,
       [this] {
         F_ObjHandleT s = newElement("Section", chapter);
         newElement("Empty", s);
         return s;
       },
       1, kSection, kUserClip},
      {"inside its own template", true, 0,
       [this] { return newElement("Section", FindAutoInsertTemplate(doc, "Section")); }, 1,
       "Section[Title[\"New section\"] Para[\"Its first paragraph.\"] Section[]]",
       "Title[\"New section\"] Para[\"Its first paragraph.\"] Section[]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    load();
    if (c.userCopied) copyParagraph();
    F_ObjHandleT added = c.make();
    ASSERT_NE(added, 0u);
    fdk::host::failClipboardCopies(c.copyFailure);
    EXPECT_EQ(ApplyAutoInsertion(doc, added), c.result);
    fdk::host::failClipboardCopies(0);
    EXPECT_EQ(dump(added), c.after);
    if (c.userCopied || c.result) {
      EXPECT_EQ(clipboard(), c.clip);
    }
  }
}

// The user's insert fills the new element when autoinsertion is on and its tag
// is not excluded (exactly, letter case counts); the saved document keeps it.
TEST_F(AutoInsert, InsertFillsTheNewElementAsTheSettingsSay) {
  skipLeakCheck();  // the settings values live for the session
  ASSERT_EQ(F_ApiClientInit(), 0);
  for (IntT note : kRequestedNotifications) F_ApiNotification(note, True);
  struct Case {
    IntT enabled;
    Items excluded;
    std::string after;
  } cases[] = {{1, {}, kSection},
               {1, {"Para", "section"}, kSection},
               {1, {"Section"}, "Section[]"},
               {0, {}, "Section[]"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " excluded " << c.excluded.size());
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = fdk::host::userOpen(kDoc);
    gAutoInsertEnabled = c.enabled;
    hb_StringsFree(&gAutoInsertExcluded);
    hb_StringsInit(&gAutoInsertExcluded, 0, 0);
    for (const auto &tag : c.excluded) hb_StringsAppend(&gAutoInsertExcluded, tag.c_str());
    std::string fault;
    ASSERT_EQ(fdk::host::userSelectElement(fdk::host::elementAt(doc, "/Chapter/Para", fault),
                                           fdk::host::SelectPlace::After),
              "");
    ASSERT_EQ(fdk::host::userInsert("Section"), "");
    ASSERT_TRUE(fdk::host::userSave(doc, "C:\\out.fm"));
    EXPECT_EQ(dump(fdk::host::elementAt(doc, "/Chapter/Section", fault)), c.after);
    std::string saved = readFile("C:\\out.fm");
    EXPECT_EQ(saved.find(">New section</text>") != saved.rfind(">New section</text>"), c.after == kSection);
  }
  gAutoInsertEnabled = 0;
  hb_StringsFree(&gAutoInsertExcluded);
}

// ------------------------------------------------------------ the settings dialog

const char kDialog[] = BK_AUTOINSERT_SETTINGS_RESOURCE;
const char kListEditor[] = "hb_DialogStringsListEditor";

class AutoInsertSettings : public SettingsDialogTest {
 protected:
  void TearDown() override {
    gAutoInsertDlg = hb_DlgCloseIfOpen(gAutoInsertDlg);
    gAutoInsertEnabled = 0;
    hb_StringsFree(&gAutoInsertExcluded);
    SettingsDialogTest::TearDown();
  }
  // Install the delivered settings with Setting12 and Setting13 set, and start
  // the plug-in.
  void start(const char *enabled, const Items &excluded) {
    std::string text = delivered("HB_BrambleKit_Settings.fm");
    std::string values;
    for (const auto &v : excluded) values += "<value>" + v + "</value>";
    text = std::regex_replace(
        text, std::regex("<attribute name=\"Setting12\">.*?</attribute>"),
        std::string("<attribute name=\"Setting12\"><value>") + enabled + "</value></attribute>");
    std::string group = "<element tag=\"SettingsGroupC\">";
    text.insert(text.find(group) + group.size(), "<attribute name=\"Setting13\">" + values + "</attribute>");
    install(text);
  }
  void settings() { ASSERT_TRUE(fdk::host::runCommand(BK_CMD_AUTOINSERT_SETTINGS)); }
};

// The dialog shows the document's settings; OK takes the check box and the
// edited list into memory and into the saved settings document.
TEST_F(AutoInsertSettings, OkWritesWhatTheDialogShows) {
  start("True", {"Para", "Note"});
  gAutoInsertEnabled = 0;  // memory is not what the dialog shows
  gAutoInsertDlg = F_ApiOpenResource(FO_DialogResource, kDialog);
  ASSERT_TRUE(OpenSettingsDoc());
  AutoInsertSettingsFill();
  EXPECT_TRUE(hb_DlgIsChecked(gAutoInsertDlg, AI_ENABLED));
  EXPECT_EQ(takeStrings(hb_DlgGetLabels(gAutoInsertDlg, AI_EXCLUDED, "")), (Items{"Para", "Note"}));
  EXPECT_EQ(hb_gResultList.len, 0u);
  CloseSettingsDoc(0);
  gAutoInsertDlg = hb_DlgCloseIfOpen(gAutoInsertDlg);

  click(kDialog, AI_ENABLED);
  click(kDialog, AI_EDIT_LIST);
  click(kListEditor, HB_LISTED_ADD);
  type("hb_Dialog_DDown", HB_DDOWN_TEXT, "Title");
  click("hb_Dialog_DDown", HB_DDOWN_OK);
  click(kListEditor, HB_LISTED_OK);
  click(kDialog, AI_OK);
  settings();
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  EXPECT_EQ(gAutoInsertEnabled, 0);
  EXPECT_EQ(itemsOf(gAutoInsertExcluded), (Items{"Para", "Note", "Title"}));
  std::string saved = readFile(kSettings);
  EXPECT_EQ(savedValues(saved, "Setting12"), Items{"False"});
  EXPECT_EQ(savedValues(saved, "Setting13"), (Items{"Para", "Note", "Title"}));
  EXPECT_EQ(gSettingsDoc, 0u);
  EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
}

// Cancel and the close box leave memory and the settings document as they
// were, and close the document.
TEST_F(AutoInsertSettings, CancelAndCloseBoxChangeNothing) {
  for (IntT item : {IntT{AI_CANCEL}, IntT{FV_DlgCloseBox}}) {
    SCOPED_TRACE(item);
    start("False", {"Para"});
    std::string before = readFile(kSettings);
    click(kDialog, AI_ENABLED);
    click(kDialog, AI_EDIT_LIST);
    click(kListEditor, HB_LISTED_DELETE);
    click(kListEditor, HB_LISTED_OK);
    click(kDialog, item);
    settings();
    EXPECT_TRUE(fdk::host::takeErrors().empty());
    EXPECT_EQ(gAutoInsertEnabled, 0);
    EXPECT_EQ(itemsOf(gAutoInsertExcluded), Items{"Para"});
    EXPECT_EQ(gSettingsDoc, 0u);
    EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
    EXPECT_EQ(readFile(kSettings), before);
  }
}

// What goes wrong is said once and never leaves the settings document open or
// changed.
TEST_F(AutoInsertSettings, FailuresAreSaidOnceAndCloseTheSettingsDocument) {
  expectFailuresSaidOnce([this] { start("False", {}); },
                         [] {
                           click(kDialog, AI_ENABLED);
                           click(kDialog, AI_OK);
                         },
                         BK_CMD_AUTOINSERT_SETTINGS);
}

}  // namespace
