/*
 * Opening, saving and closing documents and books: the two wrappers that build
 * the host's open and save lists from its defaults and the library's fixed
 * settings, the save-and-close routine, the check that the current view can show
 * a file (asked only in the builds for FrameMaker 11 to 2015), and the fixed open
 * and save presets. Which file to open is the callers' business.
 */
#include <algorithm>
#include <string>

#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_paths_internal.h"
#include "hb_strings.h"

IntT hb_gViewSwitchMode = 1;
StringT hb_gViewSwitchMessage = nullptr;

/* The filter hint that makes the host write RTF. */
static const char kRtfFilterHint[] = "0001ADBIRTF         Microsoft RTF1.6";

/* File type callers ask for when they want RTF. */
#define TYPE_RTF 100

/*
 * Return the entry of property `num` in the list, appending an integer entry
 * when the host's defaults lack it (so nothing is ever written outside the
 * list). Returns NULL only when memory runs out.
 */
static F_PropValT *entryOf(F_PropValsT *list, IntT num) {
  IntT index = F_ApiGetPropIndex(list, num);
  if (index >= 0) return &list->val[index];
  auto *grown = static_cast<F_PropValT *>(F_Realloc(list->val, sizeof(F_PropValT) * (list->len + 1), 0));
  if (!grown) return nullptr;
  list->val = grown;
  F_PropValT *entry = &list->val[list->len++];
  entry->propIdent.num = num;
  entry->propIdent.name = nullptr;
  entry->propVal.valType = FT_Integer;
  entry->propVal.u.ival = 0;
  return entry;
}

/* Set property `num` of the list to an integer. */
static void setInt(F_PropValsT *list, IntT num, IntT value) {
  F_PropValT *entry = entryOf(list, num);
  if (!entry) return;
  if (entry->propVal.valType == FT_String) F_ApiDeallocateString(&entry->propVal.u.sval);
  entry->propVal.valType = FT_Integer;
  entry->propVal.u.ival = value;
}

/* Set property `num` of the list to a copy of `text`. */
static void setString(F_PropValsT *list, IntT num, ConStringT text) {
  F_PropValT *entry = entryOf(list, num);
  if (!entry) return;
  if (entry->propVal.valType == FT_String) F_ApiDeallocateString(&entry->propVal.u.sval);
  entry->propVal.valType = FT_String;
  entry->propVal.u.sval = hb_StrNew(text);
}

/* Open `path` with `list`, release the list and the host's status list, and
 * return the opened object or 0. */
static F_ObjHandleT openWith(ConStringT path, F_PropValsT *list) {
  F_PropValsT returned = {0, nullptr};
  F_ObjHandleT id = F_ApiOpen(path, list, &returned);
  F_ApiDeallocatePropVals(&returned);
  F_ApiDeallocatePropVals(list);
  return id;
}

/* Why the last save through hb_SaveDocument failed; empty after one that worked. */
static std::string lastSaveFailure;

/* Save `doc` to `file` with `list`, releasing both lists; the host's result.
 * A failure's reason is kept from the host's status list, else its FA_errno. */
static F_ObjHandleT saveWith(F_ObjHandleT doc, ConStringT file, F_PropValsT *list) {
  F_PropValsT returned = {0, nullptr};
  FA_errno = FE_Success;
  // The save puts a new file at the path (the document's own without one):
  // what a walk read of the old file goes.
  StringT replaced = hb_StrIsEmpty(file) ? hb_PathOf(doc, nullptr) : hb_StrNew(file);
  hb_ForgetFileIdentity(replaced);
  hb_StrFree(&replaced);
  F_ObjHandleT id = F_ApiSave(doc, file, list, &returned);
  lastSaveFailure.clear();
  if (!id) {
    IntT i = F_ApiGetPropIndex(&returned, FS_SaveFailReason);
    if (i >= 0 && returned.val[i].propVal.valType == FT_String &&
        !hb_StrIsEmpty(returned.val[i].propVal.u.sval))
      lastSaveFailure = returned.val[i].propVal.u.sval;
    else
      lastSaveFailure = "error " + std::to_string(FA_errno);
  }
  F_ApiDeallocatePropVals(&returned);
  F_ApiDeallocatePropVals(list);
  return id;
}

