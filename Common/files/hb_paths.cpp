/*
 * Paths and folders (see hb_paths.h). Path texts are worked on as whole texts of
 * any length (no fixed work buffers, so a long path is never cut into another
 * one); folders are read through the FDK's file-path and folder calls. Path
 * routines never alert: a missing path gives "", the sentinel (hb_GetFolder) or 0.
 */
#include "hb_paths.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_lists_internal.h"
#include "hb_paths_internal.h"
#include "hb_strings.h"

/* How a folder listing went. */
enum class Listing {
  Missing,    /* no folder at that path */
  Unlistable, /* the folder exists but its listing was refused */
  Listed      /* every entry was visited (or the visitor stopped) */
};

/* ------------------------------------------------------------ helpers */

/* Return the text, NULL reading as "". */
static std::string textOf(ConStringT text) { return text ? text : ""; }

/* Replace the variable's text by a new copy of `text` (the old text is released). */
static void store(StringT *var, const std::string &text) {
  if (var) hb_StrSet(var, text.c_str());
}

/* Return `path` with every forward slash turned into a backslash. */
static std::string withBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

/* Return the text of a new string and release it; NULL gives "". */
static std::string taken(StringT text) {
  std::string result = textOf(text);
  hb_StrFree(&text);
  return result;
}

/* Return true when the text is a missing value: "" or the sentinel. */
static bool missing(const std::string &text) { return hb_StrIsEmpty(text.c_str()); }

/*
 * Return the normal form of a path: forward slashes become backslashes, runs of
 * backslashes become one, the leading run is kept as it was (so a network path
 * keeps its two), trailing backslashes go; then with `toSlashes` every backslash
 * becomes a forward slash, and with `addSeparator` one separator is appended.
 */
