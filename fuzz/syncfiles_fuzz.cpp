// The address-book sync's two files of the folder on any bytes: each is
// taken or refused with a reason, never anything else; what is taken writes
// back to bytes that read as the same thing, and the slots of links stay
// inside the list.

#include "fuzz/fuzz_folder.h"
#include "sync/accounts.h"
#include "sync/contactstate.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    try {
        const auto A = ParseAccounts(Bytes);
        fuzz::Require(A.size() <= AccountsMax);
        for (const auto& Account : A)
            fuzz::Require(AccountUrlProblem(Account.Url).empty() &&
                          AccountUserProblem(Account.User).empty());
        fuzz::Require(ParseAccounts(AccountsImage(A)) == A);
    } catch (const std::runtime_error&) {
    }
    try {
        const auto S = ParseContactState(Bytes);
        for (const auto& L : S.Links)
            fuzz::Require(L.Slot >= -1 && L.Slot < static_cast<int>(SlotCount));
        fuzz::Require(ParseContactState(ContactStateImage(S)) == S);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