/* Why the last hb_SaveDocument failed (the host's words); "" when it worked.
 * The text stays valid until the next save. */
ConStringT hb_LastSaveFailure(void) { return lastSaveFailure.c_str(); }

/* Return the file type a file name's ending stands for. */
static IntT typeFromName(ConStringT file) {
  static const struct {
    const char *ending;
    IntT type;
  } kEndings[] = {{".xml", FV_SaveFmtXml},
                  {".sgml", FV_SaveFmtSgml},
                  {".mif", FV_SaveFmtInterchange},
                  {".txt", FV_SaveFmtText},
                  {".pdf", FV_SaveFmtPdf}};
  for (const auto &e : kEndings)
    if (hb_StrEndsWith(file, e.ending, 0)) return e.type;
  return FV_SaveFmtBinary;
}

#if HB_BUILD_HOST_VERSION >= 11 && HB_BUILD_HOST_VERSION <= 13
/* Replace the first "%s" of `text` by `value`, taken as plain text. */
static void fillPlaceholder(std::string &text, const std::string &value) {
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
}
#endif

/*
 * Return 1 when the file may be opened in the view FrameMaker shows now. The
 * builds for FrameMaker 11 to 2015 ask to switch to the WYSIWYG view for files
 * other than XML (per hb_gViewSwitchMode); the others always answer 1.
 */
IntT hb_CanOpenInCurrentView(ConStringT path) {
#if HB_BUILD_HOST_VERSION >= 11 && HB_BUILD_HOST_VERSION <= 13
  if (!hb_gViewSwitchMessage) {
    StringT client = F_ApiClientName();
    std::string question =
        "--> " + std::string(client ? client : "") +
        " message <--\n\nThe plugin is attempting to open a file that cannot be opened in the current view. "
        "It will have to switch to the WYSIWYG view to complete the operation. Would you like to switch to "
        "that view now? If you click \"No\", this operation will be aborted.\n\nCurrent view: %s\nFile path: "
        "%s";
    F_ApiDeallocateString(&client);
    hb_StrSet(&hb_gViewSwitchMessage, question.c_str());
  }
  StringT view = F_ApiGetString(0, 0, FP_CurrentView);
  IntT fine = hb_StrEndsWith(path, ".xml", 0) || hb_StrIndexOf(view, "WYSIWYG", 0, 0) >= 0;
  if (!fine && (hb_gViewSwitchMode == 1 || hb_gViewSwitchMode == 2)) {
    // The question holds the caller's own text, so it is filled in as text and
    // never used as a format.
    std::string question = hb_gViewSwitchMessage;
    fillPlaceholder(question, view ? view : "");
    fillPlaceholder(question, path ? path : "");
    if (hb_gViewSwitchMode == 2) hb_gViewSwitchMode = 4;
    if (F_ApiAlert(question.c_str(), FF_ALERT_YES_DEFAULT) != 0) {
      F_ApiDeallocateString(&view);
      return 0;
    }
  }
  F_ApiDeallocateString(&view);
  if (!fine) F_ApiSetString(0, 0, FP_CurrentView, "WYSIWYG View");
  return 1;
#else
  (void)path;
  return 1;
#endif
}

/*
 * Store the view check's question and mode. A non-empty text becomes the
 * question, after a banner with the client's name; a mode of 0 or more becomes
 * the mode.
 */
void hb_SetViewSwitchMessage(ConStringT text, IntT mode) {
  if (!hb_StrIsEmpty(text)) {
    StringT client = F_ApiClientName();
    StringT question = hb_StrNew("--> ");
    hb_StrAppend(&question, client);
    hb_StrAppend(&question, " message <--\n\n");
    hb_StrAppend(&question, text);
    hb_StrMove(&question, &hb_gViewSwitchMessage, 1);
    F_ApiDeallocateString(&client);
  }
  if (mode >= 0) hb_gViewSwitchMode = mode;
}