static std::string normalForm(const std::string &path, IntT toSlashes, IntT addSeparator) {
  std::string in = withBackslashes(path);
  size_t lead = in.find_first_not_of('\\');
  if (lead == std::string::npos) lead = in.size();
  std::string out(lead, '\\');
  for (size_t i = lead; i < in.size(); ++i) {
    if (in[i] != '\\' || out.back() != '\\') out += in[i];
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  char separator = toSlashes ? '/' : '\\';
  if (toSlashes) std::replace(out.begin(), out.end(), '\\', '/');
  if (addSeparator) out += separator;
  return out;
}

/*
 * Return the folder part of `path` up to and including its last separator (the
 * backslash when the path holds one, else the forward slash), without that
 * separator when `dropSeparator` is set; "" when it has no separator.
 */
static std::string folderOf(const std::string &path, bool dropSeparator) {
  char separator = path.find('\\') != std::string::npos ? '\\' : '/';
  size_t last = path.rfind(separator);
  if (last == std::string::npos) return std::string();
  return path.substr(0, dropSeparator ? last : last + 1);
}

/*
 * Set `parent` to the text before the last backslash of `path`. Returns false
 * (parent "") when the path holds no backslash.
 */
static bool parentOf(const std::string &path, std::string &parent) {
  size_t last = path.rfind('\\');
  parent = last == std::string::npos ? std::string() : path.substr(0, last);
  return last != std::string::npos;
}

/* Return the text after the last backslash of `path`, or the whole path. */
static std::string afterLastBackslash(const std::string &path) {
  size_t last = path.rfind('\\');
  return last == std::string::npos ? path : path.substr(last + 1);
}

/* Remove one trailing `c` from the text, when it ends with one. */
static void dropTrailing(std::string &text, char c) {
  if (!text.empty() && text.back() == c) text.pop_back();
}

/* Return `extension` with a "." in front when it does not start with one. */
static std::string dotted(ConStringT extension) {
  std::string ext = textOf(extension);
  return !ext.empty() && ext[0] == '.' ? ext : "." + ext;
}

/* Return true when the list has at least one item. */
static bool hasItems(const F_StringsT *list) { return list && list->val && list->len > 0; }

/* Return a new empty list with an array. */
static F_StringsT emptyList(void) {
  F_StringsT list{0, nullptr};
  hb_StringsInit(&list, 0, 0);
  return list;
}

/*
 * Visit the entries of the folder `folder` in the order the listing gives them:
 * visit(path, isFolder) with each entry's path, until it answers false.
 */
template <class Visit>
static Listing walkFolder(ConStringT folder, Visit visit) {
  FilePathT *fp = hb_StrIsEmpty(folder) ? nullptr : F_PathNameToFilePath(folder, nullptr, FDefaultPath);
  if (!fp || !F_FilePathProperty(fp, FF_FilePathDirectory)) {
    F_FilePathFree(fp);
    return Listing::Missing;
  }
  FdkDirT *dir = F_FilePathOpenDir(fp, nullptr);
  F_FilePathFree(fp);
  if (!dir) return Listing::Unlistable;
  bool more = true;
  while (more) {
    FilePathT *entry = F_FilePathGetNext(dir, nullptr);
    if (!entry) break;
    StringT text = F_FilePathToPathName(entry, FDefaultPath);
    std::string path = textOf(text);
    hb_StrFree(&text);
    more = visit(path, F_FilePathProperty(entry, FF_FilePathDirectory) != 0);
    F_FilePathFree(entry);
  }
  F_FilePathCloseDir(dir);
  return Listing::Listed;
}

/*
 * Return true when an entry passes the filters of hb_ListFolderEntries: it is a
 * wanted kind (file or folder), and its extension, without or with its ".",
 * is in `include` (when that has items) or else not in `exclude`, without
 * regard to case.
 */
static bool entryWanted(const std::string &path, bool isFolder, IntT includeFiles, IntT includeFolders,
                        const F_StringsT *include, const F_StringsT *exclude) {
  if (isFolder ? !includeFolders : !includeFiles) return false;
  if (!hasItems(include) && !hasItems(exclude)) return true;
  StringT bare = hb_GetExtension(0, path.c_str(), 0);
  StringT withDot = hb_GetExtension(0, path.c_str(), 1);
  const F_StringsT *list = hasItems(include) ? include : exclude;
  bool listed = hb_StringsFind(list, bare, 0, 0, 0) >= 0 || hb_StringsFind(list, withDot, 0, 0, 0) >= 0;
  hb_StrFree(&bare);
  hb_StrFree(&withDot);
  return hasItems(include) ? listed : !listed;
}

/*
 * Return a new string: the path of the document or book `doc` when it is not 0
 * ("" when it has none), else a copy of `path` (NULL gives ""). Returns NULL
 * only when memory runs out. The caller releases it with hb_StrFree.
 */
StringT hb_PathOf(F_ObjHandleT doc, ConStringT path) {
  if (!doc) return hb_StrNew(path);
  StringT name = F_ApiGetString(0, doc, FP_Name);
  return name ? name : hb_StrNew("");
}

/* ------------------------------------------------------------ normal form */

/*
 * Rewrite the path in its normal form: single backslashes (forward slashes
 * turned into backslashes), the leading run of separators kept as it was, no
 * trailing separator; with `toSlashes` forward slashes instead, and with
 * `addSeparator` one separator appended. The old text is released; the variable
 * holds a new allocation afterwards (a NULL text counts as "").
 */
void hb_NormalizePath(StringT *path, IntT toSlashes, IntT addSeparator) {
  if (!path) return;
  store(path, normalForm(textOf(*path), toSlashes, addSeparator));
}

/* Apply hb_NormalizePath to every item of the list and return the item count. */
IntT hb_NormalizePaths(F_StringsT *list, IntT toSlashes, IntT addSeparator) {
  if (!list || !list->val) return 0;
  for (UIntT i = 0; i < list->len; ++i) hb_NormalizePath(&list->val[i], toSlashes, addSeparator);
  return static_cast<IntT>(list->len);
}

/*
 * Remove the root of a path: when it holds a ":", everything up to the last ":"
 * and the separators after it; else, when it starts with "//" or a backslash,
 * the leading separators, the server name and the separators after it (a path
 * that is nothing but a server becomes ""). The old text is released; the
 * variable holds a new allocation afterwards.
 */
void hb_StripPathRoot(StringT *path) {
  if (!path || !*path) return;
  std::string text = *path;
  size_t start = std::string::npos;
  size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    start = colon + 1;
  } else if (text.starts_with("//") || text.starts_with('\\')) {
    size_t server = text.find_first_not_of("/\\");
    start = server == std::string::npos ? text.size() : text.find_first_of("/\\", server);
    if (start == std::string::npos) start = text.size();
  }
  if (start == std::string::npos) return;
  start = std::min(text.size(), text.find_first_not_of("/\\", start));
  store(path, text.substr(start));
}

