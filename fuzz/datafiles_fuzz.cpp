// The four data files as the planner finds them at start: each one missing, a
// folder, raw bytes, or a pattern repeated to about its full size, with or
// without its ".Old" copy; and the reminders file beside them. LoadFiles must
// either load, or report a missing file and create only what was missing, or
// throw EInOutError naming a file with the records untouched. What loads must
// save and load back unchanged.

#include "core/datafiles.h"
#include "core/safefile.h"
#include "fuzz/fuzz_folder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace {

struct TFile {
    const std::string* Dat;
    const std::string* Old;
    std::size_t FullSize;
};

// The folder of this process, made once.
const TDataFiles& DataFiles() {
    static const TDataFiles F = fuzz::SetUpProgramFolder("datafiles").Files;
    return F;
}

// Records no file can produce, so an unwanted change shows.
TRecords Marked() {
    TRecords R;
    R.Birthdays[0].Name = "marker";
    R.BirthdayPictures[499] = "marker";
    return R;
}

std::string Tiled(const std::string& Pattern, std::size_t Size) {
    std::string Out;
    if (Pattern.empty())
        return std::string(Size, '\0');
    Out.reserve(Size);
    while (Out.size() < Size)
        Out += Pattern;
    Out.resize(Size);
    return Out;
}

// Everything that stands under the eight names: content, "<dir>" or absent.
std::map<const std::string*, std::string> Snapshot(const std::vector<TFile>& Files) {
    std::map<const std::string*, std::string> Out;
    for (const auto& F : Files)
        for (const auto* Name : {F.Dat, F.Old}) {
            std::error_code Ec;
            const auto Native = NativeName(*Name);
            if (std::filesystem::is_directory(Native, Ec))
                Out[Name] = "<dir>";
            else if (std::filesystem::exists(Native, Ec))
                Out[Name] = fuzz::GetFile(*Name);
        }
    return Out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DataFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider In(Data, Size);
    const TDataFiles& Names = DataFiles();
    const std::vector<TFile> Files = {
        {&Names.HolyDay, &Names.HolyDayOld, SlotCount * HolyDayRecordSize},
        {&Names.HolyDayGlyph, &Names.HolyDayGlyphOld, SlotCount * 12},
        {&Names.Rep, &Names.RepOld, SlotCount * RepRecordSize},
        {&Names.Job, &Names.JobOld, SlotCount * JobRecordSize},
    };
    bool AnyMissing = false;
    for (const auto& F : Files) {
        const uint8_t Mode = In.ConsumeIntegral<uint8_t>();
        const std::string Bytes = In.ConsumeRandomLengthString(4096);
        std::error_code Ec;
        std::filesystem::remove_all(NativeName(*F.Dat), Ec);
        std::filesystem::remove_all(NativeName(*F.Old), Ec);
        std::filesystem::remove_all(NativeName(*F.Old + ".damaged"), Ec);
        AnyMissing = AnyMissing || (Mode & 7) == 0;
        switch (Mode & 7) {
        case 0: // missing
            break;
        case 1:
            std::filesystem::create_directory(NativeName(*F.Dat), Ec);
            break;
        case 2:
            fuzz::PutFile(*F.Dat, Bytes);
            break;
        case 3: // one byte short
            fuzz::PutFile(*F.Dat, Tiled(Bytes, F.FullSize - 1));
            break;
        case 4: // longer than the records
            fuzz::PutFile(*F.Dat, Tiled(Bytes, F.FullSize + (Mode >> 3)));
            break;
        default:
            fuzz::PutFile(*F.Dat, Tiled(Bytes, F.FullSize));
            break;
        }
        if (Mode & 0x80)
            fuzz::PutFile(*F.Old, Bytes);
    }
    // The reminders file: missing, a folder, a link, or any bytes. Whatever
    // it holds, it never stops the load nor changes the records.
    {
        const uint8_t Mode = In.ConsumeIntegral<uint8_t>();
        const std::string Bytes = In.ConsumeRandomLengthString(4096);
        std::error_code Ec;
        for (const auto* Name : {&Names.Reminders, &Names.RemindersOld})
            std::filesystem::remove_all(NativeName(*Name), Ec);
        switch (Mode & 3) {
        case 0:
            break;
        case 1:
            std::filesystem::create_directory(NativeName(Names.Reminders), Ec);
            break;
        case 2:
            std::filesystem::create_symlink(NativeName(Names.HolyDay), NativeName(Names.Reminders),
                                            Ec);
            break;
        default:
            fuzz::PutFile(Names.Reminders, "TEMPRA-REMINDERS 1\n" + Bytes);
            break;
        }
    }

    const TRecords Before = Marked();
    TRecords Records = Before;
    // Only a load that finds a file missing writes anything.
    const auto Disk = AnyMissing ? Snapshot(Files) : decltype(Snapshot(Files)){};
    TLoadResult Result;
    try {
        Result = LoadFiles(Names, Records);
    } catch (const EInOutError& E) {
        // Nothing half-loaded, and the error names one of the files.
        fuzz::Require(Records == Before);
        bool Named = false;
        for (const auto& F : Files)
            Named = Named || E.FileName == *F.Dat || E.FileName == *F.Old;
        fuzz::Require(Named);
        return 0;
    }

    if (Result == TLoadResult::Missing) {
        // Only what was missing has been written; a damaged copy that had to
        // give way to an empty file is kept aside, byte for byte.
        const auto After = Snapshot(Files);
        for (const auto& [Name, Bytes] : Disk)
            fuzz::Require(After.at(Name) == Bytes ||
                          (Name->size() > 4 && Name->substr(Name->size() - 4) == ".Old" &&
                           fuzz::GetFile(*Name + ".damaged") == Bytes));
        for (const auto& F : Files)
            fuzz::Require(After.count(F.Dat) == 1 && After.count(F.Old) == 1);
        return 0;
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        fuzz::Require(Records.Birthdays[I].Name.size() <= HolyDayNameMax);
        fuzz::Require(Records.Tasks[I].Name.size() <= JobNameMax);
        fuzz::Require(Records.BirthdayPictures[I].size() <= GlyphMax);
    }
    // A save of what was loaded reads back as the same records (the notes
    // on what the reminders file lost are told once).
    TRecords Loaded = Records;
    SaveFiles(Records, Names);
    Records = Marked();
    ReadDataFiles(Names, Records);
    Loaded.Reminders.Notes.clear();
    Records.Reminders.Notes.clear();
    fuzz::Require(Records == Loaded);
    return 0;
}
