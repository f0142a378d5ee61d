/*
 * Word counts (see hb_passes.h): the words of a document's body pages (its
 * flows on body pages with their tables and footnotes, and its text lines on
 * body pages), and the total over the documents of a book. Text on master,
 * reference and hidden pages is never counted. A word is a run of word
 * characters; a word split by a soft wrap counts once.
 */
#include "hb_passes.h"

#include <string>
#include <vector>

#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_passes_internal.h"
#include "hb_paths.h"
#include "hb_strings.h"

/* The text items a count reads: strings, line ends, paragraph begins and ends,
 * footnote and table anchors. */
#define COUNT_ITEMS (FTI_String | FTI_LineEnd | FTI_PgfBegin | FTI_PgfEnd | FTI_FnAnchor | FTI_TblAnchor)

/* How far hb_PageKindOf climbs before it gives up. */
#define PAGE_CLIMB_LIMIT 100

IntT hb_gWordCount = 0;
IntT hb_gInWord = 0;
IntT hb_gAfterBreak = 0;

namespace {

/* Decode the character at `*text` and move past it; a byte that starts no
 * valid UTF-8 sequence stands for itself. Returns its code. */
UIntT nextCharacter(const unsigned char **text) {
  const unsigned char *c = *text;
  UIntT code = c[0];
  int extra = code >= 0xF8 ? 0 : code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
  for (int k = 1; k <= extra; ++k)
    if ((c[k] & 0xC0) != 0x80) extra = 0;  // also stops at the terminating NUL
  if (extra) code &= 0x3F >> extra;
  for (int k = 1; k <= extra; ++k) code = (code << 6) | (c[k] & 0x3F);
  *text = c + 1 + extra;
  return code;
}

/* Whether a character code below 256 is a word character: digits, letters, "'",
 * "_", the discretionary-hyphen and no-hyphen codes 4 and 5, the codes the host's
 * own character set gave its letters and ligatures, and every Latin letter of
 * the range 0xC0-0xFF (À to ÿ without × and ÷), so "Größe", "schön" and "été"
 * are one word each. */
bool isWordCode(UIntT code) {
  static const UIntT kRanges[][2] = {{0x04, 0x05}, {0x27, 0x27}, {0x30, 0x39}, {0x41, 0x5A}, {0x5F, 0x5F},
                                     {0x61, 0x7A}, {0x80, 0x9F}, {0xAE, 0xAF}, {0xBE, 0xBF}, {0xCB, 0xCF},
                                     {0xD5, 0xD5}, {0xD8, 0xD9}, {0xDE, 0xDF}, {0xE5, 0xEF}, {0xF1, 0xF5}};
  if (code >= 256) return true;
  if (code >= 0xC0 && code != 0xD7 && code != 0xF7) return true;
  for (const auto &range : kRanges)
    if (code >= range[0] && code <= range[1]) return true;
  return false;
}

/* Count the word in progress, if any, and leave the word. */
void endWord() {
  if (hb_gInWord && !hb_gAfterBreak) ++hb_gWordCount;
  hb_gInWord = 0;
  hb_gAfterBreak = 0;
}

/* Count the paragraphs from `first` along their chain (717), each as a paragraph;
 * with `last`, the one after it is not counted. */
void countParagraphs(F_ObjHandleT doc, F_ObjHandleT first, F_ObjHandleT last) {
  for (F_ObjHandleT p = first; p; p = p == last ? 0 : F_ApiGetId(doc, p, FP_NextPgfInFlow))
    hb_CountWordsInObject(doc, p, 0);
}

/* Count what lies behind an anchor (a footnote or a table) with the flags of the
 * text around it kept aside. */
template <class Count>
void countAside(Count count) {
  IntT inWord = hb_gInWord, afterBreak = hb_gAfterBreak;
  hb_gInWord = 0;
  hb_gAfterBreak = 0;
  count();
  hb_gInWord = inWord;
  hb_gAfterBreak = afterBreak;
}

}  // namespace

/*
 * Return 1 when the first character of `text` (UTF-8) breaks words, 0 when it is
 * a word character: every code of 256 or more, and below 256 digits, letters
 * (Latin letters with diacritics included), "'", "_" and the codes the host's
 * character set gives letters and ligatures. An empty or NULL text breaks.
 */