/* ------------------------------------------------------------ parts of a path */

/*
 * Return the file name of the document's path (doc not 0) or of `path`: blanks
 * around it ignored, the text after its last backslash once normalised (so a
 * trailing separator gives the last folder's name); "" for an empty path. The
 * caller frees the result with hb_StrFree.
 */
StringT hb_GetFileName(F_ObjHandleT doc, ConStringT path) {
  StringT trimmed = hb_PathOf(doc, path);
  hb_StrTrim(&trimmed);
  std::string name = hb_StrIsEmpty(trimmed) ? "" : afterLastBackslash(normalForm(trimmed, 0, 0));
  hb_StrFree(&trimmed);
  return hb_StrNew(name.c_str());
}

/*
 * Return the folder of the document's path (doc not 0) or of `path`, up to and
 * including its last separator (the backslash, or the forward slash in a path
 * that has no backslash), without that separator when `dropSeparator` is 1; ""
 * for a path without separator, and the sentinel for an empty path (also a
 * document without a path). The caller frees the result with hb_StrFree.
 */
StringT hb_GetFolder(F_ObjHandleT doc, ConStringT path, IntT dropSeparator) {
  std::string full = taken(hb_PathOf(doc, path));
  if (missing(full)) return hb_StrNew(HB_ERROR_SENTINEL);
  return hb_StrNew(folderOf(full, dropSeparator == 1).c_str());
}

/*
 * Set `parent` to the text before the last backslash of `path` and return 1; a
 * path without backslash gives 0 and parent "". The old text of `parent` is
 * released; it holds a new allocation afterwards.
 */
IntT hb_GetParentFolder(ConStringT path, StringT *parent) {
  std::string result;
  bool found = parentOf(textOf(path), result);
  store(parent, result);
  return found ? 1 : 0;
}

/*
 * Return the text after the last "." of the document's path (doc not 0) or of
 * `path`, with the "." when `withDot` is set; the whole text when it has no "."
 * (a "." in a folder name counts too). The caller frees the result with hb_StrFree.
 */
StringT hb_GetExtension(F_ObjHandleT doc, ConStringT path, IntT withDot) {
  std::string full = taken(hb_PathOf(doc, path));
  size_t dot = full.rfind('.');
  if (dot == std::string::npos) return hb_StrNew(full.c_str());
  return hb_StrNew(full.substr(withDot ? dot : dot + 1).c_str());
}

/*
 * Replace everything from the last "." of the path on by `ext` (a "." put in
 * front when it has none); a path without "." does not change. The old text is
 * released; the variable holds a new allocation afterwards.
 */
void hb_ReplaceExtension(StringT *path, ConStringT ext) {
  if (!path || !*path) return;
  std::string text = *path;
  size_t dot = text.rfind('.');
  if (dot == std::string::npos) return;
  store(path, text.substr(0, dot) + dotted(ext));
}

