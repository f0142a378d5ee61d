// The stand-in "Structure Generator" client: it takes an input document, a
// conversion table and an output name, one message each, and on "StructureDoc"
// writes the input as a structured document at the output name. It never
// changes the input document or the conversion table.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>

#include "docfile.h"
#include "docs.h"
#include "files.h"
#include "state.h"
#include "structgen.h"
#include "text.h"

namespace fdk::model {

namespace {

using fdk::host::transcript;

constexpr int kRefused = -1;

// Refuse a message, saying why in the transcript.
int refuse(const std::string &why) {
  transcript().record("structure-generator", why);
  return kRefused;
}

// Return the open document of a number text, or nullptr.
Document *documentOf(const std::string &number) {
  char *end = nullptr;
  unsigned long id = std::strtoul(number.c_str(), &end, 10);
  if (number.empty() || *end || id > 0xFFFFFFFFul) return nullptr;
  return state().store.findAs<Document>(static_cast<F_ObjHandleT>(id), FO_Doc);
}

// Trim spaces at both ends.
std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Read the conversion table: each paragraph of its main flow "FORMAT = TAG"
// wraps paragraphs of that format in an element TAG; "(root) = TAG" names the
// highest-level element (default "GeneratedFile").
std::map<std::string, std::string> readRules(const Document &table) {
  std::map<std::string, std::string> rules{{"(root)", "GeneratedFile"}};
  auto *flow = state().store.findAs<Flow>(table.mainFlow, FO_Flow);
  if (!flow) return rules;
  for (F_ObjHandleT fh : flow->frames)
    if (auto *frame = state().store.findAs<TextFrame>(fh, FO_TextFrame))
      for (F_ObjHandleT ph : frame->paragraphs)
        if (auto *p = state().store.findAs<Paragraph>(ph, FO_Pgf)) {
          const std::string text = paragraphText(*p);
          size_t eq = text.find('=');
          if (eq == std::string::npos) continue;
          std::string format = trim(text.substr(0, eq)), tag = trim(text.substr(eq + 1));
          if (!format.empty() && !tag.empty()) rules[format] = tag;
        }
  return rules;
}

// Replace the unstructured paragraphs of the file's main flow by one element
// tree: the root, and under it an element per paragraph, tagged by the rules
// (else by the paragraph's format). Returns false when there is no main flow.
bool structure(pugi::xml_document &xml, const std::map<std::string, std::string> &rules) {
  pugi::xml_node flow = xml.child("fm-document").find_child_by_attribute("flow", "main", "yes");
  if (!flow) return false;
  std::vector<std::pair<std::string, std::string>> paragraphs;
  for (pugi::xml_node p : flow.children("paragraph")) {
    std::string text = p.child("chars") ? p.child("chars").text().get() : p.text().get();
    paragraphs.emplace_back(p.attribute("format").value(), text);
  }
  while (pugi::xml_node p = flow.child("paragraph")) flow.remove_child(p);
  while (pugi::xml_node e = flow.child("element")) flow.remove_child(e);
  pugi::xml_node root = flow.append_child("element");
  root.append_attribute("tag") = rules.at("(root)").c_str();
  for (const auto &[format, text] : paragraphs) {
    auto rule = rules.find(format);
    pugi::xml_node e = root.append_child("element");
    e.append_attribute("tag") = (rule != rules.end() ? rule->second : format).c_str();
    e.append_child("pgf").append_attribute("format") = format.c_str();
    e.append_child("text").text() = text.c_str();
  }
  return true;
}

// Write the input document, structured by the table's rules, at the output name.
int structureDoc(StandInClient &client) {
  Document *input = documentOf(client.values["INPUTDOCID"]);
  Document *table = documentOf(client.values["RULEDOCID"]);
  if (!input) return refuse("StructureDoc: no open input document");
  if (!table) return refuse("StructureDoc: no open conversion table");
  auto out = files::parse(client.values["OUTPUTDOCNAME"]);
  if (!out) return refuse("StructureDoc: no valid output name");
  std::string error;
  if (!writeDocument(*input, *out, error)) return refuse("StructureDoc: " + error);
  auto host = files::toHost(*out);
  std::string bytes;
  {
    // Closed before the file is replaced below: Windows replaces no file that
    // is open without leave to delete it.
    std::ifstream in(host ? *host : std::filesystem::path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  pugi::xml_document xml;
  if (!host || !xml.load_string(bytes.c_str()) || !structure(xml, readRules(*table)))
    return refuse("StructureDoc: " + out->text() + " cannot be structured");
  std::ostringstream text;
  xml.save(text, "  ");
  if (!files::replaceFile(*out, text.str(), error)) return refuse("StructureDoc: " + error);
  transcript().record("structure-generator", input->path + " -> " + out->text());
  return 0;
}

}  // namespace

int structureGenerator(StandInClient &client, const std::string &message) {
  size_t space = message.find(' ');
  std::string word = message.substr(0, space),
              rest = space == std::string::npos ? "" : message.substr(space + 1);
  if (word == "INPUTDOCID" || word == "RULEDOCID") {
    if (!documentOf(rest)) return refuse(word + ": " + rest + " is no open document");
    client.values[word] = rest;
    return 0;
  }
  if (word == "OUTPUTDOCNAME") {
    if (!files::parse(rest)) return refuse("OUTPUTDOCNAME: not a valid path: " + rest);
    client.values[word] = rest;
    return 0;
  }
  if (message == "StructureDoc") return structureDoc(client);
  return refuse("unknown message: " + message);
}

}  // namespace fdk::model