/* Open as hb_OpenDocument describes; with `invisible` the result is put off
 * screen, unless `before` (when given) holds it: one already open is left as it
 * was. */
static F_ObjHandleT openDocument(ConStringT path, F_ObjHandleT doc, IntT useDocument, IntT optionA,
                                 IntT optionB, IntT invisible, IntT optionC, const F_UIntsT *before) {
  StringT file = hb_PathOf(useDocument ? doc : 0, path);
  if (!invisible && !hb_CanOpenInCurrentView(path)) {
    hb_StrFree(&file);
    return 0;
  }
  F_PropValsT list = F_ApiGetOpenDefaultParams();
  setInt(&list, FS_OpenParam2, optionA ? 0 : 1);
  setInt(&list, FS_OpenParam18, optionB ? 7 : 0);
  setInt(&list, FS_OpenParam7, 0);
  setInt(&list, FS_OpenParam43, 0);
  setInt(&list, FS_OpenParam3, 1);
  setInt(&list, FS_OpenParam17, optionB ? 7 : 0);
  setInt(&list, FS_OpenParam20, 1);
  for (IntT num : {FS_OpenParam23, FS_OpenParam28, FS_OpenParam22, FS_OpenParam25})
    setInt(&list, num, optionA ? 1 : 0);
  setInt(&list, FS_OpenParam19, optionB ? 1 : 0);
  setInt(&list, FS_MakeVisible, invisible ? 0 : 1);
  setInt(&list, FS_OpenParam29, useDocument ? 1 : 0);
  setInt(&list, FS_OpenParam41, 0);
  setInt(&list, FS_OpenParam42, 0);
  setInt(&list, FS_OpenParam30, 0);
  setInt(&list, FS_OpenParam40, optionC ? 1 : 0);
  setInt(&list, FS_OpenParam24, optionA ? 1 : 11);
  /* FS_OpenParam15 is written a second time, as the open settings ask. */
  for (IntT num : {FS_OpenParam15, FS_OpenParam35, FS_OpenParam36, FS_OpenParam14, FS_OpenParam15})
    setInt(&list, num, 3);
  F_ObjHandleT id = openWith(file, &list);
  hb_StrFree(&file);
  if (id && invisible && !(before && hb_UIntsIndexOf(before, id) >= 0)) F_ApiSetInt(0, id, FP_IsOnScreen, 0);
  return id;
}

/*
 * Open a document or book: the path of `doc` when `doc` is given and
 * `useDocument` is set, else `path`. Returns the opened object or 0 (FA_errno
 * holds the host's reason). With `invisible` the object stays off screen.
 */
F_ObjHandleT hb_OpenDocument(ConStringT path, F_ObjHandleT doc, IntT useDocument, IntT optionA, IntT optionB,
                             IntT invisible, IntT optionC) {
  return openDocument(path, doc, useDocument, optionA, optionB, invisible, optionC, nullptr);
}

/*
 * Open as hb_OpenDocument does, and tell whether the result is the caller's
 * own: `openedHere` (when given) receives 1 only when it was not open before
 * the call. The host's open hands back a document or book that is open
 * already, also one open under another name of the same file (a link, a hard
 * link); that one is the user's, which the caller must neither save nor close,
 * and it stays on or off screen as it was.
 */
F_ObjHandleT hb_OpenDocumentOwned(ConStringT path, F_ObjHandleT doc, IntT useDocument, IntT optionA,
                                  IntT optionB, IntT invisible, IntT optionC, IntT *openedHere) {
  F_UIntsT before = hb_ListOpenDocsAndBooks(1, 1, 1, 1);
  F_ObjHandleT id = openDocument(path, doc, useDocument, optionA, optionB, invisible, optionC, &before);
  if (openedHere) *openedHere = id && hb_UIntsIndexOf(&before, id) < 0 ? 1 : 0;
  hb_UIntsFree(&before);
  return id;
}

