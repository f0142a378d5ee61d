/*
 * The XPath engine's error messages and its error report. Each error code has a
 * message id ("XPATH_ERR_" and a suffix); the message is what the message
 * lookup gives for that id. A report appends an entry to the report document,
 * an open document made from the template in the plug-in's folder and found
 * again by its title: the expression cut into lines of 60 bytes, a marker line
 * under each with a caret at the error, and the message. The report document
 * is never saved.
 */
#include "hb_xpath_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "hb_commands.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_translate.h"
#include "hb_xpath_engine.h"

IntT hb_gXPathReportedCode = 0;
IntT hb_gXPathReportedColumn = 0;
IntT hb_gXPathReportCount = 0;

namespace {

struct ErrorRow {
  IntT code;
  const char *id;
};

/* One row per error code; a code without a row has no message. */
constexpr ErrorRow kErrors[] = {
    {hb_XPATH_ERR_BAD_ARG_AFTER_SLASH, "XPATH_ERR_BAD_ARG_AFTER_SLASH"},
    {hb_XPATH_ERR_EMPTY_PREDICATE, "XPATH_ERR_EMPTY_PREDICATE"},
    {hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP, "XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP"},
    {hb_XPATH_ERR_UNKNOWN_FUNCTION, "XPATH_ERR_UNKNOWN_FUNCTION"},
    {hb_XPATH_ERR_UNKNOWN_FM_PROP, "XPATH_ERR_UNKNOWN_FM_PROP"},
    {hb_XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE, "XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE"},
    {hb_XPATH_ERR_MIXED_AND_AND_OR, "XPATH_ERR_MIXED_AND_AND_OR"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_AXIS, "XPATH_ERR_BAD_ARG_AFTER_AXIS"},
    {hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS, "XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS"},
    {hb_XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS, "XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS"},
    {hb_XPATH_ERR_MISPLACED_PERIOD, "XPATH_ERR_MISPLACED_PERIOD"},
    {hb_XPATH_ERR_COLON_IN_ELEMENT_NAME, "XPATH_ERR_COLON_IN_ELEMENT_NAME"},
    {hb_XPATH_ERR_PERCENT_IN_ELEMENT_NAME, "XPATH_ERR_PERCENT_IN_ELEMENT_NAME"},
    {hb_XPATH_ERR_ILLEGAL_BACKSLASH, "XPATH_ERR_ILLEGAL_BACKSLASH"},
    {hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL, "XPATH_ERR_UNTERMINATED_STRING_LITERAL"},
    {hb_XPATH_ERR_MISSING_NODE_TEST, "XPATH_ERR_MISSING_NODE_TEST"},
    {hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, "XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM"},
    {hb_XPATH_ERR_TOO_DAMNED_LONG, "XPATH_ERR_TOO_DAMNED_LONG"},
    {hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION, "XPATH_ERR_SINGLE_SLASH_EXPRESSION"},
    {hb_XPATH_ERR_UNKNOWN_AXIS, "XPATH_ERR_UNKNOWN_AXIS"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME, "XPATH_ERR_BAD_ARG_AFTER_NODE_NAME"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START, "XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END, "XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_OPERATOR, "XPATH_ERR_BAD_ARG_AFTER_OPERATOR"},
    {hb_XPATH_ERR_MISPLACED_LITERAL, "XPATH_ERR_MISPLACED_LITERAL"},
    {hb_XPATH_ERR_MULTIPLE_OPERATORS, "XPATH_ERR_MULTIPLE_OPERATORS"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_LITERAL, "XPATH_ERR_BAD_ARG_AFTER_LITERAL"},
    {hb_XPATH_ERR_MISPLACED_FUNCTION, "XPATH_ERR_MISPLACED_FUNCTION"},
    {hb_XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS, "XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS"},
    {hb_XPATH_ERR_MISPLACED_COMMA, "XPATH_ERR_MISPLACED_COMMA"},
    {hb_XPATH_ERR_MISPLACED_RIGHT_PAREN, "XPATH_ERR_MISPLACED_RIGHT_PAREN"},
    {hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE, "XPATH_ERR_BAD_PARENTHETICAL_PHRASE"},
    {hb_XPATH_ERR_TOO_MANY_SLASHES, "XPATH_ERR_TOO_MANY_SLASHES"},
    {hb_XPATH_ERR_OPERATOR_IN_FUNC_TERM, "XPATH_ERR_OPERATOR_IN_FUNC_TERM"},
    {hb_XPATH_ERR_BAD_ARG_AFTER_FUNCTION, "XPATH_ERR_BAD_ARG_AFTER_FUNCTION"},
    {hb_XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS, "XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS"},
    {hb_XPATH_ERR_BAD_LEFT_PARENTHESIS, "XPATH_ERR_BAD_LEFT_PARENTHESIS"},
    {hb_XPATH_ERR_COULD_NOT_PARSE_PARAM_EVAL, "XPATH_ERR_COULD_NOT_PARSE_PARAM_EVAL"},
    {hb_XPATH_ERR_NO_INITIAL_SLASH, "XPATH_ERR_NO_INITIAL_SLASH"},
    {hb_XPATH_ERR_PREDICATE_TOO_DEEP, "XPATH_ERR_PREDICATE_TOO_DEEP"},
    {hb_XPATH_ERR_NODE_TABLE_FULL, "XPATH_ERR_NODE_TABLE_FULL"},
    {hb_XPATH_ERR_MISPLACED_LOGICAL_OPERATOR, "XPATH_ERR_MISPLACED_LOGICAL_OPERATOR"},
    {hb_XPATH_ERR_MISPLACED_OPERATOR, "XPATH_ERR_MISPLACED_OPERATOR"},
};

}  // namespace

