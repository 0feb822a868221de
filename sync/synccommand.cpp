/*
 * Runs the "account" (add, list, remove) and "sync" commands over one folder. RunSyncCommand hands
 * the arguments to Run, which parses them and calls one command; each command opens the folder
 * through OpenFolder, whose TFolder holds the folder lock for the whole command and carries the
 * accounts and the contact state from the last sync. Sync first fetches every CardDAV account's
 * books through TDavClient, using passwords from the secret store, and only then reads the
 * records, merges each account's books into them and writes the records and the state together.
 * Output is buffered and printed only after the command succeeds; failures become exit status 2,
 * or 3 when the data was already saved.
 */
#include "sync/synccommand.h"

#include "cli/exchange.h"
#include "cli/vcard.h"
#include "core/datafiles.h"
#include "core/folderlock.h"
#include "core/reminders.h"
#include "core/safefile.h"
#include "core/startup.h"
#include "lib/printable.h"
#include "sync/accounts.h"
#include "sync/caldavaccount.h"
#include "sync/contactmerge.h"
#include "sync/contactstate.h"
#include "sync/davclient.h"
#include "sync/secretstore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "tempra-exchange";
// Both password readers refuse a password with more than this many bytes.
constexpr std::size_t PasswordMax = 4096;

// A command-line mistake; RunSyncCommand prints its reason with a pointer to --help and returns 2.
struct TUsage {
    std::string Reason;
};

// --- the folder ---------------------------------------------------------------

struct TFolder {
    fs::path Path;
    // Held while the TFolder lives, so each command keeps the folder locked from opening it until
    // it returns.
    std::unique_ptr<TFolderLock> Lock;
    TPlannerData Data;
    std::string AccountsName, StateName;
    std::vector<TAccount> Accounts;
    TContactState State;
};

std::string InFolder(const fs::path& Folder, const char* Name) {
    return (Folder / Name).string();
}

// Under the folder's lock, made whole and read: the records, the accounts
// and what the last sync left.
TFolder OpenFolder(const fs::path& Path) {
    // The lock is taken before the data files are recovered or read, so no other program changes
    // them in between. A missing accounts or state file leaves that part empty; a parse error
    // other than EInOutError is rethrown as EInOutError naming the file, while EInOutError passes
    // through as it is.
    if (!fs::is_directory(Path))
        throw EInOutError(Path.string(), ENOENT);
    TFolder F;
    F.Path = Path;
    pid_t Holder = 0;
    F.Lock = TFolderLock::TryTake(Path, Holder);
    if (!F.Lock)
        throw EInOutError(InFolder(Path, LockFileName),
                          "папку занял Ежедневник (или другая программа); закройте его и "
                          "повторите, ничего не записано");
    F.Data.Folder = OpenPlannerFolder((Path / "Tempra").string());
    RecoverDataFiles(F.Data.Folder.Files, F.Data.Folder.Paths.NameIni);
    F.AccountsName = InFolder(Path, AccountsFileName);
    F.StateName = InFolder(Path, ContactStateFileName);
    if (NameTaken(F.AccountsName)) {
        try {
            F.Accounts = ParseAccounts(
                ReadFileBytes(F.AccountsName, AccountsFileLimit + 1, AccountsFileLimit));
        } catch (const EInOutError&) {
            throw;
        } catch (const std::runtime_error& E) {
            throw EInOutError(F.AccountsName, E.what());
        }
    }
    if (NameTaken(F.StateName)) {
        try {
            F.State = ParseContactState(
                ReadFileBytes(F.StateName, ContactStateLimit + 1, ContactStateLimit));
        } catch (const EInOutError&) {
            throw;
        } catch (const std::runtime_error& E) {
            throw EInOutError(F.StateName, std::string(E.what()) +
                                               "; синхронизация не продолжена, файл оставлен "
                                               "как есть");
        }
    }
    return F;
}

void ReadRecords(TFolder& F) {
    ReadDataFiles(F.Data.Folder.Files, F.Data.Records);
}

// State and accounts go together, so AccountRemove writes both in one SafeWriteFiles call.
std::vector<TFileImage> SyncImages(const TFolder& F) {
    return {{F.StateName, ContactStateImage(F.State)}, {F.AccountsName, AccountsImage(F.Accounts)}};
}

// --- account -------------------------------------------------------------------

