/*
 * The library's view of FrameMaker's session: the active book and document, the
 * open documents and books, finding one from what a user, a setting or a client
 * call names (an id, a path, a file name, a piece of a path), and moving
 * between a book and the documents of its components. Every lookup walks the
 * host's chains afresh; only a walk over a book's documents keeps what it read
 * (its components' plan and the file identities it read) from one step to the
 * next, for as long as the walk goes on.
 */
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_paths_internal.h"
#include "hb_strings.h"

/* The name path-matching gives a document or book never saved. */
static const char kUnsaved[] = "(Unsaved document)";

/* Positions of the component walk below this are positions, not ids. */
#define FIRST_COMPONENT_ID 100000u

/* Return a new string: the path, normalised (no options). */
static StringT normalised(ConStringT path) {
  StringT copy = hb_StrNew(path);
  hb_NormalizePath(&copy, 0, 0);
  return copy;
}

/* Return 1 when the id is one of the chain starting at session property `first`. */
static IntT inChain(F_ObjHandleT id, IntT first, IntT next) {
  for (F_ObjHandleT h = F_ApiGetId(0, 0, first); h; h = F_ApiGetId(0, h, next))
    if (h == id) return 1;
  return 0;
}

/* Return the first (or, with `last`, the last) object of the chain whose path
 * equals `path` without regard to case; a path-less object compares as
 * "(Unsaved document)". 0 for an empty path. */
static F_ObjHandleT findByPath(ConStringT path, IntT first, IntT next, IntT last) {
  if (hb_StrIsEmpty(path)) return 0;
  F_ObjHandleT found = 0;
  for (F_ObjHandleT h = F_ApiGetId(0, 0, first); h; h = F_ApiGetId(0, h, next)) {
    StringT p = hb_PathOf(h, nullptr);
    IntT same = hb_StrIEqual(hb_StrIsEmpty(p) ? kUnsaved : p, path);
    hb_StrFree(&p);
    if (same) {
      found = h;
      if (!last) break;
    }
  }
  return found;
}

/* Return 1 when the two paths name the same file: both normalised, compared
 * without regard to case. An empty path names nothing. */
static IntT samePath(ConStringT a, ConStringT b) {
  if (hb_StrIsEmpty(a) || hb_StrIsEmpty(b)) return 0;
  StringT x = normalised(a), y = normalised(b);
  IntT same = F_StrICmp(x, y) == 0;
  hb_StrFree(&x);
  hb_StrFree(&y);
  return same;
}

/* ---------------------------------------------------------------- file identities */

/* A file's identity (hb_FileIdentity) as a key: the volume and the high part of
 * the file index, then its low part. */
typedef std::pair<uint64_t, uint32_t> IdentityKey;

/* The identities a walk read, by path text; a path read and found to lead
 * nowhere has none. A path is read once while the walk goes on, and again only
 * after a save put a new file there (hb_ForgetFileIdentity). */
typedef std::unordered_map<std::string, std::optional<IdentityKey>> Identities;

/* Return the identity of the file `path` leads to (nothing for an empty path or
 * one that leads nowhere): from `known` when it holds the path, else read (and
 * kept in `known` when given). */
static std::optional<IdentityKey> identityOf(ConStringT path, Identities *known) {
  if (hb_StrIsEmpty(path)) return std::nullopt;
  auto read = [path]() -> std::optional<IdentityKey> {
    hb_FileIdT id;
    if (!hb_FileIdentity(path, &id)) return std::nullopt;
    return IdentityKey{(static_cast<uint64_t>(id.volume) << 32) | id.indexHigh, id.indexLow};
  };
  if (!known) return read();
  auto [at, fresh] = known->try_emplace(path);
  if (fresh) at->second = read();
  return at->second;
}

/* The open documents (and books, when asked for) indexed once, for lookups by
 * path: by path text (fileKey) and, read when a lookup first needs it, by
 * file identity. Where several open files share a key, the first in the
 * session's order is the one found, as a pass over the open list finds. */
struct OpenFiles {
  std::vector<std::pair<F_ObjHandleT, std::string>> open;  // each with its path
  std::unordered_map<std::string, F_ObjHandleT> byPath;
  std::map<IdentityKey, F_ObjHandleT> byFile;
  bool filesRead = false;  // `byFile` filled
};

static std::string fileKey(ConStringT path);

/* Return the open documents (with `includeBooks`, and books), hidden and
 * unnamed ones too, indexed by path text; no identity is read yet. */
static OpenFiles indexOpenFiles(IntT includeBooks) {
  OpenFiles files;
  F_UIntsT open = hb_ListOpenDocsAndBooks(1, includeBooks, 1, 1);
  for (UIntT i = 0; i < open.len; ++i) {
    StringT p = hb_PathOf(open.val[i], nullptr);
    files.open.emplace_back(open.val[i], p ? p : "");
    hb_StrFree(&p);
    std::string key = fileKey(files.open.back().second.c_str());
    if (!key.empty()) files.byPath.emplace(key, open.val[i]);
  }
  hb_UIntsFree(&open);
  return files;
}

