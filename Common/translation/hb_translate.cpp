/*
 * Translation lookups, switching translation on, the table cache and the
 * translation messages (see hb_translate.h). A lookup finds its table in the
 * cache, loads it once from the language's file when it is missing, and gives
 * back its input when the table or the text is not there. A table is found by
 * its title in the language document, unless the caller hands one in.
 */
#include "hb_translate.h"

#include <cstring>
#include <string>

#include "hb_commands.h"
#include "hb_lists.h"
#include "hb_paragraphs.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_tables.h"
#include "hb_translate_internal.h"

IntT hb_gTranslationOn = 0;
StringT hb_gTranslationPrefix = nullptr;
StringT hb_gTranslationFolder = nullptr;
StringT hb_gLanguage = nullptr;
F_AttributeDefsT hb_gTranslationTables = {0, nullptr};
F_StringsT hb_gTranslationTablesTried = {0, nullptr};
StringT hb_gTranslationNote = nullptr;

/* Where translation messages are formatted before they are shown. */
static char gMessageBuf[HB_TRANSLATION_MSG_BUF_SIZE];

/* What hb_StrSetTestText stores. */
#define TEST_TEXT "yo yo yo yo yo yo yo yo yo yoy "

/*
 * Return the entry of cached table `index` that stands beside `text`: its
 * translation, or with `reverse` its source text. NULL when the table is not
 * cached, the text is not in it, or the entry beside it is missing. The result
 * points into the cache.
 */
static ConStringT lookUp(IntT index, ConStringT text, IntT reverse, IntT caseSensitive) {
  if (index < 0 || static_cast<UIntT>(index) >= hb_gTranslationTables.len) return nullptr;
  const F_AttributeDefT &table = hb_gTranslationTables.val[index];
  const F_StringsT &from = reverse ? table.defValues : table.choices;
  const F_StringsT &to = reverse ? table.choices : table.defValues;
  IntT at = hb_StringsIndexOf(&from, text, caseSensitive);
  return at >= 0 && static_cast<UIntT>(at) < to.len ? to.val[at] : nullptr;
}

/*
 * Return a new string: `text` looked up in the table named `table`, translated
 * from English (or, with `reverse`, back to English); exact with
 * `caseSensitive` 1, case-folded otherwise. The table HB_NO_TRANSLATION_TABLE
 * gives a copy of the text, HB_GENERAL_STRINGS_TABLE the message of that id
 * (hb_GetMessage). While translation is off or the language is the built-in
 * one, and whenever the table or the text is not found, the result is a copy of
 * the text. A table missing from the cache is loaded once; a failed load is not
 * tried again. The caller frees the result with hb_StrFree.
 */
StringT hb_Translate(ConStringT table, ConStringT text, IntT reverse, IntT caseSensitive) {
  if (hb_StrIEqual(table, HB_NO_TRANSLATION_TABLE)) return hb_StrNew(text);
  if (hb_StrIEqual(table, HB_GENERAL_STRINGS_TABLE)) return hb_GetMessage(text);
  if (hb_gTranslationOn && !hb_StrIEqual(hb_gLanguage, HB_BUILT_IN_LANGUAGE)) {
    IntT index = hb_FindLoadedTranslationTable(table);
    if (index < 0 && hb_StringsIndexOf(&hb_gTranslationTablesTried, table, 0) < 0) {
      index = hb_LoadTranslationTable(0, "", 0, table, "", 0);
      hb_StringsAppend(&hb_gTranslationTablesTried, table);
    }
    if (ConStringT found = lookUp(index, text, reverse, caseSensitive)) return hb_StrNew(found);
  }
  return hb_StrNew(text);
}

/*
 * Replace the variable's text by hb_Translate of it. The old text is released;
 * the variable holds a new allocation afterwards.
 */
