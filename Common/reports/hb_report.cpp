/*
 * The named report: a document made from the calling plug-in's template
 * (NAME_Report_Template.fm in the plug-in folder), found again on every write by
 * its title, to which dated entries are appended. Also the developer's printf
 * template. The report is never saved here: saving it is the caller's or the
 * user's choice.
 */
#include "hb_report.h"
#include "hb_report_internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hb_clock.h"
#include "hb_commands.h"
#include "hb_docs.h"
#include "hb_formats.h"
#include "hb_paragraphs.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_tables.h"

StringT hb_gReportName = nullptr;
StringT hb_gReportHeading = nullptr;
IntT hb_gReportOn = 0;
IntT hb_gReportNewEntry = 0;
F_ObjHandleT hb_gReportLastPgf = 0;
ConStringT hb_gPrintfTemplatePath = HB_PRINTF_TEMPLATE_DEFAULT;

/* The report writer's message buffer: alerts, messages and the "%d" texts of markers. */
static char reportMsg[HB_REPORT_MSG_SIZE];

/* The marker type whose markers hold a report paragraph's id. */
#define REPORT_ID_MARKER "ID"

/*
 * Format into the report writer's message buffer and return it; the next call
 * overwrites it. A text that does not fit is cut at the last whole UTF-8
 * character that does, so the buffer never overflows and never ends inside a
 * character. This routine cannot fail.
 */
const char *hb_ReportMessage(const char *format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int written = std::vsnprintf(reportMsg, sizeof reportMsg, format, args);
  va_end(args);
  if (written < 0) {
    reportMsg[0] = '\0';
  } else if (static_cast<size_t>(written) >= sizeof reportMsg) {
    // Where to cut shows only in the whole text: the cut must not fall on a
    // byte that continues a character.
    std::string whole(static_cast<size_t>(written) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, again);
    size_t cut = sizeof reportMsg - 1;
    while (cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) --cut;
    reportMsg[cut] = '\0';
  }
  va_end(again);
  return reportMsg;
}

/* Show a notice with one button; returns the host's answer. */
static IntT notice(ConStringT text) { return F_ApiAlert(text, FF_ALERT_CONTINUE_NOTE); }

/*
 * Return the name a routine works with: `name`, or the report name when `name`
 * is empty. Never NULL; the text is not copied.
 */
static ConStringT reportNameOr(ConStringT name) {
  if (!hb_StrIsEmpty(name)) return name;
  return hb_gReportName ? hb_gReportName : "";
}

/*
 * Start reporting under `name` with `heading` at the head of each entry; with
 * `newEntry` the next write starts a new entry. Name and heading are copied.
 * Returns newEntry. This routine cannot fail.
 */
IntT hb_ReportInit(ConStringT name, ConStringT heading, IntT newEntry) {
  if (hb_gReportOn) {
    hb_StrFree(&hb_gReportName);
    hb_StrFree(&hb_gReportHeading);
  }
  hb_gReportName = hb_StrNew(name ? name : "");
  hb_gReportHeading = hb_StrNew(heading ? heading : "");
  hb_gReportOn = 1;
  hb_gReportNewEntry = newEntry;
  return newEntry;
}

/*
 * Return a new string: the path of the template of the report `name` (the
 * report name when empty), NAME_Report_Template.fm in the plug-in's folder.
 * The caller releases it with hb_StrFree.
 */
StringT hb_ReportTemplatePath(ConStringT name) {
  StringT path = F_ApiClientDir();
  if (!path) path = hb_StrNew("");
  hb_NormalizePath(&path, 0, 1);
  hb_StrAppendParts(&path, reportNameOr(name), "_Report_Template.fm", nullptr, nullptr, nullptr);
  return path;
}

/*
 * Return the first open document titled NAME Report (the report name when
 * `name` is empty), compared without regard to case; 0 when none.
 */
F_ObjHandleT hb_FindOpenReport(ConStringT name) {
  std::string title = std::string(reportNameOr(name)) + " Report";
  return hb_FindOpenDocByTitle(title.c_str(), 0, 0);
}