/* Return the open file of `files` that `path` names: the first whose path
 * names it, else (and only then) the first that is its file under another
 * name; 0 when none is. The path's identity is read only when no path text
 * matches, the open files' identities once per index; both come from and go to
 * `known` when it is given. */
static F_ObjHandleT lookUpOpenFile(OpenFiles &files, ConStringT path, Identities *known) {
  if (hb_StrIsEmpty(path)) return 0;
  auto named = files.byPath.find(fileKey(path));
  if (named != files.byPath.end()) return named->second;
  std::optional<IdentityKey> wanted = identityOf(path, known);
  if (!wanted) return 0;
  if (!files.filesRead) {
    files.filesRead = true;
    for (const auto &[id, p] : files.open)
      if (std::optional<IdentityKey> file = identityOf(p.c_str(), known)) files.byFile.emplace(*file, id);
  }
  auto same = files.byFile.find(*wanted);
  return same == files.byFile.end() ? 0 : same->second;
}

/* Return the open document (with `includeBooks`, or book) of the file `path`
 * names, as hb_FindOpenFile does; identities come from and go to `known` when
 * it is given (a walk's), else each is read once for this lookup. */
static F_ObjHandleT findOpenFile(ConStringT path, IntT includeBooks, Identities *known) {
  if (hb_StrIsEmpty(path)) return 0;
  OpenFiles files = indexOpenFiles(includeBooks);
  return lookUpOpenFile(files, path, known);
}

/* Return the open document or book of the file the component's path names
 * (hb_FindOpenFile; identities from and to `known` when given), or 0; hidden
 * ones count. */
static F_ObjHandleT openDocOfComponent(F_ObjHandleT book, F_ObjHandleT component,
                                       Identities *known = nullptr) {
  StringT path = F_ApiGetString(book, component, FP_Name);
  // A component may be a book: one the user has open is found like a document,
  // so that no caller takes it for closed and opens (and later closes) it.
  F_ObjHandleT found = findOpenFile(path, 1, known);
  hb_StrFree(&path);
  return found;
}

/* Open a component's file with the library's open wrapper; `openedHere` (when
 * given) as hb_OpenDocumentOwned sets it. */
static F_ObjHandleT openComponent(F_ObjHandleT book, F_ObjHandleT component, IntT optionA, IntT optionB,
                                  IntT invisible, IntT optionC, IntT *openedHere = nullptr) {
  StringT path = F_ApiGetString(book, component, FP_Name);
  F_ObjHandleT doc = hb_OpenDocumentOwned(path, 0, 0, optionA, optionB, invisible, optionC, openedHere);
  hb_StrFree(&path);
  return doc;
}

/* ---------------------------------------------------------------- the session */

/* Return the active book, 0 when none. */
F_ObjHandleT hb_GetActiveBook(void) { return F_ApiGetId(0, 0, FP_ActiveBook); }

/*
 * Put a document on screen, make it the active one and bring it to the front;
 * return the active document read back (so 0 only reads it).
 */
F_ObjHandleT hb_ActivateDoc(F_ObjHandleT doc) {
  if (doc) {
    F_ApiSetInt(0, doc, FP_IsOnScreen, 1);
    F_ApiSetId(0, 0, FP_ActiveDoc, doc);
    F_ApiSetInt(0, doc, FP_IsInFront, 1);
  }
  return F_ApiGetId(0, 0, FP_ActiveDoc);
}

/*
 * Return what an id is: 2 for an open book, 4 for an open document, 0 for id 0
 * and for a book or document that is not open, the kind byte for anything else.
 */
IntT hb_OpenFileKind(F_ObjHandleT ignored, F_ObjHandleT id) {
  (void)ignored;
  if (!id) return 0;
  IntT kind = FO_KindOf(id);
  if (kind == FO_Book) return inChain(id, FP_FirstOpenBook, FP_NextOpenBook) ? FO_Book : 0;
  if (kind == FO_Doc) return inChain(id, FP_FirstOpenDoc, FP_NextOpenDoc) ? FO_Doc : 0;
  return kind;
}

/* Return 1 when the id's kind byte is that of a book. */
IntT hb_IsBookId(F_ObjHandleT id) { return FO_KindOf(id) == FO_Book; }

/*
 * Return 1 when the id is an open book. The builds for FrameMaker 9 to 2015 take
 * any object with a first component for an open book.
 */
IntT hb_IsBookOpen(F_ObjHandleT id) {
#if HB_BUILD_HOST_VERSION <= 13
  return F_ApiGetId(0, id, FP_FirstComponentInBook) != 0;
#else
  return id && inChain(id, FP_FirstOpenBook, FP_NextOpenBook);
#endif
}

