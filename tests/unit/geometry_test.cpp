// Geometry of graphic objects: rotated extents, placing and drawing in a frame,
// fitting frames and graphics, and plane routines.
#include <cmath>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_geometry.h"
#include "library_fixture.h"

namespace {

class Geometry : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, frame = 0, fig = 0, rect = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
    doc = openFile("C:\\pages.fm");
    F_ObjHandleT chapter = hb_GetRootElement(doc, "", 0);
    F_ObjHandleT figure = hb_GetNthChild(doc, hb_GetNthChild(doc, chapter, 2, 0), 2, 0);
    frame = F_ApiGetId(doc, figure, FP_Object);
    fig = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame);
    rect = F_ApiGetId(doc, fig, FP_NextGraphicInFrame);
    F_ApiDelete(doc, F_ApiGetId(doc, rect, FP_NextGraphicInFrame));  // keep two graphics
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  void set(F_ObjHandleT o, IntT prop, RealT v) { F_ApiSetMetric(doc, o, prop, F_MetricMake(v)); }
  RealT get(F_ObjHandleT o, IntT prop) { return F_MetricFloat(F_ApiGetMetric(doc, o, prop)); }
  void sized(F_ObjHandleT o, RealT s784, RealT s783, RealT x = 0, RealT y = 0) {
    set(o, FP_Height, s784);
    set(o, FP_Width, s783);
    set(o, FP_LocX, x);
    set(o, FP_LocY, y);
  }
};

TEST_F(Geometry, RotatedExtents) {
  sized(fig, 50, 30);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 0, 0, 0), 50, 1e-6);
  EXPECT_NEAR(hb_RotatedHeight(doc, fig, 0, 0, 0), 30, 1e-6);
  set(fig, FP_BorderWidth, 2);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 0, 0, 1), 52, 1e-6);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 10, 0, 0), 10, 1e-6);  // given dimensions
  set(fig, FP_Angle, 90);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 0, 0, 0), 30, 1e-4);
  set(fig, FP_Angle, 45);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 0, 0, 0), 80 * 0.70710678, 1e-3);
  hb_SetRotatedWidth(doc, fig, 100);
  EXPECT_NEAR(hb_RotatedWidth(doc, fig, 0, 0, 0), 100, 1e-3);
  hb_SetRotatedHeight(doc, fig, 60);
  EXPECT_NEAR(hb_RotatedHeight(doc, fig, 0, 0, 0), 60, 1e-3);
  // A quarter turn makes the width independent of 784: nothing changes.
  set(fig, FP_Angle, 90);
  RealT before = get(fig, FP_Height);
  hb_SetRotatedWidth(doc, fig, 500);
  EXPECT_EQ(get(fig, FP_Height), before);
  EXPECT_EQ(hb_RotatedWidth(0, fig, 0, 0, 0), 0);
}

TEST_F(Geometry, PlacingAndDrawing) {
  sized(frame, 100, 200);
  hb_PlaceInFrame(doc, frame, fig, hb_KEEP_COORDINATE, 10);  // the border counts at least 1
  EXPECT_NEAR(get(fig, FP_LocX), 0, 1e-4);
  EXPECT_NEAR(get(fig, FP_LocY), 100 - 11, 1e-4);
  F_ObjHandleT box = hb_NewBoxInFrame(doc, frame, 0, FO_Rectangle, 20, 30, 10, 6, 1);
  ASSERT_EQ(FO_KindOf(box), FO_Rectangle);
  EXPECT_EQ(F_ApiGetId(doc, box, FP_FrameParent), frame);
  EXPECT_NEAR(get(box, FP_LocX), 20 + 1 - 3, 1e-4);
  EXPECT_NEAR(get(box, FP_LocY), 100 - 31 - 5, 1e-4);
  F_ObjHandleT line = hb_NewLineInFrame(doc, frame, 0, 0, 0, 10, 20);
  F_PointsT points = F_ApiGetPoints(doc, line, FP_Points);
  ASSERT_EQ(points.len, 2u);
  EXPECT_NEAR(F_MetricFloat(points.val[1].x), 11, 1e-4);
  EXPECT_NEAR(F_MetricFloat(points.val[1].y), 100 - 21, 1e-4);
  F_ApiDeallocatePoints(&points);
  // A closed path through three points: three boxes and three lines.
  F_IntsT triangle{6, nullptr};
  IntT values[] = {100, 100, 300, 100, 200, 250};
  triangle.val = values;
  size_t before = 0;
  for (F_ObjHandleT g = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInFrame))
    ++before;
  hb_DrawPointPairs(doc, frame, 4, 0.5, &triangle, 10);
  size_t after = 0;
  for (F_ObjHandleT g = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInFrame))
    ++after;
  EXPECT_EQ(after - before, 6u);
  hb_DrawPointPairs(doc, frame, 4, 0.5, &triangle, 0);  // a divisor of 0 divides by 1
  EXPECT_EQ(hb_NewBoxInFrame(0, frame, 0, FO_Rectangle, 0, 0, 1, 1, 0), 0u);
}

