// JSON for plain records with nested lists (Unity's JsonUtility), over nlohmann-json.
// A record declares its fields once, in order, with a Describe member template:
//
//   struct JsonTipsIt { std::string tip;
//     template <class V> void Describe(V& v) { v("tip", tip); } };
//   struct JsonTipsItList { std::vector<JsonTipsIt> tipsListITA;
//     template <class V> void Describe(V& v) { v("tipsListITA", tipsListITA); } };
//
//   std::string text = Json::Serialize(list);             // pretty, members in declared order
//   bool ok = Json::ParseOverwrite(text, list, &error);   // see below
//
// Field types: bool, integers, float, double, std::string, records, std::vector of any of
// these. ParseOverwrite reads a JSON object into an existing record: members present
// replace the field (a list is replaced as a whole, its elements start from defaults),
// missing members keep their values, unknown members are ignored. A member of the wrong
// type, an integer out of range or text that is not JSON fails the whole parse with a
// message naming the member ("tipsListITA[2].tip: expected a string, found number"),
// and then the record is left exactly as it was. FromJson with `requireAll` also refuses a
// missing member ("coins: missing"), for input that must be complete.
// Describe must not change the record: Serialize calls it on a const record.
//
// Every JSON the game reads goes through Parse with the Limits of its kind: at most 64 levels
// of nesting and a size fitting the kind. A text beyond them is refused like text that is not
// JSON (a settings file nested 19,000 deep once overflowed the stack further on). Read
// objects are sorted maps (Tree), so a member is added in logarithmic time: an ordered object
// looks each new member up in a list, which made a 50,000-key file take seconds. Files are
// still written in declared order (Value).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vz::Json {

using Value = nlohmann::ordered_json;  // written: members in the order they were set
using Tree = nlohmann::json;           // read: members in a sorted map

inline constexpr int kMaxDepth = 64;

// What a file of one kind may hold. `kind` names it in the refusal.
struct Limits {
  const char* kind;
  size_t maxBytes;
  int maxDepth = kMaxDepth;
};
// A save holds some 30 members, but an old one may carry a very long nickname: room for that.
inline constexpr Limits kSaveLimits{"save file", 4u << 20};
inline constexpr Limits kPrefsLimits{"preferences file", 4u << 20};
inline constexpr Limits kSettingsLimits{"settings file", 1u << 20};
inline constexpr Limits kVersionLimits{"version answer", 64u << 10};
inline constexpr Limits kAssetLimits{"data asset", 4u << 20};
inline constexpr Limits kPhraseLimits{"phrase table", 4u << 20};

// "a save file of 5000000 bytes is larger than the 4194304 it may hold"
inline std::string TooLarge(const Limits& limits, size_t bytes) {
  return std::string("a ") + limits.kind + " of " + std::to_string(bytes) +
         " bytes is larger than the " + std::to_string(limits.maxBytes) + " it may hold";
}

namespace detail {
// True when the decimal text of a JSON number ("3.0", "25e-1", "1e-400") is a whole number
// exactly, not only once rounded to a double.
inline bool WholeNumberText(std::string_view s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  std::string digits;
  long long pointAt = -1;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.')
      pointAt = static_cast<long long>(digits.size());
    else
      digits.push_back(s[i]);
  }
  long long exponent = 0;
  if (i < s.size()) {
    const std::string_view e = s.substr(i + 1);
    long long v = 0;
    const bool negative = !e.empty() && e[0] == '-';
    for (char c : e.substr((!e.empty() && (e[0] == '-' || e[0] == '+')) ? 1 : 0)) {
      v = std::min<long long>(v * 10 + (c - '0'), 1000000);
    }
    exponent = negative ? -v : v;
  }
  const long long intDigits =
      (pointAt < 0 ? static_cast<long long>(digits.size()) : pointAt) + exponent;
  // Every digit at or after position intDigits is a fraction digit: all must be 0.
  for (long long k = std::max<long long>(0, intDigits); k < static_cast<long long>(digits.size());
       ++k)
    if (digits[static_cast<size_t>(k)] != '0') return false;
  // All digits lie after the point (1e-400, 0.5e-3): whole only when they are all 0.
  return true;
}