std::string ReadPasswordFromStdin() {
    // Reads up to the first newline or the end of input and throws as soon as a byte beyond
    // PasswordMax arrives. A trailing carriage return is dropped, so input "abc\r\n" gives "abc".
    std::string P;
    char C;
    while (std::cin.get(C) && C != '\n') {
        if (P.size() == PasswordMax)
            throw std::runtime_error("пароль длиннее " + std::to_string(PasswordMax) + " байт");
        P += C;
    }
    if (!P.empty() && P.back() == '\r')
        P.pop_back();
    return P;
}

// The terminal as it was while echo is off, for a signal that ends the
// program at the prompt: the shell must get its echo back.
int PromptTty = -1;
termios PromptTerm{};

// Puts the terminal back, then restores the default action and raises the signal again, so the
// process still ends the way that signal ends it.
void RestoreTerminal(int Signal) {
    ::tcsetattr(PromptTty, TCSANOW, &PromptTerm);
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
}

std::string AskPassword(const TAccount& A) {
    // The controlling terminal is used even when standard input and output are redirected.
    const int Tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Tty < 0)
        throw std::runtime_error("нет терминала, чтобы спросить пароль; передайте его на вход "
                                 "программы с ключом --password-stdin");
    termios Old{};
    // When the descriptor is not a terminal, echo is left alone and no handlers are installed; the
    // prompt is still written and a line still read.
    const bool Term = ::tcgetattr(Tty, &Old) == 0;
    // Echo off before the prompt shows, so that nothing typed at once is seen.
    const int Signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
    struct sigaction Before[std::size(Signals)]{};
    if (Term) {
        PromptTty = Tty;
        PromptTerm = Old;
        struct sigaction Act {};
        Act.sa_handler = RestoreTerminal;
        // The handlers go in before echo is turned off, so any of these signals from then on
        // restores the terminal; the previous handlers are saved in Before.
        for (std::size_t I = 0; I < std::size(Signals); ++I)
            ::sigaction(Signals[I], &Act, &Before[I]);
        termios Quiet = Old;
        // TCSAFLUSH also discards input typed before the prompt.
        Quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(Tty, TCSAFLUSH, &Quiet);
    }
    const std::string Prompt = "Пароль для " + Printable(A.User) + " на " + A.Url + ": ";
    (void)!::write(Tty, Prompt.data(), Prompt.size());
    std::string P;
    char C;
    bool Long = false;
    // Unlike the standard-input reader, this one reads the whole line before failing, so the rest
    // is not left in the terminal; with 5000 bytes typed, 4096 are kept, Long is set, and the
    // throw comes after echo is restored.
    while (::read(Tty, &C, 1) == 1 && C != '\n') {
        if (P.size() == PasswordMax)
            Long = true;
        else
            P += C;
    }
    // The terminal is restored before the old handlers, so a signal arriving in between still
    // leaves the terminal restored.
    if (Term) {
        ::tcsetattr(Tty, TCSAFLUSH, &Old);
        for (std::size_t I = 0; I < std::size(Signals); ++I)
            ::sigaction(Signals[I], &Before[I], nullptr);
    }
    (void)!::write(Tty, "\n", 1);
    ::close(Tty);
    if (Long)
        throw std::runtime_error("пароль длиннее " + std::to_string(PasswordMax) + " байт");
    return P;
}

// The calendar the account names, found on the server with the password
// given; throws EDavError or std::runtime_error with the reason.
TCalendarFound CalendarOf(const TAccount& A, const std::string& Password,
                          const std::string& Wanted) {
    TDavClient Dav(A.Url, A.User, Password);
    return PickCalendar(Dav.DiscoverCalendars(), Wanted);
}

