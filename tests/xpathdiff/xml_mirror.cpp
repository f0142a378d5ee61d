// The stand-in document exported as XML, parsed by libxml2 and tied to the
// stand-in's elements node by node; libxml2's XPath evaluation on it.
#include "xml_mirror.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

namespace hb::xpathdiff {

namespace {

constexpr const char *kExportPath = "C:\\hb-xpathdiff-export.xml";

// Keep libxml2's complaints off the console: a refused expression is reported
// by the caller, with libxml2's last error.
void quiet(void *, const char *, ...) {}
void quietStructured(void *, xmlErrorPtr) {}

std::string stringOf(F_ObjHandleT object, IntT property) {
  StringT s = F_ApiGetString(0, object, property);
  std::string out = s ? s : "";
  F_ApiDeallocateString(&s);
  return out;
}

// The element's tag, "" for untagged text.
std::string tagOf(F_ObjHandleT element) {
  // Untagged text has no element definition, so it gets "".
  F_ObjHandleT def = F_ApiGetId(0, element, FP_ElementDef);
  return def ? stringOf(def, FP_Name) : std::string();
}

// The children come in document order; tie() pairs them by index with the libxml2 children.
std::vector<F_ObjHandleT> childrenOf(F_ObjHandleT element) {
  std::vector<F_ObjHandleT> out;
  for (F_ObjHandleT c = F_ApiGetId(0, element, FP_FirstChildElement); c;
       c = F_ApiGetId(0, c, FP_NextSiblingElement))
    out.push_back(c);
  return out;
}

// The nodes of libxml2's tree that stand for stand-in elements: elements and
// text (the export writes no comments or instructions).
std::vector<xmlNodePtr> childrenOf(xmlNodePtr node) {
  std::vector<xmlNodePtr> out;
  for (xmlNodePtr c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE || c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
      out.push_back(c);
  return out;
}

// A node's name as the stand-in holds it: with its prefix ("xi:include",
// "xml:lang"), which libxml2 keeps apart from the local name.
std::string qualifiedName(xmlNodePtr node) {
  // With no namespace, or one without a prefix, only the local name is returned. A prefixed node
  // gives "xi:include" rather than "include".
  std::string local = reinterpret_cast<const char *>(node->name);
  if (!node->ns || !node->ns->prefix) return local;
  return reinterpret_cast<const char *>(node->ns->prefix) + (":" + local);
}

// Every prefix the document declares, with its namespace (the first
// declaration of a prefix in document order).
void collectPrefixes(xmlNodePtr node, std::map<std::string, std::string> &prefixes) {
  // Walks the siblings and recurses into each element's children. emplace keeps the first URI
  // seen, so a later redeclaration of the same prefix is ignored.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
      if (ns->prefix && ns->href)
        prefixes.emplace(reinterpret_cast<const char *>(ns->prefix),
                         reinterpret_cast<const char *>(ns->href));
    collectPrefixes(node->children, prefixes);
  }
}

std::string lastLibxmlError() {
  const xmlError *e = xmlGetLastError();
  std::string message = e && e->message ? e->message : "no message";
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace

std::unique_ptr<XmlMirror> XmlMirror::of(F_ObjHandleT doc, std::string &error) {
  // These handlers are set for the whole process and are not restored afterwards.
  xmlSetGenericErrorFunc(nullptr, quiet);
  xmlSetStructuredErrorFunc(nullptr, quietStructured);
  std::unique_ptr<XmlMirror> mirror(new XmlMirror);
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  // Only the file type is changed; every other save setting keeps its default.
  params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = FV_SaveFmtXml;
  F_ObjHandleT saved = F_ApiSave(doc, kExportPath, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  if (!saved) {
    error = "the stand-in could not export the document as XML";
    return nullptr;
  }
  // Read in binary so the bytes reach libxml2 unchanged.
  std::ifstream in(fdk::host::hostPath(kExportPath), std::ios::binary);
  mirror->text_.assign(std::istreambuf_iterator<char>(in), {});
  mirror->parsed_ = xmlReadMemory(mirror->text_.data(), static_cast<int>(mirror->text_.size()), "export.xml",
                                  nullptr, XML_PARSE_NONET);
  if (!mirror->parsed_) {
    error = "libxml2 cannot read the export: " + lastLibxmlError();
    return nullptr;
  }
  // Evaluation registers these prefixes, so expressions can use the document's own prefixes.
  collectPrefixes(xmlDocGetRootElement(mirror->parsed_), mirror->prefixes_);
  F_ObjHandleT root = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  if (!mirror->tie(root, xmlDocGetRootElement(mirror->parsed_), error)) return nullptr;
  return mirror;
}

XmlMirror::~XmlMirror() { xmlFreeDoc(parsed_); }

// Tie a stand-in element and the node written for it, with everything below
// them, numbering both in document order. False with `error` at the first
// place where they differ.
bool XmlMirror::tie(F_ObjHandleT element, xmlNodePtr node, std::string &error) {
  std::string tag = tagOf(element);
  bool text = node && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE);
  if (!node || (tag.empty() != text) || (!text && tag != qualifiedName(node))) {
    error = "the export differs from the stand-in's tree at element " + std::to_string(elements_.size() + 1) +
            " <" + tag + ">: untagged texts side by side, or an empty one, merge or vanish in XML";
    return false;
  }
  std::string kind = tag.empty() ? "text()" : tag;
  // Per-kind counters in document order give names such as "para#3" or "text()#12". describe()
  // prints these and first() searches them.
  names_[element] = kind + "#" + std::to_string(++tagCounts_[kind]);
  // The element is recorded before its children are tied, so rank_ follows document order
  // (preorder).
  rank_[element] = elements_.size();
  elements_.push_back(element);
  nodes_[element] = node;
  fromNode_[node] = element;
  F_AttributesT attributes = F_ApiGetAttributes(0, element);
  // Attribute names are kept in F_ApiGetAttributes order. A Match's attribute index points into
  // this list.
  auto &names = attributeNames_[element];
  for (UIntT i = 0; i < attributes.len; ++i) names.emplace_back(attributes.val[i].name);
  F_ApiDeallocateAttributes(&attributes);
  auto standIn = childrenOf(element);
  // A text node has no children in either tree.
  auto written = text ? std::vector<xmlNodePtr>{} : childrenOf(node);
  if (standIn.size() != written.size()) {
    error = "the export of " + names_[element] + " has " + std::to_string(written.size()) + " children for " +
            std::to_string(standIn.size()) +
            ": untagged texts side by side, or an empty one, merge or vanish in XML";
    return false;
  }
  // Children are paired by position and tied depth first, which keeps the numbering in document
  // order.
  for (size_t i = 0; i < standIn.size(); ++i)
    if (!tie(standIn[i], written[i], error)) return false;
  return true;
}

std::optional<std::vector<Match>> XmlMirror::evaluate(const std::string &expression, F_ObjHandleT context,
                                                      std::string &error) const {
  xmlXPathContextPtr xpath = xmlXPathNewContext(parsed_);
  auto at = nodes_.find(context);
  // A context that was never tied, including 0, falls back to the document node, so the expression
  // is read from the top.
  xpath->node = at != nodes_.end() ? at->second : reinterpret_cast<xmlNodePtr>(parsed_);
  // The expressions use the document's own prefixes.
  for (const auto &[prefix, uri] : prefixes_)
    xmlXPathRegisterNs(xpath, reinterpret_cast<const xmlChar *>(prefix.c_str()),
                       reinterpret_cast<const xmlChar *>(uri.c_str()));
  xmlXPathObjectPtr value =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.c_str()), xpath);
  // The context is freed right away; the result object is freed separately below.
  xmlXPathFreeContext(xpath);
  if (!value) {
    error = "libxml2 refuses " + expression + ": " + lastLibxmlError();
    return std::nullopt;
  }
  std::vector<Match> out;
  // A number, string or boolean result is reported as an error rather than read as matches.
  bool ok = value->type == XPATH_NODESET;
  if (!ok) error = expression + " gives libxml2 no node set";
  // An empty node set may have no nodesetval; it then yields an empty list.
  for (int i = 0; ok && value->nodesetval && i < value->nodesetval->nodeNr; ++i) {
    xmlNodePtr node = value->nodesetval->nodeTab[i];
    // The document node becomes Match{0, -1}, which describe() prints as "/".
    if (node->type == XML_DOCUMENT_NODE) {
      out.push_back(Match{0, -1});
      continue;
    }
    // An attribute is found through its owning element. Any other node type missing from fromNode_
    // stops the evaluation.
    xmlNodePtr owner = node->type == XML_ATTRIBUTE_NODE ? node->parent : node;
    auto tied = fromNode_.find(owner);
    if (tied == fromNode_.end()) {
      error = expression + " gives libxml2 a node of type " + std::to_string(node->type) +
              ", which no stand-in element stands for";
      ok = false;
      break;
    }
    Match m{tied->second, -1};
    if (node->type == XML_ATTRIBUTE_NODE) {
      const auto &names = attributeNames_.at(tied->second);
      auto name = std::find(names.begin(), names.end(), qualifiedName(node));
      if (name == names.end()) {
        error = expression + " gives libxml2 the attribute " + qualifiedName(node) + ", which " +
                describe(m) + " does not list";
        ok = false;
        break;
      }
      m.attribute = static_cast<int>(name - names.begin());
    }
    out.push_back(m);
  }
  // Freed on success and on error alike.
  xmlXPathFreeObject(value);
  if (!ok) return std::nullopt;
  return out;
}

std::vector<Match> XmlMirror::inDocumentOrder(std::vector<Match> matches) const {
  // The sort key is rank, then attribute. -1 puts an element before its own attributes, and untied
  // handles such as the document's 0 get SIZE_MAX, so they sort last. stable_sort keeps equal keys
  // in their given order.
  auto key = [this](const Match &m) {
    auto r = rank_.find(m.element);
    return std::make_pair(r == rank_.end() ? SIZE_MAX : r->second, m.attribute);
  };
  std::stable_sort(matches.begin(), matches.end(),
                   [&](const Match &a, const Match &b) { return key(a) < key(b); });
  return matches;
}

std::string XmlMirror::describe(const Match &m) const {
  // Element 0 stands for the document.
  if (!m.element) return "/";
  auto name = names_.find(m.element);
  std::string out = name != names_.end() ? name->second : "element " + std::to_string(m.element);
  if (m.attribute >= 0) {
    const auto &names =
        attributeNames_.count(m.element) ? attributeNames_.at(m.element) : std::vector<std::string>{};
    // An index outside the element's list prints as "#index", so a bad index still shows.
    out += "/@" + (static_cast<size_t>(m.attribute) < names.size() ? names[m.attribute]
                                                                   : "#" + std::to_string(m.attribute));
  }
  return out;
}

std::string XmlMirror::describe(const std::vector<Match> &matches) const {
  std::string out;
  for (const Match &m : matches) out += (out.empty() ? "" : " ") + describe(m);
  return out;
}

F_ObjHandleT XmlMirror::first(const std::string &tag) const {
  for (F_ObjHandleT e : elements_)
    if (names_.at(e).rfind((tag.empty() ? "text()" : tag) + "#", 0) == 0) return e;
  return 0;
}

}  // namespace hb::xpathdiff