// Builds the tree as the library's own parser does, refusing any container that would nest
// past the limit; the parser keeps its nesting in a list, not on the stack. (The library's
// filtering parser cannot serve: it scans the parent's members at every object end.)
class DepthLimitedBuilder {
 public:
  using number_integer_t = Tree::number_integer_t;
  using number_unsigned_t = Tree::number_unsigned_t;
  using number_float_t = Tree::number_float_t;
  using string_t = Tree::string_t;
  using binary_t = Tree::binary_t;

  DepthLimitedBuilder(Tree& root, int maxDepth) : dom_(root, true), maxDepth_(maxDepth) {}
  bool tooDeep() const { return tooDeep_; }  // a container nested past the limit was refused

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  // A number that only rounds to a whole one (1.0000000000000000001, 1e-400) is kept just
  // off it, so an integer field refuses it as the fraction it is; a float field cannot tell.
  bool number_float(number_float_t v, const string_t& s) {
    if (std::isfinite(v) && v == std::trunc(v) && !WholeNumberText(s))
      v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    return dom_.number_float(v, s);
  }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool key(string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);  // throws e
  }

 private:
  bool Enter() {
    if (++depth_ > maxDepth_) tooDeep_ = true;
    return !tooDeep_;
  }
  nlohmann::detail::json_sax_dom_parser<Tree> dom_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
};
}  // namespace detail

// "line 3, column 7" of byte `offset` (counted from 0) of `text`: where a reader of the file
// finds what is wrong.
inline std::string TextPosition(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Parses `text` within `limits`. nullopt, with `error` saying why, for text that is not JSON, is
// larger than the limit or nests deeper. Linear in the text (log time per object member).
inline std::optional<Tree> Parse(std::string_view text, const Limits& limits,
                                 std::string* error = nullptr) {
  if (text.size() > limits.maxBytes) {
    if (error) *error = TooLarge(limits, text.size());
    return std::nullopt;
  }
  // JSON has no NUL byte; a reader that stopped there would take what follows for nothing.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    if (error) *error = "not valid JSON (a NUL byte at " + TextPosition(text, nul) + ")";
    return std::nullopt;
  }
  Tree tree;
  detail::DepthLimitedBuilder builder(tree, limits.maxDepth);
  bool done = false;
  try {
    done = Tree::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Tree::parse_error& e) {
    if (error) *error = "not valid JSON (" + TextPosition(text, e.byte > 0 ? e.byte - 1 : 0) + ")";
    return std::nullopt;
  } catch (const Tree::exception& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  if (builder.tooDeep()) {
    if (error)
      *error = std::string("a ") + limits.kind + " nested deeper than " +
               std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
  }
  if (!done) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return tree;
}

class Writer;
class Reader;

template <class T>
concept Record = requires(T& t, Writer& w, Reader& r) {
  t.Describe(w);
  t.Describe(r);
};

// Floats are written in their shortest form that reads back to the same float (0.3, not
// 0.30000001192092896).
inline Value FloatValue(float f) {
  if (!std::isfinite(f)) return Value(nullptr);
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return Value(std::strtod(buf, nullptr));
}

class Writer {
 public:
  Value out = Value::object();

  template <class F>
  void operator()(std::string_view name, const F& field) {
    out[std::string(name)] = Encode(field);
  }

  template <class F>
  static Value Encode(const F& field) {
    if constexpr (std::is_same_v<F, bool>) {
      return Value(field);
    } else if constexpr (std::is_same_v<F, float>) {
      return FloatValue(field);
    } else if constexpr (std::is_arithmetic_v<F>) {
      return Value(field);
    } else if constexpr (std::is_same_v<F, std::string>) {
      return Value(field);
    } else if constexpr (Record<F>) {
      Writer w;
      const_cast<F&>(field).Describe(w);
      return std::move(w.out);
    } else {
      Value list = Value::array();
      for (const auto& e : field) list.push_back(Encode(e));
      return list;
    }
  }
};

class Reader {
 public:
  // `requireAll`: a missing member is an error too (named like a wrong one), for input that
  // must be complete rather than a record to overwrite.
  Reader(const Tree& in, std::string path, bool requireAll = false)
      : in_(in), path_(std::move(path)), requireAll_(requireAll) {}
  bool ok() const { return error_.empty(); }           // no member failed so far
  const std::string& error() const { return error_; }  // the first failure, naming the member

  template <class F>
  void operator()(std::string_view name, F& field) {
    if (!ok()) return;
    auto it = in_.find(std::string(name));
    if (it == in_.end()) {
      if (requireAll_) error_ = Join(path_, name) + ": missing";
      return;
    }
    Decode(*it, field, Join(path_, name));
  }

  template <class F>
  bool Decode(const Tree& v, F& field, const std::string& where) {
    if constexpr (std::is_same_v<F, bool>) {
      if (!v.is_boolean()) return Fail(where, "a boolean", v);
      field = v.get<bool>();
    } else if constexpr (std::is_floating_point_v<F>) {
      if (!v.is_number()) return Fail(where, "a number", v);
      double d = v.get<double>();
      // A double beyond the field's range has no defined conversion.
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
        return OutOfRange(where);
      field = static_cast<F>(d);
    } else if constexpr (std::is_integral_v<F>) {
      if (!v.is_number()) return Fail(where, "an integer", v);
      if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
          auto u = v.get<uint64_t>();
          if (u > static_cast<uint64_t>(std::numeric_limits<F>::max())) return OutOfRange(where);
          field = static_cast<F>(u);
        } else {
          auto s = v.get<int64_t>();
          if (s < static_cast<int64_t>(std::numeric_limits<F>::min()) ||
              (s > 0 &&
               static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<F>::max())))
            return OutOfRange(where);
          field = static_cast<F>(s);
        }
      } else {
        // 3.0 is accepted as 3; 3.5 is not an integer.
        double d = v.get<double>();
        if (d != std::trunc(d)) return Fail(where, "an integer", v);
        if (!(d >= static_cast<double>(std::numeric_limits<F>::min()) &&
              d <= static_cast<double>(std::numeric_limits<F>::max())))
          return OutOfRange(where);
        field = static_cast<F>(d);
      }
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (!v.is_string()) return Fail(where, "a string", v);
      field = v.get<std::string>();
    } else if constexpr (Record<F>) {
      if (!v.is_object()) return Fail(where, "an object", v);
      Reader inner(v, where, requireAll_);
      field.Describe(inner);
      if (!inner.ok()) {
        error_ = inner.error();
        return false;
      }
    } else {
      if (!v.is_array()) return Fail(where, "a list", v);
      F fresh;
      fresh.reserve(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        typename F::value_type element{};
        if (!Decode(v[i], element, where + "[" + std::to_string(i) + "]")) return false;
        fresh.push_back(std::move(element));
      }
      field = std::move(fresh);
    }
    return true;
  }

 private:
  static std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
  }
  bool Fail(const std::string& where, const char* expected, const Tree& found) {
    error_ = where + ": expected " + expected + ", found " + found.type_name();
    return false;
  }
  bool OutOfRange(const std::string& where) {
    error_ = where + ": number out of range";
    return false;
  }

  const Tree& in_;
  std::string path_;
  bool requireAll_ = false;
  std::string error_;
};