void hb_TranslateInPlace(ConStringT table, StringT *var, IntT reverse, IntT caseSensitive) {
  if (!var) return;
  StringT translated = hb_Translate(table, *var, reverse, caseSensitive);
  hb_StrFree(var);
  *var = translated;
}

/*
 * Return a new string with the message of a message id (case-folded) from the
 * HB_GENERAL_STRINGS_TABLE table, loading that one key when the cache lacks it.
 * When no message is found (always while translation is off) the result is
 * HB_MESSAGING_ERROR followed by the id. The caller frees it with hb_StrFree.
 */
StringT hb_GetMessage(ConStringT messageId) {
  if (hb_gTranslationOn) {
    ConStringT found = lookUp(hb_FindLoadedTranslationTable(HB_GENERAL_STRINGS_TABLE), messageId, 0, 0);
    if (hb_StrIsEmpty(found))
      found =
          lookUp(hb_LoadTranslationTable(0, "", 0, HB_GENERAL_STRINGS_TABLE, messageId, 1), messageId, 0, 0);
    if (!hb_StrIsEmpty(found)) return hb_StrNew(found);
  }
  StringT message = hb_StrNew(HB_MESSAGING_ERROR);
  hb_StrAppend(&message, messageId);
  return message;
}

/* Return 1 once translation has been switched on, else 0. */
IntT hb_TranslationIsOn(void) { return hb_gTranslationOn; }

/*
 * Define a command without a menu (hb_DefineCommand) whose label is looked up
 * in the command and menu table (the translation prefix followed by
 * HB_MENU_TABLE_SUFFIX; no prefix counts as ""). While translation is off the
 * label is the one given. Returns what hb_DefineCommand returns.
 */
F_ObjHandleT hb_DefineTranslatedCommand(IntT command, ConStringT tag, ConStringT label, ConStringT shortcut) {
  std::string table = std::string(hb_gTranslationPrefix ? hb_gTranslationPrefix : "") + HB_MENU_TABLE_SUFFIX;
  StringT translated = hb_Translate(table.c_str(), label, 0, 0);
  StringT tagCopy = hb_StrNew(tag);
  F_ObjHandleT result = hb_DefineCommand(command, 0, tagCopy, translated, shortcut);
  hb_StrFree(&tagCopy);
  hb_StrFree(&translated);
  return result;
}

/*
 * Return the cache index of the table titled `table` (case-folded), or -1 when
 * it is not cached or translation is off.
 */
IntT hb_FindLoadedTranslationTable(ConStringT table) {
  if (!hb_gTranslationOn) return -1;
  for (UIntT i = 0; i < hb_gTranslationTables.len; ++i)
    if (hb_StrIEqual(hb_gTranslationTables.val[i].name, table)) return static_cast<IntT>(i);
  return -1;
}

/*
 * Switch translation on: store copies of the translation prefix, the alternate
 * folder of language files (normalised; "" for none) and the language, empty
 * the note, the table cache and the list of tables tried. NULL counts as "".
 */
void hb_TranslationInit(ConStringT prefix, ConStringT folder, ConStringT language) {
  hb_StrSet(&hb_gTranslationPrefix, prefix ? prefix : "");
  hb_StrSet(&hb_gTranslationFolder, folder ? folder : "");
  hb_NormalizePath(&hb_gTranslationFolder, 0, 0);
  hb_StrSet(&hb_gLanguage, language ? language : "");
  hb_StrSet(&hb_gTranslationNote, "");
  F_ApiDeallocateAttributeDefs(&hb_gTranslationTables);
  hb_StringsFree(&hb_gTranslationTablesTried);
  hb_gTranslationOn = 1;
}

/*
 * Return the cache index of the table titled `title`, made empty when `reload`
 * is set; a table not cached yet is appended with empty lists. -1 when memory
 * runs out.
 */
