#pragma once
// The handler of the JSON floors: it counts the events of a parse and keeps
// nothing, so that what is measured is nlohmann::json's SAX parser reading
// every byte and telling every token.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

struct ZULCountingSax : nlohmann::json_sax<nlohmann::json> {
  std::size_t Events = 0;
  bool null() override { return ++Events; }
  bool boolean(bool) override { return ++Events; }
  bool number_integer(number_integer_t) override { return ++Events; }
  bool number_unsigned(number_unsigned_t) override { return ++Events; }
  bool number_float(number_float_t, const string_t &) override { return ++Events; }
  bool string(string_t &) override { return ++Events; }
  bool binary(binary_t &) override { return ++Events; }
  bool start_object(std::size_t) override { return ++Events; }
  bool key(string_t &) override { return ++Events; }
  bool end_object() override { return ++Events; }
  bool start_array(std::size_t) override { return ++Events; }
  bool end_array() override { return ++Events; }
  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override {
    return false;
  }
};
