/*
 * Process Book's run: the pre-processing script, a check that every document
 * of the book can be had, a pass over every document, the book update,
 * restructuring of generated files through the Structure Generator, a second
 * update with every component marked ordinary, the post-processing script,
 * saving and clean-up. Every step walks the same depth-first list of the
 * book's documents, taken once after the pre-processing script, and handles
 * one document at a time. Nothing is changed before the user has answered the
 * missing-file question, and a run never leaves a component's type or
 * regeneration flag changed.
 */
#include "bk_processrun.h"

#include <set>
#include <string>
#include <vector>

#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_textfiles.h"

namespace {

#define PB_STATUS_TITLE "Processing Book..."
#define PB_WAIT "Please wait..."

/* What the run keeps of one document component. */
struct Component {
  F_ObjHandleT id = 0;
  IntT docType = FV_ComponentDocOrdinary; /* FP_ComponentDocType before the run */
  IntT regenerate = 1;                    /* FP_ComponentFlag before the run */
  IntT structured = 0;                    /* its document had a root in pre-processing */
  F_AttributesT rootAttributes = {0, nullptr};
  IntT opened = 0; /* the run opened its document */
  IntT repeat = 0; /* an earlier component names its file: done there */
};

/* The conversion table as the run found it. */
struct Table {
  IntT tried = 0;
  F_ObjHandleT doc = 0;
  IntT opened = 0; /* the run opened it (else the user had it open) */
};

/* One run's state. */
struct Run {
  F_ObjHandleT book = 0;
  IntT interactive = 0;
  std::vector<Component> components;
  Table table;
  IntT keepStructured = 0; /* no conversion table for options 3 and 4: keep structured generated files */
  IntT generatorWarned = 0;
  IntT reopenFailed = 0;                 /* a restructured file could not be opened again */
  std::vector<std::string> unsavedPaths; /* the files a save failed for, once each */
  std::string unsaved;                   /* " - path: why" for each of them */
};

/* Show the four status lines. */
void status(ConStringT a, ConStringT b, ConStringT c, ConStringT d) { hb_StatusDialogSetLines(a, b, c, d); }

/* Return a new string: the file name of the document, or the component's name
 * when there is no document. The caller frees the result with hb_StrFree. */
StringT displayName(const Run &run, const Component &c, F_ObjHandleT doc) {
  if (doc) {
    StringT path = F_ApiGetString(0, doc, FP_Name);
    StringT name = hb_GetFileName(0, path);
    hb_StrFree(&path);
    return name;
  }
  return F_ApiGetString(run.book, c.id, FP_Name);
}

/* Return the component's open document, opening it (off screen) when allowed;
 * 0 when it cannot be had. A document is marked as opened by the run only when
 * it was not open before, under whatever name: an open through another name
 * of a file the user has open hands back the user's document. */
F_ObjHandleT documentOf(Run &run, Component &c) {
  F_ObjHandleT doc = hb_GetComponentDoc(run.book, c.id, 0, 0, 0, 0, 0, nullptr);
  if (!doc && gProcessBookParms.openClosedFiles == 1) {
    StringT path = F_ApiGetString(run.book, c.id, FP_Name);
    doc = hb_OpenDocumentOwned(path, 0, 0, 1, 1, 1, 1, &c.opened);
    hb_StrFree(&path);
  }
  return doc;
}

/* Save a document or the book in place; a failure is noted (once per file)
 * for the end of the run. Returns whether it was saved. */
bool saveInPlace(Run &run, F_ObjHandleT doc) {
  if (hb_SaveDocument(doc, "", -1, 0, 0, 0)) return true;
  StringT path = F_ApiGetString(0, doc, FP_Name);
  std::string file = path ? path : "";
  hb_StrFree(&path);
  for (const std::string &known : run.unsavedPaths)
    if (hb_StrIEqual(known.c_str(), file.c_str())) return false;
  run.unsavedPaths.push_back(file);
  run.unsaved += "\n\n - " + file + ": " + hb_LastSaveFailure();
  return false;
}

/* Save a document the run opened in place and close it, when the options say
 * so. One that could not be saved stays open with its changes. */
void closeIfOpenedByRun(Run &run, const Component &c, F_ObjHandleT doc) {
  if (!doc || !c.opened || gProcessBookParms.closeOpenedFiles != 1) return;
  if (saveInPlace(run, doc)) F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

/* Return the root element of the document's main flow, or 0. */
F_ObjHandleT mainRoot(F_ObjHandleT doc) {
  return F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
}

/* Return whether restructuring would be asked for by the options at all. */
IntT wantsTable(void) {
  const ProcessBookParmsT &p = gProcessBookParms;
  return p.doBookUpdate == 1 && p.regenerateFiles == 1 && p.regenerationOption != 1 &&
         p.regenerationOption != 2;
}

/* Open a conversion table candidate, telling a document the user already had
 * open, under whatever name (which the run must leave open), from one the run
 * opens: the open hands the user's back, as open before. "<none>" is the
 * settings' mark for no table, not a file. */
IntT openTable(Table &table, ConStringT path) {
  if (hb_StrIsEmpty(path) || hb_StrEqual(path, "<none>") || hb_StrEndsWith(path, "\\<none>", 1)) return 0;
  table.doc = hb_OpenDocumentOwned(path, 0, 0, 1, 1, 1, 1, &table.opened);
  return table.doc != 0;
}

/* Look for the conversion table once per run: the set path, the same file name
 * in the book's folder, then "ConversionTable.fm" there. An interactive run
 * says so when none opens. */
void findTable(Run &run) {
  if (run.table.tried) return;
  run.table.tried = 1;
  StringT &set = gProcessBookParms.conversionTable;
  hb_NormalizePath(&set, 0, 0);
  if (openTable(run.table, set)) return;
  StringT folder = hb_GetFolder(run.book, nullptr, 0);
  StringT file = hb_GetFileName(0, set);
  StringT beside = hb_StrNew(folder);
  hb_StrAppend(&beside, file);
  StringT fallback = hb_StrNew(folder);
  hb_StrAppend(&fallback, "ConversionTable.fm");
  IntT found = (!hb_StrIsEmpty(file) && openTable(run.table, beside)) || openTable(run.table, fallback);
  hb_StrFree(&folder);
  hb_StrFree(&file);
  hb_StrFree(&beside);
  hb_StrFree(&fallback);
  if (found || !run.interactive) return;
  snprintf(
      hb_gMsgBuf, sizeof hb_gMsgBuf,
      "The plugin was unable to open a conversion table document to restructure your generatable files "
      "(TOC, index, etc.).  The path to this document must be properly set in your General Settings (HB "
      "Bramble Kit > General Settings). The path currently set is:\n\n%s\n\nNote that the plugin will also "
      "search for the file in your book folder, if it can't find it at the designated path. To store a "
      "conversion table documents with a book, make sure it has the same file name as the document "
      "specified in your General Settings.\n\nThe restructuring process cannot continue, but the remainder "
      "of the book processing should complete normally",
      set ? set : "");
  PluginAlert(hb_gMsgBuf);
}

/* Check, before anything is changed, that every document can be had: a closed
 * one is opened (off screen when allowed) and, with "close opened files",
 * closed again at once, unchanged. The missing-file question is asked at most
 * once. Returns 0 when the user chose to stop; the documents the run opened
 * are then closed again, unchanged. */
IntT checkDocuments(Run &run) {
  IntT asked = 0;
  for (Component &c : run.components) {
    if (c.repeat) continue;
    F_ObjHandleT doc = documentOf(run, c);
    StringT name = displayName(run, c, doc);
    status("Preprocessing files...", name, "", PB_WAIT);
    if (doc) {
      if (c.opened && gProcessBookParms.closeOpenedFiles == 1) {
        F_ApiClose(doc, FF_CLOSE_MODIFIED);
        c.opened = 0;
      }
    } else if (run.interactive && !asked) {
      asked = 1;
      snprintf(
          hb_gMsgBuf, sizeof hb_gMsgBuf,
          "The following file could not be found or opened:\n\n%s\n\nIf the file exists, it may be locked "
          "by another user. In any case, the file cannot be processed.\n\nWould you like to continue "
          "processing the book? It is recommended that you click No and resolve the issue before trying "
          "again.",
          name ? name : "");
      if (!PluginConfirm(hb_gMsgBuf)) {
        hb_StrFree(&name);
        for (Component &o : run.components)
          if (o.opened)
            F_ApiClose(hb_GetComponentDoc(run.book, o.id, 0, 0, 0, 0, 0, nullptr), FF_CLOSE_MODIFIED);
        return 0;
      }
    }
    hb_StrFree(&name);
  }
  return 1;
}

/* Apply the per-document options of pre-processing (step 7 of a document). */
void prepareDocument(F_ObjHandleT doc) {
  const ProcessBookParmsT &p = gProcessBookParms;
  // The component's own display is set: toggling through a function code would
  // act on whichever document is active.
  if (p.hideElemBoundaries == 1) F_ApiSetInt(0, doc, FP_ElementBoundaryDisplay, 0);
  if (p.showHideConditions == 1) {
    hb_SetConditionsShown(doc, &p.hideConditions, 2);
    hb_SetConditionsShown(doc, &p.showConditions, 1);
  }
  if (p.hideCondIndicators == 1) F_ApiSetInt(0, doc, FP_ShowCondIndicators, 0);
  if (p.refreshElemDefs == 1) F_ApiSimpleImportElementDefs(doc, doc, FF_IMPORT_EDD_REFRESH);
}

/* Pre-process one component (step 4 of the run). */
void preprocess(Run &run, Component &c) {
  const ProcessBookParmsT &p = gProcessBookParms;
  F_ApiSetInt(run.book, c.id, FP_ComponentFlag, p.regenerateFiles);
  if (c.repeat) return;
  F_ObjHandleT doc = documentOf(run, c);
#if HB_BUILD_HOST_VERSION >= 14
  if (doc)
    for (ConStringT name : {"Color8", "Color9"})
      if (F_ObjHandleT colour = F_ApiGetNamedObject(doc, FO_Color, name)) F_ApiDelete(doc, colour);
#endif
  StringT name = displayName(run, c, doc);
  status("Preprocessing files...", name, "", PB_WAIT);
  hb_StrFree(&name);
  IntT generated = c.docType != FV_ComponentDocOrdinary;
  F_ObjHandleT root = doc ? mainRoot(doc) : 0;
  if (root) {
    c.structured = 1;
    c.rootAttributes = F_ApiGetAttributes(doc, root);
  }
  if (root && generated) {
    // Without a conversion table a structured generated file could not get its
    // structure back: it stays out of the update (as with option 2) instead.
    if (run.keepStructured || p.regenerationOption == 2)
      F_ApiSetInt(run.book, c.id, FP_ComponentDocType, FV_ComponentDocOrdinary);
    else if (p.regenerateFiles == 1 && p.doBookUpdate == 1)
      F_ApiDelete(doc, root);
  }
  if (doc) prepareDocument(doc);
  closeIfOpenedByRun(run, c, doc);
}

/* Return what the file `path` holds, to tell later whether it was written:
 * its modification stamp (seconds) and its lines; "" when it does not exist.
 * Of a binary file the lines hold only part of the content; a change missed
 * there reads as not written, which keeps the document. */
std::string fileState(ConStringT path) {
  if (!hb_FileExists(path)) return "";
  std::string state = std::to_string(hb_FileModStamp(path));
  F_StringsT lines{0, nullptr};
  hb_ReadFileLines(path, &lines);
  for (UIntT i = 0; i < lines.len; ++i) state += std::string("\n") + (lines.val[i] ? lines.val[i] : "");
  hb_StringsFree(&lines);
  return state;
}

/* Restructure a regenerated file through the Structure Generator. Returns the
 * document afterwards: the reopened output, or the input when the generator
 * did not answer every message with success or wrote no output file (the file
 * is then kept as the update left it), or 0 when the output cannot be opened
 * again (told; the run then answers 0). */
F_ObjHandleT restructure(Run &run, Component &c, F_ObjHandleT doc) {
  StringT path = F_ApiGetString(0, doc, FP_Name);
  char message[64];
  IntT ok = 1;
  const std::string before = fileState(path);
  for (int step = 0; step < 4 && ok; ++step) {
    if (step == 0) snprintf(message, sizeof message, "INPUTDOCID %d", static_cast<int>(doc));
    if (step == 1) snprintf(message, sizeof message, "RULEDOCID %d", static_cast<int>(run.table.doc));
    StringT text = hb_StrNew(step == 2 ? "OUTPUTDOCNAME " : step == 3 ? "StructureDoc" : message);
    if (step == 2) hb_StrAppend(&text, path);
    ok = F_ApiCallClient(BK_STRUCTURE_GENERATOR, text) == 0;
    hb_StrFree(&text);
  }
  // An answer of success that wrote nothing would reopen the file as it was
  // before the update: the regenerated content would be lost.
  if (ok) {
    const std::string after = fileState(path);
    ok = !after.empty() && after != before;
  }
  if (!ok) {
    if (run.interactive && !run.generatorWarned) {
      run.generatorWarned = 1;
      PluginAlertParts("The Structure Generator could not restructure the following file:\n\n", path,
                       "\n\nThe file is kept as the book update left it.", "", "");
    }
    hb_StrFree(&path);
    return doc;
  }
  IntT onScreen = F_ApiGetInt(0, doc, FP_IsOnScreen);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  F_ObjHandleT reopened = hb_OpenDocument(path, 0, 0, 1, 1, onScreen ? 0 : 1, 1);
  if (!reopened) {
    run.reopenFailed = 1;
    if (run.interactive)
      PluginAlertParts("The file the Structure Generator wrote could not be opened again:\n\n", path,
                       "\n\nIts root element did not get its attributes back.", "", "");
  }
  F_ObjHandleT root = reopened ? mainRoot(reopened) : 0;
  if (root) F_ApiSetAttributes(reopened, root, &c.rootAttributes);
  hb_StrFree(&path);
  return reopened;
}

/* Put the insertion point at the start of the document's main flow and show it. */
void scrollToStart(F_ObjHandleT doc) {
  F_ObjHandleT frame = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
  F_ObjHandleT pgf = F_ApiGetId(doc, frame, FP_FirstPgf);
  if (!pgf) return;
  F_TextRangeT range = {{pgf, 0}, {pgf, 0}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &range);
  F_ApiScrollToText(doc, &range);
}

/* Post-process one component (step 6 of the run). */
void postprocess(Run &run, Component &c, IntT &firstWithDoc) {
  const ProcessBookParmsT &p = gProcessBookParms;
  if (c.repeat) return;
  F_ObjHandleT doc = documentOf(run, c);
  StringT name = displayName(run, c, doc);
  status("Post processing and restructuring...", name, "", PB_WAIT);
  hb_StrFree(&name);
  IntT generated = F_ApiGetInt(run.book, c.id, FP_ComponentDocType) != FV_ComponentDocOrdinary;
  if (doc && firstWithDoc) {
    firstWithDoc = 0;
    if (wantsTable()) findTable(run);
  }
  if (generated && doc && p.doBookUpdate == 1 && p.regenerateFiles == 1 && run.table.doc &&
      (p.regenerationOption == 4 || (p.regenerationOption == 3 && c.structured)))
    doc = restructure(run, c, doc);
  if (generated && doc) scrollToStart(doc);
  F_ApiDeallocateAttributes(&c.rootAttributes);
  c.rootAttributes = {0, nullptr};
  closeIfOpenedByRun(run, c, doc);
}

/* Run a script through the script client, with its status lines. */
void runScript(ConStringT heading, ConStringT script) {
  if (hb_StrIsEmpty(script)) return;
  status(heading, script, "", PB_WAIT);
  F_ApiCallClient(gFrameScriptClient, script);
}

/* Put every open component document on screen, and save them and the book
 * when asked (steps 9 and 10). */
void showAndSave(Run &run) {
  for (const Component &c : run.components) {
    F_ObjHandleT doc = hb_GetComponentDoc(run.book, c.id, 0, 0, 0, 0, 0, nullptr);
    if (doc && !F_ApiGetInt(0, doc, FP_IsOnScreen)) F_ApiSetInt(0, doc, FP_IsOnScreen, 1);
  }
  if (gProcessBookParms.saveFiles != 1) return;
  for (F_ObjHandleT doc = hb_FirstComponentDoc(run.book, 0, 1); doc;
       doc = hb_NextComponentDoc(run.book, doc, 0, 0, 1)) {
    StringT path = F_ApiGetString(0, doc, FP_Name);
    StringT name = hb_GetFileName(0, path);
    status("Saving files...", name, "", PB_WAIT);
    hb_StrFree(&name);
    hb_StrFree(&path);
    saveInPlace(run, doc);
  }
  saveInPlace(run, run.book);
}

/* Mark each component whose file an earlier component names: a file the book
 * lists twice is processed once, at its first component. */
void markRepeats(Run &run) {
  F_UIntsT once;
  hb_UIntsInit(&once, 0, 0);
  for (const Component &c : run.components) hb_UIntsPush(&once, c.id);
  hb_DropRepeatedComponents(run.book, &once);
  const std::set<F_ObjHandleT> first(once.val, once.val + once.len);
  for (Component &c : run.components) c.repeat = first.count(c.id) == 0;
  hb_UIntsFree(&once);
}

}  // namespace

/*
 * Return 1 when the book lists its own file as a component, by its path or by
 * another name of the same file (a folder link, a hard link): Process Book
 * refuses such a book, since a run over it would process, save and close the
 * book it walks. With `tell` the user is told so, with the component's name as
 * the book lists it; the command manual asks before its update stage.
 */
IntT ProcessBookListsItself(F_ObjHandleT book, IntT tell) {
  StringT own = F_ApiGetString(0, book, FP_Name);
  StringT path = nullptr;
  bool found = false;
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c && !found;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    hb_StrFree(&path);
    path = F_ApiGetString(book, c, FP_Name);
    found = !hb_StrIsEmpty(path) && (hb_StrIEqual(path, own) || hb_SameFile(path, own));
  }
  if (found && tell)
    PluginAlertParts("This book lists itself as one of its components:\n\n", path,
                     "\n\nProcess Book cannot run on it. Take that component out of the book and try again.",
                     "", "");
  hb_StrFree(&path);
  hb_StrFree(&own);
  return found ? 1 : 0;
}

