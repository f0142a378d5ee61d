/*
 * Commands and their dispatch: one table row per command number holds its tag,
 * label, shortcut, when start-up defines it and its operation. Start-up defines
 * the commands from the table; F_ApiCommand, which FrameMaker calls with the
 * number of the chosen command, looks the row up and runs its operation. A
 * row without an operation (the second test command, and Clean Out Variable
 * Defs from FrameMaker 2017 on) does nothing by design.
 */
#include "bk_commands.h"

#include <cstdio>
#include <map>
#include <string>

#include "bk_attrsettings.h"
#include "bk_autoinsert.h"
#include "bk_cmdmanual.h"
#include "bk_dialogs.h"
#include "bk_expand.h"
#include "bk_findpaste.h"
#include "bk_generalsettings.h"
#include "bk_graphics.h"
#include "bk_main.h"
#include "bk_markup.h"
#include "bk_messages.h"
#include "bk_modeless.h"
#include "bk_processbook.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "bk_smallcmds.h"
#include "bk_tablefixes.h"
#include "bk_version.h"
#include "bk_window.h"
#include "hb_cleanup.h"
#include "hb_commands.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_graphics.h"
#include "hb_strings.h"
#include "hb_system.h"
#include "hb_translate.h"
#include "hb_values.h"

#define NO_TARGET "No active book or document. Cannot continue"
#define NO_GRAPHIC "No graphic selected. Cannot continue."
#define COPIED_IN "Graphic appears to be copied in. Cannot continue."

namespace {

/* What every command starts from, read before its operation runs: the active
 * document and book, and the anchored frame and graphic of the document's first
 * selected graphic. */
struct Context {
  F_ObjHandleT doc;
  F_ObjHandleT book;
  F_ObjHandleT frame;
  F_ObjHandleT graphic;
};

/* The operation of a command. */
typedef void (*Operation)(const Context &c);

/* When start-up defines a command. */
enum Condition {
  ALWAYS,           // in every run
  OLD_HOST,         // when the running host is older than BK_WINDOW_COMMANDS_BEFORE_HOST
  VERSION_DIFFERS,  // when the running host is not the release the deliverable is built for
  SHORTCUT_GIVEN,   // when the settings give the command a shortcut
  DISPATCH_ONLY     // never: no command has this number, but F_ApiCommand runs its operation
};

/* One command: what start-up defines and what F_ApiCommand runs for it. */
struct CommandRow {
  bk_CommandT number;
  const char *tag;         // nullptr for DISPATCH_ONLY rows
  const char *label;       // nullptr for DISPATCH_ONLY rows
  const char *shortcut;    // a fixed shortcut, or nullptr
  const char *settingKey;  // a shortcut from the settings lines ("CMD_SHORTCUT_" + key), or nullptr
  Condition when;
  Operation run;  // nullptr: the command does nothing
};

/* The commands defined at the last start-up, by number. */
std::map<IntT, F_ObjHandleT> &definedCommands() {
  static std::map<IntT, F_ObjHandleT> commands;
  return commands;
}

/* Show a message with a count filled in ("%d"). */
void alertCount(ConStringT format, IntT count) {
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, format, count);
  PluginAlert(hb_gMsgBuf);
}

/* Run a clean-up on the active document (its count shown when not refused), or
 * else over the active book. */
void cleanup(const Context &c, IntT (*onDoc)(F_ObjHandleT), ConStringT format, IntT bookOp) {
  if (c.doc) {
    IntT n = onDoc(c.doc);
    if (n >= 0) alertCount(format, n);
  } else if (c.book) {
    hb_ForEachBookComponent(c.book, bookOp, 0, 1, 1);
  } else {
    PluginAlert(NO_TARGET);
  }
}

/* Run a clean-up of file paths that asks first: over the book, else on the
 * document. */
void pathCleanup(const Context &c, IntT bookOp, ConStringT question, IntT (*onDoc)(F_ObjHandleT),
                 ConStringT format) {
  if (c.book) {
    hb_ForEachBookComponent(c.book, bookOp, 0, 1, 1);
  } else if (c.doc) {
    if (PluginConfirm(question)) alertCount(format, onDoc(c.doc));
  } else {
    PluginAlert(NO_TARGET);
  }
}

/* Return the file path of the selected graphic, or show why there is none and
 * return nullptr. The caller frees the result with hb_StrFree. */
