// The book component cursor: depth-first order, types, an empty book, the end
// of a walk, one cursor per book, and deleting empty containers.
#include <string>
#include <vector>

#include "hb_docs.h"
#include "host_fixture.h"

namespace {

class BookCursor : public HostTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);  // the cursors live for the session: start each test with none
    HostTest::SetUp();
  }
  F_ObjHandleT book(const std::string &components) {
    writeFile("C:\\Books\\b.book", "<fm-book version=\"1\">" + components + "</fm-book>");
    F_ObjHandleT b = openFile("C:\\Books\\b.book");
    EXPECT_NE(b, 0u) << fdk::host::transcript().lines().back();
    return b;
  }
  std::vector<std::string> walk(F_ObjHandleT b, IntT type) {
    std::vector<std::string> names;
    for (F_ObjHandleT c = hb_BookFirstComponent(b, type); c; c = hb_BookNextComponent(b, type)) {
      StringT name = F_ApiGetString(b, c, FP_Name);
      names.emplace_back(name);
      F_ApiDeallocateString(&name);
    }
    return names;
  }
};

const char kNested[] =
    "<component type=\"folder\" name=\"F\"><component type=\"file\" path=\"a.fm\"/>"
    "<component type=\"file\" path=\"b.fm\"/></component><component type=\"file\" path=\"c.fm\"/>";

TEST_F(BookCursor, WalksDepthFirstByType) {
  F_ObjHandleT b = book(kNested);
  EXPECT_EQ(walk(b, hb_COMPONENT_FILE),
            (std::vector<std::string>{"C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"}));
  EXPECT_EQ(walk(b, hb_COMPONENT_ANY),
            (std::vector<std::string>{"F", "C:\\Books\\a.fm", "C:\\Books\\b.fm", "C:\\Books\\c.fm"}));
  EXPECT_EQ(hb_BookCountComponentsOfType(b, hb_COMPONENT_FOLDER), 1);
  EXPECT_EQ(hb_BookNextComponent(b, hb_COMPONENT_FILE), 0u);  // the walk ended: no cursor
  EXPECT_EQ(hb_BookCurrentComponent(b), 0u);
  EXPECT_EQ(hb_BookFirstComponent(0, hb_COMPONENT_FILE), 0u);
  F_ApiClose(b, 0);
}

TEST_F(BookCursor, NestedGroupsAndDeepEndsClimbBackOut) {
  F_ObjHandleT b = book(
      "<component type=\"group\" name=\"G\"><component type=\"folder\" name=\"F\">"
      "<component type=\"file\" path=\"deep.fm\"/></component></component>"
      "<component type=\"file\" path=\"after.fm\"/>");
  EXPECT_EQ(walk(b, hb_COMPONENT_FILE),
            (std::vector<std::string>{"C:\\Books\\deep.fm", "C:\\Books\\after.fm"}));
  F_ApiClose(b, 0);
}

TEST_F(BookCursor, AnEmptyBookGivesNothing) {
  F_ObjHandleT b = book("");
  EXPECT_EQ(hb_BookFirstComponent(b, hb_COMPONENT_FILE), 0u);
  EXPECT_EQ(hb_BookCurrentComponent(b), 0u);
  EXPECT_EQ(hb_BookCountComponentsOfType(b, hb_COMPONENT_ANY), 0);
  F_ApiClose(b, 0);
}

TEST_F(BookCursor, OneCursorPerBook) {
  F_ObjHandleT b = book(kNested);
  F_ObjHandleT first = hb_BookFirstComponent(b, hb_COMPONENT_FILE);
  EXPECT_EQ(hb_BookCurrentComponent(b), first);
  // Counting restarts the same cursor and ends it: the walk in progress is over.
  EXPECT_EQ(hb_BookCountComponentsOfType(b, hb_COMPONENT_FILE), 3);
  EXPECT_EQ(hb_BookNextComponent(b, hb_COMPONENT_FILE), 0u);
  F_ApiClose(b, 0);
}

TEST_F(BookCursor, RunningOutOfStepsHandsOutNoContainer) {
  // More empty folders than one call may step over: the call gives up with 0
  // instead of handing out the folder it stands on as a document.
  std::string folders;
  for (int i = 0; i < 10005; ++i) folders += "<component type=\"folder\" name=\"F\"/>";
  F_ObjHandleT b = book(folders + "<component type=\"file\" path=\"last.fm\"/>");
  EXPECT_EQ(hb_BookFirstComponent(b, hb_COMPONENT_FILE), 0u);
  EXPECT_NE(hb_BookCurrentComponent(b), 0u);  // the next call goes on from there
  F_ObjHandleT last = hb_BookNextComponent(b, hb_COMPONENT_FILE);
  StringT name = F_ApiGetString(b, last, FP_Name);
  EXPECT_STREQ(name, "C:\\Books\\last.fm");
  F_ApiDeallocateString(&name);
  F_ApiClose(b, 0);
}

TEST_F(BookCursor, DeletesEmptyContainersOnly) {
  F_ObjHandleT b =
      book("<component type=\"folder\" name=\"Empty\"/><component type=\"group\" name=\"EmptyGroup\"/>" +
           std::string(kNested));
  EXPECT_EQ(hb_DeleteEmptyBookContainers(b, 1, 0), 1);
  EXPECT_EQ(walk(b, hb_COMPONENT_ANY).front(), "EmptyGroup");
  EXPECT_EQ(hb_DeleteEmptyBookContainers(b, 1, 1), 1);
  EXPECT_EQ(walk(b, hb_COMPONENT_ANY).front(), "F");
  F_ApiClose(b, FF_CLOSE_MODIFIED);
}

}  // namespace
