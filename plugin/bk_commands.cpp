/*
 * Commands and their dispatch: the definitions made at start-up and
 * F_ApiCommand, which FrameMaker calls with the number of the chosen command.
 * A command reaches its operation once the part of the plug-in that owns the
 * operation is there; until then it does nothing.
 */
#include "bk_commands.h"

#include <cstdio>
#include <map>
#include <string>

#include "bk_main.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_cleanup.h"
#include "hb_commands.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_graphics.h"
#include "hb_strings.h"
#include "hb_system.h"
#include "hb_values.h"

#define NO_TARGET "No active book or document. Cannot continue"
#define NO_GRAPHIC "No graphic selected. Cannot continue."
#define COPIED_IN "Graphic appears to be copied in. Cannot continue."

namespace {

/* When a command is defined. */
enum Condition { ALWAYS, OLD_HOST, VERSION_DIFFERS, SHORTCUT_GIVEN };

// One row of the command table. When settingKey is set, DefineCommands reads the shortcut from the
// settings lines and ignores the fixed shortcut. The number is the key the dispatcher switches on,
// and the Condition decides whether the row is defined at all.
struct CommandDef {
  IntT number;
  const char *tag;
  const char *label;
  const char *shortcut;    // a fixed shortcut, or nullptr
  const char *settingKey;  // a shortcut from the settings lines, or nullptr
  Condition when;
};

/* Every command, in the order of definition. */
const CommandDef kCommands[] = {
    {1, "hbbk_Test", "Test", "+t", nullptr, ALWAYS},
    {15, "hbbk_Test_2", "Bramble Kit Test 2", nullptr, nullptr, ALWAYS},
    {313, "hbbk_Temp", "Extract parm and desc", nullptr, nullptr, ALWAYS},
    {323, "hbbk_Temp_2", "Extract parm, desc, vvals", nullptr, nullptr, ALWAYS},
    {333, "hbbk_Temp_3", "listize", nullptr, nullptr, ALWAYS},
    {17, "hbbk_DeleteMasterPageBookwide", "Delete Master Pages By Name...", nullptr, nullptr, ALWAYS},
    {18, "hbbk_DeleteUnusedMasterPages", "Delete Unused Master Pages...", nullptr, nullptr, ALWAYS},
    {19, "hbbk_DeleteAllParagraphFormats", "Delete All Paragraph Formats...", nullptr, nullptr, ALWAYS},
    {20, "hbbk_DeleteAllCharacterFormats", "Delete All Character Formats...", nullptr, nullptr, ALWAYS},
    {42, "hbbk_CleanOutVarDefs", "Clean Out Variable Defs...", nullptr, nullptr, ALWAYS},
    {21, "hbbk_CloseAllFiles", "Close All Files (No Save!)...", nullptr, nullptr, ALWAYS},
    {33, "hbbk_SaveAsXML", "Save As XML", nullptr, nullptr, ALWAYS},
    {34, "hbbk_SaveAsFM", "Save As FM", nullptr, nullptr, ALWAYS},
    {35, "hbbk_CallClient", "Call Client...", nullptr, nullptr, ALWAYS},
    {36, "hbbk_ReportIds", "Report IDs...", nullptr, nullptr, ALWAYS},
    {38, "hbbk_LowerCaseGraphics", "Set Graphic Filenames To Lower Case", nullptr, nullptr, ALWAYS},
    {48, "hbbk_TifToPng", "Convert Graphic Filenames From TIF To png", nullptr, nullptr, ALWAYS},
    {57, "hbbk_FixTblBottoms", "Fix Table Bottom Rulings", nullptr, nullptr, ALWAYS},
    {41, "hbbk_LowerCaseXRefTargets", "Set XRef Target Filenames To Lower Case", nullptr, nullptr, ALWAYS},
    {43, "hbbk_SaveXMLBooxAsFM", "Refresh Book From XML...", nullptr, nullptr, ALWAYS},
    {55, "hbbk_FixFirstCmdPage", "Fix First Command Pages...", nullptr, nullptr, ALWAYS},
    {56, "hbbk_ProcessCmdManual", "Process Command Manual (Whole Nine Yards)...", nullptr, nullptr, ALWAYS},
    {47, "hbbk_FindReplacer", "Launch Find/Replacer", nullptr, nullptr, ALWAYS},
    {49, "hbbk_MakeHeadingRow", "Make First Body Row A Heading Row", nullptr, nullptr, ALWAYS},
    {2, "hbbk_Config_Doc", "Reconfigure Current Window", "\\!dd", nullptr, OLD_HOST},
    {3, "hbbk_Config_All_Docs", "Reconfigure All Windows", "\\!da", nullptr, OLD_HOST},
    {4, "hbbk_Capture_Win_Settings", "Capture Preferred Window Settings...", nullptr, nullptr, OLD_HOST},
    {12, "hbbk_Book_To_Front", "Bring Book To Front", "\\!bb", nullptr, OLD_HOST},
    {5, "hbbk_Edit_Settings", "General Settings...", nullptr, nullptr, ALWAYS},
    {6, "hbbk_Expand_Elements", "HB BK - Expand Elements", nullptr, "EXPAND_ELEMENTS", ALWAYS},
    {7, "hbbk_Collapse_Elements", "HB BK - Collapse Elements", nullptr, "COLLAPSE_ELEMENTS", ALWAYS},
    {9, "hbbk_Refresh_EDD", "Reimport (Refresh) EDD", nullptr, "REFRESH_EDD", ALWAYS},
    {8, "hbbk_Toggle_Elem_Brackets", "Toggle Element Brackets", nullptr, "TOGGLE_ELEM_BOUNDARIES", ALWAYS},
    {11, "hbbk_Attr_Settings", "Attribute Settings...", nullptr, nullptr, ALWAYS},
    {32, "hbbk_Auto_Insert_Settings", "Autoinsertion Settings (Cartwheel)...", nullptr, nullptr, ALWAYS},
    {13, "hbbk_Process_Book", "Process Book...", nullptr, nullptr, ALWAYS},
    {14, "hbbk_Help_About", "About HB Bramble Kit...", nullptr, nullptr, ALWAYS},
    {16, "hbbk_Srr_Warning", "Window Configuration README...", nullptr, nullptr, ALWAYS},
    {22, "hbbk_FixTableHeadings", "Fix Table Titles...", nullptr, nullptr, ALWAYS},
    {58, "hbbk_SplitParas", "Split Paragraphs Into Elements", nullptr, nullptr, ALWAYS},
    {23, "hbbk_ExpandWholeTree", "Expand Whole Tree", nullptr, "EXPAND_WHOLE_TREE", ALWAYS},
    {24, "hbbk_CollapseWholeTree", "Collapse Whole Tree", nullptr, "COLLAPSE_WHOLE_TREE", ALWAYS},
    {25, "hbbk_SetBranchAtOneLevel", "Expose One Sublevel", nullptr, "SET_BRANCH_ONE_LEVEL", ALWAYS},
    {26, "hbbk_SetBranchAtTwoLevels", "Expose Two Sublevels", nullptr, "SET_BRANCH_TWO_LEVELS", ALWAYS},
    {27, "hbbk_SetBranchAtThreeLevels", "Expose Three Sublevels", nullptr, "SET_BRANCH_THREE_LEVELS", ALWAYS},
    {28, "hbbk_ExpandToElement", "HB BK - Expand Tree To Current Element", nullptr, "EXPAND_TO_CURRENT_ELEM", ALWAYS},
    {29, "hbbk_ExpandAttrs", "Expand Attribute Displays", nullptr, "EXPAND_ALL_ATTRS", ALWAYS},
    {30, "hbbk_ShowPopAttrs", "Show Pop. And Req. Attrs", nullptr, "SHOW_POP_AND_REQ_ATTRS", ALWAYS},
    {62, "hbbk_ShowPopAttrs", "Show Pop. And Req. Attrs (All)", nullptr, "SHOW_POP_AND_REQ_ATTRS_ALL", SHORTCUT_GIVEN},
    {31, "hbbk_CollapseAttrs", "Collapse Attribute Displays", nullptr, "COLLAPSE_ALL_ATTRS", ALWAYS},
    {50, "hbbk_LaunchAttrEditor_2", "Modeless Attribute Editor...", nullptr, nullptr, ALWAYS},
    {59, "hbbk_Open Settings File", "Open Additional Settings File...", nullptr, nullptr, ALWAYS},
    {60, "hbbk_RereadLocalSettings", "Re-read Additional Settings From File...", nullptr, nullptr, ALWAYS},
    {61, "hbbk_Cmd_VersionWarning", "FRAMEMAKER VERSION WARNING!...", nullptr, nullptr, VERSION_DIFFERS},
    {44, "hbbk_CopyAttrs", "HB BK - Copy Attributes", nullptr, "COPY_ATTRS", ALWAYS},
    {45, "hbbk_CopyMarkup", "HB BK - Copy All Markup", nullptr, "COPY_MARKUP", ALWAYS},
    {46, "hbbk_PasteMarkup", "HB BK - Paste Markup", nullptr, "PASTE_MARKUP", ALWAYS},
};

/* The commands defined at the last start-up, by number. */
std::map<IntT, F_ObjHandleT> &definedCommands() {
  // A function-local static, built on its first use. DefineCommands clears and refills it,
  // CommandId reads it, and it holds one handle per defined command number.
  static std::map<IntT, F_ObjHandleT> commands;
  return commands;
}

/* Show a message with a count filled in ("%d"). */
void alertCount(ConStringT format, IntT count) {
  // The format is passed as given, so its conversions must match one IntT argument. Text longer
  // than HB_MSG_BUF_SIZE is cut off by snprintf.
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, format, count);
  PluginAlert(hb_gMsgBuf);
}

