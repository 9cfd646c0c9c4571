#pragma once

namespace kv {

class TDatSections;

// The data-file sections of the parts built before the shell, whose folders
// can't see the section table, and of the shell itself. Parts built later
// register theirs from their own folder (see ProgramLists.h).
void RegisterModelSections(TDatSections& sections);
void RegisterMasterDataSections(TDatSections& sections);
void RegisterShellSections(TDatSections& sections);

} // namespace kv
