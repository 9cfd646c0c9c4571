// Values are read and written whole when they lie inside the current block
// and byte by byte across its edge; both ways must give the same bytes.
#include "core/BBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ByteSink.h"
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

// Collects what reaches it, write by write; refuses everything with EIO
// once `room` bytes are in.
class TCollectingSink : public IByteSink {
public:
    explicit TCollectingSink(size_t room = SIZE_MAX) : m_room(room) {}

    bool Write(const void* data, size_t n) override
    {
        if (m_error != 0 || got.size() + n > m_room) {
            m_error = EIO;
            return false;
        }
        const auto* p = static_cast<const uint8_t*>(data);
        got.insert(got.end(), p, p + n);
        writes.push_back(n);
        return true;
    }
    int Error() const override { return m_error; }
    EInOutError WriteRefusal(int err) const override
    {
        return EInOutError("Test", "Refused", {std::to_string(err)}, "refused");
    }

    std::vector<uint8_t> got;
    std::vector<size_t> writes;

private:
    size_t m_room;
    int m_error = 0;
};

struct TValueKind {
    const char* name;
    size_t size;
    std::function<void(TBBuffer&)> write;
};

// Every way a value goes into the stream, each of its own size.
std::vector<TValueKind> ValueKinds()
{
    return {
        {"byte", 1, [](TBBuffer& b) { b.WriteByte(0xA5); }},
        {"boolean", 1, [](TBBuffer& b) { b.WriteBoolean(true); }},
        {"integer", 4, [](TBBuffer& b) { b.WriteInteger(-123456789); }},
        {"single", 4, [](TBBuffer& b) { b.WriteSingle(3.25f); }},
        {"double", 8, [](TBBuffer& b) { b.WriteDouble(-2.5e-300); }},
        {"string", 6, [](TBBuffer& b) { b.WriteString("Grüße"); }},
        {"cut field", 5, [](TBBuffer& b) { b.WriteString("Boxengasse", 4); }},
        {"bytes", 49,
         [](TBBuffer& b) {
             std::array<uint8_t, 49> bytes;
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<uint8_t>(200 + i);
             b.WriteBytes(bytes.data(), bytes.size());
         }},
        {"integers", 100, [](TBBuffer& b) { b.WriteIntegers(25, [](int32_t i) { return 0x01020304 * (i + 1); }); }},
        {"fixed record", 18,
         [](TBBuffer& b) {
             TFixedRecord<18> r;
             r.Byte(7);
             r.Boolean(false);
             r.Integer(-2);
             r.Single(-1.5f);
             r.Double(1e300);
             r.WriteTo(b);
         }},
    };
}

// `lead` bytes, the value, one byte after it.
void WriteAround(TBBuffer& b, const TValueKind& kind, int lead)
{
    for (int i = 0; i < lead; ++i)
        b.WriteByte(static_cast<uint8_t>(i));
    kind.write(b);
    b.WriteByte(0x5A);
}

TEST(BBuffer, EveryKindOfValueGoesToTheSinkWholeInFullBlocks)
{
    constexpr int kBlock = kBBufferBlockSize;
    for (const TValueKind& kind : ValueKinds()) {
        const auto size = static_cast<int>(kind.size);
        // From room to spare after the value, through one that fills the
        // block exactly, to every way across its end and one past it.
        for (int lead = kBlock - size - 2; lead <= kBlock + 1; ++lead) {
            TCollectingSink sink;
            TBBuffer w;
            w.OpenWrite(sink);
            WriteAround(w, kind, lead);
            EXPECT_EQ(w.BytesDone(), lead + size + 1) << kind.name << " " << lead;
            w.CloseWrite();
            EXPECT_EQ(w.BytesDone(), lead + size + 1) << kind.name << " " << lead;
            ASSERT_EQ(sink.got, test::Written([&](TBBuffer& m) { WriteAround(m, kind, lead); }))
                << kind.name << " " << lead;
            for (size_t k = 0; k + 1 < sink.writes.size(); ++k)
                EXPECT_EQ(sink.writes[k], static_cast<size_t>(kBlock)) << kind.name << " " << lead;
        }
    }
}

TEST(BBuffer, TheWriteThatFillsTheBlockIsTheOneRefused)
{
    constexpr int kBlock = kBBufferBlockSize;
    enum class Step { Lead, Value, After, Close, None };
    for (const TValueKind& kind : ValueKinds()) {
        const auto size = static_cast<int>(kind.size);
        struct Case {
            int lead;
            Step refused;
        };
        std::vector<Case> cases = {
            {kBlock - size - 1, Step::After},   // the value leaves one byte: the next one fills the block
            {kBlock - size, Step::Value},       // the value fills it exactly
            {kBlock, Step::Lead},               // the block was full before the value
        };
        if (size > 1)
            cases.push_back({kBlock - size + 1, Step::Value});   // the value crosses the end
        for (const Case& c : cases) {
            TCollectingSink sink(0);
            TBBuffer w;
            w.OpenWrite(sink);
            Step step = Step::Lead;
            try {
                for (int i = 0; i < c.lead; ++i)
                    w.WriteByte(1);
                step = Step::Value;
                kind.write(w);
                step = Step::After;
                w.WriteByte(2);
                step = Step::Close;
                w.CloseWrite();
                step = Step::None;
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.Args(), std::vector<std::string>{std::to_string(EIO)}) << kind.name << " " << c.lead;
            }
            EXPECT_EQ(step, c.refused) << kind.name << " " << c.lead;
            EXPECT_FALSE(w.IsOpen()) << kind.name << " " << c.lead;
            EXPECT_THROW(w.WriteByte(3), EInOutError) << "nothing more after the refusal: " << kind.name;
            EXPECT_TRUE(sink.got.empty()) << kind.name << " " << c.lead;
        }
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