// The address and the user are checked before the folder is opened, so these mistakes give usage
// errors. An account with the same address and kind counts as known: adding it again replaces its
// password, and adding it for another user is refused.
void AccountAdd(const std::string& Url, const std::string& User, TAccountKind Kind,
                const std::string& Calendar, bool FromStdin, const fs::path& Folder,
                std::ostream& Out) {
    TAccount A{Url, User, Kind};
    const std::string Key = Kind == TAccountKind::CalDav ? "--caldav: " : "--carddav: ";
    if (const auto P = AccountUrlProblem(Url); !P.empty())
        throw TUsage{Key + P};
    if (const auto P = AccountUserProblem(User); !P.empty())
        throw TUsage{"--user: " + P};
    TFolder F = OpenFolder(Folder);
    bool Known = false;
    for (auto& Old : F.Accounts)
        if (Old.Url == Url && Old.Kind == Kind) {
            Known = true;
            if (Old.User != User)
                throw std::runtime_error(
                    Url + ": учётная запись с этим адресом уже есть для пользователя " +
                    Printable(Old.User) + "; сначала удалите её: account remove");
        }
    // A known account is being replaced, so it does not count against AccountsMax.
    if (!Known && F.Accounts.size() >= AccountsMax)
        throw std::runtime_error("учётных записей уже " + std::to_string(AccountsMax) +
                                 ", больше не помещается");
    // The password is asked for only after every folder check has passed, so it is never typed for
    // an account that would be refused.
    const std::string Password = FromStdin ? ReadPasswordFromStdin() : AskPassword(A);
    if (Password.empty())
        throw std::runtime_error("пароль пуст; учётная запись не сохранена");
    // A calendar account names one calendar, which must be there now; an
    // address the server does not answer is never stored.
    if (Kind == TAccountKind::CalDav) {
        try {
            A.Calendar = CalendarOf(A, Password, Calendar).Url;
        } catch (const std::runtime_error& E) {
            throw std::runtime_error(std::string(E.what()) + "; учётная запись не сохранена");
        }
    }
    // The password is stored before the accounts file is written; if that write fails, the catch
    // below removes it again.
    if (const auto Problem = StorePassword(A, Password); !Problem.empty())
        throw std::runtime_error(Problem + "; учётная запись не сохранена");
    // For a known account the file is rewritten only when the calendar address changed; otherwise
    // only the keychain entry was replaced.
    bool Rewrite = !Known;
    if (Known)
        for (auto& Old : F.Accounts)
            if (Old.Url == Url && Old.Kind == Kind && Old.Calendar != A.Calendar) {
                Old.Calendar = A.Calendar;
                Rewrite = true;
            }
    if (!Known)
        F.Accounts.push_back(A);
    if (Rewrite) {
        try {
            SafeWriteFiles({{F.AccountsName, AccountsImage(F.Accounts)}});
        } catch (const EInOutError&) {
            // No account: no password left behind for it either.
            ForgetPassword(A);
            throw;
        }
    }
    Out << (Known ? "Пароль учётной записи заменён: " : "Учётная запись добавлена: ") << Url
        << ", пользователь " << Printable(User);
    if (Kind == TAccountKind::CalDav)
        Out << ", календарь " << A.Calendar;
    Out << ".\n";
}

// For CardDAV accounts the count covers the state's links to that address with a non-negative
// slot; each true comparison adds one.
void AccountList(const fs::path& Folder, std::ostream& Out) {
    TFolder F = OpenFolder(Folder);
    if (F.Accounts.empty())
        Out << "Учётных записей нет.\n";
    for (const auto& A : F.Accounts) {
        if (A.Kind == TAccountKind::CalDav) {
            Out << "CalDAV " << A.Url << ", пользователь " << Printable(A.User) << ", календарь "
                << A.Calendar << '\n';
            continue;
        }
        int Linked = 0;
        for (const auto& L : F.State.Links)
            Linked += L.Account == A.Url && L.Slot >= 0;
        Out << "CardDAV " << A.Url << ", пользователь " << Printable(A.User)
            << ", дней рождения из адресной книги: " << Linked << '\n';
    }
}

void AccountRemove(const std::string& Url, const fs::path& Folder, std::ostream& Out,
                   std::ostream& Notes) {
    // Every account with this address goes, whatever its kind. The files are written before any
    // password is forgotten, so a failed write leaves both the accounts and their passwords. A
    // password that cannot be forgotten only adds a note on the error stream.
    TFolder F = OpenFolder(Folder);
    // The address book and the calendar of one address go together.
    std::vector<TAccount> Gone;
    for (const auto& A : F.Accounts)
        if (A.Url == Url)
            Gone.push_back(A);
    if (Gone.empty())
        throw std::runtime_error(Url + ": такой учётной записи нет; список: account list");
    std::erase_if(F.Accounts, [&](const TAccount& A) { return A.Url == Url; });
    DropAccount(F.State, Url);
    SafeWriteFiles(SyncImages(F));
    // The records stay, as the user's own.
    for (const auto& A : Gone)
        if (const auto Problem = ForgetPassword(A); !Problem.empty())
            Notes << Program << ": пароль не удалён из хранилища паролей: " << Problem << '\n';
    Out << "Учётная запись удалена: " << Url
        << ". Дни рождения из неё остаются в списке как ваши собственные.\n";
}

