// The short form of coins, followers and prices ("9999", "123.5K", "2.50M", "2.15B"),
// shared by the top bar, the room's value texts and every price caption. The decimal
// separator follows the display language: a comma in Italian, a point otherwise.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"

namespace vz {

// The formatter's rows on a plain value; `decimalSeparator` replaces the point.
std::string FormatAmountShort(float num, char decimalSeparator);

// The separator the display language uses ("it" -> ',', anything else -> '.').
char DecimalSeparatorFor(std::string_view language);

// The float's default text: every digit of a whole number, no exponent or separators;
// otherwise the shortest text that reads back to the same float. Writes into `out` (kept
// for reuse, so a caller that keeps its string allocates only when it grows).
void FloatDefaultText(float value, std::string& out);
std::string FloatDefaultText(float value);

class MostraImportiConLettere : public Component {
 public:
  VZ_COMPONENT(MostraImportiConLettere)

  // Leaves the short form of `num` in `cifraDaMostrare`; callers read it right after.
  void MostraCostoInLettere(float num);

  std::string cifraDaMostrare;
};

}  // namespace vz
