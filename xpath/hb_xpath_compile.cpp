/*
 * The XPath compiler (see hb_xpath_compile.h): a single pass over the tokens
 * that moves a current node through the new tree, checks each token against
 * the one before it, compiles each predicate by taking its bracketed text as
 * the next level, and finally normalises the tree for the navigator. It never
 * evaluates anything, and a failure leaves no node behind.
 */
#include "hb_xpath_compile.h"

#include <string>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_values.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_report.h"
#include "hb_xpath_tokens.h"

IntT hb_gXPathTokenLength = 0;

namespace {

/* Level 0 is the expression; levels 1 to 19 the bodies of nested predicates. */
constexpr IntT kLevels = 20;
/* Passes of the main loop before compilation is taken for an endless loop. */
constexpr IntT kMaxPasses = 2000;
constexpr const char *kEndlessLoop =
    "An endless loop appears to have formed in the XPath parser. This is a critical error. Please report "
    "this incident to Harbrook.";

/* Tell the kinds of token apart: an error code, an axis, a comparison, "and "
 * or "or ", a function with arguments, and a node test. */
bool isError(IntT token) { return token >= hb_XPATH_ERR_FIRST; }
bool isAxis(IntT token) { return token >= hb_XPATH_TOK_SELF && token <= hb_XPATH_TOK_FLOW_REF; }
bool isOperator(IntT token) { return token >= hb_XPATH_TOK_EQ && token <= hb_XPATH_TOK_LE; }
bool isLogic(IntT token) { return token == hb_XPATH_TOK_AND || token == hb_XPATH_TOK_OR; }
bool isFunctionOpener(IntT token) { return token >= hb_XPATH_TOK_CONTAINS && token <= hb_XPATH_TOK_NOT; }
bool isNodeTest(IntT token) {
  return token == hb_XPATH_TOK_NAME || token == hb_XPATH_TOK_STAR || token == hb_XPATH_TOK_PARENT_STEP ||
         token == hb_XPATH_TOK_SELF_STEP || token == hb_XPATH_TOK_NODE || token == hb_XPATH_TOK_TEXT;
}
/* Return whether a path still lacks its node test after this token. */
bool wantsNodeTest(IntT token) {
  return isAxis(token) || token == hb_XPATH_TOK_SLASH || token == hb_XPATH_TOK_DOUBLE_SLASH ||
         token == hb_XPATH_TOK_AT || token == hb_XPATH_TOK_START;
}

/* Return whether the token is one of those listed. */
template <class... T>
bool isIn(IntT token, T... tokens) {
  return ((token == tokens) || ...);
}

/*
 * Return the token when it may follow the previous one, else the error code of
 * the follow table's row for the previous token. An error code of a reader is
 * no token of any row's list, so it survives only the rows that allow
 * anything, or anything but a few tokens.
 */
IntT follow(IntT previous, IntT token) {
  const bool op = isOperator(token);
  if (isAxis(previous) || isIn(previous, hb_XPATH_TOK_DOUBLE_SLASH, hb_XPATH_TOK_AT)) {
    return isIn(token, hb_XPATH_TOK_NAME, hb_XPATH_TOK_STAR, hb_XPATH_TOK_PARENT_STEP, hb_XPATH_TOK_SELF_STEP,
                hb_XPATH_TOK_SLASH, hb_XPATH_TOK_DOUBLE_SLASH, hb_XPATH_TOK_NODE, hb_XPATH_TOK_TEXT)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_AXIS;
  }
  if (isIn(previous, hb_XPATH_TOK_NAME, hb_XPATH_TOK_STAR, hb_XPATH_TOK_PARENT_STEP,
           hb_XPATH_TOK_SELF_STEP)) {
    return op || isIn(token, hb_XPATH_TOK_BLANK, hb_XPATH_TOK_RIGHT_PAREN, hb_XPATH_TOK_COMMA,
                      hb_XPATH_TOK_AND, hb_XPATH_TOK_OR, hb_XPATH_TOK_SLASH, hb_XPATH_TOK_DOUBLE_SLASH,
                      hb_XPATH_TOK_LEFT_BRACKET)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME;
  }
  if (isIn(previous, hb_XPATH_TOK_RIGHT_PAREN, hb_XPATH_TOK_POSITION, hb_XPATH_TOK_LAST)) {
    return op || isIn(token, hb_XPATH_TOK_BLANK, hb_XPATH_TOK_RIGHT_PAREN, hb_XPATH_TOK_COMMA,
                      hb_XPATH_TOK_AND, hb_XPATH_TOK_OR)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_FUNCTION;
  }
  if (isIn(previous, hb_XPATH_TOK_COMMA, hb_XPATH_TOK_LEFT_BRACKET) || isFunctionOpener(previous)) {
    return op || isLogic(token) || token == hb_XPATH_TOK_LEFT_BRACKET
               ? hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_START
               : token;
  }
  if (previous == hb_XPATH_TOK_SLASH) {
    return isAxis(token) || isIn(token, hb_XPATH_TOK_NAME, hb_XPATH_TOK_STAR, hb_XPATH_TOK_PARENT_STEP,
                                 hb_XPATH_TOK_SELF_STEP, hb_XPATH_TOK_SLASH, hb_XPATH_TOK_DOUBLE_SLASH,
                                 hb_XPATH_TOK_AT, hb_XPATH_TOK_NODE, hb_XPATH_TOK_TEXT)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_SLASH;
  }
  if (previous == hb_XPATH_TOK_RIGHT_BRACKET) {
    return op || isIn(token, hb_XPATH_TOK_BLANK, hb_XPATH_TOK_RIGHT_PAREN, hb_XPATH_TOK_COMMA,
                      hb_XPATH_TOK_AND, hb_XPATH_TOK_OR, hb_XPATH_TOK_SLASH, hb_XPATH_TOK_DOUBLE_SLASH,
                      hb_XPATH_TOK_LEFT_BRACKET)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_PREDICATE_END;
  }
  if (isIn(previous, hb_XPATH_TOK_LITERAL, hb_XPATH_TOK_VALUE)) {
    return op || isIn(token, hb_XPATH_TOK_BLANK, hb_XPATH_TOK_RIGHT_PAREN, hb_XPATH_TOK_COMMA,
                      hb_XPATH_TOK_AND, hb_XPATH_TOK_OR)
               ? token
               : hb_XPATH_ERR_BAD_ARG_AFTER_LITERAL;
  }
  if (isOperator(previous)) {
    return op || isLogic(token) || token == hb_XPATH_TOK_LEFT_BRACKET ? hb_XPATH_ERR_BAD_ARG_AFTER_OPERATOR
                                                                      : token;
  }
  return token;  // the start, "and ", "or ", node() and text() take anything
}

/*
 * Return the token unless it is a "." or ".." the previous token forbids: none
 * after "//", "@" or an axis other than self:: and parent::, only "." after
 * self:: and only ".." after parent::. Then the result is 50132.
 */
IntT periodRule(IntT previous, IntT token) {
  if (!isIn(token, hb_XPATH_TOK_PARENT_STEP, hb_XPATH_TOK_SELF_STEP)) return token;
  bool allowed = previous == hb_XPATH_TOK_SELF ? token == hb_XPATH_TOK_SELF_STEP
                 : previous == hb_XPATH_TOK_PARENT
                     ? token == hb_XPATH_TOK_PARENT_STEP
                     : !(isAxis(previous) || isIn(previous, hb_XPATH_TOK_DOUBLE_SLASH, hb_XPATH_TOK_AT));
  return allowed ? token : hb_XPATH_ERR_MISPLACED_PERIOD;
}

/* Return the byte length of a token of fixed text, 0 for the others. */
IntT fixedLength(IntT token) {
  static const char *const kAxisTexts[] = {"self::",
                                           "child::",
                                           "descendant::",
                                           "parent::",
                                           "ancestor::",
                                           "ancestor-or-self::",
                                           "descendant-or-self::",
                                           "preceding::",
                                           "preceding-sibling::",
                                           "following::",
                                           "following-sibling::",
                                           "attribute::",
                                           "fmprop::",
                                           "fmbook::",
                                           "fmcomp::",
                                           "fmchap::",
                                           "fmfile::",
                                           "flow-any::",
                                           "flow-body::",
                                           "flow-master::",
                                           "flow-ref::"};
  if (isAxis(token))
    return static_cast<IntT>(std::char_traits<char>::length(kAxisTexts[token - hb_XPATH_TOK_SELF]));
  switch (token) {
    case hb_XPATH_TOK_STAR:
    case hb_XPATH_TOK_BLANK:
    case hb_XPATH_TOK_SELF_STEP:
    case hb_XPATH_TOK_RIGHT_PAREN:
    case hb_XPATH_TOK_LEFT_PAREN:
    case hb_XPATH_TOK_COMMA:
    case hb_XPATH_TOK_SLASH:
    case hb_XPATH_TOK_RIGHT_BRACKET:
    case hb_XPATH_TOK_AT:
    case hb_XPATH_TOK_EQ:
    case hb_XPATH_TOK_GT:
    case hb_XPATH_TOK_LT:
      return 1;
    case hb_XPATH_TOK_PARENT_STEP:
    case hb_XPATH_TOK_DOUBLE_SLASH:
    case hb_XPATH_TOK_NE:
    case hb_XPATH_TOK_GE:
    case hb_XPATH_TOK_LE:
      return 2;
    case hb_XPATH_TOK_OR:
      return 3;
    case hb_XPATH_TOK_AND:
    case hb_XPATH_TOK_NOT:
      return 4;
    case hb_XPATH_TOK_NODE:
    case hb_XPATH_TOK_TEXT:
    case hb_XPATH_TOK_LAST:
      return 6;
    case hb_XPATH_TOK_CONTAINS:
      return 9;
    case hb_XPATH_TOK_POSITION:
      return 10;
    case hb_XPATH_TOK_CONTAINS_CI:
    case hb_XPATH_TOK_STARTS_WITH:
      return 12;
    case hb_XPATH_TOK_STARTS_WITH_CI:
      return 15;
    default:
      return 0;
  }
}

/* Return the node type of a function token. */
IntT functionType(IntT token) {
  switch (token) {
    case hb_XPATH_TOK_POSITION:
      return hb_XPATH_FN_POSITION;
    case hb_XPATH_TOK_LAST:
      return hb_XPATH_FN_LAST;
    case hb_XPATH_TOK_CONTAINS:
      return hb_XPATH_FN_CONTAINS;
    case hb_XPATH_TOK_CONTAINS_CI:
      return hb_XPATH_FN_CONTAINS_CI;
    case hb_XPATH_TOK_STARTS_WITH:
      return hb_XPATH_FN_STARTS_WITH;
    case hb_XPATH_TOK_STARTS_WITH_CI:
      return hb_XPATH_FN_STARTS_WITH_CI;
    default:
      return hb_XPATH_FN_NOT;
  }
}

/* Return whether a node type is a function that takes arguments. */
bool isFunctionNode(IntT type) {
  return (type >= hb_XPATH_FN_CONTAINS && type <= hb_XPATH_FN_STARTS_WITH_CI) || type == hb_XPATH_FN_NOT;
}

/* Return the node at an index. The table may move whenever a node is added,
 * so no reference to a node is kept across an addition. */
hb_XPathNodeT &at(IntT index) { return hb_gXPathNodes[index]; }

/*
 * One compilation. The working state (level texts, level axes, current node,
 * previous token, column) lives here and goes with the call.
 */
class Compiler {
 public:
  Compiler(ConStringT expression, ConStringT straightened, IntT report)
      : expression_(expression), straightened_(straightened), report_(report) {
    text_[0] = straightened;
  }

