// Writes the starting corpus of one fuzz target into the folder given:
// "kts" track-system files (current and older layouts), "runlist" and
// "library_entry" the layouts of a few tracks on the built-in systems (led by
// the byte that picks the system), "track_library" libraries of those tracks
// with and without their systems (led by the same byte), "language" exported language files,
// "timinghw" the timing hardware's ".koc" and ".ksp" files and sections (led
// by the byte that picks the reader), "jpeg" small pictures, baseline and
// progressive, and one whose header claims more pixels than are read.
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/JpegFile.h"
#include "core/LanguageFiles.h"
#include "core/SafeFile.h"
#include "library/TrackLibrary.h"
#include "model/TrackLayout.h"
#include "model/TrackSystem.h"
#include "model/Tracks.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Write(const std::string& path, const Bytes& bytes)
{
    kv::WriteFileBytes(path, bytes);
}

// An old track-system file: a straight, a curve and its border, as older
// versions wrote them.
Bytes OldKts(const std::string& version)
{
    // The fields are fixed values written in the order of the older layout. The count 3 written
    // below matches the three records.
    return kv::test::Written([&](kv::TBBuffer& b) {
        b.WriteString(version);
        b.WriteString("Old");
        for (int32_t v : {198, 99, 100, 795})
            b.WriteInteger(v);
        b.WriteByte(0);
        if (version == kv::kTrackSystemFileVersion1)
            b.WriteSingle(15.0f);
        b.WriteInteger(3);
        const struct {
            uint8_t number;
            const char* second;
            uint8_t pieces;
            int32_t values[6];
        } records[] = {{1, "Straight", 1, {0, 345, 345, 345, 0, 0}},
                       {15, "Curve", 6, {1191, 0, 0, 1, 0, 0}},
                       {32, "Border", 6, {0, 0, 0, 0, 0, 0}}};
        for (const auto& r : records) {
            b.WriteByte(0);
            b.WriteByte(r.number);
            b.WriteString("Old");
            b.WriteString(r.second);
            b.WriteByte(1);
            // Four pairs of a byte and a single, all zero, per record.
            for (int i = 0; i < 4; ++i) {
                b.WriteByte(0);
                b.WriteSingle(0);
            }
            b.WriteByte(r.pieces);
            for (int32_t v : r.values)
                b.WriteInteger(v);
        }
    });
}

// Track 1 of a small layout on `system`: straights, a changeover, a
// chicane, curves both ways, banked curves where the system has them.
void BuildLayout(kv::TTrackLayout& layout, const kv::TTrackSystem& system, int variant)
{
    // Sorts every section of the system by kind; sections of any other kind are left out of the
    // layout.
    std::vector<kv::TTrackSection*> all, straights, curves, banked, changeovers, chicanes;
    system.GetAllSections(all);
    for (kv::TTrackSection* s : all) {
        if (s->Kind == kv::SectionKind::Straight)
            straights.push_back(s);
        else if (s->Kind == kv::SectionKind::Curve)
            curves.push_back(s);
        else if (s->Kind == kv::SectionKind::BankedCurve)
            banked.push_back(s);
        else if (s->Kind == kv::SectionKind::StraightChangeover)
            changeovers.push_back(s);
        else if (s->Kind == kv::SectionKind::Chicane)
            chicanes.push_back(s);
    }
    // Adds n copies of one section of the given kind to track 1. A system without that kind adds
    // nothing, so every system still gets a layout. The pick wraps: with 3 straights and variant
    // 1, index 1 is used, and variant + 1 = 2 picks index 2.
    auto add = [&](const std::vector<kv::TTrackSection*>& kinds, size_t which, int n, bool direction) {
        if (kinds.empty())
            return;
        const kv::TTrackSection* k = kinds[which % kinds.size()];
        for (int i = 0; i < n; ++i)
            layout.AddSectionToTrack(1, system.Id, 0, direction, false, false, false, false, k->Id);
    };
    add(straights, variant, 3, false);
    add(changeovers, 0, 1, false);
    add(curves, variant, 6, true);
    add(straights, variant + 1, 2, false);
    add(chicanes, 0, 1, false);
    // Banked curves face one way for even variants and the other way for odd ones, so the seeds
    // hold both directions.
    add(banked, variant, 3, variant % 2 == 0);
    add(curves, variant + 1, 6, true);
}

} // namespace

