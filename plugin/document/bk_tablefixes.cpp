/*
 * Table fixes over a document or a whole book: titles put back below their
 * tables where the table format says so, the bottom ruling of the last row of
 * tables of certain formats, and the first body row of a table made a heading
 * row. Each fix changes only the tables it names; it never saves a document it
 * did not open itself.
 */
#include "bk_tablefixes.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bk_messages.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"

#define CANCELLED "Operation cancelled."
#define FIX_TITLES_DOC_QUESTION                                                                      \
  "This command will restore any table headings to \"Below Table\" if the associated table format "  \
  "specifies as such, if there is currently a heading above the table. \n\nYou should not use this " \
  "function unless you are sure you understand what it does. Are you sure you want to continue?"
#define FIX_TITLES_BOOK_QUESTION                                                                         \
  "This command will restore any table headings to \"Below Table\" if the associated table format "      \
  "specifies as such, if there is currently a heading above the table. It will operate on the whole "    \
  "book, and if any files are currently closed, they will be opened, modified, saved, and then closed "  \
  "again.\n\nYou should not use this function unless you are sure you understand what it does. Are you " \
  "sure you want to continue?"

/* Table formats whose tables get the bottom ruling (matched in any case, as
 * part of the format's name). */
static const char *const kRuledFormats[] = {
    "FullRuling_NoTitle", "FullRuling_Title", "Normal_NoTitle", "Normal_Title", "Alert", "Bogus"};

/* ---------------------------------------------------------------- titles */

/*
 * Move the titles of the document's tables below the table where the table's
 * format puts them below and the table has them above; document 0 means the
 * active one. The user may cancel after every tenth table. Returns the number
 * of tables changed, or -1 after a confirmed cancel (hb_gAbort is then 1).
 */
IntT FixTableTitlePositions(F_ObjHandleT doc) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return 0;
  IntT changed = 0;
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
    StringT tag = F_ApiGetString(doc, t, FP_TblTag);
    F_ObjHandleT format = hb_StrIsEmpty(tag) ? 0 : F_ApiGetNamedObject(doc, FO_TblFmt, tag);
    hb_StrFree(&tag);
    if (format && F_ApiGetInt(doc, t, FP_TblTitlePosition) == FV_TblTitleAbove &&
        F_ApiGetInt(doc, format, FP_TblTitlePosition) == FV_TblTitleBelow) {
      F_ApiSetInt(doc, t, FP_TblTitlePosition, FV_TblTitleBelow);
      ++changed;
    }
    // One test after each tenth table: a loop here would never end.
    if (changed % 10 == 0 && hb_UserCancelled(nullptr)) {
      hb_gAbort = 1;
      return -1;
    }
  }
  return changed;
}

/* Show "Currently processing:  NAME" (the document's file name) as the second
 * status line; the others stay as they are. */
static void showProcessing(F_ObjHandleT doc) {
  StringT path = F_ApiGetString(0, doc, FP_Name);
  StringT name = hb_GetFileName(0, path);
  std::string line = std::string("Currently processing:  ") + (name ? name : "");
  hb_StatusDialogSetLines("*", line.c_str(), "*", "*");
  hb_StrFree(&name);
  hb_StrFree(&path);
}

/* Alert the components whose save failed (`unsaved`, " - path: why" lines),
 * followed by `tail` when given; nothing when the list is empty. */
static void tellUnsaved(const std::string &unsaved, ConStringT tail) {
  if (unsaved.empty()) return;
  std::string message =
      "Fix Table Titles could not save the following files. Documents it opened were left open with their "
      "changes:" +
      unsaved;
  if (tail) message += std::string("\n\n") + tail;
  PluginAlert(message.c_str());
}

/*
 * Fix the table titles of the active document, or else of every component of
 * the active book (closed ones opened, fixed, saved and closed; one the user
 * has open, under whatever name the book gives it, is fixed and left open and
 * unsaved; one that is the book's own file is passed over), after asking.
 * With `report`, the number changed is shown, and the components that could
 * not be opened. A confirmed cancel ends the run with "Operation cancelled."
 * and no report; what was changed stays changed. A component the command
 * opened and could not save stays open with its changes; such files are
 * always told, with the cause, in place of "Process complete.".
 */
