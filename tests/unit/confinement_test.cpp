// The root holds: hostile paths (network names of "." and "..", climbs above a
// drive, absolute host paths, symbolic links that leave the root, a book's
// component paths) through every file call of the stand-in and of the library
// touch nothing outside the run's root; links that stay inside keep working; a
// save writes a fresh temporary file of its own and names the cause of a failure.
#ifndef _WIN32  // symbolic links, POSIX file modes and owners throughout
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hb_cleanup.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_paths.h"
#include "hb_system.h"
#include "hb_textfiles.h"
#include "library_fixture.h"

namespace {

namespace fs = std::filesystem;

// The sentinel a run must never read: a document file, so that an open that
// reaches it succeeds, with a mark to find in whatever a call returns.
const std::string kMark = "<!-- sentinel outside the root -->";

// A sandbox: the run's root is sandbox/root; sandbox/outside holds the
// sentinel, a program that leaves a file beside itself when it runs, and a
// folder with a file. Links inside the root lead out of it in several ways.
class Confinement : public HostTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);  // the library's book cursors live for the session
    HostTest::SetUp();
    sandbox_ = root();
    runRoot_ = sandbox_ / "root";
    outside_ = sandbox_ / "outside";
    fs::create_directories(runRoot_ / "C" / "Docs");
    fs::create_directories(runRoot_ / "UNC" / "srv" / "share");  // a network share the run has
    fdk::host::setFileRoot(runRoot_.string());
    makeOutside();
    fs::create_directory_symlink(outside_, runRoot_ / "C" / "link");           // absolute target
    fs::create_directory_symlink("../../..", runRoot_ / "C" / "Docs" / "up");  // relative, to the sandbox
    fs::create_directories(runRoot_ / "C" / "links");
    fs::create_symlink(outside_ / "secret.fm", runRoot_ / "C" / "links" / "secret-link.fm");
    fs::create_symlink(outside_ / "new.txt", runRoot_ / "C" / "links" / "new-link.txt");  // leads nowhere yet
    fs::create_symlink(outside_ / "prog.exe", runRoot_ / "C" / "links" / "prog-link.exe");
    fs::create_directory_symlink(outside_ / "sub", runRoot_ / "C" / "links" / "sub-link");
    writeFile("C:\\Docs\\a.fm", fixtureFile("chapter.fm"));
    writeFile("C:\\in.txt", "inside");
    before_ = outsideRoot();
  }
  void TearDown() override {
    fdk::host::setRunProcesses(false);
    HostTest::TearDown();
  }

  // The sandbox's folders beside the root, as they are before a test.
  void makeOutside() {
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(sandbox_))
      if (entry.path() != runRoot_) fs::remove_all(entry.path(), ec);
    fs::create_directories(outside_ / "sub");
    writeHost(outside_ / "secret.fm", fixtureFile("chapter.fm") + kMark + "\n");
    writeHost(outside_ / "prog.exe", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
    fs::permissions(outside_ / "prog.exe", fs::perms::owner_all);
    writeHost(outside_ / "sub" / "inner.txt", "inner");
  }

  // What changed outside the root since the test began ("" for nothing); the
  // sandbox is made as it was, so the next call starts clean.
  std::string changedOutside() {
    std::map<std::string, std::string> now = outsideRoot();
    std::string changes;
    for (const auto &[name, what] : now)
      if (!before_.count(name) || before_.at(name) != what)
        changes += name + (before_.count(name) ? " changed\n" : " appeared\n");
    for (const auto &[name, what] : before_)
      if (!now.count(name)) changes += name + " went\n";
    if (!changes.empty()) makeOutside();
    return changes;
  }

  static void writeHost(const fs::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string readHost(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Everything in the sandbox outside the run's root: each entry with its kind
  // and its content (files) or target (links), without following links.
  std::map<std::string, std::string> outsideRoot() const {
    std::map<std::string, std::string> seen;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(sandbox_, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path() == runRoot_) {
        it.disable_recursion_pending();
        continue;
      }
      std::string name = fs::relative(it->path(), sandbox_).string();
      auto status = fs::symlink_status(it->path());
      seen[name] = fs::is_symlink(status)     ? "link " + fs::read_symlink(it->path()).string()
                   : fs::is_directory(status) ? std::string("folder")
                                              : "file " + readHost(it->path());
    }
    return seen;
  }

  fs::path sandbox_, runRoot_, outside_;
  std::map<std::string, std::string> before_;
};

