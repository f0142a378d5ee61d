// The small document and book utilities: flows, object kinds, the per-user
// folder, book updates and counts, conditions, test client calls, choosing and
// locating files, windows, and the settings merge.
#include <cerrno>
#include <string>

#include "alias_helpers.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "library_fixture.h"

namespace {

class DocUtils : public LibraryTest {};

TEST_F(DocUtils, FlowsByName) {
  writeFile("C:\\a.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"/><flow name=\"\"/>"
            "<flow name=\"Notes\"/></fm-document>");
  F_ObjHandleT doc = openFile("C:\\a.fm");
  F_ObjHandleT main = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  EXPECT_EQ(hb_FindFlow(doc, "main", 1), main);
  EXPECT_EQ(hb_FindFlow(doc, "", 1), main);
  EXPECT_EQ(pathOf(hb_FindFlow(doc, "notes", 0)), "Notes");
  EXPECT_EQ(hb_FindFlow(doc, "notes", 1), 0u);
  EXPECT_EQ(hb_FindFlow(0, "A", 1), 0u);
  F_ApiClose(doc, 0);
}

TEST_F(DocUtils, OpenFileKinds) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT doc = openFile("C:\\a.fm");
  F_ObjHandleT element = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  EXPECT_EQ(hb_OpenFileKind(0, doc), 4);
  EXPECT_EQ(hb_OpenFileKind(0, element), FO_Element);
  EXPECT_EQ(hb_OpenFileKind(0, 0), 0);
  F_ApiClose(doc, 0);
  EXPECT_EQ(hb_OpenFileKind(0, doc), 0);
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  EXPECT_EQ(hb_OpenFileKind(0, book), FO_Book);
  F_ApiClose(book, 0);
  EXPECT_EQ(hb_OpenFileKind(0, book), 0);
}

TEST_F(DocUtils, UserDataFolderAndVersion) {
  fdk::host::setEnv("APPDATA", "C:\\Users\\ann\\AppData\\Roaming");
  fdk::host::setHostVersion(17, 0);
  EXPECT_EQ(takeString(hb_UserDataFolder("", "HB_BrambleKit", 0)),
            "C:\\Users\\ann\\AppData\\Roaming\\Adobe\\FrameMaker\\17\\Harbrook\\HB_BrambleKit");
  EXPECT_EQ(takeString(hb_UserDataFolder(nullptr, "", 1)),
            "C:\\Users\\ann\\AppData\\Roaming\\Adobe\\FrameMaker\\17\\Harbrook\\");
  fdk::host::setHostVersion(17, 1);
  EXPECT_EQ(takeString(hb_UserDataFolder("APPDATA", "X", 1)),
            "C:\\Users\\ann\\AppData\\Roaming\\Adobe\\FrameMaker\\17.1\\Harbrook\\X\\");
  EXPECT_EQ(takeString(hb_HostVersionString(0)), "17");
  // Without the variable there is no folder, rather than a word used as one.
  fdk::host::unsetEnv("APPDATA");
  EXPECT_EQ(hb_UserDataFolder("", "HB_BrambleKit", 1), nullptr);
  EXPECT_EQ(takeString(hb_HostLanguageName()), "English");
  F_ApiSetInt(0, 0, FP_Language, 3);
  EXPECT_EQ(takeString(hb_HostLanguageName()), "German");
  F_ApiSetInt(0, 0, FP_Language, 99);
  EXPECT_EQ(takeString(hb_HostLanguageName()), "English");
}

