/*
 * The settings document: opening it hidden and closing it again, the general
 * settings (the "SettingsGroupC" group) read into memory and written back, the
 * script histories written at the end of a session, the version fields, and the
 * merge of a newly delivered settings document into an existing one.
 * Nothing here adds an element or an attribute to a user's document: a setting
 * the document lacks reads as its default and is not written.
 */
#include <string>

#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_settings.h"
#include "hb_strings.h"

#define GENERAL_GROUP "SettingsGroupC"
#define VERSION_GROUP "HB_Settings"

namespace {

/* Read a boolean setting of the general group: 1 for "True", else 0. */
IntT readBool(ConStringT name) {
  return hb_GetSetting(gSettingsDoc, GENERAL_GROUP, name, nullptr, hb_SETTING_BOOL);
}

/* Read an integer setting of the general group (0 when missing). */
IntT readInt(ConStringT name) {
  return hb_GetSetting(gSettingsDoc, GENERAL_GROUP, name, nullptr, hb_SETTING_INT);
}

/* Read a list setting of the general group into *var (empty when missing). The
 * old list is released; the variable holds a new list afterwards. */
void readList(ConStringT name, F_StringsT *var) {
  // A missing group leaves hb_gResultList as it was: start from an empty one.
  hb_StringsFree(&hb_gResultList);
  hb_GetSetting(gSettingsDoc, GENERAL_GROUP, name, nullptr, hb_SETTING_LIST);
  hb_StringsFree(var);
  *var = hb_gResultList;
  hb_gResultList = {0, nullptr};
}

/* Read a string setting of the general group into *var; a missing or empty
 * value gives `fallback`. The old text is released; the variable holds a new
 * allocation afterwards. */
void readString(ConStringT name, ConStringT fallback, StringT *var) {
  StringT text = nullptr;
  hb_GetSetting(gSettingsDoc, GENERAL_GROUP, name, &text, hb_SETTING_STRING);
  if (hb_StrIsEmpty(text)) hb_StrSet(&text, fallback);
  hb_StrMove(&text, var, 1);
}

/* Write a flag, a number or a text of the general group. */
void writeBool(ConStringT name, IntT value) {
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, name, value, nullptr, hb_SETTING_BOOL);
}
void writeInt(ConStringT name, IntT value) {
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, name, value, nullptr, hb_SETTING_INT);
}
void writeString(ConStringT name, ConStringT value) {
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, name, 0, value, hb_SETTING_STRING);
}

/* Write a list setting of the general group from a copy of `list`; the copy is
 * released afterwards. */
void writeList(ConStringT name, const F_StringsT *list) {
  hb_StringsFree(&hb_gResultList);
  hb_gResultList = F_ApiCopyStrings(list);
  hb_SetSetting(gSettingsDoc, GENERAL_GROUP, name, 0, nullptr, hb_SETTING_LIST);
  hb_StringsFree(&hb_gResultList);
}

/* Read a version field; a 0 (or a missing one) becomes 100, in memory and in the
 * document. */
IntT checkVersionField(ConStringT name) {
  IntT version = hb_GetSetting(gSettingsDoc, VERSION_GROUP, name, nullptr, hb_SETTING_INT);
  if (version != 0) return version;
  hb_SetSetting(gSettingsDoc, VERSION_GROUP, name, 100, nullptr, hb_SETTING_INT);
  return 100;
}

const char kContact[] = "Harbrook Consulting, support@harbrook.invalid";

/* Show a notice with one button. */
void notice(const std::string &text) { F_ApiAlert(text.c_str(), FF_ALERT_CONTINUE_NOTE); }

/* Copy the element tagged `tag` of the temporary document whole over the one of
 * the settings document, or to the end of its root when it has none. Returns
 * false, changing nothing, when the temporary document lacks the element (so
 * the clipboard's old content is never pasted). */
