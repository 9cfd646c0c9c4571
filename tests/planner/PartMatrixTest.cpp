/*
 * Tests the parts-matrix logic apart from its dialog. BuildPartMatrix makes one row of per-kind
 * counts for each track from the second on, under column captions made from the systems' piece
 * columns, and calls a progress callback once per row. TPartMatrixSort orders rows by a clicked
 * column and keeps a toggle and the last sorted column between calls, so a click's direction
 * depends on the clicks before it. FillPartMatrixReport copies a matrix into a report. The
 * owned-count helpers parse typed counts, list piece kinds then curb kinds for the count grid, and
 * write a count back to the kind a row names.
 */
#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "core/GenericReport.h"
#include "planner/PartMatrix.h"

namespace kv::test {
namespace PartMatrixTest {

class PartMatrixTest : public PlannerTest {
protected:
    // Appends n pieces of each given kind, in list order, to a new track named `name`.
    TTrack& AddTrackWith(const std::string& name, std::initializer_list<std::pair<const TTrackSection*, int>> pieces)
    {
        TTrack* t = tracks.AddTrack(name, 2);
        for (const auto& [kind, n] : pieces)
            for (int i = 0; i < n; ++i)
                t->Layout.AddSectionToTrack(1, kind->SystemId, 1, false, false, false, false, false, kind->Id);
        return *t;
    }
    // Returns a 1-based index, matching the dialog where column 0 holds track names; a row's cell
    // for it is Cells[index - 1].
    int ColumnOf(const TPartMatrix& m, const std::string& caption)
    {
        for (size_t k = 0; k < m.Columns.size(); ++k)
            if (m.Columns[k] == caption)
                return static_cast<int>(k) + 1;
        return -1;
    }
    static std::vector<std::string> Names(const std::vector<TPartMatrixRow>& rows)
    {
        std::vector<std::string> names;
        for (const TPartMatrixRow& r : rows)
            names.push_back(r.Caption);
        return names;
    }
};

TEST_F(PartMatrixTest, WithOnlyOneTrackTheMatrixHasColumnsButNoRows)
{
    int steps = 0;
    // No track is listed, so the progress callback is never called.
    const TPartMatrix m = BuildPartMatrix(tracks, systems, [&] { ++steps; });
    EXPECT_TRUE(m.Rows.empty());
    EXPECT_EQ(steps, 0);
    std::vector<std::string> expected;
    systems.AddPieceColumns(expected);
    EXPECT_EQ(m.Columns, expected);
    // A caption is the kind's name with its owned count in brackets; S200 has 100 in this fixture.
    EXPECT_EQ(m.Columns.front(), "S200 (100)");
}

TEST_F(PartMatrixTest, EachTrackFromTheSecondGetsTheCountsItsLayoutUses)
{
    straight->OwnedCount = 2;  // fewer than used: the count is still what the layout uses
    AddTrackWith("Oval", {{straight, 3}, {r1, 2}});
    AddTrackWith("Short", {{straight500, 1}});
    int steps = 0;
    const TPartMatrix m = BuildPartMatrix(tracks, systems, [&] { ++steps; });
    ASSERT_EQ(m.Rows.size(), 2u);
    // One progress step per row built.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(m.Rows[0].Track, 2);
    EXPECT_EQ(m.Rows[0].Caption, "Oval");
    EXPECT_EQ(m.Rows[1].Track, 3);
    // The caption carries the owned count (2), while the cells carry what each layout uses.
    const int s200 = ColumnOf(m, "S200 (2)");
    const int c1 = ColumnOf(m, "C1/30 (100)");
    const int s500 = ColumnOf(m, "S500 (100)");
    ASSERT_GT(s200, 0);
    ASSERT_GT(c1, 0);
    ASSERT_GT(s500, 0);
    // Oval holds 3 S200, 2 C1/30 and no S500.
    EXPECT_EQ(m.Rows[0].Cells[s200 - 1], 3);
    EXPECT_EQ(m.Rows[0].Cells[c1 - 1], 2);
    EXPECT_EQ(m.Rows[0].Cells[s500 - 1], 0);
    EXPECT_EQ(m.Rows[1].Cells[s500 - 1], 1);
    EXPECT_EQ(m.Rows[1].Cells[s200 - 1], 0);
    for (const TPartMatrixRow& r : m.Rows)
        EXPECT_EQ(r.Cells.size(), m.Columns.size());
}

TEST_F(PartMatrixTest, AKindColumnSortsDescendingThenAscendingAndAnotherColumnFlipsTheToggle)
{
    // Each row is track, caption and cells; sorting by column k reads cell k - 1. Column 1 holds
    // b=1, A=3, c=2 and column 2 holds b=5, A=4, c=6.
    std::vector<TPartMatrixRow> rows{{2, "b", {1, 5}}, {3, "A", {3, 4}}, {4, "c", {2, 6}}};
    TPartMatrixSort sort;
    // The first click sorts descending by cell 0: A (3), c (2), b (1).
    sort.Sort(rows, 1);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "c", "b"}));
    // The second click sorts ascending: b, c, A.
    sort.Sort(rows, 1);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"b", "c", "A"}));
    // Column 2 after two clicks on column 1: a new column sorts descending.
    sort.Sort(rows, 2);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"c", "b", "A"}));
    // Back on column 1 with the toggle on from the click before: descending,
    // as it is not the last sorted column.
    sort.Sort(rows, 1);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "c", "b"}));
    // Its second click in a row: the toggle is off now, so descending again.
    sort.Sort(rows, 1);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "c", "b"}));
    EXPECT_EQ(sort.LastColumn(), 1);
}

