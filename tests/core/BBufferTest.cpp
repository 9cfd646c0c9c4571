/*
 * Tests TBBuffer's binary encoding and how it writes to sinks and files. The golden cases fix
 * integers and floats as little-endian, a boolean as one byte, and a string as a length byte
 * followed by one byte per character in the code page. Other tests read values back, check the
 * limits on strings and fixed records, check that a sink gets the bytes block by block, and check
 * how sink failures and the stream's own fail and stop hooks become EInOutError. The file tests
 * show that WriteRecordFile leaves the old target intact when a save fails, and that FIFOs and
 * folders are refused without hanging.
 */
#include "core/BBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "core/ByteSink.h"
#include "core/Errors.h"
#include "core/FileLock.h"
#include "core/FileRead.h"
#include "core/RecordFile.h"
#include "core/SafeFile.h"
#include "support/Fifo.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

namespace BBufferTest {

using namespace kv;
using kv::test::Written;
using Bytes = std::vector<uint8_t>;

TEST(BBuffer, GoldenEncodings)
{
    // Each case writes through Written and must produce exactly the listed bytes.
    struct Case {
        const char* name;
        std::function<void(TBBuffer&)> write;
        Bytes bytes;
    };
    // The length byte counts characters after conversion, not UTF-8 bytes: the two-byte "ä"
    // becomes one byte 0xE4. A capacity also counts characters, so "cut umlauts" keeps two of the
    // three umlauts (0xE4, 0xF6) rather than two UTF-8 bytes.
    const std::vector<Case> cases = {
        {"int -1", [](TBBuffer& b) { b.WriteInteger(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int 1", [](TBBuffer& b) { b.WriteInteger(1); }, {1, 0, 0, 0}},
        {"int 0x12345678", [](TBBuffer& b) { b.WriteInteger(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"single 1.0", [](TBBuffer& b) { b.WriteSingle(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"double 1.0", [](TBBuffer& b) { b.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"true", [](TBBuffer& b) { b.WriteBoolean(true); }, {1}},
        {"false", [](TBBuffer& b) { b.WriteBoolean(false); }, {0}},
        {"empty string", [](TBBuffer& b) { b.WriteString(""); }, {0}},
        {"umlaut", [](TBBuffer& b) { b.WriteString("\xC3\xA4" "b"); }, {2, 0xE4, 'b'}},
        {"euro", [](TBBuffer& b) { b.WriteString("\xE2\x82\xAC"); }, {1, 0x80}},
        {"cut field", [](TBBuffer& b) { b.WriteString("abcdef", 3); }, {3, 'a', 'b', 'c'}},
        {"umlaut within its field", [](TBBuffer& b) { b.WriteString("\xC3\xA4" "b", 2); }, {2, 0xE4, 'b'}},
        {"cut umlauts", [](TBBuffer& b) { b.WriteString("\xC3\xA4\xC3\xB6\xC3\xBC", 2); }, {2, 0xE4, 0xF6}},
        {"bytes", [](TBBuffer& b) { b.WriteBytes(Bytes{7, 0, 0xFF}.data(), 3); }, {7, 0, 0xFF}},
        {"integers", [](TBBuffer& b) { b.WriteIntegers(2, [](int32_t i) { return i - 1; }); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"fixed record",
         [](TBBuffer& b) {
             // The parts add up to the declared 10 bytes: byte 1, boolean 1, integer 4, single 4.
             // The expected bytes are the same as writing each value on its own.
             TFixedRecord<10> r;
             r.Byte(9);
             r.Boolean(true);
             r.Integer(0x12345678);
             r.Single(1.0f);
             r.WriteTo(b);
         },
         {9, 1, 0x78, 0x56, 0x34, 0x12, 0, 0, 0x80, 0x3F}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST(BBuffer, ReadsBackEveryPrimitive)
{
    const Bytes bytes = Written([](TBBuffer& b) {
        b.WriteByte(200);
        b.WriteInteger(-123456789);
        b.WriteSingle(3.25f);
        b.WriteDouble(-2.5e100);
        b.WriteBoolean(true);
        // The ß and the accent round-trip through the one-byte code page and come back as the same
        // UTF-8.
        b.WriteString("Stra\xC3\x9F" "e \xC2\xB4");
    });
    TBBuffer r;
    r.OpenReadMemory(bytes);
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_EQ(r.ReadInteger(), -123456789);
    EXPECT_EQ(r.ReadSingle(), 3.25f);
    EXPECT_EQ(r.ReadDouble(), -2.5e100);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "Stra\xC3\x9F" "e \xC2\xB4");
    EXPECT_TRUE(r.AtEnd());
    // Reading past the end throws EReadError instead of returning zero.
    EXPECT_THROW(r.ReadByte(), EReadError);
}

TEST(BBuffer, AnyNonZeroByteReadsTrue)
{
    TBBuffer r;
    // Both 2 and 0xFF read as true; only 0 reads false.
    r.OpenReadMemory({2, 0xFF, 0});
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
}

TEST(BBuffer, StringLengthLimits)
{
    const std::string s255(255, 'x');
    // 255 characters is the longest string that fits: 256 bytes with its length byte.
    EXPECT_EQ(Written([&](TBBuffer& b) { b.WriteString(s255); }).size(), 256u);
    TBBuffer b;
    b.OpenWriteMemory();
    EXPECT_THROW(b.WriteString(std::string(256, 'x')), ERangeError);
    b.CloseWrite();
    // The 256-character string is refused before any of its bytes, length byte included, are
    // written.
    EXPECT_TRUE(b.TakeBytes().empty()) << "nothing of a refused string reaches the stream";

    // A field of capacity 20 keeps the first 20 of a stored 30.
    TBBuffer r;
    // A stored 30-character string is read with capacity 20, and the integer after it must still
    // line up.
    r.OpenReadMemory(Written([](TBBuffer& w) { w.WriteString(std::string(30, 'a') ); w.WriteInteger(7); }));
    EXPECT_EQ(r.ReadString(20), std::string(20, 'a'));
    EXPECT_EQ(r.ReadInteger(), 7) << "the rest of the stored string is skipped";
}

TEST(BBuffer, AFixedRecordOfAnotherSizeIsRefusedWhole)
{
    // put(n) returns a writer that puts n integers into an 8-byte record. Two integers fill it
    // exactly.
    const auto put = [](int integers) {
        return [integers](TBBuffer& b) {
            TFixedRecord<8> r;
            for (int i = 0; i < integers; ++i)
                r.Integer(i);
            r.WriteTo(b);
        };
    };
    EXPECT_EQ(Written(put(2)).size(), 8u);
    // One integer is too few, and three or five are too many. Both cases throw ERangeError and
    // leave the stream empty.
    for (int integers : {1, 3, 5}) {
        TBBuffer b;
        b.OpenWriteMemory();
        EXPECT_THROW(put(integers)(b), ERangeError) << integers;
        b.CloseWrite();
        EXPECT_TRUE(b.TakeBytes().empty()) << integers;
    }
}

// The names are sorted so the comparisons do not depend on the order of the directory listing.
std::vector<std::string> Names(const test::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Takes `room` bytes, then fails with `err` as a full or broken disk would.
class TShortSink : public IByteSink {
public:
    TShortSink(size_t room, int err) : m_room(room), m_err(err) {}

    bool Write(const void* data, size_t n) override
    {
        // Every call is counted, including calls made after the failure, which return false at
        // once.
        ++writes;
        if (m_error != 0)
            return false;
        if (got.size() + n > m_room) {
            // A write that would go past room keeps only what fits. For example, with room 100 the
            // first block keeps 100 bytes and drops the rest, then m_err is recorded and false is
            // returned.
            n = m_room - got.size();
            m_error = m_err;
        }
        const auto* p = static_cast<const uint8_t*>(data);
        got.insert(got.end(), p, p + n);
        return m_error == 0;
    }
    int Error() const override { return m_error; }
    EInOutError WriteRefusal(int err) const override
    {
        return EInOutError("Test", "Refused", {std::to_string(err)}, "refused");
    }

    Bytes got;
    int writes = 0;

private:
    size_t m_room;
    int m_err;
    int m_error = 0;
};

TEST(BBuffer, TheSinkGetsTheBytesBlockByBlock)
{
    constexpr size_t kBlock = kBBufferBlockSize;
    // The sizes cover empty, just under, at and just over one block, and three whole blocks.
    for (size_t size : {size_t{0}, size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock}) {
        const auto fill = [size](TBBuffer& b) {
            for (size_t i = 0; i < size; ++i)
                b.WriteByte(static_cast<uint8_t>(i * 31));
        };
        TShortSink sink(SIZE_MAX, 0);
        TBBuffer w;
        w.OpenWrite(sink);
        fill(w);
        // Before the close only whole blocks reach the sink. For kBlock + 1 bytes that is kBlock
        // bytes; the last byte waits for CloseWrite.
        EXPECT_EQ(sink.got.size(), size / kBlock * kBlock) << "only full blocks before the close: " << size;
        w.CloseWrite();
        EXPECT_FALSE(w.IsOpen());
        EXPECT_EQ(sink.got, Written(fill)) << size;
        // The call count is size rounded up to whole blocks. An empty buffer makes no call, and 3
        // * kBlock makes exactly three, with no empty write at the close.
        EXPECT_EQ(sink.writes, static_cast<int>((size + kBlock - 1) / kBlock)) << size;
    }
}

TEST(BBuffer, AFailedWriteIsRefusedInTheSinksWords)
{
    constexpr int64_t kBlock = kBBufferBlockSize;
    struct Case {
        const char* what;
        size_t room;       // what the sink takes
        int err;           // and how it fails then
        int64_t failAfter; // the stream's own hook; -1 off
        int64_t size;      // bytes written
        int64_t thrownAt;  // the byte whose write throws; -1 the close
        int refused;       // the errno the refusal names
    };
    // In "the middle of a block", the sink refuses the first block, which goes out when byte
    // kBlock fills it. In "the last block", the first block is taken and the five left over are
    // refused at the close. The hook cases refuse with ENOSPC even though the sink itself never
    // fails.
    const Case cases[] = {
        {"the first block", 0, EIO, -1, 10, -1, EIO},
        {"the middle of a block", 100, EFBIG, -1, 2 * kBlock, kBlock, EFBIG},
        {"the last block", static_cast<size_t>(kBlock), ENOSPC, -1, kBlock + 5, -1, ENOSPC},
        {"the hook on a sink that takes all", SIZE_MAX, 0, 40000, 3 * kBlock, 2 * kBlock, ENOSPC},
        {"the hook in the first block", SIZE_MAX, 0, 7, 2 * kBlock, kBlock, ENOSPC},
    };
    for (const Case& c : cases) {
        TShortSink sink(c.room, c.err);
        TBBuffer w;
        w.SetWriteFailAfter(c.failAfter);
        w.OpenWrite(sink);
        // -2 means nothing threw. Before each call the marker is set to the byte index, or to -1
        // for the close.
        int64_t thrownAt = -2;
        try {
            for (int64_t i = 1; i <= c.size; ++i) {
                thrownAt = i;
                w.WriteByte(1);
            }
            thrownAt = -1;
            w.CloseWrite();
            thrownAt = -2;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Key(), "Refused") << c.what;
            EXPECT_EQ(e.Args(), std::vector<std::string>{std::to_string(c.refused)}) << c.what;
        }
        EXPECT_EQ(thrownAt, c.thrownAt) << c.what;
        EXPECT_FALSE(w.IsOpen()) << "a refused write ends: " << c.what;
        if (c.failAfter >= 0) {
            // With the hook on, the sink has received exactly failAfter bytes, even when that
            // point lies inside a block, as with 7.
            EXPECT_EQ(sink.got.size(), static_cast<size_t>(c.failAfter)) << c.what;
        }
    }
}

TEST(BBuffer, FilesAcrossTheBlockBoundary)
{
    test::TempDir dir;
    const std::string name = dir.File("block.bin");
    WriteRecordFile(name, [](TBBuffer& w) {
        for (int i = 0; i < 31998; ++i)
            w.WriteByte(static_cast<uint8_t>(i));
        w.WriteInteger(0x0A0B0C0D);   // bytes 31999..32002 of the file (1-based)
        w.WriteString("end");
    });
    // The 31998 lead bytes, 4 bytes for the integer, and "end" as a length byte plus three
    // characters.
    EXPECT_EQ(std::filesystem::file_size(name), 31998u + 4 + 4);
    TBBuffer r;
    r.OpenRead(name);
    for (int i = 0; i < 31998; ++i)
        ASSERT_EQ(r.ReadByte(), static_cast<uint8_t>(i));
    EXPECT_EQ(r.ReadInteger(), 0x0A0B0C0D);
    EXPECT_EQ(r.ReadString(), "end");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadByte(), EReadError);
    r.CloseRead();
}

TEST(BBuffer, ExactBlockAndEmptyFiles)
{
    test::TempDir dir;
    const std::string exact = dir.File("exact.bin");
    WriteRecordFile(exact, [](TBBuffer& w) {
        for (int i = 0; i < kBBufferBlockSize; ++i)
            w.WriteByte(1);
    });
    EXPECT_EQ(std::filesystem::file_size(exact), static_cast<uintmax_t>(kBBufferBlockSize));
    TBBuffer r;
    r.OpenRead(exact);
    for (int i = 0; i < kBBufferBlockSize; ++i)
        r.ReadByte();
    // Reading one byte past an exactly full block throws; it does not return a value.
    EXPECT_THROW(r.ReadByte(), EReadError) << "a truncated file is never taken as whole";
    r.CloseRead();

    const std::string empty = dir.File("empty.bin");
    WriteRecordFile(empty, [](TBBuffer&) {});
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    r.OpenRead(empty);
    // An empty file lacks even the length byte, so ReadString throws.
    EXPECT_THROW(r.ReadString(), EReadError);
    r.CloseRead();

    // Part of the first string only.
    WriteFileBytes(empty, {6, '0', '1'});
    r.OpenRead(empty);
    // The length byte says 6 but only two characters follow, so ReadString throws instead of
    // returning the partial string.
    EXPECT_THROW(r.ReadString(), EReadError);
}

TEST(BBuffer, FailedWriteLeavesTheOldFile)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    WriteFileBytes(name, {1, 2, 3});

    // The fail hook at 40000 makes WriteRecordFile throw. The target keeps its three bytes, and
    // the directory holds only that file.
    EXPECT_THROW(WriteRecordFile(name,
                                 [](TBBuffer& w) {
                                     w.SetWriteFailAfter(40000);
                                     for (int i = 0; i < 100000; ++i)
                                         w.WriteByte(9);
                                 }),
                 EInOutError);
    EXPECT_EQ(ReadFileBytes(name), (Bytes{1, 2, 3}));
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(BBuffer, AbortedWriteKeepsTarget)
{
    test::TempDir dir;
    const std::string name = dir.File("keep.bin");
    WriteFileBytes(name, {5});
    // A save that throws half-way.
    EXPECT_THROW(WriteRecordFile(name,
                                 [](TBBuffer& w) {
                                     w.WriteInteger(99);
                                     throw ERangeError("half-way");
                                 }),
                 ERangeError);
    EXPECT_EQ(ReadFileBytes(name), (Bytes{5}));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"keep.bin"});
}

TEST(BBuffer, MissingFileRaises)
{
    TBBuffer r;
    // When the directory does not exist, both opening for read and WriteRecordFile throw
    // EInOutError.
    EXPECT_THROW(r.OpenRead("/nonexistent/korvane/file"), EInOutError);
    EXPECT_THROW(WriteRecordFile("/nonexistent/korvane/file", [](TBBuffer&) {}), EInOutError);
}

TEST(BBuffer, FifoAndFolderAreRefusedWithoutWaiting)
{
    test::TempDir dir;
    const std::string fifo = dir.File("Korvane.dat");
    test::MakeFifo(fifo);
    // test::ReturnsPromptly checks that the calls finish instead of hanging on the FIFO. A folder
    // given as the file is refused as well.
    EXPECT_TRUE(test::ReturnsPromptly(fifo, [&] {
        TBBuffer r;
        EXPECT_THROW(r.OpenRead(fifo), EInOutError);
        EXPECT_THROW(ReadFileBytes(fifo), EInOutError);
        EXPECT_THROW(r.OpenRead(dir.Path()), EInOutError);
    }));
}

TEST(BBuffer, ASaveThatDiedLeavesOneTemporaryFileThatTheNextSaveReplaces)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    WriteFileBytes(name, {1, 2, 3});
    // The stop points cover nothing written, a few bytes, points near the block edge, and past it.
    for (int64_t stopAt : {int64_t{0}, int64_t{5}, int64_t{31999}, int64_t{32000}, int64_t{40000}}) {
        TSafeFile file;
        file.Open(name);
        TBBuffer w;
        // After stopAt bytes the callback abandons the file and aborts the buffer. This leaves a
        // temporary file of exactly stopAt bytes beside the untouched target.
        w.SetStopAfter(stopAt, [&] {
            file.Abandon();
            w.AbortWrite();
        });
        w.OpenWrite(file);
        EXPECT_THROW(
            {
                for (int i = 0; i < 50000; ++i)
                    w.WriteByte(7);
                w.CloseWrite();
            },
            EInOutError)
            << stopAt;
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "data.bin.tmp"})) << stopAt;
        EXPECT_EQ(std::filesystem::file_size(TemporaryFileName(name)), static_cast<uintmax_t>(stopAt));
        EXPECT_EQ(ReadFileBytes(name), (Bytes{1, 2, 3}));
    }
    // A later WriteFileBytes clears away the leftover temporary file, so only data.bin remains.
    WriteFileBytes(name, {4});
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(ReadFileBytes(name), Bytes{4});
}

TEST(BBuffer, TwoSavesOfOneTargetDoNotMix)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    const auto second = [&] { WriteRecordFile(name, [](TBBuffer& b) { b.WriteByte(2); }); };
    // A second save to the same name, made while the first is still open, throws EInOutError. The
    // first save then completes with its own bytes, and the second succeeds once the first is
    // done.
    WriteRecordFile(name, [&](TBBuffer& first) {
        first.WriteInteger(1);
        EXPECT_THROW(second(), EInOutError);
    });
    EXPECT_EQ(ReadFileBytes(name), (Bytes{1, 0, 0, 0}));
    second();
    EXPECT_EQ(ReadFileBytes(name), Bytes{2});
}

TEST(BBuffer, WhatStandsAtTheTemporaryNameIsReplacedNotWrittenThrough)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    const std::string elsewhere = dir.File("elsewhere.bin");
    WriteFileBytes(elsewhere, {9, 9});
    // A symlink at the temporary name is replaced rather than followed, so elsewhere.bin keeps its
    // bytes.
    std::filesystem::create_symlink(elsewhere, TemporaryFileName(name));
    WriteFileBytes(name, {1});
    EXPECT_EQ(ReadFileBytes(elsewhere), (Bytes{9, 9}));
    EXPECT_EQ(ReadFileBytes(name), Bytes{1});

    test::MakeFifo(TemporaryFileName(name));
    // A FIFO at the temporary name does not block the save, and it is gone afterwards.
    EXPECT_TRUE(test::ReturnsPromptly(TemporaryFileName(name), [&] { WriteFileBytes(name, {2}); }));
    EXPECT_EQ(ReadFileBytes(name), Bytes{2});
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "elsewhere.bin"}));
}

} // namespace BBufferTest
