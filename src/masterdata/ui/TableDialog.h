#pragma once

#include <string>
#include <vector>

#include "masterdata/MasterData.h"
#include "masterdata/ui/FormEdits.h"
#include "masterdata/ui/MasterDataDialog.h"

namespace kv {

// A master-data form over one table of the program's set: the count, the
// picker texts, delete and the default flag come from the table (the flag
// is left alone by tables without one). No Q_OBJECT here, as moc takes no
// templates; the forms deriving from it carry their own.
template <class TList, TList& (*Table)(), class TBase = TMasterDataDialog>
class TTableDialog : public TBase {
protected:
    using TBase::TBase;

    int RecordCount() const override { return Table().Count(); }
    std::vector<std::string> PickerTexts() const override { return TextsOf(Table()); }
    bool DeleteRecord(int index) override { return Table().Delete(index); }
    void EnsureOneDefault() override { Table().EnsureOneDefault(); }
};

} // namespace kv
