#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <cstdlib>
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

// Every page of `tabs` shown through `showPage` (real input): one line per
// layout fault found by `faultsOf`, with the page's number. With
// KV_SCREENSHOT_DIR set, each page is saved there as "<prefix>-<de|en>-<page>.png".
inline std::vector<std::string> PageFaults(QWidget& form, QTabWidget& tabs, const std::function<void(int)>& showPage,
                                           const std::function<std::vector<std::string>(QWidget&)>& faultsOf,
                                           const QString& prefix, int language)
{
    std::vector<std::string> faults;
    for (int page = 0; page < tabs.count(); ++page) {
        showPage(page);
        for (const std::string& f : faultsOf(form))
            faults.push_back("page " + std::to_string(page) + ": " + f);
        if (const char* dir = std::getenv("KV_SCREENSHOT_DIR"))
            form.grab().save(QDir(QString::fromLocal8Bit(dir))
                                 .filePath(QStringLiteral("%1-%2-%3.png")
                                               .arg(prefix, language == 0 ? QStringLiteral("de") : QStringLiteral("en"))
                                               .arg(page + 1)));
    }
    return faults;
}

} // namespace kv::test
