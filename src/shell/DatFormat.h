#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/DatSections.h"
#include "core/Errors.h"
#include "shell/DatSettings.h"

namespace kv {

class TBBuffer;

// "Korvane.dat": the version string, the settings block (fields 1..118,
// field 5 the display configurations), then sections 1..26 in slot order,
// then the end of the file. No magic number, no checksum, no section
// lengths: every byte must be understood, so a reader refuses what it can't
// read whole instead of guessing.

// A data file of a version no reader accepts.
class EUnknownDatVersion : public EKorvaneError {
public:
    explicit EUnknownDatVersion(const std::string& version);
    const std::string& Version() const { return Args().front(); }
};

// A file read whole into fresh objects; nothing live has changed yet.
class TStagedDatFile {
public:
    TDatVersion Version = kCurrentDatVersion;
    std::vector<std::pair<const TSettingField*, TSettingValue>> Settings;
    std::vector<TDatCommit> Commits;

    // Puts the settings and every list in force.
    void Commit();
};

// Writes the whole file to the stream (already open for writing).
void WriteDatStream(TBBuffer& b, const TDatSections& sections = DatSections());
// Reads a whole file from the stream (open for reading), a file of an older
// version converted as it is read. Throws EUnknownDatVersion, EReadError for
// a short, damaged or overlong file, or whatever a section loader refuses
// with. `alternative` reads the ambiguous older forms the second way
// (DatAlternativeForm).
TStagedDatFile ReadDatStream(TBBuffer& b, const TDatSections& sections = DatSections(), bool alternative = false);
// Reads a whole file held in memory; a version with ambiguous forms is read
// the second way when the first does not take the file whole. On failure
// (the first reading's error) `failedAt` gets the byte the first reading
// stopped at.
TStagedDatFile ReadDatBytes(const std::vector<uint8_t>& bytes, const TDatSections& sections = DatSections(),
                            int64_t* failedAt = nullptr);

} // namespace kv
