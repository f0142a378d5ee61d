// Defining commands with shortcuts and views, host function codes, the
// element-boundary display, the Structure View window and the maker's menus.
#include <string>

#include "hb_commands.h"
#include "hb_docs.h"
#include "library_fixture.h"

namespace {

class Commands : public LibraryTest {};

TEST_F(Commands, ShortcutsBecomeLabelSuffixes) {
  struct Case {
    const char *label, *shortcut, *line;
  } cases[] = {
      {"Expand Elements", "\\!ee", "1 Cmd \"Expand Elements (Esc e e)\" shortcut \\\\!ee"},
      {"Test", "+t", "1 Cmd \"Test (Shift+t)\" shortcut +t"},
      {"Quit", "^kq", "1 Cmd \"Quit (Ctrl+k)\" shortcut ^k"},
      {"Alt", "~abc", "1 Cmd \"Alt (Alt+a)\" shortcut ~a"},
      {"Three", "\\!abc", "1 Cmd \"Three (Esc a b c)\" shortcut \\\\!abc"},
      {"Accent", "\\!éa", "1 Cmd \"Accent (Esc é a)\" shortcut \\\\!éa"},  // keys are characters
      {"Plain", "", "1 Cmd \"Plain\""},
      {"Letters", "abc", "1 Cmd \"Letters\""},  // not the host's notation: no shortcut
      {"Bare", "~", "1 Cmd \"Bare\""},          // a prefix alone is no shortcut
  };
  char tag[] = "Cmd";
  for (const auto &c : cases) {
    fdk::host::transcript().clear();
    EXPECT_NE(hb_DefineCommand(1, 0, tag, c.label, c.shortcut), 0u) << c.label;
    ASSERT_EQ(transcript("command-define").size(), 1u);
    EXPECT_EQ(transcript("command-define")[0], std::string(c.line) + " views WYSIWYG View|Author View")
        << c.label;
  }
  // With a menu the command is added to it.
  F_ObjHandleT menu = F_ApiDefineMenu("TestMenu", "Test");
  F_ObjHandleT command = hb_DefineCommand(2, menu, tag, "In menu", "");
  EXPECT_EQ(fdk::host::menuItems(menu), (std::vector<F_ObjHandleT>{command}));
}

TEST_F(Commands, BoundaryDisplayAndStructureView) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));  // shows brackets (1484 = 1)
  F_ObjHandleT doc = openFile("C:\\a.fm");
  EXPECT_EQ(hb_SetBoundaryDisplay(doc, 1), 1);  // already so: nothing runs
  EXPECT_TRUE(transcript("fcode").empty());
  hb_SetBoundaryDisplay(doc, 0);
  EXPECT_EQ(transcript("fcode"), (Items{"4050"}));
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  hb_SetBoundaryDisplay(doc, 2);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 2);
  hb_SetBoundaryDisplay(doc, 0);
  EXPECT_EQ(transcript("fcode"), (Items{"4050", "4061", "4061"}));
  EXPECT_EQ(hb_SetBoundaryDisplay(0, 0), 0);

  EXPECT_EQ(hb_ReopenStructureView(0), 0u);  // not open: nothing happens
  EXPECT_EQ(transcript("fcode").size(), 3u);
  F_ObjHandleT view = hb_ReopenStructureView(1);
  ASSERT_NE(view, 0u);
  EXPECT_EQ(view, hb_FindStructureView());
  F_ObjHandleT again = hb_ReopenStructureView(0);  // open: closed and opened again
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, view);
  F_ApiClose(again, 1);
  F_ApiClose(doc, 0);
}

TEST_F(Commands, MakerMenus) {
  F_ObjHandleT menu = F_ApiDefineMenu("ToolsMenu", "Tools");
  hb_AddToMakerMenus(menu, 1, 0);
  F_ObjHandleT docMenu = fdk::host::namedObject(FO_Menu, "!HarbrookDocMenu");
  ASSERT_NE(docMenu, 0u);
  EXPECT_EQ(takeString(F_ApiGetString(0, docMenu, FP_Label)), "Harbrook");
  EXPECT_EQ(fdk::host::menuItems(docMenu), (std::vector<F_ObjHandleT>{menu}));
  EXPECT_NE(fdk::host::namedObject(FO_Menu, "!HarbrookDocViewOnlyMenu"), 0u);
  EXPECT_EQ(fdk::host::namedObject(FO_Menu, "!HarbrookBookMenu"), 0u);
  // A second menu joins the existing maker's menu.
  F_ObjHandleT more = F_ApiDefineMenu("MoreMenu", "More");
  hb_AddToMakerMenus(more, 1, 1);
  EXPECT_EQ(fdk::host::menuItems(docMenu), (std::vector<F_ObjHandleT>{menu, more}));
  EXPECT_NE(fdk::host::namedObject(FO_Menu, "!HarbrookBookViewOnlyMenu"), 0u);
}

}  // namespace
