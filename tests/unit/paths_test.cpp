// Paths and folders: the normal form, the parts of a path, resolving and making
// relative paths (drive letters, network paths, "..\", trailing separators,
// case), paths of documents, and folder listings with their filters, limits and
// refused listings.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_paths.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

// Helpers turn the library's in-place and OUT string routines into plain std::string results.
class Paths : public HostTest {
 protected:
  // Apply a routine that rewrites a path variable and return the new text.
  template <class Rewrite>
  std::string rewritten(ConStringT path, Rewrite rewrite) {
    // A null path is passed on as a null variable, so each routine also meets null input.
    StringT var = path ? hb_StrNew(path) : nullptr;
    rewrite(&var);
    return takeString(var);
  }
  // Apply a routine with an OUT string (which starts as "old") and return it.
  template <class Fill>
  std::string filled(Fill fill) {
    // Starting from "old" shows whether a routine wrote its OUT string at all: hb_PathTail with an
    // empty base leaves it untouched.
    StringT out = hb_StrNew("old");
    fill(&out);
    return takeString(out);
  }
  // Open a small document at `path` (its folders are made).
  F_ObjHandleT openDoc(const char *path) {
    // The document is written before it is opened; EXPECT rather than ASSERT lets the caller go on
    // with the handle, 0 on failure.
    writeFile(path, "<?xml version=\"1.0\"?>\n<fm-document version=\"1\" />\n");
    F_ObjHandleT doc = fdk::host::userOpen(path);
    EXPECT_NE(doc, 0u) << path;
    return doc;
  }
};

TEST_F(Paths, NormalForm) {
  struct {
    ConStringT in;
    IntT toSlashes, addSeparator;
    std::string out;
  } cases[] = {
      {"C:/Docs//Book.fm", 0, 0, "C:\\Docs\\Book.fm"},
      {"C:\\Docs\\\\\\ch\\", 0, 0, "C:\\Docs\\ch"},
      {"C:\\", 0, 0, "C:"},
      {"\\\\server\\\\share\\x\\\\", 0, 0, "\\\\server\\share\\x"},  // the network path keeps its two
      {"//server/share/x/", 0, 0, "\\\\server\\share\\x"},
      {"C:\\a\\b", 1, 1, "C:/a/b/"},
      {"C:\\a\\b\\", 0, 1, "C:\\a\\b\\"},
      {"\\\\\\", 0, 0, ""},
      {"", 0, 1, "\\"},
      {nullptr, 0, 0, ""},
      {"rel\\..\\x.fm", 0, 0, "rel\\..\\x.fm"},  // no resolving: text only
  };
  // hb_NormalizePath works on the text alone: each run of separators becomes one, slashes become
  // backslashes unless toSlashes is 1, and a trailing separator is dropped unless addSeparator is
  // 1. Worked: "C:\" loses its separator and gives "C:"; "" with addSeparator gives a lone
  // separator; a path of three separators only gives "".
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in ? c.in : "(null)");
    EXPECT_EQ(rewritten(c.in, [&](StringT *p) { hb_NormalizePath(p, c.toSlashes, c.addSeparator); }), c.out);
  }
  // Any run of separators ends as one.
  std::string run = "C:" + std::string(40, '\\') + "x" + std::string(40, '/') + "y";
  // Worked: 40 backslashes and 40 slashes collapse to one each, giving C:\x\y.
  EXPECT_EQ(rewritten(run.c_str(), [](StringT *p) { hb_NormalizePath(p, 0, 0); }), "C:\\x\\y");

  F_StringsT list = makeStrings({"a//b/", "\\\\s\\\\t"});
  // Each item is normalised in place and the count of items, 2, is returned; with toSlashes the
  // network prefix becomes "//".
  EXPECT_EQ(hb_NormalizePaths(&list, 1, 0), 2);
  EXPECT_EQ(itemsOf(list), (Items{"a/b", "//s/t"}));
  hb_StringsFree(&list);
}

