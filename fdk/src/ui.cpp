// The user-interface core: alerts, prompts, Esc, callback answers, notification
// requests and the console. The user is scripted: answers come from queues the
// host or a test fills, and every text shown is recorded in the transcript.
#include <string>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>

#include "state.h"

using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::fail;
using fdk::model::state;

namespace fdk::model {

void consoleWrite(ChannelT *channel, const std::string &text) {
  if (channel) return;  // file channels join with the file system
  state().console += text;
  transcript().record("console", escape(text));
}

}  // namespace fdk::model

extern "C" {

void F_ApiPrintFAErrno(void) { F_Printf(nullptr, "FA_errno: %d\n", FA_errno); }

// Rejects any type but the three alert kinds. It takes the next scripted answer, or the default
// when the queue is empty: -1 for FF_ALERT_NO_DEFAULT, 0 otherwise. A notice still uses up a
// scripted answer even though it ignores it.
IntT F_ApiAlert(ConStringT message, IntT type) {
  if (type != FF_ALERT_CONTINUE_NOTE && type != FF_ALERT_YES_DEFAULT && type != FF_ALERT_NO_DEFAULT)
    return fail<IntT>(FE_BadParameter, FE_BadParameter);
  auto &s = state();
  int answer;
  bool scripted = !s.alertAnswers.empty();
  if (scripted) {
    answer = s.alertAnswers.front();
    s.alertAnswers.pop_front();
  } else {
    answer = type == FF_ALERT_NO_DEFAULT ? -1 : 0;
  }
  // A notice has only its OK button, whatever the script says.
  if (type == FF_ALERT_CONTINUE_NOTE) answer = 0;
  // Folds every answer to 0 or -1, so a scripted 7 on a yes-default alert returns -1 and is
  // recorded as "No".
  answer = answer == 0 ? 0 : -1;
  const char *word = type == FF_ALERT_CONTINUE_NOTE ? "OK" : (answer == 0 ? "Yes" : "No");
  transcript().record("alert", "type " + std::to_string(type) + " \"" + escape(message ? message : "") +
                                   "\" -> " + word + (scripted ? "" : " (default)"));
  return answer;
}

// The answer is nulled first, so every failure leaves the caller no string. On success the caller
// owns the copy made by F_StrCopyString.
IntT F_ApiPromptString(StringT *answer, ConStringT message, ConStringT defaultText) {
  if (!answer) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  *answer = nullptr;
  auto &s = state();
  std::string shown = "\"" + escape(message ? message : "") + "\" [" +
                      escape(defaultText ? defaultText : "") + "]";
  // An empty queue is both a cancel and an error of the run, so a test that forgot to script a
  // prompt is caught.
  if (s.promptAnswers.empty()) {
    s.errors.push_back("a prompt had no scripted answer: " + shown);
    transcript().record("prompt", shown + " -> Cancel (no answer)");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  std::optional<std::string> given = s.promptAnswers.front();
  s.promptAnswers.pop_front();
  // A queued empty optional scripts the user pressing Cancel: it cancels without adding an error.
  if (!given) {
    transcript().record("prompt", shown + " -> Cancel");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  transcript().record("prompt", shown + " -> \"" + escape(*given) + "\"");
  *answer = F_StrCopyString(given->c_str());
  if (!*answer) return fail<IntT>(FE_NoMemory, FE_NoMemory);
  return FE_Success;
}

// Follows the same queue rules as F_ApiPromptString, but reads chooserAnswers. The two trailing
// unnamed strings are ignored, and the mode appears only in the transcript.
IntT fdk_ChooseFileEx(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                      IntT mode, ConStringT, ConStringT) {
  if (!choice) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  *choice = nullptr;
  auto &s = state();
  std::string shown = "\"" + escape(title ? title : "") + "\" in [" + escape(directory ? directory : "") +
                      "] name [" + escape(defaultName ? defaultName : "") + "] mode " + std::to_string(mode);
  if (s.chooserAnswers.empty()) {
    s.errors.push_back("a file chooser had no scripted answer: " + shown);
    transcript().record("choose", shown + " -> Cancel (no answer)");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  std::optional<std::string> given = s.chooserAnswers.front();
  s.chooserAnswers.pop_front();
  if (!given) {
    transcript().record("choose", shown + " -> Cancel");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  transcript().record("choose", shown + " -> \"" + escape(*given) + "\"");
  *choice = F_StrCopyString(given->c_str());
  return *choice ? FE_Success : fail<IntT>(FE_NoMemory, FE_NoMemory);
}

// Passes null for the extra argument, which fdk_ChooseFileEx ignores, so both entry points behave
// alike.
IntT F_ApiChooseFile(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                     IntT mode, ConStringT helpLink) {
  return fdk_ChooseFileEx(choice, title, directory, defaultName, mode, helpLink, nullptr);
}

// Each pending Esc is reported once: a count of 2 yields True twice, then False.
BoolT F_ApiUserCancel(void) {
  auto &s = state();
  if (s.escPending <= 0) return False;
  --s.escPending;
  transcript().record("esc", "reported");
  return True;
}

// Writes into the innermost callback's slot at the back of returnValues, so each nested callback
// keeps its own answer.
void F_ApiReturnValue(IntT value) {
  auto &s = state();
  if (s.returnValues.empty()) return;  // outside a callback nobody listens
  s.returnValues.back() = value;
}

// Accepts only 1 to FA_Note_Num-1, so 0 and FA_Note_Num both fail. Any nonzero onOff is stored as
// true, and the name is added to the record only when the host knows one.
IntT F_ApiNotification(IntT notification, BoolT onOff) {
  if (notification <= 0 || notification >= FA_Note_Num)
    return fail<IntT>(FE_BadParameter, FE_BadParameter);
  state().requested[notification] = onOff != 0;
  std::string name = fdk::host::notificationName(notification);
  transcript().record("notification-request", std::to_string(notification) +
                                                  (name.empty() ? "" : " " + name) +
                                                  (onOff ? " on" : " off"));
  return FE_Success;
}

}  // extern "C"
