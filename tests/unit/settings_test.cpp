// Settings kept as attributes of group elements in a structured document.
#include <string>

#include "hb_settings.h"
#include "library_fixture.h"

namespace {

// Each test starts from a freshly written document whose HB_Settings element holds two
// SettingsGroupC groups. The helpers read from the first matching group unless given another tag,
// and list reads and writes go through the global hb_gResultList, which TearDown releases.
class Settings : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    // The first group sets Setting1, Setting2, Setting4 and two values of Setting5, and leaves
    // Setting3 declared but unset. The second group differs only in Setting1, so reading True
    // rather than False shows that the first group wins.
    writeFile("C:\\settings.fm",
              "<fm-document version=\"1\"><element-definitions>"
              "<element-definition name=\"SettingsGroupC\"><attribute name=\"Setting1\"/>"
              "<attribute name=\"Setting2\"/><attribute name=\"Setting3\"/><attribute name=\"Setting4\"/>"
              "<attribute name=\"Setting5\" type=\"1\"/></element-definition>"
              "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"HB_Settings\">"
              "<element tag=\"SettingsGroupC\">"
              "<attribute name=\"Setting1\"><value>True</value></attribute>"
              "<attribute name=\"Setting2\"><value>42abc</value></attribute>"
              "<attribute name=\"Setting4\"><value>Never</value></attribute>"
              "<attribute name=\"Setting5\"><value>one</value><value>two words</value></attribute>"
              "</element><element tag=\"SettingsGroupC\">"
              "<attribute name=\"Setting1\"><value>False</value></attribute></element>"
              "</element></flow></fm-document>");
    doc = openFile("C:\\settings.fm");
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    // List reads leave their items in hb_gResultList, so the list is released after every test.
    hb_StringsFree(&hb_gResultList);
    LibraryTest::TearDown();
  }
  // Passing no output string asks for the returned number alone.
  IntT get(const char *name, IntT kind, const char *group = "SettingsGroupC") {
    return hb_GetSetting(doc, group, name, nullptr, kind);
  }
  // A string read hands back a new string, which takeString takes over; a failed read gives the
  // error sentinel instead.
  std::string text(const char *name, const char *group = "SettingsGroupC") {
    StringT value = nullptr;
    hb_GetSetting(doc, group, name, &value, hb_SETTING_STRING);
    return takeString(value);
  }
};

TEST_F(Settings, ReadingByKind) {
  EXPECT_EQ(get("Setting1", hb_SETTING_BOOL), 1);  // the first group only
  // An integer read uses only the leading digits of 42abc.
  EXPECT_EQ(get("Setting2", hb_SETTING_INT), 42);
  EXPECT_EQ(get("Setting4", hb_SETTING_TRISTATE), 3);
  // A tristate with no value reads as 1, while the stored Never read just above gives 3.
  EXPECT_EQ(get("Setting3", hb_SETTING_TRISTATE), 1);
  EXPECT_EQ(text("Setting2"), "42abc");
  EXPECT_EQ(text("Setting3"), HB_ERROR_SENTINEL);                    // no value
  EXPECT_EQ(text("Setting1", "settingsgroupc"), HB_ERROR_SENTINEL);  // tags compare exactly
  // A group tag in the wrong case finds nothing, so a number read gives 0, as does the unknown
  // kind 9.
  EXPECT_EQ(get("Setting1", hb_SETTING_BOOL, "settingsgroupc"), 0);
  EXPECT_EQ(get("Setting1", 9), 0);
  // A list read returns 0 and puts its items in hb_gResultList rather than in an output argument.
  EXPECT_EQ(get("Setting5", hb_SETTING_LIST), 0);
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"one", "two words"}));
  // A list read of a missing group leaves the list as it was.
  get("Nothing", hb_SETTING_LIST);
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"one", "two words"}));
  F_StringsT raw{0, nullptr};
  // hb_GetSettingValues fills the caller's list instead, returning 1 when the attribute exists and
  // 0 when it does not.
  EXPECT_EQ(hb_GetSettingValues(doc, "SettingsGroupC", "Setting5", &raw), 1);
  EXPECT_EQ(takeStrings(raw), (Items{"one", "two words"}));
  EXPECT_EQ(hb_GetSettingValues(doc, "SettingsGroupC", "Nothing", &raw), 0);
}

TEST_F(Settings, WritingByKind) {
  struct Case {
    const char *name;
    IntT number;
    const char *textIn;
    IntT kind;
    const char *stored;
  } cases[] = {
      {"Setting1", 2, nullptr, hb_SETTING_BOOL, "False"},
      {"Setting1", 1, nullptr, hb_SETTING_BOOL, "True"},
      {"Setting2", -5, nullptr, hb_SETTING_INT, "-5"},
      {"Setting3", 0, "C:\\a b", hb_SETTING_STRING, "C:\\a b"},
      {"Setting4", 0, nullptr, hb_SETTING_TRISTATE, "Never"},
      {"Setting4", 3, nullptr, hb_SETTING_TRISTATE, "Always"},
      {"Setting4", 2, nullptr, hb_SETTING_TRISTATE, "Once"},
  };
  // Each write is read back as text. A bool stores True for 1 and False for 2, an int stores its
  // decimal text, and a tristate maps 0, 2 and 3 to Never, Once and Always.
  for (const auto &c : cases) {
    hb_SetSetting(doc, "SettingsGroupC", c.name, c.number, c.textIn, c.kind);
    EXPECT_EQ(text(c.name), c.stored) << c.name << " " << c.number;
  }
  // A list write takes its items from hb_gResultList. Freeing that list before the read-back shows
  // that the values went into the document.
  hb_gResultList = makeStrings({"x", "y z"});
  hb_SetSetting(doc, "SettingsGroupC", "Setting5", 0, nullptr, hb_SETTING_LIST);
  hb_StringsFree(&hb_gResultList);
  get("Setting5", hb_SETTING_LIST);
  EXPECT_EQ(itemsOf(hb_gResultList), (Items{"x", "y z"}));
  // Nothing is created for a missing group or attribute.
  hb_SetSetting(doc, "NoGroup", "Setting1", 1, nullptr, hb_SETTING_BOOL);
  // Setting9 is not declared for the group, so the write is dropped and a later read fails.
  hb_SetSetting(doc, "SettingsGroupC", "Setting9", 1, nullptr, hb_SETTING_BOOL);
  EXPECT_EQ(text("Setting9"), HB_ERROR_SENTINEL);
}

}  // namespace
