// Values are read and written whole when they lie inside the current block
// and byte by byte across its edge; both ways must give the same bytes.
#include "core/BBuffer.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/RecordFile.h"
#include "core/SafeFile.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

namespace BBufferBoundaryTest {

using namespace kv;

void WriteMix(TBBuffer& w, int lead)
{
    for (int i = 0; i < lead; ++i)
        w.WriteByte(static_cast<uint8_t>(i));
    w.WriteInteger(-123456789);
    w.WriteDouble(-2.5e-300);
    w.WriteString("Grüße aus der Boxengasse");
    w.WriteSingle(3.25f);
    w.WriteString("Slot", 2);
}

void ReadMix(TBBuffer& r, int lead)
{
    for (int i = 0; i < lead; ++i)
        ASSERT_EQ(r.ReadByte(), static_cast<uint8_t>(i));
    EXPECT_EQ(r.ReadInteger(), -123456789);
    EXPECT_EQ(r.ReadDouble(), -2.5e-300);
    EXPECT_EQ(r.ReadString(5), "Grüße");
    EXPECT_EQ(r.ReadSingle(), 3.25f);
    EXPECT_EQ(r.ReadString(), "Sl");
    EXPECT_TRUE(r.AtEnd());
}

TEST(BBuffer, ValuesAtEveryOffsetAroundTheBlockEdge)
{
    test::TempDir dir;
    const std::string name = dir.File("edge.bin");
    for (int lead = kBBufferBlockSize - 30; lead <= kBBufferBlockSize + 1; ++lead) {
        WriteRecordFile(name, [lead](TBBuffer& w) { WriteMix(w, lead); });

        const std::vector<uint8_t> bytes = test::Written([lead](TBBuffer& m) { WriteMix(m, lead); });
        ASSERT_EQ(ReadFileBytes(name), bytes) << "lead " << lead;

        TBBuffer r;
        r.OpenRead(name);
        ReadMix(r, lead);
        EXPECT_EQ(r.BytesDone(), static_cast<int64_t>(bytes.size()));
        r.CloseRead();
        r.OpenReadMemory(bytes);
        ReadMix(r, lead);
        r.CloseRead();
    }
}

TEST(BBuffer, TruncatedValueAtTheEndRaises)
{
    test::TempDir dir;
    const std::string name = dir.File("short.bin");
    for (int lead = kBBufferBlockSize - 6; lead <= kBBufferBlockSize + 2; ++lead) {
        std::vector<uint8_t> bytes(static_cast<size_t>(lead) + 7, 0x11);   // one byte short of a double
        WriteFileBytes(name, bytes);
        TBBuffer r;
        r.OpenRead(name);
        for (int i = 0; i < lead; ++i)
            r.ReadByte();
        EXPECT_THROW(r.ReadDouble(), EReadError) << "lead " << lead;
        r.CloseRead();
        r.OpenReadMemory(bytes);
        for (int i = 0; i < lead; ++i)
            r.ReadByte();
        EXPECT_THROW(r.ReadDouble(), EReadError);
    }
}

} // namespace BBufferBoundaryTest
