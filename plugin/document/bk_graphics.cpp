/*
 * Graphics and referenced-file tools: the referenced-file manager shows and
 * changes the file the selected graphic points to, CopyGraphicVariants copies
 * the graphic's same-named image files to "__fr" variants, and two routines
 * size the graphic in its anchored frame. Files are copied by the library's
 * file copy; no path ever reaches a command interpreter.
 */
#include "bk_graphics.h"

#include <string>

#include "bk_dialogs.h"
#include "bk_messages.h"
#include "hb_dialogs.h"
#include "hb_filetests.h"
#include "hb_graphics.h"
#include "hb_messages.h"
#include "hb_strings.h"
#include "hb_system.h"
#include "hb_translate.h"

#define NO_DOCUMENT "No active document. Cannot continue."
#define NO_GRAPHIC "No graphic selected. Cannot continue."
#define NO_GRAPHIC_OR_FRAME "Couldn't get graphic or frame ID. Cannot continue"
#define NO_EXTENSION "error, could not extract the file extension."
#define CRITICAL_DIALOG_ERROR "A critical error occurred opening the dialog box. Please contact Harbrook."

namespace {

/* The image files a graphic may have beside it, in the order they are copied,
 * with the name the overwrite question gives each. */
struct Variant {
  ConStringT extension;
  ConStringT question;
};
constexpr Variant kVariants[] = {
    {"wmf", "WMF version already exists. Overwrite?"}, {"bmp", "BMP version already exists. Overwrite?"},
    {"png", "PNG version already exists. Overwrite?"}, {"vsd", "VSD version already exists. Overwrite?"},
    {"jpg", "JPG version already exists. Overwrite?"}, {"gif", "GIF version already exists. Overwrite?"}};

/* Store the active document and its first selected graphic with the anchored
 * frame that holds it (each 0 when there is none). */
void selection(F_ObjHandleT *doc, F_ObjHandleT *frame, F_ObjHandleT *graphic) {
  *doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  *frame = *graphic = 0;
  if (*doc) hb_GetSelectedFrameAndGraphic(*doc, frame, graphic);
}

/* Return the selected graphic and its frame for the sizing routines, or show
 * why there are none and return 0. */
F_ObjHandleT sizingTarget(F_ObjHandleT *doc, F_ObjHandleT *frame) {
  F_ObjHandleT graphic = 0;
  selection(doc, frame, &graphic);
  if (!*doc) {
    PluginAlert(NO_DOCUMENT);
    return 0;
  }
  if (!graphic || !*frame) {
    PluginAlert(NO_GRAPHIC_OR_FRAME);
    return 0;
  }
  return graphic;
}

/* Return a measure of an object in points. */
RealT points(F_ObjHandleT doc, F_ObjHandleT object, IntT property) {
  return F_MetricFloat(F_ApiGetMetric(doc, object, property));
}

/* Set a measure of an object in points. */
void setPoints(F_ObjHandleT doc, F_ObjHandleT object, IntT property, RealT value) {
  F_ApiSetMetric(doc, object, property, F_MetricMake(value));
}

/* Return the byte position of the "." that starts the extension of the file
 * name at the end of `path`, or -1 when the file name has none. A "." in a
 * folder name is no extension. */
IntT extensionDot(const std::string &path) {
  size_t nameStart = path.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < nameStart ? -1 : static_cast<IntT>(dot);
}

}  // namespace

/* ---------------------------------------------------------------- the file manager */

/*
 * Open the referenced-file manager modelessly, filled for the selected graphic.
 * A manager still held is closed first, so there is only ever one. When the
 * resource cannot be opened the user is told and hb_gAbort is set.
 */
void RefFileManagerOpen(void) {
  gFileManagerDlg = hb_DlgCloseIfOpen(gFileManagerDlg);
  gFileManagerDlg = F_ApiOpenResource(FO_DialogResource, "bk_RefFileManager");
  if (!gFileManagerDlg) {
    PluginAlert(CRITICAL_DIALOG_ERROR);
    hb_gAbort = 1;
    return;
  }
  RefreshFileManager();
  F_ApiModelessDialog(BK_DLG_FILE_MANAGER, gFileManagerDlg);
}

/*
 * Show the path of the selected graphic's file in the manager, with "/" for
 * every "\"; a graphic without a file shows BK_NO_REFERENCED_FILE. Without an
 * active document, a selected graphic or its anchored frame the box is left
 * as it is.
 */
void RefreshFileManager(void) {
  hb_DebugPrompt1("RefreshFileManager - Start");
  F_ObjHandleT doc, frame, graphic;
  selection(&doc, &frame, &graphic);
  if (!doc || !graphic || !frame) return;
  StringT path = F_ApiGetString(doc, graphic, FP_InsetFile);
  if (hb_StrIsEmpty(path)) hb_StrSet(&path, BK_NO_REFERENCED_FILE);
  hb_StrReplaceAll(&path, "\\", "/", 1);
  hb_DlgSetText(gFileManagerDlg, FM_PATH, path, HB_NO_TRANSLATION_TABLE);
  hb_StrFree(&path);
}

