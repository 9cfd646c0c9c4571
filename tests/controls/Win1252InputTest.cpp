// Typing into the program's edits stops at characters Windows-1252 cannot
// hold, and the user is told once per refused input.
#include "controls/Win1252Input.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"

namespace kv::test {
namespace Win1252InputTest {

// A character as a keyboard layout or input method delivers it, to the focused widget.
void TypeCharacter(QChar ch)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(focus, &press);
    QApplication::sendEvent(focus, &release);
}

} // namespace Win1252InputTest

namespace Win1252InputTest {

TEST(Win1252Input, FlatAndPlainEditsStopAtWhatTheCodePageCannotHold)
{
    ScriptedResponder ui;
    const std::string refusal = GMA().GetMessage("MasterData", "NotInCodePage");
    QWidget window;
    auto* flat = new TmxFlatEdit(&window);
    auto* plain = new QLineEdit(&window);
    LimitInputToWin1252(plain);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(flat);
    layout->addWidget(plain);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QLineEdit* edit : {static_cast<QLineEdit*>(flat), plain}) {
        ui.Clear();
        TypeOver(edit, QStringLiteral("Bahn 2"));
        Win1252InputTest::TypeCharacter(QChar(0x03A9));   // Omega
        Win1252InputTest::TypeCharacter(QChar(0x00E4));   // a umlaut
        Win1252InputTest::TypeCharacter(QChar(0x20AC));   // euro
        EXPECT_EQ(edit->text(), QStringLiteral("Bahn 2") + QChar(0x00E4) + QChar(0x20AC));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts() == std::vector<std::string>{refusal}; }));
        // A paste with one such character is not taken at all.
        QApplication::clipboard()->setText(QStringLiteral(" Ring ") + QChar(0x4E2D));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("Bahn 2") + QChar(0x00E4) + QChar(0x20AC));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts().size() == 2; }));
    }
}

TEST(Win1252Input, AFullEditRefusesSilently)
{
    ScriptedResponder ui;
    TmxFlatEdit edit;
    edit.setMaxLength(3);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    TypeOver(&edit, QStringLiteral("abcd"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    QTest::qWait(50);
    EXPECT_TRUE(ui.Texts().empty());
}

} // namespace Win1252InputTest

} // namespace kv::test