TEST_F(Paths, PartsOfAPath) {
  struct {
    ConStringT path;
    std::string fileName, folder, folderDropped, extension;
  } cases[] = {
      {"C:\\Books\\ch1.fm", "ch1.fm", "C:\\Books\\", "C:\\Books", "fm"},
      {"  C:\\Books\\ch1.fm  ", "ch1.fm", "  C:\\Books\\", "  C:\\Books", "fm  "},
      {"C:\\Books\\ch1\\", "ch1", "C:\\Books\\ch1\\", "C:\\Books\\ch1", "C:\\Books\\ch1\\"},
      {"C:/Books/ch1.fm", "ch1.fm", "C:/Books/", "C:/Books", "fm"},
      {"D:\\my.docs\\readme", "readme", "D:\\my.docs\\", "D:\\my.docs", "docs\\readme"},
      {"\\\\server\\share\\a.book", "a.book", "\\\\server\\share\\", "\\\\server\\share", "book"},
      {"ch1.fm", "ch1.fm", "", "", "fm"},
      {"C:", "C:", "", "", "C:"},
      {"", "", HB_ERROR_SENTINEL, HB_ERROR_SENTINEL, ""},
  };
  // hb_GetFileName takes what follows the last separator, or the last folder's name when the path
  // ends in one. hb_GetFolder keeps the trailing separator with 0 and drops it with 1; an empty
  // path gives HB_ERROR_SENTINEL. hb_GetExtension takes what follows the last ".", even in a
  // folder name (D:\my.docs\readme gives docs\readme), and the whole path when there is no ".";
  // blanks are kept.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(takeString(hb_GetFileName(0, c.path)), c.fileName);
    EXPECT_EQ(takeString(hb_GetFolder(0, c.path, 0)), c.folder);
    EXPECT_EQ(takeString(hb_GetFolder(0, c.path, 1)), c.folderDropped);
    EXPECT_EQ(takeString(hb_GetExtension(0, c.path, 0)), c.extension);
  }
  // With 1 the "." is kept in the extension.
  EXPECT_EQ(takeString(hb_GetExtension(0, "C:\\a\\b.fm", 1)), ".fm");
  EXPECT_EQ(takeString(hb_GetFolder(0, nullptr, 0)), HB_ERROR_SENTINEL);
  // A path that is the sentinel itself passes through as the sentinel.
  EXPECT_EQ(takeString(hb_GetFolder(0, HB_ERROR_SENTINEL, 0)), HB_ERROR_SENTINEL);
  EXPECT_EQ(takeString(hb_GetFileName(0, nullptr)), "");
}

TEST_F(Paths, ParentsComponentsAndExtensions) {
  struct {
    ConStringT path;
    IntT hasParent;
    std::string parent, last, stripped;
  } cases[] = {
      {"C:\\a\\b", 1, "C:\\a", "b", "a\\b"},
      {"C:\\a\\b\\", 1, "C:\\a\\b", "", "a\\b\\"},
      {"\\\\server\\share\\x", 1, "\\\\server\\share", "x", "share\\x"},
      {"//server/share/x", 0, "", "", "share/x"},
      {"\\\\server", 1, "\\", "server", ""},
      {"C:", 0, "", "", ""},
      {"C:\\", 1, "C:", "", ""},
      {"file.fm", 0, "", "", "file.fm"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    StringT parent = nullptr;
    EXPECT_EQ(hb_GetParentFolder(c.path, &parent), c.hasParent);
    EXPECT_EQ(takeString(parent), c.parent);
    EXPECT_EQ(filled([&](StringT *out) { hb_LastPathComponent(c.path, out); }), c.last);
    EXPECT_EQ(rewritten(c.path, hb_StripPathRoot), c.stripped);
  }
  struct {
    ConStringT path, ext;
    std::string out;
  } extensions[] = {
      {"C:\\a\\b.tif", "png", "C:\\a\\b.png"},
      {"C:\\a\\b.tif", ".png", "C:\\a\\b.png"},
      {"C:\\a.b\\c", "png", "C:\\a.png"},  // the last "." counts, also in a folder name
      {"C:\\a\\b", "png", "C:\\a\\b"},
  };
  for (const auto &c : extensions) {
    // The "." of the new extension is optional; everything from the path's last "." is replaced,
    // so C:\a.b\c loses \c too, and a path with no "." is unchanged.
    EXPECT_EQ(rewritten(c.path, [&](StringT *p) { hb_ReplaceExtension(p, c.ext); }), c.out) << c.path;
  }
  // hb_PathTail gives the part of the second path after the base, its separator included; a path
  // outside the base gives "".
  EXPECT_EQ(filled([](StringT *out) { hb_PathTail("C:\\Books", "C:\\Books\\ch\\1.fm", out); }), "\\ch\\1.fm");
  EXPECT_EQ(filled([](StringT *out) { hb_PathTail("C:\\Books\\long", "C:\\x", out); }), "");
  EXPECT_EQ(filled([](StringT *out) { hb_PathTail("", "C:\\x", out); }), "old");
}

TEST_F(Paths, LongPathsAreNeverCut) {
  std::string folder = "C:";
  while (folder.size() < 3000) folder += "\\" + std::string(50, 'f');
  std::string path = folder + "\\last.fm";
  EXPECT_EQ(takeString(hb_GetFolder(0, path.c_str(), 1)), folder);
  EXPECT_EQ(takeString(hb_GetFileName(0, path.c_str())), "last.fm");
  StringT parent = nullptr;
  EXPECT_EQ(hb_GetParentFolder(path.c_str(), &parent), 1);
  EXPECT_EQ(takeString(parent), folder);
  // dropFile 1 takes last.fm off first, then ".." climbs one of the long folder's levels.
  EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath("..\\x\\y.fm", 0, path.c_str(), out, 1); }),
            folder.substr(0, folder.rfind('\\')) + "\\x\\y.fm");
}