  /* Compile; return the sequence number, an error code or 0 (pass limit). */
  IntT run() {
    IntT error = start();
    for (IntT passes = 0; !error && (pos_[0] < text_[0].size() || depth_ > 0);) {
      if (++passes > kMaxPasses) {
        F_ApiAlert(kEndlessLoop, FF_ALERT_CONTINUE_NOTE);
        hb_XPathDropNodesFrom(sequence_);
        return 0;
      }
      error = pass();
      if (!error) error = closeLevels();
    }
    if (!error) error = finish();
    if (error) {
      if (report_) hb_XPathReportError(straightened_.c_str(), errorColumn_, error);
      hb_gAbort = 1;
      hb_XPathDropNodesFrom(sequence_);
      return error;
    }
    return sequence_;
  }

 private:
  /* Record an error at a column and return its code. */
  IntT raise(IntT code, IntT column) {
    errorColumn_ = column;
    return code;
  }

  /* Add a node as the last child of `parent`; 0 (and the table marked full)
   * when the table cannot take it. */
  IntT add(IntT parent, IntT type) {
    IntT index = hb_XPathAddChild(parent, type, hb_XPATH_LAST_CHILD);
    if (!index) full_ = true;
    return index;
  }

  /* Start a new path under `parent`: a NODE HANDLERS with one child step;
   * returns the step, 0 when the table is full. A new path has no attribute or
   * fmprop step yet, whatever an earlier path at this level had. */
  IntT newPath(IntT parent) {
    IntT handlers = add(parent, hb_XPATH_NODE_HANDLERS);
    IntT step = handlers ? add(handlers, hb_XPATH_NODE_HANDLER) : 0;
    if (step) at(step).axis = hb_XPATH_AXIS_CHILD;
    levelAxis_[depth_] = 0;
    return step;
  }