StringT selectedGraphicPath(const Context &c) {
  if (!c.graphic) {
    PluginAlert(NO_GRAPHIC);
    return nullptr;
  }
  StringT path = F_ApiGetString(c.doc, c.graphic, FP_InsetFile);
  if (hb_StrIsEmpty(path)) {
    PluginAlert(COPIED_IN);
    hb_StrFree(&path);
    return nullptr;
  }
  return path;
}

/* Return the name of an element's definition for the report, "(none)" for id 0. */
std::string definitionName(F_ObjHandleT doc, F_ObjHandleT element) {
  if (!element) return "(none)";
  StringT name = F_ApiGetString(doc, F_ApiGetId(doc, element, FP_ElementDef), FP_Name);
  std::string text = name ? name : "";
  hb_StrFree(&name);
  return text;
}

/* ---------------------------------------------------------------- operations */

/* Save As XML and Save As FM (bk_saveas.cpp): the book first, else the
 * document. A failed save is told here, with its reason; the book's routine
 * tells its own in one alert. */
void saveAsXml(const Context &c) {
  if (c.book) {
    SaveBookAsXml(c.book, 1, 1);
  } else if (c.doc) {
    std::string failure;
    bool batch = SaveAsXmlHasBatchFile();
    if (!SaveDocAsXml(c.doc, 1, 1, 1, &failure) && !failure.empty()) {
      std::string message = "Save As XML could not save the file:\n\n" + failure;
      if (batch) message += "\n\nThe batch file was not run.";
      PluginAlert(message.c_str());
    }
  } else {
    PluginAlert(NO_TARGET);
  }
}
void saveAsFm(const Context &c) {
  if (c.doc) {
    std::string failure;
    if (!SaveDocAsFm(c.doc, 1, &failure) && !failure.empty())
      PluginAlert(("Save As FM could not save the file:\n\n" + failure).c_str());
  } else {
    PluginAlert(NO_TARGET);
  }
}
void deleteMasterPagesByName(const Context &) { DeleteMasterPagesByName(); }

/* The table fixes (bk_tablefixes.cpp), with their reports. */
void fixTableTitles(const Context &) { FixTableTitles(1); }
void fixTableBottomRulings(const Context &) { FixTableBottomRulings(0, 0, 1); }
void makeHeadingRow(const Context &) { MakeHeadingRow(); }

/* Run a find/paste script of the user's choice on the active document (bk_findpaste.cpp). */
void findReplacer(const Context &) { LaunchFindReplacer(); }

/* Re-import the document's own element definitions; a book alone is refused. */
void refreshEdd(const Context &c) {
  if (c.doc) {
    F_ApiSimpleImportElementDefs(c.doc, c.doc, FF_IMPORT_EDD_REFRESH);
  } else if (c.book) {
    PluginAlert("This function is not supported on a book-wide basis.");
  }
}

/* Set the active document's window to the configuration, and the Structure
 * View window when it is open and included. */
void reconfigureWindow(const Context &c) {
  ReconfigureWindow(c.doc);
  F_ObjHandleT view = hb_FindStructureView();
  if (gReconfigureStructureView == 1 && view) ReconfigureWindow(view);
}

/* Set every open document's window to the configuration. */
void reconfigureAllWindows(const Context &) { ReconfigureAllWindows(); }

/* Store the active document's window as the configuration. */
void captureWindowSettings(const Context &) { CaptureWindowSettings(1); }

/* Bring the next open book to the front. */
void bookToFront(const Context &) { BringBookToFront(); }

/* Show the General Settings dialog. */
void generalSettings(const Context &) { GeneralSettingsOpen(); }

/* Show Process Book for the active book. */
void processBook(const Context &) { ProcessBookOpen(); }

/* Show Attribute Settings (see AttrSettingsOpen). */
void attrSettings(const Context &) { AttrSettingsOpen(); }

/* Show the autoinsertion settings. */
void autoInsertSettings(const Context &) { AutoInsertSettingsOpen(); }

/* Show the About box. */
void about(const Context &) { ShowAbout(); }

/* Explain what to do when another plug-in configures windows too. */
void windowConfigReadme(const Context &) {
  PluginAlert(
      "Another plug-in with a window configuration feature comparable to this one appears to be "
      "installed. To avoid conflicts, switch off the comparable feature of one of the two plug-ins. "
      "The window configuration of this plug-in is switched on and off under Element > HB Bramble Kit > "
      "General Settings.");
}

/* Delete the master pages no body page uses. */
IntT unusedMasterPages(F_ObjHandleT d) { return hb_DeleteUnusedMasterPages(d, 1); }
void deleteUnusedMasterPages(const Context &c) {
  cleanup(c, unusedMasterPages, "%d master pages deleted.", hb_CLEANUP_MASTER_PAGES);
}

