// Expansion of the internal general entities of an XML file's DOCTYPE. The
// parser keeps a reference it does not know as text, which export would then
// write back escaped; so the references are replaced in the text first and the
// result is parsed. The text has been parsed once already, so its markup is
// known to be well formed; this scan only needs to tell apart content,
// attribute values and the places where references are not recognised.
#include "xmlentities.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace fdk::model {

namespace {

struct Fault {
  std::string what;
};

bool nameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool nameChar(unsigned char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The XML name at `at` ("" when none), `at` moved past it.
std::string_view nameAt(std::string_view s, size_t &at) {
  size_t from = at;
  if (at < s.size() && nameStart(static_cast<unsigned char>(s[at])))
    while (at < s.size() && nameChar(static_cast<unsigned char>(s[at]))) ++at;
  return s.substr(from, at - from);
}

void skipBlanks(std::string_view s, size_t &at) {
  while (at < s.size() && blank(s[at])) ++at;
}

// The position just past `close` searched from `at`, or the end of the text.
size_t pastClose(std::string_view s, size_t at, std::string_view close) {
  size_t end = s.find(close, at);
  return end == std::string_view::npos ? s.size() : end + close.size();
}

// Past the end of a declaration `<!...>` that starts at `at`, quoted text skipped.
size_t pastDeclaration(std::string_view s, size_t at) {
  for (size_t i = at + 2; i < s.size(); ++i) {
    if (s[i] == '"' || s[i] == '\'') {
      i = s.find(s[i], i + 1);
      if (i == std::string_view::npos) return s.size();
    } else if (s[i] == '>') {
      return i + 1;
    }
  }
  return s.size();
}

void appendUtf8(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The character a reference `&#...;` starting at `at` names, `at` moved past
// it. A reference to 0 is refused, as is one that names no character.
uint32_t characterReference(std::string_view s, size_t &at) {
  size_t end = s.find(';', at);
  std::string_view ref = s.substr(at, end == std::string_view::npos ? s.size() - at : end + 1 - at);
  bool hex = ref.size() > 2 && ref[2] == 'x';
  std::string_view digits = ref.substr(hex ? 3 : 2);
  if (!digits.empty() && digits.back() == ';') digits.remove_suffix(1);
  uint32_t cp = 0;
  bool valid = end != std::string_view::npos && !digits.empty();
  for (char c : digits) {
    int d = c >= '0' && c <= '9'          ? c - '0'
            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
    if (d < 0 || cp > 0x10FFFF) {
      valid = false;
      break;
    }
    cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
  }
  if (valid && cp == 0) throw Fault{"a character reference to 0 (" + std::string(ref) + ")"};
  if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    throw Fault{"the character reference " + std::string(ref) + " names no character"};
  at += ref.size();
  return cp;
}

struct Entity {
  std::string value;     // the replacement text of an internal entity
  std::string external;  // the external identifier of an external one ("" for internal)
};

class Expander {
 public:
  explicit Expander(std::string_view xml) : xml_(xml) {}

  EntityExpansion run() {
    EntityExpansion result;
    out_.reserve(xml_.size());
    try {
      content(xml_, true);
    } catch (const Fault &f) {
      result.fault = f.what;
      result.offset = at_;
      return result;
    }
    result.changed = changed_;
    if (changed_) result.text = std::move(out_);
    return result;
  }

 private:
  std::string_view xml_;
  std::map<std::string, Entity, std::less<>> entities_;
  std::vector<std::string_view> open_;  // the entities being expanded, outermost first
  size_t expanded_ = 0;
  size_t at_ = 0;  // where in the file the part being worked on lies
  bool changed_ = false;
  std::string out_;

  // Note where a part of the file itself (not of a replacement text) lies.
  void mark(std::string_view s, size_t i) {
    std::less_equal<const char *> notAfter;
    if (notAfter(xml_.data(), s.data()) && notAfter(s.data(), xml_.data() + xml_.size()))
      at_ = static_cast<size_t>(s.data() - xml_.data()) + i;
  }

  void copy(std::string_view s, size_t from, size_t to) { out_.append(s.substr(from, to - from)); }

  // Content: markup is copied, references in text and attribute values expanded.
  void content(std::string_view s, bool top) {
    size_t i = 0;
    while (i < s.size()) {
      size_t next = s.find_first_of("<&", i);
      if (next == std::string_view::npos) next = s.size();
      copy(s, i, next);
      i = next;
      if (i == s.size()) break;
      mark(s, i);
      if (s[i] == '&') {
        reference(s, i, false);
      } else if (s.compare(i, 4, "<!--") == 0) {
        size_t end = pastClose(s, i + 4, "-->");
        copy(s, i, end), i = end;
      } else if (s.compare(i, 9, "<![CDATA[") == 0) {
        size_t end = pastClose(s, i + 9, "]]>");
        copy(s, i, end), i = end;
      } else if (s.compare(i, 2, "<?") == 0) {
        size_t end = pastClose(s, i + 2, "?>");
        copy(s, i, end), i = end;
      } else if (top && s.compare(i, 9, "<!DOCTYPE") == 0) {
        size_t end = doctype(s, i);
        copy(s, i, end), i = end;
      } else if (s.compare(i, 2, "<!") == 0) {
        size_t end = pastDeclaration(s, i);
        copy(s, i, end), i = end;
      } else {
        i = tag(s, i);
      }
    }
  }

  // A start or end tag from `i`: its attribute values expanded. Past its end.
  size_t tag(std::string_view s, size_t i) {
    while (i < s.size() && s[i] != '>') {
      char c = s[i];
      out_ += c;
      ++i;
      if (c != '"' && c != '\'') continue;
      size_t end = s.find(c, i);
      if (end == std::string_view::npos) end = s.size();
      attribute(s.substr(i, end - i));
      i = end;
      if (i < s.size()) out_ += s[i++];
    }
    if (i < s.size()) out_ += s[i++];
    return i;
  }

  // An attribute value (its text between the quotes). A replacement text's
  // quotes are written as references, so they cannot end the value.
  void attribute(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      mark(s, i);
      char c = s[i];
      if (c == '&') {
        reference(s, i, true);
      } else if (c == '<' && !open_.empty()) {
        throw Fault{"the entity &" + std::string(open_.back()) + "; puts a < in an attribute value"};
      } else {
        if (c == '"' && !open_.empty()) {
          out_ += "&quot;";
        } else if (c == '\'' && !open_.empty()) {
          out_ += "&apos;";
        } else {
          out_ += c;
        }
        ++i;
      }
    }
  }

  // A reference at `i` (an `&`): an internal entity's replacement text is
  // expanded in its place; character references and the predefined entities
  // are left to the parser, and an `&` that starts no reference stays text.
  void reference(std::string_view s, size_t &i, bool inAttribute) {
    size_t j = i + 1;
    std::string_view name = nameAt(s, j);
    if (name.empty() || j >= s.size() || s[j] != ';') {
      out_ += '&';
      ++i;
      return;
    }
    size_t end = j + 1;
    static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "apos", "quot"};
    if (std::find(std::begin(kPredefined), std::end(kPredefined), name) != std::end(kPredefined)) {
      copy(s, i, end), i = end;
      return;
    }
    std::string named = "&" + std::string(name) + ";";
    auto it = entities_.find(name);
    if (it == entities_.end()) throw Fault{"the entity " + named + " is not declared"};
    if (!it->second.external.empty())
      throw Fault{"the entity " + named + " is external (" + it->second.external + ") and is not read"};
    if (std::find(open_.begin(), open_.end(), name) != open_.end())
      throw Fault{"the entity " + named + " refers to itself"};
    if (open_.size() >= kMostEntityNesting)
      throw Fault{"entity references nest more than " + std::to_string(kMostEntityNesting) + " deep"};
    const std::string &value = it->second.value;
    expanded_ += std::max<size_t>(1, value.size());
    if (expanded_ > kMostEntityText)
      throw Fault{"entity references expand to more than " + std::to_string(kMostEntityText) + " bytes"};
    changed_ = true;
    i = end;
    open_.push_back(it->first);
    if (inAttribute) {
      attribute(value);
    } else {
      content(value, false);
    }
    open_.pop_back();
  }

  // The DOCTYPE at `i`: the declarations of its internal subset are read.
  // Past its end.
  size_t doctype(std::string_view s, size_t i) {
    for (size_t j = i + 9; j < s.size(); ++j) {
      char c = s[j];
      if (c == '"' || c == '\'') {
        j = s.find(c, j + 1);
        if (j == std::string_view::npos) return s.size();
      } else if (c == '[') {
        j = declarations(s, j + 1);
      } else if (c == '>') {
        return j + 1;
      }
    }
    return s.size();
  }

  // The declarations of the internal subset that starts at `j`; where it ends (its `]`).
  size_t declarations(std::string_view s, size_t j) {
    while (j < s.size() && s[j] != ']') {
      mark(s, j);
      if (s.compare(j, 4, "<!--") == 0) {
        j = pastClose(s, j + 4, "-->");
      } else if (s.compare(j, 2, "<?") == 0) {
        j = pastClose(s, j + 2, "?>");
      } else if (s.compare(j, 8, "<!ENTITY") == 0) {
        j = entity(s, j);
      } else if (s.compare(j, 2, "<!") == 0) {
        j = pastDeclaration(s, j);
      } else if (s[j] == '%') {
        size_t k = j + 1;
        std::string_view name = nameAt(s, k);
        if (!name.empty()) throw Fault{"the parameter entity %" + std::string(name) + "; is not expanded"};
        ++j;
      } else {
        ++j;
      }
    }
    return j;
  }

  // An entity declaration at `j`; past its end. The first declaration of a
  // general entity counts; parameter entities are only declared, never used.
  size_t entity(std::string_view s, size_t j) {
    size_t end = pastDeclaration(s, j);
    size_t k = j + 8;
    skipBlanks(s, k);
    bool parameter = k < s.size() && s[k] == '%';
    if (parameter) ++k, skipBlanks(s, k);
    std::string name(nameAt(s, k));
    skipBlanks(s, k);
    if (name.empty() || k >= end) return end;
    Entity e;
    if (s[k] == '"' || s[k] == '\'') {
      size_t close = s.find(s[k], k + 1);
      if (close == std::string_view::npos || close >= end) return end;
      e.value = literal(s.substr(k + 1, close - k - 1));
    } else {
      std::string_view id = s.substr(k, end - 1 - k);
      while (!id.empty() && blank(id.back())) id.remove_suffix(1);
      if (id.empty()) return end;  // no value: declares nothing
      e.external = std::string(id);
    }
    if (!parameter) entities_.emplace(std::move(name), std::move(e));
    return end;
  }

  // An entity's replacement text from its literal: character references are
  // replaced now, general references are kept for the use.
  static std::string literal(std::string_view s) {
    std::string value;
    for (size_t i = 0; i < s.size();) {
      if (s.compare(i, 2, "&#") == 0) {
        appendUtf8(value, characterReference(s, i));
        continue;
      }
      if (s[i] == '%') {
        size_t k = i + 1;
        std::string_view name = nameAt(s, k);
        if (!name.empty() && k < s.size() && s[k] == ';')
          throw Fault{"the parameter entity %" + std::string(name) + "; is not expanded"};
      }
      value += s[i++];
    }
    return value;
  }
};

}  // namespace

EntityExpansion expandEntities(std::string_view xml) { return Expander(xml).run(); }

}  // namespace fdk::model
