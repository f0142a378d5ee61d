/*
 * Translation lookups and the table cache (see hb_translate.h). A lookup finds
 * its table in the cache, loads it once when it is missing, and gives back its
 * input when the table or the text is not there. Reading tables out of language
 * documents comes with the table routines; until then no table loads, so every
 * lookup gives back its input even while translation is on.
 */
#include "hb_translate.h"

#include <string>

#include "hb_commands.h"
#include "hb_lists.h"
#include "hb_strings.h"

IntT hb_gTranslationOn = 0;
StringT hb_gTranslationPrefix = nullptr;
StringT hb_gTranslationFolder = nullptr;
StringT hb_gLanguage = nullptr;
F_AttributeDefsT hb_gTranslationTables = {0, nullptr};
F_StringsT hb_gTranslationTablesTried = {0, nullptr};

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
 * Load a translation table from a language document into the cache and return
 * its index: -1 while translation is off, 0 for HB_NO_TRANSLATION_TABLE. The
 * language documents are read with the table routines, which are not there
 * yet: every other table fails to load (-1), as a table missing from its
 * document does.
 */
IntT hb_LoadTranslationTable(F_ObjHandleT doc, ConStringT language, F_ObjHandleT tableId,
                             ConStringT tableName, ConStringT key, IntT tell) {
  (void)doc;
  (void)language;
  (void)tableId;
  (void)key;
  (void)tell;
  if (!hb_gTranslationOn) return -1;
  if (hb_StrIEqual(tableName, HB_NO_TRANSLATION_TABLE)) return 0;
  return -1;
}
