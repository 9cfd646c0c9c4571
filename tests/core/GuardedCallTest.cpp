/*
 * Checks the guarded entry points. ConnectGuarded ties a signal to a handler whose thrown errors
 * are reported rather than propagated, TGuardedApplication reports what escapes an event handler,
 * and RunModal runs a dialog's own exec under a marker property. A ScriptedResponder captures the
 * reports: an error with a catalogue message is shown translated into the current language, and
 * one with only a detail is shown in the plain box. ThrowingDialog sends a real mouse click, so
 * the throw passes through Qt's normal dispatch.
 */
#include "core/ui/GuardedCall.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "FormTexts.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/ui/GuardedApplication.h"
#include "support/ModalDriver.h"
#include "support/ScriptedResponder.h"

namespace kv::test {
namespace GuardedCallTest {

// A dialog with one button whose handler throws the error given.
struct ThrowingDialog {
    explicit ThrowingDialog(EKorvaneError error)
    {
        auto* layout = new QVBoxLayout(&dialog);
        button = new QPushButton(QStringLiteral("Go"), &dialog);
        layout->addWidget(button);
        // The handler captures the error by value and throws a copy on each click.
        ConnectGuarded(button, &QPushButton::clicked, &dialog, [error] { throw error; });
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // A real click on the window where the button is; Qt finds the button.
    void Click()
    {
        // mouseClick on the window handle takes window coordinates, so the button's centre is
        // first mapped into the dialog.
        const QPoint at = button->mapTo(&dialog, button->rect().center());
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
    }

    QDialog dialog;
    QPushButton* button = nullptr;
};

TEST(GuardedEntries, AnErrorFromAButtonShowsItsMessageInTheCurrentLanguage)
{
    PrepareFormTexts();
    ScriptedResponder responder;
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{0, "Unbekanntes Dateiformat!"}, Case{1, "Unknown file format!"}}) {
        GMA().SetCurrentLanguage(c.language);
        responder.Clear();
        // The error carries a group, a message name and a log detail. Only the translated message
        // may reach the user, and no plain error.
        ThrowingDialog d(EKorvaneError("Main", "UnknownFile", {}, "detail for the log"));
        d.Click();
        ASSERT_EQ(responder.messages.size(), 1u) << c.language;
        EXPECT_EQ(responder.messages[0].text, c.text);
        EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
        EXPECT_EQ(responder.messages[0].buttons, MsgButtons::OK);
        EXPECT_TRUE(responder.plainErrors.empty());
        EXPECT_TRUE(d.dialog.isVisible());  // the program goes on
    }
    GMA().SetCurrentLanguage(1);
}

TEST(GuardedEntries, AnErrorWithoutAMessageShowsItsDetailInThePlainBox)
{
    PrepareFormTexts();
    ScriptedResponder responder;
    // An ERangeError carries no catalogue message, so its detail string goes to the plain box
    // unchanged.
    ThrowingDialog d(ERangeError("position 300 outside 1..250"));
    d.Click();
    EXPECT_TRUE(responder.messages.empty());
    ASSERT_EQ(responder.plainErrors.size(), 1u);
    EXPECT_EQ(responder.plainErrors[0], "position 300 outside 1..250");
}

// A widget whose own event handling throws, as a handler that forgot its
// guard would.
class UnguardedWidget : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EKorvaneError("Main", "UnknownFile");
        return QWidget::event(e);
    }
};

TEST(GuardedEntries, TheLastResortReportsWhatEscapesAnEntryAndGoesOn)
{
    // The test program's application must be a TGuardedApplication; a plain one would let the
    // throw leave sendEvent.
    ASSERT_NE(dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()), nullptr);
    PrepareFormTexts();
    GMA().SetCurrentLanguage(1);
    ScriptedResponder responder;
    UnguardedWidget w;
    QEvent e(QEvent::User);
    // sendEvent returns false because the event counts as unhandled once the throw has been caught
    // and reported.
    EXPECT_FALSE(QApplication::sendEvent(&w, &e));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Unknown file format!");
    QEvent again(QEvent::User);
    // A second throw is reported as well, showing the application keeps running after the first.
    QApplication::sendEvent(&w, &again);
    EXPECT_EQ(responder.messages.size(), 2u);
}

TEST(GuardedEntries, TheHandlerTakesTheSignalsArgumentsOrNone)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    int picked = -1;
    int calls = 0;
    // Two handlers sit on one signal, one taking the index argument and one taking none. Both run
    // once for the single change.
    ConnectGuarded(&combo, &QComboBox::currentIndexChanged, &combo, [&picked](int index) { picked = index; });
    ConnectGuarded(&combo, &QComboBox::currentIndexChanged, &combo, [&calls] { ++calls; });
    combo.setCurrentIndex(1);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(calls, 1);
}

// A modal run is the dialog's own exec(), marked as a modal run while it
// lasts: a window merely shown modally is not.
TEST(GuardedEntries, ModalRunsAreTheDialogsOwnAndMarkedWhileTheyLast)
{
    QDialog dialog;
    QDialog shownModally;
    shownModally.setWindowModality(Qt::ApplicationModal);
    std::vector<QDialog*> seen;
    {
        // ModalDriver stands in for the user during RunModal. It receives the dialog being run,
        // and its return value, 7, becomes RunModal's result.
        ModalDriver modal([&](QDialog& d) {
            seen.push_back(&d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.isModal());
            // A window shown modally inside the run must not count as a modal run, so seen must
            // end up holding only dialog.
            shownModally.show();
            QApplication::processEvents();
            shownModally.hide();
            return 7;
        });
        EXPECT_EQ(RunModal(dialog), 7);
    }
    EXPECT_EQ(seen, std::vector<QDialog*>{&dialog});
    EXPECT_FALSE(dialog.isVisible());
    // Once the run ends, the dialog is hidden and the marker property has been removed.
    EXPECT_FALSE(dialog.property(kModalRunProperty).isValid());
}

} // namespace GuardedCallTest
} // namespace kv::test
