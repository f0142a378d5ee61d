/*
 * Paths and folders: Windows path texts put into a comparable form, taken apart
 * (file name, folder, extension, parent), resolved and made relative, and folders
 * tested, made, chosen and listed through the FDK's file-path calls. A path of a
 * document comes from the document when a document id is given instead of a
 * text. Every returned string or list is new and belongs to the caller; routines
 * with an OUT string replace the variable's text (the old text is released).
 */
#ifndef HB_PATHS_H
#define HB_PATHS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Normal form */
void hb_NormalizePath(StringT *path, IntT toSlashes, IntT addSeparator);
IntT hb_NormalizePaths(F_StringsT *list, IntT toSlashes, IntT addSeparator);
void hb_StripPathRoot(StringT *path);

/* ---- Parts of a path */
StringT hb_GetFileName(F_ObjHandleT doc, ConStringT path);
StringT hb_GetFolder(F_ObjHandleT doc, ConStringT path, IntT dropSeparator);
IntT hb_GetParentFolder(ConStringT path, StringT *parent);
StringT hb_GetExtension(F_ObjHandleT doc, ConStringT path, IntT withDot);
void hb_ReplaceExtension(StringT *path, ConStringT ext);
IntT hb_FinalExtensionOffset(ConStringT path);
void hb_LastPathComponent(ConStringT path, StringT *result);
void hb_PathTail(ConStringT lead, ConStringT path, StringT *tail);
IntT hb_PathDepthBelow(ConStringT path, ConStringT base);

/* ---- Relative paths */
void hb_ResolveRelativePath(ConStringT rel, F_ObjHandleT doc, ConStringT base, StringT *result,
                            IntT dropFile);
IntT hb_MakeRelativePath(ConStringT from, F_ObjHandleT doc, ConStringT to, StringT *result, IntT fileMode);
IntT hb_RelativePathUp(ConStringT from, ConStringT to, StringT *result);
IntT hb_RebaseRelativePath(ConStringT rel, StringT *result, F_ObjHandleT doc1, ConStringT base1,
                           F_ObjHandleT doc2, ConStringT base2);
IntT hb_LocatePath(StringT *path, ConStringT base, IntT folderMode, IntT toSlashes);

/* ---- Folders */
IntT hb_FolderExists(ConStringT path);
IntT hb_EnsureFolder(ConStringT path);
StringT hb_ChooseFolder(ConStringT path, F_ObjHandleT doc, ConStringT title, IntT addSeparator);

/* ---- Listings and extension filters */
F_StringsT hb_ListFilesInFolder(ConStringT folder, IntT fullPaths, const F_StringsT *include,
                                const F_StringsT *exclude, IntT caseSensitive);
F_StringsT hb_ListFolderEntries(ConStringT folder, IntT includeFiles, IntT includeFolders, IntT fullPaths,
                                const F_StringsT *include, const F_StringsT *exclude, ConStringT contains,
                                IntT limit, IntT *truncated);
IntT hb_CountFolderEntries(ConStringT folder, IntT includeFiles, IntT includeFolders,
                           const F_StringsT *include, const F_StringsT *exclude);
IntT hb_GetFolderEntry(ConStringT folder, IntT n, StringT *result, IntT fullPath);

#endif /* HB_PATHS_H */
