/*
 * Translation: the lookups every text a dialog shows, every command label and
 * every library message passes, and the module state of the display language
 * (the table cache and the tables already tried). Translation is off until it
 * is switched on; while off every lookup gives back its input, and a message id
 * gives the messaging-error text. Returned strings belong to the caller
 * (hb_StrFree).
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

/* ---- Lookups */
StringT hb_Translate(ConStringT table, ConStringT text, IntT reverse, IntT caseSensitive);
void hb_TranslateInPlace(ConStringT table, StringT *var, IntT reverse, IntT caseSensitive);
StringT hb_GetMessage(ConStringT messageId);
IntT hb_TranslationIsOn(void);
F_ObjHandleT hb_DefineTranslatedCommand(IntT command, ConStringT tag, ConStringT label, ConStringT shortcut);

/* ---- The table cache */
IntT hb_FindLoadedTranslationTable(ConStringT table);
IntT hb_LoadTranslationTable(F_ObjHandleT doc, ConStringT language, F_ObjHandleT tableId,
                             ConStringT tableName, ConStringT key, IntT tell);

#endif /* HB_TRANSLATE_H */
