#include "core/settings.h"

#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "core/safefile.h"

#include <limits>

namespace {
constexpr std::size_t IniFileLimit = 64u << 10;
} // namespace

int32_t IntervalH = 30;
int32_t IntervalJ = 30;
bool FlashH = false, FlashJ = false, VisibleH = false, VisibleJ = false;

EIniError::EIniError(const std::string& Name, int L, const std::string& V)
    : std::runtime_error(FileNameText(Name) + ": строка " + std::to_string(L) + ": неверное число \"" +
                         V + "\""),
      FileName(Name), Line(L), Value(V) {}

void SetIniDefaults() {
    FlashH = FlashJ = VisibleH = VisibleJ = false;
    IntervalJ = 30;
    IntervalH = 30;
}

void LoadIni() {
    if (!NameTaken(NameIni)) {
        PendingMessage = 31;
        ShowPendingMessage(TMsgDlgType::mtError);
        return;
    }
    // Six short lines; anything far larger is not a settings file.
    const std::string Text =
        ReadFileBytes(NameIni, std::numeric_limits<std::size_t>::max(), IniFileLimit);
    int LineNo = 0;
    std::size_t I = 0;
    while (I < Text.size()) {
        // Lines end at CR LF, LF or a lone CR, as in the data files.
        std::size_t End = Text.find_first_of("\r\n", I);
        if (End == std::string::npos)
            End = Text.size();
        std::string Line = Text.substr(I, End - I);
        I = End + 1;
        if (End < Text.size() && Text[End] == '\r' && I < Text.size() && Text[I] == '\n')
            ++I;
        ++LineNo;
        Line = ShortString(Line);
        try {
            FStrEqToInt("INTERVALH=", Line, IntervalH);
            FStrEqToInt("INTERVALJ=", Line, IntervalJ);
        } catch (const EConvertError& E) {
            throw EIniError(NameIni, LineNo, E.Value);
        }
        StrEqToBool("FLASHH=", Line, FlashH);
        StrEqToBool("FLASHJ=", Line, FlashJ);
        StrEqToBool("VISIBLEH=", Line, VisibleH);
        StrEqToBool("VISIBLEJ=", Line, VisibleJ);
    }
}

std::string IniImage() {
    return "INTERVALH=" + std::to_string(IntervalH) + "\r\n" +
           "INTERVALJ=" + std::to_string(IntervalJ) + "\r\n" + "FLASHH=" + BoolToStr(FlashH) +
           "\r\n" + "FLASHJ=" + BoolToStr(FlashJ) + "\r\n" + "VISIBLEH=" + BoolToStr(VisibleH) +
           "\r\n" + "VISIBLEJ=" + BoolToStr(VisibleJ) + "\r\n";
}

void SaveIni() {
    SafeWriteFile(NameIni, IniImage());
}