/*
 * Return a new string: the current local date and time as "Month D, YYYY -
 * HH:MM:SS", read from one clock reading. The caller releases it with hb_StrFree.
 */
static StringT dateAndTime(void) {
  time_t when = win_time(nullptr);
  StringT parts[] = {hb_NowMonth(hb_TIME_FULL_NAME, when),
                     hb_NowDayOfMonth(hb_TIME_NUMBER, when),
                     hb_NowYear(0, when),
                     hb_NowHour(hb_TIME_TWO_DIGITS, 1, when),
                     hb_NowMinute(hb_TIME_TWO_DIGITS, when),
                     hb_NowSecond(hb_TIME_TWO_DIGITS, when)};
  std::string text = std::string(parts[0]) + " " + parts[1] + ", " + parts[2] + " - " + parts[3] + ":" +
                     parts[4] + ":" + parts[5];
  for (StringT &part : parts) hb_StrFree(&part);
  return hb_StrNew(text.c_str());
}

/*
 * Open the report's template as a new report: reports' view settings, a title
 * paragraph after the template's text, and the report's title. Returns the
 * document, or 0 after telling the user that the template could not be opened.
 */
static F_ObjHandleT openNewReport(void) {
  StringT path = hb_ReportTemplatePath(hb_gReportName);
  F_ObjHandleT doc = hb_OpenDocument(path, 0, 1, 1, 1, 0, 1);
  if (!doc) {
    notice(
        hb_ReportMessage("An error occurred while attempting to generate the plugin report, using  the "
                         "following template:\n\n%s\n\nMake sure that the template exists  and that it "
                         "isn't corrupt.",
                         path));
    hb_StrFree(&path);
    return 0;
  }
  hb_StrFree(&path);
  F_ApiSetInt(0, doc, FP_ReportViewFlag, 1);
  hb_HideElementBoundaries(doc);
  for (IntT property : {FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols}) F_ApiSetInt(0, doc, property, 0);
  std::string name = hb_gReportName ? hb_gReportName : "";
  F_ObjHandleT last = hb_LastPgfOfFlow(doc, "", 0);
  if (last) hb_AddParagraph(doc, last, "Title", ("_____ " + name + " Report _____").c_str(), 2);
  F_ApiSetString(0, doc, FP_Label, (name + " Report").c_str());
  return doc;
}

/*
 * Begin a new entry in the report (made from its template when none is open):
 * a single line, a blank, the heading, the date and time, and a blank. Returns
 * the report, or 0 when reporting is off or the template cannot be opened.
 */
F_ObjHandleT hb_ReportStartEntry(void) {
  if (!hb_gReportOn) return 0;
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (!doc) doc = openNewReport();
  if (!doc) return 0;
  StringT date = dateAndTime();
  struct {
    ConStringT format, text;
  } entry[] = {
      {"SingleLine", ""}, {"Body", ""}, {"Heading1", hb_gReportHeading}, {"Body", date}, {"Body", ""}};
  F_ObjHandleT last = hb_LastPgfOfFlow(doc, "", 0);
  for (const auto &pgf : entry) {
    F_ObjHandleT made = hb_AddParagraph(doc, last, pgf.format, pgf.text, 2);
    if (made) last = made;
  }
  hb_StrFree(&date);
  return doc;
}

/*
 * Return the report to write into: the open one, or one with a new entry when
 * none is open or a new entry is due. 0 when there is none to write into.
 */
static F_ObjHandleT reportForWriting(void) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (!doc || hb_gReportNewEntry) {
    doc = hb_ReportStartEntry();
    hb_gReportNewEntry = 0;
  }
  return doc;
}

/*
 * Insert into a report paragraph a marker of type "ID" at offset 0 holding the
 * paragraph's unique number, by which hb_ReportFindPgfById finds it again.
 */
