/*
 * Small routines around the host, documents, books and files: finding a flow,
 * the kind of an open object, the host's version and language, the maker's
 * per-user folder, book updates and counts, condition display, test calls to
 * other clients, choosing and locating files, a few window routines, and the
 * first-run merge of two settings documents.
 */
#include <cstdio>
#include <string>

#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_paths_internal.h"
#include "hb_strings.h"
#include "hb_system.h"

StringT hb_gCallClientName = nullptr;
StringT hb_gCallClientMessage = nullptr;

/* The contact line that ends the welcome notices of a settings merge. */
static const char kContact[] = "Harbrook Consulting, support@harbrook.invalid";

/*
 * Return the flow of the document with that name: the main flow for "" or
 * "Main" (any case), else the first flow with that non-empty name (exact with
 * caseSensitive, else without regard to case). 0 when there is none.
 */
F_ObjHandleT hb_FindFlow(F_ObjHandleT doc, ConStringT name, IntT caseSensitive) {
  if (!doc) return 0;
  if (hb_StrIsEmpty(name) || hb_StrIEqual(name, "Main")) return F_ApiGetId(0, doc, FP_MainFlowInDoc);
  for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
       flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc)) {
    StringT flowName = F_ApiGetString(doc, flow, FP_Name);
    IntT same = !hb_StrIsEmpty(flowName) &&
                (caseSensitive ? hb_StrEqual(flowName, name) : hb_StrIEqual(flowName, name));
    hb_StrFree(&flowName);
    if (same) return flow;
  }
  return 0;
}

/* Return a new string with the host's version: "major.minor" with `withMinor`,
 * else "major". */
StringT hb_HostVersionString(IntT withMinor) {
  IntT major = F_ApiGetInt(0, 0, FP_VersionMajor);
  if (withMinor) {
    snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%d.%d", major, F_ApiGetInt(0, 0, FP_VersionMinor));
  } else {
    snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%d", major);
  }
  return hb_StrNew(hb_gMsgBuf);
}

/*
 * Return a new string with the maker's per-user folder:
 * VARIABLE\Adobe\FrameMaker\VERSION\Harbrook[\SUBFOLDER] with a trailing
 * backslash when `separator` is set. VARIABLE is the value of the environment
 * variable named (APPDATA when empty); VERSION carries the minor version when it
 * is not 0. Returns NULL when the variable is not set: there is no folder then,
 * and a caller must not use any text as one.
 */
StringT hb_UserDataFolder(ConStringT variable, ConStringT subfolder, IntT separator) {
  StringT base = hb_GetEnv(hb_StrIsEmpty(variable) ? "APPDATA" : variable);
  if (hb_StrIsEmpty(base)) {
    hb_StrFree(&base);
    return nullptr;
  }
  StringT version = hb_HostVersionString(F_ApiGetInt(0, 0, FP_VersionMinor) != 0);
  StringT folder = hb_StrNew(base);
  hb_StrAppendParts(&folder, "\\Adobe\\FrameMaker\\", version, "\\Harbrook", nullptr, nullptr);
  if (!hb_StrIsEmpty(subfolder)) hb_StrAppendParts(&folder, "\\", subfolder, nullptr, nullptr, nullptr);
  if (separator) hb_StrAppend(&folder, "\\");
  hb_StrFree(&version);
  hb_StrFree(&base);
  return folder;
}

/*
 * Return the structure-application document (structapps.fm): with `which` 1 the
 * global one in the host's Structure folder, with 2 the per-user one beside the
 * maker's per-user folder. It is looked up among the open documents and, when
 * it is not open and `open` is set, opened (off screen with `invisible`).
 * Returns 0 for another `which`, without a per-user folder, or when the
 * document is neither open nor opened.
 */
