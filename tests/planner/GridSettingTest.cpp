// The grid's place as the data file stores it: settings field 45 holds a
// boolean that is true for a grid behind the layout (the default).
#include <gtest/gtest.h>

#include <algorithm>

#include "PlannerFixture.h"
#include "shell/DatSettings.h"
#include "core/BBuffer.h"
#include "support/StreamBytes.h"

namespace GridSettingTest {

using namespace kv;
using namespace kv::test;

// Field number of the grid position in the settings block, and a pen colour that lets the
// drawing's grid lines be told apart from other shapes.
constexpr int kGridPlaceField = 45;
constexpr TColor kGridColour = 0x0000D0;

const TSettingField& GridPlaceField()
{
    const auto& fields = SettingsBlockFields();
    // The find_if result is dereferenced directly, so the settings table must hold field 45.
    return *std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.Number == kGridPlaceField; });
}

class GridSettingTest : public PlannerTest {
protected:
    // Whether the last drawing put its grid lines before the first piece.
    bool GridDrawnBehind()
    {
        RecordingCanvas canvas(400, 300);
        Draw(canvas);
        // Both indices start at the shape count, so a drawing without grid lines or without
        // polygons gives false.
        size_t firstGrid = canvas.shapes.size(), firstBody = canvas.shapes.size();
        for (size_t i = 0; i < canvas.shapes.size(); ++i) {
            const auto& s = canvas.shapes[i];
            if (s.op == RecordingCanvas::Op::Line && s.pen == kGridColour)
                firstGrid = std::min(firstGrid, i);
            if (s.op == RecordingCanvas::Op::Polygon)
                firstBody = std::min(firstBody, i);
        }
        return firstGrid < firstBody;
    }
};

TEST_F(GridSettingTest, FieldFortyFiveTrueMeansBehindByDefaultAndAfterARoundTrip)
{
    Put(straight);
    KVGlobals().UseRaster = true;
    KVGlobals().RasterColor = kGridColour;
    // A priority of 1 is the default and is written as the single byte 1.
    ASSERT_EQ(KVGlobals().RasterPriority, 1);
    EXPECT_TRUE(GridDrawnBehind());
    EXPECT_EQ(Written([](TBBuffer& b) { WriteSettingField(b, GridPlaceField()); }), std::vector<uint8_t>{1});

    struct Case {
        uint8_t stored;
        bool behind;
        uint8_t writtenBack;
    };
    // Stored 1 means behind and is written back as 1; 0 means in front and stays 0; any other
    // non-zero value such as 7 reads as behind and is written back as 1.
    for (const Case k : {Case{1, true, 1}, Case{0, false, 0}, Case{7, true, 1}}) {
        TBBuffer r;
        r.OpenReadMemory({k.stored});
        ApplySettingValue(GridPlaceField(), ReadSettingValue(r, GridPlaceField()));
        EXPECT_EQ(GridDrawnBehind(), k.behind) << int(k.stored);
        EXPECT_EQ(Written([](TBBuffer& b) { WriteSettingField(b, GridPlaceField()); }),
                  std::vector<uint8_t>{k.writtenBack})
            << int(k.stored);
    }
}

} // namespace GridSettingTest
