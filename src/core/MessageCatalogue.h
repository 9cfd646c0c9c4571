#pragma once

namespace kv {

class TGMA;

// Fills an empty table with the built-in languages (German 0, English 1)
// and the built-in groups and messages in their fixed order.
void BuildBuiltInCatalogue(TGMA& gma);

} // namespace kv
