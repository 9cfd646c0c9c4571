#include "core/BBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/Errors.h"
#include "core/FileLock.h"
#include "core/FileRead.h"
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
    struct Case {
        const char* name;
        std::function<void(TBBuffer&)> write;
        Bytes bytes;
    };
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
    EXPECT_THROW(r.ReadByte(), EReadError);
}

TEST(BBuffer, AnyNonZeroByteReadsTrue)
{
    TBBuffer r;
    r.OpenReadMemory({2, 0xFF, 0});
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
}

TEST(BBuffer, StringLengthLimits)
{
    const std::string s255(255, 'x');
    EXPECT_EQ(Written([&](TBBuffer& b) { b.WriteString(s255); }).size(), 256u);
    TBBuffer b;
    b.OpenWriteMemory();
    EXPECT_THROW(b.WriteString(std::string(256, 'x')), ERangeError);
    b.CloseWrite();
    EXPECT_TRUE(b.TakeBytes().empty()) << "nothing of a refused string reaches the stream";

    // A field of capacity 20 keeps the first 20 of a stored 30.
    TBBuffer r;
    r.OpenReadMemory(Written([](TBBuffer& w) { w.WriteString(std::string(30, 'a') ); w.WriteInteger(7); }));
    EXPECT_EQ(r.ReadString(20), std::string(20, 'a'));
    EXPECT_EQ(r.ReadInteger(), 7) << "the rest of the stored string is skipped";
}

TEST(BBuffer, FilesAcrossTheBlockBoundary)
{
    test::TempDir dir;
    const std::string name = dir.File("block.bin");
    {
        TBBuffer w;
        w.OpenWrite(name);
        for (int i = 0; i < 31998; ++i)
            w.WriteByte(static_cast<uint8_t>(i));
        w.WriteInteger(0x0A0B0C0D);   // bytes 31999..32002 of the file (1-based)
        w.WriteString("end");
        w.CloseWrite();
    }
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
    {
        TBBuffer w;
        w.OpenWrite(exact);
        for (int i = 0; i < kBBufferBlockSize; ++i)
            w.WriteByte(1);
        w.CloseWrite();
    }
    EXPECT_EQ(std::filesystem::file_size(exact), static_cast<uintmax_t>(kBBufferBlockSize));
    TBBuffer r;
    r.OpenRead(exact);
    for (int i = 0; i < kBBufferBlockSize; ++i)
        r.ReadByte();
    EXPECT_THROW(r.ReadByte(), EReadError) << "a truncated file is never taken as whole";
    r.CloseRead();

    const std::string empty = dir.File("empty.bin");
    TBBuffer w;
    w.OpenWrite(empty);
    w.CloseWrite();
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    r.OpenRead(empty);
    EXPECT_THROW(r.ReadString(), EReadError);
    r.CloseRead();

    // Part of the first string only.
    WriteFileBytes(empty, {6, '0', '1'});
    r.OpenRead(empty);
    EXPECT_THROW(r.ReadString(), EReadError);
}

TEST(BBuffer, FailedWriteLeavesTheOldFile)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    WriteFileBytes(name, {1, 2, 3});

    TBBuffer w;
    w.SetWriteFailAfter(40000);
    w.OpenWrite(name);
    EXPECT_THROW(
        {
            for (int i = 0; i < 100000; ++i)
                w.WriteByte(9);
            w.CloseWrite();
        },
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
    {
        TBBuffer w;
        w.OpenWrite(name);
        w.WriteInteger(99);
        // destroyed without CloseWrite, as when a save throws half-way
    }
    EXPECT_EQ(ReadFileBytes(name), (Bytes{5}));
}

TEST(BBuffer, MissingFileRaises)
{
    TBBuffer r;
    EXPECT_THROW(r.OpenRead("/nonexistent/korvane/file"), EInOutError);
    TBBuffer w;
    EXPECT_THROW(w.OpenWrite("/nonexistent/korvane/file"), EInOutError);
}

std::vector<std::string> Names(const test::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BBuffer, FifoAndFolderAreRefusedWithoutWaiting)
{
    test::TempDir dir;
    const std::string fifo = dir.File("Korvane.dat");
    test::MakeFifo(fifo);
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
    for (int64_t stopAt : {int64_t{0}, int64_t{5}, int64_t{31999}, int64_t{32000}, int64_t{40000}}) {
        TBBuffer w;
        w.SetStopAfter(stopAt, [&w] { w.AbandonWrite(); });
        w.OpenWrite(name);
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
    WriteFileBytes(name, {4});
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(ReadFileBytes(name), Bytes{4});
}

TEST(BBuffer, TwoSavesOfOneTargetDoNotMix)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    TBBuffer first;
    first.OpenWrite(name);
    first.WriteInteger(1);
    TBBuffer second;
    EXPECT_THROW(second.OpenWrite(name), EInOutError);
    first.CloseWrite();
    EXPECT_EQ(ReadFileBytes(name), (Bytes{1, 0, 0, 0}));
    second.OpenWrite(name);
    second.WriteByte(2);
    second.CloseWrite();
    EXPECT_EQ(ReadFileBytes(name), Bytes{2});
}

TEST(BBuffer, WhatStandsAtTheTemporaryNameIsReplacedNotWrittenThrough)
{
    test::TempDir dir;
    const std::string name = dir.File("data.bin");
    const std::string elsewhere = dir.File("elsewhere.bin");
    WriteFileBytes(elsewhere, {9, 9});
    std::filesystem::create_symlink(elsewhere, TemporaryFileName(name));
    WriteFileBytes(name, {1});
    EXPECT_EQ(ReadFileBytes(elsewhere), (Bytes{9, 9}));
    EXPECT_EQ(ReadFileBytes(name), Bytes{1});

    test::MakeFifo(TemporaryFileName(name));
    EXPECT_TRUE(test::ReturnsPromptly(TemporaryFileName(name), [&] { WriteFileBytes(name, {2}); }));
    EXPECT_EQ(ReadFileBytes(name), Bytes{2});
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"data.bin", "elsewhere.bin"}));
}

} // namespace BBufferTest
