// The browser toolchain's C++ library (LLVM 14) has no floating-point to_chars/from_chars;
// these give the same results the game relies on (shortest text that reads back to the same
// value, whole numbers in fixed form, strict parsing of the whole range).
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace vz_web {
// Writes no terminating zero. When the text does not fit, nothing is stored and the result is
// `last` with value_too_large.
template <class F>
inline to_chars_result ShortestToChars(char* first, char* last, F value, bool fixedWhole) {
  // Room for the longest "%.0f" text: the largest double has 309 digits, plus a sign.
  char buf[400];
  int n = 0;
  if (fixedWhole) {
    n = std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
  } else {
    // 9 significant digits always bring a float back unchanged, and 17 a double, so the loop ends
    // on a match. NaN equals nothing: it runs through every precision and keeps the last text.
    const int maxDigits = sizeof(F) == 4 ? 9 : 17;
    // The first precision that reads back equal wins: 100000 stops at p = 1 with "1e+05", where
    // the fixed form gives "100000".
    for (int p = 1; p <= maxDigits; ++p) {
      n = std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
      // A float is read back with strtof, since going through double could round twice.
      F back = sizeof(F) == 4 ? static_cast<F>(std::strtof(buf, nullptr))
                              : static_cast<F>(std::strtod(buf, nullptr));
      if (back == value) break;
    }
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc()};
}

// `value` is written only on success; every error leaves it as it was.
template <class F>
inline from_chars_result ParseFloat(const char* first, const char* last, F& value) {
  // from_chars takes no leading space or '+', and reads no further than `last`.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  // strtod needs a terminating zero, which the range up to `last` need not have.
  std::string text(first, last);
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  double d = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  // Carries the stop position back to the caller's text: "1.5abc" gives first + 3.
  const char* ptr = first + (end - text.c_str());
  // 1e39 is an ordinary double, so strtod reports nothing and the float limit has to catch it. The
  // isfinite test lets a written "inf" through.
  if (errno == ERANGE || (sizeof(F) == 4 && std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38))
    return {ptr, errc::result_out_of_range};
  value = static_cast<F>(d);
  return {ptr, errc()};
}
}  // namespace vz_web

inline to_chars_result to_chars(char* first, char* last, float value) {
  return vz_web::ShortestToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return vz_web::ShortestToChars(first, last, value, false);
}
// Only a whole number asked for as fixed skips the shortest search: 100000 gives "100000", while
// 2.5 is still searched and gives "2.5".
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return vz_web::ShortestToChars(first, last, value,
                                 fmt == chars_format::fixed && value == std::trunc(value));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return vz_web::ShortestToChars(first, last, value,
                                 fmt == chars_format::fixed && value == std::trunc(value));
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return vz_web::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return vz_web::ParseFloat(first, last, value);
}
}  // namespace std