#if HB_BUILD_HOST_VERSION >= 15
/* Return 1 when the id is an open document. */
IntT hb_IsDocOpen(F_ObjHandleT id) { return id && inChain(id, FP_FirstOpenDoc, FP_NextOpenDoc); }
#endif

/* Return the Structure View window (the last open document titled "Structure
 * View", any case), 0 when none. */
F_ObjHandleT hb_FindStructureView(void) {
  F_ObjHandleT found = 0;
  for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc)) {
    StringT title = F_ApiGetString(0, d, FP_Label);
    if (hb_StrIEqual(title, "Structure View")) found = d;
    hb_StrFree(&title);
  }
  return found;
}

/* Append the objects of one chain that pass the screen and name tests. */
static void listChain(F_UIntsT *out, IntT first, IntT next, IntT includeHidden, IntT includeUnnamed) {
  for (F_ObjHandleT h = F_ApiGetId(0, 0, first); h; h = F_ApiGetId(0, h, next)) {
    if (!includeHidden && !F_ApiGetInt(0, h, FP_IsOnScreen)) continue;
    StringT p = hb_PathOf(h, nullptr);
    IntT named = !hb_StrIsEmpty(p);
    hb_StrFree(&p);
    if (named || includeUnnamed) hb_UIntsPush(out, h);
  }
}

/*
 * Return a new list of the open documents (with `docs`) and then the open
 * books (with `books`), each in FrameMaker's order; off-screen ones only with
 * `includeHidden`, path-less ones only with `includeUnnamed`.
 */
F_UIntsT hb_ListOpenDocsAndBooks(IntT docs, IntT books, IntT includeHidden, IntT includeUnnamed) {
  F_UIntsT out;
  hb_UIntsInit(&out, 0, 0);
  if (docs) listChain(&out, FP_FirstOpenDoc, FP_NextOpenDoc, includeHidden, includeUnnamed);
  if (books) listChain(&out, FP_FirstOpenBook, FP_NextOpenBook, includeHidden, includeUnnamed);
  return out;
}

/* Return 1 when the text is a decimal number and nothing else. */
static IntT allDigits(ConStringT text) {
  if (hb_StrIsEmpty(text)) return 0;
  for (const char *p = text; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  return 1;
}

/*
 * Return the open document (or, with `includeBooks`, book) that the text names,
 * 0 when none. The text may be the decimal id of an open one, its path, its
 * file name, or (with `allowSubstring`) a piece of its path; a never-saved one
 * is named by its title. Every open one is tried for an exact path before any
 * for its file name, and for its file name before any for a piece: a later
 * document whose path equals the text wins over an earlier one with the same
 * file name or a path that holds the text.
 */
F_ObjHandleT hb_FindOpenDocOrBook(ConStringT text, IntT allowSubstring, IntT includeBooks) {
  if (hb_StrIsEmpty(text)) return 0;
  StringT wanted = normalised(text);
  if (allDigits(wanted)) {
    F_ObjHandleT id = static_cast<F_ObjHandleT>(F_StrAlphaToInt(wanted));
    IntT open = hb_IsBookId(id) ? includeBooks && hb_IsBookOpen(id)
                                : FO_KindOf(id) == FO_Doc && inChain(id, FP_FirstOpenDoc, FP_NextOpenDoc);
    if (id && open) {
      hb_StrFree(&wanted);
      return id;
    }
  }
  F_UIntsT candidates = hb_ListOpenDocsAndBooks(1, includeBooks, 1, 1);
  // Three passes over all candidates: the exact path, the file name, a piece.
  F_ObjHandleT found = 0;
  for (IntT pass = 0; pass < 3 && !found; ++pass) {
    if (pass == 2 && !allowSubstring) break;
    for (UIntT i = 0; i < candidates.len && !found; ++i) {
      F_ObjHandleT h = candidates.val[i];
      StringT name = hb_PathOf(h, nullptr);
      if (hb_StrIsEmpty(name)) {
        hb_StrFree(&name);
        name = F_ApiGetString(0, h, FP_Label);
      }
      hb_NormalizePath(&name, 0, 0);
      if (pass == 0) {
        if (hb_StrIEqual(name, wanted)) found = h;
      } else if (pass == 1) {
        StringT file = hb_GetFileName(0, name);
        if (hb_StrIEqual(file, wanted)) found = h;
        hb_StrFree(&file);
      } else if (hb_StrIndexOf(name, wanted, 0, 0) >= 0) {
        found = h;
      }
      hb_StrFree(&name);
    }
  }
  hb_UIntsFree(&candidates);
  hb_StrFree(&wanted);
  return found;
}

/* Return the first open document whose path equals `path` without regard to
 * case ("(Unsaved document)" names one never saved); 0 when none. */
F_ObjHandleT hb_FindOpenDocByPath(ConStringT path) {
  return findByPath(path, FP_FirstOpenDoc, FP_NextOpenDoc, 0);
}

/* As hb_FindOpenDocByPath, over the open books. */
F_ObjHandleT hb_FindOpenBookByPath(ConStringT path) {
  return findByPath(path, FP_FirstOpenBook, FP_NextOpenBook, 0);
}

/* As hb_FindOpenDocByPath, but the last such document. */
F_ObjHandleT hb_FindLastOpenDocByPath(ConStringT path) {
  return findByPath(path, FP_FirstOpenDoc, FP_NextOpenDoc, 1);
}

/*
 * Return the open document (with `includeBooks`, or book) of the file `path`
 * names, hidden and unnamed ones included: the first whose path names it
 * (both normalised, compared without regard to case), else the first that is
 * the same file under another name (a folder link, a hard link, a link to the
 * file), as the host's open finds it. 0 when none, or for an empty path.
 */
F_ObjHandleT hb_FindOpenFile(ConStringT path, IntT includeBooks) {
  return findOpenFile(path, includeBooks, nullptr);
}

/*
 * Return the first open document (hidden and unnamed ones too) whose title
 * equals the text, or with `substring` contains it; exact with `caseSensitive`,
 * else without regard to case. 0 when none.
 */
F_ObjHandleT hb_FindOpenDocByTitle(ConStringT title, IntT substring, IntT caseSensitive) {
  F_UIntsT docs = hb_ListOpenDocsAndBooks(1, 0, 1, 1);
  F_ObjHandleT found = 0;
  for (UIntT i = 0; i < docs.len && !found; ++i) {
    StringT label = F_ApiGetString(0, docs.val[i], FP_Label);
    IntT match = substring ? hb_StrIndexOf(label, title, 0, caseSensitive) >= 0
                           : (caseSensitive ? hb_StrEqual(label, title) : hb_StrIEqual(label, title));
    if (match) found = docs.val[i];
    hb_StrFree(&label);
  }
  hb_UIntsFree(&docs);
  return found;
}

/* Return the first open document whose main flow's root element has the tag;
 * 0 when none. */
F_ObjHandleT hb_FindOpenDocByRootTag(ConStringT tag, IntT caseSensitive) {
  for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc)) {
    F_ObjHandleT root = hb_GetRootElement(d, "", 0);
    if (!root) continue;
    StringT rootTag = hb_GetElementTag(d, root, 0);
    IntT match = caseSensitive ? hb_StrEqual(rootTag, tag) : hb_StrIEqual(rootTag, tag);
    hb_StrFree(&rootTag);
    if (match) return d;
  }
  return 0;
}