/* Delete every paragraph format. */
IntT paragraphFormats(F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_PARAGRAPH, 1); }
void deleteParagraphFormats(const Context &c) {
  cleanup(c, paragraphFormats, "%d paragraph formats deleted.", hb_CLEANUP_PARAGRAPH_FORMATS);
}

/* Delete every character format. */
IntT characterFormats(F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_CHARACTER, 1); }
void deleteCharacterFormats(const Context &c) {
  cleanup(c, characterFormats, "%d character formats deleted.", hb_CLEANUP_CHARACTER_FORMATS);
}

#if HB_BUILD_HOST_VERSION <= 13
/* Delete the user variable definitions. */
IntT userVariables(F_ObjHandleT d) { return hb_DeleteUserVariables(d, 1); }
void cleanOutVariables(const Context &c) {
  cleanup(c, userVariables, "%d variable definitions deleted.", hb_CLEANUP_USER_VARIABLES);
}
#else
/* The later releases define the command and run nothing for it. */
constexpr Operation cleanOutVariables = nullptr;
#endif

/* Close all files (see CloseAllFiles). */
void closeAllFiles(const Context &) { CloseAllFiles(); }

/* Send the configured test message to the configured client. */
void callClient(const Context &) { hb_TestCallClient(hb_gCallClientName, hb_gCallClientMessage, 1, 1); }

/* Report the selection's ids (see ReportIds). */
void reportIds(const Context &c) { ReportIds(c.doc, c.frame, c.graphic); }

/* Set the graphic file paths in lower case. */
void lowerCaseGraphicPaths(const Context &c) {
  pathCleanup(
      c, hb_CLEANUP_GRAPHIC_PATHS,
      "This will set all referenced graphic file paths to use lower case characters. Are you sure you "
      "want to continue?",
      hb_LowerCaseGraphicPaths, "%d graphics processed. The file has not been saved.");
}

/* Set the cross-reference target file names in lower case. */
void lowerCaseXrefPaths(const Context &c) {
  pathCleanup(
      c, hb_CLEANUP_XREF_PATHS,
      "This will set all target filenames on xrefs to use lower case characters. Are you sure you want "
      "to continue?",
      hb_LowerCaseXrefPaths, "%d xrefs processed. The file has not been saved.");
}

/* Turn TIF graphic references into PNG references. */
void tifToPng(const Context &c) {
  pathCleanup(c, hb_CLEANUP_TIF_TO_PNG,
              "This will convert all TIF graphic references to  .png references. Are you sure you want to "
              "continue?",
              hb_TifToPngPaths, "%d graphics processed. The file has not been saved.");
}

/* Open the selected graphic's file in Photoshop. */
void openGraphicInPhotoshop(const Context &c) {
  StringT path = selectedGraphicPath(c);
  if (path) hb_OpenInPhotoshop(path);
  hb_StrFree(&path);
}

/* Open the selected graphic's file in Paint. */
void openGraphicInPaint(const Context &c) {
  StringT path = selectedGraphicPath(c);
  if (path) hb_OpenInPaint(path);
  hb_StrFree(&path);
}

/* Open the Visio drawing beside the selected graphic's file (same name, .vsd). */
void openGraphicInVisio(const Context &c) {
  StringT path = selectedGraphicPath(c);
  if (!path) return;
  for (ConStringT ending : {".wmf", ".png", ".bmp", ".jpg", ".tif"})
    hb_StrReplaceAll(&path, ending, ".vsd", 0);
  if (hb_StrEndsWith(path, ".vsd", 0) && hb_FileExists(path)) {
    hb_OpenInVisio(path);
  } else {
    PluginAlert("No corresponding VSD file could be found. Cannot continue.");
  }
  hb_StrFree(&path);
}

/* The Structure View's display (bk_expand.cpp): the selection, or the book. */
void expandElements(const Context &) { ExpandCollapse(BK_EXPAND_ELEMENTS, 0, 0); }
void collapseElements(const Context &) { ExpandCollapse(BK_COLLAPSE_ELEMENTS, 0, 0); }
void expandWholeTree(const Context &) { ExpandCollapse(BK_EXPAND_WHOLE_TREE, 0, 0); }
void collapseWholeTree(const Context &) { ExpandCollapse(BK_COLLAPSE_WHOLE_TREE, 0, 0); }
void expandToElement(const Context &) { ExpandCollapse(BK_EXPAND_TO_ELEMENT, 0, 0); }
void showAllAttributes(const Context &) { ExpandCollapse(BK_SHOW_ALL_ATTRS, 0, 0); }
void showPopulatedAttributes(const Context &) { ExpandCollapse(BK_SHOW_POPULATED_ATTRS, 0, 0); }
void hideAttributes(const Context &) { ExpandCollapse(BK_HIDE_ATTRS, 0, 0); }
void exposeOneSublevel(const Context &) { ExposeSublevels(1); }
void exposeTwoSublevels(const Context &) { ExposeSublevels(2); }
void exposeThreeSublevels(const Context &) { ExposeSublevels(3); }
void toggleElementBrackets(const Context &c) { ToggleElementBrackets(c.doc); }

