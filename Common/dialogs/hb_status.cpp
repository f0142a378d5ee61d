/*
 * The status dialog and the user's cancel (see hb_dialogs.h): one modeless
 * dialog with a title and four lines that long runs update between their
 * steps, and the test for Esc that they make between steps. The host owns the
 * event loop: nothing here waits for the user except the cancel question.
 */
#include "hb_dialogs.h"
#include "hb_dialogs_internal.h"
#include "hb_strings.h"

/* The resource of the status dialog. */
#define STATUS_RESOURCE "hb_Dialog_Status"

/*
 * Show the status dialog under dialog number `number` (callers pass
 * HB_DLG_STATUS) with `title`, translated forward through the table, which
 * becomes the current table unless it already is (case-folded). Without
 * `reuse` an open status dialog is closed first; with it an open one is kept
 * and only given the title. The lines keep what they showed last. Returns the
 * host's result of showing it (0 when it is already shown), or -1 when the
 * resource cannot be opened (shown as HB_DIALOG_BOX_ERROR).
 */
IntT hb_StatusDialogOpen(IntT number, ConStringT title, IntT reuse, ConStringT table) {
  hb_DlgToolkitInit();
  if (!hb_StrIEqual(table, hb_gTranslationTable)) hb_StrSet(&hb_gTranslationTable, table ? table : "");
  if (!reuse) hb_StatusDialogClose();
  if (!hb_gStatusDlg) hb_gStatusDlg = hb_DlgOpenOrWarn(STATUS_RESOURCE);
  if (!hb_gStatusDlg) return -1;
#if HB_BUILD_HOST_VERSION > 9
  F_ApiSetInt(0, hb_gStatusDlg, FP_DlgHostFlag, 0);
#endif
  StringT shown = hb_DlgTranslateText("*", title, 0);
  F_ApiSetString(0, hb_gStatusDlg, FP_Label, shown);
  hb_StrFree(&shown);
  // Showing a dialog that is up already would be refused: a reused one stays as it is.
  if (F_ApiGetInt(0, hb_gStatusDlg, FP_DlgShown)) return 0;
  return F_ApiModelessDialog(number, hb_gStatusDlg);
}

/*
 * Update the status dialog's lines: each argument that is not "*" replaces
 * its line, cut to "..." and its last HB_STATUS_LINE_BYTES bytes (never inside
 * a character) when it is longer; then all four lines are shown, translated
 * forward through the current table. Nothing while no status dialog is open.
 */
void hb_StatusDialogSetLines(ConStringT line1, ConStringT line2, ConStringT line3, ConStringT line4) {
  if (!hb_gStatusDlg) return;
  ConStringT lines[4] = {line1, line2, line3, line4};
  for (IntT i = 0; i < 4; ++i) {
    if (hb_StrIEqual(lines[i], "*")) continue;
    hb_StrSet(&hb_gStatusLines[i], lines[i] ? lines[i] : "");
    hb_StrAbbreviate(&hb_gStatusLines[i], HB_STATUS_LINE_BYTES, 1);
  }
  for (IntT i = 0; i < 4; ++i) hb_DlgSetLabel(hb_gStatusDlg, i + 1, hb_gStatusLines[i], "*");
}

/* Close the status dialog if one is open. */
void hb_StatusDialogClose(void) { hb_gStatusDlg = hb_DlgCloseIfOpen(hb_gStatusDlg); }

/*
 * Ask the question (HB_CANCEL_QUESTION when it is empty) with Yes the default.
 * hb_gAbort becomes the answer: 1 for Yes, 0 for No; the same is returned.
 */
IntT hb_ConfirmCancel(ConStringT question) {
  hb_gAbort =
      F_ApiAlert(hb_StrIsEmpty(question) ? HB_CANCEL_QUESTION : question, FF_ALERT_YES_DEFAULT) == 0 ? 1 : 0;
  return hb_gAbort;
}

/*
 * Return 1 when the user pressed Esc and then confirmed the cancel (see
 * hb_ConfirmCancel), which also sets hb_gError to hb_ERR_CANCELLED; 0 when Esc
 * was not pressed or the user answered No (the run goes on).
 */
IntT hb_UserCancelled(ConStringT question) {
  if (!F_ApiUserCancel() || !hb_ConfirmCancel(question)) return 0;
  hb_gError = hb_ERR_CANCELLED;
  return 1;
}

/*
 * Return 1 when the user pressed Esc and, with `confirm` 1, then answered Yes
 * to HB_CANCEL_QUESTION (see hb_ConfirmCancel); else 0.
 */
IntT hb_UserCancelledSimple(IntT confirm) {
  if (!F_ApiUserCancel()) return 0;
  return confirm == 1 ? hb_ConfirmCancel("") : 1;
}
