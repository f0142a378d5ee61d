/*
 * Documents and books: opening, saving and closing them, the default property
 * lists those calls take, host function codes, book updates and imports of
 * element definitions and formats.
 */
#ifndef FDK_DOCS_H
#define FDK_DOCS_H

#include "fdk_types.h"

FDK_BEGIN_DECLS

/*
 * Parameters of the open, save, update-book and import lists. The host acts on
 * those named by meaning; it keeps the others as given. What those others decide
 * is fixed by each host release and nothing here relies on it, so their names
 * carry their number (FS_OpenParam2 is open parameter 2) until a meaning is
 * relied on.
 */

/* Parameters of the open list (F_ApiGetOpenDefaultParams holds all of them). */
enum {
  FS_OpenParam2 = 2,
  FS_OpenParam3 = 3,
  FS_MakeVisible = 5, /* 1 opens the file on screen, 0 off screen */
  FS_OpenParam7 = 7,
  FS_OpenParam14 = 14,
  FS_OpenParam15 = 15,
  FS_OpenParam17 = 17,
  FS_OpenParam18 = 18,
  FS_OpenParam19 = 19,
  FS_OpenParam20 = 20,
  FS_OpenParam22 = 22,
  FS_OpenParam23 = 23,
  FS_OpenParam24 = 24,
  FS_OpenParam25 = 25,
  FS_OpenParam28 = 28,
  FS_OpenParam29 = 29,
  FS_OpenParam30 = 30,
  FS_OpenParam35 = 35,
  FS_OpenParam36 = 36,
  FS_OpenParam40 = 40,
  FS_OpenParam41 = 41,
  FS_OpenParam42 = 42,
  FS_OpenParam43 = 43
};

/* Parameters of the save list (F_ApiGetSaveDefaultParams holds all of them). */
enum {
  FS_FileType = 1, /* FV_Save... below */
  FS_SaveParam2 = 2,
  FS_SaveParam3 = 3,
  FS_SaveParam4 = 4,
  FS_SaveMode = 5, /* FV_ModeSave or FV_ModeSaveAs */
  FS_SaveParam6 = 6,
  FS_SaveParam12 = 12,
  FS_FilterHint = 16, /* the filter for FV_SaveFmtFilter (a string) */
  FS_SaveParam17 = 17,
  FS_StructuredSaveApplication = 18, /* the structure application (a string) */
  FS_SaveParam19 = 19,
  FS_SaveParam21 = 21
};

/* Values of FS_SaveMode. */
enum {
  FV_ModeSave = 1,  /* save under its own name */
  FV_ModeSaveAs = 2 /* save under another name */
};

/* File types of a save. */
enum {
  FV_SaveFmtBinary = 0, /* the host's document (or book) file */
  FV_SaveFmtInterchange = 1,
  FV_SaveFmtText = 6,
  FV_SaveFmtSgml = 7,
  FV_SaveFmtFilter = 8,
  FV_SaveFmtPdf = 9,
  FV_SaveFmtXml = 10
};

/* The entry of a failed save's status list: why it failed, in the host's words
 * (a string, without the file's path). */
#define FS_SaveFailReason 1

/* Flags of F_ApiClose. */
#define FF_CLOSE_MODIFIED 1 /* close even when there are unsaved changes (they are lost) */

/* The host's default lists for F_ApiOpen, F_ApiSave and F_ApiUpdateBook; the
 * caller releases them with F_ApiDeallocatePropVals. */
FDK_API F_PropValsT F_ApiGetOpenDefaultParams(void);
FDK_API F_PropValsT F_ApiGetSaveDefaultParams(void);
FDK_API F_PropValsT F_ApiGetUpdateBookDefaultParams(void);

/* Open a document or book file (an .xml file is imported). A file that is already
 * open gives the open object. 0 and FA_errno on failure (FE_NotFound,
 * FE_BadFileType for a malformed file). `returned` (may be NULL) receives a
 * status list the caller releases. */
