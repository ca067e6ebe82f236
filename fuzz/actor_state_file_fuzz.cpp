// Bytes as a state file. The reader must refuse or accept them without crashing (a refusal
// always says why), and whatever it accepts is written in the one spelling the writer has
// (entries in key order, numbers without leading zeros), which reads back to the same entries
// and writes again to the same bytes.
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
    if (!ParseActorStates(written, again, reason) || again != entries ||
        FormatActorStates(again) != written) {
        std::fputs("state file: an accepted file does not round-trip\n", stderr);
        std::abort();
    }
    return 0;
}
