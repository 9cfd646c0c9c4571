#include "controls/Win1252Input.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <exception>

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {
namespace {

class TWin1252Validator final : public QValidator {
public:
    explicit TWin1252Validator(QLineEdit* edit) : QValidator(edit), m_accepted(edit->text()) {}

    State validate(QString& input, int&) const override
    {
        const bool fits = FitsWin1252(Added(input).toStdString());
        m_refused = !fits;
        m_refusedText = fits ? QString() : input;
        return fits ? Acceptable : Invalid;
    }

    // The edit's text once it has been taken, from the user or the program.
    // True when it is a text judged not to fit: the program set it, for a
    // refused input never becomes the edit's text.
    bool Accepted(const QString& text)
    {
        m_accepted = text;
        const bool setDespiteRefusal = !m_refusedText.isNull() && text == m_refusedText;
        m_refusedText = QString();
        if (setDespiteRefusal)
            m_refused = false;
        return setDespiteRefusal;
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
    // What `input` holds beyond the text last taken: the keys typed or the
    // text pasted, between what stayed before and after it.
    QString Added(const QString& input) const
    {
        const qsizetype common = std::min(m_accepted.size(), input.size());
        qsizetype head = 0;
        while (head < common && m_accepted[head] == input[head])
            ++head;
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        qsizetype tail = 0;
        while (tail < common - head && m_accepted[m_accepted.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        return input.mid(head, input.size() - head - tail);
    }

    QString m_accepted;
    mutable bool m_refused = false;
    mutable QString m_refusedText;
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
    QObject::connect(edit, &QLineEdit::textChanged, validator, [edit, validator](const QString& text) {
        if (!validator->Accepted(text))
            return;
        // The edit keeps a text set so as input it found invalid, and then
        // takes the next key unjudged; set once more, it finds it valid.
        const QSignalBlocker quiet(edit);
        edit->setText(QString());
        edit->setText(text);
    });
    QObject::connect(edit, &QLineEdit::inputRejected, validator, [edit, validator] {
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

void LetInputBeAnyText(QLineEdit* edit)
{
    auto* validator = dynamic_cast<TWin1252Validator*>(const_cast<QValidator*>(edit->validator()));
    if (!validator)
        return;
    edit->setValidator(nullptr);
    delete validator;  // and its connections with it
}

} // namespace kv