TEST_F(Paths, ResolvingRelativePaths) {
  struct {
    ConStringT rel, base;
    IntT dropFile;
    std::string out;
  } cases[] = {
      {"..\\x.fm", "D:\\books\\ch", 0, "D:\\books\\x.fm"},
      {"../x.fm", "D:\\books\\ch", 0, "D:\\books\\x.fm"},
      {"..\\x.fm", "D:\\books\\ch\\", 0, "D:\\books\\x.fm"},  // a trailing separator is no folder level
      {"sub\\y.fm", "D:\\books\\ch", 0, "D:\\books\\ch\\sub\\y.fm"},
      {"\\\\sub\\y.fm", "D:\\books\\ch\\\\", 0, "D:\\books\\ch\\sub\\y.fm"},
      {"..\\..\\x.fm", "D:\\books\\ch\\one.fm", 1, "D:\\x.fm"},
      {"..\\..\\..\\..\\x.fm", "D:\\books\\ch", 0, "D:\\x.fm"},  // never above the drive
      {"..\\a.fm", "\\\\server\\share\\dir", 0, "\\\\server\\share\\a.fm"},
      // nor above a network share
      {"..\\..\\..\\x.fm", "\\\\srv\\share\\dir", 0, "\\\\srv\\share\\x.fm"},
      {"..\\x.fm", "\\\\srv\\share", 0, "\\\\srv\\share\\x.fm"},
      {"..\\x.fm", "\\\\srv\\share\\", 0, "\\\\srv\\share\\x.fm"},
      {"../../x.fm", "\\\\srv\\share\\one.fm", 1, "\\\\srv\\share\\x.fm"},
      {"C:\\abs.fm", "D:\\books", 0, "D:\\books\\C:\\abs.fm"},  // always taken as relative
      {"x.fm", "one.fm", 1, ""},                                // a base file without a folder
      {"x.fm", "", 0, ""},
      {"x.fm", nullptr, 0, ""},
      {"x.fm", HB_ERROR_SENTINEL, 0, ""},
      {"x.fm", HB_ERROR_SENTINEL, 1, ""},
  };
  // dropFile removes the base's file name before resolving: D:\books\ch\one.fm becomes
  // D:\books\ch, and two ".." reach D:. Leading separators of the relative path and trailing ones
  // of the base add no levels. A base that is empty, null, the sentinel, or nothing once its file
  // name is dropped gives "", overwriting "old".
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.rel) + " against " + (c.base ? c.base : "(null)"));
    EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath(c.rel, 0, c.base, out, c.dropFile); }),
              c.out);
  }
}

TEST_F(Paths, PathsOfDocuments) {
  F_ObjHandleT doc = openDoc("D:\\books\\ch\\One.fm");
  // The document's own path replaces the path argument: "ignored" and "C:\ignored" are never used.
  EXPECT_EQ(takeString(hb_GetFileName(doc, "ignored")), "One.fm");
  EXPECT_EQ(takeString(hb_GetFolder(doc, nullptr, 0)), "D:\\books\\ch\\");
  EXPECT_EQ(takeString(hb_GetExtension(doc, nullptr, 1)), ".fm");
  for (ConStringT rel : {"..\\x.fm", "../x.fm"}) {
    EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath(rel, doc, "C:\\ignored", out, 0); }),
              "D:\\books\\x.fm");
  }
  StringT relative = nullptr;
  // fileMode 1 takes the document's file name off first, so from D:\books\ch the figure is one
  // level up.
  EXPECT_EQ(hb_MakeRelativePath("ignored", doc, "D:\\books\\fig\\a.png", &relative, 1), 1);
  EXPECT_EQ(takeString(relative), "..\\fig\\a.png");

  // A handle that names no document has no path: no folder, nothing to resolve against.
  const F_ObjHandleT gone = 0x04FFFFF0;
  // hb_GetFolder then gives the sentinel and hb_GetFileName gives "", whatever path is passed.
  EXPECT_EQ(takeString(hb_GetFolder(gone, "C:\\not\\this.fm", 1)), HB_ERROR_SENTINEL);
  EXPECT_EQ(takeString(hb_GetFileName(gone, "C:\\not\\this.fm")), "");
  EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath("..\\x.fm", gone, nullptr, out, 0); }), "");
  EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath("x.fm", gone, nullptr, out, 1); }), "");
  // Nor has a document never saved (the Structure View window): its folder is
  // the error sentinel, which resolves nothing.
  IntT view = FC_StructureView;
  // Running the Structure View command opens that window, which hb_FindStructureView then returns.
  F_ApiFcodes(1, &view);
  F_ObjHandleT unsaved = hb_FindStructureView();
  ASSERT_NE(unsaved, 0u);
  EXPECT_EQ(takeString(hb_GetFolder(unsaved, nullptr, 1)), HB_ERROR_SENTINEL);
  EXPECT_EQ(filled([&](StringT *out) { hb_ResolveRelativePath("..\\x.fm", unsaved, nullptr, out, 0); }), "");
  F_ApiClose(unsaved, 0);
  // FA_errno is cleared before the test ends, after the calls on handles with no saved document.
  FA_errno = 0;
}

