#pragma once

#include <string_view>

namespace kv {

// A name the user typed holds control characters (a pasted tab or line
// break): shows the refusal and answers true. Texts read from files keep
// theirs; only typing new ones is refused.
bool RefuseControlCharacters(std::string_view typed);

// No name was typed: asks for one and answers true.
bool RefuseMissingName(std::string_view typed);

} // namespace kv