TEST_F(Geometry, Fitting) {
  // One graphic of 50 by 30 with a margin of 2 and no border.
  F_ApiDelete(doc, rect);
  sized(fig, 50, 30, 17, 23);
  sized(frame, 500, 500);
  EXPECT_EQ(hb_FitFrameToGraphics(doc, fig, 0, 0, 2), 1);
  EXPECT_NEAR(get(frame, FP_Height), 54, 1e-4);
  EXPECT_NEAR(get(frame, FP_Width), 34, 1e-4);
  EXPECT_NEAR(get(fig, FP_LocX), 2, 1e-4);
  EXPECT_NEAR(get(fig, FP_LocY), 2, 1e-4);
  // Fitting the graphic into a larger frame keeps its proportions.
  sized(frame, 204, 204);
  EXPECT_EQ(hb_FitGraphicToFrame(doc, 0, frame, 0, 2), 1);
  EXPECT_NEAR(get(fig, FP_Height) / get(fig, FP_Width), 50.0 / 30.0, 1e-4);
  EXPECT_NEAR(get(fig, FP_Height), 200, 1e-3);
  // Without an anchored frame nothing happens.
  EXPECT_EQ(hb_FitFrameToGraphics(doc, 0, 0, 0, 2), 0);
  sized(fig, 0, 0);
  EXPECT_EQ(hb_FitGraphicToFrame(doc, fig, frame, 0, 2), 0);  // nothing to scale
}

TEST_F(Geometry, PlaneRoutines) {
  F_UIntsT ellipse = hb_EllipsePoints(0, 0, 4, 2, 90, 0);
  std::vector<IntT> coords;
  for (UIntT i = 0; i < ellipse.len; ++i) coords.push_back(static_cast<IntT>(ellipse.val[i]));
  hb_UIntsFree(&ellipse);
  // Four points from the right end of the first axis, counter-clockwise (the
  // library's rounding takes negative values toward zero: within one unit).
  std::vector<IntT> expected{20000, 0, 0, 10000, -20000, 0, 0, -10000};
  ASSERT_EQ(coords.size(), expected.size());
  for (size_t i = 0; i < coords.size(); ++i) EXPECT_NEAR(coords[i], expected[i], 1) << i;
  EXPECT_EQ(hb_EllipsePoints(0, 0, 4, 2, 0, 0).len, 0u);      // no endless loop for a step of 0
  EXPECT_EQ(hb_EllipsePoints(0, 0, 4, 2, 1e-12, 0).len, 0u);  // nor an endless list for a tiny one
  F_UIntsT far = hb_EllipsePoints(1e9, 0, 4, 2, 90, 0);  // coordinates beyond the integer range are clamped
  ASSERT_EQ(far.len, 8u);
  EXPECT_EQ(static_cast<IntT>(far.val[0]), 2147483647);
  hb_UIntsFree(&far);
  EXPECT_NEAR(hb_Distance(0, 0, 3, 4), 5, 1e-9);
  EXPECT_EQ(hb_CirclesTouch(0, 0, 4, 4, 0, 4, 0), 1);
  EXPECT_EQ(hb_CirclesTouch(0, 0, 4, 5, 0, 4, 0), 0);
  EXPECT_EQ(hb_CirclesTouch(0, 0, 4, 4, 0, 4, 1), 1);
  RealT x = 0, y = 0;
  hb_StepToward(10, 10, 20, 0, 50, &x, &y);
  EXPECT_NEAR(x, 15, 1e-9);
  EXPECT_NEAR(y, 5, 1e-9);
}

}  // namespace
