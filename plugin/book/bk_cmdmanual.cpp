/*
 * Command-manual tools, for a book of topic chapters whose files also exist as
 * XML: the book's FrameMaker files rebuilt from the XML files, the page start
 * of each chapter's first command, parameter-table rows filled from
 * tab-separated text (with the sibling client Pathloom finding the table), and
 * runs of list items wrapped into list elements. No tool closes a document with
 * unsaved changes without asking, and none trusts Pathloom's answers unchecked.
 */
#include "bk_cmdmanual.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bk_messages.h"
#include "bk_processbook.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"

#define REFRESH_QUESTION                                                                                 \
  "This will replace all FM files in the book with an XML counterpart, if one can be found in the same " \
  "folder. This WILL OVERWRITE the current FM files. Are you sure you want to continue?"
#define FIRST_COMMAND_TITLE "/topic[contains(title, 'Commands')]/topic[1]/title"
#define PARM_TABLE "ancestor::cmd_section/table[1]"
#define LAST_ROW "tbody/tr[last()]"
#define FILLED_ROW "tbody/tr[last()]/preceding-sibling::tr[1]"

namespace {

/* Return the text of a string the caller owned and free it. */
std::string taken(StringT text) {
  std::string out = text ? text : "";
  hb_StrFree(&text);
  return out;
}

/* Return the components on a book's top-level chain that are files, a file
 * listed twice at its first component only. */
std::vector<F_ObjHandleT> topLevelFiles(F_ObjHandleT book) {
  F_UIntsT files;
  hb_UIntsInit(&files, 0, 0);
  for (F_ObjHandleT c = F_ApiGetId(0, book, FP_FirstComponentInBook); c;
       c = F_ApiGetId(book, c, FP_NextComponentInBook))
    if (F_ApiGetInt(book, c, FP_ComponentKind) == FV_ComponentFile) hb_UIntsPush(&files, c);
  hb_DropRepeatedComponents(book, &files);
  std::vector<F_ObjHandleT> once(files.val, files.val + files.len);
  hb_UIntsFree(&files);
  return once;
}

/* ---------------------------------------------------------------- refresh from XML */

/* What became of one component of a refresh. */
enum Refreshed { CONVERTED, NOT_FOUND, NOT_FM, NOT_SAVED, XML_OPEN, LEFT_UNSAVED };

/*
 * Close the component's open document, if any, so its file can be rebuilt. A
 * document with unsaved changes closes only when the user agrees to lose them.
 * Returns 1 when nothing of the component is open any more.
 */
IntT closeForRefresh(F_ObjHandleT book, F_ObjHandleT component, const std::string &path) {
  F_ObjHandleT doc = hb_GetOpenComponentDoc(book, component);
  if (!doc) return 1;
  FA_errno = FE_Success;
  if (F_ApiClose(doc, 0) == FE_Success) return 1;
  if (FA_errno != FE_DocModified) return 0;
  std::string question = path +
                         "\n\nhas unsaved changes, which refreshing it from XML would lose. Close it without "
                         "saving and refresh it?";
  if (!PluginConfirm(question.c_str())) return 0;
  return F_ApiClose(doc, FF_CLOSE_MODIFIED) == FE_Success ? 1 : 0;
}

/*
 * Rebuild one component's file from the XML file beside it: the XML file must
 * exist, and be open as no document, before anything of the component is
 * closed. OUT: `xml` the XML path tried ("" when the component's name has no
 * extension); `why` the name the XML file is open under (XML_OPEN), or the
 * failed save's "path: cause" (NOT_SAVED).
 */
Refreshed refreshComponent(F_ObjHandleT book, F_ObjHandleT component, std::string &xml, std::string &why) {
  std::string path = taken(F_ApiGetString(book, component, FP_Name));
  // Only the file name's own extension gives way, whatever it is and in any case.
  xml = taken(ReplaceFinalExtension(path.c_str(), ".xml"));
  if (xml.empty() || !hb_FileExists(xml.c_str())) return NOT_FOUND;
  // Save As FM writes the XML file's ".fm" name: a component of another file
  // (a MIF file, a nested book) would stay as it is while a file the book does
  // not name is written.
  if (!hb_StrIEqual(taken(ReplaceFinalExtension(xml.c_str(), ".fm")).c_str(), path.c_str())) return NOT_FM;
  // An XML file open as a document, under this name or another name of the
  // file, is the user's: the open would hand that document back, and saving it
  // would rename it and write its changes beside whatever name it has.
  if (F_ObjHandleT open = hb_FindOpenFile(xml.c_str(), 0)) {
    why = taken(F_ApiGetString(0, open, FP_Name));
    return XML_OPEN;
  }
  if (!closeForRefresh(book, component, path)) return LEFT_UNSAVED;
  F_ObjHandleT doc = hb_OpenDocument(xml.c_str(), 0, 0, 0, 0, 0, 0);
  if (!doc) return NOT_FOUND;
  if (SaveDocAsFm(doc, 1, &why)) return CONVERTED;
  // It holds only what the XML file holds; left open, a later refresh would
  // take it for a document of the user's.
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  return NOT_SAVED;
}

}  // namespace

