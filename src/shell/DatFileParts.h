#pragma once

// What the data file's start and save share; for DatFile*.cpp only.

#include <functional>
#include <string>
#include <sys/stat.h>

#include "core/Errors.h"
#include "core/FilePlace.h"

namespace kv::datfile {

// A text of the "DatFile" group.
std::string Text(const char* key);
void ShowError(const std::string& text);

// Names the saves of this and earlier versions leave behind when they die
// beside the data file `dat`: the fixed temporary names, and those that once
// ended in six random characters ("Korvane.dat.tmp.a1B2c3").
bool IsLeftoverName(const std::string& dat, const std::string& name);
// The kept copies of saves that did not finish: "Korvane.dat.tmp.kept" and
// the numbered ones earlier versions made beside it ("Korvane.dat.tmp.kept-2").
bool IsKeptUnfinishedName(const std::string& dat, const std::string& name);

// Where a copy kept beside the data file goes: the first of `base`,
// "`base`-2", "`base`-3", ... where nothing stands, or the first that holds
// the same bytes already (`Already`), which serves as the copy.
struct TKeptName {
    TFilePlace Place;
    bool Already = false;
};
TKeptName KeptName(const TFilePlace& base, const std::function<bool(const TFilePlace& at)>& same);
// Whether `a` was changed after `b`.
bool Newer(const struct stat& a, const struct stat& b);
// Whether a read failed on the way to the file's bytes (no permission, a
// passing I/O error), not on what they say: such a file is not damaged.
bool IsUnreadable(const EInOutError& e);
// Unreadable, and not gone: it may hold the user's data.
inline bool IsUnreadableThere(const EInOutError& e)
{
    return IsUnreadable(e) && e.Key() != "NotFound";
}

// Ends the start: something stood in the way, which the reason names; the
// text of `Key` says what the start leaves as it was.
struct TStartEnds {
    const char* Key;
    std::string Reason;
};
[[noreturn]] void EndStart(const char* key, const EKorvaneError& reason);
// The words a start ends with when `place` can't be reached or looked at:
// another user's link at the name or on the way is said as such.
const char* UnreachableKey(const TFilePlace& place);

// Reads `place` whole at start; a file that reads but is no data file, or
// is gone meanwhile, is false; one that can't be read at all ends the start
// with the words of `unreadableKey`: it may hold the user's newest state.
template <typename Read>
bool ReadLeftover(Read read, const char* unreadableKey = "LeftoverUnreadable")
{
    try {
        read();
        return true;
    } catch (const EInOutError& e) {
        if (IsUnreadableThere(e))
            EndStart(unreadableKey, e);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kv::datfile
