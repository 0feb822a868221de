#pragma once
// A user's text made safe to show on one line: names from the data files
// reach terminals and desktop notifications, where a control character or a
// bidirectional mark could split a row or make one name read as another.

#include <string>

// Controls become their visible pictures (U+2400...); C1 controls, the
// zero-width characters (U+200B-U+200F, U+2060-U+2064, U+FEFF), the line and
// paragraph separators (U+2028, U+2029) and the bidirectional controls
// (U+202A-U+202E, U+2066-U+2069) become U+FFFD.
std::string Printable(const std::string& Text);