/*
 * Rebuild every file on the book's top-level chain (book 0: the active book)
 * from the XML file of the same name in its folder, after asking when
 * interactive; then report what was converted and what was not. A component
 * whose XML file is missing, or open as a document of the user's under any
 * name, is left open and untouched, and so is that document; one with unsaved
 * changes is closed only when the user agrees. A confirmed cancel ends the run
 * without a report. OUT: `notRefreshed`, when given, gets the report's lists
 * of the files not rebuilt, with why ("" when every file was), also
 * from a silent run or after a cancel, for the caller to tell.
 */
void RefreshBookFromXml(F_ObjHandleT book, IntT interactive, std::string *notRefreshed) {
  if (interactive && !PluginConfirm(REFRESH_QUESTION)) return;
  if (!book) book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) {
    if (interactive) PluginAlert("No active book. Cannot continue");
    return;
  }
  IntT converted = 0;
  std::string notFound, notFm, notSaved, xmlOpen, leftUnsaved;
  // The lists as the report words them.
  auto lists = [&] {
    std::string text;
    if (!notFound.empty()) text += "\n\nThe following files could not be found and/or opened:" + notFound;
    if (!notFm.empty())
      text += "\n\nThe following files are no FrameMaker (.fm) files and were left as they are:" + notFm;
    if (!notSaved.empty()) text += "\n\nThe following files could not be saved:" + notSaved;
    if (!xmlOpen.empty())
      text += "\n\nThe following XML files are open as documents and were left as they are:" + xmlOpen;
    if (!leftUnsaved.empty())
      text += "\n\nThe following files have unsaved changes and were left as they were:" + leftUnsaved;
    return text;
  };
  for (F_ObjHandleT c : topLevelFiles(book)) {
    std::string xml, why;
    switch (refreshComponent(book, c, xml, why)) {
      case CONVERTED:
        ++converted;
        break;
      case NOT_FOUND:
        notFound += "\n\n - " + (xml.empty() ? taken(F_ApiGetString(book, c, FP_Name)) : xml);
        break;
      case NOT_FM:
        notFm += "\n\n - " + taken(F_ApiGetString(book, c, FP_Name));
        break;
      case NOT_SAVED:
        notSaved += "\n\n - " + why;
        break;
      case XML_OPEN:
        xmlOpen += "\n\n - " + xml + " (open as " + why + ")";
        break;
      case LEFT_UNSAVED:
        leftUnsaved += "\n\n - " + taken(F_ApiGetString(book, c, FP_Name));
        break;
    }
    if (hb_UserCancelled("")) {
      if (notRefreshed) *notRefreshed = lists();
      return;
    }
  }
  F_ApiSetInt(0, book, FP_IsInFront, 1);
  if (notRefreshed) *notRefreshed = lists();
  if (!interactive) return;
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Total files converted: %d.", static_cast<int>(converted));
  std::string report = hb_gMsgBuf + lists();
  if (report == hb_gMsgBuf) report += "\n\nAll files in book were refreshed successfully.";
  PluginAlert(report.c_str());
}

/* ---------------------------------------------------------------- first command pages */

