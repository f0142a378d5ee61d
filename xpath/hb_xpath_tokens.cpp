/*
 * The XPath tokenizer and pre-validation (see hb_xpath_tokens.h). Everything
 * here reads bytes: prefixes compare exactly or through the kit's case folding
 * (A to Z only), and positions and columns are byte indexes. Nothing here
 * touches the node table.
 */
#include "hb_xpath_tokens.h"

#include <cstring>
#include <string>
#include <string_view>

#include "hb_strings.h"
#include "hb_values.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"

namespace {

/* A token read as a fixed prefix: its text and its code. */
struct Prefix {
  const char *text;
  IntT token;
};

/* Tokens tried in this order; the first prefix that matches decides. */
constexpr Prefix kPunctuation[] = {{"//", hb_XPATH_TOK_DOUBLE_SLASH}, {"/", hb_XPATH_TOK_SLASH},
                                   {"..", hb_XPATH_TOK_PARENT_STEP},  {".", hb_XPATH_TOK_SELF_STEP},
                                   {"(", hb_XPATH_TOK_LEFT_PAREN},    {")", hb_XPATH_TOK_RIGHT_PAREN},
                                   {",", hb_XPATH_TOK_COMMA},         {"*", hb_XPATH_TOK_STAR}};
constexpr Prefix kNodeTests[] = {{"node()", hb_XPATH_TOK_NODE}, {"text()", hb_XPATH_TOK_TEXT}};
constexpr Prefix kBrackets[] = {{"[", hb_XPATH_TOK_LEFT_BRACKET}, {"]", hb_XPATH_TOK_RIGHT_BRACKET}};
constexpr Prefix kAxes[] = {{"self::", hb_XPATH_TOK_SELF},
                            {"child::", hb_XPATH_TOK_CHILD},
                            {"flow-any::", hb_XPATH_TOK_FLOW_ANY},
                            {"flow-body::", hb_XPATH_TOK_FLOW_BODY},
                            {"flow-master::", hb_XPATH_TOK_FLOW_MASTER},
                            {"flow-ref::", hb_XPATH_TOK_FLOW_REF},
                            {"parent::", hb_XPATH_TOK_PARENT},
                            {"descendant::", hb_XPATH_TOK_DESCENDANT},
                            {"descendant-or-self::", hb_XPATH_TOK_DESCENDANT_OR_SELF},
                            {"ancestor::", hb_XPATH_TOK_ANCESTOR},
                            {"ancestor-or-self::", hb_XPATH_TOK_ANCESTOR_OR_SELF},
                            {"attribute::", hb_XPATH_TOK_ATTRIBUTE},
                            {"preceding::", hb_XPATH_TOK_PRECEDING},
                            {"preceding-sibling::", hb_XPATH_TOK_PRECEDING_SIBLING},
                            {"following::", hb_XPATH_TOK_FOLLOWING},
                            {"following-sibling::", hb_XPATH_TOK_FOLLOWING_SIBLING},
                            {"fmprop::", hb_XPATH_TOK_FMPROP},
                            {"fmbook::", hb_XPATH_TOK_FMBOOK},
                            {"fmcomp::", hb_XPATH_TOK_FMCOMP},
                            {"fmchap::", hb_XPATH_TOK_FMCHAP},
                            {"fmfile::", hb_XPATH_TOK_FMFILE}};
constexpr Prefix kAtAndBlank[] = {{"@", hb_XPATH_TOK_AT}, {" ", hb_XPATH_TOK_BLANK}};
constexpr Prefix kLogic[] = {{"or ", hb_XPATH_TOK_OR}, {"and ", hb_XPATH_TOK_AND}};
constexpr Prefix kOperators[] = {{"<=", hb_XPATH_TOK_LE}, {">=", hb_XPATH_TOK_GE}, {">", hb_XPATH_TOK_GT},
                                 {"<", hb_XPATH_TOK_LT},  {"=", hb_XPATH_TOK_EQ},  {"!=", hb_XPATH_TOK_NE}};
constexpr Prefix kFunctions[] = {{"position()", hb_XPATH_TOK_POSITION},
                                 {"last()", hb_XPATH_TOK_LAST},
                                 {"contains(", hb_XPATH_TOK_CONTAINS},
                                 {"contains-ci(", hb_XPATH_TOK_CONTAINS_CI},
                                 {"starts-with(", hb_XPATH_TOK_STARTS_WITH},
                                 {"starts-with-ci(", hb_XPATH_TOK_STARTS_WITH_CI},
                                 {"not(", hb_XPATH_TOK_NOT}};

/* Characters that end a name, an axis name (for the axis check) and a
 * function name (for the function check). */
constexpr const char *kNameDelimiters = " []/=<>!@*,)";
constexpr const char *kAxisDelimiters = " []/=<>!.@*,)(";
constexpr const char *kFunctionDelimiters = " []/=<>!.@*,)(:";

constexpr const char *kAxisNames[] = {"self",
                                      "child",
                                      "descendant",
                                      "descendant-or-self",
                                      "parent",
                                      "ancestor",
                                      "ancestor-or-self",
                                      "preceding",
                                      "preceding-sibling",
                                      "following",
                                      "following-sibling",
                                      "attribute",
                                      "fmprop",
                                      "fmbook",
                                      "fmcomp",
                                      "fmchap",
                                      "fmfile",
                                      "flow-any",
                                      "flow-body",
                                      "flow-master",
                                      "flow-ref"};

/* The function names of the function check, and whether each must be
 * followed at once by ")" (no arguments) or must not be (arguments). */
struct FunctionName {
  const char *text;
  bool noArguments;
};
constexpr FunctionName kFunctionNames[] = {
    {"position(", true},     {"last(", true},         {"node(", true},
    {"text(", true},         {"not(", false},         {"contains(", false},
    {"contains-ci(", false}, {"starts-with(", false}, {"starts-with-ci(", false}};

/* Fold A to Z, as the kit's case-insensitive comparison does. */
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/* Return whether the text starts with the prefix, byte for byte or folded. */
bool startsWith(std::string_view text, std::string_view prefix, bool anyCase) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (anyCase ? fold(text[i]) != fold(prefix[i]) : text[i] != prefix[i]) return false;
  return true;
}

