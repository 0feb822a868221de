#include "cli/exchange.h"

#include "cli/icsexport.h"
#include "cli/vcard.h"
#include "core/datafiles.h"
#include "core/folderlock.h"
#include "core/listsave.h"
#include "core/safefile.h"
#include "core/startup.h"
#include "lib/clock.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

const char* const FolderLockName = LockFileName;

// A name the record cannot hold whole: cut at a whole letter, ending in a
// mark made from the whole name, so that two names that share their start
// stay two records and the same name is the same record at every import.
std::string RecordName(const std::string& Name, std::size_t Max) {
    if (Name.size() <= Max)
        return Name;
    uint32_t H = 2166136261u; // FNV-1a
    for (const unsigned char C : Name) {
        H ^= C;
        H *= 16777619u;
    }
    char Mark[16];
    std::snprintf(Mark, sizeof Mark, "…%06x", static_cast<unsigned>(H & 0xFFFFFF));
    return CutUtf8(Name, Max - std::strlen(Mark)) + Mark;
}

namespace {

constexpr const char* Program = "tempra-exchange";
// Far beyond any address book; a bigger file is not a contacts export.
constexpr std::size_t VCardMaxBytes = 64u << 20;

const char* const HelpText =
    "Использование:\n"
    "  tempra-exchange import-vcard [--dry-run] [--update] [--year ГОД] [--] ФАЙЛ [ПАПКА]\n"
    "  tempra-exchange export-ics [--] ФАЙЛ [ПАПКА]\n"
    "  tempra-exchange account add --carddav АДРЕС --user ИМЯ [--password-stdin] [ПАПКА]\n"
    "  tempra-exchange account add --caldav АДРЕС [--calendar ИМЯ] --user ИМЯ\n"
    "                              [--password-stdin] [ПАПКА]\n"
    "  tempra-exchange account list [ПАПКА]\n"
    "  tempra-exchange account remove АДРЕС [ПАПКА]\n"
    "  tempra-exchange sync [--dry-run] [ПАПКА]\n"
    "  tempra-exchange --help | --version\n"
    "\n"
    "import-vcard  добавляет в список дней рождения дни рождения из контактов\n"
    "              ФАЙЛА vCard (2.1, 3.0, 4.0) в свободные места списка;\n"
    "              запись с теми же именем и датой, что уже есть, пропускается;\n"
    "              имя, которое стоит в списке с другой датой, не добавляется\n"
    "              второй раз, а называется отдельной строкой как изменённая дата\n"
    "  --dry-run   только показать, что будет добавлено и что пропущено и почему;\n"
    "              ничего не записывать\n"
    "  --update    у имени, которое стоит в списке с другой датой, заменить дату\n"
    "              на дату из карточки; место в списке и картинка остаются\n"
    "  --year ГОД  год для дней рождения без года (--ММ-ДД); без него они\n"
    "              добавляются без года и показываются без возраста\n"
    "export-ics    записывает дни рождения и дела в ФАЙЛ календаря iCalendar\n"
    "              (RFC 5545), который открывают другие календари\n"
    "account add   учётная запись адресной книги CardDAV (адрес книги или сервера);\n"
    "              пароль спрашивается без эха или читается строкой со входа\n"
    "              (--password-stdin) и хранится только в хранилище паролей\n"
    "              рабочего стола (GNOME Keyring, KWallet)\n"
    "sync          дни рождения контактов становятся днями рождения списка и\n"
    "              следуют за изменениями контактов; изменённое здесь не теряется\n"
    "  --dry-run   только показать, что изменится; ничего не записывать\n"
    "\n"
    "ПАПКА - папка Ежедневника с его файлами данных; по умолчанию папка этой\n"
    "программы. Имя, начинающееся с \"-\", ставьте после \"--\".\n"
    "Пока Ежедневник открыт на папке, импорт в неё отказывается что-либо писать.\n"
    "\n"
    "Коды завершения:\n"
    "  0  готово\n"
    "  2  ошибка: одна строка в потоке ошибок называет файл и причину;\n"
    "     ничего не записано\n"
    "  3  данные сохранены, но после сохранения не удалось переименовать файл\n"
    "     или записать папку на диск (строка в потоке ошибок называет файл и\n"
    "     причину); все программы уже видят новые данные, а следующий запуск\n"
    "     Ежедневника доведёт сохранение до конца\n";

struct TUsageError {
    std::string Reason;
};

[[noreturn]] void FileFailure(const fs::path& P, const std::string& Reason) {
    throw std::runtime_error(P.string() + ": " + Reason);
}

// The contacts file is the user's, anywhere, under any name: it is read
// straight by its own name, never through the code page.
std::string ReadVCardFile(const fs::path& P) {
    // Non-blocking, so a FIFO or device in the file's place cannot hang us.
    const int Fd = ::open(P.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0)
        FileFailure(P, std::strerror(errno));
    std::string Bytes;
    std::string Problem;
    struct stat St {};
    if (::fstat(Fd, &St) != 0)
        Problem = std::strerror(errno);
    else if (!S_ISREG(St.st_mode))
        Problem = "это не обычный файл";
    while (Problem.empty()) {
        char Buf[65536];
        const ssize_t N = ::read(Fd, Buf, sizeof Buf);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            Problem = std::strerror(errno);
        else if (N == 0)
            break;
        else if (Bytes.size() + static_cast<std::size_t>(N) > VCardMaxBytes)
            Problem = "файл больше 64 МБ, это не файл контактов";
        else
            Bytes.append(Buf, static_cast<std::size_t>(N));
    }
    ::close(Fd);
    if (!Problem.empty())
        FileFailure(P, Problem);
    return Bytes;
}

// --- the planner's folder: all reading and writing of it is here ----------

// Names the folder's four data files and reads them, as the log-on check
// does: without the lock, never a mix of two saves. The settings are not
// read.
TPlannerData LoadFolder(const fs::path& Folder, bool Locked = false) {
    if (!fs::is_directory(Folder))
        throw EInOutError(Folder.string(), ENOENT);
    TPlannerData D;
    D.Folder = OpenPlannerFolder((Folder / "Tempra").string());
    if (Locked)
        RecoverDataFiles(D.Folder.Files, D.Folder.Paths.NameIni);
    ReadDataFiles(D.Folder.Files, D.Records);
    return D;
}

// Under the folder's lock: loads, lets Change alter the records, and saves
// all eight files as one when it says so. A throw from Change cancels.
void UpdateFolder(const fs::path& Folder, const std::function<bool(TPlannerData&)>& Change) {
    if (!fs::is_directory(Folder))
        throw EInOutError(Folder.string(), ENOENT);
    pid_t Holder = 0;
    const auto Lock = TFolderLock::TryTake(Folder, Holder);
    if (!Lock)
        throw EInOutError((Folder / LockFileName).string(),
                          "папку занял Ежедневник (или другая программа); "
                          "закройте его и повторите, ничего не записано");
    TPlannerData D = LoadFolder(Folder, true);
    // A reminders file that was not taken must not stop these from being saved.
    SetAsideRefusedReminders(D.Folder.Files, D.Records);
    if (Change(D))
        SaveFiles(D.Records, D.Folder.Files);
}

// --- import -----------------------------------------------------------------

std::string DateText(const TBirthday& H) {
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "%02u.%02u.%u", H.Day, H.Month, H.Year);
    return Buf;
}

