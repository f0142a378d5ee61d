/*
 * Geometry of graphic objects (see hb_geometry.h).
 */
#include "hb_geometry.h"

#include <algorithm>
#include <cmath>

#include "hb_docs.h"
#include "hb_graphics.h"
#include "hb_lists.h"
#include "hb_numbers.h"

/* The most points an ellipse is drawn with. */
#define ELLIPSE_POINTS_MAX 100000
/* The starting values of the smallest and largest extents of a fit. */
#define FIT_START 666666.0

namespace {

RealT get(F_ObjHandleT doc, F_ObjHandleT o, IntT prop) { return F_MetricFloat(F_ApiGetMetric(doc, o, prop)); }
void set(F_ObjHandleT doc, F_ObjHandleT o, IntT prop, RealT value) {
  F_ApiSetMetric(doc, o, prop, F_MetricMake(value));
}

/* The rotation folded into 0 to 90 degrees: sin f is |cos a|, sin (90 - f) |sin a|. */
RealT foldedAngle(F_ObjHandleT doc, F_ObjHandleT object) {
  RealT a = get(doc, object, FP_Angle);
  if (a <= 90) return 90 - a;
  if (a <= 180) return a - 90;
  if (a <= 270) return 270 - a;
  return a - 270;
}

/* The dimensions an extent is computed from (0 standing for the object's own,
 * with the border added when asked for) and the folded angle. */
struct Extent {
  RealT d784, d783, folded;
};

Extent extentOf(F_ObjHandleT doc, F_ObjHandleT object, RealT d784, RealT d783, IntT withBorder) {
  if (d784 == 0) d784 = get(doc, object, FP_Height);
  if (d783 == 0) d783 = get(doc, object, FP_Width);
  RealT border = withBorder ? get(doc, object, FP_BorderWidth) : 0;
  return {d784 + border, d783 + border, foldedAngle(doc, object)};
}

/* A frame's border for placing: its border width, at least 1. */
RealT placingBorder(F_ObjHandleT doc, F_ObjHandleT frame) {
  return std::max(get(doc, frame, FP_BorderWidth), 1.0);
}

/* A frame's border for fitting: its width when asked for and the pen draws it. */
RealT fittingBorder(F_ObjHandleT doc, F_ObjHandleT frame, IntT withBorder) {
  return withBorder && F_ApiGetInt(doc, frame, FP_Pen) != FV_PenNone ? get(doc, frame, FP_BorderWidth) : 0;
}

/* The document (0: the active one) and the anchored frame and graphic a fit
 * works on; false when there are none. */
bool fitTargets(F_ObjHandleT &doc, F_ObjHandleT &graphic, F_ObjHandleT &frame, bool graphicFromFrame) {
  if (!doc) doc = hb_ActivateDoc(0);
  if (!doc) return false;
  if (graphic && !frame) frame = F_ApiGetId(doc, graphic, FP_FrameParent);
  if (graphicFromFrame && frame && !graphic) graphic = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame);
  if (!graphic || !frame) hb_GetSelectedFrameAndGraphic(doc, &frame, &graphic);
  return frame && FO_KindOf(frame) == FO_AFrame;
}

}  // namespace

/* ---------------------------------------------------------------- extents */

/*
 * Return the extent of a rotated object along the vertical axis: d784·sin f +
 * d783·sin(90 - f), where 0 stands for the object's own dimension and
 * `withBorder` adds its border width to each. 0 without document or object.
 */
RealT hb_RotatedWidth(F_ObjHandleT doc, F_ObjHandleT object, RealT d784, RealT d783, IntT withBorder) {
  if (!doc || !object) return 0;
  Extent e = extentOf(doc, object, d784, d783, withBorder);
  return e.d784 * hb_SinDegrees(e.folded) + e.d783 * hb_SinDegrees(90 - e.folded);
}

