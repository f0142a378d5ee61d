// The fixture of tests of the common library's document and book routines:
// the host fixture, with the session-long book cursors dropped first, and a
// small book on drive C: to work on.
#pragma once

#include <string>

#include "hb_docs.h"
#include "host_fixture.h"
#include "list_helpers.h"

inline std::string fixtureFile(const char *name) {
  std::ifstream in(std::string(HB_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LibraryTest : public HostTest {
 protected:
  void SetUp() override {
    hb_BookCursorInit(1);
    HostTest::SetUp();
  }

  // C:\Books\manual.book with the components a.fm, a folder holding b.fm, and
  // c.fm (b.fm selected); every chapter a copy of the chapter fixture.
  void writeBook() {
    for (const char *name : {"a.fm", "b.fm", "c.fm"}) writeFile(std::string("C:\\Books\\") + name, fixtureFile("chapter.fm"));
    writeFile("C:\\Books\\manual.book",
              "<fm-book version=\"1\" root=\"Manual\">"
              "<component type=\"file\" path=\"a.fm\" element=\"Chapter\"/>"
              "<component type=\"folder\" name=\"Part\"><component type=\"file\" path=\"b.fm\" selected=\"yes\""
              " element=\"Chapter\"/></component>"
              "<component type=\"file\" path=\"c.fm\" element=\"Chapter\"/></fm-book>");
  }

  std::string pathOf(F_ObjHandleT obj) { return takeString(F_ApiGetString(0, obj, FP_Name)); }
};