F_ObjHandleT hb_GetStructAppsDoc(IntT which, IntT open, IntT invisible) {
  StringT path = nullptr;
  if (which == 1) {
    path = F_ApiGetString(0, 0, FP_HostHomeDir);
    hb_StrAppend(&path, "\\Structure\\structapps.fm");
  } else if (which == 2) {
    StringT folder = hb_UserDataFolder("", "", 0);
    if (!folder) return 0;
    hb_GetParentFolder(folder, &path);  // without the maker's own folder
    hb_StrFree(&folder);
    hb_StrAppend(&path, "\\structapps.fm");
  } else {
    return 0;
  }
  hb_NormalizePath(&path, 0, 0);
  F_ObjHandleT doc = hb_FindOpenDocOrBook(path, 0, 0);
  if (!doc && open) doc = hb_OpenDocument(path, 0, 0, 1, 1, invisible, 1);
  hb_StrFree(&path);
  return doc;
}

/* Return a new string with the name of the host's language ("English" for any
 * value the list lacks). */
StringT hb_HostLanguageName(void) {
  static const char *const kNames[] = {"English",
                                       "British",
                                       "German",
                                       "Swiss German",
                                       "French",
                                       "Canadian French",
                                       "Spanish",
                                       "Catalan",
                                       "Italian",
                                       "Portuguese",
                                       "Brazilian",
                                       "Danish",
                                       "Dutch",
                                       "Norwegian",
                                       "Nynorsk",
                                       "Finnish",
                                       "Swedish",
                                       "Japanese",
                                       "Traditional Chinese",
                                       "Simplified Chinese",
                                       "Korean",
                                       "New German",
                                       "New Swiss German",
                                       "New Dutch",
                                       "Greek",
                                       "Russian",
                                       "Czech",
                                       "Polish",
                                       "Hungarian",
                                       "Turkish",
                                       "Slovak",
                                       "Slovenian",
                                       "Bulgarian",
                                       "Croatian",
                                       "Estonian",
                                       "Latvian",
                                       "Lithuanian",
                                       "Romanian"};
  IntT value = F_ApiGetInt(0, 0, FP_Language);
  IntT count = static_cast<IntT>(sizeof kNames / sizeof kNames[0]);
  return hb_StrNew(value >= 1 && value <= count ? kNames[value - 1] : "English");
}

/* Set property `num` of an update list to 1 or 0 (lists from the host's
 * defaults hold every number asked for). */
static void setFlag(F_PropValsT *list, IntT num, IntT on) {
  IntT i = F_ApiGetPropIndex(list, num);
  if (i >= 0) list->val[i].propVal.u.ival = on == 1 ? 1 : 0;
}

/*
 * Update a book: the flags stand for regenerating generated files, master
 * pages, numbering, OLE links, text insets, cross-references and the last
 * update setting. Returns 1, or 0 for book 0.
 */
IntT hb_UpdateBook(F_ObjHandleT book, IntT f1, IntT f2, IntT f3, IntT f4, IntT f5, IntT f6, IntT f7) {
  if (!book) return 0;
  F_PropValsT list = F_ApiGetUpdateBookDefaultParams();
  const IntT nums[] = {FS_UpdateBookGeneratedFiles, FS_UpdateBookMasterPages, FS_UpdateBookNumbering,
                       FS_UpdateBookOleLinks,       FS_UpdateBookTextInsets,  FS_UpdateBookXRefs,
                       FS_UpdateBookLastSetting};
  const IntT flags[] = {f1, f2, f3, f4, f5, f6, f7};
  for (int i = 0; i < 7; ++i) setFlag(&list, nums[i], flags[i]);
  F_PropValsT returned = {0, nullptr};
  F_ApiUpdateBook(book, &list, &returned);
  F_ApiDeallocatePropVals(&returned);
  F_ApiDeallocatePropVals(&list);
  return 1;
}

