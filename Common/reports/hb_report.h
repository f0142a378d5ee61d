/*
 * Report writer: the named report (a document made from the calling plug-in's
 * template, to which dated entries of paragraphs, links, small tables, markers
 * and variables are appended), the structured error report, and the developer's
 * printf template. Nothing of this plug-in calls them; they are the library's
 * interface for the maker's other plug-ins.
 */
#ifndef HB_REPORT_H
#define HB_REPORT_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The developer's printf template, where hb_gPrintfTemplatePath starts. */
#define HB_PRINTF_TEMPLATE_DEFAULT "C:\\Harbrook\\Development\\Common\\printf_template.fm"

/* ---- Named report state */
extern StringT hb_gReportName;         /* the report name; the document's title is it + " Report" */
extern StringT hb_gReportHeading;      /* written at the start of every entry */
extern IntT hb_gReportOn;              /* 1 once hb_ReportInit ran */
extern IntT hb_gReportNewEntry;        /* 1: the next paragraph or table starts a new entry */
extern F_ObjHandleT hb_gReportLastPgf; /* the paragraph written last */

/* ---- Error report state; the code that uses the error report sets the kind,
 * the template and the path before its first write. */
extern F_ObjHandleT hb_gErrorReportDoc; /* the open error report, 0 when none */
extern IntT hb_gErrorReportOff;         /* 1 after the template failed */
extern IntT hb_gErrorReportKind;        /* 100-107: which heading the report gets */
extern StringT hb_gErrorReportTemplate; /* the template's path */
extern StringT hb_gErrorReportPath;     /* where a new error report is saved */

/* ---- Developer template: the path hb_PrintfToTemplate opens. A caller may
 * point it at a text of its own, which it keeps alive; the library never frees it. */
extern ConStringT hb_gPrintfTemplatePath;

/* ---- Named report: set up, find, start an entry */
IntT hb_ReportInit(ConStringT name, ConStringT heading, IntT newEntry);
StringT hb_ReportTemplatePath(ConStringT name);
F_ObjHandleT hb_FindOpenReport(ConStringT name);
F_ObjHandleT hb_ReportStartEntry(void);

/* ---- Named report: write */
void hb_ReportAddParagraph(F_ObjHandleT targetDoc, ConStringT targetPath, F_ObjHandleT targetObj,
                           ConStringT pgfFormat, ConStringT keywords, ConStringT text1, ConStringT text2,
                           ConStringT text3);
IntT hb_ReportAddSingleLines(IntT n);
IntT hb_ReportAddSpacers(IntT n);
void hb_ReportAddTable(ConStringT format, RealT width1, RealT width2, RealT width3, RealT width4,
                       RealT width5, RealT width6);
void hb_ReportAddTableRow(void);
F_ObjHandleT hb_ReportAddCellParagraph(F_ObjHandleT targetDoc, ConStringT targetPath, F_ObjHandleT targetObj,
                                       IntT cellNumber, ConStringT pgfFormat, ConStringT keywords,
                                       ConStringT text);
F_ObjHandleT hb_ReportAddMarker(ConStringT markerType, ConStringT text, IntT offset);
F_ObjHandleT hb_ReportAddVariable(ConStringT name, IntT offset, ConStringT definition);
F_ObjHandleT hb_ReportSetVariable(ConStringT name, ConStringT definition);

/* ---- Named report: read, format, show, close */
F_ObjHandleT hb_ReportLastPgf(void);
IntT hb_GetPgfIdMarker(F_ObjHandleT pgf);
F_ObjHandleT hb_ReportFindPgfById(IntT id);
void hb_FormatReportPgf(F_ObjHandleT pgf, ConStringT pgfFormat, ConStringT charFormat);
F_ObjHandleT hb_ShowReport(void);
void hb_CloseReport(void);

/* ---- Error report */
IntT hb_ErrorReportOpen(void);
void hb_ErrorReportWrite(IntT kind, F_ObjHandleT doc, F_ObjHandleT element, IntT link, ConStringT text1,
                         ConStringT text2, ConStringT text3);
void hb_ErrorReportClose(void);

/* ---- Developer template */
void hb_PrintfToTemplate(ConStringT text, ConStringT pgfFormat);

#endif /* HB_REPORT_H */
