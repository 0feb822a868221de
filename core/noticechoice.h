#pragma once
// The answers of the daily timer's notification that change the records:
// "Выполнено" (the one due row's occurrence) and "Напомнить завтра" (every
// due row until tomorrow), saved as the main window's menu saves them.

#include <filesystem>
#include <string>

enum class TNoticeChoice { Done, Tomorrow };

// Under the folder's lock: reads the folder of the planner's programs, runs
// today's check and marks its due rows; "Выполнено" only when exactly one
// row is due. Empty on success, else one line naming the file or the folder
// and the reason; nothing is then written.
std::string ApplyNoticeChoice(const std::filesystem::path& Folder, TNoticeChoice Choice);