TEST_F(DocUtils, BookUpdatesCountsAndConditions) {
  writeBook();
  EXPECT_EQ(hb_CountBookComponents(0), -1);
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  EXPECT_EQ(hb_CountBookComponents(0), 3);
  EXPECT_EQ(hb_UpdateBook(book, 1, 0, 1, 0, 0, 1, 1), 1);
  const std::string components = ": a.fm type 16 flag 1, b.fm type 16 flag 1, c.fm type 16 flag 1";
  EXPECT_EQ(transcript("update-book").back(), "C:\\Books\\manual.book [4 7 8 11]" + components);
  hb_UpdateBookPreset(book);
  EXPECT_EQ(transcript("update-book").back(), "C:\\Books\\manual.book [1 3 6]" + components);
  EXPECT_EQ(hb_UpdateBook(0, 1, 1, 1, 1, 1, 1, 1), 0);

  F_ObjHandleT doc = openFile("C:\\Books\\a.fm");
  F_ObjHandleT internal = F_ApiGetNamedObject(doc, FO_CondFmt, "Internal");
  F_StringsT names = makeStrings({"Internal", "NoSuchCondition"});
  F_ApiSetInt(0, doc, FP_ShowAllConditions, 1);
  EXPECT_EQ(hb_SetConditionsShown(doc, &names, 1), 1);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ShowAllConditions), 0);
  EXPECT_EQ(F_ApiGetInt(doc, internal, FP_CondFmtIsShown), 1);
  EXPECT_EQ(hb_SetConditionsShown(doc, &names, 2), 1);
  EXPECT_EQ(F_ApiGetInt(doc, internal, FP_CondFmtIsShown), 0);
  hb_gError = 0;
  EXPECT_EQ(hb_SetConditionsShown(0, &names, 1), 0);
  EXPECT_EQ(hb_gError, 200);
  hb_StringsFree(&names);
  F_ApiClose(doc, 0);
  F_ApiClose(book, 0);
}

TEST_F(DocUtils, TestCallsToOtherClients) {
  skipLeakCheck();  // the remembered answers live for the session
  fdk::host::addStandInClient("HB_Utils", 1);
  fdk::host::answerPrompt("HB_Utils");
  fdk::host::answerPrompt("UpdateInsets");
  EXPECT_EQ(hb_TestCallClient("x", "y", 1, 1), 1);
  EXPECT_EQ(transcript("alert").back(), "type 3 \"Return value:\\n\\n1\" -> OK (default)");
  EXPECT_STREQ(hb_gCallClientName, "HB_Utils");
  EXPECT_STREQ(hb_gCallClientMessage, "UpdateInsets");
  // Without the remember flag the defaults stay; without the show flag no alert.
  fdk::host::answerPrompt("Other");
  fdk::host::answerPrompt("Ping");
  fdk::host::transcript().clear();
  EXPECT_EQ(hb_TestCallClient("x", "y", 0, 0), 1);
  EXPECT_STREQ(hb_gCallClientName, "HB_Utils");
  EXPECT_STREQ(hb_gCallClientMessage, "UpdateInsets");
  EXPECT_TRUE(transcript("alert").empty());
  fdk::host::answerPrompt(std::nullopt);
  EXPECT_EQ(hb_TestCallClient("x", "y", 1, 1), 0);
  EXPECT_EQ(hb_CallClientChecked("HB_Utils", "m", 1), 1);  // answered 1: sent again
  fdk::host::queueClientAnswer("HB_Utils", 5);
  EXPECT_EQ(hb_CallClientChecked("HB_Utils", "m", 1), 0);
  EXPECT_EQ(hb_CallClientChecked("Nobody", "m", 0), FDK_CLIENT_CALL_FAILED);
}

TEST_F(DocUtils, ChoosingAndLocatingFiles) {
  writeFile("C:\\Docs\\a.fm", "x");
  StringT out = hb_StrNew("old");
  // A backslash is added to the choice only when asked for.
  struct Choice {
    IntT mode;
    const char *chosen;
    IntT separator;
    const char *given;
  } choices[] = {{4, "C:\\Docs", 1, "C:\\Docs\\"}, {0, "C:\\Docs\\a.fm", 0, "C:\\Docs\\a.fm"}};
  for (const Choice &c : choices) {
    SCOPED_TRACE(c.chosen);
    fdk::host::answerChooser(c.chosen);
    EXPECT_EQ(hb_ChooseFile(c.mode, "Which?", "C:\\Docs\\a.fm", "", &out, c.separator, ""), 1);
    EXPECT_STREQ(out, c.given);
    EXPECT_NE(transcript("choose").back().find("in [C:\\\\Docs]"), std::string::npos);
  }
  fdk::host::answerChooser(std::nullopt);
  EXPECT_EQ(hb_ChooseFile(0, "File?", "C:\\Gone", "x.fm", &out, 0, ""), 0);
  EXPECT_STREQ(out, "");
  EXPECT_NE(transcript("choose").back().find("in []"), std::string::npos);  // the host's default folder
  hb_StrFree(&out);

  EXPECT_EQ(takeString(hb_LocateFile("C:/Docs//a.fm", 0, "", "")), "C:\\Docs\\a.fm");
  EXPECT_EQ(takeString(hb_LocateFile("a.fm", 0, "", "C:\\Docs")), "C:\\Docs\\a.fm");
  writeFile("C:\\Other\\Docs\\b.fm", "x");
  EXPECT_EQ(takeString(hb_LocateFile("..\\Docs\\b.fm", 0, "C:\\Other\\sub\\x.fm", "")),
            "C:\\Other\\Docs\\b.fm");
  EXPECT_EQ(takeString(hb_LocateFile("none.fm", 0, "C:\\Docs\\x.fm", "C:\\Docs")), "");
}