void FixTableTitles(IntT report) {
  hb_gAbort = 0;
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc), book = doc ? 0 : F_ApiGetId(0, 0, FP_ActiveBook);
  if (!doc && !book) {
    PluginAlert("No active book or document. Cannot continue.");
    return;
  }
  if (!PluginConfirm(doc ? FIX_TITLES_DOC_QUESTION : FIX_TITLES_BOOK_QUESTION)) return;
  hb_StatusDialogOpen(HB_DLG_STATUS, "Fix Table Titles", 0, "");
  hb_StatusDialogSetLines("Fixing table titles, please wait...", "", "", "Press Esc to cancel");
  IntT total = 0;
  std::vector<std::string> notOpened;
  std::string unsaved;  // " - path: why" for each component a save failed for
  bool cancelled = false;
  if (doc) {
    showProcessing(doc);
    IntT n = FixTableTitlePositions(doc);
    cancelled = n < 0;
    if (!cancelled) total += n;
  } else {
    // Every file component in book order, those inside folders and groups
    // too; a file listed twice is done once.
    F_UIntsT components = hb_ListComponentsOnce(book);
    for (UIntT i = 0; i < components.len && !cancelled; ++i) {
      F_ObjHandleT c = components.val[i];
      if (!hb_gAbort && hb_UserCancelled(nullptr)) {
        cancelled = true;
        break;
      }
      F_ObjHandleT component = hb_GetOpenComponentDoc(book, c);
      IntT openedHere = 0;  // only a document that was not open before is saved and closed
      StringT name = F_ApiGetString(book, c, FP_Name);
      if (!component) component = hb_OpenDocumentOwned(name, 0, 0, 1, 0, 0, 1, &openedHere);
      // The book's own file, by its path or another name of it, is no chapter:
      // passed over without a word.
      bool chapter = component && component != book;
      if (chapter) {
        showProcessing(component);
        IntT n = FixTableTitlePositions(component);
        // A cancel still leaves the document at hand saved and closed when opened here.
        if (n < 0) {
          cancelled = true;
        } else {
          total += n;
        }
        // One that cannot be saved stays open with its changes, and is listed.
        if (openedHere && !hb_SaveAndClose(component, 1))
          unsaved += "\n\n - " + std::string(name ? name : "") + ": " + hb_LastSaveFailure();
      } else if (!component) {
        notOpened.push_back(name ? name : "");
      }
      hb_StrFree(&name);
    }
    hb_UIntsFree(&components);
  }
  if (cancelled) {
    PluginAlert(CANCELLED);  // while the status dialog is still up
    hb_StatusDialogClose();
    tellUnsaved(unsaved, nullptr);
    return;
  }
  hb_StatusDialogClose();
  std::string adjusted = std::to_string(total) + " table heading(s) adjusted.";
  if (!unsaved.empty()) {
    tellUnsaved(unsaved, adjusted.c_str());
  } else if (report) {
    PluginAlert(("Process complete. " + adjusted).c_str());
  }
  if (!report) return;
  if (notOpened.empty()) return;
  std::string note = "Note: The following files could not be opened:\n\n";
  for (const std::string &name : notOpened) note += name + "\n";
  note +=
      "\nYou will need to open the files manually to find out what the problem is, and to run this command "
      "again.";
  PluginAlert(note.c_str());
}

/* ---------------------------------------------------------------- rulings */

/* Return 1 when the table format's name holds one of kRuledFormats, in any case. */
static IntT isRuledFormat(ConStringT name) {
  for (const char *part : kRuledFormats)
    if (hb_StrIndexOf(name, part, 0, 0) >= 0) return 1;
  return 0;
}

/*
 * Make the ruling format BK_BOTTOM_RULING of the document anew (an old one is
 * deleted): pen 0, width 0.5 point, one line, colour "Black". Returns it, or 0.
 */
static F_ObjHandleT remakeBottomRuling(F_ObjHandleT doc) {
  if (F_ObjHandleT old = F_ApiGetNamedObject(doc, FO_RulingFmt, BK_BOTTOM_RULING)) F_ApiDelete(doc, old);
  F_ObjHandleT ruling = F_ApiNewNamedObject(doc, FO_RulingFmt, BK_BOTTOM_RULING);
  if (!ruling) return 0;
  F_ApiSetInt(doc, ruling, FP_Pen, 0);
  F_ApiSetMetric(doc, ruling, FP_RulingPenWidth, F_MetricMake(0.5));
  F_ApiSetInt(doc, ruling, FP_RulingLines, 1);
  F_ApiSetId(doc, ruling, FP_RulingColor, F_ApiGetNamedObject(doc, FO_Color, "Black"));
  return ruling;
}

/*
 * Give the last row of every table ("tgroup" element, below `context` when
 * given) of a ruled format the bottom ruling in the document. Returns the
 * number of tables counted.
 */
static IntT ruleDocument(F_ObjHandleT doc, F_ObjHandleT context, hb_XPathSeqT sequence) {
  F_ObjHandleT ruling = remakeBottomRuling(doc);
  IntT tables = 0;
  hb_XPathResetSequence(sequence, 0);
  for (F_ObjHandleT e; (e = hb_XPathFindNext(doc, context, sequence, 0)) != 0;) {
    F_ObjHandleT table = F_ApiGetId(doc, e, FP_Object);
    if (FO_KindOf(table) != FO_Tbl) continue;
    StringT tag = F_ApiGetString(doc, table, FP_TblTag);
    IntT ruled = isRuledFormat(tag);
    hb_StrFree(&tag);
    if (!ruled) continue;
    F_ObjHandleT last = F_ApiGetId(doc, table, FP_LastRowInTbl);
    for (F_ObjHandleT c = last ? F_ApiGetId(doc, last, FP_FirstCellInRow) : 0; c;
         c = F_ApiGetId(doc, c, FP_NextCellInRow)) {
      F_ApiSetId(doc, c, FP_CellBottomRuling, ruling);
      F_ApiSetInt(doc, c, FP_CellOverrideBottomRuling, 1);
    }
    ++tables;
  }
  return tables;
}