bool replaceGroup(F_ObjHandleT temporary, ConStringT tag) {
  F_ObjHandleT source = hb_FindElement(temporary, 0, tag, "*", "*", "Main");
  if (!source) return false;
  hb_SelectElementRange(temporary, source, hb_SELECT_ELEMENT);
  F_ApiCopy(temporary, 0);
  F_ObjHandleT target = hb_FindElement(gSettingsDoc, 0, tag, "*", "*", "Main");
  if (target) {
    hb_SelectElementRange(gSettingsDoc, target, hb_SELECT_ELEMENT);
  } else {
    hb_SelectElementRange(gSettingsDoc, hb_GetRootElement(gSettingsDoc, "Main", 0), hb_END_OF_BRANCH);
  }
  F_ApiPaste(gSettingsDoc, 0);
  return true;
}

/* Merge the temporary document into the open settings document: its element
 * definitions and formats, and for a settings document of a version before 200
 * its three settings groups; then mark the settings document as version 200
 * and save it. Returns whether the save succeeded. */
bool mergeInto(F_ObjHandleT temporary) {
  notice(std::string(
      "Bramble Kit has detected that you have or have had Bramble Kit installed before. Bramble Kit "
      "will now attempt to merge settings related to this new version into the existing settings "
      "file."));
  F_ApiSimpleImportElementDefs(gSettingsDoc, temporary, FF_IMPORT_EDD_MERGE);
  F_ApiSimpleImportFormats(gSettingsDoc, temporary, FF_IMPORT_FORMATS_MERGE);
  IntT mine = hb_GetSetting(gSettingsDoc, VERSION_GROUP, "Version2", nullptr, hb_SETTING_INT);
  IntT theirs = hb_GetSetting(temporary, VERSION_GROUP, "Version2", nullptr, hb_SETTING_INT);
  if (mine < theirs) {
    bool complete = true;
    if (mine < 200) {
      for (ConStringT tag : {GENERAL_GROUP, "AttributeSettings", "WindowConfigParams"})
        complete = replaceGroup(temporary, tag) && complete;
    }
    if (complete) {
      notice(
          "The merge seems to have completed successfully. Please contact Harbrook if you notice anything "
          "unusual.");
    } else {
      notice(std::string("An error appears to have occurred during the merge. Please contact Harbrook for "
                         "assistance.\n\n") +
             kContact);
    }
  }
  hb_SetAttributeValue(gSettingsDoc, hb_GetRootElement(gSettingsDoc, "Main", 0), "Version2", "200");
  return hb_SaveDocument(gSettingsDoc, "", -1, 1, 0, 0) != 0;
}

}  // namespace

/* ---------------------------------------------------------------- open and close */

/*
 * Open the settings document hidden, without asking the user anything, and keep
 * it in gSettingsDoc. When the user has it open already, under its path or
 * another name of the file, that document is used as it is (with their unsaved
 * changes, left on screen) and gSettingsDocIsUsers is 1 until
 * CloseSettingsDoc, which then neither saves nor closes it. Returns the
 * document, or 0 when it cannot be opened (each caller reports that as it
 * needs).
 */
F_ObjHandleT OpenSettingsDoc(void) {
  // The open hands back a document open already, under whatever name: the
  // user's, or the one an earlier call opened, which stays as it was taken.
  IntT openedHere = 0;
  F_ObjHandleT doc = hb_OpenDocumentOwned(gSettingsDocPath, 0, 0, 1, 1, 1, 1, &openedHere);
  if (doc && doc == gSettingsDoc) return gSettingsDoc;
  gSettingsDoc = doc;
  gSettingsDocIsUsers = doc && !openedHere;
  return gSettingsDoc;
}

/* Return the settings document when the user has it open (not the plug-in),
 * under whatever name, or 0. */
F_ObjHandleT SettingsDocOpenByUser(void) {
  if (gSettingsDoc) return gSettingsDocIsUsers ? gSettingsDoc : 0;
  return hb_FindOpenFile(gSettingsDocPath, 0);
}

/*
 * Close the settings document, with `save` 1 after saving it under its own name.
 * A save that fails still closes the document, so it never stays open hidden
 * and forgotten; when the document held changes (the user's, now lost) an alert
 * says so, while an unchanged one (start-up saves it as read, perhaps in a
 * read-only plug-in folder) closes without a word. A document the user had open
 * already is left open as it is, changes unsaved: saving or closing it is
 * theirs to do. gSettingsDoc is 0 afterwards.
 */
