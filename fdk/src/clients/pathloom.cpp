// The stand-in client "Pathloom": it compiles element paths (ParseXPath) and
// finds the first element a compiled path matches from a context element
// (FindNextNode), over the host's own element trees. It knows only the small
// path language the plug-in sends it: steps with an axis, a name or "*", and
// position predicates ([n], [last()]); anything else does not compile.
#include "pathloom.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "docs.h"
#include "state.h"

namespace fdk::model {

namespace {

enum class Axis {
  Child,
  Descendant,
  DescendantOrSelf,
  Self,
  Parent,
  Ancestor,
  AncestorOrSelf,
  PrecedingSibling,
  FollowingSibling
};

// One step of a path: its axis, the tag it asks for ("*" any tagged element)
// and its position predicates (0 stands for last()).
struct Step {
  Axis axis = Axis::Child;
  std::string name;
  std::vector<int> positions;
};

// A compiled path: from the top of the tree, or from the context element.
struct Path {
  bool absolute = false;
  std::vector<Step> steps;
};

// Return the axis of a name, or nullopt.
std::optional<Axis> axisNamed(const std::string &name) {
  static const std::pair<const char *, Axis> axes[] = {{"child", Axis::Child},
                                                       {"descendant", Axis::Descendant},
                                                       {"descendant-or-self", Axis::DescendantOrSelf},
                                                       {"self", Axis::Self},
                                                       {"parent", Axis::Parent},
                                                       {"ancestor", Axis::Ancestor},
                                                       {"ancestor-or-self", Axis::AncestorOrSelf},
                                                       {"preceding-sibling", Axis::PrecedingSibling},
                                                       {"following-sibling", Axis::FollowingSibling}};
  for (const auto &[text, axis] : axes)
    if (name == text) return axis;
  return std::nullopt;
}

bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Read one step at `at` (after its leading slashes); nullopt when it is not one
// the client knows.
std::optional<Step> readStep(const std::string &text, size_t &at) {
  Step step;
  size_t start = at;
  while (at < text.size() && (nameChar(text[at]) || text[at] == '*')) ++at;
  std::string word = text.substr(start, at - start);
  if (text.compare(at, 2, "::") == 0) {
    auto axis = axisNamed(word);
    if (!axis) return std::nullopt;
    step.axis = *axis;
    at += 2;
    start = at;
    while (at < text.size() && (nameChar(text[at]) || text[at] == '*')) ++at;
    word = text.substr(start, at - start);
  }
  if (word.empty() || (word.find('*') != std::string::npos && word != "*")) return std::nullopt;
  step.name = word;
  while (at < text.size() && text[at] == '[') {
    size_t close = text.find(']', at);
    if (close == std::string::npos) return std::nullopt;
    std::string inner = text.substr(at + 1, close - at - 1);
    if (inner == "last()") {
      step.positions.push_back(0);
    } else if (!inner.empty() && inner.size() < 9 && std::all_of(inner.begin(), inner.end(), [](char c) {
                 return std::isdigit(static_cast<unsigned char>(c));
               })) {
      int n = std::atoi(inner.c_str());
      if (n < 1) return std::nullopt;
      step.positions.push_back(n);
    } else {
      return std::nullopt;
    }
    at = close + 1;
  }
  return step;
}

// Compile a path; nullopt when it is not one the client knows.
std::optional<Path> compile(const std::string &text) {
  Path path;
  size_t at = 0;
  if (text.empty()) return std::nullopt;
  if (text[0] == '/') {
    path.absolute = true;
    if (text.compare(0, 2, "//") != 0) ++at;
  }
  while (at < text.size()) {
    bool deep = text.compare(at, 2, "//") == 0;
    if (deep) {
      path.steps.push_back(Step{Axis::DescendantOrSelf, "*", {}});
      path.steps.back().name.clear();  // any element, tagged or not
      at += 2;
    } else if (!path.steps.empty()) {
      if (text[at] != '/') return std::nullopt;
      ++at;
    }
    auto step = readStep(text, at);
    if (!step) return std::nullopt;
    path.steps.push_back(*step);
  }
  if (path.steps.empty()) return std::nullopt;
  return path;
}

// Return the element of a handle, or nullptr.
Element *elementOf(F_ObjHandleT h) { return state().store.findAs<Element>(h, FO_Element); }

// The element's places from its tree's top, for document order.
std::vector<size_t> placeOf(F_ObjHandleT h) {
  std::vector<size_t> place;
  for (Element *e = elementOf(h); e && e->parent; e = elementOf(e->parent)) {
    Element *parent = elementOf(e->parent);
    if (!parent) break;
    auto it = std::find(parent->children.begin(), parent->children.end(), e->handle());
    place.push_back(static_cast<size_t>(it - parent->children.begin()));
  }
  std::reverse(place.begin(), place.end());
  return place;
}

// Append the descendants of an element in document order.
void addDescendants(F_ObjHandleT h, std::vector<F_ObjHandleT> &out) {
  Element *e = elementOf(h);
  if (!e) return;
  for (F_ObjHandleT c : e->children) {
    out.push_back(c);
    addDescendants(c, out);
  }
}

// Return the elements along an axis from `h`, nearest first on the axes that
// look back (parent, ancestors, preceding siblings), as positions count there.
std::vector<F_ObjHandleT> alongAxis(F_ObjHandleT h, Axis axis) {
  std::vector<F_ObjHandleT> out;
  Element *e = elementOf(h);
  if (!e) return out;
  Element *parent = elementOf(e->parent);
  switch (axis) {
    case Axis::Self:
      out.push_back(h);
      break;
    case Axis::Child:
      out = e->children;
      break;
    case Axis::DescendantOrSelf:
      out.push_back(h);
      addDescendants(h, out);
      break;
    case Axis::Descendant:
      addDescendants(h, out);
      break;
    case Axis::Parent:
      if (parent) out.push_back(parent->handle());
      break;
    case Axis::AncestorOrSelf:
      out.push_back(h);
      [[fallthrough]];
    case Axis::Ancestor:
      for (Element *a = parent; a; a = elementOf(a->parent)) out.push_back(a->handle());
      break;
    case Axis::PrecedingSibling:
    case Axis::FollowingSibling:
      if (parent) {
        auto &sib = parent->children;
        auto it = std::find(sib.begin(), sib.end(), h);
        if (axis == Axis::FollowingSibling) {
          out.assign(it + (it == sib.end() ? 0 : 1), sib.end());
        } else {
          out.assign(sib.begin(), it);
          std::reverse(out.begin(), out.end());
        }
      }
      break;
  }
  return out;
}

// Return whether an element passes a step's name test: "" any element, "*" any
// tagged one, else that tag.
bool nameMatches(const Step &step, F_ObjHandleT h) {
  if (step.name.empty()) return true;
  Element *e = elementOf(h);
  if (!e || !e->def) return false;
  return step.name == "*" || elementTag(*e) == step.name;
}

// Return the elements one step leads to from each context element, each once.
std::vector<F_ObjHandleT> applyStep(const std::vector<F_ObjHandleT> &context, const Step &step) {
  std::vector<F_ObjHandleT> result;
  for (F_ObjHandleT c : context) {
    std::vector<F_ObjHandleT> found;
    for (F_ObjHandleT h : alongAxis(c, step.axis))
      if (nameMatches(step, h)) found.push_back(h);
    for (int position : step.positions) {
      if (found.empty()) break;
      size_t at = position == 0 ? found.size() : static_cast<size_t>(position);
      found = at <= found.size() ? std::vector<F_ObjHandleT>{found[at - 1]} : std::vector<F_ObjHandleT>{};
    }
    for (F_ObjHandleT h : found)
      if (std::find(result.begin(), result.end(), h) == result.end()) result.push_back(h);
  }
  return result;
}

}  // namespace

bool pathloomCompiles(const std::string &expression) { return compile(expression).has_value(); }

F_ObjHandleT pathloomFirstMatch(const std::string &expression, F_ObjHandleT docId, F_ObjHandleT context) {
  auto path = compile(expression);
  Element *e = elementOf(context);
  if (!path || !e || e->owner != docId) return 0;
  std::vector<F_ObjHandleT> nodes{context};
  size_t first = 0;
  if (path->absolute) {
    F_ObjHandleT top = context;
    for (Element *a = e; a; a = elementOf(a->parent)) top = a->handle();
    // The first step of an absolute path starts above the top element.
    const Step &step = path->steps[0];
    bool deep = step.axis == Axis::DescendantOrSelf && step.name.empty();
    nodes = deep ? alongAxis(top, Axis::DescendantOrSelf) : std::vector<F_ObjHandleT>{};
    if (!deep) {
      if (step.axis == Axis::Child && nameMatches(step, top) &&
          std::all_of(step.positions.begin(), step.positions.end(), [](int p) { return p <= 1; }))
        nodes.push_back(top);
    }
    first = 1;
  }
  for (size_t i = first; i < path->steps.size() && !nodes.empty(); ++i)
    nodes = applyStep(nodes, path->steps[i]);
  if (nodes.empty()) return 0;
  std::vector<std::pair<std::vector<size_t>, F_ObjHandleT>> ordered;
  for (F_ObjHandleT h : nodes) ordered.emplace_back(placeOf(h), h);
  std::sort(ordered.begin(), ordered.end());
  return ordered.front().second;
}

int pathloomAnswer(StandInClient &client, const std::string &text) {
  const std::string sep = "---";
  if (text.rfind("ParseXPath" + sep, 0) == 0) {
    size_t from = 10 + sep.size(), to = text.rfind(sep);
    std::string path = to > from ? text.substr(from, to - from) : std::string();
    if (!pathloomCompiles(path)) return 0;
    client.expressions.push_back(path);
    return static_cast<int>(client.expressions.size());
  }
  if (text.rfind("FindNextNode" + sep, 0) == 0) {
    unsigned long n[3] = {};
    size_t at = 12;
    for (unsigned long &value : n) {
      if (text.compare(at, sep.size(), sep) != 0) return 0;
      at += sep.size();
      size_t end = text.find(sep, at);
      std::string field = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (field.empty() || field.size() > 10 || field.find_first_not_of("0123456789") != std::string::npos)
        return 0;
      value = std::stoul(field);
      at = end == std::string::npos ? text.size() : end;
    }
    if (at != text.size() || n[0] < 1 || n[0] > client.expressions.size()) return 0;
    return static_cast<int>(pathloomFirstMatch(client.expressions[n[0] - 1], static_cast<F_ObjHandleT>(n[1]),
                                               static_cast<F_ObjHandleT>(n[2])));
  }
  return client.defaultAnswer;
}

}  // namespace fdk::model
