// Module state that lives for the whole session in the plug-in (the XPath
// engine's set-up, its node table and parameters; the start-up and settings
// values), given back so that a test starts as in a fresh process whatever test
// ran before it in this one.
#pragma once

#include "hb_docs.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_nodes.h"
#include "hb_xpath_report.h"
// Test programs of the libraries alone (no plug-in) have no plug-in state.
#if __has_include("bk_settings.h")
#define HB_TEST_HAS_PLUGIN 1
#include "bk_attrrules.h"
#include "bk_clientcall.h"
#include "bk_main.h"
#include "bk_markup.h"
#include "bk_modeless.h"
#include "bk_settings.h"
#include "bk_version.h"
#endif

// Release the XPath engine's session state and put its limits, options and
// error counts back to their values at load; the next hb_XPathInit sets it up
// again from the client folder of its own session.
inline void releaseXPathSession() {
  hb_XPathFreeNodes();
  hb_XPathClearParameters();
  hb_StringsFree(&hb_gXPathOpenedDocs);
  hb_StrFree(&hb_gXPathTemplatePath);
  hb_StrFree(&hb_gXPathReportPath);
  hb_gXPathInitDone = 0;
  hb_gXPathMaxExprLength = hb_XPATH_DEFAULT_MAX_EXPR_LENGTH;
  hb_gXPathCacheLimit = hb_XPATH_DEFAULT_CACHE_LIMIT;
  hb_gXPathMaxMatches = 0;
  hb_gXPathOpenFiles = 1;
  hb_gXPathUseEddDefaults = 1;
  hb_gXPathTextMax = hb_XPATH_DEFAULT_TEXT_MAX;
  hb_gXPathStepOverride = nullptr;
  hb_gXPathTokenLength = 0;
  hb_gXPathReportedCode = 0;
  hb_gXPathReportedColumn = 0;
  hb_gXPathReportCount = 0;
}

// Release the values the plug-in's start-up, its settings and its commands keep
// for the session; each is back at its value before start-up (none).
inline void releasePluginSession() {
#ifdef HB_TEST_HAS_PLUGIN
  FreeAttrSettings(&gAttrRules);
  for (StringT *text :
       {&gSettingsDocPath, &gSettingsTextPath, &gScriptsDocPath, &gSettingsTempPath, &gSettingsIniPath,
        &gNotepadPath, &gBatchFilePath, &gTitleBarLabel, &gFrameScriptClient, &gVersionMajor, &gVersionMinor,
        &gCallDelimiter, &gModelessAttrName, &gMarkupTag})
    hb_StrFree(text);
  for (F_StringsT *list :
       {&gEditorElements, &gAutoInsertExcluded, &gPreferredAttrs, &gPreScriptHistory, &gPostScriptHistory})
    hb_StringsFree(list);
#endif
  hb_StringsFree(&hb_gResultList);
  // The open's view check: its question, asked for once per session, and its mode.
  hb_StrFree(&hb_gViewSwitchMessage);
  hb_gViewSwitchMode = 1;
  // An earlier command's cancel, failure or answer.
  hb_gError = hb_gAbort = hb_gDialogConfirmed = hb_gDebugMode = 0;
}