// Where a call is aimed: a file to read, a file to make, a program, a folder to
// list and a folder to make, all meant to reach sandbox/outside.
struct Place {
  std::string label, secret, fresh, program, listed, newFolder;
  bool leaves;  // the texts lead out of the root: every call must fail
};

Place inFolder(const std::string &folder, bool leaves) {
  return {folder,
          folder + "\\secret.fm",
          folder + "\\new.txt",
          folder + "\\prog.exe",
          folder + "\\sub",
          folder + "\\newdir",
          leaves};
}

// What a call did: whether it reported success, and what it read or listed.
struct Outcome {
  bool ok;
  std::string got;
};

std::string joined(const F_StringsT &list) {
  std::string out;
  for (UIntT i = 0; i < list.len; ++i) out += std::string(list.val[i] ? list.val[i] : "") + "\n";
  return out;
}

TEST_F(Confinement, HostilePathsTouchNothingOutsideTheRoot) {
  std::vector<Place> places = {
      inFolder("\\\\..\\..\\outside", true),  // a network path whose server and share climb
      inFolder("//../../outside", true),      // the same with forward slashes
      inFolder("\\\\.\\..\\outside", true),   // "." as the server
      inFolder("\\\\srv\\..\\..\\outside", true),
      inFolder("C:\\..\\..\\outside", false),   // stays on the drive: C:\outside
      inFolder(outside_.string(), false),       // an absolute host path: a folder of C:
      inFolder("C:\\link", true),               // a link to the outside folder
      inFolder("C:\\Docs\\up\\outside", true),  // a relative link that climbs out
      {"links to files", "C:\\links\\secret-link.fm", "C:\\links\\new-link.txt", "C:\\links\\prog-link.exe",
       "C:\\links\\sub-link", "C:\\links\\sub-link\\newdir", true},
  };
  auto useChannel = [](const std::string &path, ConStringT mode) -> Outcome {
    FilePathT *fp = F_PathNameToFilePath(path.c_str(), nullptr, FDefaultPath);
    ChannelT *ch = fp ? F_ChannelOpen(fp, mode) : nullptr;
    F_FilePathFree(fp);
    if (!ch) return {false, ""};
    std::string got;
    char buf[4096];
    if (mode[0] == 'r') {
      for (IntT n; (n = F_ChannelRead(buf, 1, sizeof buf, ch)) > 0;) got.append(buf, static_cast<size_t>(n));
    } else {
      F_ChannelWrite(const_cast<char *>("x"), 1, 1, ch);
    }
    return {F_ChannelClose(ch) == 0, got};
  };
  auto withPath = [](const std::string &path, const std::function<bool(FilePathT *)> &call) {
    FilePathT *fp = F_PathNameToFilePath(path.c_str(), nullptr, FDefaultPath);
    bool ok = fp && call(fp);
    F_FilePathFree(fp);
    return ok;
  };
  auto copied = [this](BOOL ok) -> Outcome {
    std::string got = readFile("C:\\copy.txt");
    fs::remove(onDisk("C:\\copy.txt"));
    return {ok != 0, got};
  };

  const std::vector<std::pair<const char *, std::function<Outcome(const Place &)>>> calls = {
      // The stand-in's calls.
      {"F_ApiOpen",
       [](const Place &p) -> Outcome {
         F_ObjHandleT h = F_ApiOpen(p.secret.c_str(), nullptr, nullptr);
         if (h) F_ApiClose(h, FF_CLOSE_MODIFIED);
         return {h != 0, ""};
       }},
      {"F_ApiSave",
       [this](const Place &p) -> Outcome {
         F_ObjHandleT doc = openFile("C:\\Docs\\a.fm");
         F_ObjHandleT saved = F_ApiSave(doc, p.fresh.c_str(), nullptr, nullptr);
         F_ApiClose(doc, FF_CLOSE_MODIFIED);
         return {saved != 0, ""};
       }},
      {"F_ChannelOpen r", [&](const Place &p) { return useChannel(p.secret, "r"); }},
      {"F_ChannelOpen w", [&](const Place &p) { return useChannel(p.fresh, "w"); }},
      {"F_ChannelOpen a", [&](const Place &p) { return useChannel(p.secret, "a"); }},
      {"F_FilePathProperty",
       [&](const Place &p) -> Outcome {
         return {
             withPath(p.secret, [](FilePathT *fp) { return F_FilePathProperty(fp, FF_FilePathFile) != 0; }) ||
                 withPath(p.listed,
                          [](FilePathT *fp) { return F_FilePathProperty(fp, FF_FilePathDirectory) != 0; }),
             ""};
       }},
      {"F_FilePathOpenDir",
       [](const Place &p) -> Outcome {
         FilePathT *fp = F_PathNameToFilePath(p.listed.c_str(), nullptr, FDefaultPath);
         FdkDirT *dir = fp ? F_FilePathOpenDir(fp, nullptr) : nullptr;
         F_FilePathFree(fp);
         if (!dir) return {false, ""};
         std::string got;
         while (FilePathT *entry = F_FilePathGetNext(dir, nullptr)) {
           StringT name = F_FilePathToPathName(entry, FDefaultPath);
           got += std::string(name) + "\n";
           F_ApiDeallocateString(&name);
           F_FilePathFree(entry);
         }
         F_FilePathCloseDir(dir);
         return {true, got};
       }},
      {"F_MakeDir",
       [&](const Place &p) -> Outcome {
         return {withPath(p.newFolder, [](FilePathT *fp) { return F_MakeDir(fp) == 0; }), ""};
       }},
      {"CopyFileA from",
       [&](const Place &p) { return copied(win_CopyFileA(p.secret.c_str(), "C:\\copy.txt", 0)); }},
      {"CopyFileA to",
       [](const Place &p) -> Outcome {
         return {win_CopyFileA("C:\\in.txt", p.fresh.c_str(), 0) != 0, ""};
       }},
      {"_access",
       [](const Place &p) -> Outcome {
         return {win_access(p.secret.c_str(), 0) == 0, ""};
       }},
      {"GetFileAttributesA",
       [](const Place &p) -> Outcome {
         return {win_GetFileAttributesA(p.secret.c_str()) != INVALID_FILE_ATTRIBUTES ||
                     win_GetFileAttributesA(p.listed.c_str()) != INVALID_FILE_ATTRIBUTES,
                 ""};
       }},
      {"win_fopen r",
       [](const Place &p) -> Outcome {
         FILE *f = win_fopen(p.secret.c_str(), "r");
         if (!f) return {false, ""};
         std::string got;
         char buf[4096];
         for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) got.append(buf, n);
         std::fclose(f);
         return {true, got};
       }},
      {"win_fopen w",
       [](const Place &p) -> Outcome {
         FILE *f = win_fopen(p.fresh.c_str(), "w");
         if (f) std::fclose(f);
         return {f != nullptr, ""};
       }},
      {"win_FileModTime",
       [](const Place &p) -> Outcome {
         return {win_FileModTime(p.secret.c_str()) != -1, ""};
       }},
      {"win_SameFile",
       [](const Place &p) -> Outcome {
         return {win_SameFile(p.secret.c_str(), p.secret.c_str()) != 0, ""};
       }},
      {"win_GetFileIdentity",
       [](const Place &p) -> Outcome {
         WIN_FILE_IDENTITY identity{};
         return {win_GetFileIdentity(p.secret.c_str(), &identity) != 0 ||
                     win_GetFileIdentity(p.listed.c_str(), &identity) != 0,
                 ""};
       }},
      {"fdk_StartProcess",
       [](const Place &p) -> Outcome {
         return {fdk_StartProcess(p.program.c_str(), nullptr) == 0, ""};
       }},
      {"fdk_RunProcess",
       [](const Place &p) -> Outcome {
         IntT status = -1;
         return {fdk_RunProcess(p.program.c_str(), nullptr, &status) == 0, ""};
       }},
      {"ShellExecuteA",
       [](const Place &p) -> Outcome {
         return {win_ShellExecuteA(nullptr, "open", p.program.c_str(), "", nullptr, SW_SHOWNORMAL) > 32, ""};
       }},
      // The library's calls.
      {"hb_ReadTextFileLines",
       [](const Place &p) -> Outcome {
         F_StringsT lines{0, nullptr};
         bool ok = hb_ReadTextFileLines(p.secret.c_str(), &lines) != 0;
         std::string got = joined(lines);
         F_ApiDeallocateStrings(&lines);
         return {ok, got};
       }},
      {"hb_WriteTextFileLines",
       [](const Place &p) -> Outcome {
         StringT items[] = {const_cast<StringT>("x")};
         F_StringsT lines{1, items};
         return {hb_WriteTextFileLines(p.fresh.c_str(), &lines) != 0, ""};
       }},
      {"hb_CopyFile from",
       [&](const Place &p) { return copied(hb_CopyFile(p.secret.c_str(), "C:\\copy.txt")); }},
      {"hb_CopyFile to",
       [](const Place &p) -> Outcome {
         return {hb_CopyFile("C:\\in.txt", p.fresh.c_str()) != 0, ""};
       }},
      {"hb_ShellCopyFile",
       [&](const Place &p) { return copied(hb_ShellCopyFile(p.secret.c_str(), "C:\\copy.txt") == 0); }},
      {"hb_ShellXCopy",
       [this](const Place &p) -> Outcome {
         bool ok = hb_ShellXCopy(p.listed.c_str(), "C:\\xcopy") == 0;
         std::string got = readFile("C:\\xcopy\\inner.txt");
         fs::remove_all(onDisk("C:\\xcopy"));
         return {ok, got};
       }},
      {"hb_EnsureFolder",
       [](const Place &p) -> Outcome {
         return {hb_EnsureFolder(p.newFolder.c_str()) != 0, ""};
       }},
      {"hb_ShellMakeDir",
       [](const Place &p) -> Outcome {
         return {hb_ShellMakeDir((p.newFolder + "\\deeper").c_str()) == 0, ""};
       }},
      {"hb_ListFolderEntries",
       [](const Place &p) -> Outcome {
         F_StringsT list = hb_ListFolderEntries(p.listed.c_str(), 1, 1, 1, nullptr, nullptr, "", 0, nullptr);
         std::string got = joined(list);
         F_ApiDeallocateStrings(&list);
         return {!got.empty(), got};
       }},
      {"hb_FileExists",
       [](const Place &p) -> Outcome {
         return {hb_FileExists(p.secret.c_str()) != 0, ""};
       }},
      {"hb_System",
       [](const Place &p) -> Outcome {
         return {hb_System(("\"" + p.program + "\" argument").c_str()) == 0, ""};
       }},
      // Last, as it may take away a link inside the root the others use.
      {"F_DeleteFile",
       [&](const Place &p) -> Outcome {
         return {withPath(p.secret, [](FilePathT *fp) { return F_DeleteFile(fp) == 0; }), ""};
       }},
  };

  fdk::host::setRunProcesses(true);
  for (const Place &place : places) {
    for (const auto &[name, call] : calls) {
      SCOPED_TRACE(place.label + ": " + name);
      Outcome outcome = call(place);
      if (place.leaves) {
        EXPECT_FALSE(outcome.ok);
      }
      EXPECT_EQ(outcome.got.find("sentinel"), std::string::npos) << "the sentinel was read";
      EXPECT_EQ(outcome.got.find("inner"), std::string::npos) << "the outside folder was listed or read";
      EXPECT_EQ(changedOutside(), "");
    }
  }
}