IntT hb_IsWordBreakChar(ConStringT text) {
  if (!text || !*text) return 1;
  const auto *c = reinterpret_cast<const unsigned char *>(text);
  return isWordCode(nextCharacter(&c)) ? 0 : 1;
}

/*
 * Return the kind of page the object lies on (5 body, 6 master, 7 reference, 8
 * hidden): climb from the object to the frame that holds it (774), or, at the
 * outermost frame, to its page (880). When the climb ends first, the kind of the
 * last object reached (19 for a text frame on no page). This routine cannot fail.
 */
IntT hb_PageKindOf(F_ObjHandleT doc, F_ObjHandleT object) {
  F_ObjHandleT last = object;
  for (IntT step = 0; last && step < PAGE_CLIMB_LIMIT; ++step) {
    IntT kind = FO_KindOf(last);
    if (kind >= FO_BodyPage && kind <= FO_HiddenPage) return kind;
    F_ObjHandleT next = F_ApiGetId(doc, last, FP_FrameParent);
    if (!next) next = F_ApiGetId(doc, last, FP_PageFramePage);
    if (!next) break;
    last = next;
  }
  return FO_KindOf(last);
}

/*
 * Add the words of one text item to hb_gWordCount. Strings count their words;
 * a forced line end (any line end in `textLineMode`) and a paragraph end count
 * the word in progress; a soft wrap is passed over, so a word continues over it;
 * a paragraph begin starts afresh. Footnote and table anchors count the
 * footnote's paragraphs or the table aside, the text around them unaffected.
 */
void hb_CountWordsInTextItem(F_ObjHandleT doc, const F_TextItemT *item, IntT textLineMode) {
  if (!item) return;
  switch (item->dataType) {
    case FTI_String:
      for (const auto *c = reinterpret_cast<const unsigned char *>(item->u.sdata ? item->u.sdata : ""); *c;) {
        if (isWordCode(nextCharacter(&c))) {
          hb_gInWord = 1;
          hb_gAfterBreak = 0;
        } else {
          if (hb_gInWord) ++hb_gWordCount;
          hb_gInWord = 0;
          hb_gAfterBreak = 1;
        }
      }
      break;
    case FTI_LineEnd:
      if (textLineMode || item->u.idata == FTI_ForcedLineEnd) endWord();
      break;
    case FTI_PgfEnd:
      endWord();
      break;
    case FTI_PgfBegin:
      hb_gInWord = 0;
      hb_gAfterBreak = 0;
      break;
    case FTI_FnAnchor: {
      F_ObjHandleT note = item->u.idata;
      countAside([&] {
        countParagraphs(doc, F_ApiGetId(doc, note, FP_FirstPgf), F_ApiGetId(doc, note, FP_LastPgf));
      });
      break;
    }
    case FTI_TblAnchor:
      countAside([&] { hb_CountWordsInTable(doc, item->u.idata); });
      break;
    default:
      break;
  }
}

/*
 * Add the words of one paragraph (`textLineMode` 0) or text line (1) to
 * hb_gWordCount, item by item.
 */
void hb_CountWordsInObject(F_ObjHandleT doc, F_ObjHandleT object, IntT textLineMode) {
  if (!doc || !object) return;
  F_TextItemsT items = F_ApiGetText(doc, object, COUNT_ITEMS);
  for (UIntT i = 0; i < items.len; ++i) hb_CountWordsInTextItem(doc, &items.val[i], textLineMode);
  F_ApiDeallocateTextItems(&items);
}

/*
 * Add the words of a table to hb_gWordCount: its title's paragraphs, then the
 * paragraphs of each cell of each row that is shown.
 */
void hb_CountWordsInTable(F_ObjHandleT doc, F_ObjHandleT table) {
  if (!doc || !table) return;
  countParagraphs(doc, F_ApiGetId(doc, table, FP_FirstPgf), 0);
  for (F_ObjHandleT row = F_ApiGetId(doc, table, FP_FirstRowInTbl); row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
    if (!F_ApiGetInt(doc, row, FP_RowIsShown)) continue;
    for (F_ObjHandleT cell = F_ApiGetId(doc, row, FP_FirstCellInRow); cell;
         cell = F_ApiGetId(doc, cell, FP_NextCellInRow))
      countParagraphs(doc, F_ApiGetId(doc, cell, FP_FirstPgf), 0);
  }
}

