// Writes a data file of the default lists into the folder given.
#include <cstdio>
#include <string>

#include "app/DatFile.h"
#include "core/BBuffer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    kv::TBBuffer b;
    b.OpenWriteMemory();
    kv::WriteDatStream(b);
    b.CloseWrite();
    kv::WriteFileBytes(std::string(argv[1]) + "/default.dat", b.TakeBytes());
    return 0;
}
