#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "shell/ui/MainFunctionPanel.h"

namespace kv::test {

// The main window's menus, items and home screen, found by the object names
// the window gives them, as a user finds them by their place.
inline QMenu* MenuNamed(const QMainWindow& window, const char* name)
{
    auto* menu = window.menuBar()->findChild<QMenu*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    EXPECT_NE(menu, nullptr) << name;
    return menu;
}

inline QAction* ItemNamed(const QMainWindow& window, const char* name)
{
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
    ADD_FAILURE() << "no menu item " << name;
    return nullptr;
}

inline TMainFunctionPanel* HomeScreenOf(const QMainWindow& window)
{
    auto* panel = window.findChild<TMainFunctionPanel*>(QStringLiteral("HomeScreen"));
    EXPECT_NE(panel, nullptr);
    return panel;
}

} // namespace kv::test
