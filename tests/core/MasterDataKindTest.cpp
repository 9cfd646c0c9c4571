/*
 * Checks that MaterialField hands back a reference to whichever of its eight arguments matches the
 * kind, in argument order, and throws ERangeError for a kind past the last one.
 */
#include "core/MasterDataKind.h"

#include <gtest/gtest.h>

#include <array>

namespace kv {
namespace MasterDataKindTest {

TEST(MasterDataKindTest, MaterialFieldPicksTheFieldOfEachKindAndRefusesOthers)
{
    std::array<int, kMasterDataKindCount> f{};
    const auto pick = [&f](TMasterDataKind kind) -> int& {
        return MaterialField(kind, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    };
    // Writing k + 10 through each reference puts kind 5, Tyre, into f[5] as 15.
    for (int k = 0; k < kMasterDataKindCount; ++k)
        pick(static_cast<TMasterDataKind>(k)) = k + 10;
    EXPECT_EQ(f, (std::array<int, kMasterDataKindCount>{10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(&pick(TMasterDataKind::Tyre), &f[5]);
    EXPECT_THROW(pick(static_cast<TMasterDataKind>(kMasterDataKindCount)), ERangeError);
}

} // namespace MasterDataKindTest
} // namespace kv