struct TImportLine {
    // Changed: the name stands with another date; Updated: and that date
    // gives way to the card's (with --update).
    enum TKind { Added, Duplicate, NoYear, Invalid, Changed, Updated } Kind;
    int Card; // from 1
    TBirthday Record;
    std::string Detail;       // the date as written (NoYear) or the reason (Invalid)
    TBirthday Standing;       // Changed, Updated: the record as it stands
    std::size_t Slot = 0;     // Updated: the record's slot
    bool YearUnknown = false; // saved with year 0 and its reminder saying so
};

// A year-less birthday's date: day and month only.
std::string LineDate(const TImportLine& L) {
    if (!L.YearUnknown)
        return DateText(L.Record);
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%02u.%02u", L.Record.Day, L.Record.Month);
    return Buf;
}

struct TImportPlan {
    std::vector<TImportLine> Lines;
    int Counts[6] = {0, 0, 0, 0, 0, 0};
    int NoBirthday = 0;
    std::vector<std::size_t> FreeSlots;
};

// A person already in the list under the card's name: the slots holding
// the name, and whether one of them has the card's date. A card without a
// year matches on day and month alone, so --year never rewrites a year.
struct TNameMatch {
    std::vector<std::size_t> Slots;
    bool SameDate = false;
};

TNameMatch MatchName(const TBirthdays& List, const TBirthday& Card, bool NoYear) {
    TNameMatch M;
    if (Card.Name.empty())
        return M;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = List[I];
        if (H.Name != Card.Name)
            continue;
        M.Slots.push_back(I);
        M.SameDate = M.SameDate || (H.Month == Card.Month && H.Day == Card.Day &&
                                    (NoYear || H.Year == Card.Year));
    }
    return M;
}

