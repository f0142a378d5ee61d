/*
 * The library's debug prompts, integer alert and message box (see
 * hb_messages.h). Prompts are built on the heap and copied into their buffer
 * cut to fit, so no message writes past it. No deliverable has the message
 * box's resources: the message box then says so and answers Cancel.
 */
#include "hb_messages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hb_dialogs.h"
#include "hb_dialogs_internal.h"
#include "hb_lists.h"
#include "hb_strings.h"

IntT hb_gDebugPromptCount = 0;

/* What ends every debug prompt. */
#define PROMPT_TAIL "Click No to abort debug mode."
/* The title of a message box given none. */
#define MSGBOX_TITLE "Harbrook Plugin Alert"
/* What the last text line of a message box says when the text did not fit. */
#define MSGBOX_TOO_LONG "<-- WARNING! This message was too long and has been partially truncated! -->"
/* What ends a check-box label that did not fit its two lines. */
#define MSGBOX_LABEL_CUT " <-- WARNING, TRUNCATED!"
/* Bytes per line of a message box's text and of its check-box label. */
#define MSGBOX_TEXT_WIDTH 80
#define MSGBOX_LABEL_WIDTH 70

/*
 * Format a debug prompt into `buffer` (`size` bytes): the client name, the
 * prompt number, the messages (each followed by an empty line) and
 * PROMPT_TAIL. The messages are cut, at a character boundary, so that the
 * whole prompt fits; the fixed text stays whole unless it alone is too long.
 */
static void formatPrompt(char *buffer, size_t size, const ConStringT *messages, IntT count) {
  StringT client = F_ApiClientName();
  std::string text =
      std::string(client ? client : "") + " debug prompt: " + std::to_string(hb_gDebugPromptCount) + "\n\n";
  hb_StrFree(&client);
  size_t fixed = text.size() + std::strlen(PROMPT_TAIL) + 2 * static_cast<size_t>(count);
  size_t room = fixed < size - 1 ? size - 1 - fixed : 0;
  for (IntT i = 0; i < count; ++i) {
    StringT part = hb_StrNew(messages[i]);
    if (std::strlen(part) > room) hb_StrTruncate(&part, static_cast<IntT>(room), -1);
    room -= std::strlen(part);
    text += std::string(part) + "\n\n";
    hb_StrFree(&part);
  }
  text += PROMPT_TAIL;
  StringT whole = hb_StrNew(text.c_str());
  hb_StrTruncate(&whole, static_cast<IntT>(size - 1), -1);
  std::memcpy(buffer, whole, std::strlen(whole) + 1);
  hb_StrFree(&whole);
}

/*
 * Show a debug prompt with the messages while debug mode is on: a Yes/No
 * question (Yes the default) whose number then goes up by one; No ends debug
 * mode. Nothing while debug mode is off.
 */
static void debugPrompt(char *buffer, size_t size, const ConStringT *messages, IntT count) {
  if (!hb_gDebugMode) return;
  formatPrompt(buffer, size, messages, count);
  ++hb_gDebugPromptCount;
  if (F_ApiAlert(buffer, FF_ALERT_YES_DEFAULT) != 0) hb_gDebugMode = 0;
}

/* Show a numbered debug prompt without a message (formatted in hb_gMsgBuf). */
void hb_DebugPrompt0(void) { debugPrompt(hb_gMsgBuf, HB_MSG_BUF_SIZE, nullptr, 0); }

/* Show a numbered debug prompt with a message. */
void hb_DebugPrompt1(ConStringT message) {
  char buffer[HB_PROMPT_BUF_SIZE];
  debugPrompt(buffer, sizeof buffer, &message, 1);
}

/* Show a numbered debug prompt with two messages. */
void hb_DebugPrompt2(ConStringT message1, ConStringT message2) {
  char buffer[HB_PROMPT_BUF_SIZE];
  ConStringT messages[2] = {message1, message2};
  debugPrompt(buffer, sizeof buffer, messages, 2);
}

/* Show the value in a warning (formatted in hb_gMsgBuf); returns the alert's answer. */
IntT hb_AlertInteger(IntT value) {
  std::snprintf(hb_gMsgBuf, HB_MSG_BUF_SIZE, "Integer value: \n\n%d", static_cast<int>(value));
  return F_ApiAlert(hb_gMsgBuf, FF_ALERT_CONTINUE_NOTE);
}

/* A message-box resource and its number of text items. */
struct MessageBoxResource {
  IntT maxLines;
  ConStringT name;
};
static const MessageBoxResource kMessageBoxes[] = {{5, "hb_Dialog_Msg_5_Lines_wChkBox"},
                                                   {12, "hb_Dialog_Msg_12_Lines_wChkBox"},
                                                   {20, "hb_Dialog_Msg_20_Lines_wChkBox"},
                                                   {30, "hb_Dialog_Msg_30_Lines_wChkBox"}};

