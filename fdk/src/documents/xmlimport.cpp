// XML import: an XML file opened as a document. Its root element becomes the
// main flow's highest-level element, XML attributes become attributes and text
// becomes untagged text; the structure application it names gives the document
// its template's formats and element definitions. Reading and parsing the file,
// its entities expanded (xmlentities.*), are the opening's in docfile.cpp.
#include <optional>
#include <sstream>
#include <string>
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

// The values of an XML attribute for an attribute of `type` (0 when the
// definition does not declare it): Integers, Reals and IDReferences take one
// value per blank-separated word, as export joins them (their values hold no
// blanks); every other type, Strings included, takes the whole text as one
// value, so that no text a user typed is ever cut at its blanks.
std::vector<std::string> importedValues(const char *text, int type) {
  if (type != FV_AttrIntegers && type != FV_AttrReals && type != FV_AttrIdReferences) return {text};
  std::vector<std::string> values;
  std::istringstream words(text);
  for (std::string word; words >> word;) values.push_back(word);
  return values;
}

// Import an XML file: its root element becomes the main flow's highest-level
// element; XML attributes become attributes, text becomes untagged text.
void importXmlElement(pugi::xml_node node, Document &doc, F_ObjHandleT parent, F_ObjHandleT *root,
                      int depth = 0) {
  checkDepth(depth);
  F_ObjHandleT h = made(newElement(doc, parent, node.name()));
  if (root) *root = h;
  auto *e = find<Element>(h, FO_Element);
  auto *def = find<ElementDef>(e->def, FO_ElementDef);
  for (pugi::xml_attribute a : node.attributes()) {
    int type = 0;
    for (const AttrDef &d : def ? def->attributes : std::vector<AttrDef>{})
      if (d.name == a.name()) type = d.type;
    e->attributes.push_back({a.name(), importedValues(a.value(), type)});
  }
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      importXmlElement(child, doc, h, nullptr, depth + 1);
    } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      F_ObjHandleT t = made(newElement(doc, h, ""));
      setElementText(*find<Element>(t, FO_Element), child.value());
    }
  }
}
// The structure application an XML file names in its <?FM application "NAME"?>
// instruction before the root element, or "".
std::string namedApplication(const pugi::xml_document &xml) {
  for (pugi::xml_node n : xml.children()) {
    if (n.type() == pugi::node_element) break;
    if (n.type() != pugi::node_pi || std::string(n.name()) != "FM") continue;
    std::string value = n.value();
    const std::string lead = "application \"";
    if (value.compare(0, lead.size(), lead) == 0 && value.size() > lead.size() && value.back() == '"')
      return value.substr(lead.size(), value.size() - lead.size() - 1);
  }
  return "";
}

// The text of an element of a host document file: its <text> children joined.
std::string elementText(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node t : element.children("text")) text += t.text().get();
  return text;
}

// The template of the XML application `name` in the host's global
// structapps.fm ("$STRUCTDIR" standing for its Structure folder), or "" when
// the file, the application or its template is missing.
std::string applicationTemplate(const std::string &name) {
  const std::string structDir = state().fmHome + "\\Structure";
  auto list = files::parse(structDir + "\\structapps.fm");
  auto host = list ? files::toHost(*list) : std::nullopt;
  pugi::xml_document xml;
  if (!host || !files::isFile(*list) || !xml.load_file(host->c_str())) return "";
  struct Walker : pugi::xml_tree_walker {
    std::string name, found;
    bool for_each(pugi::xml_node &node) override {
      if (std::string(node.attribute("tag").value()) != "XMLApplication") return true;
      std::string app, templ;
      for (pugi::xml_node c : node.children("element")) {
        std::string tag = c.attribute("tag").value();
        if (tag == "ApplicationName") app = elementText(c);
        if (tag == "Template") templ = elementText(c);
      }
      if (app != name) return true;
      found = templ;
      return false;  // the first application of that name counts
    }
  } walker;
  walker.name = name;
  xml.traverse(walker);
  if (walker.found.compare(0, 10, "$STRUCTDIR") == 0) walker.found = structDir + walker.found.substr(10);
  return walker.found;
}

// Give a document imported from XML its structure application: the
// application's name, and the formats and element definitions (types,
// attributes) of its template, so that its elements are typed and tables
// become tables. An application without a template (not listed, or its file
// missing) leaves bare definitions, and the transcript says so; a template
// that is no document file refuses the import.
void applyApplication(Document &doc, const std::string &name) {
  std::string templ = applicationTemplate(name);
  auto path = templ.empty() ? std::nullopt : files::parse(templ);
  auto host = path && files::isFile(*path) ? files::toHost(*path) : std::nullopt;
  if (!host) {
    fdk::host::transcript().record(
        "xml-application",
        name + ": " + (templ.empty() ? "no template" : templ + " missing") + ", bare element definitions");
    doc.application = name;
    return;
  }
  pugi::xml_document xml;
  if (!xml.load_file(host->c_str()) || std::string(xml.document_element().name()) != "fm-document")
    throw Malformed{"the template " + templ + " of application " + name + " is no document file"};
  pugi::xml_document wanted;
  pugi::xml_node root = wanted.append_child("fm-document");
  for (const char *section : {"formats", "element-definitions"})
    if (pugi::xml_node n = xml.document_element().child(section)) root.append_copy(n);
  try {
    readDocument(root, doc);
  } catch (const Malformed &m) {
    throw Malformed{"the template " + templ + " of application " + name + ": " + m.what};
  }
  doc.application = name;  // the template's own reading left it empty
  fdk::host::transcript().record("xml-application", name + ": template " + templ);
}

}  // namespace

void importXml(const pugi::xml_document &xml, Document &doc) {
  if (std::string application = namedApplication(xml); !application.empty())
    applyApplication(doc, application);
  F_ObjHandleT flow = made(newFlow(doc, "A", true));
  importXmlElement(xml.document_element(), doc, 0, &find<Flow>(flow, FO_Flow)->root);
}

}  // namespace fdk::model