  /* Make the tree's root: a SEQUENCE, its NODE HANDLERS and a first step. */
  IntT start() {
    sequence_ = hb_XPathAddRoot(hb_XPATH_SEQUENCE);
    if (!sequence_) return raise(hb_XPATH_ERR_NODE_TABLE_FULL, 0);
    hb_XPathPushMatch(&at(sequence_).matchedElements, 0);
    hb_XPathPushMatch(&at(sequence_).matchedAttributes, 0);
    hb_XPathPushMatch(&at(sequence_).matchedDocuments, 0);
    current_ = newPath(sequence_);
    return current_ ? 0 : raise(hb_XPATH_ERR_NODE_TABLE_FULL, 0);
  }

  /* Read, check, build and consume one token. */
  IntT pass() {
    const char *here = text_[depth_].c_str() + pos_[depth_];
    StringT name = nullptr;
    IntT token = hb_XPathNextToken(here, previous_, &name);
    if (token == 0) token = hb_XPATH_TOK_NAME;
    // A reader's error (an unterminated literal, a lone "!") goes through the
    // follow table like any token: it stands only where the previous token
    // lets anything, or anything but a few tokens, come next.
    token = periodRule(previous_, follow(previous_, token));
    if (isError(token)) {
      hb_StrFree(&name);
      return raise(token, column_);
    }
    hb_gXPathTokenLength = fixedLength(token);
    if (token == hb_XPATH_TOK_NAME || token == hb_XPATH_TOK_VALUE)
      hb_gXPathTokenLength = static_cast<IntT>(F_StrLen(name));
    if (token == hb_XPATH_TOK_EQ && here[1] == '=') hb_gXPathTokenLength = 2;
    IntT error = build(token, name ? name : "");
    hb_StrFree(&name);
    if (!error && full_) error = hb_XPATH_ERR_NODE_TABLE_FULL;
    if (error) return raise(error, column_);
    consume(token);
    if (token != hb_XPATH_TOK_BLANK) previous_ = token;
    return 0;
  }