/* Show populated and required attributes over the whole document; not book-wide. */
void showPopulatedAttributesAll(const Context &c) {
  if (!c.doc || c.book) return;
  if (F_ObjHandleT root = hb_GetRootElement(c.doc, "", 0))
    ExpandCollapse(BK_SHOW_POPULATED_ATTRS, c.doc, root);
}

/* Copy and paste markup (bk_markup.cpp). */
void copyAttributes(const Context &c) { CopyMarkup(c.doc, 0); }
void copyMarkup(const Context &c) { CopyMarkup(c.doc, 1); }
void pasteMarkup(const Context &c) { PasteMarkup(c.doc, 0, gPasteEmptyValues); }

/* Open the additional-settings file in the editor. */
void openSettingsFile(const Context &) { OpenSettingsTextFile(); }

/* Read the additional-settings file again. */
void rereadSettingsFile(const Context &) { ReadAdditionalSettings(1); }

/* Open the modeless attribute editor where the user left it last. */
void openModelessEditor(const Context &) { AttrEditorOpen(gModelessX, gModelessY); }

/* The internal test command (see TestCommand). */
void testCommand(const Context &) { TestCommand(); }

/* Split the selected element of the active document at its paragraphs. */
void splitParagraphs(const Context &) { SplitParagraphsIntoElements(0, 0, 1); }

/* Copy the selected graphic's image files to "__fr" variants. */
void copyGraphicVariants(const Context &) { CopyGraphicVariants(); }

/* Warn that this deliverable was built for another release of FrameMaker. */
void versionWarning(const Context &) {
  alertCount(
      "The current installation of Bramble Kit was built specifically for FrameMaker %d only. If you are "
      "reading this message, the plugin must be running, but it may not be stable. It is strongly "
      "recommended that you use the version of the plugin that corresponds with your version of FrameMaker.",
      gBuildHostVersion);
}

/* The command-manual tools (bk_cmdmanual.cpp). */
void refreshBookFromXml(const Context &) { RefreshBookFromXml(0, 1); }
void fixFirstCommandPages(const Context &) { FixFirstCommandPages(1); }
void processCommandManual(const Context &) { ProcessCommandManual(0); }
void extractParmAndDesc(const Context &) { ExtractParmAndDesc(0); }
void extractParmDescAndValues(const Context &) { ExtractParmAndDesc(1); }
void listize(const Context &) { ListizeElements(); }

/* Every command, in the order start-up defines them, and then the numbers that
 * only the dispatcher knows. */
