/*
 * Auto-population and building blocks (see bk_autopop.h). An expansion reads the
 * clock once, so every time block of one value shows the same moment. Nothing
 * here changes the text around a block, and no expansion runs without end: a
 * variable whose definition names itself stops after a bounded number of passes.
 */
#include "bk_autopop.h"

#include <time.h>

#include "bk_attrrules.h"
#include "bk_messages.h"
#include "hb_clock.h"
#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"

IntT gBookBlockWarned = 0;

/* Passes of the variable loop before it gives up on a definition that names
 * itself (directly or through others); the blocks left then stay as written. */
static const IntT kMaxVariablePasses = 64;
/* No further variable pass starts once the text is this long, so definitions
 * that repeat their own block cannot grow it without bound. */
static const IntT kMaxExpandedBytes = 65536;
/* Passes over one time block: a replacement may form the block anew from the
 * text around it (each pass shortens the text, so this bound is never reached
 * in practice). */
static const IntT kMaxTimePasses = 16;

static const char *const kBookMessage =
    "The Harbrook bramble kit plugin attempted to set an attribute that involved a book parameter, but was "
    "unable to find an open book for the current document. If the particular book you intend to reference "
    "is not open, book-related attribute settings will not work.\n\nThis is a one-time message. It will not "
    "appear again this session.";

/* ------------------------------------------------------------ helpers */

/* Return 1 when `text` holds `pattern` (case-sensitive). */
static IntT holds(ConStringT text, ConStringT pattern) { return hb_StrIndexOf(text, pattern, 0, 1) >= 0; }

/* Replace every occurrence of `block` in the variable by `value`, again while
 * the replacement leaves one, at most `passes` times. The old text is released;
 * the variable holds a new allocation afterwards. */
static void replaceBlock(StringT *text, ConStringT block, ConStringT value, IntT passes) {
  for (IntT pass = 0; pass < passes && holds(*text, block); ++pass) hb_StrReplaceAll(text, block, value, 1);
}

/* Return a new string: the text of time block `n` (an index into the table of
 * replaceTimeBlocks) at the moment `when`. The caller frees it with hb_StrFree. */
static StringT timeText(int n, time_t when) {
  switch (n) {
    case 0:
      return hb_NowSecond(hb_TIME_NUMBER, when);
    case 1:
      return hb_NowSecond(hb_TIME_TWO_DIGITS, when);
    case 2:
      return hb_NowMinute(hb_TIME_NUMBER, when);
    case 3:
      return hb_NowMinute(hb_TIME_TWO_DIGITS, when);
    case 4:
      return hb_NowHour(hb_TIME_NUMBER, 0, when);
    case 5:
      return hb_NowHour(hb_TIME_TWO_DIGITS, 0, when);
    case 6:
      return hb_NowHour(hb_TIME_TWO_DIGITS, 1, when);
    case 7:
      return hb_NowAmPm(hb_TIME_LOWER_AMPM, 0, when);
    case 8:
      return hb_NowAmPm(hb_TIME_LOWER_AMPM, 1, when);
    case 9:
      return hb_NowAmPm(hb_TIME_UPPER_AMPM, 0, when);
    case 10:
      return hb_NowAmPm(hb_TIME_UPPER_AMPM, 1, when);
    case 11:
      return hb_NowDayOfMonth(hb_TIME_NUMBER, when);
    case 12:
      return hb_NowDayOfMonth(hb_TIME_TWO_DIGITS, when);
    case 13:
      return hb_NowDayName(hb_TIME_FULL_NAME, when);
    case 14:
      return hb_NowDayName(hb_TIME_SHORT_NAME, when);
    case 15:
      return hb_NowMonth(hb_TIME_NUMBER, when);
    case 16:
      return hb_NowMonth(hb_TIME_TWO_DIGITS, when);
    case 17:
      return hb_NowMonth(hb_TIME_FULL_NAME, when);
    case 18:
      return hb_NowMonth(hb_TIME_SHORT_NAME, when);
    case 19:
      return hb_NowYear(0, when);
    default:
      return hb_NowYear(1, when);
  }
}

/* Replace the time blocks in their fixed order, all with the moment `when`.
 * The old text is released; the variable holds a new allocation afterwards. */