/* Return the element id written in the text; with a document, only when the
 * object with that id is an element there (non-zero element type), else 0. */
F_ObjHandleT hb_ElementIdFromText(F_ObjHandleT doc, ConStringT text) {
  F_ObjHandleT id = static_cast<F_ObjHandleT>(F_StrAlphaToInt(text));
  if (doc && (!id || !F_ApiGetInt(doc, id, FP_ElementType))) return 0;
  return id;
}

/*
 * Return a new list parallel to hb_ListOpenDocsAndBooks with the same flags:
 * each object's path, or with `fileNames` its file name.
 */
F_StringsT hb_ListOpenDocAndBookNames(IntT docs, IntT books, IntT includeHidden, IntT includeUnnamed,
                                      IntT fileNames) {
  F_UIntsT ids = hb_ListOpenDocsAndBooks(docs, books, includeHidden, includeUnnamed);
  F_StringsT names;
  hb_StringsInit(&names, 0, 0);
  for (UIntT i = 0; i < ids.len; ++i) {
    StringT name = fileNames ? hb_GetFileName(ids.val[i], "") : hb_PathOf(ids.val[i], nullptr);
    hb_StringsAppend(&names, name);
    hb_StrFree(&name);
  }
  hb_UIntsFree(&ids);
  return names;
}

/*
 * Return a new list of the open documents (on screen only unless
 * `includeHidden`): the path with `fullPaths`, else the file name; with `cut`
 * above 0 and below a name's length its first `cut` bytes are replaced by
 * `prefix`. Documents without a name are left out. `ids` (when given) receives
 * the listed documents in the same order; its old array is released.
 */
F_StringsT hb_ListOpenDocNames(IntT fullPaths, IntT includeHidden, IntT cut, ConStringT prefix,
                               F_UIntsT *ids) {
  F_StringsT names;
  hb_StringsInit(&names, 0, 0);
  if (ids) hb_UIntsInit(ids, 0, 1);
  for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, d, FP_NextOpenDoc)) {
    if (!includeHidden && !F_ApiGetInt(0, d, FP_IsOnScreen)) continue;
    StringT name = fullPaths ? hb_PathOf(d, nullptr) : hb_GetFileName(d, "");
    if (hb_StrIsEmpty(name)) {
      hb_StrFree(&name);
      continue;
    }
    IntT len = static_cast<IntT>(F_StrLen(name));
    if (cut > 0 && cut < len) {
      StringT shortened = hb_StrNew(prefix);
      hb_StrAppend(&shortened, name + cut);
      hb_StrMove(&shortened, &name, 1);
    }
    hb_StringsAppend(&names, name);
    if (ids) hb_UIntsPush(ids, d);
    hb_StrFree(&name);
  }
  return names;
}