const CommandRow kCommands[] = {
    {BK_CMD_TEST, "hbbk_Test", "Test", "+t", nullptr, ALWAYS, testCommand},
    {BK_CMD_TEST_2, "hbbk_Test_2", "Bramble Kit Test 2", nullptr, nullptr, ALWAYS, nullptr},
    {BK_CMD_EXTRACT_PARM_AND_DESC, "hbbk_Temp", "Extract parm and desc", nullptr, nullptr, ALWAYS,
     extractParmAndDesc},
    {BK_CMD_EXTRACT_PARM_DESC_AND_VALUES, "hbbk_Temp_2", "Extract parm, desc, vvals", nullptr, nullptr,
     ALWAYS, extractParmDescAndValues},
    {BK_CMD_LISTIZE, "hbbk_Temp_3", "listize", nullptr, nullptr, ALWAYS, listize},
    {BK_CMD_DELETE_MASTER_PAGES_BY_NAME, "hbbk_DeleteMasterPageBookwide", "Delete Master Pages By Name...",
     nullptr, nullptr, ALWAYS, deleteMasterPagesByName},
    {BK_CMD_DELETE_UNUSED_MASTER_PAGES, "hbbk_DeleteUnusedMasterPages", "Delete Unused Master Pages...",
     nullptr, nullptr, ALWAYS, deleteUnusedMasterPages},
    {BK_CMD_DELETE_ALL_PARAGRAPH_FORMATS, "hbbk_DeleteAllParagraphFormats", "Delete All Paragraph Formats...",
     nullptr, nullptr, ALWAYS, deleteParagraphFormats},
    {BK_CMD_DELETE_ALL_CHARACTER_FORMATS, "hbbk_DeleteAllCharacterFormats", "Delete All Character Formats...",
     nullptr, nullptr, ALWAYS, deleteCharacterFormats},
    {BK_CMD_CLEAN_OUT_VARIABLES, "hbbk_CleanOutVarDefs", "Clean Out Variable Defs...", nullptr, nullptr,
     ALWAYS, cleanOutVariables},
    {BK_CMD_CLOSE_ALL_FILES, "hbbk_CloseAllFiles", "Close All Files (No Save!)...", nullptr, nullptr, ALWAYS,
     closeAllFiles},
    {BK_CMD_SAVE_AS_XML, "hbbk_SaveAsXML", "Save As XML", nullptr, nullptr, ALWAYS, saveAsXml},
    {BK_CMD_SAVE_AS_FM, "hbbk_SaveAsFM", "Save As FM", nullptr, nullptr, ALWAYS, saveAsFm},
    {BK_CMD_CALL_CLIENT, "hbbk_CallClient", "Call Client...", nullptr, nullptr, ALWAYS, callClient},
    {BK_CMD_REPORT_IDS, "hbbk_ReportIds", "Report IDs...", nullptr, nullptr, ALWAYS, reportIds},
    {BK_CMD_LOWER_CASE_GRAPHIC_PATHS, "hbbk_LowerCaseGraphics", "Set Graphic Filenames To Lower Case",
     nullptr, nullptr, ALWAYS, lowerCaseGraphicPaths},
    {BK_CMD_TIF_TO_PNG, "hbbk_TifToPng", "Convert Graphic Filenames From TIF To png", nullptr, nullptr,
     ALWAYS, tifToPng},
    {BK_CMD_FIX_TABLE_BOTTOM_RULINGS, "hbbk_FixTblBottoms", "Fix Table Bottom Rulings", nullptr, nullptr,
     ALWAYS, fixTableBottomRulings},
    {BK_CMD_LOWER_CASE_XREF_PATHS, "hbbk_LowerCaseXRefTargets", "Set XRef Target Filenames To Lower Case",
     nullptr, nullptr, ALWAYS, lowerCaseXrefPaths},
    {BK_CMD_REFRESH_BOOK_FROM_XML, "hbbk_SaveXMLBooxAsFM", "Refresh Book From XML...", nullptr, nullptr,
     ALWAYS, refreshBookFromXml},
    {BK_CMD_FIX_FIRST_COMMAND_PAGES, "hbbk_FixFirstCmdPage", "Fix First Command Pages...", nullptr, nullptr,
     ALWAYS, fixFirstCommandPages},
    {BK_CMD_PROCESS_COMMAND_MANUAL, "hbbk_ProcessCmdManual", "Process Command Manual (Whole Nine Yards)...",
     nullptr, nullptr, ALWAYS, processCommandManual},
    {BK_CMD_FIND_REPLACER, "hbbk_FindReplacer", "Launch Find/Replacer", nullptr, nullptr, ALWAYS,
     findReplacer},
    {BK_CMD_MAKE_HEADING_ROW, "hbbk_MakeHeadingRow", "Make First Body Row A Heading Row", nullptr, nullptr,
     ALWAYS, makeHeadingRow},
    {BK_CMD_RECONFIGURE_WINDOW, "hbbk_Config_Doc", "Reconfigure Current Window", "\\!dd", nullptr, OLD_HOST,
     reconfigureWindow},
    {BK_CMD_RECONFIGURE_ALL_WINDOWS, "hbbk_Config_All_Docs", "Reconfigure All Windows", "\\!da", nullptr,
     OLD_HOST, reconfigureAllWindows},
    {BK_CMD_CAPTURE_WINDOW_SETTINGS, "hbbk_Capture_Win_Settings", "Capture Preferred Window Settings...",
     nullptr, nullptr, OLD_HOST, captureWindowSettings},
    {BK_CMD_BOOK_TO_FRONT, "hbbk_Book_To_Front", "Bring Book To Front", "\\!bb", nullptr, OLD_HOST,
     bookToFront},
    {BK_CMD_GENERAL_SETTINGS, "hbbk_Edit_Settings", "General Settings...", nullptr, nullptr, ALWAYS,
     generalSettings},
    {BK_CMD_EXPAND_ELEMENTS, "hbbk_Expand_Elements", "HB BK - Expand Elements", nullptr, "EXPAND_ELEMENTS",
     ALWAYS, expandElements},
    {BK_CMD_COLLAPSE_ELEMENTS, "hbbk_Collapse_Elements", "HB BK - Collapse Elements", nullptr,
     "COLLAPSE_ELEMENTS", ALWAYS, collapseElements},
    {BK_CMD_REFRESH_EDD, "hbbk_Refresh_EDD", "Reimport (Refresh) EDD", nullptr, "REFRESH_EDD", ALWAYS,
     refreshEdd},
    {BK_CMD_TOGGLE_ELEMENT_BRACKETS, "hbbk_Toggle_Elem_Brackets", "Toggle Element Brackets", nullptr,
     "TOGGLE_ELEM_BOUNDARIES", ALWAYS, toggleElementBrackets},
    {BK_CMD_ATTRIBUTE_SETTINGS, "hbbk_Attr_Settings", "Attribute Settings...", nullptr, nullptr, ALWAYS,
     attrSettings},
    {BK_CMD_AUTOINSERT_SETTINGS, "hbbk_Auto_Insert_Settings", "Autoinsertion Settings (Cartwheel)...",
     nullptr, nullptr, ALWAYS, autoInsertSettings},
    {BK_CMD_PROCESS_BOOK, "hbbk_Process_Book", "Process Book...", nullptr, nullptr, ALWAYS, processBook},
    {BK_CMD_ABOUT, "hbbk_Help_About", "About HB Bramble Kit...", nullptr, nullptr, ALWAYS, about},
    {BK_CMD_WINDOW_CONFIG_README, "hbbk_Srr_Warning", "Window Configuration README...", nullptr, nullptr,
     ALWAYS, windowConfigReadme},
    {BK_CMD_FIX_TABLE_TITLES, "hbbk_FixTableHeadings", "Fix Table Titles...", nullptr, nullptr, ALWAYS,
     fixTableTitles},
    {BK_CMD_SPLIT_PARAGRAPHS, "hbbk_SplitParas", "Split Paragraphs Into Elements", nullptr, nullptr, ALWAYS,
     splitParagraphs},
    {BK_CMD_EXPAND_WHOLE_TREE, "hbbk_ExpandWholeTree", "Expand Whole Tree", nullptr, "EXPAND_WHOLE_TREE",
     ALWAYS, expandWholeTree},
    {BK_CMD_COLLAPSE_WHOLE_TREE, "hbbk_CollapseWholeTree", "Collapse Whole Tree", nullptr,
     "COLLAPSE_WHOLE_TREE", ALWAYS, collapseWholeTree},
    {BK_CMD_EXPOSE_ONE_SUBLEVEL, "hbbk_SetBranchAtOneLevel", "Expose One Sublevel", nullptr,
     "SET_BRANCH_ONE_LEVEL", ALWAYS, exposeOneSublevel},
    {BK_CMD_EXPOSE_TWO_SUBLEVELS, "hbbk_SetBranchAtTwoLevels", "Expose Two Sublevels", nullptr,
     "SET_BRANCH_TWO_LEVELS", ALWAYS, exposeTwoSublevels},
    {BK_CMD_EXPOSE_THREE_SUBLEVELS, "hbbk_SetBranchAtThreeLevels", "Expose Three Sublevels", nullptr,
     "SET_BRANCH_THREE_LEVELS", ALWAYS, exposeThreeSublevels},
    {BK_CMD_EXPAND_TO_ELEMENT, "hbbk_ExpandToElement", "HB BK - Expand Tree To Current Element", nullptr,
     "EXPAND_TO_CURRENT_ELEM", ALWAYS, expandToElement},
    {BK_CMD_EXPAND_ATTRIBUTES, "hbbk_ExpandAttrs", "Expand Attribute Displays", nullptr, "EXPAND_ALL_ATTRS",
     ALWAYS, showAllAttributes},
    {BK_CMD_SHOW_POPULATED_ATTRIBUTES, "hbbk_ShowPopAttrs", "Show Pop. And Req. Attrs", nullptr,
     "SHOW_POP_AND_REQ_ATTRS", ALWAYS, showPopulatedAttributes},
    // The same tag as the row above: FrameMaker takes it as a second definition.
    {BK_CMD_SHOW_POPULATED_ATTRIBUTES_ALL, "hbbk_ShowPopAttrs", "Show Pop. And Req. Attrs (All)", nullptr,
     "SHOW_POP_AND_REQ_ATTRS_ALL", SHORTCUT_GIVEN, showPopulatedAttributesAll},
    {BK_CMD_COLLAPSE_ATTRIBUTES, "hbbk_CollapseAttrs", "Collapse Attribute Displays", nullptr,
     "COLLAPSE_ALL_ATTRS", ALWAYS, hideAttributes},
    {BK_CMD_MODELESS_ATTRIBUTE_EDITOR, "hbbk_LaunchAttrEditor_2", "Modeless Attribute Editor...", nullptr,
     nullptr, ALWAYS, openModelessEditor},
    {BK_CMD_OPEN_SETTINGS_FILE, "hbbk_Open Settings File", "Open Additional Settings File...", nullptr,
     nullptr, ALWAYS, openSettingsFile},
    {BK_CMD_REREAD_SETTINGS_FILE, "hbbk_RereadLocalSettings", "Re-read Additional Settings From File...",
     nullptr, nullptr, ALWAYS, rereadSettingsFile},
    {BK_CMD_VERSION_WARNING, "hbbk_Cmd_VersionWarning", "FRAMEMAKER VERSION WARNING!...", nullptr, nullptr,
     VERSION_DIFFERS, versionWarning},
    {BK_CMD_COPY_ATTRIBUTES, "hbbk_CopyAttrs", "HB BK - Copy Attributes", nullptr, "COPY_ATTRS", ALWAYS,
     copyAttributes},
    {BK_CMD_COPY_MARKUP, "hbbk_CopyMarkup", "HB BK - Copy All Markup", nullptr, "COPY_MARKUP", ALWAYS,
     copyMarkup},
    {BK_CMD_PASTE_MARKUP, "hbbk_PasteMarkup", "HB BK - Paste Markup", nullptr, "PASTE_MARKUP", ALWAYS,
     pasteMarkup},
    // No menu item or shortcut sends these numbers; F_ApiCommand still runs them.
    {BK_CMD_OPEN_GRAPHIC_IN_PHOTOSHOP, nullptr, nullptr, nullptr, nullptr, DISPATCH_ONLY,
     openGraphicInPhotoshop},
    {BK_CMD_OPEN_GRAPHIC_IN_PAINT, nullptr, nullptr, nullptr, nullptr, DISPATCH_ONLY, openGraphicInPaint},
    {BK_CMD_OPEN_GRAPHIC_IN_VISIO, nullptr, nullptr, nullptr, nullptr, DISPATCH_ONLY, openGraphicInVisio},
    {BK_CMD_COPY_GRAPHIC_VARIANTS, nullptr, nullptr, nullptr, nullptr, DISPATCH_ONLY, copyGraphicVariants},
};