// A record as a JSON tree.
template <Record T>
Value ToJson(const T& record) {
  return Writer::Encode(record);
}

// Pretty output uses four spaces, as the phone engine's serializer does. Text that is not
// valid UTF-8 is written with U+FFFD in place of its bad bytes rather than failing the save.
template <Record T>
std::string Serialize(const T& record, bool pretty = true) {
  return ToJson(record).dump(pretty ? 4 : -1, ' ', false, Value::error_handler_t::replace);
}

// Reads a tree into `record`; on a failure `record` is left as it was.
template <Record T>
bool FromJson(const Tree& value, T& record, std::string* error = nullptr, bool requireAll = false) {
  if (!value.is_object()) {
    if (error) *error = std::string("expected a JSON object, found ") + value.type_name();
    return false;
  }
  T copy = record;
  Reader reader(value, "", requireAll);
  copy.Describe(reader);
  if (!reader.ok()) {
    if (error) *error = reader.error();
    return false;
  }
  record = std::move(copy);
  return true;
}

// Parses text into an existing record (see the top of this file).
template <Record T>
bool ParseOverwrite(std::string_view text, T& record, std::string* error = nullptr,
                    const Limits& limits = kAssetLimits, bool requireAll = false) {
  std::optional<Tree> value = Parse(text, limits, error);
  return value && FromJson(*value, record, error, requireAll);
}

}  // namespace vz::Json
