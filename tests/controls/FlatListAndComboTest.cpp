// List boxes, combo box and check box as the forms use them.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "support/RealInput.h"

namespace kv {
namespace FlatListAndComboTest {

// ListColor is the list's background: the palette's Base, except a disabled flat list takes the
// button face. A disabled list that is not flat keeps Base.
TEST(TmxFlatListBox, DisabledFlatListTakesTheButtonFace)
{
    const test::TestColors colors;
    TmxFlatListBox list;
    list.setPalette(test::TestPalette(colors));
    EXPECT_EQ(list.ListColor(), colors.Base);
    list.setEnabled(false);
    EXPECT_EQ(list.ListColor(), colors.Button);
    list.SetFlat(false);
    EXPECT_EQ(list.ListColor(), colors.Base);
    list.SetFlat(true);
    list.setEnabled(true);
    EXPECT_EQ(list.ListColor(), colors.Base);
}

TEST(TmxFlatListBox, SingleSelectionByDefault)
{
    TmxFlatListBox list;
    // A fresh list allows single selection and has no current row; currentRow() -1 is
    // QListWidget's value for none.
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.currentRow(), -1);
}

TEST(TmxFlatCheckListBox, ClickOnTheBoxTogglesIt)
{
    QWidget window;
    auto* list = new TmxFlatCheckListBox(&window);
    list->resize(150, 100);
    list->AddItem("Alpha", false);
    list->AddItem("Beta", true);
    ASSERT_TRUE(test::ShowActive(&window));
    QSignalSpy user(list, &TmxFlatCheckListBox::CheckClicked);
    const QRect r = list->visualItemRect(list->item(0));
    // Six pixels in from the item's left edge lands on the check box; the click must toggle it and
    // emit CheckClicked once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 6, r.center().y()));
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(user.count(), 1);
    // A click on the text only selects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 60, r.center().y()));
    EXPECT_TRUE(list->Checked(0));
    // Because SetChecked from code is silent, the count stays at the single user click.
    list->SetChecked(1, false); // from code: no user signal
    EXPECT_FALSE(list->Checked(1));
    EXPECT_EQ(user.count(), 1);
}

TEST(TmxFlatComboBox, UserChoiceSignalsButCodeDoesNot)
{
    QWidget window;
    auto* combo = new TmxFlatComboBox(&window);
    combo->addItems({"Unknown", "Red", "Blue"});
    ASSERT_TRUE(test::ShowActive(&window));
    combo->setFocus();
    QSignalSpy activated(combo, &QComboBox::activated);
    // setCurrentIndex from code must not emit activated; only the key press below does, moving 1
    // to 2.
    combo->setCurrentIndex(1);
    EXPECT_EQ(activated.count(), 0);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(activated.count(), 1);
    // -1 is accepted, leaving no item chosen, as QComboBox does.
    combo->setCurrentIndex(-1);
    EXPECT_EQ(combo->currentIndex(), -1);
}

// DroppedDown follows showPopup and hidePopup directly, with no event loop pass in between.
TEST(TmxFlatComboBox, TracksTheDroppedDownList)
{
    QWidget window;
    auto* combo = new TmxFlatComboBox(&window);
    combo->addItems({"a", "b"});
    ASSERT_TRUE(test::ShowActive(&window));
    combo->showPopup();
    EXPECT_TRUE(combo->DroppedDown());
    combo->hidePopup();
    EXPECT_FALSE(combo->DroppedDown());
}

// On a loaded machine a drop-down's list shows a while after the click (an
// animation, a slow window system): the real-input helpers wait for it.
class LateListCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        // The real popup opens 150 ms after the call, long enough that a helper which looks for
        // the list at once would find it missing.
        QTimer::singleShot(150, this, [this] { QComboBox::showPopup(); });
    }
};

TEST(RealInput, ComboHelpersWaitForAListThatOpensLate)
{
    QWidget window;
    auto* combo = new LateListCombo(&window);
    combo->addItems({"a", "b", "c"});
    combo->resize(120, 24);
    ASSERT_TRUE(test::ShowActive(&window));
    // ChooseInCombo must wait for the late list, choose index 2 and leave it closed.
    ASSERT_TRUE(test::ChooseInCombo(combo, 2));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(test::ClickReaches(combo), "");
    // No popup may stay active afterwards, or it would take the clicks of the following tests.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(TmxFlatCheckBox, ClickTogglesAndSignalsOnlyForTheUser)
{
    QWidget window;
    auto* check = new TmxFlatCheckBox("Filter", &window);
    check->resize(120, 17);
    ASSERT_TRUE(test::ShowActive(&window));
    QSignalSpy clicked(check, &QAbstractButton::clicked);
    // setChecked from code changes the state without clicked; only the click below counts.
    check->setChecked(true);
    EXPECT_EQ(clicked.count(), 0);
    // Anywhere on the control, also on the caption.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(80, 8));
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(TmxFlatCheckBox, ButtonAlignmentPutsTheBoxRight)
{
    TmxFlatCheckBox check("x");
    check.resize(100, 17);
    TFlatToggleLook look;
    // By default the indicator sits at the left edge, 0. ButtonAlignment 1 moves it so its right
    // edge is the last column, 100 - 1 = 99.
    EXPECT_EQ(FlatToggleIndicatorRect(&check, look).left(), 0);
    look.ButtonAlignment = 1;
    EXPECT_EQ(FlatToggleIndicatorRect(&check, look).right(), 99);
}

TEST(TmxFlatGroupBox, StaysHotWhileTheCursorIsOverAChild)
{
    QWidget window;
    window.resize(300, 200);
    auto* g = new TmxFlatGroupBox("Filter", &window);
    g->setGeometry(10, 10, 200, 120);
    auto* child = new TmxFlatEdit(g);
    child->setGeometry(20, 40, 100, 21);
    ASSERT_TRUE(test::ShowActive(&window));
    // (250, 180) is outside the group box, which covers 10 to 210 across and 10 to 130 down in the
    // window.
    QTest::mouseMove(&window, QPoint(250, 180));
    EXPECT_FALSE(g->MouseInControl());
    QTest::mouseMove(g, QPoint(150, 100));
    EXPECT_TRUE(g->MouseInControl());
    // The child spans 20 to 120 across and 40 to 61 down inside the group. Moving onto it makes
    // the child hot without ending the group's hot state.
    QTest::mouseMove(child, QPoint(10, 10));
    EXPECT_TRUE(child->MouseInControl());
    EXPECT_TRUE(g->MouseInControl());
    // Leaving for the bare window must clear both, child and group.
    QTest::mouseMove(&window, QPoint(250, 180));
    EXPECT_FALSE(g->MouseInControl());
    EXPECT_FALSE(child->MouseInControl());
}

} // namespace FlatListAndComboTest
} // namespace kv