  /* Remove the token from the front of its level and count it in the column.
   * A predicate's body is counted while it is read, so "[" counts one. */
  void consume(IntT token) {
    size_t length = static_cast<size_t>(hb_gXPathTokenLength > 0 ? hb_gXPathTokenLength : 0);
    IntT level = token == hb_XPATH_TOK_LEFT_BRACKET ? depth_ - 1 : depth_;
    size_t room = text_[level].size() - pos_[level];
    pos_[level] += length < room ? length : room;
    column_ += token == hb_XPATH_TOK_LEFT_BRACKET ? 1 : static_cast<IntT>(length);
  }

  /* Close every predicate whose body is used up: its step becomes current
   * again. A body that ends where a term or a node test is still due fails. */
  IntT closeLevels() {
    while (depth_ > 0 && pos_[depth_] >= text_[depth_].size()) {
      if (previous_ == hb_XPATH_TOK_LEFT_BRACKET)
        return raise(hb_XPATH_ERR_EMPTY_PREDICATE, levelColumn_[depth_]);
      if (isLogic(previous_) || isOperator(previous_))
        return raise(hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, column_);
      if (wantsNodeTest(previous_)) return raise(hb_XPATH_ERR_MISSING_NODE_TEST, column_);
      IntT step = levelStep_[depth_];
      at(step).predicateOpen = 0;
      current_ = step;
      previous_ = hb_XPATH_TOK_RIGHT_BRACKET;
      --depth_;
      ++column_;
    }
    return 0;
  }

  /* Check the end of the expression, store it in the SEQUENCE and normalise
   * the tree. */
  IntT finish() {
    if (wantsNodeTest(previous_)) return raise(hb_XPATH_ERR_MISSING_NODE_TEST, column_);
    if (isOperator(previous_)) return raise(hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM, column_);
    hb_StrSet(&at(sequence_).expression, expression_.c_str());
    postPass();
    return full_ ? raise(hb_XPATH_ERR_NODE_TABLE_FULL, column_) : 0;
  }

