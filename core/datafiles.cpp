#include "core/datafiles.h"

#include "core/safefile.h"
#include "lib/messages.h"
#include "lib/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

bool operator==(const TBirthday& A, const TBirthday& B) {
    return A.Name == B.Name && A.Year == B.Year && A.Month == B.Month && A.Day == B.Day;
}
bool operator==(const TTask& A, const TTask& B) {
    return A.Name == B.Name && A.Align == B.Align && A.Year == B.Year && A.Month == B.Month &&
           A.Day == B.Day && A.Hour == B.Hour && A.Minute == B.Minute;
}
bool operator==(const TRepeat& A, const TRepeat& B) {
    return A.Rep == B.Rep && A.Interval == B.Interval;
}

namespace {

void PutU16(std::string& Out, std::size_t At, uint16_t V) {
    Out[At] = static_cast<char>(V & 0xFF);
    Out[At + 1] = static_cast<char>(V >> 8);
}

uint16_t GetU16(const char* P) {
    return static_cast<uint16_t>(static_cast<uint8_t>(P[0]) | (static_cast<uint8_t>(P[1]) << 8));
}

// A short string field: length byte, then the text, the rest zero.
void PutName(std::string& Out, const std::string& Name, std::size_t Max) {
    const std::size_t Len = std::min(Name.size(), Max);
    Out[0] = static_cast<char>(Len);
    std::copy_n(Name.data(), Len, Out.begin() + 1);
}

std::string GetName(const char* P, std::size_t Max) {
    const std::size_t Len = std::min<std::size_t>(static_cast<uint8_t>(P[0]), Max);
    return std::string(P + 1, Len);
}

template <class TArray, class TEncode>
std::string RecordsImage(const TArray& Records, std::size_t RecordSize, TEncode Encode) {
    std::string Out;
    Out.reserve(SlotCount * RecordSize);
    for (const auto& R : Records)
        Out += Encode(R);
    return Out;
}

std::string HolyDayImage(const TRecords& R) {
    return RecordsImage(R.Birthdays, HolyDayRecordSize, EncodeHolyDay);
}

std::string JobImage(const TRecords& R) {
    return RecordsImage(R.Tasks, JobRecordSize, EncodeJob);
}

std::string RepImage(const TRecords& R) {
    return RecordsImage(R.TaskRepeats, RepRecordSize, EncodeRep);
}

std::string GlyphImage(const TRecords& R) {
    return RecordsImage(R.BirthdayPictures, GlyphMax + 2,
                        [](const std::string& G) { return G.substr(0, GlyphMax) + "\r\n"; });
}

// Sizes far beyond the format are refused before anything is read.
constexpr std::size_t DataFileLimit = 1u << 20;

void CheckRecords(const std::string& Name, std::size_t Size, std::size_t RecordSize) {
    const std::size_t Need = SlotCount * RecordSize;
    if (Size < Need)
        throw EInOutError(Name, "файл короче 500 записей (" + std::to_string(Size) + " байт из " +
                                    std::to_string(Need) + ")");
}

// Decodes the four files straight into the records as they are read. The
// pictures come line by line: a line ends at LF, CR LF or a lone CR, a last
// line without an end counts, and only its first GlyphMax bytes are kept.
class TRecordReader : public TFileSetSink {
public:
    // The order the files are read in.
    enum : std::size_t { HolyDayFile, GlyphFile, RepFile, JobFile, ReminderFile };

    TRecordReader(const TDataFiles& Files, TRecords& Records) : Files(Files), Records(Records) {}

    void Begin(const std::vector<std::size_t>& Sizes) override {
        CheckRecords(Files.HolyDay, Sizes[HolyDayFile], HolyDayRecordSize);
        CheckRecords(Files.Rep, Sizes[RepFile], RepRecordSize);
        CheckRecords(Files.Job, Sizes[JobFile], JobRecordSize);
        Slot.fill(0);
        Reminders.reset();
        RemindersThere = Sizes[ReminderFile] != AbsentFile;
        Line = std::string();
        InLine = AfterCr = false;
        Changed = true;
    }

