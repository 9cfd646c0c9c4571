/*
 * Checks how a form check result is shown. A passing TFormCheck is accepted without any message. A
 * refusal built by RefuseControl gets its text and kind set afterwards. It is then rejected, shown
 * once through the responder with that text and kind, and the focus moves to the refused control.
 */
#include "core/ui/FormCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "support/ScriptedResponder.h"

namespace kv {
namespace FormCheckTest {

TEST(FormCheck, ARefusalSaysWhyAndPutsTheFocusOnTheControlAPassSaysNothing)
{
    test::ScriptedResponder responder;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(QStringLiteral("fine"), &form);
    auto* second = new QLineEdit(QStringLiteral("12x"), &form);
    layout->addWidget(first);
    layout->addWidget(second);
    // The window must be shown and active before focus can change, and QTRY_VERIFY waits for the
    // event loop to deliver it.
    form.show();
    form.activateWindow();
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    EXPECT_TRUE(AcceptFormCheck(TFormCheck{}));
    EXPECT_TRUE(responder.messages.empty());

    // The message shown is the Text set on the next line, as the checks below show.
    TFormCheck refused = RefuseControl(second, "Any", "Key");
    refused.Text = "Please enter a number between 1 and 99";
    refused.Kind = TMsgDlgType::Warning;
    EXPECT_FALSE(refused.Passed());
    EXPECT_FALSE(AcceptFormCheck(refused));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Please enter a number between 1 and 99");
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Warning);
    QTRY_VERIFY(second->hasFocus());
}

} // namespace FormCheckTest
} // namespace kv
