/*
 * Documents and books: opening, saving and closing them; finding open documents
 * and books and moving between a book and its components' documents; the book
 * component cursor; small utilities around flows, books, conditions, windows,
 * other clients and the per-user folder; a document's XMP metadata; and the
 * colouring plug-in test. Every returned string or list is new and belongs to
 * the caller.
 */
#ifndef HB_DOCS_H
#define HB_DOCS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* Book component types (FP_ComponentKind); -1 asks for any type. */
#define hb_COMPONENT_FILE FV_ComponentFile
#define hb_COMPONENT_FOLDER FV_ComponentFolder
#define hb_COMPONENT_GROUP FV_ComponentGroup
#define hb_COMPONENT_ANY (-1)

/* ---- Book component cursor */
void hb_BookCursorInit(IntT reset);
F_ObjHandleT hb_BookFirstComponent(F_ObjHandleT book, IntT type);
F_ObjHandleT hb_BookNextComponent(F_ObjHandleT book, IntT type);
IntT hb_BookCountComponentsOfType(F_ObjHandleT book, IntT type);
F_ObjHandleT hb_BookCurrentComponent(F_ObjHandleT book);
IntT hb_DeleteEmptyBookContainers(F_ObjHandleT book, IntT withType2, IntT withType64);

/* ---- Open, save and close */
extern IntT hb_gViewSwitchMode;
/* hb_gViewSwitchMode decides what the view check does for a non-XML file when the view is not
   WYSIWYG: 1 asks every time, 2 asks once and then becomes 4, and any other value switches the
   view without asking. The question stays null until hb_SetViewSwitchMessage stores one or the
   11-to-2015 check first runs and builds the default. Its first two "%s" get the view name and
   then the path, filled in as plain text. */
extern StringT hb_gViewSwitchMessage;
/* The list starts from the host's open defaults and overrides fixed properties. For example,
   optionA gives FS_OpenParam24 the value 1 instead of 11. With `invisible` set, the view check is
   skipped. */
F_ObjHandleT hb_OpenDocument(ConStringT path, F_ObjHandleT doc, IntT useDocument, IntT optionA, IntT optionB,
                             IntT invisible, IntT optionC);
/* The snapshot taken before opening includes hidden and unnamed documents and books. Close or save
   the result only when *openedHere is 1. */
F_ObjHandleT hb_OpenDocumentOwned(ConStringT path, F_ObjHandleT doc, IntT useDocument, IntT optionA,
                                  IntT optionB, IntT invisible, IntT optionC, IntT *openedHere);
/* Example: target "out.xml::App" with type -1 gives the file "out.xml", type FV_SaveFmtXml and
   structure application "App". A plain save (FV_ModeSave) happens only with an empty target and
   the binary type; anything else is a save-as. */
F_ObjHandleT hb_SaveDocument(F_ObjHandleT doc, ConStringT target, IntT type, IntT optionA, IntT optionB,
                             IntT optionC);
F_ObjHandleT hb_SaveDocumentAs(F_ObjHandleT doc, ConStringT path);
/* This is filled by every save that goes through saveWith, the save presets included. It holds the
   host's FS_SaveFailReason text, or else "error " followed by FA_errno. */
ConStringT hb_LastSaveFailure(void);
/* The close uses FF_CLOSE_MODIFIED, so with `save` at 0 any unsaved changes are dropped. A
   document without a first paragraph format is left open. */
IntT hb_SaveAndClose(F_ObjHandleT id, IntT save);
/* Returns 0 only when the tester answers the alert with anything but its default. Otherwise a
   non-XML file in a non-WYSIWYG view switches the host's view before 1 is returned. */
IntT hb_CanOpenInCurrentView(ConStringT path);
/* An empty text keeps the current question, and a negative mode keeps the current mode. */
void hb_SetViewSwitchMessage(ConStringT text, IntT mode);
/* Presets 1 to 6 run the view check first and return 0 without opening when it refuses. Their
   settings go on top of the base list. */
