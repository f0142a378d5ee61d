/*
 * Storage of the plug-in's general settings values.
 */
#include "bk_settings.h"

// Every path starts null until start-up sets it.
StringT gSettingsDocPath = nullptr;
StringT gSettingsTextPath = nullptr;
StringT gScriptsDocPath = nullptr;
StringT gSettingsTempPath = nullptr;
StringT gSettingsIniPath = nullptr;
// The defaults: settings in a per-user folder, the host's own Ctrl+A with a warning, no
// auto-collapse, and the menu in the main menu bars.
IntT gSettingsLocation = 2;

StringT gNotepadPath = nullptr;
StringT gBatchFilePath = nullptr;
IntT gCtrlAMode = 1;
IntT gCtrlAWarning = 1;
IntT gAutoCollapseOnDocOpen = 0;
IntT gAutoCollapseOnDocSave = 0;
IntT gAutoCollapseOnXmlOpen = 0;
IntT gAutoCollapseOnXmlSave = 0;
IntT gAutoCollapseOnScreenRefresh = 0;

StringT gTitleBarLabel = nullptr;
IntT gMenuLocation = 1;
IntT gOmitExpandCollapse = 0;
