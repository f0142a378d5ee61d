/*
 * The debug log (see hb_debuglog.h). Every file is written through the
 * library's text-file routines, so the host's file system decides where the
 * bytes go. Messages are written as text, never used as a format.
 */
#include "hb_debuglog.h"

#include <cstdio>
#include <string>

#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_numbers.h"
#include "hb_paths.h"
#include "hb_textfiles.h"

hb_DebugLogT hb_gDebugLog = {
    0, 0, nullptr, nullptr, 0, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}};

namespace {

const char kHyphens50[] = "--------------------------------------------------";
const char kHyphens40[] = "----------------------------------------";
const IntT kElementTextChars = 50;

std::string numberText(const char *prefix, long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", value);
  return std::string(prefix) + buf;
}

std::string takeText(StringT s) {
  std::string out = s ? s : "";
  F_ApiDeallocateString(&s);
  return out;
}

/* Free the name, path and lists of the log and mark it not set up. */
void release() {
  F_ApiDeallocateString(&hb_gDebugLog.name);
  F_ApiDeallocateString(&hb_gDebugLog.path);
  hb_UIntsFree(&hb_gDebugLog.documents);
  hb_UIntsFree(&hb_gDebugLog.objects);
  hb_UIntsFree(&hb_gDebugLog.uniqueIds);
  hb_StringsFree(&hb_gDebugLog.events);
  hb_StringsFree(&hb_gDebugLog.tags);
  hb_gDebugLog.setUp = 0;
}

/* Store the name, the file's path and the capacity, with empty lists. */
void setUp(ConStringT pluginName, ConStringT folder, ConStringT fileName, IntT capacity) {
  std::string name = pluginName ? pluginName : "";
  hb_gDebugLog.name = F_StrCopyString(name.c_str());
  StringT dir = (folder && *folder) ? F_StrCopyString(folder) : F_ApiClientDir();
  hb_NormalizePath(&dir, 0, 1);
  std::string path = takeText(dir);
  path += (fileName && *fileName) ? std::string(fileName) : name + "_debug_log.txt";
  hb_gDebugLog.path = F_StrCopyString(path.c_str());
  hb_gDebugLog.capacity = capacity;
  hb_gDebugLog.setUp = 1;
}

/* Return the document's path, or "(no path)" for a document never saved. */
std::string documentPath(F_ObjHandleT doc) {
  std::string path = takeText(F_ApiGetString(0, doc, FP_Name));
  return path.empty() ? "(no path)" : path;
}

bool isElement(F_ObjHandleT object) { return object && FO_KindOf(object) == FO_Element; }

/* Drop the oldest event from the five lists. */
void dropOldest() {
  for (F_UIntsT *list : {&hb_gDebugLog.documents, &hb_gDebugLog.objects, &hb_gDebugLog.uniqueIds}) {
    for (UIntT i = 1; i < list->len; ++i) list->val[i - 1] = list->val[i];
    if (list->len) --list->len;
  }
  hb_StringsRemoveAt(&hb_gDebugLog.events, 0);
  hb_StringsRemoveAt(&hb_gDebugLog.tags, 0);
}

}  // namespace

#if HB_BUILD_HOST_VERSION >= 15

/* Set up the write-log form; mode 3 starts the file with its header at once.
 * Mode 0 sets nothing up unless a log was set up before, which it resets. */
void hb_DebugLogStart(ConStringT pluginName, IntT mode, ConStringT folder, ConStringT fileName,
                      IntT capacity) {
  if (hb_gDebugLog.setUp)
    release();
  else if (mode == HB_DEBUGLOG_OFF)
    return;
  hb_gDebugLog.mode = mode;
  setUp(pluginName, folder, fileName, capacity);
  if (mode == HB_DEBUGLOG_WRITE) hb_DebugLogWriteHeader();
}

/* Start a new log file with its header; does nothing before set-up. A file
 * that cannot be written loses the text silently. */
void hb_DebugLogWriteHeader(void) {
  if (!hb_gDebugLog.setUp) return;
  if (hb_FileExists(hb_gDebugLog.path)) {
    FilePathT *fp = F_PathNameToFilePath(hb_gDebugLog.path, nullptr, FDefaultPath);
    if (fp) F_DeleteFile(fp);
    F_FilePathFree(fp);
  }
  std::string first = std::string("This is a debug log for the ") + hb_gDebugLog.name +
                      " plugin. It was generated due to the activation of the \"write log\" debug mode. "
                      "Please contact Harbrook for more information.\r\n";
  hb_AppendToFile(hb_gDebugLog.path, first.c_str(), 0);
  hb_AppendToFile(hb_gDebugLog.path, "Actions/events are listed in order with the most recent at the top.",
                  1);
  hb_AppendToFile(hb_gDebugLog.path, kHyphens50, 1);
  hb_AppendToFile(hb_gDebugLog.path, (std::string(kHyphens50) + "\r\n").c_str(), 1);
}

/* Tell the log's mode in an alert; other values tell nothing. */
void hb_DebugModeReport(void) {
  const char *text = nullptr;
  switch (hb_gDebugLog.mode) {
    case HB_DEBUGLOG_OFF:
      text = "Debug mode is off.";
      break;
    case HB_DEBUGLOG_PROMPTING:
      text = "Prompting debug mode is ON.";
      break;
    case HB_DEBUGLOG_WRITE:
      text = "Write log debug mode is ON.";
      break;
    default:
      return;
  }
  F_ApiAlert(text, FF_ALERT_CONTINUE_NOTE);
}

