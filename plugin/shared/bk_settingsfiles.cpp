/*
 * Where the settings live and how they start: the paths of the settings files,
 * the location mode from the plug-in folder's INI file, the built-in defaults,
 * the per-user folder made on a user's first start; and the additional-settings
 * text file read into memory.
 */
#include <string>

#include "bk_messages.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_system.h"
#include "hb_textfiles.h"
#include "hb_values.h"

#define SETTINGS_DOC_NAME "HB_BrambleKit_Settings.fm"
#define SETTINGS_TEXT_NAME "HB_BrambleKit_Settings.txt"
#define INI_NAME "HB_BrambleKit.ini"

namespace {

std::string joined(ConStringT folder, ConStringT name) {
  return std::string(folder ? folder : "") + "\\" + name;
}

void setPath(StringT *var, const std::string &path) { hb_StrSet(var, path.c_str()); }

/* Make a folder, through the file calls and else the shell; true when it exists. */
bool makeFolder(ConStringT path) {
  if (hb_FolderExists(path)) return true;
  if (FilePathT *fp = F_PathNameToFilePath(path, nullptr, FDefaultPath)) {
    F_MakeDir(fp);
    F_FilePathFree(fp);
  }
  if (!hb_FolderExists(path)) hb_ShellMakeDir(path);
  return hb_FolderExists(path);
}

/* Say why the latest file copy failed, from the reason the copy left (GetLastError). */
std::string copyFailure() {
  switch (win_GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
      return "the file to copy does not exist";
    case ERROR_PATH_NOT_FOUND:
      return "the folder to copy into does not exist";
    case ERROR_ACCESS_DENIED:
      return "access was denied";
    case ERROR_FILE_EXISTS:
      return "a file of that name is in the way";
    case ERROR_DISK_FULL:
      return "the disk is full";
    case ERROR_READ_FAULT:
      return "the file to copy could not be read";
    case ERROR_INVALID_NAME:
      return "a path is not a valid file name";
    default:
      return "the copy could not be written";
  }
}

/* A string setting of the text file, or its default. */
void readString(const F_StringsT *lines, ConStringT key, ConStringT fallback, StringT *var) {
  StringT value = hb_StringsGetString(lines, key, 0, "=", 1, fallback);
  hb_StrMove(&value, var, 1);
}

IntT readBool(const F_StringsT *lines, ConStringT key, IntT fallback) {
  return hb_StringsGetBool(lines, key, fallback, 0, "=");
}

}  // namespace

/* ---------------------------------------------------------------- locations and defaults */

/*
 * Build the settings paths from the plug-in folder, choose the location mode
 * (the plug-in folder when the INI file's SETTINGS_LOCATION begins with "IN",
 * else a per-user folder) and set the settings' built-in defaults. The tools'
 * start state is start-up's to put back (InitPathsAndDefaults).
 */
void InitSettingsPathsAndDefaults(void) {
  StringT folder = F_ApiClientDir();
  setPath(&gSettingsDocPath, joined(folder, SETTINGS_DOC_NAME));
  setPath(&gSettingsTextPath, joined(folder, SETTINGS_TEXT_NAME));
  setPath(&gScriptsDocPath, joined(folder, "HB_BrambleKit_Scripts.fm"));
  setPath(&gSettingsTempPath, joined(folder, "HB_SettingsTEMP_BK.fm"));
  setPath(&gSettingsIniPath, joined(folder, INI_NAME));
  F_ApiDeallocateString(&folder);

  gSettingsLocation = 2;
  F_StringsT lines;
  hb_StringsInit(&lines, 0, 0);
  if (hb_ReadTextFileLines(gSettingsIniPath, &lines)) {
    hb_StringsTrim(&lines);
    StringT location = hb_StringsGetString(&lines, "SETTINGS_LOCATION", 0, "=", 1, "");
    if (hb_StrStartsWith(location, "IN", 0)) gSettingsLocation = 1;
    hb_StrFree(&location);
  }
  hb_StringsFree(&lines);

  hb_StrSet(&gNotepadPath, "");
  hb_StrSet(&gBatchFilePath, "");
  hb_StrSet(&gTitleBarLabel, "Adobe FrameMaker (Structured)");
  hb_StrSet(&gFrameScriptClient, "fsl");
  hb_StrSet(&gProcessBookParms.conversionTable, "<none>");
  hb_StrSet(&gProcessBookParms.preScript, "");
  hb_StrSet(&gProcessBookParms.postScript, "");
  for (F_StringsT *list :
       {&gProcessBookParms.hideConditions, &gProcessBookParms.showConditions, &gPreScriptHistory,
        &gPostScriptHistory, &gEditorElements, &gAutoInsertExcluded, &gPreferredAttrs})
    hb_StringsFree(list);
}