// --- sync ----------------------------------------------------------------------

TCardSeen SeenOf(const std::string& ETag, const std::string& Data,
                 std::vector<std::string>& Lines) {
    // Builds what the sync remembers of one card from the first vCard in Data, adding a line to
    // Lines for each card it skips. A card without vCards keeps only its ETag; one without a
    // birthday also keeps its uid and name.
    TCardSeen C;
    C.ETag = ETag;
    const auto Cards = ReadVCards(Data);
    if (Cards.empty())
        return C;
    const TVCard& V = Cards.front();
    C.Uid = V.Uid;
    C.Person.Name = RecordName(V.Name);
    if (V.BDay.empty())
        return C;
    const TBDay B = ParseBDay(V.BDay);
    std::string Why;
    // A card's own problem is reported first, then a missing name, then the date.
    if (!V.Problem.empty())
        Why = V.Problem;
    else if (V.Name.empty())
        Why = "нет имени";
    else if (B.Kind == TBDay::NoYear) {
        C.Kind = TCardKind::NoYear;
        C.Person.Month = B.Month;
        C.Person.Day = B.Day;
        // A year-less date is checked against 2000, a leap year, so 29 February passes; a full
        // date is checked with its own year, so 29 February 1999 is skipped as impossible.
        if (!RealDate(2000, B.Month, B.Day)) {
            Why = "невозможная дата \"" + V.BDay + "\"";
        } else {
            return C;
        }
    } else if (B.Kind != TBDay::Full)
        Why = "дата рождения \"" + V.BDay + "\" не распознана";
    else if (!RealDate(B.Year, B.Month, B.Day))
        Why = "невозможная дата \"" + V.BDay + "\"";
    if (!Why.empty()) {
        // Month and day are cleared because the year-less branch may have set them before the date
        // proved impossible.
        C.Kind = TCardKind::None;
        C.Person.Month = C.Person.Day = 0;
        Lines.push_back("пропущено, " + Printable(Why) + ": " +
                        (V.Name.empty() ? std::string("(без имени)") : Printable(V.Name)));
        return C;
    }
    C.Kind = TCardKind::Full;
    C.Person.Year = B.Year;
    C.Person.Month = B.Month;
    C.Person.Day = B.Day;
    return C;
}

// The account's books as the server holds them now, from what the last
// sync saw and what changed since. Throws EDavError: then nothing changes.
std::vector<TBookState> Fetch(const TAccount& A, const std::string& Password,
                              const TContactState& State, std::vector<std::string>& Lines,
                              int& Requests, TCardKeys& Fresh) {
    // Starts from this account's books as the last sync left them and returns them updated; Fresh
    // gets every (book, href) actually fetched in this run.
    TDavClient Dav(A.Url, A.User, Password);
    std::vector<TBookState> Books;
    for (const auto& B : State.Books)
        if (B.Account == A.Url)
            Books.push_back(B);
    // Rediscovers the books and keeps, for each book still at the same address, its saved tokens
    // and cards; known books the server no longer names are dropped.
    const auto Found = [&](std::vector<TBookState> Known) {
        std::vector<TBookState> Now;
        for (const auto& F : Dav.Discover()) {
            const auto It = std::find_if(Known.begin(), Known.end(),
                                         [&](const TBookState& B) { return B.Url == F.Url; });
            TBookState B;
            if (It != Known.end())
                B = *It;
            B.Account = A.Url;
            B.Url = F.Url;
            B.SyncCollection = F.SyncCollection;
            Now.push_back(std::move(B));
        }
        return Now;
    };
    // A book on another server than the account's is asked for only as the
    // account's server names it now, never on the word of the folder's file.
    bool Discovered = Books.empty() || std::any_of(Books.begin(), Books.end(), [&](auto& B) {
                          return !SameServer(B.Url, A.Url);
                      });
    if (Discovered)
        Books = Found(Books);
    for (std::size_t I = 0; I < Books.size(); ++I) {
        TBookState& B = Books[I];
        TBookListing L;
        try {
            L = Dav.List(B.Url, B.SyncCollection, B.SyncToken, B.CTag);
        } catch (const EDavError& E) {
            // A book no longer where it was: the books are found again once;
            // the records of one that is gone stay as the user's own.
            if (E.Status != 404 || Discovered)
                throw;
            Discovered = true;
            Books = Found(Books);
            I = static_cast<std::size_t>(-1);
            continue;
        }
        if (B.SyncCollection)
            B.SyncToken = L.SyncToken;
        else
            B.CTag = L.CTag;
        if (L.Unchanged)
            continue;
        std::vector<std::string> Wanted;
        for (const auto& [Href, ETag] : L.Changed) {
            const auto It = B.Cards.find(Href);
            // A card is fetched when it is new, its ETag changed, or its ETag is empty and so
            // proves nothing.
            if (It == B.Cards.end() || It->second.ETag != ETag || ETag.empty())
                Wanted.push_back(Href);
        }
        std::vector<std::string> Gone = L.Removed;
        // A full listing names every card, so a known card missing from it is gone.
        if (L.Full)
            for (const auto& [Href, C] : B.Cards)
                if (!L.Changed.count(Href))
                    Gone.push_back(Href);
        for (const auto& Href : Gone)
            B.Cards.erase(Href);
        const auto Got = Dav.Fetch(B.Url, Wanted);
        for (const auto& Href : Wanted) {
            const auto It = Got.find(Href);
            if (It == Got.end()) {
                B.Cards.erase(Href); // gone between the listing and the fetch
                continue;
            }
            Fresh.insert({B.Url, Href});
            // When the fetch gives no ETag, the one from the listing is kept.
            B.Cards[Href] = SeenOf(It->second.ETag.empty() ? L.Changed.at(Href) : It->second.ETag,
                                   It->second.Data, Lines);
        }
    }
    Requests += Dav.Requests();
    return Books;
}