/*
 * Make the manager's path (with "\" for every "/") the selected graphic's
 * file. An empty box, and the placeholder shown for a graphic without a file,
 * change nothing: the placeholder is no path.
 */
void SetReferencedFilePath(void) {
  F_ObjHandleT doc, frame, graphic;
  selection(&doc, &frame, &graphic);
  if (!doc || !graphic || !frame) return;
  StringT path = hb_DlgGetText(gFileManagerDlg, FM_PATH, HB_NO_TRANSLATION_TABLE);
  if (!hb_StrIsEmpty(path) && !hb_StrEqual(path, BK_NO_REFERENCED_FILE)) {
    hb_StrReplaceAll(&path, "/", "\\", 1);
    F_ApiSetString(doc, graphic, FP_InsetFile, path);
  }
  hb_StrFree(&path);
}

/* ---------------------------------------------------------------- variants */

/*
 * Copy each image file beside the selected graphic's file that has its name
 * and one of the extensions wmf, bmp, png, vsd, jpg and gif to the same name
 * with "__fr" added ("fig1.png" to "fig1__fr.png"). An existing copy is
 * replaced only when the user agrees. The name is cut at the last "." of the
 * file name; a file name without one is refused with an alert. A copy that
 * fails is not reported.
 */
void CopyGraphicVariants(void) {
  F_ObjHandleT doc, frame, graphic;
  selection(&doc, &frame, &graphic);
  if (!doc) {
    PluginAlert(NO_DOCUMENT);
    return;
  }
  if (!graphic) {
    PluginAlert(NO_GRAPHIC);
    return;
  }
  StringT path = F_ApiGetString(doc, graphic, FP_InsetFile);
  std::string file = hb_StrIsEmpty(path) ? std::string() : std::string(path);
  hb_StrFree(&path);
  if (file.empty()) return;
  IntT dot = extensionDot(file);
  if (dot < 0) {
    PluginAlert(NO_EXTENSION);
    return;
  }
  std::string base = file.substr(0, static_cast<size_t>(dot));
  for (const Variant &v : kVariants) {
    std::string source = base + "." + v.extension;
    if (!hb_FileExists(source.c_str())) continue;
    std::string target = base + "__fr." + v.extension;
    if (hb_FileExists(target.c_str()) && !PluginConfirm(v.question)) continue;
    hb_ShellCopyFile(source.c_str(), target.c_str());
  }
}

/* ---------------------------------------------------------------- sizes */

/*
 * Give the selected graphic the preset size (244.344345 by 199.655975 points,
 * at 1, 1 in its frame) and its anchored frame a size 2 points larger each
 * way. Without an active document, or a graphic and its frame, the user is
 * told and nothing changes.
 */
void SetGraphicPresetSize(void) {
  F_ObjHandleT doc, frame;
  F_ObjHandleT graphic = sizingTarget(&doc, &frame);
  if (!graphic) return;
  setPoints(doc, graphic, FP_Width, 244.344345);
  setPoints(doc, graphic, FP_Height, 199.655975);
  setPoints(doc, graphic, FP_LocX, 1);
  setPoints(doc, graphic, FP_LocY, 1);
  setPoints(doc, frame, FP_Width, 246.344345);
  setPoints(doc, frame, FP_Height, 201.655975);
}

/*
 * Scale the selected graphic, keeping its proportions, to fill its anchored
 * frame less 2 points across or down (whichever is reached first), and place
 * it at 1, 1. Without an active document, or a graphic and its frame, the user
 * is told; a graphic without width or height cannot be scaled and is left as
 * it is.
 */
void FitGraphicToFrame(void) {
  F_ObjHandleT doc, frame;
  F_ObjHandleT graphic = sizingTarget(&doc, &frame);
  if (!graphic) return;
  RealT w = points(doc, graphic, FP_Width), h = points(doc, graphic, FP_Height);
  if (w <= 0 || h <= 0) return;
  RealT frameW = points(doc, frame, FP_Width), frameH = points(doc, frame, FP_Height);
  if (frameH / h > frameW / w) {
    setPoints(doc, graphic, FP_Width, frameW - 2);
    setPoints(doc, graphic, FP_Height, h * (frameW - 2) / w);
  } else {
    setPoints(doc, graphic, FP_Height, frameH - 2);
    setPoints(doc, graphic, FP_Width, w * (frameH - 2) / h);
  }
  setPoints(doc, graphic, FP_LocX, 1);
  setPoints(doc, graphic, FP_LocY, 1);
}