  /* Build what the token stands for at the current node; return 0 or an error code. */
  IntT build(IntT token, ConStringT name) {
    if (isAxis(token) || isIn(token, hb_XPATH_TOK_PARENT_STEP, hb_XPATH_TOK_SELF_STEP, hb_XPATH_TOK_SLASH,
                              hb_XPATH_TOK_DOUBLE_SLASH, hb_XPATH_TOK_AT))
      return buildStep(token);
    if (isNodeTest(token)) return buildNodeTest(token, name);
    if (isOperator(token)) return buildOperator(token);
    if (isLogic(token)) return buildLogic(token);
    if (isFunctionOpener(token) || isIn(token, hb_XPATH_TOK_POSITION, hb_XPATH_TOK_LAST))
      return buildFunction(token);
    switch (token) {
      case hb_XPATH_TOK_BLANK:
        return 0;
      case hb_XPATH_TOK_LEFT_BRACKET:
        return buildPredicate();
      case hb_XPATH_TOK_RIGHT_BRACKET:  // only a "]" the brackets' pairing did not see
        return hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP;
      case hb_XPATH_TOK_RIGHT_PAREN:
        return buildRightParen();
      case hb_XPATH_TOK_LEFT_PAREN:
        return hb_XPATH_ERR_BAD_LEFT_PARENTHESIS;
      case hb_XPATH_TOK_COMMA:
        return buildComma();
      case hb_XPATH_TOK_LITERAL:
      case hb_XPATH_TOK_VALUE:
        return buildLiteral(token, name);
      default:
        return hb_XPATH_ERR_MISSING_NODE_TEST;
    }
  }

  /* Give a new step (or the empty one in hand) the axis of a step token. */
  IntT buildStep(IntT token) {
    IntT step = current_;
    if (at(step).type != hb_XPATH_NODE_HANDLER) {
      step = newPath(current_);
      if (!step) return 0;
    } else if (!hb_StrIsEmpty(at(step).nodeTest)) {
      if (levelAxis_[depth_] == hb_XPATH_AXIS_ATTRIBUTE) return hb_XPATH_ERR_AXIS_FOLLOWING_ATTRIBUTE_AXIS;
      if (levelAxis_[depth_] == hb_XPATH_AXIS_FMPROP) return hb_XPATH_ERR_AXIS_FOLLOWING_FM_PROP_AXIS;
      step = hb_XPathAddSibling(step, hb_XPATH_NODE_HANDLER, hb_XPATH_NEXT_SIBLING);
      if (!step) {
        full_ = true;
        return 0;
      }
    }
    current_ = step;
    IntT axis = token;  // an axis token carries its axis
    if (token == hb_XPATH_TOK_PARENT_STEP) axis = hb_XPATH_AXIS_PARENT;
    if (token == hb_XPATH_TOK_SELF_STEP) axis = hb_XPATH_AXIS_SELF;
    if (token == hb_XPATH_TOK_AT) axis = hb_XPATH_AXIS_ATTRIBUTE;
    if (token == hb_XPATH_TOK_SLASH || token == hb_XPATH_TOK_DOUBLE_SLASH) {
      if (isIn(previous_, hb_XPATH_TOK_AND, hb_XPATH_TOK_OR, hb_XPATH_TOK_START, hb_XPATH_TOK_LEFT_BRACKET)) {
        // A path that opens with a slash starts at the root; the slash is read
        // again as the separator before the next step.
        axis = hb_XPATH_AXIS_ROOT;
        hb_gXPathTokenLength = 0;
      } else {
        axis = token == hb_XPATH_TOK_SLASH ? hb_XPATH_AXIS_CHILD : hb_XPATH_AXIS_DESCENDANT_OR_SELF;
      }
    }
    at(step).axis = axis;
    if (axis == hb_XPATH_AXIS_ROOT || token == hb_XPATH_TOK_PARENT_STEP || token == hb_XPATH_TOK_SELF_STEP)
      hb_StrSet(&at(step).nodeTest, "node()");
    axis_ = axis;
    levelAxis_[depth_] = axis;
    return 0;
  }

  /* Store a node test on the current step, or on a new path's first step. */
  IntT buildNodeTest(IntT token, ConStringT name) {
    std::string test = token == hb_XPATH_TOK_STAR   ? "*"
                       : token == hb_XPATH_TOK_NODE ? "node()"
                       : token == hb_XPATH_TOK_TEXT ? "text()"
                                                    : name;
    if (at(current_).type != hb_XPATH_NODE_HANDLER) {
      IntT step = newPath(current_);
      if (!step) return 0;
      current_ = step;
    }
    // node() and text() may be followed by anything, but a second node test
    // would silently replace the first.
    if (!hb_StrIsEmpty(at(current_).nodeTest)) return hb_XPATH_ERR_BAD_ARG_AFTER_NODE_NAME;
    IntT axis = at(current_).axis;
    if (axis == hb_XPATH_AXIS_FMPROP && hb_XPathFmPropCode(test.c_str()) < 0)
      return hb_XPATH_ERR_UNKNOWN_FM_PROP;
    if (axis == hb_XPATH_AXIS_FMFILE && test.size() >= 2 && test[0] == '"') {
      test = test.substr(1, test.size() - 2);  // a quoted path: the quotes go, the separators become Windows'
      for (char &c : test)
        if (c == '/') c = '\\';
      if (test.empty()) return hb_XPATH_ERR_MISSING_NODE_TEST;  // fmfile::'' names no file
    }
    hb_StrSet(&at(current_).nodeTest, test.c_str());
    return 0;
  }

