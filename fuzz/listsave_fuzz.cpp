// The list windows' saves on any cell texts, ragged tables included: the
// check and the save agree, a refused save changes no record and names a cell
// of the table, and an accepted one keeps every name within its field.

#include "core/listsave.h"
#include "lib/messages.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

TGridCells Grid(FuzzedDataProvider& In, int Cols) {
    // Up to one row past the last saved one, so the cut-off is exercised.
    const int Rows = In.ConsumeIntegralInRange<int>(0, LastSavedRow + 2);
    TGridCells Cells(static_cast<std::size_t>(Cols));
    for (auto& Col : Cells) {
        const int Filled = In.ConsumeIntegralInRange<int>(0, Rows);
        Col.resize(static_cast<std::size_t>(Filled));
    }
    // Fill a few cells anywhere; most stay empty, as in a real list.
    while (In.remaining_bytes() > 0 && Cols > 0) {
        auto& Col = Cells[In.ConsumeIntegralInRange<std::size_t>(0, Cells.size() - 1)];
        if (Col.empty()) {
            In.ConsumeIntegral<uint8_t>();
            continue;
        }
        Col[In.ConsumeIntegralInRange<std::size_t>(0, Col.size() - 1)] =
            In.ConsumeRandomLengthString(300);
    }
    return Cells;
}

// A missing cell reads as empty, so a ragged table's bad cell may lie
// beyond its columns, but never outside the list's shape.
bool InTable(const TGridCheck& C, int ColCount) {
    return C.Col >= 1 && C.Col < ColCount && C.Row >= 1 && C.Row <= LastSavedRow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider In(Data, Size);
    const bool Tasks = In.ConsumeBool();
    const int Cols = In.ConsumeIntegralInRange<int>(0, (Tasks ? JColCount : HColCount) + 1);
    const TGridCells Cells = Grid(In, Cols);
    PendingMessage = 0;
    if (!Tasks) {
        auto R = std::make_unique<TBirthdays>();
        auto G = std::make_unique<TAGlyph>();
        (*R)[0].Name = "marker";
        (*G)[7] = "marker";
        const auto RWas = *R;
        const auto GWas = *G;
        const TGridCheck Check = ValidateBirthdayGrid(Cells);
        PendingMessage = 0;
        const TGridCheck Saved = SaveBirthdayGrid(Cells, *R, *G);
        Require(Check == Saved);
        if (!Saved.Ok) {
            Require(PendingMessage == 206 && InTable(Saved, HColCount) && *R == RWas && *G == GWas);
        } else {
            for (std::size_t I = 0; I < SlotCount; ++I)
                Require((*R)[I].Name.size() <= HolyDayNameMax && (*G)[I].size() <= GlyphMax);
        }
    } else {
        auto R = std::make_unique<TTasks>();
        auto P = std::make_unique<TARep>();
        (*R)[0].Name = "marker";
        (*P)[7] = {true, 9};
        const auto RWas = *R;
        const auto PWas = *P;
        const TGridCheck Check = ValidateTaskGrid(Cells);
        PendingMessage = 0;
        const TGridCheck Saved = SaveTaskGrid(Cells, *R, *P);
        Require(Check == Saved);
        if (!Saved.Ok) {
            Require(PendingMessage == 206 && InTable(Saved, JColCount) && *R == RWas && *P == PWas);
        } else {
            for (std::size_t I = 0; I < SlotCount; ++I)
                Require((*R)[I].Name.size() <= JobNameMax &&
                        (!(*P)[I].Rep || (*P)[I].Interval != 0));
        }
    }
    return 0;
}