/*
 * Return the offset of the "." that starts the extension of the path's file
 * name (the text after its last "\\", "/" or ":"), or -1 when the file name has
 * none (no ".", or only a leading one). A "." in a folder name never counts.
 */
IntT hb_FinalExtensionOffset(ConStringT path) {
  std::string text = textOf(path);
  size_t nameStart = text.find_last_of("\\/:");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) return -1;
  return static_cast<IntT>(dot);
}

/*
 * Set `result` to the text from the last backslash of `path` on, without its
 * leading and trailing backslash; "" when the path holds no backslash. The old
 * text of `result` is released; it holds a new allocation afterwards.
 */
void hb_LastPathComponent(ConStringT path, StringT *result) {
  std::string text = textOf(path);
  size_t last = text.rfind('\\');
  store(result, last == std::string::npos ? std::string() : text.substr(last + 1));
}

/*
 * Set `tail` to `path` without as many leading bytes as `lead` has ("" when lead
 * is longer); nothing happens when either is empty. The old text of `tail` is
 * released; it holds a new allocation afterwards.
 */
void hb_PathTail(ConStringT lead, ConStringT path, StringT *tail) {
  if (hb_StrIsEmpty(lead) || hb_StrIsEmpty(path)) return;
  std::string text = path;
  store(tail, text.substr(std::min(text.size(), std::string(lead).size())));
}

/*
 * Return how many folder levels `path` lies below `base` (0 when they are equal,
 * without regard to case and to one trailing backslash), or -1 when it does not
 * lie below it.
 */
IntT hb_PathDepthBelow(ConStringT path, ConStringT base) {
  std::string current = textOf(path), top = textOf(base);
  dropTrailing(current, '\\');
  dropTrailing(top, '\\');
  IntT depth = 0;
  while (!hb_StrIEqual(current.c_str(), top.c_str())) {
    std::string parent;
    if (!parentOf(current, parent)) return -1;
    current = parent;
    ++depth;
  }
  return depth;
}

/* ------------------------------------------------------------ relative paths */

/*
 * Return the length of the start of `folder` that ".." never climbs out of: the
 * "\\server\share" of a network path (all of it while it names no share), 0
 * for any other path (a drive letter has no parent folder to climb to).
 */
static size_t networkRootLength(const std::string &folder) {
  if (!folder.starts_with("\\\\")) return 0;
  size_t afterServer = folder.find('\\', 2);
  if (afterServer == std::string::npos) return folder.size();
  size_t afterShare = folder.find('\\', afterServer + 1);
  return afterShare == std::string::npos ? folder.size() : afterShare;
}

/*
 * Set `result` to the absolute path of `rel` against a base folder: the folder
 * of the document `doc` when it is not 0, else `base` (taken as a file path whose
 * folder counts when `dropFile` is 1). Each leading "..\" climbs one folder, never
 * above the base's drive or network share (\\server\share); `rel` is always
 * taken as relative. Forward slashes in `rel` count as backslashes. A missing
 * base (NULL, "", the sentinel, a document without a path) gives "". The old
 * text of `result` is released; it holds a new allocation afterwards.
 */
void hb_ResolveRelativePath(ConStringT rel, F_ObjHandleT doc, ConStringT base, StringT *result,
                            IntT dropFile) {
  std::string folder = doc ? folderOf(taken(hb_PathOf(doc, nullptr)), true) : textOf(base);
  if (!doc && dropFile == 1 && !missing(folder)) folder = folderOf(folder, true);
  if (missing(folder)) {
    store(result, "");
    return;
  }
  std::string path = withBackslashes(textOf(rel));
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const size_t root = networkRootLength(folder);
  while (path.starts_with("..\\")) {
    path.erase(0, 3);
    std::string parent;
    if (parentOf(folder, parent) && !parent.empty() && parent.size() >= root) folder = parent;
  }
  path.erase(0, std::min(path.size(), path.find_first_not_of('\\')));
  store(result, folder + "\\" + path);
}

