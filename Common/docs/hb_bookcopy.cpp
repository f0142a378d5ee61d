/*
 * Whole-book operations: the book copy with its retargeting, and book-wide
 * open, save and close. Each walks the book's documents depth-first with the
 * book component cursor.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hb_bookcopy.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"

/* The copy mark of a component the copy does not carry over. */
static const char kNoneMark[] = "<none>";

/* One component of a copy: its old path and its new one ("<none>" when not carried). */
struct CopyEntry {
  std::string oldPath;
  std::string newPath;
};

/* Return a string property as a std::string, releasing the host's copy. */
static std::string getString(F_ObjHandleT doc, F_ObjHandleT obj, IntT prop) {
  StringT s = F_ApiGetString(doc, obj, prop);
  std::string out = s ? s : "";
  F_ApiDeallocateString(&s);
  return out;
}

/* Return the file name of a path or of a document's path as a std::string. */
static std::string fileNameOf(F_ObjHandleT doc, ConStringT path) {
  StringT name = hb_GetFileName(doc, path);
  std::string out = name ? name : "";
  hb_StrFree(&name);
  return out;
}

/* Return 1 when two paths name one file: equal once normalised, in any case. */
static IntT samePath(const std::string &a, const std::string &b) {
  StringT x = hb_StrNew(a.c_str()), y = hb_StrNew(b.c_str());
  hb_NormalizePath(&x, 0, 0);
  hb_NormalizePath(&y, 0, 0);
  IntT same = hb_StrIEqual(x, y);
  hb_StrFree(&x);
  hb_StrFree(&y);
  return same;
}

/* Return the path with "." and ".." taken out as Windows takes them, or the
 * path as it is when it cannot be parsed. */
static std::string withoutDots(const std::string &path) {
  FilePathT *fp = F_PathNameToFilePath(path.c_str(), nullptr, FDosPath);
  if (!fp) return path;
  StringT text = F_FilePathToPathName(fp, FDosPath);
  F_FilePathFree(fp);
  std::string out = text ? text : path;
  F_ApiDeallocateString(&text);
  return out;
}

/* Return 1 when two folders are one, however they are spelled: equal once "."
 * and ".." are taken out (in any case), or, where both exist, one folder by
 * identity (links followed). Used to compare only; paths keep their spelling. */
static IntT sameFolder(const std::string &a, const std::string &b) {
  return samePath(withoutDots(a), withoutDots(b)) || hb_SameFile(a.c_str(), b.c_str());
}

/* Return the folder of a path, without its trailing separator. */
static std::string folderOf(const std::string &path) {
  StringT folder = hb_GetFolder(0, path.c_str(), 1);
  std::string out = folder ? folder : "";
  hb_StrFree(&folder);
  return out;
}

/* Return 1 when the component carries the "<none>" copy mark, else 0. */
static IntT isNoneComponent(F_ObjHandleT component) {
  return hb_StrIEqual(getString(0, component, FP_ComponentCopyMark).c_str(), kNoneMark);
}

/*
 * Return the first path by which the copy would reach one file twice, or ""
 * when there is none: a component that is the book's file or an earlier
 * component's under another name (a hard link, a file or folder link), or a
 * file the copy would write (the target folder and the book's or a copied
 * component's file name) that is the book's or a component's own file. Files
 * are compared by identity where both exist.
 */
static std::string fileReachedTwice(F_ObjHandleT book, const std::string &bookPath,
                                    const std::string &folder) {
  // Each path's identity is read once and kept as a key.
  auto identity = [](const std::string &path) -> std::optional<std::array<uint32_t, 3>> {
    hb_FileIdT id;
    if (!hb_FileIdentity(path.c_str(), &id)) return std::nullopt;
    return std::array<uint32_t, 3>{id.volume, id.indexHigh, id.indexLow};
  };
  std::set<std::array<uint32_t, 3>> ownFiles;
  if (auto own = identity(bookPath)) ownFiles.insert(*own);
  std::vector<std::string> written = {folder + fileNameOf(0, bookPath.c_str())};
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    std::string path = getString(0, c, FP_Name);
    auto file = identity(path);
    if (file && !ownFiles.insert(*file).second) return path;
    if (!isNoneComponent(c)) written.push_back(folder + fileNameOf(0, path.c_str()));
  }
  for (const auto &copy : written) {
    auto file = identity(copy);
    if (file && ownFiles.count(*file)) return copy;
  }
  return "";
}

