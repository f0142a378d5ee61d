/*
 * The General Settings dialog: filled from the values in memory, with the
 * modal editor's items usable only while the editor is switched on, a file
 * chooser for the conversion table and the list editor for the element list
 * (routed in bk_dialogrouting.cpp). OK takes every value into memory, writes the
 * general settings and saves the settings document; Cancel and the close box
 * close it unchanged and leave memory as it was. It never writes anything the
 * user did not confirm.
 */
#include "bk_generalsettings.h"

#include <initializer_list>

#include "bk_dialogs.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "bk_window.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"

namespace {

/* The radio buttons of gEditorOnInsert with their values, in the order OK
 * tests them (the last one on wins). */
const struct {
  IntT item;
  IntT value;
} kEditorRadios[] = {{GS_EDITOR_AS_HOST, 4},
                     {GS_EDITOR_NEVER, 5},
                     {GS_EDITOR_ALWAYS, 1},
                     {GS_EDITOR_LISTED, 2},
                     {GS_EDITOR_UNLISTED, 3}};

/* Return the radio button that shows a gEditorOnInsert value; GS_EDITOR_ALWAYS
 * for a value no button has (0 from a document without Setting5). */
IntT editorRadio(IntT value) {
  for (const auto &radio : kEditorRadios)
    if (radio.value == value) return radio.item;
  return GS_EDITOR_ALWAYS;
}

/* Replace a text with a text item's text, untranslated. The old text is
 * released; the variable holds a new allocation afterwards. */
void takeText(F_ObjHandleT dialog, IntT item, StringT *var) {
  StringT text = hb_DlgGetText(dialog, item, "");
  hb_StrMove(&text, var, 1);
}

}  // namespace

/*
 * Show General Settings (command 5) with the settings document open hidden;
 * OK or Cancel closes the document again. A settings document that cannot be
 * opened is reported and nothing is shown. A dialog resource that cannot be
 * opened is reported, sets hb_gAbort, and closes the settings document.
 */
void GeneralSettingsOpen(void) {
  gGeneralSettingsDlg = OpenSettingsDialog(BK_GENERAL_SETTINGS_RESOURCE);
  if (!gGeneralSettingsDlg) return;
  GeneralSettingsFill();
  GeneralSettingsEnableEditorItems();
  F_ApiModalDialog(BK_DLG_GENERAL_SETTINGS, gGeneralSettingsDlg);
  // OK and Cancel closed the document; a dialog that ended without either (the
  // host could not show it) must not leave it open, and nothing was confirmed.
  if (gSettingsDoc) CloseSettingsDoc(0);
  gGeneralSettingsDlg = hb_DlgCloseIfOpen(gGeneralSettingsDlg);
}

/*
 * Put the values in memory into the dialog. On hosts that do not offer window
 * reconfiguration (release 9 and later) items 17 and 18 are off and cannot be
 * used, whatever the settings hold.
 */
void GeneralSettingsFill(void) {
  F_ObjHandleT dialog = gGeneralSettingsDlg;
  if (gHostVersion >= BK_WINDOW_COMMANDS_BEFORE_HOST) {
    for (IntT item : {GS_RECONFIGURE, GS_RECONFIGURE_VIEW}) {
      hb_DlgSetChecked(dialog, item, 0);
      hb_DlgDisable(dialog, item);
    }
  } else {
    hb_DlgSetChecked(dialog, GS_RECONFIGURE, gReconfigureOnOpen);
    hb_DlgSetChecked(dialog, GS_RECONFIGURE_VIEW, gReconfigureStructureView);
  }
  hb_DlgSetChecked(dialog, GS_FIX_TABLE_TITLES, gFixTableTitlesOnXml);
  StringT table = hb_StrNew(gProcessBookParms.conversionTable);
  hb_NormalizePath(&table, 1, 0);
  hb_DlgSetText(dialog, GS_CONVERSION_TABLE, table, "");
  hb_StrFree(&table);
  hb_DlgSetChecked(dialog, GS_AUTO_POPULATE, gAutoPopulate);
  hb_DlgSetChecked(dialog, GS_PASTE_EMPTY, gPasteEmptyValues);
  hb_DlgSetChecked(dialog, GS_CUSTOM_EDITOR, gCustomEditorEnabled);
  hb_DlgSetChecked(dialog, GS_SHOW_POPULATED, gShowPopulatedAfterSet);
  hb_DlgSetText(dialog, GS_TITLE_BAR, gTitleBarLabel, "");
  hb_DlgSetText(dialog, GS_SCRIPT_CLIENT, gFrameScriptClient, "");
  hb_DlgCheck(dialog, editorRadio(gEditorOnInsert));
  hb_DlgSetLabels(dialog, GS_ELEMENTS, &gEditorElements);
  hb_DlgCheck(dialog, gMenuLocation == 1 ? GS_MENU_MAIN : GS_MENU_ELEMENT);
}