/*
 * Set `result` to the path up from the folder `from` to `to` when `to` does not
 * lie below it: "..\" once per level from `from` up to the nearest folder that
 * holds both, then the rest of `to`. Returns 1, or 0 with result "" when they
 * share no folder. The old text of `result` is released.
 */
IntT hb_RelativePathUp(ConStringT from, ConStringT to, StringT *result) {
  std::string start = textOf(from), target = textOf(to);
  for (std::string *p : {&start, &target}) {
    dropTrailing(*p, '\\');
    dropTrailing(*p, '/');
  }
  auto ups = [](IntT levels) {
    std::string text;
    for (IntT i = 0; i < levels; ++i) text += "..\\";
    return text;
  };
  IntT depth = hb_PathDepthBelow(start.c_str(), target.c_str());
  if (depth >= 0) {
    store(result, ups(depth));
    return 1;
  }
  std::string ancestor = target, parent;
  while (parentOf(ancestor, parent)) {
    ancestor = parent;
    depth = hb_PathDepthBelow(start.c_str(), ancestor.c_str());
    if (depth >= 0) {
      store(result, ups(depth) + target.substr(std::min(target.size(), ancestor.size() + 1)));
      return 1;
    }
  }
  store(result, "");
  return 0;
}

/*
 * Set `result` to the path of `to` relative to `from` (the document's path when
 * doc is not 0): "" for the same folder, "\rest" for a path below it, "..\"
 * steps otherwise (hb_RelativePathUp). With `fileMode` 1 both are file paths:
 * the relative path is made between their folders and `to`'s file name joined
 * to it. Returns 1, or 0 with result "" when no relative path exists. The old
 * text of `result` is released; it holds a new allocation afterwards.
 */