/* Update a book with a fixed choice: settings 1, 3 and 6 on, the others off. */
void hb_UpdateBookPreset(F_ObjHandleT book) {
  if (!book) return;
  F_PropValsT list = F_ApiGetUpdateBookDefaultParams();
  for (IntT num = 1; num <= 12; ++num) setFlag(&list, num, num == 1 || num == 3 || num == 6);
  F_PropValsT returned = {0, nullptr};
  F_ApiUpdateBook(book, &list, &returned);
  F_ApiDeallocatePropVals(&returned);
  F_ApiDeallocatePropVals(&list);
}

/* Return the number of document components of the book (0: the active book);
 * -1 when there is no book. */
IntT hb_CountBookComponents(F_ObjHandleT book) {
  if (!book) book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) return -1;
  return hb_BookCountComponentsOfType(book, hb_COMPONENT_FILE);
}

/*
 * Switch off "show all conditions" and show (mode 1) or hide (mode 2) each named
 * condition tag; other modes and unknown names change nothing. Returns 1, or 0
 * with hb_gError 200 for document 0.
 */
IntT hb_SetConditionsShown(F_ObjHandleT doc, const F_StringsT *names, IntT mode) {
  if (!doc) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  F_ApiSetInt(0, doc, FP_ShowAllConditions, 0);
  for (UIntT i = 0; names && names->val && i < names->len; ++i) {
    F_ObjHandleT tag = F_ApiGetNamedObject(doc, FO_CondFmt, names->val[i]);
    if (tag && (mode == 1 || mode == 2)) F_ApiSetInt(doc, tag, FP_CondFmtIsShown, mode == 1 ? 1 : 0);
  }
  return 1;
}

/*
 * Ask for a client and a message (the given ones as defaults), send the message
 * and, with `show`, show the answer. With `remember` the answers become the next
 * defaults. Returns 1, or 0 when a question was cancelled.
 */
IntT hb_TestCallClient(ConStringT client, ConStringT message, IntT show, IntT remember) {
  StringT name = nullptr;
  if (F_ApiPromptString(&name, "Client?", client) != 0) return 0;
  if (remember) hb_StrSet(&hb_gCallClientName, name);
  StringT text = nullptr;
  if (F_ApiPromptString(&text, "Message?", message) != 0) {
    hb_StrFree(&name);
    return 0;
  }
  if (remember) hb_StrSet(&hb_gCallClientMessage, text);
  IntT answer = F_ApiCallClient(name, text);
  if (show) {
    snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "Return value:\n\n%d", answer);
    F_ApiAlert(hb_gMsgBuf, FF_ALERT_CONTINUE_NOTE);
  }
  hb_StrFree(&name);
  hb_StrFree(&text);
  return 1;
}

/* Send a message; with `check`, send it a second time when the first answer is
 * 1 and return that answer (any other first answer gives 0). */
IntT hb_CallClientChecked(ConStringT client, ConStringT message, IntT check) {
  IntT answer = F_ApiCallClient(client, message);
  if (!check) return answer;
  return answer == 1 ? F_ApiCallClient(client, message) : 0;
}

/*
 * Let the user choose a file or folder with the host's chooser, starting in the
 * folder of `start` (a file) or in `start` itself; a folder that does not exist
 * starts in the host's default. On a choice *out receives it (with a trailing
 * backslash added when `separator` is set) and 1 is returned; on cancel *out
 * receives "" and 0 is returned. The title is translated through the toolkit
 * table `table` ("*" the current one). The old text of *out is released.
 */
IntT hb_ChooseFile(IntT mode, ConStringT title, ConStringT start, ConStringT defaultName, StringT *out,
                   IntT separator, ConStringT table) {
  StringT shown = hb_StrIsEmpty(title) ? hb_StrNew("") : hb_DlgTranslateText(table, title, 0);
  StringT folder = hb_FileExists(start) ? hb_GetFolder(0, start, 1) : hb_StrNew(start);
  if (!hb_FolderExists(folder)) hb_StrSet(&folder, "");
  StringT choice = nullptr;
  IntT rc = fdk_ChooseFileEx(&choice, shown, folder, defaultName, mode, "", "");
  hb_StrFree(&folder);
  hb_StrFree(&shown);
  if (rc != 0 || !choice) {
    hb_StrSet(out, "");
    return 0;
  }
  if (separator && !hb_StrEndsWith(choice, "\\", 1)) hb_StrAppend(&choice, "\\");
  hb_StrMove(&choice, out, 1);
  return 1;
}