namespace {

/*
 * Let the paragraph of the first command's title in the document start
 * anywhere (paragraph property 567 := 0). Returns 1 when the document has such
 * a title, 0 when it is not a command file.
 */
IntT fixFirstCommandPage(F_ObjHandleT doc, hb_XPathSeqT sequence) {
  hb_XPathResetSequence(sequence, 0);
  F_ObjHandleT title = hb_XPathFindNext(doc, 0, sequence, 0);
  if (!title) return 0;
  F_ObjHandleT pgf = F_ApiGetTextRange(doc, title, FP_TextRange).beg.objId;
  F_PropValsT props = F_ApiGetProps(doc, pgf);
  IntT at = F_ApiGetPropIndex(&props, FP_PgfStart);
  if (at >= 0) props.val[at].propVal.u.ival = FV_PgfStartAnywhere;
  F_ApiSetProps(doc, pgf, &props);
  F_ApiDeallocatePropVals(&props);
  return 1;
}

/* Return a report list, or "\n(none)" for an empty one. */
std::string listOrNone(const std::string &list) { return list.empty() ? "\n(none)" : list; }

}  // namespace

/*
 * Let the first command of each chapter start anywhere: in the active book, or
 * in the active document when it belongs to an open book and the user wants it
 * alone (not interactive: the whole book). Closed components are listed, not
 * opened.
 */
void FixFirstCommandPages(IntT interactive) {
  F_ObjHandleT book = F_ApiGetId(0, 0, FP_ActiveBook), doc = 0;
  if (!book) {
    F_ObjHandleT active = F_ApiGetId(0, 0, FP_ActiveDoc);
    F_ObjHandleT owner = active ? hb_FindBookOfDoc(active) : 0;
    if (owner) {
      if (!interactive ||
          PluginConfirm("Would you like to do the whole book instead of the active document?"))
        book = owner;
      else
        doc = active;
    }
  }
  if (!book && !doc) {
    if (interactive) PluginAlert("No active document or book. Cannot continue.");
    return;
  }
  hb_XPathSeqT sequence = hb_XPathCompile(FIRST_COMMAND_TITLE, 1);
  if (sequence <= 0 || sequence >= hb_XPATH_ERR_FIRST) {
    if (interactive) PluginAlert("XPath parse error. Cannot continue.");
    return;
  }
  if (doc) {
    IntT fixed = fixFirstCommandPage(doc, sequence);
    if (interactive) PluginAlert(fixed ? "Fixed." : "Not a command file.");
    return;
  }
  std::string fixed, skipped, closed;
  for (F_ObjHandleT c : topLevelFiles(book)) {
    std::string name = taken(hb_GetFileName(0, taken(F_ApiGetString(book, c, FP_Name)).c_str()));
    F_ObjHandleT componentDoc = hb_GetOpenComponentDoc(book, c);
    if (!componentDoc)
      closed += "\n - " + name;
    else if (fixFirstCommandPage(componentDoc, sequence))
      fixed += "\n - " + name;
    else
      skipped += "\n - " + name;
  }
  if (!interactive) return;
  std::string report = "Files fixed:\n" + listOrNone(fixed) +
                       "\n\nFiles that were skipped, probably not a command file:\n" + listOrNone(skipped) +
                       "\n\nFiles that weren't processed because they are closed:\n" + listOrNone(closed);
  PluginAlert(report.c_str());
}

/* ---------------------------------------------------------------- the whole run */

/* Tell the files the refresh stage did not rebuild (RefreshBookFromXml's
 * lists); nothing when it rebuilt them all. */
static void tellNotRefreshed(const std::string &lists) {
  if (lists.empty()) return;
  PluginAlert(("The refresh from XML stage did not rebuild every file." + lists).c_str());
}

/*
 * Run every stage of building the command manual on a book (0: the active
 * book, or the book of the active document), each stage after asking: the
 * refresh from XML, then the update (table rulings and formats of every
 * component, two Process Book runs around the first-command fix). A book that
 * lists itself is refused at the update stage, as Process Book refuses it.
 */
