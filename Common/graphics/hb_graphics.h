/*
 * Graphics, anchored frames and pages: the graphics of a frame and their file
 * paths, the graphic selection, showing and importing a graphic, the graphics of
 * a document by page, clearing a flow, and the page (or pages) an object or an
 * element lies on. Returned lists are new and belong to the caller.
 */
#ifndef HB_GRAPHICS_H
#define HB_GRAPHICS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Graphics and frames */
F_UIntsT hb_GraphicsInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT element, IntT selectedOnly);
F_StringsT hb_GraphicFilePathsInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT element,
                                      IntT selectedOnly, IntT keepEmpty, IntT mode);
F_StringsT hb_GraphicFilePaths(F_ObjHandleT doc, const F_UIntsT *graphics, ConStringT placeholder,
                               IntT withNumber);
IntT hb_GetSelectedFrameAndGraphic(F_ObjHandleT doc, F_ObjHandleT *frame, F_ObjHandleT *graphic);
void hb_DeselectGraphics(F_ObjHandleT doc);
void hb_ShowGraphic(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame);
IntT hb_ImportGraphic(F_ObjHandleT doc, ConStringT path, IntT flag, IntT value, IntT value2);
F_UIntsT hb_ListGraphicsOnPages(F_ObjHandleT doc, IntT pageKind, IntT withoutFile);
void hb_SortGraphicsByPage(F_ObjHandleT doc, F_UIntsT *graphics);
IntT hb_ClearFlow(F_ObjHandleT doc, F_ObjHandleT flow);
void hb_GetFlowTextRange(F_TextRangeT *range, F_ObjHandleT doc, F_ObjHandleT flow);

/* Pages */
F_ObjHandleT hb_PageOfGraphic(F_ObjHandleT doc, F_ObjHandleT object);
F_ObjHandleT hb_GetPageOfObject(F_ObjHandleT doc, F_ObjHandleT object);
F_ObjHandleT hb_GetPageOfAnyObject(F_ObjHandleT doc, F_ObjHandleT object);
F_UIntsT hb_GetElementPages(F_ObjHandleT doc, F_ObjHandleT element);
F_UIntsT hb_GetElementPageNumbers(F_ObjHandleT doc, F_ObjHandleT element);
F_StringsT hb_GetElementPageNumStrings(F_ObjHandleT doc, F_ObjHandleT element);

#endif /* HB_GRAPHICS_H */
