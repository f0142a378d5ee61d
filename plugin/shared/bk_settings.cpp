/*
 * Storage of the plug-in's general settings values.
 */
#include "bk_settings.h"

// Starting values for the settings variables declared in bk_settings.h; ReadSettingsGroup
// overwrites most general settings from the settings document, so these matter only before that
// read.
StringT gSettingsDocPath = nullptr;
StringT gSettingsTextPath = nullptr;
StringT gScriptsDocPath = nullptr;
StringT gSettingsTempPath = nullptr;
StringT gSettingsIniPath = nullptr;
// 2 means a per-user folder, not the plug-in folder.
IntT gSettingsLocation = 2;

StringT gNotepadPath = nullptr;
StringT gBatchFilePath = nullptr;
// 1 keeps the host's own Ctrl+A.
IntT gCtrlAMode = 1;
IntT gCtrlAWarning = 1;
IntT gAutoCollapseOnDocOpen = 0;
IntT gAutoCollapseOnDocSave = 0;
IntT gAutoCollapseOnXmlOpen = 0;
IntT gAutoCollapseOnXmlSave = 0;
IntT gAutoCollapseOnScreenRefresh = 0;

// OpenSettingsDoc sets this and CloseSettingsDoc clears it to 0.
F_ObjHandleT gSettingsDoc = 0;
IntT gSettingsDocIsUsers = 0;

IntT gReconfigureOnOpen = 0;
IntT gReconfigureStructureView = 0;
IntT gCustomEditorEnabled = 0;
IntT gEditorOnInsert = 0;
F_StringsT gEditorElements = {0, nullptr};
IntT gAutoPopulate = 0;
IntT gOmitExpandCollapse = 0;
StringT gTitleBarLabel = nullptr;
IntT gFixTableTitlesOnXml = 0;
IntT gAutoInsertEnabled = 0;
F_StringsT gAutoInsertExcluded = {0, nullptr};
IntT gShowPopulatedAfterSet = 0;
IntT gPasteEmptyValues = 0;
// 1 means the main menu bar; ReadSettingsGroup turns a stored 0 or less into 1.
IntT gMenuLocation = 1;
IntT gModelessSingleClick = 0;
IntT gModelessSortAttrs = 0;
IntT gModelessSortValues = 0;
IntT gModelessSplitValues = 0;
IntT gModelessJoinValues = 0;
IntT gModelessAllowDuplicates = 0;
IntT gModelessAutoCollapse = 0;
IntT gModelessRestoreChoices = 0;
IntT gModelessPreferredFirst = 0;
F_StringsT gPreferredAttrs = {0, nullptr};
StringT gFrameScriptClient = nullptr;
F_StringsT gPreScriptHistory = {0, nullptr};
F_StringsT gPostScriptHistory = {0, nullptr};
IntT gSettingsVersion1 = 0;
IntT gSettingsVersion2 = 0;

ProcessBookParmsT gProcessBookParms = {};