TEST_F(Paths, MakingRelativePaths) {
  struct {
    ConStringT from, to;
    IntT fileMode, made;
    std::string out;
  } cases[] = {
      {"C:\\a", "C:\\A", 0, 1, ""},
      {"C:\\a", "C:\\a\\b\\c", 0, 1, "\\b\\c"},
      {"C:\\a\\", "c:\\A\\b", 0, 1, "\\b"},
      {"C:\\a\\b", "C:\\a", 0, 1, "..\\"},
      {"C:\\a\\b\\c", "C:\\a\\x\\y", 0, 1, "..\\..\\x\\y"},
      {"C:\\a", "D:\\a", 0, 0, ""},
      {"C:\\books\\ch1.fm", "C:\\books\\ch2.fm", 1, 1, "ch2.fm"},
      {"C:\\books\\ch1.fm", "C:/books/fig/a.png", 1, 1, "\\fig\\a.png"},
      {"C:\\books\\ch\\ch1.fm", "C:\\books\\fig\\a.png", 1, 1, "..\\fig\\a.png"},
      {"C:\\books\\ch1.fm", "D:\\fig\\a.png", 1, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    StringT out = hb_StrNew("old");
    EXPECT_EQ(hb_MakeRelativePath(c.from, 0, c.to, &out, c.fileMode), c.made);
    EXPECT_EQ(takeString(out), c.out);
  }
  // hb_PathDepthBelow counts the levels the first path lies below the second, ignoring case and
  // trailing separators; -1 when it is not below, compared by whole names, so C:\ab is not below
  // C:\a.
  EXPECT_EQ(hb_PathDepthBelow("C:\\a\\b\\c\\", "c:\\A"), 2);
  EXPECT_EQ(hb_PathDepthBelow("C:\\a", "C:\\a\\"), 0);
  EXPECT_EQ(hb_PathDepthBelow("C:\\a", "C:\\a\\b"), -1);
  EXPECT_EQ(hb_PathDepthBelow("C:\\ab", "C:\\a"), -1);

  StringT up = nullptr;
  // Worked: both paths share C:\a; b and c are two levels up, then x, giving ..\..\x without a
  // trailing separator.
  EXPECT_EQ(hb_RelativePathUp("C:\\a\\b\\c/", "C:\\a\\x\\", &up), 1);
  EXPECT_EQ(takeString(up), "..\\..\\x");

  // From one document's folder to another's.
  StringT rebased = nullptr;
  // Worked: ..\fig\a.png from C:\books\ch is C:\books\fig\a.png, which seen from C:\books, the
  // folder of ch2.fm, is \fig\a.png.
  EXPECT_EQ(
      hb_RebaseRelativePath("..\\fig\\a.png", &rebased, 0, "C:\\books\\ch\\ch1.fm", 0, "C:\\books\\ch2.fm"),
      1);
  EXPECT_EQ(takeString(rebased), "\\fig\\a.png");
  StringT absolute = nullptr;
  // No relative path reaches drive D, so 0 is returned with the path resolved against the first
  // document's folder.
  EXPECT_EQ(hb_RebaseRelativePath("a.png", &absolute, 0, "C:\\books\\ch1.fm", 0, "D:\\other\\x.fm"), 0);
  EXPECT_EQ(takeString(absolute), "C:\\books\\a.png");
}

TEST_F(Paths, LocatingFilesAndFolders) {
  writeFile("C:\\books\\fig\\a.png", "");
  struct {
    ConStringT path;
    IntT folderMode, toSlashes, found;
    std::string out;
  } cases[] = {
      {"C:\\books\\fig\\a.png", 0, 0, 1, "C:\\books\\fig\\a.png"},
      {"C:/books/fig/a.png", 0, 1, 1, "C:/books/fig/a.png"},
      {"fig/a.png", 0, 0, 1, "C:\\books\\fig\\a.png"},
      {"fig\\a.png", 0, 1, 1, "C:/books/fig/a.png"},
      {"fig", 1, 0, 1, "C:\\books\\fig"},
      {"fig\\", 1, 0, 1, "C:\\books\\fig"},
      {"..\\fig", 1, 0, 0, "..\\fig"},
      {"fig/none.png", 0, 0, 0, "fig\\none.png"},
      {"nofolder", 1, 1, 0, "nofolder"},
  };
  // hb_LocatePath resolves a relative path against the given file's folder, C:\books, and returns
  // 1 only if the file, or in folderMode the folder, exists, writing back the full path. Otherwise
  // it returns 0 and leaves the path relative with only its separators normalised: fig/none.png
  // becomes fig\none.png, and ..\fig, which would be C:\fig, is not there.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    StringT path = hb_StrNew(c.path);
    EXPECT_EQ(hb_LocatePath(&path, "C:\\books\\ch1.fm", c.folderMode, c.toSlashes), c.found);
    EXPECT_EQ(takeString(path), c.out);
  }
}

