// The host model's objects and properties: handles, stale and wrong-kind
// handles, property types, FA_errno, named objects, and the menu tree.
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

class Store : public HostTest {};

TEST_F(Store, HandlesCarryTheirKindAndStayStale) {
  F_ObjHandleT menu = F_ApiDefineMenu("m1", "Menu");
  F_ObjHandleT cmd = F_ApiDefineCommand(7, "c1", "Command", "");
  EXPECT_EQ(FO_KindOf(menu), FO_Menu);
  EXPECT_EQ(FO_KindOf(cmd), FO_Command);
  EXPECT_GT(menu, 499u);
  EXPECT_EQ(F_ApiDelete(0, cmd), FE_Success);
  EXPECT_FALSE(F_ApiObjectValid(0, cmd));
  F_ObjHandleT again = F_ApiDefineCommand(7, "c1", "Command", "");
  EXPECT_NE(again, cmd);

  fdk::host::reset();  // a new session: the old handles stay stale
  EXPECT_FALSE(F_ApiObjectValid(0, menu));
  F_ObjHandleT fresh = F_ApiDefineMenu("m1", "Menu");
  EXPECT_NE(fresh, menu);

  // A driver that keeps no handle between sessions (a fuzz target) may start the
  // serials again, so a long run never runs out.
  fdk::host::resetReusingHandles();
  F_ObjHandleT first = F_ApiDefineMenu("m1", "Menu");
  EXPECT_LT(first, fresh);
  fdk::host::resetReusingHandles();
  EXPECT_EQ(F_ApiDefineMenu("m1", "Menu"), first);
}

// Once the fresh serials have run out, those of deleted objects come back, the
// one freed longest ago first; a stale handle names a new object only then.
TEST_F(Store, SerialsOfDeletedObjectsComeBackOldestFirstOnceFreshOnesRunOut) {
  fdk::host::resetReusingHandles();  // no serials freed before this test
  F_ObjHandleT a = F_ApiDefineCommand(1, "a", "A", "");
  fdk::host::limitFreshSerials((a & 0xFFFFFF) + 2);
  F_ObjHandleT b = F_ApiDefineCommand(2, "b", "B", "");
  F_ObjHandleT c = F_ApiDefineCommand(3, "c", "C", "");
  ASSERT_NE(c, 0u);
  EXPECT_EQ(F_ApiDefineCommand(4, "d", "D", ""), 0u);  // none fresh, none freed
  EXPECT_EQ(FA_errno, FE_NoMemory);
  F_ApiDelete(0, b);
  F_ApiDelete(0, a);
  EXPECT_FALSE(F_ApiObjectValid(0, a));
  EXPECT_FALSE(F_ApiObjectValid(0, b));
  // b was freed first, so its serial comes back first; a menu of b's serial is
  // a handle of its own, while a command takes b's very handle.
  F_ObjHandleT menu = F_ApiDefineMenu("m", "Menu");
  EXPECT_EQ(menu & 0xFFFFFF, b & 0xFFFFFF);
  EXPECT_FALSE(F_ApiObjectValid(0, b));
  EXPECT_EQ(F_ApiDefineCommand(5, "e", "E", ""), a);
  EXPECT_TRUE(F_ApiObjectValid(0, c));
  EXPECT_EQ(F_ApiDefineCommand(6, "f", "F", ""), 0u);
}

// A session opens and closes a document far more often than its fresh serials
// would last; the handles of the document closed last stay stale while the
// next one is open.
TEST_F(Store, ASessionOutlastsItsFreshSerials) {
  fdk::host::resetReusingHandles();
  std::string xml = "<Chapter>";
  for (int i = 0; i < 20; ++i) xml += "<Para>text " + std::to_string(i) + "</Para>";
  writeFile("C:\\cycle.xml", xml + "</Chapter>");
  F_ObjHandleT probe = F_ApiDefineMenu("probe", "Probe");
  const uint32_t lastFresh = (probe & 0xFFFFFF) + 1000;
  fdk::host::limitFreshSerials(lastFresh);
  std::vector<F_ObjHandleT> before;
  bool reused = false;
  for (int cycle = 0; cycle < 100; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    F_ObjHandleT doc = openFile("C:\\cycle.xml");
    ASSERT_NE(doc, 0u);
    std::vector<F_ObjHandleT> handles{doc};
    F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e;
         e = F_ApiGetId(doc, e, FP_NextSiblingElement))
      handles.push_back(e);
    ASSERT_EQ(handles.size(), 21u);
    for (F_ObjHandleT old : before) EXPECT_FALSE(F_ApiObjectValid(0, old));
    reused = reused || (doc & 0xFFFFFF) < (before.empty() ? 0 : before.front() & 0xFFFFFF);
    EXPECT_EQ(F_ApiClose(doc, FF_CLOSE_MODIFIED), FE_Success);
    before = handles;
  }
  EXPECT_TRUE(reused);
}

