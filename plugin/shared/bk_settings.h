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

/* The settings document while it is open (hidden), 0 while it is closed. */
extern F_ObjHandleT gSettingsDoc;
/* 1 while gSettingsDoc is a settings document the user had open already: it is
 * read and written as it is, never hidden, saved or closed by the plug-in. */
extern IntT gSettingsDocIsUsers;

/* The general settings: the attributes Setting1 to Setting29 of the settings
 * document's "SettingsGroupC" element. A flag counts as on only when it is 1. */
extern IntT gReconfigureOnOpen;        /* Setting1: set a document's window when it opens */
extern IntT gReconfigureStructureView; /* Setting2: set the Structure View window too */
extern IntT gCustomEditorEnabled;      /* Setting4: the modal attribute editor replaces the host's */
/* Setting5: when the modal editor opens on insertion: 1 always, 2 for the listed
 * elements, 3 for all but the listed, 4 as FrameMaker's new-element option says, 5 never. */
extern IntT gEditorOnInsert;
extern F_StringsT gEditorElements; /* Setting6: the listed element tags */
extern IntT gAutoPopulate;         /* Setting7: fill attribute values from the rules */
/* Setting8: 1: Expand and Collapse Elements stay out of the Structure View context menu. */
extern IntT gOmitExpandCollapse;
/* Setting10: FrameMaker's main window title; empty leaves FrameMaker's own title. */
extern StringT gTitleBarLabel;
extern IntT gFixTableTitlesOnXml;      /* Setting11: fix table titles after an XML document opens */
extern IntT gAutoInsertEnabled;        /* Setting12: autoinsertion */
extern F_StringsT gAutoInsertExcluded; /* Setting13: tags autoinsertion leaves alone */
extern IntT gShowPopulatedAfterSet; /* Setting14: show populated and required attributes after the editor */
extern IntT gPasteEmptyValues;      /* Setting15: Paste Markup also pastes empty values */
/* Setting16: where the plug-in's menu goes: 2 the top of FrameMaker's Element
 * menu, else FrameMaker's main menu bar (1 also the book's). */
extern IntT gMenuLocation;
/* Setting17 to Setting25: the modeless attribute editor's options. */
extern IntT gModelessSingleClick;
extern IntT gModelessSortAttrs;
extern IntT gModelessSortValues;
extern IntT gModelessSplitValues;
extern IntT gModelessJoinValues;
extern IntT gModelessAllowDuplicates;
extern IntT gModelessAutoCollapse;
extern IntT gModelessRestoreChoices;
extern IntT gModelessPreferredFirst;
extern F_StringsT gPreferredAttrs;    /* Setting26: the modeless editor's preferred attributes */
extern StringT gFrameScriptClient;    /* Setting27: the client that runs Process Book's scripts */
extern F_StringsT gPreScriptHistory;  /* Setting28: scripts run before Process Book, newest first */
extern F_StringsT gPostScriptHistory; /* Setting29: scripts run after Process Book, newest first */
/* The version fields of the "HB_Settings" element (CheckSettingsVersionFields). */
extern IntT gSettingsVersion1;
extern IntT gSettingsVersion2;

/* The options of a Process Book run. The settings keep only the conversion table
 * (Setting3, in memory with back slashes); the dialog and other clients' calls
 * set the rest. Every flag counts as set only when it is 1. */
typedef struct {
  StringT conversionTable; /* the conversion table document, "<none>" for none */
  IntT doBookUpdate;
  IntT updateNumbering;
  IntT updateXrefs;
  IntT updateOleLinks;
  IntT updateMasterPages;
  IntT updateTextInsets;
  IntT regenerateFiles;
  IntT regenerationOption; /* 1 to 4; 0 until chosen */
  IntT hideElemBoundaries;
  IntT refreshElemDefs;
  IntT saveFiles;
  IntT hideCondIndicators;
  IntT showHideConditions;
  IntT openClosedFiles;
  IntT closeOpenedFiles;
  IntT warnClosedFiles;
  F_StringsT hideConditions;
  F_StringsT showConditions;
  StringT preScript;  /* empty: none */
  StringT postScript; /* empty: none */
} ProcessBookParmsT;
extern ProcessBookParmsT gProcessBookParms;

/* ---- Settings locations, defaults and first run */
void InitSettingsPathsAndDefaults(void);
IntT InitUserSettingsArea(void);

/* ---- The settings document */
F_ObjHandleT OpenSettingsDoc(void);
F_ObjHandleT SettingsDocOpenByUser(void);
void CloseSettingsDoc(IntT save);
F_ObjHandleT OpenSettingsDialog(ConStringT resource);
void ReadSettingsGroup(IntT withHistories);
void WriteGeneralSettings(void);
void WriteScriptHistories(void);
void CheckSettingsVersionFields(void);
void MergeLegacySettings(void);

/* ---- The additional-settings text file */
F_StringsT LoadSettingsTextLines(IntT warn);
IntT ReadAdditionalSettings(IntT report);
void OpenSettingsTextFile(void);

#endif /* BK_SETTINGS_H */
