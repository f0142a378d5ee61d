/*
 * Authoring translation files (see hb_translate.h): opening the template that
 * new tables are copied from, making and filling translation tables, counting
 * the rows a list no longer holds, and the note and test text of the authoring
 * tools. Tables are found by title or tag, and rows added and cells written,
 * through the translation layer's table routines (hb_transtables.cpp) over the
 * library's table and paragraph routines.
 */
#include <string>

#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_tables.h"
#include "hb_translate.h"
#include "hb_translate_internal.h"

/* The character format that marks a row no list holds. */
#define UNTRANSLATED_FORMAT "Red"

/* Leave a message in hb_gMsgBuf, cut to fit between characters. */
static void leaveMessage(const std::string &text) { hb_TrCopyCut(hb_gMsgBuf, HB_MSG_BUF_SIZE, text.c_str()); }

/*
 * Open the template of translation files, HB_TRANSLATION_TEMPLATE_FILE in the
 * plug-in's folder, and return it. Returns 0, with the reason left in
 * hb_gMsgBuf for the caller to show, when the file cannot be opened or has no
 * table tagged HB_TRANSLATION_TEMPLATE_TAG; a template opened here for nothing
 * is closed again.
 */
F_ObjHandleT hb_OpenTranslationTemplate(void) {
  StringT folder = F_ApiClientDir();
  std::string path = folder ? folder : "";
  hb_StrFree(&folder);
  if (path.empty() || path.back() != '\\') path += '\\';
  path += HB_TRANSLATION_TEMPLATE_FILE;
  IntT openedHere = 0;  // not open before, under whatever name
  F_ObjHandleT doc = hb_OpenDocumentOwned(path.c_str(), 0, 0, 1, 1, 0, 1, &openedHere);
  if (!doc) {
    leaveMessage("The plugin was unable to locate the template for language translation files at:\n\n" +
                 path + "\n\nMake sure that this file exists and is not corrupt. This action will abort.");
    return 0;
  }
  if (!hb_IsTranslationTemplate(doc)) {
    if (openedHere) hb_TrCloseDoc(doc);
    leaveMessage(
        std::string("The plugin was unable to locate the necessary components in its language template  "
                    "file. The file may have been manually altered. You may need to restore the original "
                    "file from your  installation package. The file should be named:\n\n") +
        HB_TRANSLATION_TEMPLATE_FILE +
        "\n\n...and stored in the installation  area. This action will abort.");
    return 0;
  }
  return doc;
}

/* Return 1 when the document has a table tagged HB_TRANSLATION_TEMPLATE_TAG, else 0. */
IntT hb_IsTranslationTemplate(F_ObjHandleT doc) {
  return doc && hb_TrFindTable(doc, "", HB_TRANSLATION_TEMPLATE_TAG) ? 1 : 0;
}

/*
 * Make a translation table titled `title`: the paragraph that holds the
 * document's table titled HB_TRANSLATION_TEMPLATE_TITLE is copied into a new
 * paragraph after `pgf` (after the main flow's last paragraph when 0), and the
 * copy's table gets the title. Returns the new paragraph, or 0.
 */
F_ObjHandleT hb_NewTranslationTable(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT title) {
  if (!doc) return 0;
  F_ObjHandleT source = hb_TrTablePgf(doc, hb_TrFindTable(doc, HB_TRANSLATION_TEMPLATE_TITLE, ""));
  F_ObjHandleT after = pgf ? pgf : hb_TrLastPgfOfMainFlow(doc);
  F_ObjHandleT made = source && after ? hb_TrCopyPgfAfter(doc, source, after) : 0;
  F_ObjHandleT table = made ? hb_TrTableInPgf(doc, made) : 0;
  if (!table) return 0;
  F_ApiSetInt(doc, table, FP_TblTitlePosition, 1);
  hb_TrReplacePgfText(doc, F_ApiGetId(doc, table, FP_FirstPgf), title);
  return made;
}

/* Return the second row of a table, or 0. */
static F_ObjHandleT secondRow(F_ObjHandleT doc, F_ObjHandleT table) {
  F_ObjHandleT first = F_ApiGetId(doc, table, FP_FirstRowInTbl);
  return first ? F_ApiGetId(doc, first, FP_NextRowInTbl) : 0;
}

/*
 * Write the strings into a translation table: the table given, else the one
 * titled `title`, else a new one made after the main flow's last paragraph.
 * Every non-empty string that no body row holds in its first cell
 * (case-folded) gets a new last row with the string in its first cell; in a
 * table made here the template's sample row (the second) goes once the first
 * string is in. Returns the table, or 0 when there is none or a row could not
 * be added and written.
 */
F_ObjHandleT hb_WriteTranslationTable(F_ObjHandleT doc, F_ObjHandleT table, ConStringT title,
                                      const F_StringsT *strings) {
  if (!doc) return 0;
  if (!table) table = hb_TrFindTable(doc, title, "");
  bool made = false;
  if (!table) {
    F_ObjHandleT pgf = hb_NewTranslationTable(doc, 0, title);
    table = pgf ? hb_TrTableInPgf(doc, pgf) : 0;
    made = table != 0;
  }
  if (!table) return 0;
  F_ObjHandleT sample = made ? secondRow(doc, table) : 0;
  for (UIntT i = 0; strings && i < strings->len; ++i) {
    ConStringT text = strings->val[i];
    if (hb_StrIsEmpty(text) || hb_TrFindBodyRow(doc, table, text)) continue;
    F_ObjHandleT row = hb_TrAddRowAtEnd(doc, table);
    if (!row || !hb_TrSetCellText(doc, hb_TrRowCell(doc, row, 0), text)) return 0;
    if (sample) {
      F_ApiDelete(doc, sample);
      sample = 0;
    }
  }
  return table;
}

/*
 * Return the number of body rows of the table whose first cell's text is not
 * in the list (case-folded); with `colour` the character format "Red" is
 * applied to that cell's first paragraph. 0 for document or table 0.
 */
IntT hb_CountUntranslatedRows(F_ObjHandleT doc, F_ObjHandleT table, const F_StringsT *strings, IntT colour) {
  if (!doc || !table) return 0;
  F_StringsT none{0, nullptr};
  IntT count = 0;
  for (F_ObjHandleT row = F_ApiGetId(doc, table, FP_FirstRowInTbl); row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
    if (F_ApiGetInt(doc, row, FP_RowType) != FV_RowBody) continue;
    F_ObjHandleT cell = hb_TrRowCell(doc, row, 0);
    StringT text = hb_GetCellText(doc, 0, 0, cell, 0, 0);
    if (hb_StringsIndexOf(strings ? strings : &none, text, 0) < 0) {
      ++count;
      if (colour) hb_TrApplyCharFormat(doc, F_ApiGetId(doc, cell, FP_FirstPgf), UNTRANSLATED_FORMAT);
    }
    hb_StrFree(&text);
  }
  return count;
}