void ProcessCommandManual(F_ObjHandleT book) {
  if (!book) book = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!book) {
    F_ObjHandleT active = F_ApiGetId(0, 0, FP_ActiveDoc);
    book = active ? hb_FindBookOfDoc(active) : 0;
  }
  if (!book) {
    PluginAlert("No book could be found. Cannot continue");
    return;
  }
  if (!PluginConfirm("Is your title page set up?")) return;
  std::string name = taken(hb_GetFileName(book, nullptr));
  std::string question = "Processing: " + name + ". \n\nWould you like to do the \"refresh from XML stage\"?";
  std::string notRefreshed, unsaved;
  if (PluginConfirm(question.c_str())) RefreshBookFromXml(book, 0, &notRefreshed);
  if (PluginConfirm("Would you like to do the update stage?")) {
    // Process Book refuses a book that lists itself: the stage stops before it
    // changes anything, saying why, and the command is not done.
    if (ProcessBookListsItself(book, 1)) {
      tellNotRefreshed(notRefreshed);
      return;
    }
    F_ObjHandleT first = 0;
    for (F_ObjHandleT c : topLevelFiles(book)) {
      F_ObjHandleT doc = hb_GetComponentDoc(book, c, 0, 1, 0, 0, 0, nullptr);
      if (!doc) {
        std::string component = taken(F_ApiGetString(book, c, FP_Name));
        PluginAlertParts("The following component could not be opened:\n\n", component.c_str(),
                         "\n\nCannot continue.", "", "");
        tellNotRefreshed(notRefreshed);
        return;
      }
      if (!first) first = doc;
      FixTableBottomRulings(doc, 0, 0);
      F_ApiSimpleImportFormats(doc, first, FF_IMPORT_FORMATS_BOOK);
    }
    ProcessBookParmsT &p = gProcessBookParms;
    p.openClosedFiles = p.closeOpenedFiles = p.warnClosedFiles = 0;
    p.hideElemBoundaries = 1;
    p.refreshElemDefs = 1;
    p.saveFiles = 0;
    p.hideCondIndicators = p.showHideConditions = 0;
    p.doBookUpdate = 1;
    p.updateNumbering = p.updateTextInsets = p.updateOleLinks = p.updateXrefs = 1;
    p.updateMasterPages = 0;
    p.regenerationOption = 1;
    p.regenerateFiles = 1;
    RunProcessBook(book, 0, &unsaved);
    FixFirstCommandPages(0);
    p.refreshElemDefs = 0;
    p.saveFiles = 1;
    RunProcessBook(book, 0, &unsaved);
  }
  tellNotRefreshed(notRefreshed);
  if (!unsaved.empty()) {
    std::string report =
        "The following files could not be saved and were left open with their changes:" + unsaved;
    PluginAlert(report.c_str());
  }
  PluginAlert("Done processing the command manual.");
}

/* ---------------------------------------------------------------- Pathloom */

namespace {

/* Return whether `id` is an element of one of the document's flows. */
bool isElementOfDoc(F_ObjHandleT doc, F_ObjHandleT id) {
  if (!id || FO_KindOf(id) != FO_Element) return false;
  F_ObjHandleT top = id;
  for (F_ObjHandleT up = id; up; up = F_ApiGetId(doc, up, FP_ParentElement)) top = up;
  for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
       flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc))
    if (F_ApiGetId(doc, flow, FP_HighestLevelElement) == top) return true;
  return false;
}

/*
 * Ask Pathloom for the first element the path matches from the context
 * element. Returns the element; 0 after an alert when Pathloom is missing,
 * cannot compile the path, finds nothing (`noneMessage`, or a message naming
 * the path) or answers with anything but an element of the document.
 */
F_ObjHandleT pathloomFind(F_ObjHandleT doc, F_ObjHandleT context, ConStringT path, ConStringT noneMessage) {
  std::string parse = std::string("ParseXPath---") + path + "---ReportErrors";
  IntT compiled = F_ApiCallClient(BK_PATHLOOM_CLIENT, parse.c_str());
  if (compiled == FDK_CLIENT_CALL_FAILED) {
    PluginAlert("The Pathloom plug-in is not available. Cannot continue.");
    return 0;
  }
  if (compiled <= 0) {
    PluginAlertParts("Pathloom could not compile the path:\n\n", path, "\n\nCannot continue.", "", "");
    return 0;
  }
  char find[96];
  std::snprintf(find, sizeof find, "FindNextNode---%d---%d---%d", static_cast<int>(compiled),
                static_cast<int>(doc), static_cast<int>(context));
  IntT answer = F_ApiCallClient(BK_PATHLOOM_CLIENT, find);
  if (answer == 0) {
    if (noneMessage)
      PluginAlert(noneMessage);
    else
      PluginAlertParts("Nothing was found for the path:\n\n", path, "\n\nCannot continue.", "", "");
    return 0;
  }
  F_ObjHandleT element = static_cast<F_ObjHandleT>(answer);
  if (!isElementOfDoc(doc, element)) {
    PluginAlertParts("Pathloom's answer is not an element of this document, for the path:\n\n", path,
                     "\n\nCannot continue.", "", "");
    return 0;
  }
  return element;
}