/* Return the row of a command number, or nullptr for a number the plug-in does
 * not know. */
const CommandRow *findCommand(IntT number) {
  for (const CommandRow &row : kCommands)
    if (row.number == number) return &row;
  return nullptr;
}

/* Return whether start-up defines the command of a row, given the running
 * host's major version and the row's shortcut. */
bool isDefined(const CommandRow &row, IntT hostMajor, ConStringT shortcut) {
  switch (row.when) {
    case ALWAYS:
      return true;
    case OLD_HOST:
      return hostMajor < BK_WINDOW_COMMANDS_BEFORE_HOST;
    case VERSION_DIFFERS:
      return hostMajor != gBuildHostVersion;
    case SHORTCUT_GIVEN:
      return !hb_StrIsEmpty(shortcut);
    case DISPATCH_ONLY:
      return false;
  }
  return false;
}

}  // namespace

/* ---------------------------------------------------------------- definitions */

F_ObjHandleT CommandId(bk_CommandT command) {
  auto it = definedCommands().find(command);
  return it == definedCommands().end() ? 0 : it->second;
}

void DefineCommands(const F_StringsT *settingsLines) {
  definedCommands().clear();
  IntT hostMajor = F_ApiGetInt(0, 0, FP_VersionMajor);
  gBuildHostVersion = HB_BUILD_HOST_VERSION;
  for (const CommandRow &c : kCommands) {
    if (c.when == DISPATCH_ONLY) continue;
    StringT shortcut =
        c.settingKey ? hb_GetShortcutSetting(settingsLines,
                                             (std::string("CMD_SHORTCUT_") + c.settingKey).c_str(), "=", "")
                     : hb_StrNew(c.shortcut ? c.shortcut : "");
    if (isDefined(c, hostMajor, shortcut)) {
      StringT tag = hb_StrNew(c.tag);
      // The version warning is the one command whose label passes the translation layer.
      definedCommands()[c.number] = c.number == BK_CMD_VERSION_WARNING
                                        ? hb_DefineTranslatedCommand(c.number, c.tag, c.label, shortcut)
                                        : hb_DefineCommand(c.number, 0, tag, c.label, shortcut);
      hb_StrFree(&tag);
    }
    hb_StrFree(&shortcut);
  }
}