int main(int argc, char** argv)
{
    // Takes exactly two arguments, the corpus kind and the folder; anything else prints usage and
    // exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s kts|runlist|library_entry|track_library|language|timinghw|jpeg corpus-folder\n",
                     argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string folder = argv[2];
    // Must run before the catalogue is used, since it fills the built-in systems that
    // BuiltInSystems returns.
    kv::fuzz::InitDomain();
    kv::TTrackSystems& systems = kv::fuzz::BuiltInSystems();

    if (kind == "kts") {
        // One file per built-in system, with the current version string ahead of the system's own
        // bytes, the layout that KtsFuzz reads.
        for (int n = 0; n < systems.GetCount(); ++n)
            Write(folder + "/system" + std::to_string(n) + ".KTS", kv::test::Written([&](kv::TBBuffer& b) {
                      b.WriteString(kv::kTrackSystemFileVersion);
                      systems.GetSystem(n)->SaveToBuffer(b, false);
                  }));
        // The two older layouts, built by OldKts; only version 1 carries the extra single after
        // the header byte.
        Write(folder + "/old0.KTS", OldKts(kv::kTrackSystemFileVersion0));
        Write(folder + "/old1.KTS", OldKts(kv::kTrackSystemFileVersion1));
    } else if (kind == "runlist" || kind == "library_entry") {
        kv::TTracks tracks(&systems);
        for (int n = 0; n < systems.GetCount(); ++n)
            for (int variant = 0; variant < 2; ++variant) {
                const kv::TTrackSystem& system = *systems.GetSystem(n);
                // Names run "Track 00", "Track 01", "Track 10" and so on; the second argument is 2
                // for variant 0 and 4 for variant 1.
                kv::TTrack* track = tracks.AddTrack("Track " + std::to_string(n) + std::to_string(variant),
                                                    static_cast<uint8_t>(2 + 2 * variant));
                BuildLayout(track->Layout, system, variant);
                // Copies the track's lanes into the layout so the layout-only run list carries the
                // same value.
                track->Layout.Lanes = track->Lanes;
                const Bytes body = kv::test::Written([&](kv::TBBuffer& b) {
                    if (kind == "library_entry")
                        track->SaveTrackToLibrary(b, system.Scale, systems);
                    else
                        track->Layout.SaveToLibrary(b, system.Scale, systems);
                });
                // The leading byte n is what TakeSystem reads back; with n below the system count,
                // n % count gives n, so the fuzzer rebuilds into the same system that the layout
                // was built on.
                Bytes seed{static_cast<uint8_t>(n)};
                seed.insert(seed.end(), body.begin(), body.end());
                Write(folder + "/" + kind + std::to_string(n) + std::to_string(variant), seed);
            }
    } else if (kind == "track_library") {
        kv::TTracks tracks(&systems);
        // A track added first, so each library written below is taken from a list that already
        // holds another track.
        tracks.AddTrack("Default", 2);
        for (int n = 0; n < systems.GetCount(); ++n) {
            kv::TTrack* track = tracks.AddTrack("Track " + std::to_string(n), 2);
            // The variant is the system's index, so each system gets different picks of its
            // sections.
            BuildLayout(track->Layout, *systems.GetSystem(n), n);
            for (bool withSystems : {true, false}) {
                const Bytes body = kv::test::Written([&](kv::TBBuffer& b) {
                    // Writes only the track just added, whose index is the list's count; each file
                    // is written once with its systems and once without.
                    kv::WriteTrackLibrary(b, tracks, systems, {tracks.Count()}, withSystems);
                });
                Bytes seed{static_cast<uint8_t>(n)};
                seed.insert(seed.end(), body.begin(), body.end());
                // File names end in "s" with systems and "r" without, e.g. library0s.KTL and
                // library0r.KTL.
                Write(folder + "/library" + std::to_string(n) + (withSystems ? "s" : "r") + ".KTL", seed);
            }
        }
    } else if (kind == "language") {
        // Exports every language of the message table to a file named after that language.
        for (int language = 0; language < kv::GMA().LanguageCount(); ++language)
            Write(folder + "/" + kv::GMA().LanguageName(language) + ".glf", kv::LanguageFileBytes(kv::GMA(), language));
        // A short hand-made file, written byte for byte.
        const std::string small = "12\r\n4\r\n1\r\n0\xA7" "Un\r\n4\r\n0\xA7" "Deux\r\n2\xA7Trois\xA7" "x\r\n$ note\r\n"
                                  "12\r\n11\xA7Onze\r\n";
        Write(folder + "/small.glf", Bytes(small.begin(), small.end()));
    } else if (kind == "timinghw") {
        kv::TTimingOutputConfiguration config;
        config.Name = "Lights";
        kv::TTimingSoundPattern pattern;
        pattern.InitNew("Club");
        // Gives one sound a wave mode and a file name, so the pattern seed carries a wave path.
        pattern.Sound(3, 2).Mode = kv::kSoundModeWave;
        pattern.Sound(3, 2).WaveFile = "lap.wav";
        kv::TTimingSoundPatterns patterns;
        patterns.InitDefault();
        kv::TAllTimingOutputConfigurations configs;
        // Puts the byte that TimingHwFuzz uses to pick its reader ahead of the body: 0 the .koc
        // reader, 1 the .ksp reader, 2 the sound-pattern section at the current width, 5 the
        // output-configuration section in its current layout.
        const auto led = [](uint8_t reader, const Bytes& body) {
            Bytes seed{reader};
            seed.insert(seed.end(), body.begin(), body.end());
            return seed;
        };
        Write(folder + "/config.koc", led(0, kv::test::Written([&](kv::TBBuffer& b) {
                  b.WriteString(kv::kOutputConfigFileVersion);
                  config.SaveToBuffer(b);
              })));
        Write(folder + "/pattern.ksp", led(1, kv::test::Written([&](kv::TBBuffer& b) {
                  b.WriteString(kv::kSoundPatternFileVersion);
                  pattern.SaveToBuffer(b);
              })));
        Write(folder + "/patterns", led(2, kv::test::Written([&](kv::TBBuffer& b) { patterns.SaveToBuffer(b); })));
        Write(folder + "/configs", led(5, kv::test::Written([&](kv::TBBuffer& b) { configs.SaveToBuffer(b); })));
    } else if (kind == "jpeg") {
        // Fills one row of 24 pixels, three bytes each; e.g. x = 5 and y = 3 give red 50, green 60
        // and blue 0, since 5 + 3 is even.
        const auto stripes = [](int32_t y, uint8_t* rgb) {
            for (int32_t x = 0; x < 24; ++x) {
                rgb[x * 3] = static_cast<uint8_t>(x * 10);
                rgb[x * 3 + 1] = static_cast<uint8_t>(y * 20);
                rgb[x * 3 + 2] = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
            }
        };
        // The 24 matches the row that stripes fills; the first file is baseline, the second
        // progressive.
        const Bytes baseline = kv::EncodeJpeg(24, 10, 75, false, stripes);
        Write(folder + "/baseline.jpg", baseline);
        Write(folder + "/progressive.jpg", kv::EncodeJpeg(24, 10, 90, true, stripes));
        // The frame header (SOF0: FF C0, length, precision, height, width)
        // made to claim 20000 x 20000.
        Bytes huge = baseline;
        // The bound keeps huge[i + 8] in range; only the first FF C0 is changed, and without one
        // the copy stays as it was.
        for (size_t i = 0; i + 8 < huge.size(); ++i)
            if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
                // Height at i + 5 and width at i + 7, each big-endian 0x4E20, which is 20000.
                huge[i + 5] = huge[i + 7] = 0x4E;
                huge[i + 6] = huge[i + 8] = 0x20;
                break;
            }
        Write(folder + "/huge-header.jpg", huge);
    } else {
        // Any other kind writes nothing and exits with 2, as a bad call does.
        std::fprintf(stderr, "unknown corpus \"%s\"\n", kind.c_str());
        return 2;
    }
    return 0;
}
