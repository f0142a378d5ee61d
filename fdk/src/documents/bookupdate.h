// A book update's work on the model: numbering and generated files.
#pragma once

#include <string>

namespace fdk::model {

class Book;

// Bring a book up to date: with `generatedFiles`, rebuild each generated
// component (type not 16, regeneration flag 517 set) from the ordinary ones;
// with `numbering`, number the pages on from component to component. Closed
// components are opened off screen and, when changed, saved and closed again.
// Components that cannot be opened are passed over. This routine cannot fail.
void updateBook(Book &book, bool generatedFiles, bool numbering);
// The book's document components as an update sees them, in book order: each
// file name with its type (component property 531) and regeneration flag (517).
std::string componentsAsUpdated(const Book &book);

}  // namespace fdk::model
