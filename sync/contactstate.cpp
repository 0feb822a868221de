/*
 * Reads and writes the sync's remembered state as a text file of TAB-separated lines, one per run,
 * book, card and link, framed by a magic first line and a closing END. Escape and Fields are
 * inverses, so any byte in a name, URL or tag survives the round trip. ParseContactState checks
 * each line's kind and field count and that every card and link names an earlier BOOK, and it
 * refuses a shared slot or a card linked twice. ContactStateImage writes books before the cards
 * and links that name them, and DropAccount removes one account's runs, books (with their cards)
 * and links.
 */
#include "sync/contactstate.h"

#include <set>
#include <stdexcept>

namespace {

// The first line must equal this exactly, or ParseContactState rejects the file; ContactStateImage
// writes it first.
constexpr const char* Magic = "TEMPRA-CONTACTS 1";

// Percent-encodes every byte below 0x20, DEL and '%' itself as %XX in uppercase hex, so no field
// can hold a TAB or LF that would split it. For example, a TAB (0x09) becomes "%09" and "%"
// becomes "%25"; bytes 0x80 and above, such as UTF-8, pass through unchanged.
std::string Escape(const std::string& S) {
    std::string Out;
    for (const unsigned char C : S) {
        if (C < 0x20 || C == 0x7F || C == '%') {
            static const char Hex[] = "0123456789ABCDEF";
            Out += '%';
            Out += Hex[C >> 4];
            Out += Hex[C & 15];
        } else {
            Out += static_cast<char>(C);
        }
    }
    return Out;
}

// Only uppercase hex digits count, which matches what Escape writes, so "%0a" is refused.
int HexDigit(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// Splits on TAB and undoes Escape in the same pass, so an encoded "%09" stays inside its field.
// The result always has at least one field: an empty line gives one empty string. A raw control
// byte, or a '%' without two hex digits after it, throws.
std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> F(1);
    for (std::size_t I = 0; I < Line.size(); ++I) {
        const char C = Line[I];
        if (C == '\t') {
            F.emplace_back();
        } else if (C == '%') {
            // Requiring I + 2 < size makes sure both digits exist, so a line ending in "%4" throws
            // instead of reading past its end.
            const int A = I + 2 < Line.size() ? HexDigit(Line[I + 1]) : -1;
            const int B = A >= 0 ? HexDigit(Line[I + 2]) : -1;
            if (B < 0)
                throw std::runtime_error("неверная запись %XX");
            F.back() += static_cast<char>(A * 16 + B);
            I += 2;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            throw std::runtime_error("управляющий знак");
        } else {
            F.back() += C;
        }
    }
    return F;
}

// Accepts an optional '-' and then digits only, and checks Min..Max last. Refusing more than 19
// characters, and stopping once the value passes 10^18, keeps the sum from overflowing long long.
// "-1" with Min -1 gives -1, while "", "-", "+5" and "1.0" all throw.
long long Number(const std::string& S, long long Min, long long Max) {
    if (S.empty() || S.size() > 19)
        throw std::runtime_error("неверное число");
    std::size_t I = S[0] == '-' ? 1 : 0;
    if (I == S.size())
        throw std::runtime_error("неверное число");
    long long V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9')
            throw std::runtime_error("неверное число");
        V = V * 10 + (S[I] - '0');
        if (V > 1'000'000'000'000'000LL)
            throw std::runtime_error("число вне пределов");
    }
    if (S[0] == '-')
        V = -V;
    if (V < Min || V > Max)
        throw std::runtime_error("число вне пределов");
    return V;
}

// Reads four fields starting at At: the name, then year, month and day. The field counts checked
// in ParseContactState make sure they exist, and each number is limited to 0..65535 so that it
// fits uint16_t.
TBirthday Person(const std::vector<std::string>& F, std::size_t At) {
    TBirthday P;
    P.Name = F[At];
    if (P.Name.size() > HolyDayNameMax)
        throw std::runtime_error("имя длиннее записи");
    P.Year = static_cast<uint16_t>(Number(F[At + 1], 0, 65535));
    P.Month = static_cast<uint16_t>(Number(F[At + 2], 0, 65535));
    P.Day = static_cast<uint16_t>(Number(F[At + 3], 0, 65535));
    return P;
}

std::string PersonText(const TBirthday& P) {
    return Escape(P.Name) + '\t' + std::to_string(P.Year) + '\t' + std::to_string(P.Month) + '\t' +
           std::to_string(P.Day);
}

} // namespace