/* A clean-up on the active document (its count shown when not refused), or else
 * over the active book. */
template <class OnDoc>
void cleanup(F_ObjHandleT doc, F_ObjHandleT book, OnDoc onDoc, ConStringT format, IntT bookOp) {
  // The active document wins over the book: when both are active, only the document is cleaned. A
  // negative count from onDoc means the operation was refused and suppresses the message. For
  // example, a return of 3 shows "3 master pages deleted."
  if (doc) {
    IntT n = onDoc(doc);
    if (n >= 0) alertCount(format, n);
  } else if (book) {
    // Over a book, the clean-up is named by its number and run per component, and no count is
    // shown here.
    hb_ForEachBookComponent(book, bookOp, 0, 1, 1);
  } else {
    PluginAlert(NO_TARGET);
  }
}

/* A clean-up of file paths that asks first: over the book, else on the document. */
void pathCleanup(F_ObjHandleT doc, F_ObjHandleT book, IntT bookOp, ConStringT question, IntT (*onDoc)(F_ObjHandleT),
                 ConStringT format) {
  // The precedence is the reverse of cleanup: an active book is processed without the question,
  // and only a lone document is confirmed first.
  if (book) {
    hb_ForEachBookComponent(book, bookOp, 0, 1, 1);
  } else if (doc) {
    // Unlike cleanup, the count is shown whatever onDoc returns.
    if (PluginConfirm(question)) alertCount(format, onDoc(doc));
  } else {
    PluginAlert(NO_TARGET);
  }
}

