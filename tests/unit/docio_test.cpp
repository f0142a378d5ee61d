// Opening, saving and closing through the library's wrappers: the settings
// they pass, file types from file names, structure applications, the presets
// and save-and-close.
#include <string>

#include "hb_strings.h"
#include "library_fixture.h"

namespace {

class DocIo : public LibraryTest {
 protected:
  F_ObjHandleT openChapter(const char *path = "C:\\Books\\chapter.fm", IntT invisible = 0) {
    writeFile(path, fixtureFile("chapter.fm"));
    return hb_OpenDocument(path, 0, 0, 1, 0, invisible, 1);
  }
};

TEST_F(DocIo, OpenOnAndOffScreen) {
  F_ObjHandleT hidden = openChapter("C:\\Books\\hidden.fm", 1);
  ASSERT_NE(hidden, 0u);
  EXPECT_EQ(F_ApiGetInt(0, hidden, FP_IsOnScreen), 0);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
  F_ObjHandleT shown = openChapter();
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), shown);
  // useDocument opens the document's own path: the one already open.
  EXPECT_EQ(hb_OpenDocument("C:\\elsewhere.fm", shown, 1, 1, 0, 0, 1), shown);
  EXPECT_EQ(hb_OpenDocument("C:\\missing.fm", 0, 0, 1, 0, 0, 1), 0u);
  EXPECT_EQ(FA_errno, FE_NotFound);
  EXPECT_EQ(hb_CanOpenInCurrentView("C:\\x.fm"), 1);
  F_ApiClose(hidden, 0);
  F_ApiClose(shown, 0);
}

// The open settings that follow the options (the value of 24 among them).
TEST_F(DocIo, OpenSettingsFollowTheOptions) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));
  auto valueOf = [](int num) {
    int value = -1;
    for (const auto &[n, v] : fdk::host::lastOpenParams())
      if (n == num) value = v;  // the last one written counts
    return value;
  };
  for (IntT optionA : {1, 0}) {
    SCOPED_TRACE(optionA);
    F_ObjHandleT doc = hb_OpenDocument("C:\\a.fm", 0, 0, optionA, 0, 0, 0);
    ASSERT_NE(doc, 0u);
    EXPECT_EQ(valueOf(FS_OpenParam24), optionA ? 1 : 11);
    EXPECT_EQ(valueOf(FS_OpenParam2), optionA ? 0 : 1);
    EXPECT_EQ(valueOf(FS_OpenParam23), optionA ? 1 : 0);
    F_ApiClose(doc, 0);
  }
}

TEST_F(DocIo, SaveTakesTypeAndApplicationFromTheTarget) {
  F_ObjHandleT doc = openChapter();
  struct {
    const char *target;
    IntT type;
    std::string transcript;
  } cases[] = {
      {"C:\\Books\\out.XML", -1, "C:\\Books\\chapter.fm -> C:\\Books\\out.XML type 10"},
      {"C:\\Books\\out.xml::DITA", -1,
       "C:\\Books\\chapter.fm -> C:\\Books\\out.xml type 10 application DITA"},
      {"C:\\Books\\out.txt", -1, "C:\\Books\\chapter.fm -> C:\\Books\\out.txt type 6"},
      {"C:\\Books\\out.rtf", 100,
       "C:\\Books\\chapter.fm -> C:\\Books\\out.rtf type 8 filter \"0001ADBIRTF         Microsoft RTF1.6\""},
      // The host's own formats save under the new name and rename the document.
      {"C:\\Books\\out.mif::DITA", -1, "C:\\Books\\chapter.fm -> C:\\Books\\out.mif type 1"},
      {"C:\\Books\\copy.fm", -1, "C:\\Books\\out.mif -> C:\\Books\\copy.fm type 0"},
      {"::DITA", 10, "C:\\Books\\copy.fm -> C:\\Books\\copy.fm type 10 application DITA"},
  };
  auto savedTo = [](const std::string &line) {  // the file of a save line: "FROM -> FILE type N ..."
    size_t from = line.find(" -> ") + 4;
    return line.substr(from, line.find(" type ") - from);
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(hb_SaveDocument(doc, c.target, c.type, 1, 0, 0), doc);
    EXPECT_EQ(transcript("save").back(), c.transcript);
    // The host is given the file by name, the document's own when the target names none.
    EXPECT_EQ(fdk::host::lastSaveName(), savedTo(c.transcript));
    // Only XML and SGML are given the application; a named target saves as.
    std::string application, mode;
    for (const auto &[num, value] : fdk::host::lastSaveParams()) {
      if (num == FS_StructuredSaveApplication) application = value;
      if (num == FS_SaveParam4 || num == FS_SaveMode) mode += value;
    }
    EXPECT_EQ(application, c.transcript.find("application DITA") != std::string::npos ? "DITA" : "");
    EXPECT_EQ(mode, "1" + std::to_string(FV_ModeSaveAs));
  }
  EXPECT_EQ(hb_SaveDocumentAs(doc, ""), doc);  // its own path: C:\Books\copy.fm after the rename
  EXPECT_EQ(transcript("save").back(), "C:\\Books\\copy.fm -> C:\\Books\\copy.fm type 0");
  std::string mode;  // no target, the host's own format: a plain save
  for (const auto &[num, value] : fdk::host::lastSaveParams())
    if (num == FS_SaveParam4 || num == FS_SaveMode) mode += value;
  EXPECT_EQ(mode, "0" + std::to_string(FV_ModeSave));
  F_ApiClose(doc, 0);
}