/* ---------------------------------------------------------------- messages */

/*
 * Return the message id of an error code ("XPATH_ERR_" and its suffix), or ""
 * for a code without one. The text is static: the caller neither changes nor
 * releases it. This routine cannot fail.
 */
ConStringT hb_XPathErrorId(IntT code) {
  for (const ErrorRow &row : kErrors)
    if (row.code == code) return row.id;
  return "";
}

/*
 * Return the message of an error code as a new string: what the message lookup
 * ("General Strings") gives for its id, or "" for a code without an id. The
 * caller releases it with hb_StrFree.
 */
StringT hb_XPathErrorMessage(IntT code) {
  ConStringT id = hb_XPathErrorId(code);
  if (!*id) return hb_StrNew("");
  return hb_Translate(HB_GENERAL_STRINGS_TABLE, id, 0, 0);
}

/* ---------------------------------------------------------------- the report document */

namespace {

/* The bytes after which a line of the expression is closed. */
constexpr size_t kLineBytes = 60;

/* One line of the expression and the marker line under it. */
struct ReportLine {
  std::string text;
  std::string marker;
};

/* The length in bytes of the character at `at`: a UTF-8 character in a valid
 * UTF-8 text, one byte in any other text (as the library counts characters). */
size_t charBytes(const std::string &text, size_t at, bool utf8) {
  size_t end = at + 1;
  while (utf8 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

/* The number of characters in the first `bytes` bytes of the text. */
IntT charsIn(const std::string &text, size_t bytes, bool utf8) {
  IntT count = 0;
  for (size_t at = 0; at < bytes && at < text.size(); at += charBytes(text, at, utf8)) ++count;
  return count;
}

/*
 * Cut the expression into lines and their marker lines. A line is closed when
 * it holds exactly 60 bytes, and the last one at the end of the expression; a
 * line whose multi-byte character steps over byte 60 is not closed there and
 * runs on to the end of the expression (nothing is lost, the line is only
 * longer). The marker line has "." for each character before the caret column
 * (in characters) and "^" under it; a negative column draws no caret, and the
 * lines after the caret's have empty marker lines.
 */
std::vector<ReportLine> cutIntoLines(const std::string &expression, IntT caret, bool utf8) {
  std::vector<ReportLine> lines;
  ReportLine line;
  IntT count = caret;
  for (size_t at = 0; at < expression.size();) {
    size_t n = charBytes(expression, at, utf8);
    line.text.append(expression, at, n);
    at += n;
    if (count > 0) line.marker += '.';
    if (count == 0) line.marker += '^';
    if (count >= 0) --count;
    if (line.text.size() == kLineBytes || at >= expression.size()) {
      lines.push_back(line);
      line = ReportLine();
    }
  }
  return lines;
}

/* Show one of the report's general messages (XPATH_GEN_ERR_n) as a notice. */
void generalAlert(ConStringT id) {
  StringT text = hb_Translate(HB_GENERAL_STRINGS_TABLE, id, 0, 0);
  F_ApiAlert(text ? text : "", FF_ALERT_CONTINUE_NOTE);
  hb_StrFree(&text);
}

/* The bytes of `text` that fit in `room` bytes without cutting a character. */
size_t fitUtf8(const std::string &text, size_t room) {
  if (text.size() <= room) return text.size();
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

/*
 * Show that the template cannot be opened: the XPATH_GEN_ERR_3 message with the
 * template's path in place of its "%s", put into hb_gMsgBuf. The message comes
 * from a table, so it is filled in as text and never used as a format.
 */
void templateAlert(void) {
  StringT message = hb_Translate(HB_GENERAL_STRINGS_TABLE, "XPATH_GEN_ERR_3", 0, 0);
  std::string text = message ? message : "";
  hb_StrFree(&message);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, hb_gXPathTemplatePath ? hb_gXPathTemplatePath : "");
  text.resize(fitUtf8(text, sizeof hb_gMsgBuf - 1));
  std::snprintf(hb_gMsgBuf, sizeof hb_gMsgBuf, "%s", text.c_str());
  F_ApiAlert(hb_gMsgBuf, FF_ALERT_CONTINUE_NOTE);
}

/* Return the open document (books left out, hidden and unnamed ones included)
 * whose title is the report's name, without regard to case; 0 when none is. */
F_ObjHandleT findOpenReport(void) {
  F_UIntsT open = hb_ListOpenDocsAndBooks(1, 0, 1, 1);
  F_ObjHandleT found = 0;
  for (UIntT i = 0; i < open.len && !found; ++i) {
    StringT title = F_ApiGetString(0, open.val[i], FP_Label);
    if (hb_StrIEqual(title, hb_gXPathReportPath)) found = open.val[i];
    hb_StrFree(&title);
  }
  hb_UIntsFree(&open);
  return found;
}

/*
 * Append an element of the tag at the end of the root and, when `text` is
 * given, make it the element's content. Returns the new element, or 0 when it
 * cannot be made (the document lacks the definition): then nothing is written,
 * so no text lands in whatever the document has selected.
 */
F_ObjHandleT appendElement(F_ObjHandleT doc, F_ObjHandleT root, ConStringT tag, const std::string *text) {
  F_ObjHandleT element = hb_NewElementAt(doc, root, tag, hb_END_OF_BRANCH);
  if (element && text) hb_InsertTextInElement(doc, element, text->c_str(), hb_SELECT_CONTENTS);
  return element;
}

/*
 * Append one entry to the report's root: the heading, the lines with their
 * marker lines, and the message. An element that cannot be made ends the
 * entry there. Returns 1 when the whole entry was written.
 */
IntT writeEntry(F_ObjHandleT doc, F_ObjHandleT root, const std::vector<ReportLine> &lines,
                ConStringT message) {
  if (!appendElement(doc, root, "XPathErrorHeading", nullptr)) return 0;
  for (const ReportLine &line : lines) {
    if (!appendElement(doc, root, "XPath", &line.text)) return 0;
    if (!appendElement(doc, root, "ErrorPosition", &line.marker)) return 0;
  }
  // The message goes after the element's (empty) content, at the end of its selected place.
  F_ObjHandleT last = appendElement(doc, root, "ErrorMessage", nullptr);
  if (!last) return 0;
  return hb_InsertTextInElement(doc, last, message ? message : "", hb_END_OF_BRANCH);
}

}  // namespace

/*
 * Return the report document: the open document titled with the report's name,
 * else the template opened on screen and set up as the report (its
 * boundaries, borders, rulers and text symbols hidden, the report's name as its
 * title; never saved). Returns 0 after the XPATH_GEN_ERR_3 notice when the
 * template cannot be opened, and 0 without a notice before hb_XPathInit.
 */
F_ObjHandleT hb_XPathOpenErrorReport(void) {
  if (hb_StrIsEmpty(hb_gXPathReportPath) || hb_StrIsEmpty(hb_gXPathTemplatePath)) return 0;
  F_ObjHandleT doc = findOpenReport();
  if (doc) return doc;
  doc = hb_OpenDocument(hb_gXPathTemplatePath, 0, 1, 1, 1, 0, 1);
  if (!doc) {
    templateAlert();
    return 0;
  }
  F_ApiSetInt(0, doc, FP_ReportViewFlag, 1);
  hb_HideElementBoundaries(doc);
  for (IntT property : {FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols}) F_ApiSetInt(0, doc, property, 0);
  F_ApiSetString(0, doc, FP_Label, hb_gXPathReportPath);
  return doc;
}

/*
 * Report an error of the expression (as compiled: quotes straightened) at a
 * byte column: record the code and the column, and append an entry to the
 * report document with a caret under the error. Without a report document, or
 * without a root element in its main flow, a notice says so and nothing is
 * written. This routine cannot fail.
 */
void hb_XPathReportError(ConStringT expression, IntT column, IntT code) {
  hb_gXPathReportedCode = code;
  hb_gXPathReportedColumn = column;
  ++hb_gXPathReportCount;

  bool templateTried = !hb_StrIsEmpty(hb_gXPathReportPath) && !hb_StrIsEmpty(hb_gXPathTemplatePath);
  F_ObjHandleT doc = hb_XPathOpenErrorReport();
  if (!doc) {
    if (!templateTried) generalAlert("XPATH_GEN_ERR_1");  // the template's own notice said it otherwise
    return;
  }
  F_ApiSetInt(0, doc, FP_IsInFront, 1);

  const std::string text = expression ? expression : "";
  const bool utf8 = F_StrIsValidUTF8(text.c_str());
  IntT caret = column;
  if (caret > 0) caret = charsIn(text, static_cast<size_t>(caret), utf8);
  switch (code) {
    case hb_XPATH_ERR_BAD_ARG_AFTER_SLASH:
      --caret;  // on the slash before the offending token
      break;
    case hb_XPATH_ERR_EMPTY_PREDICATE:
      ++caret;
      break;
    case hb_XPATH_ERR_TOO_DAMNED_LONG:
      caret = charsIn(text, text.size(), utf8) - 1;  // the last character
      break;
    case hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION:
    case hb_XPATH_ERR_NO_INITIAL_SLASH:
      caret = 0;
      break;
    default:
      break;
  }

  F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  if (!root) {
    generalAlert("XPATH_GEN_ERR_2");
    return;
  }
  StringT message = hb_XPathErrorMessage(code);
  writeEntry(doc, root, cutIntoLines(text, caret, utf8), message);
  hb_StrFree(&message);
}
