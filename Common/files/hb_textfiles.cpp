/*
 * Text files of lines (see hb_textfiles.h). Lines have no length limit: they are
 * collected and written whole, by the one reader and the one writer here. Every
 * read, write and close is checked, so a routine that reports success has read
 * or stored the whole file.
 */
#include "hb_textfiles.h"

#include <cstring>
#include <string>

#include "hb_lists.h"
#include "hb_strings.h"

/* Bytes read from a channel at a time. */
#define HB_READ_BLOCK 4096

/*
 * Open a channel on `path` in `mode` ("r", "w" or "a"). Returns NULL when the
 * path is empty or malformed or the channel cannot be opened.
 */
static ChannelT *openChannel(ConStringT path, ConStringT mode) {
  if (hb_StrIsEmpty(path)) return nullptr;
  FilePathT *fp = F_PathNameToFilePath(path, nullptr, FDosPath);
  if (!fp) return nullptr;
  ChannelT *channel = F_ChannelOpen(fp, mode);
  F_FilePathFree(fp);
  return channel;
}

/*
 * Write `length` bytes of `bytes` to the channel. Returns true when all of them
 * were written (nothing to write counts as written).
 */
static bool writeBytes(ChannelT *channel, const char *bytes, size_t length) {
  if (length == 0) return true;
  return F_ChannelWrite(const_cast<char *>(bytes), 1, static_cast<IntT>(length), channel) ==
         static_cast<IntT>(length);
}

/*
 * Close a channel that was written and return 1 when every write (`written`)
 * and the close succeeded, else 0.
 */
static IntT finishWriting(ChannelT *channel, bool written) {
  bool closed = F_ChannelClose(channel) == 0;
  return written && closed ? 1 : 0;
}

/*
 * Append the collected line to the list and empty it. Returns false when memory
 * runs out.
 */
static bool endLine(F_StringsT *lines, std::string &line) {
  bool stored = hb_StringsAppend(lines, line.c_str()) != nullptr;
  line.clear();
  return stored;
}

/*
 * Return how many bytes the line end at `at` of `text` takes: a carriage return
 * and line feed, or a line feed and carriage return, count as one line end
 * (2), a lone carriage return or line feed too (1); 0 when no line end starts
 * there. Pairs are taken as hb_StrReplaceLineBreaks takes them, carriage return
 * and line feed first: a line feed pairs with the carriage return after it only
 * when no line feed follows that carriage return.
 */
static size_t lineEndLength(const std::string &text, size_t at) {
  auto byteAt = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
  char byte = byteAt(at);
  if (byte == '\r') return byteAt(at + 1) == '\n' ? 2 : 1;
  if (byte == '\n') return byteAt(at + 1) == '\r' && byteAt(at + 2) != '\n' ? 2 : 1;
  return 0;
}

/*
 * Return `text` as Windows writes it in text mode: each line feed preceded by a
 * carriage return. A carriage return and line feed already in the text stay as
 * they are, so no line ever ends with two carriage returns.
 */
