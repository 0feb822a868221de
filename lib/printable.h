#pragma once
// A user's text made safe to show on one line: names from the data files
// reach terminals and desktop notifications, where a control character or a
// bidirectional mark could split a row or make one name read as another.

#include <string>

// Controls become their visible pictures (U+2400...), C1 controls and the
// bidirectional embeddings and isolates U+FFFD; the rest stays as it is.
std::string Printable(const std::string& Text);