// What the records' entries of the reminders file say follows the merge: a
// slot the merge emptied or filled anew starts without an entry (no lead
// time of someone else), and a contact's record knows whether its birthday
// has a year.
void TakeReminders(TRecords& R, const TMergeResult& M, const std::string& Account,
                   const std::vector<TBookState>& Books) {
    auto& Entries = R.Reminders.Birthdays;
    for (std::size_t S = 0; S < SlotCount; ++S) {
        // This runs before Sync replaces R.Birthdays with the merge result, so R still holds the
        // slots as they were; a slot going from empty to filled, or back, loses its reminder
        // entry.
        const bool WasUsed = !R.Birthdays[S].Name.empty() || R.Birthdays[S].Month != 0;
        const bool IsUsed = !M.Birthdays[S].Name.empty() || M.Birthdays[S].Month != 0;
        if (WasUsed != IsUsed)
            Entries[S] = TReminder();
    }
    std::map<std::pair<std::string, std::string>, TCardKind> Kinds;
    for (const auto& B : Books)
        for (const auto& [Href, C] : B.Cards)
            Kinds[{B.Url, Href}] = C.Kind;
    for (const auto& L : M.Links) {
        if (L.Account != Account || L.Slot < 0)
            continue;
        const auto K = Kinds.find({L.Book, L.Href});
        if (K == Kinds.end() || K->second == TCardKind::None)
            continue;
        // Only the record's own year decides: a year typed here is kept.
        const bool NoYear = M.Birthdays[L.Slot].Year == 0 && K->second == TCardKind::NoYear;
        // Only an entry that differs is changed, so an unchanged record does not count as a
        // reminders change.
        if (Entries[L.Slot].NoYear != NoYear)
            EntryToChange(R.Reminders, true, static_cast<std::size_t>(L.Slot)).NoYear = NoYear;
    }
}

