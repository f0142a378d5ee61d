// Switching the translation layer on with a table put straight into its cache,
// and back off, for tests that need a translated text without language files.
#pragma once

#include <cstring>
#include <initializer_list>

#include "hb_translate.h"
#include "list_helpers.h"

// Put the module state back to "off", as at load, releasing what it holds.
inline void switchTranslationOff() {
  hb_gTranslationOn = 0;
  for (StringT *text : {&hb_gLanguage, &hb_gTranslationPrefix, &hb_gTranslationFolder, &hb_gTranslationNote})
    hb_StrFree(text);
  F_ApiDeallocateAttributeDefs(&hb_gTranslationTables);
  hb_StringsFree(&hb_gTranslationTablesTried);
}

// Put a table into the cache (switching translation on in `language` when it
// is not on yet).
inline void cacheTable(const char *language, const char *title, std::initializer_list<const char *> sources,
                       std::initializer_list<const char *> translations) {
  hb_gTranslationOn = 1;
  if (hb_StrIsEmpty(hb_gLanguage)) hb_StrSet(&hb_gLanguage, language);
  UIntT len = hb_gTranslationTables.len;
  auto *grown = static_cast<F_AttributeDefT *>(F_Alloc(sizeof(F_AttributeDefT) * (len + 1), 0));
  if (len) std::memcpy(grown, hb_gTranslationTables.val, sizeof(F_AttributeDefT) * len);
  F_Free(hb_gTranslationTables.val);
  hb_gTranslationTables.val = grown;
  hb_gTranslationTables.len = len + 1;
  F_AttributeDefT &table = grown[len];
  table = F_AttributeDefT{};
  table.name = hb_StrNew(title);
  table.choices = makeStrings(sources);
  table.defValues = makeStrings(translations);
}
