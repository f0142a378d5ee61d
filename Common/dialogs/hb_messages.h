/*
 * The library's messages beyond the host's alert box: numbered debug prompts
 * that let a developer step through a run, a formatted integer alert, and a
 * message box with a check box built on dialog resources. The alert types are
 * FF_ALERT_CONTINUE_NOTE (one button), FF_ALERT_YES_DEFAULT and
 * FF_ALERT_NO_DEFAULT (Yes and No); F_ApiAlert answers 0 for Yes or OK.
 */
#ifndef HB_MESSAGES_H
#define HB_MESSAGES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The buffer the debug prompts with messages are formatted in; longer
 * messages are cut, never inside a character. */
#define HB_PROMPT_BUF_SIZE 2064

/* The number the next debug prompt shows; start-up sets it to 0. */
extern IntT hb_gDebugPromptCount;

/* ---- Debug prompts: shown only while hb_gDebugMode is not 0; No ends debug mode */
void hb_DebugPrompt0(void);
void hb_DebugPrompt1(ConStringT message);
void hb_DebugPrompt2(ConStringT message1, ConStringT message2);

/* ---- Alerts and the message box */
IntT hb_AlertInteger(IntT value);
IntT hb_MessageBox(ConStringT title, ConStringT text, ConStringT checkLabel, IntT type, IntT *checkState,
                   ConStringT table);
IntT hb_MsgBoxFirstButton(void);
IntT hb_MsgBoxSecondButton(void);
void hb_DlgRecordOk(void);
void hb_DlgRecordCancel(void);

#endif /* HB_MESSAGES_H */
