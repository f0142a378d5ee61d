// The debug log: both forms, their files, and what they do before set-up.
#include <string>
#include <vector>

#include "debuglog_helpers.h"
#include "hb_debuglog.h"
#include "library_fixture.h"

namespace {

// Fixture over a text document whose doc, title and para handles the tests log about; the log is
// session state held in hb_gDebugLog, so each test has to leave it switched off.
class DebugLog : public TextDocTest {
 protected:
  // The log is dropped here rather than in each test, so a failing assertion cannot leave it on;
  // NothingIsWrittenBeforeSetUp depends on starting with it off.
  void TearDown() override {
    dropDebugLog();
    TextDocTest::TearDown();
  }
  // Each search resumes one character past the last match, so overlapping matches count too: "aa"
  // is found twice in "aaa", at 0 and at 1.
  static size_t count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The log writes no folders: the ones the tests log to exist.
  void SetUp() override {
    TextDocTest::SetUp();
    // These folders are made before every test; D:\Plugins is where the log lands when no folder
    // is given.
    for (const char *dir : {"C:\\Logs", "D:\\Plugins"}) std::filesystem::create_directories(onDisk(dir));
  }
  // The element's FP_Unique number as text, as it follows "ELEMENT UID: " in an event block.
  std::string uid(F_ObjHandleT e) { return std::to_string(F_ApiGetInt(doc, e, FP_Unique)); }
};

// Capacity 2 keeps two older events besides the new one: events 4, 3 and 2.
// Each block carries only its own document and object.
TEST_F(DebugLog, RewrittenFormListsTheLatestEventsNewestFirst) {
  hb_DebugLogStartBuffered("Kit", "C:\\Logs", "trace.txt", 2);
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  hb_DebugLogRecord(doc, title, "first");
  hb_DebugLogRecord(doc, title, "second");
  // With no document and no object this event gets "No doc ID sent" and an object ID of 0; its
  // %s%n is checked below to appear unexpanded in the log.
  hb_DebugLogRecord(0, 0, "third %s%n");
  hb_DebugLogRecord(doc, flow, "fourth");
  EXPECT_EQ(FA_errno, 0);
  std::string log = readFile("C:\\Logs\\trace.txt");
  EXPECT_EQ(
      log.rfind("This is a debug log for the Kit plugin. It was generated due to the activation of some "
                "debug mode.\r\nPlease contact Harbrook for more information.\r\n",
                0),
      0u);
  EXPECT_EQ(log.find("first"), std::string::npos);
  // Numbers count from the newest event: fourth is (1), third (2), second (3).
  size_t fourth = log.find("** (1) ** EVENT/ACTION: fourth\r\n");
  size_t third = log.find("** (2) ** EVENT/ACTION: third %s%n\r\n");
  size_t second = log.find("** (3) ** EVENT/ACTION: second\r\n");
  ASSERT_NE(fourth, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(fourth, third);
  EXPECT_LT(third, second);
  // Each block runs from its own heading to the next one, and the last block to the end of the
  // log, so a line found in a block belongs to that event alone.
  std::string blockFourth = log.substr(fourth, third - fourth);
  std::string blockThird = log.substr(third, second - third);
  std::string blockSecond = log.substr(second);
  EXPECT_NE(blockFourth.find("DOC: " + std::to_string((IntT)doc) + "\r\nFILEPATH: C:\\text.fm\r\n"),
            std::string::npos);
  // The main flow is not an element, so its block reports it as unrecognizable and gives its
  // handle.
  EXPECT_NE(
      blockFourth.find("NULL OR UNRECOGNIZABLE OBJECT SENT. ID: " + std::to_string((IntT)flow) + "\r\n"),
      std::string::npos);
  EXPECT_NE(blockThird.find("No doc ID sent\r\n"), std::string::npos);
  EXPECT_NE(blockThird.find("NULL OR UNRECOGNIZABLE OBJECT SENT. ID: 0\r\n"), std::string::npos);
  EXPECT_NE(
      blockSecond.find("OBJECT TYPE: Element\r\nELEMENT TAG: Title\r\nELEMENT UID: " + uid(title) +
                       "\r\nELEMENT TEXT: Getting started\r\n  \r\n" + std::string(40, '-') + "\r\n  \r\n"),
      std::string::npos);
  // Only the third event was recorded without a document, so the line appears exactly once.
  EXPECT_EQ(count(log, "No doc ID sent"), 1u);

  // A second start forgets the history.
  hb_DebugLogStartBuffered("Kit", "C:\\Logs", "trace.txt", 2);
  hb_DebugLogRecord(doc, 0, "again");
  log = readFile("C:\\Logs\\trace.txt");
  EXPECT_EQ(count(log, "EVENT/ACTION"), 1u);
}

// A negative capacity keeps no older event rather than looping on an empty list.
TEST_F(DebugLog, NegativeCapacityKeepsOnlyTheNewEvent) {
  // With -1 each record keeps no history, so "one" is gone once "two" is recorded.
  hb_DebugLogStartBuffered("Kit", "C:\\Logs", "neg.txt", -1);
  hb_DebugLogRecord(doc, 0, "one");
  hb_DebugLogRecord(doc, 0, "two");
  std::string log = readFile("C:\\Logs\\neg.txt");
  EXPECT_EQ(count(log, "EVENT/ACTION"), 1u);
  EXPECT_NE(log.find("** (1) ** EVENT/ACTION: two"), std::string::npos);
}

TEST_F(DebugLog, FileNameDefaultsToThePluginNameInTheChosenFolder) {
  // The third case takes this folder because its folder is empty.
  fdk::host::setClientDir("D:\\Plugins");
  struct Case {
    const char *folder, *file, *expected;
  } cases[] = {
      {"C:\\Logs", "", "C:\\Logs\\X_debug_log.txt"},
      {"C:\\Logs\\", "mine.log", "C:\\Logs\\mine.log"},
      {"", "", "D:\\Plugins\\X_debug_log.txt"},
  };
  // An empty file name becomes the plugin name plus "_debug_log.txt"; a folder ending in a
  // backslash gets no second one.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    hb_DebugLogStartBuffered("X", c.folder, c.file, 5);
    EXPECT_STREQ(hb_gDebugLog.path, c.expected);
    hb_DebugLogRecord(0, 0, "event");
    EXPECT_NE(readFile(c.expected).find("EVENT/ACTION: event"), std::string::npos);
  }
}

TEST_F(DebugLog, NothingIsWrittenBeforeSetUp) {
  hb_DebugLogRecord(doc, title, "ignored");
#if HB_BUILD_HOST_VERSION >= 15
  hb_DebugLogEvent(doc, title, "ignored");
  hb_DebugLogWriteHeader();
  // Starting in HB_DEBUGLOG_OFF leaves setUp at 0, so the event recorded after it writes nothing
  // either.
  hb_DebugLogStart("Kit", HB_DEBUGLOG_OFF, "C:\\Logs", "off.txt", 3);
  EXPECT_EQ(hb_gDebugLog.setUp, 0);
  hb_DebugLogEvent(doc, title, "ignored");
#endif
  EXPECT_EQ(hb_gDebugLog.setUp, 0);
  // C:\Logs exists from SetUp, so an empty folder shows that no call created a log file.
  EXPECT_TRUE(std::filesystem::is_empty(onDisk("C:\\Logs")));
}

#if HB_BUILD_HOST_VERSION >= 15

// Mode 3 starts the file with its header and appends a block per event, with
// the message as plain text and FA_errno as the caller left it.
TEST_F(DebugLog, WriteLogAppendsOneBlockPerEvent) {
  // The stale text must be gone: right after the start the file holds the header alone.
  writeFile("C:\\Logs\\Kit_debug_log.txt", "stale");
  hb_DebugLogStart("Kit", HB_DEBUGLOG_WRITE, "C:\\Logs", "", 4);
  std::string path = "C:\\Logs\\Kit_debug_log.txt";
  std::string hyphens50(50, '-'), hyphens40(40, '-');
  std::string header =
      "This is a debug log for the Kit plugin. It was generated due to the activation of the \"write log\" "
      "debug mode. Please contact Harbrook for more information.\r\n\r\nActions/events are listed in order "
      "with "
      "the most recent at the top.\r\n" +
      hyphens50 + "\r\n" + hyphens50 + "\r\n";
  EXPECT_EQ(readFile(path), header);

  // FE_BadParameter is planted before the events so the check below shows that writing them leaves
  // FA_errno untouched.
  FA_errno = FE_BadParameter;
  hb_DebugLogEvent(doc, para, "retag %s%n");
  hb_DebugLogEvent(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), "no doc");
  EXPECT_EQ(FA_errno, FE_BadParameter);
  FA_errno = 0;

