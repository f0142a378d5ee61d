// Operating-system services: copies, folder copies and folders made through file
// calls (paths with quotes, ampersands and pipes are only ever names), program
// starts from argument lists, the editor fallback, file tests, line files, the
// environment, random numbers and the time counters.
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "hb_filetests.h"
#include "hb_numbers.h"
#include "hb_system.h"
#include "hb_textfiles.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

using Starts = std::vector<std::string>;

class System : public HostTest {
 protected:
  // Nothing was started and no shell was asked to do anything.
  void expectNothingRun() {
    EXPECT_TRUE(fdk::host::processStarts().empty());
    EXPECT_TRUE(transcript("shell").empty());
  }
  void makeProgram(const char *path) { writeFile(path, "program"); }
};

TEST_F(System, FileCopiesTakeEveryPathAsANameAndRunNothing) {
  writeFile("C:\\in\\R&D notes.txt", "exactly this");
  std::filesystem::create_directories(onDisk("C:\\out"));
  struct {
    ConStringT source, target, copied;  // copied: where the copy must be (nullptr: the copy fails)
  } cases[] = {
      {"C:\\in\\R&D notes.txt", "C:\\out\\R&D copy & more.txt", "C:\\out\\R&D copy & more.txt"},
      {"c:/IN/r&d NOTES.txt", "C:\\out", "C:\\out\\r&d NOTES.txt"},  // into a folder, under the source's name
      {"C:\\in\\R&D notes.txt\" \"C:\\out\\x", "C:\\out\\y.txt", nullptr},
      {"C:\\in\\R&D notes.txt", "C:\\out\\a|del C:\\in", nullptr},
      {"C:\\in\\R&D notes.txt", "C:\\out\\\"q\".txt", nullptr},
      {"C:\\in\\missing.txt", "C:\\out\\m.txt", nullptr},
      {"C:\\in\\R&D notes.txt", "C:\\nofolder\\n.txt", nullptr},
      {"", "C:\\out\\e.txt", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
    EXPECT_EQ(hb_ShellCopyFile(c.source, c.target), c.copied ? 0 : 1);
    if (c.copied) {
      EXPECT_EQ(readFile(c.copied), "exactly this");
    }
  }
  EXPECT_EQ(readFile("C:\\in\\R&D notes.txt"), "exactly this");
  std::vector<std::string> outFiles;
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\out")))
    outFiles.push_back(entry.path().filename().string());
  std::sort(outFiles.begin(), outFiles.end());
  EXPECT_EQ(outFiles, (std::vector<std::string>{"R&D copy & more.txt", "r&d NOTES.txt"}));
  expectNothingRun();
}

TEST_F(System, CopyFileReplacesAndReportsOneOrZero) {
  writeFile("C:\\a.txt", "new");
  writeFile("C:\\b.txt", "old");
  EXPECT_EQ(hb_CopyFile("C:\\a.txt", "C:\\b.txt"), 1);
  EXPECT_EQ(readFile("C:\\b.txt"), "new");
  EXPECT_EQ(hb_CopyFile("C:\\none.txt", "C:\\c.txt"), 0);
  EXPECT_EQ(hb_CopyFile("C:\\a.txt", "C:\\x|y.txt"), 0);
}

TEST_F(System, ACopyThatFailsLeavesTheTargetAsItWas) {
  writeFile("C:\\a.txt", std::string(4096, 'a'));
  writeFile("C:\\b.txt", "old");
  fdk::host::failCopiesAfter(100);
  EXPECT_EQ(hb_ShellCopyFile("C:\\a.txt", "C:\\b.txt"), 1);
  EXPECT_EQ(hb_CopyFile("C:\\a.txt", "C:\\b.txt"), 0);
  EXPECT_EQ(hb_ShellCopyFile("C:\\a.txt", "C:\\c.txt"), 1);
  EXPECT_EQ(readFile("C:\\b.txt"), "old");
  std::set<std::string> names;  // no cut copy, and nothing half-written beside them
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\")))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(System, FolderCopiesWalkTheTreeFileByFile) {
  writeFile("C:\\src\\top & co.txt", "top");
  writeFile("C:\\src\\sub dir\\deep\\d.txt", "deep");
  writeFile("C:\\dst\\top & co.txt", "stale");  // replaced without asking
  std::filesystem::create_directories(onDisk("C:\\src\\empty"));

  EXPECT_EQ(hb_ShellXCopy("C:\\src", "C:\\dst\\"), 0);
  EXPECT_EQ(readFile("C:\\dst\\top & co.txt"), "top");
  EXPECT_EQ(readFile("C:\\dst\\sub dir\\deep\\d.txt"), "deep");
  EXPECT_TRUE(std::filesystem::is_directory(onDisk("C:\\dst\\empty")));

  // A target that does not exist yet is made, level by level.
  EXPECT_EQ(hb_ShellXCopy("C:\\src\\sub dir", "C:\\new\\one\\two"), 0);
  EXPECT_EQ(readFile("C:\\new\\one\\two\\deep\\d.txt"), "deep");

  EXPECT_EQ(hb_ShellXCopy("C:\\src", "C:\\src\\inside"), 1);  // would copy itself for ever
  EXPECT_EQ(hb_ShellXCopy("C:\\src", "c:\\SRC\\"), 1);
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\src\\inside")));
  EXPECT_EQ(hb_ShellXCopy("C:\\nothing", "C:\\dst2"), 1);
  EXPECT_EQ(hb_ShellXCopy("C:\\src\" & rd /s /q \"C:\\", "C:\\dst3"), 1);
  fdk::host::denyListing("C:\\src\\sub dir\\deep");
  EXPECT_NE(hb_ShellXCopy("C:\\src", "C:\\dst4"), 0);  // what could not be read is a failure
  EXPECT_EQ(readFile("C:\\dst4\\top & co.txt"), "top");
  expectNothingRun();
}

TEST_F(System, MakeDirMakesEveryMissingLevel) {
  EXPECT_EQ(hb_ShellMakeDir("C:\\Users\\me & you\\AppData\\HB"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(onDisk("C:\\Users\\me & you\\AppData\\HB")));
  EXPECT_EQ(hb_ShellMakeDir("c:/users/ME & YOU/appdata/hb/"), 1);  // it exists already
  EXPECT_EQ(hb_ShellMakeDir("C:\\Users\\a|b"), 1);
  EXPECT_EQ(hb_ShellMakeDir("C:\\Users\\x\" & del \"y"), 1);
  EXPECT_EQ(hb_ShellMakeDir(""), 1);
  writeFile("C:\\file.txt", "");
  EXPECT_EQ(hb_ShellMakeDir("C:\\file.txt\\sub"), 1);
  EXPECT_EQ(transcript("folder-made"),
            (std::vector<std::string>{"C:\\Users", "C:\\Users\\me & you", "C:\\Users\\me & you\\AppData",
                                      "C:\\Users\\me & you\\AppData\\HB"}));
  expectNothingRun();
}

TEST_F(System, CommandLinesStartTheirProgramWithAnArgumentList) {
  makeProgram("C:\\Program Files\\Tools\\publish.bat");
  makeProgram("C:\\tools\\copy.bat");
  struct {
    ConStringT line;
    std::string start;  // as processStarts records it (quotes inside arguments escaped)
  } cases[] = {
      {"\"C:\\Program Files\\Tools\\publish.bat\"", "\"C:\\\\Program Files\\\\Tools\\\\publish.bat\""},
      {"  C:\\tools\\copy.bat a \"two words\" x\"y z\"",
       "\"C:\\\\tools\\\\copy.bat\" \"a\" \"two words\" \"xy z\""},
      {"C:\\tools\\copy.bat & del C:\\*.* | more",
       "\"C:\\\\tools\\\\copy.bat\" \"&\" \"del\" \"C:\\\\*.*\" \"|\" \"more\""},
      {"C:\\tools\\copy.bat \"a\\\"b\" c\\\\\"d e\" f\\g \"\"",
       "\"C:\\\\tools\\\\copy.bat\" \"a\\\"b\" \"c\\\\d e\" \"f\\\\g\" \"\""},
      {"\"C:\\tools\\copy.bat\"\t\"say \"\"hi\"\"\"", "\"C:\\\\tools\\\\copy.bat\" \"say \\\"hi\\\"\""},
      {"C:\\tools\\copy.bat %windir% %1", "\"C:\\\\tools\\\\copy.bat\" \"%windir%\" \"%1\""},  // no variables
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    size_t before = fdk::host::processStarts().size();
    EXPECT_EQ(hb_System(c.line), 0);
    ASSERT_EQ(fdk::host::processStarts().size(), before + 1);
    EXPECT_EQ(fdk::host::processStarts().back(), c.start);
  }
  size_t started = fdk::host::processStarts().size();
  for (ConStringT refused :
       {static_cast<ConStringT>(nullptr), "", "   ", "\"\"", "\"\" C:\\tools\\copy.bat"}) {
    EXPECT_EQ(hb_System(refused), FE_BadParameter) << (refused ? refused : "(null)");
  }
  EXPECT_EQ(hb_System("\"C:\\Program Files\\missing.bat\" x"), FE_NotFound);
  EXPECT_EQ(hb_System("copy C:\\tools\\copy.bat C:\\x.bat"), FE_NotFound);  // a built-in is no program
  EXPECT_EQ(fdk::host::processStarts().size(), started);
  EXPECT_TRUE(transcript("shell").empty());
}

TEST_F(System, CommandLinesAnswerTheProgramsExitStatus) {
  // A program the run only records answers the run's exit status, 0 unless set.
  makeProgram("C:\\tools\\check.bat");
  EXPECT_EQ(hb_System("C:\\tools\\check.bat one"), 0);
  fdk::host::setProgramExitStatus(3);
  EXPECT_EQ(hb_System("C:\\tools\\check.bat two"), 3);
  EXPECT_EQ(transcript("process").back(), "\"C:\\\\tools\\\\check.bat\" \"two\" (not run) -> exit 3");
#ifndef _WIN32  // the programs are shell scripts
  // A program the run starts answers its own, a signal's end included.
  writeFile("C:\\tools\\ends.sh", "#!/bin/sh\n[ \"$1\" = killed ] && kill -9 $$\nexit \"$1\"\n");
  std::filesystem::permissions(onDisk("C:\\tools\\ends.sh"), std::filesystem::perms::owner_all);
  fdk::host::setRunProcesses(true);
  const std::pair<ConStringT, IntT> cases[] = {
      {"C:\\tools\\ends.sh 0", 0}, {"C:\\tools\\ends.sh 5", 5}, {"C:\\tools\\ends.sh killed", 128 + 9}};
  for (const auto &[line, status] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(hb_System(line), status);
  }
  // What does not run is no exit status.
  EXPECT_EQ(hb_System("C:\\tools\\missing.sh"), FE_NotFound);
#ifndef HB_TESTS_EMULATED  // qemu-user runs a spawn's vfork as a fork: a failed exec shows as exit 127
  EXPECT_EQ(hb_System("C:\\tools\\check.bat"), FE_SystemError);  // not a program the host can start
#endif
#endif
}

// The editor falls back on Notepad in the Windows folder. When nothing exists, a
// message is shown and nothing starts; without a message the last candidate is
// started all the same (the host then says it was not found), never through a
// command interpreter.
TEST_F(System, TheEditorFallsBackToNotepadAndStartsTheLastCandidateWithoutAMessage) {
  const std::string settings = "C:\\Users\\me\\HB Settings & more.txt";
  const std::string argument = " \"C:\\\\Users\\\\me\\\\HB Settings & more.txt\" (not run)";
  struct {
    const char *windir;   // nullptr: not set
    const char *program;  // a file that exists in this case (nullptr: none)
    ConStringT editor, message;
    std::string process;  // the start made or tried, as the host records it ("" none)
    bool alerted;
  } cases[] = {
      {"C:\\Windows", "C:\\Editors\\ed.exe", "C:\\Editors\\ed.exe", "msg",
       "\"C:\\\\Editors\\\\ed.exe\"" + argument, false},
      {"C:\\Windows", "C:\\Windows\\NOTEPAD.EXE", "", "", "\"C:\\\\Windows\\\\NOTEPAD.EXE\"" + argument,
       false},
      {"C:\\Windows", "C:\\Windows\\system32\\notepad.exe", "C:\\Editors\\gone.exe", "msg",
       "\"C:\\\\Windows\\\\system32\\\\notepad.exe\"" + argument, false},
      {"C:\\Windows", "C:\\Windows\\system64\\notepad.exe", nullptr, "msg",
       "\"C:\\\\Windows\\\\system64\\\\notepad.exe\"" + argument, false},
      {"C:\\Windows", nullptr, "C:\\Editors\\gone.exe", "No editor found.", "", true},
      {"C:\\Windows", nullptr, "", "", "\"C:\\\\Windows\\\\system64\\\\notepad.exe\" failed: not found",
       false},
      // Without a Windows folder the editor path is the only candidate.
      {nullptr, "C:\\Windows\\NOTEPAD.EXE", "", "No editor found.", "", true},
      {nullptr, nullptr, "C:\\Editors\\gone.exe", "", "\"C:\\\\Editors\\\\gone.exe\" failed: not found",
       false},
      {nullptr, "C:\\Windows\\NOTEPAD.EXE", "", "", "", false},  // no candidate: nothing is tried
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.windir ? c.windir : "(no windir)") + " " + (c.program ? c.program : "(none)"));
    if (c.windir) {
      fdk::host::setEnv("windir", c.windir);
    } else {
      fdk::host::unsetEnv("windir");
    }
    std::filesystem::remove_all(root() / "C");
    std::filesystem::create_directories(root() / "C");
    if (c.program) makeProgram(c.program);
    size_t processes = transcript("process").size(), alerts = transcript("alert").size();
    hb_OpenWithEditor(c.editor, settings.c_str(), c.message);
    Starts made = transcript("process");
    made.erase(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(processes));
    EXPECT_EQ(made, c.process.empty() ? Starts{} : Starts{c.process});
    EXPECT_EQ(transcript("alert").size(), alerts + (c.alerted ? 1 : 0));
  }
  EXPECT_EQ(transcript("alert").back(), "type 3 \"No editor found.\" -> OK (default)");
}

