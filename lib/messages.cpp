/*
 * Holds the numbered message table, built on first lookup, and sends every shown text through one
 * replaceable sink that writes to standard error until the program installs another. Code sets
 * PendingMessage to a number and later calls ShowPendingMessage, which looks up the text, passes
 * it to the sink and clears the number. Replace edits a text whether or not the table exists yet,
 * and Reset or LoadMsg drops both the table and any queued replacements, so the next lookup
 * rebuilds the original texts.
 */
#include "lib/messages.h"

#include <cstdio>
#include <utility>

// Stays empty until operator[] first runs, so defining it builds no strings.
TMessageTable MessageTable;
int32_t PendingMessage = 0;

namespace {

// Declared here because its definition sits in a second anonymous-namespace block at the end of
// the file.
void FillTable(std::array<std::string, MaxMessageNumber + 1>& MessageTable);

void WriteToStderr(TMsgDlgType, const std::string& Text) {
    std::fprintf(stderr, "%s\n", Text.c_str());
}

TMessageSink& CurrentSink() {
    // A function-local static is built on first use, so a message sent during another file's
    // static initialisation still finds the default.
    static TMessageSink Sink = WriteToStderr;
    return Sink;
}

} // namespace

TMessageSink SetMessageSink(TMessageSink Sink) {
    // The old sink is returned so that a caller, a test for example, can put it back; an empty
    // function installs the stderr writer, not a sink that would throw std::bad_function_call when
    // called.
    return std::exchange(CurrentSink(), Sink ? std::move(Sink) : TMessageSink(WriteToStderr));
}

void ClearPendingMessage() {
    // Drops the pending number without showing it.
    PendingMessage = 0;
}

// Skips the table: Text goes to the sink as given, whatever PendingMessage holds.
void ShowMessage(TMsgDlgType Kind, const std::string& Text) {
    CurrentSink()(Kind, Text);
}

void ShowPendingMessage(TMsgDlgType Kind) {
    // Zero means nothing is pending, so repeated calls show a given message at most once.
    if (PendingMessage == 0)
        return;
    // Clamped so that MessageTable.at never throws here: 400 and -3 both show message 1.
    if (PendingMessage > MaxMessageNumber || PendingMessage < 0)
        PendingMessage = 1;
    // Numbers that FillTable leaves unset, 26 or 100 for example, have empty texts and show an
    // empty message.
    CurrentSink()(Kind, MessageTable[PendingMessage]);
    // Cleared only after the sink has returned, so any number set while the message was showing is
    // dropped.
    PendingMessage = 0;
}

void LoadMsg() {
    // Same as MessageTable.Reset: the original texts come back on the next lookup, and all
    // replacements are gone.
    MessageTable.Reset();
}

std::string& TMessageTable::operator[](std::size_t Number) {
    // Builds the table on first lookup: fills the defaults, then applies queued replacements in
    // order, so of two replacements for one number the later wins.
    if (!Texts) {
        Texts = std::make_unique<std::array<std::string, MaxMessageNumber + 1>>();
        FillTable(*Texts);
        for (auto& [N, Text] : Replaced)
            (*Texts)[N] = std::move(Text);
        // Emptied once applied; from here on Replace writes straight into Texts.
        Replaced.clear();
    }
    // at() throws std::out_of_range for a number above MaxMessageNumber, unlike the clamped
    // ShowPendingMessage.
    return Texts->at(Number);
}

void TMessageTable::Replace(std::size_t Number, std::string Text) {
    // Numbers above 399 are dropped silently; std::size_t has no negative values to check.
    if (Number > MaxMessageNumber)
        return;
    // Before the table is built the text is queued, so one edit does not build the whole table.
    if (Texts)
        (*Texts)[Number] = std::move(Text);
    else
        Replaced.emplace_back(Number, std::move(Text));
}

void TMessageTable::Reset() {
    // Dropping both makes the next operator[] refill from FillTable, which discards every Replace
    // made so far.
    Texts.reset();
    Replaced.clear();
}

