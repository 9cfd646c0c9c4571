#include "controls/Win1252Input.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <exception>

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {
namespace {

class TWin1252Validator final : public QValidator {
public:
    explicit TWin1252Validator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int&) const override
    {
        const bool fits = FitsWin1252(input.toStdString());
        m_refused = !fits;
        return fits ? Acceptable : Invalid;
    }

    // Whether the last input was refused for a character, not for the
    // edit's length or mask; asking clears it.
    bool TakeRefusal()
    {
        const bool refused = m_refused;
        m_refused = false;
        return refused;
    }

private:
    mutable bool m_refused = false;
};

void ShowRefusal()
{
    try {
        ShowMessage(GMA().GetMessage("MasterData", "NotInCodePage"), TMsgDlgType::Error, MsgButtons::OK);
    } catch (const std::exception& e) {
        // Never past Qt: the plain box still tells the user something was refused.
        MessageSink().ShowPlainError(e.what());
    }
}

} // namespace

void LimitInputToWin1252(QLineEdit* edit)
{
    auto* validator = new TWin1252Validator(edit);
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
        if (!validator->TakeRefusal() || edit->property("kvRefusalPending").toBool())
            return;
        // Told once the key or paste has been handled, so the box does not
        // open inside the edit's own input handling; one box per burst.
        edit->setProperty("kvRefusalPending", true);
        QTimer::singleShot(0, edit, [edit] {
            ShowRefusal();
            edit->setProperty("kvRefusalPending", false);
        });
    });
}

} // namespace kv