  /* Open a predicate ("[") on the current step; its body becomes the next level. */
  IntT buildPredicate() {
    IntT step = current_;
    // A predicate tests the candidates of a step: without a node test there is
    // no step to test.
    if (at(step).type != hb_XPATH_NODE_HANDLER || hb_StrIsEmpty(at(step).nodeTest))
      return hb_XPATH_ERR_MISSING_NODE_TEST;
    if (at(step).logic == hb_XPATH_TOK_OR) return hb_XPATH_ERR_MIXED_AND_AND_OR;
    if (depth_ + 1 >= kLevels) return hb_XPATH_ERR_PREDICATE_TOO_DEEP;
    StringT body = nullptr;
    IntT error = hb_XPathExtractPredicate(text_[depth_].c_str() + pos_[depth_], &body);
    std::string text = body ? body : "";
    hb_StrFree(&body);
    if (error) return error;
    bool first = at(step).firstChild == 0;
    IntT predicate = add(step, hb_XPATH_PREDICATE);
    if (!predicate) return 0;
    at(step).predicateOpen = 1;
    if (!first && !isLogic(at(step).logic)) at(step).logic = hb_XPATH_TOK_AND;
    hb_gXPathTokenLength = static_cast<IntT>(text.size()) + 2;
    ++depth_;
    text_[depth_] = std::move(text);
    pos_[depth_] = 0;
    levelAxis_[depth_] = 0;
    levelStep_[depth_] = step;
    levelColumn_[depth_] = column_;
    current_ = predicate;
    return 0;
  }

  /* Add a further test ("and " or "or ") to the step whose bracket is open. */
  IntT buildLogic(IntT token) {
    if (depth_ == 0) return hb_XPATH_ERR_MISPLACED_LOGICAL_OPERATOR;
    if (isLogic(previous_)) return hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM;
    IntT step = levelStep_[depth_];
    IntT other = token == hb_XPATH_TOK_AND ? hb_XPATH_TOK_OR : hb_XPATH_TOK_AND;
    if (at(step).logic == other) return hb_XPATH_ERR_MIXED_AND_AND_OR;
    at(step).logic = token;
    IntT predicate = add(step, hb_XPATH_PREDICATE);
    if (predicate) current_ = predicate;
    return 0;
  }

  /* Return the nearest TERM among the current node and its ancestors that
   * belongs to this level (below the step whose bracket is open); 0 when none. A
   * ")" or "," never reaches a function opened outside the brackets it stands in. */
  IntT nearestTerm() const {
    IntT bound = levelStep_[depth_];
    for (IntT i = current_; i > 0 && i != bound; i = at(i).parent)
      if (at(i).type == hb_XPATH_TERM) return i;
    return 0;
  }

  /* Close the function of the argument in hand (")"): it becomes current. */
  IntT buildRightParen() {
    IntT term = nearestTerm();
    if (!term) return hb_XPATH_ERR_MISPLACED_RIGHT_PAREN;
    if (!at(term).firstChild) return hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM;  // an empty argument
    current_ = at(term).parent;
    return 0;
  }

  /* Start the second argument (",") of the function in hand. */
  IntT buildComma() {
    IntT term = nearestTerm();
    if (!term) return hb_XPATH_ERR_MISPLACED_COMMA;
    IntT function = at(term).parent;
    if (at(function).type == hb_XPATH_FN_NOT) return hb_XPATH_ERR_NOT_FUNC_HAS_MULTIPLE_ARGS;
    if (at(function).firstChild != term) return hb_XPATH_ERR_FUNCTION_MORE_THAN_TWO_ARGS;
    if (!at(term).firstChild) return hb_XPATH_ERR_MISSING_LOGICAL_TEST_SECOND_TERM;  // an empty argument
    IntT second = add(function, hb_XPATH_TERM);
    if (second) current_ = second;
    return 0;
  }

