/*
 * Checks and converts the accounts file. ParseAccounts splits the bytes at LF, drops one trailing
 * CR per line and skips empty lines. A section header opens a new account, and each of URL, USER
 * and (CalDAV only) CALENDAR is accepted once, with its value checked at once by the Problem
 * functions. After the last line every account is checked for completeness and for a repeated
 * address of the same kind. AccountsImage writes accounts back in the same layout with CR LF, so
 * parsing a valid image gives the same accounts.
 */
#include "sync/accounts.h"

#include <stdexcept>

namespace {

// Only C0 controls and DEL are refused. Bytes 0x80 and up pass, so a UTF-8 name such as "иван" is
// accepted.
bool Printable(const std::string& S) {
    for (const unsigned char C : S)
        if (C < 0x20 || C == 0x7F)
            return false;
    return true;
}

// Only ASCII letters change. That suffices here, because a URL reaching it has already been
// limited to printable ASCII.
std::string Lower(std::string S) {
    for (char& C : S)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return S;
}

} // namespace

std::string AccountUrlProblem(const std::string& Url) {
    if (Url.empty())
        return "адрес не задан";
    if (Url.size() > AccountUrlMax)
        return "адрес длиннее " + std::to_string(AccountUrlMax) + " знаков";
    for (const unsigned char C : Url)
        if (C <= 0x20 || C >= 0x7F)
            return "в адресе пробел, управляющий или не латинский знак (закодируйте его как %XX)";
    const std::string L = Lower(Url);
    const bool Https = L.rfind("https://", 0) == 0;
    if (!Https && L.rfind("http://", 0) != 0)
        return "адрес должен начинаться с https://";
    const std::size_t HostStart = Https ? 8 : 7;
    const std::size_t HostEnd = L.find_first_of("/?#", HostStart);
    const std::string Authority =
        L.substr(HostStart, HostEnd == std::string::npos ? std::string::npos : HostEnd - HostStart);
    if (Authority.find('@') != std::string::npos)
        return "имя пользователя и пароль не пишутся в адрес: имя задаёт --user, пароль хранит "
               "хранилище паролей";
    if (L.find('#') != std::string::npos)
        return "в адресе не должно быть знака #";
    std::string Host = Authority;
    if (!Host.empty() && Host[0] == '[') {
        const std::size_t Close = Host.find(']');
        if (Close == std::string::npos)
            return "адрес не распознан";
        Host = Host.substr(1, Close - 1);
    } else if (const std::size_t Colon = Host.find(':'); Colon != std::string::npos) {
        Host = Host.substr(0, Colon);
    }
    if (Host.empty())
        return "в адресе нет имени сервера";
    if (!Https && Host != "127.0.0.1" && Host != "::1" && Host != "localhost")
        return "без https пароль пошёл бы по сети открытым текстом; адрес должен начинаться с "
               "https://";
    return {};
}

std::string AccountUserProblem(const std::string& User) {
    if (User.empty())
        return "имя пользователя не задано";
    // The limit counts bytes, not letters, so a Cyrillic name reaches it at about half as many
    // letters.
    if (User.size() > AccountUserMax)
        return "имя пользователя длиннее " + std::to_string(AccountUserMax) + " байт";
    if (!Printable(User))
        return "в имени пользователя управляющий знак";
    return {};
}

const char* AccountKindName(TAccountKind Kind) {
    return Kind == TAccountKind::CalDav ? "CalDAV" : "CardDAV";
}

// The size check comes before any parsing. The limit in the message is given in KB (64). Lines are
// not trimmed, so " URL=x" has the key " URL" and fails as unknown.
std::vector<TAccount> ParseAccounts(const std::string& Bytes) {
    if (Bytes.size() > AccountsFileLimit)
        throw std::runtime_error("файл больше " + std::to_string(AccountsFileLimit >> 10) +
                                 " КБ, это не файл учётных записей");
    std::vector<TAccount> Accounts;
    bool InSection = false;
    std::size_t Pos = 0, LineNo = 0;
    // LineNo counts every line, empty ones included, so the number matches what an editor shows.
    const auto Fail = [&](const std::string& Why) {
        throw std::runtime_error("строка " + std::to_string(LineNo) + ": " + Why);
    };
    while (Pos < Bytes.size()) {
        std::size_t End = Bytes.find('\n', Pos);
        if (End == std::string::npos)
            End = Bytes.size();
        std::string Line = Bytes.substr(Pos, End - Pos);
        // When the last line has no LF, End is the size and Pos goes one past it, which ends the
        // loop.
        Pos = End + 1;
        ++LineNo;
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (Line.empty())
            continue;
        if (Line == "[CardDAV]" || Line == "[CalDAV]") {
            // The check comes before adding, so the 17th header fails at its own line.
            if (Accounts.size() == AccountsMax)
                Fail("больше " + std::to_string(AccountsMax) + " учётных записей");
            Accounts.emplace_back();
            if (Line == "[CalDAV]")
                Accounts.back().Kind = TAccountKind::CalDav;
            InSection = true;
            continue;
        }
        if (!InSection)
            Fail("ожидалось [CardDAV] или [CalDAV]");
        const std::size_t Eq = Line.find('=');
        if (Eq == std::string::npos)
            Fail("ожидалось КЛЮЧ=значение");
        const std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
        std::string Problem;
        // A second URL in the same section fails the empty test and falls to the last branch, as a
        // repeated key.
        if (Key == "URL" && Accounts.back().Url.empty()) {
            Problem = AccountUrlProblem(Value);
            Accounts.back().Url = Value;
        } else if (Key == "USER" && Accounts.back().User.empty()) {
            Problem = AccountUserProblem(Value);
            Accounts.back().User = Value;
        } else if (Key == "CALENDAR" && Accounts.back().Kind == TAccountKind::CalDav &&
                   Accounts.back().Calendar.empty()) {
            Problem = AccountUrlProblem(Value);
            Accounts.back().Calendar = Value;
        } else {
            Problem = "неизвестный или повторный ключ";
        }
        if (!Problem.empty())
            Fail(Problem);
    }
    // Account numbers in the messages start at 1, in file order. Addresses are compared as
    // written, so two spellings that differ only in case count as different.
    for (std::size_t I = 0; I < Accounts.size(); ++I) {
        if (Accounts[I].Url.empty() || Accounts[I].User.empty())
            throw std::runtime_error("у учётной записи " + std::to_string(I + 1) +
                                     " нет URL или USER");
        if (Accounts[I].Kind == TAccountKind::CalDav && Accounts[I].Calendar.empty())
            throw std::runtime_error("у учётной записи " + std::to_string(I + 1) + " нет CALENDAR");
        // One server may hold the address books and the calendars both.
        for (std::size_t J = 0; J < I; ++J)
            if (Accounts[J].Url == Accounts[I].Url && Accounts[J].Kind == Accounts[I].Kind)
                throw std::runtime_error("адрес учётной записи " + std::to_string(I + 1) +
                                         " стоит дважды");
    }
    return Accounts;
}

// Nothing is checked here. An account with an empty URL or USER is written as given, and an empty
// list gives an empty string.
std::string AccountsImage(const std::vector<TAccount>& Accounts) {
    std::string Out;
    for (const auto& A : Accounts) {
        Out += std::string("[") + AccountKindName(A.Kind) + "]\r\nURL=" + A.Url +
               "\r\nUSER=" + A.User + "\r\n";
        if (A.Kind == TAccountKind::CalDav)
            Out += "CALENDAR=" + A.Calendar + "\r\n";
    }
    return Out;
}