void CloseSettingsDoc(IntT save) {
  F_ObjHandleT doc = gSettingsDoc;
  gSettingsDoc = 0;
  if (gSettingsDocIsUsers) {
    gSettingsDocIsUsers = 0;
    return;
  }
  if (FO_KindOf(doc) != FO_Doc) return;
  if (!save) {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    return;
  }
  F_ObjHandleT saved = hb_SaveDocument(doc, "", -1, 1, 0, 0);
  if (saved) {
    F_ApiClose(saved, FF_CLOSE_MODIFIED);
    return;
  }
  // A plain close succeeds only for a document without changes.
  if (F_ApiClose(doc, 0) != FE_DocModified) return;
  StringT path = F_ApiGetString(0, doc, FP_Name);
  std::string message = "The plugin could not save your settings to:\n\n" + std::string(path ? path : "") +
                        "\n\nThe changes just made to your settings are lost. Please make sure that the file "
                        "can be written, then make the changes again.";
  hb_StrFree(&path);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  PluginAlert(message.c_str());
}

/*
 * Open a settings dialog's resource with the settings document open hidden.
 * A settings document that cannot be opened is reported and nothing is
 * opened; a resource that cannot be opened is reported, sets hb_gAbort and
 * closes the settings document unsaved. Returns the dialog, or 0.
 */
F_ObjHandleT OpenSettingsDialog(ConStringT resource) {
  if (!OpenSettingsDoc()) {
    PluginAlert(
        "An error has occurred while accessing your settings document. This command will need to abort. "
        "Please contact Harbrook.");
    return 0;
  }
  F_ObjHandleT dialog = F_ApiOpenResource(FO_DialogResource, resource);
  if (!dialog) {
    CloseSettingsDoc(0);  // nothing was changed; the next settings operation opens it afresh
    PluginAlert("A critical error occurred opening the dialog box. Please contact Harbrook.");
    hb_gAbort = 1;
  }
  return dialog;
}

/* ---------------------------------------------------------------- the general settings */

/*
 * Read the general settings from the open settings document into memory, with
 * `withHistories` the script histories too. A setting the document lacks takes
 * its default: 0, an empty list, "<none>" for the conversion table, "" for the
 * window title, "fsl" for the script client, 1 for a menu location of 0 or less.
 */
void ReadSettingsGroup(IntT withHistories) {
  if (withHistories) {
    readList("Setting28", &gPreScriptHistory);
    readList("Setting29", &gPostScriptHistory);
  }
  gReconfigureOnOpen = readBool("Setting1");
  gReconfigureStructureView = readBool("Setting2");
  gFixTableTitlesOnXml = readBool("Setting11");
  // Paths are used with back slashes; the document may hold either kind.
  readString("Setting3", "<none>", &gProcessBookParms.conversionTable);
  if (!hb_StrEqual(gProcessBookParms.conversionTable, "<none>"))
    hb_NormalizePath(&gProcessBookParms.conversionTable, 0, 0);
  gAutoPopulate = readBool("Setting7");
  gPasteEmptyValues = readBool("Setting15");
  gCustomEditorEnabled = readBool("Setting4");
  gShowPopulatedAfterSet = readBool("Setting14");
  gEditorOnInsert = readInt("Setting5");
  gMenuLocation = readInt("Setting16");
  if (gMenuLocation <= 0) gMenuLocation = 1;
  readList("Setting6", &gEditorElements);
  gOmitExpandCollapse = readBool("Setting8");
  readString("Setting10", "", &gTitleBarLabel);
  readString("Setting27", "fsl", &gFrameScriptClient);
  gAutoInsertEnabled = readBool("Setting12");
  readList("Setting13", &gAutoInsertExcluded);
  IntT *modeless[] = {&gModelessSingleClick,  &gModelessSortAttrs,      &gModelessSortValues,
                      &gModelessSplitValues,  &gModelessJoinValues,     &gModelessAllowDuplicates,
                      &gModelessAutoCollapse, &gModelessRestoreChoices, &gModelessPreferredFirst};
  for (int i = 0; i < 9; ++i) *modeless[i] = readBool(("Setting" + std::to_string(17 + i)).c_str());
  readList("Setting26", &gPreferredAttrs);
}