void Sync(bool DryRun, const fs::path& Folder, std::ostream& Out) {
    TFolder F = OpenFolder(Folder);
    if (F.Accounts.empty())
        throw std::runtime_error("учётных записей нет; добавьте: tempra-exchange account add "
                                 "--carddav АДРЕС --user ИМЯ");
    // Everything from the servers first: a failure there changes nothing.
    std::vector<std::pair<TAccount, std::vector<TBookState>>> Views;
    std::vector<std::string> FetchLines;
    int Requests = 0;
    TCardKeys Fresh;
    // Only CardDAV accounts are fetched; a password that cannot be read stops the whole sync
    // before anything is read or written.
    for (const auto& A : F.Accounts) {
        if (A.Kind != TAccountKind::CardDav)
            continue;
        std::string Problem;
        const auto Password = ReadPassword(A, Problem);
        if (!Password)
            throw std::runtime_error(A.Url + ": " + Problem + "; ничего не записано");
        try {
            Views.emplace_back(A, Fetch(A, *Password, F.State, FetchLines, Requests, Fresh));
        } catch (const EDavError& E) {
            throw std::runtime_error(std::string(E.what()) + "; ничего не записано");
        }
    }
    // Records are read only after every server answered, so a network failure never touches them.
    ReadRecords(F);
    TRecords& R = F.Data.Records;
    // Without its reminders file a year-less birthday would be saved as one
    // born in year 0.
    if (R.Reminders.Refused)
        throw EInOutError(F.Data.Folder.Files.Reminders,
                          (R.Reminders.Notes.empty() ? std::string("файл не прочитан")
                                                     : R.Reminders.Notes.front()) +
                              "; откройте Ежедневник, он отложит этот файл, и повторите; ничего "
                              "не записано");
    // The copy lets the records be compared after the merge, so unchanged files are not rewritten.
    const TRecords Before = R;
    std::vector<TContactLink> Links = LocateLinks(R.Birthdays, F.State.Links);
    std::vector<TBookState> AllBooks;
    TMergeCounts Sum;
    std::vector<std::string> Lines = FetchLines;
    for (const auto& A : F.Accounts)
        if (A.Kind == TAccountKind::CalDav)
            Lines.push_back(A.Url + ": задачи с календарём пока не синхронизируются, учётная "
                                    "запись только сохранена");
    // Each account merges on top of the previous one's result, and the links pass from one merge
    // to the next.
    for (const auto& [A, Books] : Views) {
        TMergeResult M = MergeContacts(R.Birthdays, R.BirthdayPictures, Links, A.Url, Books, Fresh);
        TakeReminders(R, M, A.Url, Books);
        R.Birthdays = M.Birthdays;
        R.BirthdayPictures = M.Pictures;
        Links = std::move(M.Links);
        Lines.insert(Lines.end(), M.Lines.begin(), M.Lines.end());
        AllBooks.insert(AllBooks.end(), Books.begin(), Books.end());
        Sum.Added += M.Counts.Added;
        Sum.Changed += M.Counts.Changed;
        Sum.Removed += M.Counts.Removed;
        Sum.Conflicts += M.Counts.Conflicts;
        Sum.NoRoom += M.Counts.NoRoom;
        Sum.Kept += M.Counts.Kept;
    }
    TContactState New;
    New.Runs = F.State.Runs;
    New.Books = std::move(AllBooks);
    New.Links = std::move(Links);
    const bool RecordsChanged = !(R == Before);
    const bool StateChanged = !(New == F.State);
    F.State = std::move(New);
    // A dry run does the whole merge and prints its report but writes nothing.
    if (!DryRun && (RecordsChanged || StateChanged)) {
        // The state image always goes; when records changed, SaveFiles writes them in the same
        // call as the state.
        std::vector<TFileImage> Images{{F.StateName, ContactStateImage(F.State)}};
        if (RecordsChanged)
            SaveFiles(R, F.Data.Folder.Files, Images);
        else
            SafeWriteFiles(Images);
    }
    for (const auto& L : Lines)
        Out << (DryRun ? "будет: " : "") << L << '\n';
    Out << (DryRun ? "Будет добавлено: " : "Добавлено: ") << Sum.Added
        << ", изменено: " << Sum.Changed << ", удалено: " << Sum.Removed << ".";
    if (Sum.Conflicts)
        Out << " Изменено с обеих сторон (оставлено здешнее): " << Sum.Conflicts << ".";
    if (Sum.Kept)
        Out << " Удалено в адресной книге, но изменено здесь (оставлено): " << Sum.Kept << ".";
    if (Sum.NoRoom)
        Out << " Не поместилось, в списке нет места: " << Sum.NoRoom << ".";
    Out << " Запросов к серверу: " << Requests << ".";
    if (DryRun)
        Out << " Пробный прогон: ничего не записано.";
    Out << '\n';
}

// --- command line --------------------------------------------------------------