/*
 * Make the per-user settings folder on a user's first start: the folder, its INI
 * file with the plug-in's version, and copies of the settings document and text
 * file from the plug-in folder (existing files are never replaced); then the
 * settings paths name the per-user files. Returns 1, or 0 when the folder or
 * the settings document could not be made.
 */
IntT InitUserSettingsArea(void) {
  StringT makerFolder = hb_UserDataFolder("", "", 0);
  StringT folder = hb_UserDataFolder("", "HB_BrambleKit", 0);
  IntT ok = 1;
  if (!folder || !makerFolder) {
    PluginAlert(
        "The plugin was unable to find the application-data folder (the APPDATA environment variable) in "
        "which to store your settings.\n\n The plugin is unable to initialize.");
    ok = 0;
  } else if (!hb_FolderExists(folder)) {
    // The maker's folder first, then the plug-in's inside it.
    makeFolder(makerFolder);
    if (!makeFolder(folder)) {
      std::string message =
          "The plugin was unable to create the following directory in which to store your settings:\n\n" +
          std::string(folder) +
          "\n\n The plugin is unable to initialize.\n\nYou may need to create this folder manually, after "
          "which the "
          "plugin should be able to initialize. You can find more information in the installation "
          "document.\n\nThis "
          "may be an installation configuration issue... please contact a system admin or Harbrook for more "
          "information.";
      PluginAlert(message.c_str());
      ok = 0;
    }
  }
  if (!ok) {
    hb_StrFree(&makerFolder);
    hb_StrFree(&folder);
    return 0;
  }
  std::string ini = joined(folder, INI_NAME), doc = joined(folder, SETTINGS_DOC_NAME),
              text = joined(folder, SETTINGS_TEXT_NAME);
  if (!hb_FileExists(ini.c_str())) {
    std::string version =
        std::string(gVersionMajor ? gVersionMajor : "") + "." + (gVersionMinor ? gVersionMinor : "");
    F_StringsT lines;
    hb_StringsInit(&lines, 0, 0);
    for (ConStringT line : {version.c_str(), "", "WARNING! DO NOT MODIFY THIS FILE!"})
      hb_StringsAppend(&lines, line);
    hb_WriteTextFileLines(ini.c_str(), &lines);
    hb_StringsFree(&lines);
  }
  if (!hb_FileExists(doc.c_str())) {
    // A document the user has open (under whatever name, which the open hands
    // back as open before) is copied from disk: saving it would rename their
    // window to the per-user path and put their unsaved edits in the copy.
    IntT openedHere = 0;
    F_ObjHandleT original = hb_OpenDocumentOwned(gSettingsDocPath, 0, 1, 1, 1, 1, 1, &openedHere);
    F_ObjHandleT saved = openedHere ? hb_SaveDocument(original, doc.c_str(), -1, 1, 0, 0) : 0;
    // Saved or not, the document opened off screen for the save is closed again.
    if (saved) F_ApiClose(saved, FF_CLOSE_MODIFIED);
    if (!saved && openedHere) F_ApiClose(original, FF_CLOSE_MODIFIED);
    // The copy is whole or none at all, so a later start never trusts a cut document.
    std::string failure;
    if (!saved && hb_ShellCopyFile(gSettingsDocPath, doc.c_str()) != 0)
      failure = "\n\nThe settings document could not be copied from:\n\n" +
                std::string(gSettingsDocPath ? gSettingsDocPath : "") + "\n\n(" + copyFailure() + ").";
    if (!hb_FileExists(doc.c_str())) {
      std::string message =
          "A critical error occurred while creating and/or retrieving a copy of your local settings "
          "at:\n\n" +
          doc + failure + "\n\nPlease contact an administrator or Harbrook.";
      PluginAlert(message.c_str());
      ok = 0;
    }
  }
  if (!hb_FileExists(text.c_str())) hb_ShellCopyFile(gSettingsTextPath, text.c_str());
  setPath(&gSettingsDocPath, doc);
  setPath(&gSettingsTextPath, text);
  hb_StrFree(&makerFolder);
  hb_StrFree(&folder);
  return ok;
}

/* ---------------------------------------------------------------- the additional-settings file */

/*
 * Return a new list of the lines of the additional-settings file (empty when it
 * cannot be read); with `warn`, a file that cannot be read or has fewer than two
 * lines is reported.
 */