TImportPlan PlanImport(const std::vector<TVCard>& Cards, const TBirthdays& List,
                       std::optional<uint16_t> YearForYearless, bool Update) {
    TImportPlan Plan;
    std::set<std::tuple<std::string, uint16_t, uint16_t, uint16_t>> Standing;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = List[I];
        // A slot with a name belongs to the list even without a date.
        if (H.Name.empty() && H.Month == 0)
            Plan.FreeSlots.push_back(I);
        else
            Standing.insert({H.Name, H.Year, H.Month, H.Day});
    }
    // Names this import adds or dates it changes: a second card of the same
    // name is compared with what the first one made.
    TBirthdays Planned = List;
    // The card that decided a slot's date (added, confirmed or changed it):
    // a later card of the same name does not turn it back and forth.
    std::map<std::size_t, int> DecidedBy;
    std::size_t NextFree = 0;
    int Number = 0;
    for (const TVCard& C : Cards) {
        ++Number;
        TImportLine L{TImportLine::Invalid, Number, {RecordName(C.Name), 0, 0, 0}, {}, {}, 0};
        const TBDay B = ParseBDay(C.BDay);
        // Most contacts have no birthday; whatever else is wrong with them
        // does not matter here.
        if (C.BDay.empty()) {
            ++Plan.NoBirthday;
            continue;
        }
        if (!C.Problem.empty()) {
            L.Detail = C.Problem;
        } else if (B.Kind == TBDay::Bad) {
            L.Detail = "дата рождения \"" + C.BDay + "\" не распознана";
        } else if (B.Kind == TBDay::Partial) {
            L.Detail = "в дате рождения \"" + C.BDay + "\" нет " +
                       (B.Month == 0 && B.Day == 0 ? "месяца и дня"
                        : B.Month == 0             ? "месяца"
                                                   : "дня");
        } else if (C.Name.empty()) {
            L.Detail = "нет имени";
        } else {
            // Without --year a year-less birthday is kept without one: year
            // 0 in its record, and its reminder says the year is unknown.
            L.YearUnknown = B.Kind == TBDay::NoYear && !YearForYearless;
            L.Record.Year = B.Kind != TBDay::NoYear ? B.Year : L.YearUnknown ? 0 : *YearForYearless;
            L.Record.Month = B.Month;
            L.Record.Day = B.Day;
            const TNameMatch Match = MatchName(Planned, L.Record, B.Kind == TBDay::NoYear);
            // 29 February stands in a leap year.
            if (!RealDate(L.YearUnknown ? 2000 : L.Record.Year, B.Month, B.Day)) {
                L.Detail = "невозможная дата " + DateText(L.Record);
            } else if (Match.SameDate ||
                       Standing.count({L.Record.Name, L.Record.Year, B.Month, B.Day}) != 0) {
                L.Kind = TImportLine::Duplicate;
                for (const std::size_t Slot : Match.Slots)
                    DecidedBy.emplace(Slot, Number);
            } else if (!Match.Slots.empty()) {
                // The same person with a corrected date: never a second record.
                L.Kind = TImportLine::Changed;
                L.Slot = Match.Slots.front();
                L.Standing = Planned[L.Slot];
                if (Match.Slots.size() > 1)
                    L.Detail = "имя стоит в списке не один раз, дата не изменена";
                else if (const auto By = DecidedBy.find(L.Slot); By != DecidedBy.end())
                    L.Detail = "дату этой записи задаёт карточка " + std::to_string(By->second) +
                               ", дата не изменена";
                else if (Update)
                    L.Kind = TImportLine::Updated;
                // A card without a year changes the day and month only.
                if (L.YearUnknown) {
                    L.Record.Year = L.Standing.Year;
                    L.YearUnknown = false;
                }
                if (L.Kind == TImportLine::Updated) {
                    DecidedBy[L.Slot] = Number;
                    Planned[L.Slot].Year = L.Record.Year;
                    Planned[L.Slot].Month = L.Record.Month;
                    Planned[L.Slot].Day = L.Record.Day;
                }
            } else {
                L.Kind = TImportLine::Added;
                Standing.insert({L.Record.Name, L.Record.Year, B.Month, B.Day});
                // Seen by the cards below as standing; never updated by them.
                if (NextFree < Plan.FreeSlots.size()) {
                    const std::size_t Slot = Plan.FreeSlots[NextFree++];
                    Planned[Slot] = L.Record;
                    DecidedBy[Slot] = Number;
                }
            }
        }
        ++Plan.Counts[L.Kind];
        Plan.Lines.push_back(L);
    }
    return Plan;
}

