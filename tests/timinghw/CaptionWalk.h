#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kv::test {

// Every caption of a form, its own and its children's (labels, buttons,
// group boxes, page tabs): one line per caption that is empty. A missing
// message key gives an empty text, so this also catches keys the table
// does not hold. Widgets hidden on purpose are left out, and so are the
// check boxes `uncaptioned` names (they sit beside their own label).
inline std::vector<std::string> EmptyCaptions(QWidget& form, const std::function<bool(QWidget*)>& uncaptioned = {})
{
    std::vector<std::string> faults;
    const auto name = [](const QObject* o) { return o->objectName().toStdString() + " (" + o->metaObject()->className() + ")"; };
    if (form.windowTitle().isEmpty())
        faults.push_back("window title");
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->isHidden() || (uncaptioned && uncaptioned(w)))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text().isEmpty() && l->pixmap().isNull())
            faults.push_back(name(l));
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().isEmpty() && b->icon().isNull() &&
                                                               !b->objectName().isEmpty())
            faults.push_back(name(b));
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->title().isEmpty())
            faults.push_back(name(g));
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i).isEmpty())
                    faults.push_back(name(t) + " tab " + std::to_string(i));
    }
    return faults;
}

} // namespace kv::test
