#pragma once
// A user's text made safe to show on one line: names from the data files
// reach terminals and desktop notifications, where a control character or a
// bidirectional mark could split a row or make one name read as another.

#include <string>

// Controls become their visible pictures (U+2400...); C1 controls and the
// bidirectional controls U+202A-U+202E and U+2066-U+2069 become U+FFFD.
std::string Printable(const std::string& Text);
