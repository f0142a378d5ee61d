/*
 * The client-call protocol: a message from another client, delivered with
 * notification 13, is split at gCallDelimiter and its first token names the
 * command; the answer goes back as the notification's return value. Every
 * failure is an answer code: the protocol never shows a message. Ids that come
 * from the other client are checked before use; a bad one is never handed on.
 */
#include "bk_clientcall.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "bk_attreditor.h"
#include "bk_dialogs.h"
#include "bk_modeless.h"
#include "bk_processbook.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_values.h"

StringT gCallDelimiter = nullptr;

namespace {

constexpr ConStringT DEFAULT_DELIMITER = "---";
constexpr ConStringT CHANGE_DELIMITER = "ChangeCallDelimiter";
constexpr ConStringT SET_DELIMITER = "SetCallDelimiter";
constexpr ConStringT CLEAR_LIST = "pb_clear_list";

/* Return the message's token `i`, or nullptr past the last one. */
ConStringT token(const F_StringsT *tokens, UIntT i) { return i < tokens->len ? tokens->val[i] : nullptr; }

/*
 * Return the id a token gives as a decimal number, read as atoi reads it
 * (leading blanks, an optional "+", the digits up to the first other byte).
 * A negative number, a number past the handles' range or no digits at all give
 * 0, which no object has. This routine cannot fail.
 */
F_ObjHandleT idOf(ConStringT text) {
  if (!text) return 0;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+') ++text;
  std::uint64_t id = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    id = id * 10 + static_cast<std::uint64_t>(*text - '0');
    if (id > UINT32_MAX) return 0;
  }
  return static_cast<F_ObjHandleT>(id);
}

/* Return 1 when the element lies in one of the document's flows: a deleted
 * element, another kind of object or another document's element gives 0. */
IntT isElementOfDoc(F_ObjHandleT doc, F_ObjHandleT elem) {
  if (!doc || FO_KindOf(elem) != FO_Element) return 0;
  return hb_GetFlowOfObject(doc, elem) != 0;
}

/* Return 1 when the element lies in a document of the book that is open. */
IntT isElementOfBook(F_ObjHandleT book, F_ObjHandleT elem) {
  for (F_ObjHandleT doc = hb_FirstComponentDoc(book, 0, 1); doc;
       doc = hb_NextComponentDoc(book, doc, 0, 0, 1))
    if (isElementOfDoc(doc, elem)) return 1;
  return 0;
}

/*
 * Fix the bottom rulings below an element of an open document, or of an open
 * document of an open book, the ids as another client sent them. Ids that
 * name no such document and element are skipped: nothing runs.
 */
void fixBottomRulings(ConStringT target, ConStringT context) {
  F_ObjHandleT docOrBook = idOf(target), elem = idOf(context);
  if (!docOrBook || !elem) return;
  IntT kind = hb_OpenFileKind(0, docOrBook);
  IntT known =
      kind == FO_Doc ? isElementOfDoc(docOrBook, elem) : kind == FO_Book && isElementOfBook(docOrBook, elem);
  if (known) FixTableBottomRulings(docOrBook, elem, 0);
}

/* ---------------------------------------------------------------- SetParm */

/* What a SetParm name sets and how it reads its value. */
enum class ParmKind { Flag, Conditions, Script, RegenerationOption, ConversionTable };

struct ParmT {
  ConStringT name;
  ConStringT alias; /* nullptr: none */
  ParmKind kind;
  IntT *flag;
  F_StringsT *list;
  StringT *text;
};

ProcessBookParmsT &pb = gProcessBookParms;
const ParmT PARMS[] = {
    {"pb_open_closed_files", "pb_open_close_files", ParmKind::Flag, &pb.openClosedFiles, nullptr, nullptr},
    {"pb_close_opened_files", "pb_close_open_files", ParmKind::Flag, &pb.closeOpenedFiles, nullptr, nullptr},
    {"pb_hide_elem_boundaries", "pb_hide_element_boundaries", ParmKind::Flag, &pb.hideElemBoundaries, nullptr,
     nullptr},
    {"pb_refresh_elem_definitions", "pb_refresh_element_definitions", ParmKind::Flag, &pb.refreshElemDefs,
     nullptr, nullptr},
    {"pb_save_files", nullptr, ParmKind::Flag, &pb.saveFiles, nullptr, nullptr},
    {"pb_hide_cond_indicators", "pb_hide_condition_indicators", ParmKind::Flag, &pb.hideCondIndicators,
     nullptr, nullptr},
    {"pb_show_hide_conditions", nullptr, ParmKind::Flag, &pb.showHideConditions, nullptr, nullptr},
    {"pb_add_show_condition", "pb_add_show_cond", ParmKind::Conditions, nullptr, &pb.showConditions, nullptr},
    {"pb_add_hide_condition", "pb_add_hide_cond", ParmKind::Conditions, nullptr, &pb.hideConditions, nullptr},
    {"pb_pre_framescript", nullptr, ParmKind::Script, nullptr, nullptr, &pb.preScript},
    {"pb_post_framescript", nullptr, ParmKind::Script, nullptr, nullptr, &pb.postScript},
    {"pb_do_book_update", nullptr, ParmKind::Flag, &pb.doBookUpdate, nullptr, nullptr},
    {"pb_update_numbering", nullptr, ParmKind::Flag, &pb.updateNumbering, nullptr, nullptr},
    {"pb_update_text_insets", nullptr, ParmKind::Flag, &pb.updateTextInsets, nullptr, nullptr},
    {"pb_update_xrefs", nullptr, ParmKind::Flag, &pb.updateXrefs, nullptr, nullptr},
    {"pb_update_ole", nullptr, ParmKind::Flag, &pb.updateOleLinks, nullptr, nullptr},
    {"pb_update_master_pages", nullptr, ParmKind::Flag, &pb.updateMasterPages, nullptr, nullptr},
    {"pb_regenerate_files", nullptr, ParmKind::Flag, &pb.regenerateFiles, nullptr, nullptr},
    {"pb_regeneration_option", "pb_regenerate_option", ParmKind::RegenerationOption, &pb.regenerationOption,
     nullptr, nullptr},
    {"modal_attr_editor_enabled", nullptr, ParmKind::Flag, &gCustomEditorEnabled, nullptr, nullptr},
    {"pb_conversion_table_path", "pb_conversion_table_location", ParmKind::ConversionTable, nullptr, nullptr,
     &pb.conversionTable},
};

