#pragma once
// A planner folder's four data files written from records, for tests that
// start the planner on prepared data.

#include "core/datafiles.h"
#include "tests/support/testfiles.h"

#include <array>
#include <filesystem>
#include <string>

inline void WriteDataFolder(const std::filesystem::path& Dir, const TBirthdays& Holy,
                            const TTasks& Jobs, const std::array<std::string, SlotCount>& Glyphs,
                            const std::array<TRepeat, SlotCount>& Reps) {
    std::string H, J, G, R;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        H += EncodeHolyDay(Holy[I]);
        J += EncodeJob(Jobs[I]);
        G += Glyphs[I] + "\r\n";
        R += EncodeRep(Reps[I]);
    }
    WriteAll(Dir / "HolyDay.Dat", H);
    WriteAll(Dir / "Job.Dat", J);
    WriteAll(Dir / "HolyDayGlyph.Dat", G);
    WriteAll(Dir / "JobRep.Dat", R);
}
