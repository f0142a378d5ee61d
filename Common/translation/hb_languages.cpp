/*
 * Languages and their files (see hb_translate.h): finding a language's GUI or
 * strings file in the plug-in's folder or the alternate one, listing the
 * languages that have one, opening them, and choosing and switching the display
 * language. Lock files (".lck") never count as language files. Nothing here
 * works while translation is off.
 */
#include <initializer_list>
#include <string>

#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_filetests.h"
#include "hb_lists.h"
#include "hb_paths.h"
#include "hb_strings.h"
#include "hb_translate.h"
#include "hb_translate_internal.h"

/* What follows the translation prefix in the names of the GUI and strings files. */
#define GUI_FILE_INFIX "_Strings_Dialogs_"
#define STRINGS_FILE_INFIX "_Strings_General_"
/* The start of the name of a file that serves as either. */
#define EITHER_FILE_PREFIX "HB_Translation_"
/* The ending of a lock file, which is never a language file. */
#define LOCK_FILE_ENDING ".lck"

/* Return `text`, or "" for NULL. */
static const char *orEmpty(ConStringT text) { return text ? text : ""; }

/*
 * Return the language part of a file name that starts with `start`
 * (case-folded): what follows it up to the name's last "." (to the end when
 * none follows). "" when the name does not start so or is a lock file.
 */
static std::string languageOf(const std::string &name, const std::string &start) {
  if (name.size() <= start.size() || !hb_StrStartsWith(name.c_str(), start.c_str(), 0) ||
      hb_StrEndsWith(name.c_str(), LOCK_FILE_ENDING, 0))
    return std::string();
  std::string rest = name.substr(start.size());
  size_t dot = rest.rfind('.');
  return dot == std::string::npos ? rest : rest.substr(0, dot);
}

/* Return the language of a file name as a GUI file (or, with `strings`, a
 * strings file) or as a file that serves as either; "" when it is neither. */
static std::string fileLanguage(const std::string &name, bool strings) {
  std::string own = languageOf(
      name, orEmpty(hb_gTranslationPrefix) + std::string(strings ? STRINGS_FILE_INFIX : GUI_FILE_INFIX));
  return own.empty() ? languageOf(name, EITHER_FILE_PREFIX) : own;
}

/* Return a new list with the full paths of the files of the plug-in's folder
 * (`which` 0) or of the alternate folder (1; empty when none is set). The
 * caller releases it with hb_StringsFree. */
static F_StringsT listFolder(IntT which) {
  StringT folder = which == 0 ? F_ApiClientDir() : hb_StrNew(hb_gTranslationFolder);
  F_StringsT files{0, nullptr};
  if (hb_StrIsEmpty(folder)) {
    hb_StringsInit(&files, 0, 0);
  } else {
    files = hb_ListFilesInFolder(folder, 1, nullptr, nullptr, 0);
  }
  hb_StrFree(&folder);
  return files;
}