IntT hb_MakeRelativePath(ConStringT from, F_ObjHandleT doc, ConStringT to, StringT *result, IntT fileMode) {
  std::string start = taken(hb_PathOf(doc, from)), target = withBackslashes(textOf(to)), fileName;
  if (fileMode == 1) {
    fileName = afterLastBackslash(target);
    start = folderOf(start, true);
    target = folderOf(target, true);
  }
  std::string relative;
  if (hb_StrIEqual(start.c_str(), target.c_str())) {
    relative.clear();
  } else if (hb_PathDepthBelow(target.c_str(), start.c_str()) >= 0) {
    relative = target.substr(std::min(target.size(), start.size()));
    if (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
    relative = "\\" + relative;
  } else {
    StringT up = nullptr;
    IntT found = hb_RelativePathUp(start.c_str(), target.c_str(), &up);
    relative = textOf(up);
    hb_StrFree(&up);
    if (!found) {
      store(result, "");
      return 0;
    }
  }
  if (fileMode == 1) {
    dropTrailing(relative, '\\');
    relative = relative.empty() ? fileName : relative + "\\" + fileName;
  }
  store(result, relative);
  return 1;
}

/*
 * Make `rel` absolute against doc1 / base1 (hb_ResolveRelativePath, dropFile 1)
 * and then relative to doc2 / base2 (hb_MakeRelativePath, fileMode 1) into
 * `result`; when the second step fails, result is the absolute path. Returns the
 * second step's result. The old text of `result` is released.
 */
IntT hb_RebaseRelativePath(ConStringT rel, StringT *result, F_ObjHandleT doc1, ConStringT base1,
                           F_ObjHandleT doc2, ConStringT base2) {
  StringT absolute = nullptr;
  hb_ResolveRelativePath(rel, doc1, base1, &absolute, 1);
  IntT made = hb_MakeRelativePath(base2, doc2, absolute, result, 1);
  if (!made) store(result, textOf(absolute));
  hb_StrFree(&absolute);
  return made;
}

/*
 * Find the folder (folderMode set) or file `path` names: as it is, else resolved
 * against the file path `base`. When found, the path is replaced by the path
 * found (with `toSlashes` in forward slashes) and 1 returned; else 0 and the
 * path keeps its text with forward slashes turned into backslashes. The old text
 * is released; the variable holds a new allocation afterwards.
 */
IntT hb_LocatePath(StringT *path, ConStringT base, IntT folderMode, IntT toSlashes) {
  if (!path) return 0;
  auto exists = [folderMode](const std::string &p) {
    return folderMode ? hb_FolderExists(p.c_str()) : hb_FileExists(p.c_str());
  };
  auto finish = [toSlashes](std::string p) {
    if (toSlashes) std::replace(p.begin(), p.end(), '\\', '/');
    return p;
  };
  std::string given = withBackslashes(textOf(*path));
  store(path, given);
  if (exists(given)) {
    store(path, finish(given));
    return 1;
  }
  /* A folder's last name survives taking the folder of the resolved path. */
  std::string rel =
      folderMode ? given + (!given.empty() && given.back() == '\\' ? "dummy" : "\\dummy") : given;
  StringT resolved = nullptr;
  hb_ResolveRelativePath(rel.c_str(), 0, base, &resolved, 1);
  std::string found = folderMode ? folderOf(textOf(resolved), true) : textOf(resolved);
  hb_StrFree(&resolved);
  if (!exists(found)) return 0;
  store(path, finish(found));
  return 1;
}

/* ------------------------------------------------------------ folders */

/* Return 1 when the folder `path` can be opened for listing, else 0. */
IntT hb_FolderExists(ConStringT path) {
  return walkFolder(path, [](const std::string &, bool) { return false; }) == Listing::Listed;
}

/*
 * Return 1 when the folder `path` exists (hb_FolderExists) or could be made (one
 * level: its parent must exist), else 0.
 */
IntT hb_EnsureFolder(ConStringT path) {
  if (hb_FolderExists(path)) return 1;
  FilePathT *fp = hb_StrIsEmpty(path) ? nullptr : F_PathNameToFilePath(path, nullptr, FDefaultPath);
  IntT made = fp ? F_MakeDir(fp) : FE_BadParameter;
  F_FilePathFree(fp);
  return made == 0 ? 1 : 0;
}

/*
 * Let the user choose a folder, starting in the folder of the document `doc`
 * when it is not 0 (the host's default folder when the document has no path),
 * else in `path`. Returns the chosen path, with a backslash added when
 * `addSeparator` is 1 and it has none at its end, or "" when the user cancels.
 * The caller frees the result with hb_StrFree.
 */
StringT hb_ChooseFolder(ConStringT path, F_ObjHandleT doc, ConStringT title, IntT addSeparator) {
  std::string start = doc ? folderOf(taken(hb_PathOf(doc, nullptr)), false) : textOf(path);
  if (missing(start)) start.clear();
  StringT choice = nullptr;
  if (F_ApiChooseFile(&choice, title, start.c_str(), "", 4, "") != 0 || !choice) {
    hb_StrFree(&choice);
    return hb_StrNew("");
  }
  if (addSeparator == 1 && !hb_StrEndsWith(choice, "\\", 1)) hb_StrAppend(&choice, "\\");
  return choice;
}

/* ------------------------------------------------------------ listings */

/*
 * Return a new list of the entries (files and folders) of `folder`, each as its
 * full path when `fullPaths` is set or else as its name, in listing order. With
 * `include` items only entries ending in one of those extensions stay; else
 * with `exclude` items those entries go (extensions with or without "."; case
 * by `caseSensitive`). A folder that cannot be listed gives an empty list.
 */
F_StringsT hb_ListFilesInFolder(ConStringT folder, IntT fullPaths, const F_StringsT *include,
                                const F_StringsT *exclude, IntT caseSensitive) {
  F_StringsT list = emptyList();
  std::string where = normalForm(textOf(folder), 0, 0);
  walkFolder(where.c_str(), [&](const std::string &entry, bool) {
    std::string path = normalForm(entry, 0, 0);
    bool keep = hasItems(include)   ? hb_EndsWithExtension(path.c_str(), include, caseSensitive)
                : hasItems(exclude) ? !hb_EndsWithExtension(path.c_str(), exclude, caseSensitive)
                                    : true;
    if (keep) hb_StringsAppend(&list, fullPaths ? path.c_str() : afterLastBackslash(path).c_str());
    return true;
  });
  return list;
}

/*
 * Return a new list of the entries of `folder` that pass the filters: files
 * (`includeFiles`) and folders (`includeFolders`); with `include` items only
 * those whose extension (with or without ".", any case) is listed, else with
 * `exclude` items those whose extension is not; with `contains` only those whose
 * full path holds that text (any case). Entries come as full paths or names.
 * When `limit` is above 0 the listing stops once the list holds that many, with
 * truncated (OUT, may be NULL) set to 1. hb_gError is 0, or 224 when the folder
 * exists but cannot be listed; a folder that does not exist gives an empty list.
 */
F_StringsT hb_ListFolderEntries(ConStringT folder, IntT includeFiles, IntT includeFolders, IntT fullPaths,
                                const F_StringsT *include, const F_StringsT *exclude, ConStringT contains,
                                IntT limit, IntT *truncated) {
  hb_gError = hb_ERR_NONE;
  if (truncated) *truncated = 0;
  F_StringsT list = emptyList();
  std::string where = normalForm(textOf(folder), 0, 0);
  Listing listing = walkFolder(where.c_str(), [&](const std::string &path, bool isFolder) {
    if (!entryWanted(path, isFolder, includeFiles, includeFolders, include, exclude)) return true;
    if (!hb_StrIsEmpty(contains) && hb_StrIndexOf(path.c_str(), contains, 0, 0) < 0) return true;
    hb_StringsAppend(&list, fullPaths ? path.c_str() : afterLastBackslash(path).c_str());
    if (limit > 0 && list.len >= static_cast<UIntT>(limit)) {
      if (truncated) *truncated = 1;
      return false;
    }
    return true;
  });
  if (listing == Listing::Unlistable) hb_gError = hb_ERR_FOLDER_UNLISTABLE;
  return list;
}

/*
 * Return the number of entries of `folder` that pass the kind and extension
 * filters of hb_ListFolderEntries. hb_gError is 0, or 224 when the folder exists
 * but cannot be listed; a folder that does not exist gives 0.
 */
IntT hb_CountFolderEntries(ConStringT folder, IntT includeFiles, IntT includeFolders,
                           const F_StringsT *include, const F_StringsT *exclude) {
  hb_gError = hb_ERR_NONE;
  IntT count = 0;
  std::string where = normalForm(textOf(folder), 0, 0);
  Listing listing = walkFolder(where.c_str(), [&](const std::string &path, bool isFolder) {
    if (entryWanted(path, isFolder, includeFiles, includeFolders, include, exclude)) ++count;
    return true;
  });
  if (listing == Listing::Unlistable) hb_gError = hb_ERR_FOLDER_UNLISTABLE;
  return count;
}

/*
 * Set `result` to the n-th entry (from 1) of the folder listing, its full path
 * (`fullPath` set) or its name; "" when n is below 1 or the folder has fewer
 * entries. Returns 1 when the folder could be listed, else 0. The old text of
 * `result` is released; it holds a new allocation afterwards.
 */
IntT hb_GetFolderEntry(ConStringT folder, IntT n, StringT *result, IntT fullPath) {
  std::string found;
  IntT seen = 0;
  Listing listing = walkFolder(folder, [&](const std::string &path, bool) {
    if (++seen < n) return true;
    found = fullPath ? path : afterLastBackslash(path);
    return false;
  });
  store(result, n >= 1 ? found : std::string());
  return listing == Listing::Listed ? 1 : 0;
}
