// Bytes as a state file. The reader must refuse or accept them without crashing, and whatever
// it accepts must be written back to exactly the bytes it read (the format has one spelling
// for each entry), and read again to the same entries.
#include "project/ActorStateFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CActorStates entries;
    QString reason;
    if (!ParseActorStates(bytes, entries, reason)) {
        if (reason.isEmpty()) {
            std::fputs("state file: refused without a reason\n", stderr);
            std::abort();
        }
        return 0;
    }
    const QByteArray written = FormatActorStates(entries);
    CActorStates again;
    if (written != bytes || !ParseActorStates(written, again, reason) || again != entries) {
        std::fputs("state file: an accepted file does not round-trip\n", stderr);
        std::abort();
    }
    return 0;
}
