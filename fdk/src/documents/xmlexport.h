// Saving a document in a format other than the host's own: its structure as
// XML, its text as plain lines (xmlexport.cpp).
#pragma once

#include <string>

namespace fdk::files {
struct WinPath;
}

namespace fdk::model {

class Document;

// Write a document's structure as XML, naming the structure application
// `application` when it is not empty; through a temporary file renamed over the
// target, so no half-written file is ever left. Returns false with a message on
// failure, and when XML cannot hold a name, a character or the nesting.
bool writeXml(const Document &doc, const files::WinPath &path, const std::string &application,
              std::string &error);
// Write the document's text, one line per paragraph (CR LF), for text saves.
// Returns false with a message on failure.
bool writeText(const Document &doc, const files::WinPath &path, std::string &error);

}  // namespace fdk::model
