// Saving a document in a format other than the host's own: its structure as
// XML (refused, with the reason, when XML cannot hold a name, a character or
// the nesting), and its text as plain lines. The host's own files are read in
// docfile.cpp and written in docwrite.cpp.
#include "xmlexport.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>
#include <fdk_host/host.h>

#include "docfile_internal.h"
#include "docs.h"
#include "files.h"
#include "state.h"

namespace fdk::model {

namespace {

// Read the UTF-8 character at `text[i]` and step `i` past it. Returns its code
// point, or -1 for a byte that starts no well-formed UTF-8 sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a
// sequence cut short); `i` then steps one byte.
int32_t nextChar(std::string_view text, size_t &i) {
  unsigned char c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
  if (more < 0 || i + static_cast<size_t>(more) > text.size()) return -1;
  int32_t code = c & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  const int32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += static_cast<size_t>(more);
  return code;
}

// Whether XML can hold the character `c` in text (its Char production).
bool xmlChar(int32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether `c` may start an XML name, or (`first` false) stand in one.
bool xmlNameChar(int32_t c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
      (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
      (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
      (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
      (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF))
    return true;
  return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
                    (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040);
}

// Whether `name` is an XML name: UTF-8 of a name-start character, then name
// characters, as XML 1.0 has them.
bool xmlName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size();) {
    bool first = i == 0;
    int32_t c = nextChar(name, i);
    if (c < 0 || !xmlNameChar(c, first)) return false;
  }
  return true;
}

// Say why XML cannot hold `text` ("holds the control character U+0001, which
// XML cannot hold", "is not UTF-8: the byte 0xFF starts no character"), for
// the first fault in it, or "" when XML can hold it all.
std::string unfitForXml(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    int32_t c = nextChar(text, i);
    char said[96];
    if (c < 0) {
      std::snprintf(said, sizeof said, "is not UTF-8: the byte 0x%02X at %zu starts no character",
                    static_cast<unsigned char>(text[at]), at);
      return said;
    }
    if (!xmlChar(c)) {
      std::snprintf(said, sizeof said, "holds the %scharacter U+%04X, which XML cannot hold",
                    c < 0x20 ? "control " : "", static_cast<unsigned>(c));
      return said;
    }
  }
  return "";
}

// What a check of an export is handed: set by the tests and fuzz targets.
fdk::host::ExportCheck exportCheck = nullptr;

}  // namespace

bool writeXml(const Document &doc, const files::WinPath &path, const std::string &application,
              std::string &error) {
  // A name XML cannot take or a character it cannot hold would make a file no
  // reader accepts, and so would nesting deeper than the import reads: the save
  // is refused with the reason instead.
  std::string fault;
  auto unfit = [&](const std::string &text, const std::string &what) {
    std::string said = unfitForXml(text);
    if (!said.empty() && fault.empty()) fault = what + " " + said;
  };
  auto check = [&](const Element &e, int depth) {
    if (!e.def) {
      unfit(e.text, "the text");
      return;
    }
    const std::string tag = elementTag(e);
    if (!xmlName(tag)) fault = "\"" + tag + "\" is not an XML element name";
    if (depth > kMaxDepth && fault.empty())
      fault =
          "<" + tag + "> nests more than " + std::to_string(kMaxDepth) + " deep, more than a file may hold";
    for (const auto &a : e.attributes) {
      if (!fault.empty()) return;
      if (a.values.empty()) continue;
      if (!xmlName(a.name)) fault = "\"" + a.name + "\" (of <" + tag + ">) is not an XML attribute name";
      for (const auto &v : a.values) unfit(v, "attribute " + a.name + " of <" + tag + ">");
    }
  };
  unfit(application, "the application name");
  // A processing instruction ends at the first "?>": one inside the name would
  // cut it, and its reader would take another name.
  if (fault.empty() && application.find("?>") != std::string::npos)
    fault = "the application name holds \"?>\", which would end the instruction that names it";
  pugi::xml_document xml;
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  if (!application.empty()) {
    pugi::xml_node pi = xml.append_child(pugi::node_pi);
    pi.set_name("FM");
    pi.set_value(("application \"" + application + "\"").c_str());
  }
  std::function<void(pugi::xml_node, const Element &, int)> add = [&](pugi::xml_node parent, const Element &e,
                                                                      int depth) {
    if (fault.empty()) check(e, depth);
    if (!fault.empty()) return;
    if (!e.def) {
      parent.append_child(pugi::node_pcdata).set_value(e.text.str().c_str());
      return;
    }
    pugi::xml_node n = parent.append_child(elementTag(e).c_str());
    // The attributes in the order F_ApiGetAttributes lists them (the
    // definition's first, then those it does not declare); one without a value
    // has nothing to write.
    // A name is written once, by the first attribute of that name with a value.
    std::unordered_set<std::string_view> written;
    auto write = [&](const AttrValue &a) {
      if (a.values.empty() || !written.insert(a.name).second) return;
      std::string joined;
      for (const auto &v : a.values) joined += (joined.empty() ? "" : " ") + v;
      n.append_attribute(a.name.c_str()) = joined.c_str();
    };
    auto *def = find<ElementDef>(e.def, FO_ElementDef);
    if (def && !def->attributes.empty() && !e.attributes.empty()) {
      std::unordered_map<std::string_view, std::vector<const AttrValue *>> byName;
      for (const auto &a : e.attributes) byName[a.name].push_back(&a);
      for (const AttrDef &d : def->attributes)
        if (auto named = byName.find(d.name); named != byName.end())
          for (const AttrValue *a : named->second) write(*a);
    }
    for (const auto &a : e.attributes) write(a);
    for (F_ObjHandleT c : e.children)
      if (auto *child = find<Element>(c, FO_Element)) add(n, *child, depth + 1);
  };
  auto *flow = find<Flow>(doc.mainFlow, FO_Flow);
  auto *root = flow ? find<Element>(flow->root, FO_Element) : nullptr;
  if (!root) {
    error = path.text() + ": the document has no structure to write as XML";
    return false;
  }
  add(xml, *root, 0);
  if (!fault.empty()) {
    error = path.text() + ": cannot write as XML: " + fault;
    return false;
  }
  const std::string bytes = toText(xml, false) + "\n";
  if (!files::replaceFile(path, bytes, error)) return false;
  if (exportCheck) exportCheck(path.text(), bytes);
  return true;
}

bool writeText(const Document &doc, const files::WinPath &path, std::string &error) {
  std::string out;
  for (F_ObjHandleT h : doc.flows) {
    auto *f = find<Flow>(h, FO_Flow);
    for (F_ObjHandleT fr : f ? f->frames : std::vector<F_ObjHandleT>{}) {
      auto *frame = find<TextFrame>(fr, FO_TextFrame);
      for (F_ObjHandleT ph : frame ? frame->paragraphs : std::vector<F_ObjHandleT>{})
        if (auto *p = find<Paragraph>(ph, FO_Pgf)) out += paragraphText(*p) + "\r\n";
    }
  }
  return files::replaceFile(path, out, error);
}

}  // namespace fdk::model

namespace fdk::host {

void checkExports(ExportCheck check) { fdk::model::exportCheck = check; }

}  // namespace fdk::host