/* Split text at its tabs (0x08 in FrameMaker's text, or a typed tab) and
 * return the pieces that are not empty. */
std::vector<std::string> tabPieces(const std::string &text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char ch : text + '\t') {
    if (ch == '\x08' || ch == '\t') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += ch;
    }
  }
  return pieces;
}

/* Copy an element whole and paste the copy at a place of `kind` around
 * `target`. Returns 1 when pasted. */
IntT copyElementTo(F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT target, IntT kind) {
  if (!hb_SelectElementRange(doc, element, hb_SELECT_ELEMENT) || F_ApiCopy(doc, 0) != FE_Success) return 0;
  if (!hb_SelectElementRange(doc, target, kind)) return 0;
  return F_ApiPaste(doc, 0) == FE_Success ? 1 : 0;
}

}  // namespace

/*
 * Make a parameter-table row from the selected element's text, "parameter
 * <tab> description": the table's last row is copied after itself, and the row
 * before the copy gets the parameter and description; with `withValidValues`
 * the element after the selected one goes into that row's third cell. The
 * table and its last row are found before anything changes, so a stop there
 * leaves the document as it was; a later stop keeps what was done before it.
 */
void ExtractParmAndDesc(IntT withValidValues) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return;
  F_ObjHandleT e = hb_GetSelectedElement(doc, 1, 1);
  std::vector<std::string> pieces = tabPieces(taken(e ? hb_GetElementText(doc, e, 1, 0, 0, 0) : nullptr));
  if (pieces.empty()) {
    PluginAlert("couldn't get the parm or description");
    return;
  }
  if (pieces.size() < 2) {
    PluginAlert("couldn't get the description");
    return;
  }
  F_ObjHandleT table = pathloomFind(doc, e, PARM_TABLE, "got the stuff, but couldn't find the parm table!");
  F_ObjHandleT row = table ? pathloomFind(doc, table, LAST_ROW, nullptr) : 0;
  if (!row) return;
  if (!copyElementTo(doc, row, row, hb_AFTER_ELEMENT)) {
    PluginAlert("The last row of the parameter table could not be copied. Cannot continue.");
    return;
  }
  F_ObjHandleT code = pathloomFind(doc, table, FILLED_ROW "/td[1]//code", nullptr);
  if (!code) return;
  hb_InsertTextInElement(doc, code, pieces[0].c_str(), hb_SELECT_CONTENTS);
  F_ObjHandleT para = pathloomFind(doc, table, FILLED_ROW "/td[2]//p", nullptr);
  if (!para) return;
  hb_InsertTextInElement(doc, para, pieces[1].c_str(), hb_SELECT_CONTENTS);

  F_ObjHandleT next = F_ApiGetId(doc, e, FP_NextSiblingElement);
  if (PluginConfirm("Parm and desc done. Delete original?")) hb_DeleteElement(doc, e);
  if (!withValidValues) return;
  if (!next) {
    PluginAlert("You said to do valid values, but there's no element after!");
    return;
  }
  F_ObjHandleT cell = pathloomFind(doc, next, PARM_TABLE "/" FILLED_ROW "/td[3]", nullptr);
  if (!cell) return;
  if (!copyElementTo(doc, next, cell, hb_END_OF_BRANCH)) {
    PluginAlert("The valid values could not be copied. Cannot continue.");
    return;
  }
  if (PluginConfirm("Valid vals done. Delete original?")) hb_DeleteElement(doc, next);
}

/* ---------------------------------------------------------------- listize */