F_ObjHandleT hb_OpenPreset1(ConStringT path);
F_ObjHandleT hb_OpenPreset2(ConStringT path);
F_ObjHandleT hb_OpenPreset3(ConStringT path);
F_ObjHandleT hb_OpenPreset4(ConStringT path);
F_ObjHandleT hb_OpenPreset5(ConStringT path);
F_ObjHandleT hb_OpenPreset6(ConStringT path, IntT hidden);
/* These open the path of `doc` (or `path`) with FS_OpenParam29 set to 1, then set FP_IsOnScreen to
   0 for preset 7 and to 1 for preset 8. */
F_ObjHandleT hb_OpenPreset7(F_ObjHandleT doc, ConStringT path);
F_ObjHandleT hb_OpenPreset8(F_ObjHandleT doc, ConStringT path);
/* These write into the caller's list and append any missing property; the list stays the caller's
   to release. Preset 4 leaves FS_OpenParam17 to 20 unset and writes FS_OpenParam23 only once. */
void hb_SetOpenPreset1(F_PropValsT *list);
void hb_SetOpenPreset2(F_PropValsT *list);
void hb_SetOpenPreset3(F_PropValsT *list);
void hb_SetOpenPreset4(F_PropValsT *list);
/* An empty path means the object's own path. Presets 1 and 2 then do a plain save, while 3 to 5
   always save as. Preset 2 prints FA_errno afterwards. Presets 4 and 5 both write XML and differ
   only in FS_SaveParam2 and FS_SaveParam4. */
F_ObjHandleT hb_SavePreset1(F_ObjHandleT doc, ConStringT path);
F_ObjHandleT hb_SavePreset2(F_ObjHandleT doc, ConStringT path);
F_ObjHandleT hb_SavePreset3(F_ObjHandleT doc, ConStringT name);
F_ObjHandleT hb_SavePreset4(F_ObjHandleT doc, ConStringT name);
F_ObjHandleT hb_SavePreset5(F_ObjHandleT doc, ConStringT name);

/* ---- The session: active, open and found documents and books */
F_ObjHandleT hb_GetActiveBook(void);
F_ObjHandleT hb_ActivateDoc(F_ObjHandleT doc);
IntT hb_IsBookId(F_ObjHandleT id);
IntT hb_IsBookOpen(F_ObjHandleT id);
#if HB_BUILD_HOST_VERSION >= 15
IntT hb_IsDocOpen(F_ObjHandleT id);
#endif
F_ObjHandleT hb_FindStructureView(void);
F_UIntsT hb_ListOpenDocsAndBooks(IntT docs, IntT books, IntT includeHidden, IntT includeUnnamed);
F_ObjHandleT hb_FindOpenDocOrBook(ConStringT text, IntT allowSubstring, IntT includeBooks);
F_ObjHandleT hb_FindOpenDocByPath(ConStringT path);
F_ObjHandleT hb_FindOpenBookByPath(ConStringT path);
F_ObjHandleT hb_FindLastOpenDocByPath(ConStringT path);
F_ObjHandleT hb_FindOpenFile(ConStringT path, IntT includeBooks);
F_ObjHandleT hb_FindOpenDocByTitle(ConStringT title, IntT substring, IntT caseSensitive);
F_ObjHandleT hb_FindOpenDocByRootTag(ConStringT tag, IntT caseSensitive);
F_ObjHandleT hb_ElementIdFromText(F_ObjHandleT doc, ConStringT text);
F_StringsT hb_ListOpenDocAndBookNames(IntT docs, IntT books, IntT includeHidden, IntT includeUnnamed,
                                      IntT fileNames);
F_StringsT hb_ListOpenDocNames(IntT fullPaths, IntT includeHidden, IntT cut, ConStringT prefix,
                               F_UIntsT *ids);
F_StringsT hb_ListOpenFileNames(IntT docs, IntT books, IntT skipStructureView, IntT includeHidden,
                                IntT fileNames, F_ObjHandleT excludeDoc);

