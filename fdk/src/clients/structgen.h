// The stand-in "Structure Generator" client (structgen.cpp).
#pragma once

#include <string>

#include "state.h"

namespace fdk::model {

// Take one message of the Structure Generator: "INPUTDOCID n", "RULEDOCID n"
// (open documents), "OUTPUTDOCNAME path", and "StructureDoc", which writes the
// input, structured by the conversion table, at the output name. Returns 0 when
// done, -1 (with a transcript line saying why) for a message it refuses.
int structureGenerator(StandInClient &client, const std::string &message);

}  // namespace fdk::model