/* Return the token of the first prefix of the list the text starts with, or 0. */
template <size_t N>
IntT firstPrefix(std::string_view text, const Prefix (&list)[N], bool anyCase) {
  for (const Prefix &p : list)
    if (startsWith(text, p.text, anyCase)) return p.token;
  return 0;
}

/* Return whether the character is one of the set (never NUL). */
bool isOneOf(char c, const char *set) { return c != '\0' && std::strchr(set, c) != nullptr; }

/* Return whether "and" and "or" are names after this token (else words). */
bool logicReadAsName(IntT previous) {
  return (previous >= hb_XPATH_TOK_SELF && previous <= hb_XPATH_TOK_ATTRIBUTE) ||
         (previous >= hb_XPATH_TOK_FLOW_ANY && previous <= hb_XPATH_TOK_FLOW_REF) ||
         previous == hb_XPATH_TOK_SLASH || previous == hb_XPATH_TOK_DOUBLE_SLASH ||
         previous == hb_XPATH_TOK_START || previous == hb_XPATH_TOK_LEFT_BRACKET ||
         previous == hb_XPATH_TOK_AT || previous == hb_XPATH_TOK_CONTAINS || previous == hb_XPATH_TOK_NOT;
}

/* Return whether a value is expected after this token: a "$" name there is a
 * parameter's value, not a step. */
bool expectsValue(IntT previous) {
  return previous == hb_XPATH_TOK_COMMA || previous == hb_XPATH_TOK_AND || previous == hb_XPATH_TOK_OR ||
         previous == hb_XPATH_TOK_LEFT_BRACKET ||
         (previous >= hb_XPATH_TOK_EQ && previous <= hb_XPATH_TOK_LE) ||
         (previous >= hb_XPATH_TOK_CONTAINS && previous <= hb_XPATH_TOK_STARTS_WITH_CI);
}

