// Every control rendered normal, hot, focused and disabled, with a few pixels
// probed per frame style. Set KV_CONTROLS_GALLERY to a .png path to keep the
// rendered sheet for a look.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "controls/HemisphereButton.h"

namespace kv {
namespace GalleryTest {

// The enumerators double as indexes into kStateNames and into each shots array, so their order
// must match both. StateCount sizes the arrays and ends every state loop, which makes Disabled the
// last render.
enum State { Normal, Hot, Focused, Disabled, StateCount };
const char* const kStateNames[] = {"normal", "hot", "focused", "disabled"};

// One pixel expectation: which of the four renders to read, and the colour expected there. The
// comparison goes through QColor::name(), so only RGB counts and alpha is ignored.
struct GalleryProbe {
    State state;
    int x, y; // negative counts from the right or bottom edge
    QColor expected;
};

struct GalleryFixture : ::testing::Test {
    test::TestColors c;
    QWidget window;
    // A second edit parked in the window's lower-right corner. Render moves focus onto it, so
    // every state starts with the control under test unfocused.
    QWidget* decoy = nullptr;

    // The palette comes from the test colours, so each probe can name an expected colour as a
    // field of c. The ASSERT ends the test at once if the window cannot be shown active, because
    // the hot and focused renders depend on it.
    void SetUp() override
    {
        window.setPalette(test::TestPalette(c));
        window.resize(700, 500);
        decoy = new TmxFlatEdit(&window);
        decoy->setGeometry(600, 450, 50, 20);
        ASSERT_TRUE(test::ShowActive(&window));
    }

    // Puts w into exactly one state and grabs it. Each call first resets everything: the enabled
    // flag is set, focus goes to the decoy, and a leave event clears hover. Only then is the hot
    // or focused look applied, so one render cannot leak into the next. processEvents flushes
    // pending events before the grab, and the closing leave clears hover again for the next
    // caller.
    QImage Render(QWidget* w, State s)
    {
        w->setEnabled(s != Disabled);
        decoy->setFocus();
        test::SendLeave(w);
        if (s == Hot)
            test::SendEnter(w);
        if (s == Focused) {
            if (w->focusPolicy() == Qt::NoFocus) {
                // A group takes no focus itself; its first button does.
                if (QWidget* child = w->findChild<QWidget*>())
                    child->setFocus(Qt::TabFocusReason);
            } else {
                w->setFocus(Qt::TabFocusReason);
                // This is an EXPECT rather than an ASSERT, so the remaining states still render
                // and get probed when the control refuses focus.
                EXPECT_TRUE(w->hasFocus());
            }
        }
        QApplication::processEvents();
        QImage img = w->grab().toImage();
        test::SendLeave(w);
        return img;
    }

    void Check(QWidget* w, const std::vector<GalleryProbe>& probes)
    {
        // Controls are created after SetUp showed the window, so each one has to be shown itself
        // before it will render.
        w->show();
        QImage shots[StateCount];
        for (int s = 0; s < StateCount; ++s)
            shots[s] = Render(w, static_cast<State>(s));
        // The loop ends on Disabled, so the control is re-enabled here for any checks the test
        // makes after Check returns.
        w->setEnabled(true);
        for (const GalleryProbe& p : probes) {
            const QImage& img = shots[p.state];
            // A negative coordinate counts from the far edge. On a 120-wide edit, x = -1 gives
            // 119, the last column, and x = -10 gives 110.
            const int x = p.x < 0 ? img.width() + p.x : p.x;
            const int y = p.y < 0 ? img.height() + p.y : p.y;
            EXPECT_EQ(img.pixelColor(x, y).name(), p.expected.name())
                << w->metaObject()->className() << " " << kStateNames[p.state] << " at " << x << "," << y;
        }
        Keep(w, shots);
    }

    // Adds the four looks of `w` to the sheet.
    void Keep(QWidget* w, const QImage (&shots)[StateCount])
    {
        // Stores the class name and the four images, in state order, in the shared sheet that the
        // final test draws.
        Sheet().push_back({w->metaObject()->className(), {shots[0], shots[1], shots[2], shots[3]}});
    }