static IntT cacheRecord(ConStringT title, bool reload) {
  IntT index = hb_FindLoadedTranslationTable(title);
  if (index >= 0) {
    if (reload) {
      F_AttributeDefT &table = hb_gTranslationTables.val[index];
      hb_StringsInit(&table.choices, 0, 1);
      hb_StringsInit(&table.defValues, 0, 1);
    }
    return index;
  }
  UIntT len = hb_gTranslationTables.len;
  auto *grown =
      static_cast<F_AttributeDefT *>(F_Alloc(static_cast<UIntT>(sizeof(F_AttributeDefT)) * (len + 1), 0));
  if (!grown) return -1;
  if (len) std::memcpy(grown, hb_gTranslationTables.val, sizeof(F_AttributeDefT) * len);
  F_Free(hb_gTranslationTables.val);
  hb_gTranslationTables.val = grown;
  hb_gTranslationTables.len = len + 1;
  F_AttributeDefT &table = grown[len];
  table = F_AttributeDefT{};
  table.name = hb_StrNew(title);
  hb_StringsInit(&table.choices, 0, 0);
  hb_StringsInit(&table.defValues, 0, 0);
  table.rangeMin = hb_StrNew("");
  table.rangeMax = hb_StrNew("");
  return static_cast<IntT>(len);
}

/* Drop the oldest entries of a cached table until it holds at most `keep`. */
static void keepNewest(F_AttributeDefT *table, UIntT keep) {
  while (table->choices.len > keep) {
    hb_StringsRemoveAt(&table->choices, 0);
    hb_StringsRemoveAt(&table->defValues, 0);
  }
}

/*
 * Append the entries of a language table to a cached table: every body row
 * whose first cell (source) and second cell (translation; all its paragraphs
 * for a single key) are not empty and, with a key, whose source is the key
 * (case-folded).
 */
static void readEntries(F_ObjHandleT doc, F_ObjHandleT tableId, ConStringT key, F_AttributeDefT *table) {
  bool single = !hb_StrIsEmpty(key);
  for (F_ObjHandleT row = F_ApiGetId(doc, tableId, FP_FirstRowInTbl); row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
    if (F_ApiGetInt(doc, row, FP_RowType) != FV_RowBody) continue;
    StringT source = hb_GetCellText(doc, row, 1, 0, 0, 0);
    StringT translation =
        single ? hb_GetCellTextJoined(doc, row, 2, 0, 0, 1, 0) : hb_GetCellText(doc, row, 2, 0, 0, 0);
    if (!hb_StrIsEmpty(source) && !hb_StrIsEmpty(translation) && (!single || hb_StrIEqual(key, source))) {
      if (hb_StringsAppend(&table->choices, source) && !hb_StringsAppend(&table->defValues, translation))
        hb_StringsRemoveAt(&table->choices, static_cast<IntT>(table->choices.len) - 1);
    }
    hb_StrFree(&source);
    hb_StrFree(&translation);
  }
}

/*
 * Tell the user, through hb_TranslationMessage, that a language document
 * lacks a table.
 */
static void tellMissingTable(F_ObjHandleT doc, ConStringT tableName) {
  StringT path = F_ApiGetString(0, doc, FP_Name);
  std::string message = std::string("The plugin was attempting to read the \"") +
                        (tableName ? tableName : "") + "\" table in the following language file:\n\n" +
                        (path ? path : "") +
                        "\n\n...but the table was not found. Therefore, some translations may not work "
                        "correctly.";
  hb_StrFree(&path);
  hb_TranslationMessage(message.c_str());
}

/*
 * Load a translation table from a language document into the cache and return
 * its index: -1 while translation is off or when the table cannot be read, 0
 * for HB_NO_TRANSLATION_TABLE. Without a document the language's file (an
 * empty language: the current one) is used: the GUI file, or the strings file
 * for a single key; an open one as it is, else opened off screen here and
 * closed again afterwards. Without a table handle the table is the first
 * whose title is `tableName` (without one, it is missing; with `tell` the user
 * is told). A load without a key
 * replaces the cached entries; a load of one key first drops the oldest
 * entries down to HB_TRANSLATION_WINDOW and then adds the rows of that key.
 */