/*
 * Return a new list of the paths (or, with `fileNames`, the non-empty file
 * names) of the open documents (with `docs`) and books (with `books`): on screen
 * only unless `includeHidden`, never `excludeDoc`, never the Structure View
 * window when `skipStructureView` is 1, and only those with a path.
 */
F_StringsT hb_ListOpenFileNames(IntT docs, IntT books, IntT skipStructureView, IntT includeHidden,
                                IntT fileNames, F_ObjHandleT excludeDoc) {
  F_ObjHandleT view = skipStructureView == 1 ? hb_FindStructureView() : 0;
  F_UIntsT ids = hb_ListOpenDocsAndBooks(docs, books, includeHidden, 0);
  F_StringsT names;
  hb_StringsInit(&names, 0, 0);
  for (UIntT i = 0; i < ids.len; ++i) {
    F_ObjHandleT h = ids.val[i];
    if (h == excludeDoc || (view && h == view)) continue;
    StringT name = hb_PathOf(h, nullptr);
    if (fileNames) {
      StringT file = hb_GetFileName(0, name);
      if (!hb_StrIsEmpty(file)) hb_StrMove(&file, &name, 1);
      hb_StrFree(&file);
    }
    hb_StringsAppend(&names, name);
    hb_StrFree(&name);
  }
  hb_UIntsFree(&ids);
  return names;
}

/* ---------------------------------------------------------------- books */

/* Return the first open book with a document component whose path equals the
 * document's (without regard to case); 0 when the document has no path or no
 * open book lists it. */
F_ObjHandleT hb_FindBookOfDoc(F_ObjHandleT doc) {
  StringT path = hb_PathOf(doc, nullptr);
  F_ObjHandleT found = 0;
  if (!hb_StrIsEmpty(path)) {
    for (F_ObjHandleT b = F_ApiGetId(0, 0, FP_FirstOpenBook); b && !found;
         b = F_ApiGetId(0, b, FP_NextOpenBook)) {
      for (F_ObjHandleT c = hb_BookFirstComponent(b, hb_COMPONENT_FILE); c && !found;
           c = hb_BookNextComponent(b, hb_COMPONENT_FILE)) {
        StringT cp = F_ApiGetString(b, c, FP_Name);
        if (hb_StrIEqual(cp, path)) found = b;
        hb_StrFree(&cp);
      }
    }
  }
  hb_StrFree(&path);
  return found;
}

/*
 * Return the first document component of the book whose open document is `doc`
 * (doc 0: the open document with `path`; book 0: the book of the document); 0
 * when either stays 0 or no component matches.
 */
F_ObjHandleT hb_FindComponentOfDoc(F_ObjHandleT book, F_ObjHandleT doc, ConStringT path) {
  if (!doc) doc = hb_FindOpenDocByPath(path);
  if (!book) book = hb_FindBookOfDoc(doc);
  if (!doc || !book) return 0;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE))
    if (openDocOfComponent(book, c) == doc) return c;
  return 0;
}

/*
 * Return the open document of a book component, opening it with `open`. The
 * component is the target of `componentElement` when `which` is 0 and an
 * element is given; else `which` below 100000 is a position (0 the first) and
 * any larger value the component's id (in the builds for FrameMaker 9 to 2015
 * `which` is always an id). `root` (when given) receives the document's main
 * root element, or its first flow when it has none; 0 first.
 */
F_ObjHandleT hb_GetComponentDoc(F_ObjHandleT book, UIntT which, F_ObjHandleT componentElement, IntT open,
                                IntT optionA, IntT optionB, IntT invisible, F_ObjHandleT *root) {
  if (root) *root = 0;
  if (!book) return 0;
  F_ObjHandleT component = 0;
  if (which == 0 && componentElement) {
    component = F_ApiGetId(book, componentElement, FP_BookComponent);
#if HB_BUILD_HOST_VERSION >= 14
  } else if (which < FIRST_COMPONENT_ID) {
    component = F_ApiGetId(0, book, FP_FirstComponentInBook);
    for (UIntT step = 0; step < which && component; ++step)
      component = F_ApiGetId(book, component, FP_NextComponentInBookOrder);
#endif
  } else {
    component = which;
  }
  if (!component) return 0;
  F_ObjHandleT doc = openDocOfComponent(book, component);
  if (!doc && open) doc = openComponent(book, component, optionA, optionB, invisible, optionA);
  if (doc && root) {
    *root = hb_GetRootElement(doc, "", 0);
    if (!*root) *root = F_ApiGetId(0, doc, FP_FirstFlowInDoc);
  }
  return doc;
}

/* Return the open document or book of the file a component's path names,
 * under that path or another name of the file (openDocOfComponent); 0 when
 * book or component is 0. */