/*
 * Return a new string with the first of these that names an existing file: the
 * path (normalised), the folder joined with the path, the path resolved against
 * the base document's folder or the base path (a folder, or a file's path);
 * "" when none exists.
 */
StringT hb_LocateFile(ConStringT path, F_ObjHandleT baseDoc, ConStringT basePath, ConStringT folder) {
  StringT candidate = hb_StrNew(path);
  hb_NormalizePath(&candidate, 0, 0);
  if (hb_FileExists(candidate)) return candidate;
  if (!hb_StrIsEmpty(folder)) {
    hb_StrSet(&candidate, folder);
    if (!hb_StrEndsWith(candidate, "\\", 1)) hb_StrAppend(&candidate, "\\");
    hb_StrAppend(&candidate, path);
    if (hb_FileExists(candidate)) return candidate;
  }
  hb_StrFree(&candidate);
  // A base path that is no folder is a file's path: resolve against its folder.
  IntT dropFile = !baseDoc && !hb_StrIsEmpty(basePath) && !hb_FolderExists(basePath);
  hb_ResolveRelativePath(path, baseDoc, basePath, &candidate, dropFile);
  if (!hb_StrIsEmpty(candidate) && hb_FileExists(candidate)) return candidate;
  hb_StrSet(&candidate, "");
  return candidate;
}

/*
 * Delete a document's file: with a document, close it first (dropping unsaved
 * changes) and delete its path; without one, delete `path`. Returns the host's
 * result of the deletion (0 on success).
 */
IntT hb_CloseAndDeleteFile(F_ObjHandleT doc, ConStringT path) {
  StringT file = hb_PathOf(doc, path);
  if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
  FilePathT *fp = F_PathNameToFilePath(file, nullptr, FDefaultPath);
  IntT rc = fp ? F_DeleteFile(fp) : FE_BadParameter;
  F_FilePathFree(fp);
  hb_StrFree(&file);
  return rc;
}

/* Bring a document or book to the front and, with `activate`, make it the active one. */
void hb_ShowAndActivate(F_ObjHandleT id, IntT activate) {
  F_ApiSetInt(0, id, FP_IsInFront, 1);
  if (activate) F_ApiSetId(0, 0, hb_IsBookId(id) ? FP_ActiveBook : FP_ActiveDoc, id);
}

/* Hide and show a document's window again at the same place and size. */
void hb_RedrawDocWindow(F_ObjHandleT doc) {
  IntT place[4];
  for (IntT i = 0; i < 4; ++i) place[i] = F_ApiGetInt(0, doc, FP_WindowX + i);
  F_ApiSetInt(0, doc, FP_IsOnScreen, 0);
  F_ApiSetInt(0, doc, FP_IsOnScreen, 1);
  for (IntT i = 0; i < 4; ++i) F_ApiSetInt(0, doc, FP_WindowX + i, place[i]);
}

/* Move a document's window by `amount` and widen it as much; with `height` 1
 * also make it that much lower. */
void hb_OffsetWindow(F_ObjHandleT doc, IntT amount, IntT height) {
  for (IntT num : {FP_WindowX, FP_WindowY, FP_WindowWidth})
    F_ApiSetInt(0, doc, num, F_ApiGetInt(0, doc, num) + amount);
  if (height == 1) F_ApiSetInt(0, doc, FP_WindowHeight, F_ApiGetInt(0, doc, FP_WindowHeight) - amount);
}

/* Set session properties 92, 91 and 93, each only when its value is 0 or more
 * and differs from the current one. */
