#pragma once
// A row of a resource table read into the document the JSON library's own parse gives, by a quick reader
// for the plain rows the tables hold: ASCII strings without escapes, numbers, literals, arrays and objects
// of distinct keys. The library's parse builds its document through a general lexer at some 230
// instructions a byte, which made reading the sprite table a sixth of a short run.
//
// False when the text is outside the quick reader's reach (an escape, a byte past ASCII, a repeated key, a
// number out of a double's range, deep nesting) or is not JSON at all: the caller then parses it with the
// library, which gives the same document or the same error as ever.
#include <string_view>

#include "engine/Json.h"

namespace engine {

bool ReadPlainRow(std::string_view text, JsonValue& out);

}  // namespace engine