/* Record a failure: failPath (when given) receives `path`, hb_gError the code, hb_gAbort 1. */
static F_ObjHandleT copyFailed(StringT *failPath, const std::string &path, IntT code) {
  if (failPath) hb_StrSet(failPath, path.c_str());
  hb_gError = code;
  hb_gAbort = 1;
  return 0;
}

/* Return 1 when the folder can be listed, else 0. */
static IntT folderListable(ConStringT folder) {
  if (hb_StrIsEmpty(folder)) return 0;
  FilePathT *fp = F_PathNameToFilePath(folder, nullptr, FDefaultPath);
  if (!fp) return 0;
  IntT status = 0;
  FdkDirT *dir = F_FilePathOpenDir(fp, &status);
  F_FilePathFree(fp);
  if (!dir) return 0;
  F_FilePathCloseDir(dir);
  return 1;
}

/*
 * Point the document's cross-references into the copy: a target equal to a
 * recorded old path takes that entry's new path (a "<none>" entry: the target
 * folder and the old file name); with retargetAll any other target takes the
 * target folder and its own file name.
 */
static void retargetXRefs(F_ObjHandleT doc, const std::vector<CopyEntry> &entries, const std::string &folder,
                          IntT retargetAll) {
  for (F_ObjHandleT x = F_ApiGetId(0, doc, FP_FirstXRefInDoc); x; x = F_ApiGetId(doc, x, FP_NextXRefInDoc)) {
    std::string file = getString(doc, x, FP_XRefFile);
    if (file.empty()) continue;
    bool matched = false;
    for (const auto &e : entries) {
      if (!hb_StrIEqual(file.c_str(), e.oldPath.c_str())) continue;
      if (e.newPath == kNoneMark) {
        std::snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%s%s", folder.c_str(),
                      fileNameOf(0, e.oldPath.c_str()).c_str());
        F_ApiSetString(doc, x, FP_XRefFile, hb_gMsgBuf);
      } else {
        F_ApiSetString(doc, x, FP_XRefFile, e.newPath.c_str());
      }
      matched = true;
      break;
    }
    if (!matched && retargetAll)
      F_ApiSetString(doc, x, FP_XRefFile, (folder + fileNameOf(0, file.c_str())).c_str());
  }
}

/*
 * Copy the book and its component documents into targetFolder: the documents
 * are saved there under their file names (the open documents take the new
 * names), their cross-references and the new book's component paths point at
 * the copies. A component marked "<none>" is not copied; its document, which
 * the user had open, is closed when it has no unsaved changes and otherwise
 * stays open so no edit is lost. Two components of one file name, a component
 * of the book's own file name and a component whose copy would be the file
 * itself are refused (218, that component's path) before anything is opened
 * or saved; so are a component that is the book's or an earlier component's
 * file under another name, and a copy that would be written into the book's or
 * a component's file (218, the copy's path). Returns the new book, or 0 with
 * hb_gError (and failPath, when given, which the caller frees) set; hb_gAbort
 * is 1 on every failure but a confirmed cancel (210).
 */