IntT hb_LoadTranslationTable(F_ObjHandleT doc, ConStringT language, F_ObjHandleT tableId,
                             ConStringT tableName, ConStringT key, IntT tell) {
  if (!hb_gTranslationOn) return -1;
  if (hb_StrIEqual(tableName, HB_NO_TRANSLATION_TABLE)) return 0;
  StringT lang = hb_StrNew(hb_StrIsEmpty(language) ? hb_gLanguage : language);
  bool single = !hb_StrIsEmpty(key);
  bool openedHere = false;
  if (!doc) {
    IntT kind = single ? HB_LANG_FILE_STRINGS : HB_LANG_FILE_GUI;
    doc = hb_OpenLanguageFiles(0, lang, kind, 0, 0, 0);
    if (!doc) {
      doc = hb_OpenLanguageFiles(0, lang, kind, 1, 1, tell);
      openedHere = doc != 0;
    }
  }
  hb_StrFree(&lang);
  if (!doc) return -1;
  if (!tableId) tableId = hb_TrFindTable(doc, tableName, "");
  if (!tableId) {
    if (tell) tellMissingTable(doc, tableName);
    if (openedHere) hb_TrCloseDoc(doc);
    return -1;
  }
  StringT title = hb_StrIsEmpty(tableName)
                      ? hb_GetPgfText(doc, F_ApiGetId(doc, tableId, FP_FirstPgf), -1, 0, 0)
                      : hb_StrNew(tableName);
  IntT index = cacheRecord(title, !single);
  hb_StrFree(&title);
  if (index >= 0) {
    F_AttributeDefT *table = &hb_gTranslationTables.val[index];
    keepNewest(table, HB_TRANSLATION_WINDOW);
    readEntries(doc, tableId, key, table);
  }
  if (openedHere) hb_TrCloseDoc(doc);
  return index;
}

/*
 * Copy `text` into a buffer of `size` bytes, cut so that it fits, never
 * inside a character. An empty text is stored when memory runs out.
 */
void hb_TrCopyCut(char *buffer, UIntT size, ConStringT text) {
  if (!buffer || size == 0) return;
  StringT cut = hb_StrNew(text);
  if (cut) hb_StrTruncate(&cut, static_cast<IntT>(size - 1), -1);
  size_t len = cut ? std::strlen(cut) : 0;
  if (len) std::memcpy(buffer, cut, len);
  buffer[len] = '\0';
  hb_StrFree(&cut);
}

/*
 * Show a translation message in a warning with one button: the translation
 * prefix in a banner, then the message, formatted in a buffer of
 * HB_TRANSLATION_MSG_BUF_SIZE bytes (a longer message is cut between
 * characters). Returns the alert's answer.
 */
IntT hb_TranslationMessage(ConStringT message) {
  std::string text = std::string("--> ") + (hb_gTranslationPrefix ? hb_gTranslationPrefix : "") +
                     " Translation Message <--\n\n" + (message ? message : "");
  hb_TrCopyCut(gMessageBuf, sizeof gMessageBuf, text.c_str());
  return F_ApiAlert(gMessageBuf, FF_ALERT_CONTINUE_NOTE);
}

/*
 * Replace the note text by a copy of `text` while translation is on; nothing
 * while it is off. The old text is released; the variable holds a new
 * allocation afterwards.
 */
void hb_SetTranslationNote(ConStringT text) {
  if (hb_gTranslationOn) hb_StrSet(&hb_gTranslationNote, text ? text : "");
}

/*
 * Replace the variable's text by the test text TEST_TEXT, which shows where a
 * text passes the translation layer. The old text is released; the variable
 * holds a new allocation afterwards.
 */
void hb_StrSetTestText(StringT *var) { hb_StrSet(var, TEST_TEXT); }