/* The extent along the horizontal axis: d783·sin f + d784·sin(90 - f). */
RealT hb_RotatedHeight(F_ObjHandleT doc, F_ObjHandleT object, RealT d784, RealT d783, IntT withBorder) {
  if (!doc || !object) return 0;
  Extent e = extentOf(doc, object, d784, d783, withBorder);
  return e.d783 * hb_SinDegrees(e.folded) + e.d784 * hb_SinDegrees(90 - e.folded);
}

/* Set the dimension 784 so that hb_RotatedWidth becomes `extent`; nothing when
 * the rotation makes the extent independent of it (a quarter turn). */
void hb_SetRotatedWidth(F_ObjHandleT doc, F_ObjHandleT object, RealT extent) {
  if (!doc || !object) return;
  RealT f = foldedAngle(doc, object), sinF = hb_SinDegrees(f);
  if (std::fabs(sinF) < 1e-9) return;
  set(doc, object, FP_Height, (extent - get(doc, object, FP_Width) * hb_SinDegrees(90 - f)) / sinF);
}

/* Set the dimension 783 so that hb_RotatedHeight becomes `extent`; nothing at a
 * quarter turn. */
void hb_SetRotatedHeight(F_ObjHandleT doc, F_ObjHandleT object, RealT extent) {
  if (!doc || !object) return;
  RealT f = foldedAngle(doc, object), sinF = hb_SinDegrees(f);
  if (std::fabs(sinF) < 1e-9) return;
  set(doc, object, FP_Width, (extent - get(doc, object, FP_Height) * hb_SinDegrees(90 - f)) / sinF);
}

/* ---------------------------------------------------------------- placing and drawing */

/*
 * Place the object in the frame at (x, y), measured from the frame's inner
 * bottom-left corner (inside its border); a coordinate of hb_KEEP_COORDINATE is
 * left as it is.
 */
void hb_PlaceInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, RealT x, RealT y) {
  if (!doc || !frame) return;
  RealT border = placingBorder(doc, frame);
  if (x != hb_KEEP_COORDINATE) set(doc, object, FP_LocX, x + border);
  if (y != hb_KEEP_COORDINATE) set(doc, object, FP_LocY, get(doc, frame, FP_Height) - (y + border));
}

/*
 * Give the object (a new graphic of `type` in the frame when 0) the size and
 * place it at (x, y) as hb_PlaceInFrame does, centred there with `centred`.
 * Returns the object, or 0 without document or frame.
 */
F_ObjHandleT hb_NewBoxInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, IntT type, RealT x,
                              RealT y, RealT size784, RealT size783, IntT centred) {
  if (!doc || !frame) return 0;
  if (!object) object = F_ApiNewGraphicObject(doc, type, frame);
  if (!object) return 0;
  RealT border = placingBorder(doc, frame);
  set(doc, object, FP_LocX, x + border - (centred ? size783 / 2 : 0));
  set(doc, object, FP_LocY, get(doc, frame, FP_Height) - (y + border) - (centred ? size784 / 2 : 0));
  set(doc, object, FP_Height, size784);
  set(doc, object, FP_Width, size783);
  return object;
}

/*
 * Make the object (a new line in the frame when 0) the line from (x1, y1) to
 * (x2, y2), measured from the frame's bottom-left corner. Returns it, or 0.
 */
F_ObjHandleT hb_NewLineInFrame(F_ObjHandleT doc, F_ObjHandleT frame, F_ObjHandleT object, RealT x1, RealT y1,
                               RealT x2, RealT y2) {
  if (!doc || !frame) return 0;
  if (!object) object = F_ApiNewGraphicObject(doc, FO_Line, frame);
  if (!object) return 0;
  RealT height = get(doc, frame, FP_Height);
  F_PointT ends[2] = {{F_MetricMake(x1 + 1), F_MetricMake(height - (y1 + 1))},
                      {F_MetricMake(x2 + 1), F_MetricMake(height - (y2 + 1))}};
  F_PointsT points = {2, ends};
  F_ApiSetPoints(doc, object, FP_Points, &points);
  return object;
}

/*
 * Draw a closed path through the x, y pairs of `points` (each divided by the
 * divisor, whole-number division; a divisor of 0 counts as 1): a box of
 * boxSize at each point and a line of lineWidth from each point to the one
 * before (the first to the last), each when its size is above 0.
 */