/* The file path of the selected graphic, or a message and false. */
bool selectedGraphicPath(F_ObjHandleT doc, F_ObjHandleT graphic, StringT *path) {
  if (!graphic) {
    PluginAlert(NO_GRAPHIC);
    return false;
  }
  *path = F_ApiGetString(doc, graphic, FP_InsetFile);
  // An empty inset file path means the graphic holds its data inside the document rather than
  // naming a file.
  if (hb_StrIsEmpty(*path)) {
    PluginAlert(COPIED_IN);
    // Released here, because a false return tells the caller there is no path to use.
    hb_StrFree(path);
    return false;
  }
  return true;
}

/* The name of an element's definition for the report, "(none)" for id 0. */
std::string definitionName(F_ObjHandleT doc, F_ObjHandleT element) {
  // Selection ends with no element carry id 0, which has no definition to look up.
  if (!element) return "(none)";
  // Goes from the element to its element definition's id, then reads that definition's name.
  StringT name = F_ApiGetString(doc, F_ApiGetId(doc, element, FP_ElementDef), FP_Name);
  // A null name becomes empty text. Copying into std::string lets the FDK string be freed before
  // returning.
  std::string text = name ? name : "";
  hb_StrFree(&name);
  return text;
}

}  // namespace

/* ---------------------------------------------------------------- definitions */

