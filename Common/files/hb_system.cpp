/*
 * Operating-system services (see hb_system.h). Programs start from a program
 * path and an argument list; files and folders are copied and made through file
 * calls. Text from settings, documents or the environment therefore never
 * reaches a command interpreter, whatever quotes, ampersands or pipes it holds.
 */
#include "hb_system.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hb_filetests.h"
#include "hb_paths.h"
#include "hb_strings.h"

/* ------------------------------------------------------------ helpers */

/*
 * Return true when `path` names an existing folder. Folders whose listing is
 * refused still count.
 */
static bool isFolder(const std::string &path) {
  DWORD attributes = win_GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/*
 * Start `program` with one argument, or none when `argument` is empty. Returns
 * fdk_StartProcess's result: 0 when the start was made, else a negative code.
 */
static IntT startWithArgument(ConStringT program, ConStringT argument) {
  StringT args[1] = {const_cast<StringT>(argument)};
  F_StringsT list{hb_StrIsEmpty(argument) ? 0u : 1u, args};
  return fdk_StartProcess(program, &list);
}

/*
 * Return true for the blanks that separate words of a command line.
 */
static bool isBlank(char c) { return c == ' ' || c == '\t'; }

/*
 * Read one argument of a Windows command line from `p` into `arg` the way the
 * C runtime does: quotes group blanks, backslashes are literal except before a
 * quote (2n backslashes and a quote give n backslashes and open or close a
 * quoted part; 2n+1 give n backslashes and a literal quote), and "" inside a
 * quoted part is one literal quote. Returns the position after the argument.
 */
static const char *readArgument(const char *p, std::string &arg) {
  bool quoted = false;
  while (*p && (quoted || !isBlank(*p))) {
    size_t backslashes = 0;
    while (*p == '\\') {
      ++backslashes;
      ++p;
    }
    if (*p != '"') {
      arg.append(backslashes, '\\');
      if (*p && (quoted || !isBlank(*p))) arg += *p++;
      continue;
    }
    arg.append(backslashes / 2, '\\');
    if (backslashes % 2) {
      arg += '"';
    } else if (quoted && p[1] == '"') {
      arg += '"';
      ++p;
    } else {
      quoted = !quoted;
    }
    ++p;
  }
  return p;
}

/*
 * Split a Windows command line into the program and its arguments. The program
 * is the first word: up to the closing quote when it starts with a quote (so it
 * may hold blanks), else up to the first blank. The arguments follow the C
 * runtime's rules (readArgument).
 */
static void splitCommandLine(ConStringT line, std::string &program, std::vector<std::string> &args) {
  const char *p = line ? line : "";
  while (isBlank(*p)) ++p;
  if (*p == '"') {
    const char *end = std::strchr(p + 1, '"');
    program.assign(p + 1, end ? static_cast<size_t>(end - p - 1) : std::strlen(p + 1));
    p = end ? end + 1 : p + std::strlen(p);
  } else {
    const char *end = p;
    while (*end && !isBlank(*end)) ++end;
    program.assign(p, static_cast<size_t>(end - p));
    p = end;
  }
  for (;;) {
    while (isBlank(*p)) ++p;
    if (!*p) break;
    std::string arg;
    p = readArgument(p, arg);
    args.push_back(arg);
  }
}

/*
 * Return the path text of a file path in the system's canonical form (drive
 * letter, single backslashes, "." and ".." resolved); "" for a malformed path.
 */
static std::string canonicalPath(ConStringT path) {
  FilePathT *fp = F_PathNameToFilePath(path, nullptr, FDosPath);
  if (!fp) return std::string();
  StringT text = F_FilePathToPathName(fp, FDosPath);
  F_FilePathFree(fp);
  std::string result = text ? text : "";
  F_ApiDeallocateString(&text);
  return result;
}

/*
 * Make the folder `path` and every missing folder above it, one level at a
 * time. Returns true when the folder exists afterwards.
 */
static bool makeFolderChain(const std::string &path) {
  std::vector<std::string> missing;
  std::string level = path;
  while (!level.empty() && !isFolder(level)) {
    missing.push_back(level);
    size_t cut = level.find_last_of('\\');
    level = cut == std::string::npos ? std::string() : level.substr(0, cut);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    FilePathT *fp = F_PathNameToFilePath(it->c_str(), nullptr, FDosPath);
    IntT made = fp ? F_MakeDir(fp) : FE_BadParameter;
    F_FilePathFree(fp);
    if (made != 0) return false;
  }
  return isFolder(path);
}

/*
 * Copy every file and folder inside the folder `source` into the folder
 * `target` (made when missing), replacing files that exist. Both are canonical
 * paths. Returns false when anything could not be listed, made or copied; the
 * copy goes on with the other entries.
 */
static bool copyTree(const std::string &source, const std::string &target) {
  if (!makeFolderChain(target)) return false;
  FilePathT *fp = F_PathNameToFilePath(source.c_str(), nullptr, FDosPath);
  FdkDirT *dir = fp ? F_FilePathOpenDir(fp, nullptr) : nullptr;
  F_FilePathFree(fp);
  if (!dir) return false;
  bool ok = true;
  while (FilePathT *entry = F_FilePathGetNext(dir, nullptr)) {
    StringT text = F_FilePathToPathName(entry, FDosPath);
    std::string from = text ? text : "";
    F_ApiDeallocateString(&text);
    std::string to = target + "\\" + from.substr(from.find_last_of('\\') + 1);
    if (F_FilePathProperty(entry, FF_FilePathDirectory)) {
      ok = copyTree(from, to) && ok;
    } else {
      ok = win_CopyFileA(from.c_str(), to.c_str(), 0) && ok;
    }
    F_FilePathFree(entry);
  }
  F_FilePathCloseDir(dir);
  return ok;
}

/* ------------------------------------------------------------ programs and the shell */

/*
 * Open `argument` with an editor: `editor` when that file exists, else the
 * first Notepad found in the Windows folder (NOTEPAD.EXE, system32, system64).
 * When none exists, a non-empty `message` is shown as an alert and nothing
 * starts; with an empty message the last candidate tried (the editor path when
 * there is no Windows folder) is started all the same, unless it is empty. The
 * editor gets `argument` as one argument, never through a shell.
 */
void hb_OpenWithEditor(ConStringT editor, ConStringT argument, ConStringT message) {
  std::string candidate = hb_StrIsEmpty(editor) ? "" : editor;
  if (!hb_FileExists(candidate.c_str())) {
    StringT windir = hb_GetEnv("windir");
    static const char *const kNotepads[] = {"\\NOTEPAD.EXE", "\\system32\\notepad.exe",
                                            "\\system64\\notepad.exe"};
    for (const char *notepad : kNotepads) {
      if (hb_StrIsEmpty(windir)) break;
      candidate = std::string(windir) + notepad;
      if (hb_FileExists(candidate.c_str())) break;
    }
    hb_StrFree(&windir);
  }
  if (hb_FileExists(candidate.c_str()) || (hb_StrIsEmpty(message) && !candidate.empty())) {
    startWithArgument(candidate.c_str(), argument);
  } else if (!hb_StrIsEmpty(message)) {
    F_ApiAlert(message, FF_ALERT_CONTINUE_NOTE);
  }
}

/* Start Paint with `file`. Nothing is reported. */
void hb_OpenInPaint(ConStringT file) { startWithArgument("C:\\WINDOWS\\system32\\mspaint.exe", file); }

/* Start Photoshop with `file`. Nothing is reported. */
void hb_OpenInPhotoshop(ConStringT file) {
  startWithArgument(
      "C:\\Program Files\\Adobe\\Adobe Technical Communication Suite 2\\Adobe Photoshop CS4\\Photoshop.exe",
      file);
}

/* Start Visio with `file`. Nothing is reported. */
void hb_OpenInVisio(ConStringT file) {
  startWithArgument("C:\\Program Files\\Microsoft Office\\Visio11\\VISIO.EXE", file);
}

/* Open the developers' test picture with its default program. */
void hb_OpenTestImage(void) { hb_ShellOpen("C:\\temp\\delete\\bike.jpg", ""); }

/*
 * Open a file, or start a program with `parameters`, through the Windows shell's
 * "open" verb. The result is not tested: a missing file simply does not open.
 */
void hb_ShellOpen(ConStringT file, ConStringT parameters) {
  win_ShellExecuteA(nullptr, "open", file, parameters, nullptr, SW_SHOWNORMAL);
}

/* Show Explorer with `path` selected. */
void hb_ShowInExplorer(ConStringT path) {
  std::string parameters = std::string("/select,") + (path ? path : "");
  hb_ShellOpen("explorer", parameters.c_str());
}

/* ------------------------------------------------------------ copies, folders, programs */

/*
 * Copy the file `source` to `target`, replacing a file that exists there; when
 * `target` is a folder, the copy goes into it under the source's name. Returns
 * 0 on success and 1 on failure (a missing source or target folder, an empty
 * path, a name Windows forbids, a copy that could not be written); a failed copy
 * leaves the target as it was, and GetLastError tells why.
 */
IntT hb_ShellCopyFile(ConStringT source, ConStringT target) {
  if (hb_StrIsEmpty(source) || hb_StrIsEmpty(target)) return 1;
  std::string to = target;
  if (isFolder(to)) {
    StringT name = hb_GetFileName(0, source);
    to += std::string("\\") + (name ? name : "");
    hb_StrFree(&name);
  }
  return win_CopyFileA(source, to.c_str(), 0) ? 0 : 1;
}

/*
 * Copy everything inside the folder `sourceFolder`, subfolders and empty ones
 * included, into the folder `target` (made when missing), replacing files
 * without asking. Returns 0 when all was copied, 1 when the source is not a
 * folder, the target lies inside the source, or anything failed.
 */
IntT hb_ShellXCopy(ConStringT sourceFolder, ConStringT target) {
  std::string from = canonicalPath(sourceFolder), to = canonicalPath(target);
  if (from.empty() || to.empty() || !isFolder(from)) return 1;
  /* A target inside the source would be copied into itself for ever. */
  if (hb_PathDepthBelow(to.c_str(), from.c_str()) >= 0) return 1;
  return copyTree(from, to) ? 0 : 1;
}

/*
 * Make the folder `path` together with every missing folder above it. Returns
 * 0 when it was made, 1 when it already exists, cannot be made or the path is
 * empty or malformed.
 */
IntT hb_ShellMakeDir(ConStringT path) {
  std::string folder = canonicalPath(path);
  if (folder.empty() || isFolder(folder)) return 1;
  return makeFolderChain(folder) ? 0 : 1;
}

/*
 * Run the program of a command line with its arguments and wait for it. The
 * line is split as Windows splits one (a quoted first word may hold blanks) and
 * the program is started from the argument list, never through a command
 * interpreter, so characters such as & | > in it are plain text. Returns the
 * program's exit status (0 when it reports success), or a negative code when it
 * did not run: FE_BadParameter for a line without a program, FE_NotFound for a
 * program that does not exist, FE_SystemError for one that could not start.
 */
IntT hb_System(ConStringT commandLine) {
  std::string program;
  std::vector<std::string> args;
  splitCommandLine(commandLine, program, args);
  if (program.empty()) return FE_BadParameter;
  std::vector<StringT> items;
  for (auto &arg : args) items.push_back(arg.data());
  F_StringsT list{static_cast<UIntT>(items.size()), items.data()};
  IntT status = 0;
  IntT rc = fdk_RunProcess(program.c_str(), &list, &status);
  return rc == FE_Success ? status : rc;
}

/* ------------------------------------------------------------ files and environment */

#if HB_BUILD_HOST_VERSION >= 17
/*
 * Copy the file `existing` to `target`, replacing a file there. Returns 1 on
 * success, else 0, with the target as it was.
 */
IntT hb_CopyFile(ConStringT existing, ConStringT target) {
  return win_CopyFileA(existing, target, 0) ? 1 : 0;
}
#endif

/*
 * Return a new copy of the environment variable `name`; NULL when it is not
 * set, and a new empty string when the lookup itself fails. The caller frees
 * the result with hb_StrFree.
 */
StringT hb_GetEnv(ConStringT name) {
  char *value = nullptr;
  size_t length = 0;
  if (win_dupenv_s(&value, &length, name) != 0) {
    std::free(value);
    return hb_StrNew("");
  }
  if (!value) return nullptr;
  StringT copy = hb_StrNew(value);
  std::free(value);
  return copy;
}

/* Sound a beep; returns the Windows call's result (non-zero on success). */
IntT hb_Beep(IntT frequency, IntT duration) {
  return win_Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(duration));
}
