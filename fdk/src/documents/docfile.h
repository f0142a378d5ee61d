// The host's files for documents (.fm) and books (.book): XML that a person can
// read and edit, holding everything the model holds; read in docfile.cpp (where
// opening any file starts, an XML file to import included), written in
// docwrite.cpp. Saves in other formats are xmlexport.h's.
#pragma once

#include <string>

#include <fdk/fdk_types.h>

namespace fdk::files {
struct WinPath;
}

namespace fdk::model {

class Document;
class Book;

// Read a document or book file, or import an XML file (named .xml) as a
// document, into a new object (not yet in the session's chains). Returns 0 and
// a message naming the file and the fault when the file cannot be read or is
// malformed, or when the host runs out of handles (`code` then FE_NoMemory,
// else left alone); nothing is left behind then.
F_ObjHandleT readFileObject(const files::WinPath &path, std::string &error, int &code);

// Write a document or book in the host's own format, through a temporary file
// renamed over the target, so no half-written file is ever left. Returns false
// with a message on failure.
bool writeDocument(const Document &doc, const files::WinPath &path, std::string &error);
bool writeBook(const Book &book, const files::WinPath &path, std::string &error);

}  // namespace fdk::model
