/*
 * Translation: the lookups every text a dialog shows, every command label and
 * every library message passes, and the module state of the display language
 * (the table cache and the tables already tried); the language files in the
 * plug-in's folder and the choice of a language; relabelling menus and dialogs;
 * and the authoring of translation tables. Translation is off until
 * hb_TranslationInit switches it on, which this plug-in never does; while off
 * every lookup gives back its input, a message id gives the messaging-error
 * text, and the routines that find, load or list translation data find
 * nothing. Returned strings and lists belong to the caller (hb_StrFree,
 * hb_StringsFree, hb_UIntsFree).
 *
 * Choosing a language shows the dialog toolkit's drop-down dialog and
 * translating an open dialog reads its items, so this area and dialogs/ call
 * each other.
 */
#ifndef HB_TRANSLATE_H
#define HB_TRANSLATE_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The table whose lookups always give back their input. */
#define HB_NO_TRANSLATION_TABLE "bogus_translation_table"
/* The table that holds the library's messages by message id. */
#define HB_GENERAL_STRINGS_TABLE "General Strings"
/* The language that is built in and means no translation. */
#define HB_BUILT_IN_LANGUAGE "English"
/* What follows the translation prefix in the title of the command and menu table. */
#define HB_MENU_TABLE_SUFFIX " - Menus and Commands"
/* The alternate title of the command and menu table. */
#define HB_MENU_TABLE_SUFFIX_ALT " - Menus And Commands"
/* Kinds of language file (hb_OpenLanguageFiles). */
#define HB_LANG_FILE_GUI 1     /* the dialog (GUI) strings */
#define HB_LANG_FILE_STRINGS 2 /* the general strings */
#define HB_LANG_FILE_BOTH 3    /* both; the strings file is returned */
/* The template of translation files, in the plug-in's folder, and its parts. */
#define HB_TRANSLATION_TEMPLATE_FILE "HB_TranslationFileTemplate.fm"
#define HB_TRANSLATION_TEMPLATE_TAG "TranslationTableTemplate"
#define HB_TRANSLATION_TEMPLATE_TITLE "Translation table template"
/* The size of the buffer translation messages are formatted in; a longer
 * message is cut, never inside a character. */
#define HB_TRANSLATION_MSG_BUF_SIZE 2064
/* A cached table keeps at most this many entries before a single key is added. */
#define HB_TRANSLATION_WINDOW 25
/* What a message id that finds no message gives, followed by the id. */
#define HB_MESSAGING_ERROR                                                                                 \
  "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User Guide " \
  "and/or contact Harbrook for assistance. Message ID: "

/* ---- Module state (all empty or 0 at load) */
extern IntT hb_gTranslationOn;        /* 1 once translation has been switched on */
extern StringT hb_gTranslationPrefix; /* start of the language file names and of the menu table title */
extern StringT hb_gTranslationFolder; /* a folder searched for language files after the plug-in's */
extern StringT hb_gLanguage;          /* the display language; HB_BUILT_IN_LANGUAGE means none */
/* The table cache: per table its title (name), the applied flag (required),
 * the source texts (choices) and their translations (defValues, same indexes). */
extern F_AttributeDefsT hb_gTranslationTables;
/* The names of the tables hb_Translate has tried to load. */
extern F_StringsT hb_gTranslationTablesTried;
/* A note an authoring tool may set while translation is on; nothing reads it. */
extern StringT hb_gTranslationNote;

/* ---- Lookups */
StringT hb_Translate(ConStringT table, ConStringT text, IntT reverse, IntT caseSensitive);
void hb_TranslateInPlace(ConStringT table, StringT *var, IntT reverse, IntT caseSensitive);
StringT hb_GetMessage(ConStringT messageId);
IntT hb_TranslationIsOn(void);
F_ObjHandleT hb_DefineTranslatedCommand(IntT command, ConStringT tag, ConStringT label, ConStringT shortcut);

/* ---- Switching on, and the table cache */
void hb_TranslationInit(ConStringT prefix, ConStringT folder, ConStringT language);
IntT hb_FindLoadedTranslationTable(ConStringT table);
IntT hb_LoadTranslationTable(F_ObjHandleT doc, ConStringT language, F_ObjHandleT tableId,
                             ConStringT tableName, ConStringT key, IntT tell);
IntT hb_TranslationMessage(ConStringT message);

/* ---- Languages and their files */
F_ObjHandleT hb_OpenLanguageFiles(IntT ask, ConStringT language, IntT kind, IntT openIfClosed, IntT invisible,
                                  IntT tell);
StringT hb_FindLanguageFile(ConStringT language, IntT strings);
F_StringsT hb_ListLanguages(void);
StringT hb_SelectLanguage(IntT withEnglish);
StringT hb_SetLanguage(IntT ask, ConStringT language, IntT tell, IntT relabelMenus);

/* ---- Menus, commands and dialogs */
F_UIntsT hb_FindPrefixedMenuItems(ConStringT prefix, IntT commands, IntT menus);
F_StringsT hb_ListPrefixedMenuLabels(ConStringT prefix, IntT commands, IntT menus, IntT stripAmpersands);
void hb_TranslateMenuLabels(ConStringT prefix, IntT commands, IntT menus, IntT reverse);
F_ObjHandleT hb_DefineTranslatedMenu(ConStringT tag, ConStringT label);
IntT hb_TranslateDialog(F_ObjHandleT dialog, ConStringT titleText, ConStringT table, IntT reload,
                        IntT reverse, IntT doTitle, IntT doLabelLists, IntT doListsButFirst, IntT doTexts);
F_StringsT hb_DlgListTexts(F_ObjHandleT dialog, IntT doTitle, IntT doLabelLists, IntT doListsButFirst,
                           IntT doTexts, IntT stripAmpersands);
void hb_DlgRemoveTildes(F_ObjHandleT dialog);

/* ---- Authoring translation files */
F_ObjHandleT hb_OpenTranslationTemplate(void);
IntT hb_IsTranslationTemplate(F_ObjHandleT doc);
F_ObjHandleT hb_NewTranslationTable(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT title);
F_ObjHandleT hb_WriteTranslationTable(F_ObjHandleT doc, F_ObjHandleT table, ConStringT title,
                                      const F_StringsT *strings);
IntT hb_CountUntranslatedRows(F_ObjHandleT doc, F_ObjHandleT table, const F_StringsT *strings, IntT colour);
void hb_SetTranslationNote(ConStringT text);
void hb_StrSetTestText(StringT *var);

#endif /* HB_TRANSLATE_H */