// Windows' rules for names hold in every path of the run, in Windows' order:
// "." and ".." go first, then a name's trailing dots and blanks are dropped
// ("a.fm." is a.fm), and the names of Windows' devices are no files: a save
// under one fails, says why, and makes nothing. A control character makes a
// path malformed wherever it stands.
TEST_F(Paths, WindowsNameRules) {
  // Only C:\Docs\a.fm exists; each path below resolves to it, to C:\Docs, or to nothing.
  writeFile("C:\\Docs\\a.fm", "");
  struct {
    ConStringT path;
    IntT file, folder;
  } found[] = {
      {"C:\\Docs\\a.fm.", 1, 0},         {"C:\\Docs\\a.fm . .", 1, 0},
      {"C:\\Docs.\\a.fm", 1, 0},         {"C:\\Docs \\", 0, 1},
      {"C:\\Docs\\...", 0, 0},           {"C:\\Docs\\a.fm\\ ", 0, 0},
      {"C:\\aux\\..\\Docs\\a.fm", 1, 0}, {"C:\\Docs\\...\\..\\a.fm", 1, 0},
      {"C:\\Docs\\a|b\\..\\a.fm", 1, 0}, {"C:\\Docs\\x\x01\\..\\a.fm", 0, 0},
  };
  // Worked: "a.fm . ." loses its trailing dots and blanks and is a.fm; "Docs \" is the folder
  // Docs; "..." loses all three dots, leaving no name; a|b and aux are taken out by the ".." after
  // them before any check, but the control character fails its path even so.
  for (const auto &c : found) {
    SCOPED_TRACE(std::string("[") + c.path + "]");
    EXPECT_EQ(hb_FileExists(c.path), c.file);
    EXPECT_EQ(hb_FolderExists(c.path), c.folder);
  }

  F_ObjHandleT doc = openDoc("C:\\Docs\\one.fm");
  // Saving under "two.fm. " writes two.fm, and the document's name follows the save.
  EXPECT_EQ(hb_SaveDocumentAs(doc, "C:\\Docs\\two.fm. "), doc);
  EXPECT_EQ(takeString(hb_GetFileName(doc, "")), "two.fm");
  const std::string device = " on Windows, not a file";
  struct {
    ConStringT target;
    std::string failure;
  } refused[] = {
      {"C:\\Docs\\NUL.fm", "NUL.fm names the device NUL" + device},
      {"C:\\Docs\\CON", "CON names the device CON" + device},
      {"C:\\Docs\\com1.txt", "com1.txt names the device COM1" + device},
      {"C:\\Docs\\LPT1", "LPT1 names the device LPT1" + device},
      {"C:\\Docs\\aux.fm", "aux.fm names the device AUX" + device},
      {"C:\\Docs\\PRN", "PRN names the device PRN" + device},
      {"C:\\Docs\\Lpt9 .book.fm", "Lpt9 .book.fm names the device LPT9" + device},
      {"C:\\Docs\\nul.fm.", "nul.fm. names the device NUL" + device},
      {"C:\\CON\\x.fm", "CON names the device CON" + device},  // a folder too
      {"C:\\Docs\\COM\u00B9.fm", "COM\u00B9.fm names the device COM\u00B9" + device},
      {"C:\\Docs\\lpt\u00B3", "lpt\u00B3 names the device LPT\u00B3" + device},
      {"C:\\Docs\\CONIN$", "CONIN$ names the device CONIN$" + device},
      {"C:\\Docs\\conout$.fm", "conout$.fm names the device CONOUT$" + device},
      {"C:\\x\\..\\Docs\\nul", "nul names the device NUL" + device},
      {"C:\\Docs\\. .", "\". .\" is no name on Windows, which drops trailing dots and blanks"},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.target);
    // Each refused save returns 0 and names the device in capitals even when the path spells it in
    // lower case; hb_EnsureFolder makes nothing for the same path. An extension or blanks before
    // the first "." do not hide a device (Lpt9 .book.fm is LPT9), superscript ¹ and ³ count as
    // digits, and a device name as a folder refuses the path too.
    EXPECT_EQ(hb_SaveDocumentAs(doc, c.target), 0u);
    EXPECT_EQ(std::string(hb_LastSaveFailure()), c.failure);
    EXPECT_EQ(hb_EnsureFolder(c.target), 0);
  }
  // Names that only look like devices are files, as are those a later ".."
  // takes out.
  for (ConStringT target :
       {"C:\\Docs\\COM10.fm", "C:\\Docs\\lpt0.fm", "C:\\Docs\\COM0", "C:\\Docs\\console.fm", "C:\\Docs\\.nul",
        "C:\\aux\\..\\Docs\\y.fm", "C:\\Docs\\...\\..\\z.fm"}) {
    SCOPED_TRACE(target);
    // COM0, COM10, lpt0, console and .nul are no devices, and aux or ... followed by ".." leave
    // the path before it is checked.
    EXPECT_EQ(hb_SaveDocumentAs(doc, target), doc) << hb_LastSaveFailure();
  }
  // The listing shows that only the accepted saves made files: none of the refused names is on
  // disk.
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(onDisk("C:\\Docs")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".nul", "COM0", "COM10.fm", "a.fm", "console.fm", "lpt0.fm",
                                             "one.fm", "two.fm", "y.fm", "z.fm"}));
  // The refused save to C:\CON\x.fm made no CON folder at the root of drive C.
  for (const auto &entry : std::filesystem::directory_iterator(root() / "C"))
    EXPECT_NE(entry.path().filename().string(), "CON");  // listed: Windows would find its device by name
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

