/*
 * Save As XML, Save As FM and Delete Master Pages By Name. The new file's name
 * is the document's with only its final extension replaced, so a folder whose
 * name holds ".fm" or ".xml" is never touched and a file without an extension
 * is refused rather than overwritten. The batch file after Save As XML is
 * started from its path with no arguments, never through a command
 * interpreter, and only when the path names an existing file.
 */
#include "bk_saveas.h"

#include <set>
#include <string>

#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_paths.h"
#include "hb_strings.h"

namespace {

/* The status dialog's title (not translated). */
constexpr ConStringT STATUS_TITLE = "Saving As XML";

/*
 * Return the path of `doc` (its FP_Name), "" for a document never saved. The
 * caller frees the result with hb_StrFree.
 */
StringT pathOfDoc(F_ObjHandleT doc) {
  StringT path = F_ApiGetString(0, doc, FP_Name);
  return path ? path : hb_StrNew("");
}

/*
 * Return the path `doc` saves under with `extension`, or nullptr after telling
 * the user why there is none (a document never saved, or a file name without
 * an extension to replace). The caller frees the result with hb_StrFree.
 */
StringT targetPath(F_ObjHandleT doc, ConStringT extension, ConStringT command) {
  StringT path = pathOfDoc(doc);
  StringT target = ReplaceFinalExtension(path, extension);
  if (!target) {
    std::string message = std::string(command) + ": ";
    if (hb_StrIsEmpty(path)) {
      message += "the document has never been saved, so it has no file name to start from. Save it first.";
    } else {
      message += "\"" + std::string(path) + "\" has no file extension to replace, so it is not saved.";
    }
    PluginAlert(message.c_str());
  }
  hb_StrFree(&path);
  return target;
}

}  // namespace

/*
 * Return `path` with the extension of its file name (from the file name's last
 * "." on, in any case) replaced by `extension` (given with its "."). Folder
 * names are left as they are. Returns nullptr when the file name has no
 * extension (no ".", or only a leading one). The caller frees the result with
 * hb_StrFree.
 */
StringT ReplaceFinalExtension(ConStringT path, ConStringT extension) {
  IntT dot = hb_FinalExtensionOffset(path);
  if (dot < 0) return nullptr;
  return hb_StrNew((std::string(path, static_cast<size_t>(dot)) + (extension ? extension : "")).c_str());
}

/* Return 1 when Save As XML has a batch file to run after it (the path is
 * set and names an existing file). */
IntT SaveAsXmlHasBatchFile(void) {
#if HB_BUILD_HOST_VERSION >= 17
  ConStringT batch = gBatchFilePath;
#else
  ConStringT batch = BK_FIXED_BATCH_FILE;
#endif
  return !hb_StrIsEmpty(batch) && hb_FileExists(batch);
}

/*
 * Run the batch file that follows Save As XML: the path of "BATCH_FILE_PATH"
 * in the additional settings, or the fixed file of the deliverables before
 * FrameMaker 2022. The file is started by its path with no arguments, never
 * through a command interpreter, and only when it exists; an empty or missing
 * path runs nothing. The run is waited for; its result is not reported.
 */
void RunSaveAsXmlBatchFile(void) {
  if (!SaveAsXmlHasBatchFile()) return;
#if HB_BUILD_HOST_VERSION >= 17
  ConStringT batch = gBatchFilePath;
#else
  ConStringT batch = BK_FIXED_BATCH_FILE;
#endif
  F_StringsT none{0, nullptr};
  IntT status = 0;
  fdk_RunProcess(batch, &none, &status);
}

/*
 * Save `doc` as XML beside its FrameMaker file (the final extension replaced by
 * ".xml"). `flag` has no effect. With `runBatch` 1 the batch file runs after
 * a save that worked; with `statusMode` 1 the routine opens and closes its own
 * status dialog, else it writes into the open one. Returns the saved
 * document's id, 0 when it was not saved (no extension to replace, which is
 * told to the user, or a failed save, whose "path: why" goes to `failure` when
 * given: the caller decides whether to tell).
 */
F_ObjHandleT SaveDocAsXml(F_ObjHandleT doc, IntT flag, IntT runBatch, IntT statusMode, std::string *failure) {
  (void)flag;
  if (statusMode == 1) hb_StatusDialogOpen(HB_DLG_STATUS, STATUS_TITLE, 0, "");
  F_ObjHandleT saved = 0;
  if (StringT target = targetPath(doc, ".xml", "Save As XML")) {
    StringT name = hb_GetFileName(0, target);
    hb_StatusDialogSetLines("Saving:", name, "", "Press Esc To Cancel");
    hb_StrFree(&name);
    saved = hb_SaveDocument(doc, target, FV_SaveFmtXml, 1, 0, 0);
    if (!saved && failure) *failure = std::string(target) + ": " + hb_LastSaveFailure();
    hb_StrFree(&target);
    if (saved && runBatch == 1) RunSaveAsXmlBatchFile();
  }
  if (statusMode == 1) hb_StatusDialogClose();
  return saved;
}