F_StringsT LoadSettingsTextLines(IntT warn) {
  F_StringsT lines;
  hb_StringsInit(&lines, 0, 0);
  FA_errno = FE_Success;
  IntT read = hb_ReadTextFileLines(gSettingsTextPath, &lines);
  if (warn && (!read || lines.len < 2)) {
    // A device, a pipe or a file far larger than any settings file is not read at all.
    const char *why = !read && FA_errno == FE_BadFileType
                          ? "\n\n...is not a text file, or is larger than 16 MB, and was not read."
                          : "\n\n...appears to be invalid, or perhaps the file is empty.";
    std::string message = "--> HB Bramble Kit message <--\n\nThe settings file at:\n\n" +
                          std::string(gSettingsTextPath ? gSettingsTextPath : "") + why +
                          " Without this file, the settings cannot be read and the software may not work as "
                          "expected.";
    F_ApiAlert(message.c_str(), FF_ALERT_CONTINUE_NOTE);
  }
  return lines;
}

/*
 * Read the additional settings into memory (comment lines, beginning with ";",
 * and separator lines, beginning with "----------", left out); with `report`,
 * say so when done, unless nothing was read (a missing or empty file, which
 * the warning has reported). Returns 1.
 */
IntT ReadAdditionalSettings(IntT report) {
  F_StringsT all = LoadSettingsTextLines(1);
  bool readAny = all.val && all.len > 0;
  F_StringsT lines;
  hb_StringsInit(&lines, 0, 0);
  for (UIntT i = 0; all.val && i < all.len; ++i)
    if (!hb_StrStartsWith(all.val[i], ";", 0) && !hb_StrStartsWith(all.val[i], "----------", 0))
      hb_StringsAppend(&lines, all.val[i]);
  hb_StringsFree(&all);

  readString(&lines, "NOTEPAD_EXE_PATH", "C:\\Windows\\NOTEPAD.EXE", &gNotepadPath);
#if HB_BUILD_HOST_VERSION >= 17
  readString(&lines, "BATCH_FILE_PATH", "", &gBatchFilePath);
#endif
  StringT ctrlA = hb_StringsGetString(&lines, "CTRL_A_SPECIAL_BEHAVIOR", 0, "=", 1, "None");
  gCtrlAMode = hb_StrStartsWith(ctrlA, "SELECT_E", 0) ? 2 : hb_StrStartsWith(ctrlA, "SELECT_F", 0) ? 3 : 1;
  hb_StrFree(&ctrlA);
  gCtrlAWarning = readBool(&lines, "CTRL_A_DO_INITIAL_WARNING", 1);
  gAutoCollapseOnDocOpen = readBool(&lines, "AUTO_COLLAPSE_ATTRS_-_ON_DOC_OPEN", 0);
  gAutoCollapseOnDocSave = readBool(&lines, "AUTO_COLLAPSE_ATTRS_-_ON_DOC_SAVE", 0);
  gAutoCollapseOnXmlOpen = readBool(&lines, "AUTO_COLLAPSE_ATTRS_-_ON_XML_OPEN", 0);
  gAutoCollapseOnXmlSave = readBool(&lines, "AUTO_COLLAPSE_ATTRS_-_ON_XML_SAVE", 0);
#if HB_BUILD_HOST_VERSION >= 15
  gAutoCollapseOnScreenRefresh = readBool(&lines, "AUTO_COLLAPSE_ATTRS_-_ON_SCREEN_REFRESH", 0);
#endif
  hb_StringsFree(&lines);
  if (report && readAny) PluginAlert("Settings read complete.");
  return 1;
}

/* Open the additional-settings file in the configured editor, after saying how. */
void OpenSettingsTextFile(void) {
  std::string message =
      "This command will attempt to open a text file containing additional plugin settings in Notepad, at "
      "the following "
      "path:\n\n" +
      std::string(gSettingsTextPath ? gSettingsTextPath : "") +
      "\n\nIf the file does not open, the plugin may not have the correct path to your Notepad.exe file, "
      "which is a "
      "setting in this file. Or, the file may not exist. If you have trouble, make sure the file exists and "
      "that the "
      "path to Notepad.exe is specified correctly within.\n\nOne additional note... to implement any changes "
      "made within "
      "this file, you must save it and then select HB Bramble Kit > Re-read Additional Settings From File. "
      "Some settings "
      "may require a FrameMaker restart and are noted as such within the file.";
  PluginAlert(message.c_str());
  hb_OpenWithEditor(gNotepadPath, gSettingsTextPath, "");
}
