#include "core/MessageCatalogue.h"

#include "core/GMA.h"

namespace kv {

void BuildBuiltInCatalogue(TGMA& gma)
{
    gma.AddLanguage("Deutsch", 7);
    gma.AddLanguage("English", 9);
}

} // namespace kv
