/*
 * Window configuration (see bk_window.h). Numbers go to and from the settings
 * document in the same form whatever the user's locale: a decimal point, never a
 * comma. Reconfiguring reports nothing; it only leaves out what it cannot apply.
 */
#include "bk_window.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "bk_settings.h"
#include "hb_docs.h"
#include "hb_settings.h"
#include "hb_strings.h"

#define WINDOW_GROUP "WindowConfigParams"
/* FrameMaker puts a maximized window's frame this far past the screen's left edge. */
#define MAXIMIZED_X (-6)

WindowConfigT gWindowConfig = {};

namespace {

/* Return the setting's text with blanks around it removed; "" when the
 * document lacks it or it is empty. */
std::string settingText(ConStringT name) {
  StringT text = nullptr;
  hb_GetSetting(gSettingsDoc, WINDOW_GROUP, name, &text, hb_SETTING_STRING);
  std::string value = hb_StrIsEmpty(text) ? "" : text;
  hb_StrFree(&text);
  size_t begin = value.find_first_not_of(" \t"), end = value.find_last_not_of(" \t");
  return begin == std::string::npos ? "" : value.substr(begin, end - begin + 1);
}

/* Read a number setting into *out as FrameMaker reads a number, its leading
 * digits ("1100px" is 1100; no digits give 0). False (and *out untouched) when
 * the document lacks it or it is empty. */
bool readInt(ConStringT name, IntT *out) {
  std::string text = settingText(name);
  if (text.empty()) return false;
  *out = F_StrAlphaToInt(text.c_str());
  return true;
}

/* Read a window's position and size (X, Y, height, width) into `values`.
 * Returns the flags of those given and applicable, `firstFlag` for X and the
 * next three for the others: a size of 0 or less is not applicable. */
IntT readWindow(ConStringT x, ConStringT y, ConStringT height, ConStringT width, IntT *values,
                IntT firstFlag) {
  ConStringT names[4] = {x, y, height, width};
  IntT known = 0;
  for (int i = 0; i < 4; ++i)
    if (readInt(names[i], &values[i]) && (i < 2 || values[i] > 0)) known |= firstFlag << i;
  return known;
}

/* Set those of a window's position and size values (X, Y, height, width) whose
 * flags are in `known`, `firstFlag` for X and the next three for the others. */
void setWindow(F_ObjHandleT window, const IntT *values, IntT known, IntT firstFlag) {
  const IntT properties[4] = {FP_WindowX, FP_WindowY, FP_WindowHeight, FP_WindowWidth};
  for (int i = 0; i < 4; ++i)
    if (known & (firstFlag << i)) F_ApiSetInt(0, window, properties[i], values[i]);
}

/* Run one host function code (on the active window). */
void runFcode(IntT code) { F_ApiFcodes(1, &code); }

/* Write a window's position, size and zoom into the open settings document
 * under the four names and the zoom name given. */
void captureWindow(F_ObjHandleT window, ConStringT x, ConStringT y, ConStringT height, ConStringT width,
                   ConStringT zoom) {
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, x, F_ApiGetInt(0, window, FP_WindowX), nullptr, hb_SETTING_INT);
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, y, F_ApiGetInt(0, window, FP_WindowY), nullptr, hb_SETTING_INT);
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, height, F_ApiGetInt(0, window, FP_WindowHeight), nullptr,
                hb_SETTING_INT);
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, width, F_ApiGetInt(0, window, FP_WindowWidth), nullptr,
                hb_SETTING_INT);
  char text[64];
  FormatZoom(F_ApiGetMetric(0, window, FP_Zoom), text, sizeof text);
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, zoom, 0, text, hb_SETTING_STRING);
}

/* Write an integer property of a document into the open settings document. */
void captureInt(F_ObjHandleT doc, IntT property, ConStringT name) {
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, name, F_ApiGetInt(0, doc, property), nullptr, hb_SETTING_INT);
}

}  // namespace

/* ---------------------------------------------------------------- zoom texts */