void PrintImport(const TImportPlan& Plan, bool DryRun, std::ostream& Out) {
    for (const auto& L : Plan.Lines) {
        // The names and dates are the card's text: shown, never obeyed.
        const std::string Name = L.Record.Name.empty() ? "(без имени)" : Printable(L.Record.Name);
        const std::string Detail = Printable(L.Detail);
        switch (L.Kind) {
        case TImportLine::Added:
            Out << (DryRun ? "будет добавлено: " : "добавлено: ") << Name << ", " << LineDate(L)
                << (L.YearUnknown ? ", год неизвестен" : "") << '\n';
            break;
        case TImportLine::Duplicate:
            Out << "пропущено, уже в списке: " << Name << ", " << LineDate(L) << '\n';
            break;
        case TImportLine::Changed:
            Out << "дата изменилась, не добавлено: " << Name << ", в списке "
                << DateText(L.Standing) << ", в карточке " << DateText(L.Record) << " ("
                << (L.Detail.empty() ? "заменить дату в списке: --update" : Detail) << ")\n";
            break;
        case TImportLine::Updated:
            Out << (DryRun ? "будет изменена дата: " : "изменена дата: ") << Name << ", "
                << DateText(L.Standing) << " -> " << DateText(L.Record) << '\n';
            break;
        case TImportLine::NoYear:
            Out << "пропущено, нет года рождения (" << Detail << "; год задаёт --year): " << Name
                << '\n';
            break;
        case TImportLine::Invalid:
            Out << "пропущено, карточка " << L.Card << ", " << Detail << ": " << Name << '\n';
            break;
        }
    }
    const int* N = Plan.Counts;
    Out << (DryRun ? "Будет добавлено: " : "Добавлено: ") << N[TImportLine::Added] << ".";
    if (N[TImportLine::Updated])
        Out << (DryRun ? " Будет изменено дат: " : " Изменено дат: ") << N[TImportLine::Updated]
            << ".";
    Out << " Пропущено: уже в списке - " << N[TImportLine::Duplicate];
    if (N[TImportLine::Changed])
        Out << ", с другой датой - " << N[TImportLine::Changed];
    Out << ", без года - " << N[TImportLine::NoYear] << ", с ошибкой - " << N[TImportLine::Invalid]
        << ".";
    if (Plan.NoBirthday)
        Out << " Карточек без дня рождения: " << Plan.NoBirthday << ".";
    if (DryRun)
        Out << " Пробный прогон: ничего не записано.";
    Out << '\n';
}

