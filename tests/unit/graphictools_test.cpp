// The graphics and referenced-file tools on the selected graphic: the
// referenced-file manager (shown, changed, refreshed on a mouse command,
// closed), the copy of a graphic's image files to "__fr" variants checked on
// disk, and the two sizing routines.
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_dialogs.h"
#include "bk_graphics.h"
#include "bk_main.h"
#include "hb_dialogs.h"
#include "hb_graphics.h"
#include "library_fixture.h"

namespace {

using Action = fdk::host::DialogAction;
constexpr const char *kManager = "bk_RefFileManager";

class GraphicTools : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, fig1 = 0, copiedIn = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
    for (IntT note : kRequestedNotifications) F_ApiNotification(note, True);
    writeFile("C:\\Docs\\tools.fm", fixtureFile("smalltools.fm"));
    doc = fdk::host::userOpen("C:\\Docs\\tools.fm");
    ASSERT_NE(doc, 0u);
    fig1 = graphicOf("/Chapter/Para/Figure");
    copiedIn = graphicOf("/Chapter/Para/Figure[2]");
    hb_gAbort = 0;
  }
  void TearDown() override {
    gFileManagerDlg = hb_DlgCloseIfOpen(gFileManagerDlg);
    EXPECT_EQ(fdk::host::openDialogResources(), std::vector<std::string>{});
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // The first graphic in the anchored frame of a graphic element.
  F_ObjHandleT graphicOf(const char *path) {
    std::string fault;
    F_ObjHandleT element = fdk::host::elementAt(doc, path, fault);
    EXPECT_NE(element, 0u) << fault;
    return F_ApiGetId(doc, F_ApiGetId(doc, element, FP_Object), FP_FirstGraphicInFrame);
  }
  // Select one graphic alone, as a click on it does.
  void select(F_ObjHandleT graphic) {
    hb_DeselectGraphics(doc);
    if (graphic) F_ApiSetInt(doc, graphic, FP_GraphicIsSelected, 1);
    fdk::host::userMouseCommand();
  }
  std::string path(F_ObjHandleT graphic) { return takeString(F_ApiGetString(doc, graphic, FP_InsetFile)); }
  void setPath(F_ObjHandleT graphic, const std::string &p) {
    F_ApiSetString(doc, graphic, FP_InsetFile, p.c_str());
  }
  std::string shown() { return takeString(hb_DlgGetText(gFileManagerDlg, FM_PATH, "")); }
  static void act(Action::Kind kind, int item, std::string text = "") {
    ASSERT_TRUE(fdk::host::dialogAction(kManager, Action{kind, item, 0, std::move(text)}));
  }
  bool alerted(const std::string &text) {
    for (const std::string &a : transcript("alert"))
      if (a.find(text) != std::string::npos) return true;
    return false;
  }
  bool exists(const std::string &windowsPath) { return std::filesystem::exists(onDisk(windowsPath)); }
};

// The manager shows the selected graphic's path with "/" and follows the
// selection on mouse commands; Change stores the box with "\" again.
TEST_F(GraphicTools, TheManagerShowsAndChangesTheSelectedGraphicsPath) {
  select(fig1);
  RefFileManagerOpen();
  ASSERT_NE(gFileManagerDlg, 0u);
  EXPECT_EQ(shown(), "C:/Art/fig1.png");
  act(Action::Type, FM_PATH, "D:/New Art/fig2.png");
  act(Action::Click, FM_CHANGE);
  EXPECT_EQ(path(fig1), "D:\\New Art\\fig2.png");
  // A graphic copied in shows the placeholder; the next click shows the first again.
  select(copiedIn);
  EXPECT_EQ(shown(), BK_NO_REFERENCED_FILE);
  select(fig1);
  EXPECT_EQ(shown(), "D:/New Art/fig2.png");
  // Without a selected graphic the box keeps what it showed.
  select(0);
  EXPECT_EQ(shown(), "D:/New Art/fig2.png");
  act(Action::Click, FM_CLOSE);
  EXPECT_EQ(gFileManagerDlg, 0u);
  EXPECT_EQ(fdk::host::openDialogResources(), std::vector<std::string>{});
}