TEST_F(Store, StaleAndWrongKindHandlesReadAsNothing) {
  F_ObjHandleT cmd = F_ApiDefineCommand(7, "c1", "Label", "");
  F_ApiDelete(0, cmd);
  const F_ObjHandleT wrongKind = (FO_Doc << 24) | (cmd & 0xFFFFFF);
  for (F_ObjHandleT h : {cmd, wrongKind, F_ObjHandleT{0x2A0001F4}}) {
    FA_errno = 0;
    StringT label = F_ApiGetString(0, h, FP_Label);
    EXPECT_STREQ(label, "");
    F_ApiDeallocateString(&label);
    EXPECT_EQ(FA_errno, FE_BadObjId);
    FA_errno = 0;
    EXPECT_EQ(F_ApiGetInt(0, h, FP_EnabledWhen), 0);
    F_ApiSetInt(0, h, FP_EnabledWhen, 3);
    EXPECT_EQ(FA_errno, FE_BadObjId);
  }
}

TEST_F(Store, PropertiesCheckNumberAndType) {
  F_ObjHandleT cmd = F_ApiDefineCommand(7, "c1", "Label", "");
  F_ApiSetInt(0, cmd, FP_EnabledWhen, 30);
  EXPECT_EQ(FA_errno, 0);
  EXPECT_EQ(F_ApiGetInt(0, cmd, FP_EnabledWhen), 30);
  EXPECT_EQ(F_ApiGetId(0, cmd, FP_EnabledWhen), 30u);  // integers read through any integer getter

  EXPECT_EQ(F_ApiGetInt(0, cmd, 9999), 0);
  EXPECT_EQ(FA_errno, FE_BadPropNum);
  FA_errno = 0;
  EXPECT_EQ(F_ApiGetInt(0, cmd, FP_Label), 0);
  EXPECT_EQ(FA_errno, FE_BadPropType);
  FA_errno = 0;
  F_ApiSetString(0, cmd, FP_Name, "renamed");
  EXPECT_EQ(FA_errno, FE_ReadOnly);
  F_StringsT none = F_ApiGetStrings(0, cmd, FP_Label);
  EXPECT_EQ(none.len, 0u);
  F_IntsT noInts = F_ApiGetInts(0, cmd, FP_Label);
  EXPECT_EQ(noInts.len, 0u);
  EXPECT_EQ(F_ApiGetMetric(0, cmd, 9999), 0);
}

TEST_F(Store, SucceedingCallsLeaveFaErrnoAlone) {
  FA_errno = FE_NotFound;
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_VersionMajor), 17);
  EXPECT_EQ(FA_errno, FE_NotFound);
}

TEST_F(Store, SessionProperties) {
  fdk::host::setHostVersion(18, 2);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_VersionMajor), 18);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_VersionMinor), 2);
  EXPECT_GT(F_ApiGetInt(0, 0, FP_ScreenWidth), 0);
  F_ApiSetString(0, 0, FP_Label, "Authoring");
  StringT title = F_ApiGetString(0, 0, FP_Label);
  EXPECT_STREQ(title, "Authoring");
  F_ApiDeallocateString(&title);
  EXPECT_EQ(transcript("title"), std::vector<std::string>{"Authoring"});
  F_ApiSetInt(0, 0, FP_VersionMajor, 3);
  EXPECT_EQ(FA_errno, FE_ReadOnly);
}

