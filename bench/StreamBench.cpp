// Writes and reads a 50 MB stream of mixed records through TBBuffer and
// through plain buffered stdio with the same bytes, and prints the speeds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "BenchTiming.h"
#include "core/BBuffer.h"
#include "core/FileRead.h"
#include "core/RecordFile.h"
#include "core/Win1252.h"

using namespace kv;

namespace {

constexpr int64_t kTargetBytes = 50 * 1000 * 1000;
constexpr int kRounds = 3;

struct Record {
    int32_t i;
    uint8_t b;
    float s;
    double d;
    bool flag;
    std::string text;       // UTF-8 for the stream
    std::string textBytes;  // the same in Windows-1252 for stdio
};

int64_t RecordBytes(const Record& r)
{
    // Counts a record's bytes in the plain layout that WritePlain writes: 4 for i, 1 for b, 4 for
    // s, 8 for d, 1 for the flag, 1 for the length byte, then textBytes. With 6 text bytes a
    // record counts 19 + 6 = 25. ReadPlain's step of 19 + len must stay in step with this sum.
    return 4 + 1 + 4 + 8 + 1 + 1 + static_cast<int64_t>(r.textBytes.size());
}

// A few thousand varied records, repeated until the stream reaches its size.
std::vector<Record> MakeRecords()
{
    // The empty name at index 6 gives texts made of the number alone. Every text stays far below
    // 256 bytes, which the uint8_t length in WritePlain and the 256-byte buffer in ReadPlain
    // depend on.
    const char* names[] = {"Müller", "Scalextric", "Carrera Evolution", "Ninco", "Fly", "Jörg", "", "Straße 12",
                           "Slot.it Audi R8", "A"};
    std::vector<Record> records;
    // The fixed seed gives the same 4096 records on every run, so timings of different runs
    // compare like for like.
    uint32_t seed = 12345;
    for (int n = 0; n < 4096; ++n) {
        // The unsigned arithmetic wraps modulo 2^32, so the generator is well defined in every
        // round.
        seed = seed * 1103515245u + 12345u;
        Record r;
        r.i = static_cast<int32_t>(seed);
        r.b = static_cast<uint8_t>(seed >> 24);
        // seed % 100000 keeps the float below 100000 / 7, about 14285.7.
        r.s = static_cast<float>(seed % 100000) / 7.0f;
        r.d = static_cast<double>(seed) / 3.0;
        r.flag = (seed & 1) != 0;
        r.text = std::string(names[n % 10]) + std::to_string(n % 97);
        r.textBytes = ToWin1252(r.text);
        records.push_back(std::move(r));
    }
    return records;
}

double MBps(int64_t bytes, double ms)
{
    // Turns bytes and milliseconds into decimal megabytes per second. For example, 50,000,000
    // bytes in 500 ms give 50 / 0.5 = 100 MB/s. A time of zero or less returns 0 rather than
    // dividing by it.
    return ms <= 0 ? 0.0 : (static_cast<double>(bytes) / 1e6) / (ms / 1000.0);
}

int64_t WriteStream(const std::string& file, const std::vector<Record>& records)
{
    int64_t bytes = 0;
    WriteRecordFile(file, [&](TBBuffer& out) {
        // The loop cycles through the records from index 0 and stops only after the record that
        // crosses kTargetBytes. The returned total can therefore run a little past 50,000,000.
        // Every reader must start at index 0 and stop at this total.
        for (size_t n = 0; bytes < kTargetBytes; n = (n + 1) % records.size()) {
            const Record& r = records[n];
            out.WriteInteger(r.i);
            out.WriteByte(r.b);
            out.WriteSingle(r.s);
            out.WriteDouble(r.d);
            out.WriteBoolean(r.flag);
            out.WriteString(r.text);
            bytes += RecordBytes(r);
        }
    });
    return bytes;
}

bool ReadStream(const std::string& file, const std::vector<Record>& records, int64_t bytes)
{
    TBBuffer in;
    in.OpenRead(file);
    bool same = true;
    // The loop stops once the buffer's own count reaches the total that WriteStream returned. It
    // walks the records in the same cyclic order as the writer did.
    for (size_t n = 0; in.BytesDone() < bytes; n = (n + 1) % records.size()) {
        const Record& r = records[n];
        // Each comparison uses &= instead of returning early, so a mismatch still reads and times
        // the whole file.
        same &= in.ReadInteger() == r.i;
        same &= in.ReadByte() == r.b;
        same &= in.ReadSingle() == r.s;
        same &= in.ReadDouble() == r.d;
        same &= in.ReadBoolean() == r.flag;
        same &= in.ReadString() == r.text;
    }
    // Checks that no bytes follow the last record.
    same &= in.AtEnd();
    in.CloseRead();
    return same;
}

int64_t WritePlain(const std::string& file, const std::vector<Record>& records)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return -1;
    int64_t bytes = 0;
    for (size_t n = 0; bytes < kTargetBytes; n = (n + 1) % records.size()) {
        const Record& r = records[n];
        // Turns the flag into exactly 0 or 1 for the single byte on disk.
        const uint8_t flag = r.flag ? 1 : 0;
        const uint8_t len = static_cast<uint8_t>(r.textBytes.size());
        std::fwrite(&r.i, 4, 1, f);
        std::fwrite(&r.b, 1, 1, f);
        std::fwrite(&r.s, 4, 1, f);
        std::fwrite(&r.d, 8, 1, f);
        std::fwrite(&flag, 1, 1, f);
        std::fwrite(&len, 1, 1, f);
        std::fwrite(r.textBytes.data(), 1, len, f);
        bytes += RecordBytes(r);
    }
    // The stream syncs its file on close; so does this, for a fair comparison.
    std::fflush(f);
    ::fsync(fileno(f));
    std::fclose(f);
    return bytes;
}

