// The translation lookups: while translation is off every lookup gives back its
// input and every message id the messaging-error text; once it is on, lookups
// go through the table cache and try a missing table once.
#include <string>

#include "hb_translate.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

class Translation : public HostTest {
 protected:
  void TearDown() override {
    hb_gTranslationOn = 0;
    hb_StrFree(&hb_gLanguage);
    F_ApiDeallocateAttributeDefs(&hb_gTranslationTables);
    hb_StringsFree(&hb_gTranslationTablesTried);
    HostTest::TearDown();
  }
  // Switch translation on in `language` with one cached table.
  void switchOn(const char *language, const char *title, std::initializer_list<const char *> sources,
                std::initializer_list<const char *> translations) {
    hb_gTranslationOn = 1;
    hb_StrSet(&hb_gLanguage, language);
    hb_gTranslationTables.val = static_cast<F_AttributeDefT *>(F_Alloc(sizeof(F_AttributeDefT), 0));
    hb_gTranslationTables.len = 1;
    F_AttributeDefT &table = hb_gTranslationTables.val[0];
    table = F_AttributeDefT{};
    table.name = hb_StrNew(title);
    table.choices = makeStrings(sources);
    table.defValues = makeStrings(translations);
  }
};

const std::string kMessagingError =
    "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User Guide "
    "and/or contact Harbrook for assistance. Message ID: ";

TEST_F(Translation, OffEveryLookupGivesBackItsInput) {
  for (const char *table : {"Dialog", "bogus_translation_table", "", "*"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(takeString(hb_Translate(table, "Cancel", 0, 0)), "Cancel");
    EXPECT_EQ(takeString(hb_Translate(table, "Cancel", 1, 1)), "Cancel");
  }
  EXPECT_EQ(takeString(hb_GetMessage("XPATH_ERR_EMPTY_PREDICATE")),
            kMessagingError + "XPATH_ERR_EMPTY_PREDICATE");
  EXPECT_EQ(takeString(hb_Translate("general strings", "NO_DOC", 0, 0)), kMessagingError + "NO_DOC");
  StringT text = hb_StrNew("OK");
  hb_TranslateInPlace("Dialog", &text, 0, 0);
  EXPECT_EQ(takeString(text), "OK");
  EXPECT_EQ(hb_TranslationIsOn(), 0);
  EXPECT_EQ(hb_FindLoadedTranslationTable("Dialog"), -1);
  EXPECT_EQ(hb_gTranslationTablesTried.len, 0u);
}

TEST_F(Translation, OffCommandsKeepTheirLabels) {
  hb_DefineTranslatedCommand(61, "hbbk_Cmd_VersionWarning", "FRAMEMAKER VERSION WARNING!...", "");
  EXPECT_EQ(
      transcript("command-define"),
      (Items{
          "61 hbbk_Cmd_VersionWarning \"FRAMEMAKER VERSION WARNING!...\" views WYSIWYG View|Author View"}));
}

TEST_F(Translation, OnLookupsUseTheCacheAndTryAMissingTableOnce) {
  switchOn("German", "Dialog", {"OK", "Cancel"}, {"Gut", "Abbrechen"});
  EXPECT_EQ(hb_TranslationIsOn(), 1);
  struct Case {
    const char *table, *text;
    IntT reverse, caseSensitive;
    const char *result;
  } cases[] = {{"dialog", "ok", 0, 0, "Gut"},           {"Dialog", "ok", 0, 1, "ok"},
               {"Dialog", "Abbrechen", 1, 0, "Cancel"}, {"Dialog", "Help", 0, 0, "Help"},
               {"Menus", "Open", 0, 0, "Open"},         {"Menus", "Close", 0, 0, "Close"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.text);
    EXPECT_EQ(takeString(hb_Translate(c.table, c.text, c.reverse, c.caseSensitive)), c.result);
  }
  EXPECT_EQ(itemsOf(hb_gTranslationTablesTried), (Items{"Menus"}));  // tried once, not loaded
  // The built-in language translates nothing and tries nothing.
  hb_StrSet(&hb_gLanguage, "english");
  EXPECT_EQ(takeString(hb_Translate("Dialog", "OK", 0, 0)), "OK");
  EXPECT_EQ(takeString(hb_Translate("Other", "OK", 0, 0)), "OK");
  EXPECT_EQ(itemsOf(hb_gTranslationTablesTried), (Items{"Menus"}));
}

TEST_F(Translation, OnMessagesComeFromTheGeneralStrings) {
  switchOn("German", "General Strings", {"NO_DOC"}, {"Kein Dokument."});
  EXPECT_EQ(takeString(hb_GetMessage("no_doc")), "Kein Dokument.");
  EXPECT_EQ(takeString(hb_GetMessage("OTHER")), kMessagingError + "OTHER");
}

}  // namespace