static void markWithId(F_ObjHandleT doc, F_ObjHandleT pgf) {
  hb_InsertMarker(doc, 0, pgf, 0, REPORT_ID_MARKER, hb_ReportMessage("%d", F_ApiGetInt(doc, pgf, FP_Unique)));
}

/*
 * Append to the report a paragraph of `pgfFormat` holding text1, text2 and
 * text3, with its id marker, a link to the target (targetObj of targetDoc, or
 * the file targetDoc or targetPath names) and the character formats named in
 * `keywords`; it becomes the last paragraph and the report the active
 * document. Nothing when reporting is off or no report can be had.
 */
void hb_ReportAddParagraph(F_ObjHandleT targetDoc, ConStringT targetPath, F_ObjHandleT targetObj,
                           ConStringT pgfFormat, ConStringT keywords, ConStringT text1, ConStringT text2,
                           ConStringT text3) {
  if (!hb_gReportOn) return;
  F_ObjHandleT doc = reportForWriting();
  if (!doc) return;
  F_ApiSetInt(0, doc, FP_IsInFront, 1);
  std::string text = std::string(text1 ? text1 : "") + (text2 ? text2 : "") + (text3 ? text3 : "");
  F_ObjHandleT pgf = hb_AddParagraph(doc, hb_LastPgfOfFlow(doc, "", 0), pgfFormat, text.c_str(), 2);
  if (!pgf) return;
  markWithId(doc, pgf);
  hb_InsertHypertextLink(doc, pgf, targetDoc, targetPath, targetObj);
  hb_ApplyCharFormatsByKeyword(doc, pgf, keywords);
  hb_gReportLastPgf = pgf;
  hb_ActivateDoc(doc);
}

/* Append n empty "SingleLine" paragraphs to the report; returns n. */
IntT hb_ReportAddSingleLines(IntT n) {
  for (IntT i = 0; i < n; ++i) hb_ReportAddParagraph(0, "", 0, "SingleLine", "", "", "", "");
  return n;
}

/* Append n empty "Spacer" paragraphs to the report; returns n. */
IntT hb_ReportAddSpacers(IntT n) {
  for (IntT i = 0; i < n; ++i) hb_ReportAddParagraph(0, "", 0, "Spacer", "", "", "", "");
  return n;
}

/*
 * Append to the report a "Spacer" paragraph holding a table of `format` with
 * one body row: one column of width1 points, and one more for each of width2,
 * width3, ... up to the first that is not above 0. Widths are whole points (the
 * fraction is dropped). Nothing when width1 is not above 0, reporting is off or
 * no report can be had.
 */
void hb_ReportAddTable(ConStringT format, RealT width1, RealT width2, RealT width3, RealT width4,
                       RealT width5, RealT width6) {
  if (width1 <= 0 || !hb_gReportOn) return;
  const RealT widths[] = {width1, width2, width3, width4, width5, width6};
  IntT columns = 1;
  while (columns < 6 && widths[columns] > 0) ++columns;
  F_ObjHandleT doc = reportForWriting();
  if (!doc) return;
  F_ApiSetInt(0, doc, FP_IsInFront, 1);
  F_ObjHandleT spacer = hb_AddParagraph(doc, hb_LastPgfOfFlow(doc, "", 0), "Spacer", "", 2);
  if (!spacer) return;
  F_TextLocT at{spacer, 0};
  F_ObjHandleT table = F_ApiNewTable(doc, format ? format : "", columns, 1, 0, 0, &at);
  if (!table) return;
  MetricT metrics[6];
  for (IntT i = 0; i < columns; ++i) metrics[i] = static_cast<MetricT>(static_cast<IntT>(widths[i])) * 65536;
  F_MetricsT list{static_cast<UIntT>(columns), metrics};
  F_ApiSetMetrics(doc, table, FP_TblColWidths, &list);
}

/*
 * Return the table anchored in the last paragraph of the report's main flow;
 * 0 when no report is open or it has none there. OUT: doc, the report.
 */
