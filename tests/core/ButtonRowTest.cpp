/*
 * Checks the layout from ButtonRow. The left buttons sit at the left edge, a stretch separates
 * them from the right buttons, and the right buttons keep their given order and end at the
 * layout's right content edge. It also checks that the button named as default becomes the
 * dialog's default, so Return in the edit clicks it and not the other button. ButtonRowDialog
 * builds the dialog, and a pointer to member picks the default.
 */
#include "core/ui/ButtonRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "support/RealInput.h"

namespace kv {
namespace ButtonRowTest {

// A dialog with an edit above a row of "Export" at the left and "OK",
// "Cancel" at the right.
struct ButtonRowDialog {
    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);
    QPushButton* exportButton = new QPushButton(QStringLiteral("Export"), &dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);

    // defaultButton is a pointer to member, so a test can name ok or cancel before the buttons
    // exist. nullptr gives no default.
    explicit ButtonRowDialog(QPushButton* ButtonRowDialog::*defaultButton)
    {
        auto* root = new QVBoxLayout(&dialog);
        root->addWidget(edit);
        root->addLayout(ButtonRow({exportButton}, {ok, cancel}, defaultButton ? this->*defaultButton : nullptr));
        // The 600-pixel width makes the stretch gap wider than the 100 pixels the layout test
        // expects.
        dialog.resize(600, 100);
    }
};

TEST(ButtonRow, LeftButtonsAtTheLeftEdgeTheOthersAtTheRightInTheirOrder)
{
    ButtonRowDialog d(nullptr);
    ASSERT_TRUE(test::ShowActive(&d.dialog));
    const int contentRight = d.dialog.layout()->contentsRect().right();
    EXPECT_LT(d.exportButton->geometry().right(), d.ok->geometry().left());
    EXPECT_LT(d.ok->geometry().right(), d.cancel->geometry().left());
    // The stretch sits between the two groups.
    EXPECT_GT(d.ok->geometry().left() - d.exportButton->geometry().right(), 100);
    EXPECT_EQ(d.cancel->geometry().right(), contentRight);
}

TEST(ButtonRow, EnterInTheEditPressesTheNamedDefaultButton)
{
    for (QPushButton* ButtonRowDialog::*named : {&ButtonRowDialog::ok, &ButtonRowDialog::cancel}) {
        ButtonRowDialog d(named);
        QPushButton* expected = d.*named;
        QPushButton* other = expected == d.ok ? d.cancel : d.ok;
        EXPECT_TRUE(expected->isDefault());
        EXPECT_FALSE(other->isDefault());
        QSignalSpy pressed(expected, &QPushButton::clicked);
        QSignalSpy notPressed(other, &QPushButton::clicked);
        ASSERT_TRUE(test::ShowActive(&d.dialog));
        d.edit->setFocus();
        QTRY_VERIFY(d.edit->hasFocus());
        // Return goes to the focused edit. QTRY_COMPARE waits until the click has been delivered.
        test::PressFocusedKey(Qt::Key_Return);
        QTRY_COMPARE(pressed.count(), 1);
        EXPECT_EQ(notPressed.count(), 0);
    }
}

} // namespace ButtonRowTest
} // namespace kv