/*
 * Save a document or book. The target is a file path, optionally followed by
 * "::" and a structure application (used for XML and SGML only); an empty file
 * part means the object's own path. A negative type is taken from the file's
 * ending; type 100 writes RTF through the host's filter. Returns the host's
 * result (the saved object), 0 on failure.
 */
F_ObjHandleT hb_SaveDocument(F_ObjHandleT doc, ConStringT target, IntT type, IntT optionA, IntT optionB,
                             IntT optionC) {
  StringT file = nullptr;
  StringT application = hb_StrNew("");
  if (hb_StrIndexOf(target, "::", 0, 1) >= 0) {
    F_StringsT parts = hb_StrSplit(target, "::");
    file = parts.len > 0 && !hb_StrIsEmpty(parts.val[0]) ? hb_StrNew(parts.val[0]) : hb_PathOf(doc, nullptr);
    if (parts.len > 1) hb_StrSet(&application, parts.val[1]);
    hb_StringsFree(&parts);
  } else {
    file = hb_StrIsEmpty(target) ? hb_PathOf(doc, nullptr) : hb_StrNew(target);
  }
  if (type < 0) type = typeFromName(file);

  F_PropValsT list = F_ApiGetSaveDefaultParams();
  setInt(&list, FS_SaveParam2, optionA ? 0 : 1);
  setInt(&list, FS_SaveParam17, optionA ? 7 : 0);
  setInt(&list, FS_SaveParam19, optionA ? 1 : 0);
  setInt(&list, FS_SaveParam21, optionA ? 1 : 0);
  setInt(&list, FS_SaveParam6, optionB ? 0 : 1);
  setInt(&list, FS_SaveParam3, optionC ? 0 : 1);
  if (type == TYPE_RTF) {
    setInt(&list, FS_FileType, FV_SaveFmtFilter);
    setString(&list, FS_FilterHint, kRtfFilterHint);
  } else {
    setInt(&list, FS_FileType, type);
  }
  setInt(&list, FS_SaveParam12, 0);
  bool ownName = hb_StrIsEmpty(target) && type == FV_SaveFmtBinary;
  setInt(&list, FS_SaveParam4, ownName ? 0 : 1);
  setInt(&list, FS_SaveMode, ownName ? FV_ModeSave : FV_ModeSaveAs);
  if (type == FV_SaveFmtXml || type == FV_SaveFmtSgml)
    setString(&list, FS_StructuredSaveApplication, application);
  F_ObjHandleT id = saveWith(doc, file, &list);
  hb_StrFree(&file);
  hb_StrFree(&application);
  return id;
}

/* Save under `path` (the object's own path when empty), the format from the
 * file's ending. */
F_ObjHandleT hb_SaveDocumentAs(F_ObjHandleT doc, ConStringT path) {
  return hb_SaveDocument(doc, path, -1, 1, 0, 0);
}

/*
 * Close an open book or document, after saving it under its own path when
 * `save` is set. A document must hold at least one paragraph format. Returns 1
 * when it was closed; 0 (nothing closed) when it is not open or the save failed.
 */
IntT hb_SaveAndClose(F_ObjHandleT id, IntT save) {
  if (!id) return 0;
  IntT kind = hb_OpenFileKind(0, id);
  if (kind != FO_Book && kind != FO_Doc) return 0;
  if (kind == FO_Doc && !F_ApiGetId(0, id, FP_FirstPgfFmtInDoc)) return 0;
  if (save && !hb_SaveDocument(id, "", -1, 1, 0, 0)) return 0;
  F_ApiClose(id, FF_CLOSE_MODIFIED);
  return 1;
}

/* ---------------------------------------------------------------- presets */

/*
 * Fill `list` with the presets' base open settings, leaving out the properties
 * in `without`; `twice23` writes FS_OpenParam23 a second time, as the base does.
 */