FDK_API F_ObjHandleT F_ApiOpen(ConStringT fileName, const F_PropValsT *params, F_PropValsT *returned);
/* Save a document or book, under `saveAsName` or (empty) its own path. Saving in
 * the host's own format under another name renames the open object. Returns the
 * object, or 0 with FA_errno (FE_BadDocId, FE_BadParameter for no usable name,
 * FE_SystemError when the file could not be written). After a failure
 * `returned` (may be NULL; the caller releases it) holds FS_SaveFailReason. */
FDK_API F_ObjHandleT F_ApiSave(F_ObjHandleT docId, ConStringT saveAsName, const F_PropValsT *params,
                               F_PropValsT *returned);
/* Close a document, book or dialog. A document or book with unsaved changes
 * closes only with FF_CLOSE_MODIFIED (FE_DocModified otherwise). */
FDK_API IntT F_ApiClose(F_ObjHandleT objId, IntT flags);
/* Run host function codes on the active document, in order. */
FDK_API IntT F_ApiFcodes(IntT len, const IntT *codes);
/* Draw a document's window again, after its window properties changed. 0, or
 * FE_BadDocId for anything but an open document. */
FDK_API IntT F_ApiRedisplay(F_ObjHandleT docId);
/* Parameters of the update-book list (F_ApiGetUpdateBookDefaultParams holds 1 to
 * 12; the host records those set to 1). */
enum {
  FS_UpdateBookParam1 = 1,
  FS_UpdateBookParam2 = 2,
  FS_UpdateBookParam3 = 3,
  FS_UpdateBookLastSetting = 4, /* the last of the update settings the library passes */
  FS_UpdateBookParam5 = 5,
  FS_UpdateBookParam6 = 6,
  FS_UpdateBookGeneratedFiles = 7, /* regenerate generated files */
  FS_UpdateBookNumbering = 8,      /* update numbering */
  FS_UpdateBookOleLinks = 9,       /* update OLE links */
  FS_UpdateBookTextInsets = 10,    /* update text insets */
  FS_UpdateBookXRefs = 11,         /* update cross-references */
  FS_UpdateBookMasterPages = 12    /* update master pages */
};
FDK_API IntT F_ApiUpdateBook(F_ObjHandleT bookId, const F_PropValsT *params, F_PropValsT *returned);
/* Copy the element definitions (or formats) of `fromDocId` into `toDocId`,
 * replacing those of the same name. 0, or an FE_ code. */
FDK_API IntT F_ApiSimpleImportElementDefs(F_ObjHandleT toDocId, F_ObjHandleT fromDocId, IntT flags);
FDK_API IntT F_ApiSimpleImportFormats(F_ObjHandleT toDocId, F_ObjHandleT fromDocId, IntT flags);
/* The flag sets the plug-in passes to the two imports (the stand-in records them
 * and imports everything). */
#define FF_IMPORT_EDD_REFRESH 3         /* a document's own element definitions again */
#define FF_IMPORT_EDD_UPGRADE 9         /* an old settings document's definitions into a new one */
#define FF_IMPORT_EDD_MERGE 11          /* a delivered settings document's into the user's */
#define FF_IMPORT_FORMATS_BOOK 64       /* a book's first component's formats into the others */
#define FF_IMPORT_FORMATS_MERGE 1023    /* a delivered settings document's into the user's */
#define FF_IMPORT_FORMATS_UPGRADE 50175 /* an old settings document's into a new one */
/* Bring a document's generated content up to date. 0, or an FE_ code. */
FDK_API IntT fdk_DocumentUpdate(F_ObjHandleT docId, IntT flags);

/* Importing a graphic file. The defaults list every import property the host
 * knows; the returned list holds FS_ImportStatus, whose bits F_ApiCheckStatus
 * tests (bit FV_ImportFailed: nothing was imported). */
