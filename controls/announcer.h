#pragma once
// Says a short text to a screen reader without moving the focus or changing
// a pixel: a notification, as desktop notifications are read, that shows
// for a moment inside a window and draws nothing.

#include <QString>

class QWidget;

// Tells readers Text now, from Window (any widget: its window is used).
void Announce(QWidget* Window, const QString& Text);
// The same a moment after Window is next activated (or now, when it is
// active already), so that the reader has first said the window and its
// focus; within a few seconds all the same. The last text asked for wins.
void AnnounceWhenActive(QWidget* Window, const QString& Text);

// Texts a Russian voice reads as Russian: a Latin letter that looks like a
// Cyrillic one ("p" in "цифpового", "c" in "Повторять c интервалом")
// inside or beside Russian words becomes that Cyrillic letter. The screen
// keeps the texts as they are.
QString SpokenRussian(const QString& Text);

// "1 запись", "3 записи", "5 записей".
QString RecordCount(int Count);