namespace {

/* A list item's family ("ListNumber", "TableBullet", ...) and level (1 up),
 * from its tag; level 0 for anything else. */
struct ListItem {
  std::string family;
  int level = 0;
};

/* Return what kind of list item the tag names among `families`, up to level
 * `deepest`. */
ListItem listItemOf(const std::string &tag, std::initializer_list<const char *> families, int deepest) {
  for (const char *family : families) {
    std::string f = family;
    if (tag.size() == f.size() + 1 && tag.compare(0, f.size(), f) == 0) {
      int level = tag.back() - '0';
      if (level >= 1 && level <= deepest) return {f, level};
    }
  }
  return {};
}

/* The tools' view of one element: its tag and user string. */
struct Facts {
  std::string tag;
  std::string user;
};

/* Return an element's tag and user string (both "" for element 0). */
Facts factsOf(F_ObjHandleT doc, F_ObjHandleT e) {
  if (!e) return {};
  return {taken(hb_GetElementTag(doc, e, 0)), taken(F_ApiGetString(doc, e, FP_UserString))};
}

/*
 * Move an element to the end of its previous sibling's content: the copy is
 * pasted there first and the element deleted only then, so a refusal loses
 * nothing. Returns the pasted element, or 0 when nothing moved.
 */
F_ObjHandleT moveIntoPrevious(F_ObjHandleT doc, F_ObjHandleT e) {
  F_ObjHandleT previous = F_ApiGetId(doc, e, FP_PrevSiblingElement);
  if (!previous || !copyElementTo(doc, e, previous, hb_END_OF_BRANCH)) return 0;
  F_ObjHandleT moved = F_ApiGetId(doc, previous, FP_LastChildElement);
  if (hb_DeleteElement(doc, e) != 1) return 0;
  return moved;
}

/*
 * Walk the tree below `root` and hand each element (not entering the subtree
 * of one `visit` moved) to `visit`, which returns the element the walk goes on
 * from: the element itself, or its moved copy, whose subtree is then skipped;
 * 0 stops the walk. Returns 0 when a visit stopped it.
 */
IntT walkBelow(F_ObjHandleT doc, F_ObjHandleT root, const std::function<F_ObjHandleT(F_ObjHandleT)> &visit) {
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_DOWN;
  for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e && e != root;
       e = hb_WalkNext(doc, e)) {
    if (hb_gWalkStep == hb_WALK_UP) continue;  // a parent the walk has been in
    F_ObjHandleT next = visit(e);
    if (!next) return 0;
    if (next != e) {
      e = next;
      hb_gWalkStep = hb_WALK_UP;
    }
  }
  return 1;
}

/* Move every element `wanted` says so into its previous sibling. Returns 0
 * when a move failed (after an alert). */
IntT movePass(F_ObjHandleT doc, F_ObjHandleT root,
              const std::function<bool(const Facts &, const Facts &)> &wanted) {
  return walkBelow(doc, root, [&](F_ObjHandleT e) -> F_ObjHandleT {
    F_ObjHandleT previous = F_ApiGetId(doc, e, FP_PrevSiblingElement);
    if (!previous || !wanted(factsOf(doc, e), factsOf(doc, previous))) return e;
    F_ObjHandleT moved = moveIntoPrevious(doc, e);
    if (!moved) PluginAlert("An element could not be moved into the one before it. Cannot continue.");
    return moved;
  });
}

/*
 * Put a new list element ("ol" or "ul", user string the list tag and level)
 * before each list item of `families` that starts a run: its previous sibling
 * is not an item of the same family at its level or deeper, so a deeper list
 * inside the run does not break it. Returns 0 when a list element could not
 * be made (after an alert).
 */
IntT insertLists(F_ObjHandleT doc, F_ObjHandleT root, std::initializer_list<const char *> families,
                 int deepest, const char *list) {
  return walkBelow(doc, root, [&](F_ObjHandleT e) -> F_ObjHandleT {
    ListItem item = listItemOf(factsOf(doc, e).tag, families, deepest);
    if (!item.level) return e;
    ListItem before =
        listItemOf(factsOf(doc, F_ApiGetId(doc, e, FP_PrevSiblingElement)).tag, families, deepest);
    if (before.family == item.family && before.level >= item.level) return e;
    F_ObjHandleT made = hb_NewElementAt(doc, e, list, hb_BEFORE_ELEMENT);
    if (!made) {
      PluginAlertParts("No \"", list, "\" element could be made. Cannot continue.", "", "");
      return 0;
    }
    F_ApiSetString(doc, made, FP_UserString, (list + std::to_string(item.level)).c_str());
    return e;
  });
}