/*
 * Read a zoom written as a decimal number (1.25 is 125 %) into a metric: the
 * leading number of the text, blanks before it skipped and whatever follows it
 * ignored ("1.5x" is 1.5), with a decimal point whatever the locale. Returns 1,
 * or 0 (and *zoom untouched) for a text that does not start with a number, a
 * zoom of 0 or less, or one too large for a metric.
 */
IntT ParseZoom(ConStringT text, MetricT *zoom) {
  if (!text || !zoom) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  double value = 0;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), value, std::chars_format::fixed);
  if (error != std::errc()) return 0;
  double metric = std::round(value * 65536.0);
  if (!(metric >= 1 && metric <= INT_MAX)) return 0;
  *zoom = static_cast<MetricT>(metric);
  return 1;
}

/*
 * Write a zoom metric into `out` (of `size` bytes) as a decimal with six places,
 * 1.250000 for 125 %. A buffer too small for it gets "".
 */
void FormatZoom(MetricT zoom, char *out, IntT size) {
  if (!out || size <= 0) return;
  auto [end, error] = std::to_chars(out, out + size - 1, zoom / 65536.0, std::chars_format::fixed, 6);
  *(error == std::errc() ? end : out) = '\0';
}

/* ---------------------------------------------------------------- reading */

/*
 * Read the window configuration from the open settings document into
 * gWindowConfig. Numbers are read by their leading digits; values the document
 * lacks, and sizes and zooms of 0 or less, are left out of `known`, so they are
 * never applied.
 */
void ReadWindowConfig(void) {
  WindowConfigT c = {};
  c.maximized = hb_GetSetting(gSettingsDoc, WINDOW_GROUP, "IsMaximized", nullptr, hb_SETTING_BOOL);
  IntT window[4] = {};
  c.known |= readWindow("WinX", "WinY", "WinHeight", "WinWidth", window, WINCFG_X);
  c.x = window[0], c.y = window[1], c.height = window[2], c.width = window[3];
  if (ParseZoom(settingText("WinZoom").c_str(), &c.zoom)) c.known |= WINCFG_ZOOM;
  if (readInt("WinDispTextSymbols", &c.textSymbols)) c.known |= WINCFG_TEXT_SYMBOLS;
  if (readInt("WinDispBorders", &c.borders)) c.known |= WINCFG_BORDERS;
  if (readInt("WinDispRulers", &c.rulers)) c.known |= WINCFG_RULERS;
  if (readInt("WinDispBoundaries", &c.boundaries)) c.known |= WINCFG_BOUNDARIES;
  IntT view[4] = {};
  c.known |= readWindow("SVX", "SVY", "SVHeight", "SVWidth", view, WINCFG_SV_X);
  c.svX = view[0], c.svY = view[1], c.svHeight = view[2], c.svWidth = view[3];
  if (ParseZoom(settingText("SVZoom").c_str(), &c.svZoom)) c.known |= WINCFG_SV_ZOOM;
  gWindowConfig = c;
}

/* ---------------------------------------------------------------- applying */

/*
 * Set a document window, or the Structure View window, to the configuration.
 * The Structure View window changes only when gReconfigureStructureView is 1. A
 * document window is maximized or restored through the host's function codes,
 * which act on the active window, so a window that is not active (one opened
 * hidden) only gets its position and size set. Window 0 does nothing.
 */
void ReconfigureWindow(F_ObjHandleT window) {
  if (FO_KindOf(window) != FO_Doc) return;
  const WindowConfigT &c = gWindowConfig;
  if (window == hb_FindStructureView()) {
    if (gReconfigureStructureView != 1) return;
    const IntT values[4] = {c.svX, c.svY, c.svHeight, c.svWidth};
    setWindow(window, values, c.known, WINCFG_SV_X);
    if (c.known & WINCFG_SV_ZOOM) F_ApiSetMetric(0, window, FP_Zoom, c.svZoom);
    F_ApiRedisplay(window);
    return;
  }
  bool active = window == F_ApiGetId(0, 0, FP_ActiveDoc);
  if (c.maximized) {
    if (active) runFcode(FC_MaximizeWindow);
  } else if (c.known & WINCFG_WINDOW) {
    if (active) runFcode(FC_RestoreWindow);
    const IntT values[4] = {c.x, c.y, c.height, c.width};
    setWindow(window, values, c.known, WINCFG_X);
  }
  if (c.known & WINCFG_ZOOM) F_ApiSetMetric(0, window, FP_Zoom, c.zoom);
  if (c.known & WINCFG_RULERS) F_ApiSetInt(0, window, FP_ShowRulers, c.rulers);
  if (c.known & WINCFG_BORDERS) F_ApiSetInt(0, window, FP_ShowBorders, c.borders);
  if (c.known & WINCFG_TEXT_SYMBOLS) F_ApiSetInt(0, window, FP_ShowTextSymbols, c.textSymbols);
  if (c.known & WINCFG_BOUNDARIES) F_ApiSetInt(0, window, FP_ElementBoundaryDisplay, c.boundaries);
}

