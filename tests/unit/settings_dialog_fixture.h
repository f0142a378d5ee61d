// The fixture of the settings dialogs' tests (General Settings, Attribute
// Settings, the autoinsertion settings): the plug-in started on a settings
// document kept in the plug-in folder, the user's dialog actions queued before a
// command runs, and the three failures every settings dialog says once without
// leaving the settings document open or changed.
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "bk_main.h"
#include "bk_settings.h"
#include "library_fixture.h"
#include "list_helpers.h"

inline const std::string kPlugins = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";
inline const std::string kSettings = kPlugins + "\\HB_BrambleKit_Settings.fm";

// The bytes of a file the plug-in delivers in its resources folder.
inline std::string delivered(const char *name) {
  std::ifstream in(std::string(HB_RESOURCES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The values a saved settings document gives the attribute `name`, in order.
inline Items savedValues(const std::string &text, const std::string &name) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("<attribute name=\"" + name + "\">([\\s\\S]*?)</attribute>")))
    return {};
  Items values;
  std::string inner = m[1];
  std::regex value("<value>(.*?)</value>");
  for (auto it = std::sregex_iterator(inner.begin(), inner.end(), value); it != std::sregex_iterator(); ++it)
    values.push_back((*it)[1]);
  return values;
}

class SettingsDialogTest : public LibraryTest {
 protected:
  using Action = fdk::host::DialogAction;

  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // the settings values live for the session
    fdk::host::setHostVersion(HB_BUILD_HOST_VERSION, 0);
    fdk::host::setEnv("APPDATA", "C:\\Users\\author\\AppData\\Roaming");
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    ASSERT_EQ(F_ApiClientInit(), 0);
  }
  void TearDown() override {
    hb_gAbort = 0;
    fdk::host::failSaves(0);
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    LibraryTest::TearDown();
  }

  // Install this settings document in the plug-in folder and start the plug-in.
  void install(const std::string &settingsText) {
    writeFile(kPlugins + "\\HB_BrambleKit.ini", "SETTINGS_LOCATION=IN\r\n");
    writeFile(kSettings, settingsText);
    writeFile(kPlugins + "\\HB_BrambleKit_Settings.txt", delivered("HB_BrambleKit_Settings.txt"));
    fdk::host::initialize(FA_Init_First);
    fdk::host::transcript().clear();
  }

  // Queue a user's action for the next dialog of that resource.
  static void act(const char *resource, Action::Kind kind, int item, int value = 0, std::string text = "") {
    Action a;
    a.kind = kind;
    a.item = item;
    a.value = value;
    a.text = std::move(text);
    fdk::host::dialogAction(resource, a);
  }
  static void click(const char *resource, int item) { act(resource, Action::Click, item); }
  static void type(const char *resource, int item, std::string text) {
    act(resource, Action::Type, item, 0, std::move(text));
  }

  size_t alertsWith(const std::string &said) const {
    size_t n = 0;
    for (const auto &a : transcript("alert")) n += a.find(said) != std::string::npos;
    return n;
  }

  // Run the dialog's command through each way it can fail and check that each
  // failure is said once and leaves the settings document closed and unchanged
  // on disk: no settings document (nothing shown), no dialog resource (the
  // command aborts), a save on OK that fails (the user's change is lost).
  // `start` installs a fresh settings document, `changeAndOk` queues a change
  // and OK, and `closed` checks what else the dialog must have let go.
  void expectFailuresSaidOnce(
      const std::function<void()> &start, const std::function<void()> &changeAndOk, int command,
      const std::function<void()> &closed = [] {}) {
    const std::filesystem::path noResources = root() / "no-dialogs";
    std::filesystem::create_directories(noResources);
    struct Case {
      const char *what;
      std::function<void()> before;
      std::string said;
      IntT abort;
    } cases[] = {
        {"no settings document", [this] { std::filesystem::remove(onDisk(kSettings)); },
         "An error has occurred while accessing your settings document. This command will need to abort.", 0},
        {"no dialog resource", [&] { fdk::host::setResourceDir(noResources.string()); },
         "A critical error occurred opening the dialog box. Please contact Harbrook.", 1},
        {"a save that fails",
         [&] {
           changeAndOk();
           fdk::host::failSaves(ENOSPC);
         },
         "could not save your settings to:\\n\\n" + fdk::host::escape(kSettings), 0},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      start();
      c.before();
      std::string before = readFile(kSettings);
      ASSERT_TRUE(fdk::host::runCommand(command));
      fdk::host::failSaves(0);
      fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
      EXPECT_EQ(transcript("alert").size(), 1u);
      EXPECT_EQ(alertsWith(c.said), 1u);
      EXPECT_EQ(hb_gAbort, c.abort);
      EXPECT_EQ(gSettingsDoc, 0u);
      EXPECT_EQ(fdk::host::openFileObject(kSettings), 0u);
      closed();
      EXPECT_EQ(readFile(kSettings), before);
      hb_gAbort = 0;
    }
  }
};