/*
 * Save every open component of `book` that is selected in the book window as
 * XML (top-level components only), then, with `runBatch` 1, run the batch file
 * once when every save worked. With `report` 1 the user is told, in one alert
 * at the end, which files could not be saved and why (a file name without an
 * extension counts as such), and when selected components were closed and so
 * not saved. Esc, confirmed, ends the run at once: no batch file, and only the
 * failures so far are told. Book 0 does nothing.
 */
void SaveBookAsXml(F_ObjHandleT book, IntT report, IntT runBatch) {
  if (!book) return;
  hb_StatusDialogOpen(HB_DLG_STATUS, STATUS_TITLE, 0, "");
  bool someClosed = false, cancelled = false;
  std::string failed;
  std::set<F_ObjHandleT> done;  // a file the book lists twice is saved once
  for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
       c = F_ApiGetId(book, c, FP_NextComponentInBook)) {
    if (!F_ApiGetInt(book, c, FP_ComponentIsSelected)) continue;
    StringT path = F_ApiGetString(book, c, FP_Name);
    StringT target = ReplaceFinalExtension(path, ".xml");
    F_ObjHandleT doc = hb_FindOpenFile(path, 0);  // under its path or another name of the file
    if (doc && !done.insert(doc).second) {
      // saved at its first selected component
    } else if (doc && !target) {
      // Refused like a save that failed, so the batch file does not run.
      failed += "\n\n - " + std::string(path) + ": the file name has no extension to replace";
    } else if (doc) {
      std::string failure;
      if (!SaveDocAsXml(doc, 1, 0, 2, &failure) && !failure.empty()) failed += "\n\n - " + failure;
    } else {
      someClosed = true;
    }
    hb_StrFree(&target);
    hb_StrFree(&path);
    if (hb_UserCancelled("")) {
      cancelled = true;
      break;
    }
  }
  if (report == 1 && !failed.empty()) {
    std::string message = "Save As XML could not save the following files:" + failed;
    if (runBatch == 1 && SaveAsXmlHasBatchFile()) message += "\n\nThe batch file was not run.";
    if (someClosed) message += "\n\nSome files were closed and could not be saved.";
    PluginAlert(message.c_str());
  } else if (report == 1 && someClosed && !cancelled) {
    PluginAlert("Some files were closed and could not be saved.");
  }
  if (failed.empty() && !cancelled && runBatch == 1) RunSaveAsXmlBatchFile();
  hb_StatusDialogClose();
}

/*
 * Save `doc` (an imported XML document) as a FrameMaker document beside its
 * XML file (the final extension replaced by ".fm"); the open document takes
 * the new name. `flag` has no effect. Returns the saved document's id, 0 when
 * it was not saved (no extension to replace, which is told to the user, or a
 * failed save, whose "path: why" goes to `failure` when given).
 */
F_ObjHandleT SaveDocAsFm(F_ObjHandleT doc, IntT flag, std::string *failure) {
  (void)flag;
  StringT target = targetPath(doc, ".fm", "Save As FM");
  if (!target) return 0;
  F_ObjHandleT saved = hb_SaveDocument(doc, target, FV_SaveFmtBinary, 1, 0, 0);
  if (!saved && failure) *failure = std::string(target) + ": " + hb_LastSaveFailure();
  hb_StrFree(&target);
  return saved;
}

/*
 * Delete the master page whose name the user gives from every document of the
 * active book. Needs an active book whose components are all open; a cancelled
 * or empty answer changes nothing. Documents without that page are left alone,
 * and nothing is reported.
 */
void DeleteMasterPagesByName(void) {
  F_ObjHandleT book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) {
    PluginAlert("This function works at a book level only. Please active the desired book, then try again.");
    return;
  }
  if (!hb_AllBookComponentsOpen(book)) {
    PluginAlert("Please open all the book files first.");
    return;
  }
  StringT name = nullptr;
  if (F_ApiPromptString(&name, "Master page to delete?", "{...}") != 0 || hb_StrIsEmpty(name)) {
    PluginAlert("No page name or something. Cannot continue.");
    hb_StrFree(&name);
    return;
  }
  for (F_ObjHandleT doc = hb_FirstComponentDoc(book, 0, 1); doc;
       doc = hb_NextComponentDoc(book, doc, 0, 0, 1))
    if (F_ObjHandleT page = F_ApiGetNamedObject(doc, FO_MasterPage, name)) F_ApiDelete(doc, page);
  hb_StrFree(&name);
}
