// Whether bytes are well-formed XML, as libxml2 reads them: a parser of its own,
// beside the pugixml the stand-in writes and reads its files with, so that an
// export both sides of the stand-in accept still has to be XML to pass.
#pragma once

#include <libxml/parser.h>

#include <string>
#include <string_view>

namespace hbcheck {

// Return "" when `bytes` are a well-formed XML document, else libxml2's first
// error. Nothing is loaded from outside (no DTD, no network); nesting is not cut
// at libxml2's own default depth, which is below what the stand-in reads.
inline std::string xmlFault(std::string_view bytes) {
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (!parser) return "libxml2 has no memory for a parser";
  xmlDocPtr doc =
      xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::string fault;
  if (!doc || !parser->wellFormed) {
    const xmlError *error = xmlCtxtGetLastError(parser);
    fault = error && error->message ? error->message : "not well-formed";
    while (!fault.empty() && fault.back() == '\n') fault.pop_back();
    if (error) fault = "line " + std::to_string(error->line) + ": " + fault;
  }
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(parser);
  return fault;
}

}  // namespace hbcheck
