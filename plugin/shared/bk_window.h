/*
 * Window configuration: the preferred document window (position and size or
 * maximized, zoom, rulers, borders, text symbols, element boundaries) and
 * Structure View window, kept in the settings document's "WindowConfigParams"
 * element, applied to windows and captured from the active one.
 */
#ifndef BK_WINDOW_H
#define BK_WINDOW_H

#include <fdk/fdk.h>

/* Hosts older than this major version get window configuration: its commands
 * (2, 3, 4 and 12), their part of the main menu, and General Settings' two
 * reconfiguration items. */
#define BK_WINDOW_COMMANDS_BEFORE_HOST 9

/* Which values of the record the settings document gave, each applicable
 * (WindowConfigT.known). A value the document lacks, or one that cannot be
 * applied (a size or zoom of 0 or less), is never applied; the others are. */
#define WINCFG_X 0x0001
#define WINCFG_Y 0x0002
#define WINCFG_HEIGHT 0x0004 /* above 0 */
#define WINCFG_WIDTH 0x0008  /* above 0 */
#define WINCFG_ZOOM 0x0010   /* above 0 */
#define WINCFG_TEXT_SYMBOLS 0x0020
#define WINCFG_BORDERS 0x0040
#define WINCFG_RULERS 0x0080
#define WINCFG_BOUNDARIES 0x0100
#define WINCFG_SV_X 0x0200 /* the Structure View's, as the document window's */
#define WINCFG_SV_Y 0x0400
#define WINCFG_SV_HEIGHT 0x0800
#define WINCFG_SV_WIDTH 0x1000
#define WINCFG_SV_ZOOM 0x2000
/* Any of a window's position and size values. */
#define WINCFG_WINDOW (WINCFG_X | WINCFG_Y | WINCFG_HEIGHT | WINCFG_WIDTH)
#define WINCFG_SV_WINDOW (WINCFG_SV_X | WINCFG_SV_Y | WINCFG_SV_HEIGHT | WINCFG_SV_WIDTH)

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
