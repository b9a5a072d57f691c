// The amount formatter's five ranges and the custom-format rounding they rely on.
#include "game/flow/amount_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/localization.h"

namespace vz {
namespace {

// `v` with `decimals` decimals, halves away from zero. The value is first taken to its
// 7 significant digits, as the phone's formatter reads a float, so a float that stands
// for a tie (123.45 is stored as 123.4499969) still rounds up. `leadingZero` false drops
// the "0" of a value below 1 (the "#.0" form).
std::string FormatFixed(float v, int decimals, bool leadingZero, char sep) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(v)));
  // buf is "d.dddddde[+-]XX": seven digits and a power of ten.
  std::string digits;
  digits.reserve(8);
  digits.push_back(buf[0]);
  for (int i = 2; i < 8; ++i) digits.push_back(buf[i]);
  int exponent = std::atoi(buf + 9);
  int intDigits = exponent + 1;  // digits before the point
  if (v == 0.0f) intDigits = 1;

  int keep = intDigits + decimals;  // digits that survive the rounding
  bool carry = false;
  if (keep < 0) {
    digits.assign(1, '0');
    intDigits = 1;
    keep = 1 + decimals;
  } else if (keep < static_cast<int>(digits.size())) {
    carry = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
  }
  if (carry) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++intDigits;
      ++keep;
    }
  }
  // Lay the digits out around the point; positions outside the digits read as zeros.
  auto digitAt = [&](int i) {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
  };
  std::string intPart, fracPart;
  for (int i = 0; i < intDigits; ++i) intPart.push_back(digitAt(i));
  for (int j = 0; j < decimals; ++j) fracPart.push_back(digitAt(intDigits + j));
  size_t nonZero = intPart.find_first_not_of('0');
  intPart = nonZero == std::string::npos ? std::string() : intPart.substr(nonZero);
  bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
  if (intPart.empty() && leadingZero) intPart = "0";

  std::string out;
  if (v < 0.0f && !isZero) out.push_back('-');
  out += intPart;
  if (decimals > 0) {
    out.push_back(sep);
    out += fracPart;
  }
  return out;
}

// "#0": the value rounded to a whole number, every digit shown (amounts here are whole).
std::string FormatWhole(float v) {
  double r = std::round(static_cast<double>(v));  // halves away from zero
  if (r == 0.0) return "0";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

}  // namespace

char DecimalSeparatorFor(std::string_view language) {
  return language.substr(0, 2) == "it" ? ',' : '.';
}

std::string FormatAmountShort(float num, char decimalSeparator) {
  // The rows are tested in order on the working value, each match replacing it by its
  // first quotient, as the screens have always done; no later row can match again.
  std::string shown;
  if (num <= 9999.0f) {
    shown = FormatWhole(num);
  }
  if (num > 9999.0f && num < 1000000.0f) {
    num = num / 100.0f;
    shown = FormatFixed(num / 10.0f, 1, false, decimalSeparator) + "K";
  }
  if (num > 999999.0f && num < 10000000.0f) {
    num = num / 10000.0f;
    shown = FormatFixed(num / 100.0f, 2, false, decimalSeparator) + "M";
  }
  // Rows 4 and 5 once divided by ten million, showing a tenth of the amount (50,000,000 as
  // "5.0M"): a player read prices they could not afford as affordable.
  if (num > 9999999.0f && num <= 1000000000.0f) {
    num = num / 100000.0f;
    shown = FormatFixed(num / 10.0f, 1, false, decimalSeparator) + "M";
  }
  if (num > 1000000000.0f) {
    num = num / 1000000.0f;
    shown = FormatFixed(num / 1000.0f, 2, false, decimalSeparator) + "B";
  }
  return shown;
}

void MostraImportiConLettere::MostraCostoInLettere(float num) {
  cifraDaMostrare = FormatAmountShort(num, DecimalSeparatorFor(Localization::Language()));
}

void FloatDefaultText(float value, std::string& out) {
  char buf[64];
  std::to_chars_result res{};
  if (std::isnan(value)) {
    out.assign("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.assign(value > 0 ? "Infinity" : "-Infinity");
    return;
  }
  if (value == std::trunc(value))
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  else
    res = std::to_chars(buf, buf + sizeof buf, value);
  out.assign(buf, res.ptr);
}

std::string FloatDefaultText(float value) {
  std::string out;
  FloatDefaultText(value, out);
  return out;
}

}  // namespace vz
