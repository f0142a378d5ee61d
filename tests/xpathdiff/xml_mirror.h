// A stand-in document as libxml2 sees it: the document exported as XML by the
// stand-in, parsed by libxml2, and every element, text and attribute node of
// the parse tied to the stand-in element (and attribute index) it was written
// from, by document order. libxml2's XPath 1.0 results then read as stand-in
// matches, comparable with the engine's. Names compare with their prefixes, as
// the stand-in keeps them, and expressions may use the document's prefixes.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fdk/fdk_types.h>

#include "engine_adapter.h"

namespace hb::xpathdiff {

class XmlMirror {
 public:
  // Export `doc` (its main flow's elements) as XML through the stand-in's own
  // export, parse the file with libxml2 and tie both trees together. nullptr with
  // `error` set when the export fails or the trees do not correspond (two
  // untagged texts side by side, or an empty one, which XML cannot keep apart).
  static std::unique_ptr<XmlMirror> of(F_ObjHandleT doc, std::string &error);
  ~XmlMirror();
  XmlMirror(const XmlMirror &) = delete;
  XmlMirror &operator=(const XmlMirror &) = delete;

  // Evaluate an XPath 1.0 expression with libxml2 from the node written for
  // `context` (0: the document node). The node set as stand-in matches, in
  // document order (the document node as element 0); nullopt with `error` set
  // when libxml2 refuses the expression, its value is no node set, or a node has
  // no stand-in counterpart.
  std::optional<std::vector<Match>> evaluate(const std::string &expression, F_ObjHandleT context,
                                             std::string &error) const;

  // The matches sorted into document order (an element before its attributes).
  std::vector<Match> inDocumentOrder(std::vector<Match> matches) const;
  // A short name for a match: "tag#k" (the k-th element of that tag in document
  // order), "text()#k", "tag#k/@name" for an attribute, and "/" for the
  // document node.
  std::string describe(const Match &m) const;
  std::string describe(const std::vector<Match> &matches) const;

  // The stand-in elements in document order (the highest-level one first).
  const std::vector<F_ObjHandleT> &elements() const { return elements_; }
  // The first element of that tag ("" for untagged text) in document order, or 0.
  F_ObjHandleT first(const std::string &tag) const;
  // The exported text and libxml2's parse of it.
  const std::string &xml() const { return text_; }
  xmlDocPtr parsed() const { return parsed_; }

 private:
  XmlMirror() = default;
  bool tie(F_ObjHandleT element, xmlNodePtr node, std::string &error);

  std::string text_;
  xmlDocPtr parsed_ = nullptr;
  std::vector<F_ObjHandleT> elements_;
  std::map<F_ObjHandleT, size_t> rank_;  // document order
  std::map<F_ObjHandleT, std::string> names_;
  std::map<std::string, size_t> tagCounts_;
  std::map<F_ObjHandleT, xmlNodePtr> nodes_;
  std::map<xmlNodePtr, F_ObjHandleT> fromNode_;
  std::map<F_ObjHandleT, std::vector<std::string>> attributeNames_;  // F_ApiGetAttributes order
  std::map<std::string, std::string> prefixes_;                      // declared: prefix to namespace
};

}  // namespace hb::xpathdiff