F_ObjHandleT hb_CopyBook(F_ObjHandleT book, ConStringT targetFolder, StringT *failPath,
                         IntT dropNoneComponents, IntT retargetAll) {
  hb_gError = hb_ERR_NONE;
  hb_gAbort = 0;
  if (!book) return copyFailed(nullptr, "", hb_ERR_NO_DOC);
  if (!folderListable(targetFolder)) return copyFailed(nullptr, "", hb_ERR_FOLDER_UNLISTABLE);
  StringT normal = hb_StrNew(targetFolder);
  hb_NormalizePath(&normal, 0, 1);
  const std::string folder = normal ? normal : "";
  hb_StrFree(&normal);

  // Copies are named by file name alone: two components of one file name in
  // different folders, or a component named as the book (a nested book),
  // would be copied onto one file; a copy into the book's folder would be
  // saved over the book, and one into a component's folder over the
  // component, its cross-references retargeted in the user's own file. The
  // folders are compared however they are spelled ("..", ".", links).
  // Refused before anything is opened or saved, naming the book or the
  // component.
  const std::string bookPath = getString(0, book, FP_Name);
  if (sameFolder(folder, folderOf(bookPath))) return copyFailed(failPath, bookPath, hb_ERR_COPY_SAVE);
  std::vector<std::string> names = {fileNameOf(0, bookPath.c_str())};
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    if (isNoneComponent(c)) continue;
    std::string path = getString(0, c, FP_Name);
    std::string name = fileNameOf(0, path.c_str());
    for (const auto &seen : names)
      if (hb_StrIEqual(seen.c_str(), name.c_str())) return copyFailed(failPath, path, hb_ERR_COPY_SAVE);
    if (sameFolder(folder, folderOf(path))) return copyFailed(failPath, path, hb_ERR_COPY_SAVE);
    names.push_back(name);
  }
  // A link or a hard link may give one file two names: a copy written through
  // it would overwrite the user's own book or component, and a file listed
  // twice would be copied twice and fail half-way.
  const std::string twice = fileReachedTwice(book, bookPath, folder);
  if (!twice.empty()) return copyFailed(failPath, twice, hb_ERR_COPY_SAVE);

  std::vector<CopyEntry> entries;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    if (hb_UserCancelled("")) return 0;
    std::string path = getString(0, c, FP_Name);
    if (isNoneComponent(c)) {
      entries.push_back({path, kNoneMark});
      continue;
    }
    F_ObjHandleT doc = hb_OpenDocument(path.c_str(), 0, 0, 1, 0, 0, 1);
    if (!doc) return copyFailed(failPath, path, hb_ERR_COPY_OPEN);
    entries.push_back({path, folder + fileNameOf(doc, nullptr)});
  }

  const std::string oldBookPath = getString(0, book, FP_Name);
  const std::string newBookPath = folder + fileNameOf(0, oldBookPath.c_str());
  FA_errno = 0;
  F_ObjHandleT newBook = hb_SaveDocument(book, newBookPath.c_str(), -1, 1, 0, 0);
  std::string savedPath = newBook ? getString(0, newBook, FP_Name) : "";
  if (!newBook || FA_errno || hb_StrIEqual(savedPath.c_str(), oldBookPath.c_str()) ||
      (newBookPath.find("..") == std::string::npos && !hb_StrIEqual(savedPath.c_str(), newBookPath.c_str())))
    return copyFailed(failPath, newBookPath, hb_ERR_COPY_BOOK);
  F_ObjHandleT source = hb_OpenDocument(oldBookPath.c_str(), 0, 0, 1, 1, 0, 1);
  if (!source) return copyFailed(failPath, oldBookPath, hb_ERR_COPY_BOOK);

  size_t i = 0;
  F_ObjHandleT oc = hb_BookFirstComponent(source, hb_COMPONENT_FILE);
  F_ObjHandleT nc = hb_BookFirstComponent(newBook, hb_COMPONENT_FILE);
  for (; oc && nc && i < entries.size(); ++i) {
    if (hb_UserCancelled("")) return 0;
    F_ObjHandleT doc = hb_GetComponentDoc(source, oc, 0, 0, 0, 0, 0, nullptr);
    if (!doc) return copyFailed(failPath, entries[i].oldPath, hb_ERR_INDEX_PAST_END);
    std::snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "  Processing...  %s", fileNameOf(doc, nullptr).c_str());
    hb_StatusDialogSetLines("*", "*", hb_gMsgBuf, "*");
    if (entries[i].newPath == kNoneMark) {
      F_ApiSetString(0, nc, FP_ComponentCopyMark, kNoneMark);
      // Without the flag the host refuses to close a document with unsaved changes: the
      // copy never opened it, so the user's edits stay in their open window.
      F_ApiClose(doc, 0);
    } else {
      // The copy is saved first and the open document becomes it, so the
      // retargeting changes the copy only, never the user's own file; a copy
      // that then cannot be saved again is named by its path.
      const std::string name = fileNameOf(doc, nullptr);
      if (!hb_SaveDocument(doc, entries[i].newPath.c_str(), -1, 1, 0, 1))
        return copyFailed(failPath, name, hb_ERR_COPY_SAVE);
      F_ApiSetString(0, nc, FP_Name, entries[i].newPath.c_str());
      retargetXRefs(doc, entries, folder, retargetAll);
      if (!hb_SaveDocument(doc, entries[i].newPath.c_str(), -1, 1, 0, 1))
        return copyFailed(failPath, entries[i].newPath, hb_ERR_COPY_SAVE);
    }
    oc = hb_BookNextComponent(source, hb_COMPONENT_FILE);
    nc = hb_BookNextComponent(newBook, hb_COMPONENT_FILE);
  }

  if (source != newBook) F_ApiClose(source, FF_CLOSE_MODIFIED);
  if (dropNoneComponents) {
    std::vector<F_ObjHandleT> drop;
    for (F_ObjHandleT c = hb_BookFirstComponent(newBook, hb_COMPONENT_FILE); c;
         c = hb_BookNextComponent(newBook, hb_COMPONENT_FILE))
      if (isNoneComponent(c)) drop.push_back(c);
    for (F_ObjHandleT c : drop) F_ApiDelete(newBook, c);
  }
  return newBook;
}

