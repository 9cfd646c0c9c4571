/*
 * Checks that asking for help with no help installed shows one non-modal notice, however often
 * help is asked, while each request's context is still recorded.
 */
#include "platform/HelpStandIn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

namespace kv {
namespace {

int VisibleNotices()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpNotice" && w->isVisible())
            ++n;
    return n;
}

TEST(HelpStandIn, TellsOnceThatNoHelpIsInstalledWithoutWaiting)
{
    THelpStandIn help;
    help.ShowHelp(10040);   // returns at once: the notice does not wait
    EXPECT_TRUE(help.NoticeShown());
    EXPECT_EQ(VisibleNotices(), 1);
    help.ShowHelp(27010);
    EXPECT_EQ(VisibleNotices(), 1);
    EXPECT_EQ(help.LastContext(), 27010);
    // Closing the notice keeps later tests from counting it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpNotice")
            w->close();
}

} // namespace
} // namespace kv