TEST_F(Store, NamedObjectsAndFrameMakersMenus) {
  for (const char *name :
       {"!MakerMainMenu", "!BookMainMenu", "!ViewOnlyMainMenu", "!ViewOnlyBookMainMenu", "ElementMenu",
        "!StructureContextMenu", "!TableTextContextMenu", "!StructuredTextContextMenu", "!BookContextMenu"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(F_ApiGetNamedObject(0, FO_Menu, name), 0u);
  }
  EXPECT_EQ(F_ApiGetNamedObject(0, FO_Menu, "NoSuchMenu"), 0u);
  EXPECT_EQ(FA_errno, FE_NotFound);
  F_ObjHandleT sep = F_ApiNewNamedObject(0, FO_MenuItemSeparator, "sep1");
  EXPECT_EQ(FO_KindOf(sep), FO_MenuItemSeparator);
  EXPECT_EQ(F_ApiNewNamedObject(0, FO_MenuItemSeparator, "sep1"), sep);
  EXPECT_EQ(F_ApiGetNamedObject(0, FO_MenuItemSeparator, "sep1"), sep);
  EXPECT_NE(F_ApiDelete(0, F_ApiGetNamedObject(0, FO_Menu, "ElementMenu")), FE_Success);
}

TEST_F(Store, MenusPlaceAndMoveItems) {
  F_ObjHandleT element = F_ApiGetNamedObject(0, FO_Menu, "ElementMenu");
  F_ObjHandleT menu = F_ApiDefineMenu("HB_Test", "Test Menu");
  F_ObjHandleT cmd = F_ApiDefineCommand(1, "hb_cmd", "Run", "+t");
  F_ObjHandleT sep = F_ApiNewNamedObject(0, FO_MenuItemSeparator, "sep1");
  EXPECT_EQ(F_ApiAddCommandToMenu(menu, cmd), FE_Success);
  EXPECT_EQ(F_ApiAddMenuToMenu(element, menu), FE_Success);
  EXPECT_EQ(F_ApiAddCommandToMenu(element, sep), FE_Success);
  F_ApiSetId(element, menu, FP_PrevMenuItemInMenu, 0);
  F_ApiSetId(element, sep, FP_PrevMenuItemInMenu, menu);
  EXPECT_EQ(FA_errno, 0);
  auto items = fdk::host::menuItems(element);
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], menu);
  EXPECT_EQ(items[1], sep);
  EXPECT_EQ(F_ApiGetId(element, sep, FP_PrevMenuItemInMenu), menu);
  // An item stands in a menu once: appending it again moves it to the end.
  F_ApiAddCommandToMenu(element, sep);
  EXPECT_EQ(fdk::host::menuItems(element).back(), sep);
  // Errors: not a menu, an item not in that menu.
  EXPECT_EQ(F_ApiAddCommandToMenu(cmd, sep), FE_NotMenu);
  F_ApiSetId(menu, sep, FP_PrevMenuItemInMenu, 0);
  EXPECT_EQ(FA_errno, FE_BadParameter);

  std::string tree = fdk::host::menuTree();
  EXPECT_NE(tree.find("  menu ElementMenu \"Elemen&t\"\n    menu HB_Test \"Test Menu\"\n"
                      "      command 1 hb_cmd \"Run\" shortcut +t\n"),
            std::string::npos)
      << tree;
}

TEST_F(Store, CommandsRedefineByTagAndWalkTheSessionChain) {
  F_StringsT views{0, nullptr};
  F_ObjHandleT a = fdk_DefineViewCommand(5, "hbbk_X", "First", "", &views);
  F_ObjHandleT b = fdk_DefineViewCommand(62, "hbbk_X", "Second", "^k", &views);
  EXPECT_EQ(a, b);
  StringT label = F_ApiGetString(0, a, FP_Label);
  EXPECT_STREQ(label, "Second");
  F_ApiDeallocateString(&label);

  int seen = 0;
  for (F_ObjHandleT item = F_ApiGetId(0, 0, FP_FirstMenuItemInSession); item;
       item = F_ApiGetId(0, item, FP_NextMenuItemInSession)) {
    StringT name = F_ApiGetString(0, item, FP_Name);
    if (std::string(name) == "hbbk_X") ++seen;
    F_ApiDeallocateString(&name);
  }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(F_ApiDefineCommand(1, "", "x", ""), 0u);
  EXPECT_EQ(FA_errno, FE_BadName);
}

}  // namespace