/* Return the file name of a path (what follows its last backslash). */
static std::string nameOf(ConStringT path) {
  std::string text = orEmpty(path);
  size_t slash = text.rfind('\\');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

/*
 * Return a new string with the full path of the language's strings file (with
 * `strings` set) or GUI file: the first file of the plug-in's folder whose
 * language (case-folded) is the one asked for, else the first of the
 * alternate folder. "" when there is none, for an empty language, and while
 * translation is off. The caller releases it with hb_StrFree.
 */
StringT hb_FindLanguageFile(ConStringT language, IntT strings) {
  if (!hb_gTranslationOn || hb_StrIsEmpty(language)) return hb_StrNew("");
  for (IntT which = 0; which < 2; ++which) {
    F_StringsT files = listFolder(which);
    for (UIntT i = 0; i < files.len; ++i) {
      if (hb_StrIEqual(fileLanguage(nameOf(files.val[i]), strings != 0).c_str(), language)) {
        StringT path = hb_StrNew(files.val[i]);
        hb_StringsFree(&files);
        return path;
      }
    }
    hb_StringsFree(&files);
  }
  return hb_StrNew("");
}

/*
 * Return a new list of the languages that have a GUI file, or a file that
 * serves as either, in the plug-in's folder or the alternate folder: each
 * once (case-folded), the built-in language left out. Empty while
 * translation is off. The caller releases it with hb_StringsFree.
 */
F_StringsT hb_ListLanguages(void) {
  F_StringsT languages{0, nullptr};
  hb_StringsInit(&languages, 0, 0);
  if (!hb_gTranslationOn) return languages;
  for (IntT which = 0; which < 2; ++which) {
    F_StringsT files = listFolder(which);
    for (UIntT i = 0; i < files.len; ++i) {
      std::string language = fileLanguage(nameOf(files.val[i]), false);
      if (!language.empty() && !hb_StrIEqual(language.c_str(), HB_BUILT_IN_LANGUAGE) &&
          hb_StringsIndexOf(&languages, language.c_str(), 0) < 0)
        hb_StringsAppend(&languages, language.c_str());
    }
    hb_StringsFree(&files);
  }
  return languages;
}

/*
 * Return the open document of the language's GUI file (or, with `strings`, its
 * strings file), opening it (off screen with `invisible`) when it is closed and
 * `openIfClosed` is set; 0 when there is none. With `tell` a missing file is
 * reported with `missing` followed by the language.
 */
static F_ObjHandleT openLanguageFile(ConStringT language, bool strings, IntT openIfClosed, IntT invisible,
                                     IntT tell, ConStringT missing) {
  StringT path = hb_FindLanguageFile(language, strings ? 1 : 0);
  F_ObjHandleT doc = hb_FindOpenFile(path, 0);  // under its path or another name of the file
  if (!doc && openIfClosed && !hb_StrIsEmpty(path)) doc = hb_OpenDocument(path, 0, 0, 1, 1, invisible, 1);
  hb_StrFree(&path);
  if (!doc && tell) hb_TranslationMessage((std::string(missing) + orEmpty(language)).c_str());
  return doc;
}

/*
 * Find, and open when asked, the language file of a kind: HB_LANG_FILE_GUI,
 * HB_LANG_FILE_STRINGS or HB_LANG_FILE_BOTH. The language is the user's choice
 * (hb_SelectLanguage) with `ask`, else `language`. The built-in language has
 * no GUI file: asked for it, with `tell`, the user is reminded that a strings
 * file should still be there. With `tell` a missing file is reported. Returns
 * the document of the last kind handled (the strings file for both), or 0
 * when that file is neither open nor opened, for no language, another kind,
 * and while translation is off.
 */
F_ObjHandleT hb_OpenLanguageFiles(IntT ask, ConStringT language, IntT kind, IntT openIfClosed, IntT invisible,
                                  IntT tell) {
  if (!hb_gTranslationOn) return 0;
  StringT chosen = ask ? hb_SelectLanguage(1) : hb_StrNew(language);
  F_ObjHandleT doc = 0;
  bool gui = kind == HB_LANG_FILE_GUI || kind == HB_LANG_FILE_BOTH;
  bool strings = kind == HB_LANG_FILE_STRINGS || kind == HB_LANG_FILE_BOTH;
  if (!hb_StrIsEmpty(chosen)) {
    bool builtIn = hb_StrIEqual(chosen, HB_BUILT_IN_LANGUAGE);
    if (builtIn && gui && tell)
      hb_TranslationMessage(
          "For the GUI strings, \"English\" is built into the software and therefore does not "
          "have a corresponding GUI file. However, there should at least be a general strings "
          "file.");
    if (!builtIn && gui)
      doc = openLanguageFile(chosen, false, openIfClosed, invisible, tell,
                             "A GUI language file could not be found for the language:\n\n");
    if (strings)
      doc = openLanguageFile(chosen, true, openIfClosed, invisible, tell,
                             "A \"strings\" language file could not be found for the language:\n\n");
  }
  hb_StrFree(&chosen);
  return doc;
}

/*
 * Let the user choose a display language in the drop-down dialog: the current
 * language as its text and the listed languages (with the built-in one first
 * when `withEnglish` is set) as suggestions. Returns a new string with the
 * choice, "" on Cancel, the close box, and while translation is off. The
 * caller releases it with hb_StrFree.
 */
StringT hb_SelectLanguage(IntT withEnglish) {
  if (!hb_gTranslationOn) return hb_StrNew("");
  F_StringsT choices = hb_ListLanguages();
  if (withEnglish) hb_StringsPrepend(&choices, HB_BUILT_IN_LANGUAGE);
  IntT ok = hb_DropDownDialog(HB_DLG_DROP_DOWN, "Select Language", "Current language:", orEmpty(hb_gLanguage),
                              &choices, HB_DLG_SIZE_NORMAL, "", 0);
  hb_StringsFree(&choices);
  return ok ? hb_DlgGetEnteredText(0) : hb_StrNew("");
}

/*
 * Switch the display language to the user's choice (with `ask`) or to
 * `language`. The built-in language is always accepted, another only when its
 * GUI file exists. On a switch the cache and the list of tables tried are
 * emptied and, with `relabelMenus`, the plug-in's command and menu labels are
 * first translated back to English and then into the new language. A refused
 * language is reported with `tell` and the current one stays. Returns a new
 * string with the new language, or "" when nothing changed or translation is
 * off. The caller releases it with hb_StrFree.
 */
StringT hb_SetLanguage(IntT ask, ConStringT language, IntT tell, IntT relabelMenus) {
  if (!hb_gTranslationOn) return hb_StrNew("");
  StringT choice = ask ? hb_SelectLanguage(1) : hb_StrNew(language);
  if (hb_StrIsEmpty(choice)) {
    hb_StrSet(&choice, "");
    return choice;
  }
  bool builtIn = hb_StrIEqual(choice, HB_BUILT_IN_LANGUAGE);
  StringT guiFile = builtIn ? hb_StrNew("") : hb_FindLanguageFile(choice, 0);
  bool accepted = builtIn || hb_FileExists(guiFile);
  hb_StrFree(&guiFile);
  if (!accepted) {
    if (tell) {
      std::string message =
          std::string(
              "There appears to be no translation file available for the language you selected:\n\n'") +
          choice + "'\n\nThe current language will remain as '" + orEmpty(hb_gLanguage) + ".'";
      hb_TranslationMessage(message.c_str());
    }
    hb_StrSet(&choice, "");
    return choice;
  }
  ConStringT prefix = orEmpty(hb_gTranslationPrefix);
  if (relabelMenus) hb_TranslateMenuLabels(prefix, 1, 1, 1);
  hb_StrSet(&hb_gLanguage, choice);
  F_ApiDeallocateAttributeDefs(&hb_gTranslationTables);
  if (relabelMenus) {
    // The built-in language has no menu table: its labels are the ones given.
    if (!builtIn)
      hb_LoadTranslationTable(0, "", 0, (std::string(prefix) + HB_MENU_TABLE_SUFFIX).c_str(), "", tell);
    hb_TranslateMenuLabels(prefix, 1, 1, 0);
  }
  hb_StringsFree(&hb_gTranslationTablesTried);
  return choice;
}
