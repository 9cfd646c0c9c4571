// The decimal spin edit: key filter, clamping, formatting, Esc and the check
// when the focus leaves.
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "controls/ControlsTestSupport.h"

namespace kv {
namespace FlatSpinEditTest {

// Fixes the separator to '.' so the texts typed and expected below use a point. Bounds and
// decimals are set after it, and ownership stays with the returned pointer.
std::unique_ptr<TmxFlatFloatSpinEdit> MakeEdit(double min = 0, double max = 100, int decimals = 2)
{
    auto e = std::make_unique<TmxFlatFloatSpinEdit>();
    e->SetDecimalSeparator('.');
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetDecimals(decimals);
    return e;
}

struct TypingCase {
    const char* name;
    double min;
    int decimals;
    const char* before;
    int selStart; // cursor when selLen is 0
    int selLen;
    char key;
    const char* after;
};

class SpinTypingTest : public ::testing::TestWithParam<TypingCase> {};

// The selection or cursor is set before the key. When selLen is positive the key replaces the
// selection; otherwise it goes in at selStart.
TEST_P(SpinTypingTest, FiltersTheTypedKey)
{
    const TypingCase& c = GetParam();
    auto e = MakeEdit(c.min, 1000, c.decimals);
    e->setText(c.before);
    if (c.selLen > 0)
        e->setSelection(c.selStart, c.selLen);
    else
        e->setCursorPosition(c.selStart);
    QTest::keyClick(e.get(), c.key);
    EXPECT_EQ(e->text().toStdString(), std::string(c.after)) << c.name;
}

// A minus is accepted only when the minimum is negative, only at the start, and only once. A
// separator is refused when it would leave more decimals than allowed: "1234" with a point after
// the 1 would have three. A separator into empty or fully selected text completes to "0.0". A key
// over a selection replaces it.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpinTypingTest,
    ::testing::Values(
        TypingCase{"digit", 0, 2, "12", 2, 0, '3', "123"},
        TypingCase{"letter refused", 0, 2, "12", 2, 0, 'a', "12"},
        TypingCase{"minus refused when min is not negative", 0, 2, "", 0, 0, '-', ""},
        TypingCase{"minus alone becomes -0", -5, 2, "", 0, 0, '-', "-0"},
        TypingCase{"minus at the start", -5, 2, "5", 0, 0, '-', "-5"},
        TypingCase{"minus after a digit refused", -5, 2, "5", 1, 0, '-', "5"},
        TypingCase{"second minus refused", -5, 2, "-5", 0, 0, '-', "-5"},
        TypingCase{"digit before the minus refused", -5, 2, "-5", 0, 0, '3', "-5"},
        TypingCase{"third decimal refused", 0, 2, "1.23", 4, 0, '4', "1.23"},
        TypingCase{"second decimal taken", 0, 2, "1.2", 3, 0, '3', "1.23"},
        TypingCase{"separator refused without decimals", 0, 0, "12", 2, 0, '.', "12"},
        TypingCase{"separator alone becomes 0.0", 0, 2, "", 0, 0, '.', "0.0"},
        TypingCase{"separator over a selection", 0, 2, "1.5", 0, 3, '.', "0.0"},
        TypingCase{"second separator refused", 0, 2, "1.5", 1, 0, '.', "1.5"},
        TypingCase{"separator leaving too many decimals refused", 0, 2, "1234", 1, 0, '.', "1234"},
        TypingCase{"exponent", 0, 2, "1", 1, 0, 'E', "1E"},
        TypingCase{"second exponent refused", 0, 2, "1E2", 3, 0, 'E', "1E2"},
        TypingCase{"selection replaced", 0, 2, "5.00", 0, 4, '7', "7"}),
    [](const auto& info) { return test::CaseName(info.param.name); });

// The completed "0.0" has its final 0 selected, so the next digit replaces it: '5' makes "0.5".
TEST(TmxFlatFloatSpinEdit, SeparatorCompletionSelectsTheLastDigit)
{
    auto e = MakeEdit();
    e->clear();
    QTest::keyClick(e.get(), '.');
    EXPECT_EQ(e->text(), QString("0.0"));
    EXPECT_EQ(e->selectionStart(), 2);
    EXPECT_EQ(e->selectedText(), QString("0"));
    QTest::keyClick(e.get(), '5');
    EXPECT_EQ(e->text(), QString("0.5"));
}

// A new edit shows its minimum, 0, and is right-aligned at its default width.
TEST(TmxFlatFloatSpinEdit, StartsAtTheMinimumWithItsDecimals)
{
    TmxFlatFloatSpinEdit e;
    e.SetDecimalSeparator('.');
    e.SetDecimals(2);
    EXPECT_EQ(e.Value(), 0.0);
    EXPECT_EQ(e.width(), TmxFlatFloatSpinEdit::kDefaultWidth);
    EXPECT_EQ(e.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(TmxFlatFloatSpinEdit, ValueClampsAndFormats)
{
    auto e = MakeEdit(0, 100, 2);
    e->SetValue(150);
    EXPECT_EQ(e->text(), QString("100.00"));
    e->SetValue(-3);
    EXPECT_EQ(e->text(), QString("0.00"));
    e->SetValue(12.345);
    EXPECT_EQ(e->text(), QString("12.35"));
    e->setText("abc");
    EXPECT_EQ(e->Value(), 0.0);
}

// Bounds of 0 and 0 switch clamping off, so 5 is kept and formatted.
TEST(TmxFlatFloatSpinEdit, EqualBoundsDoNotClamp)
{
    auto e = MakeEdit(0, 0, 2);
    e->SetValue(5);
    EXPECT_EQ(e->text(), QString("5.00"));
}

// With equal bounds nothing clamps, and 1e308 + 1e308 overflows a double to infinity. The step
// must then leave the text as it was, not write an infinite value.
TEST(TmxFlatFloatSpinEdit, OverflowingStepLeavesTheText)
{
    auto e = MakeEdit(0, 0, 0);
    e->SetValue(1e308);
    const QString before = e->text();
    e->SetIncrement(1e308);
    e->UpClick();
    EXPECT_EQ(e->text(), before);
}

// A new minimum above the maximum raises the maximum with it, and a new maximum below the minimum
// lowers the minimum.
TEST(TmxFlatFloatSpinEdit, BoundsPushEachOther)
{
    auto e = MakeEdit(0, 100, 2);
    e->SetMinValue(200);
    EXPECT_EQ(e->MaxValue(), 200.0);
    e->SetMaxValue(-1);
    EXPECT_EQ(e->MinValue(), -1.0);
}

// Fewer decimals reformat the shown value, 5.74 becoming 5.7. A count above kMaxDecimals is cut
// down to it.
TEST(TmxFlatFloatSpinEdit, DecimalsAreCappedAndReformat)
{
    auto e = MakeEdit(0, 100, 2);
    e->SetValue(5.74);
    e->SetDecimals(1);
    EXPECT_EQ(e->text(), QString("5.7"));
    e->SetDecimals(30);
    EXPECT_EQ(e->Decimals(), TmxFlatFloatSpinEdit::kMaxDecimals);
}

// With ',' as the separator both the formatted text and parsing use the comma, so "12.5" does not
// parse and reads as 0.
TEST(TmxFlatFloatSpinEdit, CommaSeparatorReadsAndWritesCommas)
{
    TmxFlatFloatSpinEdit e;
    e.SetDecimalSeparator(',');
    e.SetMaxValue(100000);
    e.SetValue(12.5);
    EXPECT_EQ(e.text(), QString("12,50"));
    EXPECT_EQ(e.Value(), 12.5);
    e.setText("12.5");
    EXPECT_EQ(e.Value(), 0.0); // a point is not the separator here
}

// Each arrow key steps by one and clamps: 99.5 up is 100.00, then down is 99.00, and 0.5 down
// clamps to 0.00. Only the two key steps emit userChanged; SetValue does not.
TEST(TmxFlatFloatSpinEdit, UpAndDownStepAndClamp)
{
    auto e = MakeEdit(0, 100, 2);
    QSignalSpy user(e.get(), &TmxFlatFloatSpinEdit::userChanged);
    e->SetValue(99.5);
    EXPECT_EQ(user.count(), 0);
    QTest::keyClick(e.get(), Qt::Key_Up);
    EXPECT_EQ(e->text(), QString("100.00"));
    QTest::keyClick(e.get(), Qt::Key_Down);
    EXPECT_EQ(e->text(), QString("99.00"));
    EXPECT_EQ(user.count(), 2);
    e->SetValue(0.5);
    QTest::keyClick(e.get(), Qt::Key_Down);
    EXPECT_EQ(e->text(), QString("0.00"));
}

// The edit's default bounds must allow both 11 and 9, since only the separator is set here.
TEST(TmxFlatFloatSpinEdit, SpinButtonsStepTheValue)
{
    QWidget window;
    auto* e = new TmxFlatFloatSpinEdit(&window);
    e->SetDecimalSeparator('.');
    e->SetValue(10);
    ASSERT_TRUE(test::ShowActive(&window));
    TSpinArrowButton* up = e->Button()->UpButton();
    TSpinArrowButton* down = e->Button()->DownButton();
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_EQ(e->text(), QString("11.00"));
    // Pressing an arrow moves the focus into the edit, so the user can go on typing after a step.
    EXPECT_TRUE(e->hasFocus()); // the press put the focus into the edit
    QTest::mouseClick(down, Qt::LeftButton, {}, down->rect().center());
    QTest::mouseClick(down, Qt::LeftButton, {}, down->rect().center());
    EXPECT_EQ(e->text(), QString("9.00"));
}

// The arrow pair is a tab stop of its own after the edit: its keys step.
TEST(TmxFlatFloatSpinEdit, TheSpinPairTakesTheFocusAndItsKeysStep)
{
    QWidget window;
    auto* e = new TmxFlatFloatSpinEdit(&window);
    auto* after = new TmxFlatEdit(&window);
    after->move(0, 40);
    e->SetDecimalSeparator('.');
    e->SetValue(10);
    ASSERT_TRUE(test::ShowActive(&window));
    e->setFocus(Qt::TabFocusReason);
    TmxSpinButton* pair = e->Button();

    // Tab from the edit lands on its own arrow pair, marking the up arrow first.
    test::PressKey(&window, Qt::Key_Tab);
    ASSERT_TRUE(pair->hasFocus());
    EXPECT_TRUE(pair->UpButton()->FocusMarked());
    // Two Up steps take 10 to 12, and one Down takes it back to 11. Down also moves the mark to
    // the down arrow.
    test::PressKey(&window, Qt::Key_Up);
    test::PressKey(&window, Qt::Key_Up);
    EXPECT_EQ(e->text(), QString("12.00"));
    test::PressKey(&window, Qt::Key_Down);
    EXPECT_EQ(e->text(), QString("11.00"));
    EXPECT_TRUE(pair->DownButton()->FocusMarked());
    EXPECT_FALSE(pair->UpButton()->FocusMarked());
    // Space presses the marked arrow.
    test::PressKey(&window, Qt::Key_Space);
    EXPECT_EQ(e->text(), QString("10.00"));

    // Tab on to the next control also clears the pair's mark.
    test::PressKey(&window, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(pair->DownButton()->FocusMarked());
}

TEST(TmxFlatFloatSpinEdit, AClickOnAnArrowThroughTheWindowStepsAndFocusesTheEdit)
{
    QWidget window;
    auto* other = new TmxFlatEdit(&window);
    auto* e = new TmxFlatFloatSpinEdit(&window);
    e->move(0, 40);
    e->SetDecimalSeparator('.');
    e->SetValue(10);
    ASSERT_TRUE(test::ShowActive(&window));
    other->setFocus();
    // ClickAt goes through the window as a real click would, not straight to the widget. It must
    // both step down from 10 to 9 and move the focus from the other edit into the spin edit.
    test::ClickAt(e->Button()->DownButton());
    EXPECT_EQ(e->text(), QString("9.00"));
    EXPECT_TRUE(e->hasFocus());
}

TEST(TmxSpinButton, GlyphsPassToTheArrowsAndAnEmptyOneBringsTheBuiltInBack)
{
    TmxSpinButton pair;
    pair.resize(15, 34);
    // The built-in up image, kept to compare with once a custom glyph is taken away again.
    const QImage builtIn = pair.UpGlyph();
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(pair.UpNumGlyphs(), 1);

    // Two red images side by side (up and disabled) on a blue ground.
    QImage strip(10, 5, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    // Two 5 by 5 cells side by side, each with a red 3 by 3 square at 1 to 3, so the centre of the
    // drawn up arrow must be red.
    for (int x : {1, 2, 3, 6, 7, 8})
        for (int y = 1; y < 4; ++y)
            strip.setPixelColor(x, y, Qt::red);
    pair.SetUpGlyph(strip);
    pair.SetUpNumGlyphs(2);
    // The glyph is stored converted to ARGB32, so the comparison converts the RGB32 source too.
    EXPECT_EQ(pair.UpGlyph(), strip.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(pair.UpNumGlyphs(), 2);
    EXPECT_EQ(pair.DownGlyph().size(), builtIn.size()) << "the other arrow keeps its own";
    const QImage drawn = pair.UpButton()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));

    // An empty image brings back the built-in glyph and resets the count to one.
    pair.SetUpGlyph(QImage());
    EXPECT_EQ(pair.UpGlyph(), builtIn);
    EXPECT_EQ(pair.UpNumGlyphs(), 1);
}

// Read-only blocks both stepping paths, the direct UpClick and the Up key.
TEST(TmxFlatFloatSpinEdit, ReadOnlyButtonsChangeNothing)
{
    auto e = MakeEdit();
    e->SetValue(10);
    e->setReadOnly(true);
    e->UpClick();
    QTest::keyClick(e.get(), Qt::Key_Up);
    EXPECT_EQ(e->text(), QString("10.00"));
}

// With the editor disabled, typing, Backspace and the Up key change nothing, but the arrow buttons
// still step, 10 to 11.
TEST(TmxFlatFloatSpinEdit, EditorDisabledRefusesTypingButKeepsTheButtons)
{
    QWidget window;
    auto* e = new TmxFlatFloatSpinEdit(&window);
    e->SetDecimalSeparator('.');
    e->SetValue(10);
    e->SetEditorEnabled(false);
    ASSERT_TRUE(test::ShowActive(&window));
    e->setFocus();
    e->setCursorPosition(5);
    QTest::keyClick(e, '5');
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(e->text(), QString("10.00"));
    TSpinArrowButton* up = e->Button()->UpButton();
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_EQ(e->text(), QString("11.00"));
}

// A window with two spin edits and a plain edit, focus in the first.
struct FocusFixture : ::testing::Test {
    // The window is declared first, so it is built before the edits that name it as parent, and it
    // deletes them when the fixture ends.
    QWidget window;
    TmxFlatFloatSpinEdit* a = new TmxFlatFloatSpinEdit(&window);
    TmxFlatFloatSpinEdit* b = new TmxFlatFloatSpinEdit(&window);
    TmxFlatEdit* plain = new TmxFlatEdit(&window);

    // Both spin edits get a maximum of 100 so the later tests can type values above it. b and
    // plain are moved below a so the three do not overlap.
    void SetUp() override
    {
        for (auto* e : {a, b}) {
            e->SetDecimalSeparator('.');
            e->SetMaxValue(100);
        }
        b->move(0, 30);
        plain->move(0, 60);
        a->SetValue(5);
        b->SetValue(7);
        ASSERT_TRUE(test::ShowActive(&window));
        // Tab focus reason matters: entering by key is what selects the whole text, which
        // EnteringByKeySelectsAll checks.
        a->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(a->hasFocus());
    }

    void TypeInto(TmxFlatFloatSpinEdit* e, const char* text)
    {
        // Selecting all first makes the typed text replace the old value instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    void Settle()
    {
        // Several passes let events posted while the focus changes, and any they post in turn, run
        // before the checks.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

TEST_F(FocusFixture, EnteringByKeySelectsAll)
{
    EXPECT_EQ(a->selectedText(), QString("5.00"));
}

TEST_F(FocusFixture, ValidTextIsFormattedWhenLeaving)
{
    QSignalSpy err(a, &TmxFlatFloatSpinEdit::error);
    TypeInto(a, "7.5");
    QTest::keyClick(a, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(a->text(), QString("7.50"));
    EXPECT_EQ(err.count(), 0);
    // Tab from a valid edit moves to its own arrow pair, the next tab stop, and the check on
    // leaving formats 7.5 as 7.50.
    EXPECT_TRUE(a->Button()->hasFocus()) << "on to the edit's own arrow pair";
}

TEST_F(FocusFixture, EmptyTextLeavesAsTheMinimum)
{
    a->selectAll();
    QTest::keyClick(a, Qt::Key_Delete);
    ASSERT_TRUE(a->text().isEmpty());
    QTest::keyClick(a, Qt::Key_Tab);
    Settle();
    // Empty text counts as the minimum when leaving and raises no error.
    EXPECT_EQ(a->text(), QString("0.00"));
}

TEST_F(FocusFixture, OutOfRangeTextFiresErrorRestoresAndKeepsTheFocus)
{
    QSignalSpy err(a, &TmxFlatFloatSpinEdit::error);
    TypeInto(a, "150");
    EXPECT_EQ(a->text(), QString("150")); // nothing is clamped while typing
    QTest::keyClick(a, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(err.count(), 1);
    // On failure the value from entry comes back, the focus is held in the edit and the whole text
    // is selected for retyping.
    EXPECT_EQ(a->text(), QString("5.00"));
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->selectedText(), QString("5.00"));
}

TEST_F(FocusFixture, InvalidTextFiresErrorOnMouseFocusChange)
{
    QSignalSpy err(a, &TmxFlatFloatSpinEdit::error);
    // "1E" passes the key filter but is not a number, so the check on leaving must reject it, here
    // on a mouse focus change.
    TypeInto(a, "1E");
    QTest::mouseClick(plain, Qt::LeftButton);
    Settle();
    EXPECT_EQ(err.count(), 1);
    EXPECT_EQ(a->text(), QString("5.00"));
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(FocusFixture, EqualBoundsRefuseAnyOtherValueWhenLeaving)
{
    a->SetMinValue(0);
    a->SetMaxValue(0);
    // SetValue does not clamp with equal bounds, but the check on leaving still refuses any value
    // other than the bound.
    a->SetValue(5); // unclamped with equal bounds
    QSignalSpy err(a, &TmxFlatFloatSpinEdit::error);
    QTest::keyClick(a, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(err.count(), 1);
}

TEST_F(FocusFixture, EscRestoresTheValueAtEntry)
{
    // Esc restores the value from when the edit took the focus, 5, not anything typed since, and
    // selects it.
    TypeInto(a, "42");
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_EQ(a->text(), QString("5.00"));
    EXPECT_EQ(a->selectedText(), QString("5.00"));
}

TEST_F(FocusFixture, TwoInvalidEditsDoNotThrowTheFocusBackAndForth)
{
    QSignalSpy errA(a, &TmxFlatFloatSpinEdit::error);
    QSignalSpy errB(b, &TmxFlatFloatSpinEdit::error);
    // setText runs no check, so b holds a value above its maximum without any error yet.
    b->setText("999"); // from code, without a check
    TypeInto(a, "500");
    QTest::keyClick(a, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(errA.count(), 1);
    EXPECT_EQ(errB.count(), 0);
    // a keeps the focus, so b never gets the focus and never runs its own check; the focus is not
    // thrown back and forth.
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->text(), QString("5.00"));
}

TEST_F(FocusFixture, SwitchingWindowsIsNotLeaving)
{
    QSignalSpy err(a, &TmxFlatFloatSpinEdit::error);
    TypeInto(a, "500");
    QWidget other;
    // Activating another window takes the focus from the whole window. That does not count as
    // leaving the edit, so the typed 500 stays unchecked.
    ASSERT_TRUE(test::ShowActive(&other));
    Settle();
    EXPECT_EQ(err.count(), 0);
    EXPECT_EQ(a->text(), QString("500"));
}

TEST_F(FocusFixture, UserChangedOnlyForTheUsersEdits)
{
    QSignalSpy user(a, &TmxFlatFloatSpinEdit::userChanged);
    a->SetValue(8);
    a->setText("9");
    EXPECT_EQ(user.count(), 0);
    // Only a typed key counts as a user edit; SetValue and setText above emitted nothing.
    a->selectAll();
    QTest::keyClick(a, '3');
    EXPECT_EQ(user.count(), 1);
}

} // namespace FlatSpinEditTest
} // namespace kv