/* Return whether nothing but blanks stands between the end of a name and the
 * end of its predicate: the name is the whole predicate. */
bool alonePredicate(std::string_view rest) {
  size_t at = rest.find_first_not_of(' ');
  return at == std::string_view::npos || rest[at] == ']';
}

/* Store a new copy of the text in the variable, releasing what it held. */
void store(StringT *var, std::string_view text) {
  if (!var) return;
  hb_StrSet(var, std::string(text).c_str());
}

/* Return the start of the run of characters before `end` back to the nearest
 * character of the set (or the start of the text). */
size_t runStart(std::string_view text, size_t end, const char *delimiters) {
  size_t start = end;
  while (start > 0 && !isOneOf(text[start - 1], delimiters)) --start;
  return start;
}

/* Replace every quote that stands inside a name (after a character that
 * continues a name) by "X", keeping the byte length: the name reader takes
 * such a quote as part of the name, so it opens no literal, and the checks
 * must see the brackets and parentheses after it as the compiler will. A
 * quote opens a literal at the start, after a name delimiter, "(", an axis's
 * "::" or the end of another literal; a single ":" continues a name. */
void unquoteNames(std::string &text) {
  bool tokenStart = true;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c == '\'' || c == '"') {
      if (!tokenStart) {
        text[at] = 'X';
        continue;
      }
      size_t close = text.find(c, at + 1);
      if (close == std::string::npos) return;  // the literal runs to the end
      at = close;
      continue;  // right after a literal a token starts
    }
    bool axisEnd = c == ':' && at > 0 && text[at - 1] == ':' && !(at > 1 && text[at - 2] == ':');
    tokenStart = isOneOf(c, kNameDelimiters) || c == '(' || axisEnd;
  }
}

}  // namespace

/* ---------------------------------------------------------------- tokens */

/*
 * Classify the start of the text, given the token before it (hb_XPATH_TOK_START
 * at the start of the expression). Returns an hb_XPathTokenT, or the error code
 * of a reader (50141, 50143). For a name, an integer, a literal or a parameter
 * the variable `name` receives the token's text (a literal without its quotes;
 * after "fmfile::" in straight double quotes); for other tokens "". The old text
 * of `name` is released; it holds a new allocation afterwards.
 */
IntT hb_XPathNextToken(ConStringT text, IntT previous, StringT *name) {
  std::string_view t = text ? text : "";
  store(name, "");
  if (IntT tok = firstPrefix(t, kPunctuation, false)) return tok;
  if (IntT tok = firstPrefix(t, kNodeTests, true)) return tok;
  if (IntT tok = firstPrefix(t, kBrackets, false)) return tok;
  if (IntT tok = firstPrefix(t, kAxes, true)) return tok;
  if (IntT tok = firstPrefix(t, kAtAndBlank, false)) return tok;
  if (!logicReadAsName(previous))
    if (IntT tok = firstPrefix(t, kLogic, true)) return tok;
  if (IntT tok = firstPrefix(t, kOperators, false)) return tok;
  if (IntT tok = firstPrefix(t, kFunctions, true)) return tok;

  StringT read = nullptr;
  IntT tok = hb_XPathReadLiteralOrName(text, &read);
  if (tok == hb_XPATH_TOK_LITERAL && previous == hb_XPATH_TOK_FMFILE) {
    // A quoted path after fmfile:: is one name; the quotes tell the compiler to
    // take the path as written, separators and blanks included.
    store(name, std::string("\"") + (read ? read : "") + "\"");
    hb_StrFree(&read);
    return hb_XPATH_TOK_NAME;
  }
  // A parameter that is a whole predicate is a step, as any lone name there
  // is; as an operand it is a value.
  if (tok == hb_XPATH_TOK_NAME && read && read[0] == '$' && expectsValue(previous) &&
      !(previous == hb_XPATH_TOK_LEFT_BRACKET && alonePredicate(t.substr(std::strlen(read)))))
    tok = hb_XPATH_TOK_VALUE;
  if (name) {
    hb_StrFree(name);
    *name = read;
  } else {
    hb_StrFree(&read);
  }
  return tok;
}

