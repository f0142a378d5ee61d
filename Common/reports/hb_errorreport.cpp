/*
 * The structured error report: made from a template, saved under a path of its
 * own, and filled with message elements of fixed kinds (the kinds and messages
 * of text-inset updates). Once its template has failed, no error report is
 * tried again for the rest of the session.
 */
#include <string>

#include "hb_commands.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_paragraphs.h"
#include "hb_report_internal.h"
#include "hb_strings.h"

F_ObjHandleT hb_gErrorReportDoc = 0;
IntT hb_gErrorReportOff = 0;
IntT hb_gErrorReportKind = 0;
StringT hb_gErrorReportTemplate = nullptr;
StringT hb_gErrorReportPath = nullptr;

/* Show a notice with one button; returns the host's answer. */
static IntT notice(ConStringT text) { return F_ApiAlert(text, FF_ALERT_CONTINUE_NOTE); }

/* Return the root element of the document's main flow, 0 when none. */
static F_ObjHandleT rootOf(F_ObjHandleT doc) {
  F_ObjHandleT flow = doc ? F_ApiGetId(0, doc, FP_MainFlowInDoc) : 0;
  return flow ? F_ApiGetId(doc, flow, FP_HighestLevelElement) : 0;
}

/* Return the heading of an error report of `kind` (100-107); "" for others. */
static ConStringT headingOf(IntT kind) {
  static const char *const headings[] = {"Book Inset Update",
                                         "Document Inset Update",
                                         "Inset Update, Including Nested Insets",
                                         "Inset Update, Not Including Nested Insets",
                                         "General Inset Inventory",
                                         "Source Module Tracking Report",
                                         "Source Module Tracking Report (Whole Inventory)",
                                         "Conref Mode Conversion"};
  return kind >= 100 && kind <= 107 ? headings[kind - 100] : "";
}

/*
 * Make the error report: open its template, set the reports' view, save it
 * under hb_gErrorReportPath (which makes it hb_gErrorReportDoc) and write its
 * heading, date and opening lines. A template that does not open is reported
 * once and switches the error report off. Always returns 0.
 */
IntT hb_ErrorReportOpen(void) {
  if (hb_gErrorReportOff) return 0;
  F_ObjHandleT doc = hb_OpenDocument(hb_gErrorReportTemplate, 0, 1, 1, 1, 0, 1);
  if (!doc) {
    notice(
        "An error occurred while generating the plugin report. Make sure that the template is in your "
        "Harbrook subfolder and that it isn't corrupt.");
    hb_gErrorReportOff = 1;
    return 0;
  }
  F_ApiSetInt(0, doc, FP_ReportViewFlag, 1);
  hb_HideElementBoundaries(doc);
  for (IntT property : {FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols}) F_ApiSetInt(0, doc, property, 0);
  // Without a path of its own the save would go over the template.
  hb_gErrorReportDoc = hb_StrIsEmpty(hb_gErrorReportPath) ? 0 : hb_SaveDocumentAs(doc, hb_gErrorReportPath);
  F_ObjHandleT root = rootOf(hb_gErrorReportDoc);
  if (!root) return 0;
  F_ObjHandleT heading = hb_NewElementAt(hb_gErrorReportDoc, root, "Heading1", hb_END_OF_BRANCH);
  if (heading && *headingOf(hb_gErrorReportKind))
    hb_InsertTextInElement(hb_gErrorReportDoc, heading, headingOf(hb_gErrorReportKind), hb_END_OF_BRANCH);
  for (ConStringT tag : {"LongDateAndTime", "NormalMessage", "SingleLine"})
    hb_NewElementAt(hb_gErrorReportDoc, root, tag, hb_END_OF_BRANCH);
  return 0;
}

/* What a kind of message writes: its element and which texts follow it. */
typedef struct {
  IntT kind;
  ConStringT tag;
  IntT texts; /* 0 none, 2 text1 text2, 3 text1 text2 text3, -1 a fixed message */
  ConStringT message;
} ErrorKindT;

static const ErrorKindT kErrorKinds[] = {
    {1, "SingleLine", 0, nullptr},
    {2, "Heading1", 3, nullptr},
    {3, "Heading1Hyperlink", 3, nullptr},
    {4, "Heading2Hyperlink", 3, nullptr},
    {5, "Heading2", 3, nullptr},
    {6, "NormalMessage", 3, nullptr},
    {7, "NormalMessageIndent", 3, nullptr},
    {8, "HyperlinkMessage", 3, nullptr},
    {9, "ShortDate", 0, nullptr},
    {10, "LongDate", 0, nullptr},
    {11, "BoldRedMessage", 3, nullptr},
    {12, "NormalMessageIndent", 2, nullptr},
    {13, "HyperlinkMessageBulletIndent", 2, nullptr},
    {14, "BoldMessage", 2, nullptr},
    {15, "Spacer", 0, nullptr},
    {203, "HyperlinkMessage", -1,
     "An inset reference element in %s has no name. Without a name, the plugin cannot locate the source.  "
     "Element ID: %d"},
    {204, "HyperlinkMessage", -1,
     "An inset reference element in %s has no file specified, Without a source file specification, the "
     "plugin cannot locate the source. Element ID: %d"},
    {205, "HyperlinkMessage", -1,
     "The source for an inset reference element in %s could not be located. Check the preceding error "
     "messages - it may be due to an inability to open the source file, or an inability to locate the "
     "source element in the source file. Make sure the source element and file exist and are properly "
     "specified. Element ID: %d"},
    {206, "HyperlinkMessage", -1,
     "Tessaline was unable to adjust a relative path during a Save As action. When you do a Save As, "
     "Tessaline attempts to adjust the relative paths of all inset, references to the new reference "
     "document location. Because you are using \"conref\" mode, this element will no longer work. Check "
     "to be sure that you haven't saved the document to a different drive letter than the original. "
     "Element ID: %d"},
    {207, "HyperlinkMessage", -1,
     "An update failed because one or both elements is a table row but the cell count (that is, the "
     "number of columns) is different. To use table rows as inset elements, they must have the same cell "
     "count. This error can also occur if the source or reference is a table row but the corresponding "
     "element is not. Source element tag: %s. Element ID: %d"},
};