/* Set every open document's window to the configuration, in FrameMaker's order. */
void ReconfigureAllWindows(void) {
  for (F_ObjHandleT doc = F_ApiGetId(0, 0, FP_FirstOpenDoc); doc; doc = F_ApiGetId(0, doc, FP_NextOpenDoc))
    ReconfigureWindow(doc);
}

/* ---------------------------------------------------------------- capturing */

/*
 * Store the active document's window (and the Structure View window, when one
 * is open) as the configuration, after the user agrees, and read it back into
 * gWindowConfig. With `openSettings` 1 the settings document is opened first
 * and closed afterwards (saved when something was stored); with 0 the open one
 * is used and stays open.
 */
void CaptureWindowSettings(IntT openSettings) {
  if (openSettings) OpenSettingsDoc();
  if (!gSettingsDoc) {
    F_ApiAlert(
        "An error has occurred while accessing your settings document. This command will need to abort. "
        "Please "
        "contact Harbrook.",
        FF_ALERT_CONTINUE_NOTE);
    return;
  }
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  bool go = doc != 0;
  if (!go)
    F_ApiAlert(
        "There is no active active document from which to capture settings. Please make the desired document "
        "active and try again.",
        FF_ALERT_CONTINUE_NOTE);
  else
    go = F_ApiAlert(
             "This command will capture the settings of the active document and store them as your preferred "
             "settings, for automatic window configuration. Are you sure you want to continue?",
             FF_ALERT_YES_DEFAULT) == 0;
  if (!go) {
    if (openSettings) CloseSettingsDoc(0);
    return;
  }
  IntT x = F_ApiGetInt(0, doc, FP_WindowX), width = F_ApiGetInt(0, doc, FP_WindowWidth);
  IntT maximized = x == MAXIMIZED_X && width == F_ApiGetInt(0, 0, FP_ScreenWidth);
  captureWindow(doc, "WinX", "WinY", "WinHeight", "WinWidth", "WinZoom");
  hb_SetSetting(gSettingsDoc, WINDOW_GROUP, "IsMaximized", maximized, nullptr, hb_SETTING_BOOL);
  captureInt(doc, FP_ShowRulers, "WinDispRulers");
  captureInt(doc, FP_ShowBorders, "WinDispBorders");
  captureInt(doc, FP_ShowTextSymbols, "WinDispTextSymbols");
  captureInt(doc, FP_ElementBoundaryDisplay, "WinDispBoundaries");
  if (F_ObjHandleT view = hb_FindStructureView())
    captureWindow(view, "SVX", "SVY", "SVHeight", "SVWidth", "SVZoom");
  ReadWindowConfig();
  if (openSettings) CloseSettingsDoc(1);
}

/*
 * Bring the book after the active one among the open books to the front (the
 * first open book after the last, or when no book is active). No open book:
 * nothing happens.
 */
void BringBookToFront(void) {
  F_ObjHandleT active = F_ApiGetId(0, 0, FP_ActiveBook);
  F_ObjHandleT book = active ? F_ApiGetId(0, active, FP_NextOpenBook) : 0;
  if (!book) book = F_ApiGetId(0, 0, FP_FirstOpenBook);
  if (book) F_ApiSetInt(0, book, FP_IsInFront, 1);
}