static void replaceTimeBlocks(StringT *text, time_t when) {
  static const char *const kBlocks[] = {
      "<$second>",         "<$second00>", "<$minute>",       "<$minute00>", "<$hour>",       "<$hour01>",
      "<$hour24>",         "<$ampm>",     "<$a.m.p.m.>",     "<$AMPM>",     "<$A.M.P.M.>",   "<$daynum>",
      "<$daynum01>",       "<$dayname>",  "<$shortdayname>", "<$monthnum>", "<$monthnum01>", "<$monthname>",
      "<$shortmonthname>", "<$year>",     "<$shortyear>"};
  for (int n = 0; n < static_cast<int>(sizeof kBlocks / sizeof kBlocks[0]); ++n) {
    if (!holds(*text, kBlocks[n])) continue;
    StringT value = timeText(n, when);
    replaceBlock(text, kBlocks[n], value, kMaxTimePasses);
    hb_StrFree(&value);
  }
}

/* Replace the three path blocks named `prefix` ("doc" or "book") by the parts
 * of the path of `obj`. A document that was never saved has no path: its blocks
 * become "", never an error text. The old text is released; the variable holds
 * a new allocation afterwards. */
static void replacePathBlocks(StringT *text, ConStringT prefix, F_ObjHandleT obj) {
  StringT full = F_ApiGetString(0, obj, FP_Name);
  bool none = hb_StrIsEmpty(full) != 0;
  StringT fileName = none ? hb_StrNew("") : hb_GetFileName(obj, nullptr);
  StringT folder = none ? hb_StrNew("") : hb_GetFolder(obj, nullptr, 1);
  if (hb_StrIsEmpty(folder)) hb_StrSet(&folder, "");
  const struct {
    const char *suffix;
    ConStringT value;
  } blocks[] = {
      {"_filename_only>", fileName}, {"_path_only>", folder}, {"_path_and_filename>", none ? "" : full}};
  for (const auto &b : blocks) {
    StringT block = hb_StrNew("<$");
    hb_StrAppendParts(&block, prefix, b.suffix, nullptr, nullptr, nullptr);
    hb_StrReplaceAll(text, block, b.value, 1);
    hb_StrFree(&block);
  }
  hb_StrFree(&fileName);
  hb_StrFree(&folder);
  hb_StrFree(&full);
}

/* Return a new string: the definition of the document's variable `name`, or the
 * text "(can't get variable: NAME)" when there is no document or no such
 * variable. The caller frees it with hb_StrFree. */
static StringT variableText(F_ObjHandleT doc, ConStringT name) {
  F_ObjHandleT format = doc ? F_ApiGetNamedObject(doc, FO_VarFmt, name) : 0;
  if (format) {
    StringT definition = F_ApiGetString(doc, format, FP_Fmt);
    return definition ? definition : hb_StrNew("");
  }
  StringT missing = hb_StrNew("(can't get variable: ");
  hb_StrAppendParts(&missing, name, ")", nullptr, nullptr, nullptr);
  return missing;
}

/* Replace the variable blocks, first block first, each everywhere it occurs,
 * until none is left, a pass limit or a length limit is reached. The old text is
 * released; the variable holds a new allocation afterwards. */
static void replaceVariableBlocks(StringT *text, F_ObjHandleT doc) {
  for (IntT pass = 0; pass < kMaxVariablePasses; ++pass) {
    if (static_cast<IntT>(F_StrLen(*text)) >= kMaxExpandedBytes) break;
    StringT block = FindBuildingBlock(*text, "var", 1);
    if (!*block) {
      hb_StrFree(&block);
      break;
    }
    StringT name = BuildingBlockArgument(block);
    StringT value = variableText(doc, name);
    hb_StrReplaceAll(text, block, value, 1);
    hb_StrFree(&value);
    hb_StrFree(&name);
    hb_StrFree(&block);
  }
}

/* ------------------------------------------------------------ auto-population */

/*
 * Fill the attributes of `elem` from the active attribute rules: an attribute
 * whose rule prepares at least one value gets a copy of those values when
 * `overwrite` is 1 or it has no value yet; every other attribute keeps its
 * values. The whole list is written back, also when nothing changed. Nothing
 * happens when the element has no attributes to read.
 */
void AutoPopulateAttributes(F_ObjHandleT doc, F_ObjHandleT elem, IntT overwrite) {
  F_AttributesT attributes = F_ApiGetAttributes(doc, elem);
  for (UIntT i = 0; attributes.val && i < attributes.len; ++i) {
    F_AttributeT &attribute = attributes.val[i];
    F_StringsT values = {0, nullptr};
    bool found = GetAttrSettingValues(doc, elem, attribute.name, &values, ATTR_RULE_VALUES) >= 0;
    if (found && values.len > 0 && (overwrite == 1 || attribute.values.len == 0)) {
      F_ApiDeallocateStrings(&attribute.values);
      attribute.values = values;  // the attribute takes the prepared list over
    } else {
      F_ApiDeallocateStrings(&values);
    }
  }
  if (attributes.val) F_ApiSetAttributes(doc, elem, &attributes);
  F_ApiDeallocateAttributes(&attributes);
}