void ImportVCard(const fs::path& File, const fs::path& Folder, bool DryRun, bool Update,
                 std::optional<uint16_t> Year, std::ostream& Out) {
    const auto Cards = ReadVCards(ReadVCardFile(File));
    // A CSV file or another format given by mistake must not look like an
    // address book without birthdays.
    if (Cards.empty())
        FileFailure(File, "в файле нет ни одной карточки vCard (BEGIN:VCARD ... END:VCARD)");
    TImportPlan Plan;
    const auto Decide = [&](const TPlannerData& D) {
        Plan = PlanImport(Cards, D.Records.Birthdays, Year, Update);
        const std::size_t Asked = static_cast<std::size_t>(Plan.Counts[TImportLine::Added]);
        if (Asked > Plan.FreeSlots.size())
            throw EInOutError(D.Folder.Files.HolyDay,
                              "в списке дней рождения не хватает места: поместится " +
                                  std::to_string(Plan.FreeSlots.size()) + " из " +
                                  std::to_string(Asked) + " новых записей; ничего не записано");
    };
    if (DryRun) {
        Decide(LoadFolder(Folder));
    } else {
        UpdateFolder(Folder, [&](TPlannerData& D) {
            Decide(D);
            std::size_t Next = 0;
            bool Changed = false;
            for (const auto& L : Plan.Lines) {
                if (L.Kind == TImportLine::Updated) {
                    // Only the date: the slot, the name and the picture stay.
                    TBirthday& H = D.Records.Birthdays[L.Slot];
                    H.Year = L.Record.Year;
                    H.Month = L.Record.Month;
                    H.Day = L.Record.Day;
                    Changed = true;
                }
                if (L.Kind != TImportLine::Added)
                    continue;
                const std::size_t Slot = Plan.FreeSlots[Next++];
                D.Records.Birthdays[Slot] = L.Record;
                D.Records.BirthdayPictures[Slot] = "None";
                if (L.YearUnknown)
                    EntryToChange(D.Records.Reminders, true, Slot).NoYear = true;
                Changed = true;
            }
            return Changed;
        });
    }
    PrintImport(Plan, DryRun, Out);
}

// --- export -----------------------------------------------------------------

// The planner's file that File would land on, if any: a file of the set, the
// lock, the journal, or a temporary name of one of them (beside a data file
// that is a link, its target's too). Links and ".." are resolved first.
std::optional<std::string> OwnFileAt(const fs::path& File, const fs::path& Folder,
                                     const TPlannerFolder& Planner) {
    std::error_code Ec;
    const fs::path Out = fs::weakly_canonical(fs::absolute(File, Ec), Ec);
    auto Own = Planner.Files.All();
    Own.push_back(Planner.Paths.NameIni);
    for (const char* Name : {LockFileName, "Tempra.journal"})
        Own.push_back((Folder / Name).string());
    for (const auto& Name : Own) {
        const fs::path Native = NativeName(Name);
        for (const fs::path& Real :
             {fs::weakly_canonical(fs::absolute(Native, Ec), Ec),
              fs::weakly_canonical(fs::absolute(Native.parent_path(), Ec), Ec) /
                  Native.filename()}) {
            const std::string Base = Real.filename().string();
            if (Out == Real || fs::equivalent(File, Real, Ec) ||
                (Out.parent_path() == Real.parent_path() &&
                 Out.filename().string().rfind(Base + ".~", 0) == 0))
                return Name;
        }
    }
    return std::nullopt;
}