/* ---------------------------------------------------------------- operations of the dispatcher */

/*
 * Close every open document and then every book without saving, after asking.
 * A document or book the host keeps open is named in an alert and ends the
 * closing of its kind: the files of that kind still open stay open.
 */
void CloseAllFiles(void) {
  if (!PluginConfirm(
          "This command will close all files without saving them. Are you sure you want to continue? (You "
          "can blame Tandry afterwards)"))
    return;
  struct Kind {
    IntT firstOpen;
    ConStringT refused;
    ConStringT leftOpen;
  } kinds[] = {
      {FP_FirstOpenDoc, "The document could not be closed:\n\n", "\n\nDocuments still open were left open."},
      {FP_FirstOpenBook, "The book could not be closed:\n\n", "\n\nBooks still open were left open."}};
  for (const Kind &kind : kinds) {
    // Ask again after each close; the host answers the next one first.
    for (F_ObjHandleT h = F_ApiGetId(0, 0, kind.firstOpen); h; h = F_ApiGetId(0, 0, kind.firstOpen)) {
      if (F_ApiClose(h, FF_CLOSE_MODIFIED) == FE_Success && F_ApiGetId(0, 0, kind.firstOpen) != h) continue;
      StringT path = F_ApiGetString(0, h, FP_Name);
      PluginAlertParts(kind.refused, path, kind.leftOpen, "", "");
      hb_StrFree(&path);
      break;
    }
  }
}