TEST_F(PartMatrixTest, TheNameColumnSortsAscendingWithoutCaseAndLeavesTheToggle)
{
    // The name column sorts ascending and ignores case (a, b, C). LastColumn stays -1, so the next
    // kind click counts as a new column.
    std::vector<TPartMatrixRow> rows{{2, "b", {1}}, {3, "C", {3}}, {4, "a", {2}}};
    TPartMatrixSort sort;
    sort.Sort(rows, 0);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(sort.LastColumn(), -1);
    sort.Sort(rows, 1);
    // Descending by cell 0: C (3), a (2), b (1).
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"C", "a", "b"}));
    // Clears the last sorted column but keeps the toggle.
    sort.Forget();
    sort.Sort(rows, 1);  // toggle on, but no column counts as sorted: descending
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"C", "a", "b"}));
}

TEST_F(PartMatrixTest, TheReportHasANameColumnAndOneIntegerColumnPerKind)
{
    // Two kind columns and two rows: Oval 3/2 and Short 1/0.
    const TPartMatrix m{{"S200 (4)", "C1 (2)"}, {{2, "Oval", {3, 2}}, {3, "Short", {1, 0}}}};
    TGenericReport report(ReportOutput::Printer, "");
    FillPartMatrixReport(m, "Used Sections...", "Track", report);
    // One name column plus one column per kind, numbered from 1.
    ASSERT_EQ(report.ColumnCount(), 3);
    EXPECT_EQ(report.Column(1).Title, "Track");
    EXPECT_EQ(report.Column(1).Kind, ReportColumnKind::Text);
    EXPECT_EQ(report.Column(3).Title, "C1 (2)");
    EXPECT_EQ(report.Column(2).Kind, ReportColumnKind::Integer);
    // The second row's name cell.
    EXPECT_EQ(report.Column(1).CellText(2), "Short");
    EXPECT_EQ(report.Column(2).Values, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(report.Column(3).Values, (std::vector<int32_t>{2, 0}));
}

TEST_F(PartMatrixTest, AnOwnedCountIsAWholeNumberFromZeroOn)
{
    // Surrounding spaces and a leading plus are accepted. Negatives, fractions, empty text,
    // non-digits and anything past the int32 range give 0, while 2147483647, the int32 maximum, is
    // kept.
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12}, {" 7 ", 7}, {"+4", 4}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"", 0}, {"1.5", 0},
        {"99999999999", 0}, {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(OwnedCountFromText(text), value) << text;
}

TEST_F(PartMatrixTest, OwnedCountRowsListPieceKindsThenCurbKindsAndStoreByKind)
{
    const std::vector<TOwnedCountRow> rows = OwnedCountRows(*sys);
    std::vector<TTrackSection*> sections;
    sys->GetAllSections(sections);
    std::vector<TCurbSection*> curbs;
    sys->GetAllCurbs(curbs);
    ASSERT_EQ(rows.size(), sections.size() + curbs.size());
    // Piece kinds come first with Section set; curb kinds follow with it cleared.
    EXPECT_TRUE(rows.front().Section);
    EXPECT_EQ(rows.front().Name, sections.front()->Name);
    EXPECT_FALSE(rows.back().Section);
    EXPECT_EQ(rows.back().Name, curbs.back()->Name);
    StoreOwnedCount(*sys, rows.front(), "17");
    // Unreadable text stores 0, just as the dialog does.
    StoreOwnedCount(*sys, rows.back(), "abc");
    EXPECT_EQ(sections.front()->OwnedCount, 17);
    EXPECT_EQ(curbs.back()->OwnedCount, 0);
    // A curb kind with the id of a piece kind stays apart from it.
    const TOwnedCountRow firstCurb = rows[sections.size()];
    StoreOwnedCount(*sys, firstCurb, "9");
    EXPECT_EQ(curbs.front()->OwnedCount, 9);
    EXPECT_EQ(sections.front()->OwnedCount, 17);
}

TEST_F(PartMatrixTest, TheCountGridEndsAt511Kinds)
{
    // 255 + 10 piece kinds and 250 + 20 curb kinds make 535 rows' worth, more than the grid takes.
    TTrackSystem& big = *systems.AddSystem({"Big", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    for (int i = 0; i < 255; ++i)
        AddKind(big, 1, 0, 1, 100 + i, "s" + std::to_string(i));
    for (int i = 0; i < 10; ++i)
        AddKind(big, 3, 1, 6, 0, "r" + std::to_string(i));
    for (int i = 0; i < 250; ++i)
        AddCurb(big, 1, 0, 1, false, 100 + i, "c" + std::to_string(i));
    for (int i = 0; i < 20; ++i)
        AddCurb(big, 2, 1, 6, false, 1, "o" + std::to_string(i));
    std::vector<TTrackSection*> sections;
    big.GetAllSections(sections);
    std::vector<TCurbSection*> curbs;
    big.GetAllCurbs(curbs);
    ASSERT_GT(sections.size() + curbs.size(), kMaxOwnedCountRows - 1);
    // The list stops at kMaxOwnedCountRows - 1 rows, and the kinds past that are left out.
    EXPECT_EQ(OwnedCountRows(big).size(), kMaxOwnedCountRows - 1);
}

} // namespace PartMatrixTest
} // namespace kv::test