bool ReadPlain(const std::string& file, const std::vector<Record>& records, int64_t bytes)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    bool same = true;
    int64_t done = 0;
    // 256 bytes hold any length a uint8_t can give.
    char text[256];
    for (size_t n = 0; done < bytes; n = (n + 1) % records.size()) {
        const Record& r = records[n];
        int32_t i;
        uint8_t b, flag, len;
        float s;
        double d;
        // Each one-item fread adds 1 when it succeeds. The text read below adds len, so a whole
        // record sums to 6 + len.
        size_t got = std::fread(&i, 4, 1, f) + std::fread(&b, 1, 1, f) + std::fread(&s, 4, 1, f) +
                     std::fread(&d, 8, 1, f) + std::fread(&flag, 1, 1, f) + std::fread(&len, 1, 1, f);
        got += std::fread(text, 1, len, f);
        same &= got == 6u + len && i == r.i && b == r.b && s == r.s && d == r.d && (flag != 0) == r.flag &&
                std::string(text, len) == r.textBytes;
        // 19 is the fixed part of a record, the same sum RecordBytes uses.
        done += 19 + len;
    }
    std::fclose(f);
    return same;
}

// The same bytes moved in whole blocks: the fastest a stream could go.
bool WriteBlocks(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (size_t at = 0; at < bytes.size(); at += kBBufferBlockSize) {
        // The last block is shorter when the size is not a multiple of kBBufferBlockSize. For
        // example, 2.5 blocks of data give two full writes and one half write.
        const size_t n = std::min(bytes.size() - at, static_cast<size_t>(kBBufferBlockSize));
        ok &= std::fwrite(bytes.data() + at, 1, n, f) == n;
    }
    std::fflush(f);
    ::fsync(fileno(f));
    std::fclose(f);
    return ok;
}