/* Make the modal editor's items (6 to 14) usable exactly while check box 5 is on. */
void GeneralSettingsEnableEditorItems(void) {
  F_ObjHandleT dialog = gGeneralSettingsDlg;
  IntT on = hb_DlgIsChecked(dialog, GS_CUSTOM_EDITOR);
  for (IntT item = GS_SHOW_POPULATED; item <= GS_EDIT_ELEMENTS; ++item)
    (on ? hb_DlgEnable : hb_DlgDisable)(dialog, item);
}

/*
 * Let the user choose the conversion table, starting at the current one; a
 * chosen file that exists goes into item 24 with forward slashes. A cancelled
 * chooser or a file that does not exist leaves item 24 as it was.
 */
void GeneralSettingsChooseTable(void) {
  StringT chosen = nullptr;
  if (hb_ChooseFile(FV_ChooseOpenFile, "Select a valid conversion table", gProcessBookParms.conversionTable,
                    "", &chosen, 0, "") &&
      hb_FileExists(chosen)) {
    hb_NormalizePath(&chosen, 1, 0);
    hb_DlgSetText(gGeneralSettingsDlg, GS_CONVERSION_TABLE, chosen, "");
  }
  hb_StrFree(&chosen);
}

/*
 * Take the values of the open General Settings dialog into memory, before
 * WriteGeneralSettings writes them: the check boxes, the three texts, the
 * editor's radio button, the listed tags and the menu location. Nothing
 * without a dialog.
 */
static void TakeGeneralSettingsFromDialog(void) {
  F_ObjHandleT dialog = gGeneralSettingsDlg;
  if (!dialog) return;
  gReconfigureOnOpen = hb_DlgIsChecked(dialog, GS_RECONFIGURE);
  gReconfigureStructureView = hb_DlgIsChecked(dialog, GS_RECONFIGURE_VIEW);
  gFixTableTitlesOnXml = hb_DlgIsChecked(dialog, GS_FIX_TABLE_TITLES);
  gAutoPopulate = hb_DlgIsChecked(dialog, GS_AUTO_POPULATE);
  gPasteEmptyValues = hb_DlgIsChecked(dialog, GS_PASTE_EMPTY);
  gCustomEditorEnabled = hb_DlgIsChecked(dialog, GS_CUSTOM_EDITOR);
  gShowPopulatedAfterSet = hb_DlgIsChecked(dialog, GS_SHOW_POPULATED);
  takeText(dialog, GS_CONVERSION_TABLE, &gProcessBookParms.conversionTable);
  takeText(dialog, GS_TITLE_BAR, &gTitleBarLabel);
  takeText(dialog, GS_SCRIPT_CLIENT, &gFrameScriptClient);
  for (const auto &radio : kEditorRadios)
    if (hb_DlgIsOn(dialog, radio.item)) gEditorOnInsert = radio.value;
  F_StringsT elements = hb_DlgGetLabels(dialog, GS_ELEMENTS, "");
  hb_StringsFree(&gEditorElements);
  gEditorElements = elements;
  gMenuLocation = hb_DlgIsOn(dialog, GS_MENU_MAIN) ? 1 : 2;
}

/*
 * Confirm General Settings: take the dialog's values into memory, write them
 * into the settings document, save and close it. A save that fails is
 * reported by CloseSettingsDoc (once); the dialog closes either way. Nothing
 * without the dialog: there is nothing to confirm.
 */
void GeneralSettingsOK(void) {
  if (!gGeneralSettingsDlg) return;
  TakeGeneralSettingsFromDialog();
  WriteGeneralSettings();
  CloseSettingsDoc(1);
}

/* Cancel General Settings (also its close box): close the settings document
 * unsaved; the values in memory stay as they were. */
void GeneralSettingsCancel(void) { CloseSettingsDoc(0); }