/*
 * Read a literal or a name at the start of the text: 68 for a quoted literal,
 * 69 for a decimal integer, 30 for any other name, or the reader's error code
 * (50141, 50143). `out` receives the literal's content or the name (the old
 * text is released; it holds a new allocation afterwards).
 */
IntT hb_XPathReadLiteralOrName(ConStringT text, StringT *out) {
  if (text && (text[0] == '\'' || text[0] == '"')) {
    IntT error = hb_XPathReadStringLiteral(text, out);
    return error ? error : hb_XPATH_TOK_LITERAL;
  }
  IntT error = hb_XPathReadName(text, out);
  if (error) return error;
  return out && hb_StrIsInteger(*out) ? hb_XPATH_TOK_VALUE : hb_XPATH_TOK_NAME;
}

/*
 * Read the quoted literal at the start of the text: the content after the
 * opening quote (straight double quote, else apostrophe) up to the next quote
 * of the same kind; there is no escape. Returns 0, or 50141 when the closing
 * quote is missing (the content is then the rest of the text). `out` receives
 * the content (the old text is released; it holds a new allocation afterwards).
 */
IntT hb_XPathReadStringLiteral(ConStringT text, StringT *out) {
  std::string_view t = text ? text : "";
  if (t.empty()) {
    store(out, "");
    return hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL;
  }
  char quote = t[0] == '"' ? '"' : '\'';
  size_t close = t.find(quote, 1);
  if (close == std::string_view::npos) {
    store(out, t.substr(1));
    return hb_XPATH_ERR_UNTERMINATED_STRING_LITERAL;
  }
  store(out, t.substr(1, close - 1));
  return 0;
}

/*
 * Read the name at the start of the text: everything before the first name
 * delimiter (" []/=<>!@*,)"), the whole text when there is none. Returns 0, or
 * 50143 when the name is empty. `out` receives the name (the old text is
 * released; it holds a new allocation afterwards).
 */
IntT hb_XPathReadName(ConStringT text, StringT *out) {
  std::string_view t = text ? text : "";
  size_t end = t.find_first_of(kNameDelimiters);
  std::string_view read = t.substr(0, end == std::string_view::npos ? t.size() : end);
  store(out, read);
  return read.empty() ? hb_XPATH_ERR_MISSING_NODE_TEST : 0;
}

/* ---------------------------------------------------------------- pre-validation */

/*
 * Return the index of the first character of the unrecognised axis name
 * nearest the end of the text (the name before a "::", back to an axis-name
 * delimiter, compared case-sensitively), or -1 when every axis name is known.
 * The whole text is scanned, however long. This routine cannot fail.
 */
IntT hb_XPathFindUnknownAxis(ConStringT text) {
  std::string_view t = text ? text : "";
  size_t from = t.size();
  while (from >= 2) {
    size_t at = t.rfind("::", from - 2);
    if (at == std::string_view::npos) break;
    size_t start = runStart(t, at, kAxisDelimiters);
    std::string_view axis = t.substr(start, at - start);
    bool known = false;
    for (const char *name : kAxisNames) known = known || axis == name;
    if (!known) return static_cast<IntT>(start);
    from = at + 1;  // the next "::" further left may overlap this one's first colon
  }
  return -1;
}

/*
 * Return one more than the index of the first character of the unrecognised
 * or misused function name nearest the end of the text, or -1 when there is
 * none. A "(" belongs to a function when the text up to it ends with one of the
 * nine function names (case-sensitive) standing at the start or after a
 * function-name delimiter; position(, last(, node( and text( must be followed
 * at once by ")", the others must not. The whole text is scanned, however long.
 */
IntT hb_XPathFindUnknownFunction(ConStringT text) {
  std::string_view t = text ? text : "";
  for (size_t at = t.rfind('('); at != std::string_view::npos;
       at = at ? t.rfind('(', at - 1) : std::string_view::npos) {
    const FunctionName *found = nullptr;
    for (const FunctionName &f : kFunctionNames) {
      size_t len = std::strlen(f.text);
      if (at + 1 < len || t.compare(at + 1 - len, len, f.text) != 0) continue;
      size_t start = at + 1 - len;
      if (start == 0 || isOneOf(t[start - 1], kFunctionDelimiters)) {
        found = &f;
        break;
      }
    }
    bool closedAtOnce = at + 1 < t.size() && t[at + 1] == ')';
    if (found && closedAtOnce == found->noArguments) continue;
    return static_cast<IntT>(runStart(t, at, kFunctionDelimiters)) + 1;
  }
  return -1;
}

