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
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vz::Json {

using Value = nlohmann::ordered_json;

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
  Reader(const Value& in, std::string path, bool requireAll = false)
      : in_(in), path_(std::move(path)), requireAll_(requireAll) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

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
  bool Decode(const Value& v, F& field, const std::string& where) {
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
  bool Fail(const std::string& where, const char* expected, const Value& found) {
    error_ = where + ": expected " + expected + ", found " + found.type_name();
    return false;
  }
  bool OutOfRange(const std::string& where) {
    error_ = where + ": number out of range";
    return false;
  }

  const Value& in_;
  std::string path_;
  bool requireAll_ = false;
  std::string error_;
};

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

template <Record T>
bool FromJson(const Value& value, T& record, std::string* error = nullptr,
              bool requireAll = false) {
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
bool ParseOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
  Value value;
  try {
    value = Value::parse(text.begin(), text.end());
  } catch (const Value::parse_error& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  return FromJson(value, record, error);
}

}  // namespace vz::Json
