/*
 * The plug-in's message boxes (see bk_messages.h).
 */
#include "bk_messages.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "bk_version.h"
#include "hb_globals.h"
#include "hb_strings.h"

/* What follows a message cut to the limit. */
#define TRUNCATION_WARNING "<-- WARNING! Message truncated due to length."
/* The joined texts of PluginAlertParts keep less than this many bytes. */
#define PARTS_BUFFER_BYTES 2048

namespace {

/* Show banner and message as an alert of `type`; returns the alert's answer. A
 * text over the limit keeps its first bytes (whole characters) and a warning. */
IntT showWithBanner(ConStringT message, IntT type) {
  StringT text = hb_StrNew(BK_MESSAGE_BANNER);
  hb_StrAppend(&text, message);
  if (std::strlen(text) > BK_MESSAGE_MAX_BYTES) {
    hb_StrTruncate(&text, BK_MESSAGE_MAX_BYTES, -1);
    hb_StrAppend(&text, TRUNCATION_WARNING);
  }
  IntT answer = F_ApiAlert(text, type);
  hb_StrFree(&text);
  return answer;
}

}  // namespace

/* Show the message with the plug-in's banner in a notice. */
void PluginAlert(ConStringT message) { showWithBanner(message, FF_ALERT_CONTINUE_NOTE); }

/* Ask the message with the plug-in's banner as a yes/no question (Yes the
 * default); 1 for Yes, 0 for No or the close box. */
IntT PluginConfirm(ConStringT message) { return showWithBanner(message, FF_ALERT_YES_DEFAULT) == 0 ? 1 : 0; }

/*
 * Show the banner followed by the five texts in a notice; returns the alert's
 * answer. Texts that would not fit the message buffer are cut at a character.
 */
IntT PluginAlertParts(ConStringT a, ConStringT b, ConStringT c, ConStringT d, ConStringT e) {
  StringT text = hb_StrNew(BK_MESSAGE_BANNER);
  for (ConStringT part : {a, b, c, d, e}) hb_StrAppend(&text, part);
  hb_StrTruncate(&text, PARTS_BUFFER_BYTES - 1, -1);
  IntT answer = F_ApiAlert(text, FF_ALERT_CONTINUE_NOTE);
  hb_StrFree(&text);
  return answer;
}

/* The About box: the plug-in's version and when the deliverable was built. */
void ShowAbout(void) {
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Internal version, yo.  v%s.%s, built on %s at %s.",
                gVersionMajor ? gVersionMajor : "", gVersionMinor ? gVersionMinor : "", __DATE__, __TIME__);
  PluginAlert(hb_gMsgBuf);
}
