/*
 * Clean-up operations (see hb_cleanup.h). Each operation exists once for one
 * document; hb_ForEachBookComponent applies one to every open document of a
 * book with one question before and one summary after.
 */
#include "hb_cleanup.h"

#include <string>
#include <vector>

#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"

/* The word appended to cross-reference paths while the document is updated. */
#define XREF_MARKER "plovermarsh"

namespace {

struct Operation {
  const char *question;  // nullptr: none
  const char *summary;
};

const Operation kOperations[] = {
    {nullptr, nullptr},
    {"This will delete every paragraph format out of the entire book, used or unused. Are you sure you want "
     "to "
     "continue?",
     "%d paragraph formats deleted throughout the book.\n\n Note that no files have been saved."},
    {"This will delete every character format out of the entire book, used or unused. Are you sure you want "
     "to "
     "continue?",
     "%d character formats deleted throughout the book.\n\n Note that no files have been saved."},
    {"This will delete every unused master page format out of the entire book, except the Left and Right "
     "pages. Are "
     "you sure you want to continue?",
     "%d master pages deleted throughout the book.\n\n Note that no files have been saved."},
    {"This will set all referenced graphic file paths to use lower case characters. Are you sure you want to "
     "continue?",
     "%d graphics processed throughout the book.\n\n Note that no files have been saved."},
    {nullptr, "%d xrefs processed throughout the book.\n\n Note that no files have been saved."},
    {"This will delete every variable definition out of the of the whole book except for ProductName, "
     "ProductNameShort, IssueNumber, PartNumber, DocumentTitle, and BleedTab(x). Are you sure you want to "
     "continue?",
     "%d variable definitions deleted throughout the book.\n\n Note that no files have been saved."},
    {"This will convert all TIF graphic references to  .png references. Are you sure you want to continue?",
     "%d graphics processed throughout the book.\n\n Note that no files have been saved."},
};

/* Ask a Yes/No question with No the default; true for Yes. */
bool confirmed(ConStringT question) { return F_ApiAlert(question, FF_ALERT_NO_DEFAULT) == 0; }

void tell(const std::string &message) { F_ApiAlert(message.c_str(), FF_ALERT_CONTINUE_NOTE); }

std::string formatCount(ConStringT format, IntT count) {
  std::string text = format;
  size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
  return text;
}

IntT runOperation(F_ObjHandleT doc, IntT op) {
  switch (op) {
    case hb_CLEANUP_PARAGRAPH_FORMATS:
      return hb_DeleteAllFormats(doc, hb_FORMATS_PARAGRAPH, 0);
    case hb_CLEANUP_CHARACTER_FORMATS:
      return hb_DeleteAllFormats(doc, hb_FORMATS_CHARACTER, 0);
    case hb_CLEANUP_MASTER_PAGES:
      return hb_DeleteUnusedMasterPages(doc, 0);
    case hb_CLEANUP_GRAPHIC_PATHS:
      return hb_LowerCaseGraphicPaths(doc);
    case hb_CLEANUP_XREF_PATHS:
      return hb_LowerCaseXrefPaths(doc);
    case hb_CLEANUP_USER_VARIABLES:
      return hb_DeleteUserVariables(doc, 0);
    case hb_CLEANUP_TIF_TO_PNG:
      return hb_TifToPngPaths(doc);
    default:
      return 0;
  }
}

/* Delete the first object `first` gives until there is none. Every deletion
 * tried counts; one the host refuses (or that leaves the same object first) ends
 * the run. Returns the count. */
template <class First>
IntT deleteWhileAny(F_ObjHandleT doc, First first) {
  IntT count = 0;
  for (F_ObjHandleT obj = first(); obj;) {
    IntT refused = F_ApiDelete(doc, obj);
    ++count;
    F_ObjHandleT next = first();
    if (refused || next == obj) break;
    obj = next;
  }
  return count;
}

StringT stringOf(F_ObjHandleT doc, F_ObjHandleT obj, IntT prop) { return F_ApiGetString(doc, obj, prop); }

/* Rewrite the file path of every imported graphic with `edit`; returns their number. */
template <class Edit>
IntT editGraphicPaths(F_ObjHandleT doc, Edit edit) {
  if (!doc) return 0;
  IntT count = 0;
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstGraphicInDoc); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInDoc)) {
    if (FO_KindOf(g) != FO_Inset) continue;
    StringT path = stringOf(doc, g, FP_InsetFile);
    edit(&path);
    F_ApiSetString(doc, g, FP_InsetFile, path);
    hb_StrFree(&path);
    ++count;
  }
  return count;
}