/* Return what `kind` writes; any kind not listed writes a "SingleLine". */
static const ErrorKindT *errorKind(IntT kind) {
  for (const ErrorKindT &k : kErrorKinds)
    if (k.kind == kind) return &k;
  return &kErrorKinds[0];
}

/*
 * Return the message a kind writes, in the report writer's message buffer
 * (overwritten by the next message); NULL for kinds without text.
 */
static const char *messageOf(const ErrorKindT &k, F_ObjHandleT doc, F_ObjHandleT element, ConStringT text1,
                             ConStringT text2, ConStringT text3) {
  auto orEmpty = [](ConStringT text) { return text ? text : ""; };
  if (k.texts == 3) return hb_ReportMessage("%s%s%s", orEmpty(text1), orEmpty(text2), orEmpty(text3));
  if (k.texts == 2) return hb_ReportMessage("%s%s", orEmpty(text1), orEmpty(text2));
  if (k.texts == 0) return nullptr;
  int id = static_cast<int>(element);
  if (k.kind == 206) return hb_ReportMessage(k.message, id);
  StringT name = k.kind == 207 ? hb_GetElementTag(doc, element, 0)
                 : doc         ? F_ApiGetString(0, doc, FP_Name)
                               : nullptr;
  const char *text = hb_ReportMessage(k.message, name ? name : "", id);
  hb_StrFree(&name);
  return text;
}

/*
 * Return a new string: the hypertext command of a message element's link. The
 * caller releases it with hb_StrFree.
 */
static StringT linkCommand(IntT kind, F_ObjHandleT doc, F_ObjHandleT element, F_ObjHandleT made,
                           ConStringT text3) {
  StringT target = kind == 12 || kind == 14 ? hb_StrNew(text3 ? text3 : "")
                   : doc                    ? F_ApiGetString(0, doc, FP_Name)
                                            : nullptr;
  ConStringT path = target ? target : "";
  const char *command =
      element ? hb_ReportMessage("openObjectId %s:5 %d", path, F_ApiGetInt(doc, element, FP_Unique))
      : kind == 13 || kind == 14
          ? hb_ReportMessage("%s%d", text3 ? text3 : "", F_ApiGetInt(hb_gErrorReportDoc, made, FP_Unique))
          : hb_ReportMessage("openlink %s:firstpage", path);
  hb_StrFree(&target);
  return hb_StrNew(command);
}

/*
 * Append a message element of `kind` to the error report (made on the first
 * write): its "id" attribute, with `link` a hypertext marker to element in doc
 * (or to the target file), and its message. A template without a root element
 * is reported and switches the error report off; a message element the
 * template cannot hold is reported and dropped.
 */
void hb_ErrorReportWrite(IntT kind, F_ObjHandleT doc, F_ObjHandleT element, IntT link, ConStringT text1,
                         ConStringT text2, ConStringT text3) {
  // A report the user closed is no report: a new one is made, rather than
  // writing into a closed document and taking it for a broken template.
  if (hb_gErrorReportDoc && !F_ApiObjectValid(0, hb_gErrorReportDoc)) hb_gErrorReportDoc = 0;
  if (!hb_gErrorReportDoc) hb_ErrorReportOpen();
  F_ObjHandleT report = hb_gErrorReportDoc;
  if (!report) return;
  F_ApiSetInt(0, report, FP_IsInFront, 1);
  F_ObjHandleT root = rootOf(report);
  if (!root) {
    notice(
        "There is an error in the plugin report template. It has either been changed manually, or it is "
        "corrupt. The plugin report cannot be generated. Please replace the template file with a "
        "non-corrupt original.");
    hb_gErrorReportDoc = 0;
    hb_gErrorReportOff = 1;
    return;
  }
  const ErrorKindT &k = *errorKind(kind);
  F_ObjHandleT made = hb_NewElementAt(report, root, k.tag, hb_END_OF_BRANCH);
  if (!made) {
    notice(
        "A critical error occurred while printing to the plugin error report. The template may have been "
        "altered or it may be corrupt. Seek technical support");
    return;
  }
  hb_SetAttributeInt(report, made, "id", F_ApiGetInt(report, made, FP_Unique));
  if (link) {
    StringT command = linkCommand(kind, doc, element, made, text3);
    F_TextLocT end = F_ApiGetTextRange(report, made, FP_TextRange).end;
    hb_InsertMarker(report, 0, end.objId, end.offset, "Hypertext", command);
    hb_StrFree(&command);
  }
  const char *message = messageOf(k, doc, element, text1, text2, text3);
  if (message && *message) hb_InsertTextInElement(report, made, message, hb_END_OF_BRANCH);
}

/* Close the error report, dropping unsaved changes; the next write makes a new one. */
void hb_ErrorReportClose(void) {
  if (hb_gErrorReportDoc) F_ApiClose(hb_gErrorReportDoc, FF_CLOSE_MODIFIED);
  hb_gErrorReportDoc = 0;
}
