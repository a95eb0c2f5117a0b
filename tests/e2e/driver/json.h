// A small JSON reader for the probe interface's answers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  // The value of a whole JSON text, nothing when it is not valid JSON.
  static std::optional<Json> Parse(std::string_view text);

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  // Members and elements; a missing one is null, so chains never fail.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const;
  size_t size() const;
  const std::vector<Json>& Items() const { return items_; }

  bool AsBool() const { return type_ == Type::Bool && bool_; }
  double AsNumber() const { return type_ == Type::Number ? number_ : 0; }
  int AsInt() const { return static_cast<int>(AsNumber()); }
  const std::string& AsString() const { return string_; }

 private:
  friend class JsonParser;
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::map<std::string, Json, std::less<>> members_;
};

}  // namespace e2e