int Run(const std::vector<std::string>& Args, const fs::path& DefaultFolder, std::ostream& Out,
        std::ostream& Err) {
    // Args[0] is read unchecked, so the caller must pass a non-empty list, such as one
    // IsSyncCommand accepted.
    const bool IsSync = Args[0] == "sync";
    std::string Verb, Url, User, Calendar;
    TAccountKind Kind = TAccountKind::CardDav;
    bool DryRun = false, FromStdin = false, Options = true;
    std::vector<std::string> Names;
    std::size_t I = 1;
    if (!IsSync) {
        if (Args.size() < 2)
            throw TUsage{"account: не задано действие (add, list, remove)"};
        Verb = Args[1];
        if (Verb != "add" && Verb != "list" && Verb != "remove")
            throw TUsage{"account: неизвестное действие \"" + Verb + "\""};
        I = 2;
    }
    const auto Value = [&](const std::string& Key) -> std::string {
        if (++I == Args.size())
            throw TUsage{Key + ": не задано значение"};
        return Args[I];
    };
    for (; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        // After "--", and for an empty argument or a lone "-", the argument is a name, not a key.
        if (!Options || A.empty() || A[0] != '-' || A == "-")
            Names.push_back(A);
        else if (A == "--")
            Options = false;
        else if (IsSync && A == "--dry-run")
            DryRun = true;
        else if (Verb == "add" && (A == "--carddav" || A == "--caldav")) {
            if (!Url.empty())
                throw TUsage{"account add: адрес задан дважды"};
            Kind = A == "--caldav" ? TAccountKind::CalDav : TAccountKind::CardDav;
            Url = Value(A);
        } else if (Verb == "add" && A == "--calendar")
            Calendar = Value(A);
        else if (Verb == "add" && A == "--user")
            User = Value(A);
        else if (Verb == "add" && A == "--password-stdin")
            FromStdin = true;
        else if (A.find("--password") == 0)
            // A password on the command line is seen by every process.
            throw TUsage{"пароль в командной строке не принимается: его спросит программа, "
                         "или передайте его на вход с ключом --password-stdin"};
        else
            throw TUsage{"неизвестный ключ \"" + A + "\""};
    }
    // For remove the first name is the address; a name after the expected ones is the folder. For
    // example, "account remove U F" gives Names {U, F}, so the folder is F.
    const std::size_t Own = Verb == "remove" ? 1 : 0;
    if (Names.size() < Own)
        throw TUsage{"account remove: не задан адрес"};
    if (Names.size() > Own + 1)
        throw TUsage{"лишний параметр \"" + Names[Own + 1] + "\""};
    const fs::path Folder = Names.size() > Own ? fs::path(Names[Own]) : DefaultFolder;
    if (Verb == "add" && (Url.empty() || User.empty()))
        throw TUsage{Url.empty() ? "account add: не задан --carddav АДРЕС или --caldav АДРЕС"
                                 : "account add: не задан --user ИМЯ"};

    // Output is buffered, so a command that fails prints only its error; notes go to the error
    // stream before the report.
    std::ostringstream Report, Notes;
    if (IsSync)
        Sync(DryRun, Folder, Report);
    else if (Verb == "add") {
        // This is checked before the folder is opened, so it fails as a usage error.
        if (!Calendar.empty() && Kind != TAccountKind::CalDav)
            throw TUsage{"--calendar: только вместе с --caldav"};
        AccountAdd(Url, User, Kind, Calendar, FromStdin, Folder, Report);
    } else if (Verb == "list")
        AccountList(Folder, Report);
    else
        AccountRemove(Names[0], Folder, Report, Notes);
    Err << Notes.str() << std::flush;
    Out << Report.str() << std::flush;
    return 0;
}

} // namespace

bool IsSyncCommand(const std::vector<std::string>& Args) {
    return !Args.empty() && (Args[0] == "account" || Args[0] == "sync");
}

// Returns 0 on success, 3 when ECommittedSaveError says the data was saved but a later step failed
// (caught before the general handler), and 2 for usage and every other error.
int RunSyncCommand(const std::vector<std::string>& Args, const fs::path& DefaultFolder,
                   std::ostream& Out, std::ostream& Err) {
    try {
        return Run(Args, DefaultFolder, Out, Err);
    } catch (const TUsage& E) {
        Err << Program << ": " << E.Reason << "; справка: " << Program << " --help\n";
    } catch (const ECommittedSaveError& E) {
        Err << Program << ": данные сохранены, но после сохранения: " << E.what()
            << "; следующий запуск Ежедневника завершит сохранение\n";
        return 3;
    } catch (const std::exception& E) {
        Err << Program << ": " << Printable(E.what()) << '\n';
    }
    return 2;
}