using TFileId = std::pair<dev_t, ino_t>;

std::optional<TFileId> IdOf(const fs::path& P) {
    struct stat St {};
    if (::stat(P.c_str(), &St) != 0)
        return std::nullopt;
    return TFileId{St.st_dev, St.st_ino};
}

// Far more than a planner's folder holds; a folder beyond it is not read
// further (what lies inside it is refused by place anyway).
constexpr int FolderScanLimit = 100000;

// The file of the folder (its programs, help, settings, damaged copies, a
// link's target) that Id is, reached by whatever name.
std::optional<fs::path> FolderFileWithId(const fs::path& Folder, const TFileId& Id) {
    std::error_code Ec;
    int Seen = 0;
    for (auto It = fs::recursive_directory_iterator(
             Folder, fs::directory_options::skip_permission_denied, Ec);
         !Ec && It != fs::recursive_directory_iterator() && ++Seen < FolderScanLimit;
         It.increment(Ec)) {
        if (IdOf(It->path()) == Id)
            return It->path();
    }
    return std::nullopt;
}

// Whether P's folder is the planner's folder or lies below it, however it
// is reached: a link, "..", another mount of the same folder.
bool InsideFolder(const fs::path& P, const TFileId& FolderId) {
    std::error_code Ec;
    for (fs::path A = fs::weakly_canonical(fs::absolute(P, Ec), Ec).parent_path();;
         A = A.parent_path()) {
        if (IdOf(A) == FolderId)
            return true;
        if (A == A.root_path() || A.empty())
            return false;
    }
}

bool EndsWithIcs(const fs::path& P) {
    std::string Ext = P.extension().string();
    for (char& C : Ext)
        C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
    return Ext == ".ics";
}

// A slip of the keyboard must not put a calendar over any file of the
// planner's folder, however the path is spelt: within the folder only a new
// ".ics" file is written, and outside it no other name of one of its files.
void RefuseFolderFiles(const fs::path& File, const fs::path& Folder,
                       const TPlannerFolder& Planner) {
    if (const auto Own = OwnFileAt(File, Folder, Planner))
        throw EInOutError(*Own, "это файл Ежедневника, выберите для календаря другое имя");
    const auto FolderId = IdOf(Folder);
    if (!FolderId)
        throw EInOutError(Folder.string(), errno);
    const std::string Taken = "это файл Ежедневника, выберите для календаря другое имя";
    if (InsideFolder(File, *FolderId)) {
        struct stat St {};
        const bool Exists = ::lstat(File.c_str(), &St) == 0 || errno != ENOENT;
        // A link is named by what it leads to.
        std::error_code Ec;
        const fs::path Real = fs::weakly_canonical(fs::absolute(File, Ec), Ec);
        if (Exists && !EndsWithIcs(Real))
            throw EInOutError(Ec ? File.string() : Real.string(), Taken);
        if (Exists || !EndsWithIcs(File))
            throw EInOutError(File.string(),
                              "в папке Ежедневника календарь записывается только в новый файл "
                              ".ics, выберите другое имя или другую папку");
        return;
    }
    if (const auto Id = IdOf(File))
        if (const auto Hit = FolderFileWithId(Folder, *Id))
            throw EInOutError(Hit->string(), Taken);
}

void ExportIcs(const fs::path& File, const fs::path& Folder, std::ostream& Out,
               std::ostream& Notes) {
    const std::string Name = File.string();
    const TPlannerData D = LoadFolder(Folder);
    RefuseFolderFiles(File, Folder, D.Folder);
    const TIcsExport Ics = MakeIcs(D.Records, std::time(nullptr));
    SafeWriteFile(Name, Ics.Text);
    // The rest of the calendar is written; each record left out is named.
    for (const auto& S : Ics.Skipped)
        Notes << Program << ": не выгружено: " << Printable(S) << '\n';
    Out << "Записано в " << File.string() << ": дней рождения - " << Ics.Birthdays << ", дел - "
        << Ics.Tasks << ".";
    if (!Ics.Skipped.empty())
        Out << " Не выгружено: " << Ics.Skipped.size() << ".";
    Out << '\n';
}