/* Append one event block to the log while its mode is 3; FA_errno is kept. */
void hb_DebugLogEvent(F_ObjHandleT doc, F_ObjHandleT object, ConStringT message) {
  if (!hb_gDebugLog.setUp || hb_gDebugLog.mode != HB_DEBUGLOG_WRITE) return;
  IntT savedErrno = FA_errno;
  ConStringT path = hb_gDebugLog.path;
  hb_AppendToFile(path, (std::string("** EVENT/ACTION: ") + (message ? message : "")).c_str(), 1);
  hb_AppendToFile(path, numberText("TIMESTAMP: ", hb_SecondsSince2010()).c_str(), 1);
  hb_AppendToFile(path, "", 1);
  if (doc) {
    hb_AppendToFile(path, numberText("DOC: ", (IntT)doc).c_str(), 1);
    hb_AppendToFile(path, ("FILEPATH: " + documentPath(doc)).c_str(), 1);
  } else {
    hb_AppendToFile(path, "No doc ID sent", 1);
  }
  hb_AppendToFile(path, "", 1);
  if (isElement(object)) {
    hb_AppendToFile(path, "OBJECT TYPE: Element", 1);
    hb_AppendToFile(path, ("ELEMENT TAG: " + takeText(hb_GetElementTag(doc, object, 1))).c_str(), 1);
    hb_AppendToFile(path, numberText("ELEMENT UID: ", F_ApiGetInt(doc, object, FP_Unique)).c_str(), 1);
    std::string text = takeText(hb_GetElementText(doc, object, 1, kElementTextChars, 1, 0));
    hb_AppendToFile(path, ("ELEMENT TEXT: " + text).c_str(), 1);
  }
  hb_AppendToFile(path, ("\r\n\r\n" + std::string(kHyphens40) + "\r\n\r\n").c_str(), 0);
  FA_errno = savedErrno;
}

#endif

/* Set up the rewritten form, forgetting any earlier log and its events. */
void hb_DebugLogStartBuffered(ConStringT pluginName, ConStringT folder, ConStringT fileName, IntT capacity) {
  if (hb_gDebugLog.setUp) release();
  setUp(pluginName, folder, fileName, capacity);
}

/* Record an event, keeping at most capacity older ones, and write the whole
 * file anew, newest first; does nothing before set-up. Clears FA_errno. */
void hb_DebugLogRecord(F_ObjHandleT doc, F_ObjHandleT object, ConStringT message) {
  if (!hb_gDebugLog.setUp) return;
  // A negative capacity keeps no older event (and cannot wrap the count).
  UIntT keep = hb_gDebugLog.capacity > 0 ? (UIntT)hb_gDebugLog.capacity : 0;
  while (hb_gDebugLog.events.len > keep) dropOldest();
  hb_UIntsPush(&hb_gDebugLog.documents, (UIntT)doc);
  hb_UIntsPush(&hb_gDebugLog.objects, (UIntT)object);
  hb_UIntsPush(&hb_gDebugLog.uniqueIds, object ? (UIntT)F_ApiGetInt(doc, object, FP_Unique) : 0);
  hb_StringsAppend(&hb_gDebugLog.events, message ? message : "");
  std::string tag = isElement(object) ? takeText(hb_GetElementTag(doc, object, 1)) : "";
  hb_StringsAppend(&hb_gDebugLog.tags, tag.c_str());

  F_StringsT lines = {0, nullptr};
  auto add = [&lines](const std::string &line) { hb_StringsAppend(&lines, line.c_str()); };
  add(std::string("This is a debug log for the ") + hb_gDebugLog.name +
      " plugin. It was generated due to the activation of some debug mode.");
  add("Please contact Harbrook for more information.");
  add("Actions/events are listed in order with the most recent at the top.");
  add("  ");
  add(kHyphens50);
  add(kHyphens50);
  add("  ");
  std::string stamp = numberText("TIMESTAMP: ", hb_SecondsSince2010());
  UIntT count = hb_gDebugLog.events.len;
  for (UIntT n = 1; n <= count; ++n) {
    UIntT i = count - n;
    F_ObjHandleT eventDoc = hb_gDebugLog.documents.val[i];
    F_ObjHandleT eventObject = hb_gDebugLog.objects.val[i];
    char head[48];
    std::snprintf(head, sizeof head, "** (%u) ** EVENT/ACTION: ", (unsigned)n);
    add(head + std::string(hb_gDebugLog.events.val[i]));
    add(stamp);
    add("  ");
    if (eventDoc) {
      add(numberText("DOC: ", (IntT)eventDoc));
      add("FILEPATH: " + documentPath(eventDoc));
    } else {
      add("No doc ID sent");
    }
    add("  ");
    if (isElement(eventObject)) {
      add("OBJECT TYPE: Element");
      add(std::string("ELEMENT TAG: ") + hb_gDebugLog.tags.val[i]);
      add(numberText("ELEMENT UID: ", (IntT)hb_gDebugLog.uniqueIds.val[i]));
      add("ELEMENT TEXT: " + takeText(hb_GetElementText(eventDoc, eventObject, 1, kElementTextChars, 1, 0)));
    } else {
      add(numberText("NULL OR UNRECOGNIZABLE OBJECT SENT. ID: ", (IntT)eventObject));
    }
    add("  ");
    add(kHyphens40);
    add("  ");
  }
  hb_WriteTextFileLines(hb_gDebugLog.path, &lines);
  hb_StringsFree(&lines);
  FA_errno = 0;
}