#define FS_ImportStatus 1
#define FV_ImportFailed 17
/* Parameters of the import list (F_ApiGetImportDefaultParams holds all of them). */
enum {
  FS_ImportParam2 = 2,
  FS_ImportParam4 = 4,
  FS_ImportParam7 = 7,
  FS_ImportParam8 = 8,
  FS_ImportParam12 = 12,
  FS_ImportParam14 = 14,
  FS_ImportParam15 = 15,
  FS_ImportParam33 = 33,
  FS_ImportParam43 = 43
};
FDK_API F_PropValsT F_ApiGetImportDefaultParams(void);
/* Import the file at `fileName` into `docId` at the location; returns the new
 * graphic, or 0. The returned list (when asked for) is the caller's. */
FDK_API F_ObjHandleT F_ApiImport(F_ObjHandleT docId, const F_TextLocT *textLoc, ConStringT fileName,
                                 const F_PropValsT *params, F_PropValsT *returned);
/* A new graphic object of kind `kind` (FO_Rectangle, FO_Line) in an anchored
 * frame; 0 with FA_errno for another kind or no anchored frame. Kind FO_Pgf
 * makes an empty "Body" paragraph after the paragraph `frameId`, or first in the
 * text frame `frameId`, of an unstructured flow. */
FDK_API F_ObjHandleT F_ApiNewGraphicObject(F_ObjHandleT docId, IntT kind, F_ObjHandleT frameId);
/* The point list of a drawn line (FP_Points); released with
 * F_ApiDeallocatePoints. */
FDK_API F_PointsT F_ApiGetPoints(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum);
FDK_API void F_ApiSetPoints(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_PointsT *points);
FDK_API void F_ApiDeallocatePoints(F_PointsT *points);

/* True when the status property of a returned list has bit `statusBit` set. */
FDK_API BoolT F_ApiCheckStatus(const F_PropValsT *returned, IntT statusBit);

/* The element catalog at the document's insertion point: the element
 * definitions that may be inserted there, each with flags (FV_CatalogValid).
 * The caller releases the list with F_ApiDeallocateElementCatalogEntries. */
#define FV_CatalogValid 1
typedef struct {
  F_ObjHandleT objId;
  IntT flags;
} F_ElementCatalogEntryT;
typedef struct {
  UIntT len;
  F_ElementCatalogEntryT *val;
} F_ElementCatalogEntriesT;
FDK_API F_ElementCatalogEntriesT F_ApiGetElementCatalog(F_ObjHandleT docId);
FDK_API void F_ApiDeallocateElementCatalogEntries(F_ElementCatalogEntriesT *catalog);

/* The attributes of an element: every attribute its definition declares, in
 * definition order, valued or not, then any undefined ones it carries. The
 * caller releases the list with F_ApiDeallocateAttributes. */
FDK_API F_AttributesT F_ApiGetAttributes(F_ObjHandleT docId, F_ObjHandleT elemId);
/* Set the listed attributes of an element (an empty value list removes the
 * value); attributes not listed keep theirs. */
FDK_API void F_ApiSetAttributes(F_ObjHandleT docId, F_ObjHandleT elemId, const F_AttributesT *attributes);
/* The scopes of fdk_DeleteAttribute. */
enum {
  FV_DeleteAttrOnElement = 0,    /* objId is the element */
  FV_DeleteAttrOnElementDef = 1, /* objId is an element definition: every element of it */
  FV_DeleteAttrWhereInvalid = 2  /* objId 0: every element whose definition does not declare it */
};
/* Remove the attribute `name` (its value and, when undeclared, the attribute
 * itself) from the elements of the scope. 0, or an FE_ code. */
FDK_API IntT fdk_DeleteAttribute(F_ObjHandleT docId, ConStringT name, IntT scope, F_ObjHandleT objId);
/* The attribute definitions of an element definition; released with
 * F_ApiDeallocateAttributeDefs. */
FDK_API F_AttributeDefsT F_ApiGetAttributeDefs(F_ObjHandleT docId, F_ObjHandleT elemDefId);
/* Replace the attribute definitions of an element definition. */
FDK_API void F_ApiSetAttributeDefs(F_ObjHandleT docId, F_ObjHandleT elemDefId, const F_AttributeDefsT *defs);

FDK_END_DECLS

#endif /* FDK_DOCS_H */