  std::string log = readFile(path);
  ASSERT_EQ(log.rfind(header, 0), 0u);
  std::string rest = log.substr(header.size());
  // The timestamp changes on each run, so it is copied from the log into the expected block.
  size_t stamp = rest.find("TIMESTAMP: ");
  size_t stampEnd = rest.find("\r\n", stamp);
  ASSERT_NE(stamp, std::string::npos);
  std::string first =
      "\r\n** EVENT/ACTION: retag %s%n\r\n" + rest.substr(stamp, stampEnd - stamp) +
      "\r\n\r\nDOC: " + std::to_string((IntT)doc) +
      "\r\nFILEPATH: C:\\text.fm\r\n\r\nOBJECT TYPE: Element\r\nELEMENT TAG: Para\r\nELEMENT UID: " +
      uid(para) + "\r\nELEMENT TEXT: Plain and stressed text.\r\n\r\n" + hyphens40 + "\r\n\r\n";
  EXPECT_EQ(rest.substr(0, first.size()), first);
  std::string second = rest.substr(first.size());
  EXPECT_NE(second.find("** EVENT/ACTION: no doc\r\n"), std::string::npos);
  // Without a document the block ends after "No doc ID sent", and no object section follows.
  EXPECT_NE(second.find("\r\n\r\nNo doc ID sent\r\n\r\n\r\n" + hyphens40), std::string::npos);
  EXPECT_EQ(second.find("OBJECT TYPE"), std::string::npos);