static F_ObjHandleT lastReportTable(F_ObjHandleT *doc) {
  *doc = hb_FindOpenReport(hb_gReportName);
  return *doc ? hb_FindTableInPgf(*doc, hb_LastPgfOfFlow(*doc, "", 0)) : 0;
}

/* Add one row below the last row of the report's last table. */
void hb_ReportAddTableRow(void) {
  F_ObjHandleT doc = 0;
  F_ObjHandleT table = lastReportTable(&doc);
  F_ObjHandleT row = table ? F_ApiGetId(doc, table, FP_LastRowInTbl) : 0;
  if (row) F_ApiAddRows(doc, row, FV_Below, 1);
}

/*
 * Write `text` in `pgfFormat` into cell `cellNumber` (from 1) of the last row of
 * the report's last table: into its last paragraph while that is empty, else
 * into a new paragraph after it; then the link, the keywords' character
 * formats and the id marker, as for a report paragraph. The paragraph becomes
 * the last one written. Returns it; 0 when there is no report, table or cell.
 */
F_ObjHandleT hb_ReportAddCellParagraph(F_ObjHandleT targetDoc, ConStringT targetPath, F_ObjHandleT targetObj,
                                       IntT cellNumber, ConStringT pgfFormat, ConStringT keywords,
                                       ConStringT text) {
  F_ObjHandleT doc = 0;
  F_ObjHandleT table = lastReportTable(&doc);
  F_ObjHandleT row = table ? F_ApiGetId(doc, table, FP_LastRowInTbl) : 0;
  F_ObjHandleT cell = row ? hb_GetCell(doc, table, 0, row, 0, 0, 0, cellNumber) : 0;
  if (!cell) return 0;
  F_ObjHandleT pgf = F_ApiGetId(doc, cell, FP_FirstPgf);
  for (F_ObjHandleT next = pgf; next; next = F_ApiGetId(doc, pgf, FP_NextPgfInFlow)) pgf = next;
  if (!pgf) return 0;
  StringT current = hb_GetPgfText(doc, pgf, -1, 0, 0);
  bool empty = hb_StrIsEmpty(current);
  hb_StrFree(&current);
  if (empty) {
    F_TextLocT start{pgf, 0};
    if (!hb_StrIsEmpty(text)) F_ApiAddText(doc, &start, text);
    hb_ApplyPgfFormat(doc, pgf, pgfFormat);
  } else {
    F_ObjHandleT made = hb_AddParagraph(doc, pgf, pgfFormat, text, 2);
    if (!made) return 0;
    pgf = made;
  }
  hb_InsertHypertextLink(doc, pgf, targetDoc, targetPath, targetObj);
  hb_ApplyCharFormatsByKeyword(doc, pgf, keywords);
  markWithId(doc, pgf);
  hb_gReportLastPgf = pgf;
  return pgf;
}

/*
 * Insert a marker of `markerType` holding `text` at `offset` of the paragraph
 * written last. Returns the marker; 0 without an open report or when the host
 * cannot anchor it there.
 */
F_ObjHandleT hb_ReportAddMarker(ConStringT markerType, ConStringT text, IntT offset) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  return doc ? hb_InsertMarker(doc, 0, hb_gReportLastPgf, offset, markerType, text) : 0;
}

/*
 * Insert a variable of the format `name` (made with `definition` when the
 * report lacks it) at `offset` of the paragraph written last. Returns the
 * variable; 0 without an open report or when it cannot be made.
 */
F_ObjHandleT hb_ReportAddVariable(ConStringT name, IntT offset, ConStringT definition) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  return doc ? hb_InsertVariable(doc, 0, hb_gReportLastPgf, offset, name, definition) : 0;
}

/*
 * Set the definition of the report's variable format `name`. Returns the
 * format; 0 without an open report or such a format.
 */
F_ObjHandleT hb_ReportSetVariable(ConStringT name, ConStringT definition) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  return doc ? hb_SetVariableDefinition(doc, name, definition) : 0;
}

/* Return the paragraph written last (0 before the first). */
F_ObjHandleT hb_ReportLastPgf(void) { return hb_gReportLastPgf; }

