// Running out of object handles: every call that makes objects fails with
// FE_NoMemory and a 0 handle, leaves nothing half made behind, and works again
// once handles are there; no C++ exception ever reaches the caller.
#include <string>
#include <vector>

#include "library_fixture.h"

namespace {

class Handles : public LibraryTest {};

TEST_F(Handles, OpeningFailsCleanlyWhereverTheHandlesRunOut) {
  writeFile("C:\\text.fm", fixtureFile("text.fm"));
  writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
  writeFile("C:\\import.xml",
            "<Chapter Id=\"c\"><Title>Hi</Title><Para>Text <Emph>here</Emph></Para></Chapter>");
  writeBook();
  for (const char *path : {"C:\\text.fm", "C:\\pages.fm", "C:\\import.xml", "C:\\Books\\manual.book"}) {
    SCOPED_TRACE(path);
    // Every budget below what the file needs ends the open at another object.
    long budget = 0;
    F_ObjHandleT opened = 0;
    for (; budget < 1000 && !opened; ++budget) {
      fdk::host::limitHandles(budget);
      FA_errno = 0;
      opened = openFile(path);
      fdk::host::limitHandles(-1);
      if (opened) break;
      EXPECT_EQ(FA_errno, FE_NoMemory) << "budget " << budget;
      EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u) << "budget " << budget;
      EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenBook), 0u) << "budget " << budget;
    }
    ASSERT_NE(opened, 0u);
    EXPECT_GT(budget, 3);
    EXPECT_EQ(F_ApiClose(opened, FF_CLOSE_MODIFIED), FE_Success);
  }
  EXPECT_EQ(transcript("open-failed").front(), "C:\\text.fm: the host ran out of object handles");
}

TEST_F(Handles, CallsThatMakeObjectsFailWithNoMemory) {
  writeFile("C:\\text.fm", fixtureFile("text.fm"));
  writeFile("C:\\Art\\fig.png", "png");
  F_ObjHandleT doc = openFile("C:\\text.fm");
  ASSERT_NE(doc, 0u);
  fdk::host::setResourceDir(std::string(HB_FIXTURES_DIR) + "/dialogs");
  struct {
    const char *call;
    F_ObjHandleT (*make)(F_ObjHandleT doc);
  } cases[] = {
      {"F_ApiDefineCommand", [](F_ObjHandleT) { return F_ApiDefineCommand(7, "c7", "Seven", ""); }},
      {"F_ApiDefineMenu", [](F_ObjHandleT) { return F_ApiDefineMenu("m7", "Menu"); }},
      {"F_ApiNewNamedObject menu", [](F_ObjHandleT) { return F_ApiNewNamedObject(0, FO_Menu, "m8"); }},
      {"F_ApiNewNamedObject format",
       [](F_ObjHandleT d) { return F_ApiNewNamedObject(d, FO_PgfFmt, "Heading"); }},
      {"F_ApiNewNamedObject master page",
       [](F_ObjHandleT d) { return F_ApiNewNamedObject(d, FO_MasterPage, "Left"); }},
      {"F_ApiOpenResource",
       [](F_ObjHandleT) { return F_ApiOpenResource(FO_DialogResource, "Test_Options"); }},
      {"F_ApiImport",
       [](F_ObjHandleT d) { return F_ApiImport(d, nullptr, "C:\\Art\\fig.png", nullptr, nullptr); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.call);
    fdk::host::limitHandles(0);
    FA_errno = 0;
    EXPECT_EQ(c.make(doc), 0u);
    EXPECT_EQ(FA_errno, FE_NoMemory);
    fdk::host::limitHandles(-1);
    FA_errno = 0;
    F_ObjHandleT made = c.make(doc);
    EXPECT_NE(made, 0u);  // with handles back, the same call works
    EXPECT_EQ(FA_errno, 0);
    if (F_ApiObjectValid(0, made) && FO_KindOf(made) == FO_DialogResource) F_ApiClose(made, 0);
  }
  // An import that made no graphic says so in its status.
  fdk::host::limitHandles(0);
  F_PropValsT returned{0, nullptr};
  EXPECT_EQ(F_ApiImport(doc, nullptr, "C:\\Art\\fig.png", nullptr, &returned), 0u);
  EXPECT_TRUE(F_ApiCheckStatus(&returned, FV_ImportFailed));
  F_ApiDeallocatePropVals(&returned);
  fdk::host::limitHandles(-1);
  // The Structure View window is a document the host makes.
  fdk::host::limitHandles(0);
  const IntT structureView = 4049;
  EXPECT_EQ(F_ApiFcodes(1, &structureView), FE_NoMemory);
  fdk::host::limitHandles(-1);
  EXPECT_EQ(F_ApiFcodes(1, &structureView), FE_Success);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(Handles, TextPlacesWaitForHandles) {
  writeFile("C:\\text.fm", fixtureFile("text.fm"));
  F_ObjHandleT doc = openFile("C:\\text.fm");
  F_ObjHandleT chapter = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  F_ObjHandleT title = F_ApiGetId(doc, chapter, FP_FirstChildElement);
  ASSERT_NE(title, 0u);
  // The paragraphs are made when text is first read: without handles there are none.
  fdk::host::limitHandles(0);
  FA_errno = 0;
  F_TextRangeT none = F_ApiGetTextRange(doc, title, FP_TextRange);
  EXPECT_EQ(none.beg.objId, 0u);
  EXPECT_EQ(FA_errno, FE_NoMemory);
  fdk::host::limitHandles(-1);
  F_TextRangeT range = F_ApiGetTextRange(doc, title, FP_TextRange);
  EXPECT_EQ(FO_KindOf(range.beg.objId), FO_Pgf);
  EXPECT_EQ(range.end.offset, 15);  // "Getting started"
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

}  // namespace