/*
 * Return the number of words on the document's body pages: the flows whose
 * first text frame lies on a body page, with their tables and footnotes, and
 * the text lines on body pages. 0 for document 0. hb_gWordCount holds the count
 * afterwards.
 */
IntT hb_CountWordsInDoc(F_ObjHandleT doc) {
  hb_gWordCount = 0;
  hb_gInWord = 0;
  hb_gAfterBreak = 0;
  if (!doc) return 0;
  for (F_ObjHandleT flow = F_ApiGetId(0, doc, FP_FirstFlowInDoc); flow;
       flow = F_ApiGetId(doc, flow, FP_NextFlowInDoc)) {
    F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
    if (!frame || hb_PageKindOf(doc, frame) != FO_BodyPage) continue;
    countParagraphs(doc, F_ApiGetId(doc, frame, FP_FirstPgf), 0);
  }
  for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstGraphicInDoc); g;
       g = F_ApiGetId(doc, g, FP_NextGraphicInDoc))
    if (FO_KindOf(g) == FO_TextLine && hb_PageKindOf(doc, g) == FO_BodyPage) hb_CountWordsInObject(doc, g, 1);
  return hb_gWordCount;
}

namespace {

void tell(const std::string &text) { F_ApiAlert(text.c_str(), FF_ALERT_CONTINUE_NOTE); }

}  // namespace

/*
 * Return the number of words of every document component of the book (0: the
 * active book). Closed components are opened for the count and closed again
 * unsaved with `openClosed`, else skipped; with `report` the user is asked
 * before closed ones are skipped and told the total, with the names of the files
 * not counted. Returns 0 without a book, when the user answers No, or after a
 * confirmed cancel ("Operation cancelled.").
 */
IntT hb_CountWordsInBook(F_ObjHandleT book, IntT openClosed, IntT report) {
  if (!book) book = hb_GetActiveBook();
  if (!book) {
    if (report) tell("No active book. Cannot continue.");
    return 0;
  }
  if (!openClosed && report && !hb_AllBookComponentsOpen(book) &&
      F_ApiAlert("Some book chapters are not open and will not be counted. Do you want to continue?",
                 FF_ALERT_YES_DEFAULT) != 0)
    return 0;
  hb_gAbort = 0;  // a cancel of an earlier run must not stop this one
  hb_StatusDialogOpen(HB_DLG_STATUS, "Processing Book", 0, "");
  hb_StatusDialogSetLines("Processing book, please wait...", "", "", "Press Esc to cancel");
  IntT total = 0;
  std::vector<std::string> notCounted;
  // A file the book lists twice is counted once.
  F_UIntsT components = hb_ListComponentsOnce(book);
  for (UIntT i = 0; i < components.len; ++i) {
    F_ObjHandleT c = components.val[i];
    F_ObjHandleT doc = hb_GetOpenComponentDoc(book, c);
    IntT openedHere = 0;  // only a document that was not open before is closed again
    if (!doc && openClosed == 1) {
      StringT path = F_ApiGetString(book, c, FP_Name);
      doc = hb_OpenDocumentOwned(path, 0, 0, 1, 0, 0, 1, &openedHere);
      hb_StrFree(&path);
    }
    if (doc) {
      hb_PassShowProcessing(doc);
      total += hb_CountWordsInDoc(doc);
    } else {
      StringT path = F_ApiGetString(book, c, FP_Name);
      StringT name = hb_GetFileName(0, path);
      notCounted.emplace_back(name ? name : "");
      hb_StrFree(&name);
      hb_StrFree(&path);
    }
    bool stop = hb_PassCancelled();
    if (openedHere) F_ApiClose(doc, FF_CLOSE_MODIFIED);
    if (stop) {
      hb_UIntsFree(&components);
      tell("Operation cancelled.");
      hb_StatusDialogClose();
      return 0;
    }
  }
  hb_UIntsFree(&components);
  F_ApiSetInt(0, book, FP_IsInFront, 1);
  hb_StatusDialogClose();
  if (report) {
    std::string text = std::to_string(total) + " words counted in book.";
    if (!notCounted.empty()) {
      text += "\n\nNOTE: The following files could not be opened and were not counted:\n";
      for (const std::string &name : notCounted) text += "\n - " + name;
    }
    tell(text);
  }
  return total;
}
