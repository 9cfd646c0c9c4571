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
        TypeCharacters(QString(QChar(0x03A9)));   // Omega
        TypeCharacters(QString(QChar(0x00E4)));   // a umlaut
        TypeCharacters(QString(QChar(0x20AC)));   // euro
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

// A text the program put there (a path a file dialog chose) is not judged,
// only what is typed or pasted into it: a character that doesn't fit is
// refused, also as the first key after it; the keys that fit go in untold,
// and Return still ends the input.
TEST(Win1252Input, OnlyWhatIsTypedOrPastedIsJudged)
{
    ScriptedResponder ui;
    const std::string refusal = GMA().GetMessage("MasterData", "NotInCodePage");
    TmxFlatEdit edit;
    int returns = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    ClickAt(&edit);
    const QString path = QStringLiteral("/home/club/\u0141\u00f3d\u017a/");   // "Łódź"
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ui.Clear();
        edit.setText(pass == 0 ? path : QString());
        edit.setText(path);
        TypeCharacters(QString(QChar(0x03A9)));
        EXPECT_EQ(edit.text(), path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts() == std::vector<std::string>{refusal}; }));
        QApplication::clipboard()->setText(QStringLiteral("x") + QChar(0x0142));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts().size() == 2; }));
        ui.Clear();
        TypeCharacters(QStringLiteral("Lauf 1"));
        QApplication::clipboard()->setText(QStringLiteral(".txt"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), path + QStringLiteral("Lauf 1.txt"));
        EXPECT_EQ(returns, pass + 1);
        QTest::qWait(50);
        EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
    }
}

// A file name or path is never stored: its edit takes any character.
TEST(Win1252Input, AnEditOfAFileNameTakesAnyCharacter)
{
    ScriptedResponder ui;
    TmxFlatEdit edit;
    LetInputBeAnyText(&edit);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    ClickAt(&edit);
    const QString typed = QStringLiteral("Berichte/") + QChar(0x03A9) + QStringLiteral("/x.txt");
    TypeCharacters(typed);
    EXPECT_EQ(edit.text(), typed);
    QTest::qWait(50);
    EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
}

} // namespace Win1252InputTest

} // namespace kv::test