TEST_F(System, GraphicsProgramsAndTheShell) {
  makeProgram("C:\\WINDOWS\\system32\\mspaint.exe");
  makeProgram("C:\\Program Files\\Microsoft Office\\Visio11\\VISIO.EXE");
  hb_OpenInPaint("C:\\pics\\a b.png");
  hb_OpenInVisio("C:\\pics\\c.vsd");
  hb_OpenInPhotoshop("C:\\pics\\d.psd");  // not installed: nothing starts
  EXPECT_EQ(
      fdk::host::processStarts(),
      (Starts{
          "\"C:\\\\WINDOWS\\\\system32\\\\mspaint.exe\" \"C:\\\\pics\\\\a b.png\"",
          "\"C:\\\\Program Files\\\\Microsoft Office\\\\Visio11\\\\VISIO.EXE\" \"C:\\\\pics\\\\c.vsd\""}));

  hb_ShowInExplorer("C:\\Docs\\a & b.fm");
  hb_OpenTestImage();
  EXPECT_EQ(transcript("shell"),
            (std::vector<std::string>{"open \"explorer\" \"/select,C:\\\\Docs\\\\a & b.fm\"",
                                      "open \"C:\\\\temp\\\\delete\\\\bike.jpg\" failed: not found"}));
}

#ifndef _WIN32  // the programs are shell scripts
TEST_F(System, OpeningADocumentRunsOnlyItsAssociatedProgram) {
  // A picture that happens to be executable, and a viewer that notes what it opened.
  writeFile("C:\\Art\\fig.png", "#!/bin/sh\ntouch \"$(dirname \"$0\")/picture-ran\"\n");
  writeFile("C:\\Tools\\view.exe", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$(dirname \"$0\")/viewed.txt\"\n");
  for (const char *file : {"C:\\Art\\fig.png", "C:\\Tools\\view.exe"})
    std::filesystem::permissions(onDisk(file), std::filesystem::perms::owner_all);
  fdk::host::setRunProcesses(true);

  // No program is associated with .png: nothing starts.
  EXPECT_LE(win_ShellExecuteA(nullptr, "open", "C:\\Art\\fig.png", "", nullptr, SW_SHOWNORMAL), 32);
  hb_ShellOpen("c:/art/FIG.PNG", "");
  EXPECT_TRUE(fdk::host::processStarts().empty());
  EXPECT_EQ(
      transcript("shell"),
      (std::vector<std::string>{"open \"C:\\\\Art\\\\fig.png\" failed: no program is associated with .png",
                                "open \"C:\\\\art\\\\FIG.PNG\" failed: no program is associated with .png"}));

  // With one (any case), the program starts with the document; the document never runs.
  fdk::host::associate(".PNG", "C:\\Tools\\view.exe");
  EXPECT_GT(win_ShellExecuteA(nullptr, "open", "C:\\Art\\fig.png", "", nullptr, SW_SHOWNORMAL), 32);
  EXPECT_EQ(transcript("shell").back(), "open \"C:\\\\Art\\\\fig.png\" with \"C:\\\\Tools\\\\view.exe\"");
  EXPECT_EQ(readFile("C:\\Tools\\viewed.txt"), "C:\\Art\\fig.png\n");
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Art\\picture-ran")));

  // Without --run-programs the start is only recorded; a program that is gone starts nothing.
  fdk::host::setRunProcesses(false);
  hb_ShellOpen("C:\\Art\\fig.png", "");
  EXPECT_EQ(fdk::host::processStarts().back(), "\"C:\\\\Tools\\\\view.exe\" \"C:\\\\Art\\\\fig.png\"");
  fdk::host::associate(".png", "C:\\Tools\\gone.exe");
  size_t starts = fdk::host::processStarts().size();
  EXPECT_LE(win_ShellExecuteA(nullptr, "open", "C:\\Art\\fig.png", "", nullptr, SW_SHOWNORMAL), 32);
  EXPECT_EQ(fdk::host::processStarts().size(), starts);
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Art\\picture-ran")));
}
#endif

TEST_F(System, FileTests) {
  writeFile("C:\\Docs\\a.fm", "x");
  struct {
    ConStringT path;
    IntT file, path_, writable;
  } cases[] = {
      {"C:\\Docs\\a.fm", 1, 1, 1},
      {"c:/docs/A.FM", 1, 1, 1},
      {"C:\\Docs", 0, 1, 0},
      {"C:\\Docs\\none.fm", 0, 0, 0},
      {"", 0, 0, 0},
      {nullptr, 0, 0, 0},
      {"C:\\Docs\\a|b", 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    EXPECT_EQ(hb_FileExists(c.path), c.file);
    EXPECT_EQ(hb_PathExists(c.path), c.path_);
    EXPECT_EQ(hb_FileWritable(c.path), c.writable);
  }
  EXPECT_EQ(readFile("C:\\Docs\\a.fm"), "x");
}

TEST_F(System, AnOverlongPathIsRefusedNotCutToAnotherFile) {
  // A file whose path is 511 bytes long, where a cut to a buffer's length would fall.
  const size_t kLength = 511;
  std::string path = "C:";
  while (path.size() < kLength) path += "\\" + std::string(60, 'd');
  path.resize(kLength);
  writeFile(path, "x");
  EXPECT_EQ(hb_FileExists(path.c_str()), 1);
  EXPECT_EQ(hb_PathExists(path.c_str()), 1);
  // One byte more names another file, which does not exist; a cut would find the first.
  std::string longer = path + "x";
  EXPECT_EQ(hb_FileExists(longer.c_str()), 0);
  EXPECT_EQ(hb_PathExists(longer.c_str()), 0);
  EXPECT_EQ(hb_FileWritable(longer.c_str()), 0);
  EXPECT_EQ(hb_FileModStamp(longer.c_str()), 0);
}

#ifndef _WIN32
// A path of more than 511 bytes that the stand-in opens: every file test and
// the identity answer for it, by either spelling; a missing neighbour is none.
TEST_F(System, FileTestsAnswerForALongPath) {
  const std::string folder = "C:\\" + std::string(250, 'a') + "\\" + std::string(250, 'b') + "\\cccccccccc";
  const std::string path = folder + "\\d.fm";
  writeFile(path, "x");
  writeFile(folder + "\\n.fm", "y");
  hb_FileIdT a{}, b{}, n{};
  EXPECT_EQ(hb_FileExists(path.c_str()), 1);
  EXPECT_EQ(hb_PathExists(path.c_str()), 1);
  EXPECT_EQ(hb_FileWritable(path.c_str()), 1);
  EXPECT_GT(hb_FileModStamp(path.c_str()), 0);
  EXPECT_EQ(hb_SameFile(path.c_str(), (folder + "\\.\\d.fm").c_str()), 1);
  EXPECT_EQ(hb_SameFile(path.c_str(), (folder + "\\n.fm").c_str()), 0);
  ASSERT_EQ(hb_FileIdentity(path.c_str(), &a), 1);
  ASSERT_EQ(hb_FileIdentity((folder + "\\.\\d.fm").c_str(), &b), 1);
  ASSERT_EQ(hb_FileIdentity((folder + "\\n.fm").c_str(), &n), 1);
  EXPECT_TRUE(a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow);
  EXPECT_FALSE(a.volume == n.volume && a.indexHigh == n.indexHigh && a.indexLow == n.indexLow);
  EXPECT_EQ(hb_FileIdentity((folder + "\\none.fm").c_str(), &a), 0);
  EXPECT_EQ(hb_FileExists((folder + "\\none.fm").c_str()), 0);
}
#endif

TEST_F(System, LineFilesAreWrittenWithOneCarriageReturnPerLineEnd) {
  F_StringsT lines = makeStrings({"KEY=value", "", "two\nlines", "already\r\nended"});
  struct {
    ConStringT separator;
    std::string bytes;
  } cases[] = {
      {"\n", "KEY=value\r\n\r\ntwo\r\nlines\r\nalready\r\nended\r\n"},
      {"\r\n", "KEY=value\r\n\r\ntwo\r\nlines\r\nalready\r\nended\r\n"},
      {"; ", "KEY=value; ; two\r\nlines; already\r\nended; "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.separator);
    EXPECT_EQ(hb_WriteFileLines("C:\\out.txt", &lines, c.separator), 1);
    EXPECT_EQ(readFile("C:\\out.txt"), c.bytes);
  }
  EXPECT_EQ(hb_WriteFileLines("C:\\nofolder\\out.txt", &lines, "\n"), 0);

  // Reading gives the lines back, whatever line ends they have.
  EXPECT_EQ(hb_WriteFileLines("C:\\out.txt", &lines, "\n"), 1);
  F_StringsT back = makeStrings({"stale"});
  EXPECT_EQ(hb_ReadFileLines("C:\\out.txt", &back), 1);
  EXPECT_EQ(itemsOf(back), (Items{"KEY=value", "", "two", "lines", "already", "ended"}));
  EXPECT_EQ(hb_ReadFileLines("C:\\none.txt", &back), 0);
  EXPECT_EQ(back.len, 0u);
  hb_StringsFree(&back);
  hb_StringsFree(&lines);
}

TEST_F(System, EnvironmentVariables) {
  fdk::host::setEnv("APPDATA", "C:\\Users\\me\\AppData\\Roaming");
  EXPECT_EQ(takeString(hb_GetEnv("appdata")), "C:\\Users\\me\\AppData\\Roaming");
  StringT unset = hb_GetEnv("HB_NOT_SET");
  EXPECT_EQ(unset, nullptr);
  EXPECT_TRUE(hb_StrIsEmpty(unset));
  EXPECT_EQ(takeString(hb_GetEnv(nullptr)), "");  // the lookup itself fails
}

TEST_F(System, ModificationStampsOrderFilesAcrossHours) {
  writeFile("C:\\early.txt", "");
  writeFile("C:\\late.txt", "");
  using namespace std::chrono;
  auto at = [](int hour, int minute) {
    sys_seconds t = sys_days{2026y / 3 / 5} + hours(hour) + minutes(minute);
    return file_clock::from_sys(t);
  };
  std::filesystem::last_write_time(onDisk("C:\\early.txt"), at(10, 59));
  std::filesystem::last_write_time(onDisk("C:\\late.txt"), at(11, 0));
  int64_t early = hb_FileModStamp("C:\\early.txt"), late = hb_FileModStamp("C:\\late.txt");
  EXPECT_GT(early, 0);
  EXPECT_GT(late, early);
  EXPECT_EQ(hb_FileModStamp("C:\\none.txt"), 0);
  EXPECT_EQ(hb_FileModStamp("C:\\"), 0);
}

TEST_F(System, RandomNumbersStayInTheirRange) {
  EXPECT_EQ(hb_RandomInRange(5, 5, 2), 5);  // no draw, not divided
  EXPECT_EQ(hb_RandomInRange(9, 3, 2), 9);
  EXPECT_EQ(hb_RandomInRange(-5, 0, 0), -5);  // no whole number from 1 to 0: no division by zero
  EXPECT_EQ(hb_RandomInRange(-5, -2, 0), -5);
  struct {
    IntT lo, hi;
    RealT divisor;
    RealT min, max;
    size_t distinct;  // how many values 400 draws must reach at least
  } cases[] = {
      {3, 6, 0, 3, 6, 4},
      {0, 25, 1, 1, 25, 25},  // the random letters: 1 to 25
      {1, 10, 2, 0.5, 5, 10},
      {40000, 50000, 0, 40000, 50000, 300},  // beyond one draw of the generator
      {-2147483647, 2147483647, 0, 1, 2147483647, 390},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    std::set<RealT> seen;
    for (int i = 0; i < 400; ++i) {
      RealT r = hb_RandomInRange(c.lo, c.hi, c.divisor);
      ASSERT_GE(r, c.min);
      ASSERT_LE(r, c.max);
      if (c.divisor == 0 || c.divisor == 1) {
        ASSERT_EQ(r, std::floor(r));
      }
      seen.insert(r);
    }
    EXPECT_GE(seen.size(), c.distinct);
  }
}

TEST_F(System, Numbers) {
  EXPECT_DOUBLE_EQ(hb_AbsDiff(2, 5.5), 3.5);
  EXPECT_DOUBLE_EQ(hb_AbsDiff(5.5, 2), 3.5);
  EXPECT_DOUBLE_EQ(hb_Pi(), 3.14159265);
  EXPECT_NEAR(hb_SinDegrees(30), 0.5, 1e-8);
  EXPECT_NEAR(hb_CosDegrees(60), 0.5, 1e-8);
  EXPECT_DOUBLE_EQ(hb_Pow(2, 10), 1024);
  EXPECT_DOUBLE_EQ(hb_Sqrt(2.25), 1.5);
  EXPECT_NE(hb_Beep(440, 100), 0);
  EXPECT_EQ(transcript("beep"), std::vector<std::string>{"440 Hz 100 ms"});
}

TEST_F(System, TimeCountersUseSixtyFourBitTime) {
  fdk::host::setClock(1767258000);  // 2026-01-01 09:00:00 UTC
  EXPECT_EQ(hb_SecondsSince2010(), 1767258000 - 1262304000);
  EXPECT_EQ(hb_DaysSince1970(), 20454);
  fdk::host::setClock(2208988800);  // 2040-01-01, past the 32-bit end of time
  EXPECT_EQ(hb_DaysSince1970(), 25567);
  EXPECT_EQ(hb_SecondsSince2010(), 2208988800 - 1262304000);
}

TEST_F(System, TheStopwatch) {
  fdk::host::setClock(1767258000);
  EXPECT_EQ(hb_StopwatchStart(), 1767258000 - 1262304000);
  EXPECT_EQ(hb_gStopwatchElapsed, 0);
  struct {
    IntT given;       // passed to hb_StopwatchRead (0: the clock's elapsed time)
    long clockAfter;  // seconds after the start
    IntT elapsed, minutes, seconds;
  } cases[] = {
      {0, 59, 59, 0, 59},
      {0, 125, 125, 2, 5},
      {0, 60, 60, 1, 0},
      {3601, 0, 3601, 60, 1},
  };
  for (const auto &c : cases) {
    fdk::host::setClock(1767258000 + c.clockAfter);
    EXPECT_EQ(hb_StopwatchRead(c.given), c.elapsed);
    EXPECT_EQ(hb_StopwatchMinutes(), c.minutes);
    EXPECT_EQ(hb_StopwatchSeconds(), c.seconds);
  }
}

}  // namespace
