// Text helpers over narrow (UTF-8) and wide (UTF-16) strings: conversion, number and clock
// texts, tokenising, bracket splitting, integer ranges, case, white space and path pieces.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace util {

constexpr size_t kConvertUnits = 1024;

// Results are bounded to 1,023 units / bytes, cut at a whole character.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

std::string IntToGroupedString(int32_t value, char separator, int groupSize);
std::string IntToString(int32_t value, bool grouped);
std::string SecondsToClockText(int32_t seconds);

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  bool trim = true, const std::string& pairs = "");
void SplitEnclosed(const std::string& text, char open, char close, std::string& head,
                   std::string& inner);
std::vector<std::pair<int32_t, int32_t>> ParseIntRanges(const std::string& text);

std::string ToLower(const std::string& text);
std::string ToUpper(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);
// Equal when they differ at most in the case of ASCII letters.
bool EqualsNoCase(const std::string& a, const std::string& b);

// Reads a decimal integer like atoi: leading white space and sign, stops at the first
// non-digit, 0 without digits; clamped to the 32-bit range instead of overflowing.
int32_t ParseInt(const std::string& text);

std::string GetFileName(const std::string& path);
std::string GetFileFolder(const std::string& path);
std::string GetFileBaseName(const std::string& path);
std::string GetLowerExtension(const std::string& path);
std::string GetPathNoExtension(const std::string& path);
std::string GetFolderFileName(const std::string& path);
std::string GetPathFileName(const std::string& path, bool withExtension);

}  // namespace util
