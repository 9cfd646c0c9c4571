/*
 * Base fixture for the model's tests: each test starts from reset model lists with one display
 * configuration named "Screen". It offers helpers that add a section kind or a curb kind to a
 * system and return the new entry. Section kinds get both lane lengths equal to their length and
 * the system's lane spacing. Message table and scripted user live as long as each test.
 */
#pragma once

#include <gtest/gtest.h>

#include "TestMessages.h"
#include "model/ModelLists.h"
#include "model/SectionStyle.h"
#include "model/TrackSystem.h"
#include "support/ScriptedResponder.h"

namespace kv::test {

// The model's lists afresh, a fresh message table, one display
// configuration and a scripted user.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelLists();
        // Added after the reset, so exactly one configuration exists.
        TEStyles().Add("Screen");
    }

    static TTrackSection* AddKind(TTrackSystem& sys, uint8_t kind, uint8_t radius, uint8_t pieces,
                                  int32_t length = 1, const std::string& name = "k")
    {
        TSectionKindValues v;
        v.Name = name;
        v.Kind = kind;
        v.RadiusNumber = radius;
        v.PiecesPer180 = pieces;
        v.Length = length;
        // Both lane lengths equal the nominal length, so a measured lane of such a piece is its
        // length.
        v.LaneLength1 = v.LaneLength2 = length;
        v.LaneSpacing = sys.LaneSpacing;
        return sys.AddTrackSectionKind(v);
    }
    static TCurbSection* AddCurb(TTrackSystem& sys, uint8_t kind, uint8_t radius, uint8_t pieces, bool inner,
                                 int32_t length = 1, const std::string& name = "c")
    {
        TCurbKindValues v;
        v.Name = name;
        v.Kind = kind;
        v.RadiusNumber = radius;
        v.PiecesPer180 = pieces;
        v.Inner = inner;
        v.Length = length;
        return sys.AddCurbSectionKind(v);
    }

    ScopedMessages msgs;
    ScriptedResponder ui;
};

} // namespace kv::test
