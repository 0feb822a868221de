#pragma once
// The texts that tell the user a file let the planner down: the file's name,
// the system's reason and what became of the work. File names are the
// system's bytes; the texts are UTF-8.

#include <string>

// A file that stops the start: the program ends, having written nothing.
std::string StartErrorText(const std::string& FileName, const std::string& Reason);

// A settings file line whose number cannot be read; it stops the start.
std::string IniErrorText(const std::string& FileName, int Line, const std::string& Value);

// What a failed save leaves unsaved.
enum class TUnsaved { Settings, List };

// A save that failed; memory and disk still agree.
std::string NotSavedText(TUnsaved What, const std::string& FileName, const std::string& Reason);

// A list save that failed after its commit: the new records stand, and the
// next start completes the files.
std::string NotAllReplacedText(const std::string& FileName, const std::string& Reason);
