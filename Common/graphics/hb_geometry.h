/*
 * Geometry of graphic objects: the extents of a rotated object and the sizes
 * that give a wanted extent, placing and drawing boxes and lines in a frame,
 * fitting a frame around its graphics or a graphic into its frame, and small
 * plane routines. Measures are points (real numbers); positions are relative to
 * the frame that holds an object, the vertical one growing downward.
 */
#ifndef HB_GEOMETRY_H
#define HB_GEOMETRY_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* A coordinate that hb_PlaceInFrame leaves unchanged. */
#define hb_KEEP_COORDINATE (-10000.0)

RealT hb_RotatedWidth(F_ObjHandleT doc, F_ObjHandleT object, RealT d784, RealT d783, IntT withBorder);
RealT hb_RotatedHeight(F_ObjHandleT doc, F_ObjHandleT object, RealT d784, RealT d783, IntT withBorder);
void hb_SetRotatedWidth(F_ObjHandleT doc, F_ObjHandleT object, RealT extent);
void hb_SetRotatedHeight(F_ObjHandleT doc, F_ObjHandleT object, RealT extent);

void hb_PlaceInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, RealT x, RealT y);
F_ObjHandleT hb_NewBoxInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, IntT type, RealT x,
                              RealT y, RealT size784, RealT size783, IntT centred);
F_ObjHandleT hb_NewLineInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, RealT x1, RealT y1,
                               RealT x2, RealT y2);
void hb_DrawPointPairs(F_ObjHandleT doc, F_ObjHandleT frame, RealT boxSize, RealT lineWidth,
                       const F_IntsT *points, IntT divisor);
IntT hb_FitFrameToGraphics(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame, IntT withBorder,
                           RealT margin);
IntT hb_FitGraphicToFrame(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame, IntT withBorder,
                          RealT margin);

F_UIntsT hb_EllipsePoints(RealT centreX, RealT centreY, RealT width, RealT height, RealT stepDegrees,
                          RealT rotation);
RealT hb_Distance(RealT x1, RealT y1, RealT x2, RealT y2);
IntT hb_CirclesTouch(RealT x1, RealT y1, RealT d1, RealT x2, RealT y2, RealT d2, IntT cornerGiven);
void hb_StepToward(RealT x1, RealT y1, RealT x2, RealT y2, RealT percent, RealT *x, RealT *y);

#endif /* HB_GEOMETRY_H */