/* Show the selected element and graphic, and write the selections to the console. */
void ReportIds(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT graphic) {
  if (!doc) return;
  F_ObjHandleT element = hb_GetSelectedElement(doc, 1, 1);
  StringT tag = hb_GetElementTag(doc, element, 0);
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Element: %s\n\nDocId: %d\nElemId: %d", tag,
                static_cast<int>(doc), static_cast<int>(element));
  hb_StrFree(&tag);
  PluginAlert(hb_gMsgBuf);
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Frame Id: %d\n\nGraphic Id: %d", static_cast<int>(frame),
                static_cast<int>(graphic));
  PluginAlert(hb_gMsgBuf);
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  F_Printf(nullptr, "---------------------\n");
  F_Printf(nullptr, "beg.parent name: %s  \t||  ID: %d\n", definitionName(doc, sel.beg.parentId).c_str(),
           static_cast<int>(sel.beg.parentId));
  F_Printf(nullptr, "beg.child name: %s  \t||  ID: %d\n", definitionName(doc, sel.beg.childId).c_str(),
           static_cast<int>(sel.beg.childId));
  F_Printf(nullptr, "beg.offset: %d\n\n", static_cast<int>(sel.beg.offset));
  F_Printf(nullptr, "end.parent name: %s  \t||  ID: %d\n", definitionName(doc, sel.end.parentId).c_str(),
           static_cast<int>(sel.end.parentId));
  F_Printf(nullptr, "end.child name: %s  \t||  ID  : %d\n", definitionName(doc, sel.end.childId).c_str(),
           static_cast<int>(sel.end.childId));
  F_Printf(nullptr, "End.offset: %d\n\n", static_cast<int>(sel.end.offset));
  F_TextRangeT text = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  F_Printf(nullptr, "Text range:\n");
  F_Printf(nullptr, "Beg.obj: %d \t|| Offset: %d\n", static_cast<int>(text.beg.objId),
           static_cast<int>(text.beg.offset));
  F_Printf(nullptr, "End.obj: %d \t|| Offset: %d\n\n", static_cast<int>(text.end.objId),
           static_cast<int>(text.end.offset));
  F_Printf(nullptr, "---------------------");
}

/* ---------------------------------------------------------------- dispatch */

/* Run the operation of a command. Numbers without an operation do nothing. */
void F_ApiCommand(IntT command) {
  GuardCallback([command] {
    Context c{F_ApiGetId(0, 0, FP_ActiveDoc), F_ApiGetId(0, 0, FP_ActiveBook), 0, 0};
    hb_GetSelectedFrameAndGraphic(c.doc, &c.frame, &c.graphic);
    const CommandRow *row = findCommand(command);
    if (row && row->run) row->run(c);
  });
}
