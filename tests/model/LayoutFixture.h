#pragma once

#include <string>

#include "ModelFixture.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"

namespace kv::test {

// One track system with round dimensions that make the figures easy to
// follow by hand: track width 100, lane spacing 50, border 20, tightest
// curve diameter 600 (radius class r has diameter 600 + 200 (r - 1), centre
// radius D/2 - 50), banking 30, curb ends 20 + 60 long, scale 24.
class LayoutTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        sys = systems.AddSystem({"G", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
        straight = Kind(1, 0, 1, 200, "S200");
        terminal = Kind(2, 0, 1, 200, "T200");
        changeover = Kind(5, 0, 1, 250, "X250");
        shunt = Kind(7, 0, 1, 120, "Shunt");
        bridge = Kind(8, 0, 1, 500, "Bridge");
        chicane = Kind(9, 0, 1, 300, "Chicane");
        concave = Kind(11, 0, 30, 100, "Concave");  // pieces per 180 = incline 30
        special = Kind(12, 0, 1, 90, "Special");
        r1 = Kind(3, 1, 6, 0, "C1/30");
        r2 = Kind(3, 2, 8, 0, "C2/22.5");
        r3 = Kind(3, 3, 12, 0, "C3/15");
        r4 = Kind(3, 4, 4, 0, "C4/45");
        r5 = Kind(3, 5, 16, 0, "C5/11.25");
        banked = Kind(4, 2, 6, 0, "B2/30");
        curvedChangeover = Kind(6, 1, 3, 0, "XC1/60");
        looping = Looping(400, 300, 0, "Loop L");
        straight500 = Kind(1, 0, 1, 500, "S500");
        AddCurb(*sys, 4, 0, 1, false, 1, "end left");
        AddCurb(*sys, 4, 1, 1, false, 1, "end right");
    }

    TTrackSection* Kind(uint8_t kind, uint8_t radius, uint8_t pieces, int32_t length, const std::string& name,
                        TTrackSystem* in = nullptr)
    {
        return AddKind(in ? *in : *sys, kind, radius, pieces, length, name);
    }
    TTrackSection* Looping(int32_t length, int32_t diameter, uint8_t hand, const std::string& name)
    {
        TSectionKindValues v;
        v.Name = name;
        v.Kind = SectionKind::Looping;
        v.RadiusNumber = hand;
        v.PiecesPer180 = 1;
        v.Length = length;
        v.Diameter = diameter;
        v.LaneLength1 = v.LaneLength2 = length;
        v.LaneSpacing = sys->LaneSpacing;
        return sys->AddTrackSectionKind(v);
    }
    // A 100 long special piece with its own width and lane spacing at its
    // start and at its end.
    TTrackSection* OwnDimensions(const std::string& name, int32_t width, int32_t oppositeWidth, int32_t spacing,
                                 int32_t oppositeSpacing)
    {
        TSectionKindValues v;
        v.Name = name;
        v.Kind = SectionKind::OtherStraight;
        v.UseSystemDimensions = false;
        v.Width = width;
        v.OppositeWidth = oppositeWidth;
        v.LaneSpacing = spacing;
        v.OppositeLaneSpacing = oppositeSpacing;
        v.Length = 100;
        return sys->AddTrackSectionKind(v);
    }
    // Appends a piece of `kind` (of system `sys` unless given) to track 1.
    TTrackLayoutSection* Add(const TTrackSection* kind, bool direction = false, bool curbRight = false,
                             bool curbLeft = false)
    {
        return layout.AddSectionToTrack(1, kind->SystemId, 0, direction, false, false, curbRight, curbLeft,
                                        kind->Id);
    }
    void AddN(const TTrackSection* kind, int n, bool direction = false)
    {
        for (int i = 0; i < n; ++i)
            Add(kind, direction);
    }
    TTrackLayoutSection& S(int i, int track = 1) { return *layout.GetTrack(track).GetSection(i); }
    const TTrackLayoutSection& Last(int track = 1)
    {
        return *layout.GetTrack(track).GetSection(layout.GetTrack(track).GetCount());
    }

    TTrackSystems systems;
    TTrackSystem* sys = nullptr;
    TTrackSection *straight, *terminal, *changeover, *shunt, *bridge, *chicane, *concave, *special;
    TTrackSection *r1, *r2, *r3, *r4, *r5, *banked, *curvedChangeover, *looping, *straight500;
    TTrackLayout layout;
};

} // namespace kv::test
