// The run's Windows file system: path mapping without regard to case, file
// paths, folders, channels (with their end-of-file and failure behaviour), the
// Windows and C-runtime stand-ins, program starts and the file chooser.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

class Files : public HostTest {
 protected:
  // Write `bytes` through a channel; returns the channel's close result.
  IntT writeChannel(ConStringT path, const std::string &bytes, ConStringT mode = "w") {
    FilePathT *fp = F_PathNameToFilePath(path, nullptr, FDefaultPath);
    EXPECT_NE(fp, nullptr);
    ChannelT *ch = F_ChannelOpen(fp, mode);
    F_FilePathFree(fp);
    EXPECT_NE(ch, nullptr);
    if (!ch) return -1;
    std::string copy = bytes;
    F_ChannelWrite(copy.data(), 1, static_cast<IntT>(copy.size()), ch);
    return F_ChannelClose(ch);
  }
  std::string pathName(const FilePathT *fp) {
    StringT s = F_FilePathToPathName(fp, FDefaultPath);
    std::string out = s;
    F_ApiDeallocateString(&s);
    return out;
  }
};

TEST_F(Files, PathsNormaliseLikeWindows) {
  struct {
    ConStringT in;
    std::string out;
  } cases[] = {
      {"c:/Docs//Book.fm", "C:\\Docs\\Book.fm"},
      {"C:\\Docs\\.\\ch\\..\\Book.fm", "C:\\Docs\\Book.fm"},
      {"C:\\..\\..\\etc\\passwd", "C:\\etc\\passwd"},  // never above the drive
      {"\\\\server\\share\\x.fm", "\\\\server\\share\\x.fm"},
      {"D:", "D:\\"},
      {"chapter.fm", "C:\\chapter.fm"},
      {"\\top.fm", "C:\\top.fm"},
      // Windows drops a name's trailing dots and blanks.
      {"C:\\Docs. \\Book.fm. .", "C:\\Docs\\Book.fm"},
      {"C:\\Docs\\ Book.fm", "C:\\Docs\\ Book.fm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    FilePathT *fp = F_PathNameToFilePath(c.in, nullptr, FDefaultPath);
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(pathName(fp), c.out);
    F_FilePathFree(fp);
  }
  // "." and ".." are no server or share: on the host they would climb out of the root.
  for (ConStringT bad : {"", "C:\\a|b.fm", "C:\\\"q\".fm", "C:\\a?.fm", "C:\\x\\y:z", "\\\\..\\..\\x.fm",
                         "//../../x.fm", "\\\\.\\x", "\\\\srv\\..\\x.fm", "\\\\..\\share\\x.fm",
                         // Windows' devices and names that are dots and blanks alone
                         "C:\\NUL", "C:\\x\\con.txt", "C:\\Com9\\x.fm", "C:\\x\\...", "C:\\x\\. .\\y",
                         // Windows' prefixes past its own parsing, and a file's named stream
                         "\\\\?\\C:\\x.fm", "\\\\.\\C:\\x.fm", "C:\\x.fm::$DATA"}) {
    SCOPED_TRACE(bad);
    FA_errno = 0;
    EXPECT_EQ(F_PathNameToFilePath(bad, nullptr, FDefaultPath), nullptr);
    EXPECT_EQ(FA_errno, FE_BadParameter);
  }
  EXPECT_EQ(F_PathNameToFilePath("C:\\x", nullptr, 7), nullptr);
}

TEST_F(Files, RelativePathsFollowTheAnchor) {
  writeFile("C:\\books\\ch\\one.fm", "x");
  FilePathT *anchor = F_PathNameToFilePath("C:\\books\\ch\\one.fm", nullptr, FDosPath);
  FilePathT *rel = F_PathNameToFilePath("..\\two.fm", anchor, FDosPath);
  EXPECT_EQ(pathName(rel), "C:\\books\\two.fm");
  F_FilePathFree(rel);
  F_FilePathFree(anchor);
}

TEST_F(Files, NamesAreFoundWithoutRegardToCase) {
  writeFile("C:\\Docs\\Book.fm", "content");
  EXPECT_TRUE(std::filesystem::exists(root() / "C" / "Docs" / "Book.fm"));
  FilePathT *fp = F_PathNameToFilePath("c:\\DOCS\\book.FM", nullptr, FDefaultPath);
  EXPECT_EQ(F_FilePathProperty(fp, FF_FilePathFile), FF_FilePathFile);
  EXPECT_EQ(F_FilePathProperty(fp, FF_FilePathDirectory), 0);
  ChannelT *ch = F_ChannelOpen(fp, "r");
  ASSERT_NE(ch, nullptr);
  char buf[16] = {};
  EXPECT_EQ(F_ChannelRead(buf, 1, sizeof buf, ch), 7);
  EXPECT_STREQ(buf, "content");
  F_ChannelClose(ch);
  // Writing through another spelling replaces the same file.
  EXPECT_EQ(writeChannel("C:\\docs\\BOOK.fm", "new"), 0);
  EXPECT_EQ(readFile("C:\\Docs\\Book.fm"), "new");
  F_FilePathFree(fp);
}

TEST_F(Files, ChannelsReportEndOfFileOnlyAfterAReadRanIntoIt) {
  writeFile("C:\\two.txt", "ab");
  FilePathT *fp = F_PathNameToFilePath("C:\\two.txt", nullptr, FDefaultPath);
  ChannelT *ch = F_ChannelOpen(fp, "r");
  char c;
  EXPECT_EQ(F_ChannelRead(&c, 1, 1, ch), 1);
  EXPECT_EQ(F_ChannelRead(&c, 1, 1, ch), 1);
  EXPECT_EQ(F_ChannelEof(ch), 0);  // all bytes read, but no read has hit the end yet
  EXPECT_EQ(F_ChannelRead(&c, 1, 1, ch), 0);
  EXPECT_EQ(F_ChannelEof(ch), 1);
  EXPECT_EQ(F_ChannelClose(ch), 0);
  F_FilePathFree(fp);
}

TEST_F(Files, ChannelFailuresAreNotEndOfFile) {
  writeFile("C:\\two.txt", "ab");
  FilePathT *fp = F_PathNameToFilePath("C:\\two.txt", nullptr, FDefaultPath);
  ChannelT *ch = F_ChannelOpen(fp, "r");
  fdk::host::failChannelsAfter(1);
  char c;
  EXPECT_EQ(F_ChannelRead(&c, 1, 1, ch), 1);
  EXPECT_EQ(F_ChannelRead(&c, 1, 1, ch), 0);
  EXPECT_EQ(F_ChannelEof(ch), 0);
  F_ChannelClose(ch);
  F_FilePathFree(fp);

  fdk::host::failChannelsAfter(2);
  EXPECT_NE(writeChannel("C:\\out.txt", "abc"), 0);  // a short write fails the close
  fdk::host::failChannelsAfter(-1);
}

TEST_F(Files, ChannelModes) {
  EXPECT_EQ(writeChannel("C:\\log.txt", "one\r\n", "a"), 0);
  EXPECT_EQ(writeChannel("C:\\log.txt", "two\r\n", "a"), 0);
  EXPECT_EQ(readFile("C:\\log.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(writeChannel("C:\\log.txt", "w", "w"), 0);
  EXPECT_EQ(readFile("C:\\log.txt"), "w");

  FilePathT *missing = F_PathNameToFilePath("C:\\nofolder\\x.txt", nullptr, FDefaultPath);
  EXPECT_EQ(F_ChannelOpen(missing, "w"), nullptr);
  EXPECT_EQ(F_ChannelOpen(missing, "r"), nullptr);
  EXPECT_EQ(F_ChannelOpen(missing, "rw"), nullptr);
  F_FilePathFree(missing);
  FilePathT *folder = F_PathNameToFilePath("C:\\", nullptr, FDefaultPath);
  EXPECT_EQ(F_ChannelOpen(folder, "r"), nullptr);
  F_FilePathFree(folder);
}

#ifndef _WIN32  // FIFOs and device nodes
// A pipe or a device at a name is refused at once, in every mode and by the
// C-runtime stand-in too: a read of one would wait or never end.
TEST_F(Files, OnlyRegularFilesOpen) {
  ASSERT_EQ(::mkfifo(onDisk("C:\\pipe.txt").c_str(), 0666), 0);
  std::vector<const char *> names = {"C:\\pipe.txt"};
  if (::mknod(onDisk("C:\\zero.txt").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0)
    names.push_back("C:\\zero.txt");
  for (const char *name : names) {
    FilePathT *fp = F_PathNameToFilePath(name, nullptr, FDefaultPath);
    for (ConStringT mode : {"r", "w", "a"}) {
      SCOPED_TRACE(std::string(name) + " " + mode);
      FA_errno = 0;
      EXPECT_EQ(F_ChannelOpen(fp, mode), nullptr);
      EXPECT_EQ(FA_errno, FE_BadFileType);
    }
    F_FilePathFree(fp);
    for (const char *mode : {"r", "rt", "w", "a+"}) {
      SCOPED_TRACE(std::string(name) + " " + mode);
      EXPECT_EQ(win_fopen(name, mode), nullptr);
    }
  }
  writeFile("C:\\plain.txt", "plain");
  FILE *f = win_fopen("C:\\plain.txt", "r");
  ASSERT_NE(f, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 5u);
  std::fclose(f);
}
#endif

TEST_F(Files, FoldersAreMadeListedAndDeleted) {
  FilePathT *docs = F_PathNameToFilePath("C:\\Docs", nullptr, FDefaultPath);
  FilePathT *deep = F_PathNameToFilePath("C:\\Docs\\a\\b", nullptr, FDefaultPath);
  EXPECT_EQ(F_MakeDir(deep), FE_NotFound);  // one level at a time
  EXPECT_EQ(F_MakeDir(docs), 0);
  EXPECT_EQ(F_MakeDir(docs), FE_BadName);
  writeFile("C:\\Docs\\b.fm", "");
  writeFile("C:\\Docs\\A.fm", "");
  writeFile("C:\\Docs\\sub\\c.fm", "");

  IntT status = 1;
  FdkDirT *dir = F_FilePathOpenDir(docs, &status);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(status, 0);
  std::vector<std::string> names;
  while (FilePathT *entry = F_FilePathGetNext(dir, &status)) {
    names.push_back(pathName(entry) + (F_FilePathProperty(entry, FF_FilePathDirectory) ? "\\" : ""));
    F_FilePathFree(entry);
  }
  F_FilePathCloseDir(dir);
  EXPECT_EQ(names, (std::vector<std::string>{"C:\\Docs\\A.fm", "C:\\Docs\\b.fm", "C:\\Docs\\sub\\"}));

  // A folder whose listing is refused still exists.
  fdk::host::denyListing("c:\\docs");
  EXPECT_EQ(F_FilePathOpenDir(docs, &status), nullptr);
  EXPECT_EQ(status, FE_SystemError);
  EXPECT_EQ(F_FilePathProperty(docs, FF_FilePathDirectory), FF_FilePathDirectory);

  FilePathT *file = F_PathNameToFilePath("C:\\Docs\\b.fm", nullptr, FDefaultPath);
  EXPECT_EQ(F_DeleteFile(file), 0);
  EXPECT_EQ(F_DeleteFile(file), FE_NotFound);
  EXPECT_EQ(F_DeleteFile(docs), FE_NotFound);  // folders are not files
  for (FilePathT *p : {docs, deep, file}) F_FilePathFree(p);
}

TEST_F(Files, RuntimeFileTests) {
  writeFile("C:\\Docs\\a.fm", "x");
  EXPECT_EQ(win_fopen("C:\\Docs", "r"), nullptr);  // a folder is no file
  FILE *f = win_fopen("c:\\docs\\A.FM", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(win_access("C:\\Docs", 0), 0);
  EXPECT_EQ(win_access("C:\\Docs\\none.fm", 0), -1);
  EXPECT_EQ(win_GetFileAttributesA("C:\\Docs"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(win_GetFileAttributesA("C:\\Docs\\a.fm"), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(win_GetFileAttributesA("C:\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_GT(win_FileModTime("C:\\Docs\\a.fm"), 0);
  EXPECT_EQ(win_FileModTime("C:\\Docs"), -1);
}

// One file or folder by any of its names: "." and "..", case, a folder link
// and a hard link; nothing for a missing path or two different files.
TEST_F(Files, SameFileKnowsAFileByItsIdentity) {
  writeFile("C:\\X\\d.fm", "x");
  writeFile("C:\\X\\n.fm", "x");
  std::filesystem::path x = root() / "C" / "X";
#ifndef _WIN32
  std::filesystem::create_directory_symlink(".", x / "loop");
  std::filesystem::create_hard_link(x / "d.fm", x / "hard.fm");
#endif
  struct {
    const char *first, *second;
    BOOL same;
  } cases[] = {
      {"C:\\X\\d.fm", "C:\\X\\d.fm", 1},
      {"C:\\X\\d.fm", "c:/x/./D.FM", 1},
      {"C:\\X\\d.fm", "C:\\Y\\..\\X\\d.fm", 1},
      {"C:\\X", "C:\\X\\.", 1},
      {"C:\\X\\d.fm", "C:\\X\\n.fm", 0},
      {"C:\\X\\d.fm", "C:\\X\\none.fm", 0},
      {"C:\\X\\d.fm", "", 0},
#ifndef _WIN32
      {"C:\\X\\d.fm", "C:\\X\\loop\\d.fm", 1},
      {"C:\\X\\loop", "C:\\X", 1},
      {"C:\\X\\d.fm", "C:\\X\\hard.fm", 1},
      {"C:\\X\\n.fm", "C:\\X\\hard.fm", 0},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    EXPECT_EQ(win_SameFile(c.first, c.second), c.same);
    EXPECT_EQ(win_SameFile(c.second, c.first), c.same);
    // The identities read one path at a time say the same.
    WIN_FILE_IDENTITY a{}, b{};
    BOOL both = win_GetFileIdentity(c.first, &a) && win_GetFileIdentity(c.second, &b);
    EXPECT_EQ(both && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                  a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow,
              c.same != 0);
  }
  WIN_FILE_IDENTITY untouched{7, 7, 7};
  EXPECT_EQ(win_GetFileIdentity("C:\\X\\none.fm", &untouched), 0);
  EXPECT_EQ(untouched.dwVolumeSerialNumber, 7u);
  EXPECT_EQ(win_GetFileIdentity("C:\\X\\d.fm", nullptr), 0);
}

TEST_F(Files, CopyingTakesPathsLiterallyAndRunsNothing) {
  writeFile("C:\\in\\R&D notes.txt", "exactly this");
  std::filesystem::create_directories(onDisk("C:\\out"));
  EXPECT_TRUE(win_CopyFileA("C:\\in\\R&D notes.txt", "C:\\out\\R&D notes.txt", 0));
  EXPECT_EQ(readFile("C:\\out\\R&D notes.txt"), "exactly this");
  EXPECT_FALSE(win_CopyFileA("C:\\in\\R&D notes.txt", "C:\\out\\R&D notes.txt", 1));  // exists
  // Quotes and pipes are no part of a Windows file name: the copy fails whole.
  EXPECT_FALSE(win_CopyFileA("C:\\in\\R&D notes.txt\" \"C:\\out\\x", "C:\\out\\y.txt", 0));
  EXPECT_FALSE(win_CopyFileA("C:\\in\\R&D notes.txt", "C:\\out\\a|del C:\\in", 0));
  EXPECT_EQ(readFile("C:\\in\\R&D notes.txt"), "exactly this");
  EXPECT_TRUE(fdk::host::processStarts().empty());
}

// A copy is whole or none: one that fails half-way (here the disk fills after
// 1024 bytes) leaves the target as it was and nothing beside it, and says why.
TEST_F(Files, AFailedCopyLeavesTheTargetAsItWas) {
  const std::string text(5000, 'n');
  writeFile("C:\\in\\big.txt", text);
  writeFile("C:\\out\\big.txt", "old");
  fdk::host::failCopiesAfter(1024);
  EXPECT_FALSE(win_CopyFileA("C:\\in\\big.txt", "C:\\out\\big.txt", 0));
  EXPECT_EQ(win_GetLastError(), ERROR_DISK_FULL);
  EXPECT_FALSE(win_CopyFileA("C:\\in\\big.txt", "C:\\out\\new.txt", 0));
  EXPECT_EQ(win_GetLastError(), ERROR_DISK_FULL);
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\out")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"big.txt"});
  EXPECT_EQ(readFile("C:\\out\\big.txt"), "old");
  EXPECT_TRUE(transcript("file-copied").empty());

  fdk::host::failCopiesAfter(-1);
  struct {
    const char *from, *to;
    BOOL failIfExists;
    DWORD error;
  } cases[] = {
      {"C:\\in\\none.txt", "C:\\out\\x.txt", 0, ERROR_FILE_NOT_FOUND},
      {"C:\\in\\big.txt", "C:\\nofolder\\x.txt", 0, ERROR_PATH_NOT_FOUND},
      {"C:\\in\\big.txt", "C:\\out", 0, ERROR_ACCESS_DENIED},  // a folder stands there
      {"C:\\in\\big.txt", "C:\\out\\big.txt", 1, ERROR_FILE_EXISTS},
      {"C:\\in\\big.txt", "C:\\out\\a|b.txt", 0, ERROR_INVALID_NAME},
      {"C:\\in\\big.txt", "c:\\IN\\BIG.txt", 0, ERROR_SHARING_VIOLATION},  // onto itself
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_FALSE(win_CopyFileA(c.from, c.to, c.failIfExists));
    EXPECT_EQ(win_GetLastError(), c.error);
  }
  EXPECT_EQ(readFile("C:\\in\\big.txt"), text);
  EXPECT_TRUE(win_CopyFileA("C:\\in\\big.txt", "C:\\out\\big.txt", 0));
  EXPECT_EQ(win_GetLastError(), 0u);
  EXPECT_EQ(readFile("C:\\out\\big.txt"), text);
  EXPECT_EQ(transcript("file-copied"), std::vector<std::string>{"C:\\in\\big.txt -> C:\\out\\big.txt"});
}

// A copy first removes what copies of the same file that were killed left
// beside it, as a save does: the installer's (copyIn) and the plug-in's
// (CopyFileA), each into a folder of its own. Other files' stay.
TEST_F(Files, CopiesRemoveWhatKilledCopiesLeft) {
  writeFile("C:\\in\\a.fm", "whole");
  const std::string source = onDisk("C:\\in\\a.fm").string();
  struct {
    const char *folder;
    bool (*copy)(const std::string &source);
  } cases[] = {
      {"C:\\Plugins",
       [](const std::string &from) { return fdk::host::copyIn(from, "C:\\Plugins\\a.fm").empty(); }},
      {"C:\\Users",
       [](const std::string &) { return win_CopyFileA("C:\\in\\a.fm", "C:\\Users\\a.fm", 0) != 0; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = c.folder;
    writeFile(folder + "\\.a.fm.0123456789abcdef.tmp", "half a copy");
    writeFile(folder + "\\.b.fm.0123456789abcdef.tmp", "another file's");
    EXPECT_TRUE(c.copy(source));
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(onDisk(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".b.fm.0123456789abcdef.tmp", "a.fm"}));
    EXPECT_EQ(readFile(folder + "\\a.fm"), "whole");
  }
}

// When something takes a copy's temporary file before its rename, the copy
// says so (not that the folder, which is there, is missing), and nothing of
// it stays.
TEST_F(Files, ACopyWhoseTemporaryFileWasTakenSaysSo) {
  writeFile("C:\\in\\a.fm", "whole");
  std::filesystem::create_directories(onDisk("C:\\Plugins"));
  fdk::host::sweepNextSaveTemporary();
  const std::string why = fdk::host::copyIn(onDisk("C:\\in\\a.fm").string(), "C:\\Plugins\\a.fm");
  EXPECT_TRUE(std::regex_match(why, std::regex("another process removed its temporary file "
                                               "\\.a\\.fm\\.[0-9a-f]{16}\\.tmp before it was put in place")))
      << why;
  EXPECT_TRUE(std::filesystem::is_empty(onDisk("C:\\Plugins")));
}

#ifndef _WIN32  // a pipe holds the other process's copy half-way
// Two processes write one file at once, as two first starts install the same
// delivered files into one fresh root: while one copies it (held half-way,
// reading from a pipe), the other copies or saves it, and both end well. Each
// passes over the other's temporary file, and what a killed copy left goes.
TEST_F(Files, TwoProcessesWriteOneFileAtOnce) {
  namespace fs = std::filesystem;
  writeFile("C:\\in\\a.fm", "copied here");
  const fs::path pipe = root() / "pipe";
  const std::pair<const char *, std::function<std::string(const std::string &)>> writes[] = {
      {"C:\\Plugins",
       [&](const std::string &target) { return fdk::host::copyIn(onDisk("C:\\in\\a.fm").string(), target); }},
      {"C:\\Docs", [](const std::string &target) { return fdk::host::writeRunFile(target, "saved here"); }},
  };
  for (const auto &[folder, write] : writes) {
    SCOPED_TRACE(folder);
    const std::string target = std::string(folder) + "\\a.fm";
    writeFile(std::string(folder) + "\\.a.fm.0123456789abcdef.tmp", "what a killed copy left");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      // Never left behind: a child stuck on the pipe would hold the test's
      // output open and stall whoever runs the tests.
      ::alarm(60);
      const std::string why = fdk::host::copyIn(pipe.string(), target);
      if (!why.empty()) std::fprintf(stderr, "the other process: %s\n", why.c_str());
      std::_Exit(why.empty() ? 0 : 1);
    }
    // The pipe opens for writing once the other process reads it; its copy
    // then waits for the bytes, its temporary file made beside the target.
    int feed = -1;
    auto waitFor = [](const std::function<bool()> &done) {
      for (int tries = 0; tries < 2000; ++tries, ::usleep(5000))
        if (done()) return true;
      return false;
    };
    auto temporaryFiles = [&] {
      std::vector<std::string> names;
      for (const auto &entry : fs::directory_iterator(onDisk(folder)))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
      return names;
    };
    if (!waitFor([&] { return (feed = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; })) {
      ADD_FAILURE() << "the other process never read the pipe";
      ::kill(other, SIGKILL);
    }
    EXPECT_TRUE(waitFor([&] {
      auto names = temporaryFiles();
      return names.size() == 1 && names[0] != ".a.fm.0123456789abcdef.tmp";
    }));
    EXPECT_EQ(write(target), "");
    const std::string piped = "copied through the pipe";
    EXPECT_EQ(::write(feed, piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
    ::close(feed);
    int status = -1;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(target), piped);  // renamed into place last
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    fs::remove(pipe);
  }
}
#endif

// A copy keeps the rules of a save where Windows has them: a read-only target
// is refused and stays as it was, a file replaced keeps its permissions, and
// the copy of a read-only file is read-only. (Windows has the read-only
// attribute alone: there a file's permissions show as 0444 or 0666.)
TEST_F(Files, CopiesKeepTheRulesOfSaves) {
  namespace fs = std::filesystem;
  auto shown = [](unsigned bits) {
#ifdef _WIN32
    return (bits & 0222) ? 0666u : 0444u;
#else
    return bits;
#endif
  };
  auto mode = [&](const char *path) {
    std::error_code ec;
    fs::perms perms = fs::status(onDisk(path), ec).permissions();
    EXPECT_FALSE(ec) << path;
    return static_cast<unsigned>(perms & fs::perms::mask);
  };
  auto make = [&](const char *path, const char *text, unsigned bits) {
    writeFile(path, text);
    fs::permissions(onDisk(path), static_cast<fs::perms>(bits));
  };
  make("C:\\in\\plain.txt", "plain", 0644);
  make("C:\\in\\fixed.txt", "fixed", 0444);
  make("C:\\out\\locked.txt", "old", 0444);
  EXPECT_FALSE(win_CopyFileA("C:\\in\\plain.txt", "C:\\out\\locked.txt", 0));
  EXPECT_EQ(win_GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(readFile("C:\\out\\locked.txt"), "old");
  EXPECT_EQ(mode("C:\\out\\locked.txt"), 0444u);

#ifndef _WIN32
  const mode_t mask = ::umask(022);
#endif
  struct {
    const char *from, *to;
    unsigned before, after;  // before: 0 for no file there
  } cases[] = {
      {"C:\\in\\plain.txt", "C:\\out\\private.txt", 0600, 0600},
      {"C:\\in\\plain.txt", "C:\\out\\new.txt", 0, 0644},
      {"C:\\in\\fixed.txt", "C:\\out\\fresh.txt", 0, 0444},
      {"C:\\in\\fixed.txt", "C:\\out\\shared.txt", 0660, 0440},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.to);
    if (c.before) make(c.to, "old", c.before);
    EXPECT_TRUE(win_CopyFileA(c.from, c.to, 0));
    EXPECT_EQ(readFile(c.to), readFile(c.from));
    EXPECT_EQ(mode(c.to), shown(c.after));
  }
#ifndef _WIN32
  ::umask(mask);
#endif
  // Read-only files are removed only once they may be written (Windows).
  for (const char *path :
       {"C:\\in\\fixed.txt", "C:\\out\\locked.txt", "C:\\out\\fresh.txt", "C:\\out\\shared.txt"})
    fs::permissions(onDisk(path), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Files, EnvironmentClockAndRandomNumbers) {
  fdk::host::setEnv("APPDATA", "C:\\Users\\me\\AppData\\Roaming");
  char *value = nullptr;
  size_t len = 0;
  EXPECT_EQ(win_dupenv_s(&value, &len, "appdata"), 0);
  EXPECT_STREQ(value, "C:\\Users\\me\\AppData\\Roaming");
  std::free(value);
  EXPECT_EQ(win_dupenv_s(&value, &len, "NOT_SET"), 0);
  EXPECT_EQ(value, nullptr);

  fdk::host::setClock(1767258000);  // 2026-01-01 09:00:00 UTC
  time_t t = 0;
  EXPECT_EQ(win_time(&t), 1767258000);
  EXPECT_EQ(t, 1767258000);

  win_srand(7);
  int first = win_rand();
  win_srand(7);
  EXPECT_EQ(win_rand(), first);
  EXPECT_LE(first, WIN_RAND_MAX);
  EXPECT_TRUE(win_Beep(440, 100));
  EXPECT_EQ(transcript("beep"), std::vector<std::string>{"440 Hz 100 ms"});
}

TEST_F(Files, ProgramsStartFromArgumentListsAndRunOnlyWhenAllowed) {
  writeFile("C:\\Windows\\notepad.exe", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$(dirname \"$0\")/out.txt\"\n");
  std::filesystem::permissions(onDisk("C:\\Windows\\notepad.exe"), std::filesystem::perms::owner_all);
  char arg[] = "C:\\a file; rm -rf x.txt";
  StringT args[] = {arg};
  F_StringsT list{1, args};
  EXPECT_EQ(fdk_StartProcess("C:\\Windows\\notepad.exe", &list), 0);
  EXPECT_EQ(fdk::host::processStarts(),
            std::vector<std::string>{"\"C:\\\\Windows\\\\notepad.exe\" \"C:\\\\a file; rm -rf x.txt\""});
  EXPECT_FALSE(std::filesystem::exists(onDisk("C:\\Windows\\out.txt")));  // recorded, not run

#ifndef _WIN32  // the program is a shell script
  fdk::host::setRunProcesses(true);
  EXPECT_EQ(fdk_StartProcess("c:\\windows\\NOTEPAD.EXE", &list), 0);
  EXPECT_EQ(readFile("C:\\Windows\\out.txt"), "C:\\a file; rm -rf x.txt\n");  // one argument, as given
  fdk::host::setRunProcesses(false);
#endif

  EXPECT_EQ(fdk_StartProcess("", &list), FE_BadParameter);
  EXPECT_EQ(fdk_StartProcess("C:\\none.exe", nullptr), FE_NotFound);
  EXPECT_LE(win_ShellExecuteA(nullptr, "open", "C:\\none.exe", "", nullptr, SW_SHOWNORMAL), 32);
  EXPECT_GT(win_ShellExecuteA(nullptr, "open", "explorer", "/select,C:\\a.fm", nullptr, SW_SHOWNORMAL), 32);
  EXPECT_EQ(transcript("shell").back(), "open \"explorer\" \"/select,C:\\\\a.fm\"");
}

TEST_F(Files, ChooserAnswersFromTheScript) {
  fdk::host::answerChooser("C:\\Docs");
  fdk::host::answerChooser(std::nullopt);
  StringT choice = nullptr;
  EXPECT_EQ(F_ApiChooseFile(&choice, "Folder?", "C:\\", "", 4, ""), 0);
  EXPECT_STREQ(choice, "C:\\Docs");
  F_ApiDeallocateString(&choice);
  EXPECT_EQ(fdk_ChooseFileEx(&choice, "File?", "", "x.fm", 0, "", ""), FE_Canceled);
  EXPECT_EQ(choice, nullptr);
  EXPECT_EQ(F_ApiChooseFile(&choice, "Again?", "", "", 0, ""), FE_Canceled);
  EXPECT_EQ(fdk::host::takeErrors().size(), 1u);
  // A path with a NUL in it, which the plug-in would get cut short, is refused
  // as the fault of the line that gave it.
  using namespace std::string_literals;
  fdk::host::answerChooser("C:\\Docs\\a.fm\0garbage"s, 7);
  EXPECT_EQ(F_ApiChooseFile(&choice, "File?", "", "", 0, ""), FE_Canceled);
  EXPECT_EQ(choice, nullptr);
  auto faults = fdk::host::takeScriptFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].line, 7);
  EXPECT_EQ(faults[0].message, "choose C:\\Docs\\a.fm\\x00garbage is not a valid path: a NUL byte is in it");
}

}  // namespace