/* Fill the check-box items `box` and `box` + 1 with the label's two lines, or
 * hide them without a label; both are made usable. */
static void fillCheckLabel(F_ObjHandleT dialog, IntT box, ConStringT label, ConStringT table) {
  if (hb_StrIsEmpty(label)) {
    hb_DlgHide(dialog, box);
    hb_DlgHide(dialog, box + 1);
  } else {
    hb_DlgShow(dialog, box);
    hb_DlgShow(dialog, box + 1);
    F_StringsT lines = hb_StrWrap(label, MSGBOX_LABEL_WIDTH);
    StringT second = hb_StrNew(lines.len > 1 ? lines.val[1] : " ");
    if (lines.len > 2) {
      hb_StrTruncate(&second, -1, static_cast<IntT>(std::strlen(MSGBOX_LABEL_CUT)));
      hb_StrAppend(&second, MSGBOX_LABEL_CUT);
    }
    hb_DlgSetLabel(dialog, box, lines.len > 0 ? lines.val[0] : "", table);
    hb_DlgSetLabel(dialog, box + 1, second, table);
    hb_StrFree(&second);
    hb_StringsFree(&lines);
  }
  hb_DlgEnable(dialog, box);
  hb_DlgEnable(dialog, box + 1);
}

/*
 * Show a message in a message box with a check box under dialog number
 * HB_DLG_MESSAGE_BOX: the text wrapped into lines of at most 80 bytes (the
 * resource chosen by their number; more than 30 end with MSGBOX_TOO_LONG), the
 * check box labelled `checkLabel` or hidden without one, OK and Cancel for
 * types 0, 1 and 3 (3 with Cancel unusable), Yes and No for the others, and
 * the title (MSGBOX_TITLE when empty); every label through the table.
 * Afterwards the check box's state is stored at `checkState` when given.
 * Returns the result recorded for this box: 1 for OK, 0 for anything else
 * (also when the resource cannot be opened, which HB_DIALOG_BOX_ERROR says).
 */
IntT hb_MessageBox(ConStringT title, ConStringT text, ConStringT checkLabel, IntT type, IntT *checkState,
                   ConStringT table) {
  hb_DlgToolkitInit();
  hb_gDialogResult = 0;  // an answer counts only when this box gives it
  F_StringsT lines = hb_StrWrap(text, MSGBOX_TEXT_WIDTH);
  const MessageBoxResource *resource = &kMessageBoxes[3];
  for (const MessageBoxResource &r : kMessageBoxes) {
    if (static_cast<IntT>(lines.len) <= r.maxLines) {
      resource = &r;
      break;
    }
  }
  IntT n = resource->maxLines;
  hb_gMsgBoxFirstButton = n + 3;
  hb_gMsgBoxSecondButton = n + 4;
  F_ObjHandleT dialog = hb_DlgOpenOrWarn(resource->name);
  if (!dialog) {
    hb_StringsFree(&lines);
    return 0;
  }
  for (IntT i = 1; i <= n; ++i)
    hb_DlgSetLabel(dialog, i, static_cast<UIntT>(i) <= lines.len ? lines.val[i - 1] : "", table);
  if (static_cast<IntT>(lines.len) > n) hb_DlgSetLabel(dialog, n, MSGBOX_TOO_LONG, table);
  hb_StringsFree(&lines);
  fillCheckLabel(dialog, n + 1, checkLabel, table);
  bool okCancel = type == 0 || type == 1 || type == 3;
  hb_DlgSetLabel(dialog, hb_gMsgBoxFirstButton, okCancel ? "OK" : "Yes", table);
  hb_DlgSetLabel(dialog, hb_gMsgBoxSecondButton, okCancel ? "Cancel" : "No", table);
  if (type == 3) hb_DlgDisable(dialog, hb_gMsgBoxSecondButton);
  hb_DlgSetTitle(dialog, hb_StrIsEmpty(title) ? MSGBOX_TITLE : title, table);
  F_ApiModalDialog(HB_DLG_MESSAGE_BOX, dialog);
  if (checkState) *checkState = hb_DlgIsChecked(dialog, n + 1);
  hb_DlgCloseIfOpen(dialog);
  return hb_gDialogResult;
}

/* Return the item number of the last message box's first button. */
IntT hb_MsgBoxFirstButton(void) { return hb_gMsgBoxFirstButton; }

/* Return the item number of the last message box's second button. */
IntT hb_MsgBoxSecondButton(void) { return hb_gMsgBoxSecondButton; }

/* Record OK: the result becomes 1 and hb_gDlgCancelled 0. */
void hb_DlgRecordOk(void) {
  hb_gDialogResult = 1;
  hb_gDlgCancelled = 0;
}

/* Record Cancel: the result becomes 0 and hb_gDlgCancelled 1. */
void hb_DlgRecordCancel(void) {
  hb_gDialogResult = 0;
  hb_gDlgCancelled = 1;
}