TContactState ParseContactState(const std::string& Bytes) {
    if (Bytes.size() > ContactStateLimit)
        throw std::runtime_error("файл слишком велик");
    TContactState S;
    std::size_t Pos = 0, LineNo = 0;
    bool Ended = false;
    // Maps a book's URL to its index in S.Books. A CARD or LINK is accepted only after its BOOK
    // line, which is the order ContactStateImage writes.
    std::map<std::string, std::size_t> BookAt;
    // Slot -1 is left out of Slots, so any number of deleted-record links may coexist. Linked
    // keeps any (book, href) from being linked twice.
    std::set<int> Slots;
    std::set<std::pair<std::string, std::string>> Linked;
    while (Pos < Bytes.size()) {
        std::size_t End = Bytes.find('\n', Pos);
        // This throw and the one for a missing END are outside the try below, so their messages
        // carry no line number. An empty input reaches the END check and throws there.
        if (End == std::string::npos)
            throw std::runtime_error("файл оборван (нет END)");
        const std::string Line = Bytes.substr(Pos, End - Pos);
        Pos = End + 1;
        ++LineNo;
        try {
            if (LineNo == 1) {
                if (Line != Magic)
                    throw std::runtime_error("это не файл синхронизации контактов");
                continue;
            }
            if (Ended)
                throw std::runtime_error("строки после END");
            if (Line == "END") {
                Ended = true;
                continue;
            }
            const auto F = Fields(Line);
            const std::string& Kind = F[0];
            // The field count is part of each match: a RUN with three fields falls through to the
            // unrecognized-line error.
            if (Kind == "RUN" && F.size() == 4) {
                S.Runs.push_back({F[1], Number(F[2], 0, 1LL << 40), F[3]});
            } else if (Kind == "BOOK" && F.size() == 6) {
                if (BookAt.count(F[2]))
                    throw std::runtime_error("адресная книга стоит дважды");
                TBookState B;
                B.Account = F[1];
                B.Url = F[2];
                B.SyncCollection = Number(F[3], 0, 1) == 1;
                B.SyncToken = F[4];
                B.CTag = F[5];
                BookAt[B.Url] = S.Books.size();
                S.Books.push_back(std::move(B));
            } else if (Kind == "CARD" && F.size() == 10) {
                const auto B = BookAt.find(F[1]);
                if (B == BookAt.end())
                    throw std::runtime_error("карточка неизвестной адресной книги");
                TCardSeen C;
                C.ETag = F[3];
                C.Uid = F[4];
                if (F[5] != "F" && F[5] != "Y" && F[5] != "N")
                    throw std::runtime_error("неверный вид карточки");
                // The letter was just checked to be F, Y or N, so this cast always gives one of
                // TCardKind's values.
                C.Kind = static_cast<TCardKind>(F[5][0]);
                C.Person = Person(F, 6);
                if (!S.Books[B->second].Cards.emplace(F[2], C).second)
                    throw std::runtime_error("карточка стоит дважды");
            } else if (Kind == "LINK" && F.size() == 14) {
                if (!BookAt.count(F[2]))
                    throw std::runtime_error("связь с неизвестной адресной книгой");
                TContactLink L;
                L.Account = F[1];
                L.Book = F[2];
                L.Href = F[3];
                L.ETag = F[4];
                L.Slot = static_cast<int>(Number(F[5], -1, SlotCount - 1));
                L.Seen = Person(F, 6);
                L.Left = Person(F, 10);
                if (L.Slot >= 0 && !Slots.insert(L.Slot).second)
                    throw std::runtime_error("две связи у одной записи");
                if (!Linked.insert({L.Book, L.Href}).second)
                    throw std::runtime_error("две связи у одной карточки");
                S.Links.push_back(std::move(L));
            } else {
                throw std::runtime_error("строка не распознана");
            }
        } catch (const std::runtime_error& E) {
            // Any error from this line gets the line number put in front of it, so the user can
            // find the bad line.
            throw std::runtime_error("строка " + std::to_string(LineNo) + ": " + E.what());
        }
    }
    if (!Ended)
        throw std::runtime_error("файл оборван (нет END)");
    return S;
}

// Writes runs, then each book immediately followed by its cards in href order, then links, then
// END. Books therefore always come before the cards and links that name them, which
// ParseContactState needs. Numbers and the kind letter are written unescaped because they hold no
// control bytes.
std::string ContactStateImage(const TContactState& S) {
    std::string Out = std::string(Magic) + '\n';
    for (const auto& R : S.Runs)
        Out += "RUN\t" + Escape(R.Account) + '\t' + std::to_string(R.Time) + '\t' +
               Escape(R.Outcome) + '\n';
    for (const auto& B : S.Books) {
        Out += "BOOK\t" + Escape(B.Account) + '\t' + Escape(B.Url) + '\t' +
               (B.SyncCollection ? "1" : "0") + '\t' + Escape(B.SyncToken) + '\t' + Escape(B.CTag) +
               '\n';
        for (const auto& [Href, C] : B.Cards)
            Out += "CARD\t" + Escape(B.Url) + '\t' + Escape(Href) + '\t' + Escape(C.ETag) + '\t' +
                   Escape(C.Uid) + '\t' + static_cast<char>(C.Kind) + '\t' + PersonText(C.Person) +
                   '\n';
    }
    for (const auto& L : S.Links)
        Out += "LINK\t" + Escape(L.Account) + '\t' + Escape(L.Book) + '\t' + Escape(L.Href) + '\t' +
               Escape(L.ETag) + '\t' + std::to_string(L.Slot) + '\t' + PersonText(L.Seen) + '\t' +
               PersonText(L.Left) + '\n';
    return Out + "END\n";
}

// A book's cards go with the book, since they live inside it.
void DropAccount(TContactState& S, const std::string& Account) {
    std::erase_if(S.Runs, [&](const TSyncRun& R) { return R.Account == Account; });
    std::erase_if(S.Books, [&](const TBookState& B) { return B.Account == Account; });
    std::erase_if(S.Links, [&](const TContactLink& L) { return L.Account == Account; });
}
