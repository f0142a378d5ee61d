/*
 * Start-up: F_ApiInitialize, the first callback FrameMaker makes. It runs the
 * whole start-up sequence on every call; the code FrameMaker passes is ignored.
 * Start-up owns the start state of every room below it (InitPathsAndDefaults).
 * Commands, dialog events and notifications arrive through the other three
 * callbacks (bk_commands.cpp, bk_dialogrouting.cpp, bk_notify.cpp).
 */
#include "bk_main.h"

#include "bk_attrrules.h"
#include "bk_clientcall.h"
#include "bk_commands.h"
#include "bk_expand.h"
#include "bk_markup.h"
#include "bk_messages.h"
#include "bk_modeless.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "bk_window.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_messages.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"

const IntT kRequestedNotifications[21] = {
    FA_Note_PreWrapElement,   FA_Note_PostWrapElement,   FA_Note_PostChangeElement, FA_Note_PreFunction,
    FA_Note_PostFunction,     FA_Note_PreOpenDoc,        FA_Note_PostOpenDoc,       FA_Note_PostDragElement,
    FA_Note_PostMouseCommand, FA_Note_PreSetAttrValue,   FA_Note_PostSetAttrValue,  FA_Note_PreQuitDoc,
    FA_Note_PostQuitDoc,      FA_Note_PreQuitSession,    FA_Note_ClientCall,        FA_Note_PostOpenXML,
    FA_Note_PreInsertElement, FA_Note_PostInsertElement, FA_Note_PreSaveDoc,        FA_Note_PreSaveXML,
    FA_Note_Dialog_Create};

/*
 * Set the settings' paths and defaults, then put back the start state of the
 * tools and of other clients' calls (see bk_main.h).
 */
void InitPathsAndDefaults(void) {
  InitSettingsPathsAndDefaults();
  hb_StrSet(&hb_gCallClientName, "HB_Utils");
  hb_StrSet(&hb_gCallClientMessage, "UpdateInsets");
  hb_StrSet(&gCallDelimiter, "---");
  hb_UIntsFree(&hb_gWalkStepStack);
  ResetRecordedMarkup();
  CtrlAReset();
  AttrEditorResetState();
}

/* Ask FrameMaker for every notification the plug-in handles, in a fixed order. */
static void requestNotifications(void) {
  for (IntT note : kRequestedNotifications) F_ApiNotification(note, True);
}

/*
 * Read the settings document, opened hidden, and save and close it again. The
 * attribute rules are read first, then the window configuration and the general
 * settings with the script histories. Without the document the built-in
 * defaults stay, and start-up goes on after saying so.
 */
static void readSettingsDocument(void) {
  if (!OpenSettingsDoc()) {
    PluginAlert(
        "The Harbrook Bramble Kit plugin is unable to open its settings file, This file is important for "
        "normal "
        "functionality. Without it, the plugin will certainly malfunction and may cause crashes.\n\nPlease "
        "disable the plugin in your maker.ini file and contact Harbrook.");
    return;
  }
  ReadAttrSettings(gSettingsDoc);
  ReadWindowConfig();
  ReadSettingsGroup(1);
  CloseSettingsDoc(1);
}

/* How many callbacks are running, one inside another. */
static int gCallbacksRunning = 0;

CallbackSpan::CallbackSpan() noexcept { ++gCallbacksRunning; }

CallbackSpan::~CallbackSpan() {
  if (--gCallbacksRunning == 0) hb_EndBookWalks();
}

/* A callback stopped by an exception: memory ran out (the plug-in throws none). */
void ReportCallbackFailure(void) noexcept {
  try {
    F_ApiAlert(
        "--> HB Bramble Kit message <--\n\nThe operation stopped: there was not enough memory to complete "
        "it.",
        FF_ALERT_CONTINUE_NOTE);
  } catch (...) {
  }
}

/*
 * Run the start-up sequence. From the Unicode start-up on, every string
 * exchanged with FrameMaker is UTF-8.
 */
static void startUp(void) {
  fdk_InitIcuData();
  F_ApiEnableUnicode(True);
  F_FdeInitFontEncs("UTF-8");

  hb_gDebugMode = 0;
  hb_gDebugPromptCount = 0;

  hb_StrSet(&gVersionMajor, HB_VERSION_MAJOR_TEXT);
  hb_StrSet(&gVersionMinor, HB_VERSION_MINOR_TEXT);

  gHostVersion = F_ApiGetInt(0, 0, FP_VersionMajor);

  hb_XPathInit(0, 512, 0);  // expressions of up to 512 bytes; the other limits at their defaults

  InitPathsAndDefaults();
  if (gSettingsLocation == 2) InitUserSettingsArea();
  readSettingsDocument();

  requestNotifications();

  if (!hb_StrIsEmpty(gTitleBarLabel)) F_ApiSetString(0, 0, FP_Label, gTitleBarLabel);

  ReadAdditionalSettings(0);

  // Commands take their shortcuts from the settings file's lines.
  F_StringsT lines = LoadSettingsTextLines(0);
  DefineCommands(&lines);
  hb_StringsFree(&lines);
  BuildMenus();
}

void F_ApiInitialize(IntT initialization) {
  (void)initialization;
  GuardCallback(startUp);
}