/* The values of "pb_regeneration_option", in the order of their numbers 1 to 4. */
const ConStringT REGENERATION_OPTIONS[] = {"regenerate_all_restructure_none", "skip_currently_structured",
                                           "regenerate_all_restructure_structured",
                                           "regenerate_all_restructure_all"};

/* Return the parameter a name or alias (any case) names, or nullptr. */
const ParmT *findParm(ConStringT name) {
  for (const ParmT &parm : PARMS)
    if (hb_StrIEqual(name, parm.name) || (parm.alias && hb_StrIEqual(name, parm.alias))) return &parm;
  return nullptr;
}

/* Put Process Book's parameters back to a client's defaults: every flag off but
 * regenerateFiles, option 2, no conditions, no scripts; the conversion table
 * stays. */
void restoreDefaults(void) {
  for (IntT *flag : {&pb.doBookUpdate, &pb.updateNumbering, &pb.updateXrefs, &pb.updateOleLinks,
                     &pb.updateMasterPages, &pb.updateTextInsets, &pb.hideElemBoundaries, &pb.refreshElemDefs,
                     &pb.saveFiles, &pb.hideCondIndicators, &pb.showHideConditions, &pb.openClosedFiles,
                     &pb.closeOpenedFiles, &pb.warnClosedFiles})
    *flag = 0;
  pb.regenerationOption = 2;
  hb_StringsFree(&pb.hideConditions);
  hb_StringsFree(&pb.showConditions);
  hb_StrSet(&pb.preScript, "");
  hb_StrSet(&pb.postScript, "");
}

/* Set one parameter from a client's value and return the answer. */
IntT setParm(const ParmT &parm, ConStringT value) {
  switch (parm.kind) {
    case ParmKind::Flag:
      *parm.flag = hb_StrToBool(value, 0);
      return 1;
    case ParmKind::Conditions:
      if (hb_StrIEqual(value, CLEAR_LIST))
        hb_StringsFree(parm.list);
      else
        hb_StringsAppend(parm.list, value);
      return 1;
    case ParmKind::Script:
      // Stored as sent: the script client runs it and judges the path.
      if (hb_StrIsEmpty(value)) return CALL_ERR_BAD_VALUE;
      hb_StrSet(parm.text, value);
      return 1;
    case ParmKind::RegenerationOption:
      for (IntT i = 0; i < 4; ++i) {
        if (!hb_StrIEqual(value, REGENERATION_OPTIONS[i])) continue;
        *parm.flag = i + 1;
        return 1;
      }
      return CALL_ERR_BAD_VALUE;
    case ParmKind::ConversionTable:
      hb_StrSet(parm.text, value);
      hb_NormalizePath(parm.text, 0, 0);
      return hb_FileExists(*parm.text) ? 1 : CALL_ERR_FILE_NOT_FOUND;
  }
  return CALL_ERR_UNKNOWN_PARM;
}

/* Return 1 when the message begins with the word (any case). */
IntT beginsWith(ConStringT message, ConStringT word) { return hb_StrStartsWith(message, word, 0); }

/* Take the delimiter that follows a delimiter command's word: 103 when the
 * word stands alone (the delimiter stays), else 0. */
IntT changeDelimiter(ConStringT message, ConStringT word) {
  size_t length = std::strlen(word);
  if (std::strlen(message) == length) return CALL_ERR_TOKEN_COUNT;
  hb_StrSet(&gCallDelimiter, message + length);
  return 0;
}

