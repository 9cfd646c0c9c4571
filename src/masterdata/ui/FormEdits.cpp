#include "masterdata/ui/FormEdits.h"

#include "controls/FlatEdit.h"
#include "masterdata/ui/FormTexts.h"

namespace kv {

namespace {
constexpr int kNumberEditWidth = 80;
} // namespace

TmxFlatEdit* NameEditOf(QWidget* parent, size_t maxLength)
{
    auto* e = new TmxFlatEdit(parent);
    e->setMaxLength(static_cast<int>(maxLength));
    return e;
}

TmxFlatEdit* NumberEditOf(QWidget* parent)
{
    auto* e = new TmxFlatEdit(parent);
    e->setMaximumWidth(kNumberEditWidth);
    e->setAlignment(Qt::AlignRight);
    return e;
}

std::string Name20(const TmxFlatEdit* e) { return FieldText(StdText(e->text()), kMasterNameSize); }

} // namespace kv