void lowerAscii(StringT text, bool keepDriveLetters) {
  for (char *c = text; c && *c; ++c)
    if (*c >= 'A' && *c <= 'Z' && !(keepDriveLetters && c[1] == ':')) *c = static_cast<char>(*c - 'A' + 'a');
}

}  // namespace

/*
 * Apply operation `op` to every document component of the book that is open
 * (with `openClosed`, opened when it is not), asking first with `confirm` and
 * showing the total with `summary`. Returns the total, or -1 for book 0 or when
 * the user answered No.
 */
IntT hb_ForEachBookComponent(F_ObjHandleT book, IntT op, IntT openClosed, IntT confirm, IntT summary) {
  if (!book || op < hb_CLEANUP_PARAGRAPH_FORMATS || op > hb_CLEANUP_TIF_TO_PNG) return -1;
  const Operation &operation = kOperations[op];
  if (confirm && operation.question && !confirmed(operation.question)) return -1;
  IntT total = 0;
  bool skipped = false;
  F_UIntsT components = hb_ListComponentsOnce(book);  // a file listed twice is done once
  for (UIntT i = 0; i < components.len; ++i) {
    StringT path = F_ApiGetString(book, components.val[i], FP_Name);
    F_ObjHandleT doc = hb_FindOpenDocOrBook(path, 0, 0);
    // On screen, with the option flags every other caller gives.
    if (!doc && openClosed) doc = hb_OpenDocument(path, 0, 0, 1, 0, 0, 1);
    hb_StrFree(&path);
    if (!doc) {
      skipped = true;
      continue;
    }
    IntT count = runOperation(doc, op);
    if (count > 0) total += count;
  }
  hb_UIntsFree(&components);
  if (summary) tell(formatCount(operation.summary, total));
  if (confirm && skipped) {
    tell(
        openClosed
            ? "Some files in the book are not currently open, and could not be opened for some reason. These "
              "files were not processed. Try opening the book chapters manually to see what the problem "
              "might "
              "be."
            : "Some files in the book are not currently open. These files were not processed.");
  }
  return total;
}

/*
 * Delete every paragraph (kind 32) or character (kind 33) format of the
 * document, asking first with `confirm`. Returns the number deleted, or -1 for
 * document 0 or when the user answered No.
 */
IntT hb_DeleteAllFormats(F_ObjHandleT doc, IntT kind, IntT confirm) {
  if (!doc) return -1;
  if (confirm) {
    ConStringT question =
        kind == hb_FORMATS_PARAGRAPH
            ? "This will delete every paragraph format out of the active document, used or unused. "
              "Are you sure you want to continue?"
            : "This will delete every character format out of the active document, used or unused. "
              "Are you sure you want to continue?";
    if (!confirmed(question)) return -1;
  }
  IntT first = kind == hb_FORMATS_PARAGRAPH   ? FP_FirstPgfFmtInDoc
               : kind == hb_FORMATS_CHARACTER ? FP_FirstCharFmtInDoc
                                              : 0;
  if (!first) return 0;
  return deleteWhileAny(doc, [&] { return F_ApiGetId(0, doc, first); });
}

/*
 * Delete the master pages that no body page uses, except "Left" and "Right",
 * asking first with `confirm`. Returns the number deleted, or -1.
 */
IntT hb_DeleteUnusedMasterPages(F_ObjHandleT doc, IntT confirm) {
  if (!doc) return -1;
  if (confirm &&
      !confirmed("This will delete every unused master page out of the active document, except for the "
                 "Left and Right pages. Are you sure you want to continue?"))
    return -1;
  F_StringsT used;
  hb_StringsInit(&used, 0, 0);
  for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstBodyPageInDoc); p; p = F_ApiGetId(doc, p, FP_PageNext)) {
    StringT master = stringOf(doc, p, FP_MasterPage);
    if (hb_StringsIndexOf(&used, master, 1) < 0) hb_StringsAppend(&used, master);
    hb_StrFree(&master);
  }
  hb_StringsAppend(&used, "Left");
  hb_StringsAppend(&used, "Right");
  // The first master page that no body page uses, from `from` on.
  auto firstUnused = [&](F_ObjHandleT from) {
    for (F_ObjHandleT m = from; m; m = F_ApiGetId(doc, m, FP_PageNext)) {
      StringT name = stringOf(doc, m, FP_Name);
      bool keep = hb_StringsIndexOf(&used, name, 1) >= 0;
      hb_StrFree(&name);
      if (!keep) return m;
    }
    return F_ObjHandleT{0};
  };
  IntT count = deleteWhileAny(doc, [&] { return firstUnused(F_ApiGetId(0, doc, FP_FirstMasterPageInDoc)); });
  hb_StringsFree(&used);
  return count;
}

