// Entity references of an XML file being imported: the internal general
// entities its DOCTYPE declares are expanded before the file is parsed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fdk::model {

// How much text the references of one file may expand to together (each
// reference counting at least one byte), and how deep they may nest.
constexpr size_t kMostEntityText = size_t{8} << 20;
constexpr size_t kMostEntityNesting = 64;

struct EntityExpansion {
  bool changed = false;  // some reference was expanded: parse `text` in place of the file
  std::string text;
  std::string fault;  // why the file is refused ("" when it is not)
  size_t offset = 0;  // where in the file the fault lies
};

// Expand the references to internal general entities in a well-formed XML text,
// in content and attribute values, as the XML rules have it: character
// references in a declared value are replaced when it is declared, general
// references in it when it is used; the first declaration of a name counts;
// the five predefined entities and character references are left to the
// parser. A reference to an undeclared or external entity, a parameter entity
// reference, a loop and an expansion past the bounds are faults; no file is
// ever read. Text that is no reference (a lone `&`) is kept as it is.
EntityExpansion expandEntities(std::string_view xml);

}  // namespace fdk::model