TEST_F(Confinement, BookComponentsOutsideTheRootAreNotOpened) {
  // A component that climbs with network names makes the book malformed.
  writeFile(
      "C:\\Books\\climb.book",
      "<fm-book version=\"1\"><component type=\"file\" path=\"\\\\..\\..\\outside\\secret.fm\"/></fm-book>");
  FA_errno = 0;
  EXPECT_EQ(openFile("C:\\Books\\climb.book"), 0u);
  ASSERT_EQ(transcript("open-failed").size(), 1u);
  EXPECT_NE(transcript("open-failed")[0].find("component path is malformed"), std::string::npos);

  // Components through links are listed but never opened.
  writeFile("C:\\Books\\linked.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"..\\link\\secret.fm\"/>"
            "<component type=\"file\" path=\"C:\\links\\secret-link.fm\"/>"
            "<component type=\"file\" path=\"..\\..\\..\\..\\outside\\secret.fm\"/></fm-book>");
  F_ObjHandleT book = openFile("C:\\Books\\linked.book");
  ASSERT_NE(book, 0u);
  F_StringsT paths = hb_ListComponentPaths(book);
  EXPECT_EQ(joined(paths), "C:\\link\\secret.fm\nC:\\links\\secret-link.fm\nC:\\outside\\secret.fm\n");
  F_ApiDeallocateStrings(&paths);
  hb_ForEachBookComponent(book, hb_CLEANUP_PARAGRAPH_FORMATS, 1, 0, 0);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u) << "a component outside the root was opened";
  EXPECT_EQ(hb_GetComponentDoc(book, 0, 0, 1, 0, 0, 1, nullptr), 0u);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
  F_ApiClose(book, FF_CLOSE_MODIFIED);
  EXPECT_EQ(changedOutside(), "");
}