/*
 * Return the id a report paragraph holds (pgf 0: the paragraph written last):
 * the number in its first "ID" marker whose text reads as a decimal other than
 * 0. 0 when it has none or no report is open.
 */
IntT hb_GetPgfIdMarker(F_ObjHandleT pgf) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (!pgf) pgf = hb_gReportLastPgf;
  if (!doc || !pgf) return 0;
  F_TextRangeT range{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_MarkerAnchor);
  IntT id = 0;
  for (UIntT i = 0; i < items.len && !id; ++i) {
    F_ObjHandleT marker = static_cast<F_ObjHandleT>(items.val[i].u.idata);
    F_ObjHandleT typeId = F_ApiGetId(doc, marker, FP_MarkerTypeId);
    StringT type = typeId ? F_ApiGetString(doc, typeId, FP_Name) : nullptr;
    if (hb_StrEqual(type, REPORT_ID_MARKER)) {
      StringT text = F_ApiGetString(doc, marker, FP_MarkerText);
      id = text ? static_cast<IntT>(std::strtol(text, nullptr, 10)) : 0;
      hb_StrFree(&text);
    }
    hb_StrFree(&type);
  }
  F_ApiDeallocateTextItems(&items);
  return id;
}

/*
 * Return the first paragraph of the report, in document order, whose id
 * (hb_GetPgfIdMarker) is `id`; 0 when none, for id 0 (no paragraph holds it)
 * and without an open report.
 */
F_ObjHandleT hb_ReportFindPgfById(IntT id) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (!doc || !id) return 0;
  for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p; p = F_ApiGetId(doc, p, FP_NextPgfInDoc))
    if (hb_GetPgfIdMarker(p) == id) return p;
  return 0;
}

/*
 * Give a report paragraph (pgf 0: the paragraph written last) the paragraph
 * format `pgfFormat` and the character format `charFormat` over its whole
 * text, each when not empty. Nothing without an open report.
 */
void hb_FormatReportPgf(F_ObjHandleT pgf, ConStringT pgfFormat, ConStringT charFormat) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (!pgf) pgf = hb_gReportLastPgf;
  if (!doc || !pgf) return;
  if (!hb_StrIsEmpty(pgfFormat)) hb_ApplyPgfFormat(doc, pgf, pgfFormat);
  if (!hb_StrIsEmpty(charFormat)) hb_ApplyCharFormatToPgf(doc, pgf, charFormat);
}

/*
 * Bring the report to the front; returns the active document then, or 0 when
 * no report is open.
 */
F_ObjHandleT hb_ShowReport(void) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  return doc ? hb_ActivateDoc(doc) : 0;
}

/* Close the open report, dropping its unsaved changes. */
void hb_CloseReport(void) {
  F_ObjHandleT doc = hb_FindOpenReport(hb_gReportName);
  if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

/*
 * Append a paragraph of `pgfFormat` holding `text` after the last paragraph of
 * the last text frame of the main flow of the developer's printf template
 * (hb_gPrintfTemplatePath). Tells the user when the template does not open or
 * has no such paragraph.
 */
void hb_PrintfToTemplate(ConStringT text, ConStringT pgfFormat) {
  ConStringT path = hb_gPrintfTemplatePath ? hb_gPrintfTemplatePath : "";
  F_ObjHandleT doc = hb_OpenDocument(path, 0, 0, 1, 1, 0, 1);
  if (!doc) {
    notice(hb_ReportMessage("Error, couldn't open the printf template at %s.", path));
    return;
  }
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT frame = flow ? F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow) : 0;
  for (F_ObjHandleT next = frame; next; next = F_ApiGetId(doc, frame, FP_NextTextFrameInFlow)) frame = next;
  F_ObjHandleT last = frame ? F_ApiGetId(doc, frame, FP_LastPgf) : 0;
  if (!last) {
    notice("Error, couldn't find the ref pgf in the printf template.");
    return;
  }
  hb_AddParagraph(doc, last, pgfFormat, text, 2);
}