// --- command line -----------------------------------------------------------

uint16_t YearValue(const std::string& Text) {
    uint16_t Year = 0;
    if (Text.empty() || Text.size() > 4 ||
        Text.find_first_not_of("0123456789") != std::string::npos ||
        (Year = static_cast<uint16_t>(std::stoi(Text))) == 0)
        throw TUsageError{"--year: год - число от 1 до 9999, а не \"" + Text + "\""};
    return Year;
}

int Run(const std::vector<std::string>& Args, const fs::path& DefaultFolder, std::ostream& Out,
        std::ostream& Err) {
    if (Args.empty())
        throw TUsageError{"не задана команда"};
    const std::string& Command = Args[0];
    if (Command == "--help" || Command == "-h") {
        Out << HelpText;
        return 0;
    }
    if (Command == "--version") {
        Out << Program << ' ' << TEMPRA_VERSION << '\n';
        return 0;
    }
    const bool Import = Command == "import-vcard";
    if (!Import && Command != "export-ics")
        throw TUsageError{"неизвестная команда \"" + Command + "\""};

    bool DryRun = false, Update = false, Options = true;
    std::optional<uint16_t> Year;
    std::vector<std::string> Names;
    for (std::size_t I = 1; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (!Options || A.empty() || A[0] != '-' || A == "-") {
            Names.push_back(A);
        } else if (A == "--") {
            Options = false;
        } else if (A == "--help" || A == "-h") {
            Out << HelpText;
            return 0;
        } else if (Import && A == "--dry-run") {
            DryRun = true;
        } else if (Import && A == "--update") {
            Update = true;
        } else if (Import && A == "--year") {
            if (++I == Args.size())
                throw TUsageError{"--year: не задан год"};
            Year = YearValue(Args[I]);
        } else if (Import && A.rfind("--year=", 0) == 0) {
            Year = YearValue(A.substr(7));
        } else {
            throw TUsageError{"неизвестный ключ \"" + A + "\""};
        }
    }
    if (Names.empty() || Names.size() > 2)
        throw TUsageError{Names.empty() ? "не задан файл" : "лишний параметр \"" + Names[2] + "\""};
    const fs::path File = Names[0];
    const fs::path Folder = Names.size() == 2 ? fs::path(Names[1]) : DefaultFolder;

    // Everything goes to Out only when all has succeeded.
    std::ostringstream Report, Notes;
    if (Import)
        ImportVCard(File, Folder, DryRun, Update, Year, Report);
    else
        ExportIcs(File, Folder, Report, Notes);
    Err << Notes.str() << std::flush;
    Out << Report.str() << std::flush;
    return 0;
}

} // namespace

int RunExchange(const std::vector<std::string>& Args, const fs::path& DefaultFolder,
                std::ostream& Out, std::ostream& Err) {
    try {
        const int Code = Run(Args, DefaultFolder, Out, Err);
        if (!Out) {
            Err << Program << ": stdout: ошибка записи\n";
            return 2;
        }
        return Code;
    } catch (const TUsageError& E) {
        Err << Program << ": " << E.Reason << "; справка: " << Program << " --help\n";
    } catch (const ECommittedSaveError& E) {
        // Saying "nothing written" here would be false: every reader already
        // sees the new records.
        Err << Program << ": данные сохранены, но после сохранения: " << E.what()
            << "; следующий запуск Ежедневника завершит сохранение\n";
        return 3;
    } catch (const std::exception& E) {
        Err << Program << ": " << E.what() << '\n';
    }
    return 2;
}