F_ObjHandleT CommandId(IntT number) {
  // A number never defined, or one skipped by its condition at the last start-up, gives 0.
  auto it = definedCommands().find(number);
  return it == definedCommands().end() ? 0 : it->second;
}

void DefineCommands(const F_StringsT *settingsLines) {
  // Cleared first, so a command skipped on this start-up does not keep a handle from an earlier
  // one.
  definedCommands().clear();
  IntT hostMajor = F_ApiGetInt(0, 0, FP_VersionMajor);
  // Set from the build constant before the loop, because VERSION_DIFFERS rows and command 61's
  // message compare against it.
  gBuildHostVersion = HB_BUILD_HOST_VERSION;
  for (const CommandDef &c : kCommands) {
    // The settings key gets a prefix: for example, "EXPAND_ELEMENTS" is looked up as
    // "CMD_SHORTCUT_EXPAND_ELEMENTS", with "=" between key and value and "" when absent. A fixed
    // shortcut is copied, so both branches give a string that is freed after the definition.
    StringT shortcut = c.settingKey ? hb_GetShortcutSetting(settingsLines, (std::string("CMD_SHORTCUT_") + c.settingKey).c_str(), "=", "")
                                    : hb_StrNew(c.shortcut ? c.shortcut : "");
    // Traced per condition: with hostMajor 8 the OLD_HOST rows are defined, and from 9 up they are
    // not. VERSION_DIFFERS (command 61) appears only when the running host's major version differs
    // from the build's. SHORTCUT_GIVEN (command 62) appears only when the settings give it a
    // non-empty shortcut.
    bool define = c.when == ALWAYS || (c.when == OLD_HOST && hostMajor < 9) ||
                  (c.when == VERSION_DIFFERS && hostMajor != gBuildHostVersion) ||
                  (c.when == SHORTCUT_GIVEN && !hb_StrIsEmpty(shortcut));
    if (define) {
      StringT tag = hb_StrNew(c.tag);
      // Stored by number, not tag: rows 30 and 62 share the tag hbbk_ShowPopAttrs but keep
      // separate entries.
      definedCommands()[c.number] = hb_DefineCommand(c.number, 0, tag, c.label, shortcut);
      hb_StrFree(&tag);
    }
    hb_StrFree(&shortcut);
  }
}

/* ---------------------------------------------------------------- operations of the dispatcher */

/* Close every open document and then every book without saving, after asking. */
void CloseAllFiles(void) {
  // Nothing is closed unless the user confirms.
  if (!PluginConfirm("This command will close all files without saving them. Are you sure you want to continue? (You "
                     "can blame Tandry afterwards)"))
    return;
  // All documents are closed before any book.
  for (IntT prop : {FP_FirstOpenDoc, FP_FirstOpenBook}) {
    // Ask again after each close; a document the host keeps open ends the loop.
    for (F_ObjHandleT h = F_ApiGetId(0, 0, prop); h;) {
      // FF_CLOSE_MODIFIED closes the file even when it has unsaved changes, discarding them.
      F_ApiClose(h, FF_CLOSE_MODIFIED);
      F_ObjHandleT next = F_ApiGetId(0, 0, prop);
      // If the first open file is still the one just closed, the close did not happen. Stopping
      // here keeps the loop from repeating forever.
      if (next == h) break;
      h = next;
    }
  }
}