/*
 * Give the last rows of the tables of the ruled formats their bottom ruling, in
 * one document or in every open document of a book (`target`; 0: the active
 * book, else the active document); only below `context` when it is given. With
 * `report`, the numbers of files and tables are shown.
 */
void FixTableBottomRulings(F_ObjHandleT target, F_ObjHandleT context, IntT report) {
  if (!target) target = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!target) target = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!target) return;
  hb_XPathSeqT sequence = hb_XPathCompile(context ? "descendant-or-self::tgroup" : "//tgroup", 1);
  if (sequence <= 0 || sequence >= hb_XPATH_ERR_FIRST) return;  // reported by the compile
  IntT files = 0, tables = 0;
  if (hb_IsBookOpen(target)) {
    for (F_ObjHandleT doc = hb_FirstComponentDoc(target, 0, 1); doc;
         doc = hb_NextComponentDoc(target, doc, 0, 0, 1)) {
      tables += ruleDocument(doc, context, sequence);
      ++files;
    }
  } else {
    tables += ruleDocument(target, context, sequence);
    ++files;
  }
  if (!report) return;
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Done.\n\nFiles processed: %d\nTables processed: %d", files,
                tables);
  PluginAlert(hb_gMsgBuf);
}

/* ---------------------------------------------------------------- heading row */

/* Return the element's last child, or 0. */
static F_ObjHandleT lastChild(F_ObjHandleT doc, F_ObjHandleT e) {
  return e ? F_ApiGetId(doc, e, FP_LastChildElement) : 0;
}

/*
 * Make the first body row of the table around the selection its last heading
 * row: the row is copied, an empty heading row added, the copy pasted after it,
 * and only then the row and the empty heading row deleted; the pasted row's
 * cells are tagged "th" (when the document defines "th" as a cell). A table
 * whose body has one row is left alone, since it would be left without a body.
 * When a step fails, what it added is taken away again and the row stays where
 * it was, so nothing is lost, and the user is told.
 */
void MakeHeadingRow(void) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) {
    PluginAlert("No active document. Cannot continue.");
    return;
  }
  F_ObjHandleT e = hb_GetSelectedElement(doc, 1, 1);
  while (e && F_ApiGetInt(doc, e, FP_ElementType) != FV_ElemTable) e = F_ApiGetId(doc, e, FP_ParentElement);
  F_ObjHandleT table = e ? F_ApiGetId(doc, e, FP_Object) : 0;
  if (!table) {
    PluginAlert("No table detected in hierarchy. Cannot continue");
    return;
  }
  F_ObjHandleT body = F_ApiGetId(doc, table, FP_TblBodyElement);
  F_ObjHandleT row = body ? F_ApiGetId(doc, body, FP_FirstChildElement) : 0;
  if (!row || !F_ApiGetId(doc, row, FP_NextSiblingElement)) {
    PluginAlert("The table's body has only one row, which cannot become a heading row. Cannot continue.");
    return;
  }
  hb_SelectElementRange(doc, row, hb_SELECT_ELEMENT);
  F_ObjHandleT hadHeading = F_ApiGetId(doc, table, FP_TblHeadingElement);
  F_ObjHandleT heading = 0, empty = 0;
  if (F_ApiCopy(doc, 0) == FE_Success &&
      F_ApiAddRows(doc, F_ApiGetId(doc, table, FP_FirstRowInTbl), FV_Heading, 1) == FE_Success) {
    heading = F_ApiGetId(doc, table, FP_TblHeadingElement);
    empty = lastChild(doc, heading);
  }
  if (empty) hb_SelectElementRange(doc, empty, hb_AFTER_ELEMENT);
  if (!empty || F_ApiPaste(doc, 0) != FE_Success || lastChild(doc, heading) == empty) {
    // Take back what was added; the row never left the body.
    if (heading && !hadHeading) {
      F_ApiDelete(doc, heading);
    } else if (empty) {
      F_ApiDelete(doc, empty);
    }
    PluginAlert("The first body row could not be made a heading row. Nothing was changed.");
    return;
  }
  F_ObjHandleT pasted = lastChild(doc, heading);
  F_ApiDelete(doc, empty);
  F_ApiDelete(doc, row);
  F_ObjHandleT th = F_ApiGetNamedObject(doc, FO_ElementDef, "th");
  if (!th || F_ApiGetInt(doc, th, FP_ElementDefType) != FV_ElemTableCell) return;
  for (F_ObjHandleT c = F_ApiGetId(doc, pasted, FP_FirstChildElement); c;
       c = F_ApiGetId(doc, c, FP_NextSiblingElement))
    F_ApiSetId(doc, c, FP_ElementDef, th);
}
