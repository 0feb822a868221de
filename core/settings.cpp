/*
 * Keeps the six settings in a KEY=value text file, and every step is driven by the SettingKeys
 * table. The constructor seeds each field from its table default. LoadIni cuts the file into lines
 * and tries every table entry on every line. IniImage writes one line per entry in table order,
 * and SaveIni hands that text to SafeWriteFile. Each entry holds either an int32_t or a bool
 * member pointer, so each step branches on which one it holds.
 */
#include "core/settings.h"

#include "core/safefile.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"

#include <limits>

namespace {
// 64 << 10 is 65536 bytes, the size limit handed to ReadFileBytes for this file.
constexpr std::size_t IniFileLimit = 64u << 10;
} // namespace

TSettings::TSettings() {
    for (const TSettingKey& K : SettingKeys)
        std::visit([this, &K](auto Field) { this->*Field = K.Default; }, K.Field);
}

EIniError::EIniError(const std::string& Name, int L, const std::string& V)
    : std::runtime_error(FileNameText(Name) + ": строка " + std::to_string(L) +
                         ": неверное число \"" + V + "\""),
      FileName(Name), Line(L), Value(V) {}

void LoadIni(const std::string& NameIni, TSettings& Settings) {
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
        // A CR followed at once by LF counts as one terminator, so "A\r\nB" gives two lines, not
        // an empty line between them.
        if (End < Text.size() && Text[End] == '\r' && I < Text.size() && Text[I] == '\n')
            ++I;
        ++LineNo;
        Line = ShortString(Line);
        // Every key is tried on every line, so a later line with the same key overwrites an
        // earlier value.
        for (const TSettingKey& K : SettingKeys) {
            const std::string Key = std::string(K.Key) + "=";
            if (const auto Number = std::get_if<int32_t TSettings::*>(&K.Field)) {
                try {
                    FStrEqToInt(Key, Line, Settings.**Number);
                } catch (const EConvertError& E) {
                    // The conversion error gets the file name and the 1-based line number, and the
                    // throw leaves the loop with later lines unread.
                    throw EIniError(NameIni, LineNo, E.Value);
                }
            } else {
                StrEqToBool(Key, Line, Settings.*std::get<bool TSettings::*>(K.Field));
            }
        }
    }
}

std::string IniImage(const TSettings& Settings) {
    std::string Out;
    for (const TSettingKey& K : SettingKeys) {
        Out += K.Key;
        Out += '=';
        if (const auto Number = std::get_if<int32_t TSettings::*>(&K.Field))
            Out += std::to_string(Settings.**Number);
        else
            Out += BoolToStr(Settings.*std::get<bool TSettings::*>(K.Field));
        // Every line ends with CR LF, the last one too.
        Out += "\r\n";
    }
    return Out;
}

void SaveIni(const std::string& NameIni, const TSettings& Settings) {
    SafeWriteFile(NameIni, IniImage(Settings));
}