class Folders : public Paths {
 protected:
  void SetUp() override {
    Paths::SetUp();
    // The folder holds five files, a folder sub.fm named like a file (made by writing inner.fm
    // into it) and an empty folder Sub2: seven entries in all.
    for (const char *f : {"C:\\Docs\\a.fm", "C:\\Docs\\B.FM", "C:\\Docs\\c.book", "C:\\Docs\\notes.txt",
                          "C:\\Docs\\readme", "C:\\Docs\\sub.fm\\inner.fm"})
      writeFile(f, "");
    std::filesystem::create_directories(onDisk("C:\\Docs\\Sub2"));
  }
};

TEST_F(Folders, FilesInAFolderByExtension) {
  F_StringsT fm = makeStrings({"fm"}), dotted = makeStrings({".book", "txt"}), none{0, nullptr};
  struct {
    const F_StringsT *include, *exclude;
    IntT fullPaths, caseSensitive;
    Items entries;
  } cases[] = {
      {&fm, nullptr, 0, 0, {"a.fm", "B.FM", "sub.fm"}},
      {&fm, nullptr, 0, 1, {"a.fm", "sub.fm"}},
      {&dotted, &fm, 0, 0, {"c.book", "notes.txt"}},
      {nullptr, &dotted, 0, 0, {"a.fm", "B.FM", "readme", "sub.fm", "Sub2"}},
      {&none, &none, 0, 0, {"a.fm", "B.FM", "c.book", "notes.txt", "readme", "sub.fm", "Sub2"}},
      {&fm, nullptr, 1, 1, {"C:\\docs\\a.fm", "C:\\docs\\sub.fm"}},  // the folder as asked for, normalised
  };
  for (const auto &c : cases) {
    // The listing includes folders (sub.fm, Sub2) and comes in name order with case ignored.
    // Extensions match with or without a leading ".", ignoring case unless caseSensitive is 1
    // (B.FM then drops out); a null or empty list filters nothing.
    F_StringsT list = hb_ListFilesInFolder("c:/docs//", c.fullPaths, c.include, c.exclude, c.caseSensitive);
    EXPECT_EQ(itemsOf(list), c.entries);
    hb_StringsFree(&list);
  }
  // Unlike hb_ListFolderEntries below, this listing gives an empty list for a refused folder and
  // leaves hb_gError at 0.
  fdk::host::denyListing("C:\\Docs");
  hb_gError = 0;
  F_StringsT refused = hb_ListFilesInFolder("C:\\Docs", 0, nullptr, nullptr, 0);
  EXPECT_EQ(itemsOf(refused), Items{});
  EXPECT_EQ(hb_gError, 0);
  for (F_StringsT *l : {&fm, &dotted, &refused}) hb_StringsFree(l);
}