/* Run the command of a split message and return its answer. */
IntT runCommand(const F_StringsT *tokens) {
  ConStringT command = token(tokens, 0);
  UIntT count = tokens->len;
  if (hb_StrIEqual(command, "RefreshModelessAttrEditor")) {
    if (gModelessEditorDlg) AttrEditorRefresh();
    return 1;
  }
  if (hb_StrIEqual(command, "FixTableBottomRulings")) {
    if (count < 3) return 0;
    fixBottomRulings(token(tokens, 1), token(tokens, 2));
    return 1;
  }
  if (hb_StrIEqual(command, "DisableAttrEditor") || hb_StrIEqual(command, "EnableAttrEditor")) {
    gCustomEditorEnabled = hb_StrIEqual(command, "EnableAttrEditor");
    return 1;
  }
  if (hb_StrIEqual(command, "GetAttrEditorStatus")) return gCustomEditorEnabled == 1 ? 1 : 0;
  if (hb_StrIEqual(command, "LaunchAttrEditor") || hb_StrIEqual(command, "LaunchModalAttrEditor"))
    return count > 4 ? CALL_ERR_TOKEN_COUNT : ClientCallLaunchEditor(tokens);
  if (hb_StrIEqual(command, "ProcessBook"))
    return count > 2 ? CALL_ERR_TOKEN_COUNT : ClientCallProcessBook(tokens);
  if (hb_StrIEqual(command, "SetParm"))
    return count == 2 || count == 3 ? ClientCallSetParm(tokens) : CALL_ERR_TOKEN_COUNT;
  return CALL_ERR_UNKNOWN_COMMAND;
}

}  // namespace

/*
 * Answer one message of another client: "Hello", a delimiter change, or a
 * command with its tokens. Returns the answer code (ClientCallResultT, 0 or
 * 1); a NULL message is an empty one. Messages of any length are split.
 */
IntT HandleClientCall(ConStringT message) {
  if (!message) message = "";
  if (hb_StrIEqual(message, "Hello")) return 1;
  if (beginsWith(message, CHANGE_DELIMITER)) return changeDelimiter(message, CHANGE_DELIMITER);
  if (beginsWith(message, SET_DELIMITER)) return changeDelimiter(message, SET_DELIMITER);
  F_StringsT tokens = hb_StrSplit(message, gCallDelimiter ? gCallDelimiter : DEFAULT_DELIMITER);
  IntT answer = runCommand(&tokens);
  hb_StringsFree(&tokens);
  return answer;
}

/*
 * Open the modal attribute editor for a client: tokens command [document
 * [element [report]]]. The document is an open document the token names
 * (id, path, file name or title), else the active one; the element an element
 * of that document by its id, else the selected one. Returns 104 without such
 * a document, 105 without such an element, else 1 when the editor was shown
 * and 0 when it was not.
 */
IntT ClientCallLaunchEditor(const F_StringsT *tokens) {
  F_ObjHandleT doc =
      tokens->len > 1 ? hb_FindOpenDocOrBook(token(tokens, 1), 0, 0) : F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return CALL_ERR_NO_DOCUMENT;
  F_ObjHandleT elem = tokens->len > 2 ? idOf(token(tokens, 2)) : hb_GetSelectedElement(doc, 1, 1);
  if (!elem || !isElementOfDoc(doc, elem)) return CALL_ERR_NO_ELEMENT;
  IntT report = tokens->len > 3 ? hb_StrToBool(token(tokens, 3), 1) : 1;
  return LaunchEditor(doc, elem, report) ? 1 : 0;
}

/*
 * Run Process Book for a client without asking anything: tokens command
 * [book], the book an open book the token names, else the active book.
 * Returns 104 without such a book, 113 when a component is closed and opening
 * closed files is off, 0 when the run refused the book, a save failed or a
 * file the Structure Generator wrote could not be opened again, else 1 once
 * the run ended.
 */
IntT ClientCallProcessBook(const F_StringsT *tokens) {
  F_ObjHandleT book = tokens->len > 1 ? hb_FindOpenDocOrBook(token(tokens, 1), 0, 1) : hb_GetActiveBook();
  if (!book || FO_KindOf(book) != FO_Book) return CALL_ERR_NO_DOCUMENT;
  if (!hb_AllBookComponentsOpen(book) && gProcessBookParms.openClosedFiles == 0) return CALL_ERR_FILES_CLOSED;
  return RunProcessBook(book, 0) ? 1 : 0;
}

/*
 * Set one of Process Book's parameters (or the modal editor's switch) for a
 * client: tokens "SetParm", name [, value]. With no value only
 * "pb_restore_defaults" is taken (103 otherwise). Returns 1, 109 for an
 * unknown name, 110 for a refused value, 115 for a conversion table that is not
 * there (its path is stored all the same).
 */
IntT ClientCallSetParm(const F_StringsT *tokens) {
  ConStringT name = token(tokens, 1);
  if (hb_StrIEqual(name, "pb_restore_defaults")) {
    restoreDefaults();
    return 1;
  }
  if (tokens->len < 3) return CALL_ERR_TOKEN_COUNT;
  const ParmT *parm = findParm(name);
  return parm ? setParm(*parm, token(tokens, 2)) : CALL_ERR_UNKNOWN_PARM;
}
