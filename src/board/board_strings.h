// The number and split readers of the board strings are those of every document reader
// (content/xml_text.h); these names are kept for the board code that reads them so. New code
// includes content/xml_text.h.
#pragma once

#include "content/xml_text.h"

namespace board {

using content::parseFloat;
using content::parseInt;
using content::split;

}  // namespace board