/*
 * Return one more than the index of the first unrecognised or misused function
 * name nearest the end of the text (the name before each "(" back to a
 * function-name delimiter, compared with the nine names), the text's length
 * when it ends with "(", or -1. The earlier form of the function check, kept
 * for the engine's other users.
 */
IntT hb_XPathScanFunctionNames(ConStringT text) {
  std::string_view t = text ? text : "";
  if (!t.empty() && t.back() == '(') return static_cast<IntT>(t.size());
  for (size_t at = t.rfind('('); at != std::string_view::npos;
       at = at ? t.rfind('(', at - 1) : std::string_view::npos) {
    size_t start = runStart(t, at, kFunctionDelimiters);
    std::string name(t.substr(start, at - start + 1));
    const FunctionName *found = nullptr;
    for (const FunctionName &f : kFunctionNames)
      if (name == f.text) found = &f;
    bool closedAtOnce = t[at + 1] == ')';
    if (found && closedAtOnce == found->noArguments) continue;
    return static_cast<IntT>(start) + 1;
  }
  return -1;
}

/*
 * Check the whole expression before it is compiled, on a copy whose quoted
 * literals are blanked out (a quote inside a name opens none): its length,
 * parentheses, brackets, "///", a lone "/", function names, axis names,
 * backslashes and empty predicates, in that order. Returns 0 when the text passes, else the code of the first
 * check that fails; with `report` set that error is reported with its byte column first.
 */
IntT hb_XPathPreValidate(ConStringT text, IntT report) {
  std::string names = text ? text : "";
  unquoteNames(names);
  StringT blanked = hb_StrNew(names.c_str());
  hb_XOutLiterals(&blanked, "X", 1, 1);
  std::string_view b = blanked ? blanked : "";
  IntT code = 0, column = 0;
  IntT length = static_cast<IntT>(b.size());
  IntT at = -1;
  if (length > hb_gXPathMaxExprLength) {
    code = hb_XPATH_ERR_TOO_DAMNED_LONG;
    column = length - 1;
  } else if ((at = hb_StrClausesAreTerminated(blanked, "(", ")")) >= 0) {
    code = hb_XPATH_ERR_BAD_PARENTHETICAL_PHRASE;
    column = at;
  } else if ((at = hb_StrClausesAreTerminated(blanked, "[", "]")) >= 0) {
    code = hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP;
    column = at;
  } else if (b.find("///") != std::string_view::npos) {
    code = hb_XPATH_ERR_TOO_MANY_SLASHES;
    column = static_cast<IntT>(b.find("///"));
  } else if (b == "/") {
    code = hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION;
  } else if ((at = hb_XPathFindUnknownFunction(blanked)) >= 0) {
    code = hb_XPATH_ERR_UNKNOWN_FUNCTION;
    column = at - 1;
  } else if ((at = hb_XPathFindUnknownAxis(blanked)) >= 0) {
    code = hb_XPATH_ERR_UNKNOWN_AXIS;
    column = at;
  } else if (b.find('\\') != std::string_view::npos) {
    code = hb_XPATH_ERR_ILLEGAL_BACKSLASH;
    column = static_cast<IntT>(b.find('\\')) - 1;
  } else if (b.find("[]") != std::string_view::npos || b.find("[ ]") != std::string_view::npos) {
    code = hb_XPATH_ERR_EMPTY_PREDICATE;
    size_t empty = b.find("[]");
    column = static_cast<IntT>(empty != std::string_view::npos ? empty : b.find("[ ]"));
  }
  hb_StrFree(&blanked);
  if (code && report) hb_XPathReportError(text, column, code);
  return code;
}