void hb_SetSessionValues(IntT first, IntT second, IntT third) {
  const IntT nums[] = {FP_SessionValue1, FP_SessionValue2, FP_SessionValue3};
  const IntT values[] = {first, second, third};
  for (int i = 0; i < 3; ++i)
    if (values[i] >= 0 && F_ApiGetInt(0, 0, nums[i]) != values[i]) F_ApiSetInt(0, 0, nums[i], values[i]);
}

/* Show a welcome notice naming the product and version. */
static void welcome(ConStringT product, ConStringT version, const char *what) {
  snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf,
           "--- Harbrook Consulting message ---\n\nWelcome to %s %s!\n\n%s\n\n%s", product ? product : "",
           version ? version : "", what, kContact);
  F_ApiAlert(hb_gMsgBuf, FF_ALERT_CONTINUE_NOTE);
}

/* Delete a file by its path; 1 when it is gone. */
static IntT deleteFile(ConStringT path) {
  FilePathT *fp = F_PathNameToFilePath(path, nullptr, FDefaultPath);
  IntT ok = fp && F_DeleteFile(fp) == 0;
  F_FilePathFree(fp);
  return ok;
}

/* Close a document this call opened (not one its caller had open), dropping its
 * changes; FA_errno keeps what an earlier failure left in it. */
static void closeIfOpenedHere(F_ObjHandleT doc, IntT openedHere) {
  if (!doc || !openedHere) return;
  IntT reason = FA_errno;
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  FA_errno = reason;
}

/*
 * Merge an old settings document into a new one at first run and return the
 * document that results. Only the old one: it is saved under the new path.
 * Both: the old one's element definitions and formats are imported into the new
 * one, which is saved. Returns 0 when neither opens, or when the result cannot
 * be saved: FA_errno then holds the host's reason, the documents this call
 * opened are closed again and the old file is kept. The old file is deleted only
 * after the result was saved, so the settings are never lost. A document that
 * was open before (under whatever name) is never closed here, and two paths
 * that lead to one file are that one document: it is returned as it is.
 */
F_ObjHandleT hb_MergeSettingsDocuments(ConStringT newPath, ConStringT oldPath, ConStringT product,
                                       ConStringT version) {
  IntT freshOpened = 0, oldOpened = 0;
  F_ObjHandleT fresh = hb_OpenDocumentOwned(newPath, 0, 0, 1, 0, 1, 1, &freshOpened);
  F_ObjHandleT old = hb_OpenDocumentOwned(oldPath, 0, 0, 1, 0, 1, 1, &oldOpened);
  if (!fresh && !old) return 0;
  if (!old || old == fresh) return fresh;
  if (!fresh) {
    F_ObjHandleT saved = hb_SaveDocument(old, newPath, -1, 1, 0, 0);
    if (!saved) {
      closeIfOpenedHere(old, oldOpened);
      return 0;
    }
    welcome(product, version, "Your settings have been moved to the new version.");
    deleteFile(oldPath);
    return saved;
  }
  welcome(product, version, "Thank you for installing or upgrading.");
  snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf,
           "%s has detected that you have or have had the software installed before. %s will now attempt to "
           "merge your previous settings with the new version.",
           product ? product : "", product ? product : "");
  F_ApiAlert(hb_gMsgBuf, FF_ALERT_CONTINUE_NOTE);
  F_ApiSimpleImportElementDefs(fresh, old, FF_IMPORT_EDD_UPGRADE);
  F_ApiSimpleImportFormats(fresh, old, FF_IMPORT_FORMATS_UPGRADE);
  if (!hb_SaveDocument(fresh, "", -1, 1, 0, 0)) {  // keep the old file: nothing is lost
    closeIfOpenedHere(fresh, freshOpened);
    closeIfOpenedHere(old, oldOpened);
    return 0;
  }
  F_ApiAlert(
      "The merge appears to have completed successfully. Please contact Harbrook if you notice anything "
      "unusual.",
      FF_ALERT_CONTINUE_NOTE);
  closeIfOpenedHere(old, oldOpened);
  deleteFile(oldPath);
  return fresh;
}