F_ObjHandleT hb_GetOpenComponentDoc(F_ObjHandleT book, F_ObjHandleT component) {
  if (!book || !component) return 0;
  return openDocOfComponent(book, component);
}

/* Return 1 when every document component of the book has an open document. */
IntT hb_AllBookComponentsOpen(F_ObjHandleT book) {
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE))
    if (!openDocOfComponent(book, c)) return 0;
  return 1;
}

/* ---------------------------------------------------------------- walks */

/* Return the text a component's path is told apart by: normalised, letters in
 * capitals (as samePath compares); "" for an empty path. */
static std::string fileKey(ConStringT path) {
  if (hb_StrIsEmpty(path)) return "";
  StringT n = normalised(path);
  std::string key = n ? n : "";
  hb_StrFree(&n);
  for (char &ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return key;
}

/* Return the book's document components in cursor order (one pass of the
 * book's cursor). */
static std::vector<F_ObjHandleT> componentsOf(F_ObjHandleT book) {
  std::vector<F_ObjHandleT> components;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE))
    components.push_back(c);
  return components;
}

/*
 * Return, for each of `components` (components of `book`), 1 when an earlier
 * one names the same file: by its path (normalised, in any case) or, where the
 * file exists, under another name (a folder link, a hard link, a link to the
 * file), compared as keys. Components without a path are never repeats. Each
 * path's identity is read once (through `known` when given).
 */
static std::vector<char> repeatsOf(F_ObjHandleT book, const std::vector<F_ObjHandleT> &components,
                                   Identities *known) {
  std::vector<char> repeat(components.size(), 0);
  std::set<std::string> seenPaths;
  std::set<IdentityKey> seenFiles;
  for (size_t i = 0; i < components.size(); ++i) {
    StringT path = F_ApiGetString(book, components[i], FP_Name);
    std::string key = fileKey(path);
    if (!key.empty() && !seenPaths.insert(key).second) {
      repeat[i] = 1;
    } else if (!key.empty()) {
      std::optional<IdentityKey> file = identityOf(path, known);
      repeat[i] = file && !seenFiles.insert(*file).second;
    }
    hb_StrFree(&path);
  }
  return repeat;
}

/*
 * A walk over a book's documents (hb_FirstComponentDoc, then
 * hb_NextComponentDoc with the document the call before handed out): the
 * components as the book listed them when the walk began, which of them repeat
 * an earlier one's file, the document handed out last and the component it
 * stands at, and the identities the walk read. A call with any other document,
 * or over a changed list, begins a walk afresh; the walk ends when it hands out
 * nothing, and every walk ends with the callback it runs in (hb_EndBookWalks).
 */
struct BookWalk {
  std::vector<F_ObjHandleT> components;
  std::vector<char> repeat;
  bool planned = false;  // `repeat` filled
  F_ObjHandleT handedOut = 0;
  size_t at = 0;
  Identities identities;
};

/* The walks under way, by book. A call holds its walk while it runs, so that a
 * walk ended meanwhile (by a callback the call set off) stays whole for it. */
static std::map<F_ObjHandleT, std::shared_ptr<BookWalk>> walks;

/* An open document of a book's components, at its first component, and
 * whether any component of its file is selected in the book window. */
struct Listing {
  F_ObjHandleT doc;
  IntT selected;
};

/* A walk over the open documents of a book's selection
 * (hb_NextSelectedComponentDoc): the listing of the book's open documents,
 * taken when the walk began, and the one handed out last and its place. A call
 * with any other document begins afresh; the walk ends when it hands out
 * nothing, and with the callback it runs in (hb_EndBookWalks). */
struct SelectionWalk {
  std::vector<Listing> docs;
  F_ObjHandleT handedOut = 0;
  size_t at = 0;
};

/* The walks over a selection under way, by book. */
static std::map<F_ObjHandleT, std::shared_ptr<SelectionWalk>> selectionWalks;

/* End every walk under way: what they read is not used again. */
void hb_EndBookWalks(void) {
  walks.clear();
  selectionWalks.clear();
}

/*
 * Forget what the walks under way read of the file at `path`, before something
 * puts a new file there (a save): the path's identity and every other path
 * read as the same file. Reads the path's identity once, and only while a walk
 * keeps identities.
 */
void hb_ForgetFileIdentity(ConStringT path) {
  if (hb_StrIsEmpty(path)) return;
  bool anyKept = false;
  for (const auto &entry : walks) anyKept = anyKept || !entry.second->identities.empty();
  if (!anyKept) return;
  const std::optional<IdentityKey> file = identityOf(path, nullptr);
  for (auto &entry : walks) {
    Identities &known = entry.second->identities;
    for (auto it = known.begin(); it != known.end();) {
      bool gone = samePath(it->first.c_str(), path) || (file.has_value() && it->second == file);
      it = gone ? known.erase(it) : std::next(it);
    }
  }
}

/* Return the walk over the book that handed out `doc` last over the same
 * components, else a walk begun afresh over them. */