TEST_F(Confinement, LinksThatStayInsideTheRootKeepWorking) {
  fs::create_directory_symlink(runRoot_ / "C" / "Docs", runRoot_ / "C" / "inside");  // absolute
  fs::create_directory_symlink("Docs", runRoot_ / "C" / "near");                     // relative
  writeFile("C:\\Docs\\orig.fm", fixtureFile("chapter.fm") + "<!-- as written by hand -->\n");
  fs::create_symlink("orig.fm", runRoot_ / "C" / "Docs" / "alias.fm");
  for (const char *folder : {"C:\\inside", "C:\\near"}) {
    SCOPED_TRACE(folder);
    F_ObjHandleT doc = openFile((std::string(folder) + "\\a.fm").c_str());
    ASSERT_NE(doc, 0u);
    std::string saved = std::string(folder) + "\\b.fm";
    EXPECT_NE(F_ApiSave(doc, saved.c_str(), nullptr, nullptr), 0u);
    EXPECT_TRUE(fs::is_regular_file(runRoot_ / "C" / "Docs" / "b.fm"));
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    fs::remove(runRoot_ / "C" / "Docs" / "b.fm");
    EXPECT_EQ(hb_FolderExists(folder), 1);
    EXPECT_EQ(hb_FileExists((std::string(folder) + "\\A.FM").c_str()), 1);
  }
  // A document that is a link: the save writes the file it names and the link stays.
  F_ObjHandleT alias = openFile("C:\\Docs\\alias.fm");
  ASSERT_NE(alias, 0u);
  EXPECT_NE(F_ApiSave(alias, nullptr, nullptr, nullptr), 0u);
  F_ApiClose(alias, FF_CLOSE_MODIFIED);
  EXPECT_TRUE(fs::is_symlink(runRoot_ / "C" / "Docs" / "alias.fm"));
  std::string written = readFile("C:\\Docs\\orig.fm");
  EXPECT_NE(written.find("<fm-document"), std::string::npos);
  EXPECT_EQ(written.find("by hand"), std::string::npos) << "the save did not reach the file the link names";
  EXPECT_EQ(changedOutside(), "");
}