void hb_DrawPointPairs(F_ObjHandleT doc, F_ObjHandleT frame, RealT boxSize, RealT lineWidth,
                       const F_IntsT *points, IntT divisor) {
  if (!points || !points->val || points->len < 2) return;
  if (divisor == 0) divisor = 1;
  UIntT pairs = points->len / 2;
  RealT prevX = points->val[2 * (pairs - 1)] / divisor, prevY = points->val[2 * (pairs - 1) + 1] / divisor;
  for (UIntT i = 0; i < pairs; ++i) {
    RealT x = points->val[2 * i] / divisor, y = points->val[2 * i + 1] / divisor;
    if (boxSize > 0) {
      F_ObjHandleT box = hb_NewBoxInFrame(doc, frame, 0, FO_Rectangle, x - 1, y - 1, boxSize, boxSize, 1);
      if (box) F_ApiSetInt(doc, box, FP_Fill, 0);
    }
    if (lineWidth > 0) {
      F_ObjHandleT line = hb_NewLineInFrame(doc, frame, 0, x, y, prevX, prevY);
      if (line) set(doc, line, FP_BorderWidth, lineWidth);
    }
    prevX = x;
    prevY = y;
  }
}

/* ---------------------------------------------------------------- fitting */

/*
 * Fit the anchored frame around its graphics with `margin` (and the frame's
 * border with `withBorder`), moving the graphics to the frame's inner corner.
 * The frame is the given one, the graphic's, or the selected one. Returns 1, or
 * 0 when there is no anchored frame or it holds no graphic.
 */
IntT hb_FitFrameToGraphics(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame, IntT withBorder,
                           RealT margin) {
  if (!fitTargets(doc, graphic, frame, false)) return 0;
  if (!F_ApiGetId(doc, frame, FP_FirstGraphicInFrame)) return 0;
  RealT border = fittingBorder(doc, frame, withBorder);
  RealT rotation = get(doc, frame, FP_Angle);
  set(doc, frame, FP_Angle, 0);
  RealT minX = FIT_START, minY = FIT_START, maxBottom = -FIT_START, maxRight = -FIT_START;
  for (F_ObjHandleT g = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInFrame)) {
    RealT x = get(doc, g, FP_LocX), y = get(doc, g, FP_LocY);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxBottom = std::max(maxBottom, y + hb_RotatedWidth(doc, g, 0, 0, 0));
    maxRight = std::max(maxRight, x + hb_RotatedHeight(doc, g, 0, 0, 0));
  }
  set(doc, frame, FP_Height, (maxBottom - minY) + 2 * margin + 2 * border);
  set(doc, frame, FP_Width, (maxRight - minX) + 2 * margin + 2 * border);
  for (F_ObjHandleT g = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInFrame)) {
    set(doc, g, FP_LocX, get(doc, g, FP_LocX) - minX + border + margin);
    set(doc, g, FP_LocY, get(doc, g, FP_LocY) - minY + border + margin);
  }
  set(doc, frame, FP_Angle, rotation);
  return 1;
}

/*
 * Scale the graphic, keeping its proportions, to fill its anchored frame inside
 * `margin` (and the border with `withBorder`), and move it to the frame's inner
 * corner. Returns 1, or 0 when there is no anchored frame or graphic, or the
 * graphic has no size to scale.
 */