static void baseOpenSettings(F_PropValsT *list, std::initializer_list<IntT> without, bool twice23) {
  static const IntT kBase[][2] = {
      {FS_OpenParam2, 0},   {FS_OpenParam18, 7}, {FS_OpenParam3, 1},  {FS_OpenParam17, 7},
      {FS_OpenParam20, 1},  {FS_OpenParam23, 1}, {FS_OpenParam23, 1}, {FS_OpenParam28, 1},
      {FS_OpenParam22, 1},  {FS_OpenParam25, 1}, {FS_OpenParam19, 1}, {FS_MakeVisible, 1},
      {FS_OpenParam29, 0},  {FS_OpenParam42, 0}, {FS_OpenParam30, 0}, {FS_OpenParam40, 1},
      {FS_OpenParam24, 11}, {FS_OpenParam15, 3}, {FS_OpenParam35, 3}, {FS_OpenParam36, 3},
      {FS_OpenParam14, 3},  {FS_OpenParam15, 3}};
  bool seen23 = false;
  for (const auto &s : kBase) {
    if (std::find(without.begin(), without.end(), s[0]) != without.end()) continue;
    if (s[0] == FS_OpenParam23) {
      if (seen23 && !twice23) continue;
      seen23 = true;
    }
    setInt(list, s[0], s[1]);
  }
}

/* Open `path` with the base list changed by up to three (property, value)
 * pairs (property 0: none), after the view check. */
static F_ObjHandleT openPreset(ConStringT path, IntT p1, IntT v1, IntT p2, IntT v2, IntT p3, IntT v3) {
  if (!hb_CanOpenInCurrentView(path)) return 0;
  F_PropValsT list = F_ApiGetOpenDefaultParams();
  baseOpenSettings(&list, {}, true);
  if (p1) setInt(&list, p1, v1);
  if (p2) setInt(&list, p2, v2);
  if (p3) setInt(&list, p3, v3);
  return openWith(path, &list);
}

/* The opening presets: the base list with their own changes; 0 on failure. */
F_ObjHandleT hb_OpenPreset1(ConStringT path) { return openPreset(path, FS_OpenParam17, 5, 0, 0, 0, 0); }
F_ObjHandleT hb_OpenPreset2(ConStringT path) {
  return openPreset(path, FS_OpenParam18, 0, FS_OpenParam17, 0, 0, 0);
}
F_ObjHandleT hb_OpenPreset3(ConStringT path) {
  return openPreset(path, FS_OpenParam18, 0, FS_OpenParam17, 0, FS_OpenParam29, 1);
}
F_ObjHandleT hb_OpenPreset4(ConStringT path) { return openPreset(path, 0, 0, 0, 0, 0, 0); }
F_ObjHandleT hb_OpenPreset5(ConStringT path) { return openPreset(path, FS_MakeVisible, 0, 0, 0, 0, 0); }
F_ObjHandleT hb_OpenPreset6(ConStringT path, IntT hidden) {
  return openPreset(path, FS_OpenParam7, 0, FS_MakeVisible, hidden ? 0 : 1, 0, 0);
}

/* Open the path of `doc` (or `path`) with the base list and FS_OpenParam29 set,
 * then put the object on or off screen. */
static F_ObjHandleT openDocPreset(F_ObjHandleT doc, ConStringT path, IntT visible) {
  StringT file = hb_PathOf(doc, path);
  F_ObjHandleT id = visible ? openPreset(file, FS_OpenParam29, 1, 0, 0, 0, 0)
                            : openPreset(file, FS_MakeVisible, 0, FS_OpenParam29, 1, 0, 0);
  hb_StrFree(&file);
  if (id) F_ApiSetInt(0, id, FP_IsOnScreen, visible);
  return id;
}

F_ObjHandleT hb_OpenPreset7(F_ObjHandleT doc, ConStringT path) { return openDocPreset(doc, path, 0); }
F_ObjHandleT hb_OpenPreset8(F_ObjHandleT doc, ConStringT path) { return openDocPreset(doc, path, 1); }

