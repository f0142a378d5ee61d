/*
 * Window configuration: the preferred document window (position and size or
 * maximized, zoom, rulers, borders, text symbols, element boundaries) and
 * Structure View window, kept in the settings document's "WindowConfigParams"
 * element, applied to windows and captured from the active one.
 */
#ifndef BK_WINDOW_H
#define BK_WINDOW_H

#include <fdk/fdk.h>

/* Which values of the record the settings document gave, valid (WindowConfigT.known).
 * A value the document lacks, or one that makes no sense, is never applied. */
#define WINCFG_WINDOW 0x01       /* x, y, height and width: all given, the size above 0 */
#define WINCFG_ZOOM 0x02         /* zoom */
#define WINCFG_TEXT_SYMBOLS 0x04 /* textSymbols */
#define WINCFG_BORDERS 0x08      /* borders */
#define WINCFG_RULERS 0x10       /* rulers */
#define WINCFG_BOUNDARIES 0x20   /* boundaries */
#define WINCFG_SV_WINDOW 0x40    /* svX, svY, svHeight and svWidth, as WINCFG_WINDOW */
#define WINCFG_SV_ZOOM 0x80      /* svZoom */

/* The attributes of "WindowConfigParams", each in the field of the same meaning. */
typedef struct {
  IntT maximized;   /* IsMaximized: 1 for "True" */
  IntT x;           /* WinX */
  IntT y;           /* WinY */
  IntT height;      /* WinHeight */
  IntT width;       /* WinWidth */
  MetricT zoom;     /* WinZoom: a decimal (1.000000 is 100 %) held as a metric */
  IntT textSymbols; /* WinDispTextSymbols */
  IntT borders;     /* WinDispBorders */
  IntT rulers;      /* WinDispRulers */
  IntT boundaries;  /* WinDispBoundaries: 0 off, 1 brackets, other values tags */
  IntT svX;         /* SVX */
  IntT svY;         /* SVY */
  IntT svHeight;    /* SVHeight */
  IntT svWidth;     /* SVWidth */
  MetricT svZoom;   /* SVZoom, as zoom */
  IntT known;       /* WINCFG_ flags */
} WindowConfigT;

extern WindowConfigT gWindowConfig;

void ReadWindowConfig(void);
void ReconfigureWindow(F_ObjHandleT window);
void ReconfigureAllWindows(void);
void CaptureWindowSettings(IntT openSettings);
void BringBookToFront(void);

/* ---- Zoom texts, as the settings document keeps them */
IntT ParseZoom(ConStringT text, MetricT *zoom);
void FormatZoom(MetricT zoom, char *out, IntT size);

#endif /* BK_WINDOW_H */