bool ReadBlocks(const std::string& file, int64_t bytes)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    // Static, so a block-sized buffer does not sit on the stack.
    static uint8_t block[kBBufferBlockSize];
    int64_t done = 0;
    uint32_t check = 0;
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        done += static_cast<int64_t>(n);
        // Adds the first byte of each block, so the result depends on data that was actually read.
        check += block[0];
    }
    std::fclose(f);
    return done == bytes && check != 0xFFFFFFFF;
}

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    const std::vector<Record> records = MakeRecords();
    const auto dir = std::filesystem::temp_directory_path();
    // The process id in each file name keeps runs that happen at the same time from overwriting
    // each other's files.
    const std::string streamFile = (dir / ("kv_bench_stream_" + std::to_string(::getpid()) + ".bin")).string();
    const std::string plainFile = (dir / ("kv_bench_plain_" + std::to_string(::getpid()) + ".bin")).string();

    const std::string blockFile = (dir / ("kv_bench_block_" + std::to_string(::getpid()) + ".bin")).string();

    // stream write, stream read, stdio per value write and read, stdio whole blocks write and read
    double best[6] = {-1, -1, -1, -1, -1, -1};
    int64_t bytes = 0;
    bool ok = true;
    // Keeps the fastest time for each slot; -1 marks a slot that has no time yet.
    auto keep = [&best](int k, double ms) {
        if (best[k] < 0 || ms < best[k])
            best[k] = ms;
    };
    for (int round = 0; round < kRounds; ++round) {
        // This write sets bytes, which every later step of the round checks against.
        keep(0, bench::TimeMs([&] { bytes = WriteStream(streamFile, records); }));
        keep(1, bench::TimeMs([&] { ok &= ReadStream(streamFile, records, bytes); }));
        // WritePlain returns -1 when the file doesn't open, so that failure also clears ok.
        keep(2, bench::TimeMs([&] { ok &= WritePlain(plainFile, records) == bytes; }));
        keep(3, bench::TimeMs([&] { ok &= ReadPlain(plainFile, records, bytes); }));
        // Loads the stream file outside the timing, so the block runs move exactly the stream's
        // bytes and time only the write and read.
        const std::vector<uint8_t> all = ReadFileBytes(streamFile);
        keep(4, bench::TimeMs([&] { ok &= WriteBlocks(blockFile, all); }));
        keep(5, bench::TimeMs([&] { ok &= ReadBlocks(blockFile, bytes); }));
    }
    // Both layouts must come to the same file size.
    ok &= std::filesystem::file_size(streamFile) == std::filesystem::file_size(plainFile);
    std::filesystem::remove(streamFile);
    std::filesystem::remove(plainFile);
    std::filesystem::remove(blockFile);

    const double sw = MBps(bytes, best[0]), sr = MBps(bytes, best[1]);
    const double pw = MBps(bytes, best[2]), pr = MBps(bytes, best[3]);
    const double bw = MBps(bytes, best[4]), br = MBps(bytes, best[5]);
    // Gives 0 instead of dividing by a zero stream speed.
    auto ratio = [](double plain, double stream) { return stream > 0 ? plain / stream : 0.0; };
    std::printf("record stream benchmark: %.1f MB of mixed records, best of %d rounds, files synced\n", bytes / 1e6,
                kRounds);
    std::printf("         TBBuffer MB/s  stdio per value MB/s (ratio)  stdio whole blocks MB/s (ratio)\n");
    std::printf("  write  %13.1f  %20.1f (%5.2f)  %23.1f (%5.2f)\n", sw, pw, ratio(pw, sw), bw, ratio(bw, sw));
    std::printf("  read   %13.1f  %20.1f (%5.2f)  %23.1f (%5.2f)\n", sr, pr, ratio(pr, sr), br, ratio(br, sr));
    std::printf("  (ratio = stdio speed / TBBuffer speed; below 1 the stream is faster)\n");
    if (!ok) {
        std::printf("  MISMATCH: the bytes read back differ from those written\n");
        return 1;
    }
    return 0;
}
