// The plug-in's commands and menus as start-up defines them, and the commands
// whose operations are there.
#include <algorithm>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_docs.h"
#include "library_fixture.h"

namespace {

class PluginCommands : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
  }
  void TearDown() override {
    gMenuLocation = 1;
    gOmitExpandCollapse = 0;
    LibraryTest::TearDown();
  }
  void start(int hostMajor = HB_BUILD_HOST_VERSION) {
    fdk::host::setHostVersion(hostMajor, 0);
    fdk::host::initialize(FA_Init_First);
  }
  std::vector<int> defined() {
    std::vector<int> numbers;
    for (const auto &line : transcript("command-define")) numbers.push_back(std::stoi(line));
    return numbers;
  }
  bool has(const std::vector<int> &list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }
  std::string lastAlert() { return transcript("alert").empty() ? "" : transcript("alert").back(); }
};

TEST_F(PluginCommands, DefinedByHostAndSettings) {
  start();
  std::vector<int> numbers = defined();
  EXPECT_EQ(numbers.front(), 1);
  EXPECT_EQ(numbers.back(), 46);
  EXPECT_EQ(numbers.size(), 51u);
  for (int n : {2, 3, 4, 12, 61, 62}) EXPECT_FALSE(has(numbers, n)) << n;
  EXPECT_EQ(transcript("command-define")[0], "1 hbbk_Test \"Test (Shift+t)\" shortcut +t views WYSIWYG View|Author View");
  // Another release of FrameMaker gets the version warning; a very old one the window commands.
  fdk::host::transcript().clear();
  start(8);
  numbers = defined();
  for (int n : {2, 3, 4, 12, 61}) EXPECT_TRUE(has(numbers, n)) << n;
  fdk::host::runCommand(61);
  EXPECT_NE(lastAlert().find("built specifically for FrameMaker " + std::to_string(HB_BUILD_HOST_VERSION) + " only"),
            std::string::npos);
}

TEST_F(PluginCommands, MenuLocations) {
  gMenuLocation = 2;
  gOmitExpandCollapse = 1;
  start();
  F_ObjHandleT main = fdk::host::namedObject(FO_Menu, "HB_BrambleKit");
  std::vector<F_ObjHandleT> element = fdk::host::menuItems(fdk::host::namedObject(FO_Menu, "ElementMenu"));
  ASSERT_GE(element.size(), 2u);
  EXPECT_EQ(element[0], main);
  EXPECT_EQ(element[1], fdk::host::namedObject(FO_MenuItemSeparator, "hbbk_separator1"));
  auto inMenu = [](const char *menu, F_ObjHandleT item) {
    auto items = fdk::host::menuItems(fdk::host::namedObject(FO_Menu, menu));
    return std::find(items.begin(), items.end(), item) != items.end();
  };
  EXPECT_FALSE(inMenu("!MakerMainMenu", main));
  EXPECT_FALSE(inMenu("!StructureContextMenu", CommandId(6)));  // left out on request
  EXPECT_TRUE(inMenu("!StructuredTextContextMenu", CommandId(6)));
  // Text context menus begin with Save As XML, Save As FM and a separator.
  auto text = fdk::host::menuItems(fdk::host::namedObject(FO_Menu, "!TableTextContextMenu"));
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text[0], CommandId(33));
  EXPECT_EQ(text[1], CommandId(34));
  gMenuLocation = 1;
  fdk::host::reset();
  ASSERT_EQ(F_ApiClientInit(), 0);
  start();
  main = fdk::host::namedObject(FO_Menu, "HB_BrambleKit");
  EXPECT_TRUE(inMenu("!MakerMainMenu", main));
  EXPECT_TRUE(inMenu("!BookMainMenu", main));
}

TEST_F(PluginCommands, DispatchedOperations) {
  start();
  fdk::host::runCommand(19);
  EXPECT_NE(lastAlert().find("No active book or document. Cannot continue"), std::string::npos);
  fdk::host::runCommand(14);
  EXPECT_NE(lastAlert().find("Internal version, yo.  v2."), std::string::npos);
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  fdk::host::runCommand(9);  // only a book: refused
  EXPECT_NE(lastAlert().find("This function is not supported on a book-wide basis."), std::string::npos);
  F_ObjHandleT doc = openFile("C:\\Books\\a.fm");
  fdk::host::answerAlert(0);
  fdk::host::runCommand(19);
  EXPECT_NE(lastAlert().find("2 paragraph formats deleted."), std::string::npos);
  F_ApiCommand(53);  // handled, though no command of that number is defined
  EXPECT_NE(lastAlert().find("No graphic selected. Cannot continue."), std::string::npos);
  fdk::host::runCommand(36);  // Report IDs: two alerts and the selections on the console
  EXPECT_NE(fdk::host::console().find("beg.parent name: (none)"), std::string::npos);
  // Close All Files closes documents and books without saving, after asking.
  fdk::host::answerAlert(0);
  fdk::host::runCommand(21);
  EXPECT_FALSE(F_ApiObjectValid(0, doc));
  EXPECT_FALSE(F_ApiObjectValid(0, book));
}

}  // namespace
