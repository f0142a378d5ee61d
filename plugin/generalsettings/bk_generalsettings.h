/*
 * The General Settings dialog (command 5): the general settings shown from
 * memory, edited, and on OK taken back into memory and written into the
 * settings document, which stays open hidden while the dialog is up.
 */
#ifndef BK_GENERALSETTINGS_H
#define BK_GENERALSETTINGS_H

#include <fdk/fdk.h>

/* The dialog resource. */
#define BK_GENERAL_SETTINGS_RESOURCE "bk_Dialog_GeneralSettings"

/* The items the plug-in reads, writes or answers (the others are frames and labels). */
enum {
  GS_AUTO_POPULATE = 3,     /* check box: gAutoPopulate */
  GS_PASTE_EMPTY = 4,       /* check box: gPasteEmptyValues */
  GS_CUSTOM_EDITOR = 5,     /* check box: gCustomEditorEnabled; items 6 to 14 follow it */
  GS_SHOW_POPULATED = 6,    /* check box: gShowPopulatedAfterSet */
  GS_EDITOR_AS_HOST = 8,    /* radio: gEditorOnInsert 4 */
  GS_EDITOR_NEVER = 9,      /* radio: gEditorOnInsert 5 */
  GS_EDITOR_ALWAYS = 10,    /* radio: gEditorOnInsert 1 (and any value not listed here) */
  GS_EDITOR_LISTED = 11,    /* radio: gEditorOnInsert 2 */
  GS_EDITOR_UNLISTED = 12,  /* radio: gEditorOnInsert 3 */
  GS_ELEMENTS = 13,         /* list: gEditorElements */
  GS_EDIT_ELEMENTS = 14,    /* button: the list editor on list 13 */
  GS_RECONFIGURE = 17,      /* check box: gReconfigureOnOpen (hosts before release 9) */
  GS_RECONFIGURE_VIEW = 18, /* check box: gReconfigureStructureView (hosts before release 9) */
  GS_FIX_TABLE_TITLES = 19, /* check box: gFixTableTitlesOnXml */
  GS_MENU_MAIN = 21,        /* radio: gMenuLocation 1 */
  GS_MENU_ELEMENT = 22,     /* radio: gMenuLocation 2 */
  GS_CONVERSION_TABLE = 24, /* text: the conversion table, with forward slashes */
  GS_CHOOSE_TABLE = 25,     /* button: the file chooser for item 24 */
  GS_SCRIPT_CLIENT = 27,    /* text: gFrameScriptClient */
  GS_TITLE_BAR = 29,        /* text: gTitleBarLabel */
  GS_OK = 30,               /* button */
  GS_CANCEL = 31            /* button */
};

void GeneralSettingsOpen(void);
void GeneralSettingsFill(void);
void GeneralSettingsEnableEditorItems(void);
void GeneralSettingsChooseTable(void);
void GeneralSettingsOK(void);
void GeneralSettingsCancel(void);

#endif /* BK_GENERALSETTINGS_H */