static std::shared_ptr<BookWalk> walkFrom(F_ObjHandleT book, F_ObjHandleT doc,
                                          std::vector<F_ObjHandleT> components) {
  auto at = walks.find(book);
  if (at != walks.end() && doc && at->second->handedOut == doc && at->second->components == components)
    return at->second;
  auto walk = std::make_shared<BookWalk>();
  walk->components = std::move(components);
  walks[book] = walk;
  return walk;
}

/* Note that the walk handed out `doc`, from the component at `position`; a walk
 * that hands out nothing ends. */
static F_ObjHandleT handOut(F_ObjHandleT book, const std::shared_ptr<BookWalk> &walk, F_ObjHandleT doc,
                            size_t position) {
  if (!doc) {
    walks.erase(book);
    return 0;
  }
  walk->handedOut = doc;
  walk->at = position;
  walks[book] = walk;
  return doc;
}

/*
 * Return the document of the book's first component, opening it when `open` is
 * 1. With neither `open` nor `skipUnopened` the walk stops after the first
 * component; with `skipUnopened` alone it goes on to the first component that
 * has an open document. 0 when nothing is found. It begins a walk that
 * hb_NextComponentDoc goes on with.
 */
F_ObjHandleT hb_FirstComponentDoc(F_ObjHandleT book, IntT open, IntT skipUnopened) {
  if (!book) return 0;
  std::shared_ptr<BookWalk> walk = walkFrom(book, 0, componentsOf(book));
  for (size_t i = 0; i < walk->components.size(); ++i) {
    F_ObjHandleT doc = openDocOfComponent(book, walk->components[i], &walk->identities);
    if (!doc && open == 1) doc = openComponent(book, walk->components[i], 1, 1, 0, 1);
    if (doc || open || !skipUnopened) return handOut(book, walk, doc, i);
  }
  return handOut(book, walk, 0, 0);
}

/* Return the position among `components` of the component of `doc`, whose path
 * is `path`: the first whose path names it, else (and only then) the first that
 * is its file under another name; the count of components when none is. */
static size_t positionOf(F_ObjHandleT book, BookWalk &walk, ConStringT path) {
  const std::vector<F_ObjHandleT> &components = walk.components;
  for (size_t i = 0; i < components.size(); ++i) {
    StringT cp = F_ApiGetString(book, components[i], FP_Name);
    IntT same = samePath(cp, path);
    hb_StrFree(&cp);
    if (same) return i;
  }
  std::optional<IdentityKey> file = identityOf(path, &walk.identities);
  for (size_t i = 0; i < components.size() && file; ++i) {
    StringT cp = F_ApiGetString(book, components[i], FP_Name);
    bool same = identityOf(cp, &walk.identities) == file;
    hb_StrFree(&cp);
    if (same) return i;
  }
  return components.size();
}

/*
 * Return the document of the component after the component of `doc` (book 0:
 * the book of the document), opening it when `open` is 1. With `wrap` the
 * component after the last is the first. With `skipUnopened` (and no `open`)
 * components without an open document are passed over, wrapping once at most.
 * A component that names the same file as an earlier one, by its path or
 * under another name (a folder link, a hard link), is always passed over: its
 * document came earlier in the walk, and handing it out again would send a
 * walk from the first component back to the start for ever. `doc` itself is
 * never the result: 0 then, as when nothing is found. The component of a
 * document the walk handed out is the one it was handed out from, even once a
 * save has put a new file at its path.
 */
F_ObjHandleT hb_NextComponentDoc(F_ObjHandleT book, F_ObjHandleT doc, IntT open, IntT wrap,
                                 IntT skipUnopened) {
  if (!doc) return 0;
  if (!book) book = hb_FindBookOfDoc(doc);
  if (!book) return 0;
  std::shared_ptr<BookWalk> walk = walkFrom(book, doc, componentsOf(book));
  const std::vector<F_ObjHandleT> &components = walk->components;
  StringT path = hb_PathOf(doc, nullptr);
  size_t position = components.size();
  if (!hb_StrIsEmpty(path)) position = walk->handedOut == doc ? walk->at : positionOf(book, *walk, path);
  hb_StrFree(&path);
  if (position == components.size()) return handOut(book, walk, 0, 0);
  if (!walk->planned) {
    walk->repeat = repeatsOf(book, components, &walk->identities);
    walk->planned = true;
  }

  size_t next = position + 1 == components.size() && wrap == 1 ? 0 : position + 1;
  IntT wrapped = 0;
  F_ObjHandleT result = 0;
  while (next < components.size() && !result) {
    if (!walk->repeat[next]) {
      result = openDocOfComponent(book, components[next], &walk->identities);
      IntT fresh = 1;
      if (!result && open == 1) result = openComponent(book, components[next], 1, 0, 0, 1, &fresh);
      if (result == doc) return handOut(book, walk, 0, 0);
      // An open that hands back a document open already, one no lookup knew
      // as this component's (its file was renamed since it was read), belongs
      // to another component: passed over, so that a walk still ends.
      if (result && !fresh) {
        result = 0;
      } else if (result || open || !skipUnopened) {
        break;
      }
    }
    if (++next == components.size() && wrap && !wrapped) {
      wrapped = 1;
      next = 0;
    }
  }
  return handOut(book, walk, result, next);
}

