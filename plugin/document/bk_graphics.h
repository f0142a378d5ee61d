/*
 * Graphics and referenced-file tools for the first selected graphic of the
 * active document: the modeless referenced-file manager, the copy of a
 * graphic's same-named image files to "__fr" variants, and two sizing
 * routines. No menu reaches them; the dispatcher runs the copy under its
 * number alone.
 */
#ifndef BK_GRAPHICS_H
#define BK_GRAPHICS_H

#include <fdk/fdk.h>

/* Items of the referenced-file manager ("bk_RefFileManager"). */
enum {
  FM_PATH = 3,   /* the path of the graphic's file (a text box) */
  FM_CHANGE = 4, /* Change: the box becomes the graphic's path */
  FM_CLOSE = 5   /* Close */
};

/* What the manager shows for a graphic without a file (one copied in). */
#define BK_NO_REFERENCED_FILE "(copied in or empty?)"

void RefFileManagerOpen(void);
void RefreshFileManager(void);
void SetReferencedFilePath(void);
void CopyGraphicVariants(void);
void SetGraphicPresetSize(void);
void FitGraphicToFrame(void);

#endif /* BK_GRAPHICS_H */