  /* Add a literal, an integer or a parameter value as an operand of the current test. */
  IntT buildLiteral(IntT token, ConStringT text) {
    IntT holder = at(current_).type;
    if (holder != hb_XPATH_PREDICATE && holder != hb_XPATH_TERM) return hb_XPATH_ERR_MISPLACED_LITERAL;
    IntT literal = add(current_, hb_StrIsInteger(text) ? hb_XPATH_LITERAL_INTEGER : hb_XPATH_LITERAL_STRING);
    if (!literal) return 0;
    hb_StrSet(&at(literal).value, *text ? text : HB_ERROR_SENTINEL);
    current_ = literal;
    hb_gXPathTokenLength = static_cast<IntT>(F_StrLen(text)) + (token == hb_XPATH_TOK_LITERAL ? 2 : 0);
    return 0;
  }

  /* Store a comparison as the operator of the test in hand. After a step outside any
   * predicate the comparison applies to each candidate of that step, as a
   * predicate of the step whose first operand is the candidate itself. */
  IntT buildOperator(IntT token) {
    IntT holder = hb_XPathFindPredicateOrTerm(current_, 1);
    if (holder && at(holder).type == hb_XPATH_TERM) return hb_XPATH_ERR_OPERATOR_IN_FUNC_TERM;
    if (isNodeTest(previous_) && at(current_).type == hb_XPATH_NODE_HANDLER) {
      IntT grandparent = at(at(current_).parent).parent;
      if (at(grandparent).type != hb_XPATH_PREDICATE) {
        IntT predicate = add(current_, hb_XPATH_PREDICATE);
        IntT inner = predicate ? newPath(predicate) : 0;
        if (!inner) return 0;
        if (axis_ == hb_XPATH_AXIS_FMPROP) {
          at(inner).axis = hb_XPATH_AXIS_FMPROP;
          hb_StrSet(&at(inner).nodeTest, at(current_).nodeTest);
        } else {
          at(inner).axis = hb_XPATH_AXIS_SELF;
          hb_StrSet(&at(inner).nodeTest, "node()");
        }
        current_ = inner;
      }
    }
    IntT predicate = hb_XPathFindAncestorOfType(current_, hb_XPATH_PREDICATE, 1);
    if (!predicate) return hb_XPATH_ERR_MISPLACED_OPERATOR;
    if (at(predicate).op) return hb_XPATH_ERR_MULTIPLE_OPERATORS;
    at(predicate).op = token;
    current_ = predicate;
    return 0;
  }

  /* Add position(), last() or a function with its first argument as an operand. */
  IntT buildFunction(IntT token) {
    IntT holder = at(current_).type;
    if (holder != hb_XPATH_PREDICATE && holder != hb_XPATH_TERM) return hb_XPATH_ERR_MISPLACED_FUNCTION;
    IntT function = add(current_, functionType(token));
    if (!function) return 0;
    current_ = function;
    if (isFunctionOpener(token)) {
      IntT term = add(function, hb_XPATH_TERM);
      if (term) current_ = term;
    }
    return 0;
  }

  /*
   * Normalise the new tree for the navigator, visiting each node on its way
   * down: a lone integer, position() or last() in a predicate is compared with
   * position(), a lone function with "true"; a path with an fmprop step carries
   * the property's code; parameter references are marked.
   */
  void postPass() {
    IntT savedStep = hb_gWalkStep;
    hb_gWalkStep = hb_WALK_DOWN;
    for (IntT i = at(sequence_).firstChild; i > 0 && i != sequence_ && !full_; i = hb_XPathWalkNext(i)) {
      if (hb_gWalkStep == hb_WALK_UP) continue;  // seen on the way down
      at(i).fmProperty = hb_XPATH_FMPROP_NONE;
      IntT type = at(i).type;
      if (type == hb_XPATH_PREDICATE && hb_XPathCountChildren(i) == 1) {
        IntT child = at(i).firstChild, childType = at(child).type;
        if (isIn(childType, hb_XPATH_FN_POSITION, hb_XPATH_FN_LAST, hb_XPATH_LITERAL_INTEGER)) {
          if (!hb_XPathAddSibling(child, hb_XPATH_FN_POSITION, hb_XPATH_NEXT_SIBLING)) full_ = true;
        } else if (isFunctionNode(childType)) {
          IntT truth = hb_XPathAddSibling(child, hb_XPATH_LITERAL_STRING, hb_XPATH_NEXT_SIBLING);
          if (truth)
            hb_StrSet(&at(truth).value, "true");
          else
            full_ = true;
        }
      } else if (type == hb_XPATH_NODE_HANDLER) {
        if (at(i).axis == hb_XPATH_AXIS_FMPROP)
          at(at(i).parent).fmProperty = hb_XPathFmPropCode(at(i).nodeTest);
        if (at(i).nodeTest && at(i).nodeTest[0] == '$') hb_StrSet(&at(i).parameterName, at(i).nodeTest);
      } else if (type == hb_XPATH_LITERAL_INTEGER || type == hb_XPATH_LITERAL_STRING) {
        if (at(i).value && at(i).value[0] == '$') hb_StrSet(&at(i).parameterName, at(i).value);
      }
    }
    hb_gWalkStep = savedStep;
  }

