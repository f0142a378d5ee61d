/*
 * The plug-in's general settings values, as start-up and the commands read them.
 */
#ifndef BK_SETTINGS_H
#define BK_SETTINGS_H

#include <fdk/fdk.h>

/* Where the settings live: the settings document and the additional-settings
 * text file (in the per-user folder, or the plug-in folder), the scripts
 * document, the temporary document of a settings merge, and the plug-in
 * folder's INI file. */
extern StringT gSettingsDocPath;
extern StringT gSettingsTextPath;
extern StringT gScriptsDocPath;
extern StringT gSettingsTempPath;
extern StringT gSettingsIniPath;
/* 1: the settings stay in the plug-in folder; 2: a per-user folder. */
extern IntT gSettingsLocation;

/* The additional settings (the text file). */
extern StringT gNotepadPath;   /* the editor the settings file is opened with */
extern StringT gBatchFilePath; /* run after Save As XML */
extern IntT gCtrlAMode;        /* 1 the host's Ctrl+A, 2 select element, 3 select ... (SELECT_F) */
extern IntT gCtrlAWarning;     /* warn once before the changed Ctrl+A */
extern IntT gAutoCollapseOnDocOpen;
extern IntT gAutoCollapseOnDocSave;
extern IntT gAutoCollapseOnXmlOpen;
extern IntT gAutoCollapseOnXmlSave;
extern IntT gAutoCollapseOnScreenRefresh;

/* FrameMaker's main window title; empty leaves FrameMaker's own title. */
extern StringT gTitleBarLabel;
/* Where the plug-in's menu goes: 2 the top of FrameMaker's Element menu, else
 * FrameMaker's main menu bar (1 also the book's). */
extern IntT gMenuLocation;
/* 1: Expand and Collapse Elements stay out of the Structure View context menu. */
extern IntT gOmitExpandCollapse;

/* ---- Settings locations, defaults and first run */
void InitPathsAndDefaults(void);
IntT InitUserSettingsArea(void);

/* ---- The additional-settings text file */
F_StringsT LoadSettingsTextLines(IntT warn);
IntT ReadAdditionalSettings(IntT report);
void OpenSettingsTextFile(void);

#endif /* BK_SETTINGS_H */