static std::string windowsTextMode(const std::string &text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

/*
 * Write every item of `lines` (a NULL item is empty) followed by `separator`
 * (NULL is none) to the file `path`, creating or replacing it; with `textMode`
 * every line feed is written as Windows text mode writes it (windowsTextMode).
 * This is the one writer of line files. Returns 1 when every byte was stored,
 * 0 when the path is empty, the file cannot be opened (FA_errno tells why) or
 * the write fails.
 */
static IntT writeLineFile(ConStringT path, const F_StringsT *lines, ConStringT separator, bool textMode) {
  std::string text;
  for (UIntT i = 0; lines && lines->val && i < lines->len; ++i) {
    text += lines->val[i] ? lines->val[i] : "";
    text += separator ? separator : "";
  }
  if (textMode) text = windowsTextMode(text);
  ChannelT *channel = openChannel(path, "w");
  if (!channel) return 0;
  return finishWriting(channel, writeBytes(channel, text.data(), text.size()));
}

/*
 * Read the lines of the text file `path` into `lines`, which is emptied first
 * (it holds an empty list with an array on failure). A carriage return and line
 * feed, a line feed and carriage return, a lone carriage return or a lone line
 * feed each end a line, as hb_StrReplaceLineBreaks counts them; two line ends in
 * a row give an empty line between them, and a last line without a line end
 * still counts. Returns 1 when the whole file was read, 0 when it does not
 * exist, cannot be opened, or a read or allocation fails, and
 * when it holds more than HB_TEXT_FILE_LIMIT bytes; FA_errno is FE_BadFileType
 * for such a file, as for one that is no regular file (a device, a pipe).
 */
IntT hb_ReadTextFileLines(ConStringT path, F_StringsT *lines) {
  if (!lines) return 0;
  hb_StringsInit(lines, 0, 1);
  ChannelT *channel = openChannel(path, "r");
  if (!channel) return 0;
  char block[HB_READ_BLOCK];
  std::string text;
  bool ok = true;
  for (bool more = true; more && ok;) {
    IntT got = F_ChannelRead(block, 1, HB_READ_BLOCK, channel);
    if (got < HB_READ_BLOCK) {
      more = false;
      ok = F_ChannelEof(channel) == 1; /* anything else short of the end is a read error */
    }
    if (got > 0) text.append(block, static_cast<size_t>(got));
    if (ok && text.size() > HB_TEXT_FILE_LIMIT) {
      ok = false;
      FA_errno = FE_BadFileType;
    }
  }
  F_ChannelClose(channel);
  std::string line;
  for (size_t i = 0; i < text.size() && ok;) {
    if (size_t end = lineEndLength(text, i)) {
      ok = endLine(lines, line);
      i += end;
    } else {
      line += text[i++];
    }
  }
  if (ok && !line.empty()) ok = endLine(lines, line);
  if (!ok) hb_StringsInit(lines, 0, 1);
  return ok ? 1 : 0;
}

/*
 * Write `lines` to the file `path`, creating or replacing it, every line followed
 * by a carriage return and line feed; a NULL item is an empty line. Returns 1
 * when every byte was stored, 0 when the file cannot be opened or a write fails.
 */
IntT hb_WriteTextFileLines(ConStringT path, const F_StringsT *lines) {
  return writeLineFile(path, lines, "\r\n", false);
}

/*
 * Read the lines of a text file into `list`, which is emptied first: the same
 * routine as hb_ReadTextFileLines under its other name, with its line ends and
 * failures. Returns 1 when the whole file was read, else 0.
 */
IntT hb_ReadFileLines(ConStringT path, F_StringsT *list) { return hb_ReadTextFileLines(path, list); }

/*
 * Write every item of `list` followed by `separator` to the file `path`,
 * replacing it, as Windows text mode does: every line feed is written as
 * carriage return and line feed, and one that already follows a carriage return
 * is not doubled. Builds before FrameMaker 2022 always end items with a line
 * end. Returns 1 when everything was written, else 0 (an empty path, a file
 * that cannot be opened, with FA_errno set, or a failed write).
 */
IntT hb_WriteFileLines(ConStringT path, const F_StringsT *list, ConStringT separator) {
#if HB_BUILD_HOST_VERSION < 17
  separator = "\r\n";
#endif
  return writeLineFile(path, list, separator, true);
}

/*
 * Append `text` (NULL writes nothing) to the file `path`, which is created when
 * missing; with `lineEndFirst` set a carriage return and line feed go first.
 * Returns 1 when every byte was stored, 0 when the file cannot be opened or a
 * write fails.
 */
IntT hb_AppendToFile(ConStringT path, ConStringT text, IntT lineEndFirst) {
  ChannelT *channel = openChannel(path, "a");
  if (!channel) return 0;
  bool ok = !lineEndFirst || writeBytes(channel, "\r\n", 2);
  if (ok && text) ok = writeBytes(channel, text, std::strlen(text));
  return finishWriting(channel, ok);
}

/*
 * Keep the items that are not empty (NULL, "" or the sentinel) and do not start
 * with ";" (tested before trimming, so "  ;x" stays), then strip the leading and
 * trailing blanks of every kept item. The list is rebuilt; when memory runs out
 * it is left as it was.
 */
void hb_StringsDropComments(F_StringsT *lines) {
  if (!lines) return;
  F_StringsT kept;
  hb_StringsInit(&kept, 0, 0);
  if (!kept.val) return;
  for (UIntT i = 0; lines->val && i < lines->len; ++i) {
    ConStringT item = lines->val[i];
    if (hb_StrIsEmpty(item) || item[0] == ';') continue;
    if (!hb_StringsAppend(&kept, item)) {
      hb_StringsFree(&kept);
      return;
    }
  }
  hb_StringsFree(lines);
  *lines = kept;
  hb_StringsTrim(lines);
}