    struct Row {
        QString name;
        std::vector<QImage> shots;
    };
    // A function-local static outlives each fixture instance, so the rows kept by every test in
    // the run are still there for ZzWritesTheSheetWhenAsked.
    static std::vector<Row>& Sheet()
    {
        static std::vector<Row> rows;
        return rows;
    }
};

TEST_F(GalleryFixture, Edit)
{
    auto* e = new TmxFlatEdit(&window);
    e->setGeometry(10, 10, 120, 21);
    e->setText("Fast laps");
    // The top-left corner stays Dark in every state. Hover and focus show up in the lower-right
    // corner and in the inner pixel at (1,1).
    Check(e, {{Normal, 0, 0, c.Dark},  {Normal, -1, -1, c.Dark}, {Normal, 1, 1, c.Base},
              {Hot, 0, 0, c.Dark},     {Hot, -1, -1, c.Light},   {Hot, 1, 1, c.Button},
              {Focused, -1, -1, c.Light}, {Focused, 1, 1, c.Button},
              {Disabled, 0, 0, c.Dark}, {Disabled, 1, 1, c.Base}});
}

TEST_F(GalleryFixture, EditWithoutBorder)
{
    auto* e = new TmxFlatEdit(&window);
    e->setGeometry(10, 40, 120, 21);
    e->SetShowBorder(false);
    // With the border off, the idle corner shows Base, yet hover and focus still draw a frame.
    Check(e, {{Normal, 0, 0, c.Base}, {Normal, 1, 1, c.Base}, {Hot, 0, 0, c.Dark}, {Focused, -1, -1, c.Light}});
}

TEST_F(GalleryFixture, SpinEdit)
{
    auto* e = new TmxFlatFloatSpinEdit(&window);
    e->setGeometry(10, 70, 90, 21);
    e->SetValue(12.5);
    // Writing W for TmxSpinButton::kDefaultWidth, bx = -(W + 2) + 1 = -W - 1. The probe therefore
    // lands W + 1 columns in from the right edge, where Button colour is expected.
    const int bx = -(TmxSpinButton::kDefaultWidth + 2) + 1;
    Check(e, {{Normal, 0, 0, c.Dark}, {Normal, 1, 1, c.Base}, {Normal, bx, 3, c.Button},
              {Hot, -1, -1, c.Light}, {Focused, 1, 1, c.Button}, {Disabled, 0, 0, c.Dark}});
}

TEST_F(GalleryFixture, ListBox)
{
    auto* l = new TmxFlatListBox(&window);
    l->setGeometry(10, 100, 120, 60);
    l->addItems({"Monza", "Spa", "Suzuka"});
    // The point (-10, -6) is an interior point near the lower right, away from the frame. It shows
    // Base when enabled and Button when disabled.
    Check(l, {{Normal, 0, 0, c.Dark},   {Normal, 1, 1, c.Base},  {Normal, -10, -6, c.Base},
              {Hot, -1, -1, c.Light},   {Hot, 1, 1, c.Button},   {Focused, -1, -1, c.Light},
              {Disabled, 0, 0, c.Dark}, {Disabled, 1, 1, c.Button}, {Disabled, -10, -6, c.Button}});
}

TEST_F(GalleryFixture, CheckListBox)
{
    auto* l = new TmxFlatCheckListBox(&window);
    l->setGeometry(140, 100, 120, 60);
    l->AddItem("Carrera", true);
    l->AddItem("Scalextric", false);
    // visualItemRect is given in viewport coordinates. Translating it by the viewport's position
    // turns it into the widget coordinates that the grabbed image uses.
    const QRect r = l->visualItemRect(l->item(0)).translated(l->viewport()->pos());
    // Centres a 13-pixel span in the item row. For a 17-pixel row this gives (17 - 13) / 2 = 2
    // rows down.
    const int boxTop = r.top() + (r.height() - 13) / 2;
    Check(l, {{Normal, 0, 0, c.Dark}, {Normal, r.left() + 2, boxTop, c.Dark}, {Hot, 1, 1, c.Button}});
}

TEST_F(GalleryFixture, ComboBox)
{
    auto* cb = new TmxFlatComboBox(&window);
    cb->setGeometry(10, 170, 120, 21);
    cb->addItems({"Driver", "Car"});
    const QRect b = cb->ButtonRect();
    // (ax, ay) sits 6 pixels left of and 1 pixel above the centre of ButtonRect. The arrow probes
    // are offsets from it; for example, ax + 4 is 2 pixels left of centre.
    const int ax = b.left() + b.width() / 2 - 6, ay = b.top() + b.height() / 2 - 1;
    Check(cb, {{Normal, 0, 0, c.Dark},        {Normal, 1, 1, c.Base},
               {Normal, b.left(), b.top(), c.Light},              // raised inner button edge
               {Normal, ax + 4, ay, c.ButtonText},  {Normal, ax + 6, ay + 2, c.ButtonText},
               {Hot, 0, 0, c.Dark},           {Hot, 1, 1, c.Shadow}, // the sunken edge is the hot look
               {Hot, b.left(), b.top(), c.Midlight},               // raised button
               {Focused, b.left() - 3, 10, c.Highlight}, // past the text
               {Focused, -1, -1, c.Dark},
               {Disabled, ax + 4, ay, c.Dark}, {Disabled, ax + 9, ay + 1, c.Light}});
}

TEST_F(GalleryFixture, Button)
{
    auto* b = new TmxFlatButton("&OK", &window);
    b->move(10, 200);
    Check(b, {{Normal, 0, 0, c.Dark},      {Normal, 1, 1, c.Button},
              {Hot, 0, 0, c.Midlight},     {Hot, -1, -1, c.Shadow}, {Hot, 1, 1, c.Light},
              {Focused, 0, 0, c.Shadow},   {Focused, 1, 1, c.Light}, {Focused, -2, -2, c.Dark},
              {Disabled, 0, 0, c.Dark}});
    // The pressed look lies outside Check's four states, so it is grabbed separately. It is reset
    // at once so the following grabs show an up button.
    b->setDown(true);
    const QImage pressed = b->grab().toImage();
    b->setDown(false);
    EXPECT_EQ(pressed.pixelColor(0, 0), c.Shadow);
    EXPECT_EQ(pressed.pixelColor(1, 1), c.Dark);

    // A disabled caption is embossed: highlight under shadow.
    b->setEnabled(false);
    const QImage dis = b->grab().toImage();
    b->setEnabled(true);
    const QRect tr = b->CurrentLayout().TextRect;
    int light = 0, dark = 0;
    // The scan runs one pixel past the text rect's right and bottom edges, so a copy of the
    // caption drawn one step down and right is counted too. Seeing both colours is the pass
    // condition.
    for (int y = tr.top(); y <= tr.bottom() + 1; ++y)
        for (int x = tr.left(); x <= tr.right() + 1; ++x) {
            light += dis.pixelColor(x, y) == c.Light;
            dark += dis.pixelColor(x, y) == c.Dark;
        }
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
}

TEST_F(GalleryFixture, ButtonWithoutBorder)
{
    auto* b = new TmxFlatButton("Close", &window);
    b->move(100, 200);
    b->SetShowBorder(false);
    Check(b, {{Normal, 0, 0, c.Button}, {Hot, 0, 0, c.Midlight}, {Hot, -1, -1, c.Shadow}});
}

TEST_F(GalleryFixture, StandardBorderButton)
{
    auto* b = new TmxFlatButton("Help", &window);
    b->move(190, 200);
    b->SetBorderKind(bbStandard);
    Check(b, {{Normal, 0, 0, c.Shadow}, {Normal, 1, 1, c.Light}, {Hot, 1, 1, c.Midlight}});
}

TEST_F(GalleryFixture, CheckBox)
{
    auto* cb = new TmxFlatCheckBox("Filter on", &window);
    cb->setGeometry(10, 235, 120, 17);
    cb->setChecked(true);
    const int top = (17 - 13) / 2;
    Check(cb, {{Normal, 0, top, c.Dark}, {Normal, 12, top + 12, c.Dark}, {Normal, 1, top + 1, c.Base},
               {Normal, 3, top + 5, c.Text}, {Disabled, 1, top + 1, c.Button}, {Disabled, 3, top + 5, c.Dark}});
}

TEST_F(GalleryFixture, RadioButton)
{
    auto* rb = new TmxFlatRadioButton("Printer", &window);
    rb->setGeometry(140, 235, 120, 17);
    rb->setChecked(true);
    const int top = (17 - 13) / 2;
    Check(rb, {{Normal, 6, top + 6, c.Text}, {Disabled, 6, top + 6, c.Dark}});
}

TEST_F(GalleryFixture, Bevel)
{
    auto* bv = new TmxFlatBevel(&window);
    bv->setGeometry(10, 260, 60, 40);
    Check(bv, {{Normal, 0, 0, c.Dark}, {Normal, -1, -1, c.Dark}, {Normal, 30, 20, c.Window}});
    bv->SetShowBorder(false);
    EXPECT_EQ(bv->grab().toImage().pixelColor(0, 0), c.Window);
    bv->SetShowBorder(true);
    // With the border back on, the top-line shape paints only the first row. (30, 0) is Dark,
    // while row 39, the last of the 40-pixel height, stays Window.
    bv->SetShape(bsTopLine);
    const QImage line = bv->grab().toImage();
    EXPECT_EQ(line.pixelColor(30, 0), c.Dark);
    EXPECT_EQ(line.pixelColor(30, 39), c.Window);
}

TEST_F(GalleryFixture, GroupBox)
{
    auto* g = new TmxFlatGroupBox("Filter", &window);
    g->setGeometry(80, 260, 140, 70);
    // Probes are measured from FrameRect's top, so they follow the frame wherever the caption
    // pushes it down.
    const int top = g->FrameRect().top();
    Check(g, {{Normal, 2, top, c.Dark},  {Normal, 2, top + 1, c.Window}, {Normal, -1, top + 8, c.Dark},
              {Hot, 2, top, c.Dark},     {Hot, 2, top + 1, c.Light},     {Hot, -1, top + 8, c.Light}});
}

TEST_F(GalleryFixture, RadioGroup)
{
    auto* g = new TmxFlatRadioGroup("Output", &window);
    g->setGeometry(230, 260, 180, 70);
    g->SetColumns(2);
    g->SetItems({"File", "Printer", "Screen"});
    g->SetItemIndex(1);
    const int top = g->FrameRect().top();
    // Only frame pixels are probed. The columns, items and selection need only render without
    // changing the frame's look.
    Check(g, {{Normal, 2, top, c.Dark}, {Hot, 2, top + 1, c.Light}});
}

TEST_F(GalleryFixture, HemisphereButton)
{
    auto* h = new THemisphereButton(&window);
    h->setGeometry(10, 340, 21, 21);
    h->SetBevelOuter(hbRaised);
    h->SetBevelInner(hbLowered);
    h->SetFaceShaded(false);
    h->SetFaceColor(QColor(0x20, 0x80, 0xE0));
    // The face colour is expected unchanged when disabled. The corner at (0, 0) lies outside the
    // round face and shows the window behind it.
    Check(h, {{Normal, 10, 10, QColor(0x20, 0x80, 0xE0)}, {Normal, 0, 0, c.Window},
              {Disabled, 10, 10, QColor(0x20, 0x80, 0xE0)}});
}

TEST_F(GalleryFixture, ShadedHemisphereButtonWithCaption)
{
    auto* h = new THemisphereButton(&window);
    h->setGeometry(40, 340, 41, 41);
    h->SetBevelOuter(hbRaised);
    h->SetBevelInner(hbLowered);
    h->SetBevelWidth(3);
    h->SetBorderStyle(bsSingle);
    h->SetFaceColor(QColor(0xD0, 0x30, 0x30));
    h->SetCaption("7");
    // The expected colour is read from the button's own Image(false). The probe thus checks that
    // the grabbed normal render matches that image, rather than a fixed colour.
    Check(h, {{Normal, 0, 0, c.Window}, {Normal, 20, 4, QColor(h->Image(false).pixelColor(20, 4))}});
    h->SetDown(true);
    const QImage down = h->grab().toImage();
    h->SetDown(false);
    const QImage up = h->grab().toImage();
    // Pressed, the lit side turns dark: the dome looks pushed in.
    EXPECT_GT(up.pixelColor(14, 14).red(), down.pixelColor(14, 14).red());
}

// Runs last (by name order within this file): writes the sheet when asked.
TEST_F(GalleryFixture, ZzWritesTheSheetWhenAsked)
{
    // Without the variable the test is skipped, so ordinary runs write no file.
    const char* path = std::getenv("KV_CONTROLS_GALLERY");
    if (!path)
        GTEST_SKIP() << "set KV_CONTROLS_GALLERY to keep the sheet";
    const auto& rows = Sheet();
    // A 30-pixel header holds the state names. Below it, each kept control gets a row as tall as
    // its tallest shot plus 12. For example, a control grabbed 21 pixels tall takes 33. The sheet
    // is 170 + 4 × 200 = 970 pixels wide.
    const int cellW = 200, nameW = 170;
    std::vector<int> heights;
    int total = 30;
    for (const Row& r : rows) {
        int h = 0;
        for (const QImage& img : r.shots)
            h = std::max(h, img.height());
        heights.push_back(h + 12);
        total += h + 12;
    }
    // If no rows were kept, the sheet is just the 30-pixel header.
    QImage sheet(nameW + 4 * cellW, total, QImage::Format_RGB32);
    sheet.fill(c.Window);
    QPainter p(&sheet);
    p.setPen(c.Text);
    for (int s = 0; s < StateCount; ++s)
        p.drawText(nameW + s * cellW, 18, kStateNames[s]);
    int y = 30;
    for (size_t i = 0; i < rows.size(); ++i) {
        p.drawText(6, y + 16, rows[i].name);
        for (int s = 0; s < StateCount; ++s)
            p.drawImage(nameW + s * cellW, y, rows[i].shots[s]);
        y += heights[i];
    }
    p.end();
    EXPECT_TRUE(sheet.save(path));
}

} // namespace GalleryTest
} // namespace kv