/*
 * Delete every variable definition that is no system variable, except
 * ProductName, ProductNameShort, DocumentTitle, IssueNumber, PartNumber and
 * those whose name begins with "BleedTab", asking first with `confirm`.
 * Returns the number deleted, or -1.
 */
IntT hb_DeleteUserVariables(F_ObjHandleT doc, IntT confirm) {
  if (!doc) return -1;
  if (confirm &&
      !confirmed("This will delete every variable definition out of the of the active document except for "
                 "ProductName, ProductNameShort, IssueNumber, PartNumber, DocumentTitle, and BleedTab(x). "
                 "Are you sure you want to continue?"))
    return -1;
  static const char *const kept[] = {"ProductName", "ProductNameShort", "DocumentTitle", "IssueNumber",
                                     "PartNumber"};
  std::vector<F_ObjHandleT> doomed;
  for (F_ObjHandleT v = F_ApiGetId(0, doc, FP_FirstVarFmtInDoc); v;
       v = F_ApiGetId(doc, v, FP_NextVarFmtInDoc)) {
    if (F_ApiGetInt(doc, v, FP_SystemVar)) continue;
    StringT name = stringOf(doc, v, FP_Name);
    bool keep = hb_StrStartsWith(name, "BleedTab", 1);
    for (ConStringT k : kept) keep = keep || hb_StrEqual(name, k);
    hb_StrFree(&name);
    if (!keep) doomed.push_back(v);
  }
  for (F_ObjHandleT v : doomed) F_ApiDelete(doc, v);
  return static_cast<IntT>(doomed.size());
}

/* Turn the letters A to Z of every imported graphic's file path into small
 * letters; returns the number of imported graphics. */
IntT hb_LowerCaseGraphicPaths(F_ObjHandleT doc) {
  return editGraphicPaths(doc, [](StringT *path) { lowerAscii(*path, false); });
}

/* Replace the file name's extension by ".png" in every imported graphic's file
 * path whose extension is ".tif" or ".tiff" (any case); folder names and other
 * extensions stay. Returns the number of imported graphics. */
IntT hb_TifToPngPaths(F_ObjHandleT doc) {
  return editGraphicPaths(doc, [](StringT *path) {
    IntT dot = hb_FinalExtensionOffset(*path);
    if (dot < 0) return;
    ConStringT extension = *path + dot;
    if (!hb_StrIEqual(extension, ".tif") && !hb_StrIEqual(extension, ".tiff")) return;
    hb_StrSet(path, (std::string(*path, static_cast<size_t>(dot)) + ".png").c_str());
  });
}

/*
 * Turn the letters A to Z of every cross-reference's file path into small
 * letters, except a drive letter; the document is updated with a marked path
 * first so that the host takes the changed path. Each path written and the path
 * read back are shown. Returns the number of cross-references with a path.
 */
IntT hb_LowerCaseXrefPaths(F_ObjHandleT doc) {
  if (!doc) return 0;
  auto forEachXref = [&](auto visit) {
    for (F_ObjHandleT x = F_ApiGetId(0, doc, FP_FirstXRefInDoc); x;
         x = F_ApiGetId(doc, x, FP_NextXRefInDoc)) {
      StringT path = stringOf(doc, x, FP_XRefFile);
      if (!hb_StrIsEmpty(path)) visit(x, &path);
      hb_StrFree(&path);
    }
  };
  forEachXref([&](F_ObjHandleT x, StringT *path) {
    hb_StrAppend(path, XREF_MARKER);
    F_ApiSetString(doc, x, FP_XRefFile, *path);
  });
  fdk_DocumentUpdate(doc, 7);
  IntT count = 0;
  forEachXref([&](F_ObjHandleT x, StringT *path) {
    lowerAscii(*path, true);
    hb_StrReplaceAll(path, XREF_MARKER, "", 0);
    F_ApiSetString(doc, x, FP_XRefFile, *path);
    tell(*path);
    StringT readBack = stringOf(doc, x, FP_XRefFile);
    tell(readBack);
    hb_StrFree(&readBack);
    ++count;
  });
  fdk_DocumentUpdate(doc, 7);
  return count;
}
