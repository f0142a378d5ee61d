// Text files of lines: every kind of line end reads as one, long lines travel
// whole, read and write failures are reported as failures, and what is written
// lands on disk with CR LF line ends.
#include <string>

#include "hb_strings.h"
#include "hb_textfiles.h"
#include "host_fixture.h"
#include "list_helpers.h"

namespace {

class TextFiles : public HostTest {
 protected:
  // The lines of the file at `path` (the result of the read in `ok`).
  Items readLines(ConStringT path, IntT *ok = nullptr) {
    F_StringsT lines = makeStrings({"left over"});
    IntT result = hb_ReadTextFileLines(path, &lines);
    if (ok) *ok = result;
    Items items = itemsOf(lines);
    hb_StringsFree(&lines);
    return items;
  }
};

TEST_F(TextFiles, EveryKindOfLineEndEndsALine) {
  struct {
    const char *name;
    std::string bytes;
    Items lines;
  } cases[] = {
      {"CR LF", "KEY=1\r\nOTHER=2\r\n", {"KEY=1", "OTHER=2"}},
      {"LF only", "KEY=1\nOTHER=2\nLAST=3\n", {"KEY=1", "OTHER=2", "LAST=3"}},
      {"CR only", "KEY=1\rOTHER=2\r", {"KEY=1", "OTHER=2"}},
      {"no final line end", "KEY=1\r\nOTHER=2", {"KEY=1", "OTHER=2"}},
      {"two CRs in a row", "a\r\rb\r\n", {"a", "", "b"}},
      {"empty lines", "\r\n\na\n\n", {"", "", "a", ""}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"CR LF split over a read block", std::string(4095, 'x') + "\r\ny\r\n", {std::string(4095, 'x'), "y"}},
      {"LF CR", "a\n\rb\n\r", {"a", "b"}},
      {"LF CR split over a read block", std::string(4095, 'x') + "\n\ry", {std::string(4095, 'x'), "y"}},
      {"empty file", "", {}},
      {"bytes kept as they are", "caf\xc3\xa9\t=\x01\r\n", {"caf\xc3\xa9\t=\x01"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("C:\\Settings\\HB_BrambleKit_Settings.txt", c.bytes);
    IntT ok = 0;
    EXPECT_EQ(readLines("c:/settings/hb_bramblekit_settings.TXT", &ok), c.lines);
    EXPECT_EQ(ok, 1);
  }
}

// The lines of a file are the pieces hb_StrReplaceLineBreaks makes of its text:
// both take the same byte pairs for one line end.
TEST_F(TextFiles, LinesAgreeWithReplacingLineBreaks) {
  for (std::string text : {"a\n\rb", "a\n\r\nb", "a\r\n\rb", "a\n\r\n\rb", "a\n\n\rb", "a\r\r\nb",
                           "a\n\r\r\nb\n", "\n\rx\r\n\n\r\r"}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    writeFile("C:\\lines.txt", text);
    StringT replaced = hb_StrNew(text.c_str());
    hb_StrReplaceLineBreaks(&replaced, "\n");
    Items pieces;
    std::string rest = replaced;
    hb_StrFree(&replaced);
    for (size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1))
      pieces.push_back(rest.substr(0, end));
    if (!rest.empty()) pieces.push_back(rest);  // a last line without a line end
    EXPECT_EQ(readLines("C:\\lines.txt"), pieces);
  }
}

TEST_F(TextFiles, LongLinesTravelWhole) {
  std::string longLine(100000, 'k');
  longLine[0] = 'K';
  longLine.back() = '!';
  F_StringsT lines = makeStrings({"short", longLine.c_str(), "end"});
  EXPECT_EQ(hb_WriteTextFileLines("C:\\long.txt", &lines), 1);
  EXPECT_EQ(readFile("C:\\long.txt"), "short\r\n" + longLine + "\r\nend\r\n");
  EXPECT_EQ(readLines("C:\\long.txt"), (Items{"short", longLine, "end"}));
  hb_StringsFree(&lines);
}

TEST_F(TextFiles, MissingFilesAndReadErrorsAreFailures) {
  IntT ok = 1;
  EXPECT_EQ(readLines("C:\\none.txt", &ok), Items{});
  EXPECT_EQ(ok, 0);
  std::filesystem::create_directories(onDisk("C:\\folder.txt"));
  EXPECT_EQ(readLines("C:\\folder.txt", &ok), Items{});
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(readLines("", &ok), Items{});
  EXPECT_EQ(ok, 0);

  // A read that fails half-way must not pass for the end of the file.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "LINE_" + std::to_string(i) + "=value\r\n";
  writeFile("C:\\big.txt", text);
  fdk::host::failChannelsAfter(5000);
  EXPECT_EQ(readLines("C:\\big.txt", &ok), Items{});
  EXPECT_EQ(ok, 0);
  fdk::host::failChannelsAfter(-1);
  EXPECT_EQ(readLines("C:\\big.txt", &ok).size(), 2000u);
  EXPECT_EQ(ok, 1);
}

// A read takes at most HB_TEXT_FILE_LIMIT bytes: a longer file (or a device
// that never ends) is not read, and says so through FA_errno.
TEST_F(TextFiles, ReadsStopAtTheLimit) {
  std::string text(HB_TEXT_FILE_LIMIT - 2, 'x');
  text += "\r\n";
  writeFile("C:\\limit.txt", text);
  IntT ok = 0;
  EXPECT_EQ(readLines("C:\\limit.txt", &ok).size(), 1u);
  EXPECT_EQ(ok, 1);
  text += "y";
  writeFile("C:\\over.txt", text);
  FA_errno = 0;
  EXPECT_EQ(readLines("C:\\over.txt", &ok), Items{});
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(FA_errno, FE_BadFileType);
}

TEST_F(TextFiles, WrittenFilesLandOnDiskWithCarriageReturnAndLineFeed) {
  F_StringsT lines = makeStrings({"KEY=value", "", nullptr, "LAST=1"});
  EXPECT_EQ(hb_WriteTextFileLines("C:\\Users\\me\\settings.txt", &lines), 0);  // no such folder
  std::filesystem::create_directories(onDisk("C:\\Users\\me"));
  EXPECT_EQ(hb_WriteTextFileLines("C:\\Users\\me\\settings.txt", &lines), 1);
  EXPECT_EQ(readFile("C:\\Users\\me\\settings.txt"), "KEY=value\r\n\r\n\r\nLAST=1\r\n");
  EXPECT_EQ(readLines("C:\\Users\\me\\settings.txt"), (Items{"KEY=value", "", "", "LAST=1"}));

  F_StringsT two = makeStrings({"one"});
  EXPECT_EQ(hb_WriteTextFileLines("C:\\Users\\me\\settings.txt", &two), 1);  // replaces the file
  EXPECT_EQ(readFile("C:\\Users\\me\\settings.txt"), "one\r\n");
  F_StringsT none{0, nullptr};
  EXPECT_EQ(hb_WriteTextFileLines("C:\\Users\\me\\empty.txt", &none), 1);
  EXPECT_EQ(readFile("C:\\Users\\me\\empty.txt"), "");
  EXPECT_EQ(transcript("file-written").back(), "C:\\Users\\me\\empty.txt");

  // A write the disk does not take is a failure.
  fdk::host::failChannelsAfter(12);
  EXPECT_EQ(hb_WriteTextFileLines("C:\\Users\\me\\settings.txt", &lines), 0);
  fdk::host::failChannelsAfter(-1);
  hb_StringsFree(&lines);
  hb_StringsFree(&two);
}

// hb_WriteFileLines shares the one line-file writer: it goes through the file
// channels like every other write, so it is recorded, refuses paths that name no
// file and reports a failed open or write.
TEST_F(TextFiles, WritingWithASeparatorGoesThroughTheOneWriter) {
  F_StringsT lines = makeStrings({"a", "b"});
  EXPECT_EQ(hb_WriteFileLines("C:\\out.txt", &lines, "\n"), 1);
  EXPECT_EQ(readFile("C:\\out.txt"), "a\r\nb\r\n");
  EXPECT_EQ(transcript("file-written"), (std::vector<std::string>{"C:\\out.txt"}));
  for (ConStringT path : {"", HB_ERROR_SENTINEL}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(hb_WriteFileLines(path, &lines, "\n"), 0);
  }
  EXPECT_EQ(transcript("file-written").size(), 1u);

  FA_errno = 0;
  EXPECT_EQ(hb_WriteFileLines("C:\\nofolder\\out.txt", &lines, "\n"), 0);
  EXPECT_EQ(FA_errno, FE_NotFound);
  fdk::host::failChannelsAfter(2);
  EXPECT_EQ(hb_WriteFileLines("C:\\out.txt", &lines, "\n"), 0);
  fdk::host::failChannelsAfter(-1);
  hb_StringsFree(&lines);
}

TEST_F(TextFiles, AppendingAddsToTheEnd) {
  EXPECT_EQ(hb_AppendToFile("C:\\debug.log", "first", 0), 1);  // made when missing
  EXPECT_EQ(hb_AppendToFile("C:\\debug.log", "second", 1), 1);
  EXPECT_EQ(hb_AppendToFile("C:\\debug.log", nullptr, 1), 1);
  EXPECT_EQ(readFile("C:\\debug.log"), "first\r\nsecond\r\n");
  EXPECT_EQ(hb_AppendToFile("C:\\nofolder\\debug.log", "x", 0), 0);
  fdk::host::failChannelsAfter(3);
  EXPECT_EQ(hb_AppendToFile("C:\\debug.log", "more text", 1), 0);
  fdk::host::failChannelsAfter(-1);
}

TEST_F(TextFiles, DroppingCommentsTestsBeforeTrimming) {
  F_StringsT lines =
      makeStrings({"  ;indented", "; comment", "", HB_ERROR_SENTINEL, nullptr, " KEY = v ", "   "});
  hb_StringsDropComments(&lines);
  EXPECT_EQ(itemsOf(lines), (Items{";indented", "KEY = v", ""}));
  hb_StringsFree(&lines);
}

}  // namespace