TEST_F(DocUtils, WindowsAndSessionValues) {
  writeFile("C:\\a.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT doc = openFile("C:\\a.fm", false);
  hb_ShowAndActivate(doc, 1);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);  // off screen: it cannot become active
  F_ApiSetInt(0, doc, FP_IsOnScreen, 1);
  hb_ShowAndActivate(doc, 1);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), doc);
  IntT x = F_ApiGetInt(0, doc, FP_WindowX), h = F_ApiGetInt(0, doc, FP_WindowHeight);
  hb_OffsetWindow(doc, 10, 1);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_WindowX), x + 10);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_WindowHeight), h - 10);
  hb_RedrawDocWindow(doc);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_WindowX), x + 10);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_IsOnScreen), 1);
  hb_SetSessionValues(5, -1, 7);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_SessionValue1), 5);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_SessionValue2), 0);
  EXPECT_EQ(F_ApiGetInt(0, 0, FP_SessionValue3), 7);
  EXPECT_EQ(hb_CloseAndDeleteFile(doc, ""), 0);
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\a.fm")));
  EXPECT_FALSE(F_ApiObjectValid(0, doc));
}

TEST_F(DocUtils, SettingsMergeNeverLosesTheOldSettings) {
  const char *oldPath = "C:\\Old\\settings.fm", *newPath = "C:\\New\\settings.fm";
  // Only the old one: it moves to the new place.
  writeFile(oldPath, fixtureFile("chapter.fm"));
  std::filesystem::create_directories(onDisk("C:\\New"));
  F_ObjHandleT merged = hb_MergeSettingsDocuments(newPath, oldPath, "HB Bramble Kit", "2.44");
  EXPECT_EQ(pathOf(merged), newPath);
  EXPECT_FALSE(std::filesystem::exists(onDisk(oldPath)));
  F_ApiClose(merged, 0);

  // Both: the old one's definitions and formats join the new one, which is saved.
  writeFile(oldPath, fixtureFile("chapter.fm"));
  writeFile(newPath,
            "<fm-document version=\"1\"><formats><format kind=\"paragraph\" "
            "name=\"New\"/></formats></fm-document>");
  merged = hb_MergeSettingsDocuments(newPath, oldPath, "HB Bramble Kit", "2.44");
  ASSERT_NE(merged, 0u);
  EXPECT_NE(F_ApiGetNamedObject(merged, FO_CondFmt, "Internal"), 0u);
  EXPECT_NE(readFile(newPath).find("Internal"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(onDisk(oldPath)));
  EXPECT_EQ(transcript("alert").size(), 4u);  // two welcomes, the merge notice, the result
  F_ApiClose(merged, 0);

  EXPECT_EQ(hb_MergeSettingsDocuments("C:\\x.fm", "C:\\y.fm", "", ""), 0u);
}

// A merge whose result cannot be saved reports the failure (0, with the host's
// reason in FA_errno), keeps the old file, tells of no success, and closes the
// documents it opened; one the caller had open stays open.
TEST_F(DocUtils, SettingsMergeThatCannotSaveFailsAndClosesWhatItOpened) {
  const char *oldPath = "C:\\Old\\settings.fm", *newPath = "C:\\New\\settings.fm";
  auto openDocs = [] {
    std::vector<F_ObjHandleT> docs;
    for (F_ObjHandleT h = F_ApiGetId(0, 0, FP_FirstOpenDoc); h; h = F_ApiGetId(0, h, FP_NextOpenDoc))
      docs.push_back(h);
    return docs;
  };
  auto succeeded = [&] {
    for (const std::string &alert : transcript("alert"))
      if (alert.find("completed successfully") != std::string::npos) return true;
    return false;
  };
  // Only the old one, and no folder to move it to.
  writeFile(oldPath, fixtureFile("chapter.fm"));
  FA_errno = 0;
  EXPECT_EQ(hb_MergeSettingsDocuments(newPath, oldPath, "HB Bramble Kit", "2.44"), 0u);
  EXPECT_NE(FA_errno, 0);
  EXPECT_EQ(openDocs(), std::vector<F_ObjHandleT>{});
  EXPECT_TRUE(std::filesystem::exists(onDisk(oldPath)));
  EXPECT_EQ(transcript("alert").size(), 0u);  // no welcome to settings that did not move

  // Both, and the merged one cannot be written: the disk is full.
  const std::string newDocument =
      "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"New\"/></formats></fm-document>";
  writeFile(newPath, newDocument);
  fdk::host::failSaves(ENOSPC);
  FA_errno = 0;
  EXPECT_EQ(hb_MergeSettingsDocuments(newPath, oldPath, "HB Bramble Kit", "2.44"), 0u);
  EXPECT_NE(FA_errno, 0);
  EXPECT_EQ(openDocs(), std::vector<F_ObjHandleT>{});
  EXPECT_TRUE(std::filesystem::exists(onDisk(oldPath)));
  EXPECT_EQ(readFile(newPath), newDocument);
  EXPECT_FALSE(succeeded());

  // The new one was open already (and the disk is still full): it stays open,
  // the old one is closed.
  F_ObjHandleT open = hb_OpenDocument(newPath, 0, 0, 1, 0, 1, 1);
  EXPECT_EQ(hb_MergeSettingsDocuments(newPath, oldPath, "HB Bramble Kit", "2.44"), 0u);
  EXPECT_EQ(openDocs(), std::vector<F_ObjHandleT>{open});
  EXPECT_TRUE(std::filesystem::exists(onDisk(oldPath)));
  EXPECT_FALSE(succeeded());
  F_ApiClose(open, FF_CLOSE_MODIFIED);
}

// One settings file under two names. The old and new paths leading to it name
// one document, which is the result as it is: nothing is imported into
// itself, closed or deleted. The user's old settings open under another name,
// with a change: the merge works, and their document stays open, on screen,
// with the change.
TEST_F(DocUtils, SettingsMergeKnowsAFileUnderAnyOfItsNames) {
  const char *oldPath = "C:\\Old\\settings.fm", *newPath = "C:\\New\\settings.fm";
  const std::string newDocument =
      "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"New\"/></formats></fm-document>";
  for (Alias kind : kAliases) {
    SCOPED_TRACE(describeAlias(kind));
    writeFile(newPath, newDocument);
    F_ObjHandleT merged = hb_MergeSettingsDocuments(newPath, makeAlias(newPath, kind).c_str(), "HB", "2.44");
    ASSERT_TRUE(F_ApiObjectValid(0, merged));
    EXPECT_EQ(pathOf(merged), newPath);
    EXPECT_EQ(readFile(newPath), newDocument);
    EXPECT_TRUE(transcript("alert").empty());
    closeEverything();

    writeFile(oldPath, fixtureFile("chapter.fm"));
    F_ObjHandleT users = openFile(makeAlias(oldPath, kind).c_str());
    F_TextLocT start{F_ApiGetId(0, users, FP_FirstPgfInDoc), 0};
    F_ApiAddText(users, &start, "USERUNSAVED");
    merged = hb_MergeSettingsDocuments(newPath, oldPath, "HB", "2.44");
    EXPECT_NE(F_ApiGetNamedObject(merged, FO_CondFmt, "Internal"), 0u);
    EXPECT_TRUE(F_ApiObjectValid(0, users));
    EXPECT_EQ(F_ApiGetInt(0, users, FP_IsOnScreen), 1);
    EXPECT_EQ(F_ApiClose(users, 0), FE_DocModified);
    closeEverything();
    fdk::host::transcript().clear();
  }
}

}  // namespace