/* ------------------------------------------------------------ building blocks */

/*
 * Expand the building blocks of `text` into `result` (OUT): the clock blocks
 * with one reading of the clock, the document blocks when `doc` is not 0, the
 * book blocks when the document's book is open, and the variable blocks. With
 * `showBookMessage` 1 a book block whose book is not open shows a message once
 * per session. `elem` is not used. Always returns 1. The old text of `result` is
 * released; it holds a new allocation afterwards, owned by the caller.
 */
IntT ExpandBuildingBlocks(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT text, StringT *result,
                          IntT showBookMessage) {
  (void)elem;
  StringT work = hb_StrNew(text ? text : "");
  F_ObjHandleT book = 0;
  if (holds(work, "<$book_filename_only>") || holds(work, "<$book_path_only>") ||
      holds(work, "<$book_path_and_filename>")) {
    book = doc ? hb_FindBookOfDoc(doc) : 0;
    if (!book && showBookMessage == 1 && !gBookBlockWarned) {
      PluginAlert(kBookMessage);
      gBookBlockWarned = 1;
    }
  }
  replaceTimeBlocks(&work, win_time(nullptr));
  if (doc) replacePathBlocks(&work, "doc", doc);
  if (book) replacePathBlocks(&work, "book", book);
  replaceVariableBlocks(&work, doc);
  if (result) {
    hb_StrFree(result);
    *result = work;
  } else {
    hb_StrFree(&work);
  }
  return 1;
}

/*
 * Return a new string: the first block "<$NAME[...]>" of `text`, from its
 * opening up to and including the first "]>" after it; "" when there is none or
 * no "]>" follows. The caller frees it with hb_StrFree.
 */
StringT FindBuildingBlock(ConStringT text, ConStringT blockName, IntT caseSensitive) {
  StringT opening = hb_StrNew("<$");
  hb_StrAppendParts(&opening, blockName, "[", nullptr, nullptr, nullptr);
  IntT start = hb_StrIndexOf(text, opening, 0, caseSensitive);
  IntT close = start < 0 ? -1 : hb_StrIndexOf(text, "]>", start + static_cast<IntT>(F_StrLen(opening)), 1);
  hb_StrFree(&opening);
  if (close < 0) return hb_StrNew("");
  return hb_StrSubstring(text, start, close + 2);
}

/*
 * Return a new string: the text after the first "[" of the block (the whole
 * block when it has none) without its last two bytes; "" when less is left. The
 * caller frees it with hb_StrFree.
 */
StringT BuildingBlockArgument(ConStringT block) {
  ConStringT from = block ? block : "";
  IntT open = hb_StrIndexOf(from, "[", 0, 1);
  if (open >= 0) from += open + 1;
  IntT keep = static_cast<IntT>(F_StrLen(from)) - 2;
  return keep > 0 ? hb_StrSubstring(from, 0, keep) : hb_StrNew("");
}

/* Reset `list` and fill it with the ready-made value patterns offered when a
 * rule's value or choice is added or edited. The list's old items are released. */
void BuildingBlockChoices(F_StringsT *list) {
  static const char *const kPatterns[] = {"<$doc_filename_only>",
                                          "<$doc_path_only>",
                                          "<$doc_path_and_filename>",
                                          "<$book_filename_only>",
                                          "<$book_path_only>",
                                          "<$book_path_and_filename>",
                                          "<$monthname> <$daynum>, <$year>",
                                          "<$shortmonthname>. <$daynum>, <$year>",
                                          "<$daynum01> <$monthname> <$year>",
                                          "<$daynum01> <$shortmonthname>. <$year>",
                                          "<$monthnum>/<$daynum>/<$shortyear>",
                                          "<$monthname> <$daynum>, <$year> <$hour>:<$minute00> <$a.m.p.m.>",
                                          "<$monthname> <$daynum>, <$year> <$hour24>:<$minute00>:<$second00>",
                                          "<$shortdayname>. <$monthname> <$daynum>, <$year>",
                                          "<$daynum>-<$shortmonthname>-<$shortyear>",
                                          "<$year>.<$monthnum01>.<$daynum01>",
                                          "<$var[varname]>"};
  if (!list) return;
  hb_StringsInit(list, 0, 1);
  for (const char *pattern : kPatterns) hb_StringsAppend(list, pattern);
}