/*
 * Write the general settings that General Settings edits into the open settings
 * document, from memory (General Settings' OK takes the dialog's values into
 * memory first). Nothing is saved here: the caller saves and closes the document.
 */
void WriteGeneralSettings(void) {
  writeBool("Setting1", gReconfigureOnOpen);
  writeBool("Setting2", gReconfigureStructureView);
  writeBool("Setting11", gFixTableTitlesOnXml);
  // In memory with back slashes; in the document with forward slashes.
  StringT table = hb_StrNew(gProcessBookParms.conversionTable);
  if (!hb_StrEqual(table, "<none>")) {
    hb_NormalizePath(&gProcessBookParms.conversionTable, 0, 0);
    hb_NormalizePath(&table, 1, 0);
  }
  writeString("Setting3", table);
  hb_StrFree(&table);
  writeString("Setting10", gTitleBarLabel);
  writeString("Setting27", gFrameScriptClient);
  writeBool("Setting7", gAutoPopulate);
  writeBool("Setting15", gPasteEmptyValues);
  writeBool("Setting4", gCustomEditorEnabled);
  writeBool("Setting14", gShowPopulatedAfterSet);
  writeInt("Setting5", gEditorOnInsert);
  writeInt("Setting16", gMenuLocation);
  // The listed tags themselves, never whatever another list left behind.
  writeList("Setting6", &gEditorElements);
}

/* Write the script histories into the open settings document (the end of a
 * session). Nothing is saved here. */
void WriteScriptHistories(void) {
  writeList("Setting28", &gPreScriptHistory);
  writeList("Setting29", &gPostScriptHistory);
}

/*
 * Read the version fields of the open settings document into memory; a field
 * that is 0 or missing becomes 100 there and in the document.
 */
void CheckSettingsVersionFields(void) {
  gSettingsVersion1 = checkVersionField("Version1");
  gSettingsVersion2 = checkVersionField("Version2");
}

/*
 * Merge a newly delivered settings document (the temporary document beside the
 * settings document) into the user's settings document. Without a settings
 * document the delivered one becomes it (saved under its name); with both,
 * the delivered definitions and formats are taken over, and a settings document
 * older than version 200 gets the delivered settings groups. The settings
 * document stays open in gSettingsDoc (0 when there is none). The temporary
 * file is deleted only once the settings document holding its content was
 * saved, so a failed save loses nothing; nor is the temporary document closed
 * when it has itself become the settings document. A temporary document or a
 * settings document the user has open (under whatever name) is theirs: nothing
 * is merged from or into it, and the delivered file stays for a later merge
 * (merging into the user's window would save their unsaved changes unasked).
 */
void MergeLegacySettings(void) {
  OpenSettingsDoc();
  if (gSettingsDocIsUsers) return;
  IntT openedHere = 0;
  F_ObjHandleT temporary = hb_OpenDocumentOwned(gSettingsTempPath, 0, 0, 1, 1, 1, 1, &openedHere);
  if (!openedHere) return;
  std::string welcome =
      std::string(
          "It appears that you are initializing a new installation of Bramble Kit. Welcome. Please let us "
          "know if you have any problems with the software.\n\n") +
      kContact;
  bool saved = false;
  if (!gSettingsDoc) {
    gSettingsDoc = hb_SaveDocument(temporary, gSettingsDocPath, -1, 1, 0, 0);
    notice(welcome);
    saved = gSettingsDoc != 0;
  } else {
    notice(welcome);
    saved = mergeInto(temporary);
  }
  if (temporary != gSettingsDoc) F_ApiClose(temporary, FF_CLOSE_MODIFIED);
  if (!saved) return;
  FilePathT *file = F_PathNameToFilePath(gSettingsTempPath, nullptr, FDefaultPath);
  if (file) F_DeleteFile(file);
  F_FilePathFree(file);
}