/* Show the selected element and graphic, and write the selections to the console. */
void ReportIds(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT graphic) {
  // Needs an active document; with only a book active, nothing is reported.
  if (!doc) return;
  F_ObjHandleT element = hb_GetSelectedElement(doc, 1, 1);
  StringT tag = hb_GetElementTag(doc, element, 0);
  // Handles are cast to int to match the %d conversions.
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Element: %s\n\nDocId: %d\nElemId: %d", tag, static_cast<int>(doc),
                static_cast<int>(element));
  hb_StrFree(&tag);
  PluginAlert(hb_gMsgBuf);
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Frame Id: %d\n\nGraphic Id: %d", static_cast<int>(frame),
                static_cast<int>(graphic));
  PluginAlert(hb_gMsgBuf);
  // The element selection is written as its start and end positions, each a parent, a child and an
  // offset. A child id of 0 prints as "(none)".
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  F_Printf(nullptr, "---------------------\n");
  F_Printf(nullptr, "beg.parent name: %s  \t||  ID: %d\n", definitionName(doc, sel.beg.parentId).c_str(), static_cast<int>(sel.beg.parentId));
  F_Printf(nullptr, "beg.child name: %s  \t||  ID: %d\n", definitionName(doc, sel.beg.childId).c_str(), static_cast<int>(sel.beg.childId));
  F_Printf(nullptr, "beg.offset: %d\n\n", static_cast<int>(sel.beg.offset));
  F_Printf(nullptr, "end.parent name: %s  \t||  ID: %d\n", definitionName(doc, sel.end.parentId).c_str(), static_cast<int>(sel.end.parentId));
  F_Printf(nullptr, "end.child name: %s  \t||  ID  : %d\n", definitionName(doc, sel.end.childId).c_str(), static_cast<int>(sel.end.childId));
  F_Printf(nullptr, "End.offset: %d\n\n", static_cast<int>(sel.end.offset));
  // The text selection follows, as object ids and offsets at both ends.
  F_TextRangeT text = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  F_Printf(nullptr, "Text range:\n");
  F_Printf(nullptr, "Beg.obj: %d \t|| Offset: %d\n", static_cast<int>(text.beg.objId), static_cast<int>(text.beg.offset));
  F_Printf(nullptr, "End.obj: %d \t|| Offset: %d\n\n", static_cast<int>(text.end.objId), static_cast<int>(text.end.offset));
  F_Printf(nullptr, "---------------------");
}

/* ---------------------------------------------------------------- dispatch */

/* Run the operation of a command. Numbers without an operation do nothing. */
void F_ApiCommand(IntT command) {
  // Read fresh on every command. doc is 0 when only a book is active, and every branch checks for
  // that.
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  F_ObjHandleT book = F_ApiGetId(0, 0, FP_ActiveBook);
  F_ObjHandleT frame = 0, graphic = 0;
  // Looked up before the switch for every command, though only the graphic commands and ReportIds
  // use the results.
  hb_GetSelectedFrameAndGraphic(doc, &frame, &graphic);
  // Stays null unless selectedGraphicPath succeeds, so the single free at the end covers every
  // case.
  StringT path = nullptr;
  switch (command) {
    case 9:
      if (doc) {
        // Re-imports the element definitions into the active document from itself. With neither a
        // document nor a book active, nothing happens.
        F_ApiSimpleImportElementDefs(doc, doc, 3);
      } else if (book) {
        PluginAlert("This function is not supported on a book-wide basis.");
      }
      break;
    case 14: ShowAbout(); break;
    case 16:
      PluginAlert("Another plug-in with a window configuration feature comparable to this one appears to be "
                  "installed. To avoid conflicts, switch off the comparable feature of one of the two plug-ins. "
                  "The window configuration of this plug-in is switched on and off under Element > HB Bramble Kit > "
                  "General Settings.");
      break;
    case 18:
      // Each lambda adapts a clean-up with its extra arguments to the one-argument form cleanup
      // calls. The same pattern follows for 19, 20 and 42.
      cleanup(doc, book, [](F_ObjHandleT d) { return hb_DeleteUnusedMasterPages(d, 1); }, "%d master pages deleted.",
              hb_CLEANUP_MASTER_PAGES);
      break;
    case 19:
      cleanup(doc, book, [](F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_PARAGRAPH, 1); },
              "%d paragraph formats deleted.", hb_CLEANUP_PARAGRAPH_FORMATS);
      break;
    case 20:
      cleanup(doc, book, [](F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_CHARACTER, 1); },
              "%d character formats deleted.", hb_CLEANUP_CHARACTER_FORMATS);
      break;