TEST_F(Folders, FilteredListingsAndCounts) {
  F_StringsT fm = makeStrings({"FM"}), dotted = makeStrings({".fm", ".book"}), txt = makeStrings({"txt"});
  struct {
    IntT files, folders, fullPaths;
    const F_StringsT *include, *exclude;
    ConStringT contains;
    IntT limit;
    Items entries;
    IntT truncated;
  } cases[] = {
      {1, 0, 0, nullptr, nullptr, "", 0, {"a.fm", "B.FM", "c.book", "notes.txt", "readme"}, 0},
      {0, 1, 0, nullptr, nullptr, "", 0, {"sub.fm", "Sub2"}, 0},
      {1, 1, 0, &fm, nullptr, "", 0, {"a.fm", "B.FM", "sub.fm"}, 0},
      {1, 0, 1, &dotted, nullptr, nullptr, 0, {"C:\\Docs\\a.fm", "C:\\Docs\\B.FM", "C:\\Docs\\c.book"}, 0},
      {1, 0, 0, nullptr, &txt, "", 0, {"a.fm", "B.FM", "c.book", "readme"}, 0},
      {1, 1, 0, nullptr, nullptr, "SUB", 0, {"sub.fm", "Sub2"}, 0},
      {1, 1, 0, nullptr, nullptr, "docs\\b", 0, {"B.FM"}, 0},
      {1, 0, 0, &fm, nullptr, "", 2, {"a.fm", "B.FM"}, 1},  // exactly two match: the limit is reached
      {1, 0, 0, nullptr, nullptr, "", 3, {"a.fm", "B.FM", "c.book"}, 1},
      {1, 0, 0, &fm, nullptr, "", 3, {"a.fm", "B.FM"}, 0},
  };
  // The extension filters also apply to folders (sub.fm matches "FM"); contains is matched
  // ignoring case against the full path, so "docs\b" finds B.FM, and a null contains filters
  // nothing. truncated is 1 once the limit is reached, even when exactly that many match, and 0
  // when fewer match. hb_gError starts at 99 to show each listing sets it to 0.
  for (const auto &c : cases) {
    IntT truncated = -1;
    hb_gError = 99;
    F_StringsT list = hb_ListFolderEntries("C:\\Docs\\", c.files, c.folders, c.fullPaths, c.include,
                                           c.exclude, c.contains, c.limit, &truncated);
    EXPECT_EQ(itemsOf(list), c.entries);
    EXPECT_EQ(truncated, c.truncated);
    EXPECT_EQ(hb_gError, 0);
    hb_StringsFree(&list);
    // hb_CountFolderEntries takes no contains or limit, so its count is compared only where those
    // do not narrow the list.
    if (c.limit == 0 && hb_StrIsEmpty(c.contains)) {
      EXPECT_EQ(hb_CountFolderEntries("C:\\Docs", c.files, c.folders, c.include, c.exclude),
                static_cast<IntT>(c.entries.size()));
    }
  }
  for (F_StringsT *l : {&fm, &dotted, &txt}) hb_StringsFree(l);
}