/*
 * Open the book from path when book is 0 and path is not empty, then every
 * component document in order, and make the book the active book. Returns
 * the book, 0 when there is none or it cannot be opened.
 */
F_ObjHandleT hb_OpenBookComponents(F_ObjHandleT book, ConStringT path) {
  if (!book && !hb_StrIsEmpty(path)) book = hb_OpenDocument(path, 0, 0, 1, 1, 0, 1);
  if (!book) return 0;
  // Each step opens the next component's document; the walk itself is the work.
  F_ObjHandleT doc = hb_FirstComponentDoc(book, 1, 0);
  while (doc) doc = hb_NextComponentDoc(book, doc, 1, 0, 0);
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  return book;
}

/*
 * Save the book under its own path and, with withComponents, every component's
 * open document the same way. Returns the saved book; 0 when its save fails or,
 * with withComponents, at the first component whose document is not open or
 * does not save (the walk stops there).
 */
F_ObjHandleT hb_SaveBookAndComponents(F_ObjHandleT book, IntT withComponents) {
  F_ObjHandleT saved = book ? hb_SaveDocument(book, "", -1, 1, 0, 0) : 0;
  if (!saved || !withComponents) return saved;
  F_UIntsT components = hb_ListComponentsOnce(saved);  // a file listed twice is saved once
  F_ObjHandleT result = saved;
  for (UIntT i = 0; i < components.len && result; ++i) {
    F_ObjHandleT doc = hb_GetOpenComponentDoc(saved, components.val[i]);
    if (!doc || !hb_SaveDocument(doc, "", -1, 1, 0, 0)) result = 0;
  }
  hb_UIntsFree(&components);
  return result;
}

/*
 * Save (when save is set) and close every open component document of the book
 * in order, then with includeBook the book itself. Returns the result of
 * hb_SaveAndClose for the book with includeBook, else for the last document
 * (0 when none was open).
 */
IntT hb_SaveAndCloseBookDocs(F_ObjHandleT book, IntT includeBook, IntT save) {
  IntT result = 0;
  F_ObjHandleT doc = book ? hb_FirstComponentDoc(book, 0, 1) : 0;
  while (doc) {
    F_ObjHandleT next = hb_NextComponentDoc(book, doc, 0, 0, 1);
    result = hb_SaveAndClose(doc, save);
    doc = next;
  }
  if (includeBook && book) result = hb_SaveAndClose(book, save);
  return result;
}

/* Return the document's tag: the definition of its "HarbrookTag" variable format, or "". */
static std::string docTag(F_ObjHandleT doc) {
  F_ObjHandleT fmt = F_ApiGetNamedObject(doc, FO_VarFmt, "HarbrookTag");
  return fmt ? getString(doc, fmt, FP_Fmt) : "";
}

/* Return the tag of the root element of the document's main flow, or "". */
static std::string rootTagOf(F_ObjHandleT doc) {
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT root = flow ? F_ApiGetId(doc, flow, FP_HighestLevelElement) : 0;
  F_ObjHandleT def = root ? F_ApiGetId(doc, root, FP_ElementDef) : 0;
  return def ? getString(doc, def, FP_Name) : "";
}

/*
 * Close, dropping unsaved changes, every open document (only those off screen
 * with hiddenOnly) whose tag is `tag` and whose main flow's root element has
 * the tag rootTag (an empty rootTag matches any). A document the host refuses
 * to close is skipped. Returns the number closed.
 */
IntT hb_CloseTaggedDocs(IntT hiddenOnly, ConStringT tag, ConStringT rootTag) {
  IntT closed = 0;
  std::vector<F_ObjHandleT> refused;
  for (bool again = true; again;) {
    again = false;
    for (F_ObjHandleT doc = F_ApiGetId(0, 0, FP_FirstOpenDoc); doc;
         doc = F_ApiGetId(0, doc, FP_NextOpenDoc)) {
      if (std::find(refused.begin(), refused.end(), doc) != refused.end()) continue;
      if (hiddenOnly && F_ApiGetInt(0, doc, FP_IsOnScreen)) continue;
      if (docTag(doc) != (tag ? tag : "")) continue;
      if (!hb_StrIsEmpty(rootTag) && rootTagOf(doc) != rootTag) continue;
      if (F_ApiClose(doc, FF_CLOSE_MODIFIED) == 0) {
        ++closed;
      } else {
        refused.push_back(doc);
      }
      again = true;
      break;
    }
  }
  return closed;
}
