#pragma once

#include <string>

#include "core/FilePlace.h"

namespace kv {

// Keeps the present `file` as `backup`, replacing an older backup in one
// step: linked where the file system can, else copied with the file's mode
// and group. Nothing is kept when no file of its own stands at `file` (a
// link not followed, a FIFO). Where the program holds the file open as
// `previous`, that file is kept, whatever stands at the name. Done only when
// that file stands at `backup` afterwards; else refused.
void KeepBackup(const TFilePlace& file, const TFilePlace& backup, int previous = -1);

// How KeepAs keeps a file under a new name.
enum class TKeepHow { Move, Link };
// Keeps the file at `source` under `as`, where nothing stands yet: moved or
// linked where the file system can, else copied (and the source removed
// when moving). False when nothing could be kept; throws the refusal when
// the source could not be looked at.
bool KeepAs(const TFilePlace& source, const TFilePlace& as, TKeepHow how);
// Renames `from` to `to`, replacing what stands there, both folders synced;
// throws the refusal (RenameError). `mustBeFree`: never over a file another
// program put at `to` ("MadeMeanwhile"). Done only when the file at `from`
// as it was looked at (or the open file `expected`) stands at `to` afterwards.
// `over` (with `expected`): the open file it replaces, and no other ("Replaced").
void MoveInto(const TFilePlace& from, const TFilePlace& to, bool mustBeFree = false, int expected = -1,
              int over = -1);
// Copies the file at `source` into `into` as one safe file, with the
// source's mode and group; throws the refusal of the read or the write.
// `mustBeNew`: refused ("MadeMeanwhile") where something stands at `into`.
void CopyFile(const TFilePlace& source, const TFilePlace& into, bool mustBeNew = false);
// Keeps the open file `fd` as `as`, where nothing stands yet: linked where
// the file system can, else copied. False when something stands there or
// nothing could be kept.
bool KeepOpenFileAs(int fd, const TFilePlace& as, const std::string& name);

} // namespace kv