    void Take(std::size_t File, const char* Data, std::size_t Size) override {
        if (File == ReminderFile) {
            // The data files are read in full by now.
            if (!Reminders)
                Reminders.emplace(Records.Birthdays, Records.Tasks);
            Reminders->Take(Data, Size);
            return;
        }
        if (File == GlyphFile) {
            TakeGlyphs(Data, Size);
            return;
        }
        const std::size_t Record = File == HolyDayFile ? HolyDayRecordSize
                                   : File == JobFile   ? JobRecordSize
                                                       : RepRecordSize;
        std::size_t& I = Slot[File];
        for (const char* P = Data; P + Record <= Data + Size && I < SlotCount; P += Record, ++I) {
            if (File == HolyDayFile)
                Records.Birthdays[I] = DecodeHolyDay(P);
            else if (File == JobFile)
                Records.Tasks[I] = DecodeJob(P);
            else
                Records.TaskRepeats[I] = DecodeRep(P);
        }
    }

    void End(std::size_t File) override {
        if (File != GlyphFile)
            return;
        if (InLine)
            EndLine();
        for (std::size_t& I = Slot[GlyphFile]; I < SlotCount; ++I)
            Records.BirthdayPictures[I].clear();
    }

    void Refused(std::size_t File, const std::string& Why) override {
        if (File == ReminderFile)
            RemindersWhy = Why;
    }

    bool Changed = false;                     // a record may hold part of what was read
    std::optional<TReminderReader> Reminders; // the reminders file, once it gave bytes
    bool RemindersThere = false;              // it was taken (empty or not)
    std::string RemindersWhy;                 // why a reminders file there was not taken

private:
    void EndLine() {
        if (Slot[GlyphFile] < SlotCount)
            Records.BirthdayPictures[Slot[GlyphFile]++] = Line;
        Line.clear();
        InLine = false;
    }

    void TakeGlyphs(const char* Data, std::size_t Size) {
        for (std::size_t K = 0; K < Size; ++K) {
            const char C = Data[K];
            if (C == '\n' && AfterCr) {
                AfterCr = false;
                continue;
            }
            AfterCr = C == '\r';
            if (C == '\r' || C == '\n') {
                EndLine();
                continue;
            }
            InLine = true;
            if (Line.size() < GlyphMax)
                Line += C;
        }
    }