/*
 * Drop from `components` (components of `book`) each one whose file an earlier
 * one of the list names, by its path (normalised, in any case) or, where the
 * file exists, under another name (a folder link, a hard link, a link to the
 * file), keeping the order: a walk over the list meets each file once, at its
 * first component. Components without a path stay. The list is changed in
 * place; each path's identity is read once.
 */
void hb_DropRepeatedComponents(F_ObjHandleT book, F_UIntsT *components) {
  if (!components) return;
  std::vector<F_ObjHandleT> list(components->val, components->val + components->len);
  Identities known;
  std::vector<char> repeat = repeatsOf(book, list, &known);
  UIntT kept = 0;
  for (UIntT i = 0; i < components->len; ++i)
    if (!repeat[i]) components->val[kept++] = components->val[i];
  components->len = kept;
}

/* Return a new list of the book's document components in cursor order, each
 * file once, at its first component (see hb_DropRepeatedComponents); empty
 * without a book. The caller frees the result with hb_UIntsFree. */
F_UIntsT hb_ListComponentsOnce(F_ObjHandleT book) {
  F_UIntsT components;
  hb_UIntsInit(&components, 0, 0);
  if (!book) return components;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE))
    hb_UIntsPush(&components, c);
  hb_DropRepeatedComponents(book, &components);
  return components;
}

/* Return each open document of the book's components once, at its first
 * component, in cursor order, selected when any of its components is. The
 * open files are indexed once, and each path's identity read at most once. */
static std::vector<Listing> selectionOf(F_ObjHandleT book) {
  std::vector<Listing> docs;
  std::map<F_ObjHandleT, size_t> first;  // an open document -> its place in `docs`
  OpenFiles files = indexOpenFiles(1);
  Identities known;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    StringT path = F_ApiGetString(book, c, FP_Name);
    F_ObjHandleT found = lookUpOpenFile(files, path, &known);
    hb_StrFree(&path);
    if (!found) continue;
    IntT selected = F_ApiGetInt(book, c, FP_ComponentIsSelected) ? 1 : 0;
    auto [at, added] = first.emplace(found, docs.size());
    if (added) {
      docs.push_back({found, selected});
    } else {
      docs[at->second].selected |= selected;
    }
  }
  return docs;
}

/*
 * Return the next open document, after `doc` (0: from the start), whose
 * component is selected in the book window; with `anyOpen`, the first open
 * component document whatever `doc` is. 0 when none. A component's document is
 * found under the component's path or another name of its file
 * (openDocOfComponent). A file the book lists more than once, under one name
 * or several, stands at its first component and counts as selected when any
 * of its components is; a document is never handed out twice in a walk, so a
 * walk from the first selected document ends. A call with the document the
 * call before handed out goes on with that call's listing of the book; any
 * other call lists the book afresh (see SelectionWalk).
 */
F_ObjHandleT hb_NextSelectedComponentDoc(F_ObjHandleT book, F_ObjHandleT doc, IntT anyOpen) {
  if (!book) return 0;
  auto kept = selectionWalks.find(book);
  std::shared_ptr<SelectionWalk> walk;
  if (kept != selectionWalks.end() && doc && kept->second->handedOut == doc) {
    walk = kept->second;
  } else {
    walk = std::make_shared<SelectionWalk>();
    walk->docs = selectionOf(book);
    walk->at = walk->docs.size();
    for (size_t i = 0; i < walk->docs.size() && doc; ++i)
      if (walk->docs[i].doc == doc) {
        walk->at = i;
        break;
      }
  }
  // From the start (no document, or one the book does not hold) or on from
  // the document's place.
  size_t from = !doc ? 0 : walk->at == walk->docs.size() ? walk->docs.size() : walk->at + 1;
  if (anyOpen) from = 0;
  for (size_t i = from; i < walk->docs.size(); ++i) {
    if (!anyOpen && !walk->docs[i].selected) continue;
    walk->handedOut = walk->docs[i].doc;
    walk->at = i;
    selectionWalks[book] = walk;
    return walk->handedOut;
  }
  selectionWalks.erase(book);
  return 0;
}

/* Return a new list of the non-empty paths of the book's document components
 * in cursor order; empty without a book. */
F_StringsT hb_ListComponentPaths(F_ObjHandleT book) {
  F_StringsT paths;
  hb_StringsInit(&paths, 0, 0);
  if (!book) return paths;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    StringT path = F_ApiGetString(book, c, FP_Name);
    if (!hb_StrIsEmpty(path)) hb_StringsAppend(&paths, path);
    hb_StrFree(&path);
  }
  return paths;
}