TEST_F(DocIo, SaveAndCloseClosesOnlyWhatItSaved) {
  F_ObjHandleT doc = openChapter();
  EXPECT_EQ(hb_SaveAndClose(0x04FFFFF0, 1), 0);
  // A failed save closes nothing.
  std::filesystem::remove_all(onDisk("C:\\Books"));
  EXPECT_EQ(hb_SaveAndClose(doc, 1), 0);
  EXPECT_TRUE(F_ApiObjectValid(0, doc));
  EXPECT_EQ(hb_SaveAndClose(doc, 0), 1);
  EXPECT_FALSE(F_ApiObjectValid(0, doc));

  writeFile("C:\\Books\\manual.book", "<fm-book version=\"1\"/>");
  F_ObjHandleT book = hb_OpenDocument("C:\\Books\\manual.book", 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(hb_SaveAndClose(book, 1), 1);
  EXPECT_EQ(transcript("save").back(), "C:\\Books\\manual.book -> C:\\Books\\manual.book type 0");
  // A document without paragraph formats is not one to save and close.
  writeFile("C:\\plain.xml", "<Chapter/>");
  F_ObjHandleT xml = hb_OpenDocument("C:\\plain.xml", 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(hb_SaveAndClose(xml, 0), 0);
  F_ApiClose(xml, 0);
}

TEST_F(DocIo, PresetsOpenAndSaveWithTheirSettings) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT hidden = hb_OpenPreset5("C:\\a.fm");
  EXPECT_EQ(F_ApiGetInt(0, hidden, FP_IsOnScreen), 0);
  EXPECT_EQ(hb_OpenPreset8(hidden, ""), hidden);
  EXPECT_EQ(F_ApiGetInt(0, hidden, FP_IsOnScreen), 1);
  EXPECT_EQ(hb_OpenPreset7(0, "C:\\a.fm"), hidden);
  EXPECT_EQ(F_ApiGetInt(0, hidden, FP_IsOnScreen), 0);
  for (auto *open : {hb_OpenPreset1, hb_OpenPreset2, hb_OpenPreset3, hb_OpenPreset4})
    EXPECT_EQ(open("C:\\a.fm"), hidden);
  EXPECT_EQ(hb_OpenPreset6("C:\\a.fm", 1), hidden);
  EXPECT_EQ(hb_SavePreset4(hidden, "C:\\a.xml"), hidden);
  EXPECT_EQ(transcript("save").back(), "C:\\a.fm -> C:\\a.xml type 10");
  EXPECT_EQ(hb_SavePreset5(hidden, "C:\\b.xml"), hidden);
  EXPECT_EQ(hb_SavePreset1(hidden, ""), hidden);
  EXPECT_EQ(hb_SavePreset3(hidden, "C:\\b.fm"), hidden);
  EXPECT_EQ(hb_SavePreset2(hidden, "C:\\a.mif"), hidden);
  EXPECT_EQ(transcript("save").back(), "C:\\b.fm -> C:\\a.mif type 1");
  EXPECT_NE(fdk::host::console().find("FA_errno"), std::string::npos);
  F_ApiClose(hidden, 0);
}

TEST_F(DocIo, FillingPresetsAddWhatTheListLacks) {
  // An empty list lacks every property: they are added, never written past it.
  F_PropValsT list = F_ApiAllocatePropVals(0);
  hb_SetOpenPreset4(&list);
  EXPECT_EQ(list.val[F_ApiGetPropIndex(&list, FS_OpenParam29)].propVal.u.ival, 1);
  for (IntT left : {FS_OpenParam18, FS_OpenParam17, FS_OpenParam20, FS_OpenParam19})
    EXPECT_EQ(F_ApiGetPropIndex(&list, left), -1) << left;
  F_ApiDeallocatePropVals(&list);

  list = F_ApiGetOpenDefaultParams();
  hb_SetOpenPreset2(&list);
  EXPECT_EQ(list.val[F_ApiGetPropIndex(&list, FS_OpenParam41)].propVal.u.ival, 1);
  EXPECT_EQ(list.val[F_ApiGetPropIndex(&list, FS_MakeVisible)].propVal.u.ival, 0);
  F_ApiDeallocatePropVals(&list);
  list = F_ApiGetOpenDefaultParams();
  hb_SetOpenPreset1(&list);
  hb_SetOpenPreset3(&list);
  EXPECT_EQ(list.val[F_ApiGetPropIndex(&list, FS_OpenParam18)].propVal.u.ival, 0);
  F_ApiDeallocatePropVals(&list);
}

TEST_F(DocIo, ViewSwitchQuestionKeepsTheCallersTextAsText) {
  hb_SetViewSwitchMessage("Switch %s now? 100%n", 2);
  EXPECT_EQ(hb_gViewSwitchMode, 2);
  StringT expected = hb_StrNew("--> HB_BrambleKit message <--\n\nSwitch %s now? 100%n");
  EXPECT_STREQ(hb_gViewSwitchMessage, expected);
  hb_StrFree(&expected);
  hb_SetViewSwitchMessage("", -1);  // nothing changes
  EXPECT_EQ(hb_gViewSwitchMode, 2);
  hb_SetViewSwitchMessage(nullptr, 1);
  hb_StrFree(&hb_gViewSwitchMessage);
}

}  // namespace