/* Return whether an element is ListNumber<n> or TableNumber<n>. */
bool isNumbered(const Facts &f, int level) {
  return f.tag == "ListNumber" + std::to_string(level) || f.tag == "TableNumber" + std::to_string(level);
}
/* Return whether an element is ListBullet<n> or TableBullet<n>. */
bool isBullet(const Facts &f, int level) {
  return f.tag == "ListBullet" + std::to_string(level) || f.tag == "TableBullet" + std::to_string(level);
}

}  // namespace

/*
 * Wrap each run of numbered and bulleted list items of the active document's
 * main flow into an "ol" or "ul" element, a deeper list going inside the last
 * item before it.
 */
void ListizeElements(void) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  F_ObjHandleT root = doc ? hb_GetRootElement(doc, "", 0) : 0;
  if (!root) {
    PluginAlert("nope");
    return;
  }
  using Test = std::function<bool(const Facts &, const Facts &)>;
  auto user = [](const char *value) {
    return [value](const Facts &f, const Facts &) { return f.user == value; };
  };
  auto userAfter = [](const char *value, const char *before) {
    return [value, before](const Facts &f, const Facts &p) { return f.user == value && p.user == before; };
  };
  auto numbered = [](int n) { return [n](const Facts &f, const Facts &) { return isNumbered(f, n); }; };
  auto bullet = [](int n) { return [n](const Facts &f, const Facts &) { return isBullet(f, n); }; };
  auto listAfterBullet = [](int n) {
    return [n](const Facts &f, const Facts &p) {
      return f.user == "ul" + std::to_string(n) && isBullet(p, n - 1);
    };
  };
  if (!insertLists(doc, root, {"ListNumber", "TableNumber"}, 2, "ol")) return;
  for (const Test &pass :
       {Test(numbered(2)), Test(user("ol2")), Test(numbered(1)), Test(userAfter("ol2", "ol1"))})
    if (!movePass(doc, root, pass)) return;
  if (!insertLists(doc, root, {"ListBullet", "TableBullet"}, 4, "ul")) return;
  for (const Test &pass :
       {Test(bullet(4)), Test(listAfterBullet(4)), Test(bullet(3)), Test(listAfterBullet(3)), Test(bullet(2)),
        Test(listAfterBullet(2)), Test(bullet(1))})
    if (!movePass(doc, root, pass)) return;
}

/* ---------------------------------------------------------------- unused tools */

/*
 * Demote each topic at the top of the active document's main flow that starts
 * with a heading, the deepest headings ("H8") first, with the host's selection
 * edit.
 */
void EditHeadingTopics(void) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  F_ObjHandleT root = doc ? hb_GetRootElement(doc, "", 0) : 0;
  if (!root) {
    PluginAlert("nope");
    return;
  }
  for (const char *heading : {"H8", "H7", "H6", "H5", "H4", "H3"}) {
    std::vector<F_ObjHandleT> topics;
    for (F_ObjHandleT c = F_ApiGetId(doc, root, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement))
      if (factsOf(doc, c).tag == "topic" &&
          factsOf(doc, F_ApiGetId(doc, c, FP_FirstChildElement)).tag == heading)
        topics.push_back(c);
    for (F_ObjHandleT topic : topics) {
      hb_SelectElementRange(doc, topic, hb_SELECT_ELEMENT);
      fdk_SelectedElementEdit(doc);
    }
  }
}

/*
 * Insert a client text inset at the active document's insertion point, fill
 * it with the clipboard while it is unlocked, lock it again and give it its
 * client's query properties. Without an insertion point nothing happens.
 */
void InsertClientInset(void) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return;
  F_TextRangeT selection = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  if (!selection.beg.objId) return;
  F_ObjHandleT inset = F_ApiNewAnchoredObject(doc, FO_TiClient, &selection.beg);
  if (!inset) return;
  F_ApiSetInt(doc, inset, FP_ClientFlag, 0);
  F_TextRangeT into = {{inset, 0}, {inset, 0}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &into);
  if (F_ApiGetTextRange(doc, doc, FP_TextSelection).beg.objId == inset) F_ApiPaste(doc, 0);
  F_ApiSetInt(doc, inset, FP_ClientFlag, 1);
  F_ApiSetString(doc, inset, FP_TiClientSource, "Select..Where...");
  F_ApiSetString(doc, inset, FP_TiClientName, BK_INSET_CLIENT);
  F_ApiSetString(doc, inset, FP_TiClientType, "SQL Query");
}