IntT hb_FitGraphicToFrame(F_ObjHandleT doc, F_ObjHandleT graphic, F_ObjHandleT frame, IntT withBorder,
                          RealT margin) {
  if (!fitTargets(doc, graphic, frame, true) || !graphic) return 0;
  RealT border = fittingBorder(doc, frame, withBorder);
  RealT s4 = get(doc, graphic, FP_Height), s3 = get(doc, graphic, FP_Width);
  RealT gv = hb_RotatedWidth(doc, graphic, 0, 0, 0), gh = hb_RotatedHeight(doc, graphic, 0, 0, 0);
  if (s4 == 0 || s3 == 0 || gv == 0 || gh == 0) return 0;
  RealT rotation = get(doc, frame, FP_Angle);
  set(doc, frame, FP_Angle, 0);
  RealT fv = hb_RotatedWidth(doc, frame, 0, 0, 0), fh = hb_RotatedHeight(doc, frame, 0, 0, 0);
  RealT n4 = (fv - 2 * border - 2 * margin) / gv * s4, n3 = n4 / s4 * s3;
  RealT room = fh - 2 * border - 2 * margin;
  if (room >= hb_RotatedHeight(doc, graphic, n4, n3, 0)) {
    set(doc, graphic, FP_Height, n4);
    set(doc, graphic, FP_Width, n3);
  } else {
    RealT m3 = room / gh * s3;
    set(doc, graphic, FP_Width, m3);
    set(doc, graphic, FP_Height, m3 / s3 * s4);
  }
  set(doc, graphic, FP_LocX, margin + border);
  set(doc, graphic, FP_LocY, margin + border);
  set(doc, frame, FP_Angle, rotation);
  return 1;
}

/* ---------------------------------------------------------------- plane routines */

/*
 * Return a new list of the points of an ellipse around the centre, one every
 * stepDegrees from the right end of its first axis, the ellipse turned by
 * `rotation`: x then y of each, times 10000 and rounded to whole numbers (signed
 * values). Empty for a step of 0 or less, or one so small that the ellipse would
 * take more than ELLIPSE_POINTS_MAX points.
 */
F_UIntsT hb_EllipsePoints(RealT centreX, RealT centreY, RealT width, RealT height, RealT stepDegrees,
                          RealT rotation) {
  F_UIntsT points = {0, nullptr};
  if (!(stepDegrees > 0) || 360 / stepDegrees > ELLIPSE_POINTS_MAX) return points;
  RealT r = -rotation;
  // A coordinate as a whole number of ten-thousandths, within the integer range.
  auto scaled = [](RealT v) {
    RealT rounded = hb_RoundDecimal(v * 10000, -1);
    return static_cast<UIntT>(static_cast<IntT>(std::clamp(rounded, -2147483648.0, 2147483647.0)));
  };
  for (RealT t = 0; t < 360; t += stepDegrees) {
    RealT x = centreX + (width / 2 * hb_CosDegrees(t) * hb_CosDegrees(r) -
                         height / 2 * hb_SinDegrees(t) * hb_SinDegrees(r));
    RealT y = centreY + (width / 2 * hb_CosDegrees(t) * hb_SinDegrees(r) +
                         height / 2 * hb_SinDegrees(t) * hb_CosDegrees(r));
    hb_UIntsPush(&points, scaled(x));
    hb_UIntsPush(&points, scaled(y));
  }
  return points;
}

/* Return the distance of two points. */
RealT hb_Distance(RealT x1, RealT y1, RealT x2, RealT y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

/*
 * Return 1 when two circles of diameters d1 and d2 touch or overlap; their
 * centres are the points given or, with `cornerGiven`, lie half a diameter right
 * of and above them.
 */
IntT hb_CirclesTouch(RealT x1, RealT y1, RealT d1, RealT x2, RealT y2, RealT d2, IntT cornerGiven) {
  if (cornerGiven) {
    x1 += d1 / 2;
    y1 -= d1 / 2;
    x2 += d2 / 2;
    y2 -= d2 / 2;
  }
  return (d1 + d2) / 2 >= hb_Distance(x1, y1, x2, y2) ? 1 : 0;
}

/* Store in *x, *y the point `percent` of the way from the first point to the
 * second, axis by axis. */
void hb_StepToward(RealT x1, RealT y1, RealT x2, RealT y2, RealT percent, RealT *x, RealT *y) {
  auto step = [percent](RealT a, RealT b) {
    RealT d = std::fabs(a - b) * percent / 100;
    return a == b ? a : b > a ? a + d : a - d;
  };
  if (x) *x = step(x1, x2);
  if (y) *y = step(y1, y2);
}