  // Prompting mode keeps the log set up but writes no events.
  hb_DebugLogStart("Kit", HB_DEBUGLOG_PROMPTING, "C:\\Logs", "", 4);
  hb_DebugLogEvent(doc, para, "not written");
  EXPECT_EQ(readFile(path), log);

  // A read of the event's lines that fails (an element no document has) leaves
  // FA_errno as the caller left it too.
  hb_DebugLogStart("Kit", HB_DEBUGLOG_WRITE, "C:\\Logs", "", 4);
  FA_errno = 0;
  // FO_Element in the top eight bits with every lower bit set: the block still names an Element
  // although its lines cannot be read.
  hb_DebugLogEvent(doc, (static_cast<F_ObjHandleT>(FO_Element) << 24) | 0xFFFFFFu, "gone");
  EXPECT_EQ(FA_errno, 0);
  EXPECT_NE(readFile(path).find("OBJECT TYPE: Element"), std::string::npos);
}

TEST_F(DebugLog, ModeReportTellsTheModeInANote) {
  // Four modes are reported but only three notes are expected, so the bare mode 2 produces no
  // note.
  for (IntT mode : {HB_DEBUGLOG_OFF, HB_DEBUGLOG_PROMPTING, 2, HB_DEBUGLOG_WRITE}) {
    hb_gDebugLog.mode = mode;
    hb_DebugModeReport();
  }
  EXPECT_EQ(transcript("alert"), (std::vector<std::string>{
                                     "type 3 \"Debug mode is off.\" -> OK (default)",
                                     "type 3 \"Prompting debug mode is ON.\" -> OK (default)",
                                     "type 3 \"Write log debug mode is ON.\" -> OK (default)",
                                 }));
}

#endif

}  // namespace
