/*
 * Clean-up operations on a document, or on every open component of a book:
 * deleting all paragraph or character formats, unused master pages and user
 * variables, lower-casing graphic and cross-reference file paths, and turning
 * TIF graphic references into PNG ones. Nothing is saved.
 */
#ifndef HB_CLEANUP_H
#define HB_CLEANUP_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The operations hb_ForEachBookComponent applies. */
typedef enum {
  hb_CLEANUP_PARAGRAPH_FORMATS = 1,
  hb_CLEANUP_CHARACTER_FORMATS = 2,
  hb_CLEANUP_MASTER_PAGES = 3,
  hb_CLEANUP_GRAPHIC_PATHS = 4,
  hb_CLEANUP_XREF_PATHS = 5,
  hb_CLEANUP_USER_VARIABLES = 6,
  hb_CLEANUP_TIF_TO_PNG = 7
} hb_BookCleanupOpT;

/* Format kinds of hb_DeleteAllFormats. */
#define hb_FORMATS_PARAGRAPH 32
#define hb_FORMATS_CHARACTER 33

IntT hb_ForEachBookComponent(F_ObjHandleT book, IntT op, IntT openClosed, IntT confirm, IntT summary);
IntT hb_DeleteAllFormats(F_ObjHandleT doc, IntT kind, IntT confirm);
IntT hb_DeleteUnusedMasterPages(F_ObjHandleT doc, IntT confirm);
IntT hb_DeleteUserVariables(F_ObjHandleT doc, IntT confirm);
IntT hb_LowerCaseGraphicPaths(F_ObjHandleT doc);
IntT hb_TifToPngPaths(F_ObjHandleT doc);
IntT hb_LowerCaseXrefPaths(F_ObjHandleT doc);

#endif /* HB_CLEANUP_H */