#if HB_BUILD_HOST_VERSION <= 13
    // Compiled in only when building for host version 13 or lower. Otherwise 42 falls through to
    // the default and does nothing.
    case 42:
      cleanup(doc, book, [](F_ObjHandleT d) { return hb_DeleteUserVariables(d, 1); },
              "%d variable definitions deleted.", hb_CLEANUP_USER_VARIABLES);
      break;
#endif
    case 21: CloseAllFiles(); break;
    case 35: hb_TestCallClient(hb_gCallClientName, hb_gCallClientMessage, 1, 1); break;
    case 36: ReportIds(doc, frame, graphic); break;
    case 38:
      pathCleanup(doc, book, hb_CLEANUP_GRAPHIC_PATHS,
                  "This will set all referenced graphic file paths to use lower case characters. Are you sure you "
                  "want to continue?",
                  hb_LowerCaseGraphicPaths, "%d graphics processed. The file has not been saved.");
      break;
    case 41:
      pathCleanup(doc, book, hb_CLEANUP_XREF_PATHS,
                  "This will set all target filenames on xrefs to use lower case characters. Are you sure you want "
                  "to continue?",
                  hb_LowerCaseXrefPaths, "%d xrefs processed. The file has not been saved.");
      break;
    case 48:
      pathCleanup(doc, book, hb_CLEANUP_TIF_TO_PNG,
                  "This will convert all TIF graphic references to  .png references. Are you sure you want to "
                  "continue?",
                  hb_TifToPngPaths, "%d graphics processed. The file has not been saved.");
      break;
    case 51:
    case 52:
      // 51 opens the file in Photoshop and 52 in Paint. The conditional picks the function, which
      // is then called on the path.
      if (selectedGraphicPath(doc, graphic, &path)) (command == 51 ? hb_OpenInPhotoshop : hb_OpenInPaint)(path);
      break;
    case 53:
      if (selectedGraphicPath(doc, graphic, &path)) {
        // Every occurrence of each listed ending is replaced. For example, "fig.png" becomes
        // "fig.vsd". A path with another ending, such as ".gif", stays unchanged and fails the
        // check below.
        for (ConStringT ending : {".wmf", ".png", ".bmp", ".jpg", ".tif"}) hb_StrReplaceAll(&path, ending, ".vsd", 0);
        // The file is opened only if the rewritten path ends in ".vsd" and that file exists on
        // disk.
        if (hb_StrEndsWith(path, ".vsd", 0) && hb_FileExists(path)) {
          hb_OpenInVisio(path);
        } else {
          PluginAlert("No corresponding VSD file could be found. Cannot continue.");
        }
      }
      break;
    case 59: OpenSettingsTextFile(); break;
    case 60: ReadAdditionalSettings(1); break;
    case 61:
      // gBuildHostVersion, set in DefineCommands, fills the %d.
      alertCount("The current installation of Bramble Kit was built specifically for FrameMaker %d only. If you are "
                 "reading this message, the plugin must be running, but it may not be stable. It is strongly "
                 "recommended that you use the version of the plugin that corresponds with your version of FrameMaker.",
                 gBuildHostVersion);
      break;
    default: break;  // 15, 42 and the operations still to come
  }
  // Frees the path taken by commands 51 to 53, whichever branch ran.
  hb_StrFree(&path);
}
