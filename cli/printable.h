#pragma once
// Text of the user's (names, dates as written) for a console: a tab, a line
// break or an escape sequence in it must not split a row or reach the
// terminal, and no bidirectional control may make a name read as another.

#include <string>

// Controls become their visible pictures (U+2400...); C1 controls and the
// bidirectional controls U+202A-U+202E and U+2066-U+2069 become U+FFFD.
std::string Printable(const std::string& Text);
