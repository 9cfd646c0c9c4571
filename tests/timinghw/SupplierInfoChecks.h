#pragma once

#include <QLabel>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/GMA.h"
#include "support/RealInput.h"
#include "support/UrlCatcher.h"

namespace kv::test {

// The supplier's information label, picture and address on a shown page of
// either set-up editor; a click on the address opens it through the desktop
// and leaves the editor open.
template <class Editor>
void ExpectSupplierInfoOpensItsAddress(Editor& dlg)
{
    ASSERT_TRUE(dlg.Label6->isVisible());
    EXPECT_EQ(dlg.Label5->text().toStdString(), GMA().GetMessage("TimingRCSetupDlg", "Information") + ":");
    EXPECT_TRUE(dlg.Label5->isVisible());
    EXPECT_TRUE(dlg.Image1->isVisible());
    EXPECT_FALSE(dlg.Image1->pixmap().isNull());
    EXPECT_EQ(dlg.Image1->toolTip(), dlg.Label6->text());
    UrlCatcher desktop;
    ClickAt(dlg.Label6);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front(), QUrl(dlg.Label6->text()));
    EXPECT_TRUE(desktop.opened.front().scheme() == QLatin1String("https"));
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace kv::test