/* The filling presets write their settings into the caller's list. */
void hb_SetOpenPreset1(F_PropValsT *list) { baseOpenSettings(list, {FS_OpenParam20}, true); }
void hb_SetOpenPreset2(F_PropValsT *list) {
  baseOpenSettings(list, {FS_OpenParam20}, true);
  setInt(list, FS_MakeVisible, 0);
  setInt(list, FS_OpenParam41, 1);
}
void hb_SetOpenPreset3(F_PropValsT *list) {
  baseOpenSettings(list, {FS_OpenParam20}, true);
  setInt(list, FS_OpenParam18, 0);
  setInt(list, FS_OpenParam17, 0);
  setInt(list, FS_MakeVisible, 0);
}
void hb_SetOpenPreset4(F_PropValsT *list) {
  baseOpenSettings(list, {FS_OpenParam18, FS_OpenParam17, FS_OpenParam20, FS_OpenParam19}, false);
  setInt(list, FS_OpenParam29, 1);
}

/* Save with the default list and these (property, value) pairs in order. */
static F_ObjHandleT savePreset(F_ObjHandleT doc, ConStringT name,
                               std::initializer_list<std::pair<IntT, IntT>> settings) {
  F_PropValsT list = F_ApiGetSaveDefaultParams();
  for (const auto &[num, value] : settings) setInt(&list, num, value);
  StringT file = hb_StrIsEmpty(name) ? hb_PathOf(doc, nullptr) : hb_StrNew(name);
  F_ObjHandleT id = saveWith(doc, file, &list);
  hb_StrFree(&file);
  return id;
}

/* The save presets: the default list with fixed settings; the host's result. */
F_ObjHandleT hb_SavePreset1(F_ObjHandleT doc, ConStringT path) {
  bool own = hb_StrIsEmpty(path);
  return savePreset(doc, path,
                    {{FS_SaveParam2, 0},
                     {FS_SaveParam6, 1},
                     {FS_SaveParam3, 1},
                     {FS_FileType, FV_SaveFmtBinary},
                     {FS_SaveParam12, 0},
                     {FS_SaveParam4, own ? 0 : 1},
                     {FS_SaveMode, own ? FV_ModeSave : FV_ModeSaveAs}});
}
F_ObjHandleT hb_SavePreset2(F_ObjHandleT doc, ConStringT path) {
  bool own = hb_StrIsEmpty(path);
  F_ObjHandleT id = savePreset(doc, path,
                               {{FS_SaveParam2, 0},
                                {FS_SaveParam6, 1},
                                {FS_SaveParam3, 1},
                                {FS_FileType, FV_SaveFmtInterchange},
                                {FS_SaveParam12, 0},
                                {FS_SaveParam4, own ? 0 : 1},
                                {FS_SaveMode, own ? FV_ModeSave : FV_ModeSaveAs}});
  F_ApiPrintFAErrno();
  return id;
}
F_ObjHandleT hb_SavePreset3(F_ObjHandleT doc, ConStringT name) {
  return savePreset(doc, name,
                    {{FS_SaveParam2, 0},
                     {FS_SaveParam6, 1},
                     {FS_SaveParam3, 1},
                     {FS_FileType, FV_SaveFmtBinary},
                     {FS_SaveParam12, 0},
                     {FS_SaveMode, FV_ModeSaveAs},
                     {FS_SaveParam4, 1}});
}
F_ObjHandleT hb_SavePreset4(F_ObjHandleT doc, ConStringT name) {
  return savePreset(doc, name,
                    {{FS_SaveParam2, 1},
                     {FS_SaveParam6, 1},
                     {FS_SaveParam3, 1},
                     {FS_FileType, FV_SaveFmtXml},
                     {FS_SaveParam12, 0},
                     {FS_SaveMode, FV_ModeSaveAs},
                     {FS_SaveParam4, 0}});
}
F_ObjHandleT hb_SavePreset5(F_ObjHandleT doc, ConStringT name) {
  return savePreset(doc, name,
                    {{FS_SaveParam2, 0},
                     {FS_SaveParam6, 1},
                     {FS_SaveParam3, 1},
                     {FS_FileType, FV_SaveFmtXml},
                     {FS_SaveParam12, 0},
                     {FS_SaveMode, FV_ModeSaveAs},
                     {FS_SaveParam4, 1}});
}