/* ---- Books and their components' documents */
F_ObjHandleT hb_FindBookOfDoc(F_ObjHandleT doc);
F_ObjHandleT hb_FindComponentOfDoc(F_ObjHandleT book, F_ObjHandleT doc, ConStringT path);
F_ObjHandleT hb_GetComponentDoc(F_ObjHandleT book, UIntT which, F_ObjHandleT componentElement, IntT open,
                                IntT optionA, IntT optionB, IntT invisible, F_ObjHandleT *root);
F_ObjHandleT hb_GetOpenComponentDoc(F_ObjHandleT book, F_ObjHandleT component);
IntT hb_AllBookComponentsOpen(F_ObjHandleT book);
F_ObjHandleT hb_FirstComponentDoc(F_ObjHandleT book, IntT open, IntT skipUnopened);
F_ObjHandleT hb_NextComponentDoc(F_ObjHandleT book, F_ObjHandleT doc, IntT open, IntT wrap,
                                 IntT skipUnopened);
F_ObjHandleT hb_NextSelectedComponentDoc(F_ObjHandleT book, F_ObjHandleT doc, IntT anyOpen);
void hb_DropRepeatedComponents(F_ObjHandleT book, F_UIntsT *components);
void hb_EndBookWalks(void);
/* saveWith calls this with the path a save is about to overwrite, before every save. */
void hb_ForgetFileIdentity(ConStringT path);
F_UIntsT hb_ListComponentsOnce(F_ObjHandleT book);
F_StringsT hb_ListComponentPaths(F_ObjHandleT book);

/* ---- Utilities */
extern StringT hb_gCallClientName;
extern StringT hb_gCallClientMessage;
F_ObjHandleT hb_FindFlow(F_ObjHandleT doc, ConStringT name, IntT caseSensitive);
IntT hb_OpenFileKind(F_ObjHandleT ignored, F_ObjHandleT id);
StringT hb_HostVersionString(IntT withMinor);
StringT hb_UserDataFolder(ConStringT variable, ConStringT subfolder, IntT separator);
F_ObjHandleT hb_GetStructAppsDoc(IntT which, IntT open, IntT invisible);
StringT hb_HostLanguageName(void);
IntT hb_UpdateBook(F_ObjHandleT book, IntT f1, IntT f2, IntT f3, IntT f4, IntT f5, IntT f6, IntT f7);
void hb_UpdateBookPreset(F_ObjHandleT book);
IntT hb_CountBookComponents(F_ObjHandleT book);
IntT hb_SetConditionsShown(F_ObjHandleT doc, const F_StringsT *names, IntT mode);
IntT hb_TestCallClient(ConStringT client, ConStringT message, IntT show, IntT remember);
IntT hb_CallClientChecked(ConStringT client, ConStringT message, IntT check);
/* Without an active document this returns 0 at once. A failed scheme setting, a failed colouring
   or a filtered copy id of 1000 or less ends the test with that alert's answer. */
IntT hb_ColorPluginTestWith(ConStringT client);
IntT hb_ColorPluginTest2(void);
IntT hb_ChooseFile(IntT mode, ConStringT title, ConStringT start, ConStringT defaultName, StringT *out,
                   IntT separator, ConStringT table);
StringT hb_LocateFile(ConStringT path, F_ObjHandleT baseDoc, ConStringT basePath, ConStringT folder);
IntT hb_CloseAndDeleteFile(F_ObjHandleT doc, ConStringT path);
void hb_ShowAndActivate(F_ObjHandleT id, IntT activate);
void hb_RedrawDocWindow(F_ObjHandleT doc);
void hb_OffsetWindow(F_ObjHandleT doc, IntT amount, IntT height);
void hb_SetSessionValues(IntT first, IntT second, IntT third);
F_ObjHandleT hb_MergeSettingsDocuments(ConStringT newPath, ConStringT oldPath, ConStringT product,
                                       ConStringT version);

/* ---- XMP metadata */
void hb_SetXmpMetadata(F_ObjHandleT doc, ConStringT name, ConStringT value);

#endif /* HB_DOCS_H */