  std::string expression_;    // as the caller gave it: the cache key
  std::string straightened_;  // with straight quotes: what is compiled and reported
  IntT report_;
  std::string text_[kLevels];       // level texts, read from pos_
  size_t pos_[kLevels] = {};        // bytes of each level text consumed
  IntT levelAxis_[kLevels] = {};    // axis of the last step token of the level's current path
  IntT levelStep_[kLevels] = {};    // the step whose bracket opened the level
  IntT levelColumn_[kLevels] = {};  // the column of that bracket
  IntT depth_ = 0;
  IntT sequence_ = 0;
  IntT current_ = 0;
  IntT previous_ = hb_XPATH_TOK_START;
  IntT axis_ = hb_XPATH_AXIS_CHILD;  // axis of the last step token at any level
  IntT column_ = 0;
  IntT errorColumn_ = 0;
  bool full_ = false;
};

}  // namespace

/*
 * Compile an expression into the node table and return its sequence number
 * (1 or above, below 50099), or the sequence compiled before from exactly the
 * same text. Returns an error code (50099 and above) when the expression is
 * malformed or the table is full, with hb_gAbort set to 1 and, with `report`
 * set, the error reported at its column; and 0, after an alert, when the pass
 * limit stops an endless compilation. A failure leaves the table as it was:
 * callers treat 0 and the error codes alike as failures.
 */
hb_XPathSeqT hb_XPathCompile(ConStringT expression, IntT report) {
  hb_gAbort = 0;
  ConStringT text = expression ? expression : "";
  hb_XPathSeqT cached = hb_XPathFindCompiled(text);
  if (cached) return cached;
  IntT savedStep = hb_gWalkStep;
  StringT straightened = hb_StrNew(text);
  hb_StrStraightenQuotes(&straightened, 0);
  std::string work = straightened ? straightened : "";
  hb_StrFree(&straightened);
  IntT error = hb_XPathPreValidate(work.c_str(), report);
  if (error) {
    hb_gAbort = 1;
    return error;
  }
  IntT result = Compiler(text, work.c_str(), report).run();
  // A new tree starts unevaluated, so it may be iterated without a reset first.
  if (result > 0 && result < hb_XPATH_ERR_FIRST) hb_XPathResetTree(result, 1, 0);
  hb_gWalkStep = savedStep;
  return result;
}

/*
 * Take the body of the predicate at the start of the text: the text between
 * its "[" and the matching "]", nesting counted, with brackets inside quoted
 * literals ignored. Returns 0; 50126 when the text does not start with "["
 * (the body is then "Error!"), 50115 when the "[" has no matching "]" (the body
 * is then ""). The old text of `body` is released; it holds a new allocation
 * afterwards.
 */
IntT hb_XPathExtractPredicate(ConStringT text, StringT *body) {
  if (!text || text[0] != '[') {
    hb_StrSet(body, "Error!");
    return hb_XPATH_ERR_CRITICAL_ERROR_EXTRACTING_PREDICATE;
  }
  StringT blanked = hb_StrNew(text);
  hb_XOutLiterals(&blanked, "X", 1, 1);  // same lengths, so offsets carry over
  StringT clause = nullptr;
  IntT found = hb_StrGetClause(blanked, &clause, "[", "]");
  IntT length = static_cast<IntT>(F_StrLen(clause));
  hb_StrFree(&clause);
  hb_StrFree(&blanked);
  if (!found) {
    hb_StrSet(body, "");
    return hb_XPATH_ERR_NO_TERM_BRACKET_FOR_SUBEXP;
  }
  StringT cut = hb_StrSubstring(text, 1, 1 + length);
  if (body) {
    hb_StrFree(body);
    *body = cut;
  } else {
    hb_StrFree(&cut);
  }
  return 0;
}