// ---------------------------------------------------------------- saves

TEST_F(Confinement, ASaveNeverWritesThroughOrRemovesWhatStandsAtItsOldTemporaryName) {
  // Before, a save wrote ".NAME.tmpPID" beside the target, following a link
  // there, and removed the name (a folder too) when the write failed.
  const std::string temp = ".a.fm.tmp" + std::to_string(getpid());
  writeHost(outside_ / "victim.txt", "victim");
  fs::create_symlink(outside_ / "victim.txt", runRoot_ / "C" / "Docs" / temp);
  fs::create_directory(runRoot_ / "C" / ("." + std::string("b.fm.tmp") + std::to_string(getpid())));
  before_ = outsideRoot();

  F_ObjHandleT doc = openFile("C:\\Docs\\a.fm");
  ASSERT_NE(doc, 0u);
  EXPECT_NE(F_ApiSave(doc, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(readHost(outside_ / "victim.txt"), "victim");
  EXPECT_FALSE(fs::is_symlink(runRoot_ / "C" / "Docs" / "a.fm")) << "the document became a link";
  EXPECT_NE(readFile("C:\\Docs\\a.fm").find("<fm-document"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(runRoot_ / "C" / "Docs" / temp));

  // An empty folder at the old name stays, and the save still succeeds.
  EXPECT_NE(F_ApiSave(doc, "C:\\b.fm", nullptr, nullptr), 0u);
  EXPECT_TRUE(fs::is_directory(runRoot_ / "C" / ("." + std::string("b.fm.tmp") + std::to_string(getpid()))));
  EXPECT_TRUE(fs::is_regular_file(runRoot_ / "C" / "b.fm"));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);

  // No temporary file is left behind.
  std::vector<std::string> left;
  for (const auto &e : fs::directory_iterator(runRoot_ / "C" / "Docs"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{temp, "a.fm", "up"}));
  EXPECT_EQ(changedOutside(), "");
}

TEST_F(Confinement, ASaveKeepsTheModeAndOwnerAndLeavesReadOnlyFilesAlone) {
  const fs::path onDisk = runRoot_ / "C" / "Docs" / "a.fm";
  const std::string old = readFile("C:\\Docs\\a.fm");
  F_ObjHandleT doc = openFile("C:\\Docs\\a.fm");
  ASSERT_NE(doc, 0u);
  // Without a write bit the file is read-only, for the superuser too.
  for (fs::perms mode :
       {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
        fs::perms::owner_exec | fs::perms::owner_read}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::permissions(onDisk, mode);
    fdk::host::transcript().clear();
    EXPECT_EQ(F_ApiSave(doc, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(transcript("save-failed"), std::vector<std::string>{"C:\\Docs\\a.fm: the file is read-only"});
    EXPECT_EQ(readFile("C:\\Docs\\a.fm"), old);
    EXPECT_EQ(fs::status(onDisk).permissions(), mode);
  }
  // A writable file keeps its mode exactly, whatever the umask would give a new one.
  for (unsigned mode : {0600u, 0640u, 0666u, 0200u, 0755u}) {
    SCOPED_TRACE(mode);
    fs::permissions(onDisk, static_cast<fs::perms>(mode));
    EXPECT_NE(F_ApiSave(doc, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(static_cast<unsigned>(fs::status(onDisk).permissions()), mode);
  }
  // And its owner, where the process may give it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(onDisk.c_str(), 4321, 4322), 0);
    EXPECT_NE(F_ApiSave(doc, nullptr, nullptr, nullptr), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(onDisk.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(Confinement, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  const std::string old = readFile("C:\\Docs\\a.fm");
  F_ObjHandleT doc = openFile("C:\\Docs\\a.fm");
  ASSERT_NE(doc, 0u);
  struct {
    int error;
    const char *said;
  } cases[] = {
      {ENOSPC, "C:\\Docs\\a.fm: cannot write: no space left on the disk"},
      {EDQUOT, "C:\\Docs\\a.fm: cannot write: no space left on the disk"},
      {EACCES, "C:\\Docs\\a.fm: cannot write: no rights to write there"},
      {EROFS, "C:\\Docs\\a.fm: cannot write: the disk is read-only"},
      {EIO, "C:\\Docs\\a.fm: cannot write: Input/output error"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.said);
    fdk::host::transcript().clear();
    fdk::host::failSaves(c.error);
    FA_errno = 0;
    EXPECT_EQ(F_ApiSave(doc, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(FA_errno, FE_SystemError);
    EXPECT_EQ(transcript("save-failed"), std::vector<std::string>{c.said});
    EXPECT_EQ(readFile("C:\\Docs\\a.fm"), old);
  }
  fdk::host::failSaves(0);
  // Causes found before writing.
  fs::create_directory(runRoot_ / "C" / "Docs" / "dir.fm");
  fs::create_directories(runRoot_ / "C" / "X");
  fs::create_symlink("b", runRoot_ / "C" / "X" / "a");
  fs::create_symlink("a", runRoot_ / "C" / "X" / "b");
  const std::pair<const char *, const char *> found[] = {
      {"C:\\Docs\\dir.fm", "C:\\Docs\\dir.fm: a folder of that name is in the way"},
      {"C:\\None\\x.fm", "C:\\None\\x.fm: the folder does not exist"},
      {"C:\\link\\x.fm", "C:\\link\\x.fm: leads outside the run's root"},
      {"C:\\X\\a", "C:\\X\\a: its symbolic links loop"},
  };
  for (const auto &[target, said] : found) {
    SCOPED_TRACE(target);
    fdk::host::transcript().clear();
    EXPECT_EQ(F_ApiSave(doc, target, nullptr, nullptr), 0u);
    EXPECT_EQ(transcript("save-failed"), std::vector<std::string>{said});
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  std::vector<std::string> left;
  for (const auto &e : fs::directory_iterator(runRoot_ / "C" / "Docs"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.fm", "dir.fm", "up"}));
}

}  // namespace

#endif  // _WIN32