    const TDataFiles& Files;
    TRecords& Records;
    std::array<std::size_t, 5> Slot{}; // the next slot of each file
    std::string Line;                  // the picture line being read, cut to GlyphMax
    bool InLine = false;               // bytes of a line not yet ended
    bool AfterCr = false;              // an LF now ends no line
};

struct TPair {
    const std::string& Dat;
    const std::string& Old;
    std::string (*Image)(const TRecords&);
    std::size_t RecordSize; // 0: the glyph file, lines of text
};

std::array<TPair, 4> Pairs(const TDataFiles& F) {
    return {{{F.HolyDay, F.HolyDayOld, HolyDayImage, HolyDayRecordSize},
             {F.Job, F.JobOld, JobImage, JobRecordSize},
             {F.HolyDayGlyph, F.HolyDayGlyphOld, GlyphImage, 0},
             {F.Rep, F.RepOld, RepImage, RepRecordSize}}};
}

// The bytes of a copy that can stand for its data file: readable, and for
// a record file, all 500 records.
std::optional<std::string> UsableCopy(const TPair& P) {
    try {
        std::string Bytes =
            ReadFileBytes(P.Old, std::numeric_limits<std::size_t>::max(), DataFileLimit);
        if (P.RecordSize != 0)
            CheckRecords(P.Old, Bytes.size(), P.RecordSize);
        return Bytes;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

// Renames a damaged copy to "<name>.damaged", or ".damaged.2" and on when an
// earlier one stands there: each may hold the only trace of some records.
std::string SetAside(const std::string& Old) {
    for (int N = 1;; ++N) {
        const std::string Aside = Old + ".damaged" + (N > 1 ? "." + std::to_string(N) : "");
        const auto From = NativeName(Old), To = NativeName(Aside);
        int R = ::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE);
        if (R != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a new link is exclusive too.
            R = ::link(From.c_str(), To.c_str());
            if (R == 0)
                ::unlink(From.c_str());
        }
        if (R == 0)
            return Aside;
        if (errno != EEXIST || N >= 1000)
            throw EInOutError(Old, errno);
    }
}

// The reminders as the folder holds them, taken against the records just
// read; a file that cannot be taken is noted and left as it is.
void ReadReminders(const TDataFiles& Files, TRecordReader& Reader, TRecords& Records) {
    const std::string Name = FileNameText(Files.Reminders);
    if (!Reader.RemindersWhy.empty()) {
        Records.Reminders = TReminders();
        Records.Reminders.Present = Records.Reminders.Refused = true;
        Records.Reminders.Notes.push_back(RefusedNote(Name, Reader.RemindersWhy));
        return;
    }
    if (!Reader.RemindersThere) {
        Records.Reminders = TReminders();
        return;
    }
    Records.Reminders = Reader.Reminders
                            ? Reader.Reminders->Finish(Name)
                            : TReminderReader(Records.Birthdays, Records.Tasks).Finish(Name);
}

} // namespace

std::string EncodeHolyDay(const TBirthday& R) {
    std::string Out(HolyDayRecordSize, '\0');
    PutName(Out, R.Name, HolyDayNameMax);
    PutU16(Out, 128, R.Year);
    PutU16(Out, 130, R.Month);
    PutU16(Out, 132, R.Day);
    return Out;
}

std::string EncodeJob(const TTask& R) {
    std::string Out(JobRecordSize, '\0');
    PutName(Out, R.Name, JobNameMax);
    Out[255] = static_cast<char>(R.Align);
    PutU16(Out, 256, R.Year);
    PutU16(Out, 258, R.Month);
    PutU16(Out, 260, R.Day);
    Out[262] = static_cast<char>(R.Hour);
    Out[263] = static_cast<char>(R.Minute);
    return Out;
}

std::string EncodeRep(const TRepeat& R) {
    // The flag byte as it was read, unless the repetition was changed since.
    const uint8_t Flag = (R.Stored != 0) == R.Rep ? R.Stored : (R.Rep ? 1 : 0);
    return {static_cast<char>(Flag), static_cast<char>(R.Interval)};
}

TBirthday DecodeHolyDay(const char* P) {
    return {GetName(P, HolyDayNameMax), GetU16(P + 128), GetU16(P + 130), GetU16(P + 132)};
}

TTask DecodeJob(const char* P) {
    return {GetName(P, JobNameMax),
            static_cast<uint8_t>(P[255]),
            GetU16(P + 256),
            GetU16(P + 258),
            GetU16(P + 260),
            static_cast<uint8_t>(P[262]),
            static_cast<uint8_t>(P[263])};
}

TRepeat DecodeRep(const char* P) {
    return {P[0] != 0, static_cast<uint8_t>(P[1]), static_cast<uint8_t>(P[0])};
}

TRecords::TRecords() {
    BirthdayPictures.fill("None");
}

TDataFiles TDataFiles::In(const std::string& Folder) {
    return {Folder + "HolyDay.Dat",      Folder + "Job.Dat",     Folder + "HolyDayGlyph.Dat",
            Folder + "JobRep.Dat",       Folder + "HolyDay.Old", Folder + "Job.Old",
            Folder + "HolyDayGlyph.Old", Folder + "JobRep.Old",  Folder + "Reminders.Dat",
            Folder + "Reminders.Old"};
}

std::vector<std::string> TDataFiles::All() const {
    return {HolyDay, Job, HolyDayGlyph, Rep, HolyDayOld, JobOld, HolyDayGlyphOld, RepOld};
}

TLoadResult LoadFiles(const TDataFiles& Files, TRecords& Records) {
    for (const auto* Name : {&Files.HolyDay, &Files.HolyDayGlyph, &Files.Rep, &Files.Job}) {
        if (!NameTaken(*Name)) {
            PendingMessage = 32;
            ShowPendingMessage(TMsgDlgType::mtError);
            for (const auto& Note : CreateMissingFiles(Files, Records))
                ShowMessage(TMsgDlgType::mtInformation, Note);
            return TLoadResult::Missing;
        }
    }
    ReadDataFiles(Files, Records);
    return TLoadResult::Loaded;
}

void ReadDataFiles(const TDataFiles& Files, TRecords& Records) {
    // The four files always come from one save, and every file is checked
    // before any slot changes.
    const std::size_t All = std::numeric_limits<std::size_t>::max();
    TRecordReader Reader(Files, Records);
    try {
        ReadFileSet(
            {{Files.HolyDay, SlotCount * HolyDayRecordSize, DataFileLimit, HolyDayRecordSize},
             {Files.HolyDayGlyph, All, DataFileLimit},
             {Files.Rep, SlotCount * RepRecordSize, DataFileLimit, RepRecordSize},
             {Files.Job, SlotCount * JobRecordSize, DataFileLimit, JobRecordSize},
             {Files.Reminders, All, ReminderFileLimit, 1, true}},
            Reader);
    } catch (const EInOutError&) {
        // A file that failed part way (shortened while it was read): no
        // slot may keep half of it.
        if (Reader.Changed)
            Records = TRecords();
        throw;
    }
    ReadReminders(Files, Reader, Records);
}

std::vector<std::string> CreateMissingFiles(const TDataFiles& Files, const TRecords& Records,
                                            bool WithCopies) {
    std::vector<TFileImage> Dats, Olds;
    std::vector<std::string> Notes;
    const std::size_t All = std::numeric_limits<std::size_t>::max();
    for (const auto& P : Pairs(Files)) {
        const bool DatThere = NameTaken(P.Dat);
        bool OldThere = NameTaken(P.Old);
        if (!DatThere && OldThere) {
            if (const auto Copy = UsableCopy(P)) {
                // The copy may be the last place these records are kept.
                Dats.push_back({P.Dat, *Copy});
                Notes.push_back("Файл " + FileNameText(P.Dat) + " восстановлен из его копии " +
                                FileNameText(P.Old) + ".");
                continue;
            }
            // A damaged copy is kept aside, never saved over with empty slots.
            const std::string Aside = SetAside(P.Old);
            OldThere = false;
            Notes.push_back("Копия " + FileNameText(P.Old) + " повреждена; она сохранена как " +
                            FileNameText(Aside) + ", а файл " + FileNameText(P.Dat) +
                            " создан пустым.");
        }
        if (!DatThere)
            Dats.push_back({P.Dat, P.Image(Records)});
        if (WithCopies && !OldThere)
            Olds.push_back(
                {P.Old, DatThere ? ReadFileBytes(P.Dat, All, DataFileLimit) : P.Image(Records)});
    }
    Dats.insert(Dats.end(), Olds.begin(), Olds.end());
    SafeWriteFiles(Dats);
    return Notes;
}

void SaveFiles(const TRecords& Records, const TDataFiles& F) {
    SaveFiles(Records, F, {});
}

void SaveFiles(const TRecords& Records, const TDataFiles& F,
               const std::vector<TFileImage>& Beside) {
    const std::string H = HolyDayImage(Records), J = JobImage(Records), G = GlyphImage(Records),
                      R = RepImage(Records);
    std::vector<TFileImage> Images{
        {F.HolyDay, H},    {F.Job, J},    {F.HolyDayGlyph, G},    {F.Rep, R},
        {F.HolyDayOld, H}, {F.JobOld, J}, {F.HolyDayGlyphOld, G}, {F.RepOld, R}};
    // Without reminders the folder gets no such file, as before; with them it
    // joins the same transaction, its copy with the copies.
    const TReminders& Rem = Records.Reminders;
    // A file that was not taken is never written over.
    if (!F.Reminders.empty() && Rem.Needed() && !Rem.Refused) {
        const std::string M = RemindersImage(Rem, Records.Birthdays, Records.Tasks);
        Images.insert(Images.begin() + 4, {F.Reminders, M});
        Images.push_back({F.RemindersOld, M});
    }
    Images.insert(Images.end(), Beside.begin(), Beside.end());
    SafeWriteFiles(Images);
}

void SaveReminders(const TRecords& Records, const TDataFiles& F) {
    const std::string M = RemindersImage(Records.Reminders, Records.Birthdays, Records.Tasks);
    SafeWriteFiles({{F.Reminders, M}, {F.RemindersOld, M}});
}

void SetAsideRefusedReminders(const TDataFiles& Files, TRecords& Records) {
    TReminders& Rem = Records.Reminders;
    if (!Rem.Refused)
        return;
    std::vector<std::string> Notes = Rem.Notes;
    if (NameTaken(Files.Reminders)) {
        const std::string Aside = SetAside(Files.Reminders);
        Notes.push_back("Файл " + FileNameText(Files.Reminders) + " сохранён как " +
                        FileNameText(Aside) + ".");
    }
    Rem = TReminders();
    Rem.Notes = std::move(Notes);
}

void RecoverDataFiles(const TDataFiles& Files, const std::string& NameIni) {
    auto Names = Files.All();
    Names.push_back(Files.Reminders);
    Names.push_back(Files.RemindersOld);
    Names.push_back(NameIni);
    const auto Folder = NativeName(Files.HolyDay).parent_path();
    // The launcher's settings, written in the folder at install time: an
    // install cut short leaves its temporary file to the next start.
    Names.push_back((Folder / "Edit_Tempra.Ini").string());
    for (const char* Name : SyncFileNames)
        Names.push_back((Folder / Name).string());
    RecoverFiles(Folder, Names);
}
