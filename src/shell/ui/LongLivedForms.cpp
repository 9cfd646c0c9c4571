#include "shell/ui/LongLivedForms.h"

#include <QWidget>

namespace kv {

TLongLivedForms::~TLongLivedForms()
{
    while (!m_owned.empty())
        m_owned.pop_back();
}

void TLongLivedForms::Register(TFormSlot slot, QWidget* form, std::function<void()> translate, bool owned)
{
    Entry& e = m_slots[Index(slot)];
    e.registered = true;
    e.form = form;
    e.translate = std::move(translate);
    if (form && owned)
        m_owned.emplace_back(form);
}

void TLongLivedForms::TranslateAll() const
{
    for (const Entry& e : m_slots)
        if (e.registered && e.translate)
            e.translate();
}

} // namespace kv