/*
 * Run Process Book on a book (0: the active book) with gProcessBookParms;
 * `interactive` 1 allows questions and alerts. With no book hb_gAbort is set
 * and nothing is done; a book that lists itself (by any name of its file) is
 * refused (with a message when interactive). A user who stops at the missing-file question finds
 * the book and its files as the pre-processing script left them. Files that
 * could not be saved are listed at the end: in one alert when interactive,
 * and appended to `unsaved` (when given) as "\n\n - path: why" lines. Returns
 * 1 when the run went through and saved all it tried to, 0 when it did not
 * start, was stopped, a save failed or a file the Structure Generator wrote
 * could not be opened again.
 */
IntT RunProcessBook(F_ObjHandleT book, IntT interactive, std::string *unsaved) {
  hb_gAbort = 0;
  if (!book) book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) {
    hb_gAbort = 1;
    return 0;
  }
  if (ProcessBookListsItself(book, interactive)) return 0;
  ProcessBookParmsT &p = gProcessBookParms;
  Run run;
  run.book = book;
  run.interactive = interactive;
  hb_StatusDialogOpen(HB_DLG_STATUS, PB_STATUS_TITLE, 0, "");
  // The script comes first: it may fetch or unlock the files the run needs.
  runScript("Running pre-processing FrameScript:", p.preScript);
  status("Preprocessing files...", "", "", PB_WAIT);
  for (F_ObjHandleT c = hb_BookFirstComponent(book, hb_COMPONENT_FILE); c;
       c = hb_BookNextComponent(book, hb_COMPONENT_FILE)) {
    Component comp;
    comp.id = c;
    comp.docType = F_ApiGetInt(book, c, FP_ComponentDocType);
    comp.regenerate = F_ApiGetInt(book, c, FP_ComponentFlag);
    run.components.push_back(comp);
  }
  markRepeats(run);
  if (!checkDocuments(run)) {
    hb_StatusDialogClose();
    return 0;
  }
  // Restructuring all or the structured generated files needs the conversion
  // table; it is looked for before a structured generated file loses its root.
  if (wantsTable() && (p.regenerationOption == 3 || p.regenerationOption == 4)) {
    findTable(run);
    run.keepStructured = run.table.doc == 0;
  }
  for (Component &c : run.components) preprocess(run, c);

  if (p.doBookUpdate == 1) {
    status("Updating book...", "", "", PB_WAIT);
    hb_UpdateBook(book, p.regenerateFiles, p.updateMasterPages, p.updateNumbering, p.updateOleLinks,
                  p.updateTextInsets, p.updateXrefs, 1);
  }
  IntT firstWithDoc = 1;
  for (Component &c : run.components) postprocess(run, c, firstWithDoc);

  if (p.doBookUpdate == 1) {
    for (const Component &c : run.components)
      F_ApiSetInt(book, c.id, FP_ComponentDocType, FV_ComponentDocOrdinary);
    hb_UpdateBook(book, 0, 0, 0, 0, 0, 0, 0);
  }
  for (const Component &c : run.components) {
    F_ApiSetInt(book, c.id, FP_ComponentDocType, c.docType);
    F_ApiSetInt(book, c.id, FP_ComponentFlag, c.regenerate);
  }
  runScript("Running post-processing FrameScript:", p.postScript);
  showAndSave(run);

  if (run.table.opened) F_ApiClose(run.table.doc, FF_CLOSE_MODIFIED);
  F_ApiSetId(0, 0, FP_ActiveBook, book);
  hb_StatusDialogClose();
  if (run.unsaved.empty()) return run.reopenFailed ? 0 : 1;
  if (unsaved) *unsaved += run.unsaved;
  if (interactive) {
    std::string message =
        "Process Book could not save the following files. Documents it opened were left "
        "open with their changes:" +
        run.unsaved;
    PluginAlert(message.c_str());
  }
  return 0;
}