TEST_F(Folders, AnUnlistableFolderIsNotAMissingOne) {
  // A refused listing gives no entries, truncated 0 and hb_ERR_FOLDER_UNLISTABLE, from both the
  // listing and the count.
  fdk::host::denyListing("c:\\DOCS");
  IntT truncated = -1;
  F_StringsT list = hb_ListFolderEntries("C:\\Docs", 1, 1, 0, nullptr, nullptr, "", 0, &truncated);
  EXPECT_EQ(list.len, 0u);
  EXPECT_EQ(hb_gError, hb_ERR_FOLDER_UNLISTABLE);
  EXPECT_EQ(truncated, 0);
  hb_StringsFree(&list);
  hb_gError = 0;
  EXPECT_EQ(hb_CountFolderEntries("C:\\Docs", 1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(hb_gError, hb_ERR_FOLDER_UNLISTABLE);

  // A folder that does not exist is simply empty.
  list = hb_ListFolderEntries("C:\\Nothing", 1, 1, 0, nullptr, nullptr, "", 0, nullptr);
  // A missing folder gives an empty list and sets hb_gError to 0, and a null truncated pointer is
  // accepted; the count clears the 7 set below too.
  EXPECT_EQ(list.len, 0u);
  EXPECT_EQ(hb_gError, 0);
  hb_StringsFree(&list);
  hb_gError = 7;
  EXPECT_EQ(hb_CountFolderEntries("C:\\Nothing", 1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(hb_gError, 0);
}

TEST_F(Folders, EntriesTestsAndMaking) {
  struct {
    IntT n, fullPath;
    std::string entry;
  } cases[] = {{1, 0, "a.fm"}, {7, 1, "C:\\Docs\\Sub2"}, {8, 0, ""}, {0, 0, ""}, {-1, 1, ""}};
  // Entries count from 1 in listing order: 1 is a.fm and 7, the last, is Sub2; 0, 8 and -1 give ""
  // while the return stays 1 because the folder exists. A missing folder returns 0 and writes "".
  for (const auto &c : cases) {
    StringT out = hb_StrNew("old");
    EXPECT_EQ(hb_GetFolderEntry("C:\\Docs", c.n, &out, c.fullPath), 1);
    EXPECT_EQ(takeString(out), c.entry) << c.n;
  }
  StringT out = nullptr;
  EXPECT_EQ(hb_GetFolderEntry("C:\\None", 1, &out, 0), 0);
  EXPECT_EQ(takeString(out), "");

  // hb_FolderExists ignores case and is 0 for a file and for an empty path.
  EXPECT_EQ(hb_FolderExists("c:\\docs\\SUB2"), 1);
  EXPECT_EQ(hb_FolderExists("C:\\Docs\\a.fm"), 0);
  EXPECT_EQ(hb_FolderExists(""), 0);
  // An existing folder counts as made; one missing level is created on disk.
  EXPECT_EQ(hb_EnsureFolder("C:\\Docs"), 1);
  EXPECT_EQ(hb_EnsureFolder("C:\\Docs\\New"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(onDisk("C:\\Docs\\New")));
  EXPECT_EQ(hb_EnsureFolder("C:\\Docs\\x\\y"), 0);  // one level only
  // A name with "|" is refused.
  EXPECT_EQ(hb_EnsureFolder("C:\\Docs\\a|b"), 0);
}

TEST_F(Paths, ListsByExtensionAndSuffix) {
  F_StringsT list = makeStrings({"a.fm", "b.book", "C.FM", "d.txt", "e.fm"});
  F_StringsT extensions = makeStrings({"fm", ".book"});
  // Worked: with 1, case counts and C.FM goes with d.txt; with 0 it stays. A leading "." in an
  // extension makes no difference.
  hb_StringsKeepExtensions(&list, &extensions, 1);
  EXPECT_EQ(itemsOf(list), (Items{"a.fm", "b.book", "e.fm"}));
  hb_StringsFree(&list);

  list = makeStrings({"a.fm", "b.book", "C.FM", "d.txt", "e.fm"});
  hb_StringsKeepExtensions(&list, &extensions, 0);
  EXPECT_EQ(itemsOf(list), (Items{"a.fm", "b.book", "C.FM", "e.fm"}));
  // Worked: with (1, 0) the suffix matches ignoring case and all three .fm items move to the front
  // in their order; with (0, 1) only exact ".fm" matches, and a.fm and e.fm move to the back.
  hb_StringsSuffixFirst(&list, ".FM", 1, 0);
  EXPECT_EQ(itemsOf(list), (Items{"a.fm", "C.FM", "e.fm", "b.book"}));
  hb_StringsSuffixFirst(&list, ".fm", 0, 1);
  EXPECT_EQ(itemsOf(list), (Items{"C.FM", "b.book", "a.fm", "e.fm"}));
  hb_StringsFree(&list);
  hb_StringsFree(&extensions);
}

TEST_F(Paths, ChoosingAFolder) {
  F_ObjHandleT doc = openDoc("D:\\books\\ch\\one.fm");
  fdk::host::answerChooser("C:\\Chosen");
  // The open document's folder is the start, not the path passed; with 1 the chosen folder gets
  // one trailing separator, never two.
  EXPECT_EQ(takeString(hb_ChooseFolder("C:\\ignored", doc, "Pick", 1)), "C:\\Chosen\\");
  fdk::host::answerChooser("C:\\Chosen\\");
  EXPECT_EQ(takeString(hb_ChooseFolder("C:\\Start", 0, "Pick", 1)), "C:\\Chosen\\");
  fdk::host::answerChooser("C:\\Chosen");
  // With 0 the answer is returned as chosen; a cancelled dialog gives "".
  EXPECT_EQ(takeString(hb_ChooseFolder("C:\\Start", 0, "Pick", 0)), "C:\\Chosen");
  fdk::host::answerChooser(std::nullopt);
  EXPECT_EQ(takeString(hb_ChooseFolder("C:\\Start", 0, "Pick", 1)), "");
  fdk::host::answerChooser("C:\\Chosen");
  // Neither the empty start nor this handle gives a folder, yet the answer is still returned as
  // chosen.
  EXPECT_EQ(takeString(hb_ChooseFolder("", 0x04FFFFF0, "Pick", 0)), "C:\\Chosen");  // no document path
  // Five dialogs were shown; each transcript entry holds its start folder with backslashes
  // doubled, and the fifth must not carry the ThisIsAnERROR text.
  auto choose = transcript("choose");
  ASSERT_EQ(choose.size(), 5u);
  EXPECT_NE(choose[0].find("D:\\\\books\\\\ch\\\\"), std::string::npos) << choose[0];
  EXPECT_NE(choose[1].find("C:\\\\Start"), std::string::npos) << choose[1];
  EXPECT_EQ(choose[4].find("ThisIsAnERROR"), std::string::npos) << choose[4];
  // FA_errno is cleared after the call with the handle that names no document.
  FA_errno = 0;
}

}  // namespace