// Change on the placeholder, or on an empty box, leaves the graphic's path alone.
TEST_F(GraphicTools, ChangeNeverStoresThePlaceholderOrNothing) {
  struct Case {
    const char *what;
    F_ObjHandleT graphic;
    bool emptied;      // the user empties the box first
    std::string path;  // the graphic's path afterwards
  } cases[] = {
      {"the placeholder of a graphic copied in", copiedIn, false, ""},
      {"an emptied box", fig1, true, "C:\\Art\\fig1.png"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    select(c.graphic);
    RefFileManagerOpen();
    ASSERT_NE(gFileManagerDlg, 0u);
    if (c.emptied) act(Action::Type, FM_PATH, "");
    act(Action::Click, FM_CHANGE);
    EXPECT_EQ(path(c.graphic), c.path);
    act(Action::Click, FM_CLOSE);
  }
}

// Opening the manager again leaves one dialog open; a missing resource is
// reported and stops the run.
TEST_F(GraphicTools, TheManagerOpensOnceAndReportsAMissingResource) {
  select(fig1);
  RefFileManagerOpen();
  RefFileManagerOpen();
  EXPECT_EQ(fdk::host::openDialogResources(), std::vector<std::string>{kManager});
  act(Action::Click, FM_CLOSE);
  fdk::host::setResourceDir((root() / "no-resources").string());
  RefFileManagerOpen();
  EXPECT_EQ(gFileManagerDlg, 0u);
  EXPECT_EQ(hb_gAbort, 1);
  EXPECT_TRUE(alerted("A critical error occurred opening the dialog box. Please contact Harbrook."));
}

// The variants beside the graphic's file are copied next to it with "__fr";
// an existing copy is replaced only after Yes.
TEST_F(GraphicTools, VariantsAreCopiedAndReplacedOnlyAfterYes) {
  for (const char *ext : {"png", "gif", "jpg"}) writeFile(std::string("C:\\Art\\fig1.") + ext, ext);
  writeFile("C:\\Art\\fig1__fr.png", "old png");
  writeFile("C:\\Art\\fig1__fr.jpg", "old jpg");
  select(fig1);
  fdk::host::answerAlert(fdk::host::AlertButton::No);   // PNG
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // JPG
  CopyGraphicVariants();
  EXPECT_TRUE(alerted("PNG version already exists. Overwrite?"));
  EXPECT_TRUE(alerted("JPG version already exists. Overwrite?"));
  EXPECT_EQ(readFile("C:\\Art\\fig1__fr.png"), "old png");
  EXPECT_EQ(readFile("C:\\Art\\fig1__fr.jpg"), "jpg");
  EXPECT_EQ(readFile("C:\\Art\\fig1__fr.gif"), "gif");
  for (const char *ext : {"wmf", "bmp", "vsd"}) EXPECT_FALSE(exists(std::string("C:\\Art\\fig1__fr.") + ext));
  EXPECT_TRUE(fdk::host::processStarts().empty());  // a file copy, never a program
}

// The name is cut at the last "." of the file name, whatever the folders are
// called; text a command interpreter would take apart is a plain name here.
TEST_F(GraphicTools, TheNameIsCutAtTheLastDotOfTheFileName) {
  struct Case {
    const char *what;
    std::string graphic;         // the graphic's path
    std::string source, target;  // the file beside it and its copy ("": no copy)
    const char *alert;           // an alert shown, or nullptr
  } cases[] = {
      {"a dot in a folder name", "C:\\Art\\release1.2\\fig1.png", "C:\\Art\\release1.2\\fig1.gif",
       "C:\\Art\\release1.2\\fig1__fr.gif", nullptr},
      {"two dots in the file name", "C:\\Art\\fig.v2.png", "C:\\Art\\fig.v2.bmp", "C:\\Art\\fig.v2__fr.bmp",
       nullptr},
      {"blanks, & and a quote", "C:\\Art\\My & 'Pics'\\a b.png", "C:\\Art\\My & 'Pics'\\a b.wmf",
       "C:\\Art\\My & 'Pics'\\a b__fr.wmf", nullptr},
      {"forward slashes", "C:/Art/v1.0/fig1.png", "C:\\Art\\v1.0\\fig1.vsd", "C:\\Art\\v1.0\\fig1__fr.vsd",
       nullptr},
      {"no extension, a dot in a folder", "C:\\Art\\release1.2\\fig1", "C:\\Art\\release1.gif", "",
       "error, could not extract the file extension."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fdk::host::transcript().clear();
    writeFile(c.source, "source");
    setPath(fig1, c.graphic);
    select(fig1);
    CopyGraphicVariants();
    if (!c.target.empty()) {
      EXPECT_EQ(readFile(c.target), "source");
    }
    if (c.alert) {
      EXPECT_TRUE(alerted(c.alert));
    } else {
      EXPECT_EQ(transcript("alert"), std::vector<std::string>{});
    }
  }
  EXPECT_FALSE(exists("C:\\Art\\release1__fr.gif"));
}

// Without a document or a graphic the copy says why; a graphic copied in has
// no files and nothing happens. The dispatcher runs the copy under its number.
TEST_F(GraphicTools, TheCopyNeedsADocumentAndAGraphic) {
  select(0);
  CopyGraphicVariants();
  EXPECT_TRUE(alerted("No graphic selected. Cannot continue."));
  select(copiedIn);
  fdk::host::transcript().clear();
  CopyGraphicVariants();
  EXPECT_EQ(transcript("alert"), std::vector<std::string>{});
  writeFile("C:\\Art\\fig1.bmp", "bmp");
  select(fig1);
  F_ApiCommand(BK_CMD_COPY_GRAPHIC_VARIANTS);
  EXPECT_EQ(readFile("C:\\Art\\fig1__fr.bmp"), "bmp");
  F_ApiSetId(0, 0, FP_ActiveDoc, 0);
  CopyGraphicVariants();
  EXPECT_TRUE(alerted("No active document. Cannot continue."));
}

// Fitting keeps the proportions and leaves a point all round; a graphic
// without width or height is left as it is.
TEST_F(GraphicTools, FitGraphicToFrame) {
  F_ObjHandleT frame = F_ApiGetId(doc, fig1, FP_FrameParent);
  struct Case {
    const char *what;
    RealT w, h, frameW, frameH;  // before
    RealT newW, newH, x, y;      // after
  } cases[] = {
      {"wide: the width fills", 100, 50, 52, 52, 50, 25, 1, 1},
      {"tall: the height fills", 50, 100, 52, 52, 25, 50, 1, 1},
      {"small: it grows", 10, 10, 42, 22, 20, 20, 1, 1},
      {"no width", 0, 50, 52, 52, 0, 50, 7, 9},
      {"no height", 100, 0, 52, 52, 100, 0, 7, 9},
  };
  auto get = [&](F_ObjHandleT o, IntT p) { return F_MetricFloat(F_ApiGetMetric(doc, o, p)); };
  auto set = [&](F_ObjHandleT o, IntT p, RealT v) { F_ApiSetMetric(doc, o, p, F_MetricMake(v)); };
  select(fig1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    set(fig1, FP_Width, c.w);
    set(fig1, FP_Height, c.h);
    set(fig1, FP_LocX, 7);
    set(fig1, FP_LocY, 9);
    set(frame, FP_Width, c.frameW);
    set(frame, FP_Height, c.frameH);
    FitGraphicToFrame();
    EXPECT_NEAR(get(fig1, FP_Width), c.newW, 0.001);
    EXPECT_NEAR(get(fig1, FP_Height), c.newH, 0.001);
    EXPECT_NEAR(get(fig1, FP_LocX), c.x, 0.001);
    EXPECT_NEAR(get(fig1, FP_LocY), c.y, 0.001);
    EXPECT_NEAR(get(frame, FP_Width), c.frameW, 0.001);
  }
  SetGraphicPresetSize();
  EXPECT_NEAR(get(fig1, FP_Width), 244.344345, 0.001);
  EXPECT_NEAR(get(fig1, FP_Height), 199.655975, 0.001);
  EXPECT_NEAR(get(fig1, FP_LocX), 1, 0.001);
  EXPECT_NEAR(get(frame, FP_Width), 246.344345, 0.001);
  EXPECT_NEAR(get(frame, FP_Height), 201.655975, 0.001);
  // Without a graphic, or a document, the user is told.
  select(0);
  FitGraphicToFrame();
  EXPECT_TRUE(alerted("Couldn't get graphic or frame ID. Cannot continue"));
  F_ApiSetId(0, 0, FP_ActiveDoc, 0);
  SetGraphicPresetSize();
  EXPECT_TRUE(alerted("No active document. Cannot continue."));
}

}  // namespace