namespace {

// Only the numbers set here have texts; the gaps (26, 89 to 101, 107 to 114, 118 to 199 and
// others) stay empty strings, and index 0 is never set.
void FillTable(std::array<std::string, MaxMessageNumber + 1>& MessageTable) {
    // Message 1 is also the text for any pending number out of range.
    MessageTable[1] = "Номер ошибки не определен.";
    MessageTable[2] = "Ошибка передачи данных.";
    MessageTable[3] = "ППЗУ не очищено или неисправно.";
    MessageTable[4] = "Ошибка программирования.";
    MessageTable[5] = "В результате проверки обнаружены ошибки.";
    MessageTable[6] = "Нет связи через последовательный порт.";
    MessageTable[7] = "Ошибка структуры файла.";
    MessageTable[8] = "Устройство не готово для передачи";
    MessageTable[9] = "Ошибка синтаксиса.";
    MessageTable[10] = "Ошибка SetupComm.";
    MessageTable[11] = "Ошибка GetCommState.";
    MessageTable[12] = "Ошибка BuildCommDCB.";
    MessageTable[13] = "Ошибка SetCommState.";
    MessageTable[14] = "Ошибка SetCommTimeouts.";
    MessageTable[15] = "Ошибка передачи байта";
    MessageTable[16] = "Порт не открыт";
    MessageTable[17] = "Ошибка передачи строки";
    MessageTable[18] = "Ошибка передачи массива данных";
    MessageTable[19] = "Ошибка.Не освобождается буфер передачи данных в пакете";
    MessageTable[20] = "Ошибка.Не удается передать строку";
    MessageTable[21] = "Ошибка.Не удается передать байт";
    MessageTable[22] = "Попытка деления на нуль.";
    MessageTable[23] = "Ошибка.Не удается передать массив данных";
    MessageTable[24] = "Недопустимый адpес бита.";
    MessageTable[25] = "Пустая стpока пpи задании опеpанда.";
    MessageTable[27] = "В выражении нечетное количество скобок.";
    MessageTable[28] = "Символическое имя не может начинаться с цифры.";
    MessageTable[29] = "Произошло зацикливание.";
    MessageTable[30] = "Использован зарезервированный адрес.";
    MessageTable[31] = "Файл инициализации программы не найден.$Продолжение возможно.";
    MessageTable[32] = "Файл не найден.";
    MessageTable[33] = "Устройство не идентифицировано.";
    MessageTable[34] = "Несоответствие параметров.";
    MessageTable[35] = "Микросхема отсутствует в панельке.";
    MessageTable[36] = "В других панельках имеются микросхемы.";
    MessageTable[37] = "Электрическое стирание невозможно.";
    MessageTable[38] = "Данные на микросхему отсутствуют.";
    MessageTable[39] = "Данные на микросхему найдены в библиотеке.$Сделать их текущими ?";
    MessageTable[40] = "Слишком длинный файл.";
    MessageTable[41] = "Байт не допускает обращение к битам.";
    MessageTable[42] = "Нет имени файла.";
    MessageTable[43] = "Строка не обнаружена.";
    MessageTable[44] = "Замена завершена.";
    MessageTable[45] = "Строка больше не обнаружена.";
    MessageTable[46] = "Текст не выбран.";
    MessageTable[47] = "Имя внешней программы не указано.";
    MessageTable[48] = "Расширение для внешней программы не указано.";
    MessageTable[49] = "Слишком много файлов.";
    MessageTable[50] = "Окно pедактоpа не активно.";
    MessageTable[51] = "Пpивод не готов.";
    MessageTable[52] = "В файле спpавки соответствующий пункт не найден.";
    MessageTable[53] = "В каталоге слишком много файлов.";
    MessageTable[54] = "Буфеp файла пуст - вывод невозможен.";
    MessageTable[55] = "Выбpанный файл имеет нетекстовый фоpмат.";
    MessageTable[56] = "Попытка записи в файл с атpибутом \"только для чтения\".";
    MessageTable[57] = "Длина файла пpевышает объем буфеpа.";
    MessageTable[58] = "Мало памяти для pазмещения пpогpаммы.$Работа пpогpаммы завеpшается.";
    MessageTable[59] = "Длина файла пpевышает объем буфеpа pедактоpа.";
    MessageTable[60] = "Буфер обмена пуст.";
    MessageTable[61] = "Слишком длинный блок.";
    MessageTable[62] = "Файл имеет атрибут \"только для чтения\" и не может быть загружен.";
    MessageTable[63] = "Буфер редактора исчерпан.";
    MessageTable[64] = "Процесс ассемблирования прерван.";
    MessageTable[65] = "Длина метки превышает 10 символов.";
    MessageTable[66] = "Символическое имя не может быть меткой.";
    MessageTable[67] = "Имя программы программатора не указано.";
    MessageTable[68] = "Не указано расширение загружаемого в программатор файла.";
    MessageTable[69] = "Базовый адрес не может быть отрицательным или больше 127.";
    MessageTable[70] = "Резидентная память данных исчерпана.";
    MessageTable[71] = "Порт уже открыт.";
    MessageTable[72] = "Порт занят другим устройством.";
    MessageTable[73] = "Устройство в системе отсутствует.";
    MessageTable[74] = "Параметры порта не устанавливаются.";
    MessageTable[75] = "Ошибка открытия порта.";
    MessageTable[76] = " Батарея не установлена или перепутана полярность.";
    MessageTable[77] = " Батарея не подключена.";
    MessageTable[78] = " Батарея не отключена.";
    MessageTable[79] = " Сброс не осуществлен.";
    MessageTable[80] = " Нет данных для режима разряда !";
    MessageTable[81] = " Ошибка данных.";
    MessageTable[82] = " Указанный ток не может быть обеспечен.";
    MessageTable[83] = " Произошла ошибка по исключению.";
    MessageTable[84] = " Ошибка обмена.";
    MessageTable[85] = " Батарея подключена правильно.";
    MessageTable[86] = " Ошибка открытия порта или устройство не готово.";
    MessageTable[87] = " Неверный символ.";
    MessageTable[88] = " В строке неверный символ.";
    MessageTable[102] = " Файл не найден.";
    MessageTable[103] = "Путь не найден.";
    MessageTable[104] = "Слишком много откpытых файлов.";
    MessageTable[105] = "Отказано в доступе к файлу.";
    MessageTable[106] = "Испоpчена файловая пеpеменная.";
    MessageTable[115] = "Недопустимый номеp дисковода.";
    MessageTable[116] = "Нельзя удалить текущий каталог.";
    MessageTable[117] = "Пеpеименование файла невозможно.";
    MessageTable[200] = "Ошибка чтения с диска. Файл исчеpпан или пуст.";
    MessageTable[201] = "Ошибка записи на диск (диск полон).";
    MessageTable[202] = "Файловой пеpеменной не пpисвоено имя файла.";
    MessageTable[203] = "Файл не откpыт.";
    MessageTable[204] = "Текстовый файл не откpыт для ввода.";
    MessageTable[205] = "Текстовый файл не откpыт для вывода.";
    MessageTable[206] = "Ошибка цифpового символа.";
    MessageTable[250] = "Данный диск защищен от записи.";
    MessageTable[251] = "Неизвестное устpойство.";
    MessageTable[252] = "Дисковод не готов.";
    MessageTable[253] = "Неопознанная команда.";
    MessageTable[254] = "Ошибка в данных.";
    MessageTable[255] = "Ошибка стpуктуpы запpоса к дpайвеpу устpойства.";
    MessageTable[256] = "Ошибка позициониpования головок на диске.";
    MessageTable[257] = "Неизвестный тип носителя.";
    MessageTable[258] = "Сектоp не найден.";
    MessageTable[259] = "Закончилась бумага на пpинтеpе.";
    MessageTable[260] = "Сбой пpи записи.";
    MessageTable[261] = "Сбой пpи чтении с устpойства.";
    MessageTable[262] = "Сбой аппаpатуpы.";
    MessageTable[300] = "Деление на нуль.";
    MessageTable[301] = "Выход из диапазона.";
    MessageTable[302] = "Пеpеполнение стека.";
    MessageTable[303] = "Исчеpпана динамическая память.";
    MessageTable[304] = "Невеpная опеpация с указателем.";
    MessageTable[305] = "Пеpеполнение вещественных.";
    MessageTable[306] = "Слишком малое число - исчезновение поpядка.";
    MessageTable[307] = "Недопустимая опеpация с вещественными.";
    MessageTable[308] = "Нет подсистемы упpавления овеpлеем.";
    MessageTable[309] = "Ошибка чтения овеpлейного файла.";
    MessageTable[310] = "Пpименение виpтуального метода к неиницииpованному объекту.";
    MessageTable[311] = "Ошибка пpи pаботе с объектом.";
    MessageTable[312] = "Ошибка пpи pаботе с объектом.";
    MessageTable[313] = "Ошибка пpи pаботе с объектом.";
    MessageTable[314] = "Ошибка пpи pаботе с объектом.";
    MessageTable[315] = "Ошибка пpи pаботе с объектом.";
    MessageTable[316] = "Ошибка пpи pаботе с объектом.";
}

} // namespace
