#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlannerFixture.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "planner/LayoutEditSession.h"
#include "support/ScopedMessageTable.h"

namespace kv::test {

// A canvas of a size that paints nothing.
class SizedCanvas final : public TBlankCanvas {
public:
    SizedCanvas(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    int32_t TextWidth(const std::string& text) override { return static_cast<int32_t>(text.size()) * 8; }
    int32_t TextHeight(const std::string&) override { return 16; }

private:
    int32_t m_width;
    int32_t m_height;
};

// The planner fixture with the built-in English texts, a Default-Track
// ("Test", track 1) and the edited track "Oval" (track 2), the fixture's
// system marked used, and an edit session on a blank 800 x 600 picture.
class EditorTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        auto builtIn = std::make_unique<TGMA>();
        BuildBuiltInCatalogue(*builtIn);
        builtIn->SetCurrentLanguage(1);
        m_previousTexts.emplace(std::move(*builtIn));
        oval = tracks.AddTrack("Oval", 2);
        sys->MarkUsed();
        // An incline: a concave piece whose stretch is filled by four 45 degree curves.
        incline = Kind(SectionKind::Concave, r4->Id, 30, 100, "Incline");
        SetConfiguration(1, 0);
    }
    void TearDown() override
    {
        session.reset();
        m_previousTexts.reset();
        PlannerTest::TearDown();
    }

    // The oval's layout, filled before Open.
    TTrackLayout& O() { return oval->Layout; }
    TTrackLayoutSection* PutO(const TTrackSection* kind, bool left = false, uint8_t priority = 3)
    {
        return O().AddSectionToTrack(1, kind->SystemId, priority, left, false, false, false, false, kind->Id);
    }
    void PutON(const TTrackSection* kind, int n, bool left = false)
    {
        for (int i = 0; i < n; ++i)
            PutO(kind, left);
    }
    // An incline: the opening piece, its four curves, the closing piece.
    void PutIncline()
    {
        PutO(incline);
        PutON(r4, 4);
        PutO(incline);
    }
    // A closed oval: terminal, six right curves, straight, six right curves.
    void BuildOval()
    {
        PutO(terminal);
        PutON(r1, 6);
        PutO(straight);
        PutON(r1, 6);
    }
    TLayoutEditSession& Open(int32_t n = 2)
    {
        session = std::make_unique<TLayoutEditSession>(tracks, systems, TEStyles());
        EXPECT_TRUE(session->Open(canvas, n));
        return *session;
    }
    static TPieceChoice Choice(const TTrackSection* kind, bool left = false)
    {
        TPieceChoice c;
        c.Kind = kind;
        c.Left = left;
        return c;
    }
    // The kinds of chain 1 by name, and their directions ("L"/"R").
    std::vector<std::string> Chain()
    {
        std::vector<std::string> v;
        const TTrackLayoutSectionList& t = oval->Layout.Track1();
        for (int i = 1; i <= t.GetCount(); ++i) {
            const TTrackSection* k = t.GetSection(i)->GetTrackSection(systems);
            v.push_back(k ? k->Name : "?");
        }
        return v;
    }
    std::string Turns()
    {
        std::string s;
        const TTrackLayoutSectionList& t = oval->Layout.Track1();
        for (int i = 1; i <= t.GetCount(); ++i)
            s += t.GetSection(i)->Direction ? 'L' : 'R';
        return s;
    }
    TTrackLayoutSection& P(int i) { return *oval->Layout.Track1().GetSection(i); }

    SizedCanvas canvas{800, 600};
    TTrack* oval = nullptr;
    TTrackSection* incline = nullptr;
    std::unique_ptr<TLayoutEditSession> session;

private:
    std::optional<kv::test::ScopedMessageTable> m_previousTexts;
};

} // namespace kv::test
