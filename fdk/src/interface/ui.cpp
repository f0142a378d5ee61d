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

// Give the user's next scripted answer to a question shown as `shown`: a new
// string in *out and 0, or NULL and FE_Canceled when the answer is Cancel. A
// question without an answer is cancelled and reported as a fault of the run.
IntT takeTextAnswer(std::deque<TextAnswer> &answers, const char *category, const char *what,
                    const std::string &shown, StringT *out) {
  if (!out) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  *out = nullptr;
  if (answers.empty()) {
    state().errors.push_back(std::string(what) + " had no scripted answer: " + shown);
    transcript().record(category, shown + " -> Cancel (no answer)");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  std::optional<std::string> given = answers.front().text;
  answers.pop_front();
  if (!given) {
    transcript().record(category, shown + " -> Cancel");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  transcript().record(category, shown + " -> \"" + escape(*given) + "\"");
  *out = F_StrCopyString(given->c_str());
  return *out ? FE_Success : fail<IntT>(FE_NoMemory, FE_NoMemory);
}

// The script's word for an alert button.
const char *buttonWord(fdk::host::AlertButton button) {
  switch (button) {
    case fdk::host::AlertButton::OK:
      return "ok";
    case fdk::host::AlertButton::Yes:
      return "yes";
    case fdk::host::AlertButton::No:
      return "no";
  }
  return "";
}

void consoleWrite(ChannelT *channel, const std::string &text) {
  if (channel) return;  // file channels join with the file system
  state().console += text;
  transcript().record("console", escape(text));
}

}  // namespace fdk::model

extern "C" {

void F_ApiPrintFAErrno(void) { F_Printf(nullptr, "FA_errno: %d\n", FA_errno); }

IntT F_ApiAlert(ConStringT message, IntT type) {
  if (type != FF_ALERT_CONTINUE_NOTE && type != FF_ALERT_YES_DEFAULT && type != FF_ALERT_NO_DEFAULT)
    return fail<IntT>(FE_BadParameter, FE_BadParameter);
  auto &s = state();
  int answer = type == FF_ALERT_NO_DEFAULT ? -1 : 0;  // the default button
  bool scripted = !s.alertAnswers.empty();
  if (scripted) {
    fdk::model::AlertAnswer given = s.alertAnswers.front();
    s.alertAnswers.pop_front();
    // A button the alert does not have is the script's fault: the default is pressed.
    bool okOnly = type == FF_ALERT_CONTINUE_NOTE;
    if (given.button && (*given.button == fdk::host::AlertButton::OK) != okOnly) {
      std::string fault = std::string("alert ") + fdk::model::buttonWord(*given.button) +
                          " does not fit the alert \"" + escape(message ? message : "") + "\", which has " +
                          (okOnly ? "only OK" : "Yes and No");
      s.scriptFaults.push_back(fdk::host::ScriptFault{given.line, fault});
      scripted = false;
    } else {
      answer = given.answer;
    }
  }
  // A notice has only its OK button, whatever the script says.
  if (type == FF_ALERT_CONTINUE_NOTE) answer = 0;
  answer = answer == 0 ? 0 : -1;
  const char *word = type == FF_ALERT_CONTINUE_NOTE ? "OK" : (answer == 0 ? "Yes" : "No");
  transcript().record("alert", "type " + std::to_string(type) + " \"" + escape(message ? message : "") +
                                   "\" -> " + word + (scripted ? "" : " (default)"));
  return answer;
}

IntT F_ApiPromptString(StringT *answer, ConStringT message, ConStringT defaultText) {
  std::string shown =
      "\"" + escape(message ? message : "") + "\" [" + escape(defaultText ? defaultText : "") + "]";
  return fdk::model::takeTextAnswer(state().promptAnswers, "prompt", "a prompt", shown, answer);
}

IntT fdk_ChooseFileEx(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                      IntT mode, ConStringT, ConStringT) {
  std::string shown = "\"" + escape(title ? title : "") + "\" in [" + escape(directory ? directory : "") +
                      "] name [" + escape(defaultName ? defaultName : "") + "] mode " + std::to_string(mode);
  // The plug-in gets the path as a C string, which would end at a NUL in it:
  // such a path is malformed, and the chooser is cancelled as the script's fault.
  auto &answers = state().chooserAnswers;
  if (choice && !answers.empty() && answers.front().text &&
      answers.front().text->find('\0') != std::string::npos) {
    state().scriptFaults.push_back(fdk::host::ScriptFault{
        answers.front().line, "choose " + fdk::host::escapeControls(*answers.front().text) +
                                  " is not a valid path: a NUL byte is in it"});
    answers.pop_front();
    *choice = nullptr;
    transcript().record("choose", shown + " -> Cancel (not a valid path)");
    return fail<IntT>(FE_Canceled, FE_Canceled);
  }
  return fdk::model::takeTextAnswer(answers, "choose", "a file chooser", shown, choice);
}

IntT F_ApiChooseFile(StringT *choice, ConStringT title, ConStringT directory, ConStringT defaultName,
                     IntT mode, ConStringT helpLink) {
  return fdk_ChooseFileEx(choice, title, directory, defaultName, mode, helpLink, nullptr);
}

BoolT F_ApiUserCancel(void) {
  auto &s = state();
  // Only the first press waiting counts polls; the next one starts after it.
  if (s.escPresses.empty() || --s.escPresses.front().poll > 0) return False;
  s.escPresses.pop_front();
  transcript().record("esc", "reported");
  return True;
}

void F_ApiReturnValue(IntT value) {
  auto &s = state();
  if (s.returnValues.empty()) return;  // outside a callback nobody listens
  s.returnValues.back() = value;
}

IntT F_ApiNotification(IntT notification, BoolT onOff) {
  if (notification <= 0 || notification >= FA_Note_Num) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  state().requested[notification] = onOff != 0;
  std::string name = fdk::host::notificationName(notification);
  transcript().record(
      "notification-request",
      std::to_string(notification) + (name.empty() ? "" : " " + name) + (onOff ? " on" : " off"));
  return FE_Success;
}

}  // extern "C"
