// The system's text for an error number of the window and display calls.
#pragma once

#include "platform/win32/win_types.h"

constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;

// Writes the text of messageId into buffer (cut to size, always ended by a zero) and returns
// its length; 0 for a number the system has no text for, or without FORMAT_MESSAGE_FROM_SYSTEM.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     char* buffer, DWORD size, void* arguments);
