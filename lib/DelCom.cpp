/*
 * Shows messages, including the pending numbered error from Err, through one replaceable dialog
 * function that by default writes the text to standard error.
 */
#include "DelCom.h"

#include "DelDecl.h"

#include <cstdio>

namespace {

void StderrDialog(TMsgDlgType, const std::string& Text) {
    std::fprintf(stderr, "%s\n", Text.c_str());
}

TMessageDialog& CurrentDialog() {
    static TMessageDialog Dialog = StderrDialog;
    return Dialog;
}

} // namespace

void SetMessageDialog(TMessageDialog Dialog) {
    CurrentDialog() = Dialog ? std::move(Dialog) : TMessageDialog(StderrDialog);
}

void SetErr() {
    FErr = 0;
}

void ShowText(TMsgDlgType Kind, const std::string& Text) {
    CurrentDialog()(Kind, Text);
}

void MessErr(uint8_t S) {
    const auto Kind = static_cast<TMsgDlgType>(S > 4 ? 4 : S);
    if (FErr == 0)
        return;
    // Numbers out of range show Err[1] instead of indexing past the table.
    if (FErr > MAXERR || FErr < 0)
        FErr = 1;
    CurrentDialog()(Kind, Err[FErr]);
    FErr = 0;
}
