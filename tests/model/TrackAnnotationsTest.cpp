/*
 * Tests the annotation list: its cap of kMaxAnnotations, deletion, equality and copying, the check
 * on typed font sizes, and the stream form. AddText adds an annotation with a fixed font, colour
 * and position, so entries differ only in their text. The stream tests read hand-built bytes and
 * check that over-long texts and font names are cut on load, and that a count above twenty throws
 * while the list keeps its contents.
 */
#include "model/TrackAnnotations.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/ModelBytes.h"

namespace kv {
namespace TrackAnnotationsTest {

using test::ByteBuilder;
using test::Written;

void AddText(TTrackAnnotations& list, const std::string& text)
{
    list.Add("Arial", text, 15, false, false, false, 0xFFFFFF, 0, 10, 20);
}

// At 20 entries Add is ignored without an error: the count stays 20 and the entries are unchanged.
TEST(TrackAnnotations, TheTwentyFirstAddChangesNothing)
{
    TTrackAnnotations list;
    for (int k = 0; k < kMaxAnnotations; ++k)
        AddText(list, "a" + std::to_string(k));
    const TTrackAnnotations before = list;
    AddText(list, "one too many");
    EXPECT_EQ(list.Count(), 20);
    EXPECT_TRUE(list.Equals(before));
}

TEST(TrackAnnotations, DeleteMovesLaterEntriesDown)
{
    // Delete and Items take 1-based indexes, so deleting 1 removes "one" and the rest move down.
    TTrackAnnotations list;
    for (const char* t : {"one", "two", "three"})
        AddText(list, t);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1).Text, "two");
    EXPECT_EQ(list.Items(2).Text, "three");
}

TEST(TrackAnnotations, EqualityIsCaseSensitiveAndAssignCopies)
{
    TTrackAnnotations a, b;
    AddText(a, "Start");
    AddText(b, "start");
    EXPECT_FALSE(a.Equals(b));
    b.Assign(a);
    EXPECT_TRUE(a.Equals(b));
}

TEST(TrackAnnotations, FontSizesFromOneTo250AreTakenAnythingElseGivesTheDefault)
{
    // No typed value, and any size outside 1..250, including values beyond int range such as 2^40,
    // gives the default 15.
    const std::pair<std::optional<int64_t>, int> cases[] = {
        {std::nullopt, 15}, {0, 15}, {1, 1}, {250, 250}, {251, 15}, {-3, 15}, {int64_t{1} << 40, 15}};
    for (const auto& [typed, size] : cases)
        EXPECT_EQ(AnnotationFontSizeOf(typed), size) << (typed ? *typed : -1);
}

TEST(TrackAnnotationsStream, GoldenBytesAndCutTexts)
{
    // An empty list is stored as the single count byte 0.
    EXPECT_EQ(Written([](TBBuffer& w) { TTrackAnnotations().SaveToBuffer(w); }), ByteBuilder().B(0).V());

    const std::string thirty(30, 'x');
    // Record: count byte, text, two colour ints, size byte, font name, three style flags (the
    // first and third read back as Bold and Underline), then X and Y. The second colour becomes
    // FontColor. The text is cut to 20 characters and the font name to 25.
    const ByteBuilder golden = ByteBuilder().B(1).S(thirty).I(0xFFFFFF).I(0x0000FF).B(12).S("Courier New Bold Condensed")
                             .Bool(true).Bool(false).Bool(true).I(-50).I(700);
    TBBuffer b;
    b.OpenReadMemory(golden.V());
    TTrackAnnotations list;
    list.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    ASSERT_EQ(list.Count(), 1);
    const TTrackAnnotation& a = list.Items(1);
    EXPECT_EQ(a.Text, std::string(20, 'x'));
    EXPECT_EQ(a.FontName, "Courier New Bold Condense");   // cut to 25
    EXPECT_EQ(a.FontColor, 0x0000FFu);
    EXPECT_EQ(a.FontSize, 12);
    EXPECT_TRUE(a.Bold);
    EXPECT_TRUE(a.Underline);
    EXPECT_EQ(a.X, -50);
    EXPECT_EQ(a.Y, 700);
}

TEST(TrackAnnotationsStream, CountAboveTwentyIsRefused)
{
    TTrackAnnotations list;
    AddText(list, "kept");
    const TTrackAnnotations before = list;
    TBBuffer b;
    // The count byte 21 is refused before any entry is read, and the list keeps its "kept" entry.
    b.OpenReadMemory(ByteBuilder().B(21).V());
    EXPECT_THROW(list.LoadFromBuffer(b), EReadError);
    EXPECT_TRUE(list.Equals(before));
}

} // namespace TrackAnnotationsTest
} // namespace kv
